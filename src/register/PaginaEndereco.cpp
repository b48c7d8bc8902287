// The address tab of the taxpayer editor: the establishment's address, with the municipality
// chosen in a grid for the home state and typed for any other, the licence, the area in use
// and whether the premises are owned or rented.

#include "PaginaEndereco.h"
#include "Foco.h"

#include "AjudantesEditor.h"
#include "CaixaTexto.h"
#include "EntradaTexto.h"
#include "MsgBox.h"
#include "RotinasCampo.h"
#include "Texto.h"
#include "Windows1252.h"

#include <QHeaderView>

namespace {
constexpr int DigitosAreaUtilizada = 6;
const QString MsgAreaMuitoGrande =
    QStringLiteral("Valor da Área Utilizada muito grande.\nO sistema armazena valores até 999.999,99");
const QString Proprio = QStringLiteral("1");
const QString Alugado = QStringLiteral("2");
}

// Every handler connected here dereferences m_janela, so Liga has to run before the tab can take
// focus. Each lambda reads FacSalva() when the box is left, not when it is connected, so a later
// save changes what is compared.
void PaginaEndereco::Liga(JanelaDasAbas &janela)
{
    m_janela = &janela;
    // The bairro, district, municipality and UF have rules of their own.
    ComparaAoSair(AbaEditor::Endereco, ui.txtComplemento, [this] { return m_janela->FacSalva().endereco.complemento; });
    // The number is a masked box, so it is compared as typed, untrimmed.
    ComparaAoSair(AbaEditor::Endereco, ui.txtNumero, [this] { return m_janela->FacSalva().endereco.numero; });
    // The false leaves out the bairro, district, municipality and UF: the first three are compared
    // by the upper-casing handlers below, and the UF is left to the frame.
    ComparaLocalAoSair(
        AbaEditor::Endereco, Local(), [this]() -> const DadosLocal & { return m_janela->FacSalva().endereco.local; },
        false);
    // The combo is compared by its two-character abbreviation, the same value Mostrado stores, so
    // an unchanged pick never marks the tab.
    ComparaAoSair(
        AbaEditor::Endereco, ui.cmbTpLogr, [this] { return SiglaTipoLogradouro(); },
        [this] { return m_janela->FacSalva().endereco.tipoLogradouro; });
    // Each option marks the tab only when it moves away from the saved choice. Clicking back to
    // the saved option does not unmark it.
    connect(ui.optProprio, &BotaoOpcao::Click, this, &PaginaEndereco::optProprio_Click);
    connect(ui.optAlugado, &BotaoOpcao::Click, this, &PaginaEndereco::optAlugado_Click);
    using Salvo = QString (*)(const DadosEndereco &);
    // The lambdas capture nothing, so they convert to the plain function pointer Salvo. Each pairs
    // a box with the field of the saved address it is compared against.
    const std::pair<CaixaTexto *, Salvo> maiusculas[] = {
        {ui.txtLogradouro, [](const DadosEndereco &d) { return d.logradouro; }},
        {ui.txtBairro, [](const DadosEndereco &d) { return d.local.bairro; }},
        {ui.txtDistrito, [](const DadosEndereco &d) { return d.local.distrito; }},
        {ui.txtMunicipio, [](const DadosEndereco &d) { return d.local.municipio; }}};
    for (const auto &[caixa, salvo] : maiusculas)
        connect(caixa, &EntradaTexto::LostFocus, this, [this, caixa = caixa, salvo = salvo] {
            txtEnderecoMaiusculas_LostFocus(caixa, salvo(m_janela->FacSalva().endereco));
        });
    connect(ui.txtAlvara, &EntradaTexto::LostFocus, this, &PaginaEndereco::txtAlvara_LostFocus);
    connect(ui.txtAreaUtilizada, &EntradaTexto::GotFocus, this, &PaginaEndereco::txtAreaUtilizada_GotFocus);
    // FiltraTeclaDecimal takes the key code by reference and can change it before the box receives
    // it.
    connect(ui.txtAreaUtilizada, &EntradaTexto::KeyPress, this,
            [this](int &KeyAscii) { FiltraTeclaDecimal(KeyAscii, ui.txtAreaUtilizada); });
    connect(ui.txtAreaUtilizada, &EntradaTexto::LostFocus, this, &PaginaEndereco::txtAreaUtilizada_LostFocus);
}

// Only the street part and the local part are filled here. The licence, area and premises are left
// to MostraPredio, so a CPF key never shows them.
void PaginaEndereco::Mostra(const DadosEndereco &d)
{
    SelecionaItem(ui.cmbTpLogr, d.tipoLogradouro, 2);
    ui.txtLogradouro->setText(d.logradouro);
    MostraMascarado(ui.txtNumero, d.numero);
    ui.txtComplemento->setText(d.complemento);
    MostraLocal(Local(), d.local);
}

