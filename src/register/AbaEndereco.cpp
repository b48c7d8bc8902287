// The address tab of the taxpayer editor: the establishment's address, with the municipality
// chosen in a grid for the home state and typed for any other, the licence, the area in use
// and whether the premises are owned or rented.

#include "frmAtualizaContribuinte.h"

#include "AjudantesEditor.h"
#include "CaixaTexto.h"
#include "EntradaTexto.h"
#include "MsgBox.h"
#include "RotinasCampo.h"
#include "Texto.h"

#include <QHeaderView>

namespace {
constexpr int DigitosAreaUtilizada = 6;
const QString UfDoEstado = QStringLiteral("QX");
const QString MascaraCep = QStringLiteral("#####-###");
const QString MsgAreaMuitoGrande =
    QStringLiteral("Valor da Área Utilizada muito grande.\nO sistema armazena valores até 999.999,99");
// The stored code of the premises: "1" owned, "2" rented.
const QString CopiaPredio = QStringLiteral("optAlugado");
const QString CopiaMunicipio = QStringLiteral("Co_municipio");
}

void frmAtualizaContribuinte::LigaEndereco()
{
    ui.dbgMunicipio->setWordWrap(false);
    ui.dbgMunicipio->horizontalHeader()->setStretchLastSection(true);
    connect(ui.cmbUf, &CaixaCombinacao::LostFocus, this, &frmAtualizaContribuinte::cmbUf_LostFocus);
    connect(ui.cmdMunicipio, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdMunicipio_Click);
    connect(ui.dbgMunicipio, &GradeConsulta::DblClick, this, &frmAtualizaContribuinte::EscolheMunicipio);
    connect(ui.dbgMunicipio, &GradeConsulta::KeyPress, this, &frmAtualizaContribuinte::dbgMunicipio_KeyPress);
    connect(ui.optProprio, &BotaoOpcao::Click, this, &frmAtualizaContribuinte::optProprio_Click);
    connect(ui.optAlugado, &BotaoOpcao::Click, this, &frmAtualizaContribuinte::optAlugado_Click);
    for (CaixaTexto *caixa : {ui.txtLogradouro, ui.txtBairro, ui.txtDistrito, ui.txtMunicipio})
        connect(caixa, &EntradaTexto::LostFocus, this, [this, caixa] { txtEnderecoMaiusculas_LostFocus(caixa); });
    connect(ui.txtAlvara, &EntradaTexto::LostFocus, this, &frmAtualizaContribuinte::txtAlvara_LostFocus);
    connect(ui.txtCep, &EntradaTexto::LostFocus, this, &frmAtualizaContribuinte::txtCep_LostFocus);
    connect(ui.txtAreaUtilizada, &EntradaTexto::GotFocus, this, &frmAtualizaContribuinte::txtAreaUtilizada_GotFocus);
    connect(ui.txtAreaUtilizada, &EntradaTexto::KeyPress, this,
            [this](int &KeyAscii) { FiltraTeclaDecimal(KeyAscii, ui.txtAreaUtilizada); });
    connect(ui.txtAreaUtilizada, &EntradaTexto::LostFocus, this, &frmAtualizaContribuinte::txtAreaUtilizada_LostFocus);
}

void frmAtualizaContribuinte::cmbUf_LostFocus()
{
    const int selecao = ui.cmbUf->ListIndex();
    if (selecao != intUfAnterior) {
        // The code goes with the name: a municipality of the home state is chosen again.
        ui.txtMunicipio->clear();
        strCodMunicipio.clear();
        if (ui.cmbUf->Text() == UfDoEstado)
            MunicipioNoEstado();
        else
            MunicipioOutroEstado();
    }
    intUfAnterior = selecao;
    ComparaIndice(AbaEditor::Endereco, QStringLiteral("cmbUf"), selecao);
}

void frmAtualizaContribuinte::cmdMunicipio_Click()
{
    m_booGradeMunicipio = !m_booGradeMunicipio;
    ui.dbgMunicipio->setVisible(m_booGradeMunicipio);
    if (m_booGradeMunicipio)
        ui.dbgMunicipio->setFocus(Qt::OtherFocusReason);
}

