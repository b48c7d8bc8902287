// The correspondence tab of the taxpayer editor: the address the tax authority writes to,
// typed or copied from the establishment's address.

#include "frmAtualizaContribuinte.h"

#include "AjudantesEditor.h"
#include "CaixaTexto.h"
#include "RotinasCampo.h"

void frmAtualizaContribuinte::LigaCorrespondencia()
{
    // Only the copy button and the CEP box need handlers here.
    connect(ui.cmdCopiar, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdCopiar_Click);
    connect(ui.txtCepCorresp, &EntradaTexto::GotFocus, this, &frmAtualizaContribuinte::txtCepCorresp_GotFocus);
    connect(ui.txtCepCorresp, &EntradaTexto::LostFocus, this, &frmAtualizaContribuinte::txtCepCorresp_LostFocus);
}

void frmAtualizaContribuinte::cmdCopiar_Click()
{
    // The one-line address is built from the type abbreviation and the trimmed street, number and
    // complement of the establishment's address.
    ui.txtEnderecoCorresp->setText(LinhaCorrespondencia(SiglaTipoLogradouro(), ui.txtLogradouro->text().trimmed(),
                                                        ui.txtNumero->text().trimmed(),
                                                        ui.txtComplemento->text().trimmed()));
    ui.txtBairroCorresp->setText(ui.txtBairro->text());
    ui.txtDistritoCorresp->setText(ui.txtDistrito->text());
    ui.txtMunicipioCorresp->setText(ui.txtMunicipio->text());
    // The UF is copied by list position, so both combos must list the same items in the same
    // order.
    ui.cmbUfCorresp->setListIndex(ui.cmbUf->ListIndex());
    ui.txtCepCorresp->setText(ui.txtCep->text());
    ui.txtEmailCorresp->setText(ui.txtEmail->text());
    ui.txtDDDCorresp->setText(ui.txtDDD->text());
    ui.txtFoneCorresp->setText(ui.txtFone->text());
    ui.txtFaxCorresp->setText(ui.txtFax->text());
    // The tab is marked changed even when the copied values equal the saved ones.
    MarcaAbaAlterada(AbaEditor::Correspondencia);
}

// Entering the box puts the caret at its start.
void frmAtualizaContribuinte::txtCepCorresp_GotFocus() { ui.txtCepCorresp->setSelStart(0); }

void frmAtualizaContribuinte::txtCepCorresp_LostFocus()
{
    // The same 8-digit check and mask as the accountant's CEP.
    ValidaTamanhoCampo(ui.txtCepCorresp, 8, MsgCepIncompleto, QStringLiteral("#####-###"));
    // Compares the CEP text as shown, mask included.
    Compara(AbaEditor::Correspondencia, ui.txtCepCorresp->text(), m_salva.correspondencia.local.cep);
}

void frmAtualizaContribuinte::MostraCorrespondencia(const DadosCorrespondencia &d)
{
    ui.txtEnderecoCorresp->setText(d.endereco);
    MostraLocal(CaixasLocal{ui.txtBairroCorresp, ui.txtDistritoCorresp, ui.txtMunicipioCorresp, ui.cmbUfCorresp,
                            ui.txtCepCorresp, ui.txtEmailCorresp, ui.txtDDDCorresp, ui.txtFoneCorresp,
                            ui.txtFaxCorresp},
                d.local);
}

DadosCorrespondencia frmAtualizaContribuinte::CorrespondenciaMostrada() const
{
    // Reads the same nine boxes, in the same order, that MostraCorrespondencia fills.
    return DadosCorrespondencia{
        ui.txtEnderecoCorresp->text(),
        LocalMostrado(CaixasLocal{ui.txtBairroCorresp, ui.txtDistritoCorresp, ui.txtMunicipioCorresp, ui.cmbUfCorresp,
                                  ui.txtCepCorresp, ui.txtEmailCorresp, ui.txtDDDCorresp, ui.txtFoneCorresp,
                                  ui.txtFaxCorresp})};
}

void frmAtualizaContribuinte::SalvaCorrespondencia()
{
    const DadosCorrespondencia dados = CorrespondenciaMostrada();
    // m_salva follows only after a successful write, so a failed one leaves the tab unsaved.
    if (!GravaColunasDaAba(ColunasDe(dados)))
        return;
    m_salva.correspondencia = dados;
    ConcluiGravacao(AbaEditor::Correspondencia);
}

void frmAtualizaContribuinte::RestauraCorrespondencia()
{
    // Shows the saved copy and marks the tab saved.
    MostraCorrespondencia(m_salva.correspondencia);
    MarcaAbaSalva(AbaEditor::Correspondencia);
}
