/*
 * Implements the dialog that confirms one DARE. The caller fills the public fields and the
 * original due date, then calls DuplicaValores, which sets the working values m_valores for that
 * date. A later date with both month indices makes cmdConfirmar_Click recompute those values. That
 * method then refuses a due month too far ahead or a month that has vanished. On success it writes
 * the formatted values into the frmImprDare window and sets its booConfirmou. Both cancel paths
 * clear that flag, and the print loop reads the flag to learn the outcome.
 */
#include "frmConfirmaDare.h"
#include "Foco.h"

#include "BotoesJanela.h"
#include "PosicaoTela.h"
#include "Datas.h"
#include "Erro.h"
#include "MsgBox.h"
#include "NumeroDecimal.h"
#include "Recusa.h"
#include "RegistroJanelas.h"
#include "SelecionadoSumido.h"
#include "RotinasCampo.h"
#include "Texto.h"
#include "TrataErro.h"
#include "frmImprDare.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace {

const QString MsgSemNovaData = QStringLiteral("Nova Data de Vencimento ou Índice de Correção não informado.\n"
                                              "Será assumido a Data de Vencimento Original.\n"
                                              "Continua ?");
const QString MsgDataAnterior = QStringLiteral("A Data de Vencimento Atualizada não pode ser\n"
                                               "anterior à Data de Vencimento Original.");
const QString MsgSemIndiceOriginal =
    QStringLiteral("Valor do Índice de Correção na Data de Vencimento Original não especificado.");
const QString MsgNoveMeses = QStringLiteral("Este sistema não imprime o DARE estando o mês/ano da data de\n"
                                            "vencimento 9 (nove) meses afrente do mês/ano de referência.\n"
                                            "Favor retirar segunda via na Agência de Rendas de sua região.");

// From the screen's edges.
constexpr int MargemTelaTwips = 100;

// Every amount shown or handed to the print window goes through FormataValor.
QString formatado(QString valor) { return FormataValor(valor); }

}

frmConfirmaDare::frmConfirmaDare(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    ui.cmdConfirmar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    ui.cmdCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    connect(ui.txtDataVencimentoAtualizada, &EntradaTexto::LostFocus, this,
            &frmConfirmaDare::txtDataVencimentoAtualizada_LostFocus);
    connect(ui.txtValorIndiceOriginal, &EntradaTexto::KeyPress, this,
            &frmConfirmaDare::txtValorIndiceOriginal_KeyPress);
    connect(ui.txtValorIndiceAtualizado, &EntradaTexto::KeyPress, this,
            &frmConfirmaDare::txtValorIndiceAtualizado_KeyPress);
    connect(ui.cmdConfirmar, &QPushButton::clicked, this, &frmConfirmaDare::cmdConfirmar_Click);
    connect(ui.cmdCancelar, &QPushButton::clicked, this, &frmConfirmaDare::cmdCancelar_Click);
    DefineBotoesJanela(this, nullptr, ui.cmdCancelar);
    Form_Load();
}

void frmConfirmaDare::Form_Load() { PosicionaNaTela(this, MargemTelaTwips, MargemTelaTwips); }

// Form_Activate runs on each show and each regained activation, so the principal and receita boxes
// show the fields as they are at that moment.
void frmConfirmaDare::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    Form_Activate();
}

