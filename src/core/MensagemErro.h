#pragma once
// The texts of the error report: what TrataErro shows for each code of the program's table,
// and the report of the pending error for any other code.

#include <QString>

// The text TrataErro shows for a code (after "9999" has been replaced), without showing it.
QString MensagemErro(const QString &codigo);
