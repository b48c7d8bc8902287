#pragma once
// The address tab of the taxpayer editor: its controls, laid out by its own form.

#include "ui_PaginaEndereco.h"

#include "PaginaEditor.h"

class PaginaEndereco : public PaginaEditor {
public:
    explicit PaginaEndereco(QWidget *parent = nullptr) : PaginaEditor(parent)
    {
        ui.setupUi(this);
        GuardaMascaras();
    }
    Ui::PaginaEndereco ui;
};
