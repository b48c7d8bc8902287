#pragma once
// The responsible person tab of the taxpayer editor: its controls, laid out by its own form.

#include "ui_PaginaResponsavel.h"

#include <QWidget>

class PaginaResponsavel : public QWidget {
public:
    explicit PaginaResponsavel(QWidget *parent = nullptr) : QWidget(parent) { ui.setupUi(this); }
    Ui::PaginaResponsavel ui;
};
