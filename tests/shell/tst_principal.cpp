/*
 * Qt Test suite that drives the main window, the parameters, welcome, about and index dialogs of
 * the program against a fresh data file for every test. init points the program folder at a new
 * temporary directory, creates the test database there and resets the globals; cleanup deletes the
 * directory again. Small helpers read and write the PARAMETRO and INDICE tables through their own
 * EscopoBanco, so the tests can check what the dialogs stored. Message boxes are either scripted
 * beforehand with RoteiroMsgBox or answered by a responder that records them. Grid edits go
 * through digita, which types into cells as a user would.
 */
#include "Banco.h"
#include "BancoTeste.h"
#include "GradeTabela.h"
#include "Globais.h"
#include "RoteiroEscolhas.h"
#include "Respondedor.h"
#include "RoteiroMsgBox.h"
#include "RegistroJanelas.h"
#include "frmIndice.h"
#include "frmParametro.h"
#include "frmPrincipal.h"
#include "frmSobre.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QFileInfo>
#include <QCloseEvent>
#include <QPointer>

namespace {
// Reads one column of PARAMETRO from the row the query is positioned on, so the table is treated
// as holding a single row.
QString parametro(const QString &campo)
{
    EscopoBanco banco;
    return banco.consulta("SELECT * FROM PARAMETRO").texto(campo);
}

// Only two fields can be set: any campo other than "tp_impressao" updates in_mostrardialogo, e.g.
// defineParametro("x", "N") stores "N" there. The UPDATE has no WHERE, so every row changes.
void defineParametro(const QString &campo, const QString &valor)
{
    EscopoBanco banco;
    if (campo == "tp_impressao")
        banco.executa("UPDATE PARAMETRO SET tp_impressao = ?", {valor});
    else
        banco.executa("UPDATE PARAMETRO SET in_mostrardialogo = ?", {valor});
}

// Lists the INDICE rows as "da_indice=va_indice" sorted by key, so the expected lists do not
// depend on insertion order; rows 202402/2.5 and 202401/1.5 give {"202401=1.5", "202402=2.5"}.
QStringList indices()
{
    EscopoBanco banco;
    QStringList l;
    for (Registros rs = banco.consulta("SELECT * FROM INDICE ORDER BY da_indice"); !rs.eof(); rs.proximo())
        l << rs.texto("da_indice") + "=" + rs.texto("va_indice");
    return l;
}

// Types a value into a cell of the grid, as a user would.
void digita(GradeTabela *g, int linha, int coluna, const QString &texto)
{
    // F2 opens the editor of the current cell and gives it focus, which is how the editor is found
    // on the next line; if none opens, QVERIFY fails the test and leaves only this helper.
    g->setCurrentIndex(g->model()->index(linha, coluna));
    QTest::keyClick(g, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != g);
    // Ctrl+A selects any text already in the cell, so the typed text replaces it instead of being
    // appended.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, texto);
    // Return commits the editor to the model; processEvents lets events posted by the commit run
    // before the caller checks anything.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}
}

// Each private slot is one test. QtTest runs init before and cleanup after every one, so no test
// sees another's database.
class TstPrincipal : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menus();
    void bemVindoNaCarga_data();
    void bemVindoNaCarga();
    void saida_data();
    void saida();
    void parametros();
    void parametrosComFalha();
    void bemVindoGravaACadaClique();
    void sobre();
    void indices();
    void indicesEscEFechamento();
    void indicesTeclado_data();
    void indicesTeclado();
    void indicesChaveVazia();
    void indicesValorComDuasDecimais();
    void filhaQueRecusaFechar();
    void kavimoNaoInstalado();

private:
    // Temporary folder holding the program folder and its data file for one test; remade in init
    // and dropped in cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstPrincipal::init()
{
    // The data file lives in this folder: saida later opens Contribuinte.mdb by this path.
    m_dir = std::make_unique<QTemporaryDir>();
    DefinePastaPrograma(m_dir->path());
    CriaBancoDeTeste(m_dir->path());
    // Set to known values because tests change them, e.g. parametros sets tp_impressao to 2;
    // db_versao 47 is what sobre expects to see.
    Globais::db_versao = 47;
    Globais::tp_impressao = 1;
}

// Resetting the pointer destroys the QTemporaryDir, which removes the folder and the data file in
// it.
void TstPrincipal::cleanup() { m_dir.reset(); }

void TstPrincipal::menus()
{
    frmPrincipal janela;
    QCOMPARE(janela.windowTitle(), QString("KORVEX - Pelmora"));
    QStringList barra;
    for (QAction *a : janela.menuBar()->actions())
        barra << a->text();
    // The texts keep their & mnemonic markers, and the order of the bar is checked as well as the
    // names.
    QCOMPARE(barra, (QStringList{"&Cadastro", "&Declaração", "&Ferramentas", "Tabela de Índ&ices", "Aj&uda", "&Sair"}));
    QStringList ferramentas;
    for (QAction *a : janela.mnuFerramentas->menu()->actions())
        ferramentas << a->objectName() + "=" + a->text();
    QCOMPARE(ferramentas, (QStringList{
                              "mnuGeral=&Parametros Gerais",
                              "mnuCorrigirBanco=C&orrigir Banco de Dados ...",
                              "mnuCompactarBanco=&Compactar Banco de Dados ...",
                              "mnuFazerCopiaSeguranca=&Fazer Cópia de Segurança do Banco de Dados ...",
                              "mnuRestaurarCopiaSeguranca=&Restaurar Cópia Segurança do Banco de Dados ...",
                              "mnuImportarTodos=&Importar Dados de Arquivo Texto",
                          }));
    QStringList ajuda;
    for (QAction *a : janela.mnuAdjuda->menu()->actions())
        ajuda << a->objectName() + "=" + a->text();
    QCOMPARE(ajuda, (QStringList{"mnuConteudo=&Conteúdo", "mnuSobre=&Sobre"}));
    QVERIFY(!janela.mnuCorrigirBanco->isEnabled());
    QVERIFY(janela.mnuGeral->isEnabled());
    QVERIFY(janela.mnuIndices->isEnabled());

    // The help request is scripted before the trigger, so choosing Conteúdo must ask for help with
    // 0.
    RoteiroEscolhas escolhas;
    escolhas.esperaAjuda(0);
    janela.mnuConteudo->trigger();
}

// Three values crossed with three preload states give nine rows. Only an exact "S" shows the
// dialog: "s" does not, so the comparison is case-sensitive.
void TstPrincipal::bemVindoNaCarga_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("mostra");
    // Whether the load's reading was done ahead (while the splash is up): "", "lido", or
    // "falhou" (the data file could not be read then and is back for the load).
    QTest::addColumn<QString>("antes");
    for (const QString antes : {"", "lido", "falhou"}) {
        // The state is appended to the row name, e.g. "N" with "lido" becomes "N, lido"; an empty
        // state leaves the name bare.
        const QByteArray sufixo = antes.isEmpty() ? QByteArray() : ", " + antes.toUtf8();
        QTest::newRow("S" + sufixo) << "S" << true << antes;
        QTest::newRow("N" + sufixo) << "N" << false << antes;
        QTest::newRow("lower-case s" + sufixo) << "s" << false << antes;
    }
}

