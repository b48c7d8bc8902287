#pragma once
// Brings the taxpayers' economic-activity codes up to date from Conversao_Atividade.
// Each routine opens the data file for its own work, shows its own failure (the ones on another
// file return it) and never passes one to its caller. On the data file, a taxpayer open in an editing window is left
// out (converted the next time), and the windows are told once a change is committed.

#include "CaixaErroRotina.h"

#include <QString>

#include <optional>

// Converts every taxpayer's main activity, applying the table's rows in order (so a code
// changed by one row is changed again by a later row that starts from the new code).
// Says so when the table is empty.
void ConverteAtividadePrincipal();
// The same on another data file (the import of all data converts its working copy, in its own
// transaction): the box to show comes back, for when that file is let go.
std::optional<CaixaRotina> ConverteAtividadePrincipalEm(const QString &banco);

// Converts each code of every taxpayer's list of secondary activities once, by its row in
// the table; writes only the lists that change.
void ConverteAtividadeSecundaria();
std::optional<CaixaRotina> ConverteAtividadeSecundariaEm(const QString &banco);
