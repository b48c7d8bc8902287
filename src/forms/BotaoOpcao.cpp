#include "BotaoOpcao.h"

#include "Foco.h"

BotaoOpcao::BotaoOpcao(QWidget *parent) : QRadioButton(parent)
{
    connect(this, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            emit Click();
    });
}

void BotaoOpcao::focusInEvent(QFocusEvent *evento)
{
    QRadioButton::focusInEvent(evento);
    ControleSaida::instancia().entrou(this, evento, [this] { emit GotFocus(); });
}

void BotaoOpcao::focusOutEvent(QFocusEvent *evento)
{
    QRadioButton::focusOutEvent(evento);
    ControleSaida::instancia().saiu(this, evento, [this] { emit LostFocus(); });
}
