#include "Foco.h"

#include "Banco.h"
#include "Erro.h"
#include "GradeTabela.h"
#include "MsgBox.h"
#include "Recusa.h"
#include "RegistroJanelas.h"
#include "TrataErro.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>

bool MudancaDeCampo(const QFocusEvent *evento)
{
    switch (evento->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason: return false;
    default: return true;
    }
}

namespace {
// A field the program sends the user to while its window is not active (a message box has just
// gone and the window manager has not given the activation back yet): the focus the window's
// return brings is that entry, not a mere return to a field.
class EntradaNaVolta : public QObject {
public:
    explicit EntradaNaVolta(QWidget *campo) : QObject(campo)
    {
        setObjectName(Nome);
        campo->installEventFilter(this);
    }
    static inline const QString Nome = QStringLiteral("EntradaNaVolta");

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut)
            return false;
        alvo->removeEventFilter(this);
        deleteLater();
        if (evento->type() != QEvent::FocusIn ||
            static_cast<QFocusEvent *>(evento)->reason() != Qt::ActiveWindowFocusReason)
            return false;
        QFocusEvent comoTab(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(alvo, &comoTab);
        return true;
    }
};
}

namespace {
// The last field the program sent the user to, and how many times it has sent one.
struct Envio {
    QPointer<QWidget> campo;
    int vezes = 0;
};
Envio &UltimoEnvio()
{
    static Envio envio;
    return envio;
}
}

void EntraNoCampo(QWidget *campo)
{
    if (!campo)
        return;
    UltimoEnvio().campo = campo;
    ++UltimoEnvio().vezes;
    if (!campo->isActiveWindow() && !campo->findChild<QObject *>(EntradaNaVolta::Nome, Qt::FindDirectChildrenOnly))
        new EntradaNaVolta(campo);
    campo->setFocus(Qt::TabFocusReason);
}

QWidget *JanelaDe(QWidget *controle)
{
    QWidget *w = controle;
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

namespace {

// A key that changes a field's text, as opposed to one that moves, leaves or cancels.
bool TeclaDeTexto(const QKeyEvent *tecla)
{
    switch (tecla->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return false;
    default:
        return !tecla->text().isEmpty() && tecla->text().at(0).isPrint() &&
               !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
}

bool EmGrade(const QWidget *campo)
{
    for (const QWidget *w = campo; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const GradeTabela *>(w))
            return true;
    return false;
}

bool MesmaTecla(const QString &texto, const QKeySequence &tecla) { return QKeySequence::mnemonic(texto) == tecla; }

// A child window of the main window minimised or shaded: its frame is shown, the window itself
// hidden, and it is as open as a shown one.
QMdiSubWindow *Dobrada(const QWidget *janela)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    return sub && sub->isVisible() && !janela->isVisible() && (sub->isMinimized() || sub->isShaded()) ? sub : nullptr;
}

QString nomeRegistroDe(const QWidget *janela)
{
    if (auto *segue = dynamic_cast<const SegueArquivoDados *>(janela))
        return segue->nomeRegistro();
    return SegueArquivoDados::NomeRegistroPadrao;
}

// Where the user has the window: shown, or folded in the main window.
bool Aberta(const QWidget *janela) { return janela->isVisible() || Dobrada(janela); }

bool MenuTemTecla(QWidget *principal, const QKeySequence &tecla)
{
    for (const QMenuBar *barra : principal->findChildren<QMenuBar *>())
        for (const QAction *item : barra->actions())
            if (item->isVisible() && MesmaTecla(item->text(), tecla))
                return true;
    return false;
}

// The control of the child window being worked in that holds this access key: a tab (its
// strip), a button or a label's box; none outside a child window of the main window.
QWidget *DonoNaJanelaFilha(const QKeySequence &tecla)
{
    QWidget *foco = QApplication::focusWidget();
    if (!foco)
        return nullptr;
    QWidget *janela = JanelaDe(foco);
    if (!qobject_cast<QMdiSubWindow *>(janela->parentWidget()))
        return nullptr;
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        if (auto *barra = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < barra->count(); ++i)
                if (barra->isTabEnabled(i) && MesmaTecla(barra->tabText(i), tecla))
                    return barra;
        } else if (auto *botao = qobject_cast<QAbstractButton *>(w)) {
            if (MesmaTecla(botao->text(), tecla))
                return botao;
        } else if (auto *rotulo = qobject_cast<QLabel *>(w)) {
            if (rotulo->buddy() && MesmaTecla(rotulo->text(), tecla))
                return rotulo->buddy();
        }
    }
    return nullptr;
}

}

