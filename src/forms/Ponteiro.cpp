#include "Ponteiro.h"

#include "Banco.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {
Ponteiro g_ponteiro = Ponteiro::Padrao;
bool g_esperando = false;  // a wait on a file another program holds is under way
bool g_sobreposto = false; // whether we hold one override cursor on Qt's stack

bool temAplicacaoGrafica() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()); }

// The pointer shown: the hourglass while a wait lasts, whatever the operation set.
void aplica()
{
    if (!temAplicacaoGrafica())
        return;
    const Ponteiro p = g_esperando ? Ponteiro::Ampulheta : g_ponteiro;
    if (p == Ponteiro::Padrao) {
        if (g_sobreposto) {
            QGuiApplication::restoreOverrideCursor();
            g_sobreposto = false;
        }
        return;
    }
    const QCursor cursor(p == Ponteiro::Ampulheta ? Qt::WaitCursor : Qt::ArrowCursor);
    if (g_sobreposto) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        g_sobreposto = true;
    }
}

// Sends what was asked of the window system to it now, and takes nothing back: no event of it,
// nor any timer, posted event or deferred delete of ours, is dispatched.
void enviaAoServidor()
{
#if QT_CONFIG(xcb)
    // The offscreen platform answers as X11 too, with no connection.
    if (const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t *conexao = x11->connection())
            xcb_flush(conexao);
#endif
}

// The data layer's waits on a busy file, of the user interface's thread: the hourglass, sent to
// the screen at once, since the thread does not return to its loop before the wait ends.
// It runs inside a statement: it never runs the event loop (no processEvents, no sync, no exec).
// Whatever it dispatched would run in the middle of the write that waits: a key, a click or a
// close of the window that is writing, a timer, a read on the same connection. A key pressed
// during a wait stays queued and is taken after the write returns, as any key.
void avisoEspera(bool esperando)
{
    if (!temAplicacaoGrafica() || QThread::currentThread() != QCoreApplication::instance()->thread() ||
        g_esperando == esperando)
        return;
    g_esperando = esperando;
    aplica();
    enviaAoServidor();
}

const bool g_avisoInstalado = [] {
    DefineAvisoEsperaArquivo(avisoEspera);
    return true;
}();
}

void DefinePonteiro(Ponteiro p)
{
    g_ponteiro = p;
    aplica();
}

Ponteiro PonteiroAtual() { return g_ponteiro; }

bool EsperandoArquivo() { return g_avisoInstalado && g_esperando; }

SetaSobreCaixa::SetaSobreCaixa()
{
    if (temAplicacaoGrafica() && g_sobreposto) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        m_ativo = true;
    }
}

SetaSobreCaixa::~SetaSobreCaixa()
{
    if (m_ativo)
        QGuiApplication::restoreOverrideCursor();
}
