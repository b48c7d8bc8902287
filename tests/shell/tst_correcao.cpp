// Clean-up of blank declaration lines and the CFOP regrouping of old declarations.

#include "CorrecaoDeclaracao.h"
#include "FixtureBanco.h"
#include "FalhaDiscoBanco.h"
#include "ProcessoFilho.h"
#include "RoteiroMsgBox.h"
#include "VigiaEsperas.h"

#include "Erro.h"
#include "Ponteiro.h"

#include <QtTest>

namespace {
// Ins identifies the declarations under test; Dez2002 and Jan2003 are references as year and
// month, on either side of the turn of 2003.
const QString Ins = QStringLiteral("12345678901231");
const QString Dez2002 = QStringLiteral("200212");
const QString Jan2003 = QStringLiteral("200301");

using Linhas = std::map<QString, ValoresLinha>;

void DefineConversoes(const QList<QStringList> &linhas) // {cfop_antigo, cfop_novo, Cfop_Grupo}
{
    // Emptied first so that only the rows given here take part in a conversion.
    Executa(QStringLiteral("DELETE FROM Conversao_CFOP"));
    for (const QStringList &l : linhas)
        Executa(QStringLiteral("INSERT INTO Conversao_CFOP (cfop_antigo, cfop_novo, Cfop_Grupo) VALUES (?, ?, ?)"),
                {l.at(0), l.at(1), l.at(2)});
}

// Inserts one DeclCamp line per code under Ins for the given reference; the map keeps the codes
// ordered, so LinhasDe results compare directly.
void InsereLinhas(const QString &referencia, const Linhas &linhas)
{
    for (const auto &[codigo, v] : linhas)
        InsereLinha(Ins, referencia, codigo, v);
}
}

class TstCorrecao : public QObject {
    Q_OBJECT
private slots:
    void removeRegistroBranco_data();
    void removeRegistroBranco();
    void codigosDoGrupo_data();
    void codigosDoGrupo();
    void organizaCfopNovo_data();
    void organizaCfopNovo();
    void selecionaSoDeclaracoesAntigas();
    void grupoInjetadoNadaApaga();
    void falhaDesfazDeclaracaoInteira();
    void tabelaEntregue();
    void discoCheioDesfazTodaAExecucao();
    void caixaDeFalhaComArquivoSolto();
    void nadaAConverterNaoEsperaOutroPrograma_data();
    void nadaAConverterNaoEsperaOutroPrograma();
};

void TstCorrecao::removeRegistroBranco_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<ValoresLinha>("valores");
    QTest::addColumn<bool>("fica");
    QTest::newRow("CFOP zerado") << "5102" << ValoresLinha{} << false;
    QTest::newRow("linha fixa 8999 zerada") << "8999" << ValoresLinha{} << true;
    QTest::newRow("linha fixa 9991 zerada") << "9991" << ValoresLinha{} << true;
    QTest::newRow("linha de total zerada") << "T001" << ValoresLinha{} << true;
    // Any non-zero value, even one cent or a negative, keeps the line.
    QTest::newRow("um centavo no campo 3") << "5102" << ValoresLinha{0, 0, 0.01, 0, 0} << true;
    QTest::newRow("negativo no campo 5") << "1102" << ValoresLinha{0, 0, 0, 0, -1} << true;
}

void TstCorrecao::removeRegistroBranco()
{
    QFETCH(QString, codigo);
    QFETCH(ValoresLinha, valores);
    QFETCH(bool, fica);
    PastaComBanco pasta;
    InsereLinha(Ins, Dez2002, codigo, valores);
    // A blank line in another declaration, whose removal is checked below, shows that the clean-up
    // reaches every declaration, not only the one under test.
    InsereLinha(QStringLiteral("99999999999999"), Jan2003, QStringLiteral("5102"));
    RoteiroMsgBox roteiro;
    RemoveRegistroBranco();
    QCOMPARE(LinhasDe(Ins, Dez2002).count(codigo) == 1, fica);
    QVERIFY(LinhasDe(QStringLiteral("99999999999999"), Jan2003).empty());
    QCOMPARE(PonteiroAtual(), Ponteiro::Seta);
}

