/*
 * Edits one taxpayer's monthly declaration: six CFOP quadros of entries (A1 to A3) and exits (B1
 * to B3), quadro D's other credits and debits, page C's apuração, and the guides of quadro E. Abre
 * refuses a month that is not stored; Form_Load then reads the declaration row, the combos and the
 * taxpayer, runs the whole totalling, and fills page C and the grids. Edits set booAlterado.
 * Arriving on page C or closing then runs the whole TotalizaDeclaracao, while page C's own boxes,
 * the sums of quadro D and the guides run the page-C-only TotalizaApuracao, and CarregaApuracao
 * shows the result. The grid handlers share intUltimaLinha, intUltimaColuna and strValorAnterior
 * to undo refused text and to put a zero into a cell left empty. m_carregado keeps what each page
 * C box showed when it was loaded.
 */
#include "frmDeclaracao.h"

#include "Ajuda.h"
#include "Banco.h"
#include "BotoesJanela.h"
#include "CamposEntradaDeclaracao.h"
#include "EntradaDeclaracao.h"
#include "Erro.h"
#include "Foco.h"
#include "FiguraPadrao.h"
#include "JanelaFilha.h"
#include "MsgBox.h"
#include "Ponteiro.h"
#include "RegistroJanelas.h"
#include "RotinasCampo.h"
#include "Texto.h"
#include "Totalizacao.h"
#include "TrataErro.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyle>

#include <utility>

frmDeclaracao::Acoes &frmDeclaracao::acoes()
{
    static Acoes a;
    return a;
}

namespace {

// The same position is given to MostraFilhaEm in Abre and to PosicionaFilha in Form_Load, so the
// window is placed alike both times.
constexpr int PosicaoTwips = 100;
// The help context every page C widget is given in ligaPaginaC.
constexpr int ContextoAjudaApuracao = 14;
const QString ValorZero = QStringLiteral("0,00");
const QString MsgDeclaracaoInexistente = QStringLiteral("Declaração não encontrada.");
const QString MsgValorInvalido = QStringLiteral("Valor informado inválido!\nInforme somente valores numéricos.");
const QString MsgColunaRestrita = QStringLiteral("Não é permitido informar valores nesta coluna !");
const QString MsgCampoEmBranco = QStringLiteral("Campo não pode estar em branco.\nSerá atribuído valor 0 (zero).");
const QString MsgDocumento14 = QStringLiteral("O numero do Documento deve conter 14 digitos !");
const QString MsgParcela = QStringLiteral("Informe o numero da parcela !");

const QStringList CamposLinha{QStringLiteral("Co_Operacao"), QStringLiteral("De_Operacao"),
                              QStringLiteral("Tp_Operacao"), QStringLiteral("Va_Camp1"),
                              QStringLiteral("Va_Camp2"),    QStringLiteral("Va_Camp3"),
                              QStringLiteral("Va_Camp4"),    QStringLiteral("Va_Camp5")};
const QStringList ChaveLinha{QStringLiteral("Co_Inscricao"), QStringLiteral("Da_Declaracao"),
                             QStringLiteral("Co_Operacao")};
constexpr int ColunaCodigo = 0;
constexpr int ColunaDescricao = 1;
constexpr int ColunaTipo = 2;
constexpr int PrimeiraColunaValor = 3;
// In quadro D this column is formatted as a general number, has its own rule in TextoCelulaAceito,
// and is the last column that LinhaRestritaQuadroD can block.
constexpr int ColunaReceitaD = 6;

// The largest amount a box takes: fourteen whole digits keep every total within the
// fixed-point range of the totalling.
constexpr int DigitosInteirosMaximos = 14;

bool programaFechando()
{
    // True only while a main window exists and has set booFecha. The declaration list is then not
    // shown again on the way out.
    const frmPrincipal *principal = frmPrincipal::instancia();
    return principal && principal->booFecha;
}

// The error box of the entry window's own traps: number, CR, description.
void MostraErroLocal(const std::exception &e, const QString &operacao)
{
    // Recording the exception as pending is what makes atual() give its number and description.
    // The pointer is set back to the arrow so the box is not shown under an hourglass.
    ErroPendente::define(e);
    const ErroInfo &erro = ErroPendente::atual();
    DefinePonteiro(Ponteiro::Seta);
    MsgBox(QString::number(erro.numero) + QLatin1Char('\r') + erro.descricao, vbOKOnly | vbInformation,
           QStringLiteral("Erro ") + operacao);
}

double NumeroDaCaixa(const QLineEdit *caixa)
{
    // Any text that TextoParaNumero rejects becomes Erro 13. The callers' catch blocks show it,
    // and nothing is written with that value.
    if (const std::optional<double> v = TextoParaNumero(caixa->text()))
        return *v;
    throw Erro(13, QStringLiteral("Tipo incompatível"), QStringLiteral("frmDeclaracao"));
}

// The key filter of the money boxes, with the size limit: the key is discarded when the
// text it would make has more whole digits than an amount may have.
void FiltraValor(int &KeyAscii, QLineEdit *caixa)
{
    // The decimal filter runs first and may zero the key. Backspace only removes characters, so it
    // never needs the size check.
    FiltraTeclaDecimal(KeyAscii, caixa);
    if (KeyAscii == 0 || KeyAscii == TeclaBackspace)
        return;
    QString texto = caixa->text();
    // This builds the text as it would be after the key, with the selection replaced or the
    // character inserted at the cursor. For example, with "12.345.678.901.234,5" and the cursor
    // before the comma, typing 6 gives 15 whole digits, and the key is dropped.
    const int inicio = caixa->hasSelectedText() ? caixa->selectionStart() : caixa->cursorPosition();
    texto.replace(inicio, caixa->selectedText().size(), QChar(KeyAscii));
    // Only the part before the first comma counts, and the thousands points are removed from it
    // before the digits are counted.
    QString inteiros = texto.section(u',', 0, 0);
    inteiros.remove(u'.');
    if (inteiros.size() > DigitosInteirosMaximos)
        KeyAscii = 0;
}

const QColor CorCalculado(0, 255, 255);

// A box the program fills: its background marks it, and its disabled text stays legible.
void PintaCaixa(QLineEdit *caixa, bool calculado)
{
    // The palette starts from the application's palette, so a box painted with calculado false
    // gets the default background back.
    QPalette paleta = QApplication::palette(caixa);
    if (calculado)
        for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            paleta.setColor(grupo, QPalette::Base, CorCalculado);
    // Disabled text takes the active text colour. Otherwise the locked boxes would show their
    // amounts greyed.
    paleta.setColor(QPalette::Disabled, QPalette::Text, paleta.color(QPalette::Active, QPalette::Text));
    caixa->setPalette(paleta);
}

QStringList ItensDe(const CaixaCombinacao *combo)
{
    // The combo's items are copied so that a typed text can be checked against what the combo
    // actually offers.
    QStringList itens;
    for (int i = 0; i < combo->ListCount(); ++i)
        itens << combo->List(i);
    return itens;
}

// Entering a page C amount: its points go while it is edited, and a zero shown is selected,
// so that what the user types replaces it instead of following "0,00" and being cut away.
void EntraValorApuracao(QLineEdit *caixa)
{
    if (!caixa->text().isEmpty())
        caixa->setText(SubstituiTexto(caixa->text(), QStringLiteral("."), QString()));
    if (caixa->text() == ValorZero)
        SelecionaTexto(caixa);
}

} // namespace

