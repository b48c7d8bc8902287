// The collection barcode number of a DARE, its check digits and its typed line.

#include "CodBarras.h"
#include "Erro.h"
#include "ErroLancado.h"
#include "NumeroDecimal.h"

#include <QTest>

#include <array>

// Checks how a DARE total, due date, inscrição, receita and month count become a 43-digit
// collection code. It also checks how CalculaCodigoBarras adds the check digit to make 44 digits
// and returns the typed line. Below them sit the modulo-10 check digit and the normalising and
// format check of the total. MontaCodigoBarras runs first, and CalculaCodigoBarras both returns
// the line and rewrites its argument. Codes that are not 43 digits and totals that do not fit come
// back as error numbers read through ErroLancado.
class TstCodBarras : public QObject {
    Q_OBJECT
private slots:
    void codigoELinhaDigitavel_data();
    void codigoELinhaDigitavel();
    void dvModulo10_data();
    void dvModulo10();
    void codigoQueNaoServe_data();
    void codigoQueNaoServe();
    void totalNoFormatoDoValor_data();
    void totalNoFormatoDoValor();
    void valorQueNaoCabe();
};

// clang-format off
void TstCodBarras::codigoELinhaDigitavel_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<QString>("inscricao");
    QTest::addColumn<QString>("receita");
    QTest::addColumn<QString>("meses");
    QTest::addColumn<QString>("codigo43");
    QTest::addColumn<QString>("codigo44");
    QTest::addColumn<QString>("linha");

    // Fields, as this row lays them out: 856; the total in cents over 11 digits (00000123456); the
    // fixed digits 00226; the year 04 and the day of the year 041; then inscrição (14 digits),
    // receita (4) and the month count (1).
    QTest::newRow("1.234,56 em 10/02/2004 (dia 41)")
        << "1.234,56" << "10/02/2004" << "00000001234567" << "1210" << "1"
        << "8560000012345600226040410000000123456712101" << "85690000012345600226040410000000123456712101"
        << "856900000121  345600226046  041000000012  234567121012  ";
    QTest::newRow("0,01 em 1º de janeiro")
        << "0,01" << "01/01/2005" << "00000001234567" << "1210" << "1"
        << "8560000000000100226050010000000123456712101" << "85640000000000100226050010000000123456712101"
        << "856400000001  000100226059  001000000016  234567121012  ";
    QTest::newRow("1.234,56 em 29 de fevereiro")
        << "1.234,56" << "29/02/2004" << "00000001234567" << "1210" << "1"
        << "8560000012345600226040600000000123456712101" << "85650000012345600226040600000000123456712101"
        << "856500000125  345600226046  060000000012  234567121012  ";
    // The largest total that fits, 9999999999 cents, falls on day 366 of a leap year.
    QTest::newRow("99.999.999,99 em 31 de dezembro de ano bissexto")
        << "99.999.999,99" << "31/12/2004" << "00000001234567" << "1210" << "1"
        << "8560999999999900226043660000000123456712101" << "85670999999999900226043660000000123456712101"
        << "856709999994  999900226047  366000000013  234567121012  ";
    // A zero total, with different inscrição, receita and month digits, each land in their own
    // fields unchanged.
    QTest::newRow("0,00")
        << "0,00" << "01/01/2005" << "12345678901234" << "1658" << "9"
        << "8560000000000000226050011234567890123416589" << "85610000000000000226050011234567890123416589"
        << "856100000004  000000226050  001123456780  901234165891  ";
}
// clang-format on

void TstCodBarras::codigoELinhaDigitavel()
{
    QFETCH(QString, total);
    QFETCH(QString, vencimento);
    QFETCH(QString, inscricao);
    QFETCH(QString, receita);
    QFETCH(QString, meses);
    QFETCH(QString, codigo44);
    QFETCH(QString, linha);

    // MontaCodigoBarras gives the 43 digits without a check digit.
    QString codigo = MontaCodigoBarras(total, vencimento, inscricao, receita, meses);
    QFETCH(QString, codigo43);
    QCOMPARE(codigo, codigo43);
    // The typed line cuts the 44 digits into four blocks of 11, each followed by its own check
    // digit and two spaces, for 4 x 14 = 56 characters. For example, 85690000012 is followed by 1.
    QCOMPARE(CalculaCodigoBarras(codigo), linha);
    // The argument now holds 44 digits, with the check digit inserted after the first three.
    QCOMPARE(codigo, codigo44);
    QCOMPARE(linha.size(), 56);
}

