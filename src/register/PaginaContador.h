#pragma once
// The accountant tab of the taxpayer editor: its controls, laid out by its own form, and its
// part of the FAC shown and read back.

#include "ui_PaginaContador.h"

#include "PaginaEditor.h"
#include "RegrasEditor.h"

class PaginaContador : public PaginaEditor {
public:
    explicit PaginaContador(QWidget *parent = nullptr) : PaginaEditor(parent)
    {
        ui.setupUi(this);
        GuardaMascaras();
    }
    // Shows the tab's part of a FAC, and reads what the tab shows.
    void Mostra(const DadosContador &d);
    DadosContador Mostrado() const;
    // The CRC as typed in its four parts.
    PartesCrc CrcDigitado() const;
    Ui::PaginaContador ui;
};
