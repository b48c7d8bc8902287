#pragma once
// Dates as the user types them (dd/mm/yyyy in a box whose empty text is "__/__/____") and as
// they are stored (yyyymmdd).

#include "Recusa.h"

#include <QDate>
#include <QString>

// The text of an untouched date box.
inline const QString DataVazia = QStringLiteral("__/__/____");

// Messages of the date checks, all titled "Atenção" but the year's, titled "Aviso".
inline const QString MsgDataInvalida = QStringLiteral("Data inválida.");
inline const QString MsgAnoQuatroDigitos = QStringLiteral("Informe o ano com 4 dígitos.");
inline const QString MsgDataFutura = QStringLiteral("Este campo não pode ser preenchido com data futura.");
inline const QString MsgInicioNaoEspecificado =
    QStringLiteral("Data de início não especificada.\nDeve-se fornecer a data de início primeiro.");
inline const QString MsgFimMenorQueInicio = QStringLiteral("Data fim não pode ser\nmenor que data início.");

// Today's date; tests fix it with DefineHojeParaTestes (an invalid date restores the clock).
QDate Hoje();
void DefineHojeParaTestes(const QDate &hoje);

// The stored form yyyymmdd of a typed date; the empty date gives the empty text. No check.
QString DataParaAAAAMMDD(const QString &data);

// A stored date (yyyymmdd) as dd/mm/yyyy, cut by position whatever it holds; a blank one
// gives vazia.
QString DataArmazenadaParaTexto(const QString &armazenada, const QString &vazia = QString());

// Gregorian leap year.
bool AnoBissexto(int ano);

// The date of a dd/mm/yyyy text, or an invalid QDate when it is none.
QDate TextoParaData(const QString &data);

// The refusal of a date that is not one or, unless future dates are allowed, is after today.
Veredito RecusaDataFutura(const QString &data, bool permiteFutura);

// What a date box checks on leaving it, without the box: the empty date passes; otherwise
// the typed text is normalised in place (1_/2_/2020 → 01/02/2020) and checked. The box is
// emptied when this refuses.
Veredito RecusaDataDigitada(QString &data, bool permiteFutura);

// What an end-date box checks on leaving it, without the box: an empty end passes; it needs
// a start date, must be a date allowed by the flag and must not precede the start. The box
// is emptied when this refuses.
Veredito RecusaPeriodo(const QString &fim, const QString &inicio, bool permiteFutura);
