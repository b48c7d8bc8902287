#pragma once
// The identification tab of the taxpayer editor: its controls, laid out by its own form.

#include "ui_PaginaIdentificacao.h"

#include <QWidget>

class PaginaIdentificacao : public QWidget {
public:
    explicit PaginaIdentificacao(QWidget *parent = nullptr) : QWidget(parent) { ui.setupUi(this); }
    Ui::PaginaIdentificacao ui;
};
