#pragma once
// The correspondence tab of the taxpayer editor: its controls, laid out by its own form, and its
// part of the FAC shown and read back.

#include "ui_PaginaCorrespondencia.h"

#include "PaginaEditor.h"

class PaginaCorrespondencia : public PaginaEditor {
public:
    explicit PaginaCorrespondencia(QWidget *parent = nullptr) : PaginaEditor(parent)
    {
        ui.setupUi(this);
        GuardaMascaras();
    }
    // Shows the tab's part of a FAC, and reads what the tab shows.
    void Mostra(const DadosCorrespondencia &d);
    DadosCorrespondencia Mostrado() const;
    Ui::PaginaCorrespondencia ui;
};
