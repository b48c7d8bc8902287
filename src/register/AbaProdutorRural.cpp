// The rural producer tab: the taxpayer's condition on the property, its document, the areas,
// the owner and the secondary activities.

#include "frmAtualizaContribuinte.h"

#include "AbasEditor.h"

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
// The digit limit passed to both ValidaCampoDecimal and ValorDecimalArmazenado, so the check on
// leaving a box and the check on saving accept the same values.
constexpr int DigitosArea = 7;
// The code compared with the first two characters of the selected condition; only this condition
// copies the taxpayer's CPF/CNPJ and name into the owner fields.
const QString CondicaoProprietario = QStringLiteral("01");
// The mask set after the taxpayer's already punctuated identification is copied into the owner
// box.
const QString MascaraPessoa = QStringLiteral("&&&.&&&.&&&-&&");
// The unpunctuated mask used while the owner CPF is edited and whenever the owner is empty.
const QString MascaraCpf = QStringLiteral("###########");
}

// The five area boxes come back in a fixed order: total, other state, leased, cultivation,
// pasture. MostraProdutor pairs them by position with its own values array, so both orders must
// stay the same.
std::array<QLineEdit *, 5> frmAtualizaContribuinte::CaixasArea() const
{
    return {ProdutorRural().ui.txtAreaTotal, ProdutorRural().ui.txtAreaOutroEstado, ProdutorRural().ui.txtAreaArrendada,
            ProdutorRural().ui.txtAreaCultivo, ProdutorRural().ui.txtAreaPasto};
}

void frmAtualizaContribuinte::LigaProdutor()
{
    ProdutorRural().ui.cmdIncluiAtvProdutor->setIcon(IconeFigura(Figura::PaginaEmBranco));
    ProdutorRural().ui.cmdExcluiAtvProdutor->setIcon(IconeFigura(Figura::CaixaComX));
    for (QLineEdit *area : CaixasArea()) {
        // The cast assumes every area box is a CaixaTexto, because the focus and key handlers take
        // one.
        auto *caixa = static_cast<CaixaTexto *>(area);
        connect(caixa, &EntradaTexto::GotFocus, this, [caixa] { PreparaCampoDecimal(caixa); });
        connect(caixa, &EntradaTexto::KeyPress, this, [caixa](int &KeyAscii) { FiltraTeclaDecimal(KeyAscii, caixa); });
    }
    // Each box is paired with the DadosProdutorRural member that holds its saved value, so one
    // handler shape can compare any box with the right field of m_salva.produtor.
    const std::pair<CaixaTexto *, QString DadosProdutorRural::*> areas[] = {
        {ProdutorRural().ui.txtAreaTotal, &DadosProdutorRural::areaTotal},
        {ProdutorRural().ui.txtAreaOutroEstado, &DadosProdutorRural::areaOutroEstado},
        {ProdutorRural().ui.txtAreaArrendada, &DadosProdutorRural::areaArrendada},
        {ProdutorRural().ui.txtAreaCultivo, &DadosProdutorRural::areaCultivo},
        {ProdutorRural().ui.txtAreaPasto, &DadosProdutorRural::areaPasto}};
    // The init-captures copy the box and the member pointer into each lambda, so every handler
    // keeps its own pair after the local array is gone.
    for (const auto &[caixa, salvo] : areas)
        connect(caixa, &EntradaTexto::LostFocus, this, [this, caixa = caixa, salvo = salvo] {
            // Validation runs before the comparison. The saved value is passed through
            // TextoValorArmazenado, so the stored form and the shown form are compared in the same
            // format.
            ValidaCampoDecimal(caixa, DigitosArea);
            Compara(AbaEditor::ProdutorRural, caixa->text(), TextoValorArmazenado(m_salva.produtor.*salvo));
        });
    connect(ProdutorRural().ui.cmbCondicaoContribuinte, &CaixaCombinacao::LostFocus, this,
            &frmAtualizaContribuinte::cmbCondicaoContribuinte_LostFocus);
    // On entry the box keeps only the digits. The old mask is removed before setText so it cannot
    // reshape the digits, and the digit mask is set afterwards.
    connect(ProdutorRural().ui.txtCpfProprietario, &EntradaTexto::GotFocus, this, [this] {
        const QString digitos = DesformataCampoCpfCnpj(ProdutorRural().ui.txtCpfProprietario);
        ProdutorRural().ui.txtCpfProprietario->setMask(QString());
        ProdutorRural().ui.txtCpfProprietario->setText(digitos);
        ProdutorRural().ui.txtCpfProprietario->setMask(MascaraCpf);
    });
    // The identification check runs first. The comparison then uses the digits-only CPF, so
    // punctuation alone never counts as a change.
    connect(ProdutorRural().ui.txtCpfProprietario, &EntradaTexto::LostFocus, this, [this] {
        PaginaEditor::SaiCampoIdentificacao(ProdutorRural().ui.txtCpfProprietario, false);
        Compara(AbaEditor::ProdutorRural, CpfProprietarioMostrado(), m_salva.produtor.cpfProprietario);
    });
    connect(ProdutorRural().ui.txtNomeProprietario, &EntradaTexto::LostFocus, this, [this] {
        Compara(AbaEditor::ProdutorRural, ProdutorRural().ui.txtNomeProprietario->text(),
                m_salva.produtor.nomeProprietario);
    });
    connect(ProdutorRural().ui.txtNumeroDocumento, &EntradaTexto::LostFocus, this, [this] {
        Compara(AbaEditor::ProdutorRural, ProdutorRural().ui.txtNumeroDocumento->text(),
                m_salva.produtor.numeroDocumento);
    });
    // The date is validated, then compared in AAAAMMDD form, which is the form the saved value is
    // held in.
    connect(ProdutorRural().ui.txtTerminoContrato, &EntradaTexto::LostFocus, this, [this] {
        ValidaData(ProdutorRural().ui.txtTerminoContrato, true);
        Compara(AbaEditor::ProdutorRural, DataParaAAAAMMDD(ProdutorRural().ui.txtTerminoContrato->text()),
                m_salva.produtor.terminoContrato);
    });
    connect(ProdutorRural().ui.cmdIncluiAtvProdutor, &QPushButton::clicked, this,
            &frmAtualizaContribuinte::cmdIncluiAtvProdutor_Click);
    connect(ProdutorRural().ui.cmdExcluiAtvProdutor, &QPushButton::clicked, this,
            &frmAtualizaContribuinte::cmdExcluiAtvProdutor_Click);
}

