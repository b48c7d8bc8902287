// Report templates: the file format, the bindings to the data file, the detail band, the
// formulas and the selection grammar, printed on the recorder.

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "ControleRelatorio.h"
#include "Datas.h"
#include "Erro.h"
#include "ErroLancado.h"
#include "GravadorImpressao.h"
#include "Globais.h"
#include "ModeloRelatorio.h"
#include "SelecaoRelatorio.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Tests the report engine from end to end. Templates are written as text into a temporary program
// folder, bound to tables of a test database and printed while a GravadorImpressao recorder is
// alive; the tests then compare the recorder's pages, items and texts with expected values.
// initTestCase prepares the folder, the database and the partner template once. init then gives
// each test a fresh ControleRelatorio, which takes a selection and formulas before setAction(1)
// prints. Other tests call ModeloRelatorio::le, LeSelecao or LeFormula directly, and every error
// case expects an Erro with a given number and no recorded page.
const QString Contribuinte = QStringLiteral("12345678901");

// A partner page: a heading, a band of three partners with their cargo (left join), a page
// number and name formulas, a date formula left at its default.
const char *const ModeloSocios = R"(relatorio 1
# partner page used by the tests
pagina 11595 14595
fonte "Times New Roman" 12 negrito
texto 480 300 8000 300 "BLOCO 7 - SÓCIOS" centro
fonte "Times New Roman" 9
rotulo lblContribuinte 480 700 4000 240 {CONTRIB.Nu_cpf_cgc_contrib}:cpfcnpj " - " {CONTRIB.No_contribuinte}
formula fmlPagina ""
formula fmlNomeResponsavel ""
formula fmlData "___/___/______"
dados SOCIO
junta CARGOSOC {CARGOSOC.Co_cargo_socio} = {SOCIO.Co_cargo_socio}
junta CONTRIB {CONTRIB.Nu_cpf_cgc_contrib} = {SOCIO.Cpf_cgc_contribuinte}
ordem {SOCIO.Cpf_cgc_socio}
faixa 1695 3765 3
caixa 480 0 10260 3765
rotulo lblCpfSocio 600 150 2000 240 {socio.cpf_cgc_socio}:cpfcnpj
rotulo lblNomeSocio 2700 150 6000 240 {SOCIO.No_socio}
rotulo lblCargo 600 500 4000 240 {SOCIO.Co_cargo_socio} "  " {CARGOSOC.no_cargo_socio}
rotulo lblParticipacao 4700 500 2000 240 {SOCIO.Pe_part_societaria}:valor direita
fim
rotulo lblPagina 1290 13185 600 240 @fmlPagina
rotulo lblResponsavel 2010 13185 5000 240 @fmlNomeResponsavel
rotulo lblData 8000 13185 2000 240 @fmlData
)";

// Opens with WriteOnly, which in Qt also truncates, so any earlier template at the path is
// replaced whole. A failed open makes QVERIFY record the failure and return from this helper only,
// so the calling test goes on and fails at its own checks.
void grava(const QString &caminho, const QByteArray &texto)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// Lines of a declaration listed by side (entries, exits: a formatter of the quadro type) and
// by quadro, zero lines left out, each group closed by its sums. %1 is the band's size, %2 what
// follows the sides' group.
const char *const ModeloGrupos = R"(relatorio 1
pagina 10000 3000
dados DECLCAMP
junta Operacao {Operacao.Co_Operacao} = {DECLCAMP.Co_Operacao}
filtro {DECLCAMP.Co_Inscricao} = 'GRUPOS'
omitezeros {DECLCAMP.Va_Camp1} {DECLCAMP.Va_Camp2}
ordem {Operacao.Tp_Operacao} {DECLCAMP.Co_Operacao}
rotulo lblPrimeira 0 0 1000 100 {DECLCAMP.Co_Operacao}
faixa 200 100 %1
rotulo lblCodigo 0 0 1000 100 {DECLCAMP.Co_Operacao}
rotulo lblValor 1000 0 1000 100 {DECLCAMP.Va_Camp1}:numero direita
fim
grupo {Operacao.Tp_Operacao}:lado%2
cabecalho 150 repete
rotulo lblLado 0 0 1000 100 {Operacao.Tp_Operacao}:lado
fim
rodape 100
rotulo lblTotalLado 0 0 1000 100 "Total " {Operacao.Tp_Operacao}:lado
rotulo lblSomaLado 1000 0 1000 100 {DECLCAMP.Va_Camp1}:soma direita
fim
grupo {Operacao.Tp_Operacao}
rodape 100
rotulo lblQuadro 0 0 1000 100 "Quadro " {Operacao.Tp_Operacao}
rotulo lblSomaQuadro 1000 0 1000 100 {DECLCAMP.Va_Camp1}:soma direita
fim
)";

// Runs a counting query in its own database scope and returns column 0 of the result as an int.
// selecaoNuncaExecutada uses it to show that the SOCIO row count is the same before and after a
// selection is tried.
int conta(const QString &sql)
{
    EscopoBanco b;
    return int(b.consulta(sql).inteiro(0));
}
}

// QTest runs the private slots in order, and each *_data slot fills the rows that its namesake
// then runs once per row. m_pasta holds the program folder for the whole run, and m_controle is
// the control through which the printing tests work.
class TstModeloRelatorio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void faixaDeTresLinhas();
    void faixaContinuaEmNovaPagina();
    void gruposComSomas_data();
    void gruposComSomas();
    void selecaoGramatica_data();
    void selecaoGramatica();
    void selecaoNuncaExecutada_data();
    void selecaoNuncaExecutada();
    void formulas_data();
    void formulas();
    void errosDoModelo_data();
    void errosDoModelo();
    void rotuloPreservaOFim();
    void figuraDaColunaECaixaCheia();
    void modeloSemDadosServeDeFormulario();
    void modeloRelidoQuandoMuda();

private:
    QTemporaryDir m_pasta;
    // Replaced in init, so a file name, selection or formula set by one test does not reach the
    // next. errosDoModelo and figuraDaColunaECaixaCheia both point it at other templates.
    ControleRelatorio m_controle;
};

