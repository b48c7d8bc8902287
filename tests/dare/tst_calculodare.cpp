// Due dates, months-ahead counts and updated values of a DARE, and the exact decimal
// arithmetic under them.

#include "CalculoDare.h"
#include "Erro.h"
#include "ErroLancado.h"
#include "NumeroDecimal.h"

#include <QTest>

// Drives the date and money rules behind a DARE through data-driven rows: clamping a day to its
// month, the original due date and months-ahead count by payment regime, and the updated
// principal, penalty, interest and total. Those amounts come from two correction indices and two
// due dates. Numbers and dates go in and out as text with a decimal comma. Bad text or a zero
// original index comes back as a NumeroErroDare number read through ErroLancado. The last test
// checks NumeroDecimal directly, the exact arithmetic the amounts rest on.
class TstCalculoDare : public QObject {
    Q_OBJECT
private slots:
    void determinaDia_data();
    void determinaDia();
    void diaVencimentoValido();
    void vencimentoOriginal_data();
    void vencimentoOriginal();
    void mesesAteVencimento_data();
    void mesesAteVencimento();
    void valoresAtualizados_data();
    void valoresAtualizados();
    void valoresOriginais();
    void textosQueNaoSaoNumeroOuData_data();
    void textosQueNaoSaoNumeroOuData();
    void indiceOriginalZero();
    void formataIndice_data();
    void formataIndice();
    void decimalArredondaComoUmaPessoa_data();
    void decimalArredondaComoUmaPessoa();
};

// DeterminaDia clamps the day in place to the month's length under Gregorian leap rules, so 1900
// is not a leap year and 2000 is.
void TstCalculoDare::determinaDia_data()
{
    QTest::addColumn<QString>("dia");
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("ano");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("31 de abril") << "31" << 4 << 2004 << "30";
    QTest::newRow("30 de fevereiro bissexto") << "30" << 2 << 2004 << "29";
    QTest::newRow("30 de fevereiro comum") << "30" << 2 << 2003 << "28";
    QTest::newRow("29 de fevereiro de 1900") << "29" << 2 << 1900 << "28";
    QTest::newRow("29 de fevereiro de 2000") << "29" << 2 << 2000 << "29";
    QTest::newRow("31 de dezembro fica") << "31" << 12 << 2004 << "31";
    QTest::newRow("15 fica") << "15" << 6 << 2004 << "15";
    // A month outside 1 to 12 still clamps 31 to 30.
    QTest::newRow("mês fora de 1 a 12") << "31" << 13 << 2004 << "30";
}

void TstCalculoDare::determinaDia()
{
    QFETCH(QString, dia);
    QFETCH(int, mes);
    QFETCH(int, ano);
    // dia is changed through its reference, so it is compared after the call.
    DeterminaDia(dia, mes, ano);
    QFETCH(QString, esperado);
    QCOMPARE(dia, esperado);
}

void TstCalculoDare::diaVencimentoValido()
{
    // Only 01 to 31 are accepted as a due day.
    QVERIFY(DiaVencimentoValido(QStringLiteral("01")));
    QVERIFY(DiaVencimentoValido(QStringLiteral("31")));
    QVERIFY(!DiaVencimentoValido(QStringLiteral("00")));
    QVERIFY(!DiaVencimentoValido(QStringLiteral("32")));
    QVERIFY(!DiaVencimentoValido(QStringLiteral("99")));
}

