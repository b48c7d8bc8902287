#pragma once
// What a report template control is given as text: the selection formula and the numbered
// formulas. Both are read as data by a fixed grammar and never run: a selection becomes a
// list of comparisons whose values the engine binds as parameters, a formula a name and the
// text of its value.

#include <QList>
#include <QString>

#include <cstdint>

// Error numbers of the report template engine.
namespace NumeroErroRelatorio {
constexpr int32_t ModeloAusente = 20600;   // the template file is missing or cannot be read
constexpr int32_t ModeloInvalido = 20601;  // a line of the template is not understood
constexpr int32_t SelecaoInvalida = 20602; // a selection outside the grammar, or naming what the template lacks
constexpr int32_t FormulaInvalida = 20603; // a numbered formula that is not name= 'value'
}

// One comparison of a selection: {tabela.coluna} operador 'valor'.
struct TermoSelecao {
    QString tabela;
    QString coluna;
    QString operador; // "=", ">=" or "<="
    QString valor;

    bool operator==(const TermoSelecao &) const = default;
};

// Reads a selection formula: comparisons {TABLE.Column} =, >= or <= a literal between single
// or double quotes, joined by "and" (any case), blanks anywhere between; the empty text
// selects everything. Anything else throws Erro SelecaoInvalida naming where it failed.
QList<TermoSelecao> LeSelecao(const QString &texto);

struct FormulaRelatorio {
    QString nome;
    QString valor;
};

// Reads a numbered formula: the name up to the first "=", then the value from the quote after
// it (' or ") to the same quote ending the text, taken whole, quotes inside included.
// Anything else throws Erro FormulaInvalida.
FormulaRelatorio LeFormula(const QString &texto);
