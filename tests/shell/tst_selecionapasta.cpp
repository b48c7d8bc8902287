/*
 * Tests the folder and file chooser that SelecionaPasta opens, driving its modal window from
 * inside. Each test queues an action with quandoAbrir, then calls SelecionaPasta, which blocks
 * until that action confirms, cancels or closes the window. The checks run after the call returns,
 * on the returned path and on Globais::CaminhoSelecionado. initTestCase builds one temporary tree
 * shared by every test. The last test drives the two confirmation windows through an installed
 * responder in place of the real chooser.
 */
#include "BotoesPonteiro.h"
#include "Respondedor.h"
#include "Globais.h"
#include "PastaComAtalhos.h"
#include "RoteiroMsgBox.h"
#include "SelecionaPasta.h"

#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

// Runs `acao` on the chooser window once it is up.
template <typename F> static void quandoAbrir(F acao)
{
    // A zero-delay timer fires only once an event loop runs again, here the chooser's own modal
    // loop inside SelecionaPasta, so the active modal widget is the chooser by then.
    QTimer::singleShot(0, [acao] {
        // Any other modal widget, or none, casts to null and fails the QVERIFY.
        auto *janela = qobject_cast<frmPath *>(QApplication::activeModalWidget());
        QVERIFY(janela);
        acao(janela);
    });
}

class TstSelecionaPasta : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void resultados_data();
    void resultados();
    void tiposDeArquivo_data();
    void tiposDeArquivo();
    void arquivoDeOutraPasta();
    void duploCliqueSoEsquerdo_data();
    void duploCliqueSoEsquerdo();
    void larguraEPorModo();
    void unidadeIlegivel();
    void destinos();
    void pastaAtualVisivel();

private:
    // One temporary folder for the whole run, removed with the test object; the tests build their
    // paths beneath it.
    QTemporaryDir m_dir;
    QString m_dados;
    // Optional because it can only be built from the temporary folder's path, in initTestCase.
    std::optional<PastaComAtalhos> m_atalhos;
};

