// The declaration entry window driven as a user would, on fixture declarations: the lines of
// quadros A and B, the value grids, the frame's loading, tab changes and closing.

#include "CamposEntradaDeclaracao.h"
#include "EsquemaCfop.h"
#include "FixtureEntrada.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QMdiArea>
#include <QScreen>

namespace {

// The codes of a combo's items, cut from each "code - description" text by CodigoDoItem.
QStringList Codigos(const CaixaCombinacao *combo)
{
    QStringList codigos;
    for (const QString &item : Itens(combo))
        codigos << CodigoDoItem(item);
    return codigos;
}

// The suffix of each quadro's controls, by tab index.
const QStringList Sufixos{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                          QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")};
// The five value boxes of a line, in stored-column order; each name gets a quadro suffix, e.g.
// "txtVlrContabilA1".
const QStringList Caixas{QStringLiteral("txtVlrContabil"), QStringLiteral("txtBaseCalculo"),
                         QStringLiteral("txtCreditoIcms"), QStringLiteral("txtIsentas"), QStringLiteral("txtOutras")};

} // namespace

// Each test opens a fixture declaration in its own data file, works the window's controls and
// checks the screen against the stored lines and Declar.
class TstFrmDeclaracao : public QObject {
    Q_OBJECT

    QMdiArea *m_area = nullptr;

    static frmDeclaracao &abre(const QString &mesAno) { return AbreDeclaracao(mesAno); }
    // Sets the operation text and then only as many boxes as there are values, in order. Unlike a
    // user, setText skips the focus events, so the boxes are neither formatted nor totalled.
    static void digita(frmDeclaracao &j, int quadro, const QString &combo, const QStringList &valores)
    {
        Filho<CaixaCombinacao>(&j, QStringLiteral("cmbOperacao") + Sufixos.at(quadro))->setEditText(combo);
        for (int i = 0; i < valores.size(); ++i)
            Filho<QLineEdit>(&j, Caixas.at(i) + Sufixos.at(quadro))->setText(valores.at(i));
    }
    // The five box texts of a quadro, in Caixas order.
    static QStringList caixasDe(frmDeclaracao &j, int quadro)
    {
        QStringList textos;
        for (const QString &c : Caixas)
            textos << Filho<QLineEdit>(&j, c + Sufixos.at(quadro))->text();
        return textos;
    }
    static GradeTabela *grade(frmDeclaracao &j, const char *nome)
    {
        return Filho<GradeTabela>(&j, QString::fromLatin1(nome));
    }

private slots:
    // One shown MDI area for the whole run, into which RegistroJanelas places the windows it
    // opens.
    void initTestCase()
    {
        m_area = new QMdiArea;
        m_area->resize(1100, 760);
        m_area->show();
        RegistroJanelas::DefineAreaMdi(m_area);
    }
    void cleanupTestCase() { delete m_area; }
    // Runs after every test function: unloads any windows left open, deletes them at once, and
    // resets the window's hooks so a hook set by one test cannot reach the next.
    void cleanup()
    {
        for (QWidget *w : RegistroJanelas::Todas())
            RegistroJanelas::Descarrega(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // fecharMostraLista installs a hook here.
        frmDeclaracao::acoes() = {};
    }

    void adicionaLinha_data();
    void adicionaLinha();
    void duplicadaMantemValoresDigitados();
    void removeLinha();
    void zeraTodasAsCaixas();
    void combosPorAno();
    void listaCfopInteira();
    void bloqueiosDoRegime_data();
    void bloqueiosDoRegime();
    void quadroEPorReferencia();
    void retificadora();
    void regrasDaGrade_data();
    void regrasDaGrade();
    void celulaDigitadaEFechar();
    void cfopQuadroDFechar();
    void somasDoQuadroD();
    void mesInexistenteNaoAbre();
    void fecharMostraLista();
    void camposComoAJanelaMostra();
    void linhasFixasComoAJanelaMostra();
};

// Each quadro's CFOP list opens wide enough for its longest description, up to the screen's
// width; a description still too long is cut at its end, never in the middle, and shows whole
// in its tooltip.
void TstFrmDeclaracao::listaCfopInteira()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("201005"));
    auto &j = abre(QStringLiteral("05/2010"));
    auto *paginas = Filho<ControleAbas>(&j, QStringLiteral("mpgPaginas"));
    // Tabs 0 to 5 are the quadros in Sufixos order.
    for (int q = 0; q < 6; ++q) {
        paginas->setTab(q);
        auto *combo = Filho<CaixaCombinacao>(&j, QStringLiteral("cmbOperacao") + Sufixos.at(q));
        QAbstractItemView *lista = combo->view();
        // The widest item is measured with the list's own font, the width the popup has to fit.
        int maior = 0;
        int larguraMaior = 0;
        for (int i = 0; i < combo->count(); ++i) {
            const int largura = lista->fontMetrics().horizontalAdvance(combo->itemText(i));
            if (largura > larguraMaior) {
                larguraMaior = largura;
                maior = i;
            }
        }
        // The popup opens through the event loop, hence QTRY.
        combo->showPopup();
        QTRY_VERIFY(lista->isVisible());
        const int tela = combo->screen()->availableGeometry().width();
        const QRect item = lista->visualRect(lista->model()->index(maior, 0));
        // The widest item must be drawn at its full width, or at the screen width less 60 when it
        // is wider than that; the failure message names the item and both widths.
        QVERIFY2(item.width() >= qMin(larguraMaior, tela - 60),
                 qPrintable(combo->itemText(maior) + QStringLiteral(": ") + QString::number(item.width()) +
                            QStringLiteral(" < ") + QString::number(larguraMaior)));
        // The popup window never grows past the screen.
        QVERIFY(lista->window()->width() <= tela);
        QCOMPARE(lista->textElideMode(), Qt::ElideRight);
        // When the widest item still does not fit the viewport, its full text must be in its
        // tooltip.
        if (lista->sizeHintForIndex(lista->model()->index(maior, 0)).width() > lista->viewport()->width())
            QCOMPARE(combo->itemData(maior, Qt::ToolTipRole).toString(), combo->itemText(maior));
        combo->hidePopup();
    }
}

