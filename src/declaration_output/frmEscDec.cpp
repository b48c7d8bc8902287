/*
 * Lists one taxpayer's declaration months from Declar and keeps a parallel string of generated
 * marks, one character per listed row. Buttons are enabled by whether a month is selected and by
 * which actions other windows installed in the static Acoes table. Most button handlers get the
 * selected month from MesSelecionado, confirm through comandoNoMes that it is still stored, and
 * then run the installed action. Delete runs its own transaction and tells other windows through
 * RegistroJanelas. The static checks show what VerificacoesDeclaracao found, and the instance
 * checks apply them to the selection. InstalaJanelasDeclaracao connects the main window, the
 * picker, this list and the entry window.
 */
#include "frmEscDec.h"

#include "Banco.h"
#include "BancoArquivos.h"
#include "BotoesJanela.h"
#include "FiguraPadrao.h"
#include "CorrecaoDeclaracao.h"
#include "EntradaDeclaracao.h"
#include "Erro.h"
#include "FigurasBotoes.h"
#include "JanelaFilha.h"
#include "MsgBox.h"
#include "Ponteiro.h"
#include "Recusa.h"
#include "RegistroJanelas.h"
#include "SelecionadoSumido.h"
#include "TrataErro.h"
#include "VerificacoesDeclaracao.h"
#include "frmDecCont.h"
#include "frmDeclaracao.h"
#include "frmNovaDecl.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPixmap>
#include <QStyle>

namespace {
// The same offset is used for both coordinates each time the list or the picker is placed as a
// child window.
constexpr int PosicaoTwips = 100;

// Shows what a declaration check found; yes when the caller may go on.
bool Segue(const VerificacoesDeclaracao::Verificacao &v)
{
    // A failed check stops before anything is shown; because && short-circuits, no question
    // appears once MostraRecusa has answered false.
    return !v.falha && MostraRecusa(v.recusa) && MostraPergunta(v.pergunta);
}

// The clash of the two receita codes comes with a beep.
bool SegueSemReceitasIguais(const VerificacoesDeclaracao::Verificacao &v)
{
    // The beep sounds only when there is a refusal, just before Segue shows it.
    if (v.recusa)
        QApplication::beep();
    return Segue(v);
}

// Form_Unload uses this to skip bringing the picker back; with no main window instance the answer
// is false.
bool programaFechando()
{
    const frmPrincipal *principal = frmPrincipal::instancia();
    return principal && principal->booFecha;
}
}

// A function-local static, so every list shares one table; it is created on first use and filled
// by InstalaJanelasDeclaracao.
frmEscDec::Acoes &frmEscDec::acoes()
{
    static Acoes a;
    return a;
}

