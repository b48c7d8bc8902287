// The keyboard through the declaration entry window: the order of the Tab key on its pages, and
// the access keys of the page captions.

#include "FixtureEntrada.h"
#include "JanelasDeTeste.h"
#include "PercursoTab.h"

#include <algorithm>
#include <memory>

class TstOrdemTeclado : public QObject {
    Q_OBJECT

    std::unique_ptr<AreaMdiDeTeste> m_area;
    // Created anew by each abreNaPagina call and released by cleanup(), which QtTest runs after
    // every data row, so each row works on a fresh environment while m_area lasts for the whole
    // run.
    std::unique_ptr<Ambiente> m_ambiente;

    // The declaration of May 2010 open on the page.
    frmDeclaracao *abreNaPagina(int pagina)
    {
        m_ambiente = std::make_unique<Ambiente>();
        InsereContribuinte();
        // The same month is given two ways: "201005" (year then month) to create the declaration
        // and "05/2010" (month/year) to open it.
        CriaDeclaracao(Insc, QStringLiteral("201005"));
        frmDeclaracao &j = AbreDeclaracao(QStringLiteral("05/2010"));
        // The page is selected before the window is handed back, so every test starts its keys
        // from that page.
        paginas(&j)->setTab(pagina);
        return &j;
    }
    // Looks the page strip up by its object name; "mpgPaginas" is also the first stop of every Tab
    // cycle checked in paginas().
    static ControleAbas *paginas(frmDeclaracao *j) { return Filho<ControleAbas>(j, QStringLiteral("mpgPaginas")); }

private slots:
    void initTestCase() { m_area = std::make_unique<AreaMdiDeTeste>(); }
    void cleanup() { m_ambiente.reset(); }
    void cleanupTestCase() { m_area.reset(); }

    void paginas_data();
    void paginas();
    void teclasDeAcesso_data();
    void teclasDeAcesso();
    void trocaPagina_data();
    void trocaPagina();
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
    // Indexed in step with quadros: both hold six entries, A.1 to B.3.
    const char *grades[] = {"grdEntEst", "grdEntOut", "grdEntExt", "grdSaiEst", "grdSaiOut", "grdSaiExt"};
    // The combo, the five values from left to right, remove before add, then the grid.
    for (const auto &q : quadros) {
        QStringList ordem;
        // Each name takes the page suffix, e.g. "cmbOperacao" + "A1" gives "cmbOperacaoA1".
        for (const char *controle : {"cmbOperacao", "txtVlrContabil", "txtBaseCalculo", "txtCreditoIcms", "txtIsentas",
                                     "txtOutras", "cmdRemove", "cmdAdiciona"})
            ordem << QLatin1String(controle) + QLatin1String(q.sufixo);
        // The pointer difference is the index of q in quadros: for B.1, index 3, this picks
        // "grdSaiEst".
        ordem << QLatin1String(grades[&q - quadros]);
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
    // Page D holds only its grid in the round.
    QTest::newRow("D") << int(frmDeclaracao::AbaD) << QStringList{"grdRecAnt"};
    QTest::newRow("E") << int(frmDeclaracao::AbaE)
                       << QStringList{"cmbReceitaE",  "txt_NuDocumento", "txt_NuParcela", "txt_VlrDocumento",
                                      "cmdRemoveE", "cmdAdicionaE",    "grdGarantido"};
}

// The whole round of Tab from the strip: into the page shown, through its enabled controls, on
// to the rectifying option and the close button, and back to the strip; Shift+Tab the other way.
// Walking without typing asks nothing (the guide's document holds its 14 digits).
void TstOrdemTeclado::paginas()
{
    QFETCH(int, pagina);
    QFETCH(QStringList, ordem);

    frmDeclaracao *j = abreNaPagina(pagina);
    // Set on every row, whichever page is shown, because walking must not stop on the guide's
    // document field.
    Filho<CaixaTexto>(j, QStringLiteral("txt_NuDocumento"))->setText(QStringLiteral("12345678901234"));
    // The page's expected controls, as AlcancaveisPorTab gives them from ordem, sit between the
    // strip and the two controls that end every page's round.
    const QStringList esperada = QStringList{"mpgPaginas"} + AlcancaveisPorTab(j, ordem) +
                                 QStringList{"optRetNao", "cmd_Fechar"};
    QCOMPARE(CicloTab(j, QStringLiteral("mpgPaginas")), esperada);
    // The backward cycle leaves the strip at the front and reverses the rest, e.g. {strip,
    // grdRecAnt, optRetNao, cmd_Fechar} becomes {strip, cmd_Fechar, optRetNao, grdRecAnt}.
    QStringList paraTras = esperada.mid(1);
    std::reverse(paraTras.begin(), paraTras.end());
    QCOMPARE(CicloTab(j, QStringLiteral("mpgPaginas"), true), QStringList{"mpgPaginas"} + paraTras);
}

void TstOrdemTeclado::trocaPagina_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<bool>("paraTras");
    QTest::addColumn<int>("nova");