void TstPrincipal::bemVindoNaCarga()
{
    QFETCH(QString, valor);
    QFETCH(bool, mostra);
    QFETCH(QString, antes);
    defineParametro("in_mostrardialogo", valor);
    frmPrincipal janela;
    // Moving the data file away makes the early reading by PreparaCarga fail; it is put back so
    // the load itself can read it again.
    if (antes == "falhou") {
        const QString banco = m_dir->filePath("Contribuinte.mdb"), longe = m_dir->filePath("longe.mdb");
        QVERIFY(QFile::rename(banco, longe));
        janela.PreparaCarga();
        QVERIFY(QFile::rename(longe, banco));
    } else if (antes == "lido") {
        janela.PreparaCarga();
    }
    bool mostrado = false;
    // Goes with the window: a row without the dialog leaves it unrun, and no later row may run it.
    QTimer::singleShot(0, &janela, [&] {
        if (auto *b = qobject_cast<frmBemVindo *>(QApplication::activeModalWidget())) {
            mostrado = true;
            b->cmdFechar->click();
        }
    });
    janela.MDIForm_Load();
    QCOMPARE(mostrado, mostra);
    // Loading never starts the exit.
    QVERIFY(!janela.booFecha);
}

// Each row gives the answers in the order the boxes appear, the title each box must carry, and
// what must be true of the window, the data file and the backup afterwards.
void TstPrincipal::saida_data()
{
    // Answers in the order the boxes come; the titles they must come with.
    QTest::addColumn<QList<int>>("respostas");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<bool>("sobra"); // a TempComprimir.mdb left from an earlier run
    QTest::addColumn<bool>("fecha");
    QTest::addColumn<bool>("compacta");
    QTest::addColumn<bool>("copia");

    // The end and compaction boxes share the title "Pelmora", so saida also checks their texts to
    // tell them apart.
    const QString fim = "Pelmora", compactar = "Pelmora", copia = "Cópia de Segurança";
    // Answering No to the first question keeps the program running, so there are no further boxes
    // and no file changes.
    QTest::newRow("No") << QList<int>{vbNo} << QStringList{fim} << false << false << false << false;
    QTest::newRow("Yes, No, No") << QList<int>{vbYes, vbNo, vbNo} << QStringList{fim, compactar, copia} << false << true
                                 << false << false;
    QTest::newRow("Yes, Yes, Yes then the copy cancelled")
        << QList<int>{vbYes, vbYes, vbYes, vbCancel} << QStringList{fim, compactar, copia, "Fazer Cópia de Segurança"}
        << false << true << true << false;
    // Six answers for six boxes: the three questions, the copy dialog, the destination folder and
    // the final notice.
    QTest::newRow("Yes, Yes, Yes to the Backup folder")
        << QList<int>{vbYes, vbYes, vbYes, vbOK, vbYes, vbOK}
        << QStringList{fim, compactar, copia, "Fazer Cópia de Segurança", "Pasta destino", "Aviso"} << false << true
        << true << true;
    // The compaction fails and is reported; the program ends without the copy question.
    QTest::newRow("compaction over a leftover file")
        << QList<int>{vbYes, vbYes, vbOK} << QStringList{fim, compactar, "Erro!"} << true << true << false << false;
}

