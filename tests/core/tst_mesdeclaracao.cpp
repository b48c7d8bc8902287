/*
 * Checks that MesDeclaracao parses a declaration month from its listed form "MM/AAAA" and its
 * stored form "AAAAMM", and that both factories agree and print the same texts back. Each row
 * gives both spellings plus the expected year and month, with month 0 meaning both factories must
 * return no value.
 */
#include "MesDeclaracao.h"

#include <QTest>

class TstMesDeclaracao : public QObject {
    Q_OBJECT
private slots:
    void textos_data();
    void textos();
};

// Any registration works here; the test only checks that it is carried unchanged into the parsed
// value.
static const QString Insc = QStringLiteral("10000000000019");

// Each row is read both as listed ("MM/AAAA") and as stored ("AAAAMM"); a valid month gives
// both texts back unchanged.
// clang-format off
void TstMesDeclaracao::textos_data()
{
    QTest::addColumn<QString>("mesAno");
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<int>("ano");
    QTest::addColumn<int>("mes"); // 0: not a month
    QTest::newRow("January")        << "01/2004" << "200401" << 2004 << 1;
    QTest::newRow("December")       << "12/2002" << "200212" << 2002 << 12;
    QTest::newRow("empty")          << ""        << ""       << 0 << 0;
    QTest::newRow("blanks")         << "  /    " << "      " << 0 << 0;
    QTest::newRow("untouched box")  << "__/____" << "______" << 0 << 0;
    // Months outside 1 to 12 and year 0000 are rejected in both spellings.
    QTest::newRow("month 13")       << "13/2004" << "200413" << 0 << 0;
    QTest::newRow("month 00")       << "00/2004" << "200400" << 0 << 0;
    QTest::newRow("year 0000")      << "01/0000" << "000001" << 0 << 0;
    QTest::newRow("letters")        << "0a/2004" << "2004a1" << 0 << 0;
    QTest::newRow("sign")           << "+1/2004" << "+00401" << 0 << 0;
    QTest::newRow("too short")      << "1/2004"  << "20041"  << 0 << 0;
    QTest::newRow("too long")       << "01/20040" << "2004010" << 0 << 0;
    // A blank where a digit belongs fails even when the length is right.
    QTest::newRow("other separator") << "01-2004" << "2004 1" << 0 << 0;
    // Each factory accepts only its own spelling, never the other's.
    QTest::newRow("other spelling") << "200401"  << "01/2004" << 0 << 0;
}
// clang-format on

void TstMesDeclaracao::textos()
{
    QFETCH(QString, mesAno);
    QFETCH(QString, referencia);
    QFETCH(int, ano);
    QFETCH(int, mes);
    const std::optional<MesDeclaracao> listado = MesDeclaracao::deMesAno(Insc, mesAno);
    const std::optional<MesDeclaracao> armazenado = MesDeclaracao::deReferencia(Insc, referencia);
    if (mes == 0) {
        QVERIFY(!listado);
        QVERIFY(!armazenado);
        return;
    }
    QVERIFY(listado);
    // Comparing the optionals requires equal values from both factories, not just that both are
    // present.
    QCOMPARE(listado, armazenado);
    QCOMPARE(listado->inscricao, Insc);
    QCOMPARE(listado->ano, ano);
    QCOMPARE(listado->mes, mes);
    QCOMPARE(listado->mesAno(), mesAno);
    QCOMPARE(listado->referencia(), referencia);
    // textoMes and textoAno must rebuild the listed form, so they keep the zero padding.
    QCOMPARE(listado->textoMes() + u'/' + listado->textoAno(), mesAno);
}

QTEST_GUILESS_MAIN(TstMesDeclaracao)
#include "tst_mesdeclaracao.moc"
