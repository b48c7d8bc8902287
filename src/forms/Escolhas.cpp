/*
 * Shows the open-file and print dialogs, unless a test has installed a responder, whose answer is
 * then taken in place of the dialog. Each responder and the last printer chosen live in
 * function-local statics shared by every call. EscolheImpressora preselects that printer and
 * records a new one only when the choice is not empty and the selected record is still present.
 * EscolheImpressoraOuErro turns the empty result of a cancel into a thrown Erro.
 */
#include "Escolhas.h"

#include "Erro.h"
#include "Ponteiro.h"
#include "Respondedor.h"
#include "SelecionadoSumido.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QPrintDialog>
#include <QPrinter>

namespace {
// One responder of each kind for the whole program.
template <class R> R &respondedor()
{
    // Built on first use, one instance for each type R, so the file and printer responders are
    // kept apart; each stays empty until something is installed.
    static R r;
    return r;
}
RespondedorArquivo &respArquivo() { return respondedor<RespondedorArquivo>(); }
RespondedorImpressora &respImpressora() { return respondedor<RespondedorImpressora>(); }
QString &escolhida()
{
    // Empty until a printer is chosen; after that it is preselected in each later print dialog.
    static QString nome;
    return nome;
}

}

QString EscolheArquivo(const PedidoArquivo &pedido)
{
    UsuarioVaiDecidir(bool(respArquivo()), pedido.titulo);
    // An installed responder replaces the dialog entirely, and its result is returned as is, with
    // empty meaning cancel.
    if (respArquivo())
        return respArquivo()(pedido);
    SetaSobreCaixa seta;
    QFileDialog dialogo(QApplication::activeWindow(), pedido.titulo, pedido.pasta);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    if (!pedido.filtros.isEmpty())
        dialogo.setNameFilters(pedido.filtros);
    if (!pedido.nome.isEmpty())
        dialogo.selectFile(pedido.nome);
    // Room for the columns' captions and the file names in full.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    // At least 820 by 460 pixels, and larger if the dialog's own size hint asks for more.
    dialogo.resize(dialogo.sizeHint().expandedTo(QSize(820, 460)));
    // Each column is sized to its contents, and the first one stretches to take the rest; when no
    // child has this name, the columns are left as they are.
    if (auto *detalhes = dialogo.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *colunas = detalhes->header();
        colunas->setStretchLastSection(false);
        colunas->setSectionResizeMode(QHeaderView::ResizeToContents);
        colunas->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // Cancelled, or accepted with nothing selected: the result is empty.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return dialogo.selectedFiles().constFirst();
}

QString EscolheImpressora(const PedidoImpressora &pedido)
{
    QString nome;
    UsuarioVaiDecidir(bool(respImpressora()), pedido.titulo);
    if (respImpressora()) {
        // A responder's answer still passes the check below, so an empty answer or a vanished
        // record cancels just as the dialog would.
        nome = respImpressora()(pedido);
    } else {
        SetaSobreCaixa seta;
        QPrinter impressora;
        if (!escolhida().isEmpty())
            impressora.setPrinterName(escolhida());
        QPrintDialog dialogo(&impressora, QApplication::activeWindow());
        if (!pedido.titulo.isEmpty())
            dialogo.setWindowTitle(pedido.titulo);
        if (dialogo.exec() != QDialog::Accepted)
            return QString();
        nome = impressora.printerName();
        // A print to file has no printer name; it still is a choice.
        if (nome.isEmpty())
            nome = impressora.outputFileName();
    }
    // The record a list's command prints may have gone while the user chose: nothing is printed.
    if (nome.isEmpty() || !SelecionadoAindaPresente())
        return QString();
    // Only reached with a non-empty name and the record present, so a cancel never erases the
    // remembered printer.
    escolhida() = nome;
    return nome;
}

QString EscolheImpressoraOuErro(const PedidoImpressora &pedido)
{
    const QString nome = EscolheImpressora(pedido);
    // Empty covers every kind of cancel: the dialog, the responder, or the record gone while the
    // user chose.
    if (nome.isEmpty())
        throw Erro(ErroCancelamentoEscolha, QStringLiteral("Cancelado pelo usuário."), QStringLiteral("Impressora"));
    return nome;
}

QString ImpressoraEscolhida() { return escolhida(); }

RespondedorArquivo InstalaRespondedorArquivo(RespondedorArquivo r)
{
    // An empty std::function tests false above, so installing one brings the real dialog back.
    return TrocaRespondedor(respArquivo(), std::move(r));
}
RespondedorImpressora InstalaRespondedorImpressora(RespondedorImpressora r)
{
    return TrocaRespondedor(respImpressora(), std::move(r));
}