    // From apuração (C) forward goes to D and backward to B.3, so both neighbours of one page are
    // covered.
    QTest::newRow("Ctrl+Tab from a box") << int(frmDeclaracao::AbaC) << "txtDebiEsto" << false << int(frmDeclaracao::AbaD);
    QTest::newRow("Ctrl+Shift+Tab from a box") << int(frmDeclaracao::AbaC) << "txtDebiEsto" << true
                                               << int(frmDeclaracao::AbaB3);
    // The grid rows show that the page still changes while the focus is inside a grid.
    QTest::newRow("Ctrl+Tab from a grid") << int(frmDeclaracao::AbaD) << "grdRecAnt" << false << int(frmDeclaracao::AbaE);
    QTest::newRow("Ctrl+Shift+Tab from a grid") << int(frmDeclaracao::AbaD) << "grdRecAnt" << true
                                                << int(frmDeclaracao::AbaC);
    QTest::newRow("Ctrl+Tab from the strip") << int(frmDeclaracao::AbaA1) << "mpgPaginas" << false
                                             << int(frmDeclaracao::AbaA2);
}

// Ctrl+Tab and Ctrl+Shift+Tab bring the next and the previous page from anywhere in the window.
void TstOrdemTeclado::trocaPagina()
{
    QFETCH(int, pagina);
    QFETCH(QString, controle);
    QFETCH(bool, paraTras);
    QFETCH(int, nova);

    frmDeclaracao *j = abreNaPagina(pagina);
    // The key goes to whichever widget has focus, so this first confirms that a one-step walk to
    // controle leaves focus there.
    QCOMPARE(PercorreTab(j, controle, 1), QStringList{controle});
    // Backward uses Key_Backtab with both Ctrl and Shift held; forward uses Key_Tab with Ctrl
    // only.
    QTest::keyClick(QApplication::focusWidget(), paraTras ? Qt::Key_Backtab : Qt::Key_Tab,
                    paraTras ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    // QTRY_COMPARE keeps polling until the page index matches or the timeout passes, so a page
    // switch handled later through the event loop still counts.
    QTRY_COMPARE(paginas(j)->Tab(), nova);
}

void TstOrdemTeclado::teclasDeAcesso_data()
{
    // A char column, because Qt's key codes for A to Z equal the uppercase ASCII letters, which
    // lets Qt::Key(letra) build the key.
    QTest::addColumn<char>("letra");
    QTest::addColumn<int>("pagina");

    // Each row name is the page caption with & before its access letter; the letter column holds
    // that letter in uppercase.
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

    // The start page E has no row of its own, so every row asks for a real page change.
    frmDeclaracao *j = abreNaPagina(frmDeclaracao::AbaE);
    // Focus starts on the close button, outside any page, before Alt and the letter are sent.
    QCOMPARE(PercorreTab(j, QStringLiteral("cmd_Fechar"), 1), QStringList{"cmd_Fechar"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(letra), Qt::AltModifier);
    QTRY_COMPARE(paginas(j)->Tab(), pagina);
}

// QTEST_MAIN builds a QApplication, which the widgets and key events here need.
QTEST_MAIN(TstOrdemTeclado)
#include "tst_ordemteclado.moc"