// The folder must be valid before DefinePastaPrograma takes it. Every CaminhoNoPrograma path below
// is built only after that call has set the folder.
void TstModeloRelatorio::initTestCase()
{
    QVERIFY(m_pasta.isValid());
    DefinePastaPrograma(m_pasta.path());
    CriaBancoDeTeste(m_pasta.path());
    grava(CaminhoNoPrograma(QStringLiteral("FacSocio.rpt")), ModeloSocios);
    EscopoBanco b;
    b.executa(
        QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte) VALUES (?, '01', ?)"),
        {Contribuinte, QStringLiteral("JOSÉ D'ÁVILA")});
    // INSERT OR REPLACE lets this row go in even when the test database already holds cargo 01.
    b.executa(QStringLiteral(
        "INSERT OR REPLACE INTO CARGOSOC (Co_cargo_socio, no_cargo_socio) VALUES ('01', 'SÓCIO GERENTE')"));
    // The partners are listed out of CPF order, so the template's ordem clause has to sort them to
    // 111, 222, 333, 444. Partner 222 has cargo 77, which has no CARGOSOC row, to exercise the
    // left join. Partner 444 has no participation.
    const QList<QStringList> socios{
        {QStringLiteral("33333333333"), QStringLiteral("C TERCEIRO"), QStringLiteral("01"), QStringLiteral("3333")},
        {QStringLiteral("11111111111"), QStringLiteral("A PRIMEIRO"), QStringLiteral("01"), QStringLiteral("10000")},
        {QStringLiteral("22222222222"), QStringLiteral("B SEGUNDO"), QStringLiteral("77"), QStringLiteral("0")},
        {QStringLiteral("44444444444"), QStringLiteral("D QUARTO"), QStringLiteral("01"), QString()},
    };
    // Each row binds the taxpayer, the fixed sequence '01' and the four fields of one partner in
    // column order.
    for (const QStringList &s : socios)
        b.executa(QStringLiteral("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, No_socio, "
                                 "Co_cargo_socio, Pe_part_societaria) VALUES (?, '01', ?, ?, ?, ?)"),
                  {Contribuinte, s[0], s[1], s[2], s[3]});
    // Another taxpayer's partner, which no selection of these tests reaches.
    b.executa(QStringLiteral("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, No_socio) "
                             "VALUES ('99999999999', '01', '11111111112', 'OUTRO')"));
}

void TstModeloRelatorio::init()
{
    m_controle = ControleRelatorio();
    // Every test printing through the control starts from the partner template, with no selection
    // and no formulas set yet.
    m_controle.setReportFileName(CaminhoNoPrograma(QStringLiteral("FacSocio.rpt")));
    m_controle.setDestination(1);
}

// The selection picks partners 111 to 333 of the taxpayer with sequence 01. They exactly fill the
// band's three rows, so one page results; partner 444 and the other taxpayer's partner fall
// outside.
void TstModeloRelatorio::faixaDeTresLinhas()
{
    GravadorImpressao g;
    m_controle.setSelectionFormula(
        QStringLiteral("{SOCIO.cpf_cgc_contribuinte}= '%1' and {SOCIO.Nu_sequencial}= '01' and "
                       "{SOCIO.cpf_cgc_socio}>= '11111111111' and {SOCIO.cpf_cgc_socio}<= '33333333333'")
            .arg(Contribuinte));
    // setFormulas takes a slot index and a "name= 'value'" text. Slot 2 is never set, and slot 1
    // names a formula the template lacks. Only fmlPagina and fmlNomeResponsavel change, and
    // fmlData keeps its template default. The value in slot 3 holds an apostrophe and double
    // quotes inside single quotes, and both print as they stand.
    m_controle.setFormulas(0, QStringLiteral("fmlPagina= '002'"));
    m_controle.setFormulas(1, QStringLiteral("fmlVersao= '004.7.B'")); // not in this template: ignored
    m_controle.setFormulas(3, QStringLiteral("fmlNomeResponsavel= 'D'Ávila \"Zé\"'"));
    m_controle.setAction(1);

    QCOMPARE(g.paginas().size(), 1);
    // Band items are keyed by name with the row index in parentheses; items outside the band use
    // the plain name. The cpfcnpj formatter turns 12345678901 into 123.456.789-01. The stored
    // participations print with two decimals and a comma: 10000 as 100,00 and 3333 as 33,33.
    const QMap<QString, QString> esperado{
        {QStringLiteral("lblContribuinte"), QStringLiteral("123.456.789-01 - JOSÉ D'ÁVILA")},
        {QStringLiteral("lblCpfSocio(0)"), QStringLiteral("111.111.111-11")},
        {QStringLiteral("lblNomeSocio(0)"), QStringLiteral("A PRIMEIRO")},
        {QStringLiteral("lblCargo(0)"), QStringLiteral("01  SÓCIO GERENTE")},
        {QStringLiteral("lblParticipacao(0)"), QStringLiteral("100,00")},
        {QStringLiteral("lblCpfSocio(1)"), QStringLiteral("222.222.222-22")},
        {QStringLiteral("lblNomeSocio(1)"), QStringLiteral("B SEGUNDO")},
        {QStringLiteral("lblCargo(1)"), QStringLiteral("77  ")}, // no CARGOSOC row
        {QStringLiteral("lblParticipacao(1)"), QStringLiteral("0,00")},
        {QStringLiteral("lblCpfSocio(2)"), QStringLiteral("333.333.333-33")},
        {QStringLiteral("lblNomeSocio(2)"), QStringLiteral("C TERCEIRO")},
        {QStringLiteral("lblCargo(2)"), QStringLiteral("01  SÓCIO GERENTE")},
        {QStringLiteral("lblParticipacao(2)"), QStringLiteral("33,33")},
        {QStringLiteral("lblPagina"), QStringLiteral("002")},
        {QStringLiteral("lblResponsavel"), QStringLiteral("D'Ávila \"Zé\"")},
        {QStringLiteral("lblData"), QStringLiteral("___/___/______")},
    };
    // Compares whole maps, so the check also proves that no item beyond these was printed, such as
    // a fourth band row.
    QCOMPARE(g.paginas()[0].textos(), esperado);
    // The band's rows stand one under the other from the band's top.
    const auto itens = g.paginas()[0].itens;
    // Worked example: the band starts at 1695 with rows 3765 high, and lblNomeSocio sits 150 into
    // its row. Row 2 therefore stands at 1695 + 150 + 2 × 3765 = 9375.
    for (const ItemImpresso &i : itens)
        if (i.nome == QLatin1String("lblNomeSocio"))
            QCOMPARE(i.retangulo.y(), 1695 + 150 + i.indice * 3765.0);

    // The recorder also logs each report run with its template path and all four formula slots as
    // set, slot 2 left empty.
    QCOMPARE(g.relatorios().size(), 1);
    QCOMPARE(g.relatorios()[0].arquivo, CaminhoNoPrograma(QStringLiteral("FacSocio.rpt")));
    QCOMPARE(g.relatorios()[0].formulas.size(), 4);
    QCOMPARE(g.relatorios()[0].formulas[2], QString());
}

