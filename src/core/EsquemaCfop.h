#pragma once
// CFOP codes that the program itself names about the change of the CFOP table in 01/2003.

#include <QString>
#include <QStringList>

// The 232 codes that did not exist before 01/2003: a declaration up to 12/2002 that holds
// one of them has its lines regrouped; the add-line lists of such a month leave them out.
const QStringList &CfopsIncorretosAte2002();
// The new code of an old three-digit code that was merged with another into one line
// ("215" and "272" give "2403", ...); the empty text for any other code.
QString CfopNovoAgrupado(const QString &antigo);
