#pragma once
// The accountant tab of the taxpayer editor: its controls, laid out by its own form.

#include "ui_PaginaContador.h"

#include <QWidget>

class PaginaContador : public QWidget {
public:
    explicit PaginaContador(QWidget *parent = nullptr) : QWidget(parent) { ui.setupUi(this); }
    Ui::PaginaContador ui;
};
