/*
 * Date and money rules of a DARE. VencimentoOriginal derives the due date from the regime's day
 * plus MesesAteVencimento, bringing the day into the month with DeterminaDia.
 * CalculaValoresAtualizados takes that date, a later date and the two month indices, corrects the
 * principal and adds penalty and interest in exact decimals. Days, months and years are compared
 * as fixed-width texts, which order like their numbers only when the widths match. ObtemIndice
 * reads an index from the database in the same decimal pattern.
 */
#include "CalculoDare.h"

#include "Banco.h"
#include "Datas.h"
#include "Erro.h"
#include "NumeroDecimal.h"
#include "Texto.h"

#include <QDate>

namespace {

constexpr int CasasValor = 2;
constexpr int CasasIndice = 6;

QDate dataOuErro(const QString &texto)
{
    const QDate d = TextoParaData(texto);
    // An invalid date throws Erro 13 instead of letting daysTo work on a null date.
    if (!d.isValid())
        throw Erro(NumeroErroDare::TiposIncompativeis,
                   QStringLiteral("Tipos incompatíveis: \"%1\" não é uma data.").arg(texto));
    return d;
}

// An amount as "########0.00" writes it.
QString textoValor(const NumeroDecimal &n) { return n.texto(CasasValor, 1); }

}

void DeterminaDia(QString &dia, int mes, int ano)
{
    QString ultimo;
    switch (mes) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: ultimo = QStringLiteral("31"); break;
    case 2: ultimo = AnoBissexto(ano) ? QStringLiteral("29") : QStringLiteral("28"); break;
    default: ultimo = QStringLiteral("30");
    }
    // Two-character days compare as their numbers do: "31" in February 2024 becomes "29", while
    // "15" stays.
    if (dia > ultimo)
        dia = ultimo;
}

// This is also a text comparison, so dia must have two characters.
bool DiaVencimentoValido(const QString &dia) { return !(dia > QLatin1String("31") || dia == QLatin1String("00")); }

int MesesAteVencimento(const QString &regime, const QString &ano, const QString &mes)
{
    // Years are four-character texts compared as text. Regime "016" in "2002" with month "08"
    // gives 4; in "2003" month "01" gives 4 and any other month 2. Every other regime gives 1.
    if (regime != RegimeEspecialPrazo || ano <= QLatin1String("2001"))
        return 1;
    if (ano == QLatin1String("2002"))
        return mes > QLatin1String("07") ? 4 : 1;
    return mes == QLatin1String("01") ? 4 : 2;
}

QString VencimentoOriginal(const QString &regime, const QString &diaRegime, const QString &mes, const QString &ano)
{
    QString dia = diaRegime;
    if (regime == RegimeEspecialPrazo) {
        // For example, regime "016" with "05"/"2002" takes day "31", goes one month ahead to June,
        // and is brought down to "30/06/2002".
        const bool fimDoMes = (ano == QLatin1String("2001") && mes >= QLatin1String("03")) ||
                              (ano == QLatin1String("2002") && mes <= QLatin1String("07"));
        dia = fimDoMes ? QStringLiteral("31") : QStringLiteral("15");
    }
    int mesVencimento = mes.toInt() + MesesAteVencimento(regime, ano, mes);
    int anoVencimento = ano.toInt();
    // At most 4 months are added, so a single year carry is enough: month 12 plus 1 becomes 01 of
    // the next year.
    if (mesVencimento > 12) {
        mesVencimento -= 12;
        anoVencimento += 1;
    }
    DeterminaDia(dia, mesVencimento, anoVencimento);
    // The day keeps the caller's text, so it has two characters only when diaRegime has.
    return dia + QLatin1Char('/') + (mesVencimento < 10 ? QStringLiteral("0") : QString()) +
           QString::number(mesVencimento) + QLatin1Char('/') + QString::number(anoVencimento);
}

ValoresDare ValoresOriginais(const QString &principalOriginal, int mesesAteVencimento)
{
    // Principal and total are equal, penalty, interest and additions are "0", and months-ahead is
    // just the count.
    return {principalOriginal,   QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0"), principalOriginal,   QString::number(mesesAteVencimento)};
}

ValoresDare CalculaValoresAtualizados(const QString &indiceOriginal, const QString &indiceAtualizado,
                                      const QString &principalOriginal, const QString &vencimentoOriginal,
                                      const QString &vencimentoAtualizado, int mesesAteVencimento)
{
    const NumeroDecimal io = NumeroDecimal::deTexto(indiceOriginal);
    const NumeroDecimal in = NumeroDecimal::deTexto(indiceAtualizado);
    const NumeroDecimal p = NumeroDecimal::deTexto(principalOriginal);
    const QDate original = dataOuErro(vencimentoOriginal);
    const QDate atualizado = dataOuErro(vencimentoAtualizado);

    // Every later step works on the corrected principal as rounded.
    const NumeroDecimal c = (in * p).divide(io, CasasValor);

    // Worked example: principal 100,00, indices 1,000000 and 1,100000, due 10/01 and paid 25/02 of
    // the same year. That gives c = 110,00, dias 46, meses 1 and mesesJuros 2.
    const qint64 dias = original.daysTo(atualizado);
    const int meses = (atualizado.year() * 12 + atualizado.month()) - (original.year() * 12 + original.month());
    // A month begun counts whole.
    const int mesesJuros = meses + (atualizado.day() > original.day() ? 1 : 0);

    const NumeroDecimal cem = NumeroDecimal::deInteiro(100);
    // Continuing the example: 0,33 × 110,00 × 46 = 1669,80 against 20 × 110,00 = 2200,00. The
    // penalty is 16,70, the interest 2,20 and the total 128,90.
    const NumeroDecimal porDia = (NumeroDecimal::deTexto(QStringLiteral("0,33")) * c * NumeroDecimal::deInteiro(dias));
    const NumeroDecimal teto = NumeroDecimal::deInteiro(20) * c;
    // Both are a hundred times the penalty; the smaller one is the penalty.
    const NumeroDecimal multa = (teto < porDia ? teto : porDia).divide(cem, CasasValor);
    const NumeroDecimal juros = (c * NumeroDecimal::deInteiro(mesesJuros)).divide(cem, CasasValor);
    const NumeroDecimal total = c + multa + juros;

    return {textoValor(c),       textoValor(multa), textoValor(juros),
            QStringLiteral("0"), textoValor(total), QString::number(meses + mesesAteVencimento)};
}

// The second argument of texto is 0 here, leaving no integer digit below 1, where textoValor
// passes 1 and keeps one.
QString FormataIndice(const QString &indice) { return NumeroDecimal::deTexto(indice).texto(CasasIndice, 0); }

QString ObtemIndice(const QString &mes)
{
    EscopoBanco banco;
    const Registros r = banco.consulta(QStringLiteral("SELECT va_indice FROM INDICE WHERE da_indice = ?"), {mes});
    // A missing row yields an empty text rather than an error, so a month without an index can be
    // told apart.
    if (r.eof())
        return {};
    // The stored number passes through NumeroParaTexto before FormataIndice parses it again with
    // six decimals.
    return FormataIndice(NumeroParaTexto(r.numero(0)));
}
