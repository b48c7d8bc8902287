#include "RetornoTeclado.h"

#include "JanelaDoCampo.h"
#include "RegistroJanelas.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <optional>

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

namespace {
// The window the X server gives the keyboard to (0 for none or the screen's root, where keys go to
// whatever lies under the pointer); nothing without X, where the system gives it to a window.
#if QT_CONFIG(xcb)
// Qt's own connection to the X server; none on another platform (the offscreen one answers as X11
// too, with no connection).
xcb_connection_t *conexaoX()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
#endif

std::optional<quint32> FocoNoX()
{
#if QT_CONFIG(xcb)
    if (xcb_connection_t *conexao = conexaoX()) {
        xcb_get_input_focus_reply_t *resposta =
            xcb_get_input_focus_reply(conexao, xcb_get_input_focus(conexao), nullptr);
        if (!resposta)
            return std::nullopt;
        xcb_window_t foco = resposta->focus;
        std::free(resposta);
        if (foco == XCB_INPUT_FOCUS_POINTER_ROOT)
            foco = XCB_NONE;
        for (auto tela = xcb_setup_roots_iterator(xcb_get_setup(conexao)); tela.rem; xcb_screen_next(&tela))
            if (tela.data->root == foco)
                foco = XCB_NONE;
        return foco;
    }
#endif
    return std::nullopt;
}

// Gives the X keyboard to a window, when nobody has it. The system takes the program's own request
// only if no focus change came after the program's last event, and the keyboard fell to nobody
// after that.
void daTecladoNoX(QWidget *alvo)
{
#if QT_CONFIG(xcb)
    if (xcb_connection_t *conexao = conexaoX()) {
        xcb_set_input_focus(conexao, XCB_INPUT_FOCUS_PARENT, xcb_window_t(alvo->winId()), XCB_CURRENT_TIME);
        xcb_flush(conexao);
    }
#else
    Q_UNUSED(alvo);
#endif
}

void daAtivacao(const QPointer<QWidget> &dono)
{
    QWidget *principal = RegistroJanelas::AreaMdi() ? RegistroJanelas::AreaMdi()->window() : nullptr;
    // A modal window still up holds it; else the window it was shown over, or the main window.
    for (QWidget *alvo : {QApplication::activeModalWidget(), dono.data(), principal})
        if (alvo && alvo->isVisible()) {
            const std::optional<quint32> noX = FocoNoX();
            // The system already gives it the keyboard (a box gone before its own activation came):
            // no activation will come back from it.
            if (noX == quint32(alvo->winId())) {
                QApplication::setActiveWindow(alvo);
                return;
            }
            if (noX == 0u)
                daTecladoNoX(alvo);
            alvo->activateWindow();
            return;
        }
}

// A window answered before the system had given it the activation it asked for (closed by the
// program, or clicked on a busy machine) gets it once gone: without a window manager the keyboard
// then falls to nobody, while Qt may still count our window active; with one, Qt may count it lost
// while the system gives it to our window. Each change of the keyboard is looked at for a while,
// and it is taken back only from nobody or from a window of ours, never from another program.
class VigiaPerda : public QObject, public QAbstractNativeEventFilter {
public:
    explicit VigiaPerda(const QPointer<QWidget> &dono) : QObject(qApp), m_dono(dono)
    {
        qApp->installNativeEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &VigiaPerda::olhaDepois);
        QTimer::singleShot(3000, this, [this] { deleteLater(); });
    }
    ~VigiaPerda() override
    {
        // Also deleted with the application, whose filters then go with it.
        if (QCoreApplication *aplicacao = QCoreApplication::instance())
            aplicacao->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &tipo, void *mensagem, qintptr *) override
    {
#if QT_CONFIG(xcb)
        if (tipo == "xcb_generic_event_t") {
            const auto resposta = static_cast<const xcb_generic_event_t *>(mensagem)->response_type & ~0x80;
            if (resposta == XCB_FOCUS_IN || resposta == XCB_FOCUS_OUT)
                olhaDepois();
        }
#else
        Q_UNUSED(tipo);
        Q_UNUSED(mensagem);
#endif
        return false;
    }

private:
    // Once Qt has taken the change in.
    void olhaDepois()
    {
        if (!m_olhando) {
            m_olhando = true;
            QTimer::singleShot(0, this, &VigiaPerda::olha);
        }
    }
    void olha()
    {
        m_olhando = false;
        const std::optional<quint32> noX = FocoNoX();
        if (!noX)
            return;
        if (!*noX) {
            daAtivacao(m_dono);
            return;
        }
        // No event of the system will tell Qt otherwise.
        if (QWidget *nossa = QWidget::find(WId(*noX));
            !QGuiApplication::focusWindow() && nossa && nossa->window()->isVisible())
            QApplication::setActiveWindow(nossa->window());
    }

    QPointer<QWidget> m_dono;
    bool m_olhando = false;
};
}

int RetornoTeclado::envios() { return UltimoEnvio().vezes; }

QWidget *RetornoTeclado::ultimoEnviado() { return UltimoEnvio().campo; }

void RetornoTeclado::devolveCampo(QWidget *campo)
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

// A window that had the keyboard and goes (Esc or its button on a dialog, a message box, the About
// box) leaves the activation with the window it belongs to. Where the system gives it back to
// nobody (an X display with no window manager), the focus would stay nowhere: keys lost, F10 and
// the access keys dead until a click, and a field focused meanwhile by the program entered only on
// the next activation, which is no entry. The window that gets it back brings the focus back to
// its own field. It never takes the keyboard from another program: only a window that has the
// keyboard as it goes gives it back (a modal one also when the program moved it to a window of its
// own under it); one the user left for another program, then closed by the program, leaves it there.
void RetornoTeclado::devolveAtivacao(QWidget *janela)
{
    const Qt::WindowType tipo = janela->windowType();
    if (tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::SplashScreen)
        return;
    const QWindow *foco = QGuiApplication::focusWindow();
    if (!janela->windowHandle() || !foco || (foco != janela->windowHandle() && !janela->isModal()))
        return;
    QPointer<QWidget> dono = janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
    // The main window is looked up once the window is gone: it may be the one going, being destroyed.
    QTimer::singleShot(0, qApp, [dono] {
        const QWindow *foco = QGuiApplication::focusWindow();
        if (!QApplication::activeWindow() && !(foco && foco->isVisible()))
            daAtivacao(dono);
        new VigiaPerda(dono);
    });
}