// clang-format off
void TstFrmDeclaracao::adicionaLinha_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<int>("quadro");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("grava");

    // texto is what is typed into the quadro's combo, codigo is the line expected to be stored,
    // and grava says whether the line is accepted.
    QTest::newRow("item of A.1") << "200403" << 0 << "1102 - Compra para comercialização" << "1102" << true;
    QTest::newRow("item of B.3") << "200403" << 5 << "7102 - Venda de mercadoria adquirida ou recebida de terceiros"
                                 << "7102" << true;
    QTest::newRow("typed code of the list") << "200403" << 3 << "5102" << "5102" << true;
    // 5102 is a B.1 code (see the row above), so typing it in A.1 is refused.
    QTest::newRow("typed code of another quadro") << "200403" << 0 << "5102" << "5102" << false;
    QTest::newRow("typed code not in Operacao") << "200403" << 0 << "1999" << "1999" << false;
    // Fixed line codes are never offered in a quadro list, as combosPorAno also checks.
    QTest::newRow("fixed exit line in B.1") << "200403" << 3 << "9991" << "9991" << false;
    // 1111 is listed only from 2003, so the same code is refused in 2002 and accepted in 2003.
    QTest::newRow("old-only code in 2002") << "200212" << 0 << "1111" << "1111" << false;
    QTest::newRow("same code in 2003") << "200301" << 0 << "1111" << "1111" << true;
    QTest::newRow("three-digit code in 2002") << "200212" << 3 << "599 - Outras saídas e prestações de serviços"
                                              << "599" << true;
}
// clang-format on

void TstFrmDeclaracao::adicionaLinha()
{
    QFETCH(QString, referencia);
    QFETCH(int, quadro);
    QFETCH(QString, texto);
    QFETCH(QString, codigo);
    QFETCH(bool, grava);
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, referencia);
    // The reference "200403" becomes the "03/2004" that AbreDeclaracao takes.
    auto &j = abre(referencia.mid(4) + u'/' + referencia.left(4));
    // A window that has just opened counts as unchanged, so the check below sees only the add.
    QVERIFY(!j.Alterado());
    digita(j, quadro, texto,
           {QStringLiteral("1.234,56"), QStringLiteral("1.000,00"), QStringLiteral("170,00"), QStringLiteral("234,56"),
            QStringLiteral("0,00")});
    {
        RoteiroMsgBox roteiro;
        // Every refused row shows the same message under "Atenção".
        if (!grava)
            roteiro.espera(MsgForaDaLista, QStringLiteral("Atenção"));
        Filho<QPushButton>(&j, QStringLiteral("cmdAdiciona") + Sufixos.at(quadro))->click();
    }
    const auto linhas = LinhasDe(Insc, referencia);
    QCOMPARE(j.Alterado(), grava);
    // The grids in quadro order, matching Sufixos.
    GradeTabela *g = Filho<GradeTabela>(&j, QStringList{QStringLiteral("grdEntEst"), QStringLiteral("grdEntOut"),
                                                        QStringLiteral("grdEntExt"), QStringLiteral("grdSaiEst"),
                                                        QStringLiteral("grdSaiOut"), QStringLiteral("grdSaiExt")}
                                                .at(quadro));
    if (grava) {
        // The stored values are exactly the five typed. The boxes are cleared, and grid columns 3
        // and 5 show the first and third values.
        QCOMPARE(linhas.at(codigo), (ValoresLinha{1234.56, 1000, 170, 234.56, 0}));
        QCOMPARE(caixasDe(j, quadro), QStringList(5, QStringLiteral("0,00")));
        const int r = LinhaDe(g, codigo);
        QVERIFY(r >= 0);
        QCOMPARE(g->CellText(r, 3), QStringLiteral("1.234,56"));
        QCOMPARE(g->CellText(r, 5), QStringLiteral("170,00"));
    } else {
        // Nothing written: a fixed line of that code keeps its zeros.
        QVERIFY(linhas.count(codigo) == 0 || linhas.at(codigo) == ValoresLinha{});
        // A refused line leaves its typed values in the boxes and gets no grid row.
        QCOMPARE(caixasDe(j, quadro).first(), QStringLiteral("1.234,56"));
        QCOMPARE(LinhaDe(g, codigo), -1);
    }
}

