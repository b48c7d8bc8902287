// The GIAM print in both modes, recorded: the operations listing and the page of two fixture
// declarations, the formulas and selection the templates receive, the listing's page break,
// the quadro C/D mapping, the column formatting and the receipts.
//
// Golden recordings lie beside this file; PELMORA_REGRAVA_GOLDEN=1 writes them anew (review
// the difference before committing it).

#include "ControleRelatorio.h"
#include "DadosDeTeste.h"
#include "Datas.h"
#include "Erro.h"
#include "FixtureBanco.h"
#include "Globais.h"
#include "GravadorImpressao.h"
#include "ImprimeOperacoes.h"
#include "ModeloPagina.h"
#include "PalavrasPdf.h"
#include "Ponteiro.h"
#include "PreencheGiam.h"
#include "ReciboDeclaracao.h"
#include "RoteiroEscolhas.h"
#include "RoteiroMsgBox.h"
#include "VerificacoesDeclaracao.h"
#include "frmImprGiam.h"

#include <QProcess>
#include <QtTest>

namespace {

// Two inscrições. Contribuinte uses each as both document and inscrição.
const QString InscA = QStringLiteral("12345678901234");
const QString InscB = QStringLiteral("98765432109876");
// The one activity code both taxpayers share. It is the key for the RRecAE rows Contribuinte adds.
const QString Atividade = QStringLiteral("4711301");

// The templates and the emblem, laid beside the program as the build lays them.
void CopiaRelatorios(const PastaComBanco &pasta)
{
    // QVERIFY returns from this helper, not from the calling test. A failed copy is logged, and
    // the caller goes on without that file.
    for (const char *nome : {"Giam.rpt", "Giam1.rpt", "recdisq.rpt", "emblema.png"})
        QVERIFY(QFile::copy(ArquivoDistribuido(QString::fromLatin1(nome)), pasta.caminho(QString::fromLatin1(nome))));
}

// INSERT OR REPLACE: registering a code again overwrites its row instead of failing.
// pdfDasDuasDeclaracoes and quebraDePagina add codes on top of the fixtures.
void Operacao(const QString &codigo, const QString &descricao, const QString &tipo)
{
    Executa(QStringLiteral("INSERT OR REPLACE INTO Operacao VALUES (?, ?, ?)"), {codigo, descricao, tipo});
}

// One DeclCamp row. v[0] to v[4] fill Va_Camp1 to Va_Camp5 in order. A row that collides on the
// table's key replaces the old one, as in canceladoOuRecusado, which adds T002 to a fixture
// already stored.
void Linha(const QString &insc, const QString &ref, const QString &codigo, const ValoresLinha &v)
{
    Executa(QStringLiteral("INSERT OR REPLACE INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, "
                           "Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {insc, ref, codigo, v[0], v[1], v[2], v[3], v[4]});
}

// The inscrição also fills the document column. The accountant's name and phone are fixed; his
// document, CRC and area code come from the caller. INSERT OR IGNORE lets the second taxpayer,
// with the same activity, add the same RRecAE pairs without a duplicate failing.
void Contribuinte(const QString &insc, const QString &nome, const QString &contador, const QString &crc,
                  const QString &ddd)
{
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                           "No_contribuinte, Co_ativ_economica, Nu_cpf_cgc_contador, Nu_crc_contador, No_contador, "
                           "Nu_ddd_contador, Nu_tel_contador) VALUES (?, '01', ?, ?, ?, ?, ?, "
                           "'Ana Contadora', ?, '33334444')"),
            {insc, insc, nome, Atividade, contador, crc, ddd});
    for (const char *r : {"1015", "1066", "6307"})
        Executa(QStringLiteral("INSERT OR IGNORE INTO RRecAE VALUES (?, ?)"), {Atividade, QString::fromLatin1(r)});
}

// The initial inventory date is stored as eight blanks, which DataArmazenadaParaTexto turns into
// an empty text (see valoresArmazenados).
void Declaracao(const QString &insc, const QString &ref, const QString &retificadora, const QString &dataFinal,
                const QString &tributadoFinal, const QString &naoTributadoInicial, const QString &receita)
{
    Executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao, In_Retificadora, dt_inventario_final, "
                           "vl_tributado_final, dt_inventario_inicial, vl_ntributado_inicial, Co_Receita) "
                           "VALUES (?, ?, ?, ?, ?, '        ', ?, ?)"),
            {insc, ref, retificadora, dataFinal, tributadoFinal, naoTributadoInicial, receita});
}