// clang-format off
void TstCorrecao::codigosDoGrupo_data()
{
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QStringList>("codigos"); // empty: refused
    // Accepted: quoted codes of three or four digits, in single or double quotes, separated by
    // commas with any blanks around them.
    QTest::newRow("dois") << "'5109','5110'" << QStringList{"5109", "5110"};
    QTest::newRow("com brancos") << " '5109' , '5110' " << QStringList{"5109", "5110"};
    QTest::newRow("um de 3 digitos") << "'511'" << QStringList{"511"};
    QTest::newRow("aspas duplas") << "\"5109\"" << QStringList{"5109"};
    QTest::newRow("vazio") << "" << QStringList{};
    // Refused: codes without quotes, mismatched quotes, five digits, letters, empty items, empty
    // quotes, and any trailing SQL text.
    QTest::newRow("sem aspas") << "5109" << QStringList{};
    QTest::newRow("aspas trocadas") << "'5109\"" << QStringList{};
    QTest::newRow("5 digitos") << "'51090'" << QStringList{};
    QTest::newRow("letra") << "'51a9'" << QStringList{};
    QTest::newRow("item vazio") << "'5109',," << QStringList{};
    QTest::newRow("aspas vazias") << "''" << QStringList{};
    QTest::newRow("injecao") << "'5109') OR ('1'='1" << QStringList{};
    QTest::newRow("comentario") << "'5109' --" << QStringList{};
}
// clang-format on

void TstCorrecao::codigosDoGrupo()
{
    QFETCH(QString, grupo);
    QFETCH(QStringList, codigos);
    // A group is either read into its codes, which must then be a row expected to pass, or refused
    // with GrupoCfopInvalido, which must be a row expected to fail.
    try {
        const QStringList lidos = CodigosDoGrupoCfop(grupo);
        QVERIFY2(!codigos.isEmpty(), "accepted");
        QCOMPARE(lidos, codigos);
    } catch (const Erro &e) {
        QVERIFY2(codigos.isEmpty(), qPrintable(e.descricao()));
        QCOMPARE(e.numero(), NumeroErroCorrecao::GrupoCfopInvalido);
    }
}