void TstFrmDeclaracao::duplicadaMantemValoresDigitados()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200403"));
    // The line already exists, so adding 1102 again is a duplicate.
    InsereLinha(Insc, QStringLiteral("200403"), QStringLiteral("1102"), {10, 10, 1, 0, 0});
    auto &j = abre(QStringLiteral("03/2004"));
    digita(j, 0, QStringLiteral("1102 - Compra para comercialização"),
           {QStringLiteral("99,00"), QStringLiteral("99,00")});
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(MsgJaIncluida, QStringLiteral("Atenção!"));
        Filho<QPushButton>(&j, QStringLiteral("cmdAdicionaA1"))->click();
    }
    // The stored line keeps its values, the boxes keep what was typed, and the window is still
    // unchanged.
    QCOMPARE(LinhasDe(Insc, QStringLiteral("200403")).at(QStringLiteral("1102")), (ValoresLinha{10, 10, 1, 0, 0}));
    QCOMPARE(caixasDe(j, 0).mid(0, 2), (QStringList{QStringLiteral("99,00"), QStringLiteral("99,00")}));
    QVERIFY(!j.Alterado());
}

void TstFrmDeclaracao::removeLinha()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200403"));
    InsereLinha(Insc, QStringLiteral("200403"), QStringLiteral("1102"), {10, 10, 1, 0, 0});
    InsereLinha(Insc, QStringLiteral("200403"), QStringLiteral("1101"), {5, 5, 1, 0, 0});
    auto &j = abre(QStringLiteral("03/2004"));
    GradeTabela *g = grade(j, "grdEntEst");
    // No current row: nothing happens.
    Filho<QPushButton>(&j, QStringLiteral("cmdRemoveA1"))->click();
    // count on the std::map returns size_t, hence 1u.
    QCOMPARE(LinhasDe(Insc, QStringLiteral("200403")).count(QStringLiteral("1102")), 1u);
    // Set so the removal can be seen to clear it.
    Executa(QStringLiteral("UPDATE Declar SET In_Gerado = 1"));
    // Any column of the row will do; only the current row matters for removal.
    g->setCurrentIndex(g->model()->index(LinhaDe(g, QStringLiteral("1102")), 3));
    Filho<QPushButton>(&j, QStringLiteral("cmdRemoveA1"))->click();
    QCOMPARE(LinhasDe(Insc, QStringLiteral("200403")).count(QStringLiteral("1102")), 0u);
    QCOMPARE(LinhasDe(Insc, QStringLiteral("200403")).count(QStringLiteral("1101")), 1u);
    QCOMPARE(LinhaDe(g, QStringLiteral("1102")), -1);
    QCOMPARE(CampoDeclar(QStringLiteral("200403"), QStringLiteral("In_Gerado")), QStringLiteral("0"));
    QVERIFY(j.Alterado());
}

// Adding a line in one quadro clears the value boxes of all six quadros, not page C's boxes.
void TstFrmDeclaracao::zeraTodasAsCaixas()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200403"));
    auto &j = abre(QStringLiteral("03/2004"));
    // Values typed in B.2 with no operation; the add in A.1 must still clear them.
    digita(j, 4, QString(), {QStringLiteral("7,00"), QStringLiteral("8,00")});
    Filho<QLineEdit>(&j, QStringLiteral("txtDebiEsto"))->setText(QStringLiteral("3,00"));
    digita(j, 0, QStringLiteral("1102"), {QStringLiteral("1,00")});
    Filho<QPushButton>(&j, QStringLiteral("cmdAdicionaA1"))->click();
    for (int q = 0; q < 6; ++q)
        QCOMPARE(caixasDe(j, q), QStringList(5, QStringLiteral("0,00")));
    QCOMPARE(Filho<QLineEdit>(&j, QStringLiteral("txtDebiEsto"))->text(), QStringLiteral("3,00"));
    digita(j, 2, QString(), {QStringLiteral("5,00")});
    // Zera_TextBox called directly clears quadro A.3's boxes as well.
    j.Zera_TextBox();
    QCOMPARE(caixasDe(j, 2), QStringList(5, QStringLiteral("0,00")));
}

void TstFrmDeclaracao::combosPorAno()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200212"));
    CriaDeclaracao(Insc, QStringLiteral("200301"));
    // The 232 codes that must not appear in any 2002 list.
    const QStringList &excluidos = CfopsIncorretosAte2002();
    QCOMPARE(excluidos.size(), 232);
    // Fixed line codes, which never appear in any list.
    const QStringList fixas{QStringLiteral("9991"), QStringLiteral("9992"), QStringLiteral("9995"),
                            QStringLiteral("9998")};
    // 12/2002 and 01/2003 lie on either side of the change of lists.
    for (const char *mes : {"12/2002", "01/2003"}) {
        auto &j = abre(QString::fromLatin1(mes));
        const bool antigo = QString::fromLatin1(mes).endsWith(QLatin1String("2002"));
        QStringList todos;
        for (int q = 0; q < 6; ++q) {
            const QStringList codigos =
                Codigos(Filho<CaixaCombinacao>(&j, QStringLiteral("cmbOperacao") + Sufixos.at(q)));
            QVERIFY(!codigos.isEmpty());
            for (const QString &c : codigos)
                QVERIFY2(!(antigo && excluidos.contains(c)), qPrintable(c));
            for (const QString &f : fixas)
                QVERIFY(!codigos.contains(f));
            todos += codigos;
        }
        // 1111 and 6932 exist only in the later lists, while 1102 is in both.
        QCOMPARE(todos.contains(QStringLiteral("1111")), !antigo);
        QCOMPARE(todos.contains(QStringLiteral("6932")), !antigo);
        QVERIFY(todos.contains(QStringLiteral("1102")));
        // The guides' receita list is empty in 2002 and has five items in 2003, starting with
        // 1658.
        const QStringList receitas = Itens(Filho<CaixaCombinacao>(&j, QStringLiteral("cmbReceitaE")));
        QCOMPARE(receitas.size(), antigo ? 0 : 5);
        if (!antigo)
            QCOMPARE(receitas.first(), QStringLiteral("1658 - ICMS - Antecipação Tributária - Entradas"));
        // Unloaded before the loop opens the other month.
        RegistroJanelas::Descarrega(&j);
    }
}