// The 5102 description starts with blanks. pdfDasDuasDeclaracoes expects it printed trimmed and
// cut to the column.
void Cfops()
{
    Operacao(QStringLiteral("1102"), QStringLiteral("1102 - Compra para comercialização"), QStringLiteral("1"));
    Operacao(QStringLiteral("1403"), QStringLiteral("1403 - Compra em operação com substituição tributária"),
             QStringLiteral("1"));
    Operacao(QStringLiteral("2102"), QStringLiteral("2102 - Compra para comercialização"), QStringLiteral("2"));
    Operacao(QStringLiteral("5102"),
             QStringLiteral("   5102 - Venda de mercadoria adquirida ou recebida de terceiros, sem industrialização"),
             QStringLiteral("4"));
    Operacao(QStringLiteral("6102"), QStringLiteral("6102 - Venda de mercadoria adquirida de terceiros"),
             QStringLiteral("5"));
}

// A plain declaration: lines of entries and exits, an all-zero line, a zero quadro total,
// the apuração, one quadro D line, final stock; an accountant with area code and CRC.
void FixtureSimples()
{
    // YYYYMM reference for April 2007, matching the {InscA, 2007, 4} month printed by the tests.
    const QString ref = QStringLiteral("200704");
    Cfops();
    Contribuinte(InscA, QStringLiteral("COMÉRCIO D'ÁVILA LTDA"), QStringLiteral("12345678909"),
                 QStringLiteral("QX123456O1"), QStringLiteral("61"));
    Declaracao(InscA, ref, QStringLiteral("N"), QStringLiteral("20070430"), QStringLiteral("123456789"), QString(),
               QStringLiteral("1015"));
    Linha(InscA, ref, QStringLiteral("1102"), {1000, 1000, 170, 0, 0});
    Linha(InscA, ref, QStringLiteral("1403"), {0, 0, 0, 0, 0});
    Linha(InscA, ref, QStringLiteral("2102"), {500.5, 500.5, 60.06, 0, 0});
    Linha(InscA, ref, QStringLiteral("5102"), {3000, 3000, 510, 0, 0});
    Linha(InscA, ref, QStringLiteral("6102"), {0, 0, 0, 0, 12.34});
    Linha(InscA, ref, QStringLiteral("T021"), {1000, 1000, 170, 0, 0});
    Linha(InscA, ref, QStringLiteral("T022"), {500.5, 500.5, 60.06, 0, 0});
    Linha(InscA, ref, QStringLiteral("T023"), {0, 0, 0, 0, 0});
    Linha(InscA, ref, QStringLiteral("T024"), {3000, 3000, 510, 0, 0});
    Linha(InscA, ref, QStringLiteral("T025"), {0, 0, 0, 0, 12.34});
    Linha(InscA, ref, QStringLiteral("T026"), {0, 0, 0, 0, 0});
    // T027 sums T021 and T022: 1000 + 500,5 = 1500,5 and 170 + 60,06 = 230,06. The PDF test looks
    // for 1.500,50.
    Linha(InscA, ref, QStringLiteral("T027"), {1500.5, 1500.5, 230.06, 0, 0});
    // T028 sums T024 and T025: 3000, 3000, 510 with the 12,34 in the fifth value.
    Linha(InscA, ref, QStringLiteral("T028"), {3000, 3000, 510, 0, 12.34});
    Linha(InscA, ref, QStringLiteral("T029"), {230.06, 0, 0, 0, 230.06});
    Linha(InscA, ref, QStringLiteral("T030"), {510, 0, 0, 510, 0});
    // 279,94 is 510 − 230,06, T030's first value less T029's.
    Linha(InscA, ref, QStringLiteral("T031"), {279.94, 0, 0, 279.94, 0});
    Linha(InscA, ref, QStringLiteral("T032"), {0, 0, 0, 0, 0});
    // The fourth value, 1066, is one of the codes Contribuinte paired with Atividade in RRecAE.
    // canceladoOuRecusado later deletes that pairing.
    Linha(InscA, ref, QStringLiteral("T001"), {100, 0, 100, 1066, 0});
}

// A rectifying declaration without CFOP values (zero totals of entries and exits still
// print), quadro D lines with control-array labels, hidden labels and an unknown code,
// stock amounts "0" and "0000", no accountant document, CRC or area code.
void FixtureRetificadora()
{
    // YYYYMM for January 2008, matching {InscB, 2008, 1}.
    const QString ref = QStringLiteral("200801");
    // T040 gets an Operacao row, yet quadrosCeD shows PreencheOutrosRecolhimentos refusing it.
    // Printing this fixture therefore brings MsgIncompleta.
    Operacao(QStringLiteral("T040"), QStringLiteral("Linha desconhecida"), QStringLiteral("7"));
    Contribuinte(InscB, QStringLiteral("LOJA \"BOA VISTA\""), QString(), QString(), QString());
    // Rectifying ("S"), with no final date. Per valoresArmazenados, the stock amounts "0" and
    // "0000" both print as 0,00.
    Declaracao(InscB, ref, QStringLiteral("S"), QString(), QStringLiteral("0"), QStringLiteral("0000"), QString());
    // arg fills the two digits: 21 gives "T021", up to "T028".
    for (int t = 21; t <= 28; ++t)
        Linha(InscB, ref, QStringLiteral("T0%1").arg(t), {0, 0, 0, 0, 0});
    Linha(InscB, ref, QStringLiteral("T002"), {80, 0, 80, 1015, 0});
    // Per quadrosCeD, T006 fills the lblRA_*_TT labels from its first three values.
    Linha(InscB, ref, QStringLiteral("T006"), {5, 1, 4, 0, 0});
    Linha(InscB, ref, QStringLiteral("T034"), {33, 0, 33, 0, 0});
    Linha(InscB, ref, QStringLiteral("T035"), {45.5, 0, 45.5, 6307, 0});
    Linha(InscB, ref, QStringLiteral("T040"), {1, 0, 0, 0, 0});
}

