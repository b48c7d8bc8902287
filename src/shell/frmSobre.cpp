/*
 * Builds the About box: at construction it fills the version labels once, then locks the dialog to
 * the size that fits them; OK closes it, and closing also deletes it.
 */
#include "BotoesJanela.h"
#include "Formulario.h"
#include "frmSobre.h"

#include "Globais.h"

#include <QPushButton>
#include <QStyle>

QString VersaoExecutavel()
{
    // The three build numbers joined by dots, e.g. major 3, minor 0, patch 7 gives "3.0.7".
    return QStringLiteral("%1.%2.%3").arg(PELMORA_VERSION_MAJOR).arg(PELMORA_VERSION_MINOR).arg(PELMORA_VERSION_PATCH);
}

frmSobre::frmSobre(QWidget *parent)
    : QDialog(parent), lblTitle(MontaFormulario(ui, this).lblTitle), lblDisclaimer(ui.lblDisclaimer),
      lblVersion(ui.lblVersion), lblVersaoExe(ui.lblVersaoExe), lbl_dbVersao(ui.lbl_dbVersao),
      lblDescription(ui.lblDescription), cmdOK(ui.cmdOK)
{
    setAttribute(Qt::WA_DeleteOnClose);
    cmdOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(cmdOK, &QPushButton::clicked, this, &frmSobre::cmdOK_Click);
    DefineBotoesJanela(this, cmdOK, cmdOK);

    // Labels are filled before adjustSize, so the fixed size fits their final text.
    Form_Load();
    adjustSize();
    setFixedSize(size());
}

void frmSobre::Form_Load()
{
    lblVersion->setText(QStringLiteral("Versão : ") + VersaoImpressa());
    lblVersaoExe->setText(QStringLiteral("Versão do Executavel : ") + VersaoExecutavel());
    lbl_dbVersao->setText(QStringLiteral("Versão do banco de Dados : ") + QString::number(Globais::db_versao));
}

void frmSobre::cmdOK_Click() { close(); }