frmEscDec::frmEscDec(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    const struct {
        QPushButton *botao;
        QStyle::StandardPixmap figura;
    } figuras[] = {
        {ui.cmdAlterar, QStyle::SP_DialogOpenButton},    {ui.cmdExcluir, QStyle::SP_TrashIcon},
        {ui.cmdGerar, QStyle::SP_DriveFDIcon},           {ui.cmdGIAM, QStyle::SP_FileDialogContentsView},
        {ui.cmdDARE, QStyle::SP_FileDialogDetailedView}, {ui.cmdExportar, QStyle::SP_ArrowUp},
        {ui.cmdImportar, QStyle::SP_ArrowDown},          {ui.cmdFechar, QStyle::SP_DialogCloseButton},
    };
    // Each button in the table gets the style's standard pixmap; cmdIncluir is left out and gets
    // its icon below.
    for (const auto &f : figuras)
        f.botao->setIcon(FiguraPadrao(f.figura));
    // The style's blank page reads as a disabled button: the register's new-page drawing instead.
    ui.cmdIncluir->setIcon(IconeFigura(Figura::PaginaEmBranco));

    // KeyPress hands the key code by reference to lstDecl_KeyPress.
    connect(ui.lstDecl, &CaixaLista::Click, this, &frmEscDec::lstDecl_Click);
    connect(ui.lstDecl, &CaixaLista::DblClick, this, &frmEscDec::lstDecl_DblClick);
    connect(ui.lstDecl, &CaixaLista::KeyPress, this, &frmEscDec::lstDecl_KeyPress);
    connect(ui.cmdIncluir, &QPushButton::clicked, this, &frmEscDec::cmdIncluir_Click);
    connect(ui.cmdAlterar, &QPushButton::clicked, this, &frmEscDec::cmdAlterar_Click);
    connect(ui.cmdExcluir, &QPushButton::clicked, this, &frmEscDec::cmdExcluir_Click);
    connect(ui.cmdGerar, &QPushButton::clicked, this, &frmEscDec::cmdGerar_Click);
    connect(ui.cmdGIAM, &QPushButton::clicked, this, &frmEscDec::cmdGIAM_Click);
    connect(ui.cmdDARE, &QPushButton::clicked, this, &frmEscDec::cmdDARE_Click);
    connect(ui.cmdExportar, &QPushButton::clicked, this, &frmEscDec::cmdExportar_Click);
    connect(ui.cmdImportar, &QPushButton::clicked, this, &frmEscDec::cmdImportar_Click);
    connect(ui.cmdFechar, &QPushButton::clicked, this, &frmEscDec::cmdFechar_Click);
    DefineBotoesJanela(this);

    // Every month button starts disabled until lstDecl_Click sees a selection; import needs no
    // selection, only an installed action.
    habilitaBotoes(false);
    ui.cmdImportar->setEnabled(bool(acoes().importar));
    // Runs last, after the signals are connected and the buttons set, to fill the labels and the
    // list.
    Form_Load();
}

std::optional<MesDeclaracao> frmEscDec::MesSelecionado() const
{
    // ListIndex is negative when no row is selected.
    const int i = ui.lstDecl->ListIndex();
    if (i < 0)
        return std::nullopt;
    // The month is rebuilt from the listed text and the taxpayer label, so whatever carrega lists
    // must stay readable by deMesAno; a raw reference listed by carrega may give nothing.
    return MesDeclaracao::deMesAno(Inscricao(), ui.lstDecl->List(i));
}

void frmEscDec::SelecionaMes(const MesDeclaracao &mes)
{
    // Compares against the same mesAno text carrega lists; with no match the selection is left as
    // it was.
    const QString texto = mes.mesAno();
    for (int i = 0; i < ui.lstDecl->ListCount(); ++i)
        if (ui.lstDecl->List(i) == texto)
            ui.lstDecl->setListIndex(i);
}

void frmEscDec::habilitaBotoes(bool mesSelecionado)
{
    ui.cmdAlterar->setEnabled(mesSelecionado);
    ui.cmdExcluir->setEnabled(mesSelecionado);
    // Output buttons also need their action installed, so a missing action keeps its button off
    // even with a month selected.
    ui.cmdGerar->setEnabled(mesSelecionado && bool(acoes().gerar));
    ui.cmdGIAM->setEnabled(mesSelecionado && bool(acoes().giam));
    ui.cmdDARE->setEnabled(mesSelecionado && bool(acoes().dare));
    ui.cmdExportar->setEnabled(mesSelecionado && bool(acoes().exportar));
}

void frmEscDec::carrega()
{
    // codigo is "0001" only while the data file is opened and queried, so TrataErro receives the
    // code of the step that failed.
    QString codigo = QStringLiteral("9999");
    try {
        DefinePonteiro(Ponteiro::Ampulheta);
        PosicionaFilha(this, PosicaoTwips, PosicaoTwips);
        codigo = QStringLiteral("0001");
        EscopoBanco banco;
        Registros r = banco.consulta(QStringLiteral("SELECT Co_Inscricao, Da_Declaracao, In_Gerado FROM Declar "
                                                    "WHERE Co_Inscricao = ? ORDER BY Da_Declaracao"),
                                     {Inscricao()});
        codigo = QStringLiteral("9999");
        // The marks are rebuilt in the same loop as AddItem, so character i stays the mark of row
        // i; the list must already be empty, as in a new window or after frmRefresh's Clear.
        m_gerados.clear();
        for (; !r.eof(); r.proximo()) {
            // A stored month that is none is listed as stored; no button acts on it.
            const QString referencia = r.texto(1);
            const std::optional<MesDeclaracao> mes = MesDeclaracao::deReferencia(Inscricao(), referencia);
            ui.lstDecl->AddItem(mes ? mes->mesAno() : referencia);
            // A nonzero In_Gerado gives '1'. For example, three months stored as 0, 1, 0 give
            // "010".
            m_gerados += r.inteiro(2) != 0 ? u'1' : u'0';
        }
        DefinePonteiro(Ponteiro::Padrao);
    } catch (const std::exception &e) {
        TrataErro(codigo, e);
    }
}

