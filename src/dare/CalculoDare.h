#pragma once
// The arithmetic of a DARE: its original due date, the months from the reference month to
// the due month, and the values updated for a later due date (correction by the ratio of
// the two indices, penalty and interest). Numbers are decimal texts with a comma, computed
// exactly; a text that is no number or no date throws Erro 13, a zero original index Erro 11.

#include <QString>

// Regime whose due dates follow their own table.
inline const QString RegimeEspecialPrazo = QStringLiteral("016");

// Brings the two-character day down to the last day of the month (30 for a month outside 1 to 12).
void DeterminaDia(QString &dia, int mes, int ano);

// Whether the regime's two-character due day can fall due ("00" and days past "31" cannot).
bool DiaVencimentoValido(const QString &dia);

// Months from the reference month to the original due month, by regime (year and month as
// the texts "AAAA" and "MM").
int MesesAteVencimento(const QString &regime, const QString &ano, const QString &mes);

// Original due date dd/mm/aaaa of a declaration's DAREs, from the regime's due day.
QString VencimentoOriginal(const QString &regime, const QString &diaRegime, const QString &mes, const QString &ano);

// The working values of one DARE: number texts with a decimal comma and no grouping, and
// the months-ahead count that ends its barcode number.
struct ValoresDare {
    QString principal;
    QString multa;
    QString juros;
    QString acrescimos;
    QString total;
    QString mesesAFrente;
};

// The DARE paid on its original due date: the principal unchanged, nothing added.
ValoresDare ValoresOriginais(const QString &principalOriginal, int mesesAteVencimento);

// The DARE paid on a later due date (both dd/mm/aaaa): the principal corrected by
// indiceAtualizado / indiceOriginal, a penalty of 0,33 % a day up to 20 %, and interest of
// 1 % for every month or part of one, each rounded half away from zero to two decimals.
ValoresDare CalculaValoresAtualizados(const QString &indiceOriginal, const QString &indiceAtualizado,
                                      const QString &principalOriginal, const QString &vencimentoOriginal,
                                      const QString &vencimentoAtualizado, int mesesAteVencimento);

// The highest months-ahead count a DARE may carry.
constexpr int MaximoMesesAFrente = 9;

// An index as the boxes show it: six decimals, no integer digit below 1 (",500000").
QString FormataIndice(const QString &indice);

// The index of a month (AAAAMM) that the user keeps in INDICE, in the index pattern; empty
// when the month has no row. Throws Erro.
QString ObtemIndice(const QString &mes);
