// The totalling of a declaration over fixture declarations, with the shipped rule set and
// with small rule sets of its own.

#include "Banco.h"
#include "Erro.h"
#include "FixtureBanco.h"
#include "NovaDeclaracao.h"
#include "Ponteiro.h"
#include "RoteiroMsgBox.h"
#include "Totalizacao.h"

#include <QtTest>

namespace {

// Every helper below reads or writes only this inscription.
const QString Insc = QStringLiteral("12345678901234");
const QString Ref = QStringLiteral("200403");
const QString RefAnterior = QStringLiteral("200402");

// CPF/CNPJ and sequence are fixed and only the regime varies; exemploResolvido shows regimes 008
// to 010 losing the previous balance that 001 gets.
void InsereContribuinte(const QString &inscricao, const QString &regime)
{
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                           "No_contribuinte, Co_regime_pagam) VALUES (?, '01', ?, 'Loja Teste', ?)"),
            {QStringLiteral("11222333000181"), inscricao, regime});
}

// One column of one line, after the totalling.
double Valor(const QString &referencia, const QString &linha, int coluna)
{
    const auto linhas = LinhasDe(Insc, referencia);
    const auto it = linhas.find(linha);
    // -1 stands for a line absent from the declaration, so it never matches a real zero; columns
    // are 1-based, so column 3 reads index 2.
    return it == linhas.end() ? -1 : it->second[coluna - 1];
}

void Define(const QString &referencia, const QString &linha, int coluna, double valor)
{
    // The column number is spliced into the column name (Va_Camp1 to Va_Camp5), while the value
    // and the keys are bound; a line with no DeclCamp row is left as it is.
    Executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp%1 = ? WHERE Co_Inscricao = ? AND Da_Declaracao = ? "
                           "AND Co_Operacao = ?")
                .arg(coluna),
            {valor, Insc, referencia, linha});
}

