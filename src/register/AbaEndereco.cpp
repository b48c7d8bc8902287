// The address tab of the taxpayer editor: the establishment's address, with the municipality
// chosen in a grid for the home state and typed for any other, the licence, the area in use
// and whether the premises are owned or rented.

#include "frmAtualizaContribuinte.h"

#include "AbasEditor.h"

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
const QString Proprio = QStringLiteral("1");
const QString Alugado = QStringLiteral("2");
}

void frmAtualizaContribuinte::LigaEndereco()
{
    Endereco().ui.dbgMunicipio->setWordWrap(false);
    Endereco().ui.dbgMunicipio->horizontalHeader()->setStretchLastSection(true);
    connect(Endereco().ui.cmbUf, &CaixaCombinacao::LostFocus, this, &frmAtualizaContribuinte::cmbUf_LostFocus);
    connect(Endereco().ui.cmdMunicipio, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdMunicipio_Click);
    connect(Endereco().ui.dbgMunicipio, &GradeConsulta::DblClick, this, &frmAtualizaContribuinte::EscolheMunicipio);
    connect(Endereco().ui.dbgMunicipio, &GradeConsulta::KeyPress, this,
            &frmAtualizaContribuinte::dbgMunicipio_KeyPress);
    connect(Endereco().ui.optProprio, &BotaoOpcao::Click, this, &frmAtualizaContribuinte::optProprio_Click);
    connect(Endereco().ui.optAlugado, &BotaoOpcao::Click, this, &frmAtualizaContribuinte::optAlugado_Click);
    using Salvo = QString (*)(const DadosEndereco &);
    const std::pair<CaixaTexto *, Salvo> maiusculas[] = {
        {Endereco().ui.txtLogradouro, [](const DadosEndereco &d) { return d.logradouro; }},
        {Endereco().ui.txtBairro, [](const DadosEndereco &d) { return d.local.bairro; }},
        {Endereco().ui.txtDistrito, [](const DadosEndereco &d) { return d.local.distrito; }},
        {Endereco().ui.txtMunicipio, [](const DadosEndereco &d) { return d.local.municipio; }}};
    for (const auto &[caixa, salvo] : maiusculas)
        connect(caixa, &EntradaTexto::LostFocus, this, [this, caixa = caixa, salvo = salvo] {
            txtEnderecoMaiusculas_LostFocus(caixa, salvo(m_salva.endereco));
        });
    connect(Endereco().ui.txtAlvara, &EntradaTexto::LostFocus, this, &frmAtualizaContribuinte::txtAlvara_LostFocus);
    connect(Endereco().ui.txtCep, &EntradaTexto::LostFocus, this, &frmAtualizaContribuinte::txtCep_LostFocus);
    connect(Endereco().ui.txtAreaUtilizada, &EntradaTexto::GotFocus, this,
            &frmAtualizaContribuinte::txtAreaUtilizada_GotFocus);
    connect(Endereco().ui.txtAreaUtilizada, &EntradaTexto::KeyPress, this,
            [this](int &KeyAscii) { FiltraTeclaDecimal(KeyAscii, Endereco().ui.txtAreaUtilizada); });
    connect(Endereco().ui.txtAreaUtilizada, &EntradaTexto::LostFocus, this,
            &frmAtualizaContribuinte::txtAreaUtilizada_LostFocus);
}

void PaginaEndereco::Mostra(const DadosEndereco &d)
{
    SelecionaItem(ui.cmbTpLogr, d.tipoLogradouro, 2);
    ui.txtLogradouro->setText(d.logradouro);
    MostraMascarado(ui.txtNumero, d.numero);
    ui.txtComplemento->setText(d.complemento);
    MostraLocal(CaixasLocal{ui.txtBairro, ui.txtDistrito, ui.txtMunicipio, ui.cmbUf, ui.txtCep, ui.txtEmail, ui.txtDDD,
                            ui.txtFone, ui.txtFax},
                d.local);
}

void PaginaEndereco::MostraPredio(const DadosEndereco &d)
{
    ui.txtAlvara->setText(d.alvara);
    FormataCampoValor(ui.txtAreaUtilizada, d.areaUtilizada);
    (d.qualificacaoPredio == Alugado ? ui.optAlugado : ui.optProprio)->setValue(true);
}

