#pragma once
// The partners tab of the taxpayer editor: its controls, laid out by its own form, and a
// partner shown and read back.

#include "ui_PaginaSocios.h"

#include "PaginaEditor.h"

class PaginaSocios : public PaginaEditor {
public:
    explicit PaginaSocios(QWidget *parent = nullptr) : PaginaEditor(parent)
    {
        ui.setupUi(this);
        GuardaMascaras();
    }
    // Shows a partner, and reads the partner shown (the cargo and its outcome are the frame's).
    void Mostra(const DadosSocio &d);
    DadosSocio Mostrado() const;
    Ui::PaginaSocios ui;
};