// The owner or sole holder is the taxpayer: its CPF and name are copied (which does not count
// as a change by itself).
void frmAtualizaContribuinte::cmbCondicaoContribuinte_LostFocus()
{
    const int selecao = ProdutorRural().ui.cmbCondicaoContribuinte->ListIndex();
    // The selecao >= 0 guard keeps List from being read with -1 when nothing is selected.
    if (selecao >= 0 && ProdutorRural().ui.cmbCondicaoContribuinte->List(selecao).left(2) == CondicaoProprietario) {
        // The mask is cleared before setText so the identification text goes in as it is, then
        // MascaraPessoa is applied to it.
        ProdutorRural().ui.txtCpfProprietario->setMask(QString());
        ProdutorRural().ui.txtCpfProprietario->setText(Identificacao().ui.txtCpfCgc->text());
        ProdutorRural().ui.txtCpfProprietario->setMask(MascaraPessoa);
        ProdutorRural().ui.txtNomeProprietario->setText(Identificacao().ui.txtRazaoSocial->text());
    }
    // The comparison runs whether or not anything was copied, using the two-character code from
    // CondicaoMostrada.
    Compara(AbaEditor::ProdutorRural, CondicaoMostrada(), m_salva.produtor.condicao);
}

// Each line's first LarguraAtividade characters are matched against the code. On the first match
// this function shows the warning itself and returns true, so callers do not need their own
// message.
bool frmAtualizaContribuinte::AtividadeSecundariaExiste(const QString &codigo)
{
    for (int i = 0; i < ProdutorRural().ui.lstAtvSecundariaProdutor->ListCount(); ++i) {
        if (ProdutorRural().ui.lstAtvSecundariaProdutor->List(i).left(LarguraAtividade) == codigo) {
            MsgBox(QStringLiteral("Atividade Secundária já existe na listagem."), vbOKOnly, TituloAtencao);
            return true;
        }
    }
    return false;
}

