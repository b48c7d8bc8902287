#pragma once
// The address tab of the taxpayer editor: its controls, laid out by its own form, and its
// part of the FAC shown and read back.

#include "ui_PaginaEndereco.h"

#include "PaginaEditor.h"

class PaginaEndereco : public PaginaEditor {
public:
    explicit PaginaEndereco(QWidget *parent = nullptr) : PaginaEditor(parent)
    {
        ui.setupUi(this);
        GuardaMascaras();
    }
    // Shows the tab's part of a FAC, and reads what the tab shows (the municipality's code is the frame's).
    void Mostra(const DadosEndereco &d);
    DadosEndereco Mostrado() const;
    // The licence, the area in use and the premises, shown only while the key is not a CPF's.
    void MostraPredio(const DadosEndereco &d);
    QString SiglaTipoLogradouro() const;
    Ui::PaginaEndereco ui;
};
