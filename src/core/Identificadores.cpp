/*
 * Checks identifier numbers by their check digits and gives their display forms. soDigitos first
 * insists on the exact length and on ASCII digits only. soma then weights the leading digits, and
 * digitoVerificador or digitoInscricao turns the remainder mod 11 into the digit expected at the
 * next position. validaPorTamanho trims the caller's text and picks the check by length, and
 * RecusaCpfCnpj turns a failure into a Veredito.
 */
#include "Identificadores.h"

#include "Texto.h"

#include <span>

namespace {
// A table's length is the number of digits summed; the second CPF and CNPJ tables also weight the
// first check digit, so the second digit depends on it.
constexpr int PesosCPE[] = {8, 7, 6, 5, 4, 3, 2};
constexpr int PesosCPF1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int PesosCPF2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int PesosCNPJ1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int PesosCNPJ2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int PesosInscricao[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

bool soDigitos(const QString &texto, int tamanho)
{
    if (texto.size() != tamanho)
        return false;
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Assumes an ASCII digit at i; every caller runs soDigitos first, and && stops before reading
// otherwise.
int digito(const QString &texto, qsizetype i) { return texto.at(i).unicode() - u'0'; }

// Weighted sum of the first weights.size() digits.
int soma(const QString &texto, std::span<const int> pesos)
{
    int total = 0;
    for (size_t i = 0; i < pesos.size(); ++i)
        total += digito(texto, qsizetype(i)) * pesos[i];
    return total;
}

// Rule of CPF, CNPJ and CPE: remainders 0 and 1 give 0.
int digitoVerificador(int soma)
{
    const int r = soma % 11;
    // For example, sum 100 gives r=1, so 0; sum 105 gives r=6, so 5.
    return r < 2 ? 0 : 11 - r;
}

// Rule of the state registration: remainder 0 gives 1, remainder 1 gives 0.
int digitoInscricao(int soma)
{
    // For example, sum 22 gives r=0, so 1; 23 gives r=1, so 0; 30 gives r=8, so 3.
    const int r = soma % 11;
    if (r == 0)
        return 1;
    if (r == 1)
        return 0;
    return 11 - r;
}

bool validaPorTamanho(QString &numero, bool aceitaCPE)
{
    // The trim is written back, so the caller's variable holds the trimmed text even when the
    // number is refused.
    numero = AparaBrancos(numero);
    switch (numero.size()) {
    // With aceitaCPE false, an 8-digit number is refused without any check.
    case TamanhoCPE: return aceitaCPE && ValidaCPE(numero);
    case TamanhoCPF: return ValidaCPF(numero);
    case TamanhoCNPJ: return ValidaCNPJ(numero);
    default: return false;
    }
}
}

bool ValidaCPE(const QString &cpe)
{
    return soDigitos(cpe, TamanhoCPE) && digitoVerificador(soma(cpe, PesosCPE)) == digito(cpe, 7);
}

bool ValidaCPF(const QString &cpf)
{
    // The second check sums ten weights, so it covers the first check digit at index 9.
    return soDigitos(cpf, TamanhoCPF) && digitoVerificador(soma(cpf, PesosCPF1)) == digito(cpf, 9) &&
           digitoVerificador(soma(cpf, PesosCPF2)) == digito(cpf, 10);
}

bool ValidaCNPJ(const QString &cnpj)
{
    return soDigitos(cnpj, TamanhoCNPJ) && digitoVerificador(soma(cnpj, PesosCNPJ1)) == digito(cnpj, 12) &&
           digitoVerificador(soma(cnpj, PesosCNPJ2)) == digito(cnpj, 13);
}

bool ValidaInscricaoEstadual(const QString &inscricao)
{
    // Only one check digit is tested: the 13 weighted digits decide position 13.
    return soDigitos(inscricao, TamanhoInscricaoEstadual) &&
           digitoInscricao(soma(inscricao, PesosInscricao)) == digito(inscricao, 13);
}

bool ValidaCpfCnpj(QString &numero) { return validaPorTamanho(numero, false); }

bool ValidaCpfCnpjCpe(QString &numero) { return validaPorTamanho(numero, true); }

QString FormataCpfCnpj(const QString &numero)
{
    const QString s = AparaBrancos(numero);
    switch (s.size()) {
    case 0: return QString();
    case TamanhoCPE: return s.left(7) + u'-' + s.mid(7, 1);
    case TamanhoCPF: return s.left(3) + u'.' + s.mid(3, 3) + u'.' + s.mid(6, 3) + u'-' + s.mid(9, 2);
    default: return s.left(2) + u'.' + s.mid(2, 3) + u'.' + s.mid(5, 3) + u'/' + s.mid(8, 4) + u'-' + s.right(2);
    }
}

QString NomeCpfCnpj(const QString &numero, bool permiteCpe)
{
    // Uses the text untrimmed, so blanks around a number make it quoted rather than formatted.
    if (soDigitos(numero, TamanhoCPF) || soDigitos(numero, TamanhoCNPJ) ||
        (permiteCpe && soDigitos(numero, TamanhoCPE)))
        return FormataCpfCnpj(numero);
    return QLatin1Char('"') + numero + QLatin1Char('"');
}

QString DesformataCpfCnpj(const QString &texto)
{
    QString digitos;
    digitos.reserve(texto.size());
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return digitos;
}

// The number is taken by value, so the trim done by validation never reaches the caller.
Veredito RecusaCpfCnpj(QString numero, bool permiteCpe)
{
    if (permiteCpe ? ValidaCpfCnpjCpe(numero) : ValidaCpfCnpj(numero))
        return std::nullopt;
    return Recusa{permiteCpe ? MsgCpfCnpjCpeInvalido : MsgCpfCnpjInvalido, TituloAtencao};
}
