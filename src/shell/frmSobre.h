#pragma once
// The About box with the program's, the executable's and the data file's versions.

#include "ui_frmSobre.h"

#include <QDialog>

class frmSobre : public QDialog {
    Q_OBJECT
public:
    explicit frmSobre(QWidget *parent = nullptr);

private:
    Ui::frmSobre ui;

public:
    QLabel *const lblTitle;
    QLabel *const lblDisclaimer;
    QLabel *const lblVersion;
    QLabel *const lblVersaoExe;
    QLabel *const lbl_dbVersao;
    QLabel *const lblDescription;
    QPushButton *const cmdOK;

    void Form_Load();
    void cmdOK_Click();
};

// "major.minor.revision" of this build.
QString VersaoExecutavel();