// clang-format off
void TstCalculoDare::vencimentoOriginal_data()
{
    QTest::addColumn<QString>("regime");
    QTest::addColumn<QString>("dia");
    QTest::addColumn<QString>("mes");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("esperado");
    // In every regime 016 row the given day 25 is ignored. Up to 02/2001 the rows fall on the 15th
    // of the next month. For 03/2001 and 07/2002 they fall on the last day of the next month. From
    // 09/2002 they fall on the 15th two to four months ahead.
    QTest::newRow("016 antes de 2001") << "016" << "25" << "06" << "2000" << "15/07/2000";
    QTest::newRow("016 02/2001") << "016" << "25" << "02" << "2001" << "15/03/2001";
    QTest::newRow("016 03/2001, 31 trazido a 30") << "016" << "25" << "03" << "2001" << "30/04/2001";
    QTest::newRow("016 07/2002") << "016" << "25" << "07" << "2002" << "31/08/2002";
    QTest::newRow("016 09/2002") << "016" << "25" << "09" << "2002" << "15/01/2003";
    QTest::newRow("016 01/2005") << "016" << "25" << "01" << "2005" << "15/05/2005";
    QTest::newRow("016 12/2005") << "016" << "25" << "12" << "2005" << "15/02/2006";
    // Other regimes keep the given day in the next month, clamped to its length, and roll into the
    // next year after December: day 30 of 01/2004 becomes 29/02/2004.
    QTest::newRow("dia 30, 01/2004 bissexto") << "003" << "30" << "01" << "2004" << "29/02/2004";
    QTest::newRow("dia 30, 01/2003") << "003" << "30" << "01" << "2003" << "28/02/2003";
    QTest::newRow("dia 30, 12/2003") << "003" << "30" << "12" << "2003" << "30/01/2004";
    QTest::newRow("dia 10, 11/2004") << "001" << "10" << "11" << "2004" << "10/12/2004";
}
// clang-format on

void TstCalculoDare::vencimentoOriginal()
{
    QFETCH(QString, regime);
    QFETCH(QString, dia);
    QFETCH(QString, mes);
    QFETCH(QString, ano);
    QFETCH(QString, esperado);
    QCOMPARE(VencimentoOriginal(regime, dia, mes, ano), esperado);
}

// clang-format off
void TstCalculoDare::mesesAteVencimento_data()
{
    QTest::addColumn<QString>("regime");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("mes");
    QTest::addColumn<int>("esperado");
    // For regime 016 the count agrees with the due-date rows above: 09/2002 falls due in 01/2003,
    // four months ahead.
    QTest::newRow("regime comum") << "001" << "2005" << "01" << 1;
    QTest::newRow("016 2001") << "016" << "2001" << "09" << 1;
    QTest::newRow("016 05/2002") << "016" << "2002" << "05" << 1;
    QTest::newRow("016 07/2002") << "016" << "2002" << "07" << 1;
    QTest::newRow("016 08/2002") << "016" << "2002" << "08" << 4;
    QTest::newRow("016 09/2002") << "016" << "2002" << "09" << 4;
    QTest::newRow("016 01/2003") << "016" << "2003" << "01" << 4;
    QTest::newRow("016 06/2003") << "016" << "2003" << "06" << 2;
}
// clang-format on

void TstCalculoDare::mesesAteVencimento()
{
    QFETCH(QString, regime);
    QFETCH(QString, ano);
    QFETCH(QString, mes);
    QFETCH(int, esperado);
    QCOMPARE(MesesAteVencimento(regime, ano, mes), esperado);
}

