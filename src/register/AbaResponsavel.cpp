// The responsible-person tab: a CPF that must be the accountant's or a partner's, and where the
// person is.

#include "frmAtualizaContribuinte.h"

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
const QString MascaraCpf = QStringLiteral("###########");
}

void frmAtualizaContribuinte::LigaResponsavel()
{
    connect(ui.txtCpfResponsavel, &EntradaTexto::GotFocus, this, &frmAtualizaContribuinte::txtCpfResponsavel_GotFocus);
    connect(ui.txtCpfResponsavel, &EntradaTexto::LostFocus, this,
            &frmAtualizaContribuinte::txtCpfResponsavel_LostFocus);
    connect(ui.txtLocalResponsavel, &EntradaTexto::LostFocus, this, [this] {
        ui.txtLocalResponsavel->setText(AparaBrancos(ui.txtLocalResponsavel->text()));
        ComparaTexto(AbaEditor::Responsavel, QStringLiteral("txtLocalResponsavel"), ui.txtLocalResponsavel->text());
        ui.txtLocalResponsavel->setText(ui.txtLocalResponsavel->text().toUpper());
    });
}

// The box as its stored copy keeps it: the CPF shown, or nothing (not the mask's prompts).
QString frmAtualizaContribuinte::TextoResponsavel() const
{
    return DesformataCampoCpfCnpj(ui.txtCpfResponsavel).isEmpty() ? QString() : ui.txtCpfResponsavel->text();
}

void frmAtualizaContribuinte::txtCpfResponsavel_GotFocus()
{
    const QString digitos = DesformataCampoCpfCnpj(ui.txtCpfResponsavel);
    ui.txtCpfResponsavel->setMask(QString());
    ui.txtCpfResponsavel->setText(digitos);
    ui.txtCpfResponsavel->setMask(MascaraCpf);
}

void frmAtualizaContribuinte::txtCpfResponsavel_LostFocus()
{
    QString digitos = ui.txtCpfResponsavel->text();
    digitos.remove(u'_');
    if (!digitos.isEmpty()) {
        QString cpf = digitos.rightJustified(TamanhoCPF, u'0');
        auto recusa = [this](const QString &mensagem) {
            MsgBox(mensagem, vbOKOnly, TituloAtencao);
            ui.txtCpfResponsavel->setMask(QString());
            ui.txtCpfResponsavel->clear();
            ui.txtCpfResponsavel->setFocus(Qt::OtherFocusReason);
        };
        if (cpf.size() != TamanhoCPF || !ValidaCPF(cpf)) {
            recusa(MsgInformeCpfValido);
        } else {
            ui.txtCpfResponsavel->setMask(QString());
            ui.txtCpfResponsavel->setText(PadraoPessoa(cpf));
            bool aceito = false;
            try {
                aceito = ContadorEhSocio(m_strCpfCgc, m_strSequencial, cpf);
            } catch (const std::exception &e) {
                // Not known to be the accountant or a partner: not kept.
                TrataErroPendente(e);
                ui.txtCpfResponsavel->clear();
                ui.txtCpfResponsavel->setFocus(Qt::OtherFocusReason);
            }
            if (!aceito && !ui.txtCpfResponsavel->text().isEmpty())
                recusa(MsgResponsavelNaoAceito);
        }
    }
    ComparaTexto(AbaEditor::Responsavel, QStringLiteral("txtCpfResponsavel"), TextoResponsavel());
}

// Saving who is responsible leaves the FAC's consistency as it was.
void frmAtualizaContribuinte::SalvaResponsavel()
{
    try {
        EscopoBanco banco;
        TransacaoBanco transacao(banco);
        GravaColunasContribuinte(banco, ChaveFac{m_strCpfCgc, m_strSequencial},
                                 {{QStringLiteral("nu_cpf_responsavel"), DesformataCampoCpfCnpj(ui.txtCpfResponsavel)},
                                  {QStringLiteral("no_local_responsavel"), ui.txtLocalResponsavel->text()}});
        transacao.confirma();
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return;
    }
    m_copias.insert(QStringLiteral("txtCpfResponsavel"), TextoResponsavel());
    m_copias.insert(QStringLiteral("txtLocalResponsavel"), ui.txtLocalResponsavel->text());
    MarcaAbaSalva(AbaEditor::Responsavel);
}

void frmAtualizaContribuinte::RestauraResponsavel()
{
    ui.txtCpfResponsavel->setMask(QString());
    RepoeCampos({"txtCpfResponsavel", "txtLocalResponsavel"});
    MarcaAbaSalva(AbaEditor::Responsavel);
}
