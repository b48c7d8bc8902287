/*
 * Reads a declaration month from "MM/AAAA" or "AAAAMM" and writes it back in either form. Both
 * readers cut out the year and month, and Mes checks them through Numero.
 */
#include "MesDeclaracao.h"

namespace {

// The number of a text of digits only, or -1.
int Numero(QStringView digitos)
{
    // Empty or non-digit text gives -1, so a blank field fails the range checks in Mes.
    if (digitos.isEmpty())
        return -1;
    int n = 0;
    for (const QChar c : digitos) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

std::optional<MesDeclaracao> Mes(const QString &inscricao, QStringView ano, QStringView mes)
{
    const int a = Numero(ano);
    const int m = Numero(mes);
    // "00/2020" and "13/2020" are refused; the year only needs to be at least 1.
    if (a < 1 || m < 1 || m > 12)
        return std::nullopt;
    return MesDeclaracao{inscricao, a, m};
}

} // namespace

std::optional<MesDeclaracao> MesDeclaracao::deMesAno(const QString &inscricao, QStringView mesAno)
{
    // For example, "03/2024" gives month "03" from left(2) and year "2024" from mid(3,4).
    if (mesAno.size() != 7 || mesAno[2] != u'/')
        return std::nullopt;
    return Mes(inscricao, mesAno.mid(3, 4), mesAno.left(2));
}

std::optional<MesDeclaracao> MesDeclaracao::deReferencia(const QString &inscricao, QStringView referencia)
{
    if (referencia.size() != 6)
        return std::nullopt;
    return Mes(inscricao, referencia.left(4), referencia.mid(4, 2));
}

// Pads with zeros: month 3 gives "03", and year 999 gives "0999".
QString MesDeclaracao::textoMes() const { return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')); }

QString MesDeclaracao::textoAno() const { return QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0')); }

QString MesDeclaracao::mesAno() const { return textoMes() + u'/' + textoAno(); }

QString MesDeclaracao::referencia() const { return textoAno() + textoMes(); }
