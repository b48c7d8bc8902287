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
// Integer digits allowed in the area in use, matching the 999.999,99 limit in the message.
constexpr int DigitosAreaUtilizada = 6;
// The home state's UF. Only for it is the municipality chosen in the grid and its code kept.
const QString UfDoEstado = QStringLiteral("QX");
const QString MsgAreaMuitoGrande =
    QStringLiteral("Valor da Área Utilizada muito grande.\nO sistema armazena valores até 999.999,99");
// The stored codes for owned and rented premises.
const QString Proprio = QStringLiteral("1");
const QString Alugado = QStringLiteral("2");
}

void frmAtualizaContribuinte::LigaEndereco()
{
    // One line per grid row, with the last column taking the spare width.
    Endereco().ui.dbgMunicipio->setWordWrap(false);
    Endereco().ui.dbgMunicipio->horizontalHeader()->setStretchLastSection(true);
    connect(Endereco().ui.cmbUf, &CaixaCombinacao::LostFocus, this, &frmAtualizaContribuinte::cmbUf_LostFocus);
    connect(Endereco().ui.cmdMunicipio, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdMunicipio_Click);
    connect(Endereco().ui.dbgMunicipio, &GradeConsulta::DblClick, this, &frmAtualizaContribuinte::EscolheMunicipio);
    connect(Endereco().ui.dbgMunicipio, &GradeConsulta::KeyPress, this,
            &frmAtualizaContribuinte::dbgMunicipio_KeyPress);
}

void PaginaEndereco::Liga(JanelaDasAbas &janela)
{
    // Set first because every lambda below reads the saved FAC through it. The saved value is
    // fetched when focus leaves, so a save made after Liga is seen.
    m_janela = &janela;
    // The bairro, district, municipality and UF have rules of their own.
    ComparaAoSair(AbaEditor::Endereco, ui.txtComplemento, [this] { return m_janela->FacSalva().endereco.complemento; });
    ComparaAoSair(AbaEditor::Endereco, ui.txtNumero, [this] { return m_janela->FacSalva().endereco.numero; });
    ComparaLocalAoSair(
        AbaEditor::Endereco, Local(), [this]() -> const DadosLocal & { return m_janela->FacSalva().endereco.local; },
        false);
    ComparaAoSair(
        AbaEditor::Endereco, ui.cmbTpLogr, [this] { return SiglaTipoLogradouro(); },
        [this] { return m_janela->FacSalva().endereco.tipoLogradouro; });
    connect(ui.optProprio, &BotaoOpcao::Click, this, &PaginaEndereco::optProprio_Click);
    connect(ui.optAlugado, &BotaoOpcao::Click, this, &PaginaEndereco::optAlugado_Click);
    using Salvo = QString (*)(const DadosEndereco &);
    // Captureless lambdas, so each converts to the Salvo function pointer picking one field of the
    // saved address.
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
    connect(ui.txtAreaUtilizada, &EntradaTexto::KeyPress, this,
            [this](int &KeyAscii) { FiltraTeclaDecimal(KeyAscii, ui.txtAreaUtilizada); });
    connect(ui.txtAreaUtilizada, &EntradaTexto::LostFocus, this, &PaginaEndereco::txtAreaUtilizada_LostFocus);
}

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
    // When the text cannot be read at six integer digits, it is kept as typed rather than lost.
    d.areaUtilizada = ValorDecimalArmazenado(area, DigitosAreaUtilizada).value_or(area);
    // Rented only when that option is set, otherwise owned.
    d.qualificacaoPredio = ui.optAlugado->Value() ? Alugado : Proprio;
    return d;
}

// The abbreviation is the first two characters of the combo's text.
QString PaginaEndereco::SiglaTipoLogradouro() const { return TextoDoCombo(ui.cmbTpLogr).left(2); }

// The premises follow the key shown, the municipality's mode the UF.
void frmAtualizaContribuinte::MostraEndereco(const DadosEndereco &d)
{
    // The order matters: the page is filled, then the premises, then the municipality code and the
    // UF index are recorded. That index is the baseline cmbUf_LostFocus compares the next
    // selection against.
    Endereco().Mostra(d);
    MostraCamposEmpresa(d);
    strCodMunicipio = d.codMunicipio;
    intUfAnterior = Endereco().ui.cmbUf->ListIndex();
    MostraModoMunicipio();
}

void frmAtualizaContribuinte::MostraCamposEmpresa(const DadosEndereco &d)
{
    // For a CPF key, the company fields are closed and emptied and neither premises option is set.
    if (ChaveMostradaCpf()) {
        HabilitaCamposEmpresa(true);
        DesmarcaPredio();
        return;
    }
    Endereco().MostraPredio(d);
}

