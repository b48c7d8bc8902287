#include "BotoesJanela.h"
#include "frmSobre.h"

#include "Globais.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QString VersaoExecutavel()
{
    return QStringLiteral("%1.%2.%3")
        .arg(PELMORA_VERSION_MAJOR)
        .arg(PELMORA_VERSION_MINOR)
        .arg(PELMORA_VERSION_PATCH);
}

frmSobre::frmSobre(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre o KORVEX - Pelmora"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    lblTitle = new QLabel(QStringLiteral("Pelmora"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setStyleSheet(QStringLiteral("color: #000080; font-size: 20pt; font-weight: bold"));
    layout->addWidget(lblTitle);

    auto *moldura = new QFrame(this);
    moldura->setFrameShape(QFrame::StyledPanel);
    auto *dentro = new QVBoxLayout(moldura);
    lblDisclaimer = new QLabel(
        QStringLiteral("KORVEX - Sistema de Controle da Arrecadação e Fiscalização do ICMS"), moldura);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setStyleSheet(QStringLiteral("color: #c00000"));
    lblDisclaimer->setWordWrap(true);
    dentro->addWidget(lblDisclaimer);
    lblVersion = new QLabel(moldura);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersaoExe = new QLabel(moldura);
    lblVersaoExe->setObjectName(QStringLiteral("lblVersaoExe"));
    lbl_dbVersao = new QLabel(moldura);
    lbl_dbVersao->setObjectName(QStringLiteral("lbl_dbVersao"));
    dentro->addWidget(lblVersion);
    dentro->addWidget(lblVersaoExe);
    dentro->addWidget(lbl_dbVersao);
    layout->addWidget(moldura);

    lblDescription = new QLabel(
        QStringLiteral("Este  programa  é  parte  integrante  do  KORVEX  e  foi desenvolvido para "
                       "facilitar a entrega de documentos à Secretaria de Fazenda Estadual."),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    layout->addWidget(lblDescription);

    cmdOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setIconSize(QSize(24, 24));
    cmdOK->setFixedSize(56, 44);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    connect(cmdOK, &QPushButton::clicked, this, &frmSobre::cmdOK_Click);
    DefineBotoesJanela(this, cmdOK, cmdOK);

    setFixedWidth(420);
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