// The list keeps its taxpayer from then on: the picker may be used for another meanwhile.
void frmEscDec::tomaContribuinteDoSeletor()
{
    // item stays empty when no picker is loaded or none of its rows is selected.
    QString item;
    if (const frmDecCont *picker = RegistroJanelas::SeCarregada<frmDecCont>()) {
        const int i = picker->lstContrib().ListIndex();
        if (i >= 0)
            item = picker->lstContrib().List(i);
    }
    ui.lblInsc->setText(InscricaoDoItem(item));
    ui.lblNome->setText(NomeDoItem(item));
}

void frmEscDec::Form_Load()
{
    // The labels must be set first, because carrega queries by Inscricao().
    tomaContribuinteDoSeletor();
    carrega();
}

void frmEscDec::MostraContribuinteDoSeletor()
{
    // Same order as Form_Load, but frmRefresh empties the list before reloading it.
    tomaContribuinteDoSeletor();
    frmRefresh();
}

void frmEscDec::frmRefresh()
{
    try {
        // Clearing first keeps m_gerados aligned with the rows; lstDecl_Click then sets the bulb
        // and the buttons for whatever is selected after the reload.
        ui.lstDecl->Clear();
        carrega();
        lstDecl_Click();
    } catch (const std::exception &e) {
        ErroPendente::define(e);
        TrataErro("9999");
    }
}

void frmEscDec::lstDecl_Click()
{
    const int i = ui.lstDecl->ListIndex();
    // No month selected has no mark: an unlit bulb, not the mark of a month the list no longer
    // holds as it was (deleted, imported again).
    const bool gerado = i >= 0 && m_gerados.mid(i, 1) == QLatin1String("1");
    ui.imgGerado->setPixmap(
        QPixmap(CaminhoNoPrograma(gerado ? QStringLiteral("bulbon.bmp") : QStringLiteral("bulboff.bmp"))));
    // Called on every click, so the buttons follow the selection.
    habilitaBotoes(i >= 0);
}

ComandoNoSelecionado frmEscDec::comandoNoMes(const MesDeclaracao &mes)
{
    // The month is captured by value, so the stored-declaration lookup runs later against that
    // taxpayer and reference, whatever the list holds by then.
    return ComandoNoSelecionado(this, NomeDeclaracaoSelecionada,
                                [mes] { return DeclaracaoGravada(mes.inscricao, mes.referencia()); });
}

std::optional<MesDeclaracao> frmEscDec::mesPresente()
{
    std::optional<MesDeclaracao> mes = MesSelecionado();
    // A false command means the month is gone; the month is dropped so the caller does nothing.
    if (mes && !comandoNoMes(*mes))
        mes.reset();
    return mes;
}

void frmEscDec::abreMes(bool verifica)
{
    // The entry window never opens without a month to work on.
    if (!acoes().abreDeclaracao)
        return;
    const std::optional<MesDeclaracao> mes = mesPresente();
    if (!mes)
        return;
    // Double-click and Alterar pass true. FacPreenchida runs first, and DeclPreechCerta, which may
    // apply a regime adjustment, runs only if it passed.
    if (verifica && !(FacPreenchida() && DeclPreechCerta()))
        return;
    try {
        PonteiroTemporario ampulheta(Ponteiro::Ampulheta);
        // The list hides only when the entry window reports it opened; mostraListaDeclaracoes
        // shows the list again later.
        if (acoes().abreDeclaracao(*mes, Nome()))
            OcultaFilha(this);
    } catch (const std::exception &e) {
        ErroPendente::define(e);
        TrataErro("9999");
    }
}

