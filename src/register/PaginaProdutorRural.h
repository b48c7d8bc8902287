#pragma once
// The rural producer tab of the taxpayer editor: its controls, laid out by its own form.

#include "ui_PaginaProdutorRural.h"

#include "PaginaEditor.h"

class PaginaProdutorRural : public PaginaEditor {
public:
    explicit PaginaProdutorRural(QWidget *parent = nullptr) : PaginaEditor(parent)
    {
        ui.setupUi(this);
        GuardaMascaras();
    }
    Ui::PaginaProdutorRural ui;
};