void TstPrincipal::saida()
{
    QFETCH(QList<int>, respostas);
    QFETCH(QStringList, titulos);
    QFETCH(bool, sobra);
    QFETCH(bool, fecha);
    QFETCH(bool, compacta);
    QFETCH(bool, copia);
    const QString pasta = m_dir->path();
    const QString banco = pasta + "/Contribuinte.mdb";
    {
        EscopoBanco b;
        b.executa("INSERT INTO INDICE VALUES ('202401', 1.5, '')");
        // 3000 rows, each with 200 characters (about 600 KB of text), are inserted and deleted in
        // one transaction to leave free pages; the keys 300000 to 302999 sort after '202401' as
        // text, so the DELETE removes exactly them and one row remains.
        if (compacta) { // pages for the compaction to reclaim
            TransacaoBanco t(b);
            for (int i = 0; i < 3000; ++i)
                b.executa("INSERT INTO INDICE VALUES (?, 0, ?)", {QString::number(300000 + i), QString(200, 'x')});
            b.executa("DELETE FROM INDICE WHERE da_indice >= '300000'");
            t.confirma();
        }
    }
    if (sobra) {
        // An empty file under this name makes the compaction fail with error 58, as checked below.
        QFile f(pasta + "/TempComprimir.mdb");
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const qint64 tamanhoAntes = QFileInfo(banco).size();

    // Created on the heap because the window may delete itself on exit; the QPointer turns null
    // when that happens.
    auto *janela = new frmPrincipal;
    QPointer<frmPrincipal> vigia(janela);
    janela->show();
    auto *filha = new QWidget;
    RegistroJanelas::MostraFilha(filha);
    QPointer<QWidget> vigiaFilha(filha);

    QList<PedidoMsgBox> caixas;
    {
        // Records every box and answers with the next entry of respostas; any box past the end of
        // the list gets vbCancel. The responder is removed when the guard leaves the block.
        RespondedorNoEscopo guarda(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
            caixas << p;
            return respostas.value(caixas.size() - 1, vbCancel);
        });
        janela->mnuSair->trigger();
    }
    // Objects deleted with deleteLater only go away when DeferredDelete events are delivered;
    // without this the QPointers would never turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QStringList vistos;
    for (const PedidoMsgBox &p : caixas)
        vistos << p.titulo;
    QCOMPARE(vistos, titulos);
    QCOMPARE(caixas[0].texto, QString("Finalizar sistema ?"));
    QCOMPARE(caixas[0].estilo, int(vbYesNo));
    // The "No" row shows one box only, so the later texts are checked only when they exist.
    if (caixas.size() > 1)
        QCOMPARE(caixas[1].texto, QString("Deseja que o sistema Compacte as informações do banco de dados ?\r\n"
                                          "Este procedimento pode demorar alguns minutos !!!"));
    // In the leftover row the third box is the error, not the copy question, so its text is
    // checked only by title.
    if (caixas.size() > 2 && caixas[2].titulo == "Cópia de Segurança")
        QCOMPARE(caixas[2].texto, QString("Deseja gerar a Cópia de Segurança agora ?"));
    if (sobra)
        QVERIFY(caixas.last().texto.startsWith("Erro       :  58\r"));

    QVERIFY(vigiaFilha.isNull()); // the children close before the question, whatever the answer
    if (fecha) {
        QVERIFY(vigia.isNull());
    } else {
        QVERIFY(!vigia.isNull());
        QVERIFY(janela->isVisible());
        QVERIFY(janela->booFecha); // stays set for the rest of the run
        // The window did not close, so the test still owns it and deletes it.
        delete janela;
    }
    // The data file is whole in every case; compacted only when asked and possible.
    {
        EscopoBanco b;
        QCOMPARE(b.consulta("SELECT count(*) FROM INDICE").inteiro(0), 1);
    }
    // The file shrinks only when compaction was asked for and no leftover blocked it; otherwise
    // its size must be unchanged.
    if (compacta && !sobra)
        QVERIFY(QFileInfo(banco).size() < tamanhoAntes);
    else
        QCOMPARE(QFileInfo(banco).size(), tamanhoAntes);
    QCOMPARE(QFile::exists(pasta + "/TempComprimir.mdb"), sobra);
    // Either capitalization of the backup file name is accepted.
    QCOMPARE(QFile::exists(pasta + "/Backup/contribuinte.mdb") || QFile::exists(pasta + "/Backup/Contribuinte.mdb"),
             copia);
}

