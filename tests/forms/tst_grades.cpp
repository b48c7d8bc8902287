/*
 * Tests, with Qt Test, a read-only query grid (GradeConsulta) and an editable table grid
 * (GradeTabela) against an SQLite file that is rebuilt before each test. init creates the
 * MUNICIPIO and INDICE tables through a second connection named "outra". The tests also use that
 * connection to change the file behind the grids and, through linhasIndice, to read back what the
 * grids wrote. Table-grid tests show and activate a Janela through prepara so that key and mouse
 * events reach the grid, then type with digita, which opens a cell editor with F2 and commits it
 * with Return. cleanup closes the second connection and checks that no data-layer connection is
 * still in use.
 */
#include "Banco.h"
#include "BotoesPonteiro.h"
#include "Erro.h"
#include "ErroLancado.h"
#include "Globais.h"
#include "GradeConsulta.h"
#include "GradeTabela.h"
#include "Recusa.h"
#include "RoteiroMsgBox.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {
// The test's own connection, beside the grids' way through the data layer.
const QString ConexaoOutra = QStringLiteral("outra");

// Registers an SQLite connection under the given name for the given file and opens it. Because the
// connection stays registered, later code reaches it again by name through QSqlDatabase::database.
QSqlDatabase abre(const QString &nome, const QString &caminho)
{
    QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    bd.setDatabaseName(caminho);
    // No waiting: a lock left by an open statement fails at once.
    bd.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    bd.open();
    return bd;
}

// Prepares one statement on the named connection and binds the values in list order to its ?
// placeholders. On failure it logs the driver's text and returns false, so a QVERIFY around it
// fails the test and the log says why. For example, {"0001", "Vila Alta", "QX"} fills the three
// placeholders of INSERT INTO MUNICIPIO.
bool executa(const QString &conexao, const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(QSqlDatabase::database(conexao));
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    const bool ok = q.exec();
    if (!ok)
        qWarning() << q.lastError().text();
    return ok;
}

// Reads INDICE through the test's own connection as "key=value" strings in key order, leaving out
// tx_indice. The REAL value goes through QVariant::toString, so, as the expected lists show, a
// stored 3 reads "3" and 1.75 reads "1.75".
QStringList linhasIndice()
{
    QStringList r;
    QSqlQuery q(QSqlDatabase::database(ConexaoOutra));
    q.exec(QStringLiteral("SELECT da_indice, va_indice FROM INDICE ORDER BY da_indice"));
    while (q.next())
        r << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return r;
}

// A top-level window holding one table grid in a vertical layout. The grid is a child of the
// window, so closing or destroying the window also acts on the grid, and several tests close it to
// make a pending row be written.
struct Janela : QWidget {
    GradeTabela *grade = new GradeTabela(this);
    Janela() { (new QVBoxLayout(this))->addWidget(grade); }
};
}

// Qt Test runs each private slot as a test and calls init before it and cleanup after it. Every
// test therefore starts with the same three MUNICIPIO rows and two INDICE rows.
class TstGrades : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void queryGridLoadsAllRowsWithBoundValues();
    void queryGridEvents();
    void queryGridErrorIsThrown();
    void saveThroughAnotherConnectionWhileGridsAreOpen();
    void editedRowWrittenWhenLeft();
    void newRowLineAddsRow();
    void numbersWithDecimalComma_data();
    void numbersWithDecimalComma();
    void deleteRemovesSelectedRow();
    void escapeRevertsRow();
    void closingWindowWritesRow();
    void closingFormWritesRow_data();
    void closingFormWritesRow();
    void failedWriteIsReportedAndKeepsRow();
    void rowGoneFromTheFileIsToldOnce_data();
    void rowGoneFromTheFileIsToldOnce();
    void deleteOfSeveralRowsIsAllOrNothing();
    void sameErrorNumbersAsDataLayer_data();
    void sameErrorNumbersAsDataLayer();
    void modelsPassTheModelTester();
    void onlyLeftButtonActs_data();
    void onlyLeftButtonActs();

private:
    // Loads INDICE into the window's grid, then shows and activates the window and puts the focus
    // on the grid. It returns false if the window never becomes active, because key clicks would
    // otherwise go nowhere.
    bool prepara(Janela &w);
    // The query grid over every municipality by its code, shown and active.
    bool mostraMunicipios(GradeConsulta &g);
    // Binds the grid to INDICE with da_indice as its key and three shown columns, names column 0,
    // then loads it. The loaded grid shows rows 0 and 1 plus a new-row line at index 2.
    void preparaGrade(GradeTabela *g);
    // Replaces the text of one cell the way a user would. A QVERIFY failure inside this helper
    // returns only from the helper, but Qt Test still records the test as failed.
    void digita(GradeTabela *g, int linha, int coluna, const QString &texto);

    // Lives as long as the test object, so the data file persists between tests unless init
    // removes it.
    QTemporaryDir m_pasta;
    void columnFormatsChangeAndRefresh();
};

