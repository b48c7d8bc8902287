/*
 * Converts dates between the typed dd/mm/yyyy form and the stored yyyymmdd form by cutting fixed
 * positions, parses typed text into a QDate, and builds the refusals the date boxes show; every
 * check against the future goes through Hoje, which tests can pin.
 */
#include "Datas.h"

#include "Texto.h"

#include <QRegularExpression>

namespace {
const QString Prompt = QStringLiteral("_");

// A function-local static starts as an invalid QDate, so Hoje reads the clock until a test sets a
// valid date.
QDate &hojeDefinido()
{
    static QDate hoje;
    return hoje;
}
}

QDate Hoje() { return hojeDefinido().isValid() ? hojeDefinido() : QDate::currentDate(); }

void DefineHojeParaTestes(const QDate &hoje) { hojeDefinido() = hoje; }

QString DataParaAAAAMMDD(const QString &data)
{
    if (data == DataVazia)
        return QString();
    // Fixed positions: "25/12/2020" gives "2020" + "12" + "25" = "20201225".
    return data.mid(6, 4) + data.mid(3, 2) + data.mid(0, 2);
}

QString DataArmazenadaParaTexto(const QString &armazenada, const QString &vazia)
{
    const QString d = AparaBrancos(armazenada);
    if (d.isEmpty())
        return vazia;
    return d.mid(6, 2) + u'/' + d.mid(4, 2) + u'/' + d.left(4);
}

bool AnoBissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

QDate TextoParaData(const QString &data)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = forma.match(data);
    if (!m.hasMatch())
        return QDate();
    // QDate refuses impossible days, so "31/02/2020" matches the pattern yet gives an invalid
    // date.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

Veredito RecusaDataFutura(const QString &data, bool permiteFutura)
{
    const QDate d = TextoParaData(data);
    if (!d.isValid()) {
        return Recusa{MsgDataInvalida, TituloAtencao};
    }
    if (!permiteFutura && d > Hoje()) {
        return Recusa{MsgDataFutura, TituloAtencao};
    }
    return std::nullopt;
}

Veredito RecusaDataDigitada(QString &data, bool permiteFutura)
{
    if (data == DataVazia)
        return std::nullopt;
    // The box's underscores are dropped and the part padded: "1_" becomes "1", then "01".
    const QString dia = CompletaZerosEsquerda(SubstituiTexto(data.mid(0, 2), Prompt, QString()), 2);
    const QString mes = CompletaZerosEsquerda(SubstituiTexto(data.mid(3, 2), Prompt, QString()), 2);
    // Compared as two-character texts; the days of each month are the calendar's business.
    if (mes == u"00" || dia == u"00" || dia > u"31" || mes > u"12") {
        return Recusa{MsgDataInvalida, TituloAtencao};
    }
    const QString ano = SubstituiTexto(data.mid(6, 4), Prompt, QString());
    if (ano.size() < 4) {
        return Recusa{MsgAnoQuatroDigitos, TituloAviso};
    }
    // The caller's text is rewritten before the final check, so the caller holds the normalised
    // date even when that check refuses.
    data = dia + u'/' + mes + u'/' + ano;
    return RecusaDataFutura(data, permiteFutura);
}

Veredito RecusaPeriodo(const QString &fim, const QString &inicio, bool permiteFutura)
{
    if (fim == DataVazia)
        return std::nullopt;
    if (inicio == DataVazia) {
        return Recusa{MsgInicioNaoEspecificado, TituloAtencao};
    }
    if (Veredito recusa = RecusaDataFutura(fim, permiteFutura))
        return recusa;
    const QDate dInicio = TextoParaData(inicio);
    const QDate dFim = TextoParaData(fim);
    // A start is compared only when it is a valid date: an end of "01/05/2020" after a start of
    // "10/05/2020" is refused.
    if (dInicio.isValid() && dInicio > dFim) {
        return Recusa{MsgFimMenorQueInicio, TituloAtencao};
    }
    return std::nullopt;
}