ControleSaida &ControleSaida::instancia()
{
    static QPointer<ControleSaida> unico;
    if (!unico)
        unico = new ControleSaida;
    return *unico;
}

ControleSaida::ControleSaida() : QObject(QCoreApplication::instance())
{
    // Presses and keys are seen before any widget acts on them, after Qt moved the focus.
    QCoreApplication::instance()->installEventFilter(this);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow *) { ++m_trocasJanela; });
    // Told after the focus events, so during them m_focoAtual is where the focus came from.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, [this](QWidget *, QWidget *novo) { focoMudou(novo); });
}

ControleSaida::Pendente &ControleSaida::guardadaDe(QWidget *janela)
{
    m_guardadas.removeIf([](const SaidaGuardada &g) { return !g.janela || !g.saida.campo; });
    for (SaidaGuardada &g : m_guardadas)
        if (g.janela == janela)
            return g.saida;
    m_guardadas.append(SaidaGuardada{janela, {}});
    return m_guardadas.last().saida;
}

void ControleSaida::focoMudou(QWidget *novo)
{
    m_focoAtual = novo;
    // A control that is no field (a button) reached in a window with a kept leave.
    if (novo)
        retomaSaida(JanelaDe(novo), novo);
}

void ControleSaida::retomaSaida(QWidget *janela, QWidget *novo)
{
    Pendente &lugar = guardadaDe(janela);
    const Pendente guardada = lugar;
    lugar.limpa();
    if (!guardada.campo || guardada.campo == novo)
        return;
    if (m_saida.campo && m_saida.campo != guardada.campo)
        executaPendente();
    m_saida = guardada;
    QTimer::singleShot(0, this, [this] { executaPendente(); });
}

void ControleSaida::marcaEdicao(QWidget *campo)
{
    // The menu bar holds the keyboard from F10 to Esc only to choose a menu: it is no field, and
    // taking it for the main window's would send the keyboard back to it after a close cancelled.
    if (qobject_cast<QMenuBar *>(campo))
        return;
    QWidget *janela = JanelaDe(campo);
    m_edicoes.removeIf([janela](const Edicao &e) { return !e.janela || !e.campo || e.janela == janela; });
    m_edicoes.append(Edicao{janela, campo});
}

void ControleSaida::fimEdicao(QWidget *campo)
{
    m_edicoes.removeIf([campo](const Edicao &e) { return !e.campo || e.campo == campo; });
}

QWidget *ControleSaida::campoEmEdicao(QWidget *janela) const
{
    for (const Edicao &e : m_edicoes)
        if (e.janela == janela && e.campo)
            return e.campo;
    return nullptr;
}

// A key typed into a part of a field (a grid's cell) is an edit of the field.
bool ControleSaida::emEdicao(QWidget *campo) const
{
    QWidget *editado = campoEmEdicao(JanelaDe(campo));
    return editado && (editado == campo || campo->isAncestorOf(editado));
}

