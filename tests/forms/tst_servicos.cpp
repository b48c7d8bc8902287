/*
 * Tests the program's shared UI services: scripted message boxes and choosers, the window registry
 * that keeps one instance per form class, the timer, F1 help, message box layout and Qt's
 * Portuguese texts. Script objects (RoteiroMsgBox, RoteiroEscolhas) are loaded with expected calls
 * before the code under test runs, then asked what was shown and whether every expectation was
 * used. Registry tests load, show and unload forms through RegistroJanelas, and watch the forms
 * with QPointer because the objects go away only later, in the event loop. Help tests point the
 * help folder at a temporary directory and reset it with an empty string when done.
 */
#include "Ajuda.h"
#include "CaixaTexto.h"
#include "Erro.h"
#include "ErroLancado.h"
#include "Escolhas.h"
#include "RegistroJanelas.h"
#include "RoteiroEscolhas.h"
#include "RoteiroMsgBox.h"
#include "Temporizador.h"
#include "TraducaoQt.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

// Counts every construction in a counter shared by all instances, so a test can tell whether the
// registry built a new form; with recusaFechar set, closeEvent rejects the close, as a form that
// refuses to unload would.
class frmTeste : public QWidget {
    Q_OBJECT
public:
    frmTeste() { ++criadas; }
    bool recusaFechar = false;
    // Shared by every test in this binary that loads frmTeste, so registryOneInstancePerClass
    // zeroes it before counting.
    static inline int criadas = 0;

protected:
    // Ignoring the event is what makes Descarrega return false while recusaFechar is set.
    void closeEvent(QCloseEvent *e) override
    {
        if (recusaFechar)
            e->ignore();
        else
            e->accept();
    }
};

// A dialog with a field that the test writes just before accept, to show that the object and its
// data are still there after MostraModal returns.
class frmDialogo : public QDialog {
    Q_OBJECT
public:
    QString resposta;
};

class TstServicos : public QObject {
    Q_OBJECT
private slots:
    void msgBoxScriptLogsTextsAndAnswers();
    void registryOneInstancePerClass();
    void registryModalReturnsAfterClose();
    void registryMdiChild();
    void timerFiresWhileEnabled();
    void helpKeyOpensContextPage();
    void helpPageFallsBackToIndex();
    void choosersAreScriptable();
    void msgBoxBreaksOnlyAtItsLineBreaks();
    void qtTextsInPortuguese();
};

// Each espera queues the expected text, the title, the answer to give and optionally the button
// flags, and the MsgBox calls consume them in order; 6, 7 and 2 are the values of the scripted
// vbYes, vbNo and vbCancel answers.
void TstServicos::msgBoxScriptLogsTextsAndAnswers()
{
    RoteiroMsgBox roteiro;
    const QString pergunta = QStringLiteral("Data fim não pode ser\nmenor que data início.");
    // The second call passes no title, so its expectation uses TituloAplicacao(), the title
    // checked below on the second recorded box.
    roteiro.espera(pergunta, QStringLiteral("Atenção"), vbYes, vbYesNo)
        .espera(QStringLiteral("Finalizar sistema ?"), TituloAplicacao(), vbNo)
        .espera(QStringLiteral("Dados não salvos.\r\nSalvar ?"), QStringLiteral("Aviso"), vbCancel,
                vbYesNoCancel | vbDefaultButton1);
    QCOMPARE(MsgBox(pergunta, vbYesNo, QStringLiteral("Atenção")), 6);
    QCOMPARE(MsgBox(QStringLiteral("Finalizar sistema ?"), vbYesNo | vbQuestion), 7);
    QCOMPARE(MsgBox(QStringLiteral("Dados não salvos.\r\nSalvar ?"), vbYesNoCancel, QStringLiteral("Aviso")), 2);
    // mostradas keeps one record per box shown, in call order, with the text exactly as passed,
    // \r\n included.
    QCOMPARE(roteiro.mostradas().size(), 3);
    QCOMPARE(roteiro.mostradas().at(0).texto, pergunta);
    QCOMPARE(roteiro.mostradas().at(1).titulo, QStringLiteral("Pelmora"));
    QCOMPARE(roteiro.mostradas().at(2).texto, QStringLiteral("Dados não salvos.\r\nSalvar ?"));
    // True only when every queued expectation was consumed.
    QVERIFY(roteiro.completo());
}

