#pragma once
// The partners tab of the taxpayer editor: its controls, laid out by its own form.

#include "ui_PaginaSocios.h"

#include "PaginaEditor.h"

class PaginaSocios : public PaginaEditor {
public:
    explicit PaginaSocios(QWidget *parent = nullptr) : PaginaEditor(parent)
    {
        ui.setupUi(this);
        GuardaMascaras();
    }
    Ui::PaginaSocios ui;
};
