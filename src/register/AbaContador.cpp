// The accountant tab: key, the CRC typed in four parts, address, bookkeeping period and the two
// indicators that exclude each other.

#include "frmAtualizaContribuinte.h"

#include "Banco.h"
#include "Datas.h"
#include "GravacaoContribuinte.h"
#include "MsgBox.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "TrataErro.h"

namespace {
const QString MascaraNumeroCrc = QStringLiteral("######");
const QString MascaraTipoCrc = QStringLiteral("?");
const QString MascaraCep = QStringLiteral("#####-###");
constexpr int TamanhoCep = 8;
constexpr int TamanhoNumeroCrc = 6;

QString simNao(const CaixaVerificacao *caixa) { return caixa->Value() ? QStringLiteral("S") : QStringLiteral("N"); }
}

void frmAtualizaContribuinte::LigaContador()
{
    connect(ui.txtCpfCgcCont, &EntradaTexto::GotFocus, this, [this] { EntraCampoIdentificacao(ui.txtCpfCgcCont); });
    connect(ui.txtCpfCgcCont, &EntradaTexto::LostFocus, this, [this] {
        SaiCampoIdentificacao(ui.txtCpfCgcCont, false);
        ComparaTexto(AbaEditor::Contador, QStringLiteral("txtCpfCgcCont"), ui.txtCpfCgcCont->text());
    });
    connect(ui.txtNuCRC, &EntradaTexto::LostFocus, this, &frmAtualizaContribuinte::txtNuCRC_LostFocus);
    connect(ui.txtTpSitCRC, &EntradaTexto::LostFocus, this, &frmAtualizaContribuinte::txtTpSitCRC_LostFocus);
    // The check digit alone changed must not be lost on closing.
    connect(ui.txtDvCRC, &EntradaTexto::LostFocus, this,
            [this] { ComparaTexto(AbaEditor::Contador, QStringLiteral("txtDvCRC"), ui.txtDvCRC->text()); });
    connect(ui.txtCepCont, &EntradaTexto::LostFocus, this, [this] {
        ValidaTamanhoCampo(ui.txtCepCont, TamanhoCep, MsgCepIncompleto, MascaraCep);
        ComparaTexto(AbaEditor::Contador, QStringLiteral("txtCepCont"), ui.txtCepCont->text());
    });
    connect(ui.txtDataInicioEscrituracao, &EntradaTexto::LostFocus, this, [this] {
        ValidaData(ui.txtDataInicioEscrituracao, false);
        ComparaTexto(AbaEditor::Contador, QStringLiteral("txtDataInicioEscrituracao"), ui.txtDataInicioEscrituracao->text());
    });
    connect(ui.txtDataFimEscrituracao, &EntradaTexto::LostFocus, this, [this] {
        ValidaPeriodo(ui.txtDataFimEscrituracao, ui.txtDataInicioEscrituracao->text(), false);
        ComparaTexto(AbaEditor::Contador, QStringLiteral("txtDataFimEscrituracao"), ui.txtDataFimEscrituracao->text());
    });
    connect(ui.chkLivros, &CaixaVerificacao::Click, this,
            [this] { IndicadorContador_Click(ui.chkLivros, ui.chkContadorEmpregado); });
    connect(ui.chkContadorEmpregado, &CaixaVerificacao::Click, this,
            [this] { IndicadorContador_Click(ui.chkContadorEmpregado, ui.chkLivros); });
}

// Entering a key box: the bare digits under the edit mask, also for an empty box, so that only
// digits can be typed.
void frmAtualizaContribuinte::EntraCampoIdentificacao(MaskEdBox *caixa) { PreparaCampoCpfCnpj(caixa); }

// Leaving a key box: a valid key in its display form, a refused one emptied; a box left without
// digits is empty and unmasked, as the load shows it, so leaving it changes nothing.
void frmAtualizaContribuinte::SaiCampoIdentificacao(MaskEdBox *caixa, bool permiteCpe)
{
    if (DesformataCampoCpfCnpj(caixa).isEmpty()) {
        caixa->setMask(QString());
        caixa->clear();
        return;
    }
    ValidaCampoCpfCnpj(caixa, permiteCpe);
}

void frmAtualizaContribuinte::txtNuCRC_LostFocus()
{
    QString digitos = ui.txtNuCRC->text();
    digitos.remove(u'_');
    if (!digitos.isEmpty()) {
        ui.txtNuCRC->setMask(QString());
        ui.txtNuCRC->setText(digitos.rightJustified(TamanhoNumeroCrc, u'0'));
        ui.txtNuCRC->setMask(MascaraNumeroCrc);
    }
    ComparaTexto(AbaEditor::Contador, QStringLiteral("txtNuCRC"), ui.txtNuCRC->text());
}

// Compared before it is turned to upper case: a lower-case letter over the same stored one counts
// as a change.
void frmAtualizaContribuinte::txtTpSitCRC_LostFocus()
{
    ComparaTexto(AbaEditor::Contador, QStringLiteral("txtTpSitCRC"), ui.txtTpSitCRC->text());
    const QString tipo = ui.txtTpSitCRC->text().toUpper();
    ui.txtTpSitCRC->setMask(QString());
    ui.txtTpSitCRC->setText(tipo);
    ui.txtTpSitCRC->setMask(MascaraTipoCrc);
}