void frmAtualizaContribuinte::MostraModoMunicipio()
{
    // The grid mode applies to the home state, typing to any other UF.
    if (PaginaEditor::TextoDoCombo(Endereco().ui.cmbUf) == UfDoEstado)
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
    // Only a new UF selection clears the municipality. Leaving the combo on the same item keeps
    // name and code.
    if (selecao != intUfAnterior) {
        // The code goes with the name: a municipality of the home state is chosen again.
        Endereco().ui.txtMunicipio->clear();
        strCodMunicipio.clear();
        MostraModoMunicipio();
    }
    // Updated on every exit, so the next comparison is against this choice.
    intUfAnterior = selecao;
    Compara(AbaEditor::Endereco, PaginaEditor::TextoDoCombo(Endereco().ui.cmbUf), m_salva.endereco.local.uf);
}

void frmAtualizaContribuinte::cmdMunicipio_Click()
{
    // Each press flips the grid between shown and hidden.
    m_booGradeMunicipio = !m_booGradeMunicipio;
    Endereco().ui.dbgMunicipio->setVisible(m_booGradeMunicipio);
    if (m_booGradeMunicipio)
        Endereco().ui.dbgMunicipio->setFocus(Qt::OtherFocusReason);
}

void frmAtualizaContribuinte::dbgMunicipio_KeyPress(int &KeyAscii)
{
    // Escape hides the grid without choosing. Enter chooses the current row.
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
    // With no current row nothing is chosen and the grid stays open.
    if (Endereco().ui.dbgMunicipio->Row() < 0)
        return;
    // Column 1 of the row holds the name, column 0 the code.
    Endereco().ui.txtMunicipio->setText(Endereco().ui.dbgMunicipio->Text(1));
    strCodMunicipio = Endereco().ui.dbgMunicipio->Text(0);
    m_booGradeMunicipio = false;
    Endereco().ui.dbgMunicipio->hide();
    // The same name with another code also counts as a change.
    if (Endereco().ui.txtMunicipio->text() != m_salva.endereco.local.municipio ||
        strCodMunicipio != m_salva.endereco.codMunicipio)
        MarcaAbaAlterada(AbaEditor::Endereco);
}

void PaginaEndereco::optProprio_Click()
{
    // Marks the tab only when owned replaces a saved rented. A saved value that is neither "1" nor
    // "2" is never marked by either option, and clicking back to the saved option does not unmark
    // it.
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
    // Trimmed, then compared as typed and only then upper-cased: "rua a" over a saved "RUA A"
    // counts as a change.
    const QString texto = caixa->text().trimmed();
    caixa->setText(texto);
    m_janela->Compara(AbaEditor::Endereco, texto, salvo);
    caixa->setText(texto.toUpper());
}

void PaginaEndereco::txtAlvara_LostFocus()
{
    m_janela->Compara(AbaEditor::Endereco, ui.txtAlvara->text(), m_janela->FacSalva().endereco.alvara);
}

void PaginaEndereco::txtAreaUtilizada_GotFocus()
{
    // Thousands dots are removed for editing: "1.234,50" becomes "1234,50".
    if (!ui.txtAreaUtilizada->text().isEmpty())
        ui.txtAreaUtilizada->setText(SubstituiTexto(ui.txtAreaUtilizada->text(), QStringLiteral("."), QString()));
}

void PaginaEndereco::txtAreaUtilizada_LostFocus()
{
    if (!ui.txtAreaUtilizada->text().isEmpty()) {
        // More than six integer digits: warns, empties the box and returns focus to it.
        if (DigitosInteiros(ui.txtAreaUtilizada->text()) > DigitosAreaUtilizada) {
            MsgBox(MsgAreaMuitoGrande, vbOKOnly, TituloAviso);
            ui.txtAreaUtilizada->clear();
            ui.txtAreaUtilizada->setFocus(Qt::OtherFocusReason);
        } else {
            QString valor = ui.txtAreaUtilizada->text();
            ui.txtAreaUtilizada->setText(FormataValor(valor));
        }
    }
    // Compared with the saved amount in its display form.
    m_janela->Compara(AbaEditor::Endereco, ui.txtAreaUtilizada->text(),
                      TextoValorArmazenado(m_janela->FacSalva().endereco.areaUtilizada));
}

void frmAtualizaContribuinte::SalvaEndereco()
{
    // Checked again at save time, since the box can hold text that could not be read at six
    // digits. Nothing is written then.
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
    // The window's code follows what was written, the home-state rule included.
    strCodMunicipio = dados.codMunicipio;
    m_salva.endereco = dados;
    ConcluiGravacao(AbaEditor::Endereco);
}

void frmAtualizaContribuinte::RestauraEndereco()
{
    // MostraEndereco also resets the UF baseline, the grid mode and the premises.
    MostraEndereco(m_salva.endereco);
    MarcaAbaSalva(AbaEditor::Endereco);
}

CaixasLocal PaginaEndereco::Local() const
{
    // The order CaixasLocal expects, shared by MostraLocal and LocalMostrado.
    return CaixasLocal{ui.txtBairro, ui.txtDistrito, ui.txtMunicipio, ui.cmbUf, ui.txtCep,
                       ui.txtEmail,  ui.txtDDD,      ui.txtFone,      ui.txtFax};
}