void ControleSaida::saiu(QWidget *campo, const QFocusEvent *evento, std::function<void()> aoSair)
{
    if (m_executando || !MudancaDeCampo(evento))
        return;
    QWidget *novo = QApplication::focusWidget();
    if (novo && JanelaDe(novo) != JanelaDe(campo)) {
        Pendente &guardada = guardadaDe(JanelaDe(campo));
        guardada.campo = campo;
        guardada.acao = std::move(aoSair);
        return;
    }
    if (m_saida.campo && m_saida.campo != campo)
        executaPendente();
    m_saida.campo = campo;
    m_saida.acao = std::move(aoSair);
    QTimer::singleShot(0, this, [this] { executaPendente(); });
}

void ControleSaida::entrou(QWidget *campo, const QFocusEvent *evento, std::function<void()> aoEntrar)
{
    if (!MudancaDeCampo(evento))
        return;
    marcaEdicao(campo);
    QWidget *janela = JanelaDe(campo);
    if (m_focoAtual && m_focoAtual != campo && JanelaDe(m_focoAtual) != janela) {
        // Back from another window onto the field left for it: no enter, its edit goes on.
        Pendente &guardada = guardadaDe(janela);
        if (guardada.campo == campo) {
            guardada.limpa();
            return;
        }
        retomaSaida(janela, campo);
    }
    if (m_saida.campo && !m_executando) {
        m_entrada.campo = campo;
        m_entrada.acao = std::move(aoEntrar);
        return;
    }
    aoEntrar();
}

bool ControleSaida::executaPendente()
{
    if (m_executando)
        return false;
    Pendente saida = m_saida;
    Pendente entrada = m_entrada;
    m_saida.limpa();
    m_entrada.limpa();
    bool executou = false;
    if (saida.campo && Dobrada(JanelaDe(saida.campo))) {
        // Folded with its field left: the leave waits for the window, and runs when it is
        // closed or worked in again, shown.
        guardadaDe(JanelaDe(saida.campo)) = saida;
        saida.limpa();
    }
    if (saida.campo)
        fimEdicao(saida.campo);
    // A window closed or hidden by its own command, or whose record is gone, does not run the
    // leave of its fields.
    QWidget *janela = saida.campo ? JanelaDe(saida.campo) : nullptr;
    const bool executa = saida.acao && janela && janela->isVisible() && !descartada(janela);
    if (executa && semRegistroNoArquivo(janela)) {
        // Taken from the file behind the program: the leave would write to rows that are not there.
        registroSumido(janela, nomeRegistroDe(janela));
        return true;
    }
    if (executa) {
        // The next leave in the window also stores what an earlier one could not.
        if (!rodaSaida(saida))
            repeteRecusadas(janela);
        // What was typed is settled by the leave, unless it kept the user in the field (a write
        // refused keeps its field among the refused ones, which count as typed).
        const QPointer<QWidget> campo = saida.campo;
        if (!campo || (!campo->hasFocus() && janela->focusWidget() != campo))
            m_digitadas.removeIf([janela](const QPointer<QWidget> &w) { return !w || w == janela; });
        executou = true;
    }
    if (entrada.campo && entrada.acao && entrada.campo->hasFocus())
        entrada.acao();
    return executou;
}

bool ControleSaida::rodaSaida(const Pendente &saida)
{
    m_recusadas.removeIf(
        [&saida](const SaidaGuardada &r) { return !r.janela || !r.saida.campo || r.saida.campo == saida.campo; });
    const int recusas = RecusasArquivoOcupado();
    {
        m_executando = true;
        struct Fim {
            bool &f;
            ~Fim() { f = false; }
        } fim{m_executando};
        const EsperaUnicaNaAcao umaEspera;
        saida.acao();
    }
    if (RecusasArquivoOcupado() == recusas || !saida.campo)
        return false;
    // Nothing was stored and the value is still in its field: it counts as typed while refused.
    m_recusadas.append(SaidaGuardada{JanelaDe(saida.campo), saida});
    return true;
}