// Three windows in turn: the first shows the stored values, the second changes and saves them, the
// third shows them reloaded from the database.
void TstPrincipal::parametros()
{
    defineParametro("tp_impressao", "2");
    defineParametro("in_mostrardialogo", "N");
    Globais::tp_impressao = 2;
    {
        frmParametro janela;
        QVERIFY(janela.optCrystal->isChecked());
        QVERIFY(!janela.chkMostrarDialogo->isChecked());
        RoteiroMsgBox roteiro;
        roteiro.espera("Parâmetros salvos!", "Aviso", vbOK, vbOKOnly);
        // Saving with nothing changed still writes and confirms.
        janela.cmdSalvar->click(); // unchanged: "2" again
        QCOMPARE(parametro("tp_impressao"), QString("2"));
        QCOMPARE(Globais::tp_impressao, 2);
    }
    {
        frmParametro janela;
        // The Form option is stored as "1" and the checked box as "S", as the next checks show.
        janela.optForm->setChecked(true);
        janela.chkMostrarDialogo->setChecked(true);
        RoteiroMsgBox roteiro;
        roteiro.espera("Parâmetros salvos!", "Aviso");
        janela.cmdSalvar->click();
        QCOMPARE(parametro("tp_impressao"), QString("1"));
        QCOMPARE(parametro("in_mostrardialogo"), QString("S"));
        QCOMPARE(Globais::tp_impressao, 1); // at once
    }
    {
        frmParametro janela;
        QVERIFY(janela.optForm->isChecked());
        QVERIFY(janela.chkMostrarDialogo->isChecked());
    }
}

void TstPrincipal::parametrosComFalha()
{
    // Opened before the table is dropped so the form loads its values; only the save meets the
    // missing table.
    frmParametro janela; // loaded while the table is there
    janela.optForm->setChecked(true);
    {
        EscopoBanco banco;
        banco.executa("DROP TABLE PARAMETRO");
    }
    Globais::tp_impressao = 2;
    RoteiroMsgBox roteiro;
    roteiro.espera("Ocorreu o seguinte erro : 3049\nA tabela PARAMETRO não existe no banco de dados.", "Atenção", vbOK,
                   vbOKOnly);
    janela.show();
    janela.cmdSalvar->click();
    QVERIFY(janela.isVisible()); // stays open
    // Had the save gone through, optForm would have set the global to 1; it keeps 2 because the
    // failed save changes nothing.
    QCOMPARE(Globais::tp_impressao, 2);
}

