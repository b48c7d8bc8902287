/*
 * Lists the registered FACs, with a hidden status string that holds four characters per row: the
 * checked flag, the disk flag and the two-character sequential. The string must stay aligned with
 * the list's rows. Selecting a row enables the commands and sets two bulbs from its flags.
 * Deletion is refused for a FAC that is open in the editor or in the entry window. The other
 * commands run actions installed from outside in one static Acoes. intIndLstContrib holds the
 * editor's row and is recomputed on reload and shifted on deletion. AbreListaContribuintes shows
 * the single window inside the main window, and InstalaCadastro hooks it into the main window's
 * actions.
 */
#include "frmAbreContribuinte.h"

#include "BancoArquivos.h"
#include "BotoesJanela.h"
#include "DelegadoChaveNome.h"
#include "Erro.h"
#include "FigurasBotoes.h"
#include "ListaContribuintes.h"
#include "MsgBox.h"
#include "Recusa.h"
#include "RegistroJanelas.h"
#include "SelecionadoSumido.h"
#include "TrataErro.h"
#include "frmAtualizaContribuinte.h"
#include "frmPrincipal.h"

#include <QBitmap>
#include <QMdiSubWindow>
#include <QPixmap>

#include <array>

namespace {

// Row i's slot starts at i*4. For example, row 2's flags are at positions 8 and 9 and its
// sequential at 10 and 11.
constexpr int LarguraSlot = 4;
// Position and width of each column of a row's slot.
struct ColunaSlot {
    int posicao;
    int largura;
};
// Column 0 is the checked flag, column 1 the disk flag, column 2 the sequential; entries are
// position and width within the slot.
constexpr std::array<ColunaSlot, 3> ColunasSlot{{{0, 1}, {1, 1}, {2, 2}}};

// Left and top of the window in the main window: 100 twips.
constexpr int PosicaoJanela = 7;

// Looked up with CaminhoNoPrograma each time a bulb changes.
const QString ArquivoLampadaAcesa = QStringLiteral("bulbon.bmp");
const QString ArquivoLampadaApagada = QStringLiteral("bulboff.bmp");

// A value cut or filled with blanks to its width, so every slot keeps four characters.
QString NaLargura(const QString &valor, int largura) { return valor.left(largura).leftJustified(largura, u' '); }
}

// The connections are made before Form_Load, so the first load runs with every handler in place.
// Import and export share one figure.
frmAbreContribuinte::frmAbreContribuinte(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui.lstContrib->setItemDelegate(new DelegadoChaveNome(InicioNomeLinha, ui.lstContrib));

    const std::array<std::pair<QPushButton *, Figura>, 9> figuras{{
        {ui.cmdNovo, Figura::PaginaEmBranco},
        {ui.cmdAlterar, Figura::PaginaEditada},
        {ui.cmdExcluir, Figura::CaixaComX},
        {ui.cmdImprimir, Figura::Impressora},
        {ui.cmdConsistir, Figura::CaixaMarcada},
        {ui.cmdGerarDisquete, Figura::Disquete},
        {ui.cmdExportar, Figura::ComputadorSeta},
        {ui.cmdImportar, Figura::ComputadorSeta},
        {ui.cmdFechar, Figura::PastaSetaVermelha},
    }};
    for (const auto &[botao, figura] : figuras)
        botao->setIcon(IconeFigura(figura));
    // The window names no default and no cancel button.
    DefineBotoesJanela(this);

    connect(ui.lstContrib, &CaixaLista::Click, this, &frmAbreContribuinte::lstContrib_Click);
    connect(ui.lstContrib, &CaixaLista::DblClick, this, &frmAbreContribuinte::lstContrib_DblClick);
    connect(ui.cmdNovo, &QPushButton::clicked, this, &frmAbreContribuinte::cmdNovo_Click);
    connect(ui.cmdAlterar, &QPushButton::clicked, this, &frmAbreContribuinte::cmdAlterar_Click);
    connect(ui.cmdExcluir, &QPushButton::clicked, this, &frmAbreContribuinte::cmdExcluir_Click);
    connect(ui.cmdImprimir, &QPushButton::clicked, this, &frmAbreContribuinte::cmdImprimir_Click);
    connect(ui.cmdConsistir, &QPushButton::clicked, this, &frmAbreContribuinte::cmdConsistir_Click);
    connect(ui.cmdGerarDisquete, &QPushButton::clicked, this, &frmAbreContribuinte::cmdGerarDisquete_Click);
    connect(ui.cmdExportar, &QPushButton::clicked, this, &frmAbreContribuinte::cmdExportar_Click);
    connect(ui.cmdImportar, &QPushButton::clicked, this, &frmAbreContribuinte::cmdImportar_Click);
    connect(ui.cmdFechar, &QPushButton::clicked, this, &frmAbreContribuinte::cmdFechar_Click);

    Form_Load();
}