frmDeclaracao::frmDeclaracao(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    // The order is A1, A2, A3, B1, B2, B3. gradeDaAba indexes this array by tab number, so it must
    // stay in the tabs' order, and indexes below 3 are entries, which sets their titles and the
    // columns bloqueiaRegime locks. Each quadro's five boxes follow the value columns, box i
    // matching column PrimeiraColunaValor + i.
    m_quadros = {{
        {ui.cmbOperacaoA1,
         {ui.txtVlrContabilA1, ui.txtBaseCalculoA1, ui.txtCreditoIcmsA1, ui.txtIsentasA1, ui.txtOutrasA1},
         ui.cmdAdicionaA1,
         ui.cmdRemoveA1,
         ui.grdEntEst,
         QStringLiteral("A1")},
        {ui.cmbOperacaoA2,
         {ui.txtVlrContabilA2, ui.txtBaseCalculoA2, ui.txtCreditoIcmsA2, ui.txtIsentasA2, ui.txtOutrasA2},
         ui.cmdAdicionaA2,
         ui.cmdRemoveA2,
         ui.grdEntOut,
         QStringLiteral("A2")},
        {ui.cmbOperacaoA3,
         {ui.txtVlrContabilA3, ui.txtBaseCalculoA3, ui.txtCreditoIcmsA3, ui.txtIsentasA3, ui.txtOutrasA3},
         ui.cmdAdicionaA3,
         ui.cmdRemoveA3,
         ui.grdEntExt,
         QStringLiteral("A3")},
        {ui.cmbOperacaoB1,
         {ui.txtVlrContabilB1, ui.txtBaseCalculoB1, ui.txtCreditoIcmsB1, ui.txtIsentasB1, ui.txtOutrasB1},
         ui.cmdAdicionaB1,
         ui.cmdRemoveB1,
         ui.grdSaiEst,
         QStringLiteral("B1")},
        {ui.cmbOperacaoB2,
         {ui.txtVlrContabilB2, ui.txtBaseCalculoB2, ui.txtCreditoIcmsB2, ui.txtIsentasB2, ui.txtOutrasB2},
         ui.cmdAdicionaB2,
         ui.cmdRemoveB2,
         ui.grdSaiOut,
         QStringLiteral("B2")},
        {ui.cmbOperacaoB3,
         {ui.txtVlrContabilB3, ui.txtBaseCalculoB3, ui.txtCreditoIcmsB3, ui.txtIsentasB3, ui.txtOutrasB3},
         ui.cmdAdicionaB3,
         ui.cmdRemoveB3,
         ui.grdSaiExt,
         QStringLiteral("B3")},
    }};
    ui.cmd_Fechar->setIcon(FiguraPadrao(QStyle::SP_DialogCloseButton));
    connect(ui.cmd_Fechar, &QPushButton::clicked, this, &frmDeclaracao::cmd_Fechar_Click);
    connect(ui.optRetSim, &BotaoOpcao::Click, this, &frmDeclaracao::optRetSim_Click);
    connect(ui.optRetNao, &BotaoOpcao::Click, this, &frmDeclaracao::optRetNao_Click);
    connect(ui.mpgPaginas, &ControleAbas::Click, this, &frmDeclaracao::mpgPaginas_Click);
    ligaQuadros();
    ligaPaginaC();
    ligaQuadroE();
    configuraGrades();
    // Esc closes as the close button does; a grid row being changed takes it first to undo.
    DefineBotoesJanela(this, nullptr, ui.cmd_Fechar);
}

void frmDeclaracao::ligaQuadros()
{
    // Each lambda captures q by value, so each button acts on its own quadro.
    for (int q = 0; q < QuadrosCfop; ++q) {
        Quadro &quadro = m_quadros[size_t(q)];
        quadro.adiciona->setIcon(FiguraPadrao(QStyle::SP_ArrowDown));
        quadro.remove->setIcon(FiguraPadrao(QStyle::SP_TrashIcon));
        connect(quadro.adiciona, &QPushButton::clicked, this, [this, q] { cmdAdiciona_Click(q); });
        connect(quadro.remove, &QPushButton::clicked, this, [this, q] { cmdRemove_Click(q); });
        for (CaixaTexto *caixa : quadro.caixas) {
            // Every money box selects its text on focus, drops keys that would go past 14 whole
            // digits, and is shown formatted when focus leaves it.
            connect(caixa, &EntradaTexto::GotFocus, this, [caixa] { SelecionaTexto(caixa); });
            connect(caixa, &EntradaTexto::KeyPress, this, [caixa](int &KeyAscii) { FiltraValor(KeyAscii, caixa); });
            connect(caixa, &EntradaTexto::LostFocus, this, [this, caixa] { caixa->setText(FormataCampoValor(caixa)); });
        }
        // The A and B grids count as edits through AfterUpdate. Quadro D's grid, connected next,
        // refreshes its sums on leaving instead.
        ligaGrade(quadro.grade, false);
    }
    ligaGrade(ui.grdRecAnt, true);
}

void frmDeclaracao::ligaGrade(GradeTabela *grade, bool quadroD)
{
    connect(grade, &GradeTabela::GotFocus, this, [this, grade] { grade_GotFocus(grade); });
    connect(grade, &GradeTabela::Change, this, [this, grade, quadroD] { grade_Change(grade, quadroD); });
    connect(grade, &GradeTabela::RowColChange, this, [this, grade] { grade_RowColChange(grade); });
    connect(grade, &GradeTabela::LostFocus, this, [this, grade, quadroD] { grade_LostFocus(grade, quadroD); });
    connect(grade, &GradeTabela::Error, this,
            [this, grade](int, const QString &, int &Response) { grade_Error(grade, Response); });
    // Quadro D reaches page C through its sums, not through the whole totalling.
    if (!quadroD)
        connect(grade, &GradeTabela::AfterUpdate, this, [this] { booAlterado = true; });
}