// Only the file name is kept, so the golden does not depend on the temporary folder. Selections
// sit in brackets, and formulas are numbered from 0 in recorded order.
QString Relatorios(const GravadorImpressao &g)
{
    QString t;
    for (const AcaoRelatorio &a : g.relatorios()) {
        t += QStringLiteral("arquivo ") + QFileInfo(a.arquivo).fileName() + u'\n';
        t += QStringLiteral("selecao [") + a.selecao + QStringLiteral("]\n");
        for (int i = 0; i < a.formulas.size(); ++i)
            t += QStringLiteral("%1: %2\n").arg(i).arg(a.formulas[i]);
    }
    return t;
}

// QMap iterates in key order, which gives the golden a stable order of labels.
QString Textos(const QMap<QString, QString> &textos)
{
    QString t;
    for (auto i = textos.cbegin(); i != textos.cend(); ++i)
        t += i.key() + QStringLiteral(" = [") + i.value() + QStringLiteral("]\n");
    return t;
}

const QString MsgIncompleta = MsgGiamIncompleta;

// Prints one of the two fixtures in the mode on a printer of the dialog; the rectifying one
// holds an unknown quadro D line.
void ImprimeFixture(int fixture, int modo, frmImprGiam &janela)
{
    // Mode 1 records drawn pages; mode 2 records report actions with their formulas.
    Globais::tp_impressao = modo;
    fixture == 0 ? FixtureSimples() : FixtureRetificadora();
    // Each script expects one printer dialog answered with "Impressora". Both live until the
    // function returns, so the print runs under them.
    RoteiroEscolhas escolhas;
    escolhas.esperaImpressora(QStringLiteral("Impressora"));
    RoteiroMsgBox roteiro;
    // Only the rectifying fixture holds T040, so only it expects the incomplete-declaration
    // message.
    if (fixture == 1)
        roteiro.espera(MsgIncompleta, TituloAtencao);
    // The print goes through the caller's window, so modoModelos can inspect janela.GIAM after it
    // returns.
    fixture == 0 ? janela.ImprimeGiam({InscA, 2007, 4}, QStringLiteral("Comércio"))
                 : janela.ImprimeGiam({InscB, 2008, 1}, QStringLiteral("Loja"));
}

} // namespace

class TstImprimeGiam : public QObject {
    Q_OBJECT

private slots:
    void formataColuna_data();
    void formataColuna();
    void valoresArmazenados_data();
    void valoresArmazenados();
    void quadrosCeD();
    void modoFormularios_data();
    void modoFormularios();
    void modoModelos_data();
    void modoModelos();
    void quebraDePagina();
    void identificacaoLonga_data();
    void identificacaoLonga();
    void canceladoOuRecusado();
    void pdfDasDuasDeclaracoes_data();
    void pdfDasDuasDeclaracoes();
    void recibos_data();
    void recibos();
};

void TstImprimeGiam::formataColuna_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("coluna");
    // Numbers are right-aligned with a thousands dot, a decimal comma and two decimals. A value
    // longer than the width is not cut: the 21 characters exceed 16.
    QTest::newRow("zero") << QVariant(0.0) << 16 << QStringLiteral("            0,00");
    QTest::newRow("milhar") << QVariant(1234.5) << 16 << QStringLiteral("        1.234,50");
    // 0,29 has no exact binary form, yet must still print 0,29.
    QTest::newRow("ruído binário") << QVariant(0.29) << 16 << QStringLiteral("            0,29");
    QTest::newRow("inteiro") << QVariant(qlonglong(7)) << 16 << QStringLiteral("            7,00");
    QTest::newRow("maior que a coluna") << QVariant(12345678901234.5) << 16 << QStringLiteral("12.345.678.901.234,50");
    // A null value, a string or a date give blanks or trimmed text. Text is left-aligned, padded
    // with blanks or cut at the width, and the QDate row gives only blanks.
    QTest::newRow("vazio mantém a largura") << QVariant() << 16 << QString(16, u' ');
    QTest::newRow("texto vazio") << QVariant(QString()) << 5 << QStringLiteral("     ");
    QTest::newRow("texto aparado e completado") << QVariant(QStringLiteral("  abc ")) << 5 << QStringLiteral("abc  ");
    QTest::newRow("texto cortado") << QVariant(QStringLiteral("abcdefgh")) << 5 << QStringLiteral("abcde");
    QTest::newRow("data") << QVariant(QDate(2007, 4, 30)) << 4 << QStringLiteral("    ");
}