void TstCorrecao::organizaCfopNovo_data()
{
    QTest::addColumn<QList<QStringList>>("conversoes");
    QTest::addColumn<Linhas>("antes");
    QTest::addColumn<Linhas>("depois");

    const QList<QStringList> grupo5101{{"510", "5101", "'5109','5110'"}};
    // 5109 {10,0} and 5110 {5,1} add up to one 5101 line {15,1}; 9991 is in no group and stays.
    QTest::newRow("duas linhas de um grupo")
        << grupo5101 << Linhas{{"5109", {10, 0, 0, 0, 0}}, {"5110", {5, 1, 0, 0, 0}}, {"9991", {7, 0, 0, 0, 0}}}
        << Linhas{{"5101", {15, 1, 0, 0, 0}}, {"9991", {7, 0, 0, 0, 0}}};
    // The group's sum is added to the 5101 line already there: {1,2,3,4,5} plus {15,1,0,0,0} gives
    // {16,3,3,4,5}.
    QTest::newRow("novo codigo ja presente")
        << grupo5101 << Linhas{{"5101", {1, 2, 3, 4, 5}}, {"5109", {10, 0, 0, 0, 0}}, {"5110", {5, 1, 0, 0, 0}}}
        << Linhas{{"5101", {16, 3, 3, 4, 5}}};
    // Values are summed as numbers: 10.25 + 5.25 gives 15.5, and 0.1 + 0.2 must equal the same
    // double sum, not a text join.
    QTest::newRow("centavos somados como numeros")
        << grupo5101 << Linhas{{"5109", {10.25, 0.1, 0, 0, 0}}, {"5110", {5.25, 0.2, 0, 0, 0}}}
        << Linhas{{"5101", {15.5, 0.1 + 0.2, 0, 0, 0}}};
    QTest::newRow("nenhuma linha de grupo")
        << grupo5101 << Linhas{{"5102", {1, 0, 0, 0, 0}}} << Linhas{{"5102", {1, 0, 0, 0, 0}}};
    QTest::newRow("tabela vazia") << QList<QStringList>{} << Linhas{{"5109", {1, 0, 0, 0, 0}}}
                                  << Linhas{{"5109", {1, 0, 0, 0, 0}}};
    // A line made by one group belongs to a later one; a repeated group then finds nothing.
    QTest::newRow("grupos em sequencia") << QList<QStringList>{{"510", "5101", "'5109'"},
                                                               {"511", "5949", "'5101','5119'"},
                                                               {"512", "5102", "'5109'"}}
                                         << Linhas{{"5109", {2, 0, 0, 0, 0}}, {"5119", {3, 0, 0, 0, 0}}}
                                         << Linhas{{"5949", {5, 0, 0, 0, 0}}};
    // 5109 {2} becomes 5101 under the first group; the second group then turns that 5101 into 5949
    // {2}, while 5102 is in no group.
    QTest::newRow("linha feita passa ao grupo seguinte")
        << QList<QStringList>{{"510", "5101", "'5109'"}, {"511", "5949", "'5101'"}}
        << Linhas{{"5109", {2, 0, 0, 0, 0}}, {"5102", {1, 0, 0, 0, 0}}}
        << Linhas{{"5949", {2, 0, 0, 0, 0}}, {"5102", {1, 0, 0, 0, 0}}};
    // A group already passed does not take the line a later one makes.
    QTest::newRow("novo codigo de um grupo anterior")
        << QList<QStringList>{{"510", "5101", "'5110'"}, {"511", "5110", "'5109'"}} << Linhas{{"5109", {2, 0, 0, 0, 0}}}
        << Linhas{{"5110", {2, 0, 0, 0, 0}}};
    // A code in two groups goes with the first; one group repeated finds nothing the second time.
    QTest::newRow("codigo em dois grupos")
        << QList<QStringList>{{"510", "5101", "'5109','5110'"},
                              {"511", "5102", "'5110','5119'"},
                              {"512", "5101", "'5109','5110'"}}
        << Linhas{{"5109", {1, 0, 0, 0, 0}}, {"5110", {2, 0, 0, 0, 0}}, {"5119", {4, 0, 0, 0, 0}}}
        << Linhas{{"5101", {3, 0, 0, 0, 0}}, {"5102", {4, 0, 0, 0, 0}}};
    // The new code may be one of the group's own: 5109 {1} and 5110 {2} become a single 5109 {3}.
    QTest::newRow("novo codigo dentro do proprio grupo")
        << QList<QStringList>{{"510", "5109", "'5109','5110'"}}
        << Linhas{{"5109", {1, 0, 0, 0, 0}}, {"5110", {2, 0, 0, 0, 0}}} << Linhas{{"5109", {3, 0, 0, 0, 0}}};
}

void TstCorrecao::organizaCfopNovo()
{
    QFETCH(QList<QStringList>, conversoes);
    QFETCH(Linhas, antes);
    QFETCH(Linhas, depois);
    PastaComBanco pasta;
    DefineConversoes(conversoes);
    InsereLinhas(Dez2002, antes);
    RoteiroMsgBox roteiro;
    OrganizaCfopNovo(Ins, Dez2002);
    QCOMPARE(LinhasDe(Ins, Dez2002), depois);
    // Every first value must still be stored as a real after the regrouping, not as text or
    // integer.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM DeclCamp WHERE typeof(Va_Camp1) <> 'real'")), 0);
    QCOMPARE(PonteiroAtual(), Ponteiro::Seta);
}