void TstPrincipal::bemVindoGravaACadaClique()
{
    defineParametro("in_mostrardialogo", "S");
    frmBemVindo janela;
    // The box shows unchecked while "S" is stored.
    QVERIFY(!janela.chkMostrarDialogo->isChecked());
    // Each click writes at once, with no save button: first "N", then "S" again.
    janela.chkMostrarDialogo->click();
    QCOMPARE(parametro("in_mostrardialogo"), QString("N"));
    janela.chkMostrarDialogo->click();
    QCOMPARE(parametro("in_mostrardialogo"), QString("S"));
}

void TstPrincipal::sobre()
{
    Globais::db_versao = 47;
    frmSobre janela;
    QCOMPARE(janela.windowTitle(), QString("Sobre o KORVEX - Pelmora"));
    // Derived from db_versao 47, set just above.
    QCOMPARE(janela.lblVersion->text(), QString("Versão : 004.7.B"));
    // The executable version must be exactly three dotted numbers.
    QVERIFY(janela.lblVersaoExe->text().contains(QRegularExpression("^Versão do Executavel : \\d+\\.\\d+\\.\\d+$")));
    QCOMPARE(janela.lbl_dbVersao->text(), QString("Versão do banco de Dados : 47"));
    QVERIFY(janela.lblDescription->text().startsWith("Este  programa  é  parte  integrante  do  KORVEX  e  foi "));
}

void TstPrincipal::indices()
{
    {
        EscopoBanco banco;
        banco.executa("DELETE FROM INDICE");
    }
    frmIndice janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    GradeTabela *g = janela.grdIndice();
    g->setFocus();
    // An empty table still shows one row, the line for adding new ones.
    QCOMPARE(g->model()->rowCount(), 1); // only the new-row line
    QCOMPARE(g->model()->headerData(0, Qt::Horizontal).toString(), QString("AnoMes"));
    QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(), QString("Valor"));
    QCOMPARE(g->model()->headerData(2, Qt::Horizontal).toString(), QString("Índice"));
    // Enter belongs to the grid: it presses no button of the window.
    QTest::keyClick(g, Qt::Key_Return);
    QVERIFY(janela.isVisible());

    // Add two rows.
    digita(g, 0, 0, "202401");
    // Typed with a decimal comma, stored as 1.5.
    digita(g, 0, 1, "1,5");
    digita(g, 1, 0, "202402");
    digita(g, 1, 1, "2,5");
    // Leaving row 1 writes it, so both rows are in the table before the check.
    QTest::keyClick(g, Qt::Key_Up);
    QCOMPARE(::indices(), (QStringList{"202401=1.5", "202402=2.5"}));
    // Edit, then Escape before leaving the row: nothing written.
    digita(g, 0, 1, "9");
    QTest::keyClick(g, Qt::Key_Escape);
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(::indices(), (QStringList{"202401=1.5", "202402=2.5"}));
    // A value that is not a number is refused by the data file and reported.
    digita(g, 0, 1, "abc");
    {
        RoteiroMsgBox roteiro;
        roteiro.espera("O valor informado não é válido para o campo Valor: informe um número.", "Pelmora", vbOK,
                       vbOKOnly | vbExclamation);
        // Leaving the row tries to write it, which the database refuses.
        QTest::keyClick(g, Qt::Key_Down);
        // The box comes once the key has returned.
        QCoreApplication::processEvents();
    }
    // Back on the refused row, Esc undoes it.
    QTRY_COMPARE(g->Row(), 0);
    QTest::keyClick(g, Qt::Key_Escape);
    QVERIFY(janela.isVisible());
    // Delete the selected row.
    g->setCurrentIndex(g->model()->index(0, 0));
    g->selectRow(0);
    // Deleting takes effect in the table at once.
    QTest::keyClick(g, Qt::Key_Delete);
    QCOMPARE(::indices(), QStringList{"202402=2.5"});
    // Closing writes the changed row.
    digita(g, 0, 1, "3");
    janela.cmdFechar()->click();
    QCOMPARE(::indices(), QStringList{"202402=3"});
}

