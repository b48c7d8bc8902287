#pragma once
// The partners tab of the taxpayer editor: its controls, laid out by its own form.

#include "ui_PaginaSocios.h"

#include <QWidget>

class PaginaSocios : public QWidget {
public:
    explicit PaginaSocios(QWidget *parent = nullptr) : QWidget(parent) { ui.setupUi(this); }
    Ui::PaginaSocios ui;
};