void frmAtualizaContribuinte::dbgMunicipio_KeyPress(int &KeyAscii)
{
    if (KeyAscii == EntradaTexto::TeclaEscape) {
        m_booGradeMunicipio = false;
        ui.dbgMunicipio->hide();
    } else if (KeyAscii == EntradaTexto::TeclaEnter) {
        EscolheMunicipio();
    }
}

// A municipality chosen is an edit like any other: the tab is marked when it differs.
void frmAtualizaContribuinte::EscolheMunicipio()
{
    if (ui.dbgMunicipio->Row() < 0)
        return;
    ui.txtMunicipio->setText(ui.dbgMunicipio->Text(1));
    strCodMunicipio = ui.dbgMunicipio->Text(0);
    m_booGradeMunicipio = false;
    ui.dbgMunicipio->hide();
    if (ui.txtMunicipio->text() != CopiaTexto(QStringLiteral("txtMunicipio")) ||
        strCodMunicipio != m_codigos.value(CopiaMunicipio))
        MarcaAbaAlterada(AbaEditor::Endereco);
}

void frmAtualizaContribuinte::optProprio_Click()
{
    if (m_codigos.value(CopiaPredio) == QLatin1String("2"))
        MarcaAbaAlterada(AbaEditor::Endereco);
}

void frmAtualizaContribuinte::optAlugado_Click()
{
    if (m_codigos.value(CopiaPredio) == QLatin1String("1"))
        MarcaAbaAlterada(AbaEditor::Endereco);
}

// Compared before it is turned to upper case, as typed.
void frmAtualizaContribuinte::txtEnderecoMaiusculas_LostFocus(CaixaTexto *caixa)
{
    const QString texto = caixa->text().trimmed();
    caixa->setText(texto);
    ComparaTexto(AbaEditor::Endereco, caixa->objectName(), texto);
    caixa->setText(texto.toUpper());
}

void frmAtualizaContribuinte::txtAlvara_LostFocus()
{
    ComparaTexto(AbaEditor::Endereco, QStringLiteral("txtAlvara"), ui.txtAlvara->text());
}

void frmAtualizaContribuinte::txtCep_LostFocus()
{
    ValidaTamanhoCampo(ui.txtCep, 8, MsgCepIncompleto, MascaraCep);
    ComparaTexto(AbaEditor::Endereco, QStringLiteral("txtCep"), ui.txtCep->text());
}

void frmAtualizaContribuinte::txtAreaUtilizada_GotFocus()
{
    if (!ui.txtAreaUtilizada->text().isEmpty())
        ui.txtAreaUtilizada->setText(SubstituiTexto(ui.txtAreaUtilizada->text(), QStringLiteral("."), QString()));
}

void frmAtualizaContribuinte::txtAreaUtilizada_LostFocus()
{
    if (!ui.txtAreaUtilizada->text().isEmpty()) {
        if (DigitosInteiros(ui.txtAreaUtilizada->text()) > DigitosAreaUtilizada) {
            MsgBox(MsgAreaMuitoGrande, vbOKOnly, TituloAviso);
            ui.txtAreaUtilizada->clear();
            ui.txtAreaUtilizada->setFocus(Qt::OtherFocusReason);
        } else {
            QString valor = ui.txtAreaUtilizada->text();
            ui.txtAreaUtilizada->setText(FormataValor(valor));
        }
    }
    ComparaTexto(AbaEditor::Endereco, QStringLiteral("txtAreaUtilizada"), ui.txtAreaUtilizada->text());
}

