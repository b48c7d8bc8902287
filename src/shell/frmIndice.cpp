#include "BotoesJanela.h"
#include "frmIndice.h"

#include "RotinasCampo.h"
#include "GradeTabela.h"
#include "Erro.h"
#include "TrataErro.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmIndice::frmIndice(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIndice"));
    setWindowTitle(QStringLiteral("Índices de Correção Monetária"));
    setModal(true);

    auto *layout = new QHBoxLayout(this);
    grdIndice = new GradeTabela(this);
    grdIndice->setObjectName(QStringLiteral("grdIndice"));
    grdIndice->setMinimumWidth(330);
    layout->addWidget(grdIndice, 1);

    auto *lado = new QVBoxLayout;
    auto rotulo = [this, lado](const QString &texto, bool negrito = false) {
        auto *l = new QLabel(texto, this);
        l->setWordWrap(true);
        if (negrito)
            l->setStyleSheet(QStringLiteral("font-weight: bold"));
        lado->addWidget(l);
    };
    rotulo(QStringLiteral("Ações possíveis :"), true);
    rotulo(QStringLiteral("ALTERAR : selecione a célula que deseja alterar, apague seu valor e informe um novo valor."));
    rotulo(QStringLiteral("INCLUIR : vá para a última linha e informe os novos valores."));
    rotulo(QStringLiteral("EXCLUIR : selecione a linha que deseja excluir (clicando no quadrado do lado esquerdo) "
                          "e tecle <DELETE>."));
    rotulo(QStringLiteral("Atenção : os valores são salvos quando se deixa a linha alterada ou fecha-se o diálogo. "
                          "Se alterar por engano o valor de uma célula, antes de mudar de linha, posicione o cursor "
                          "nesta célula e pressione <ESC>.  Não há como desfazer uma alteração salva, a não ser "
                          "alterar novamente."));
    lado->addStretch();
    cmdFechar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    cmdFechar->setToolTip(QStringLiteral("Fecha este diálogo"));
    cmdFechar->setIconSize(QSize(24, 24));
    cmdFechar->setFixedSize(56, 44);
    lado->addWidget(cmdFechar, 0, Qt::AlignRight);
    auto *ladoWidget = new QWidget(this);
    ladoWidget->setLayout(lado);
    ladoWidget->setFixedWidth(260);
    layout->addWidget(ladoWidget);

    connect(cmdFechar, &QPushButton::clicked, this, &frmIndice::cmdFechar_Click);
    // Enter and Esc belong to the grid; the window has no default or cancel button.
    DefineBotoesJanela(this);
    resize(640, 380);
    Form_Load();
}

void frmIndice::Form_Load()
{
    grdIndice->defineTabela(QStringLiteral("INDICE"), {QStringLiteral("da_indice")},
                            {QStringLiteral("da_indice"), QStringLiteral("va_indice"), QStringLiteral("tx_indice")});
    grdIndice->defineTitulo(0, QStringLiteral("AnoMes"));
    grdIndice->defineTitulo(1, QStringLiteral("Valor"));
    grdIndice->defineTitulo(2, QStringLiteral("Índice"));
    try {
        grdIndice->Refresh();
    } catch (const std::exception &e) {
        // The grid reports its own database errors.
        ErroPendente::define(e);
        TrataErro("9999");
    }
    grdIndice->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void frmIndice::cmdFechar_Click() { close(); }

void frmIndice::reject()
{
    // Closing the dialog this way sends no close event, so the grid would not write its row.
    if (grdIndice->GravaLinha())
        QDialog::reject();
}
