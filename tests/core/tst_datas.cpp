/*
 * Checks the date helpers from Datas.h with data-driven cases: typed dd/mm/yyyy text reordered
 * into yyyymmdd, stored yyyymmdd text turned back into display text, the leap-year rule, the check
 * and normalisation of a typed date, and the check of an end date against a start date. Each case
 * runs with today pinned to 15 June 2024 by init and unpinned by cleanup, so the future-date rows
 * give the same verdict on any day.
 */
#include "Datas.h"

#include <QTest>

class TstDatas : public QObject {
    Q_OBJECT
private slots:
    // Pins Hoje() before each case; the rows named today and tomorrow depend on this exact day.
    void init() { DefineHojeParaTestes(QDate(2024, 6, 15)); }
    // An invalid QDate hands Hoje() back to the system clock, as hojeVoltaAoRelogio checks, so no
    // later test inherits the pinned day.
    void cleanup() { DefineHojeParaTestes(QDate()); }
    void dataParaAAAAMMDD_data();
    void dataParaAAAAMMDD();
    void dataArmazenada_data();
    void dataArmazenada();
    void anoBissexto_data();
    void anoBissexto();
    void dataDigitada_data();
    void dataDigitada();
    void periodo_data();
    void periodo();
    void hojeVoltaAoRelogio();
};

// clang-format off
void TstDatas::dataParaAAAAMMDD_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("date") << "25/12/2019" << "20191225";
    // The all-underscore mask of an untyped date converts to an empty string, not to digits.
    QTest::newRow("empty date") << "__/__/____" << "";
    // Nothing is validated here: the day, month and year digits are only reordered, so 99/99/9999
    // gives 99999999.
    QTest::newRow("no check") << "99/99/9999" << "99999999";
}
// clang-format on

void TstDatas::dataParaAAAAMMDD()
{
    QFETCH(QString, data);
    QFETCH(QString, esperado);
    QCOMPARE(DataParaAAAAMMDD(data), esperado);
}

// clang-format off
void TstDatas::dataArmazenada_data()
{
    QTest::addColumn<QString>("armazenada");
    QTest::addColumn<QString>("vazia");
    QTest::addColumn<QString>("texto");
    QTest::newRow("date")                  << "20181231"   << ""           << "31/12/2018";
    QTest::newRow("leading zero of day")   << "20180105"   << ""           << "05/01/2018";
    QTest::newRow("blanks around")         << " 20030201 " << ""           << "01/02/2003";
    // Empty and blank stored values, and the all-underscore value in its row, come back as the
    // vazia argument unchanged.
    QTest::newRow("empty")                 << ""           << ""           << "";
    QTest::newRow("blanks")                << "        "   << ""           << "";
    QTest::newRow("empty, entry page")     << ""           << "__/__/____" << "__/__/____";
    QTest::newRow("blanks, entry page")    << "        "   << "__/__/____" << "__/__/____";
    QTest::newRow("underscores, imported") << "________"   << "__/__/____" << "__/__/____";
    // The stored text is cut by position without checking that it is a date: year from the first
    // four characters, month from the next two, day from the rest. So 20181399 becomes 99/13/2018,
    // and the seven-character 2018123 becomes 3/12/2018.
    QTest::newRow("no date, cut as is")    << "20181399"   << ""           << "99/13/2018";
    QTest::newRow("too short")             << "2018123"    << ""           << "3/12/2018";
}
// clang-format on

void TstDatas::dataArmazenada()
{
    QFETCH(QString, armazenada);
    QFETCH(QString, vazia);
    QFETCH(QString, texto);
    QCOMPARE(DataArmazenadaParaTexto(armazenada, vazia), texto);
}

void TstDatas::anoBissexto_data()
{
    QTest::addColumn<int>("ano");
    QTest::addColumn<bool>("bissexto");
    QTest::newRow("2000") << 2000 << true;
    QTest::newRow("2024") << 2024 << true;
    QTest::newRow("1900") << 1900 << false;
    QTest::newRow("2023") << 2023 << false;
}

void TstDatas::anoBissexto()
{
    QFETCH(int, ano);
    QFETCH(bool, bissexto);
    QCOMPARE(AnoBissexto(ano), bissexto);
}

// Expected window titles: Atenção for a refused date, Aviso for the two-digit-year warning.
static const QString Atencao = QStringLiteral("Atenção");
static const QString Aviso = QStringLiteral("Aviso");