bool Gerado(const QString &referencia)
{
    // True when Conta over the In_Gerado query gives a non-zero result.
    return Conta(QStringLiteral("SELECT In_Gerado FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                 {Insc, referencia}) != 0;
}

void MarcaGerado(const QString &referencia)
{
    // Sets the flag that a successful totalling must clear (exemploResolvido) and a failed one
    // must leave set (falhaDesfazTudo).
    Executa(QStringLiteral("UPDATE Declar SET In_Gerado = 1 WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
            {Insc, referencia});
}

// The worked example: A.1, A.2 and B.1 lines, quadro D credits and debits, typed apuração
// values and a guide total.
void PreencheExemplo()
{
    CriaDeclaracao(Insc, Ref);
    // A.1 total is 1000/1000/170 and A.2 is 500/500/60, so the entries total T027 becomes
    // 1500/1500/230 and T029 column 1 becomes 230.
    InsereLinha(Insc, Ref, QStringLiteral("1102"), {1000, 1000, 170, 0, 0});
    InsereLinha(Insc, Ref, QStringLiteral("2102"), {500, 500, 60, 0, 0});
    InsereLinha(Insc, Ref, QStringLiteral("5102"), {3000, 3000, 510, 0, 0});
    // Ends up in T029 column 2 as 50, just as T004 on the next line ends up in T030 column 2 as
    // 20.
    Define(Ref, QStringLiteral("T016"), 1, 50);
    Define(Ref, QStringLiteral("T004"), 1, 20);
    Define(Ref, QStringLiteral("T029"), 3, 10);  // 8915
    Define(Ref, QStringLiteral("T031"), 2, 5);   // 9008
    Define(Ref, QStringLiteral("T032"), 1, 100); // 8924
}

// Replaces the shipped rules by the rows given: target, operand, operation, factor, month.
struct Regra {
    // operacao is one of '+', '-', '*' or '/'; acumuladorDecimal shows that any other symbol
    // leaves the running value unchanged.
    QString alvo, operando, operacao;
    // fator goes to Pe_Comparacao, mes to Fg_MesAnt and prioridade to Nu_Prioridade.
    double fator = 1;
    QString mes = QStringLiteral("N");
    int prioridade = 10;
};
void DefineRegras(const QList<Regra> &regras)
{
    // Both tables are emptied first so that only the given rules apply; an empty list leaves no
    // rule at all, as in the "empty rule set" row.
    Executa(QStringLiteral("DELETE FROM Totaliza"));
    Executa(QStringLiteral("DELETE FROM TotComp"));
    for (const Regra &r : regras) {
        // Several rules can share a target, and OR IGNORE keeps a repeated insert of the same
        // target from failing the setup.
        Executa(QStringLiteral("INSERT OR IGNORE INTO Totaliza (Co_Campo, Nu_Prioridade) VALUES (?, ?)"),
                {r.alvo, r.prioridade});
        Executa(QStringLiteral("INSERT INTO TotComp (Co_Campo, Co_Campo_Comp, Tp_Operacao, Pe_Comparacao, Fg_MesAnt) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {r.alvo, r.operando, r.operacao, r.fator, r.mes});
    }
}

struct ValorEsperado {
    QString linha;
    int coluna;
    double valor;
};
using Esperado = QList<ValorEsperado>;

} // namespace

// Needed so that QTest data columns and QFETCH can carry these types; Esperado is a QList of
// ValorEsperado.
Q_DECLARE_METATYPE(ValorEsperado)
Q_DECLARE_METATYPE(Regra)

class TstTotalizacao : public QObject {
    Q_OBJECT

private slots:
    void exemploResolvido_data();
    void exemploResolvido();
    void janeiroLeDezembroAnterior();
    void corteDecimais_data();
    void corteDecimais();
    void acumuladorDecimal_data();
    void acumuladorDecimal();
    void falhaDesfazTudo_data();
    void falhaDesfazTudo();
    void linhaAlvoAusenteIgnorada();
    void aninhadaEmTransacaoExterna();
    void semRegistroNaoGravaNada();
    void mesAnterior_data();
    void mesAnterior();
};

void TstTotalizacao::exemploResolvido_data()
{
    QTest::addColumn<QString>("regime");
    QTest::addColumn<bool>("comAnterior");
    QTest::addColumn<Esperado>("esperado");

    // Values shared by every row; each row then adds its own T029 columns 4 and 5 and the T031
    // results, which depend on the regime and the previous month.
    const Esperado quadros{
        {QStringLiteral("T021"), 1, 1000}, {QStringLiteral("T021"), 2, 1000}, {QStringLiteral("T021"), 3, 170},
        {QStringLiteral("T021"), 4, 0},    {QStringLiteral("T021"), 5, 0},    {QStringLiteral("T022"), 1, 500},
        {QStringLiteral("T022"), 2, 500},  {QStringLiteral("T022"), 3, 60},   {QStringLiteral("T023"), 1, 0},
        {QStringLiteral("T027"), 1, 1500}, {QStringLiteral("T027"), 2, 1500}, {QStringLiteral("T027"), 3, 230},
        {QStringLiteral("T027"), 4, 0},    {QStringLiteral("T027"), 5, 0},    {QStringLiteral("T024"), 1, 3000},
        {QStringLiteral("T024"), 2, 3000}, {QStringLiteral("T024"), 3, 510},  {QStringLiteral("T025"), 1, 0},
        {QStringLiteral("T026"), 3, 0},    {QStringLiteral("T028"), 1, 3000}, {QStringLiteral("T028"), 2, 3000},
        {QStringLiteral("T028"), 3, 510},  {QStringLiteral("T028"), 4, 0},    {QStringLiteral("T028"), 5, 0},
        {QStringLiteral("T029"), 1, 230},  {QStringLiteral("T029"), 2, 50},   {QStringLiteral("T029"), 3, 10},
        {QStringLiteral("T030"), 1, 510},  {QStringLiteral("T030"), 2, 20},   {QStringLiteral("T030"), 3, 0},
        {QStringLiteral("T030"), 4, 530},  {QStringLiteral("T031"), 2, 5},    {QStringLiteral("T031"), 3, 0},
        {QStringLiteral("T032"), 1, 100},
    };
    auto com = [&](Esperado resto) { return quadros + resto; };
    // 8923 (T029/4) takes 30, so T029/5 = 230+50+10+30 = 320, T031/1 = 530-320 = 210 and T031/4 =
    // 210+100-5 = 305.
    QTest::newRow("regime 001, previous 8982 = 30") << QStringLiteral("001") << true
                                                    << com({{QStringLiteral("T029"), 4, 30},
                                                            {QStringLiteral("T029"), 5, 320},
                                                            {QStringLiteral("T030"), 5, 0},
                                                            {QStringLiteral("T031"), 1, 210},
                                                            {QStringLiteral("T031"), 4, 305}});
    // Even with a previous month, these regimes set T029/4 to 0 in place of the typed 40: T029/5 =
    // 290, T031/1 = 530-290 = 240 and T031/4 = 240+100-5 = 335.
    for (const char *regime : {"008", "009", "010"})
        QTest::addRow("regime %s: no previous balance", regime) << QString::fromLatin1(regime) << true
                                                                << com({{QStringLiteral("T029"), 4, 0},
                                                                        {QStringLiteral("T029"), 5, 290},
                                                                        {QStringLiteral("T031"), 1, 240},
                                                                        {QStringLiteral("T031"), 4, 335}});
    QTest::newRow("regime 008 without a previous month: typed balance is zeroed")
        << QStringLiteral("008") << false
        << com({{QStringLiteral("T029"), 4, 0}, {QStringLiteral("T029"), 5, 290}, {QStringLiteral("T031"), 4, 335}});
    // With no previous month under regime 001, the typed 40 stays: T029/5 = 330, T031/1 = 200 and
    // T031/4 = 295.
    QTest::newRow("no previous month: the typed 8923 = 40 is kept") << QStringLiteral("001") << false
                                                                    << com({{QStringLiteral("T029"), 4, 40},
                                                                            {QStringLiteral("T029"), 5, 330},
                                                                            {QStringLiteral("T031"), 1, 200},
                                                                            {QStringLiteral("T031"), 4, 295}});
}

void TstTotalizacao::exemploResolvido()
{
    QFETCH(QString, regime);
    QFETCH(bool, comAnterior);
    QFETCH(Esperado, esperado);
    // Each row gets its own database folder for as long as the test function runs.
    PastaComBanco pasta;
    InsereContribuinte(Insc, regime);
    if (comAnterior) {
        CriaDeclaracao(Insc, RefAnterior);
        Define(RefAnterior, QStringLiteral("T030"), 5, 30); // 8982
    }
    PreencheExemplo();
    Define(Ref, QStringLiteral("T029"), 4, 40); // a typed 8923, replaced unless there is no previous month
    MarcaGerado(Ref);

    RoteiroMsgBox caixas;
    QVERIFY(TotalizaDeclaracao(Insc, Ref));
    // The cursor must be back to the default after the totalling.
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
    for (const auto &[linha, coluna, valor] : esperado)
        QVERIFY2(qFuzzyCompare(1 + Valor(Ref, linha, coluna), 1 + valor),
                 qPrintable(QStringLiteral("%1/%2 = %3, expected %4")
                                .arg(linha)
                                .arg(coluna)
                                .arg(Valor(Ref, linha, coluna))
                                .arg(valor)));
    QVERIFY(!Gerado(Ref));
    // The previous month is read, never written.
    if (comAnterior)
        QCOMPARE(Valor(RefAnterior, QStringLiteral("T021"), 1), 0.0);

    // A second run changes nothing.
    const auto antes = LinhasDe(Insc, Ref);
    QVERIFY(TotalizaDeclaracao(Insc, Ref));
    QVERIFY(LinhasDe(Insc, Ref) == antes);
}

void TstTotalizacao::janeiroLeDezembroAnterior()
{
    PastaComBanco pasta;
    InsereContribuinte(Insc, QStringLiteral("001"));
    // January's previous month is December of the year before: 200401 reads 200312, whose 8982 of
    // 77.5 reaches both T029/4 and T030/5.
    CriaDeclaracao(Insc, QStringLiteral("200312"));
    Define(QStringLiteral("200312"), QStringLiteral("T030"), 5, 77.5);
    CriaDeclaracao(Insc, QStringLiteral("200401"));
    RoteiroMsgBox caixas;
    QVERIFY(TotalizaDeclaracao(Insc, QStringLiteral("200401")));
    QCOMPARE(Valor(QStringLiteral("200401"), QStringLiteral("T029"), 4), 77.5);
    QCOMPARE(Valor(QStringLiteral("200401"), QStringLiteral("T030"), 5), 77.5);
}

void TstTotalizacao::corteDecimais_data()
{
    QTest::addColumn<double>("gravado");
    QTest::addColumn<double>("esperado");
    // The cut keeps two decimals and never rounds, so 12.345 becomes 12.34, not 12.35.
    QTest::newRow("three decimals are cut") << 12.349 << 12.34;
    QTest::newRow("never rounded up") << 12.345 << 12.34;
    QTest::newRow("four decimals") << 1234.5678 << 1234.56;
    QTest::newRow("below a hundredth") << 0.005 << 0.0;
    QTest::newRow("negative left as it is") << -12.345 << -12.345;
    QTest::newRow("one decimal left as it is") << 12.3 << 12.3;
    // The double sum is 0.30000000000000004, whose 15-digit text is "0.3", so there is no third
    // decimal to cut.
    QTest::newRow("binary noise of 0.1 + 0.2 is no third decimal: unchanged") << 0.1 + 0.2 << 0.1 + 0.2;
    QTest::newRow("fifteen significant digits") << 123456789012.345 << 123456789012.34;
    // This value has 17 significant digits; at 15 its text is "12345678901234.6", so it stays
    // unchanged.
    QTest::newRow("beyond fifteen significant digits the text has no third decimal")
        << 12345678901234.567 << 12345678901234.567;
}

void TstTotalizacao::corteDecimais()
{
    QFETCH(double, gravado);
    QFETCH(double, esperado);
    PastaComBanco pasta;
    InsereContribuinte(Insc, QStringLiteral("001"));
    CriaDeclaracao(Insc, Ref);
    // Column 5 holds 1.239 and is checked to become 1.23, showing that every column is adjusted,
    // not only the first.
    InsereLinha(Insc, Ref, QStringLiteral("1102"), {gravado, 0, 0, 0, 1.239});
    AjustaDecimaisDeclCamp(Insc, Ref);
    // Exactly: a cut of the last digit would pass a fuzzy comparison.
    QVERIFY2(Valor(Ref, QStringLiteral("1102"), 1) == esperado,
             qPrintable(QString::number(Valor(Ref, QStringLiteral("1102"), 1), 'g', 17)));
    QVERIFY(Valor(Ref, QStringLiteral("1102"), 5) == 1.23);
}

void TstTotalizacao::acumuladorDecimal_data()
{
    QTest::addColumn<QList<Regra>>("regras");
    QTest::addColumn<double>("operando");
    QTest::addColumn<double>("esperado");
    // These codes are the columns of T029: 8931 is column 5, 8893 is column 1 and 8907 is column
    // 2, where the test reads operando and 10.
    const QString alvo = QStringLiteral("8931");
    const QString a = QStringLiteral("8893");
    const QString b = QStringLiteral("8907");
    QTest::newRow("a sum that is negative is stored as zero")
        << QList<Regra>{{alvo, a, QStringLiteral("+")}, {alvo, b, QStringLiteral("-")}} << 10.0 << 0.0;
    // 1 × 0.00005 gives exactly a half at the fifth place; rounded to four places with the tie
    // going to the even digit, it becomes 0.0000.
    QTest::newRow("factor applied and rounded to four places, tie to even")
        << QList<Regra>{{alvo, a, QStringLiteral("+"), 0.00005}} << 1.0 << 0.0;
    // 1 × 0.00015 is again a tie and goes to the even digit, 0.0002.
    QTest::newRow("factor, tie rounded up to the even digit")
        << QList<Regra>{{alvo, a, QStringLiteral("+"), 0.00015}} << 1.0 << 0.0002;
    // A '*' as the first operand multiplies a running value that starts at zero, so the result
    // stays 0.
    QTest::newRow("first operand '*' yields zero")
        << QList<Regra>{{alvo, a, QStringLiteral("*")}, {alvo, b, QStringLiteral("*")}} << 10.0 << 0.0;
    // 8907 × 0.3333 = 3.333, then 10 × 3.333 = 33.33.
    QTest::newRow("'*' after a sum, the factor rounded to four places first")
        << QList<Regra>{{alvo, a, QStringLiteral("+")}, {alvo, b, QStringLiteral("*"), 0.333333}} << 10.0 << 33.33;
    // 10 / (10 × 3) = 0.33333…, kept as 0.3333.
    QTest::newRow("'/' computed in double and rounded back")
        << QList<Regra>{{alvo, a, QStringLiteral("+")}, {alvo, b, QStringLiteral("/"), 3}} << 10.0 << 0.3333;
    QTest::newRow("an unknown operation changes nothing")
        << QList<Regra>{{alvo, a, QStringLiteral("+")}, {alvo, b, QStringLiteral("%")}} << 10.0 << 10.0;
    // 0.1 + 10 = 10.1, with no loss in the cents.
    QTest::newRow("a sum of tenths keeps its cents")
        << QList<Regra>{{alvo, a, QStringLiteral("+")}, {alvo, b, QStringLiteral("+")}} << 0.1 << 10.1;
}

void TstTotalizacao::acumuladorDecimal()
{
    QFETCH(QList<Regra>, regras);
    QFETCH(double, operando);
    QFETCH(double, esperado);
    PastaComBanco pasta;
    InsereContribuinte(Insc, QStringLiteral("001"));
    CriaDeclaracao(Insc, Ref);
    DefineRegras(regras);
    Define(Ref, QStringLiteral("T029"), 1, operando); // 8893
    Define(Ref, QStringLiteral("T029"), 2, 10);       // 8907
    RoteiroMsgBox caixas;
    QVERIFY(TotalizaDeclaracao(Insc, Ref));
    QCOMPARE(Valor(Ref, QStringLiteral("T029"), 5), esperado);
}

void TstTotalizacao::falhaDesfazTudo_data()
{
    QTest::addColumn<QList<Regra>>("regras");
    QTest::addColumn<QString>("mensagem");
    // %1 takes the error number and %2 its description; the lines are separated by \r.
    const QString relatorio = QStringLiteral("Erro       :  %1\rPrograma   : Pelmora.Totalizacao\rDescrição  : %2\r"
                                             "HelpFile   : \rHelpContext: 0");
    // A field computed before the failing one must not stay written either.
    const Regra antes{QStringLiteral("8893"), QStringLiteral("8915"), QStringLiteral("+"), 1, QStringLiteral("N"), 5};
    // 8893 / 8907, where 8907 is 0, raises error 11.
    QTest::newRow("division by zero")
        << QList<Regra>{antes,
                        {QStringLiteral("8931"), QStringLiteral("8893"), QStringLiteral("+")},
                        {QStringLiteral("8931"), QStringLiteral("8907"), QStringLiteral("/")}}
        << relatorio.arg(11).arg(QStringLiteral("Divisão por zero"));
    // Here '/' is the first operand, so the running 0 is divided by 8907's 0, which gives the same
    // error 11.
    QTest::newRow("zero divided by zero")
        << QList<Regra>{antes, {QStringLiteral("8931"), QStringLiteral("8907"), QStringLiteral("/")}}
        << relatorio.arg(11).arg(QStringLiteral("Divisão por zero"));
    // With no rule at all the error is 3021.
    QTest::newRow("empty rule set")
        << QList<Regra>{}
        << QStringLiteral("Erro       :  3021\rPrograma   : Pelmora.Totalizacao\rDescrição  : Nenhum registro atual.\r"
                          "HelpFile   : \rHelpContext: 0");
    // 1e7 × 1e12 = 1e19, which raises error 6.
    QTest::newRow("overflow") << QList<Regra>{antes,
                                              {QStringLiteral("8931"), QStringLiteral("8893"), QStringLiteral("+"),
                                               1e12}}
                              << relatorio.arg(6).arg(QStringLiteral("Estouro"));
}

void TstTotalizacao::falhaDesfazTudo()
{
    QFETCH(QList<Regra>, regras);
    QFETCH(QString, mensagem);
    PastaComBanco pasta;
    InsereContribuinte(Insc, QStringLiteral("001"));
    CriaDeclaracao(Insc, Ref);
    InsereLinha(Insc, Ref, QStringLiteral("1102"), {12.349, 0, 0, 0, 0});
    Define(Ref, QStringLiteral("T029"), 3, 1e7); // 8915
    DefineRegras(regras);
    MarcaGerado(Ref);
    const auto antes = LinhasDe(Insc, Ref);

    RoteiroMsgBox caixas;
    // Scripts the one error box expected, text and title; completo() then confirms that it was
    // shown.
    caixas.espera(mensagem, QStringLiteral("Erro!"));
    QVERIFY(!TotalizaDeclaracao(Insc, Ref));
    QVERIFY(caixas.completo());
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
    QVERIFY(LinhasDe(Insc, Ref) == antes); // not even the cut stays
    // The flag set by MarcaGerado stays, because a failed totalling keeps nothing.
    QVERIFY(Gerado(Ref));
}

void TstTotalizacao::linhaAlvoAusenteIgnorada()
{
    PastaComBanco pasta;
    InsereContribuinte(Insc, QStringLiteral("001"));
    PreencheExemplo();
    Executa(QStringLiteral("DELETE FROM DeclCamp WHERE Co_Operacao = 'T027'"));
    RoteiroMsgBox caixas;
    QVERIFY(TotalizaDeclaracao(Insc, Ref));
    const auto linhas = LinhasDe(Insc, Ref);
    QVERIFY(linhas.find(QStringLiteral("T027")) == linhas.end());
    // Nothing landed in another line; fields built on the missing one count it as zero.
    QCOMPARE(Valor(Ref, QStringLiteral("T021"), 3), 170.0);
    // T029 column 1 is built from the removed T027 and reads 0, while T030 column 1 comes from
    // T028 and keeps 510.
    QCOMPARE(Valor(Ref, QStringLiteral("T029"), 1), 0.0);
    QCOMPARE(Valor(Ref, QStringLiteral("T030"), 1), 510.0);
}

void TstTotalizacao::aninhadaEmTransacaoExterna()
{
    PastaComBanco pasta;
    InsereContribuinte(Insc, QStringLiteral("001"));
    PreencheExemplo();
    RoteiroMsgBox caixas;
    {
        EscopoBanco banco;
        TransacaoBanco externa(banco);
        // The totalling runs inside this uncommitted change and sees it: T027/1 = 2000+500 = 2500.
        banco.executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp1 = 2000 WHERE Co_Operacao = '1102'"));
        QVERIFY(TotalizaDeclaracao(Insc, Ref));
        QCOMPARE(banco.consulta(QStringLiteral("SELECT Va_Camp1 FROM DeclCamp WHERE Co_Operacao = 'T027'")).numero(0),
                 2500.0);
        // The caller gives up: the totalling goes with it.
    }
    // Once the outer transaction is dropped, both the update and the totalling are gone: T027 is
    // back to 0 and 1102 to 1000.
    QCOMPARE(Valor(Ref, QStringLiteral("T027"), 1), 0.0);
    QCOMPARE(Valor(Ref, QStringLiteral("1102"), 1), 1000.0);
    {
        EscopoBanco banco;
        TransacaoBanco externa(banco);
        QVERIFY(TotalizaDeclaracao(Insc, Ref));
        // Only after the commit does the totalling persist: T027/1 = 1000+500 = 1500.
        externa.confirma();
    }
    QCOMPARE(Valor(Ref, QStringLiteral("T027"), 1), 1500.0);
    // Each EscopoBanco must give its connection back once its scope ends.
    QCOMPARE(EscopoBanco::conexoesEmUso(), 0);
}

void TstTotalizacao::semRegistroNaoGravaNada()
{
    // The import of all data calls it with an empty key: nothing is written anywhere.
    PastaComBanco pasta;
    InsereContribuinte(Insc, QStringLiteral("001"));
    PreencheExemplo();
    const auto antes = LinhasDe(Insc, Ref);
    RoteiroMsgBox caixas;
    // An empty key still returns true.
    QVERIFY(TotalizaDeclaracao(QString(), QString()));
    QVERIFY(LinhasDe(Insc, Ref) == antes);
}

// clang-format off
void TstTotalizacao::mesAnterior_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("anterior");
    QTest::newRow("January") << "200401" << "200312";
    QTest::newRow("December") << "200412" << "200411";
    QTest::newRow("October") << "201010" << "201009";
}
// clang-format on

void TstTotalizacao::mesAnterior()
{
    QFETCH(QString, referencia);
    QFETCH(QString, anterior);
    // January wraps to December of the year before; every other month just steps back one.
    QCOMPARE(MesAnterior(referencia), anterior);
}

QTEST_GUILESS_MAIN(TstTotalizacao)
#include "tst_totalizacao.moc"
