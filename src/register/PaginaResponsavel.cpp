// The responsible-person tab: a CPF that must be the accountant's or a partner's, and where the
// person is.

#include "PaginaResponsavel.h"
#include "Foco.h"

#include "AjudantesEditor.h"
#include "Banco.h"
#include "GravacaoContribuinte.h"
#include "Identificadores.h"
#include "MsgBox.h"
#include "RegrasCadastro.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "Texto.h"
#include "Windows1252.h"
#include "TrataErro.h"

// Stores the window that every handler below calls through, so it must run before either box can
// gain or lose focus.
void PaginaResponsavel::Liga(JanelaDasAbas &janela)
{
    m_janela = &janela;
    connect(ui.txtCpfResponsavel, &EntradaTexto::GotFocus, this, [this] { EntraCampoCpf(ui.txtCpfResponsavel); });
    connect(ui.txtCpfResponsavel, &EntradaTexto::LostFocus, this, &PaginaResponsavel::txtCpfResponsavel_LostFocus);
    connect(ui.txtLocalResponsavel, &EntradaTexto::LostFocus, this, [this] {
        // The local is trimmed before the comparison and upper-cased only after it, so the saved
        // value is compared with the trimmed text in the case it was typed.
        ui.txtLocalResponsavel->setText(AparaBrancos(ui.txtLocalResponsavel->text()));
        m_janela->Compara(AbaEditor::Responsavel, ui.txtLocalResponsavel->text(),
                          m_janela->FacSalva().responsavel.local);
        ui.txtLocalResponsavel->setText(Windows1252::maiusculas(ui.txtLocalResponsavel->text()));
    });
}

void PaginaResponsavel::txtCpfResponsavel_LostFocus()
{
    QString digitos = ui.txtCpfResponsavel->text();
    // With the prompt underscores removed, an untouched box is empty, skips every check and goes
    // straight to the comparison.
    digitos.remove(u'_');
    if (!digitos.isEmpty()) {
        // A short entry gains leading zeros up to TamanhoCPF; a longer one is not cut and fails
        // the size test below.
        QString cpf = digitos.rightJustified(TamanhoCPF, u'0');
        auto recusa = [this](const QString &mensagem) {
            MsgBox(mensagem, vbOKOnly, TituloAtencao);
            ui.txtCpfResponsavel->setMask(QString());
            ui.txtCpfResponsavel->clear();
            EntraNoCampo(ui.txtCpfResponsavel);
        };
        if (cpf.size() != TamanhoCPF || !ValidaCPF(cpf)) {
            recusa(MsgInformeCpfValido);
        } else {
            ui.txtCpfResponsavel->setMask(QString());
            ui.txtCpfResponsavel->setText(PadraoPessoa(cpf));
            bool aceito = false;
            try {
                const ChaveFac fac = m_janela->ChaveEmEdicao();
                aceito = ContadorEhSocio(fac.cpfCgc, fac.sequencial, cpf);
            } catch (const std::exception &e) {
                // Not known to be the accountant or a partner: not kept.
                TrataErroPendente(e);
                // Clearing here makes the test below see empty text, so a failed lookup is not
                // refused again with a second message.
                ui.txtCpfResponsavel->clear();
                EntraNoCampo(ui.txtCpfResponsavel);
            }
            if (!aceito && !ui.txtCpfResponsavel->text().isEmpty())
                recusa(MsgResponsavelNaoAceito);
        }
    }
    // Runs on every exit, also after a refusal emptied the box, so clearing a saved CPF counts as
    // a change.
    m_janela->Compara(AbaEditor::Responsavel, DesformataCampoCpfCnpj(ui.txtCpfResponsavel),
                      m_janela->FacSalva().responsavel.cpf);
}

void PaginaResponsavel::Mostra(const DadosResponsavel &d)
{
    MostraCpf(ui.txtCpfResponsavel, d.cpf);
    ui.txtLocalResponsavel->setText(d.local);
}

DadosResponsavel PaginaResponsavel::Mostrado() const
{
    return DadosResponsavel{DesformataCampoCpfCnpj(ui.txtCpfResponsavel), ui.txtLocalResponsavel->text()};
}