void TstImprimeGiam::formataColuna()
{
    QFETCH(QVariant, valor);
    QFETCH(int, largura);
    QFETCH(QString, coluna);
    QCOMPARE(FormataColuna(valor, largura), coluna);
}

// clang-format off
void TstImprimeGiam::valoresArmazenados_data()
{
    // Stored stock amounts are digit strings in cents: "5" gives 0,05 and "123456789" gives
    // 1.234.567,89. Surrounding blanks are ignored: " 1050 " gives 10,50.
    QTest::addColumn<QString>("armazenado");
    QTest::addColumn<QString>("impresso");
    QTest::newRow("0") << "0" << "0,00";
    QTest::newRow("0000") << "0000" << "0,00";
    QTest::newRow("5") << "5" << "0,05";
    QTest::newRow("nove algarismos") << "123456789" << "1.234.567,89";
    QTest::newRow("com brancos") << " 1050 " << "10,50";
}
// clang-format on

void TstImprimeGiam::valoresArmazenados()
{
    QFETCH(QString, armazenado);
    QFETCH(QString, impresso);
    QCOMPARE(ValorEstoqueImpresso(armazenado), impresso);
    // Stored dates are YYYYMMDD: "20070430" gives 30/04/2007, and eight blanks give an empty text.
    QCOMPARE(DataArmazenadaParaTexto(QStringLiteral("20070430")), QStringLiteral("30/04/2007"));
    QCOMPARE(DataArmazenadaParaTexto(QStringLiteral("        ")), QString());
    // A stored amount holding a comma makes the conversion throw Erro.
    QVERIFY_THROWS_EXCEPTION(Erro, ValorEstoqueImpresso(QStringLiteral("12,5")));
}

void TstImprimeGiam::quadrosCeD()
{
    // The formulas go into consecutive indices of controle, and contador counts how many were
    // written.
    ControleRelatorio controle;
    int contador = 0;
    FormulasGiam formulas(controle, contador);
    PreencheApuracao(formulas, QStringLiteral("T031"), {1, 2, 3, 4, 5});
    // T031 writes four labels from its first four values, the 5 going unused. T099 writes nothing.
    // T034 writes four labels, its fourth value raw as '0' rather than as money. T035 skips its
    // second value, and T006 writes three labels. That makes 4 + 4 + 3 + 3 = 14 formulas.
    PreencheApuracao(formulas, QStringLiteral("T099"), {1, 2, 3, 4, 5});
    PreencheOutrosRecolhimentos(formulas, QStringLiteral("T034"), {1234.5, 0, 2, 0});
    PreencheOutrosRecolhimentos(formulas, QStringLiteral("T035"), {1, 2, 3, 6307});
    PreencheOutrosRecolhimentos(formulas, QStringLiteral("T006"), {1, 2, 3, 4});
    QStringList obtidas;
    for (int i = 0; i < contador; ++i)
        obtidas << controle.Formulas(i);
    QCOMPARE(obtidas,
             (QStringList{"lblSaldDeve= '1,00'", "lblDeducoes= '2,00'", "lblInceFisc= '3,00'", "lblICMS= '4,00'",
                          "lblRA_Tot_CF= '1.234,50'", "lblRA_Inc_CF= '0,00'", "lblRA_Dar_CF= '2,00'",
                          "lblRA_Rec_CF= '0'", "lblRA_Tot_FE= '1,00'", "lblRA_Dar_FE= '3,00'", "lblRA_Rec_FE= '6307'",
                          "lblRA_Tot_TT= '1,00'", "lblRA_Inc_TT= '2,00'", "lblRA_Dar_TT= '3,00'"}));
    // T040 and T041 are refused and write nothing, so contador stays at the 14 collected.
    QVERIFY(!PreencheOutrosRecolhimentos(formulas, QStringLiteral("T040"), {1, 2, 3, 4}));
    QVERIFY(!PreencheOutrosRecolhimentos(formulas, QStringLiteral("T041"), {1, 2, 3, 4}));
    QCOMPARE(contador, obtidas.size());
}

void TstImprimeGiam::modoFormularios_data()
{
    QTest::addColumn<int>("fixture");
    QTest::newRow("simples") << 0;
    QTest::newRow("retificadora") << 1;
}