void frmDeclaracao::ligaPaginaC()
{
    // These are the editable page C boxes. Leaving one runs TotalizaApuracao, but only when its
    // text differs from what was loaded.
    for (CaixaTexto *caixa : caixasApuracao()) {
        connect(caixa, &EntradaTexto::GotFocus, this, [caixa] { EntraValorApuracao(caixa); });
        connect(caixa, &EntradaTexto::KeyPress, this, [caixa](int &KeyAscii) { FiltraValor(KeyAscii, caixa); });
        connect(caixa, &EntradaTexto::LostFocus, this, [this, caixa] { caixaApuracao_LostFocus(caixa); });
    }
    // The inventory amounts are saved into the declaration row (option 2) when they change. They
    // are not totalled.
    for (CaixaTexto *caixa :
         {ui.txtTributadoInicial, ui.txtNaoTributadoInicial, ui.txtTributadoFinal, ui.txtNaoTributadoFinal}) {
        connect(caixa, &EntradaTexto::GotFocus, this, [caixa] { EntraValorApuracao(caixa); });
        connect(caixa, &EntradaTexto::KeyPress, this, [caixa](int &KeyAscii) { FiltraValor(KeyAscii, caixa); });
        connect(caixa, &EntradaTexto::LostFocus, this, [this, caixa] { caixaInventario_LostFocus(caixa); });
    }
    for (MaskEdBox *caixa : {ui.mskDtInventarioInicial, ui.mskDtInventarioFinal}) {
        // A date box takes at most 10 characters, and the space key is refused.
        caixa->setMaxLength(10);
        connect(caixa, &EntradaTexto::KeyPress, this, [](int &KeyAscii) {
            if (KeyAscii == ' ')
                KeyAscii = 0;
        });
        // Any change to a date marks the declaration changed, and leaving the box then saves it.
        connect(caixa, &EntradaTexto::Change, this, [this] { booAlterado = true; });
        connect(caixa, &EntradaTexto::LostFocus, this, [this, caixa] { dataInventario_LostFocus(caixa); });
    }
    connect(ui.cboReceita, &CaixaCombinacao::Click, this, &frmDeclaracao::cboReceita_Click);
    // These are the boxes the totalling fills. They are painted in the computed colour.
    for (CaixaTexto *caixa : {ui.txtCredPeri, ui.txtCredOutr, ui.txtCredFiscal, ui.txtCredTota, ui.txtDebiPeri,
                              ui.txtDebiOutr, ui.txtDebiTota, ui.txtSaldCred, ui.txtSaldDeve, ui.txtICMS})
        PintaCaixa(caixa, true);
    // The value of quadro E only gets the legible disabled text, not the computed colour.
    PintaCaixa(ui.txt_VlrLancadoGar, false);
    // Every widget of page C and the page itself share one help context.
    for (QWidget *w : ui.pagC->findChildren<QWidget *>())
        DefineContextoAjuda(w, ContextoAjudaApuracao);
    DefineContextoAjuda(ui.pagC, ContextoAjudaApuracao);
}

void frmDeclaracao::ligaQuadroE()
{
    ui.cmdAdicionaE->setIcon(FiguraPadrao(QStyle::SP_ArrowDown));
    ui.cmdRemoveE->setIcon(FiguraPadrao(QStyle::SP_TrashIcon));
    connect(ui.cmdAdicionaE, &QPushButton::clicked, this, &frmDeclaracao::cmdAdicionaE_Click);
    connect(ui.cmdRemoveE, &QPushButton::clicked, this, &frmDeclaracao::cmdRemoveE_Click);
    connect(ui.txt_NuDocumento, &EntradaTexto::GotFocus, this, [this] { SelecionaTexto(ui.txt_NuDocumento); });
    connect(ui.txt_VlrDocumento, &EntradaTexto::GotFocus, this, [this] { SelecionaTexto(ui.txt_VlrDocumento); });
    connect(ui.txt_NuDocumento, &EntradaTexto::KeyPress, this,
            [this](int &KeyAscii) { FiltraTeclaNumerica(KeyAscii, ui.txt_NuDocumento); });
    connect(ui.txt_NuParcela, &EntradaTexto::KeyPress, this,
            [this](int &KeyAscii) { FiltraTeclaNumerica(KeyAscii, ui.txt_NuParcela); });
    connect(ui.txt_VlrDocumento, &EntradaTexto::KeyPress, this,
            [this](int &KeyAscii) { FiltraValor(KeyAscii, ui.txt_VlrDocumento); });
    connect(ui.txt_NuDocumento, &EntradaTexto::LostFocus, this, &frmDeclaracao::txt_NuDocumento_LostFocus);
    connect(ui.txt_NuParcela, &EntradaTexto::LostFocus, this, &frmDeclaracao::txt_NuParcela_LostFocus);
    connect(ui.txt_VlrDocumento, &EntradaTexto::LostFocus, this,
            [this] { ui.txt_VlrDocumento->setText(FormataCampoValor(ui.txt_VlrDocumento)); });
}

void frmDeclaracao::configuraGrades()
{
    // Shared by the six quadro grids and quadro D. Rows come from DeclCamp keyed by registration,
    // declaration date and operation code. Rows cannot be added or deleted, the code, description
    // and type columns are locked, and an empty value column is read as zero.
    auto colunasValor = [](GradeTabela *grade) {
        grade->defineTabela(QStringLiteral("DeclCamp"), ChaveLinha, CamposLinha);
        grade->permiteIncluir(false);
        grade->permiteExcluir(false);
        for (int c = ColunaCodigo; c < PrimeiraColunaValor; ++c)
            grade->defineBloqueada(c, true);
        for (int c = PrimeiraColunaValor; c < CamposLinha.size(); ++c) {
            grade->defineFormato(c, ModeloGrade::Formato::Padrao);
            grade->defineVazioZero(c, true);
        }
        grade->setSelectionMode(QAbstractItemView::SingleSelection);
        grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 8);
    };
    for (int q = 0; q < QuadrosCfop; ++q) {
        GradeTabela *grade = m_quadros[size_t(q)].grade;
        colunasValor(grade);
        // The third value column is titled Crédito for the entries (q below 3) and Débito for the
        // exits.
        const QStringList titulos{
            QStringLiteral("Operação"),     QStringLiteral("Operação"),
            QStringLiteral("TP_Operacao"),  QStringLiteral("Vlr. Contábil  "),
            QStringLiteral("Base Cálculo"), q < 3 ? QStringLiteral("Crédito ICMS") : QStringLiteral("Débito ICMS"),
            QStringLiteral("Isentas    "),  QStringLiteral("Outras     ")};
        for (int c = 0; c < titulos.size(); ++c)
            grade->defineTitulo(c, titulos.at(c));
    }
    colunasValor(ui.grdRecAnt);
    // The value columns' titles are the ones a message names them by.
    const QStringList titulosD =
        QStringList{QStringLiteral("Cód."), QStringLiteral("Descrição"), QStringLiteral("TP_Operacao")} +
        TitulosValoresQuadroD() + QStringList{QString()};
    for (int c = 0; c < titulosD.size(); ++c)
        ui.grdRecAnt->defineTitulo(c, titulosD.at(c));
    ui.grdRecAnt->defineFormato(ColunaReceitaD, ModeloGrade::Formato::NumeroGeral);

    GradeTabela *g = ui.grdGarantido;
    QStringList colunasE, titulosE;
    for (const auto &[coluna, titulo] : ColunasGuias()) {
        colunasE << coluna;
        titulosE << titulo;
    }
    // Guides are keyed by registration, date, guide number and parcel. cmdRemoveE_Click reads the
    // number and the parcel from columns 1 and 2.
    g->defineTabela(QStringLiteral("Garantido"),
                    {QStringLiteral("Co_Inscricao"), QStringLiteral("Da_Declaracao"),
                     QStringLiteral("Nu_Guia_Lancamento"), QStringLiteral("Nu_Parcela")},
                    colunasE);
    g->permiteIncluir(false);
    g->permiteExcluir(false);
    // Guides change only through the buttons.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < titulosE.size(); ++c)
        g->defineTitulo(c, titulosE.at(c));
    g->defineFormato(4, ModeloGrade::Formato::Padrao);
}