void TstGrades::init()
{
    // The grids find their data file through the program folder. The missing-file case shows this,
    // so the program folder is set to this directory and the test writes the file there.
    const QString caminho = m_pasta.filePath(QStringLiteral("Contribuinte.mdb"));
    // Removing the previous test's file is needed because the directory is shared: without it,
    // CREATE TABLE would fail from the second test on.
    QFile::remove(caminho);
    DefinePastaPrograma(m_pasta.path());
    abre(ConexaoOutra, caminho);
    // The tables are STRICT, so SQLite refuses a value whose type does not match the column. The
    // failed-write test relies on this when it types "abc" into a REAL column.
    QVERIFY(executa(ConexaoOutra, QStringLiteral("CREATE TABLE MUNICIPIO (co_municipio TEXT NOT NULL, no_municipio "
                                                 "TEXT NOT NULL, sg_uf TEXT NOT NULL) STRICT")));
    QVERIFY(
        executa(ConexaoOutra, QStringLiteral("CREATE TABLE INDICE (da_indice TEXT NOT NULL PRIMARY KEY, va_indice REAL "
                                             "NOT NULL DEFAULT 0, tx_indice REAL NOT NULL DEFAULT 0) STRICT")));
    // Two municipalities share QX, so the filtered query test expects two rows, Campo Belo before
    // Vila Alta in name order.
    const QList<QStringList> municipios{
        {"0001", "Vila Alta", "QX"}, {"0002", "Campo Belo", "QX"}, {"0003", "Serra", "QY"}};
    for (const QStringList &m : municipios)
        QVERIFY(executa(ConexaoOutra, QStringLiteral("INSERT INTO MUNICIPIO VALUES (?, ?, ?)"), {m[0], m[1], m[2]}));
    // The keys are text, so ORDER BY da_indice sorts them lexically, which here is also year-month
    // order.
    QVERIFY(
        executa(ConexaoOutra, QStringLiteral("INSERT INTO INDICE VALUES ('200101', 1.5, 0.1), ('200102', 2.5, 0.2)")));
}

void TstGrades::cleanup()
{
    // The connection is closed and removed so that the next init can register the same name again.
    QSqlDatabase::database(ConexaoOutra).close();
    QSqlDatabase::removeDatabase(ConexaoOutra);
    // Makes a test fail if a grid or an EscopoBanco left a data-layer connection open after its
    // objects were destroyed.
    QCOMPARE(EscopoBanco::conexoesEmUso(), 0);
}

// With QX bound, only two rows load, in name order. Only the two listed columns are shown, even
// though the query selects all of them.
void TstGrades::queryGridLoadsAllRowsWithBoundValues()
{
    GradeConsulta g;
    g.defineConsulta(QStringLiteral("SELECT * FROM MUNICIPIO WHERE sg_uf = ? ORDER BY no_municipio"),
                     {QStringLiteral("QX")}, {QStringLiteral("co_municipio"), QStringLiteral("no_municipio")});
    g.defineTitulo(0, QStringLiteral("Código"));
    g.defineTitulo(1, QStringLiteral("Município"));
    g.Refresh();
    QCOMPARE(g.RowCount(), 2);
    QCOMPARE(g.model()->columnCount(), 2);
    QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Município"));
    // Before any row is chosen, Row is -1 and Text returns an empty string.
    QCOMPARE(g.Row(), -1);
    QCOMPARE(g.Text(1), QString());
    // Rows are counted from 0, so row 1 is Vila Alta, the second row in name order.
    g.setRow(1);
    QCOMPARE(g.Text(0), QStringLiteral("0001"));
    QCOMPARE(g.Text(1), QStringLiteral("Vila Alta"));
    // The lookup finds sg_uf even though it is asked for in a different letter case.
    QCOMPARE(g.valor(QStringLiteral("SG_UF")).toString(), QStringLiteral("QX")); // loaded, not shown
    // A value that would break quoting is only ever a value.
    g.defineConsulta(QStringLiteral("SELECT * FROM MUNICIPIO WHERE sg_uf = ?"), {QStringLiteral("QX' OR '1'='1")});
    g.Refresh();
    QCOMPARE(g.RowCount(), 0);
}

bool TstGrades::mostraMunicipios(GradeConsulta &g)
{
    g.defineConsulta(QStringLiteral("SELECT co_municipio, no_municipio FROM MUNICIPIO ORDER BY co_municipio"));
    g.Refresh();
    g.show();
    // Activation is needed so that the key clicks of the calling tests reach the grid; callers
    // check the returned bool with QVERIFY.
    QApplication::setActiveWindow(&g);
    return QTest::qWaitForWindowActive(&g);
}