// clang-format off
void TstFrmDeclaracao::bloqueiosDoRegime_data()
{
    QTest::addColumn<QString>("regime");
    QTest::addColumn<QString>("mesAno");
    QTest::addColumn<bool>("mesAnterior");
    QTest::addColumn<bool>("bloqueiaColunas");
    QTest::addColumn<bool>("saldoEditavel");

    // Regimes 008 and 010 lock some value columns and boxes, while 001 leaves them open; the saldo
    // box can be edited only under 001 with no previous month.
    QTest::newRow("008 first month") << "008" << "03/2004" << false << true << false;
    QTest::newRow("010 with previous") << "010" << "03/2004" << true << true << false;
    QTest::newRow("001 first month") << "001" << "03/2004" << false << false << true;
    QTest::newRow("001 with previous") << "001" << "03/2004" << true << false << false;
    // For January the previous declaration is December of the year before.
    QTest::newRow("001 January after December") << "001" << "01/2004" << true << false << false;
}
// clang-format on

void TstFrmDeclaracao::bloqueiosDoRegime()
{
    QFETCH(QString, regime);
    QFETCH(QString, mesAno);
    QFETCH(bool, mesAnterior);
    QFETCH(bool, bloqueiaColunas);
    QFETCH(bool, saldoEditavel);
    Ambiente ambiente;
    InsereContribuinte(regime);
    // "03/2004" gives "200403".
    const QString ref = mesAno.right(4) + mesAno.left(2);
    CriaDeclaracao(Insc, ref);
    // Previous month: "01/2004" gives "200312", and any other month gives month 02 of the same
    // year, e.g. "200402".
    if (mesAnterior)
        CriaDeclaracao(Insc, ref.endsWith(QLatin1String("01")) ? QString::number(ref.left(4).toInt() - 1) + "12"
                                                               : ref.left(4) + "02");
    // One entry line and one exit line, so row 0 of each grid exists.
    InsereLinha(Insc, ref, QStringLiteral("1102"));
    InsereLinha(Insc, ref, QStringLiteral("5102"));
    auto &j = abre(mesAno);
    // Reads the model's editable flag on row 0 of the given grid column.
    auto editavel = [](GradeTabela *g, int coluna) {
        return bool(g->model()->flags(g->model()->index(0, coluna)) & Qt::ItemIsEditable);
    };
    GradeTabela *entradas = grade(j, "grdEntEst");
    GradeTabela *saidas = grade(j, "grdSaiEst");
    // The entry grid's columns 4 and 5 and the exit grid's column 6 lock with the regime; entry 3
    // and exit 4 never lock, and entry column 1 is never editable.
    QCOMPARE(editavel(entradas, 4), !bloqueiaColunas);
    QCOMPARE(editavel(entradas, 5), !bloqueiaColunas);
    QVERIFY(editavel(entradas, 3));
    QCOMPARE(editavel(saidas, 6), !bloqueiaColunas);
    QVERIFY(editavel(saidas, 4));
    QVERIFY(!editavel(entradas, 1));
    // The same columns are locked through the boxes of the other quadros, while A.1's isentas box
    // stays enabled.
    QCOMPARE(Filho<QLineEdit>(&j, QStringLiteral("txtBaseCalculoA2"))->isEnabled(), !bloqueiaColunas);
    QCOMPARE(Filho<QLineEdit>(&j, QStringLiteral("txtCreditoIcmsA3"))->isEnabled(), !bloqueiaColunas);
    QCOMPARE(Filho<QLineEdit>(&j, QStringLiteral("txtIsentasB2"))->isEnabled(), !bloqueiaColunas);
    QVERIFY(Filho<QLineEdit>(&j, QStringLiteral("txtIsentasA1"))->isEnabled());
    auto *saldo = Filho<QLineEdit>(&j, QStringLiteral("txtCredAnte"));
    QCOMPARE(saldo->isEnabled(), saldoEditavel);
    // A locked saldo box is painted cyan, (0, 255, 255), exactly when it cannot be edited.
    QCOMPARE(saldo->palette().color(QPalette::Base) == QColor(0, 255, 255), !saldoEditavel);
}

void TstFrmDeclaracao::quadroEPorReferencia()
{
    Ambiente ambiente;
    InsereContribuinte(QStringLiteral("008"));
    CriaDeclaracao(Insc, QStringLiteral("200408"));
    CriaDeclaracao(Insc, QStringLiteral("200409"));
    // Under regime 008 the guides frame is disabled for 08/2004 and enabled from 09/2004.
    for (const auto &[mes, habilitado] : {std::pair{"08/2004", false}, {"09/2004", true}}) {
        auto &j = abre(QString::fromLatin1(mes));
        QCOMPARE(Filho<QWidget>(&j, QStringLiteral("fr_Garantido"))->isEnabled(), habilitado);
        RegistroJanelas::Descarrega(&j);
    }
}