void frmEscDec::lstDecl_DblClick() { abreMes(true); }

void frmEscDec::lstDecl_KeyPress(int &KeyAscii)
{
    // Enter (code 13) opens the month without the checks that double-click and Alterar run.
    if (KeyAscii == 13)
        abreMes(false);
}

void frmEscDec::cmdAlterar_Click() { abreMes(true); }

void frmEscDec::cmdIncluir_Click()
{
    // No month is created for a taxpayer another program took: the list gives way to the picker.
    if (!SelecionadoPresente(this, NomeContribuinteSelecionado, [this] { return ContribuinteGravado(Inscricao()); }))
        return;
    try {
        // The registered dialog gets this list's taxpayer; raise and activateWindow bring it to
        // the front if it is already shown.
        auto &dialogo = RegistroJanelas::Janela<frmNovaDecl>();
        dialogo.DefineInscricao(Inscricao(), this);
        dialogo.show();
        dialogo.raise();
        dialogo.activateWindow();
    } catch (const std::exception &e) {
        ErroPendente::define(e);
        TrataErro("9999");
    }
}

void frmEscDec::cmdExcluir_Click()
{
    const std::optional<MesDeclaracao> mes = MesSelecionado();
    if (!mes)
        return;
    try {
        if (MsgBox(QStringLiteral("Declaração: ") + mes->mesAno(), vbYesNo,
                   QStringLiteral("Confirma exclusão de Declaração")) == vbYes) {
            // Never under the entry window that has it open.
            const RegistroDados declaracao = RegistroDados::declaracao(mes->inscricao, mes->referencia());
            // The transaction is not started while an entry window holds this declaration.
            if (RegistroJanelas::EmEdicao(declaracao)) {
                MsgBox(MsgDeclaracaoEmEdicao);
                return;
            }
            PonteiroTemporario ampulheta(Ponteiro::Ampulheta);
            const QVariantList chave{mes->inscricao, mes->referencia()};
            EscopoBanco banco;
            // The three deletes share one transaction, and confirma runs only after all three have
            // succeeded.
            TransacaoBanco transacao(banco);
            // Dependants first: an orphan guide would block its document number everywhere.
            banco.executa(QStringLiteral("DELETE FROM Garantido WHERE Co_Inscricao = ? AND Da_Declaracao = ?"), chave);
            banco.executa(QStringLiteral("DELETE FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ?"), chave);
            banco.executa(QStringLiteral("DELETE FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"), chave);
            transacao.confirma();
            // The notice names this list as its source and carries no new key.
            RegistroJanelas::AvisaMudanca({declaracao, {}, this});
        }
    } catch (const std::exception &e) {
        ErroPendente::define(e);
        // On error the method returns without reloading; after a No answer it still falls through
        // to frmRefresh.
        TrataErro("0001");
        return;
    }
    frmRefresh();
}

void frmEscDec::cmdGerar_Click()
{
    if (!acoes().gerar)
        return;
    // The row index is taken now so the mark can be set for the same row after the action.
    const int item = ui.lstDecl->ListIndex();
    const std::optional<MesDeclaracao> mes = MesSelecionado();
    if (!mes)
        return;
    // The command is declared in the if statement, so it stays alive while gerar runs.
    if (const ComandoNoSelecionado comando = comandoNoMes(*mes); !comando || !acoes().gerar(*mes))
        return;
    // Marked in place, without reloading; the bounds check guards a row that has no mark.
    if (item < m_gerados.size())
        m_gerados[item] = u'1';
    // Redraws the bulb from the updated mark.
    lstDecl_Click();
    DefinePonteiro(Ponteiro::Padrao);
    MsgBox(QStringLiteral("Declaração ") + mes->mesAno() + QStringLiteral(" gerada com sucesso!\n"), vbInformation,
           TituloAviso);
}

