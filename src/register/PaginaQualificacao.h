#pragma once
// The qualification tab of the taxpayer editor: its controls, laid out by its own form.

#include "ui_PaginaQualificacao.h"

#include <QWidget>

class PaginaQualificacao : public QWidget {
public:
    explicit PaginaQualificacao(QWidget *parent = nullptr) : QWidget(parent) { ui.setupUi(this); }
    Ui::PaginaQualificacao ui;
};
