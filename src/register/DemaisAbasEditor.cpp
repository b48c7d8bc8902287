// The tabs of the taxpayer editor whose own rules live elsewhere yet: their restores put the
// stored copies back; their savers write nothing, so a tab marked unsaved stays so (and
// closing asks about it) until its saver is in. Each moves to its tab's own file when that
// tab is built.

#include "frmAtualizaContribuinte.h"

#include "AjudantesEditor.h"

void frmAtualizaContribuinte::SalvaQualificacao() {}
void frmAtualizaContribuinte::SalvaContador() {}
void frmAtualizaContribuinte::SalvaSocio() {}
void frmAtualizaContribuinte::SalvaProdutor() {}
void frmAtualizaContribuinte::SalvaResponsavel() {}
// Takes a key and loads nothing, so the partners' list keeps whatever it already shows.
void frmAtualizaContribuinte::CarregaListaSocios(const QString &) {}

void frmAtualizaContribuinte::RestauraQualificacao()
{
    RepoeCampos({"cmbNatJur", "cmbRegFis", "cmbRegEnq", "cmbTipEst", "cmbRegPag"});
    // The activity box gets the stored code from m_codigos rather than from a stored box copy. The
    // flags return to their stored values along with the fields.
    ui.txtAtvEco->setText(m_codigos.value(QStringLiteral("txtAtvEco")));
    m_flags = m_flagsArmazenados;
    // The number given to MarcaAbaSalva is the tab's place: 3 for Qualificação, up to 7 for
    // Responsável in the restores below.
    MarcaAbaSalva(3);
}

void frmAtualizaContribuinte::RestauraContador()
{
    // A masked box is unmasked before its copy goes back, so the stored text enters whole instead
    // of being laid into a pattern. This box is left without a mask afterwards.
    ui.txtCpfCgcCont->setMask(QString());
    RepoeCampos({"txtCpfCgcCont", "cmbUfCRC"});
    const std::array<std::pair<MaskEdBox *, QString>, 3> partesCrc{
        {{ui.txtNuCRC, QStringLiteral("######")}, {ui.txtTpSitCRC, QStringLiteral("?")}, {ui.txtDvCRC, QStringLiteral("#")}}};
    // Each CRC part is unmasked, filled from the copy kept under its own object name, then given
    // its mask again. Setting the mask after the text keeps the stored characters from being
    // fitted into the mask first.
    for (const auto &[caixa, mascara] : partesCrc) {
        caixa->setMask(QString());
        caixa->setText(CopiaTexto(caixa->objectName()));
        caixa->setMask(mascara);
    }
    RepoeCampos({"txtNomeCont", "txtEnderecoCont", "txtBairroCont", "txtDistritoCont", "txtMunicipioCont", "cmbUfCont",
                 "txtCepCont", "txtEmailCont", "txtDDDCont", "txtFoneCont", "txtFaxCont", "txtDataInicioEscrituracao",
                 "txtDataFimEscrituracao", "chkLivros", "chkContadorEmpregado"});
    MarcaAbaSalva(4);
}

void frmAtualizaContribuinte::RestauraSocio()
{
    ui.txtCpfCgcSocio->setMask(QString());
    RepoeCampos({"txtCpfCgcSocio", "txtNomeSocio", "txtEnderecoSocio", "txtBairroSocio", "txtDistritoSocio",
                 "txtMunicipioSocio", "cmbUfSocio", "txtCepSocio", "cmbCargoSocio", "txtEmailSocio", "txtDDDSocio",
                 "txtFoneSocio", "txtFaxSocio", "txtParticipacaoSocio", "txtDataInicioPartSocio",
                 "txtDataFimPartSocio", "txtRGSocio", "txtRGOrgao", "cmbRGUf"});
    MarcaAbaSalva(5);
}

void frmAtualizaContribuinte::RestauraProdutor()
{
    RepoeCampos({"txtAreaTotal", "txtAreaOutroEstado", "txtAreaArrendada", "txtAreaCultivo", "txtAreaPasto",
                 "cmbCondicaoContribuinte"});
    // The same unmask, restore and remask order, with the person pattern that PadraoPessoa
    // describes.
    ui.txtCpfProprietario->setMask(QString());
    RepoeCampos({"txtCpfProprietario"});
    ui.txtCpfProprietario->setMask(QStringLiteral("&&&.&&&.&&&-&&"));
    RepoeCampos({"txtNomeProprietario", "cmbTipDoc", "txtNumeroDocumento", "txtTerminoContrato"});
    // Emptied first because CarregaAtividadesSecundarias adds to the list. With no stored codes,
    // the list stays empty.
    ui.lstAtvSecundariaProdutor->Clear();
    const QString atividades = m_codigos.value(QStringLiteral("lstAtvSecundariaProdutor"));
    if (!atividades.isEmpty())
        CarregaAtividadesSecundarias(ui.lstAtvSecundariaProdutor, atividades);
    MarcaAbaSalva(6);
}

void frmAtualizaContribuinte::RestauraResponsavel()
{
    ui.txtCpfResponsavel->setMask(QString());
    RepoeCampos({"txtCpfResponsavel", "txtLocalResponsavel"});
    MarcaAbaSalva(7);
}
