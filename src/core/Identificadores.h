#pragma once
// Check digits and display forms of the CPF, CNPJ, CPE and state registration. Texts that are
// not all digits, or not of the routine's length, are answered no.

#include "Recusa.h"

#include <QString>

// Widths of the identifiers as they are stored (digits only).
constexpr int TamanhoCPE = 8;
constexpr int TamanhoCPF = 11;
constexpr int TamanhoCNPJ = 14;
constexpr int TamanhoInscricaoEstadual = 14;

// Whether the 8 digits carry a valid CPE check digit.
bool ValidaCPE(const QString &cpe);
// Whether the 11 digits carry both valid CPF check digits.
bool ValidaCPF(const QString &cpf);
// Whether the 14 digits carry both valid CNPJ check digits.
bool ValidaCNPJ(const QString &cnpj);
// Whether the 14 digits carry a valid state-registration check digit.
bool ValidaInscricaoEstadual(const QString &inscricao);
// Trims the caller's variable; yes for a valid CPF (11 digits) or CNPJ (14 digits).
bool ValidaCpfCnpj(QString &numero);
// As ValidaCpfCnpj, and also yes for a valid CPE (8 digits).
bool ValidaCpfCnpjCpe(QString &numero);
// The refusal of a trimmed identification number that is neither a valid CPF nor CNPJ (nor
// CPE, when allowed).
inline const QString MsgCpfCnpjInvalido = QStringLiteral("CPF/CNPJ inválido.");
inline const QString MsgCpfCnpjCpeInvalido = QStringLiteral("CPF/CNPJ/CPE inválido.");
Veredito RecusaCpfCnpj(QString numero, bool permiteCpe);
// Display form chosen by the trimmed length: CPE 1234567-8, CPF 123.456.789-01, else CNPJ layout.
QString FormataCpfCnpj(const QString &numero);
// A stored CPF or CNPJ (or a partner's CPE) as a message names it: exactly 11 or 14 digits (or 8)
// in the display form the lists show; anything else as stored, in quotes, blanks included, so that
// two documents never read alike.
QString NomeCpfCnpj(const QString &numero, bool permiteCpe = false);
// The digits of a display form (or of raw digits, which come back unchanged).
QString DesformataCpfCnpj(const QString &texto);
