#pragma once
// The rural producer tab of the taxpayer editor: its controls, laid out by its own form.

#include "ui_PaginaProdutorRural.h"

#include <QWidget>

class PaginaProdutorRural : public QWidget {
public:
    explicit PaginaProdutorRural(QWidget *parent = nullptr) : QWidget(parent) { ui.setupUi(this); }
    Ui::PaginaProdutorRural ui;
};
