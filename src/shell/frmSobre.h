#pragma once
// The About box with the program's, the executable's and the data file's versions.

#include <QDialog>

class QLabel;
class QPushButton;

class frmSobre : public QDialog {
    Q_OBJECT
public:
    explicit frmSobre(QWidget *parent = nullptr);

    QLabel *lblTitle;
    QLabel *lblDisclaimer;
    QLabel *lblVersion;
    QLabel *lblVersaoExe;
    QLabel *lbl_dbVersao;
    QLabel *lblDescription;
    QPushButton *cmdOK;

    void Form_Load();
    void cmdOK_Click();
};

// "major.minor.revision" of this build.
QString VersaoExecutavel();
