#pragma once
// Leaves whose write another program's lock refused: what they were to store is still in their
// field, and counts as typed until a later leave or the close of the window stores it.

#include "SaidaPendente.h"

#include <QList>

class SaidasRecusadas {
public:
    void registra(const SaidaPendente &saida);
    // The field's leave ran again (or its field went): it is no longer refused.
    void esquece(const QWidget *campo);
    // The window closes with nothing written.
    void esqueceJanela(const QWidget *janela);
    // The refused leaves of the window, in the order they were refused.
    QList<SaidaPendente> daJanela(const QWidget *janela) const;
    // The first field of the window whose value is still refused, or null.
    QWidget *campo(const QWidget *janela) const;

private:
    QList<SaidaDaJanela> m_lista;
};
