#pragma once
// The identification tab of the taxpayer editor: its controls, laid out by its own form, and its
// part of the FAC shown and read back.

#include "ui_PaginaIdentificacao.h"

#include "PaginaEditor.h"

class PaginaIdentificacao : public PaginaEditor {
public:
    explicit PaginaIdentificacao(QWidget *parent = nullptr) : PaginaEditor(parent)
    {
        ui.setupUi(this);
        GuardaMascaras();
    }
    // Shows the tab's part of a FAC, and reads what the tab shows.
    void Mostra(const DadosIdentificacao &d);
    DadosIdentificacao Mostrado() const;
    Ui::PaginaIdentificacao ui;
};