frmAbreContribuinte::~frmAbreContribuinte() = default;

// One Acoes shared by every instance. An empty entry disables its button, and its handler then
// does nothing.
frmAbreContribuinte::Acoes &frmAbreContribuinte::acoes()
{
    static Acoes a;
    return a;
}

// Resets to the opening state: commands off, both bulbs off, no editor row, list reloaded with
// nothing selected. A missing bulb bitmap throws before the reload and leaves the list as it was.
// Errors are reported through TrataErroPendente, not passed on.
void frmAbreContribuinte::Form_Load()
{
    try {
        HabilitaSelecao(false);
        ui.cmdImportar->setEnabled(bool(acoes().importar));
        AcendeLampada(Lampada::Consistido, false);
        AcendeLampada(Lampada::DisqueteGerado, false);
        intIndLstContrib = -1;
        lstContribRefresh(QString(), QString());
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

// Alterar and Excluir follow the selection alone. The other four also need their action to be
// installed.
void frmAbreContribuinte::HabilitaSelecao(bool habilita)
{
    ui.cmdAlterar->setEnabled(habilita);
    ui.cmdExcluir->setEnabled(habilita);
    ui.cmdConsistir->setEnabled(habilita && bool(acoes().consistir));
    ui.cmdImprimir->setEnabled(habilita && bool(acoes().imprimir));
    ui.cmdGerarDisquete->setEnabled(habilita && bool(acoes().gerarDisquete));
    ui.cmdExportar->setEnabled(habilita && bool(acoes().exportar));
}

// Throws Erro with ArquivoNaoEncontrado when the bitmap cannot be loaded, and the label is then
// left unchanged. The "acesa" property keeps the bulb's state on the label.
void frmAbreContribuinte::AcendeLampada(Lampada lampada, bool acesa)
{
    const QString caminho = CaminhoNoPrograma(acesa ? ArquivoLampadaAcesa : ArquivoLampadaApagada);
    QPixmap figura(caminho);
    if (figura.isNull())
        throw Erro(NumeroErro::ArquivoNaoEncontrado, QStringLiteral("Arquivo não encontrado: ") + caminho);
    // A bitmap has no transparency: its corner colour is the background.
    figura.setMask(figura.createMaskFromColor(figura.toImage().pixelColor(0, 0)));
    QLabel *img = lampada == Lampada::Consistido ? ui.imgConsistido : ui.imgDisqueteGerado;
    img->setPixmap(figura);
    img->setProperty("acesa", acesa);
}

// Rebuilds the list and the status string together, one slot per row. It selects the first row
// whose trimmed document and sequential match, and finds the editor's row by its key. An empty doc
// selects nothing.
void frmAbreContribuinte::lstContribRefresh(const QString &doc, const QString &seq)
{
    try {
        if (ui.lstContrib->ListCount() > 0)
            ui.lstContrib->Clear();
        const ContribuintesLidos lidos = LeContribuintes();
        ui.lbl_QtdCadastro->setText(QString::number(lidos.quantidade));

        QStringList textos;
        textos.reserve(qsizetype(lidos.linhas.size()));
        m_matContrib.clear();
        m_matContrib.reserve(qsizetype(lidos.linhas.size()) * LarguraSlot);
        int selecionar = -1;
        int emEdicao = -1;
        const QString docProcurado = doc.trimmed();
        const std::optional<ChaveFac> editada = facEmEdicao();
        for (const LinhaContribuinte &linha : lidos.linhas) {
            // The document is compared trimmed, but the sequential must match exactly.
            if (!doc.isEmpty() && selecionar == -1 && linha.cpfCgc.trimmed() == docProcurado && linha.sequencial == seq)
                selecionar = int(textos.size());
            // emEdicao stays -1 when no editor is open or its FAC is not in the list.
            if (editada && emEdicao == -1 && linha.cpfCgc.trimmed() == editada->cpfCgc.trimmed() &&
                linha.sequencial == editada->sequencial)
                emEdicao = int(textos.size());
            textos.append(TextoLinhaContribuinte(linha.cpfCgc, linha.nome));
            // Each value is cut or padded to its width. A sequential "7" is stored as "7 ", and
            // "123" as "12".
            m_matContrib += NaLargura(linha.flgValid, 1);
            m_matContrib += NaLargura(linha.flgGera, 1);
            m_matContrib += NaLargura(linha.sequencial, 2);
        }
        {
            // Blocked so that filling and clearing the selection fire no Click. Only the later
            // setListIndex runs the selection's rules.
            const QSignalBlocker bloqueio(ui.lstContrib);
            ui.lstContrib->addItems(textos);
            ui.lstContrib->setListIndex(-1);
        }
        // Known before the selection's click, whose rules may ask for it.
        intIndLstContrib = emEdicao;
        if (selecionar != -1)
            ui.lstContrib->setListIndex(selecionar);
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

// Writes in place at the same width, so the string's length never changes. For example,
// InMatContrib(3, 0, "S") writes position 12. A bad column shows a message and writes nothing.
void frmAbreContribuinte::InMatContrib(int indice, int coluna, const QString &valor)
{
    if (coluna < 0 || coluna >= int(ColunasSlot.size())) {
        MsgBox(QStringLiteral("Parâmetro incorreto passado para InMatContrib"));
        return;
    }
    // A slot that names no row is left alone: the status string must stay in step with the list.
    if (indice < 0 || (indice + 1) * LarguraSlot > m_matContrib.size())
        return;
    const ColunaSlot c = ColunasSlot[size_t(coluna)];
    m_matContrib.replace(indice * LarguraSlot + c.posicao, c.largura, NaLargura(valor, c.largura));
}

// Returns the slot's text with its padding, or an empty text for a bad column or a row with no
// slot.
QString frmAbreContribuinte::OutMatContrib(int indice, int coluna)
{
    if (coluna < 0 || coluna >= int(ColunasSlot.size())) {
        MsgBox(QStringLiteral("Parâmetro incorreto passado para OutMatContrib"));
        return QString();
    }
    if (indice < 0 || (indice + 1) * LarguraSlot > m_matContrib.size())
        return QString();
    const ColunaSlot c = ColunasSlot[size_t(coluna)];
    return m_matContrib.mid(indice * LarguraSlot + c.posicao, c.largura);
}

int frmAbreContribuinte::IndiceSelecionado() const { return ui.lstContrib->ListIndex(); }

// Reads the sequential column directly, with its padding, as OutMatContrib(indice, 2) would.
QString frmAbreContribuinte::SequencialSelecionado() const
{
    const int indice = IndiceSelecionado();
    if (indice < 0)
        return QString();
    return m_matContrib.mid(indice * LarguraSlot + 2, 2);
}

// The document is taken from the row's text by CpfCgcDaLinha, not from the status string.
QString frmAbreContribuinte::CpfCgcSelecionado() const
{
    const int indice = IndiceSelecionado();
    if (indice < 0)
        return QString();
    return CpfCgcDaLinha(ui.lstContrib->List(indice));
}

// The bulbs light only for a flag of exactly "S"; a blank or any other flag leaves them off.
void frmAbreContribuinte::lstContrib_Click()
{
    const int indice = IndiceSelecionado();
    if (indice < 0)
        return;
    try {
        if (!ui.cmdAlterar->isEnabled())
            HabilitaSelecao(true);
        AcendeLampada(Lampada::Consistido, OutMatContrib(indice, 0) == QLatin1String("S"));
        AcendeLampada(Lampada::DisqueteGerado, OutMatContrib(indice, 1) == QLatin1String("S"));
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

void frmAbreContribuinte::lstContrib_DblClick()
{
    if (IndiceSelecionado() != -1)
        cmdAlterar_Click();
}

void frmAbreContribuinte::cmdNovo_Click() { AbreEditorNovo(*this); }

void frmAbreContribuinte::cmdAlterar_Click()
{
    if (IndiceSelecionado() != -1)
        AbreEditorAlterar(*this);
}

bool frmAbreContribuinte::AbreEdicaoNoCampo(AbaEditor aba, const QString &socio, bool foco, const QString &controle)
{
    return ::AbreEdicaoNoCampo(*this, aba, socio, foco, controle);
}

// An index outside the list is ignored.
void frmAbreContribuinte::DefineTextoLinha(int indice, const QString &texto)
{
    if (indice >= 0 && indice < ui.lstContrib->ListCount())
        ui.lstContrib->setList(indice, texto);
}

// Asks to confirm first. It refuses when the row is the editor's by index or by key, or when the
// FAC's inscription is open in the entry window. After the deletion and the notice of the change,
// the editor's row shifts up when it lay below the deleted one: editor at 5, deleting 2, gives 4.
// The row and its slot are removed together so they stay aligned. An empty list turns the commands
// and bulbs off.
void frmAbreContribuinte::cmdExcluir_Click()
{
    const int indice = IndiceSelecionado();
    if (indice < 0)
        return;
    try {
        if (MsgBox(QStringLiteral("Confirma Exclusão ?"), vbYesNo | vbQuestion | vbDefaultButton1, TituloAviso) == vbNo)
            return;
        const ChaveFac chave{CpfCgcSelecionado(), SequencialSelecionado()};
        // The editor's FAC is recognised by its key too: after a reload of the list, or with the
        // list reopened, the editor's row index is no longer known here.
        const std::optional<ChaveFac> emEdicao = facEmEdicao();
        // Nor is one whose declaration is open in the entry window.
        const QString inscricao = InscricaoDoFac(chave);
        if ((intIndLstContrib != -1 && indice == intIndLstContrib) || emEdicao == chave ||
            (!inscricao.isEmpty() && RegistroJanelas::EmEdicao(RegistroDados::contribuinte(inscricao)))) {
            MsgBox(MsgContribuinteEmEdicao);
            return;
        }
        ExcluiContribuinte(chave.cpfCgc, chave.sequencial);
        RegistroJanelas::AvisaMudanca({RegistroDados::contribuinte(inscricao), {}, this});
        // Only once the deletion is stored: a failed one leaves the editor's row where it was.
        if (intIndLstContrib != -1 && indice < intIndLstContrib)
            --intIndLstContrib;
        ui.lstContrib->RemoveItem(indice);
        m_matContrib.remove(indice * LarguraSlot, LarguraSlot);
        if (ui.lstContrib->ListCount() == 0) {
            HabilitaSelecao(false);
            AcendeLampada(Lampada::Consistido, false);
            AcendeLampada(Lampada::DisqueteGerado, false);
        }
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

// An installed facEmEdicao action takes precedence over the loaded editor. Without either, no FAC
// counts as being edited.
std::optional<ChaveFac> frmAbreContribuinte::facEmEdicao() const
{
    if (acoes().facEmEdicao)
        return acoes().facEmEdicao();
    if (auto *editor = RegistroJanelas::SeCarregada<frmAtualizaContribuinte>())
        return editor->FacEmEdicao();
    return std::nullopt;
}

// The key is read before Form_Load clears the selection. When a row was selected, the list is
// loaded a second time so that the same FAC is selected again if it is still there.
void frmAbreContribuinte::dadosMudaram(const MudancaDados &)
{
    const QString documento = CpfCgcSelecionado();
    const QString sequencial = SequencialSelecionado();
    // As newly opened (no row, no bulb lit), then on the FAC it showed while it is there.
    Form_Load();
    if (!documento.isEmpty())
        lstContribRefresh(documento, sequencial);
}

// The test looks up the selected key with FacGravada. NomeContribuinteSelecionado is what
// SelecionadoPresente is given to name the selection.
bool frmAbreContribuinte::FacSelecionadaPresente()
{
    const ChaveFac chave{CpfCgcSelecionado(), SequencialSelecionado()};
    return SelecionadoPresente(this, NomeContribuinteSelecionado, [&chave] { return FacGravada(chave); });
}

void frmAbreContribuinte::FacSelecionadaSumiu() { SelecionadoSumido(this, NomeContribuinteSelecionado); }

// Does nothing without an action or a selection. The action runs only when the
// ComandoNoSelecionado guard converts to true.
void frmAbreContribuinte::Executa(const AcaoLista &acao)
{
    if (!acao || IndiceSelecionado() == -1)
        return;
    const ChaveFac chave{CpfCgcSelecionado(), SequencialSelecionado()};
    // The dialogs of the command look for the FAC again as they are confirmed.
    if (const ComandoNoSelecionado comando(this, NomeContribuinteSelecionado, [chave] { return FacGravada(chave); });
        comando)
        acao(*this);
}

void frmAbreContribuinte::cmdImprimir_Click() { Executa(acoes().imprimir); }
void frmAbreContribuinte::cmdConsistir_Click() { Executa(acoes().consistir); }
void frmAbreContribuinte::cmdGerarDisquete_Click() { Executa(acoes().gerarDisquete); }
void frmAbreContribuinte::cmdExportar_Click() { Executa(acoes().exportar); }

// Import needs no selection, only an installed action.
void frmAbreContribuinte::cmdImportar_Click()
{
    if (acoes().importar)
        acoes().importar(*this);
}

void frmAbreContribuinte::cmdFechar_Click() { close(); }

// There is only one list window. It is moved to 7,7 only when it was not already visible, so a
// window already shown keeps its place.
void AbreListaContribuintes()
{
    try {
        auto &janela = RegistroJanelas::Janela<frmAbreContribuinte>();
        const bool nova = !janela.isVisible();
        RegistroJanelas::MostraFilha(&janela);
        if (nova) {
            if (auto *moldura = qobject_cast<QMdiSubWindow *>(janela.parentWidget()))
                moldura->move(PosicaoJanela, PosicaoJanela);
        }
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

void InstalaCadastro() { frmPrincipal::acoes().abreCadastro = AbreListaContribuintes; }

// Null when the list window is not loaded.
ListaDoEditor *ListaDoEditor::Aberta() { return RegistroJanelas::SeCarregada<frmAbreContribuinte>(); }
