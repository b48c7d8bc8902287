#pragma once
// Text order of a Portuguese reader: letters compared without regard to case and accents
// first, the exact text deciding only between texts that are equal that way.

#include <QStringView>

struct sqlite3;

// Negative, zero or positive as a sorts before, with or after b.
int ComparaTextoPtBr(QStringView a, QStringView b);
// Registers the collation under ColacaoPtBr on a connection; false when the engine refuses.
bool RegistraColacaoPtBr(sqlite3 *db);
