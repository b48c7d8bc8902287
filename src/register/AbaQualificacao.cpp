// The qualification tab: the codes that classify the FAC, the pairs of them that may not stand
// together (warned, recorded, never refused), the main activity and its picker.

#include "frmAtualizaContribuinte.h"

#include "AbasEditor.h"

#include "Banco.h"
#include "FigurasBotoes.h"
#include "GravacaoContribuinte.h"
#include "MsgBox.h"
#include "RegrasCadastro.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "Texto.h"
#include "TrataErro.h"
#include "frmEscolheAtividade.h"

namespace {}

// cmbNatJur has its own handler. The other three combos share SaiComboRestrito, each with its own
// previous-index member and saved code. cmbRegFis gets no handler here.
void frmAtualizaContribuinte::LigaQualificacao()
{
    Qualificacao().ui.cmdTabAtiv->setIcon(IconeFigura(Figura::Lupa));
    // A long activity name shows its beginning, wherever it was set from.
    connect(Qualificacao().ui.txtNoAtividade, &QLineEdit::textChanged, this,
            [this] { Qualificacao().ui.txtNoAtividade->setCursorPosition(0); });
    connect(Qualificacao().ui.cmbNatJur, &CaixaCombinacao::LostFocus, this,
            &frmAtualizaContribuinte::cmbNatJur_LostFocus);
    connect(Qualificacao().ui.cmbTipEst, &CaixaCombinacao::LostFocus, this, [this] {
        SaiComboRestrito(Qualificacao().ui.cmbTipEst, intTipEstAnterior, CampoQualificacao::TipoEstabelecimento,
                         m_salva.qualificacao.tipoEstabelecimento);
    });
    connect(Qualificacao().ui.cmbRegPag, &CaixaCombinacao::LostFocus, this, [this] {
        SaiComboRestrito(Qualificacao().ui.cmbRegPag, intRegPagAnterior, CampoQualificacao::RegimePagamento,
                         m_salva.qualificacao.regimePagamento);
    });
    connect(Qualificacao().ui.cmbRegEnq, &CaixaCombinacao::LostFocus, this, [this] {
        SaiComboRestrito(Qualificacao().ui.cmbRegEnq, intRegEnqAnterior, CampoQualificacao::RegimeEnquadramento,
                         m_salva.qualificacao.regimeEnquadramento);
    });
    connect(Qualificacao().ui.txtAtvEco, &EntradaTexto::KeyPress, this, &frmAtualizaContribuinte::txtAtvEco_KeyPress);
    connect(Qualificacao().ui.txtAtvEco, &EntradaTexto::LostFocus, this, &frmAtualizaContribuinte::txtAtvEco_LostFocus);
    connect(Qualificacao().ui.cmdTabAtiv, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdTabAtiv_Click);
}