void TstCorrecao::selecionaSoDeclaracoesAntigas()
{
    PastaComBanco pasta;
    DefineConversoes({{"510", "5101", "'5109','5110'"}});
    const Linhas antigas{{"5109", {10, 0, 0, 0, 0}}, {"5110", {5, 1, 0, 0, 0}}};
    InsereLinhas(Dez2002, antigas);
    // The same old lines in December 2002, January 1999 and January 2003 show which references
    // count as old declarations.
    InsereLinhas(QStringLiteral("199901"), antigas);
    InsereLinhas(Jan2003, antigas);
    // Only the 232 codes of the replaced table mark a declaration.
    InsereLinha(Ins, QStringLiteral("200211"), QStringLiteral("5102"), {1, 0, 0, 0, 0});
    RoteiroMsgBox roteiro;
    SelecionaCfopIncorreto();
    const Linhas convertida{{"5101", {15, 1, 0, 0, 0}}};
    QCOMPARE(LinhasDe(Ins, Dez2002), convertida);
    QCOMPARE(LinhasDe(Ins, QStringLiteral("199901")), convertida);
    // The January 2003 declaration keeps its old codes untouched.
    QCOMPARE(LinhasDe(Ins, Jan2003), antigas);
    QCOMPARE(LinhasDe(Ins, QStringLiteral("200211")), (Linhas{{"5102", {1, 0, 0, 0, 0}}}));
    QCOMPARE(PonteiroAtual(), Ponteiro::Seta);
}

void TstCorrecao::grupoInjetadoNadaApaga()
{
    PastaComBanco pasta;
    const QString injetado = QStringLiteral("'5109') OR ('1'='1");
    // The first group is valid, but the second carries SQL text in place of a code list.
    DefineConversoes({{"510", "5101", "'5110'"}, {"511", "5102", injetado}});
    const Linhas antes{{"5109", {10, 0, 0, 0, 0}}, {"5110", {5, 0, 0, 0, 0}}, {"9991", {1, 0, 0, 0, 0}}};
    InsereLinhas(Dez2002, antes);
    InsereLinhas(QStringLiteral("200210"), antes);
    const QString caixa = QStringLiteral("3075\rGrupo de CFOP inválido na tabela Conversao_CFOP: ") + injetado;
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(caixa, QStringLiteral("Erro OrganizaCfopNovo"), vbOK, vbOKOnly | vbInformation);
        OrganizaCfopNovo(Ins, Dez2002);
    }
    // A single invalid group stops the whole declaration: even the valid group's 5110 line is not
    // converted.
    QCOMPARE(LinhasDe(Ins, Dez2002), antes);
    {
        // One box for the whole run, not one per declaration.
        RoteiroMsgBox roteiro;
        roteiro.espera(caixa, QStringLiteral("Erro OrganizaCfopNovo"), vbOK, vbOKOnly | vbInformation);
        SelecionaCfopIncorreto();
    }
    QCOMPARE(LinhasDe(Ins, Dez2002), antes);
    // A declaration that was not the one asked for stays unchanged as well.
    QCOMPARE(LinhasDe(Ins, QStringLiteral("200210")), antes);
    QCOMPARE(PonteiroAtual(), Ponteiro::Seta);
}

