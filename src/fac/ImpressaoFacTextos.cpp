/*
 * Turns what the FAC's data file stores into the text of each printed box. Most rules cut the
 * stored text at fixed positions (CEP, activity code, participation, version) or choose between
 * fixed words (request, building, yes/no, condition). Areas are numeric: an all-digit value is
 * split before its last two digits, with no floating point; any other value is parsed as a double,
 * divided by 100 and written with 13 decimals. Both area paths end in formaSimples. No rule keeps
 * state, so they can be called in any order.
 */
#include "ImpressaoFacTextos.h"

#include "Globais.h"
#include "Texto.h"

#include <QLocale>

namespace {
// True only for a non-empty run of ASCII digits, so an empty area takes the parsing path and
// prints empty.
bool soDigitos(const QString &texto)
{
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return !texto.isEmpty();
}

// The plain form of a number: a blank before a value of zero or more, no zero before the
// point, no trailing zeros, no thousands separator.
QString formaSimples(bool negativo, const QString &inteiros, const QString &fracao)
{
    // Leading zeros go but one digit stays, so "000" becomes "0".
    QString i = inteiros;
    while (i.size() > 1 && i.startsWith(u'0'))
        i.remove(0, 1);
    QString f = fracao;
    while (f.endsWith(u'0'))
        f.chop(1);
    // "0" with a fraction prints as nothing before the point: ("0", "05") gives " .05", and ("1",
    // "50") gives " 1.5".
    if (i == QLatin1String("0") && !f.isEmpty())
        i.clear();
    // A value of zero gets a blank, never "-": ("000", "00") with negativo set gives " 0".
    const bool zero = (i.isEmpty() || i == QLatin1String("0")) && f.isEmpty();
    QString t = (negativo && !zero) ? QStringLiteral("-") : QStringLiteral(" ");
    t += i;
    if (!f.isEmpty())
        t += QLatin1Char('.') + f;
    return t;
}
}

QString TextoSolicitacaoFac(const QString &inscricao)
{
    return AparaBrancos(inscricao).isEmpty() ? QStringLiteral("INCLUSÃO") : QStringLiteral("ALTERAÇÃO");
}

QString TextoCodigoDescricao(const QString &codigo, const QString &descricao)
{
    return codigo + QStringLiteral("  ") + descricao;
}

QString TextoCepFac(const QString &cep) { return cep.left(5) + QLatin1Char('-') + cep.right(3); }

QString TextoPredioFac(const QString &qualificacao)
{
    if (qualificacao.isEmpty())
        return QString();
    bool ok = false;
    // The text is trimmed and parsed, so " 1" and "1.0" give PRÓPRIO; text that is not a number
    // gives ALUGADO.
    const double n = AparaBrancos(qualificacao).toDouble(&ok);
    return ok && n == 1.0 ? QStringLiteral("PRÓPRIO") : QStringLiteral("ALUGADO");
}

QString TextoAtividadeFac(const QString &codigo, const QString &descricao)
{
    if (codigo.isEmpty())
        return QString();
    // Fixed positions: "1234567" gives "12.345/6-7". A shorter code leaves slices empty, so "123"
    // gives "12.3/-".
    return codigo.mid(0, 2) + QLatin1Char('.') + codigo.mid(2, 3) + QLatin1Char('/') + codigo.mid(5, 1) +
           QLatin1Char('-') + codigo.mid(6, 1) + QStringLiteral("  ") + descricao;
}

QString TextoSimNaoFac(const QString &indicador)
{
    return indicador == QLatin1String("S") ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

// The width pads to three with zeros and never truncates: 7 gives "007", 1234 gives "1234".
QString TextoPaginaFac(int pagina) { return QStringLiteral("%1").arg(pagina, 3, 10, QLatin1Char('0')); }

QString TextoVersaoFac()
{
    const QString v = VersaoPrograma();
    // Only characters 1–3, 4 and the last are kept: "0047B" gives "004.7.B".
    return v.left(3) + QLatin1Char('.') + v.mid(3, 1) + QLatin1Char('.') + v.right(1);
}

QString TextoParticipacaoFac(const QString &participacao)
{
    // The first three and the last two characters: "10000" gives "100,00  %".
    return participacao.left(3) + QLatin1Char(',') + participacao.right(2) + QStringLiteral("  %");
}

QString TextoRgFac(const QString &numero, const QString &orgao, const QString &uf)
{
    // Only number and organ are trimmed; the UF is printed as stored.
    return AparaBrancos(numero) + QStringLiteral("   ") + AparaBrancos(orgao) + QLatin1Char('/') + uf;
}

QString TextoCargoFac(const QString &codigo, const QString &nome) { return TextoCodigoDescricao(codigo, nome); }

std::array<QString, 2> LinhasEnderecoSocio(const QString &endereco)
{
    // mid past the end gives an empty second line, so an address of 70 characters or fewer fills
    // only the first.
    return {endereco.left(CaracteresLinhaEnderecoSocio), endereco.mid(CaracteresLinhaEnderecoSocio)};
}

QString TextoHectaresFac(const QString &area)
{
    QString t = AparaBrancos(area);
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    if (soDigitos(t)) {
        // Hundredths as digits: the quotient by 100 is exact in decimal.
        const QString inteiros = t.size() > 2 ? t.left(t.size() - 2) : QStringLiteral("0");
        return formaSimples(negativo, inteiros, t.right(2).rightJustified(2, u'0'));
    }
    bool ok = false;
    // A decimal comma is read as a point: "1,5" is 1.5, divided by 100 it gives "0.0150000000000",
    // which prints " .015".
    double v = QLocale::c().toDouble(QString(t).replace(u',', u'.'), &ok);
    if (!ok)
        return QString();
    v /= 100.0;
    const QString n = QLocale::c().toString(v, 'f', 13);
    const qsizetype ponto = n.indexOf(u'.');
    return formaSimples(negativo, n.left(ponto), n.mid(ponto + 1));
}

QString TextoCondicaoFac(const QString &codigo)
{
    static const QString textos[] = {QStringLiteral("Proprietário / Único"),
                                     QStringLiteral("Arrendatário"),
                                     QStringLiteral("Condômino"),
                                     QStringLiteral("Espólio"),
                                     QStringLiteral("Usufrutuário"),
                                     QStringLiteral("Meeiro"),
                                     QStringLiteral("Parceiro"),
                                     QStringLiteral("Ocupante")};
    // Only the exact texts "01" to "08" match; "1" or " 01" gives empty.
    for (int i = 0; i < 8; ++i)
        if (codigo == QStringLiteral("0%1").arg(i + 1))
            return textos[i];
    return QString();
}

std::array<QString, 4> LinhasAtividadesFac(const QString &atividades)
{
    std::array<QString, 4> linhas;
    // Lines past the end of the text come out empty.
    for (int i = 0; i < 4; ++i)
        linhas[i] = atividades.mid(i * CaracteresLinhaAtividades, CaracteresLinhaAtividades);
    return linhas;
}

QString TextoLocalFac(const QString &municipio, const QDate &data)
{
    return municipio + QStringLiteral(", ") + data.toString(QStringLiteral("dd/MM/yyyy"));
}
