#pragma once
// The shipped empty data file that the build lays next to the executable, and copies of it
// for tests and tools.

#include <QString>

// Path of the built Contribuinte_novo.mdb: in PELMORA_DATA_DIR when set, else next to the
// executable (or in the build's bin folder beside it).
QString CaminhoBancoModelo();
// Copies the built data file into the folder under the given name and returns its path; throws Erro.
QString CriaBancoDeTeste(const QString &pasta, const QString &nome = QStringLiteral("Contribuinte.mdb"));
