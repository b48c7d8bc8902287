#pragma once
// The payment-slip window: never shown, it issues a declaration's DAREs and holds the values
// through which the confirmation dialog hands each DARE back.

#include "ui_frmImprDare.h"

#include <QDialog>
#include <QString>

class frmImprDare : public QDialog {
    Q_OBJECT
public:
    explicit frmImprDare(QWidget *parent = nullptr);

    QString strEndereco;     // the taxpayer's address line
    QString strMuniDistrito; // municipality, and " / " and district when there is one
    QString strVencimento;   // original due date dd/mm/aaaa
    QString strVenciAtu;     // due date confirmed, dd/mm/aaaa
    QString strPrincAtu;     // amounts confirmed, as money texts (1.234,56)
    QString strMultaAtu;
    QString strJurosAtu;
    QString strAcresAtu;
    QString strTotalAtu;
    bool booConfirmou = false; // the user confirmed the DARE
    QString strIndRef;       // months from the reference month to the due month, "1" to "9"

    // Brings the two-character day down to the last day of the month.
    void DeterminaDia(QString &dia, int mes, int ano);

private:
    Ui::frmImprDare ui;
};