void TstPrincipal::indicesEscEFechamento()
{
    {
        EscopoBanco banco;
        banco.executa("DELETE FROM INDICE");
        banco.executa("INSERT INTO INDICE VALUES ('202401', 1.5, '')");
    }
    frmIndice janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    GradeTabela *g = janela.grdIndice();
    g->setFocus();
    // Esc away from the grid does what the close button does: the row is written, the window goes.
    digita(g, 0, 1, "3");
    janela.cmdFechar()->setFocus();
    QTest::keyClick(janela.cmdFechar(), Qt::Key_Escape);
    QVERIFY(!janela.isVisible());
    QCOMPARE(::indices(), QStringList{"202401=3"});
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // A row the data file refuses keeps the window open with the row when it is closed.
    g->setFocus();
    digita(g, 0, 1, "abc");
    {
        RoteiroMsgBox roteiro;
        roteiro.espera("O valor informado não é válido para o campo Valor: informe um número.", "Pelmora");
        // The close tries to write the pending row; the refusal shows the box and the window
        // stays.
        janela.reject();
    }
    QVERIFY(janela.isVisible());
    g->setFocus();
    digita(g, 0, 1, "4");
    // With a valid value the same close now succeeds.
    janela.reject();
    QVERIFY(!janela.isVisible());
    QCOMPARE(::indices(), QStringList{"202401=4"});
}

// Five rows. Since one row is stored, row 1 is the new-row line and (1, 2) is its last cell;
// Ctrl+Tab leaves the grid from any cell, Tab only from the last.
void TstPrincipal::indicesTeclado_data()
{
    // Where the focus starts, whether a cell is being edited, the key pressed, and whether the
    // focus must then be on the close button (else still in the grid).
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<bool>("editando");
    QTest::addColumn<int>("modificadores");
    QTest::addColumn<bool>("noBotao");
    const int nada = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Tab from the last cell") << 1 << 2 << false << nada << true;
    QTest::newRow("Tab from the last cell being edited") << 1 << 2 << true << nada << true;
    QTest::newRow("Tab from a middle cell stays") << 0 << 1 << false << nada << false;
    QTest::newRow("Ctrl+Tab from the first cell") << 0 << 0 << false << ctrl << true;
    QTest::newRow("Ctrl+Tab while editing") << 0 << 1 << true << ctrl << true;
}

void TstPrincipal::indicesTeclado()
{
    QFETCH(int, linha);
    QFETCH(int, coluna);
    QFETCH(bool, editando);
    QFETCH(int, modificadores);
    QFETCH(bool, noBotao);
    {
        EscopoBanco banco;
        banco.executa("DELETE FROM INDICE");
        banco.executa("INSERT INTO INDICE VALUES ('202401', 1.5, '')");
    }
    frmIndice janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // The window must be active for focus moves to reach its widgets.
    janela.activateWindow();
    GradeTabela *g = janela.grdIndice();
    g->setFocus();
    g->setCurrentIndex(g->model()->index(linha, coluna));
    QWidget *alvo = g;
    if (editando) {
        QTest::keyClick(g, Qt::Key_F2);
        alvo = QApplication::focusWidget();
        QVERIFY(alvo && alvo != g);
    }
    // While editing, the key goes to the editor rather than the grid.
    QTest::keyClick(alvo, Qt::Key_Tab, Qt::KeyboardModifiers(modificadores));
    QCOMPARE(QApplication::focusWidget() == janela.cmdFechar(), noBotao);
    if (!noBotao)
        QVERIFY(g->hasFocus());
    // From the button the keyboard closes the window, the grid's row written first.
    if (noBotao) {
        QTest::keyClick(janela.cmdFechar(), Qt::Key_Space);
        QVERIFY(!janela.isVisible());
    }
    // Nothing was typed, so the stored row is the same whether or not the window closed.
    QCOMPARE(::indices(), QStringList{"202401=1.5"});
}