DadosEndereco PaginaEndereco::Mostrado() const
{
    DadosEndereco d;
    d.tipoLogradouro = SiglaTipoLogradouro();
    d.logradouro = ui.txtLogradouro->text();
    d.numero = ui.txtNumero->text();
    d.complemento = ui.txtComplemento->text();
    d.local = LocalMostrado(CaixasLocal{ui.txtBairro, ui.txtDistrito, ui.txtMunicipio, ui.cmbUf, ui.txtCep, ui.txtEmail,
                                        ui.txtDDD, ui.txtFone, ui.txtFax});
    d.alvara = ui.txtAlvara->text();
    const QString area = ui.txtAreaUtilizada->text();
    d.areaUtilizada = ValorDecimalArmazenado(area, DigitosAreaUtilizada).value_or(area);
    d.qualificacaoPredio = ui.optAlugado->Value() ? Alugado : Proprio;
    return d;
}

QString PaginaEndereco::SiglaTipoLogradouro() const
{
    return ui.cmbTpLogr->ListIndex() < 0 ? QString() : ui.cmbTpLogr->Text().left(2);
}

// The premises follow the key shown, the municipality's mode the UF.
void frmAtualizaContribuinte::MostraEndereco(const DadosEndereco &d)
{
    Endereco().Mostra(d);
    MostraCamposEmpresa(d);
    strCodMunicipio = d.codMunicipio;
    intUfAnterior = Endereco().ui.cmbUf->ListIndex();
    MostraModoMunicipio();
}

void frmAtualizaContribuinte::MostraCamposEmpresa(const DadosEndereco &d)
{
    if (ChaveMostradaCpf()) {
        HabilitaCamposEmpresa(true);
        DesmarcaPredio();
        return;
    }
    Endereco().MostraPredio(d);
}

void frmAtualizaContribuinte::MostraModoMunicipio()
{
    if (Endereco().ui.cmbUf->ListIndex() >= 0 && Endereco().ui.cmbUf->Text() == UfDoEstado)
        MunicipioNoEstado();
    else
        MunicipioOutroEstado();
}

DadosEndereco frmAtualizaContribuinte::EnderecoMostrado() const
{
    DadosEndereco d = Endereco().Mostrado();
    // The code is kept for the home state only.
    d.codMunicipio = d.local.uf == UfDoEstado ? strCodMunicipio : QString();
    return d;
}

void frmAtualizaContribuinte::cmbUf_LostFocus()
{
    const int selecao = Endereco().ui.cmbUf->ListIndex();
    if (selecao != intUfAnterior) {
        // The code goes with the name: a municipality of the home state is chosen again.
        Endereco().ui.txtMunicipio->clear();
        strCodMunicipio.clear();
        if (Endereco().ui.cmbUf->Text() == UfDoEstado)
            MunicipioNoEstado();
        else
            MunicipioOutroEstado();
    }
    intUfAnterior = selecao;
    Compara(AbaEditor::Endereco, selecao < 0 ? QString() : Endereco().ui.cmbUf->Text(), m_salva.endereco.local.uf);
}

void frmAtualizaContribuinte::cmdMunicipio_Click()
{
    m_booGradeMunicipio = !m_booGradeMunicipio;
    Endereco().ui.dbgMunicipio->setVisible(m_booGradeMunicipio);
    if (m_booGradeMunicipio)
        Endereco().ui.dbgMunicipio->setFocus(Qt::OtherFocusReason);
}

void frmAtualizaContribuinte::dbgMunicipio_KeyPress(int &KeyAscii)
{
    if (KeyAscii == EntradaTexto::TeclaEscape) {
        m_booGradeMunicipio = false;
        Endereco().ui.dbgMunicipio->hide();
    } else if (KeyAscii == EntradaTexto::TeclaEnter) {
        EscolheMunicipio();
    }
}