void TstCorrecao::falhaDesfazDeclaracaoInteira()
{
    PastaComBanco pasta;
    // Two groups, so that a declaration is converted in two writes, and the trigger lets the
    // second one fail for December 2002 only.
    DefineConversoes({{"510", "5101", "'5109'"}, {"511", "5949", "'5110'"}});
    // The second group's line cannot be written for one declaration only.
    Executa(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON DeclCamp WHEN NEW.Co_Operacao = '5949' AND "
                           "NEW.Da_Declaracao = '200212' BEGIN SELECT RAISE(ABORT, 'falha simulada'); END"));
    const Linhas antes{{"5109", {10, 0, 0, 0, 0}}, {"5110", {5, 0, 0, 0, 0}}};
    InsereLinhas(Dez2002, antes);
    InsereLinhas(QStringLiteral("200211"), antes);
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(QStringLiteral("3049\rfalha simulada"), QStringLiteral("Erro OrganizaCfopNovo"), vbOK,
                       vbOKOnly | vbInformation);
        SelecionaCfopIncorreto();
    }
    QCOMPARE(LinhasDe(Ins, Dez2002), antes);
    // The November declaration, converted in the same run, is kept as converted.
    QCOMPARE(LinhasDe(Ins, QStringLiteral("200211")), (Linhas{{"5101", {10, 0, 0, 0, 0}}, {"5949", {5, 0, 0, 0, 0}}}));
}

void TstCorrecao::tabelaEntregue()
{
    // The shipped groups are all lists of codes, and they convert the old codes.
    PastaComBanco pasta;
    // No conversions are defined here, so the fixture's own Conversao_CFOP table drives the run.
    InsereLinhas(Dez2002, Linhas{{"5109", {10, 0, 0, 0, 0}}, {"6109", {0, 2, 0, 0, 0}}, {"9991", {1, 0, 0, 0, 0}}});
    RoteiroMsgBox roteiro;
    SelecionaCfopIncorreto();
    const Linhas depois = LinhasDe(Ins, Dez2002);
    // Neither old code survives under the shipped table.
    QCOMPARE(depois.count(QStringLiteral("5109")) + depois.count(QStringLiteral("6109")), size_t(0));
    // Regrouping moves values between lines and never loses them: the column sums stay 10 + 1 = 11
    // and 2, whatever codes the lines end up with.
    ValoresLinha total{};
    for (const auto &[codigo, v] : depois)
        for (size_t i = 0; i < total.size(); ++i)
            total[i] += v[i];
    QCOMPARE(total, (ValoresLinha{11, 2, 0, 0, 0}));
}

void TstCorrecao::discoCheioDesfazTodaAExecucao()
{
    // The disk fills up while the run converts its declarations: the engine drops the run's
    // transaction, so nothing of it may then commit declaration by declaration.
    PastaComBanco pasta;
    DefineConversoes({{"510", "5101", "'5109'"}, {"511", "5949", "'5110'"}});
    const Linhas antes{{"5109", {10, 0, 0, 0, 0}}, {"5110", {5, 0, 0, 0, 0}}};
    // Six declarations, so the disk fills partway through the run with some already converted.
    const QStringList meses{"200207", "200208", "200209", "200210", "200211", "200212"};
    for (const QString &mes : meses)
        InsereLinhas(mes, antes);
    FalhaDiscoBanco falha(FalhaDiscoBanco::DiscoCheio, "Contribuinte.mdb", false);
    EscopoBanco mantido; // the run shares this connection, whose cache spills at once
    mantido.executa(QStringLiteral("PRAGMA cache_size = 1"));
    // Armed only after the setup inserts, so these are stored and only the run's writes meet a
    // full disk.
    falha.arma();
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(QStringLiteral("61\rDisco cheio: não há espaço para gravar o banco de dados."),
                       QStringLiteral("Erro OrganizaCfopNovo"), vbOK, vbOKOnly | vbInformation);
        SelecionaCfopIncorreto();
    }
    // The failure must have been hit; otherwise the unchanged lines below would prove nothing.
    QVERIFY(falha.falhas() > 0);
    // Disarmed before the lines are read back, so the reads themselves do not fail.
    falha.arma(false);
    for (const QString &mes : meses)
        QCOMPARE(LinhasDe(Ins, mes), antes);
}