void TstFrmDeclaracao::retificadora()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200403"));
    Executa(QStringLiteral("UPDATE Declar SET In_Gerado = 1"));
    {
        auto &j = abre(QStringLiteral("03/2004"));
        QVERIFY(Filho<BotaoOpcao>(&j, QStringLiteral("optRetNao"))->Value());
        // Opening totals the declaration, which clears the generated mark.
        QCOMPARE(CampoDeclar(QStringLiteral("200403"), QStringLiteral("In_Gerado")), QStringLiteral("0"));
        // Set again after opening so the option click can be seen to leave it alone.
        Executa(QStringLiteral("UPDATE Declar SET In_Gerado = 1"));
        Filho<BotaoOpcao>(&j, QStringLiteral("optRetSim"))->click();
        // Clicking the option writes In_Retificadora at once, keeps the generated mark and does
        // not mark the window as changed.
        QCOMPARE(CampoDeclar(QStringLiteral("200403"), QStringLiteral("In_Retificadora")), QStringLiteral("S"));
        QCOMPARE(CampoDeclar(QStringLiteral("200403"), QStringLiteral("In_Gerado")), QStringLiteral("1"));
        QVERIFY(!j.Alterado());
        RegistroJanelas::Descarrega(&j);
    }
    // Reopened, the window shows the stored choice; clicking Não writes "N" back.
    auto &j = abre(QStringLiteral("03/2004"));
    QVERIFY(Filho<BotaoOpcao>(&j, QStringLiteral("optRetSim"))->Value());
    Filho<BotaoOpcao>(&j, QStringLiteral("optRetNao"))->click();
    QCOMPARE(CampoDeclar(QStringLiteral("200403"), QStringLiteral("In_Retificadora")), QStringLiteral("N"));
}

// clang-format off
void TstFrmDeclaracao::regrasDaGrade_data()
{
    // quadroD picks grid grdRecAnt (else grdEntEst), linha is the row's code, coluna the grid
    // column, mensagens the boxes expected, and gravado the stored value after the row is written.
    QTest::addColumn<bool>("quadroD");
    QTest::addColumn<QString>("linha");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<double>("gravado");

    const QString invalido = QStringLiteral("Valor informado inválido!\nInforme somente valores numéricos.");
    const QString restrita = QStringLiteral("Não é permitido informar valores nesta coluna !");
    // Grid column c is stored column c − 2, so "1234,5" in column 3 gives Valor column 1 = 1234.5.
    QTest::newRow("number") << false << "1102" << 3 << "1234,5" << QStringList{} << 1234.5;
    // Refused keys show the message, and what is left of the text is stored, e.g. "12a" stores 12
    // and "1,234" stores 1.23.
    QTest::newRow("letter") << false << "1102" << 4 << "12a" << QStringList{invalido} << 12.0;
    QTest::newRow("negative") << false << "1102" << 3 << "-5" << QStringList{invalido} << 75.0;
    QTest::newRow("three decimals") << false << "1102" << 3 << "1,234" << QStringList{invalido} << 1.23;
    QTest::newRow("points") << false << "1102" << 5 << "1.000" << QStringList{invalido} << 1000.0;
    QTest::newRow("blank") << false << "1102" << 6 << "" << QStringList{} << 0.0;
    QTest::newRow("D open line, every column") << true << "T001" << 5 << "12,34" << QStringList{} << 12.34;
    // T004 accepts column 3 but refuses column 4, and T017 refuses column 6, each with the
    // restricted-column message.
    QTest::newRow("D restricted line, total") << true << "T004" << 3 << "20" << QStringList{} << 20.0;
    QTest::newRow("D restricted line, incentive") << true << "T004" << 4 << "5" << QStringList{restrita} << 0.0;
    QTest::newRow("D restricted line, receita") << true << "T017" << 6 << "1" << QStringList{restrita} << 0.0;
    // Column 6 takes digits only, so the comma is refused and "1,5" stores 15.
    QTest::newRow("D receita digits only") << true << "T002" << 6 << "1,5" << QStringList{invalido} << 15.0;
    QTest::newRow("D blank") << true << "T001" << 3 << "" << QStringList{} << 0.0;
}
// clang-format on