// Only codes and text are set here. The form's compatibility flags and previous indexes are set by
// MostraQualificacao.
void PaginaQualificacao::Mostra(const DadosQualificacao &d)
{
    SelecionaCodigo(ui.cmbNatJur, d.naturezaJuridica);
    SelecionaCodigo(ui.cmbRegFis, d.regiaoFiscal);
    SelecionaCodigo(ui.cmbRegEnq, d.regimeEnquadramento);
    SelecionaCodigo(ui.cmbTipEst, d.tipoEstabelecimento);
    SelecionaCodigo(ui.cmbRegPag, d.regimePagamento);
    ui.txtAtvEco->setText(d.atividade);
    // No name rather than the name of another activity.
    ui.txtNoAtividade->clear();
    // If the lookup throws, the error goes to TrataErroPendente and is not rethrown, so the name
    // box stays cleared.
    try {
        ui.txtNoAtividade->setText(NomeDaAtividade(d.atividade));
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

// The compatibility outcomes are worked out from the saved ones, and each combo's previous
// choice is the one shown.
void frmAtualizaContribuinte::MostraQualificacao(const DadosQualificacao &d)
{
    Qualificacao().Mostra(d);
    // The previous indexes are read after the combos are filled. Leaving a combo without changing
    // it therefore does not rerun its checks.
    m_compatibilidade = d.compatibilidade;
    intNatJurAnterior = Qualificacao().ui.cmbNatJur->ListIndex();
    intTipEstAnterior = Qualificacao().ui.cmbTipEst->ListIndex();
    intRegPagAnterior = Qualificacao().ui.cmbRegPag->ListIndex();
    intRegEnqAnterior = Qualificacao().ui.cmbRegEnq->ListIndex();
}

DadosQualificacao PaginaQualificacao::Mostrado() const
{
    // This is positional aggregate initialisation, so the argument order must follow the member
    // order of DadosQualificacao. The compatibility field is left empty because the page does not
    // hold it.
    return DadosQualificacao{CodigoDoCombo(ui.cmbNatJur),
                             CodigoDoCombo(ui.cmbRegFis),
                             CodigoDoCombo(ui.cmbRegEnq),
                             CodigoDoCombo(ui.cmbTipEst),
                             CodigoDoCombo(ui.cmbRegPag),
                             ui.txtAtvEco->text(),
                             {}};
}

DadosQualificacao frmAtualizaContribuinte::QualificacaoMostrada() const
{
    DadosQualificacao d = Qualificacao().Mostrado();
    // The flags come from the form, where VerificaCampo and cmbNatJur_LostFocus keep them.
    d.compatibilidade = m_compatibilidade;
    return d;
}

SelecaoQualificacao frmAtualizaContribuinte::SelecaoAtual() const
{
    // A snapshot of both the indexes and the codes, given to VerificaPar for every pair check.
    SelecaoQualificacao s;
    s.naturezaJuridica = Qualificacao().ui.cmbNatJur->ListIndex();
    s.tipoEstabelecimento = Qualificacao().ui.cmbTipEst->ListIndex();
    s.regimePagamento = Qualificacao().ui.cmbRegPag->ListIndex();
    s.regimeEnquadramento = Qualificacao().ui.cmbRegEnq->ListIndex();
    s.codNaturezaJuridica = CodigoNaturezaJuridica();
    s.codTipoEstabelecimento = CodigoTipoEstabelecimento();
    s.codRegimePagamento = CodigoRegimePagamento();
    s.codRegimeEnquadramento = CodigoRegimeEnquadramento();
    s.atividade = Qualificacao().ui.txtAtvEco->text();
    return s;
}

void frmAtualizaContribuinte::VerificaCampo(CampoQualificacao campo)
{
    const SelecaoQualificacao s = SelecaoAtual();
    for (const VerificacaoPar &v : VerificacoesAoSair(campo)) {
        const RespostaRegra r = VerificaPar(v, s);
        // Each check overwrites its flag. The flag is true only when MostraRecusa returns true and
        // the rule answered sim; otherwise it is false.
        m_compatibilidade[IndiceCompatibilidade(v.flag)] = MostraRecusa(r.recusa) && r.sim;
    }
}

// Each check runs once per change of selection; the value stays chosen after a warning.
void frmAtualizaContribuinte::SaiComboRestrito(CaixaCombinacao *combo, int &anterior, CampoQualificacao campo,
                                               const QString &salvo)
{
    const int selecao = combo->ListIndex();
    // With no selection, the function returns before comparing, so anterior keeps its old index.
    if (selecao < 0)
        return;
    // The check runs only when the index differs from anterior, and anterior is updated straight
    // after. Leaving the combo again at index 3 after it was checked at 3 runs nothing.
    if (selecao != anterior)
        VerificaCampo(campo);
    anterior = selecao;
    // The comparison with the saved code runs on every exit that has a selection, checked or not.
    Compara(AbaEditor::Qualificacao, PaginaEditor::CodigoDoCombo(combo), salvo);
}

void frmAtualizaContribuinte::cmbNatJur_LostFocus()
{
    const int selecao = Qualificacao().ui.cmbNatJur->ListIndex();
    if (selecao < 0)
        return;
    const QString natureza = CodigoNaturezaJuridica();
    bool permite = false;
    // If PermiteNovaFac throws, permite stays false, so the error is treated as a refusal and the
    // previous nature is put back.
    try {
        permite = PermiteNovaFac(DesformataCampoCpfCnpj(Identificacao().ui.txtCpfCgc), natureza);
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
    if (!permite) {
        MsgBox(MsgNaturezaNaoPermitida, vbOKOnly);
        // Restoring intNatJurAnterior undoes the choice, and focus returns so the user chooses
        // again.
        Qualificacao().ui.cmbNatJur->setListIndex(intNatJurAnterior);
        Qualificacao().ui.cmbNatJur->setFocus(Qt::OtherFocusReason);
        return;
    }
    // These steps run only on a real change. The restriction flag is read for the new nature, the
    // partner percentages are adjusted, the nature is checked against the person type, and the
    // pair checks run last.
    if (selecao != intNatJurAnterior) {
        m_booRestricaoSocio = LeIndicadorSimNao(QStringLiteral("NATJUR"), QStringLiteral("in_restricao_socio"),
                                                QStringLiteral("Co_natureza_juridica"), natureza);
        AplicaAjustePercentual(AjustaPercentualSocio(CodigoCargoSocio(), m_booSociosCarregados));
        const RespostaRegra tipoPessoa = ValidaNaturezaJuridica(natureza, m_strCpfCgc, MensagemTipoPessoa(m_strCpfCgc));
        // The person-type result is stored under its own flag, in the same way VerificaCampo
        // stores the pair results.
        m_compatibilidade[IndiceCompatibilidade(QStringLiteral("Flg_natjur_tippes"))] =
            MostraRecusa(tipoPessoa.recusa) && tipoPessoa.sim;
        VerificaCampo(CampoQualificacao::NaturezaJuridica);
    }
    // Updated only after the nature was permitted; a refusal returned earlier with anterior
    // unchanged.
    intNatJurAnterior = selecao;
    Compara(AbaEditor::Qualificacao, natureza, m_salva.qualificacao.naturezaJuridica);
}

// The key code is replaced in place, so a refused key is dropped or changed before it reaches the
// box.
void frmAtualizaContribuinte::txtAtvEco_KeyPress(int &KeyAscii) { KeyAscii = FiltraTeclaNumericaTexto(KeyAscii); }

// The name beside the code is not looked up for a typed code: it changes with the picker and
// the load only.
void frmAtualizaContribuinte::txtAtvEco_LostFocus()
{
    const QString texto = Qualificacao().ui.txtAtvEco->text();
    const QString armazenado = m_salva.qualificacao.atividade;
    // An empty code also empties the name beside it.
    if (texto.isEmpty())
        Qualificacao().ui.txtNoAtividade->clear();
    // Only a non-empty code that differs from the saved one is looked up; the saved code is never
    // checked again.
    if (!texto.isEmpty() && texto != armazenado) {
        bool existe = false;
        // A code is whole or it is none: seven digits, whatever way it came into the box.
        const bool seteDigitos =
            texto.size() == LarguraAtividade &&
            std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        try {
            // Because of the short-circuit, a code that is not seven digits is never looked up. If
            // the lookup throws, the function returns before marking the tab.
            existe = seteDigitos && AtividadeExiste(texto);
        } catch (const std::exception &e) {
            TrataErroPendente(e);
            return;
        }
        if (!existe) {
            MsgBox(MsgAtividadeIncorreta, vbOKOnly, TituloAtencao);
            // The box is cleared and keeps focus; the return skips both the pair checks and the
            // tab marking.
            Qualificacao().ui.txtAtvEco->clear();
            Qualificacao().ui.txtAtvEco->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The activity's pair checks run only after the code is known to exist.
        VerificaCampo(CampoQualificacao::Atividade);
    }
    // The tab is marked whenever the text differs from the saved code, including when the code was
    // cleared.
    if (texto != armazenado)
        MarcaAbaAlterada(AbaEditor::Qualificacao);
}

// A pick counts as typed: the activity's pairs are checked and the tab is marked, so that a
// forbidden pair is never saved with the previous activity's outcome.
void frmAtualizaContribuinte::cmdTabAtiv_Click()
{
    // These are the same shared members cmdIncluiAtvProdutor_Click uses, cleared so a cancel
    // leaves them empty.
    strCodAtividade.clear();
    strNomeAtividade.clear();
    if (const std::optional<ItemEscolhido> escolhida = EscolheAtividade()) {
        strCodAtividade = escolhida->codigo;
        strNomeAtividade = escolhida->nome;
    }
    // A cancelled picker changes nothing on the tab.
    if (strCodAtividade.isEmpty())
        return;
    Qualificacao().ui.txtAtvEco->setText(strCodAtividade);
    // The name is set from the picker here because txtAtvEco_LostFocus never looks it up. Setting
    // it also triggers the textChanged handler, which moves the cursor to the start.
    Qualificacao().ui.txtNoAtividade->setText(strNomeAtividade);
    txtAtvEco_LostFocus();
}

void frmAtualizaContribuinte::SalvaQualificacao()
{
    const DadosQualificacao dados = QualificacaoMostrada();
    if (!GravaColunasDaAba(ColunasDe(dados)))
        return;
    // The partners tab is enabled only after a successful write with a nature selected.
    if (Qualificacao().ui.cmbNatJur->ListIndex() >= 0)
        ui.mpgAtualizaContrib->setTabEnabled(IndiceAba(AbaEditor::Socios), true);
    // The snapshot is updated only after the write succeeded.
    m_salva.qualificacao = dados;
    ConcluiGravacao(AbaEditor::Qualificacao);
}

void frmAtualizaContribuinte::RestauraQualificacao()
{
    // Redraws the saved values, which also resets the compatibility flags and the previous
    // indexes, before marking the tab saved.
    MostraQualificacao(m_salva.qualificacao);
    MarcaAbaSalva(AbaEditor::Qualificacao);
}