// Without the CPF range all four partners are read. Three fill page one, and the fourth, D QUARTO,
// opens page two at row index 0; both pages belong to one document. No formula is set after init's
// reset, so fmlPagina keeps its empty default on both pages.
void TstModeloRelatorio::faixaContinuaEmNovaPagina()
{
    GravadorImpressao g;
    m_controle.setSelectionFormula(QStringLiteral("{SOCIO.cpf_cgc_contribuinte}= '%1'").arg(Contribuinte));
    m_controle.setAction(1);
    const QList<PaginaImpressa> paginas = g.paginas();
    QCOMPARE(paginas.size(), 2);
    QCOMPARE(g.documentos().size(), 1);
    QCOMPARE(paginas[0].textos().value(QStringLiteral("lblNomeSocio(2)")), QStringLiteral("C TERCEIRO"));
    const QMap<QString, QString> segunda = paginas[1].textos();
    QCOMPARE(segunda.value(QStringLiteral("lblNomeSocio(0)")), QStringLiteral("D QUARTO"));
    // Only one row is used on page two, so row index 1 has no item at all rather than an empty
    // one.
    QVERIFY(!segunda.contains(QStringLiteral("lblNomeSocio(1)")));
    // An empty amount stays empty; the items outside the band repeat on every page.
    QCOMPARE(segunda.value(QStringLiteral("lblParticipacao(0)")), QString());
    QCOMPARE(segunda.value(QStringLiteral("lblData")), QStringLiteral("___/___/______"));
    QCOMPARE(segunda.value(QStringLiteral("lblPagina")), QString());
}

// Each row gives the band's row count, the text placed after the first group's field (empty, or
// sempre "4" "1"), the codes that get a DECLCAMP line, and the expected pages. A page string
// starts with lblPrimeira's text. Each printed line then adds "|y name" for its leftmost item,
// followed by the texts of every item at that y.
void TstModeloRelatorio::gruposComSomas_data()
{
    QTest::addColumn<int>("linhasDaFaixa");
    QTest::addColumn<QString>("sempre");
    QTest::addColumn<QStringList>("codigos"); // the lines kept
    QTest::addColumn<QStringList>("paginas"); // per page: the page's first row, then "y name text"
    const QStringList todos{"1102", "1403", "1556", "2102", "5102", "6102"};
    // Through the lado formatter, "4" gives Saídas and "1" gives Entradas. The expected pages show
    // both sides with a header and a total, even when no line of theirs is selected.
    const QString lados = QStringLiteral(" sempre \"4\" \"1\"");
    // Worked example with 100 rows: the side header stands at 200 and is 150 high, so the first
    // line is at 350, and each later line or footer adds 100. Quadro 1 sums 0,10 + 0,20 = 0,30,
    // and Entradas adds quadros 1 and 2 to 10,30. Code 1556 is missing because both of its values
    // are zero.
    const QStringList umaPagina{QStringLiteral("1102|"
                                               "200 lblLado Entradas|"
                                               "350 lblCodigo 1102 0,10|"
                                               "450 lblCodigo 1403 0,20|"
                                               "550 lblQuadro Quadro 1 0,30|"
                                               "650 lblCodigo 2102 10,00|"
                                               "750 lblQuadro Quadro 2 10,00|"
                                               "850 lblTotalLado Total Entradas 10,30|"
                                               "950 lblLado Saídas|"
                                               "1100 lblCodigo 5102 1.000,50|"
                                               "1200 lblQuadro Quadro 4 1.000,50|"
                                               "1300 lblCodigo 6102 0,00|"
                                               "1400 lblQuadro Quadro 5 0,00|"
                                               "1500 lblTotalLado Total Saídas 1.000,50")};
    // Four rows' height a page: the first page of the lines of entries.
    const QString primeiraQuebrada = QStringLiteral("1102|"
                                                    "200 lblLado Entradas|"
                                                    "350 lblCodigo 1102 0,10|"
                                                    "450 lblCodigo 1403 0,20");
    // With 100 rows the band is far taller than needed, and everything fits on one page. With 4
    // rows it ends at 200 + 4 × 100 = 600. The expected pages then hold a 150-high header and two
    // lines at 350 and 450, since a third line at 550 would end at 650.
    QTest::newRow("one page") << 100 << QString() << todos << umaPagina;
    // When both sides have lines, forcing the sides changes nothing, so the expected page is the
    // same as without sempre.
    QTest::newRow("sides always, both with lines") << 100 << lados << todos << umaPagina;
    // A side without lines keeps its place, header and zero total, before the later side.
    QTest::newRow("sides always, exits only") << 100 << lados << QStringList{"5102", "6102"}
                                              << QStringList{QStringLiteral("5102|"
                                                                            "200 lblLado Entradas|"
                                                                            "350 lblTotalLado Total Entradas 0,00|"
                                                                            "450 lblLado Saídas|"
                                                                            "600 lblCodigo 5102 1.000,50|"
                                                                            "700 lblQuadro Quadro 4 1.000,50|"
                                                                            "800 lblCodigo 6102 0,00|"
                                                                            "900 lblQuadro Quadro 5 0,00|"
                                                                            "1000 lblTotalLado Total Saídas 1.000,50")};
    // Only 1556 is inserted, and omitezeros drops it, so no row remains. lblPrimeira is empty, and
    // each side prints only its header and a zero total.
    QTest::newRow("sides always, no line at all") << 100 << lados << QStringList{"1556"}
                                                  << QStringList{QStringLiteral("|"
                                                                                "200 lblLado Entradas|"
                                                                                "350 lblTotalLado Total Entradas 0,00|"
                                                                                "450 lblLado Saídas|"
                                                                                "600 lblTotalLado Total Saídas 0,00")};
    // After the last row, on a page of its own when it does not fit.
    QTest::newRow("sides always, entries only, page breaks")
        << 4 << lados << QStringList{"1102", "1403"}
        << QStringList{primeiraQuebrada,
                       QStringLiteral("1403|"
                                      "200 lblLado Entradas|"
                                      "350 lblQuadro Quadro 1 0,30|"
                                      "450 lblTotalLado Total Entradas 0,30"),
                       QStringLiteral("|"
                                      "200 lblLado Saídas|"
                                      "350 lblTotalLado Total Saídas 0,00")};
    // Four rows' height a page: a header stands again at the top of a page its group goes on
    // to, and a header that does not fit starts the next page.
    QTest::newRow("page breaks") << 4 << QString() << todos
                                 << QStringList{primeiraQuebrada,
                                                QStringLiteral("1403|"
                                                               "200 lblLado Entradas|"
                                                               "350 lblQuadro Quadro 1 0,30|"
                                                               "450 lblCodigo 2102 10,00"),
                                                QStringLiteral("2102|"
                                                               "200 lblLado Entradas|"
                                                               "350 lblQuadro Quadro 2 10,00|"
                                                               "450 lblTotalLado Total Entradas 10,30"),
                                                QStringLiteral("5102|"
                                                               "200 lblLado Saídas|"
                                                               "350 lblCodigo 5102 1.000,50|"
                                                               "450 lblQuadro Quadro 4 1.000,50"),
                                                QStringLiteral("6102|"
                                                               "200 lblLado Saídas|"
                                                               "350 lblCodigo 6102 0,00|"
                                                               "450 lblQuadro Quadro 5 0,00"),
                                                QStringLiteral("6102|"
                                                               "200 lblLado Saídas|"
                                                               "350 lblTotalLado Total Saídas 1.000,50")};
}

