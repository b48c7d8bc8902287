// The rural producer tab: the taxpayer's condition on the property, its document, the areas,
// the owner and the secondary activities.

#include "PaginaProdutorRural.h"
#include "Foco.h"

#include "AjudantesEditor.h"
#include "Banco.h"
#include "Datas.h"
#include "FigurasBotoes.h"
#include "GravacaoContribuinte.h"
#include "MsgBox.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "TrataErro.h"
#include "frmEscolheAtividade.h"

namespace {
// Each area can be stored with up to seven integer digits. The Areas table below lists the saved
// fields in the same order as CaixasArea, and the two are matched by index.
constexpr int DigitosArea = 7;
// The areas, in the order of the tab's area boxes.
constexpr QString DadosProdutorRural::*Areas[] = {&DadosProdutorRural::areaTotal, &DadosProdutorRural::areaOutroEstado,
                                                  &DadosProdutorRural::areaArrendada, &DadosProdutorRural::areaCultivo,
                                                  &DadosProdutorRural::areaPasto};
}

// The order here has to match Areas, since Liga, Mostra and Mostrado pair box i with field i.
// Reordering only one of them would show and store areas in the wrong fields.
std::array<QLineEdit *, 5> PaginaProdutorRural::CaixasArea() const
{
    return {ui.txtAreaTotal, ui.txtAreaOutroEstado, ui.txtAreaArrendada, ui.txtAreaCultivo, ui.txtAreaPasto};
}

void PaginaProdutorRural::Liga(JanelaDasAbas &janela)
{
    m_janela = &janela;
    // The document type is compared by its code, not by the text shown, matching what Mostrado
    // stores.
    ComparaAoSair(
        AbaEditor::ProdutorRural, ui.cmbTipDoc, [this] { return CodigoDoCombo(ui.cmbTipDoc); },
        [this] { return m_janela->FacSalva().produtor.tipoDocumento; });
    ui.cmdIncluiAtvProdutor->setIcon(IconeFigura(Figura::PaginaEmBranco));
    ui.cmdExcluiAtvProdutor->setIcon(IconeFigura(Figura::CaixaComX));
    const auto caixas = CaixasArea();
    for (std::size_t i = 0; i < caixas.size(); ++i) {
        // The boxes are connected as CaixaTexto so their focus and key signals are available.
        auto *caixa = static_cast<CaixaTexto *>(caixas[i]);
        connect(caixa, &EntradaTexto::GotFocus, this, [caixa] { PreparaCampoDecimal(caixa); });
        connect(caixa, &EntradaTexto::KeyPress, this, [caixa](int &KeyAscii) { FiltraTeclaDecimal(KeyAscii, caixa); });
        // Capturing Areas[i] by value gives each box's handler its own saved field, read from the
        // saved FAC when the box is left.
        connect(caixa, &EntradaTexto::LostFocus, this, [this, caixa, salvo = Areas[i]] {
            ValidaCampoDecimal(caixa, DigitosArea);
            // ValidaCampoDecimal has already formatted or cleared the box, so the displayed text
            // is compared with the saved area turned back into display text.
            m_janela->Compara(AbaEditor::ProdutorRural, caixa->text(),
                              TextoValorArmazenado(m_janela->FacSalva().produtor.*salvo));
        });
    }
    // On entry the box shows the bare CPF digits under the digit mask.
    connect(ui.txtCpfProprietario, &EntradaTexto::GotFocus, this, [this] { EntraCampoCpf(ui.txtCpfProprietario); });
    connect(ui.txtCpfProprietario, &EntradaTexto::LostFocus, this, [this] {
        PaginaEditor::SaiCampoIdentificacao(ui.txtCpfProprietario, false);
        // The comparison uses digits only, so punctuation added when leaving the box never marks
        // the tab by itself.
        m_janela->Compara(AbaEditor::ProdutorRural, CpfProprietarioMostrado(),
                          m_janela->FacSalva().produtor.cpfProprietario);
    });
    connect(ui.txtNomeProprietario, &EntradaTexto::LostFocus, this, [this] {
        m_janela->Compara(AbaEditor::ProdutorRural, ui.txtNomeProprietario->text(),
                          m_janela->FacSalva().produtor.nomeProprietario);
    });
    connect(ui.txtNumeroDocumento, &EntradaTexto::LostFocus, this, [this] {
        m_janela->Compara(AbaEditor::ProdutorRural, ui.txtNumeroDocumento->text(),
                          m_janela->FacSalva().produtor.numeroDocumento);
    });
    connect(ui.txtTerminoContrato, &EntradaTexto::LostFocus, this, [this] {
        // The contract end is compared as AAAAMMDD, the form the saved FAC keeps.
        ValidaData(ui.txtTerminoContrato, true);
        m_janela->Compara(AbaEditor::ProdutorRural, DataParaAAAAMMDD(ui.txtTerminoContrato->text()),
                          m_janela->FacSalva().produtor.terminoContrato);
    });
    connect(ui.cmdIncluiAtvProdutor, &QPushButton::clicked, this, &PaginaProdutorRural::cmdIncluiAtvProdutor_Click);
    connect(ui.cmdExcluiAtvProdutor, &QPushButton::clicked, this, &PaginaProdutorRural::cmdExcluiAtvProdutor_Click);
}

