#pragma once
// The correspondence tab of the taxpayer editor: its controls, laid out by its own form.

#include "ui_PaginaCorrespondencia.h"

#include <QWidget>

class PaginaCorrespondencia : public QWidget {
public:
    explicit PaginaCorrespondencia(QWidget *parent = nullptr) : QWidget(parent) { ui.setupUi(this); }
    Ui::PaginaCorrespondencia ui;
};