void PaginaEndereco::MostraPredio(const DadosEndereco &d)
{
    ui.txtAlvara->setText(d.alvara);
    // An empty area is handled by FormataCampoValor. On the next line, any saved
    // qualificacaoPredio other than Alugado, an empty one included, selects the owned option.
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
    d.local = LocalMostrado(Local());
    d.alvara = ui.txtAlvara->text();
    const QString area = ui.txtAreaUtilizada->text();
    // When the text cannot be converted to the stored form within six integer digits, it is kept
    // as typed. That is the case ConfereArea refuses before a save.
    d.areaUtilizada = ValorDecimalArmazenado(area, DigitosAreaUtilizada).value_or(area);
    // With neither option set, the premises are read as owned.
    d.qualificacaoPredio = ui.optAlugado->Value() ? Alugado : Proprio;
    return d;
}

// The abbreviation is the first two characters of the selected item's text. It is empty when
// nothing is selected.
QString PaginaEndereco::SiglaTipoLogradouro() const { return TextoDoCombo(ui.cmbTpLogr).left(2); }

void PaginaEndereco::optProprio_Click()
{
    // The saved choice is compared, not the previous click. Proprio, then Alugado, then Proprio
    // again leaves the tab marked.
    if (m_janela->FacSalva().endereco.qualificacaoPredio == Alugado)
        m_janela->MarcaAbaAlterada(AbaEditor::Endereco);
}

void PaginaEndereco::optAlugado_Click()
{
    if (m_janela->FacSalva().endereco.qualificacaoPredio == Proprio)
        m_janela->MarcaAbaAlterada(AbaEditor::Endereco);
}

// Compared before it is turned to upper case, as typed.
void PaginaEndereco::txtEnderecoMaiusculas_LostFocus(CaixaTexto *caixa, const QString &salvo)
{
    const QString texto = caixa->text().trimmed();
    // The trimmed text is written back before the comparison, so the box never keeps leading or
    // trailing spaces even when the tab is not marked.
    caixa->setText(texto);
    m_janela->Compara(AbaEditor::Endereco, texto, salvo);
    // Upper-casing comes last, so the comparison sees the text before its case changes.
    caixa->setText(Windows1252::maiusculas(texto));
}

void PaginaEndereco::txtAlvara_LostFocus()
{
    m_janela->Compara(AbaEditor::Endereco, ui.txtAlvara->text(), m_janela->FacSalva().endereco.alvara);
}

void PaginaEndereco::txtAreaUtilizada_GotFocus()
{
    // The dots are removed on entry so the user edits bare digits. For example "1.234,50" becomes
    // "1234,50".
    if (!ui.txtAreaUtilizada->text().isEmpty())
        ui.txtAreaUtilizada->setText(SubstituiTexto(ui.txtAreaUtilizada->text(), QStringLiteral("."), QString()));
}

void PaginaEndereco::txtAreaUtilizada_LostFocus()
{
    if (!ui.txtAreaUtilizada->text().isEmpty()) {
        // For example "1234567,00" has seven integer digits and is refused. The box is cleared and
        // takes the focus again, and the comparison below then runs with the empty text.
        if (DigitosInteiros(ui.txtAreaUtilizada->text()) > DigitosAreaUtilizada) {
            MsgBox(MsgAreaMuitoGrande, vbOKOnly, TituloAviso);
            ui.txtAreaUtilizada->clear();
            EntraNoCampo(ui.txtAreaUtilizada);
        } else {
            QString valor = ui.txtAreaUtilizada->text();
            // FormataValor puts the separators back, so the box shows the same form that Mostra
            // gives a saved value.
            ui.txtAreaUtilizada->setText(FormataValor(valor));
        }
    }
    // The saved stored value is turned back into display text, so both sides of the comparison are
    // in the same form.
    m_janela->Compara(AbaEditor::Endereco, ui.txtAreaUtilizada->text(),
                      TextoValorArmazenado(m_janela->FacSalva().endereco.areaUtilizada));
}

CaixasLocal PaginaEndereco::Local() const
{
    // The order follows the fields of CaixasLocal, which the shared local-part helpers rely on.
    return CaixasLocal{ui.txtBairro, ui.txtDistrito, ui.txtMunicipio, ui.cmbUf, ui.txtCep,
                       ui.txtEmail,  ui.txtDDD,      ui.txtFone,      ui.txtFax};
}

bool PaginaEndereco::ConfereArea()
{
    // The six-digit limit and the message are the same ones the leave handler uses.
    return ConfereDecimal(ui.txtAreaUtilizada, DigitosAreaUtilizada, MsgAreaMuitoGrande);
}