void frmAtualizaContribuinte::cmdIncluiAtvProdutor_Click()
{
    // These members are shared with cmdTabAtiv_Click. Clearing them means a cancelled picker
    // leaves them empty rather than holding an earlier pick.
    strCodAtividade.clear();
    strNomeAtividade.clear();
    if (const std::optional<ItemEscolhido> escolhida = EscolheAtividade()) {
        strCodAtividade = escolhida->codigo;
        strNomeAtividade = escolhida->nome;
    }
    const QString item = ItemAtividade(strCodAtividade, strNomeAtividade);
    // A cancelled pick yields a blank line and stops here. Because of the short-circuit, the
    // duplicate search and its message never run for it.
    if (item.trimmed().isEmpty() || AtividadeSecundariaExiste(strCodAtividade))
        return;
    ProdutorRural().ui.lstAtvSecundariaProdutor->AddItem(item);
    // Adding a line always marks the tab changed; no comparison with the saved list is made.
    MarcaAbaAlterada(AbaEditor::ProdutorRural);
}

void frmAtualizaContribuinte::cmdExcluiAtvProdutor_Click()
{
    // An empty list and a missing selection each get their own message, and focus goes back to the
    // list, before anything is removed.
    if (ProdutorRural().ui.lstAtvSecundariaProdutor->ListCount() == 0) {
        MsgBox(QStringLiteral("Lista vazia."), vbOKOnly, TituloAtencao);
        ProdutorRural().ui.lstAtvSecundariaProdutor->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int selecionada = ProdutorRural().ui.lstAtvSecundariaProdutor->ListIndex();
    if (selecionada < 0) {
        MsgBox(QStringLiteral("Selecione, na listagem, a atividade a ser excluída."), vbOKOnly, TituloAtencao);
        ProdutorRural().ui.lstAtvSecundariaProdutor->setFocus(Qt::OtherFocusReason);
        return;
    }
    ProdutorRural().ui.lstAtvSecundariaProdutor->RemoveItem(selecionada);
    MarcaAbaAlterada(AbaEditor::ProdutorRural);
}

QString frmAtualizaContribuinte::CondicaoMostrada() const
{
    const int selecao = ProdutorRural().ui.cmbCondicaoContribuinte->ListIndex();
    // Returns an empty string when nothing is selected. Otherwise it returns the first two
    // characters, so an item starting with "01" gives "01".
    return selecao < 0 ? QString() : ProdutorRural().ui.cmbCondicaoContribuinte->List(selecao).left(2);
}

// Digits only, whatever mask the box had.
QString frmAtualizaContribuinte::CpfProprietarioMostrado() const
{
    QString proprietario = DesformataCampoCpfCnpj(ProdutorRural().ui.txtCpfProprietario);
    // Anything that is not a digit is removed even if the unformatting leaves it, so "123.456"
    // becomes "123456".
    proprietario.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    return proprietario;
}

// An empty condition selects none, never the one of a FAC shown before.
void frmAtualizaContribuinte::MostraProdutor(const DadosProdutorRural &d)
{
    const auto areas = CaixasArea();
    const std::array<QString, 5> valores{d.areaTotal, d.areaOutroEstado, d.areaArrendada, d.areaCultivo, d.areaPasto};
    // valores follows CaixasArea's order, so index i fills the matching box.
    for (std::size_t i = 0; i < areas.size(); ++i)
        FormataCampoValor(areas[i], valores[i]);
    FormataCampoData(ProdutorRural().ui.txtTerminoContrato, d.terminoContrato);
    // The mask is cleared first so both branches set text freely. A non-empty owner is shown in
    // PadraoPessoa format with no mask set afterwards.
    ProdutorRural().ui.txtCpfProprietario->setMask(QString());
    if (d.cpfProprietario.isEmpty()) {
        // An empty owner gets the digit mask, so that no punctuation can stand in for a CPF.
        ProdutorRural().ui.txtCpfProprietario->clear();
        ProdutorRural().ui.txtCpfProprietario->setMask(MascaraCpf);
    } else {
        ProdutorRural().ui.txtCpfProprietario->setText(PadraoPessoa(d.cpfProprietario));
    }
    ProdutorRural().ui.txtNomeProprietario->setText(d.nomeProprietario);
    ProdutorRural().ui.txtNumeroDocumento->setText(d.numeroDocumento);
    // The condition is matched with width 2, the same width CondicaoMostrada reads back.
    SelecionaItem(ProdutorRural().ui.cmbCondicaoContribuinte, d.condicao, 2);
    SelecionaCodigo(ProdutorRural().ui.cmbTipDoc, d.tipoDocumento);
    // This FAC's activities only, never those of one shown before.
    ProdutorRural().ui.lstAtvSecundariaProdutor->Clear();
    // The lines read when the FAC was loaded, before the tab was made, are shown once.
    if (!d.atividades.isEmpty() && m_atividadesLidas && m_atividadesLidas->first == d.atividades)
        for (const QString &item : m_atividadesLidas->second)
            ProdutorRural().ui.lstAtvSecundariaProdutor->AddItem(item);
    else if (!d.atividades.isEmpty())
        CarregaAtividadesSecundarias(ProdutorRural().ui.lstAtvSecundariaProdutor, d.atividades);
    // The reset runs on every call, whichever branch was taken. A later restore, or another FAC,
    // therefore loads its lines through CarregaAtividadesSecundarias.
    m_atividadesLidas.reset();
}

DadosProdutorRural frmAtualizaContribuinte::ProdutorMostrado() const
{
    auto area = [](const QLineEdit *caixa) {
        // If the text is not a valid stored value within DigitosArea, the raw text is kept instead
        // of being dropped.
        return ValorDecimalArmazenado(caixa->text(), DigitosArea).value_or(caixa->text());
    };
    QStringList itens;
    // The lines are collected in display order; JuntaAtividades joins them into the single
    // atividades field.
    for (int i = 0; i < ProdutorRural().ui.lstAtvSecundariaProdutor->ListCount(); ++i)
        itens << ProdutorRural().ui.lstAtvSecundariaProdutor->List(i);
    DadosProdutorRural d;
    d.condicao = CondicaoMostrada();
    d.tipoDocumento = CodigoTipoDocumento();
    d.numeroDocumento = ProdutorRural().ui.txtNumeroDocumento->text();
    d.terminoContrato = DataParaAAAAMMDD(ProdutorRural().ui.txtTerminoContrato->text());
    d.areaTotal = area(ProdutorRural().ui.txtAreaTotal);
    d.areaArrendada = area(ProdutorRural().ui.txtAreaArrendada);
    d.areaCultivo = area(ProdutorRural().ui.txtAreaCultivo);
    d.areaPasto = area(ProdutorRural().ui.txtAreaPasto);
    d.areaOutroEstado = area(ProdutorRural().ui.txtAreaOutroEstado);
    d.cpfProprietario = CpfProprietarioMostrado();
    d.nomeProprietario = ProdutorRural().ui.txtNomeProprietario->text();
    d.atividades = JuntaAtividades(itens);
    return d;
}

void frmAtualizaContribuinte::SalvaProdutor()
{
    // Too many activities refuses the whole save before any area is checked or anything is
    // written.
    if (ProdutorRural().ui.lstAtvSecundariaProdutor->ListCount() > AtividadesSecundariasMaximo) {
        MsgBox(MensagemLimiteAtividades(), vbOKOnly, TituloAtencao);
        return;
    }
    // An area is written in hundredths only when it is one: a text the box kept after a refusal
    // is refused again here rather than stored at another scale.
    for (QLineEdit *caixa : CaixasArea())
        if (!ValorDecimalArmazenado(caixa->text(), DigitosArea)) {
            MsgBox(MsgValorMuitoGrande, vbOKOnly, TituloAviso);
            caixa->setFocus(Qt::OtherFocusReason);
            return;
        }
    const DadosProdutorRural dados = ProdutorMostrado();
    // If the write fails, m_salva is left untouched, so later comparisons still see the edits as
    // changes.
    if (!GravaColunasDaAba(ColunasDe(dados)))
        return;
    m_salva.produtor = dados;
    ConcluiGravacao(AbaEditor::ProdutorRural);
}

void frmAtualizaContribuinte::RestauraProdutor()
{
    // Redraws the saved snapshot, including its activities, and then marks the tab as matching it.
    MostraProdutor(m_salva.produtor);
    MarcaAbaSalva(AbaEditor::ProdutorRural);
}