// clang-format off
void TstCalculoDare::valoresAtualizados_data()
{
    QTest::addColumn<QString>("indiceOriginal");
    QTest::addColumn<QString>("indiceAtualizado");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<QString>("novoVencimento");
    QTest::addColumn<QString>("corrigido");
    QTest::addColumn<QString>("multa");
    QTest::addColumn<QString>("juros");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("meses");

    // 1301,23 = 1234,56 x 1,301234 / 1,234567 rounded; penalty and interest on 1301,23.
    const char *io = "1,234567", *in = "1,301234", *p = "1234,56", *venc = "15/03/2004";
    // The penalty is 0,33 % of the corrected principal per day late: one day gives 1301,23 x
    // 0,0033 = 4,29.
    QTest::newRow("1 dia: 0,33 % e um mês começado")
        << io << in << p << venc << "16/03/2004" << "1301,23" << "4,29" << "13,01" << "1318,53" << "1";
    // 30 days give 9,9 %, or 128,82. Interest is 1 % per month begun, and a month closes on the
    // same day number, so 14/04 is still inside the first month.
    QTest::newRow("30 dias, dia do mês antes do original")
        << io << in << p << venc << "14/04/2004" << "1301,23" << "128,82" << "13,01" << "1443,06" << "2";
    QTest::newRow("60 dias: 19,8 %")
        << io << in << p << venc << "14/05/2004" << "1301,23" << "257,64" << "26,02" << "1584,89" << "3";
    // 61 days would be 20,13 %, but the 20 % cap gives 260,25. Interest stays at two months,
    // because 15/05 closes the second month without starting a third.
    QTest::newRow("61 dias: teto de 20 %")
        << io << in << p << venc << "15/05/2004" << "1301,23" << "260,25" << "26,02" << "1587,50" << "3";
    // 15/03/2004 to 19/04/2005 is 13 months and 4 days, so 14 months begun give 182,17 of
    // interest. mesesAFrente is also 14: the calendar months from 03/2004 to 04/2005, plus the
    // final argument 1.
    QTest::newRow("400 dias: teto de 20 %, 14 meses")
        << io << in << p << venc << "19/04/2005" << "1301,23" << "260,25" << "182,17" << "1743,65" << "14";
    // The total is corrected principal plus penalty plus interest: 1100,00 + 112,53 (31 days,
    // 10,23 %) + 11,00 = 1223,53.
    QTest::newRow("índices 1 e 1,1 sobre 1000")
        << "1" << "1,1" << "1000" << "10/03/2004" << "10/04/2004" << "1100,00" << "112,53" << "11,00" << "1223,53" << "2";
    QTest::newRow("um dia depois do mesmo dia: 2 meses de juros")
        << "1" << "1,1" << "1000" << "10/03/2004" << "11/04/2004" << "1100,00" << "116,16" << "22,00" << "1238,16" << "2";
    // One day late but a new calendar month: the penalty is a single day's 3,63 and interest is
    // one month, yet mesesAFrente is 2.
    QTest::newRow("31/03 a 01/04: um mês")
        << "1" << "1,1" << "1000" << "31/03/2004" << "01/04/2004" << "1100,00" << "3,63" << "11,00" << "1114,63" << "2";
    // 1,005 and 0,33165: a binary double rounds the first down.
    QTest::newRow("meio centavo arredonda para cima")
        << "1" << "1" << "100,5" << "15/03/2004" << "16/03/2004" << "100,50" << "0,33" << "1,01" << "101,84" << "1";
    // A zero new index makes the corrected principal zero, and with it every amount derived from
    // it.
    QTest::newRow("novo índice zero") << "1" << "0" << "500" << "15/03/2004" << "16/03/2004" << "0,00" << "0,00"
                                       << "0,00" << "0,00" << "1";
}
// clang-format on

void TstCalculoDare::valoresAtualizados()
{
    QFETCH(QString, indiceOriginal);
    QFETCH(QString, indiceAtualizado);
    QFETCH(QString, principal);
    QFETCH(QString, vencimento);
    QFETCH(QString, novoVencimento);
    // The final argument is the base that mesesAFrente adds the months to.
    const ValoresDare v =
        CalculaValoresAtualizados(indiceOriginal, indiceAtualizado, principal, vencimento, novoVencimento, 1);
    QFETCH(QString, corrigido);
    QCOMPARE(v.principal, corrigido);
    QFETCH(QString, multa);
    QCOMPARE(v.multa, multa);
    QFETCH(QString, juros);
    QCOMPARE(v.juros, juros);
    // acrescimos is "0" in every row.
    QCOMPARE(v.acrescimos, QStringLiteral("0"));
    QFETCH(QString, total);
    QCOMPARE(v.total, total);
    QFETCH(QString, meses);
    QCOMPARE(v.mesesAFrente, meses);
}

void TstCalculoDare::valoresOriginais()
{
    // ValoresOriginais returns the principal text unformatted, with zero penalty and interest, and
    // the month count as text.
    const ValoresDare v = ValoresOriginais(QStringLiteral("1234,5"), 4);
    QCOMPARE(v.principal, QStringLiteral("1234,5"));
    QCOMPARE(v.multa, QStringLiteral("0"));
    QCOMPARE(v.juros, QStringLiteral("0"));
    QCOMPARE(v.acrescimos, QStringLiteral("0"));
    QCOMPARE(v.total, QStringLiteral("1234,5"));
    QCOMPARE(v.mesesAFrente, QStringLiteral("4"));
}