void TstFrmDeclaracao::regrasDaGrade()
{
    QFETCH(bool, quadroD);
    QFETCH(QString, linha);
    QFETCH(int, coluna);
    QFETCH(QString, digitado);
    QFETCH(QStringList, mensagens);
    QFETCH(double, gravado);
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200403"));
    // Two rows, so there is always another row to move to, which writes the edited one.
    InsereLinha(Insc, QStringLiteral("200403"), QStringLiteral("1101"), {1, 1, 1, 1, 1});
    InsereLinha(Insc, QStringLiteral("200403"), QStringLiteral("1102"), {7, 7, 7, 7, 7});
    // Quadro D rows T001 and T002 start at 7, so a refusal can be told apart from a value that was
    // never touched.
    Executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp1 = 7, Va_Camp2 = 7, Va_Camp3 = 7, Va_Camp4 = 7 "
                           "WHERE Co_Operacao IN ('T001', 'T002')"));
    auto &j = abre(QStringLiteral("03/2004"));
    j.findChild<ControleAbas *>(QStringLiteral("mpgPaginas"))
        ->setTab(quadroD ? frmDeclaracao::AbaD : frmDeclaracao::AbaA1);
    GradeTabela *g = grade(j, quadroD ? "grdRecAnt" : "grdEntEst");
    // The row is found by its code, because the grid's order is not fixed here.
    const int r = LinhaDe(g, linha);
    QVERIFY(r >= 0);
    {
        RoteiroMsgBox roteiro;
        // Every expected box carries the title "Atenção".
        for (const QString &m : mensagens)
            roteiro.espera(m, QStringLiteral("Atenção"));
        DigitaCelula(g, r, coluna, digitado);
        // The boxes come once the editor's keys have returned.
        QCoreApplication::processEvents();
        // Leaving the row writes it.
        g->setCurrentIndex(g->model()->index(r == 0 ? 1 : 0, 3));
        // Writing the row must succeed even after a refused key.
        QVERIFY(g->GravaLinha());
    }
    // Grid column to stored column: coluna − 2.
    QCOMPARE(Valor(QStringLiteral("200403"), linha, coluna - 2), gravado);
    // Even a blanked cell shows a formatted value, never empty text.
    QCOMPARE(g->CellText(r, coluna).isEmpty(), false);
}

void TstFrmDeclaracao::celulaDigitadaEFechar()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200403"));
    InsereLinha(Insc, QStringLiteral("200403"), QStringLiteral("1102"), {100, 100, 17, 0, 0});
    auto &j = abre(QStringLiteral("03/2004"));
    // Opening totals already: T021 column 3 holds the line credit of 17.
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("T021"), 3), 17.0);
    GradeTabela *g = grade(j, "grdEntEst");
    // Grid column 5 is stored column 3, the line's credit.
    DigitaCelula(g, LinhaDe(g, QStringLiteral("1102")), 5, QStringLiteral("25,5"));
    // Still in the cell's editor when the window closes.
    QVERIFY(g->viewport()->findChild<QLineEdit *>());
    // Closing with the editor still open must commit the cell before saving and totalling.
    Filho<QPushButton>(&j, QStringLiteral("cmd_Fechar"))->click();
    QVERIFY(!RegistroJanelas::EstaCarregada<frmDeclaracao>());
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("1102"), 3), 25.5);
    // The new credit reaches the totals: 17 becomes 25.5 in T021 and T029.
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("T021"), 3), 25.5);
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("T029"), 1), 25.5); // 8893
}

void TstFrmDeclaracao::cfopQuadroDFechar()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200403"));
    auto &j = abre(QStringLiteral("03/2004"));
    digita(j, 0, QStringLiteral("1102"),
           {QStringLiteral("1.000,00"), QStringLiteral("1.000,00"), QStringLiteral("170,00")});
    Filho<QPushButton>(&j, QStringLiteral("cmdAdicionaA1"))->click();
    auto *abas = j.findChild<ControleAbas *>(QStringLiteral("mpgPaginas"));
    abas->setTab(frmDeclaracao::AbaD);
    abas->setTab(frmDeclaracao::AbaB1);
    // The apuração alone ran on leaving D; the whole totalling is still owed.
    QVERIFY(j.Alterado());
    // Unloading runs the whole totalling, which carries the A.1 credit of 170 into the totals
    // below.
    RegistroJanelas::Descarrega(&j);
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("T027"), 3), 170.0); // 4663
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("T029"), 1), 170.0); // 8893
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("T029"), 5), 170.0); // 8931
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("T030"), 5), 170.0); // 8982
}

void TstFrmDeclaracao::somasDoQuadroD()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200403"));
    auto &j = abre(QStringLiteral("03/2004"));
    auto *abas = j.findChild<ControleAbas *>(QStringLiteral("mpgPaginas"));
    abas->setTab(frmDeclaracao::AbaD);
    GradeTabela *g = grade(j, "grdRecAnt");
    // Quadro D rows typed in grid column 3: T016 50, T004 20, T034 1,5.
    DigitaCelula(g, LinhaDe(g, QStringLiteral("T016")), 3, QStringLiteral("50"));
    DigitaCelula(g, LinhaDe(g, QStringLiteral("T004")), 3, QStringLiteral("20"));
    DigitaCelula(g, LinhaDe(g, QStringLiteral("T034")), 3, QStringLiteral("1,5"));
    // Leaving D runs the apuração, which page C shows.
    abas->setTab(frmDeclaracao::AbaC);
    QCOMPARE(Filho<QLineEdit>(&j, QStringLiteral("txtCredOutr"))->text(), QStringLiteral("50,00"));
    // The debits of D add up: 20 + 1,5 = 21,50.
    QCOMPARE(Filho<QLineEdit>(&j, QStringLiteral("txtDebiOutr"))->text(), QStringLiteral("21,50"));
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("T029"), 2), 50.0); // 8907
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("T030"), 2), 21.5); // 8958
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("T029"), 5), 50.0); // 8931
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("T031"), 1), 0.0);  // 8991
    // Credits 50 against debits 21.5 leave a saldo credor of 28.5 and no saldo devedor.
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("T030"), 5), 28.5); // 8982
    QCOMPARE(Filho<QLineEdit>(&j, QStringLiteral("txtSaldCred"))->text(), QStringLiteral("28,50"));
    // Only the apuração ran, and no line changed, so the window stays unchanged.
    QVERIFY(!j.Alterado());
}