void TstPrincipal::indicesChaveVazia()
{
    {
        EscopoBanco banco;
        banco.executa("DELETE FROM INDICE");
    }
    frmIndice janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    GradeTabela *g = janela.grdIndice();
    g->setFocus();
    // A new row with a value but no AnoMes: refused, nothing stored, the row stays in edit.
    digita(g, 0, 1, "2,5");
    {
        RoteiroMsgBox roteiro;
        roteiro.espera("O campo AnoMes deve ser preenchido.", "Pelmora", vbOK, vbOKOnly | vbExclamation);
        QTest::keyClick(g, Qt::Key_Down);
        QCoreApplication::processEvents();
    }
    QCOMPARE(::indices(), QStringList());
    // The refused row keeps the current cell on row 0.
    QCOMPARE(g->currentIndex().row(), 0);
    // Blanks are no key either; the window does not close over the row.
    digita(g, 0, 0, "  ");
    {
        RoteiroMsgBox roteiro;
        roteiro.espera("O campo AnoMes deve ser preenchido.", "Pelmora", vbOK, vbOKOnly | vbExclamation);
        janela.cmdFechar()->click();
    }
    QVERIFY(janela.isVisible());
    // Given its key, the row is stored and can be changed afterwards.
    digita(g, 0, 0, "202403");
    // Once given a key, the row is stored together with the 2,5 typed earlier.
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(::indices(), QStringList{"202403=2.5"});
    digita(g, 0, 1, "7");
    janela.cmdFechar()->click();
    QCOMPARE(::indices(), QStringList{"202403=7"});
}

void TstPrincipal::indicesValorComDuasDecimais()
{
    {
        EscopoBanco banco;
        banco.executa("DELETE FROM INDICE");
        banco.executa("INSERT INTO INDICE VALUES ('202401', 1234.5, ''), ('202402', 0.129, ''), "
                      "('202403', -1234567.8, ''), ('202404', 7, '')");
    }
    frmIndice janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    GradeTabela *g = janela.grdIndice();
    QStringList mostrados;
    for (int linha = 0; linha < 4; ++linha) {
        const QModelIndex i = g->model()->index(linha, 1);
        // The same delegate is fetched on each pass; it must be a QStyledItemDelegate for
        // displayText to be called.
        auto *delegado = qobject_cast<QStyledItemDelegate *>(g->itemDelegateForColumn(1));
        QVERIFY(delegado);
        // The C locale is passed, yet the expected texts use dot thousands and comma decimals, so
        // that format comes from the delegate.
        mostrados << delegado->displayText(i.data(), QLocale::c());
    }
    // As stored, never rounded: the slip reads every decimal.
    QCOMPARE(mostrados, (QStringList{"1.234,50", "0,129", "-1.234.567,80", "7,00"}));
    // Typed as shown, it is stored as the number.
    g->setFocus();
    // The thousands dot and the decimal comma are both read back: "1.234,56" is stored as 1234.56.
    digita(g, 0, 1, "1.234,56");
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(::indices().value(0), QString("202401=1234.56"));
}

void TstPrincipal::filhaQueRecusaFechar()
{
    // A child window that keeps itself open (unsaved work it asks about) stops the exit.
    class Teimosa : public QWidget {
    protected:
        // Ignoring the event keeps the child open whenever a close is asked for.
        void closeEvent(QCloseEvent *e) override { e->ignore(); }
    };
    frmPrincipal janela;
    janela.show();
    auto *filha = new Teimosa;
    RegistroJanelas::MostraFilha(filha);
    QPointer<QWidget> vigia(filha);
    // No box is scripted, so the exit question must not appear.
    RoteiroMsgBox roteiro; // no question at all
    QVERIFY(!janela.close());
    QVERIFY(janela.isVisible());
    QVERIFY(!vigia.isNull());
    // The exit flag is set even though the exit was stopped.
    QVERIFY(janela.booFecha);
}

void TstPrincipal::kavimoNaoInstalado()
{
    RoteiroMsgBox roteiro;
    roteiro.espera("Atenção o programa de Geração do Kavimo não foi instalado !!\r\n"
                   "Obtenha o programa de instalação no sítio da Secretaria de Fazenda na internet\r\n"
                   "de instalação do Kavimo!",
                   "Atenção", vbOK, vbExclamation | vbOKOnly);
    // Run from the fresh temporary program folder, ExecutaKavimo must show exactly this warning.
    ExecutaKavimo();
}

// QTEST_MAIN builds the QApplication and runs every slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
