#pragma once
// The responsible person tab of the taxpayer editor: its controls, laid out by its own form, and its
// part of the FAC shown and read back.

#include "ui_PaginaResponsavel.h"

#include "PaginaEditor.h"

class PaginaResponsavel : public PaginaEditor {
public:
    explicit PaginaResponsavel(QWidget *parent = nullptr) : PaginaEditor(parent)
    {
        ui.setupUi(this);
        GuardaMascaras();
    }
    // Shows the tab's part of a FAC, and reads what the tab shows.
    void Mostra(const DadosResponsavel &d);
    DadosResponsavel Mostrado() const;
    Ui::PaginaResponsavel ui;
};
