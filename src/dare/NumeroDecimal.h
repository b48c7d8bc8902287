#pragma once
// Exact decimal numbers for the DARE's money: the updated principal, penalty and interest are
// worked out on the typed decimal texts, so a value such as 1,15 is 1,15 and rounds as a
// person expects, never as its nearest binary double.

#include <QString>

#include <string>

// Error numbers the DARE arithmetic raises, as the language runtime raised them.
namespace NumeroErroDare {
constexpr int DivisaoPorZero = 11;
constexpr int TiposIncompativeis = 13; // a text that is no number or no date
}

class NumeroDecimal {
public:
    NumeroDecimal() = default; // zero

    static NumeroDecimal deInteiro(long long valor);
    // Digits with at most one decimal comma and an optional leading "-" ("1234,5", ",5",
    // "12,"); blanks around it are ignored. Anything else throws Erro 13.
    static NumeroDecimal deTexto(const QString &texto);

    NumeroDecimal operator+(const NumeroDecimal &outro) const;
    NumeroDecimal operator*(const NumeroDecimal &outro) const;
    // The quotient rounded half away from zero to `casas` decimals; Erro 11 for a zero divisor.
    NumeroDecimal divide(const NumeroDecimal &divisor, int casas) const;
    // Rounded half away from zero to `casas` decimals.
    NumeroDecimal arredonda(int casas) const;

    int compara(const NumeroDecimal &outro) const; // -1, 0 or 1
    bool operator<(const NumeroDecimal &outro) const { return compara(outro) < 0; }
    bool operator==(const NumeroDecimal &outro) const { return compara(outro) == 0; }
    bool zero() const { return m_digitos.empty(); }

    // Rounded to `casas` decimals and written with a decimal comma (none when casas is 0),
    // with at least `minimoInteiros` integer digits and no grouping.
    QString texto(int casas, int minimoInteiros) const;

private:
    NumeroDecimal(bool negativo, std::string digitos, int escala);
    void normaliza();

    bool m_negativo = false;
    std::string m_digitos; // magnitude, most significant digit first, no leading zeros ("" is zero)
    int m_escala = 0;      // how many of the digits are decimals
};