// Registers the lado formatter and rebuilds the GRUPOS lines. It then reads the template text with
// %1 and %2 filled in and prints it with no selection and no formulas. Finally it flattens each
// recorded page into the string form that the data rows use.
void TstModeloRelatorio::gruposComSomas()
{
    QFETCH(int, linhasDaFaixa);
    QFETCH(QString, sempre);
    QFETCH(QStringList, codigos);
    QFETCH(QStringList, paginas);
    // The comparison is on strings, so "1" and "2" give Entradas and "4" and "5" give Saídas. The
    // formatter is registered before the template that names :lado is read.
    RegistraFormatadorRelatorio(QStringLiteral("lado"), [](const QString &tipo) {
        return tipo <= u"3" ? QStringLiteral("Entradas") : QStringLiteral("Saídas");
    });
    {
        EscopoBanco b;
        // Deleting the GRUPOS lines first means each data row sees only its own codes. The braces
        // end b's scope before the template is read and printed.
        b.executa(QStringLiteral("DELETE FROM DeclCamp WHERE Co_Inscricao = 'GRUPOS'"));
        // Code, quadro type, first two values: 1556 is all zero and left out, 6102 has only its
        // second value and stays; 0,10 + 0,20 adds up to 0,30 exactly.
        const QList<std::tuple<const char *, const char *, double, double>> linhas{
            {"6102", "5", 0, 5},   {"1102", "1", 0.1, 0}, {"1556", "1", 0, 0},
            {"2102", "2", 10, 10}, {"1403", "1", 0.2, 0}, {"5102", "4", 1000.5, 0},
        };
        // Every code gets its Operacao row, carrying its quadro type as the third value, whether
        // or not it is selected; INSERT OR REPLACE lets these rows be written again for each data
        // row. Only the row's own codes get a DECLCAMP line.
        for (const auto &[codigo, tipo, v1, v2] : linhas) {
            b.executa(QStringLiteral("INSERT OR REPLACE INTO Operacao VALUES (?, ?, ?)"),
                      {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::fromLatin1(tipo)});
            if (!codigos.contains(QString::fromLatin1(codigo)))
                continue;
            b.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, "
                                     "Va_Camp2) VALUES ('GRUPOS', '200704', ?, ?, ?)"),
                      {QString::fromLatin1(codigo), v1, v2});
        }
    }
    // arg(linhasDaFaixa) fills %1 and arg(sempre) fills %2. le reads the template from this text,
    // with a name given beside it, instead of from a file.
    const ModeloRelatorio modelo = ModeloRelatorio::le(QString::fromUtf8(ModeloGrupos).arg(linhasDaFaixa).arg(sempre),
                                                       QStringLiteral("Grupos.rpt"));
    GravadorImpressao g;
    // An empty selection and an empty formula list: every DECLCAMP row that passes the template's
    // own filtro and omitezeros is printed.
    modelo.imprime(QString(), {});
    QStringList obtidas;
    for (const PaginaImpressa &p : g.paginas()) {
        // One line a row of the page: its labels left to right.
        QMap<std::pair<double, double>, const ItemImpresso *> itens;
        QString primeira;
        for (const ItemImpresso &i : p.itens) {
            if (i.nome == u"lblPrimeira")
                primeira = i.texto;
            else
                itens.insert({i.retangulo.y(), i.retangulo.x()}, &i);
        }
        QString texto = primeira;
        double y = -1;
        // A new y opens "|y name" with the first item's name, and every item then appends a blank
        // and its text. So "350 lblCodigo 1102 0,10" is lblCodigo and lblValor on the same line. y
        // starts at -1, so the first item always opens a line.
        for (const ItemImpresso *i : std::as_const(itens)) {
            if (i->retangulo.y() != y)
                texto += QStringLiteral("|%1 %2").arg(i->retangulo.y()).arg(i->nome);
            y = i->retangulo.y();
            texto += u' ' + i->texto;
        }
        obtidas << texto;
    }
    QCOMPARE(obtidas, paginas);
}

