#pragma once
// The one routine through which the program tells the user that an operation failed.

#include "MensagemErro.h"

#include <QString>
#include <exception>

// Shows the error-table text for the code in a box titled "Erro!"; "9999" stands for the
// pending error, and the caller's variable then receives that error's number.
void TrataErro(QString &codigo);
void TrataErro(const char *codigo);

// The usual end of an error trap: keep the caught error pending and report it as "9999".
void TrataErroPendente(const std::exception &e);

// The end of an error trap whose step has a code of its own: keep the caught error pending and
// report it under that code. A data file another program is writing is no failure of the step:
// it is told as every refused write tells it.
void TrataErro(const QString &codigo, const std::exception &e);