void TstGrades::queryGridEvents()
{
    GradeConsulta g;
    QVERIFY(mostraMunicipios(g));
    QList<int> teclas;
    int duplos = 0;
    // KeyPress hands over the key code as an int reference. After Down, Return and Escape, only 13
    // and 27 are in the list, so Down is not reported.
    connect(&g, &GradeConsulta::KeyPress, &g, [&](int &k) { teclas << k; });
    connect(&g, &GradeConsulta::DblClick, &g, [&] { ++duplos; });
    g.setRow(0);
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.Row(), 1);
    QTest::keyClick(&g, Qt::Key_Return);
    QTest::keyClick(&g, Qt::Key_Escape);
    QCOMPARE(teclas, (QList<int>{13, 27}));
    // The double click is aimed at the centre of row 2, column 1; it raises DblClick once and also
    // makes Serra the current row.
    const QRect celula = g.visualRect(g.model()->index(2, 1));
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, celula.center());
    QCOMPARE(duplos, 1);
    QCOMPARE(g.Text(1), QStringLiteral("Serra"));
}

void TstGrades::queryGridErrorIsThrown()
{
    GradeConsulta g;
    g.defineConsulta(QStringLiteral("SELECT * FROM NAOEXISTE"));
    // QFAIL is reached only if Refresh does not throw. The thrown Erro carries ErroBancoDados and
    // a description that names the missing table.
    try {
        g.Refresh();
        QFAIL("expected an error");
    } catch (const Erro &e) {
        QCOMPARE(e.numero(), NumeroErro::ErroBancoDados);
        QVERIFY(e.descricao().contains(QStringLiteral("NAOEXISTE")));
    }
}

void TstGrades::preparaGrade(GradeTabela *g)
{
    g->defineTabela(QStringLiteral("INDICE"), {QStringLiteral("da_indice")},
                    {QStringLiteral("da_indice"), QStringLiteral("va_indice"), QStringLiteral("tx_indice")});
    g->defineTitulo(0, QStringLiteral("AnoMes"));
    g->Refresh();
}

bool TstGrades::prepara(Janela &w)
{
    preparaGrade(w.grade);
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w))
        return false;
    // Without focus on the grid, the keyClick calls on it in the tests would not act as keyboard
    // input to the grid.
    w.grade->setFocus();
    return true;
}

void TstGrades::digita(GradeTabela *g, int linha, int coluna, const QString &texto)
{
    // F2 opens the editor of the current cell, which then takes the focus. That is why the editor
    // is found as the focus widget and must not be the grid itself.
    g->setCurrentIndex(g->model()->index(linha, coluna));
    QTest::keyClick(g, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != g);
    // Ctrl+A selects the cell's existing text, so the typed text replaces it instead of being
    // added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return); // commits, stays in the row
    QCoreApplication::processEvents();       // the delegate commits on the next loop pass
}

void TstGrades::saveThroughAnotherConnectionWhileGridsAreOpen()
{
    Janela w;
    // The table grid is loaded and a query grid holds a current row. Meanwhile the other
    // connection updates one table and inserts into the other.
    QVERIFY(prepara(w));
    GradeConsulta consulta;
    // With QSQLITE_BUSY_TIMEOUT=0 on the other connection, a lock still held by either grid would
    // make these writes fail at once instead of waiting.
    consulta.defineConsulta(QStringLiteral("SELECT * FROM MUNICIPIO"));
    consulta.Refresh();
    consulta.setRow(0);
    QVERIFY(executa(ConexaoOutra, QStringLiteral("UPDATE MUNICIPIO SET no_municipio = ? WHERE co_municipio = ?"),
                    {QStringLiteral("Vila Nova"), QStringLiteral("0001")}));
    QVERIFY(executa(ConexaoOutra, QStringLiteral("INSERT INTO INDICE VALUES ('200103', 3, 0)")));
    // The grid does not reload by itself, so it still has the two rows it read, while the file now
    // has three.
    QCOMPARE(w.grade->RowCount(), 2); // what it loaded
    // And the grid's own write passes while the other connection is idle.
    digita(w.grade, 0, 1, QStringLiteral("1,75"));
    QVERIFY(w.grade->GravaLinha());
    // The grid's update of 200101 to 1,75 reaches the file alongside the row the other connection
    // inserted.
    QCOMPARE(linhasIndice(), (QStringList{"200101=1.75", "200102=2.5", "200103=3"}));
}

