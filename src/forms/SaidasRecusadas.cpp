/*
 * Keeps each refused field leave, in the order of refusal, paired with the window its field was in
 * when it was recorded. Lookups by window then list that window's refused leaves or find its first
 * field still refused, and entries are dropped by field or by window.
 */
#include "SaidasRecusadas.h"

#include "JanelaDoCampo.h"

void SaidasRecusadas::registra(const SaidaPendente &saida)
{
    // The window is taken once, as the leave is recorded, so the entry keeps its window even if
    // the field later moves or goes.
    m_lista.append(SaidaDaJanela{JanelaDe(saida.campo), saida});
}

void SaidasRecusadas::esquece(const QWidget *campo)
{
    // Besides the given field, this sweeps out every entry whose window or field has become null,
    // so any leave that runs again tidies the whole list.
    m_lista.removeIf([campo](const SaidaDaJanela &r) { return !r.janela || !r.saida.campo || r.saida.campo == campo; });
}

void SaidasRecusadas::esqueceJanela(const QWidget *janela)
{
    m_lista.removeIf([janela](const SaidaDaJanela &r) { return r.janela == janela; });
}

QList<SaidaPendente> SaidasRecusadas::daJanela(const QWidget *janela) const
{
    QList<SaidaPendente> saidas;
    for (const SaidaDaJanela &r : m_lista)
        if (r.janela == janela && r.saida.campo)
            saidas.append(r.saida);
    return saidas;
}

// Entries are in order of refusal, so this is the field refused earliest that still exists;
// entries whose field went are passed over.
QWidget *SaidasRecusadas::campo(const QWidget *janela) const
{
    for (const SaidaDaJanela &r : m_lista)
        if (r.janela == janela && r.saida.campo)
            return r.saida.campo;
    return nullptr;
}
