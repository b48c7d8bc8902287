#pragma once
// The FAC submission file: fixed records of 248 Windows-1252 characters, one after another
// with no line terminator, closed by a control record carrying the check code of everything
// before it.

#include "Fac.h"

#include <QString>
#include <QStringList>

#include <optional>

// Length of every record of the file.
constexpr int TamanhoRegistroFac = 248;

struct ConteudoDisqueteFac {
    QStringList registros; // in file order, the control record last
    QString recusa;        // when not empty: a value does not fit its field, and nothing may be written
};

// The records of the FAC, or the refusal naming the first field (by its tab and label) whose
// stored text neither this file nor the exchange copy beside it can carry (a character
// Windows-1252 lacks once composed, a line break), else the first whose value is wider than its
// place. Throws Erro when a column is missing.
ConteudoDisqueteFac MontaDisqueteFac(const FacLida &fac);

// The file's name: the key, for a CPF "_" and the sequence, then ".fac"; nothing when the key
// is not of 11 or 14 digits or the sequence not of two digits.
std::optional<QString> NomeDisqueteFac(const FacLida &fac);
