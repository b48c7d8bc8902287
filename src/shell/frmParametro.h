#pragma once
// The parameters window and the welcome dialog.

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

class frmParametro : public QDialog {
    Q_OBJECT
public:
    explicit frmParametro(QWidget *parent = nullptr);

    QRadioButton *optForm;
    QRadioButton *optCrystal;
    QCheckBox *chkMostrarDialogo;
    QPushButton *cmdSalvar;
    QPushButton *cmdFecharCorrespondencia;

    void Form_Load();
    void cmdSalvar_Click(int Index);
    void cmdFecharCorrespondencia_Click();
};

class frmBemVindo : public QDialog {
    Q_OBJECT
public:
    explicit frmBemVindo(QWidget *parent = nullptr);

    QCheckBox *chkMostrarDialogo;
    QPushButton *cmdFechar;

    void chkMostrarDialogo_Click();
    void cmdFechar_Click();
};

// The box both windows show when the data file fails them.
void MostraErroParametro(const std::exception &e);