// An item's first LarguraAtividade characters hold its code. The loop stops at the first match and
// warns once.
bool PaginaProdutorRural::AtividadeSecundariaExiste(const QString &codigo)
{
    for (int i = 0; i < ui.lstAtvSecundariaProdutor->ListCount(); ++i) {
        if (ui.lstAtvSecundariaProdutor->List(i).left(LarguraAtividade) == codigo) {
            MsgBox(QStringLiteral("Atividade Secundária já existe na listagem."), vbOKOnly, TituloAtencao);
            return true;
        }
    }
    return false;
}

void PaginaProdutorRural::cmdIncluiAtvProdutor_Click()
{
    // A picker closed without a choice gives empty code and name.
    const ItemEscolhido escolhida = m_janela->PedeAtividade();
    const QString item = ItemAtividade(escolhida.codigo, escolhida.nome);
    // The duplicate check, with its warning, runs only for a non-blank item. So a cancelled pick
    // adds nothing and shows no message.
    if (item.trimmed().isEmpty() || AtividadeSecundariaExiste(escolhida.codigo))
        return;
    ui.lstAtvSecundariaProdutor->AddItem(item);
    // Adding an item marks the tab. Removing it again does not unmark the tab.
    m_janela->MarcaAbaAlterada(AbaEditor::ProdutorRural);
}

void PaginaProdutorRural::cmdExcluiAtvProdutor_Click()
{
    // An empty list and a missing selection each warn and put the focus back on the list without
    // changing it.
    if (ui.lstAtvSecundariaProdutor->ListCount() == 0) {
        MsgBox(QStringLiteral("Lista vazia."), vbOKOnly, TituloAtencao);
        EntraNoCampo(ui.lstAtvSecundariaProdutor);
        return;
    }
    // ListIndex is negative when no item is selected.
    const int selecionada = ui.lstAtvSecundariaProdutor->ListIndex();
    if (selecionada < 0) {
        MsgBox(QStringLiteral("Selecione, na listagem, a atividade a ser excluída."), vbOKOnly, TituloAtencao);
        EntraNoCampo(ui.lstAtvSecundariaProdutor);
        return;
    }
    ui.lstAtvSecundariaProdutor->RemoveItem(selecionada);
    m_janela->MarcaAbaAlterada(AbaEditor::ProdutorRural);
}

// The condition's code is the first two characters of the selected item's text, or empty when none
// is selected.
QString PaginaProdutorRural::CondicaoMostrada() const { return TextoDoCombo(ui.cmbCondicaoContribuinte).left(2); }

// Digits only, whatever mask the box had.
QString PaginaProdutorRural::CpfProprietarioMostrado() const
{
    QString proprietario = DesformataCampoCpfCnpj(ui.txtCpfProprietario);
    // Anything that is not a digit is dropped after unformatting. For example "123.456.789-09"
    // becomes "12345678909".
    proprietario.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    return proprietario;
}

// An empty condition selects none, never the one of a FAC shown before.
void PaginaProdutorRural::Mostra(const DadosProdutorRural &d)
{
    // The secondary activities' list is not touched here.
    const auto areas = CaixasArea();
    for (std::size_t i = 0; i < areas.size(); ++i)
        FormataCampoValor(areas[i], d.*Areas[i]);
    FormataCampoData(ui.txtTerminoContrato, d.terminoContrato);
    // MostraCpf shows an empty CPF under the digit mask, so no stray punctuation is read back as a
    // CPF.
    MostraCpf(ui.txtCpfProprietario, d.cpfProprietario);
    ui.txtNomeProprietario->setText(d.nomeProprietario);
    ui.txtNumeroDocumento->setText(d.numeroDocumento);
    // The condition is matched on the same two-character prefix that CondicaoMostrada reads back.
    SelecionaItem(ui.cmbCondicaoContribuinte, d.condicao, 2);
    PaginaEditor::SelecionaCodigo(ui.cmbTipDoc, d.tipoDocumento);
}

DadosProdutorRural PaginaProdutorRural::Mostrado() const
{
    QStringList itens;
    for (int i = 0; i < ui.lstAtvSecundariaProdutor->ListCount(); ++i)
        itens << ui.lstAtvSecundariaProdutor->List(i);
    DadosProdutorRural d;
    d.condicao = CondicaoMostrada();
    d.tipoDocumento = CodigoDoCombo(ui.cmbTipDoc);
    d.numeroDocumento = ui.txtNumeroDocumento->text();
    d.terminoContrato = DataParaAAAAMMDD(ui.txtTerminoContrato->text());
    const auto areas = CaixasArea();
    for (std::size_t i = 0; i < areas.size(); ++i)
        d.*Areas[i] = ValorDecimalArmazenado(areas[i]->text(), DigitosArea).value_or(areas[i]->text());
    d.cpfProprietario = CpfProprietarioMostrado();
    d.nomeProprietario = ui.txtNomeProprietario->text();
    // The items are stored as they appear in the list, each starting with its code.
    d.atividades = JuntaAtividades(itens);
    return d;
}

// An area is written in hundredths only when it is one: a text the box kept after a refusal is
// refused again here rather than stored at another scale.
bool PaginaProdutorRural::ConfereAreas()
{
    // The loop stops at the first area that fails, so only one message is shown and the focus goes
    // to that box.
    for (QLineEdit *caixa : CaixasArea())
        if (!ConfereDecimal(caixa, DigitosArea, MsgValorMuitoGrande))
            return false;
    return true;
}