void TstFrmDeclaracao::mesInexistenteNaoAbre()
{
    Ambiente ambiente;
    InsereContribuinte();
    // No declaration exists for this taxpayer, so opening 03/2004 has to fail.
    auto &j = RegistroJanelas::Janela<frmDeclaracao>();
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(QStringLiteral("Declaração não encontrada."), QStringLiteral("Atenção"));
        // MesDeclaracao is built from the inscription, year and month; Abre returns false after
        // the message.
        QVERIFY(!j.Abre({Insc, 2004, 3}, QStringLiteral("Loja")));
    }
    // A failed open leaves no window loaded and writes no DeclCamp rows.
    QVERIFY(!RegistroJanelas::EstaCarregada<frmDeclaracao>());
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM DeclCamp")), 0);
}

void TstFrmDeclaracao::fecharMostraLista()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200403"));
    int mostrada = 0;
    // The hook counts calls; cleanup resets it for the next test.
    frmDeclaracao::acoes().mostraListaDeclaracoes = [&mostrada] { ++mostrada; };
    auto &j = abre(QStringLiteral("03/2004"));
    QCOMPARE(j.windowTitle(), QStringLiteral("Declaração"));
    // Unloading the window asks for the declarations list exactly once.
    RegistroJanelas::Descarrega(&j);
    QCOMPARE(mostrada, 1);
}

// A message names a stored value of a month by the page and the caption the window shows: checked
// against the window itself.
void TstFrmDeclaracao::camposComoAJanelaMostra()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200409"));
    auto &j = abre(QStringLiteral("09/2004"));
    auto *paginas = Filho<QTabWidget>(&j, QStringLiteral("mpgPaginas"));
    // A tab's caption as shown, with the '&' mnemonic markers removed.
    const auto titulo = [&](const QString &pagina) {
        const int i = paginas->indexOf(Filho<QWidget>(&j, pagina));
        return paginas->tabText(i).remove(QLatin1Char('&'));
    };
    // Every page's name used in messages matches its tab caption.
    for (const char *pagina : {"pagA1", "pagA2", "pagA3", "pagB1", "pagB2", "pagB3", "pagC", "pagD", "pagE"})
        QCOMPARE(NomePaginaDeclaracao(pagina), titulo(QLatin1String(pagina)));
    // For each listed field, the caption is taken from the label's text or the group box's title,
    // trimmed and without a trailing ':', and must equal the entry's rotulo.
    for (const CampoEntradaDeclaracao &c : CamposEntradaDeclaracao()) {
        QWidget *controle = Filho<QWidget>(&j, QLatin1String(c.controle));
        QString legenda;
        if (auto *rotulo = qobject_cast<QLabel *>(controle))
            legenda = rotulo->text();
        else if (auto *moldura = qobject_cast<QGroupBox *>(controle))
            legenda = moldura->title();
        legenda = legenda.trimmed();
        if (legenda.endsWith(u':'))
            legenda = legenda.chopped(1).trimmed();
        QCOMPARE(legenda, QString::fromUtf16(c.rotulo));
        // Messages name the field by that caption, adding its tab when it sits on a page.
        QString esperado = QStringLiteral("campo \"") + legenda + QLatin1Char('"');
        // A field with a page must lie inside that page, and one without a page must lie outside
        // the tab control; c.coluna serves as the failure text.
        if (c.pagina) {
            QVERIFY2(Filho<QWidget>(&j, QLatin1String(c.pagina))->isAncestorOf(controle), c.coluna);
            esperado += QStringLiteral(" da aba \"") + titulo(QLatin1String(c.pagina)) + QLatin1Char('"');
        } else {
            QVERIFY2(!paginas->isAncestorOf(controle), c.coluna);
        }
        // The lookup takes the column name in upper case.
        QCOMPARE(NomeCampoDeclaracao(QString::fromLatin1(c.coluna).toUpper()), esperado);
    }
    // A line's values by the captions over its quadro's boxes.
    for (int quadro = 0; quadro < 6; ++quadro)
        for (int coluna = 0; coluna < 5; ++coluna) {
            // Each quadro's five captions are the labels lblOperacao<suffix>_1 to _5.
            const QString rotulo =
                Filho<QLabel>(&j, QStringLiteral("lblOperacao%1_%2").arg(Sufixos.at(quadro)).arg(coluna + 1))
                    ->text()
                    .trimmed();
            // The quadro is passed as "1" to "6" and the value as a zero-based column.
            QCOMPARE(NomeValorLinhaDeclaracao(QStringLiteral("5102"), QString::number(quadro + 1), coluna),
                     QStringLiteral("coluna \"") + rotulo + QStringLiteral("\" da operação \"5102\" da aba \"") +
                         titulo(QStringLiteral("pag") + Sufixos.at(quadro)) + QLatin1Char('"'));
        }
    // A guide's values by the titles of the guides' grid, which take them from the same list.
    GradeTabela *guias = grade(j, "grdGarantido");
    // ColunasGuias gives, in grid order, the column names whose i-th entry titles column i of the
    // guides grid.
    for (int i = 0; i < int(ColunasGuias().size()); ++i)
        QCOMPARE(NomeColunaGuias(ColunasGuias().at(size_t(i)).first.toUpper()),
                 QStringLiteral("coluna \"") + guias->model()->headerData(i, Qt::Horizontal).toString() +
                     QStringLiteral("\" das guias da aba \"") + titulo(QStringLiteral("pagE")) + QLatin1Char('"'));
}

