#pragma once
// The check code that closes the program's own text files and ties them to this program.

#include <QString>

// Check code of the text over its Windows-1252 byte values, as decimal text (at most five
// digits); throws Erro TextoSemCodigo for a text that has none (empty, or only NUL characters).
QString CalculaCodigoControle(const QString &texto);