// A selection is a list of {TABLE.column} op 'literal' terms joined by and. Each accepted row
// lists the terms LeSelecao must return: table, column, operator, and the literal without its
// quotes. The shown forms accept =, >= and <=, and in any case, and single or double quotes. The
// refused rows cover or, other operators, unquoted or unclosed values, a missing table, brackets,
// parentheses, semicolons and a dangling or glued and.
void TstModeloRelatorio::selecaoGramatica_data()
{
    QTest::addColumn<QString>("selecao");
    QTest::addColumn<QList<TermoSelecao>>("termos"); // empty with recusada: refused
    QTest::addColumn<bool>("recusada");
    using T = QList<TermoSelecao>;
    const QString c = QStringLiteral("CONTRIB");
    // Empty and blank texts are accepted and give no terms at all; they are not refused.
    QTest::newRow("empty") << QString() << T{} << false;
    QTest::newRow("blanks") << QStringLiteral("   ") << T{} << false;
    QTest::newRow("leading blank, two terms")
        << QStringLiteral(" {CONTRIB.Nu_cpf_cgc_contrib}= '123' and {CONTRIB.Nu_sequencial}= '01'")
        << T{{c, QStringLiteral("Nu_cpf_cgc_contrib"), QStringLiteral("="), QStringLiteral("123")},
             {c, QStringLiteral("Nu_sequencial"), QStringLiteral("="), QStringLiteral("01")}}
        << false;
    QTest::newRow("range, AND in capitals")
        << QStringLiteral("{SOCIO.cpf_cgc_socio}>= '1' AND {SOCIO.cpf_cgc_socio}<='9'")
        << T{{QStringLiteral("SOCIO"), QStringLiteral("cpf_cgc_socio"), QStringLiteral(">="), QStringLiteral("1")},
             {QStringLiteral("SOCIO"), QStringLiteral("cpf_cgc_socio"), QStringLiteral("<="), QStringLiteral("9")}}
        << false;
    QTest::newRow("double-quoted literal holding an apostrophe")
        << QStringLiteral("{CONTRIB.No_contribuinte} = \"D'Ávila\"")
        << T{{c, QStringLiteral("No_contribuinte"), QStringLiteral("="), QStringLiteral("D'Ávila")}} << false;
    // Inside double quotes the whole text, quotes and SQL words included, becomes the literal
    // value of a single term.
    QTest::newRow("a literal's own text is data")
        << QStringLiteral("{T.C} = \"' or 1=1 --\"")
        << T{{QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("="), QStringLiteral("' or 1=1 --")}} << false;
    // Here '' closes an empty literal, which leaves or 1=1 --' as text that is neither an and nor
    // a term, so the whole selection is refused.
    QTest::newRow("' or 1=1") << QStringLiteral("{T.C} = '' or 1=1 --'") << T{} << true;
    QTest::newRow("' or '1'='1") << QStringLiteral("{T.C} = 'x' or '1'='1'") << T{} << true;
    QTest::newRow("semicolon") << QStringLiteral("{T.C} = 'x'; DELETE FROM CONTRIB") << T{} << true;
    // Only and joins terms, so or is refused even between two well-formed terms.
    QTest::newRow("or between terms") << QStringLiteral("{T.C} = 'x' or {T.C} = 'y'") << T{} << true;
    QTest::newRow("operator <>") << QStringLiteral("{T.C} <> 'x'") << T{} << true;
    QTest::newRow("operator like") << QStringLiteral("{T.C} like 'x%'") << T{} << true;
    QTest::newRow("unquoted value") << QStringLiteral("{T.C} = 1") << T{} << true;
    QTest::newRow("unclosed quote") << QStringLiteral("{T.C} = 'x") << T{} << true;
    QTest::newRow("unclosed brace") << QStringLiteral("{T.C = 'x'") << T{} << true;
    QTest::newRow("no table") << QStringLiteral("{C} = 'x'") << T{} << true;
    QTest::newRow("bracketed name") << QStringLiteral("{T.[C]} = 'x'") << T{} << true;
    QTest::newRow("subquery") << QStringLiteral("{T.C} = (SELECT 1)") << T{} << true;
    QTest::newRow("trailing and") << QStringLiteral("{T.C} = 'x' and") << T{} << true;
    QTest::newRow("andx") << QStringLiteral("{T.C} = 'x' andx {T.C} = 'y'") << T{} << true;
}

// An accepted selection must have been expected to be accepted and must match term by term. A
// refused one must throw Erro with SelecaoInvalida, and its description is shown when the refusal
// was not expected.
void TstModeloRelatorio::selecaoGramatica()
{
    QFETCH(QString, selecao);
    QFETCH(QList<TermoSelecao>, termos);
    QFETCH(bool, recusada);
    try {
        const QList<TermoSelecao> lidos = LeSelecao(selecao);
        QVERIFY2(!recusada, "accepted");
        QCOMPARE(lidos, termos);
    } catch (const Erro &e) {
        QVERIFY2(recusada, qPrintable(e.descricao()));
        QCOMPARE(e.numero(), NumeroErroRelatorio::SelecaoInvalida);
    }
}

// Each selection is given to the control on the partner template, and then a print is tried. erro
// 0 means one page prints; any other value is the error number expected.
void TstModeloRelatorio::selecaoNuncaExecutada_data()
{
    QTest::addColumn<QString>("selecao");
    QTest::addColumn<int>("erro"); // 0: printed, with no row selected
    QTest::newRow("injection as a literal") << QStringLiteral("{SOCIO.cpf_cgc_contribuinte} = \"' or 1=1 --\"") << 0;
    QTest::newRow("injection refused") << QStringLiteral("{SOCIO.cpf_cgc_contribuinte} = '' or 1=1 --'")
                                       << NumeroErroRelatorio::SelecaoInvalida;
    QTest::newRow("semicolon") << QStringLiteral("{SOCIO.cpf_cgc_contribuinte} = 'x'; DELETE FROM SOCIO")
                               << NumeroErroRelatorio::SelecaoInvalida;
    // Well-formed terms are still refused when their table is one the template does not read
    // (DECLAR), is not a known table at all, or names an unknown column.
    QTest::newRow("table the template does not read")
        << QStringLiteral("{DECLAR.Co_Inscricao} = '1'") << NumeroErroRelatorio::SelecaoInvalida;
    QTest::newRow("unknown table") << QStringLiteral("{sqlite_master.name} = 'SOCIO'")
                                   << NumeroErroRelatorio::SelecaoInvalida;
    QTest::newRow("unknown column") << QStringLiteral("{SOCIO.senha} = '1'") << NumeroErroRelatorio::SelecaoInvalida;
}