// A fixed line's value is named where the window shows it, never by its code: by the caption
// beside its box on page C, by the title of page D's column and the description its row shows,
// or, for one the window does not show, by the line's description.
void TstFrmDeclaracao::linhasFixasComoAJanelaMostra()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200409"));
    auto &j = abre(QStringLiteral("09/2004"));
    auto *paginas = Filho<QTabWidget>(&j, QStringLiteral("mpgPaginas"));
    const auto titulo = [&](const char *pagina) {
        return paginas->tabText(paginas->indexOf(Filho<QWidget>(&j, QLatin1String(pagina)))).remove(QLatin1Char('&'));
    };
    Filho<ControleAbas>(&j, QStringLiteral("mpgPaginas"))->setTab(frmDeclaracao::AbaC);
    QWidget *paginaC = Filho<QWidget>(&j, QStringLiteral("pagC"));
    // Each listed page-C label must be on page C, and its simplified text must equal the entry's
    // caption.
    for (const CaixaApuracao &c : CaixasApuracao()) {
        auto *rotulo = Filho<QLabel>(&j, QLatin1String(c.controle));
        QVERIFY2(paginaC->isAncestorOf(rotulo), c.controle);
        QCOMPARE(rotulo->text().simplified(), QString::fromUtf16(c.rotulo));
        // The label carries the GIAM field number, which the field table puts on the line and column.
        const QString campo = rotulo->text().left(4);
        // The label's name is "lbl" followed by the first four characters of its text.
        QCOMPARE(QLatin1String(c.controle), QStringLiteral("lbl") + campo);
        // The Campo table has exactly one row for that field on the entry's line, at the 1-based
        // position c.coluna + 1.
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Campo WHERE Co_Campo = ? AND Co_Operacao = ? AND "
                                      "Nu_Posicao = ?"),
                       {campo, QLatin1String(c.linha), c.coluna + 1}),
                 1);
        // With "9" the value is named by the page C caption and that page's tab.
        QCOMPARE(NomeValorLinhaDeclaracao(QLatin1String(c.linha), QStringLiteral("9"), c.coluna),
                 QStringLiteral("campo \"") + rotulo->text().simplified() + QStringLiteral("\" da aba \"") +
                     titulo("pagC") + QLatin1Char('"'));
    }
    // Page D: its rows by description (the code column is hidden), the fifth value not shown.
    GradeTabela *d = grade(j, "grdRecAnt");
    // T001 is found through the hidden code column, while its description is read from column 1.
    const int linha = LinhaDe(d, QStringLiteral("T001"));
    const QString descricao = d->model()->index(linha, 1).data().toString();
    QCOMPARE(descricao, QStringLiteral("SUBSTITUIÇÃO - ENTRADA"));
    QVERIFY(d->isColumnHidden(0) && !d->isColumnHidden(1));
    // Grid column 3 + k shows value k; a hidden column gets the "not shown" wording, a shown one
    // is named by its header and the row's description.
    for (int coluna = 0; coluna < 5; ++coluna) {
        const QString nome = NomeValorLinhaDeclaracao(QStringLiteral("T001"), QStringLiteral("7"), coluna, descricao);
        if (d->isColumnHidden(3 + coluna))
            QCOMPARE(nome, QStringLiteral("valor %1 da linha \"SUBSTITUIÇÃO - ENTRADA\", que a janela de digitação "
                                          "não mostra")
                               .arg(coluna + 1));
        else
            QCOMPARE(nome, QStringLiteral("coluna \"") + d->model()->headerData(3 + coluna, Qt::Horizontal).toString() +
                               QStringLiteral("\" da linha \"SUBSTITUIÇÃO - ENTRADA\" da aba \"") + titulo("pagD") +
                               QLatin1Char('"'));
    }
    // Quadro D's total and the quadros' totals: no row, no box.
    QCOMPARE(LinhaDe(d, LinhaTotalQuadroD), -1);
    // The quadro D total has no row, so it is named by the description passed in.
    QCOMPARE(NomeValorLinhaDeclaracao(LinhaTotalQuadroD, QStringLiteral("7"), 0, QStringLiteral("TOTAL DO QUADRO D")),
             QStringLiteral("valor 1 da linha \"TOTAL DO QUADRO D\", que a janela de digitação não mostra"));
    // Value index 1 is printed as "valor 2": names count the values from 1.
    QCOMPARE(NomeValorLinhaDeclaracao(QStringLiteral("T032"), QStringLiteral("9"), 1,
                                      QStringLiteral("Apuração - Crédito Fiscal Antecipado")),
             QStringLiteral("valor 2 da linha \"Apuração - Crédito Fiscal Antecipado\", que a janela de digitação "
                            "não mostra"));
}

QTEST_MAIN(TstFrmDeclaracao)
#include "tst_frmdeclaracao.moc"
