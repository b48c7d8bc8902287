#pragma once
// The DARE's 44-digit collection barcode number (product 8, segment 5, value identifier 6,
// collecting body 0022), its check digits and its typed line.

#include <QString>

#include <span>

// Modulo-10 check digit of digitos[inicio..fim]: from the right, weights 2, 1, 2, ..., adding
// the digits of each product.
int CalculaDVModulo10(std::span<const int> digitos, int inicio, int fim);

// Inserts the general check digit into the 43-digit number (codigo then holds 44 digits) and
// returns the typed line: four blocks of 11 digits, each followed by its check digit and two
// blanks. A short number or a character that is no digit throws Erro 13.
QString CalculaCodigoBarras(QString &codigo);

// The total as the barcode reads it: without its points, with two decimals after the comma
// ("1.234,5" gives "1234,50").
QString NormalizaValorTotal(const QString &total);

// Whether the total is written as the money format writes it, so that its barcode amount is
// the one printed beside it.
bool TotalNoFormatoDoValor(const QString &total);

// The 43 digits before the general check digit: "856", the total in cents (11), "0022", "6",
// the due year's last two digits and the due date's day of the year (3), the state
// registration (14), the receita (4) and the months-ahead count. Throws Erro on a field that
// does not fit or a due date that is no date.
QString MontaCodigoBarras(const QString &total, const QString &vencimento, const QString &inscricao,
                          const QString &receita, const QString &mesesAFrente);