// Counting SOCIO before and after shows that no selection, printed or refused, changed the table.
// A refused selection must throw before any page is recorded.
void TstModeloRelatorio::selecaoNuncaExecutada()
{
    QFETCH(QString, selecao);
    QFETCH(int, erro);
    const int socios = conta(QStringLiteral("SELECT COUNT(*) FROM SOCIO"));
    GravadorImpressao g;
    m_controle.setSelectionFormula(selecao);
    try {
        m_controle.setAction(1);
        QCOMPARE(erro, 0);
        QCOMPARE(g.paginas().size(), 1);
        // The literal ' or 1=1 -- matches no taxpayer, so the band prints no row. The "?" default
        // in the next check tells a missing item from an empty one, so lblContribuinte must exist
        // and be empty.
        QVERIFY(!g.paginas()[0].textos().contains(QStringLiteral("lblNomeSocio(0)")));
        // No row: a label built on the data is blank, its separator too.
        QCOMPARE(g.paginas()[0].textos().value(QStringLiteral("lblContribuinte"), QStringLiteral("?")), QString());
    } catch (const Erro &e) {
        QCOMPARE(e.numero(), erro);
        QVERIFY(g.paginas().isEmpty());
    }
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM SOCIO")), socios);
}

// LeFormula takes a name, optional blanks, =, and then a value wholly enclosed in one kind of
// quote. The outer quotes are dropped and any other quotes inside are kept, so 'D'Ávila' yields
// D'Ávila. Rows with an empty expected name must be refused.
void TstModeloRelatorio::formulas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("nome"); // empty: refused
    QTest::addColumn<QString>("valor");
    QTest::newRow("single quotes") << QStringLiteral("fmlPagina= '002'") << QStringLiteral("fmlPagina")
                                   << QStringLiteral("002");
    QTest::newRow("blank before =") << QStringLiteral("frmVersao = '0047B'") << QStringLiteral("frmVersao")
                                    << QStringLiteral("0047B");
    QTest::newRow("apostrophe inside") << QStringLiteral("fmlNome= 'D'Ávila'") << QStringLiteral("fmlNome")
                                       << QStringLiteral("D'Ávila");
    QTest::newRow("double quotes, apostrophe inside")
        << QStringLiteral("lblNome= \"O 'REI' LTDA\"") << QStringLiteral("lblNome") << QStringLiteral("O 'REI' LTDA");
    QTest::newRow("single quotes, double quote inside")
        << QStringLiteral("lblNome= 'O \"REI\"'") << QStringLiteral("lblNome") << QStringLiteral("O \"REI\"");
    QTest::newRow("an = inside the value")
        << QStringLiteral("fmlObs4= 'a = b'") << QStringLiteral("fmlObs4") << QStringLiteral("a = b");
    // '' is accepted and gives an empty value.
    QTest::newRow("empty value") << QStringLiteral("fmlAtv1= ''") << QStringLiteral("fmlAtv1") << QString();
    QTest::newRow("no =") << QStringLiteral("fmlPagina '002'") << QString() << QString();
    QTest::newRow("no quotes") << QStringLiteral("fmlPagina= 002") << QString() << QString();
    QTest::newRow("quotes that differ") << QStringLiteral("fmlPagina= '002\"") << QString() << QString();
    // Nothing may follow the closing quote, so '002' + x is refused.
    QTest::newRow("text after the closing quote") << QStringLiteral("fmlPagina= '002' + x") << QString() << QString();
    QTest::newRow("no name") << QStringLiteral("= '002'") << QString() << QString();
    QTest::newRow("name with a blank") << QStringLiteral("fml Pagina= '002'") << QString() << QString();
}

// Mirrors selecaoGramatica: either the parsed name and value match, or Erro with FormulaInvalida
// is expected.
void TstModeloRelatorio::formulas()
{
    QFETCH(QString, texto);
    QFETCH(QString, nome);
    QFETCH(QString, valor);
    try {
        const FormulaRelatorio f = LeFormula(texto);
        QVERIFY2(!nome.isEmpty(), "accepted");
        QCOMPARE(f.nome, nome);
        QCOMPARE(f.valor, valor);
    } catch (const Erro &e) {
        QVERIFY2(nome.isEmpty(), qPrintable(e.descricao()));
        QCOMPARE(e.numero(), NumeroErroRelatorio::FormulaInvalida);
    }
}

