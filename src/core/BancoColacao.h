#pragma once
// Text order of a Portuguese reader: letters compared without regard to case and accents
// first, the exact text deciding only between texts that are equal that way.

#include <QString>
#include <QStringView>

struct sqlite3;

// Negative, zero or positive as a sorts before, with or after b.
int ComparaTextoPtBr(QStringView a, QStringView b);
// The text as that order sees it first: accents and case folded away ("Feijão" → "feijao").
QString TextoBasePtBr(QStringView texto);
// The text as a LIKE pattern for "LIKE ? ESCAPE '\\'": "%", "_" and "\\" stand for themselves.
QString EscapaPadraoLike(const QString &texto);
// Registers the collation under ColacaoPtBr, and TextoBasePtBr as the SQL function
// PTBR_BASE(texto), on a connection; false when the engine refuses.
bool RegistraColacaoPtBr(sqlite3 *db);