// A declaration's failure is told once the run has committed the others and let the file go:
// while the box is up, another program writes and commits.
void TstCorrecao::caixaDeFalhaComArquivoSolto()
{
    PastaComBanco pasta;
    DefineConversoes({{"510", "5101", "'5109'"}, {"511", "5949", "'5110'"}});
    Executa(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON DeclCamp WHEN NEW.Co_Operacao = '5949' AND "
                           "NEW.Da_Declaracao = '200212' BEGIN SELECT RAISE(ABORT, 'falha simulada'); END"));
    const Linhas antes{{"5109", {10, 0, 0, 0, 0}}, {"5110", {5, 0, 0, 0, 0}}};
    InsereLinhas(Dez2002, antes);
    InsereLinhas(QStringLiteral("200211"), antes);
    QList<PedidoMsgBox> caixas;
    bool outroGravou = false;
    {
        // Each box is recorded, and while it is up another writer updates a December line and
        // commits; the handler then answers OK.
        const RespondedorNoEscopo<RespondedorMsgBox> responde(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
            caixas << p;
            GravacaoEmCurso outro(CaminhoBanco(),
                                  {QStringLiteral("UPDATE DeclCamp SET Va_Camp2 = 1 WHERE Da_Declaracao = '200212' "
                                                  "AND Co_Operacao = '5109'")},
                                  1);
            // The other write succeeds only if the run holds no write on the file while its box is
            // shown.
            outroGravou = outro.pronto() && outro.confirmada();
            return vbOK;
        });
        SelecionaCfopIncorreto();
    }
    QCOMPARE(caixas.size(), 1);
    QCOMPARE(caixas.at(0).texto, QStringLiteral("3049\rfalha simulada"));
    QVERIFY(outroGravou);
    // The other program's Va_Camp2 = 1 on December's 5109 survives: the failed declaration's undo
    // did not overwrite it.
    QCOMPARE(LinhasDe(Ins, Dez2002), (Linhas{{"5109", {10, 1, 0, 0, 0}}, {"5110", {5, 0, 0, 0, 0}}}));
    // November was converted and committed before the box came up.
    QCOMPARE(LinhasDe(Ins, QStringLiteral("200211")), (Linhas{{"5101", {10, 0, 0, 0, 0}}, {"5949", {5, 0, 0, 0, 0}}}));
}

// With nothing to convert, no transaction begins: another program's write, held past the wait,
// is not waited for, and nothing is said.
void TstCorrecao::nadaAConverterNaoEsperaOutroPrograma_data()
{
    QTest::addColumn<QList<QStringList>>("conversoes");
    QTest::newRow("empty Conversao_CFOP") << QList<QStringList>{};
    // The only group holds 5110, while the declaration has 5109 and 9991, so nothing matches.
    QTest::newRow("no group holds the declaration's codes") << QList<QStringList>{{"510", "5101", "'5110'"}};
}

void TstCorrecao::nadaAConverterNaoEsperaOutroPrograma()
{
    QFETCH(QList<QStringList>, conversoes);
    PastaComBanco pasta;
    DefineConversoes(conversoes);
    const Linhas antes{{"5109", {10, 0, 0, 0, 0}}, {"9991", {1, 0, 0, 0, 0}}};
    InsereLinhas(Dez2002, antes);
    // Closing the test's connections leaves the file to the other writer, which holds its write
    // open.
    QVERIFY(EscopoBanco::fechaConexoes());
    const GravacaoEmCurso outro(CaminhoBanco(), {QStringLiteral("UPDATE PARAMETRO SET in_mostrardialogo = 'N'")}, 0,
                                true);
    QVERIFY(outro.pronto());
    RoteiroMsgBox roteiro;
    // Counts any waits for the database during both calls; with a transaction begun, the held
    // write would force one.
    const VigiaEsperas vigia;
    SelecionaCfopIncorreto();
    OrganizaCfopNovo(Ins, Dez2002);
    // Neither call waited, and no box was shown, since the script expects none.
    QCOMPARE(vigia.esperas().size(), 0);
    QCOMPARE(LinhasDe(Ins, Dez2002), antes);
}

QTEST_GUILESS_MAIN(TstCorrecao)
#include "tst_correcao.moc"
