#pragma once
// The delivery receipt of a declaration file, "COMPROVANTE DE ENTREGA DA DECLARAÇÃO/GIAM",
// printed through its template or as its page. Nothing in the program offers either yet.

#include "ModeloPagina.h"

#include <QString>

class ControleRelatorio;

// Prints the receipt through recdisq.rpt on the control; failures are reported here.
void ImprimeReciboDeclaracao(ControleRelatorio &RecGiam, const QString &inscricao, const QString &referencia,
                             const QString &nome, const QString &agencia1, const QString &agencia2);

// The receipt page, laid out as recdisq.rpt.
class relReciboGiam {
public:
    // Throws Erro when the layout is missing.
    relReciboGiam();
    // Fills the page and prints it; failures go to the caller.
    void Imprimir(const QString &inscricao, const QString &referencia, const QString &nome, const QString &agencia1,
                  const QString &agencia2);
    const ModeloPagina &pagina() const { return m_pagina; }

private:
    ModeloPagina m_pagina;
};