// A municipality chosen is an edit like any other: the tab is marked when it differs.
void frmAtualizaContribuinte::EscolheMunicipio()
{
    if (Endereco().ui.dbgMunicipio->Row() < 0)
        return;
    Endereco().ui.txtMunicipio->setText(Endereco().ui.dbgMunicipio->Text(1));
    strCodMunicipio = Endereco().ui.dbgMunicipio->Text(0);
    m_booGradeMunicipio = false;
    Endereco().ui.dbgMunicipio->hide();
    if (Endereco().ui.txtMunicipio->text() != m_salva.endereco.local.municipio ||
        strCodMunicipio != m_salva.endereco.codMunicipio)
        MarcaAbaAlterada(AbaEditor::Endereco);
}

void frmAtualizaContribuinte::optProprio_Click()
{
    if (m_salva.endereco.qualificacaoPredio == Alugado)
        MarcaAbaAlterada(AbaEditor::Endereco);
}

void frmAtualizaContribuinte::optAlugado_Click()
{
    if (m_salva.endereco.qualificacaoPredio == Proprio)
        MarcaAbaAlterada(AbaEditor::Endereco);
}

// Compared before it is turned to upper case, as typed.
void frmAtualizaContribuinte::txtEnderecoMaiusculas_LostFocus(CaixaTexto *caixa, const QString &salvo)
{
    const QString texto = caixa->text().trimmed();
    caixa->setText(texto);
    Compara(AbaEditor::Endereco, texto, salvo);
    caixa->setText(texto.toUpper());
}

void frmAtualizaContribuinte::txtAlvara_LostFocus()
{
    Compara(AbaEditor::Endereco, Endereco().ui.txtAlvara->text(), m_salva.endereco.alvara);
}

void frmAtualizaContribuinte::txtCep_LostFocus()
{
    ValidaTamanhoCampo(Endereco().ui.txtCep, 8, MsgCepIncompleto, MascaraCep);
    Compara(AbaEditor::Endereco, Endereco().ui.txtCep->text(), m_salva.endereco.local.cep);
}

void frmAtualizaContribuinte::txtAreaUtilizada_GotFocus()
{
    if (!Endereco().ui.txtAreaUtilizada->text().isEmpty())
        Endereco().ui.txtAreaUtilizada->setText(
            SubstituiTexto(Endereco().ui.txtAreaUtilizada->text(), QStringLiteral("."), QString()));
}

void frmAtualizaContribuinte::txtAreaUtilizada_LostFocus()
{
    if (!Endereco().ui.txtAreaUtilizada->text().isEmpty()) {
        if (DigitosInteiros(Endereco().ui.txtAreaUtilizada->text()) > DigitosAreaUtilizada) {
            MsgBox(MsgAreaMuitoGrande, vbOKOnly, TituloAviso);
            Endereco().ui.txtAreaUtilizada->clear();
            Endereco().ui.txtAreaUtilizada->setFocus(Qt::OtherFocusReason);
        } else {
            QString valor = Endereco().ui.txtAreaUtilizada->text();
            Endereco().ui.txtAreaUtilizada->setText(FormataValor(valor));
        }
    }
    Compara(AbaEditor::Endereco, Endereco().ui.txtAreaUtilizada->text(),
            TextoValorArmazenado(m_salva.endereco.areaUtilizada));
}

void frmAtualizaContribuinte::SalvaEndereco()
{
    const std::optional<QString> area =
        ValorDecimalArmazenado(Endereco().ui.txtAreaUtilizada->text(), DigitosAreaUtilizada);
    if (!area) {
        MsgBox(MsgAreaMuitoGrande, vbOKOnly, TituloAviso);
        Endereco().ui.txtAreaUtilizada->setFocus(Qt::OtherFocusReason);
        return;
    }
    const DadosEndereco dados = EnderecoMostrado();
    if (!GravaColunasDaAba(ColunasDe(dados)))
        return;
    strCodMunicipio = dados.codMunicipio;
    m_salva.endereco = dados;
    ConcluiGravacao(AbaEditor::Endereco);
}

void frmAtualizaContribuinte::RestauraEndereco()
{
    MostraEndereco(m_salva.endereco);
    MarcaAbaSalva(AbaEditor::Endereco);
}
