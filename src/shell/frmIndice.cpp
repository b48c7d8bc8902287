#include "BotoesJanela.h"
#include "frmIndice.h"

#include "DelegadoValor.h"
#include "Erro.h"
#include "TrataErro.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>

frmIndice::frmIndice(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    ui.cmdFechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(ui.cmdFechar, &QPushButton::clicked, this, &frmIndice::cmdFechar_Click);
    // Enter belongs to the grid. Esc undoes the grid's changed row; with nothing to undo it
    // presses the close button, which writes the row and closes.
    DefineBotoesJanela(this, nullptr, ui.cmdFechar);
    Form_Load();
}

void frmIndice::Form_Load()
{
    ui.grdIndice->defineTabela(QStringLiteral("INDICE"), {QStringLiteral("da_indice")},
                               {QStringLiteral("da_indice"), QStringLiteral("va_indice"), QStringLiteral("tx_indice")});
    ui.grdIndice->defineTitulo(0, QStringLiteral("AnoMes"));
    ui.grdIndice->defineTitulo(1, QStringLiteral("Valor"));
    ui.grdIndice->defineTitulo(2, QStringLiteral("Índice"));
    ui.grdIndice->setItemDelegateForColumn(1, new DelegadoValor(ui.grdIndice));
    try {
        ui.grdIndice->Refresh();
    } catch (const std::exception &e) {
        // The grid reports its own database errors.
        ErroPendente::define(e);
        TrataErro("9999");
    }
    ui.grdIndice->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void frmIndice::cmdFechar_Click() { close(); }

void frmIndice::reject()
{
    // Closing the dialog this way sends no close event, so the grid would not write its row.
    if (ui.grdIndice->GravaLinha())
        QDialog::reject();
}