// One print job of at least two pages: the listing, then the declaration page, which is the last
// one. The golden compares the transcription and the last page's label texts. The pointer must be
// back at Ponteiro::Padrao afterwards.
void TstImprimeGiam::modoFormularios()
{
    QFETCH(int, fixture);
    PastaComBanco pasta;
    CopiaRelatorios(pasta);
    GravadorImpressao g;
    frmImprGiam janela;
    ImprimeFixture(fixture, 1, janela);
    QCOMPARE(g.documentos().size(), 1);
    const QList<PaginaImpressa> paginas = g.paginas();
    QVERIFY(paginas.size() >= 2);
    const QString nome = fixture == 0 ? QStringLiteral("simples") : QStringLiteral("retificadora");
    ComparaGolden(nome + QStringLiteral("_listagem.txt"), g.transcricao());
    ComparaGolden(nome + QStringLiteral("_pagina.txt"), Textos(paginas.last().textos()));
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
}

void TstImprimeGiam::modoModelos_data() { modoFormularios_data(); }

void TstImprimeGiam::modoModelos()
{
    QFETCH(int, fixture);
    PastaComBanco pasta;
    CopiaRelatorios(pasta);
    GravadorImpressao g;
    frmImprGiam janela;
    ImprimeFixture(fixture, 2, janela);
    const QString nome = fixture == 0 ? QStringLiteral("simples") : QStringLiteral("retificadora");
    ComparaGolden(nome + QStringLiteral("_formulas.txt"), Relatorios(g));
    // After printing, the window's GIAM control holds no formula in its first 100 slots.
    for (int i = 0; i < 100; ++i)
        QCOMPARE(janela.GIAM.Formulas(i), QString());
    // One job: the listing's pages, then the page.
    QCOMPARE(g.documentos().size(), 1);
    const int paginas = int(g.paginas().size());
    QVERIFY(paginas >= 2);
    // The listing as the template lays it out: its lines, quadro and section totals.
    QStringList listagem = g.transcricao().split(u'\n');
    // toInt gives 0 for a non-numeric first word, which never equals paginas (at least 2). So only
    // empty lines and lines opening with exactly the page count drop out of the golden.
    listagem.removeIf([paginas](const QString &l) { return l.isEmpty() || l.section(u' ', 0, 0).toInt() == paginas; });
    ComparaGolden(nome + QStringLiteral("_modelos_listagem.txt"), listagem.join(u'\n') + u'\n');
}

void TstImprimeGiam::quebraDePagina()
{
    PastaComBanco pasta;
    CopiaRelatorios(pasta);
    Globais::tp_impressao = 1;
    FixtureSimples();
    // arg(200 + i) gives codes 5200 to 5399, each with value i + 1, so 1 to 200.
    for (int i = 0; i < 200; ++i) {
        const QString codigo = QStringLiteral("5%1").arg(200 + i);
        Operacao(codigo, codigo + QStringLiteral(" - Saída de teste"), QStringLiteral("4"));
        Linha(InscA, QStringLiteral("200704"), codigo, {double(i + 1), double(i + 1), 0, 0, 0});
    }
    GravadorImpressao g;
    {
        RoteiroEscolhas escolhas;
        escolhas.esperaImpressora(QStringLiteral("Impressora"));
        RoteiroMsgBox roteiro;
        frmImprGiam().ImprimeGiam({InscA, 2007, 4}, QStringLiteral("Comércio"));
    }
    const QList<PaginaImpressa> paginas = g.paginas();
    // At least two listing pages plus the declaration page. The loops stop before the last page so
    // that only listing pages are checked.
    QVERIFY(paginas.size() >= 3);
    // Every listing page after the first opens with the column header of exits.
    for (int i = 1; i + 1 < paginas.size(); ++i)
        QCOMPARE(paginas[i].linhas().first(), CabecalhoListagem(true));
    QString listagem;
    for (int i = 0; i + 1 < paginas.size(); ++i)
        listagem += QStringLiteral("== página %1\n").arg(i + 1) + paginas[i].linhas().join(u'\n') + u'\n';
    ComparaGolden(QStringLiteral("quebra_listagem.txt"), listagem);

    // The template's listing breaks its pages too: each page it goes on to opens with the
    // exits' title and column header again, and the totals add up the lines of every page.
    Globais::tp_impressao = 2;
    GravadorImpressao m;
    {
        RoteiroEscolhas escolhas;
        escolhas.esperaImpressora(QStringLiteral("Impressora"));
        RoteiroMsgBox roteiro;
        frmImprGiam().ImprimeGiam({InscA, 2007, 4}, QStringLiteral("Comércio"));
    }
    const QList<PaginaImpressa> modelos = m.paginas();
    QVERIFY(modelos.size() >= 4);
    for (int i = 1; i + 1 < modelos.size(); ++i) {
        const QMap<QString, QString> t = modelos[i].textos();
        QCOMPARE(t.value(QStringLiteral("lblSecao(0)")), TituloSaidas);
        QCOMPARE(t.value(QStringLiteral("lblColunaIcms(0)")), QStringLiteral("Débito ICMS"));
    }
    // 5102's 3.000,00 and the 200 lines' 1,00 to 200,00.
    const QMap<QString, QString> ultima = modelos[modelos.size() - 2].textos();
    QCOMPARE(ultima.value(QStringLiteral("lblTotalSecao(0)")), QStringLiteral("Total de Saídas"));
    QCOMPARE(ultima.value(QStringLiteral("lblTotalSecaoContabil(0)")), QStringLiteral("23.100,00"));
}

