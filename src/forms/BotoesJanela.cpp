#include "BotoesJanela.h"

#include "Foco.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {
// Puts the focus back in the field when the button it was lent to gets it back with its window:
// the press showed a window (a question) that took the activation away meanwhile. Once only.
class VoltaAoCampo : public QObject {
public:
    VoltaAoCampo(QPushButton *botao, QWidget *campo) : QObject(botao), m_campo(campo)
    {
        botao->installEventFilter(this);
    }

    bool eventFilter(QObject *botao, QEvent *evento) override
    {
        if (evento->type() != QEvent::FocusIn)
            return false;
        botao->removeEventFilter(this);
        deleteLater();
        // The user going to the button himself keeps it; coming back with the window (the main
        // window's child windows give it back as an "other" reason) goes on to the field.
        const Qt::FocusReason razao = static_cast<QFocusEvent *>(evento)->reason();
        const bool doUsuario = razao == Qt::MouseFocusReason || razao == Qt::TabFocusReason ||
                               razao == Qt::BacktabFocusReason || razao == Qt::ShortcutFocusReason;
        if (doUsuario || !m_campo || !m_campo->isVisible() || !m_campo->isEnabled())
            return false;
        m_campo->setFocus(Qt::OtherFocusReason);
        return true;
    }

private:
    QPointer<QWidget> m_campo;
};

class FiltroBotoes : public QObject {
public:
    FiltroBotoes(QWidget *janela, QPushButton *padrao, std::function<QPushButton *()> cancelar)
        : QObject(janela), m_janela(janela), m_padrao(padrao), m_cancelar(std::move(cancelar))
    {}

    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (tecla->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto *focado = qobject_cast<QPushButton *>(QApplication::focusWidget());
                focado && m_janela->isAncestorOf(focado)) {
                pressiona(focado);
            } else {
                pressiona(m_padrao);
            }
            return true;
        case Qt::Key_Escape: pressiona(m_cancelar()); return true;
        default: return false;
        }
    }

private:
    // A key presses a button as a click does: the button takes the focus first, so the leave of
    // the field typed in runs before it acts (marking its page unsaved, or refusing, which keeps
    // the focus and stops the press). A press that leaves the window open puts the focus back
    // in the field, where the user was.
    void pressiona(QPushButton *botao)
    {
        if (!botao || !botao->isVisibleTo(m_janela) || !botao->isEnabled())
            return;
        QPointer<QWidget> campo = QApplication::focusWidget();
        if (campo == botao || !m_janela->isAncestorOf(campo))
            campo = nullptr;
        if (campo && !ControleSaida::instancia().tomaFoco(botao))
            return;
        QPointer<FiltroBotoes> vivo(this);
        QPointer<QPushButton> pressionado(botao);
        botao->click();
        if (!vivo || !campo || !pressionado || !m_janela->isVisible() || !campo->isVisible() || !campo->isEnabled())
            return;
        if (pressionado->hasFocus())
            campo->setFocus(Qt::OtherFocusReason);
        else if (m_janela->focusWidget() == pressionado)
            new VoltaAoCampo(pressionado, campo);
    }

    QWidget *m_janela;
    QPointer<QPushButton> m_padrao;
    std::function<QPushButton *()> m_cancelar;
};
}

void DefineBotoesJanela(QWidget *janela, QPushButton *padrao, QPushButton *cancelar)
{
    DefineBotoesJanela(janela, padrao, [botao = QPointer<QPushButton>(cancelar)]() -> QPushButton * { return botao; });
}

void DefineBotoesJanela(QWidget *janela, QPushButton *padrao, std::function<QPushButton *()> cancelar)
{
    for (QPushButton *botao : janela->findChildren<QPushButton *>()) {
        // The filter decides what Enter presses; Qt's default-button rules stay out of it.
        botao->setAutoDefault(false);
        botao->setDefault(false);
    }
    janela->installEventFilter(new FiltroBotoes(janela, padrao, std::move(cancelar)));
}
