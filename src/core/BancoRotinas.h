#pragma once
// Small questions put to the data file, and the quote kind of a text.

#include <QString>

// Whether the data file holds a table or a view of this name (any case); no on any failure.
bool TabelaExiste(const QString &tabela);
// Whether a code exists in a lookup table; table and column must be one of the lookup pairs
// (REGFISC, TIPESTAB, NATJUR, ATIVECON, TIPLOGR, REGIMPAG, REGIMENQ, MUNICIPIO, CARGOSOC,
// DOCUMENTO, UF by their code column). A failure throws the error object: the caller reports
// it with TrataErro ("9999") and takes the code as present.
bool ExisteRegistro(const QString &valor, const QString &tabela, const QString &coluna);
// Quote kind of a text: 0 none, 1 apostrophes, 2 double quotes; with both, the double quotes
// become apostrophes in the caller's text and the answer is 1.
int TipoAspas(QString &texto);
