/*
 * Raises Click on every toggle, whether the user clicks or code sets the value, and passes focus
 * in and out to ControleSaida, which decides when GotFocus and LostFocus run.
 */
#include "CaixaVerificacao.h"

#include "Foco.h"

CaixaVerificacao::CaixaVerificacao(QWidget *parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(); });
}

void CaixaVerificacao::focusInEvent(QFocusEvent *evento)
{
    QCheckBox::focusInEvent(evento);
    ControleSaida::instancia().entrou(this, evento, [this] { emit GotFocus(); });
}

void CaixaVerificacao::focusOutEvent(QFocusEvent *evento)
{
    QCheckBox::focusOutEvent(evento);
    ControleSaida::instancia().saiu(this, evento, [this] { emit LostFocus(); });
}
