// The qualification tab: the codes that classify the FAC, the pairs of them that may not stand
// together (warned, recorded, never refused), the main activity and its picker.

#include "PaginaQualificacao.h"
#include "Foco.h"

#include "AjudantesEditor.h"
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

// The name box gets the disabled background because its text is set only by loading and by the
// picker.
PaginaQualificacao::PaginaQualificacao(QWidget *parent) : PaginaComForma(parent)
{
    ui.cmdTabAtiv->setIcon(IconeFigura(Figura::Lupa));
    QPalette fundo = ui.txtNoAtividade->palette();
    fundo.setColor(QPalette::Base, FundoDesabilitado);
    ui.txtNoAtividade->setPalette(fundo);
}

// The three restricted combos share SaiComboRestrito. Each passes its own previous-index field by
// reference, so one combo's change never hides another's.
void PaginaQualificacao::Liga(JanelaDasAbas &janela)
{
    m_janela = &janela;
    // The legal nature has its own handler because a change also reaches the partners and is
    // checked against the key shown.
    connect(ui.cmbNatJur, &CaixaCombinacao::LostFocus, this, &PaginaQualificacao::cmbNatJur_LostFocus);
    connect(ui.cmbTipEst, &CaixaCombinacao::LostFocus, this, [this] {
        SaiComboRestrito(ui.cmbTipEst, intTipEstAnterior, CampoQualificacao::TipoEstabelecimento,
                         &DadosQualificacao::tipoEstabelecimento);
    });
    connect(ui.cmbRegPag, &CaixaCombinacao::LostFocus, this, [this] {
        SaiComboRestrito(ui.cmbRegPag, intRegPagAnterior, CampoQualificacao::RegimePagamento,
                         &DadosQualificacao::regimePagamento);
    });
    connect(ui.cmbRegEnq, &CaixaCombinacao::LostFocus, this, [this] {
        SaiComboRestrito(ui.cmbRegEnq, intRegEnqAnterior, CampoQualificacao::RegimeEnquadramento,
                         &DadosQualificacao::regimeEnquadramento);
    });
    // The fiscal region is compared only. It has no pair checks of its own.
    ComparaAoSair(
        AbaEditor::Qualificacao, ui.cmbRegFis, [this] { return CodigoRegiaoFiscal(); },
        [this] { return m_janela->FacSalva().qualificacao.regiaoFiscal; });
    // The filter returns the key to pass on. That key replaces the one typed.
    connect(ui.txtAtvEco, &EntradaTexto::KeyPress, this,
            [](int &KeyAscii) { KeyAscii = FiltraTeclaNumericaTexto(KeyAscii); });
    connect(ui.txtAtvEco, &EntradaTexto::LostFocus, this, &PaginaQualificacao::txtAtvEco_LostFocus);
    connect(ui.cmdTabAtiv, &QPushButton::clicked, this, &PaginaQualificacao::cmdTabAtiv_Click);
}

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
    try {
        ui.txtNoAtividade->setText(NomeDaAtividade(d.atividade));
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
    // The saved compatibility flags are kept as loaded until a check on leaving a field rewrites
    // one of them.
    m_compatibilidade = d.compatibilidade;
    // The previous indices are taken after the selection is made, so loading a FAC never counts as
    // a change. Leaving an untouched combo then runs no check.
    intNatJurAnterior = ui.cmbNatJur->ListIndex();
    intTipEstAnterior = ui.cmbTipEst->ListIndex();
    intRegPagAnterior = ui.cmbRegPag->ListIndex();
    intRegEnqAnterior = ui.cmbRegEnq->ListIndex();
}

DadosQualificacao PaginaQualificacao::Mostrado() const
{
    // The compatibility flags are returned as they were last loaded or recorded, not recomputed
    // from the combos.
    return DadosQualificacao{CodigoNaturezaJuridica(),
                             CodigoRegiaoFiscal(),
                             CodigoRegimeEnquadramento(),
                             CodigoTipoEstabelecimento(),
                             CodigoRegimePagamento(),
                             ui.txtAtvEco->text(),
                             m_compatibilidade};
}

// The selection holds the four restricted combos' indices and codes plus the activity. The pair
// checks read only this, and the fiscal region is not part of it.
SelecaoQualificacao PaginaQualificacao::SelecaoAtual() const
{
    SelecaoQualificacao s;
    s.naturezaJuridica = ui.cmbNatJur->ListIndex();
    s.tipoEstabelecimento = ui.cmbTipEst->ListIndex();
    s.regimePagamento = ui.cmbRegPag->ListIndex();
    s.regimeEnquadramento = ui.cmbRegEnq->ListIndex();
    s.codNaturezaJuridica = CodigoNaturezaJuridica();
    s.codTipoEstabelecimento = CodigoTipoEstabelecimento();
    s.codRegimePagamento = CodigoRegimePagamento();
    s.codRegimeEnquadramento = CodigoRegimeEnquadramento();
    s.atividade = ui.txtAtvEco->text();
    return s;
}

void PaginaQualificacao::VerificaCampo(CampoQualificacao campo)
{
    const SelecaoQualificacao s = SelecaoAtual();
    // Every pair check registered for the field is run against the current selection, and each
    // flag it names is overwritten.
    for (const VerificacaoPar &v : VerificacoesAoSair(campo)) {
        const RespostaRegra r = VerificaPar(v, s);
        // MostraRecusa comes first in the && expression, so it is called for every check. The flag
        // holds only when it returns true and the rule's answer is yes, and the selection itself
        // is never reverted.
        m_compatibilidade[IndiceCompatibilidade(v.flag)] = MostraRecusa(r.recusa) && r.sim;
    }
}

