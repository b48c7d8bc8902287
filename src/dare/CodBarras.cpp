/*
 * Builds the 43 data digits of the DARE barcode from the slip's fields, inserts the general
 * modulo-10 check digit at the fourth position, and derives the typed line from the resulting 44
 * digits. MontaCodigoBarras runs first, then CalculaCodigoBarras, which rewrites its argument in
 * place. CalculaDVModulo10 computes both the general digit and the four block digits.
 */
#include "CodBarras.h"

#include "Datas.h"
#include "Erro.h"
#include "NumeroDecimal.h"
#include "Texto.h"

#include <array>

namespace {

constexpr int DigitosCodigo = 44;
constexpr int DigitosBloco = 11;

[[noreturn]] void tiposIncompativeis(const QString &detalhe)
{
    throw Erro(NumeroErroDare::TiposIncompativeis, QStringLiteral("Tipos incompatíveis: ") + detalhe);
}

}

int CalculaDVModulo10(std::span<const int> digitos, int inicio, int fim)
{
    int soma = 0;
    int peso = 2;
    for (int i = fim; i >= inicio; --i) {
        const int produto = digitos[size_t(i)] * peso;
        // Adding tens and units sums the product's digits, so 9 × 2 = 18 counts 9. For digits 7,
        // 9: 9 counts 9, plus 7 is 16, so the check digit is 4.
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return soma % 10 == 0 ? 0 : 10 - soma % 10;
}

QString CalculaCodigoBarras(QString &codigo)
{
    if (codigo.size() < DigitosCodigo - 1)
        tiposIncompativeis(QStringLiteral("o código de barras \"%1\" tem menos de 43 dígitos.").arg(codigo));
    // Indexed from 1 like the positions in the standard. Slot 0 stays unused, and slot 44 receives
    // the shifted last digit.
    std::array<int, DigitosCodigo + 1> d{};
    // Only the first 43 characters are read; anything after them is dropped when codigo is
    // rebuilt.
    for (int i = 1; i <= DigitosCodigo - 1; ++i) {
        const QChar c = codigo.at(i - 1);
        if (c < u'0' || c > u'9')
            tiposIncompativeis(QStringLiteral("o código de barras \"%1\" não é numérico.").arg(codigo));
        d[size_t(i)] = c.digitValue();
    }

    const int geral = CalculaDVModulo10(d, 1, DigitosCodigo - 1);
    // Positions 4 to 43 move to 5 to 44, so the general digit, computed over the 43 digits, sits
    // at position 4.
    for (int i = DigitosCodigo; i >= 5; --i)
        d[size_t(i)] = d[size_t(i - 1)];
    d[4] = geral;

    codigo.clear();
    for (int i = 1; i <= DigitosCodigo; ++i)
        codigo += QChar(u'0' + d[size_t(i)]);

    QString linha;
    for (int i = 1; i <= DigitosCodigo; ++i) {
        linha += QChar(u'0' + d[size_t(i)]);
        // Each block's check digit covers that block's 11 digits, taken after the general digit
        // was inserted.
        if (i % DigitosBloco == 0)
            linha += QChar(u'0' + CalculaDVModulo10(d, i - DigitosBloco + 1, i)) + QStringLiteral("  ");
    }
    return linha;
}

QString NormalizaValorTotal(const QString &total)
{
    QString t = SubstituiTexto(total, QStringLiteral("."), QString());
    const qsizetype virgula = t.indexOf(u',');
    // "12" gives "12,00" and "1.234,5" gives "1234,50"; two or more decimals are left as they are.
    if (virgula < 0)
        t += QStringLiteral(",00");
    else if (t.size() - virgula - 1 == 1)
        t += u'0';
    return t;
}

bool TotalNoFormatoDoValor(const QString &total)
{
    QString normalizado = NormalizaValorTotal(total);
    // The total passes only if FormataValor writes its normalized form back as exactly the same
    // text.
    return FormataValor(normalizado) == total;
}

QString MontaCodigoBarras(const QString &total, const QString &vencimento, const QString &inscricao,
                          const QString &receita, const QString &mesesAFrente)
{
    // For example, "1.234,50" becomes "123450" and then "00000123450".
    const QString centavos =
        CompletaZerosEsquerda(SubstituiTexto(NormalizaValorTotal(total), QStringLiteral(","), QString()), 11);
    const QDate data = TextoParaData(vencimento);
    if (!data.isValid())
        tiposIncompativeis(QStringLiteral("\"%1\" não é uma data.").arg(vencimento));
    const QString diaDoAno = CompletaZerosEsquerda(QString::number(data.dayOfYear()), 3);
    // The field widths 3 + 11 + 4 + 1 + 2 + 3 come to 24. With the 14-digit registration, the
    // 4-digit receita and a one-digit months-ahead count, the total is 43.
    return QStringLiteral("856") + centavos + QStringLiteral("0022") + QStringLiteral("6") + vencimento.right(2) +
           diaDoAno + inscricao + receita + mesesAFrente;
}