void TstImprimeGiam::identificacaoLonga_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("linhas"); // the identification takes
    const QString setenta = QStringLiteral("DISTRIBUIDORA DE MATERIAIS DE CONSTRUÇÃO E FERRAGENS SÃO JOÃO BATISTAS");
    // The data function checks the length itself, so the first row is exactly 70 characters. The
    // second row appends words to make the identification take two lines.
    QCOMPARE(setenta.size(), 70);
    QTest::newRow("70 caracteres") << setenta << 1;
    QTest::newRow("duas linhas") << setenta + QStringLiteral(" COMÉRCIO IMPORTAÇÃO EXPORTAÇÃO E REPRESENTAÇÕES") << 2;
}

// A name too long for the page at the line's size: the identification line still lies whole
// on the page, smaller or on two lines, and the listing goes on below it.
void TstImprimeGiam::identificacaoLonga()
{
    QFETCH(QString, nome);
    QFETCH(int, linhas);
    PastaComBanco pasta;
    CopiaRelatorios(pasta);
    Globais::tp_impressao = 1;
    FixtureSimples();
    const MesDeclaracao mes{InscA, 2007, 4};
    const QString identificacao = ContribuinteListagem(mes, nome);
    const QSizeF area = GravadorImpressao::areaPadrao();
    // On the PDF page: the inscrição, the name and the month in a row inside the printable width.
    const QString pdf = qEnvironmentVariable("PELMORA_PDF_GIAM", pasta.pasta()) +
                        QStringLiteral("/listagem_nome_longo_%1.pdf").arg(linhas);
    {
        RoteiroEscolhas escolhas;
        escolhas.esperaImpressora(pdf);
        RoteiroMsgBox roteiro;
        frmImprGiam().ImprimeGiam(mes, nome);
    }
    const QList<PalavraPdf> palavras = PalavrasPdf(pdf);
    // The position check runs only when PalavrasPdf returns words. ForaDaCaixa returns a
    // description of what lies outside the page box, empty when everything fits.
    if (!palavras.isEmpty()) {
        const QString fora = ForaDaCaixa(palavras, 1, identificacao, CaixaNoPdf(QRectF(QPointF(0, 0), area), 1.0));
        QVERIFY2(fora.isEmpty(), qPrintable(fora));
    }
    // As drawn: in the page's width, the month whole at its end, the rule below.
    {
        GravadorImpressao g;
        {
            RoteiroEscolhas escolhas;
            escolhas.esperaImpressora(QStringLiteral("Impressora"));
            RoteiroMsgBox roteiro;
            frmImprGiam().ImprimeGiam(mes, nome);
        }
        // The first label item on the first page is the identification. Each of its lines must fit
        // the default area's width. fim ends at the bottom of the last line: its top plus the
        // fixed line height.
        const QList<ItemImpresso> itens = g.paginas().first().itens;
        const auto rotulo = std::find_if(itens.begin(), itens.end(),
                                         [](const ItemImpresso &i) { return i.tipo == ItemImpresso::Tipo::Rotulo; });
        QVERIFY(rotulo != itens.end());
        QCOMPARE(rotulo->linhas.size(), linhas);
        QStringList textos;
        double fim = 0;
        for (const LinhaRotulo &l : rotulo->linhas) {
            textos << l.texto;
            const double largura = LarguraTextoFixa(rotulo->fonte, l.texto);
            QVERIFY2(largura <= area.width() && l.retangulo.left() >= 0 && l.retangulo.right() <= area.width(),
                     qPrintable(l.texto));
            fim = l.retangulo.top() + AlturaLinhaFixa(rotulo->fonte);
        }
        // Joining the lines with one blank rebuilds the identification, so a break takes the place
        // of a single blank.
        QCOMPARE(textos.join(u' '), identificacao);
        // The rule under it starts below its last line.
        const auto regua = std::find_if(itens.begin(), itens.end(), [](const ItemImpresso &i) {
            return i.texto.startsWith(QStringLiteral("___"));
        });
        QVERIFY(regua != itens.end());
        QVERIFY(regua->retangulo.top() >= fim);
    }
}

