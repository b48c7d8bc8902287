#pragma once
// The Tab key walked through a window as a user walks it, to compare the controls it reaches
// with the order the window is meant to have.

#include <QApplication>
#include <QTest>
#include <QWidget>

// The named control that holds the focus: an unnamed inner part (a combo's edit line, a
// grid's viewport) stands for the control it belongs to.
inline QString NomeDoFoco()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return QStringLiteral("<no focus>");
}

// Those of the names the Tab key can reach as the window stands: Qt passes over hidden and
// disabled controls and those that take no focus from the keyboard.
inline QStringList AlcancaveisPorTab(QWidget *janela, const QStringList &nomes)
{
    QStringList alcancaveis;
    for (const QString &nome : nomes) {
        QWidget *w = janela->findChild<QWidget *>(nome);
        if (!w) {
            alcancaveis << nome + QStringLiteral(" <missing>");
            continue;
        }
        const QWidget *foco = w->focusProxy() ? w->focusProxy() : w;
        if (w->isVisible() && w->isEnabled() && (foco->focusPolicy() & Qt::TabFocus))
            alcancaveis << nome;
    }
    return alcancaveis;
}

// Activates the window and puts the focus on the named control; false when that is impossible.
inline bool FocoInicial(QWidget *janela, const QString &primeiro)
{
    QWidget *inicio = janela->findChild<QWidget *>(primeiro);
    if (!inicio)
        return false;
    QApplication::setActiveWindow(janela->window());
    if (!QTest::qWaitForWindowActive(janela->window()))
        return false;
    inicio->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    return true;
}

// Puts the focus on the first control, then presses Tab once fewer than there are controls;
// the names of the controls reached, the first included.
inline QStringList PercorreTab(QWidget *janela, const QString &primeiro, qsizetype quantos)
{
    if (!FocoInicial(janela, primeiro))
        return {primeiro + QStringLiteral(" <missing or window not active>")};
    QStringList alcancados{NomeDoFoco()};
    while (alcancados.size() < quantos) {
        QWidget *foco = QApplication::focusWidget();
        if (!foco)
            break;
        QTest::keyClick(foco, Qt::Key_Tab);
        QCoreApplication::processEvents();
        alcancados << NomeDoFoco();
    }
    return alcancados;
}

// The whole round of Tab (of Shift+Tab when going back) from the first control until the focus
// is on it again: the names in order, the first once. A grid walked cell by cell counts once;
// a round that never comes back ends with "<trapped>" after the names it went through.
inline QStringList CicloTab(QWidget *janela, const QString &primeiro, bool volta = false)
{
    if (!FocoInicial(janela, primeiro))
        return {primeiro + QStringLiteral(" <missing or window not active>")};
    QStringList ciclo{NomeDoFoco()};
    for (int tecla = 0; tecla < 500; ++tecla) {
        QWidget *foco = QApplication::focusWidget();
        if (!foco)
            return ciclo << QStringLiteral("<no focus>");
        QTest::keyClick(foco, volta ? Qt::Key_Backtab : Qt::Key_Tab, volta ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
        const QString nome = NomeDoFoco();
        if (nome == ciclo.first() && nome != ciclo.last())
            return ciclo;
        if (nome != ciclo.last())
            ciclo << nome;
    }
    return ciclo << QStringLiteral("<trapped>");
}