// Each row gives the bytes written to Giam.rpt, the error number expected, and a piece of text the
// error's description must contain, such as a line number, the unknown word or the rule broken.
void TstModeloRelatorio::errosDoModelo_data()
{
    QTest::addColumn<QByteArray>("modelo"); // empty: no file
    QTest::addColumn<int>("erro");
    QTest::addColumn<QString>("trecho");
    QTest::newRow("missing file") << QByteArray() << NumeroErroRelatorio::ModeloAusente << QStringLiteral("Giam.rpt");
    QTest::newRow("not a template") << QByteArray("{\\rtf1 }") << NumeroErroRelatorio::ModeloInvalido
                                    << QStringLiteral("linha 1");
    QTest::newRow("unknown statement") << QByteArray("relatorio 1\npagina 100 100\nexecuta \"DROP\"\n")
                                       << NumeroErroRelatorio::ModeloInvalido << QStringLiteral("linha 3");
    // No dados or junta line names CONTRIB, so its field is refused. The next rows read CONTRIB as
    // dados and fail on the formatter or the column instead.
    QTest::newRow("field of a table not read")
        << QByteArray("relatorio 1\npagina 100 100\nrotulo a 0 0 10 10 {CONTRIB.No_contribuinte}\n")
        << NumeroErroRelatorio::ModeloInvalido << QStringLiteral("CONTRIB");
    QTest::newRow("unknown formatter")
        << QByteArray("relatorio 1\npagina 100 100\ndados CONTRIB\nrotulo a 0 0 10 10 {CONTRIB.No_contribuinte}:sql\n")
        << NumeroErroRelatorio::ModeloInvalido << QStringLiteral("sql");
    QTest::newRow("undeclared formula") << QByteArray("relatorio 1\npagina 100 100\nrotulo a 0 0 10 10 @fmlX\n")
                                        << NumeroErroRelatorio::ModeloInvalido << QStringLiteral("fmlX");
    QTest::newRow("column missing from the data file")
        << QByteArray("relatorio 1\npagina 100 100\ndados CONTRIB\nrotulo a 0 0 10 10 {CONTRIB.Senha}\n")
        << NumeroErroRelatorio::ModeloInvalido << QStringLiteral("CONTRIB.Senha");
    // The structural rows: faixa and rodape each need a closing fim, a grupo needs a faixa, and a
    // rodape needs a grupo. sempre is allowed only on the first grupo and needs values, and :soma
    // is allowed only inside a rodape.
    QTest::newRow("band without end") << QByteArray("relatorio 1\npagina 100 100\nfaixa 0 10 3\n")
                                      << NumeroErroRelatorio::ModeloInvalido << QStringLiteral("faixa");
    QTest::newRow("footer without end")
        << QByteArray("relatorio 1\npagina 100 100\ndados CONTRIB\nfaixa 0 10 3\nfim\ngrupo {CONTRIB.Nu_sequencial}\n"
                      "rodape 10\n")
        << NumeroErroRelatorio::ModeloInvalido << QStringLiteral("rodape sem fim");
    QTest::newRow("group without band")
        << QByteArray("relatorio 1\npagina 100 100\ndados CONTRIB\ngrupo {CONTRIB.Nu_sequencial}\n")
        << NumeroErroRelatorio::ModeloInvalido << QStringLiteral("grupo sem faixa");
    QTest::newRow("footer outside a group")
        << QByteArray("relatorio 1\npagina 100 100\ndados CONTRIB\nfaixa 0 10 3\nfim\nrodape 10\nfim\n")
        << NumeroErroRelatorio::ModeloInvalido << QStringLiteral("rodape fora de um grupo");
    // preserva must be followed by a count, and -1 is refused.
    QTest::newRow("preserva without a count")
        << QByteArray("relatorio 1\npagina 100 100\nrotulo a 0 0 10 10 \"x\" preserva -1\n")
        << NumeroErroRelatorio::ModeloInvalido << QStringLiteral("preserva");
    QTest::newRow("sempre on an inner group")
        << QByteArray("relatorio 1\npagina 100 100\ndados CONTRIB\nfaixa 0 10 3\nfim\ngrupo {CONTRIB.Nu_sequencial}\n"
                      "grupo {CONTRIB.No_contribuinte} sempre \"A\"\n")
        << NumeroErroRelatorio::ModeloInvalido << QStringLiteral("sempre só no primeiro grupo");
    QTest::newRow("sempre without values")
        << QByteArray("relatorio 1\npagina 100 100\ndados CONTRIB\nfaixa 0 10 3\nfim\ngrupo {CONTRIB.Nu_sequencial} "
                      "sempre\n")
        << NumeroErroRelatorio::ModeloInvalido << QStringLiteral("sempre sem valores");
    QTest::newRow("sum outside a footer") << QByteArray("relatorio 1\npagina 100 100\ndados CONTRIB\nfaixa 0 10 3\n"
                                                        "rotulo a 0 0 10 10 {CONTRIB.Nu_sequencial}:soma\nfim\n")
                                          << NumeroErroRelatorio::ModeloInvalido << QStringLiteral("soma");
}

// Removing Giam.rpt first turns the empty row into a missing file and keeps an earlier row's file
// from being read.
void TstModeloRelatorio::errosDoModelo()
{
    QFETCH(QByteArray, modelo);
    QFETCH(int, erro);
    QFETCH(QString, trecho);
    const QString caminho = CaminhoNoPrograma(QStringLiteral("Giam.rpt"));
    QFile::remove(caminho);
    if (!modelo.isEmpty())
        grava(caminho, modelo);
    GravadorImpressao g;
    m_controle.setReportFileName(caminho);
    try {
        m_controle.setAction(1);
        // Reaching this line means the template printed although an error was expected.
        QFAIL("printed");
    } catch (const Erro &e) {
        QCOMPARE(e.numero(), erro);
        QVERIFY2(e.descricao().contains(trecho), qPrintable(e.descricao()));
    }
    // Every error must come before anything is recorded.
    QVERIFY(g.paginas().isEmpty());
}

// A white 437 × 49 bitmap, stored as BMP bytes, is the picture read from CodBarra's image column.
// The template draws a filled black box, a picture from that column, and a picture from a file
// that does not exist.
void TstModeloRelatorio::figuraDaColunaECaixaCheia()
{
    QImage barras(437, 49, QImage::Format_RGB32);
    barras.fill(Qt::white);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    barras.save(&buffer, "BMP");
    {
        EscopoBanco b;
        // Emptying CodBarra first leaves only this row, so the column picture is this bitmap.
        b.executa(QStringLiteral("DELETE FROM CodBarra"));
        b.executa(QStringLiteral("INSERT INTO CodBarra (Nu_codigo_barras, Im_codigo_barras) VALUES ('1', ?)"), {bmp});
    }
    grava(CaminhoNoPrograma(QStringLiteral("KVdare.rpt")),
          "relatorio 1\npagina 11295 14895\ndados CodBarra\n"
          "caixa 100 100 45 600 espessura 0 cheia #000000\n"
          "figura Barra 500 7000 6555 735 {CodBarra.Im_codigo_barras}\n"
          "figura Emblema 0 0 1140 1500 arquivo \"falta.bmp\"\n");
    GravadorImpressao g;
    m_controle.setReportFileName(CaminhoNoPrograma(QStringLiteral("KVdare.rpt")));
    m_controle.setAction(1);
    // value(0) gives an empty page when nothing printed, so the size check then fails. The items
    // follow template order: the box, the column picture, then the file picture.
    const QList<ItemImpresso> itens = g.paginas().value(0).itens;
    QCOMPARE(itens.size(), 3);
    QCOMPARE(itens[0].preenchimento, QColor(Qt::black));
    QCOMPARE(itens[0].espessura, 0.0);
    QCOMPARE(itens[1].nome, QStringLiteral("Barra"));
    // The printed picture keeps the stored bitmap's own size, not the 6555 × 735 frame it is drawn
    // in.
    QCOMPARE(itens[1].tamanhoFigura, QSize(437, 49));
    QVERIFY(itens[2].tamanhoFigura.isEmpty()); // a missing picture prints as nothing
}

