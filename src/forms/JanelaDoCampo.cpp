/*
 * Reads which window holds a control and how it stands in the MDI area, from parent links, focus
 * reasons and subwindow state, keeping nothing between calls.
 */
#include "JanelaDoCampo.h"

#include <QFocusEvent>
#include <QMdiSubWindow>

bool MudancaDeCampo(const QFocusEvent *evento)
{
    switch (evento->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason: return false;
    default: return true;
    }
}

QWidget *JanelaDe(QWidget *controle)
{
    QWidget *w = controle;
    // Stops below a QMdiSubWindow, so a form inside the MDI area counts as its own window rather
    // than the main one.
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

QMdiSubWindow *Dobrada(const QWidget *janela)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    return sub && sub->isVisible() && !janela->isVisible() && (sub->isMinimized() || sub->isShaded()) ? sub : nullptr;
}

bool Aberta(const QWidget *janela) { return janela->isVisible() || Dobrada(janela); }