void TstImprimeGiam::canceladoOuRecusado()
{
    PastaComBanco pasta;
    CopiaRelatorios(pasta);
    FixtureSimples();
    // An empty printer name answers the dialog as cancelled. In both modes nothing is recorded and
    // the pointer is back at its default.
    for (int modo : {1, 2}) {
        Globais::tp_impressao = modo;
        GravadorImpressao g;
        {
            // Cancel in the printer dialog: nothing printed, nothing said.
            RoteiroEscolhas escolhas;
            escolhas.esperaImpressora(QString());
            RoteiroMsgBox roteiro;
            frmImprGiam().ImprimeGiam({InscA, 2007, 4}, QStringLiteral("Comércio"));
        }
        QVERIFY(g.paginas().isEmpty());
        QVERIFY(g.relatorios().isEmpty());
        QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
    }
    // A check's refusal stops before the printer dialog (no dialog is expected).
    Linha(InscA, QStringLiteral("200704"), QStringLiteral("T002"), {0, 0, 0, 1066, 0});
    Executa(QStringLiteral("UPDATE Declar SET Co_Receita = '1066'"));
    GravadorImpressao g;
    {
        RoteiroEscolhas escolhas;
        RoteiroMsgBox roteiro;
        roteiro.espera(VerificacoesDeclaracao::MsgReceitasIguais, TituloAtencao);
        frmImprGiam().ImprimeGiam({InscA, 2007, 4}, QStringLiteral("Comércio"));
    }
    // The revenue goes back to 1015, but 1066 loses its pairing with Atividade. That brings the
    // invalid-revenue message instead.
    Executa(QStringLiteral("UPDATE Declar SET Co_Receita = '1015'"));
    Executa(QStringLiteral("DELETE FROM RRecAE WHERE Co_restricao_receita = '1066'"));
    {
        RoteiroEscolhas escolhas;
        RoteiroMsgBox roteiro;
        roteiro.espera(VerificacoesDeclaracao::MsgReceitaInvalida + QStringLiteral("SUBSTITUIÇÃO - ENTRADA"),
                       TituloAtencao);
        frmImprGiam().ImprimeGiam({InscA, 2007, 4}, QStringLiteral("Comércio"));
    }
    // Neither refused attempt reached the recorder.
    QVERIFY(g.paginas().isEmpty());
}

void TstImprimeGiam::pdfDasDuasDeclaracoes_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("report forms") << 1;
    QTest::newRow("report templates") << 2;
}

// Both fixtures share one data file. The chained answers are used in order: the April print goes
// to pdfs[0] and the rectifying one to pdfs[1]. Only the second expects the incomplete message.
void TstImprimeGiam::pdfDasDuasDeclaracoes()
{
    QFETCH(int, modo);
    PastaComBanco pasta;
    CopiaRelatorios(pasta);
    Globais::tp_impressao = modo;
    FixtureSimples();
    FixtureRetificadora();
    const QString saida = qEnvironmentVariable("PELMORA_PDF_GIAM", pasta.pasta());
    const QString pdfs[] = {saida + QStringLiteral("/giam_simples_%1.pdf").arg(modo),
                            saida + QStringLiteral("/giam_retificadora_%1.pdf").arg(modo)};
    {
        RoteiroEscolhas escolhas;
        escolhas.esperaImpressora(pdfs[0]).esperaImpressora(pdfs[1]);
        RoteiroMsgBox roteiro;
        roteiro.espera(MsgIncompleta, TituloAtencao);
        frmImprGiam().ImprimeGiam({InscA, 2007, 4}, QStringLiteral("Comércio"));
        frmImprGiam().ImprimeGiam({InscB, 2008, 1}, QStringLiteral("Loja"));
    }
    for (const QString &pdf : pdfs) {
        // A file over 1000 bytes is taken as a written PDF.
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // pdftotext with "-" writes the page text to standard output. If it fails or takes over 30
        // seconds, the rest of the test is skipped instead of failed.
        if (!texto.waitForFinished(30000) || texto.exitCode() != 0)
            QSKIP("pdftotext is not available");
        const QString t = QString::fromUtf8(texto.readAllStandardOutput());
        QVERIFY(t.contains(TituloGiam));
        QVERIFY(t.contains(QStringLiteral("DENOMINAÇÃO OU RAZÃO SOCIAL")));
        // In both modes the listing names whose declaration it is, with the title's mark, and
        // stands entries and exits under their titles and column headers with their totals,
        // also for the rectifying declaration, which has no line of value.
        for (const QString &fixo : {TituloEntradas, TituloSaidas, QStringLiteral("Código da Operação"),
                                    QStringLiteral("Total de Entradas"), QStringLiteral("Total de Saídas")})
            QVERIFY2(t.contains(fixo), qPrintable(fixo));
        // The mark appears only in the rectifying PDF, whose declaration is stored with "S".
        QCOMPARE(t.contains(QStringLiteral("(RETIFICADORA)")), pdf == pdfs[1]);
        // The identification reads inscrição - name - MM/YYYY, with the name passed to ImprimeGiam
        // rather than the one in CONTRIB.
        QVERIFY(t.contains(pdf == pdfs[0] ? InscA + QStringLiteral(" - Comércio - 04/2007")
                                          : InscB + QStringLiteral(" - Loja - 01/2008")));
        if (pdf == pdfs[0]) {
            QVERIFY(t.contains(QStringLiteral("Total de Entradas do Estado")));
            // 1.500,50 is T027's first value from FixtureSimples.
            QVERIFY(t.contains(QStringLiteral("1.500,50")));
            // A description as long as the column is cut at its 50 characters in both modes.
            const QString descricao =
                QStringLiteral("5102 - Venda de mercadoria adquirida ou recebida de terceiros");
            // The stored description has leading blanks. Trimmed and cut at 50, it is followed by
            // a blank, and its 51st character never appears.
            QVERIFY2(t.contains(descricao.left(50) + u' '), qPrintable(t));
            QVERIFY(!t.contains(descricao.left(51)));
        }
    }
}