bool ControleSaida::repeteRecusadas(QWidget *janela)
{
    QList<Pendente> repetir;
    for (const SaidaGuardada &r : std::as_const(m_recusadas))
        if (r.janela == janela && r.saida.campo)
            repetir.append(r.saida);
    for (const Pendente &saida : std::as_const(repetir)) {
        if (!janela->isVisible() || descartada(janela))
            return true;
        if (rodaSaida(saida))
            return false;
    }
    return true;
}

QWidget *ControleSaida::campoRecusado(QWidget *janela) const
{
    for (const SaidaGuardada &r : m_recusadas)
        if (r.janela == janela && r.saida.campo)
            return r.saida.campo;
    return nullptr;
}

bool ControleSaida::assentaCampo(QWidget *janela)
{
    if (m_executando)
        return true;
    // Another window's leave still pending runs first, as it would before any other input.
    if (m_saida.campo && JanelaDe(m_saida.campo) != janela)
        executaPendente();
    const int trocas = m_trocasJanela;
    Pendente &guardada = guardadaDe(janela);
    if (!m_saida.campo && guardada.campo) {
        // Left for another window: its leave runs here, not when the focus comes back.
        m_saida = guardada;
        guardada.limpa();
    } else if (!m_saida.campo) {
        QWidget *campo = campoEmEdicao(janela);
        if (campo && campo->hasFocus())
            campo->clearFocus();
        else if (campo) {
            // The focus went with the window's activation, which is no leave: the field still
            // holds its edit.
            QFocusEvent saida(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(campo, &saida);
            Pendente &deixada = guardadaDe(janela);
            if (deixada.campo) {
                m_saida = deixada;
                deixada.limpa();
            }
        }
    }
    QWidget *antes = QApplication::focusWidget();
    const int recusas = RecusasArquivoOcupado();
    if (executaPendente()) {
        // A refusal puts the focus back in the window; a focus the leave did not move is none.
        QWidget *foco = QApplication::focusWidget();
        if (m_trocasJanela != trocas || (foco && foco != antes && JanelaDe(foco) == janela))
            return false;
    }
    // A write another program's lock refused is tried again, once: still refused, its box said
    // so and the value stays where it was typed.
    return RecusasArquivoOcupado() == recusas && repeteRecusadas(janela);
}

bool ControleSaida::tomaFocoPorAtalho(QWidget *controle, const QShortcutEvent *atalho)
{
    if (atalho->isAmbiguous() || controle->hasFocus() || controle->focusPolicy() == Qt::NoFocus ||
        !controle->isEnabled())
        return false;
    if (auto *barra = qobject_cast<QTabBar *>(controle)) {
        // Only a key that changes the tab.
        int alvo = -1;
        for (int i = 0; i < barra->count() && alvo < 0; ++i)
            if (QKeySequence::mnemonic(barra->tabText(i)) == atalho->key())
                alvo = i;
        if (alvo < 0 || alvo == barra->currentIndex() || !barra->isTabEnabled(alvo))
            return false;
    } else if (!qobject_cast<QAbstractButton *>(controle)) {
        return false;
    }
    return !tomaFoco(controle);
}

void ControleSaida::atuaPorAtalho(QWidget *dono, const QKeySequence &tecla)
{
    if (auto *barra = qobject_cast<QTabBar *>(dono)) {
        for (int i = 0; i < barra->count(); ++i)
            if (barra->isTabEnabled(i) && MesmaTecla(barra->tabText(i), tecla)) {
                if (i != barra->currentIndex() && tomaFoco(barra))
                    barra->setCurrentIndex(i);
                return;
            }
    } else if (auto *botao = qobject_cast<QAbstractButton *>(dono)) {
        if (tomaFoco(botao))
            botao->click();
    } else {
        dono->setFocus(Qt::ShortcutFocusReason);
    }
}

bool ControleSaida::tomaFoco(QWidget *controle)
{
    const int trocas = m_trocasJanela;
    const int recusas = RecusasArquivoOcupado();
    controle->setFocus(Qt::ShortcutFocusReason);
    if (!executaPendente())
        return true;
    return controle->hasFocus() && m_trocasJanela == trocas && RecusasArquivoOcupado() == recusas;
}

bool ControleSaida::eventFilter(QObject *alvo, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress: {
        // What is typed or clicked into the field with the focus is an edit of it, however the
        // focus came there.
        if (QWidget *foco = QApplication::focusWidget();
            foco && !m_executando && alvo->isWidgetType() &&
            (alvo == foco || foco->isAncestorOf(static_cast<QWidget *>(alvo)))) {
            if (!emEdicao(foco))
                marcaEdicao(foco);
            // A grid keeps what is typed into its rows itself.
            if (evento->type() == QEvent::KeyPress && TeclaDeTexto(static_cast<QKeyEvent *>(evento)) &&
                !EmGrade(foco))
                marcaDigitado(JanelaDe(foco));
        }
        if (!m_saida.campo || m_executando || !alvo->isWidgetType())
            break;
        QWidget *antes = QApplication::focusWidget();
        const int trocas = m_trocasJanela;
        const int recusas = RecusasArquivoOcupado();
        if (!executaPendente())
            break;
        // The leave refused (focus put back, or its write refused by another program's lock) or
        // had to show a window that took this input.
        if (QApplication::focusWidget() != antes || m_trocasJanela != trocas || RecusasArquivoOcupado() != recusas)
            return true;
        break;
    }
    case QEvent::Shortcut:
        // A key that the main window's menu shares with a control of the child window being
        // worked in belongs to the control, as it would in that window alone; Qt would hand
        // it to each holder in turn.
        if (auto *atalho = static_cast<QShortcutEvent *>(evento);
            !m_executando && atalho->isAmbiguous() && alvo->isWidgetType())
            if (QWidget *dono = DonoNaJanelaFilha(atalho->key());
                dono && (qobject_cast<QMenuBar *>(alvo) || MenuTemTecla(dono->window(), atalho->key()))) {
                atuaPorAtalho(dono, atalho->key());
                return true;
            }
        // An access key acts as a click: the control takes the focus first, so the leave of
        // the field runs before it acts and can keep it from acting.
        if (!m_executando && alvo->isWidgetType() &&
            tomaFocoPorAtalho(static_cast<QWidget *>(alvo), static_cast<QShortcutEvent *>(evento)))
            return true;
        break;
    case QEvent::Close:
        if (alvo->isWidgetType())
            return fechaJanela(static_cast<QWidget *>(alvo), static_cast<QCloseEvent *>(evento));
        break;
    case QEvent::Hide:
        // Closed or hidden by the program; a window the system hides (minimised) keeps its place.
        if (auto *janela = qobject_cast<QWidget *>(alvo); janela && janela->isWindow() && !evento->spontaneous())
            devolveAtivacao(janela);
        break;
    default: break;
    }
    return QObject::eventFilter(alvo, evento);
}