void TstCodBarras::dvModulo10_data()
{
    QTest::addColumn<QList<int>>("digitos");
    QTest::addColumn<int>("esperado");
    QTest::newRow("zeros") << QList<int>{0, 0, 0, 0} << 0;
    // Weights 2 and 1 alternate from the rightmost digit, and the digits of each product are
    // summed. Here 5 x 2 = 10 adds 1, so the result is 10 - 1 = 9.
    QTest::newRow("um 5 na última posição: produto 10") << QList<int>{0, 0, 0, 5} << 9;
    QTest::newRow("pesos 2 e 1 da direita") << QList<int>{1, 2} << 5; // 2x2=4, 1x1=1: 10-5
    QTest::newRow("soma múltipla de 10") << QList<int>{1, 9} << 0;    // 9x2=18 gives 1+8, then 1
}

void TstCodBarras::dvModulo10()
{
    QFETCH(QList<int>, digitos);
    // Digits go in from index 1, leaving index 0 unused; the call gets start 1 and the digit
    // count.
    std::array<int, 45> d{};
    for (qsizetype i = 0; i < digitos.size(); ++i)
        d[size_t(i + 1)] = digitos[i];
    QFETCH(int, esperado);
    QCOMPARE(CalculaDVModulo10(d, 1, int(digitos.size())), esperado);
}

void TstCodBarras::codigoQueNaoServe_data()
{
    QTest::addColumn<QString>("codigo");
    // Too short, a letter in the last place, or empty: each is refused as TiposIncompativeis.
    QTest::newRow("42 dígitos") << QString(42, u'1');
    QTest::newRow("letra") << QStringLiteral("856000001234560022604041000000012345671210A");
    QTest::newRow("vazio") << QString();
}

void TstCodBarras::codigoQueNaoServe()
{
    QFETCH(QString, codigo);
    QCOMPARE(ErroLancado([&] { CalculaCodigoBarras(codigo); }), NumeroErroDare::TiposIncompativeis);
}

// clang-format off
void TstCodBarras::totalNoFormatoDoValor_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("normalizado");
    QTest::addColumn<bool>("passa");
    // NormalizaValorTotal drops the thousands dots and pads to two decimals. A dot meant as the
    // decimal point is dropped as well, so 1234.56 becomes 123456,00.
    QTest::newRow("1.234,56") << "1.234,56" << "1234,56" << true;
    QTest::newRow("0,00") << "0,00" << "0,00" << true;
    // TotalNoFormatoDoValor accepts only the grouped form with two decimals, so even 1234,56,
    // which normalises to itself, fails.
    QTest::newRow("uma casa") << "1.234,5" << "1234,50" << false;
    QTest::newRow("ponto decimal") << "1234.56" << "123456,00" << false;
    QTest::newRow("sem agrupamento") << "1234,56" << "1234,56" << false;
}
// clang-format on

void TstCodBarras::totalNoFormatoDoValor()
{
    QFETCH(QString, total);
    QFETCH(QString, normalizado);
    QCOMPARE(NormalizaValorTotal(total), normalizado);
    QFETCH(bool, passa);
    QCOMPARE(TotalNoFormatoDoValor(total), passa);
}

void TstCodBarras::valorQueNaoCabe()
{
    QCOMPARE(ErroLancado([&] {
                 MontaCodigoBarras(QStringLiteral("1.000.000.000,00"), QStringLiteral("01/01/2005"),
                                   QStringLiteral("00000001234567"), QStringLiteral("1210"), QStringLiteral("1"));
             }),
             NumeroErro::ArgumentoInvalido);
}

QTEST_GUILESS_MAIN(TstCodBarras)
#include "tst_codbarras.moc"
