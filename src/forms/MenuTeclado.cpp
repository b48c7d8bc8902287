#include "MenuTeclado.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

namespace {

bool Disponivel(const QAction *item) { return item->isVisible() && item->isEnabled() && !item->isSeparator(); }

class NavegacaoMenu : public QObject {
public:
    explicit NavegacaoMenu(QMenuBar *barra) : QObject(barra), m_barra(barra)
    {
        auto *atalho = new QShortcut(QKeySequence(Qt::Key_F10), barra->window());
        atalho->setContext(Qt::ApplicationShortcut);
        connect(atalho, &QShortcut::activated, this, &NavegacaoMenu::entra);
        barra->installEventFilter(this);
        // An item of a menu acted: the keyboard goes back, unless the item gave it to a window.
        connect(barra, &QMenuBar::triggered, this, [this] {
            if (m_barra->hasFocus())
                sai();
            m_volta = nullptr;
        });
    }

    void entra()
    {
        if (m_barra->hasFocus() || !m_barra->isVisible())
            return;
        QAction *primeiro = proximo(nullptr, 1);
        if (!primeiro)
            return;
        m_volta = QApplication::focusWidget();
        // The menu bar's own focus reason: no field counts this as left.
        m_barra->setFocus(Qt::MenuBarFocusReason);
        m_barra->setActiveAction(primeiro);
    }

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        if (alvo != m_barra)
            return false;
        if (evento->type() == QEvent::FocusOut) {
            // Clicked elsewhere, or an item acted: nothing stays highlighted.
            if (static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason)
                m_barra->setActiveAction(nullptr);
            return false;
        }
        if (evento->type() != QEvent::KeyPress || !m_barra->hasFocus())
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        QAction *atual = m_barra->activeAction();
        switch (tecla->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (QAction *outro =
                    proximo(atual, tecla->key() == Qt::Key_Left || tecla->key() == Qt::Key_Backtab ? -1 : 1))
                m_barra->setActiveAction(outro);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Down:
            if (atual && Disponivel(atual)) {
                if (atual->menu()) {
                    m_barra->setActiveAction(atual);
                } else {
                    sai();
                    atual->trigger();
                }
            }
            return true;
        case Qt::Key_Escape:
        case Qt::Key_F10: sai(); return true;
        default:
            // A letter goes to its item, by the menu bar's own rule.
            return false;
        }
    }

private:
    QAction *proximo(QAction *de, int passo) const
    {
        const QList<QAction *> itens = m_barra->actions();
        const qsizetype n = itens.size();
        if (n == 0)
            return nullptr;
        qsizetype i = de ? itens.indexOf(de) : (passo > 0 ? -1 : 0);
        for (qsizetype k = 0; k < n; ++k) {
            i = ((i + passo) % n + n) % n;
            if (Disponivel(itens.at(i)))
                return itens.at(i);
        }
        return nullptr;
    }

    void sai()
    {
        m_barra->setActiveAction(nullptr);
        if (m_volta && m_volta->isVisible())
            m_volta->setFocus(Qt::MenuBarFocusReason);
        else
            m_barra->clearFocus();
        m_volta = nullptr;
    }

    QMenuBar *m_barra;
    QPointer<QWidget> m_volta;
};

}

void MenuPeloTeclado(QMenuBar *barra)
{
    if (barra)
        new NavegacaoMenu(barra);
}