// clang-format off
void TstCalculoDare::textosQueNaoSaoNumeroOuData_data()
{
    QTest::addColumn<QString>("indiceOriginal");
    QTest::addColumn<QString>("indiceAtualizado");
    QTest::addColumn<QString>("novoVencimento");
    // Each row breaks one input: a lone comma, an empty index, a dot in place of the decimal
    // comma, or a date that does not exist.
    QTest::newRow("índice só vírgula") << "1" << "," << "16/03/2004";
    QTest::newRow("índice vazio") << "" << "1" << "16/03/2004";
    QTest::newRow("índice com ponto") << "1.5" << "1" << "16/03/2004";
    QTest::newRow("data inexistente") << "1" << "1" << "30/02/2004";
}
// clang-format on

void TstCalculoDare::textosQueNaoSaoNumeroOuData()
{
    QFETCH(QString, indiceOriginal);
    QFETCH(QString, indiceAtualizado);
    QFETCH(QString, novoVencimento);
    QCOMPARE(ErroLancado([&] {
                 CalculaValoresAtualizados(indiceOriginal, indiceAtualizado, QStringLiteral("100"),
                                           QStringLiteral("15/03/2004"), novoVencimento, 1);
             }),
             NumeroErroDare::TiposIncompativeis);
}

void TstCalculoDare::indiceOriginalZero()
{
    // The original index is the divisor of the correction, so zero is refused as DivisaoPorZero.
    QCOMPARE(ErroLancado([&] {
                 CalculaValoresAtualizados(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("100"),
                                           QStringLiteral("15/03/2004"), QStringLiteral("16/03/2004"), 1);
             }),
             NumeroErroDare::DivisaoPorZero);
}

// clang-format off
void TstCalculoDare::formataIndice_data()
{
    QTest::addColumn<QString>("indice");
    QTest::addColumn<QString>("esperado");
    // Six decimals after a comma, and a zero integer part is left out.
    QTest::newRow("meio") << "0,5" << ",500000";
    QTest::newRow("zero") << "0" << ",000000";
    QTest::newRow("um vírgula um") << "1,1" << "1,100000";
    // The seventh decimal, a 5, rounds up.
    QTest::newRow("sétima casa arredonda") << "2,1234565" << "2,123457";
    QTest::newRow("inteiro grande") << "123456789" << "123456789,000000";
}
// clang-format on

void TstCalculoDare::formataIndice()
{
    QFETCH(QString, indice);
    QFETCH(QString, esperado);
    QCOMPARE(FormataIndice(indice), esperado);
}

// clang-format off
void TstCalculoDare::decimalArredondaComoUmaPessoa_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QString>("quociente");
    // Each pair is multiplied, and divided to two places. 4,35 x 100 must be exactly 435,00 and
    // 4,35 / 100 = 0,0435 must give 0,04. 0,125 rounds to 0,13 in both signs, so a half goes away
    // from zero.
    QTest::newRow("1,15 x 1") << "1,15" << "1" << "1,15" << "1,15";
    QTest::newRow("4,35 x 100") << "4,35" << "100" << "435,00" << "0,04";
    QTest::newRow("1 / 3") << "1" << "3" << "3,00" << "0,33";
    QTest::newRow("2 / 3") << "2" << "3" << "6,00" << "0,67";
    QTest::newRow("0,125 / 1") << "0,125" << "1" << "0,13" << "0,13";
    QTest::newRow("negativo") << "-0,125" << "1" << "-0,13" << "-0,13";
    // 17 significant digits, more than a double holds exactly: 99999999999999,99 x 1,000001 =
    // 100000099999999,98999999, which rounds to ...,99.
    QTest::newRow("grande") << "99999999999999,99" << "1,000001" << "100000099999999,99" << "99999900000099,99";
}
// clang-format on

void TstCalculoDare::decimalArredondaComoUmaPessoa()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, produto);
    const NumeroDecimal x = NumeroDecimal::deTexto(a);
    const NumeroDecimal y = NumeroDecimal::deTexto(b);
    QFETCH(QString, quociente);
    QCOMPARE((x * y).texto(2, 1), produto);
    QCOMPARE(x.divide(y, 2).texto(2, 1), quociente);
    // Addition must commute exactly; compara returns 0 for equal values.
    QCOMPARE((x + y).compara(y + x), 0);
}

QTEST_GUILESS_MAIN(TstCalculoDare)
#include "tst_calculodare.moc"
