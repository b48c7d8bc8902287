#include "Ponteiro.h"

#include "Banco.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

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

// The data layer's waits on a busy file, of the user interface's thread: the hourglass, sent to
// the screen at once, since the thread does not return to its loop before the wait ends.
void avisoEspera(bool esperando)
{
    if (!temAplicacaoGrafica() || QThread::currentThread() != QCoreApplication::instance()->thread() ||
        g_esperando == esperando)
        return;
    g_esperando = esperando;
    aplica();
    QGuiApplication::sync();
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