void frmEscDec::cmdGIAM_Click()
{
    if (!acoes().giam)
        return;
    const std::optional<MesDeclaracao> mes = MesSelecionado();
    if (!mes)
        return;
    if (const ComandoNoSelecionado comando = comandoNoMes(*mes))
        acoes().giam(*mes, Nome().left(50));
}

void frmEscDec::cmdDARE_Click()
{
    if (!acoes().dare)
        return;
    const std::optional<MesDeclaracao> mes = MesSelecionado();
    if (!mes)
        return;
    if (const ComandoNoSelecionado comando = comandoNoMes(*mes))
        acoes().dare(*mes);
}

void frmEscDec::cmdExportar_Click()
{
    if (!acoes().exportar)
        return;
    const std::optional<MesDeclaracao> mes = MesSelecionado();
    if (!mes)
        return;
    if (const ComandoNoSelecionado comando = comandoNoMes(*mes))
        acoes().exportar(*mes);
}

void frmEscDec::cmdImportar_Click()
{
    // The import and its clean-ups are one command: the windows read the file once, at its end,
    // and the user waits once for another program's lock, told so by the step it refused.
    const RegistroJanelas::AvisosReunidos avisos;
    const EsperaUnicaNaAcao umaEspera;
    // The clean-ups are for what came in: a cancelled or refused import changes nothing.
    if (!acoes().importar || !acoes().importar())
        return;
    // Each clean-up runs only after an import that stored something; the CFOP step is skipped when
    // another program's lock was refused during the first.
    RemoveRegistroBranco();
    if (!umaEspera.recusou())
        SelecionaCfopIncorreto();
}

void frmEscDec::cmdFechar_Click() { RegistroJanelas::Descarrega(this); }

void frmEscDec::Form_Unload()
{
    // The picker stays loaded, hidden, while the list is open; what was saved meanwhile (a
    // taxpayer of the register) is listed when it comes back.
    if (frmDecCont *picker = RegistroJanelas::SeCarregada<frmDecCont>(); picker && !programaFechando()) {
        // The picker is refreshed before it is shown, so taxpayers saved meanwhile appear in it.
        picker->Atualiza();
        MostraFilhaEm(picker, PosicaoTwips, PosicaoTwips);
    }
}

void frmEscDec::dadosMudaram(const MudancaDados &mudanca)
{
    // A rename of this taxpayer updates the label first, so the query below uses the new
    // inscrição.
    if (!mudanca.chaveNova.isEmpty() && mudanca.registro.chave == Inscricao())
        ui.lblInsc->setText(mudanca.chaveNova);
    std::optional<QString> nome;
    try {
        EscopoBanco banco;
        const Registros r = banco.consulta(
            QStringLiteral("SELECT No_contribuinte FROM Contrib WHERE Nu_inscricao_estadual = ?"), {Inscricao()});
        // An empty inscrição counts as missing, and the window then unloads.
        if (!r.eof() && !Inscricao().isEmpty())
            nome = r.texto(0);
    } catch (const std::exception &e) {
        ErroPendente::define(e);
        TrataErro("0001");
        return;
    }
    if (!nome) {
        RegistroJanelas::Descarrega(this);
        return;
    }
    ui.lblNome->setText(nome->left(70));
    // The selection is read before frmRefresh clears the list, then restored.
    const std::optional<MesDeclaracao> mes = MesSelecionado();
    frmRefresh();
    if (mes)
        SelecionaMes(*mes);
}

void frmEscDec::closeEvent(QCloseEvent *evento)
{
    // Form_Unload runs on every accepted close, including closes started by Descarrega.
    Form_Unload();
    evento->accept();
}

bool frmEscDec::ReceitaPermitida()
{
    const std::optional<MesDeclaracao> mes = MesSelecionado();
    // With no month selected, this and the other instance checks answer false, except
    // RecDif_902_908, which answers true.
    return mes && ReceitaPermitida(*mes);
}

bool frmEscDec::FacPreenchida() { return FacPreenchida(Inscricao()); }

bool frmEscDec::TotalHorizCorreta()
{
    const std::optional<MesDeclaracao> mes = MesSelecionado();
    return mes && TotalHorizCorreta(*mes);
}

