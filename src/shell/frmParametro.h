#pragma once
// The parameters window and the welcome dialog.

#include "ui_frmBemVindo.h"
#include "ui_frmParametro.h"

#include <QDialog>

class frmParametro : public QDialog {
    Q_OBJECT
public:
    explicit frmParametro(QWidget *parent = nullptr);

private:
    Ui::frmParametro ui;

public:
    QRadioButton *const optForm;
    QRadioButton *const optCrystal;
    QCheckBox *const chkMostrarDialogo;
    QPushButton *const cmdSalvar;
    QPushButton *const cmdFecharCorrespondencia;

    void Form_Load();
    void cmdSalvar_Click(int Index);
    void cmdFecharCorrespondencia_Click();
};

class frmBemVindo : public QDialog {
    Q_OBJECT
public:
    explicit frmBemVindo(QWidget *parent = nullptr);

private:
    Ui::frmBemVindo ui;

public:
    QCheckBox *const chkMostrarDialogo;
    QPushButton *const cmdFechar;

    void chkMostrarDialogo_Click();
    void cmdFechar_Click();
};

// The box both windows show when the data file fails them.
void MostraErroParametro(const std::exception &e);