void TstSelecionaPasta::initTestCase()
{
    m_dados = m_dir.filePath("dados");
    QVERIFY(QDir().mkpath(m_dados));
    // Empty files of three kinds, .txt, .mdb and .doc, so each file-type filter shows a different
    // subset.
    for (const char *nome : {"X.txt", "Y.txt", "base.mdb", "nota.doc"}) {
        QFile f(m_dados + "/" + nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    m_atalhos.emplace(m_dir.path());
    QVERIFY(QDir().mkpath(m_dir.filePath("a/Alem")));
    QFile f(m_dir.filePath("a/Alem/Z.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// clang-format off
void TstSelecionaPasta::resultados_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("pasta");      // relative to the temp dir; "/" = the root
    QTest::addColumn<QString>("arquivo");    // file to select, if any
    QTest::addColumn<QString>("acao");       // confirma, cancela, fecha
    QTest::addColumn<QString>("esperado");   // relative; "/" = the root

    // A folder result ends with a separator: "dados" comes back as "dados/".
    QTest::newRow("folder") << ModoPasta::Pasta << "dados" << "" << "confirma" << "dados/";
    // The root comes back as a single "/", not with a second separator appended.
    QTest::newRow("root folder, one separator") << ModoPasta::Pasta << "/" << "" << "confirma" << "/";
    QTest::newRow("file") << ModoPasta::Arquivo << "dados" << "X.txt" << "confirma" << "dados/X.txt";
    // Confirming in file mode with no file chosen returns the folder alone.
    QTest::newRow("file mode, no file selected") << ModoPasta::Arquivo << "dados" << "" << "confirma" << "dados/";
    // Cancelling and the close box both give an empty result.
    QTest::newRow("cancel") << ModoPasta::Pasta << "dados" << "" << "cancela" << "";
    QTest::newRow("close box") << ModoPasta::Arquivo << "dados" << "X.txt" << "fecha" << "";
    // The folder as the system finds it: ".." leaves the folder the link leads to.
    QTest::newRow("folder through a link and ..") << ModoPasta::Pasta << "lnk/../Alem" << "" << "confirma" << "a/Alem/";
    // The row's folder already ends with "/", and the result still has one separator before the
    // file name.
    QTest::newRow("file through a link and ..") << ModoPasta::Arquivo << "lnk/../Alem/" << "Z.txt" << "confirma"
                                                << "a/Alem/Z.txt";
}
// clang-format on

void TstSelecionaPasta::resultados()
{
    QFETCH(int, modo);
    QFETCH(QString, pasta);
    QFETCH(QString, arquivo);
    QFETCH(QString, acao);
    QFETCH(QString, esperado);
    const QString base = m_dir.path() + "/";
    // The root stays "/" itself rather than being appended to the base.
    const QString absoluta = pasta == "/" ? "/" : base + pasta;

    // A junk value is seeded first, so the final comparison proves the global was overwritten,
    // even with the empty result of a cancel.
    Globais::CaminhoSelecionado = "lixo";
    quandoAbrir([=](frmPath *j) {
        j->definePasta(absoluta);
        if (!arquivo.isEmpty())
            j->selecionaArquivo(arquivo);
        if (acao == "confirma")
            j->cmdConfirma->click();
        else if (acao == "cancela")
            j->cmdCancelar->click();
        else
            j->close();
    });
    const QString r = SelecionaPasta(modo, QString());
    // For example "dados/X.txt" becomes the base plus "dados/X.txt", "/" stays the root, and ""
    // stays empty for cancel and close.
    const QString esperadoAbs = esperado.isEmpty() ? "" : (esperado == "/" ? "/" : base + esperado);
    QCOMPARE(r, esperadoAbs);
    QCOMPARE(Globais::CaminhoSelecionado, esperadoAbs);
}

// clang-format off
void TstSelecionaPasta::tiposDeArquivo_data()
{
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<int>("escolha"); // -1: keep the preselected type
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QStringList>("visiveis");

    QTest::newRow("default text files") << "" << -1 << "Arquivos de texto (*.txt)" << QStringList{"X.txt", "Y.txt"};
    QTest::newRow("preset mdb") << "*.mdb" << -1 << "Arquivo de banco de dados (*.mdb)" << QStringList{"base.mdb"};
    // A preset matching none of the listed types preselects the all-files entry, showing every
    // file.
    QTest::newRow("other preset = all") << "*.doc" << -1 << "Todos os arquivos (*.*)"
                                        << QStringList{"X.txt", "Y.txt", "base.mdb", "nota.doc"};
    QTest::newRow("mdb chosen in the list") << "" << 1 << "Arquivo de banco de dados (*.mdb)" << QStringList{"base.mdb"};
}
// clang-format on

void TstSelecionaPasta::tiposDeArquivo()
{
    QFETCH(QString, padrao);
    QFETCH(int, escolha);
    QFETCH(QString, legenda);
    QFETCH(QStringList, visiveis);
    QStringList vistos;
    QString legendaVista;
    QStringList tipos;
    const QString dados = m_dados;
    // The result variables are captured by reference; they stay alive because SelecionaPasta does
    // not return until the window closes.
    quandoAbrir([&, dados, escolha](frmPath *j) {
        j->definePasta(dados);
        // With -1 the type chosen from the preset is kept; otherwise the index is set and the
        // combo's handler is called directly to apply it.
        if (escolha >= 0) {
            j->cmbTipoArquivo->setCurrentIndex(escolha);
            j->cmbTipoArquivo_Click();
        }
        for (int i = 0; i < j->cmbTipoArquivo->count(); ++i)
            tipos << j->cmbTipoArquivo->itemText(i);
        legendaVista = j->cmbTipoArquivo->currentText();
        vistos = j->arquivosVisiveis();
        j->cmdCancelar->click();
    });
    SelecionaPasta(ModoPasta::Arquivo, padrao);
    QCOMPARE(tipos, (QStringList{"Arquivos de texto (*.txt)", "Arquivo de banco de dados (*.mdb)",
                                 "Todos os arquivos (*.*)"}));
    QCOMPARE(legendaVista, legenda);
    // Both sides are sorted the same way, so the order the view lists files in does not matter.
    vistos.sort(Qt::CaseInsensitive);
    visiveis.sort(Qt::CaseInsensitive);
    QCOMPARE(vistos, visiveis);
}

void TstSelecionaPasta::arquivoDeOutraPasta()
{
    // A file chosen in one folder is not carried into the next folder shown.
    const QString outra = m_dir.filePath("outra");
    QVERIFY(QDir().mkpath(outra));
    const QString dados = m_dados;
    quandoAbrir([=](frmPath *j) {
        j->definePasta(dados);
        j->selecionaArquivo("X.txt");
        // Moving to another folder after choosing a file; confirming must then return only the new
        // folder, with its separator.
        j->definePasta(outra);
        j->cmdConfirma->click();
    });
    QCOMPARE(SelecionaPasta(ModoPasta::Arquivo), outra + "/");
}

void TstSelecionaPasta::duploCliqueSoEsquerdo_data()
{
    QTest::addColumn<int>("botao");
    // One row per button, named by the table's string.
    for (const auto &[nome, botao] : BotoesPonteiro)
        QTest::newRow(nome) << int(botao);
}

// A double press on a file chooses it, as Confirma does, with the left button only: a middle or a
// right one leaves the window open with nothing chosen.
void TstSelecionaPasta::duploCliqueSoEsquerdo()
{
    QFETCH(int, botao);
    const bool esquerdo = botao == Qt::LeftButton;
    const QString dados = m_dados;
    bool aberta = false;
    quandoAbrir([=, &aberta](frmPath *j) {
        j->definePasta(dados);
        // The files are read in the background.
        const auto indice = [j, dados] {
            // The index is asked for anew each time, since the model fills its rows in the
            // background.
            return static_cast<QFileSystemModel *>(j->filArquivos->model())->index(dados + QStringLiteral("/X.txt"));
        };
        // Polls until the file's row has a real rectangle in the view, that is, until it has been
        // read and laid out.
        QTRY_VERIFY(j->filArquivos->visualRect(indice()).isValid());
        // A double press: a press and its release, then the second press.
        const QPoint ponto = j->filArquivos->visualRect(indice()).center();
        // The int from the row is turned back into the button it came from.
        QTest::mouseClick(j->filArquivos->viewport(), Qt::MouseButton(botao), {}, ponto);
        QTest::mouseDClick(j->filArquivos->viewport(), Qt::MouseButton(botao), {}, ponto);
        // A left double press chooses the file and closes the window; any other button must leave
        // it shown.
        aberta = j->isVisible();
        if (aberta)
            j->cmdCancelar->click();
    });
    const QString escolhido = SelecionaPasta(ModoPasta::Arquivo);
    QCOMPARE(aberta, !esquerdo);
    QCOMPARE(escolhido, esquerdo ? m_dados + QStringLiteral("/X.txt") : QString());
}

void TstSelecionaPasta::larguraEPorModo()
{
    // Each mode opens its own window and is checked on its own.
    for (int modo : {ModoPasta::Pasta, ModoPasta::Arquivo}) {
        QString titulo;
        int largura = 0;
        quandoAbrir([&](frmPath *j) {
            titulo = j->windowTitle();
            largura = j->width();
            j->cmdCancelar->click();
        });
        SelecionaPasta(modo);
        QCOMPARE(titulo, modo == ModoPasta::Arquivo ? QString("Obter de") : QString("Gerar em"));
        // The file mode's window is expected wider, 467 against 241.
        QCOMPARE(largura, modo == ModoPasta::Arquivo ? 467 : 241);
    }
}

void TstSelecionaPasta::pastaAtualVisivel()
{
    // The current folder near the end of a long list of folders: the list opens scrolled to it.
    QTemporaryDir muitas;
    // Three zero-padded digits, p000 to p299, make name order equal number order, so p290 lands on
    // row 290.
    for (int i = 0; i < 300; ++i)
        QVERIFY(QDir(muitas.path()).mkdir(QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0'))));
    const QString anterior = QDir::currentPath();
    // The chooser opens at the process's current folder, set here to one near the end of the list.
    QVERIFY(QDir::setCurrent(muitas.filePath("p290")));
    bool visivel = false;
    QString atual;
    quandoAbrir([&](frmPath *j) {
        // The folders are read and sorted in the background, later under load: wait for the
        // whole sorted list, then for the current folder in view.
        const auto emVista = [&] {
            const QModelIndex i = j->dirDiretorio->currentIndex();
            // Row 290 with all 300 rows loaded, and its rectangle wholly inside the viewport.
            return i.isValid() && i.row() == 290 && i.model()->rowCount(i.parent()) == 300
                && j->dirDiretorio->viewport()->rect().contains(j->dirDiretorio->visualRect(i));
        };
        // A long timeout, since reading and sorting 300 folders can be slow under load.
        QTRY_VERIFY_WITH_TIMEOUT(emVista(), 15000);
        atual = j->dirDiretorio->currentIndex().data().toString();
        visivel = emVista();
        j->cmdCancelar->click();
    });
    SelecionaPasta(ModoPasta::Pasta);
    // Restored before the comparisons, so a failed check does not leave the process inside a
    // folder about to be removed.
    QDir::setCurrent(anterior);
    QCOMPARE(atual, QString("p290"));
    QVERIFY(visivel);
}

void TstSelecionaPasta::unidadeIlegivel()
{
    QString depois;
    QString unidade;
    QString antes;
    quandoAbrir([&](frmPath *j) {
        antes = j->drvDrive->currentText();
        // A drive entry whose path does not exist, so reading it fails.
        j->drvDrive->addItem("/sem-disquete", "/sem-disquete");
        j->drvDrive->setCurrentIndex(j->drvDrive->count() - 1);
        {
            // The expected error box is scripted only around the drive change; its scope ends
            // before anything else runs.
            RoteiroMsgBox roteiro;
            roteiro.espera("Problemas na leitura do disquete ou na unidade escolhida. Verifique!",
                           "Erro ao tentar ler o disquete", vbOK, vbCritical | vbOKOnly);
            j->drvDrive_Change();
        }
        // After the failed read no folder is current and the drive list is back on the drive that
        // was shown before.
        depois = j->pastaAtual();
        unidade = j->drvDrive->currentText();
        j->cmdConfirma->click(); // nothing to confirm: the window stays
        QVERIFY(j->isVisible());
        j->cmdCancelar->click();
    });
    QCOMPARE(SelecionaPasta(ModoPasta::Pasta), QString());
    QCOMPARE(depois, QString());
    QCOMPARE(unidade, antes);
}

void TstSelecionaPasta::destinos()
{
    // Nothing chosen yet in this run: the proposal is a folder of the user's, confirmed as is.
    std::optional<RespondedorNoEscopo<RespondedorSelecionaPasta>> guarda;
    // The responder answers every request with an empty string, which the window treats as a
    // cancelled chooser.
    guarda.emplace(InstalaRespondedorSelecionaPasta, [](int, const QString &) { return QString(); });
    {
        frmConfirmPathFac fac;
        QCOMPARE(fac.windowTitle(), QString("Gera Disquete FAC"));
        const QString proposta = fac.lblPath->text();
        QVERIFY(proposta.endsWith('/'));
        fac.cmdAlteraPath->click(); // chooser cancelled: the proposal stays
        QCOMPARE(fac.lblPath->text(), proposta);
        fac.cmdConfirma->click();
        // Confirming unchanged keeps the proposed folder as the confirmed one.
        QCOMPARE(fac.PastaConfirmada(), proposta);
    }
    {
        frmConfirmPathFac fac;
        // Nothing is confirmed before Confirma is pressed, and a cancel leaves it so.
        QVERIFY(fac.PastaConfirmada().isEmpty());
        fac.cmdCancela->click();
        QVERIFY(fac.PastaConfirmada().isEmpty());
    }
    const QString escolhida = m_dados + "/";
    // The first responder is dropped before the second is installed, so only one is in place at a
    // time.
    guarda.reset();
    guarda.emplace(InstalaRespondedorSelecionaPasta,
                   [escolhida](int modo, const QString &) { return modo == ModoPasta::Pasta ? escolhida : QString(); });
    {
        frmGeraDisq dec;
        QCOMPARE(dec.windowTitle(), QString("Gera Disquete Declaração"));
        QVERIFY(dec.findChild<QPushButton *>("cmdCancelar"));
        dec.cmdAlteraPath->click();
        QCOMPARE(dec.lblPath->text(), escolhida);
        dec.cmdConfirma->click();
        QCOMPARE(dec.PastaConfirmada(), escolhida);
    }
    {
        // The last folder chosen becomes the next proposal.
        frmGeraDisq dec;
        // A new window, with no click, already proposes the folder chosen in the previous one.
        QCOMPARE(dec.lblPath->text(), escolhida);
    }
}

// Builds a QApplication, which the chooser's widgets need, and runs every private slot in order.
QTEST_MAIN(TstSelecionaPasta)
#include "tst_selecionapasta.moc"