// Janela<T> builds the form on first use and returns the same object afterwards; EstaCarregada
// only reports and never builds.
void TstServicos::registryOneInstancePerClass()
{
    frmTeste::criadas = 0;
    QVERIFY(!RegistroJanelas::EstaCarregada<frmTeste>());
    frmTeste &a = RegistroJanelas::Janela<frmTeste>();
    frmTeste &b = RegistroJanelas::Janela<frmTeste>();
    QCOMPARE(&a, &b);
    QCOMPARE(frmTeste::criadas, 1);
    QVERIFY(RegistroJanelas::EstaCarregada<frmTeste>());
    a.show();
    a.recusaFechar = true;
    // A refused close leaves the form registered and makes Descarrega return false.
    QVERIFY(!RegistroJanelas::Descarrega(&a));
    QVERIFY(RegistroJanelas::EstaCarregada<frmTeste>());
    a.recusaFechar = false;
    // QPointer becomes null when the widget is destroyed, which is how the test observes the later
    // deletion.
    QPointer<frmTeste> velha(&a);
    QVERIFY(RegistroJanelas::Descarrega(&a));
    // Unloaded at once, destroyed when the event loop runs; the next use loads a new one.
    QVERIFY(!RegistroJanelas::EstaCarregada<frmTeste>());
    QTRY_VERIFY(velha.isNull());
    RegistroJanelas::Janela<frmTeste>().close();
    // The Janela call above found nothing loaded and built a second form.
    QCOMPARE(frmTeste::criadas, 2);
}

// MostraModal runs its own loop until the form is hidden, so the zero-delay timer is how the test
// acts on the form while it is modal.
void TstServicos::registryModalReturnsAfterClose()
{
    frmTeste &janela = RegistroJanelas::Janela<frmTeste>();
    // With the form as context, the lambda is dropped if the form is destroyed before the timer
    // fires.
    QTimer::singleShot(0, &janela, [&janela] {
        QVERIFY(janela.isModal());
        janela.hide();
    });
    RegistroJanelas::MostraModal(&janela);
    QVERIFY(!janela.isVisible());
    QVERIFY(RegistroJanelas::EstaCarregada<frmTeste>()); // hidden, still loaded
    // Unloaded so that the next test loads its own frmTeste.
    RegistroJanelas::Descarrega(&janela);

    frmDialogo &dialogo = RegistroJanelas::Janela<frmDialogo>();
    QTimer::singleShot(0, &dialogo, [&dialogo] {
        dialogo.resposta = QStringLiteral("/tmp/");
        dialogo.accept();
    });
    RegistroJanelas::MostraModal(&dialogo);
    QCOMPARE(dialogo.resposta, QStringLiteral("/tmp/"));
    // Accepted, the dialog is hidden; unloading it still closes it and lets it go.
    QPointer<frmDialogo> fechado(&dialogo);
    QVERIFY(RegistroJanelas::Descarrega(&dialogo));
    QVERIFY(!RegistroJanelas::EstaCarregada<frmDialogo>());
    QTRY_VERIFY(fechado.isNull());
}

// After DefineAreaMdi, MostraFilha puts the form in a subwindow of that area; showing it again
// reuses the same subwindow.
void TstServicos::registryMdiChild()
{
    QMdiArea area;
    area.show();
    RegistroJanelas::DefineAreaMdi(&area);
    frmTeste &filha = RegistroJanelas::Janela<frmTeste>();
    RegistroJanelas::MostraFilha(&filha);
    RegistroJanelas::MostraFilha(&filha); // shown again: same frame
    QCOMPARE(area.subWindowList().size(), 1);
    QCOMPARE(area.subWindowList().first()->widget(), &filha);
    QVERIFY(RegistroJanelas::Descarrega(&filha));
    QVERIFY(!RegistroJanelas::EstaCarregada<frmTeste>());
    // The subwindow leaves the list only after the event loop has run, hence the retrying compare.
    QTRY_COMPARE(area.subWindowList().size(), 0);
    RegistroJanelas::DefineAreaMdi(nullptr);
}

// The handler disables the timer on its second tick; the waits before and after check that no tick
// comes at interval 0 or once it is disabled.
void TstServicos::timerFiresWhileEnabled()
{
    Temporizador t;
    int vezes = 0;
    connect(&t, &Temporizador::Timer, &t, [&] {
        if (++vezes == 2)
            t.setEnabled(false);
    });
    QTest::qWait(30);
    QCOMPARE(vezes, 0); // interval 0: nothing
    t.setInterval(5);
    QTRY_COMPARE(vezes, 2);
    QTest::qWait(30);
    QCOMPARE(vezes, 2);
}

// F1 takes the help context of the focused widget, or of its window when the widget has none: 11,
// then 3; MostraAjuda() with no argument asks for context 0. The folder is empty, yet context 0
// still resolves to index.html.
void TstServicos::helpKeyOpensContextPage()
{
    QTemporaryDir pasta;
    DefinePastaAjuda(pasta.path());
    InstalaTeclaAjuda();
    QWidget janela;
    DefineContextoAjuda(&janela, 3);
    auto *l = new QVBoxLayout(&janela);
    auto *comContexto = new CaixaTexto;
    auto *semContexto = new CaixaTexto;
    l->addWidget(comContexto);
    l->addWidget(semContexto);
    DefineContextoAjuda(comContexto, 11);
    janela.show();
    QApplication::setActiveWindow(&janela);
    QVERIFY(QTest::qWaitForWindowActive(&janela));

    RoteiroEscolhas roteiro;
    roteiro.esperaAjuda(11).esperaAjuda(3).esperaAjuda(0);
    comContexto->setFocus();
    QTest::keyClick(comContexto, Qt::Key_F1);
    semContexto->setFocus();
    QTest::keyClick(semContexto, Qt::Key_F1);
    MostraAjuda(); // the help menu's contents
    QCOMPARE(roteiro.ajudas().size(), 3);
    QCOMPARE(roteiro.ajudas().at(2).pagina, pasta.filePath(QStringLiteral("index.html")));
    DefinePastaAjuda(QString());
}