void frmDeclaracao::carregaGrades()
{
    // Every column is first set to the given width, then the description stretches. The code and
    // type columns are hidden, although cmdRemove_Click still reads the code from its hidden
    // column.
    auto dimensiona = [](GradeTabela *grade, int larguraValor) {
        QHeaderView *h = grade->horizontalHeader();
        for (int c = 0; c < h->count(); ++c)
            h->resizeSection(c, larguraValor);
        h->setSectionResizeMode(ColunaDescricao, QHeaderView::Stretch);
        grade->setColumnHidden(ColunaCodigo, true);
        grade->setColumnHidden(ColunaTipo, true);
    };
    for (int q = 0; q < QuadrosCfop; ++q) {
        GradeTabela *grade = m_quadros[size_t(q)].grade;
        // The query is rebuilt on each load for the current registration and month.
        const Consulta c = ConsultaQuadro(q, Inscricao(), Referencia());
        grade->defineConsulta(c.sql, c.valores);
        grade->Refresh();
        dimensiona(grade, 118);
    }
    const Consulta d = ConsultaQuadroD(Inscricao(), Referencia());
    ui.grdRecAnt->defineConsulta(d.sql, d.valores);
    ui.grdRecAnt->Refresh();
    dimensiona(ui.grdRecAnt, 118);
    // Column 7 is the untitled last column of quadro D.
    ui.grdRecAnt->setColumnHidden(7, true);
    const Consulta e = ConsultaGarantido(Inscricao(), Referencia());
    ui.grdGarantido->defineConsulta(e.sql, e.valores);
    ui.grdGarantido->Refresh();
    QHeaderView *h = ui.grdGarantido->horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Stretch);
}

bool frmDeclaracao::Abre(const MesDeclaracao &mes, const QString &nome)
{
    ui.lblInsc->setText(mes.inscricao);
    ui.lblNome->setText(nome.left(70));
    ui.lblDecl->setText(mes.mesAno());
    ui.lblRef->setText(mes.referencia());
    // Never without a declaration to work on: every add would write lines of no month.
    bool existe = false;
    try {
        // A failed check is reported with "0001" and leaves existe false, so the window then
        // closes as if the month were missing.
        existe = DeclaracaoGravada(Inscricao(), Referencia());
    } catch (const std::exception &e) {
        ErroPendente::define(e);
        TrataErro("0001");
    }
    if (!existe) {
        MsgBox(MsgDeclaracaoInexistente, vbOKOnly | vbExclamation, TituloAtencao);
        // Nothing of a month that is not there is written on the way out.
        ControleSaida::instancia().descarta(this);
        RegistroJanelas::Descarrega(this);
        // false tells the caller that nothing was opened and that this window is unloading.
        return false;
    }
    MostraFilhaEm(this, PosicaoTwips, PosicaoTwips);
    {
        // The load lets the messages run, for the other windows: this one is drawn once, whole,
        // not at each of those passes half filled.
        setUpdatesEnabled(false);
        // Form_Load processes events, and the window can be destroyed meanwhile. The guard
        // re-enables drawing only while the window still exists.
        const QPointer<frmDeclaracao> janela(this);
        const auto redesenha = qScopeGuard([janela] {
            if (janela)
                janela->setUpdatesEnabled(true);
        });
        Form_Load();
    }
    return true;
}

