// The responsible-person tab: a CPF that must be the accountant's or a partner's, and where the
// person is.

#include "frmAtualizaContribuinte.h"

#include "AbasEditor.h"

#include "AjudantesEditor.h"
#include "Banco.h"
#include "GravacaoContribuinte.h"
#include "Identificadores.h"
#include "MsgBox.h"
#include "RegrasCadastro.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "Texto.h"
#include "TrataErro.h"

namespace {
// Eleven digit positions with no punctuation, so a focused box holds only the bare CPF digits.
const QString MascaraCpf = QStringLiteral("###########");
}

void frmAtualizaContribuinte::LigaResponsavel()
{
    connect(Responsavel().ui.txtCpfResponsavel, &EntradaTexto::GotFocus, this,
            &frmAtualizaContribuinte::txtCpfResponsavel_GotFocus);
    connect(Responsavel().ui.txtCpfResponsavel, &EntradaTexto::LostFocus, this,
            &frmAtualizaContribuinte::txtCpfResponsavel_LostFocus);
    connect(Responsavel().ui.txtLocalResponsavel, &EntradaTexto::LostFocus, this, [this] {
        Responsavel().ui.txtLocalResponsavel->setText(AparaBrancos(Responsavel().ui.txtLocalResponsavel->text()));
        // The saved place is compared with the trimmed text before that text is upper-cased.
        Compara(AbaEditor::Responsavel, Responsavel().ui.txtLocalResponsavel->text(), m_salva.responsavel.local);
        Responsavel().ui.txtLocalResponsavel->setText(Responsavel().ui.txtLocalResponsavel->text().toUpper());
    });
}

void frmAtualizaContribuinte::txtCpfResponsavel_GotFocus()
{
    // The digits are read while the old mask is still on, then set unmasked and masked again, so
    // they fill the eleven positions instead of the punctuated text.
    const QString digitos = DesformataCampoCpfCnpj(Responsavel().ui.txtCpfResponsavel);
    Responsavel().ui.txtCpfResponsavel->setMask(QString());
    Responsavel().ui.txtCpfResponsavel->setText(digitos);
    Responsavel().ui.txtCpfResponsavel->setMask(MascaraCpf);
}

void frmAtualizaContribuinte::txtCpfResponsavel_LostFocus()
{
    QString digitos = Responsavel().ui.txtCpfResponsavel->text();
    // Removing the unfilled underscores makes an untouched box empty, which skips every check.
    digitos.remove(u'_');
    if (!digitos.isEmpty()) {
        // rightJustified pads with leading zeros, for example "12345" to "00000012345", but never
        // cuts, so too many digits fail the size test.
        QString cpf = digitos.rightJustified(TamanhoCPF, u'0');
        // Shows the message, then clears and refocuses the unmasked box, so a refused CPF is never
        // kept.
        auto recusa = [this](const QString &mensagem) {
            MsgBox(mensagem, vbOKOnly, TituloAtencao);
            Responsavel().ui.txtCpfResponsavel->setMask(QString());
            Responsavel().ui.txtCpfResponsavel->clear();
            Responsavel().ui.txtCpfResponsavel->setFocus(Qt::OtherFocusReason);
        };
        if (cpf.size() != TamanhoCPF || !ValidaCPF(cpf)) {
            recusa(MsgInformeCpfValido);
        } else {
            Responsavel().ui.txtCpfResponsavel->setMask(QString());
            Responsavel().ui.txtCpfResponsavel->setText(PadraoPessoa(cpf));
            bool aceito = false;
            try {
                aceito = ContadorEhSocio(m_strCpfCgc, m_strSequencial, cpf);
            } catch (const std::exception &e) {
                // Not known to be the accountant or a partner: not kept.
                TrataErroPendente(e);
                // The box is emptied here, and the refusal below needs a non-empty box, so an
                // error shows only its own report.
                Responsavel().ui.txtCpfResponsavel->clear();
                Responsavel().ui.txtCpfResponsavel->setFocus(Qt::OtherFocusReason);
            }
            if (!aceito && !Responsavel().ui.txtCpfResponsavel->text().isEmpty())
                recusa(MsgResponsavelNaoAceito);
        }
    }
    // Reached on every path, so the comparison sees the box as it ends up, which is empty after a
    // refusal.
    Compara(AbaEditor::Responsavel, DesformataCampoCpfCnpj(Responsavel().ui.txtCpfResponsavel),
            m_salva.responsavel.cpf);
}

void PaginaResponsavel::Mostra(const DadosResponsavel &d)
{
    // Only an empty CPF gets the mask back; a filled one is shown punctuated with no mask until
    // the box is entered.
    ui.txtCpfResponsavel->setMask(QString());
    if (d.cpf.isEmpty()) {
        ui.txtCpfResponsavel->clear();
        ui.txtCpfResponsavel->setMask(MascaraCpf);
    } else {
        ui.txtCpfResponsavel->setText(PadraoPessoa(d.cpf));
    }
    ui.txtLocalResponsavel->setText(d.local);
}

DadosResponsavel PaginaResponsavel::Mostrado() const
{
    return DadosResponsavel{DesformataCampoCpfCnpj(ui.txtCpfResponsavel), ui.txtLocalResponsavel->text()};
}

// Saving who is responsible leaves the FAC's consistency as it was.
void frmAtualizaContribuinte::SalvaResponsavel()
{
    // The saved copy and the tab's mark change only after the transaction is confirmed; an
    // exception returns before either of them changes.
    const DadosResponsavel dados = Responsavel().Mostrado();
    try {
        EscopoBanco banco;
        TransacaoBanco transacao(banco);
        GravaColunasContribuinte(banco, ChaveFac{m_strCpfCgc, m_strSequencial}, ColunasDe(dados));
        transacao.confirma();
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return;
    }
    m_salva.responsavel = dados;
    MarcaAbaSalva(AbaEditor::Responsavel);
}

void frmAtualizaContribuinte::RestauraResponsavel()
{
    // Drops the edits by showing the saved copy again; nothing is written.
    Responsavel().Mostra(m_salva.responsavel);
    MarcaAbaSalva(AbaEditor::Responsavel);
}
