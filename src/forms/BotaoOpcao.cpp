/*
 * Emits Click when the option becomes checked, and a Tab entry into a group moves the focus to the
 * checked sibling. Focus entry and exit go through ControleSaida, which runs GotFocus and
 * LostFocus.
 */
#include "BotaoOpcao.h"

#include "Foco.h"

#include <QFocusEvent>

BotaoOpcao::BotaoOpcao(QWidget *parent) : QRadioButton(parent)
{
    // toggled fires for both checking and unchecking, by the user or by setChecked; only checking
    // emits Click.
    connect(this, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            emit Click();
    });
}

void BotaoOpcao::focusInEvent(QFocusEvent *evento)
{
    // Tab and Shift+Tab enter a group of options at the one chosen, as Windows does.
    const bool tab = evento->reason() == Qt::TabFocusReason || evento->reason() == Qt::BacktabFocusReason;
    if (tab && autoExclusive() && !isChecked() && parentWidget())
        for (QRadioButton *irma : parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            if (irma != this && irma->autoExclusive() && irma->isChecked() && irma->isVisible() && irma->isEnabled()) {
                irma->setFocus(evento->reason());
                // Returning here skips this button's base handler and GotFocus; the sibling gets
                // its own focus-in event.
                return;
            }
    QRadioButton::focusInEvent(evento);
    ControleSaida::instancia().entrou(this, evento, [this] { emit GotFocus(); });
}

void BotaoOpcao::focusOutEvent(QFocusEvent *evento)
{
    QRadioButton::focusOutEvent(evento);
    ControleSaida::instancia().saiu(this, evento, [this] { emit LostFocus(); });
}