void frmAtualizaContribuinte::IndicadorContador_Click(CaixaVerificacao *marcada, CaixaVerificacao *outra)
{
    if (marcada->Value())
        outra->setValue(0);
    if (marcada->Value() != (m_copias.value(marcada->objectName()).toBool() ? 1 : 0))
        MarcaAbaAlterada(AbaEditor::Contador);
}

PartesCrc frmAtualizaContribuinte::CrcDigitado() const
{
    return PartesCrc{ui.cmbUfCRC->ListIndex() < 0 ? QString() : ui.cmbUfCRC->Text(), ui.txtNuCRC->text(),
                     ui.txtTpSitCRC->text(), ui.txtDvCRC->text()};
}

void frmAtualizaContribuinte::SalvaContador()
{
    const PartesCrc crc = CrcDigitado();
    if (!MostraRecusa(RecusaCrc(crc)))
        return;
    const bool gravou = GravaColunasDaAba(
        {{QStringLiteral("Nu_cpf_cgc_contador"), DesformataCampoCpfCnpj(ui.txtCpfCgcCont)},
         {QStringLiteral("Nu_crc_contador"), MontaCrc(crc)},
         {QStringLiteral("No_contador"), ui.txtNomeCont->text()},
         {QStringLiteral("No_endereco_contador"), ui.txtEnderecoCont->text()},
         {QStringLiteral("No_bairro_contador"), ui.txtBairroCont->text()},
         {QStringLiteral("No_distrito_contador"), ui.txtDistritoCont->text()},
         {QStringLiteral("No_municipio_contador"), ui.txtMunicipioCont->text()},
         {QStringLiteral("Sg_uf_contador"), ui.cmbUfCont->ListIndex() < 0 ? QString() : ui.cmbUfCont->Text()},
         {QStringLiteral("Co_cep_contador"), ui.txtCepCont->text()},
         {QStringLiteral("Co_email_contador"), ui.txtEmailCont->text()},
         {QStringLiteral("Nu_ddd_contador"), ui.txtDDDCont->text()},
         {QStringLiteral("Nu_tel_contador"), ui.txtFoneCont->text()},
         {QStringLiteral("Nu_fax_contador"), ui.txtFaxCont->text()},
         {QStringLiteral("da_inicio_escrituracao"), DataParaAAAAMMDD(ui.txtDataInicioEscrituracao->text())},
         {QStringLiteral("Da_fim_escrituracao"), DataParaAAAAMMDD(ui.txtDataFimEscrituracao->text())},
         {QStringLiteral("In_livro_contador"), simNao(ui.chkLivros)},
         {QStringLiteral("In_contador_empregado"), simNao(ui.chkContadorEmpregado)}});
    if (!gravou)
        return;
    for (QLineEdit *caixa : std::initializer_list<QLineEdit *>{
             ui.txtCpfCgcCont, ui.txtNuCRC, ui.txtTpSitCRC, ui.txtDvCRC, ui.txtNomeCont, ui.txtEnderecoCont,
             ui.txtBairroCont, ui.txtDistritoCont, ui.txtMunicipioCont, ui.txtCepCont, ui.txtEmailCont, ui.txtDDDCont,
             ui.txtFoneCont, ui.txtFaxCont, ui.txtDataInicioEscrituracao, ui.txtDataFimEscrituracao})
        m_copias.insert(caixa->objectName(), caixa->text());
    m_copias.insert(QStringLiteral("cmbUfCRC"), ui.cmbUfCRC->ListIndex());
    m_copias.insert(QStringLiteral("cmbUfCont"), ui.cmbUfCont->ListIndex());
    m_copias.insert(QStringLiteral("chkLivros"), ui.chkLivros->Value() == 1);
    m_copias.insert(QStringLiteral("chkContadorEmpregado"), ui.chkContadorEmpregado->Value() == 1);
    ConcluiGravacao(AbaEditor::Contador);
}

void frmAtualizaContribuinte::RestauraContador()
{
    ui.txtCpfCgcCont->setMask(QString());
    const std::array<std::pair<MaskEdBox *, QString>, 3> partesCrc{
        {{ui.txtNuCRC, MascaraNumeroCrc}, {ui.txtTpSitCRC, MascaraTipoCrc}, {ui.txtDvCRC, QStringLiteral("#")}}};
    for (const auto &parte : partesCrc)
        parte.first->setMask(QString());
    RepoeCampos({"txtCpfCgcCont", "cmbUfCRC", "txtNuCRC", "txtTpSitCRC", "txtDvCRC"});
    for (const auto &parte : partesCrc)
        parte.first->setMask(parte.second);
    RepoeCampos({"txtNomeCont", "txtEnderecoCont", "txtBairroCont", "txtDistritoCont", "txtMunicipioCont", "cmbUfCont",
                 "txtCepCont", "txtEmailCont", "txtDDDCont", "txtFoneCont", "txtFaxCont", "txtDataInicioEscrituracao",
                 "txtDataFimEscrituracao", "chkLivros", "chkContadorEmpregado"});
    MarcaAbaSalva(AbaEditor::Contador);
}
