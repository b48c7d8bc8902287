#pragma once
// The identification tab of the taxpayer editor: its controls, laid out by its own form.

#include "ui_PaginaIdentificacao.h"

#include "PaginaEditor.h"

class PaginaIdentificacao : public PaginaEditor {
public:
    explicit PaginaIdentificacao(QWidget *parent = nullptr) : PaginaEditor(parent)
    {
        ui.setupUi(this);
        GuardaMascaras();
    }
    Ui::PaginaIdentificacao ui;
};