bool frmEscDec::DeclPreechCerta()
{
    const std::optional<MesDeclaracao> mes = MesSelecionado();
    return mes && DeclPreechCerta(*mes);
}

bool frmEscDec::RecDif_902_908()
{
    const std::optional<MesDeclaracao> mes = MesSelecionado();
    return !mes || RecDif_902_908(*mes);
}

bool frmEscDec::ReceitaPermitida(const MesDeclaracao &mes)
{
    return Segue(VerificacoesDeclaracao::ReceitaPermitida(mes));
}

bool frmEscDec::ReceitaPermitida(const EscopoBanco &banco, const MesDeclaracao &mes)
{
    return Segue(VerificacoesDeclaracao::ReceitaPermitida(banco, mes));
}

bool frmEscDec::FacPreenchida(const QString &inscricao)
{
    return Segue(VerificacoesDeclaracao::FacPreenchida(inscricao));
}

bool frmEscDec::TotalHorizCorreta(const MesDeclaracao &mes)
{
    return Segue(VerificacoesDeclaracao::TotalHorizCorreta(mes));
}

bool frmEscDec::DeclPreechCerta(const MesDeclaracao &mes)
{
    // A failed read stops; the adjustment is applied only after the question is accepted, and the
    // result of applying it is the answer.
    const VerificacoesDeclaracao::AjusteRegime ajuste = VerificacoesDeclaracao::LeAjusteRegime(mes);
    return !ajuste.falha && MostraPergunta(ajuste.pergunta()) &&
           VerificacoesDeclaracao::AplicaAjusteRegime(mes, ajuste);
}

bool frmEscDec::RecDif_902_908(const MesDeclaracao &mes)
{
    // Segue answers true for go on, so the negation makes true mean stop.
    return !SegueSemReceitasIguais(VerificacoesDeclaracao::RecDif_902_908(mes));
}

bool frmEscDec::RecDif_902_908(const EscopoBanco &banco, const MesDeclaracao &mes)
{
    return !SegueSemReceitasIguais(VerificacoesDeclaracao::RecDif_902_908(banco, mes));
}

void InstalaJanelasDeclaracao()
{
    frmEscDec::acoes().abreDeclaracao = [](const MesDeclaracao &mes, const QString &nome) {
        // Opens the month in the registered entry window.
        return RegistroJanelas::Janela<frmDeclaracao>().Abre(mes, nome);
    };
    frmDeclaracao::acoes().mostraListaDeclaracoes = [] {
        if (frmEscDec *lista = RegistroJanelas::SeCarregada<frmEscDec>()) {
            // The month's generated mark may have changed while it was open.
            const std::optional<MesDeclaracao> mes = lista->MesSelecionado();
            // Reloads, then selects the month again so its mark is redrawn.
            lista->frmRefresh();
            if (mes)
                lista->SelecionaMes(*mes);
            MostraFilhaEm(lista, PosicaoTwips, PosicaoTwips);
        }
    };
    frmDecCont::acoes().abreListaDeclaracoes = [] {
        // A list already loaded (hidden) is reloaded for the taxpayer now selected.
        if (frmEscDec *lista = RegistroJanelas::SeCarregada<frmEscDec>()) {
            lista->MostraContribuinteDoSeletor();
            MostraFilhaEm(lista, PosicaoTwips, PosicaoTwips);
            return;
        }
        // A list created here for the first time takes the picker's taxpayer in its constructor.
        MostraFilhaEm(&RegistroJanelas::Janela<frmEscDec>(), PosicaoTwips, PosicaoTwips);
    };
    frmPrincipal::acoes().abreDeclaracao = [] {
        // A picker that is already loaded is shown again rather than obtained anew.
        if (frmDecCont *picker = RegistroJanelas::SeCarregada<frmDecCont>()) {
            MostraFilhaEm(picker, PosicaoTwips, PosicaoTwips);
            return;
        }
        MostraFilhaEm(&RegistroJanelas::Janela<frmDecCont>(), PosicaoTwips, PosicaoTwips);
    };
}
