#pragma once
// The box with which the data fix-ups and conversions report their own failures.

#include <QString>
#include <exception>

// A box of a fix-up or conversion, kept as data until the data file is let go.
struct CaixaRotina {
    QString texto;
    int estilo = 0;
    QString titulo;
};

// The failure's box: the error number, CR, its description, with the information icon; the error
// becomes the pending one.
CaixaRotina CaixaErroRotina(const std::exception &e, const QString &titulo);
// Arrow pointer, then the box.
void MostraCaixaRotina(const CaixaRotina &caixa);
// Both at once, for a failure with nothing of the data file held.
void MostraErroRotina(const std::exception &e, const QString &titulo);
