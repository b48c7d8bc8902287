#pragma once
// The address tab of the taxpayer editor: its controls, laid out by its own form.

#include "ui_PaginaEndereco.h"

#include <QWidget>

class PaginaEndereco : public QWidget {
public:
    explicit PaginaEndereco(QWidget *parent = nullptr) : QWidget(parent) { ui.setupUi(this); }
    Ui::PaginaEndereco ui;
};