void frmDeclaracao::Form_Load()
{
    // While this flag is set, mpgPaginas_Click does nothing, so the tab set below saves and totals
    // nothing. The flag is cleared at the end even after an error, because the catch does not
    // rethrow.
    m_carregando = true;
    // Every failure of the load is reported with "9999".
    QString codigo = QStringLiteral("9999");
    try {
        PosicionaFilha(this, PosicaoTwips, PosicaoTwips);
        // The other windows are drawn before the load's reads, never between them: what a pass
        // of the loop dispatched would run in the middle of the load.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ui.mpgPaginas->setTab(AbaA1);
        // One connection for the whole load: every read below shares it.
        EscopoBanco carga;

        QString receita;
        {
            EscopoBanco banco;
            Registros r = banco.consulta(QStringLiteral("SELECT In_Retificadora, Co_Receita FROM Declar "
                                                        "WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                                         {Inscricao(), Referencia()});
            // Without a declaration row the revenue stays empty and the rectifying option is left
            // as it is.
            if (!r.eof()) {
                receita = r.texto(1);
                // Only "S" marks the declaration as rectifying.
                if (r.texto(0) == QLatin1String("S"))
                    ui.optRetSim->setValue(true);
            }
        }
        carregaCombos();

        // strRegimePagamento must be read before bloqueiaRegime and estadoSaldoAnterior use it.
        leContribuinte();
        bloqueiaRegime();

        // Its result is not checked: TotalizaDeclaracao reports its own failure, and the page is
        // loaded either way.
        TotalizaDeclaracao(Inscricao(), Referencia());
        booAlterado = false;
        CarregaApuracao();
        // This is cleared again because CarregaApuracao writes the date boxes, whose Change
        // handler sets booAlterado.
        booAlterado = false;
        carregaGrades();

        ui.cboReceita->Clear();
        int selecionado = -1;
        {
            const Consulta c = ConsultaReceitasPermitidas(Inscricao());
            EscopoBanco banco;
            // Column 1 is shown and column 0 is compared with the stored revenue code. The last
            // match found is the one selected.
            for (Registros r = banco.consulta(c.sql, c.valores); !r.eof(); r.proximo()) {
                ui.cboReceita->AddItem(r.texto(1));
                if (r.texto(0) == receita)
                    selecionado = ui.cboReceita->ListCount() - 1;
            }
        }
        if (selecionado >= 0)
            ui.cboReceita->setListIndex(selecionado); // its Click writes the declaration row

        estadoSaldoAnterior();
        // The reference is compared as a number in AAAAMM form: "200408" disables quadro E and
        // "200409" enables it.
        ui.fr_Garantido->setEnabled(Referencia().toInt() >= 200409);
        QString soma = NumeroParaTexto(SomaGuias(Inscricao(), Referencia()));
        ui.txt_VlrLancadoGar->setText(FormataValor(soma));
    } catch (const std::exception &e) {
        ErroPendente::define(e);
        TrataErro(codigo);
    }
    m_carregando = false;
}

void frmDeclaracao::leContribuinte()
{
    EscopoBanco banco;
    Registros r = banco.consulta(QStringLiteral("SELECT Co_regime_pagam, Da_Inicio_Ativ, No_contribuinte FROM CONTRIB "
                                                "WHERE Nu_inscricao_estadual = ?"),
                                 {Inscricao()});
    // When the taxpayer has no row, the regime and the start of activity keep their earlier
    // values.
    if (!r.eof()) {
        strRegimePagamento = r.texto(0);
        strInicioAtiv = r.texto(1);
        ui.lblNome->setText(r.texto(2).left(70));
    }
}

std::optional<RegistroDados> frmDeclaracao::registroEditado() const
{
    // With no registration loaded yet, there is no record to follow.
    if (Inscricao().isEmpty())
        return std::nullopt;
    return RegistroDados::declaracao(Inscricao(), Referencia());
}

bool frmDeclaracao::registroPresente() const { return DeclaracaoGravada(Inscricao(), Referencia()); }

void frmDeclaracao::dadosMudaram(const MudancaDados &)
{
    try {
        // When the declaration has gone from the file, the window closes. Otherwise the taxpayer
        // is read again and the regime locks and the previous balance are reapplied; the grids are
        // not reloaded.
        if (!registroPresente()) {
            RegistroJanelas::FechaSemRegistro(this);
            return;
        }
        leContribuinte();
        bloqueiaRegime();
        estadoSaldoAnterior();
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

void frmDeclaracao::carregaCombos()
{
    for (int q = 0; q < QuadrosCfop; ++q) {
        CaixaCombinacao *combo = m_quadros[size_t(q)].combo;
        combo->Clear();
        const Consulta c = ConsultaOperacoesQuadro(q, Referencia());
        Carrega_ComboBox(combo, c.sql, c.valores);
        // No operation is preselected, so Add does nothing until the user picks or types one.
        combo->setListIndex(-1);
    }
    ui.cmbReceitaE->Clear();
    // Some months offer no guide revenues, and the combo then stays empty.
    if (const std::optional<Consulta> c = ConsultaReceitasGarantido(Referencia()))
        Carrega_ComboBox(ui.cmbReceitaE, c->sql, c->valores);
    ui.cmbReceitaE->setListIndex(-1);
}

void frmDeclaracao::bloqueiaRegime()
{
    const bool bloqueia = RegimeSemCredito(strRegimePagamento);
    for (int q = 0; q < QuadrosCfop; ++q) {
        const Quadro &quadro = m_quadros[size_t(q)];
        // Entries: base and credit; exits: the exempt amounts.
        const QList<int> colunas = q < 3 ? QList<int>{4, 5} : QList<int>{6};
        for (int c : colunas) {
            quadro.grade->defineBloqueada(c, bloqueia);
            quadro.caixas[size_t(c - PrimeiraColunaValor)]->setEnabled(!bloqueia);
        }
    }
}

void frmDeclaracao::estadoSaldoAnterior()
{
    bool bloqueia = RegimeSemCredito(strRegimePagamento);
    if (!bloqueia) {
        // The balance comes from the month before through the totalling, when there is one.
        EscopoBanco banco;
        // The previous balance is locked and shown as computed when the regime has no credit, or
        // when a declaration of the month before exists, since the totalling fills it then. For
        // reference 202401 the month looked up is 202312.
        bloqueia =
            banco
                .consulta(QStringLiteral("SELECT COUNT(*) FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                          {Inscricao(), MesAnterior(Referencia())})
                .inteiro(0) > 0;
    }
    PintaCaixa(ui.txtCredAnte, bloqueia);
    ui.txtCredAnte->setEnabled(!bloqueia);
}

bool frmDeclaracao::saindo() const
{
    // True while focus is on the close button or the exit control is closing this window. Callers
    // use it to skip checks that would hold the user in a box.
    return QApplication::focusWidget() == ui.cmd_Fechar || ControleSaida::instancia().fechando(this);
}

void frmDeclaracao::cmd_Fechar_Click() { RegistroJanelas::Descarrega(this); }

void frmDeclaracao::closeEvent(QCloseEvent *evento)
{
    // A month no longer in the file: nothing of it is written.
    if (ControleSaida::instancia().descartada(this)) {
        if (!programaFechando() && acoes().mostraListaDeclaracoes)
            acoes().mostraListaDeclaracoes();
    } else {
        Form_Unload();
    }
    evento->accept();
}

void frmDeclaracao::gravaGrades()
{
    // Each grid's pending row is written. The results are not checked here.
    for (const Quadro &q : m_quadros)
        q.grade->GravaLinha();
    ui.grdRecAnt->GravaLinha();
}

void frmDeclaracao::Form_Unload()
{
    // A value still in a cell is written, and counted, before the closing totalling.
    gravaGrades();
    // Each inventory box goes through its leave handler, so a change not yet saved is written
    // before the totalling.
    for (CaixaTexto *caixa :
         {ui.txtTributadoInicial, ui.txtTributadoFinal, ui.txtNaoTributadoInicial, ui.txtNaoTributadoFinal})
        caixaInventario_LostFocus(caixa);
    if (booAlterado) {
        TotalizaDeclaracao(Inscricao(), Referencia());
        booAlterado = false;
    }
    if (!programaFechando() && acoes().mostraListaDeclaracoes)
        acoes().mostraListaDeclaracoes();
}

void frmDeclaracao::optRetSim_Click()
{
    try {
        // Writes the rectifying flag straight away. A failure is reported through
        // TrataFalhaGravacao with the record's name.
        GravaRetificadora(Inscricao(), Referencia(), true);
    } catch (const std::exception &e) {
        TrataFalhaGravacao(this, e, nomeRegistro());
    }
}

void frmDeclaracao::optRetNao_Click()
{
    try {
        GravaRetificadora(Inscricao(), Referencia(), false);
    } catch (const std::exception &e) {
        TrataFalhaGravacao(this, e, nomeRegistro());
    }
}

GradeTabela *frmDeclaracao::gradeDaAba(int aba) const
{
    // The CFOP tabs map to m_quadros by their index, the D tab maps to quadro D's grid, and any
    // other tab gives null, so there is no row to store.
    if (aba >= AbaA1 && aba <= AbaB3)
        return m_quadros[size_t(aba)].grade;
    return aba == AbaD ? ui.grdRecAnt : nullptr;
}

void frmDeclaracao::mpgPaginas_Click(int PreviousTab)
{
    // During Form_Load the tab is set to A1; that switch must not save or total anything.
    if (m_carregando)
        return;
    try {
        if (GradeTabela *grade = gradeDaAba(PreviousTab)) {
            // What was typed on the page left counts before anything is totalled; a row refused
            // (reported) stays to be stored, and nothing is totalled without it. The month went
            // from the file with the row: the window is on its way out.
            if (!grade->GravaLinha() || ControleSaida::instancia().descartada(this))
                return;
            // A cell left empty on the page being left becomes zero.
            regraVazio(grade);
        }
        // The whole totalling runs only on arriving at page C with changes pending, and page C is
        // then shown again from the file.
        if (ui.mpgPaginas->Tab() == AbaC && booAlterado) {
            TotalizaDeclaracao(Inscricao(), Referencia());
            booAlterado = false;
            CarregaApuracao();
        }
        // Leaving quadro E totals the guides into the fiscal credit. Leaving quadro D sums the
        // other credits and the other debits, and each sum saves and totals page C.
        if (PreviousTab == AbaE)
            TotalizaGarantido();
        if (PreviousTab == AbaD) {
            TotalizaOutrosCreditos();
            TotalizaOutrosDebitos();
        }
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
    // The undo and empty-cell state is reset for the next page, with "0" as the value to restore.
    intUltimaLinha = -1;
    intUltimaColuna = -1;
    strValorAnterior = QStringLiteral("0");
}

// Quadros A and B.

QString frmDeclaracao::FormataCampoValor(QLineEdit *caixa)
{
    // Shown as the amount stored, which keeps no zero typed before it.
    QString texto = RetiraZerosEsquerda(caixa->text());
    // "00012,5" loses its leading zeros before FormataValor. A box left empty shows "0,00".
    if (texto.isEmpty())
        return ValorZero;
    return FormataValor(texto);
}

void frmDeclaracao::Zera_TextBox()
{
    // Only the boxes of quadros A and B are cleared. Page C and quadro E are left as they are.
    for (const Quadro &q : m_quadros)
        for (CaixaTexto *caixa : q.caixas)
            caixa->setText(ValorZero);
}

void frmDeclaracao::cmdAdiciona_Click(int quadro)
{
    const Quadro &q = m_quadros[size_t(quadro)];
    try {
        const QString texto = q.combo->Text();
        // With no operation chosen or typed, nothing happens.
        if (texto.isEmpty())
            return;
        // Only a line the quadro offers: a typed code of another quadro, an old or a fixed
        // code would be stored where no grid shows it.
        const QString codigo = CodigoDoItem(texto);
        if (!CodigoDaLista(texto, ItensDe(q.combo))) {
            MsgBox(MsgOperacaoForaDaLista, vbOKOnly | vbExclamation, TituloAtencao);
            return;
        }
        // Box i gives value i. A box that is not a number throws Erro 13 to the outer catch before
        // anything is written.
        ValoresLinha5 valores{};
        for (size_t i = 0; i < valores.size(); ++i)
            valores[i] = NumeroDaCaixa(q.caixas[i]);

        // incluida false without falhou means the line already existed. The grid is refreshed in
        // every case.
        bool incluida = false;
        bool falhou = false;
        try {
            // The pointer is the hourglass during the write and the arrow afterwards.
            PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
            incluida = IncluiLinhaCfop(Inscricao(), Referencia(), codigo, valores);
            if (incluida) {
                booAlterado = true;
                // The boxes are cleared only after a successful add, so rejected values stay to be
                // corrected.
                Zera_TextBox();
            }
        } catch (const std::exception &e) {
            falhou = true;
            MostraErroLocal(e, QStringLiteral("SalvaOperacao"));
        }
        q.grade->Refresh();
        // The line already there keeps its values, and the typed ones stay to be corrected.
        if (!incluida && !falhou)
            MsgBox(MsgOperacaoJaIncluida, vbOKOnly | vbInformation, TituloAtencaoExclamacao);
    } catch (const std::exception &e) {
        MostraErroLocal(e, QStringLiteral("cmdAdiciona") + q.nome);
    }
}

void frmDeclaracao::cmdRemove_Click(int quadro)
{
    const Quadro &q = m_quadros[size_t(quadro)];
    try {
        // With no row selected, Remove does nothing.
        if (q.grade->Row() < 0)
            return;
        try {
            PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
            // The operation code comes from the hidden code column of the current row.
            ExcluiLinhaCfop(Inscricao(), Referencia(), q.grade->Text(ColunaCodigo));
            booAlterado = true;
        } catch (const std::exception &e) {
            MostraErroLocal(e, QStringLiteral("SalvaOperacao"));
        }
        q.grade->Refresh();
    } catch (const std::exception &e) {
        MostraErroLocal(e, QStringLiteral("cmdRemove") + q.nome);
    }
}

// The value grids.

void frmDeclaracao::grade_GotFocus(GradeTabela *grade)
{
    // The cell focus arrived on becomes the one that regraVazio checks later.
    intUltimaLinha = grade->Row();
    intUltimaColuna = grade->Col();
}

bool frmDeclaracao::regraVazio(GradeTabela *grade)
{
    // A row that is not set (-1) or past the grid's end counts as nothing done.
    if (intUltimaLinha < 0 || intUltimaLinha >= grade->RowCount())
        return false;
    strValorCelula = grade->CellText(intUltimaLinha, intUltimaColuna);
    if (!strValorCelula.isEmpty())
        return false;
    const int linha = grade->Row();
    const int coluna = grade->Col();
    // setText writes at the current cell, so the grid moves to the empty cell, writes "0", and
    // moves back to where the user was.
    grade->setRow(intUltimaLinha);
    grade->setCol(intUltimaColuna);
    grade->setText(intUltimaColuna, QStringLiteral("0"));
    grade->setRow(linha);
    grade->setCol(coluna);
    return true;
}

void frmDeclaracao::grade_Change(GradeTabela *grade, bool quadroD)
{
    const int coluna = grade->Col();
    const QString texto = grade->EditText();
    // The grid shows these boxes once the editor's key has returned.
    if (!TextoCelulaAceito(texto, quadroD && coluna == ColunaReceitaD)) {
        MsgBox(MsgValorInvalido, vbOKOnly, TituloAtencao);
        grade->setEditText(strValorAnterior);
    }
    strValorAnterior = grade->EditText();
    // In quadro D, the three value columns from 4 up to the receita column are cleared on
    // restricted lines, even after valid text.
    if (quadroD && coluna >= 4 && coluna <= ColunaReceitaD && LinhaRestritaQuadroD(grade->Text(ColunaCodigo))) {
        MsgBox(MsgColunaRestrita, vbOKOnly | vbExclamation, TituloAtencao);
        grade->setEditText(QString());
    }
}

void frmDeclaracao::grade_RowColChange(GradeTabela *grade)
{
    // The cell being left is checked for emptiness before the new position is recorded.
    strValorAnterior = grade->EditText();
    regraVazio(grade);
    intUltimaLinha = grade->Row();
    intUltimaColuna = grade->Col();
}

void frmDeclaracao::grade_LostFocus(GradeTabela *grade, bool quadroD)
{
    regraVazio(grade);
    if (!quadroD)
        return;
    // The sums read the data file: the row typed in goes there first; a row refused (reported)
    // stays to be stored, and the sums wait for it.
    if (!grade->GravaLinha() || ControleSaida::instancia().descartada(this))
        return;
    // Credits are summed before debits, and each sum saves page C and totals it.
    TotalizaOutrosCreditos();
    TotalizaOutrosDebitos();
}

void frmDeclaracao::grade_Error(GradeTabela *grade, int &Response)
{
    // Response 0 silences the grid's own error. A blank cell becomes 0, and the user is told.
    if (regraVazio(grade)) {
        Response = 0;
        MsgBox(MsgCampoEmBranco, vbOKOnly, TituloAtencao);
    }
}

// Page C.

void frmDeclaracao::CarregaApuracao()
{
    // Slot c is value column c of the line (Va_Camp1 at 0). Null slots are columns this page does
    // not show, and T032 shows only its first.
    const std::array<std::pair<QString, std::array<CaixaTexto *, 5>>, 4> caixas{{
        {QStringLiteral("T029"), {ui.txtCredPeri, ui.txtCredOutr, ui.txtDebiEsto, ui.txtCredAnte, ui.txtCredTota}},
        {QStringLiteral("T030"), {ui.txtDebiPeri, ui.txtDebiOutr, ui.txtCredEsto, ui.txtDebiTota, ui.txtSaldCred}},
        {QStringLiteral("T031"), {ui.txtSaldDeve, ui.txtDeducoes, ui.txtInceFisc, ui.txtICMS, nullptr}},
        {QStringLiteral("T032"), {ui.txtCredFiscal, nullptr, nullptr, nullptr, nullptr}},
    }};
    QString codigo = QStringLiteral("0001");
    try {
        // LeApuracao can change codigo, so a failure is reported with the code of the step that
        // failed.
        const DadosApuracao d = LeApuracao(Inscricao(), Referencia(), codigo);
        for (const auto &[linha, caixasLinha] : caixas) {
            // A line not in the file holds nothing: its boxes show zero, as the totals take it.
            const auto it = d.linhas.find(linha);
            for (size_t c = 0; c < caixasLinha.size(); ++c) {
                if (!caixasLinha[c])
                    continue;
                QString texto = NumeroParaTexto(it == d.linhas.end() ? 0.0 : it->second[c]);
                caixasLinha[c]->setText(FormataValor(texto));
                // Only the editable boxes keep a loaded value. Their leave handlers compare
                // against it to decide whether to total.
                if (caixasApuracao().contains(caixasLinha[c]))
                    m_carregado[caixasLinha[c]] = caixasLinha[c]->text();
            }
        }
        ui.mskDtInventarioFinal->setText(DataArmazenadaParaTexto(d.dtInventarioFinal, DataVazia));
        ui.mskDtInventarioInicial->setText(DataArmazenadaParaTexto(d.dtInventarioInicial, DataVazia));
        const std::pair<CaixaTexto *, QString> inventario[] = {
            {ui.txtTributadoFinal, d.vlTributadoFinal},
            {ui.txtNaoTributadoFinal, d.vlNaoTributadoFinal},
            {ui.txtTributadoInicial, d.vlTributadoInicial},
            {ui.txtNaoTributadoInicial, d.vlNaoTributadoInicial},
        };
        for (const auto &[caixa, armazenado] : inventario) {
            // When TextoInventario gives nothing, the box keeps its text and its loaded value
            // stays unchanged.
            if (const std::optional<QString> texto = TextoInventario(armazenado)) {
                caixa->setText(*texto);
                m_carregado[caixa] = *texto;
            }
        }
    } catch (const std::exception &e) {
        // The month taken from the file meanwhile: told once, as a record gone, and the window goes.
        if (SemRegistroAtual(e)) {
            ControleSaida::instancia().registroSumido(this, NomeLinha);
            return;
        }
        ErroPendente::define(e);
        TrataErro(codigo);
    }
}

QList<CaixaTexto *> frmDeclaracao::caixasApuracao() const
{
    // The boxes painted as computed are left out, so leaving them never totals.
    return {ui.txtCredOutr, ui.txtDebiEsto, ui.txtCredAnte, ui.txtCredFiscal,
            ui.txtDebiOutr, ui.txtCredEsto, ui.txtDeducoes, ui.txtInceFisc};
}

std::optional<QString> frmDeclaracao::dataParaGravar(const MaskEdBox *caixa) const
{
    // A date refused on leaving its box is never stored.
    const std::optional<QString> data = DataInventarioParaGravar(caixa->text());
    // The date is compared as text with the start of activity, so both must be in the same stored
    // form. An empty date is kept as it is.
    if (data && !data->trimmed().isEmpty() && !strInicioAtiv.isEmpty() && *data < strInicioAtiv)
        return std::nullopt;
    return data;
}

// Option 1 writes the page C lines, option 2 the declaration row (inventory dates and amounts,
// revenue), and option 3 both. The keys are value columns counted from 1: T029 column 2 is the box
// CarregaApuracao shows in slot 1. The computed columns are not written, except T029's total.
void frmDeclaracao::gravaApuracao(int intOpcao)
{
    GravacaoApuracao g;
    if (intOpcao == 1 || intOpcao == 3) {
        g.linhas[QStringLiteral("T029")] = {{2, NumeroDaCaixa(ui.txtCredOutr)},
                                            {3, NumeroDaCaixa(ui.txtDebiEsto)},
                                            {4, NumeroDaCaixa(ui.txtCredAnte)},
                                            {5, NumeroDaCaixa(ui.txtCredTota)}};
        g.linhas[QStringLiteral("T030")] = {{2, NumeroDaCaixa(ui.txtDebiOutr)}, {3, NumeroDaCaixa(ui.txtCredEsto)}};
        g.linhas[QStringLiteral("T031")] = {{2, NumeroDaCaixa(ui.txtDeducoes)}, {3, NumeroDaCaixa(ui.txtInceFisc)}};
        g.linhas[QStringLiteral("T032")] = {{1, NumeroDaCaixa(ui.txtCredFiscal)}};
    }
    if (intOpcao == 2 || intOpcao == 3) {
        GravacaoApuracao::Declar d;
        d.dtFinal = dataParaGravar(ui.mskDtInventarioFinal);
        d.dtInicial = dataParaGravar(ui.mskDtInventarioInicial);
        d.tributadoFinal = InventarioParaGravar(ui.txtTributadoFinal->text());
        d.naoTributadoFinal = InventarioParaGravar(ui.txtNaoTributadoFinal->text());
        d.tributadoInicial = InventarioParaGravar(ui.txtTributadoInicial->text());
        d.naoTributadoInicial = InventarioParaGravar(ui.txtNaoTributadoInicial->text());
        const int i = ui.cboReceita->ListIndex();
        // The first four characters of the chosen revenue item are stored as its code. With no
        // choice, the code is empty.
        d.receita = i < 0 ? QString() : ui.cboReceita->List(i).left(4);
        g.declar = d;
    }
    try {
        // A false answer, or a missing-record error, only sets the flag, and the user is told
        // afterwards by avisaLinhaSumida. Any other error goes up to the caller.
        if (!GravaApuracao(Inscricao(), Referencia(), g))
            m_linhaSumida = true;
    } catch (const std::exception &e) {
        if (!SemRegistroAtual(e))
            throw;
        m_linhaSumida = true;
    }
}

bool frmDeclaracao::SalvaApuracao(int intOpcao)
{
    bool salvou = true;
    try {
        // Errors are reported with "0001" and the answer is false. The missing-line notice runs
        // whether the save succeeded or not.
        gravaApuracao(intOpcao);
    } catch (const std::exception &e) {
        ErroPendente::define(e);
        TrataErro("0001");
        salvou = false;
    }
    avisaLinhaSumida();
    return salvou;
}

void frmDeclaracao::avisaLinhaSumida()
{
    // exchange reads the flag and clears it, so each missing line is told once.
    if (!std::exchange(m_linhaSumida, false))
        return;
    // Told once: the page then shows the file's rows, so nothing is left to store again.
    if (!ControleSaida::instancia().registroSumido(this, NomeLinha))
        CarregaApuracao();
}

void frmDeclaracao::TotalizaApuracao()
{
    DefinePonteiro(Ponteiro::Ampulheta);
    QString codigo = QStringLiteral("9999");
    // A row the save found gone is told once the write is over and the file let go.
    const auto avisa = qScopeGuard([this] { avisaLinhaSumida(); });
    // Told once the transaction has ended: a box up inside it would keep every other program
    // from the file until the user answered.
    bool totalizou = true;
    try {
        // One connection and one write to the disk for the save, the totalling and the reload.
        EscopoBanco banco;
        // A failed save throws past confirma and the transaction is never confirmed. A failed
        // totalling is caught inside, so the save is still confirmed.
        TransacaoBanco transacao(banco);
        // Not saved: the totalling would read what the page no longer shows.
        codigo = QStringLiteral("0001");
        gravaApuracao(1);
        codigo = QStringLiteral("9999");
        try {
            // TotalizaApuracaoBanco can change codigo, and the error is then reported with that
            // code after the transaction.
            TotalizaApuracaoBanco(Inscricao(), Referencia(), strRegimePagamento, codigo);
        } catch (const std::exception &e) {
            // The totalling is undone; the page saved before it stays saved.
            ErroPendente::define(e);
            totalizou = false;
        }
        transacao.confirma();
    } catch (const std::exception &e) {
        ErroPendente::define(e);
        TrataErro(codigo);
        return;
    }
    // A totalling failure is reported only here, after the transaction, and page C keeps showing
    // what was saved.
    if (!totalizou) {
        TrataErro(codigo);
        return;
    }
    // The whole-declaration totalling still owed stays owed: this one leaves the quadro
    // totals as they were.
    CarregaApuracao();
    DefinePonteiro(Ponteiro::Padrao);
}

void frmDeclaracao::totalizaOutros(const QStringList &linhas, QLineEdit *caixa, const QString &operacao)
{
    try {
        PonteiroTemporario ampulheta(Ponteiro::Ampulheta);
        // The listed lines' totals are summed into the box. The page is then saved with option 1
        // and totalled, but not when the sum or the save fails.
        QString soma = NumeroParaTexto(SomaValorTotal(Inscricao(), Referencia(), linhas));
        caixa->setText(FormataValor(soma));
    } catch (const std::exception &e) {
        MostraErroLocal(e, operacao);
        return;
    }
    if (!SalvaApuracao(1))
        return;
    DefinePonteiro(Ponteiro::Seta);
    TotalizaApuracao();
}

void frmDeclaracao::TotalizaOutrosDebitos()
{
    totalizaOutros(LinhasOutrosDebitos, ui.txtDebiOutr, QStringLiteral("TotalizaOutrosDebitos"));
}

void frmDeclaracao::TotalizaOutrosCreditos()
{
    totalizaOutros(LinhasOutrosCreditos, ui.txtCredOutr, QStringLiteral("TotalizaOutrosCreditos"));
}

void frmDeclaracao::caixaApuracao_LostFocus(CaixaTexto *caixa)
{
    caixa->setText(FormataCampoValor(caixa));
    // Only a real change totals: a "0,00" left untouched does nothing.
    if (caixa->text() != m_carregado.value(caixa))
        TotalizaApuracao();
}

void frmDeclaracao::caixaInventario_LostFocus(CaixaTexto *caixa)
{
    caixa->setText(FormataCampoValor(caixa));
    // Any change elsewhere still to be saved also writes the declaration row.
    if (caixa->text() != m_carregado.value(caixa) || booAlterado)
        SalvaApuracao(2);
}

void frmDeclaracao::dataInventario_LostFocus(MaskEdBox *caixa)
{
    // Going to close the window is never held up; the refused date is not stored either way.
    const bool fechando = saindo();
    const QString texto = caixa->text();
    // The empty mask, or leaving to close, skips the checks. An invalid date is reported as "0003"
    // and one before the start of activity as "0008", and focus goes back to the box without
    // saving.
    if (texto != DataVazia && !fechando) {
        if (!TextoParaData(texto).isValid()) {
            TrataErro("0003");
            EntraNoCampo(caixa);
            return;
        }
        if (!dataParaGravar(caixa)) {
            TrataErro("0008");
            EntraNoCampo(caixa);
            return;
        }
    }
    if (booAlterado)
        SalvaApuracao(2);
}

// Every click, including the one Form_Load's selection raises, writes the revenue into the
// declaration row.
void frmDeclaracao::cboReceita_Click() { SalvaApuracao(2); }

// Quadro E.

void frmDeclaracao::txt_NuDocumento_LostFocus()
{
    // No check holds up a user leaving to close the window.
    if (saindo())
        return;
    // The document must have exactly 14 characters and the parcel exactly 2; otherwise focus goes
    // back to the box.
    if (ui.txt_NuDocumento->text().size() != 14) {
        MsgBox(MsgDocumento14, vbOKOnly | vbExclamation, TituloAtencao);
        EntraNoCampo(ui.txt_NuDocumento);
    }
}

void frmDeclaracao::txt_NuParcela_LostFocus()
{
    if (saindo())
        return;
    if (ui.txt_NuParcela->text().size() != 2) {
        MsgBox(MsgParcela, vbOKOnly | vbExclamation, TituloAtencao);
        EntraNoCampo(ui.txt_NuParcela);
    }
}

void frmDeclaracao::limpaGuia()
{
    ui.txt_NuDocumento->setText(QString());
    // The parcel goes back to "00" and the value to zero, ready for the next guide.
    ui.txt_NuParcela->setText(QStringLiteral("00"));
    ui.txt_VlrDocumento->setText(ValorZero);
}

void frmDeclaracao::cmdAdicionaE_Click()
{
    try {
        Guia guia{ui.txt_NuDocumento->text(), ui.txt_NuParcela->text(), ui.cmbReceitaE->Text(),
                  ui.txt_VlrDocumento->text()};
        Veredito recusa;
        try {
            PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
            // A refusal describes why the guide cannot be added. An error while checking adds
            // nothing.
            recusa = VerificaGuia(guia, ItensDe(ui.cmbReceitaE), Inscricao(), Referencia(), ui.lblDecl->text());
        } catch (const std::exception &e) {
            // Without knowing whether the document exists, nothing is added.
            MostraErroLocal(e, QStringLiteral("LocalizaGarantido"));
            return;
        }
        if (recusa) {
            // The error title gets the critical icon, and any other refusal the information icon.
            const int icone = recusa->titulo == TituloErro ? vbCritical : vbInformation;
            MsgBox(recusa->texto, vbOKOnly | icone, recusa->titulo);
            return;
        }
        // "N" when the declaration is not rectifying, otherwise "S".
        const QString tipo = ui.optRetNao->Value() ? QStringLiteral("N") : QStringLiteral("S");
        try {
            PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
            IncluiGuia(Inscricao(), Referencia(), guia.documento, guia.parcela, CodigoDoItem(guia.receitaTexto), tipo,
                       NumeroDaCaixa(ui.txt_VlrDocumento));
            // TotalizaGarantido already saves and totals page C. The call after this block totals
            // it once more, even when the add failed.
            TotalizaGarantido();
            booAlterado = true;
        } catch (const std::exception &e) {
            MostraErroLocal(e, QStringLiteral("SalvaOperacao"));
        }
        TotalizaApuracao();
        ui.grdGarantido->Refresh();
        limpaGuia();
    } catch (const std::exception &e) {
        MostraErroLocal(e, QStringLiteral("cmdAdicionaE"));
    }
}

void frmDeclaracao::cmdRemoveE_Click()
{
    try {
        GradeTabela *g = ui.grdGarantido;
        if (g->Row() < 0)
            return;
        // Whether a guide may be removed depends on the rectifying option and on the guide's
        // column 3.
        if (const Veredito recusa = VerificaExclusaoGuia(ui.optRetSim->Value(), g->Text(3))) {
            MsgBox(recusa->texto, vbOKOnly | vbCritical, recusa->titulo);
            return;
        }
        try {
            PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
            // The guide is deleted by the number and parcel in columns 1 and 2 of its row.
            ExcluiGuia(Inscricao(), Referencia(), g->Text(1), g->Text(2));
            booAlterado = true;
            TotalizaGarantido();
        } catch (const std::exception &e) {
            MostraErroLocal(e, QStringLiteral("SalvaOperacao"));
        }
        g->Refresh();
        limpaGuia();
    } catch (const std::exception &e) {
        MostraErroLocal(e, QStringLiteral("cmdRemoveE"));
    }
}

void frmDeclaracao::TotalizaGarantido()
{
    try {
        PonteiroTemporario ampulheta(Ponteiro::Ampulheta);
        QString soma = NumeroParaTexto(SomaGuias(Inscricao(), Referencia()));
        // The guides' sum becomes page C's fiscal credit (T032) and is shown again as quadro E's
        // total.
        ui.txtCredFiscal->setText(FormataValor(soma));
        ui.txt_VlrLancadoGar->setText(ui.txtCredFiscal->text());
    } catch (const std::exception &e) {
        MostraErroLocal(e, QStringLiteral("TotalizaGarantido"));
        return;
    }
    // TotalizaApuracao saves option 1 before totalling. The save after it writes the page as it
    // was reloaded.
    TotalizaApuracao();
    SalvaApuracao(1);
    DefinePonteiro(Ponteiro::Seta);
}