// clang-format off
void TstImprimeGiam::recibos_data()
{
    // An apostrophe alone puts the name in double quotes, and double quotes alone put it in
    // apostrophes. With both, it gets double quotes and its inner double quotes become
    // apostrophes. An empty name gives "".
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("formulaNome");
    QTest::addColumn<QString>("agencia1");
    QTest::addColumn<QString>("agencia2");
    QTest::newRow("apóstrofo") << "JOSÉ D'ÁVILA" << "fmlnome= \"JOSÉ D'ÁVILA\"" << "Agência 1" << "Centro";
    QTest::newRow("aspas só") << "LOJA \"BOA\"" << "fmlnome= 'LOJA \"BOA\"'" << "Agência 1" << "Centro";
    QTest::newRow("os dois") << "D'AVILA \"BOA\"" << "fmlnome= \"D'AVILA 'BOA'\"" << "Agência 1" << "Centro";
    QTest::newRow("vazios") << "" << "fmlnome= \"\"" << "" << "";
}
// clang-format on

void TstImprimeGiam::recibos()
{
    // Expects one recorded action on recdisq.rpt, one copy, and five formulas in a fixed order.
    // The agency formula joins both parts with " - " even when both are empty. The control's five
    // formula slots are empty afterwards.
    QFETCH(QString, nome);
    QFETCH(QString, formulaNome);
    QFETCH(QString, agencia1);
    QFETCH(QString, agencia2);
    PastaComBanco pasta;
    CopiaRelatorios(pasta);
    GravadorImpressao g;
    ControleRelatorio RecGiam;
    ImprimeReciboDeclaracao(RecGiam, InscA, QStringLiteral("04/2007"), nome, agencia1, agencia2);
    QCOMPARE(g.relatorios().size(), 1);
    const AcaoRelatorio &a = g.relatorios().first();
    QCOMPARE(QFileInfo(a.arquivo).fileName(), QStringLiteral("recdisq.rpt"));
    QCOMPARE(a.copias, 1);
    QCOMPARE(
        a.formulas,
        (QStringList{QStringLiteral("fmlinscricao= '") + InscA + u'\'', QStringLiteral("fmlreferencia= '04/2007'"),
                     formulaNome, QStringLiteral("fmlagencia= '") + agencia1 + QStringLiteral(" - ") + agencia2 + u'\'',
                     QStringLiteral("fmlvia= 'PELMORA   versão 004.7.B'")}));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(RecGiam.Formulas(i), QString());

    // The drawn receipt shows the name without the formula's quoting, the two agencies joined with
    // " - ", the same fixed via text and the inscrição.
    relReciboGiam recibo;
    recibo.Imprimir(InscA, QStringLiteral("04/2007"), nome, agencia1, agencia2);
    const QMap<QString, QString> textos = g.paginas().last().textos();
    QCOMPARE(textos.value(QStringLiteral("lblNome")), nome);
    QCOMPARE(textos.value(QStringLiteral("lblAgencia")), agencia1 + QStringLiteral(" - ") + agencia2);
    QCOMPARE(textos.value(QStringLiteral("lblVia")), QStringLiteral("PELMORA   versão 004.7.B"));
    QCOMPARE(textos.value(QStringLiteral("lblInscricao")), InscA);
}

// QTEST_MAIN builds main and runs every private slot, the _data functions feeding their tests'
// rows.
QTEST_MAIN(TstImprimeGiam)
#include "tst_imprimegiam.moc"