void TstGrades::editedRowWrittenWhenLeft()
{
    Janela w;
    QVERIFY(prepara(w));
    int gravacoes = 0;
    // Counts the writes of the table grid.
    connect(w.grade, &GradeTabela::AfterUpdate, w.grade, [&] { ++gravacoes; });
    digita(w.grade, 0, 1, QStringLiteral("9"));
    // A committed cell is not yet written while the current row stays the same; moving Down writes
    // it, and AfterUpdate fires once.
    QCOMPARE(linhasIndice(), (QStringList{"200101=1.5", "200102=2.5"})); // same row: not yet
    QTest::keyClick(w.grade, Qt::Key_Down);
    QCOMPARE(linhasIndice(), (QStringList{"200101=9", "200102=2.5"}));
    QCOMPARE(gravacoes, 1);
    // A key change is written by the old key.
    digita(w.grade, 1, 0, QStringLiteral("200202"));
    QTest::keyClick(w.grade, Qt::Key_Up);
    QCOMPARE(linhasIndice(), (QStringList{"200101=9", "200202=2.5"}));
}

void TstGrades::newRowLineAddsRow()
{
    Janela w;
    QVERIFY(prepara(w));
    // The model has one more row than RowCount, for the new-row line.
    QCOMPARE(w.grade->model()->rowCount(), 3); // two rows and the new-row line
    // Typing a key on the new-row line makes it a real row: RowCount becomes 3 and the model grows
    // to 4 with a fresh new-row line.
    digita(w.grade, 2, 0, QStringLiteral("200103"));
    QCOMPARE(w.grade->RowCount(), 3);
    QCOMPARE(w.grade->model()->rowCount(), 4);
    digita(w.grade, 2, 1, QStringLiteral("4,25"));
    // Leaving the row inserts it; the later change of the same row is written by key as an update.
    QTest::keyClick(w.grade, Qt::Key_Up);
    QCOMPARE(linhasIndice(), (QStringList{"200101=1.5", "200102=2.5", "200103=4.25"}));
    // Written once: changing it again is an update by its key.
    digita(w.grade, 2, 1, QStringLiteral("5"));
    QTest::keyClick(w.grade, Qt::Key_Up);
    QCOMPARE(linhasIndice(), (QStringList{"200101=1.5", "200102=2.5", "200103=5"}));
}

// clang-format off
void TstGrades::numbersWithDecimalComma_data()
{
    // Each row gives the typed text, the expected line from linhasIndice and the text shown again.
    // For example, "1.234,5" drops its grouping points, reads the comma as the decimal point, is
    // stored as 1234.5 and is shown as "1234,5" without grouping.
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("gravado");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("decimal comma") << "9,25" << "200101=9.25" << "9,25";
    QTest::newRow("grouping points") << "1.234,5" << "200101=1234.5" << "1234,5";
    QTest::newRow("whole number") << "3" << "200101=3" << "3";
    QTest::newRow("negative") << "-0,5" << "200101=-0.5" << "-0,5";
    // 1e-19 is only how linhasIndice renders the stored double; the grid shows it in full, with no
    // exponent.
    QTest::newRow("tiny value, no exponent") << "0,0000000000000000001" << "200101=1e-19" << "0,0000000000000000001";
    // Shown as every number text of the program: 15 significant digits.
    QTest::newRow("huge value, as the files write it") << "123.456.789.012.345.680.000" << "200101=123456789012345680000"
                                                       << "123456789012346000000";
}
// clang-format on

// Numbers are typed and shown with the decimal comma, whatever the machine's settings.
void TstGrades::numbersWithDecimalComma()
{
    QFETCH(QString, digitado);
    QFETCH(QString, gravado);
    QFETCH(QString, mostrado);
    Janela w;
    QVERIFY(prepara(w));
    w.grade->setCurrentIndex(w.grade->model()->index(1, 1));
    // Text reads from the current row, which is why the current index is set to row 1 before the
    // loaded values are read.
    QCOMPARE(w.grade->Text(1), QStringLiteral("2,5"));
    QCOMPARE(w.grade->Text(2), QStringLiteral("0,2"));
    digita(w.grade, 0, 1, digitado);
    // Moving Down writes row 0, and its first line in the file is then checked.
    QTest::keyClick(w.grade, Qt::Key_Down);
    QCOMPARE(linhasIndice().first(), gravado);
    // Row 0 is made current again so that Text(1) reads the written value.
    w.grade->setCurrentIndex(w.grade->model()->index(0, 1));
    QCOMPARE(w.grade->Text(1), mostrado);
}

void TstGrades::deleteRemovesSelectedRow()
{
    Janela w;
    QVERIFY(prepara(w));
    // The row is both current and selected before Delete, which removes it from the grid and from
    // the file.
    w.grade->setCurrentIndex(w.grade->model()->index(0, 0));
    w.grade->selectRow(0);
    QTest::keyClick(w.grade, Qt::Key_Delete);
    QCOMPARE(w.grade->RowCount(), 1);
    QCOMPARE(linhasIndice(), QStringList{"200102=2.5"});
}