// A page named after its context, such as 2.html, is used when the file exists; context 99 has no
// file and falls back to index.html. An empty folder restores the default, applicationDirPath() +
// "/help".
void TstServicos::helpPageFallsBackToIndex()
{
    QTemporaryDir pasta;
    DefinePastaAjuda(pasta.path());
    // An empty file is enough; only its existence is checked.
    QFile pagina(pasta.filePath(QStringLiteral("2.html")));
    QVERIFY(pagina.open(QIODevice::WriteOnly));
    pagina.close();
    RoteiroEscolhas roteiro;
    roteiro.esperaAjuda(2).esperaAjuda(99);
    MostraAjuda(2);
    MostraAjuda(99);
    QCOMPARE(roteiro.ajudas().at(0).pagina, pasta.filePath(QStringLiteral("2.html")));
    QCOMPARE(roteiro.ajudas().at(1).pagina, pasta.filePath(QStringLiteral("index.html")));
    DefinePastaAjuda(QString());
    QCOMPARE(PastaAjuda(), QCoreApplication::applicationDirPath() + QStringLiteral("/help"));
}

// An empty printer answer models a cancel: EscolheImpressoraOuErro then throws
// ErroCancelamentoEscolha, while ImpressoraEscolhida still gives the last printer chosen.
void TstServicos::choosersAreScriptable()
{
    RoteiroEscolhas roteiro;
    roteiro.esperaArquivo(QStringLiteral("Localiza Base de Dados"), QStringLiteral("/dados/Contribuinte.mdb"))
        .esperaImpressora(QStringLiteral("Laser"))
        .esperaImpressora(QString());
    PedidoArquivo pedido{QStringLiteral("Localiza Base de Dados"),
                         QString(),
                         QStringLiteral("Contribuinte.mdb"),
                         {QStringLiteral("*.mdb")}};
    // The script answers by title; the request's third field is recorded as nome.
    QCOMPARE(EscolheArquivo(pedido), QStringLiteral("/dados/Contribuinte.mdb"));
    QCOMPARE(roteiro.arquivos().at(0).nome, QStringLiteral("Contribuinte.mdb"));
    QCOMPARE(EscolheImpressoraOuErro(), QStringLiteral("Laser"));
    QCOMPARE(ImpressoraEscolhida(), QStringLiteral("Laser"));
    // ErroLancado runs the lambda and returns the number of the error it throws.
    QCOMPARE(ErroLancado([&] { EscolheImpressoraOuErro(); }), ErroCancelamentoEscolha);
}

void TstServicos::msgBoxBreaksOnlyAtItsLineBreaks()
{
    // Lines longer than the box's own wrapping width, as the maintenance questions have.
    const QStringList linhas{
        QStringLiteral("Quando registros são excluídos, o banco de dados torna-se fragmentado."),
        QStringLiteral("É preciso ter espaço livre em disco (tanto quanto for o tamanho de seu banco)."),
        QStringLiteral("Feche todos os diálogos (janelas) que estiverem abertos antes de prosseguir."),
    };
    int alturaRotulo = 0;
    int alturaLinha = 0;
    // No context object: the lambda runs inside MsgBox's modal loop, where activeModalWidget is
    // the box.
    QTimer::singleShot(0, [&] {
        auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(caixa);
        // What shows the message.
        auto *texto = caixa->findChild<QWidget *>(QStringLiteral("txtMensagem"));
        QVERIFY(texto);
        alturaRotulo = texto->height();
        alturaLinha = texto->fontMetrics().lineSpacing();
        caixa->accept();
    });
    MsgBox(linhas.join(QLatin1Char('\n')), vbOKOnly, QStringLiteral("Compactar Banco"));
    QVERIFY(alturaLinha > 0);
    // One line of slack covers margins, so a wrapped fourth line fails; for example, with 16 px
    // lines the label must stay under 64 px.
    QVERIFY2(alturaRotulo < (linhas.size() + 1) * alturaLinha,
             qPrintable(
                 QStringLiteral("%1 px for %2 lines of %3 px").arg(alturaRotulo).arg(linhas.size()).arg(alturaLinha)));
}

void TstServicos::qtTextsInPortuguese()
{
    // Besides loading Qt's own texts, the call leaves the default locale as pt_BR, as the last
    // check shows.
    QVERIFY(InstalaTraducaoQt());
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Abrir"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
             QStringLiteral("Pasta"));
    QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
}

QTEST_MAIN(TstServicos)
#include "tst_servicos.moc"