void frmAtualizaContribuinte::SalvaEndereco()
{
    const std::optional<QString> area = ValorDecimalArmazenado(ui.txtAreaUtilizada->text(), DigitosAreaUtilizada);
    if (!area) {
        MsgBox(MsgAreaMuitoGrande, vbOKOnly, TituloAviso);
        ui.txtAreaUtilizada->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString predio = ui.optAlugado->Value() ? QStringLiteral("2") : QStringLiteral("1");
    const QString uf = ui.cmbUf->ListIndex() < 0 ? QString() : ui.cmbUf->Text();
    const QString municipio = uf == UfDoEstado ? strCodMunicipio : QString();
    if (!GravaColunasDaAba({{QStringLiteral("Sg_tipo_logradouro"), SiglaTipoLogradouro()},
                            {QStringLiteral("No_logradouro"), ui.txtLogradouro->text()},
                            {QStringLiteral("Ed_numero"), ui.txtNumero->text()},
                            {QStringLiteral("No_bairro"), ui.txtBairro->text()},
                            {QStringLiteral("Ed_complemento"), ui.txtComplemento->text()},
                            {QStringLiteral("No_distrito"), ui.txtDistrito->text()},
                            {QStringLiteral("No_municipio"), ui.txtMunicipio->text()},
                            {QStringLiteral("sg_uf"), uf},
                            {QStringLiteral("Co_cep"), ui.txtCep->text()},
                            {QStringLiteral("Co_email"), ui.txtEmail->text()},
                            {QStringLiteral("Nu_ddd"), ui.txtDDD->text()},
                            {QStringLiteral("Nu_tel"), ui.txtFone->text()},
                            {QStringLiteral("Nu_fax"), ui.txtFax->text()},
                            {QStringLiteral("Nu_alvara"), ui.txtAlvara->text()},
                            {QStringLiteral("Nu_area_utilizada"), *area},
                            {QStringLiteral("Co_qualificacao_predio"), predio},
                            {QStringLiteral("Co_municipio"), municipio}}))
        return;
    strCodMunicipio = municipio;
    m_codigos.insert(QStringLiteral("cmbTpLogr"), SiglaTipoLogradouro());
    m_codigos.insert(QStringLiteral("cmbUf"), uf);
    m_codigos.insert(CopiaMunicipio, municipio);
    m_codigos.insert(CopiaPredio, predio);
    m_copias.insert(QStringLiteral("cmbTpLogr"), ui.cmbTpLogr->ListIndex());
    m_copias.insert(QStringLiteral("cmbUf"), ui.cmbUf->ListIndex());
    for (EntradaTexto *caixa :
         {static_cast<EntradaTexto *>(ui.txtLogradouro), static_cast<EntradaTexto *>(ui.txtBairro),
          static_cast<EntradaTexto *>(ui.txtComplemento), static_cast<EntradaTexto *>(ui.txtDistrito),
          static_cast<EntradaTexto *>(ui.txtMunicipio), static_cast<EntradaTexto *>(ui.txtEmail),
          static_cast<EntradaTexto *>(ui.txtAlvara), static_cast<EntradaTexto *>(ui.txtAreaUtilizada)})
        m_copias.insert(caixa->objectName(), caixa->text());
    for (MaskEdBox *caixa : {ui.txtNumero, ui.txtCep, ui.txtDDD, ui.txtFone, ui.txtFax})
        m_copias.insert(caixa->objectName(), caixa->text());
    ConcluiGravacao(AbaEditor::Endereco);
}

void frmAtualizaContribuinte::RestauraEndereco()
{
    RepoeCampos({"cmbTpLogr", "txtLogradouro", "txtNumero", "txtBairro", "txtComplemento", "txtDistrito",
                 "txtMunicipio", "cmbUf", "txtCep", "txtEmail", "txtDDD", "txtFone", "txtFax", "txtAlvara",
                 "txtAreaUtilizada"});
    // The municipality's code goes back with its name.
    strCodMunicipio = m_codigos.value(CopiaMunicipio);
    if (ui.cmbUf->ListIndex() >= 0 && ui.cmbUf->Text() == UfDoEstado)
        MunicipioNoEstado();
    else
        MunicipioOutroEstado();
    intUfAnterior = ui.cmbUf->ListIndex();
    (m_codigos.value(CopiaPredio) == QLatin1String("2") ? ui.optAlugado : ui.optProprio)->setValue(true);
    MarcaAbaSalva(AbaEditor::Endereco);
}
