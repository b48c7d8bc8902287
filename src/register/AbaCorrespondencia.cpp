// The correspondence tab of the taxpayer editor: the address the tax authority writes to,
// typed or copied from the establishment's address.

#include "frmAtualizaContribuinte.h"

#include "AjudantesEditor.h"
#include "CaixaTexto.h"
#include "RotinasCampo.h"

namespace {
}

void frmAtualizaContribuinte::LigaCorrespondencia()
{
    connect(ui.cmdCopiar, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdCopiar_Click);
    connect(ui.txtCepCorresp, &EntradaTexto::GotFocus, this, &frmAtualizaContribuinte::txtCepCorresp_GotFocus);
    connect(ui.txtCepCorresp, &EntradaTexto::LostFocus, this, &frmAtualizaContribuinte::txtCepCorresp_LostFocus);
}

void frmAtualizaContribuinte::cmdCopiar_Click()
{
    ui.txtEnderecoCorresp->setText(LinhaCorrespondencia(SiglaTipoLogradouro(), ui.txtLogradouro->text().trimmed(),
                                                        ui.txtNumero->text().trimmed(),
                                                        ui.txtComplemento->text().trimmed()));
    ui.txtBairroCorresp->setText(ui.txtBairro->text());
    ui.txtDistritoCorresp->setText(ui.txtDistrito->text());
    ui.txtMunicipioCorresp->setText(ui.txtMunicipio->text());
    ui.cmbUfCorresp->setListIndex(ui.cmbUf->ListIndex());
    ui.txtCepCorresp->setText(ui.txtCep->text());
    ui.txtEmailCorresp->setText(ui.txtEmail->text());
    ui.txtDDDCorresp->setText(ui.txtDDD->text());
    ui.txtFoneCorresp->setText(ui.txtFone->text());
    ui.txtFaxCorresp->setText(ui.txtFax->text());
    MarcaAbaAlterada(AbaEditor::Correspondencia);
}

void frmAtualizaContribuinte::txtCepCorresp_GotFocus() { ui.txtCepCorresp->setSelStart(0); }

void frmAtualizaContribuinte::txtCepCorresp_LostFocus()
{
    ValidaTamanhoCampo(ui.txtCepCorresp, 8, MsgCepIncompleto, QStringLiteral("#####-###"));
    ComparaTexto(AbaEditor::Correspondencia, QStringLiteral("txtCepCorresp"), ui.txtCepCorresp->text());
}

void frmAtualizaContribuinte::SalvaCorrespondencia()
{
    const QString uf = ui.cmbUfCorresp->ListIndex() < 0 ? QString() : ui.cmbUfCorresp->Text();
    if (!GravaColunasDaAba({{QStringLiteral("No_endereco_corresp"), ui.txtEnderecoCorresp->text()},
                            {QStringLiteral("No_bairro_corresp"), ui.txtBairroCorresp->text()},
                            {QStringLiteral("No_distrito_corresp"), ui.txtDistritoCorresp->text()},
                            {QStringLiteral("No_municipio_corresp"), ui.txtMunicipioCorresp->text()},
                            {QStringLiteral("Sg_uf_corresp"), uf},
                            {QStringLiteral("Co_cep_corresp"), ui.txtCepCorresp->text()},
                            {QStringLiteral("Co_email_corresp"), ui.txtEmailCorresp->text()},
                            {QStringLiteral("Nu_ddd_corresp"), ui.txtDDDCorresp->text()},
                            {QStringLiteral("Nu_tel_corresp"), ui.txtFoneCorresp->text()},
                            {QStringLiteral("Nu_fax_corresp"), ui.txtFaxCorresp->text()}}))
        return;
    for (CaixaTexto *caixa : {ui.txtEnderecoCorresp, ui.txtBairroCorresp, ui.txtDistritoCorresp, ui.txtMunicipioCorresp,
                              ui.txtEmailCorresp})
        m_copias.insert(caixa->objectName(), caixa->text());
    for (MaskEdBox *caixa : {ui.txtCepCorresp, ui.txtDDDCorresp, ui.txtFoneCorresp, ui.txtFaxCorresp})
        m_copias.insert(caixa->objectName(), caixa->text());
    m_copias.insert(QStringLiteral("cmbUfCorresp"), ui.cmbUfCorresp->ListIndex());
    ConcluiGravacao(AbaEditor::Correspondencia);
}

void frmAtualizaContribuinte::RestauraCorrespondencia()
{
    RepoeCampos({"txtEnderecoCorresp", "txtBairroCorresp", "txtDistritoCorresp", "txtMunicipioCorresp", "cmbUfCorresp",
                 "txtCepCorresp", "txtEmailCorresp", "txtDDDCorresp", "txtFoneCorresp", "txtFaxCorresp"});
    MarcaAbaSalva(AbaEditor::Correspondencia);
}