void frmConfirmaDare::changeEvent(QEvent *evento)
{
    QDialog::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmConfirmaDare::Form_Activate()
{
    ui.txtValorPrincipalOriginal->setText(formatado(strPrincOriginal));
    ui.txtReceita->setText(strReceita);
}

// The count depends only on the regime and the reference month, so every recalculation passes the
// same value.
int frmConfirmaDare::mesesAteVencimento() const
{
    return MesesAteVencimento(strRegimePagto, StranoReferencia, StrMesReferencia);
}

// Characters 7 to 10 (the year) are followed by characters 4 and 5 (the month). Positions are
// taken as they are, without validation.
QString frmConfirmaDare::ChaveMes(const QString &data) { return data.mid(6, 4) + data.mid(3, 2); }

void frmConfirmaDare::DuplicaValores()
{
    // The new date and index are copied from the original ones, so confirming without edits yields
    // the original values.
    ui.txtDataVencimentoAtualizada->setText(ui.txtDataVencimentoOriginal->text());
    m_valores = ValoresOriginais(strPrincOriginal, mesesAteVencimento());
    CarregaIndiceOriginal();
    ui.txtValorIndiceAtualizado->setText(ui.txtValorIndiceOriginal->text());
}

void frmConfirmaDare::CarregaIndiceOriginal()
{
    const QString original = ui.txtDataVencimentoOriginal->text();
    // An empty original date leaves the index box unchanged.
    if (original.isEmpty())
        return;
    ui.txtValorIndiceOriginal->setText(ObtemIndice(ChaveMes(original)));
}

void frmConfirmaDare::CalculaValoresAtualizados()
{
    m_valores = ::CalculaValoresAtualizados(ui.txtValorIndiceOriginal->text(), ui.txtValorIndiceAtualizado->text(),
                                            strPrincOriginal, ui.txtDataVencimentoOriginal->text(),
                                            ui.txtDataVencimentoAtualizada->text(), mesesAteVencimento());
}

void frmConfirmaDare::txtDataVencimentoAtualizada_LostFocus()
{
    MaskEdBox *caixa = ui.txtDataVencimentoAtualizada;
    // An untouched date box is skipped. ValidaData can blank an invalid date, so the box is tested
    // again before the index lookup.
    if (caixa->text() == DataVazia)
        return;
    ValidaData(caixa, true);
    if (caixa->text() == DataVazia)
        return;
    try {
        ui.txtValorIndiceAtualizado->setText(ObtemIndice(ChaveMes(caixa->text())));
    } catch (const std::exception &e) {
        // A failed lookup leaves the index empty, which confirming then treats as no new date
        // given.
        ui.txtValorIndiceAtualizado->clear();
        TrataErro("0010", e);
    }
}

void frmConfirmaDare::txtValorIndiceOriginal_KeyPress(int &KeyAscii)
{
    FiltraTeclaDecimal(KeyAscii, ui.txtValorIndiceOriginal);
}

void frmConfirmaDare::txtValorIndiceAtualizado_KeyPress(int &KeyAscii)
{
    FiltraTeclaDecimal(KeyAscii, ui.txtValorIndiceAtualizado);
}

void frmConfirmaDare::cmdConfirmar_Click()
{
    try {
        const QString novaData = ui.txtDataVencimentoAtualizada->text();
        const QString dataOriginal = ui.txtDataVencimentoOriginal->text();
        // A blank date or index offers a fallback to the original due date. Answering No keeps the
        // dialog open.
        if (novaData == DataVazia || ui.txtValorIndiceAtualizado->text().isEmpty()) {
            if (MsgBox(MsgSemNovaData, vbYesNo | vbQuestion, TituloAviso) == vbNo)
                return;
            DuplicaValores();
        } else {
            const QDate nova = TextoParaData(novaData);
            const QDate original = TextoParaData(dataOriginal);
            // Dates that do not parse go to the catch as Erro 13 and are reported with message
            // 0012.
            if (!nova.isValid() || !original.isValid())
                throw Erro(NumeroErroDare::TiposIncompativeis, QStringLiteral("Tipos incompatíveis"));
            if (nova < original) {
                MsgBox(MsgDataAnterior, vbOKOnly, TituloAtencao);
                EntraNoCampo(ui.txtDataVencimentoAtualizada);
                return;
            }
            if (novaData != dataOriginal) {
                // The updated index is present here, but a later date also needs the original
                // index, which the user may have cleared.
                if (ui.txtValorIndiceOriginal->text().isEmpty()) {
                    MsgBox(MsgSemIndiceOriginal, vbOKOnly, TituloAtencao);
                    return;
                }
                CalculaValoresAtualizados();
            } else {
                // The original date typed back: its own values, not those of a date refused before.
                DuplicaValores();
            }
        }

        // This runs on every path, so even the original due date is refused when m_valores counts
        // more months ahead than MaximoMesesAFrente.
        if (m_valores.mesesAFrente.toInt() > MaximoMesesAFrente) {
            MsgBox(MsgNoveMeses, vbOKOnly, TituloAtencao);
            return;
        }

        // The month another program took while the slip was being confirmed: no slip of it.
        if (!SelecionadoAindaPresente()) {
            // Clearing the flag and rejecting lets the print loop see that nothing was confirmed.
            // The loop then checks SelecionadoSumiu itself.
            RegistroJanelas::Janela<frmImprDare>().booConfirmou = false;
            reject();
            return;
        }
        frmImprDare &dare = RegistroJanelas::Janela<frmImprDare>();
        // These fields are written before accept because the print loop reads them once the modal
        // call returns.
        dare.strIndRef = m_valores.mesesAFrente;
        dare.strVenciAtu = ui.txtDataVencimentoAtualizada->text();
        dare.strPrincAtu = formatado(m_valores.principal);
        dare.strMultaAtu = formatado(m_valores.multa);
        dare.strJurosAtu = formatado(m_valores.juros);
        dare.strAcresAtu = formatado(m_valores.acrescimos);
        dare.strTotalAtu = formatado(m_valores.total);
        dare.booConfirmou = true;
        accept();
    } catch (const Erro &e) {
        // The error is stored as pending. It is reported with code 0012 for type mismatches and
        // 9999 for anything else.
        ErroPendente::define(e);
        if (e.numero() == NumeroErroDare::TiposIncompativeis)
            TrataErro("0012");
        else
            TrataErro("9999");
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

void frmConfirmaDare::cmdCancelar_Click()
{
    // Cancel clears the flag, so the print loop skips this receita and offers the next one.
    RegistroJanelas::Janela<frmImprDare>().booConfirmou = false;
    reject();
}
