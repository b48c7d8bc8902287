#pragma once
// The qualification tab of the taxpayer editor: its controls, laid out by its own form.

#include "ui_PaginaQualificacao.h"

#include "PaginaEditor.h"

class PaginaQualificacao : public PaginaEditor {
public:
    explicit PaginaQualificacao(QWidget *parent = nullptr) : PaginaEditor(parent)
    {
        ui.setupUi(this);
        GuardaMascaras();
    }
    // Shows the tab's part of a FAC, and reads what the tab shows (the compatibility outcomes are the frame's).
    void Mostra(const DadosQualificacao &d);
    DadosQualificacao Mostrado() const;
    Ui::PaginaQualificacao ui;
};
