#pragma once
// What creating the declaration of a month checks and writes, without the dialog.

#include "Recusa.h"

#include <QDate>
#include <QString>

#include <optional>

// The stored reference (AAAAMM) of a typed "MM/AAAA"; empty when it is no whole month.
QString ReferenciaDigitada(const QString &digitado);

// The checks of a typed "MM/AAAA" for the taxpayer, in order: a whole month (two digits from
// 01 to 12, four from 1901 to 2999), not after the month of hoje, not before the start of
// activity, not already declared. Throws Erro when the data file cannot be read.
std::optional<Recusa> VerificaNovaDeclaracao(const QString &digitado, const QString &inscricao, const QDate &hoje);

// Writes the header and one empty line per fixed line code, after removing lines left over
// from an earlier declaration of that month, as one transaction. Throws Erro.
void CriaDeclaracao(const QString &inscricao, const QString &referencia);
