// The keyboard through the declaration entry window: the order of the Tab key on its pages, and
// the access keys of the page captions.

#include "FixtureEntrada.h"
#include "JanelasDeTeste.h"
#include "PercursoTab.h"

#include <memory>

class TstOrdemTeclado : public QObject {
    Q_OBJECT

    std::unique_ptr<AreaMdiDeTeste> m_area;

private slots:
    void initTestCase() { m_area = std::make_unique<AreaMdiDeTeste>(); }
    void cleanupTestCase() { m_area.reset(); }

    void paginas_data();
    void paginas();
    void teclasDeAcesso_data();
    void teclasDeAcesso();
};

void TstOrdemTeclado::paginas_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QStringList>("ordem");

    const struct {
        const char *nome;
        frmDeclaracao::Aba pagina;
        const char *sufixo;
    } quadros[] = {
        {"A.1", frmDeclaracao::AbaA1, "A1"}, {"A.2", frmDeclaracao::AbaA2, "A2"}, {"A.3", frmDeclaracao::AbaA3, "A3"},
        {"B.1", frmDeclaracao::AbaB1, "B1"}, {"B.2", frmDeclaracao::AbaB2, "B2"}, {"B.3", frmDeclaracao::AbaB3, "B3"},
    };
    // The combo, the five values from left to right, then remove before add.
    for (const auto &q : quadros) {
        QStringList ordem;
        for (const char *controle : {"cmbOperacao", "txtVlrContabil", "txtBaseCalculo", "txtCreditoIcms", "txtIsentas",
                                     "txtOutras", "cmdRemove", "cmdAdiciona"})
            ordem << QLatin1String(controle) + QLatin1String(q.sufixo);
        QTest::newRow(q.nome) << int(q.pagina) << ordem;
    }
    // The credit carried over by hand comes after everything else on the page.
    QTest::newRow("apuração") << int(frmDeclaracao::AbaC)
                              << QStringList{"txtCredPeri",
                                             "txtCredOutr",
                                             "txtDebiEsto",
                                             "txtCredAnte",
                                             "txtCredTota",
                                             "txtDebiPeri",
                                             "txtDebiOutr",
                                             "txtCredEsto",
                                             "txtDebiTota",
                                             "txtSaldCred",
                                             "txtSaldDeve",
                                             "txtDeducoes",
                                             "txtInceFisc",
                                             "txtICMS",
                                             "cboReceita",
                                             "mskDtInventarioInicial",
                                             "mskDtInventarioFinal",
                                             "txtTributadoInicial",
                                             "txtNaoTributadoInicial",
                                             "txtTributadoFinal",
                                             "txtNaoTributadoFinal",
                                             "txtCredFiscal"};
}

// Walking the page without typing asks nothing.
void TstOrdemTeclado::paginas()
{
    QFETCH(int, pagina);
    QFETCH(QStringList, ordem);

    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("201005"));
    frmDeclaracao &j = AbreDeclaracao(QStringLiteral("05/2010"));
    Filho<ControleAbas>(&j, QStringLiteral("mpgPaginas"))->setTab(pagina);
    const QStringList esperada = AlcancaveisPorTab(&j, ordem);
    QVERIFY(!esperada.isEmpty());
    QCOMPARE(PercorreTab(&j, esperada.first(), esperada.size()), esperada);
}

void TstOrdemTeclado::teclasDeAcesso_data()
{
    QTest::addColumn<char>("letra");
    QTest::addColumn<int>("pagina");

    QTest::newRow("A.1 - &Entradas do estado") << 'E' << int(frmDeclaracao::AbaA1);
    QTest::newRow("A.2 - E&ntradas de outro estado") << 'N' << int(frmDeclaracao::AbaA2);
    QTest::newRow("A.3 - En&tradas do exterior") << 'T' << int(frmDeclaracao::AbaA3);
    QTest::newRow("B.1 - &Saídas para o estado") << 'S' << int(frmDeclaracao::AbaB1);
    QTest::newRow("B.2 - Saídas para &outro estado") << 'O' << int(frmDeclaracao::AbaB2);
    QTest::newRow("B.3 - Saí&das para o exterior") << 'D' << int(frmDeclaracao::AbaB3);
    QTest::newRow("C - &Apuração") << 'A' << int(frmDeclaracao::AbaC);
    QTest::newRow("D - &Informações Complementares") << 'I' << int(frmDeclaracao::AbaD);
}

// Alt and the underlined letter of a page's caption, from the last page, bring that page.
void TstOrdemTeclado::teclasDeAcesso()
{
    QFETCH(char, letra);
    QFETCH(int, pagina);

    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("201005"));
    frmDeclaracao &j = AbreDeclaracao(QStringLiteral("05/2010"));
    auto *paginas = Filho<ControleAbas>(&j, QStringLiteral("mpgPaginas"));
    paginas->setTab(frmDeclaracao::AbaE);
    QCOMPARE(PercorreTab(&j, QStringLiteral("cmd_Fechar"), 1), QStringList{"cmd_Fechar"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(letra), Qt::AltModifier);
    QTRY_COMPARE(paginas->Tab(), pagina);
}

QTEST_MAIN(TstOrdemTeclado)
#include "tst_ordemteclado.moc"
