#include "Datas.h"

#include "MsgBox.h"
#include "Texto.h"

#include <QRegularExpression>

namespace {
const QString TituloAtencao = QStringLiteral("Atenção");
const QString TituloAviso = QStringLiteral("Aviso");
const QString Prompt = QStringLiteral("_");

QDate &hojeDefinido()
{
    static QDate hoje;
    return hoje;
}

void avisa(const QString &texto, const QString &titulo) { MsgBox(texto, vbOKOnly, titulo); }
}

QDate Hoje()
{
    return hojeDefinido().isValid() ? hojeDefinido() : QDate::currentDate();
}

void DefineHojeParaTestes(const QDate &hoje) { hojeDefinido() = hoje; }

QString DataParaAAAAMMDD(const QString &data)
{
    if (data == DataVazia)
        return QString();
    return data.mid(6, 4) + data.mid(3, 2) + data.mid(0, 2);
}

bool AnoBissexto(int ano)
{
    return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
}

QDate TextoParaData(const QString &data)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = forma.match(data);
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

bool VerificaDataFutura(const QString &data, bool permiteFutura)
{
    const QDate d = TextoParaData(data);
    if (!d.isValid()) {
        avisa(MsgDataInvalida, TituloAtencao);
        return false;
    }
    if (!permiteFutura && d > Hoje()) {
        avisa(MsgDataFutura, TituloAtencao);
        return false;
    }
    return true;
}

bool VerificaDataDigitada(QString &data, bool permiteFutura)
{
    if (data == DataVazia)
        return true;
    const QString dia = CompletaZerosEsquerda(SubstituiTexto(data.mid(0, 2), Prompt, QString()), 2);
    const QString mes = CompletaZerosEsquerda(SubstituiTexto(data.mid(3, 2), Prompt, QString()), 2);
    // Compared as two-character texts; the days of each month are the calendar's business.
    if (mes == u"00" || dia == u"00" || dia > u"31" || mes > u"12") {
        avisa(MsgDataInvalida, TituloAtencao);
        return false;
    }
    const QString ano = SubstituiTexto(data.mid(6, 4), Prompt, QString());
    if (ano.size() < 4) {
        avisa(MsgAnoQuatroDigitos, TituloAviso);
        return false;
    }
    data = dia + u'/' + mes + u'/' + ano;
    return VerificaDataFutura(data, permiteFutura);
}

bool VerificaPeriodo(const QString &fim, const QString &inicio, bool permiteFutura)
{
    if (fim == DataVazia)
        return true;
    if (inicio == DataVazia) {
        avisa(MsgInicioNaoEspecificado, TituloAtencao);
        return false;
    }
    if (!VerificaDataFutura(fim, permiteFutura))
        return false;
    const QDate dInicio = TextoParaData(inicio);
    const QDate dFim = TextoParaData(fim);
    if (dInicio.isValid() && dInicio > dFim) {
        avisa(MsgFimMenorQueInicio, TituloAtencao);
        return false;
    }
    return true;
}