void TstGrades::escapeRevertsRow()
{
    Janela w;
    QVERIFY(prepara(w));
    // Two cells of row 0 are edited; Escape then restores the whole row to its loaded values, so
    // moving Down writes nothing.
    digita(w.grade, 0, 1, QStringLiteral("7"));
    digita(w.grade, 0, 2, QStringLiteral("0,7"));
    QCOMPARE(w.grade->Text(1), QStringLiteral("7"));
    QTest::keyClick(w.grade, Qt::Key_Escape);
    QCOMPARE(w.grade->Text(1), QStringLiteral("1,5"));
    QTest::keyClick(w.grade, Qt::Key_Down);
    QCOMPARE(linhasIndice(), (QStringList{"200101=1.5", "200102=2.5"}));
    // On the new-row line Escape drops the row not yet written.
    digita(w.grade, 2, 0, QStringLiteral("200109"));
    QTest::keyClick(w.grade, Qt::Key_Escape);
    QCOMPARE(w.grade->RowCount(), 2);
    QCOMPARE(linhasIndice().size(), 2);
}

void TstGrades::closingWindowWritesRow()
{
    Janela w;
    QVERIFY(prepara(w));
    QStringList ordem;
    // Records each write, to check that closing the window writes exactly once.
    connect(w.grade, &GradeTabela::AfterUpdate, w.grade, [&] { ordem << QStringLiteral("write"); });
    digita(w.grade, 1, 1, QStringLiteral("8"));
    // A cell still being edited counts too.
    w.grade->setCurrentIndex(w.grade->model()->index(1, 2));
    QTest::keyClick(w.grade, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0,8"));
    // close returns true only if the window accepted the close; it has to write the row, including
    // the open editor's value, before that.
    QVERIFY(w.close());
    QCOMPARE(ordem, QStringList{"write"});
    QCOMPARE(linhasIndice(), (QStringList{"200101=1.5", "200102=8"}));
    // linhasIndice leaves out tx_indice, so it is read directly here.
    QSqlQuery q(QSqlDatabase::database(ConexaoOutra));
    q.exec(QStringLiteral("SELECT tx_indice FROM INDICE WHERE da_indice = '200102'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), 0.8);
}

void TstGrades::closingFormWritesRow_data()
{
    // The two kinds of window that can hold a grid: a dialog, and a child window of an MDI area.
    QTest::addColumn<QString>("forma");
    QTest::newRow("dialog closed by Escape") << "dialog";
    QTest::newRow("child of the main window closed") << "mdi";
}

// The window that holds the grid may be a dialog closed by its Escape key, which hides it
// without a close event, or a child window in the main window's MDI area.
void TstGrades::closingFormWritesRow()
{
    QFETCH(QString, forma);
    QMdiArea area;
    QDialog dialogo;
    QWidget *janela = nullptr;
    QWidget *fecha = nullptr;
    if (forma == u"dialog") {
        janela = &dialogo;
        fecha = &dialogo;
    } else {
        // In the MDI case the grid sits in a plain widget that addSubWindow wraps in a sub window;
        // closing the sub window is what the test then does.
        janela = new QWidget;
        janela->setAttribute(Qt::WA_DeleteOnClose);
        fecha = area.addSubWindow(janela);
    }
    auto *grade = new GradeTabela(janela);
    auto *botao = new QPushButton(QStringLiteral("Fechar"), janela);
    auto *l = new QVBoxLayout(janela);
    l->addWidget(grade);
    l->addWidget(botao);
    preparaGrade(grade);
    // The window to activate is the dialog itself, or the MDI area that holds the sub window.
    QWidget *topo = forma == u"dialog" ? static_cast<QWidget *>(&dialogo) : &area;
    topo->show();
    janela->show();
    QApplication::setActiveWindow(topo);
    QVERIFY(QTest::qWaitForWindowActive(topo));
    grade->setFocus();
    digita(grade, 1, 1, QStringLiteral("8"));
    if (forma == u"dialog") {
        // The focus is moved to the button so that Escape goes to the dialog, which hides it.
        // Pressed on the grid, Escape would instead revert the row, as escapeRevertsRow shows.
        botao->setFocus();
        QTest::keyClick(botao, Qt::Key_Escape);
        QVERIFY(!dialogo.isVisible());
    } else {
        QVERIFY(fecha->close());
    }
    QCOMPARE(linhasIndice(), (QStringList{"200101=1.5", "200102=8"}));
}

void TstGrades::failedWriteIsReportedAndKeepsRow()
{
    Janela w;
    QVERIFY(prepara(w));
    QList<int> erros;
    // The first error leaves the answer as the grid set it, so the grid shows its own message box,
    // which the script expects. From the second error on, the answer is 0 and nothing is shown.
    connect(w.grade, &GradeTabela::Error, w.grade, [&](int numero, const QString &, int &resposta) {
        erros << numero;
        if (erros.size() > 1)
            resposta = 0; // the window shows nothing of its own
    });
    digita(w.grade, 0, 1, QStringLiteral("abc")); // the REAL column refuses text
    {
        // The scripted message box exists only inside this block and answers the one message
        // expected in it, with the application's title.
        RoteiroMsgBox roteiro;
        roteiro.espera(QStringLiteral("O valor informado não é válido para o campo va_indice: informe um número."),
                       TituloAplicacao());
        QTest::keyClick(w.grade, Qt::Key_Down);
        // After the failed write the grid goes back to row 0 and keeps the typed "abc".
        QTRY_COMPARE(w.grade->Row(), 0); // back on the failed row
    }
    QCOMPARE(w.grade->Text(1), QStringLiteral("abc"));
    // The same row fails again on close, so the close is refused and the second error is silent.
    QVERIFY(!w.close()); // the second failure, silent
    QCOMPARE(erros.size(), 2);
    QCOMPARE(erros.first(), NumeroErro::ErroBancoDados);
    // Escape reverts the row; with nothing left to write, the close goes ahead and the file is
    // unchanged.
    QTest::keyClick(w.grade, Qt::Key_Escape);
    QVERIFY(w.close());
    QCOMPARE(linhasIndice(), (QStringList{"200101=1.5", "200102=2.5"}));
}

void TstGrades::rowGoneFromTheFileIsToldOnce_data()
{
    // Each row picks how the pending row is left behind: by closing the window, or by moving to
    // another row.
    QTest::addColumn<bool>("fecha");
    QTest::newRow("the window closed") << true;
    QTest::newRow("another row reached") << false;
}

// A row another program deleted while it was typed into cannot be written: the user is told
// once, the grid shows the file's rows, and the close or the move goes on instead of being
// refused again and again.
void TstGrades::rowGoneFromTheFileIsToldOnce()
{
    QFETCH(bool, fecha);
    Janela w;
    QVERIFY(prepara(w));
    digita(w.grade, 1, 1, QStringLiteral("8"));
    // The edited row is deleted through the other connection before the grid tries to write it.
    QVERIFY(executa(ConexaoOutra, QStringLiteral("DELETE FROM INDICE WHERE da_indice = '200102'")));
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(MsgNaoGravadoSemRegistro(QStringLiteral("a linha")), TituloAplicacao());
        if (fecha) {
            QVERIFY(w.close());
        } else {
            // Moving away reports the missing row once and reloads the grid, which then shows only
            // 200101.
            QTest::keyClick(w.grade, Qt::Key_Up);
            QTRY_COMPARE(w.grade->RowCount(), 1);
            QCOMPARE(w.grade->CellText(0, 0), QStringLiteral("200101"));
            QVERIFY(w.close());
        }
        // Checks that the expected message was actually shown, and reports what differed if it was
        // not.
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    QCOMPARE(linhasIndice(), QStringList{"200101=1.5"});
}

// A delete of several rows that fails on one of them removes none, in the grid or the file.
void TstGrades::deleteOfSeveralRowsIsAllOrNothing()
{
    Janela w;
    QVERIFY(prepara(w));
    // The trigger aborts any delete of 200101. Because 200102 also stays in the file, the deletes
    // of one selection stand or fall together.
    QVERIFY(executa(ConexaoOutra,
                    QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON INDICE "
                                   "WHEN old.da_indice = '200101' BEGIN SELECT RAISE(ABORT, 'recusado'); END")));
    QList<int> erros;
    connect(w.grade, &GradeTabela::Error, w.grade, [&](int numero, const QString &, int &resposta) {
        erros << numero;
        resposta = 0;
    });
    w.grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    w.grade->selectAll();
    QTest::keyClick(w.grade, Qt::Key_Delete);
    // The failure is reported once for the whole selection, and the grid keeps both rows.
    QCOMPARE(erros.size(), 1);
    QCOMPARE(w.grade->RowCount(), 2);
    QCOMPARE(linhasIndice(), (QStringList{"200101=1.5", "200102=2.5"}));
    // With the trigger gone, the same selection and Delete empty both the grid and the file.
    QVERIFY(executa(ConexaoOutra, QStringLiteral("DROP TRIGGER recusa")));
    w.grade->selectAll();
    QTest::keyClick(w.grade, Qt::Key_Delete);
    QCOMPARE(w.grade->RowCount(), 0);
    QCOMPARE(linhasIndice(), QStringList());
}

void TstGrades::sameErrorNumbersAsDataLayer_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("numero");
    // Each case gives the failure to provoke and the number that both the grid and the data layer
    // must report.
    QTest::newRow("duplicate key") << "duplicate" << int(NumeroErroBanco::ChaveDuplicada);
    QTest::newRow("missing data file") << "missing" << int(NumeroErroBanco::ArquivoNaoEncontrado);
    QTest::newRow("unknown field") << "field" << int(NumeroErro::CampoInexistente);
}

// A failure has the same number whether a grid or a routine of the data layer meets it.
void TstGrades::sameErrorNumbersAsDataLayer()
{
    QFETCH(QString, caso);
    QFETCH(int, numero);
    QTemporaryDir vazia;
    int daGrade = 0;
    int daCamada = 0;
    if (caso == u"duplicate") {
        Janela w;
        QVERIFY(prepara(w));
        connect(w.grade, &GradeTabela::Error, w.grade, [&](int n, const QString &, int &resposta) {
            daGrade = n;
            resposta = 0;
        });
        // The new-row line gets a key that already exists, so GravaLinha fails. Escape then drops
        // the unwritten row so that the window can close later.
        digita(w.grade, 2, 0, QStringLiteral("200101"));
        QVERIFY(!w.grade->GravaLinha());
        QTest::keyClick(w.grade, Qt::Key_Escape);
        // ErroLancado yields the number of the error thrown inside the lambda; here, the same
        // duplicate insert made through the data layer.
        daCamada = ErroLancado([] {
            EscopoBanco banco;
            IncluiRegistro(banco, QStringLiteral("INDICE"), {{QStringLiteral("da_indice"), QStringLiteral("200101")}});
        });
    } else {
        if (caso == u"missing")
            DefinePastaPrograma(vazia.path());
        // va_outro is not a column of INDICE; the other two cases select the real va_indice.
        const QString campo = caso == u"field" ? QStringLiteral("va_outro") : QStringLiteral("va_indice");
        GradeTabela grade;
        grade.defineTabela(QStringLiteral("INDICE"), {QStringLiteral("da_indice")}, {campo});
        daGrade = ErroLancado([&] { grade.Refresh(); });
        daCamada = ErroLancado([&] {
            EscopoBanco banco;
            banco.consulta(QStringLiteral("SELECT da_indice, ") + campo + QStringLiteral(" FROM INDICE"));
        });
    }
    QCOMPARE(daGrade, numero);
    QCOMPARE(daCamada, numero);
}

void TstGrades::modelsPassTheModelTester()
{
    Janela w;
    QVERIFY(prepara(w));
    // The testers are attached before the query grid loads, so they see every model signal from
    // loading on. QtTest mode turns a broken model rule into a test failure.
    QAbstractItemModelTester tabela(w.grade->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    GradeConsulta consulta;
    QAbstractItemModelTester leitura(consulta.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    consulta.defineConsulta(QStringLiteral("SELECT * FROM MUNICIPIO"));
    consulta.Refresh();
    // Loading, adding on the new-row line, editing, undoing and deleting all keep the model sound.
    digita(w.grade, 2, 0, QStringLiteral("200103"));
    digita(w.grade, 2, 1, QStringLiteral("3"));
    QTest::keyClick(w.grade, Qt::Key_Up);
    digita(w.grade, 0, 1, QStringLiteral("7"));
    QTest::keyClick(w.grade, Qt::Key_Escape);
    w.grade->setCurrentIndex(w.grade->model()->index(0, 0));
    w.grade->selectRow(0);
    QTest::keyClick(w.grade, Qt::Key_Delete);
    w.grade->Refresh();
    QCOMPARE(w.grade->RowCount(), 2);
}

void TstGrades::onlyLeftButtonActs_data()
{
    QTest::addColumn<bool>("consulta");
    QTest::addColumn<int>("botao");
    // Makes one row for each pair of grid kind and BotoesPonteiro entry, named after the kind and
    // the entry's name.
    for (const bool consulta : {true, false})
        for (const auto &[nome, botao] : BotoesPonteiro)
            QTest::addRow("%s, %s press", consulta ? "query grid" : "table grid", nome) << consulta << int(botao);
}

// Only a left press acts on a grid, as on a push button: it moves the current row (writing the
// row left) and its double press chooses a row or edits a cell. A middle or a right press takes
// the focus and does nothing else.
void TstGrades::onlyLeftButtonActs()
{
    QFETCH(bool, consulta);
    QFETCH(int, botao);
    // The button travels through the data table as an int and is turned back into a
    // Qt::MouseButton here.
    const auto qual = Qt::MouseButton(botao);
    const bool esquerdo = qual == Qt::LeftButton;
    if (consulta) {
        GradeConsulta g;
        QVERIFY(mostraMunicipios(g));
        int cliques = 0;
        int duplos = 0;
        connect(&g, &GradeConsulta::RowColChange, &g, [&] { ++cliques; });
        connect(&g, &GradeConsulta::DblClick, &g, [&] { ++duplos; });
        g.setRow(0);
        // The counter is reset after setRow, so that only the click itself counts.
        cliques = 0;
        // Only a left press makes row 2 current and raises RowColChange once; any other button
        // leaves row 0 current and the count at 0.
        QTest::mouseClick(g.viewport(), qual, {}, g.visualRect(g.model()->index(2, 1)).center());
        QCOMPARE(g.Row(), esquerdo ? 2 : 0);
        QCOMPARE(cliques, esquerdo ? 1 : 0);
        // A double press: a press and its release, then the second press.
        const QPoint outra = g.visualRect(g.model()->index(1, 1)).center();
        QTest::mouseClick(g.viewport(), qual, {}, outra);
        QTest::mouseDClick(g.viewport(), qual, {}, outra);
        QCOMPARE(duplos, esquerdo ? 1 : 0);
        QCOMPARE(g.Row(), esquerdo ? 1 : 0);
        return;
    }
    Janela w;
    QVERIFY(prepara(w));
    // A change is left pending on row 0. A left press on row 1 writes it while moving; any other
    // button leaves both the row and the file as they were.
    digita(w.grade, 0, 1, QStringLiteral("9"));
    const QPoint outra = w.grade->visualRect(w.grade->model()->index(1, 1)).center();
    QTest::mouseClick(w.grade->viewport(), qual, {}, outra);
    QCOMPARE(w.grade->Row(), esquerdo ? 1 : 0);
    QCOMPARE(linhasIndice(), (QStringList{esquerdo ? "200101=9" : "200101=1.5", "200102=2.5"}));
    // The second press of a double press.
    QTest::mouseDClick(w.grade->viewport(), qual, {}, outra);
    // With the left button, the double press opens the cell's editor, which takes the focus away
    // from the grid.
    QCOMPARE(QApplication::focusWidget() != w.grade, esquerdo); // the cell's editor
    QCOMPARE(w.grade->Row(), esquerdo ? 1 : 0);
}

// QTEST_MAIN supplies main, which creates the QApplication and runs the slots. The moc include is
// needed because TstGrades is declared with Q_OBJECT in this file.
QTEST_MAIN(TstGrades)
#include "tst_grades.moc"

// Money columns show grouping and two decimals but edit the plain number; each typed change
// raises Change (a change from code does not); a blank cell of a zero column stores 0; a
// refresh keeps the current cell.
void TstGrades::columnFormatsChangeAndRefresh()
{
    // The large value is set before the grid loads, so the display and edit roles of column 1 can
    // be compared.
    QVERIFY(
        executa(ConexaoOutra, QStringLiteral("UPDATE INDICE SET va_indice = 1234567.891 WHERE da_indice = '200101'")));
    Janela w;
    QVERIFY(prepara(w));
    GradeTabela *g = w.grade;
    // Column 1 shows grouping with two decimals, "1.234.567,89", while its edit role keeps
    // "1234567,891"; both number formats align to the right. Column 2 shows "0,2", and column 0
    // sets no alignment.
    g->defineFormato(1, ModeloGrade::Formato::Padrao);
    g->defineFormato(2, ModeloGrade::Formato::NumeroGeral);
    // A blank cell in column 1 is stored as 0.
    g->defineVazioZero(1, true);
    g->Refresh();
    const QModelIndex valor = g->model()->index(0, 1);
    QCOMPARE(g->model()->data(valor).toString(), QStringLiteral("1.234.567,89"));
    QCOMPARE(g->model()->data(valor, Qt::EditRole).toString(), QStringLiteral("1234567,891"));
    QCOMPARE(g->model()->data(valor, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(g->model()->data(g->model()->index(1, 2)).toString(), QStringLiteral("0,2"));
    QVERIFY(!g->model()->data(g->model()->index(0, 0), Qt::TextAlignmentRole).isValid());

    QStringList vistos;
    // Change records the editor's text after each typed key. Typing "7,5" gives three entries, and
    // the setEditText("8") from code adds none.
    connect(g, &GradeTabela::Change, g, [&] { vistos << g->EditText(); });
    g->setCurrentIndex(g->model()->index(1, 1));
    QTest::keyClick(g, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != g);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("7,5"));
    g->setEditText(QStringLiteral("8"));
    QCOMPARE(vistos, (QStringList{QStringLiteral("7"), QStringLiteral("7,"), QStringLiteral("7,5")}));
    QCOMPARE(g->EditText(), QStringLiteral("8"));
    // Backspace removes the "8" and leaves the cell blank. Because of the blank-means-zero
    // setting, 200102 is written as 0.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(g->GravaLinha());
    QCOMPARE(linhasIndice(), (QStringList{"200101=1234567.891", "200102=0"}));

    // The current cell is row 1, column 2, before Refresh, and it is still there after Refresh.
    // Column 1 now shows the stored zero as "0,00".
    g->setCurrentIndex(g->model()->index(1, 2));
    g->Refresh();
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), 2);
    QCOMPARE(g->CellText(1, 1), QStringLiteral("0,00"));
}
