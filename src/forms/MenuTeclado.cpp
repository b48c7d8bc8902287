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
        connect(atalho, &QShortcut::activated, this, &NavegacaoMenu::f10);
        barra->installEventFilter(this);
        // An item of a menu acted: the keyboard goes back. An item that showed a window gets it
        // back when the main window is active again (the focus comes back to the bar).
        connect(barra, &QMenuBar::triggered, this, [this] {
            if (m_barra->hasFocus())
                sai();
        });
        // The field the keyboard came from, however the menu bar took it (F10, or Alt with a
        // menu's letter).
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *agora) {
            if (agora == m_barra && antes && antes != m_barra && antes->window() == m_barra->window())
                m_volta = antes;
        });
    }

    // F10 enters the menu bar from wherever the keyboard is, and leaves it as Esc does.
    void f10()
    {
        if (!m_barra->isVisible())
            return;
        if (naBarra()) {
            sai();
            return;
        }
        QAction *primeiro = proximo(nullptr, 1);
        if (!primeiro)
            return;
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
            // Clicked elsewhere, or an item acted: nothing stays highlighted. Only another window
            // taking the activation keeps the field to go back to.
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
            if (motivo != Qt::PopupFocusReason)
                m_barra->setActiveAction(nullptr);
            if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
                m_volta = nullptr;
            return false;
        }
        if (evento->type() == QEvent::FocusIn) {
            // The main window active again after a window that an item of a menu showed (the
            // keyboard was on the menu bar when the item acted): no menu is open any more, so the
            // keyboard goes back, or nowhere, rather than staying on a bar that nothing highlights.
            if (static_cast<QFocusEvent *>(evento)->reason() == Qt::ActiveWindowFocusReason)
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (m_barra->hasFocus() && !naBarra())
                            sai();
                    },
                    Qt::QueuedConnection);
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
                destaca(outro);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Down:
            if (atual && Disponivel(atual))
                aciona(atual);
            return true;
        case Qt::Key_Escape: sai(); return true;
        default: return porLetra(tecla);
        }
    }

private:
    // The keyboard is on the menu bar: an item highlighted from the keyboard, or its menu open.
    bool naBarra() const
    {
        const QAction *atual = m_barra->activeAction();
        if (!atual)
            return false;
        return m_barra->hasFocus() || (atual->menu() && atual->menu()->isVisible());
    }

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

    // The item highlighted; a menu opens under it with its first item highlighted, so that Enter
    // or the letter of one of its items acts.
    void destaca(QAction *item)
    {
        m_barra->setActiveAction(item);
        if (QMenu *menu = item->menu(); menu && menu->isVisible())
            for (QAction *sub : menu->actions())
                if (Disponivel(sub)) {
                    menu->setActiveAction(sub);
                    break;
                }
    }

    // Enter on an item: its menu opens, or it acts with the keyboard given back first.
    void aciona(QAction *item)
    {
        if (item->menu()) {
            destaca(item);
        } else {
            sai();
            item->trigger();
        }
    }

    // The letter of an item's access key (the one underlined in its caption) goes to it and acts
    // as Enter; with several items of that letter it only moves to the next of them.
    bool porLetra(const QKeyEvent *tecla)
    {
        if ((tecla->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier ||
            tecla->text().size() != 1)
            return false;
        QList<QAction *> comLetra;
        for (QAction *item : m_barra->actions()) {
            const QKeySequence acesso = QKeySequence::mnemonic(item->text());
            if (Disponivel(item) && !acesso.isEmpty() && acesso[0].key() == tecla->key())
                comLetra.append(item);
        }
        if (comLetra.isEmpty())
            return false;
        if (comLetra.size() == 1)
            aciona(comLetra.first());
        else
            destaca(comLetra.at((comLetra.indexOf(m_barra->activeAction()) + 1) % comLetra.size()));
        return true;
    }

    void sai()
    {
        m_barra->setActiveAction(nullptr);
        if (m_volta && m_volta->isVisible() && m_volta->window() == m_barra->window())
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