bool ControleSaida::fechando(const QWidget *janela) const
{
    for (const QPointer<QWidget> &w : m_fechando)
        if (w == janela)
            return true;
    return false;
}

void ControleSaida::descarta(QWidget *janela)
{
    m_descartadas.removeIf([](const QPointer<QWidget> &w) { return !w; });
    if (!descartada(janela))
        m_descartadas.append(janela);
}

bool ControleSaida::descartada(const QWidget *janela) const
{
    for (const QPointer<QWidget> &w : m_descartadas)
        if (w == janela)
            return true;
    return false;
}

bool ControleSaida::semRegistroNoArquivo(QWidget *janela) const
{
    auto *segue = dynamic_cast<SegueArquivoDados *>(janela);
    if (!segue)
        return false;
    try {
        // Not known while another program writes the file: the write that follows waits for it
        // and says so, and this answer would change nothing.
        const SemEsperaArquivoOcupado semEspera;
        return !segue->registroPresente();
    } catch (const std::exception &) {
        // Unknown: the window writes and reports as it would.
        return false;
    }
}

void ControleSaida::marcaDigitado(QWidget *janela)
{
    m_digitadas.removeIf([](const QPointer<QWidget> &w) { return !w; });
    if (!m_digitadas.contains(janela))
        m_digitadas.append(janela);
}

