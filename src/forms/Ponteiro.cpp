#include "Ponteiro.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
Ponteiro g_ponteiro = Ponteiro::Padrao;
bool g_sobreposto = false; // whether we hold one override cursor on Qt's stack

bool temAplicacaoGrafica() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()); }
}

void DefinePonteiro(Ponteiro p)
{
    g_ponteiro = p;
    if (!temAplicacaoGrafica())
        return;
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

Ponteiro PonteiroAtual() { return g_ponteiro; }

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