// clang-format off
void TstDatas::dataDigitada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("permiteFutura");
    QTest::addColumn<bool>("aceita");
    QTest::addColumn<QString>("normalizado");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");

    QTest::newRow("empty accepted") << DataVazia << false << true << DataVazia << "" << "";
    // An underscore left in a part stands for a missing leading digit, so 1_ and _1 both normalise
    // to 01. A day part with no digit typed at all is refused.
    QTest::newRow("typed 1_/2_") << "1_/2_/2020" << false << true << "01/02/2020" << "" << "";
    QTest::newRow("typed _1/_2") << "_1/_2/2020" << false << true << "01/02/2020" << "" << "";
    QTest::newRow("day 00") << "00/05/2020" << false << false << "" << MsgDataInvalida << Atencao;
    QTest::newRow("day untyped") << "__/05/2020" << false << false << "" << MsgDataInvalida << Atencao;
    QTest::newRow("day 32") << "32/01/2020" << false << false << "" << MsgDataInvalida << Atencao;
    QTest::newRow("month 13") << "10/13/2020" << false << false << "" << MsgDataInvalida << Atencao;
    QTest::newRow("31 April") << "31/04/2020" << false << false << "" << MsgDataInvalida << Atencao;
    QTest::newRow("29 Feb common year") << "29/02/2021" << false << false << "" << MsgDataInvalida << Atencao;
    QTest::newRow("29 Feb leap year") << "29/02/2024" << false << true << "29/02/2024" << "" << "";
    // A year with underscores left gets its own message and the Aviso title instead of the
    // invalid-date one.
    QTest::newRow("two-digit year") << "01/01/20__" << false << false << "" << MsgAnoQuatroDigitos << Aviso;
    // The future check compares with the pinned 15/06/2024: one day later is refused unless
    // permiteFutura is true, and today is accepted with either flag.
    QTest::newRow("tomorrow refused") << "16/06/2024" << false << false << "" << MsgDataFutura << Atencao;
    QTest::newRow("today accepted") << "15/06/2024" << false << true << "15/06/2024" << "" << "";
    QTest::newRow("tomorrow allowed") << "16/06/2024" << true << true << "16/06/2024" << "" << "";
    QTest::newRow("today allowed") << "15/06/2024" << true << true << "15/06/2024" << "" << "";
}
// clang-format on

void TstDatas::dataDigitada()
{
    QFETCH(QString, texto);
    QFETCH(bool, permiteFutura);
    QFETCH(bool, aceita);
    QFETCH(QString, normalizado);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    // RecusaDataDigitada rewrites the text it is given into normalised form, so a copy is passed
    // and then compared with the expected text.
    QString data = texto;
    const Veredito recusa = RecusaDataDigitada(data, permiteFutura);
    // A null Veredito means the date was accepted; a refused one is dereferenced for its message
    // and window title.
    QCOMPARE(!recusa, aceita);
    if (aceita) {
        QCOMPARE(data, normalizado);
    } else {
        QCOMPARE(recusa->texto, mensagem);
        QCOMPARE(recusa->titulo, titulo);
    }
}

// clang-format off
void TstDatas::periodo_data()
{
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<bool>("permiteFutura");
    QTest::addColumn<bool>("aceita");
    QTest::addColumn<QString>("mensagem");

    // An empty end date is accepted without looking at the start; a typed end with an empty start
    // is refused.
    QTest::newRow("empty end") << DataVazia << DataVazia << false << true << "";
    QTest::newRow("no start") << "01/01/2020" << DataVazia << false << false << MsgInicioNaoEspecificado;
    // The end may equal the start. The end still goes through the typed-date checks, so an
    // impossible, partly typed or future end is refused with the same messages RecusaDataDigitada
    // uses.
    QTest::newRow("equal dates") << "10/03/2020" << "10/03/2020" << false << true << "";
    QTest::newRow("end after start") << "11/03/2020" << "10/03/2020" << false << true << "";
    QTest::newRow("end before start") << "09/03/2020" << "10/03/2020" << false << false << MsgFimMenorQueInicio;
    QTest::newRow("end not a date") << "31/04/2020" << "10/03/2020" << false << false << MsgDataInvalida;
    QTest::newRow("end partly typed") << "1_/04/2020" << "10/03/2020" << false << false << MsgDataInvalida;
    QTest::newRow("future end") << "16/06/2024" << "10/03/2020" << false << false << MsgDataFutura;
    QTest::newRow("future end allowed") << "16/06/2024" << "10/03/2020" << true << true << "";
}
// clang-format on

void TstDatas::periodo()
{
    QFETCH(QString, fim);
    QFETCH(QString, inicio);
    QFETCH(bool, permiteFutura);
    QFETCH(bool, aceita);
    QFETCH(QString, mensagem);
    const Veredito recusa = RecusaPeriodo(fim, inicio, permiteFutura);
    QCOMPARE(!recusa, aceita);
    if (!aceita) {
        QCOMPARE(recusa->texto, mensagem);
        // Every refusal of a period is shown under the Atenção title, the future-date one
        // included.
        QCOMPARE(recusa->titulo, Atencao);
    }
}

void TstDatas::hojeVoltaAoRelogio()
{
    QCOMPARE(Hoje(), QDate(2024, 6, 15));
    DefineHojeParaTestes(QDate());
    QCOMPARE(Hoje(), QDate::currentDate());
}

QTEST_GUILESS_MAIN(TstDatas)
#include "tst_datas.moc"