bool ControleSaida::digitadoPendente(QWidget *janela) const
{
    if (m_digitadas.contains(janela))
        return true;
    if (auto *segue = dynamic_cast<const SegueArquivoDados *>(janela); segue && segue->alteracaoPendente())
        return true;
    if (campoRecusado(janela))
        return true;
    const QList<GradeTabela *> grades = janela->findChildren<GradeTabela *>();
    return std::any_of(grades.cbegin(), grades.cend(), [](const GradeTabela *g) { return g->temAlteracao(); });
}

void ControleSaida::avisaSemRegistro(QWidget *janela, bool vaiSozinha)
{
    if (!janela || descartada(janela))
        return;
    const bool digitado = digitadoPendente(janela);
    descarta(janela);
    if (digitado)
        MsgBox(MsgNaoGravadoSemRegistro(nomeRegistroDe(janela)), vbOKOnly | vbExclamation);
    else if (vaiSozinha)
        MsgBox(MsgFechaSemRegistro(nomeRegistroDe(janela)), vbOKOnly | vbExclamation);
}

bool ControleSaida::registroSumido(QWidget *janela, const QString &registro)
{
    if (!janela || descartada(janela))
        return true;
    if (!semRegistroNoArquivo(janela)) {
        // Only the row: the rest of the window is still the file's.
        MsgBox(MsgNaoGravadoSemRegistro(registro), vbOKOnly | vbExclamation);
        return false;
    }
    // The window's whole record went: it closes once the work under way is over and no box is up.
    // Closed sooner (in the loop of a box the same event shows next), it would go from under the
    // control whose event is still running.
    avisaSemRegistro(janela, !fechando(janela));
    const QPointer<QWidget> guarda(janela);
    AposCaixas(janela, [guarda] { RegistroJanelas::FechaSemRegistro(guarda); });
    return true;
}

bool SemRegistroAtual(const std::exception &erro)
{
    const auto *e = dynamic_cast<const Erro *>(&erro);
    return e && e->numero() == NumeroErro::SemRegistroAtual;
}

void TrataFalhaGravacao(QWidget *janela, const std::exception &erro, const QString &registro)
{
    if (SemRegistroAtual(erro))
        ControleSaida::instancia().registroSumido(janela, registro);
    else
        TrataErroPendente(erro);
}

void ControleSaida::devolveCampo(QWidget *campo)
{
    if (!campo || !campo->isVisible() || !campo->isEnabled())
        return;
    QWidget *janela = JanelaDe(campo);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        janela->activateWindow();
    // As when its window comes back: no leave of another field, no entry of this one.
    campo->setFocus(Qt::ActiveWindowFocusReason);
}

QWidget *ControleSaida::campoDe(QWidget *janela)
{
    if (QWidget *campo = campoEmEdicao(janela))
        return campo;
    if (QWidget *campo = guardadaDe(janela).campo)
        return campo;
    QWidget *foco = janela->focusWidget();
    return foco && JanelaDe(foco) == janela && !qobject_cast<QMenuBar *>(foco) ? foco : nullptr;
}

