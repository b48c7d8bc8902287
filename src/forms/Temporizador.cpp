/*
 * Wraps a QTimer behind Enabled and Interval properties and re-emits its timeout as Timer.
 */
#include "Temporizador.h"

Temporizador::Temporizador(QObject *parent) : QObject(parent)
{
    connect(&m_relogio, &QTimer::timeout, this, &Temporizador::Timer);
}

void Temporizador::setEnabled(bool habilitado)
{
    m_habilitado = habilitado;
    aplica();
}

void Temporizador::setInterval(int milissegundos)
{
    // A negative interval is stored as 0, which keeps the timer stopped.
    m_intervalo = qMax(0, milissegundos);
    aplica();
}

void Temporizador::aplica()
{
    // Stopping before a restart makes any change start the count from zero; a QTimer that is
    // started again would also restart.
    m_relogio.stop();
    if (m_habilitado && m_intervalo > 0)
        m_relogio.start(m_intervalo);
}