// Each check runs once per change of selection; the value stays chosen after a warning.
void PaginaQualificacao::SaiComboRestrito(CaixaCombinacao *combo, int &anterior, CampoQualificacao campo,
                                          QString DadosQualificacao::*salvo)
{
    const int selecao = combo->ListIndex();
    // With no selection the handler returns before comparing, so the tab is not marked.
    if (selecao < 0)
        return;
    // For example, with a previous index of 3, leaving at 3 runs no check, while leaving at 5 runs
    // the checks once and makes 5 the previous index.
    if (selecao != anterior)
        VerificaCampo(campo);
    anterior = selecao;
    m_janela->Compara(AbaEditor::Qualificacao, CodigoDoCombo(combo), m_janela->FacSalva().qualificacao.*salvo);
}

void PaginaQualificacao::cmbNatJur_LostFocus()
{
    const int selecao = ui.cmbNatJur->ListIndex();
    if (selecao < 0)
        return;
    const QString natureza = CodigoNaturezaJuridica();
    bool permite = false;
    try {
        // The key is the one the key box shows now, saved or not. That makes a change of key and
        // of legal nature checked together.
        permite = PermiteNovaFac(m_janela->ChaveMostrada(), natureza);
    } catch (const std::exception &e) {
        // Not known (the file could not be read): the choice stays, checked again on the next leave.
        TrataErroPendente(e);
        // Returning here leaves the previous index as it was, so the next leave treats the choice
        // as changed and checks it again.
        return;
    }
    if (!permite) {
        MsgBox(MsgNaturezaNaoPermitida, vbOKOnly);
        // The previous selection is put back and the previous index is not updated. The function
        // returns before comparing, so the tab is not marked.
        ui.cmbNatJur->setListIndex(intNatJurAnterior);
        EntraNoCampo(ui.cmbNatJur);
        return;
    }
    if (selecao != intNatJurAnterior) {
        // The window is told first, so the partners' restriction follows the new nature before the
        // flags are recorded.
        m_janela->NaturezaJuridicaMudou(natureza);
        // The person-type check uses the key held by the editor, which is empty for a new FAC,
        // unlike the shown key used above.
        const QString chave = m_janela->ChaveEmEdicao().cpfCgc;
        const RespostaRegra tipoPessoa = ValidaNaturezaJuridica(natureza, chave, MensagemTipoPessoa(chave));
        m_compatibilidade[IndiceCompatibilidade(QStringLiteral("Flg_natjur_tippes"))] =
            MostraRecusa(tipoPessoa.recusa) && tipoPessoa.sim;
        VerificaCampo(CampoQualificacao::NaturezaJuridica);
    }
    intNatJurAnterior = selecao;
    // The legal nature is compared by its code. A refused or unchanged choice returned earlier, or
    // reaches this point without a change of index.
    m_janela->Compara(AbaEditor::Qualificacao, natureza, m_janela->FacSalva().qualificacao.naturezaJuridica);
}

// The name beside the code is not looked up for a typed code: it changes with the picker and
// the load only.
void PaginaQualificacao::txtAtvEco_LostFocus()
{
    const QString texto = ui.txtAtvEco->text();
    const QString armazenado = m_janela->FacSalva().qualificacao.atividade;
    // An emptied code clears the name beside it.
    if (texto.isEmpty())
        ui.txtNoAtividade->clear();
    // Only a code that is not empty and differs from the saved one is validated. Typing the saved
    // code back runs no lookup and no check.
    if (!texto.isEmpty() && texto != armazenado) {
        bool existe = false;
        // A code is whole or it is none: seven digits, whatever way it came into the box.
        const bool seteDigitos =
            texto.size() == LarguraAtividade &&
            std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        try {
            // Because of the &&, the lookup is queried only for a seven-digit text.
            existe = seteDigitos && AtividadeExiste(texto);
        } catch (const std::exception &e) {
            TrataErroPendente(e);
            // On a read failure the code is left in the box and the tab is not marked. The code is
            // validated again on the next leave.
            return;
        }
        if (!existe) {
            MsgBox(MsgAtividadeIncorreta, vbOKOnly, TituloAtencao);
            // The refused code is cleared and the function returns before marking the tab.
            ui.txtAtvEco->clear();
            EntraNoCampo(ui.txtAtvEco);
            return;
        }
        VerificaCampo(CampoQualificacao::Atividade);
    }
    // Any difference from the saved code marks the tab, an emptied box included. Typing the saved
    // code back does not unmark it.
    if (texto != armazenado)
        m_janela->MarcaAbaAlterada(AbaEditor::Qualificacao);
}

// A pick counts as typed: the activity's pairs are checked and the tab is marked, so that a
// forbidden pair is never saved with the previous activity's outcome.
void PaginaQualificacao::cmdTabAtiv_Click()
{
    const ItemEscolhido escolhida = m_janela->PedeAtividade();
    // An empty code means no pick, and the boxes are left as they are.
    if (escolhida.codigo.isEmpty())
        return;
    ui.txtAtvEco->setText(escolhida.codigo);
    // The picker's name is set before the handler runs. The handler never looks a name up, so this
    // name stays beside the code.
    ui.txtNoAtividade->setText(escolhida.nome);
    // The handler is called directly because the code box never had the focus to lose. This way a
    // pick is validated, checked and marked like a typed code.
    txtAtvEco_LostFocus();
}