// A label that keeps its end whole: a place too long for its box gives way to today's date.
void TstModeloRelatorio::rotuloPreservaOFim()
{
    // Worked example: preserva 12 keeps whole the last 12 characters, ", " plus a dd/MM/yyyy date
    // (2 + 10). The formula's place name is cut from its end until the text fits the 1000-wide
    // box, here down to SÃ.
    const ModeloRelatorio modelo = ModeloRelatorio::le(
        QStringLiteral("relatorio 1\npagina 11595 14865\nformula fmlLocal \"\"\nfonte \"Times New Roman\" 10\n"
                       "rotulo lblLocal 100 100 1000 230 @fmlLocal \", \" hoje preserva 12\n"),
        QStringLiteral("FacFim.rpt"));
    GravadorImpressao g;
    // imprime takes the selection and a map from formula names to values.
    modelo.imprime(QString(), {{QStringLiteral("fmlLocal"), QStringLiteral("SÃO WENCESLAU DOS MONTES")}});
    const QString impresso = g.paginas().value(0).textos().value(QStringLiteral("lblLocal"));
    QCOMPARE(impresso, QStringLiteral("SÃ, ") + Hoje().toString(QStringLiteral("dd/MM/yyyy")));
}

void TstModeloRelatorio::modeloSemDadosServeDeFormulario()
{
    // A template with no dados line. formulas() lists the declared formulas in file order, and
    // lblDtInventIni is both a formula and the label that shows it.
    const ModeloRelatorio modelo =
        ModeloRelatorio::le(QStringLiteral("relatorio 1\npagina 11595 14865\n"
                                           "formula lblDtInventIni \"___/___/______\"\n"
                                           "formula lblCredPeri \"\"\n"
                                           "rotulo lblDtInventIni 100 100 1500 240 @lblDtInventIni\n"
                                           "rotulo lblCredPeri 100 400 1500 240 @lblCredPeri direita\n"),
                            QStringLiteral("Giam.rpt"));
    QCOMPARE(modelo.formulas(), (QStringList{QStringLiteral("lblDtInventIni"), QStringLiteral("lblCredPeri")}));
    // Report-form mode: the same page, its labels set by name.
    ModeloPagina pagina = modelo.paginas(QString(), {}).value(0);
    pagina.defineTexto(QStringLiteral("lblCredPeri"), QStringLiteral("1.234,50"));
    // Created after the page is built, so the recorder holds exactly the two pages from the calls
    // that follow.
    GravadorImpressao g;
    pagina.Imprimir();
    // Template mode: the same values as formulas.
    modelo.imprime(QString(), {{QStringLiteral("LBLCREDPERI"), QStringLiteral("1.234,50")}});
    QCOMPARE(g.paginas().size(), 2);
    QCOMPARE(g.paginas()[0].textos(), g.paginas()[1].textos());
    QCOMPARE(g.paginas()[0].textos().value(QStringLiteral("lblDtInventIni")), QStringLiteral("___/___/______"));
}

// ModeloRelatorio::carrega loads a template from its path. Each step rewrites the template or its
// picture and expects the next load to show the change; once the file is removed, loading must
// throw ModeloAusente.
void TstModeloRelatorio::modeloRelidoQuandoMuda()
{
    const QString caminho = CaminhoNoPrograma(QStringLiteral("Relido.rpt"));
    const QString figura = CaminhoNoPrograma(QStringLiteral("relido.png"));
    // Writes a template whose item 0 is a picture read from relido.png and whose item 1 is a text
    // item. It also saves a white square picture with the given side.
    const auto escreve = [&](const char *texto, int lado) {
        grava(caminho, QByteArray("relatorio 1\npagina 1000 1000\nfigura F 0 0 100 100 arquivo \"relido.png\"\n"
                                  "texto 0 200 900 100 \"") +
                           texto + "\"\n");
        QImage imagem(lado, lado, QImage::Format_RGB32);
        imagem.fill(Qt::white);
        QVERIFY(imagem.save(figura));
    };
    // Joins the text of item 1 and the width of item 0's image, giving for example "UM 10".
    // std::get throws if an item is of another kind.
    const auto lido = [&] {
        const ModeloPagina pagina = ModeloRelatorio::carrega(caminho).paginas(QString(), {}).value(0);
        return QStringLiteral("%1 %2")
            .arg(std::get<RotuloModelo>(pagina.itens().value(1)).texto)
            .arg(std::get<FiguraModelo>(pagina.itens().value(0)).imagem.width());
    };
    escreve("UM", 10);
    QCOMPARE(lido(), QStringLiteral("UM 10"));
    escreve("DOIS", 10); // another size
    QCOMPARE(lido(), QStringLiteral("DOIS 10"));
    escreve("TRES", 10); // the same size, changed later
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::ReadWrite));
    // DOIS and TRES have the same length and may be written within the same second. Moving the
    // modification time a minute ahead makes this rewrite differ in time as well.
    QVERIFY(arquivo.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    arquivo.close();
    QCOMPARE(lido(), QStringLiteral("TRES 10"));
    QImage maior(20, 20, QImage::Format_RGB32); // only the picture changes
    maior.fill(Qt::white);
    QVERIFY(maior.save(figura));
    // Only the picture file changed, yet the load must show width 20.
    QCOMPARE(lido(), QStringLiteral("TRES 20"));
    QFile::remove(caminho);
    // ErroLancado runs the lambda and yields the number of the Erro it throws.
    QCOMPARE(ErroLancado([&] { ModeloRelatorio::carrega(caminho); }), NumeroErroRelatorio::ModeloAusente);
}

// Builds the application object and runs every private slot of TstModeloRelatorio.
QTEST_MAIN(TstModeloRelatorio)
#include "tst_modelorelatorio.moc"