bool ControleSaida::fechaJanela(QWidget *janela, QCloseEvent *evento)
{
    // The frame of a child window passes the close to the window, which comes here itself.
    // A popup or a tip holds no field, and closes while the user works elsewhere.
    const Qt::WindowType tipo = janela->windowType();
    if (m_executando || fechando(janela) || qobject_cast<QMdiSubWindow *>(janela) || JanelaDe(janela) != janela ||
        !Aberta(janela) || tipo == Qt::Popup || tipo == Qt::ToolTip)
        return false;
    if (!descartada(janela) && semRegistroNoArquivo(janela))
        avisaSemRegistro(janela, false);
    const QPointer<QWidget> guarda(janela);
    m_fechando.append(guarda);
    struct Fim {
        QList<QPointer<QWidget>> &lista;
        QWidget *janela;
        ~Fim()
        {
            lista.removeIf([this](const QPointer<QWidget> &w) { return !w || w == janela; });
        }
    } fim{m_fechando, janela};
    if (descartada(janela)) {
        if (m_saida.campo && JanelaDe(m_saida.campo) == janela)
            m_saida.limpa();
        guardadaDe(janela).limpa();
        m_recusadas.removeIf([janela](const SaidaGuardada &r) { return r.janela == janela; });
        QCoreApplication::sendEvent(janela, evento);
        return true;
    }
    // A folded window is shown as it was first: the leave of its field and the window's own
    // questions are about what the user sees.
    if (QMdiSubWindow *sub = Dobrada(janela)) {
        sub->showNormal();
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    }
    const QPointer<QWidget> campo = campoDe(janela);
    const int recusas = RecusasArquivoOcupado();
    if (!assentaCampo(janela)) {
        // A value another program's lock kept from the file: the user is back where it was typed.
        if (QWidget *recusado = campoRecusado(janela); recusado && RecusasArquivoOcupado() != recusas)
            devolveCampo(recusado);
        evento->ignore();
        return true;
    }
    // The window's own close rule, inside the mark, so that what it runs knows the window is closing.
    const int envios = UltimoEnvio().vezes;
    QCoreApplication::sendEvent(janela, evento);
    // Kept open: the keyboard goes back to the field typed in, unless the rule sent the user to
    // another one (a refusal). Whatever the window's return brought the focus to meanwhile (its
    // first control, the field having let it go for its leave) is no choice of the user's.
    if (!evento->isAccepted() && guarda && guarda->isVisible() && campo) {
        const Envio &envio = UltimoEnvio();
        if (envio.vezes == envios || !envio.campo || JanelaDe(envio.campo) != guarda)
            devolveCampo(campo);
    }
    return true;
}

// A window that had the keyboard and goes (Esc or its button on a dialog, a message box, the About
// box) leaves the activation with the window it belongs to. Where the system gives it back to
// nobody (an X display with no window manager), the focus would stay nowhere: keys lost, F10 and
// the access keys dead until a click, and a field focused meanwhile by the program entered only on
// the next activation, which is no entry. The window that gets it back brings the focus back to
// its own field. It never takes the keyboard from another program: only a window that has the
// keyboard as it goes gives it back (a modal one also when the program moved it to a window of its
// own under it); one the user left for another program, then closed by the program, leaves it there.
void ControleSaida::devolveAtivacao(QWidget *janela)
{
    const Qt::WindowType tipo = janela->windowType();
    if (tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::SplashScreen)
        return;
    const QWindow *foco = QGuiApplication::focusWindow();
    if (!janela->windowHandle() || !foco || (foco != janela->windowHandle() && !janela->isModal()))
        return;
    QPointer<QWidget> dono = janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
    // The main window is looked up once the window is gone: it may be the one going, being destroyed.
    QTimer::singleShot(0, this, [dono] {
        const QWindow *foco = QGuiApplication::focusWindow();
        if (QApplication::activeWindow() || (foco && foco->isVisible()))
            return;
        QWidget *principal = RegistroJanelas::AreaMdi() ? RegistroJanelas::AreaMdi()->window() : nullptr;
        // A modal window still up holds it; else the window it was shown over, or the main window.
        for (QWidget *alvo : {QApplication::activeModalWidget(), dono.data(), principal})
            if (alvo && alvo->isVisible()) {
                alvo->activateWindow();
                return;
            }
    });
}
