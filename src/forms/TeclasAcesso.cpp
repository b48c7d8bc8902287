/*
 * Filters Qt shortcut events for access keys. A key that both the main window's menu and a control
 * of the focused child window hold goes to that control, which is acted on directly. Any other key
 * reaching a button or tab first moves the focus there through SaidasDeCampo, whose pending field
 * leave may keep the focus and so stop the key. While leaves are running, every key passes through
 * untouched.
 */
#include "TeclasAcesso.h"

#include "JanelaDoCampo.h"
#include "SaidasDeCampo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QTabBar>

namespace {

// Compares the key Qt derives from a text's "&" marker, so "&Gravar" matches Alt+G.
bool MesmaTecla(const QString &texto, const QKeySequence &tecla) { return QKeySequence::mnemonic(texto) == tecla; }

// Only visible menu-bar items count; a hidden item's key does not make a key shared.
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
    // The focused widget must sit in a window whose parent is an MDI subwindow; a dialog or the
    // main window itself holds no key here.
    if (!qobject_cast<QMdiSubWindow *>(janela->parentWidget()))
        return nullptr;
    // The first visible, enabled match in findChildren order wins; a tab bar is matched only on
    // its enabled tabs.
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
            // A label acts only through its buddy, which is the control returned; a label with no
            // buddy is skipped.
            if (rotulo->buddy() && MesmaTecla(rotulo->text(), tecla))
                return rotulo->buddy();
        }
    }
    return nullptr;
}

}

bool TeclasAcesso::trata(QObject *alvo, const QShortcutEvent *atalho)
{
    // Returning false lets Qt deliver the key as usual; nothing is intercepted while a leave is
    // already executing.
    if (m_saidas.executando() || !alvo->isWidgetType())
        return false;
    // Qt would hand a key shared by the menu and the child window to each holder in turn: it acts
    // as it would in that window alone.
    if (atalho->isAmbiguous())
        if (QWidget *dono = DonoNaJanelaFilha(atalho->key());
            dono && (qobject_cast<QMenuBar *>(alvo) || MenuTemTecla(dono->window(), atalho->key()))) {
            atuaPorAtalho(dono, atalho->key());
            return true;
        }
    // The target is known to be a widget here, so the cast is sound.
    return tomaFocoPorAtalho(static_cast<QWidget *>(alvo), atalho);
}

bool TeclasAcesso::tomaFocoPorAtalho(QWidget *controle, const QShortcutEvent *atalho)
{
    // An ambiguous key, a control already focused, one that cannot take focus, or a disabled one
    // is passed on without running any leave.
    if (atalho->isAmbiguous() || controle->hasFocus() || controle->focusPolicy() == Qt::NoFocus ||
        !controle->isEnabled())
        return false;
    if (auto *barra = qobject_cast<QTabBar *>(controle)) {
        // Only a key that changes the tab.
        int alvo = -1;
        for (int i = 0; i < barra->count() && alvo < 0; ++i)
            if (QKeySequence::mnemonic(barra->tabText(i)) == atalho->key())
                alvo = i;
        // A key for the tab already shown, or for a disabled tab, changes nothing and is passed
        // on.
        if (alvo < 0 || alvo == barra->currentIndex() || !barra->isTabEnabled(alvo))
            return false;
    } else if (!qobject_cast<QAbstractButton *>(controle)) {
        return false;
    }
    // tomaFoco reports whether the control got the focus; when the leave kept it elsewhere, true
    // is returned so the key does not act.
    return !m_saidas.tomaFoco(controle);
}

void TeclasAcesso::atuaPorAtalho(QWidget *dono, const QKeySequence &tecla)
{
    if (auto *barra = qobject_cast<QTabBar *>(dono)) {
        for (int i = 0; i < barra->count(); ++i)
            if (barra->isTabEnabled(i) && MesmaTecla(barra->tabText(i), tecla)) {
                // The tab changes only after the bar has won the focus, so a leave that refuses it
                // leaves the current tab shown.
                if (i != barra->currentIndex() && m_saidas.tomaFoco(barra))
                    barra->setCurrentIndex(i);
                return;
            }
    } else if (auto *botao = qobject_cast<QAbstractButton *>(dono)) {
        if (m_saidas.tomaFoco(botao))
            botao->click();
    } else {
        // The owner here is a label's buddy, which only receives the focus and is not clicked.
        dono->setFocus(Qt::ShortcutFocusReason);
    }
}
