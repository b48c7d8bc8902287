#include "BotoesJanela.h"
#include "frmParametro.h"

#include "Erro.h"
#include "Globais.h"
#include "MsgBox.h"
#include "Parametros.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QPushButton *botaoFigura(QWidget *pai, QStyle::StandardPixmap icone, const QString &nome, const QString &dica)
{
    auto *b = new QPushButton(pai->style()->standardIcon(icone), QString(), pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(56, 44);
    return b;
}
}

void MostraErroParametro(const std::exception &e)
{
    ErroPendente::define(e);
    const ErroInfo &erro = ErroPendente::atual();
    MsgBox(QStringLiteral("Ocorreu o seguinte erro : ") + QString::number(erro.numero) + QLatin1Char('\n')
               + erro.descricao,
           vbOKOnly, TituloAtencao);
}

frmParametro::frmParametro(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmParametro"));
    setWindowTitle(QStringLiteral("Parâmetros do Pelmora"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *Frame1 = new QGroupBox(QStringLiteral(" Mecanismo de impressão "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *opcoes = new QVBoxLayout(Frame1);
    optForm = new QRadioButton(QStringLiteral("Impressão com Form"), Frame1);
    optForm->setObjectName(QStringLiteral("optForm"));
    optCrystal = new QRadioButton(QStringLiteral("Impressão com Crystal Reports"), Frame1);
    optCrystal->setObjectName(QStringLiteral("optCrystal"));
    optForm->setChecked(true);
    opcoes->addWidget(optForm);
    opcoes->addWidget(optCrystal);
    layout->addWidget(Frame1);

    chkMostrarDialogo = new QCheckBox(QStringLiteral("Mostrar diálogo Bem-vindo na abertura do programa."), this);
    chkMostrarDialogo->setObjectName(QStringLiteral("chkMostrarDialogo"));
    layout->addWidget(chkMostrarDialogo);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    cmdSalvar = botaoFigura(this, QStyle::SP_DialogSaveButton, QStringLiteral("cmdSalvar"), QStringLiteral("Salva os parâmetros"));
    cmdFecharCorrespondencia = botaoFigura(this, QStyle::SP_DialogCloseButton,
                                           QStringLiteral("cmdFecharCorrespondencia"),
                                           QStringLiteral("Fecha este diálogo"));
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdFecharCorrespondencia);
    layout->addLayout(botoes);

    // The save button is element 2 of its button array.
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(2); });
    connect(cmdFecharCorrespondencia, &QPushButton::clicked, this, &frmParametro::cmdFecharCorrespondencia_Click);
    DefineBotoesJanela(this);
    Form_Load();
    adjustSize();
    setFixedSize(qMax(width(), 380), height());
}

void frmParametro::Form_Load()
{
    try {
        const Parametros p = LeParametros();
        if (p.tp_impressao == QLatin1String("1"))
            optForm->setChecked(true);
        else
            optCrystal->setChecked(true);
        chkMostrarDialogo->setChecked(p.in_mostrardialogo == QLatin1String("S"));
    } catch (const std::exception &e) {
        MostraErroParametro(e);
    }
}

void frmParametro::cmdSalvar_Click(int)
{
    try {
        const Parametros p{optForm->isChecked() ? QStringLiteral("1") : QStringLiteral("2"),
                           chkMostrarDialogo->isChecked() ? QStringLiteral("S") : QStringLiteral("N")};
        GravaParametros(p);
        Globais::tp_impressao = p.tp_impressao == QLatin1String("1") ? 1 : 2;
    } catch (const std::exception &e) {
        MostraErroParametro(e);
        return;
    }
    MsgBox(QStringLiteral("Parâmetros salvos!"), vbOKOnly, TituloAviso);
    accept();
}

void frmParametro::cmdFecharCorrespondencia_Click() { reject(); }

frmBemVindo::frmBemVindo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBemVindo"));
    setWindowTitle(QStringLiteral("Bem-vindo"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Esta versão do Pelmora traz novos recursos :"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(titulo);
    const char *const linhas[] = {
        "* FAC reformulada com inclusão de dados adicionais para Produtor Rural.",
        "* Cadastro de índices de correção monetária, no menu Parâmetros > Índices.",
        "* Pode-se utilizar a tecla F1 como atalho para o arquivo de ajuda.",
        "* Pode-se alternar entre dois mecanismos de impressão, no menu Parâmetros > Geral.",
        "* Adequada a impressão do DARE para regime de pagamento FRIGORÍFICO NORMAL.",
    };
    for (const char *linha : linhas)
        layout->addWidget(new QLabel(QString::fromUtf8(linha), this));
    layout->addSpacing(8);

    auto *rodape = new QHBoxLayout;
    chkMostrarDialogo = new QCheckBox(QStringLiteral("Não mostrar este diálogo novamente."), this);
    chkMostrarDialogo->setObjectName(QStringLiteral("chkMostrarDialogo"));
    chkMostrarDialogo->setChecked(false);
    rodape->addWidget(chkMostrarDialogo);
    rodape->addStretch();
    cmdFechar = botaoFigura(this, QStyle::SP_DialogCloseButton, QStringLiteral("cmdFechar"),
                            QStringLiteral("Fecha este diálogo"));
    rodape->addWidget(cmdFechar);
    layout->addLayout(rodape);

    // Every change of the box is written at once, whether or not the dialog is closed.
    connect(chkMostrarDialogo, &QCheckBox::toggled, this, &frmBemVindo::chkMostrarDialogo_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmBemVindo::cmdFechar_Click);
    DefineBotoesJanela(this);
    adjustSize();
    setFixedSize(size());
}

void frmBemVindo::chkMostrarDialogo_Click()
{
    try {
        GravaMostrarDialogo(chkMostrarDialogo->isChecked() ? QStringLiteral("N") : QStringLiteral("S"));
    } catch (const std::exception &e) {
        MostraErroParametro(e);
    }
}

void frmBemVindo::cmdFechar_Click() { accept(); }
