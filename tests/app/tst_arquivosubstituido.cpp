// The windows open in the main window follow the data file when an operation replaces it under
// them: a restore of a safety copy and the import of all data. The editor (with a name typed and
// not saved) and the entry window are closed first, each through its own close, which asks; a
// Cancel there stops the operation with nothing moved. Every list shows what the file holds
// afterwards, its selection kept by key. An operation cancelled changes no window.

#include "ArquivoTexto.h"
#include "Arranque.h"
#include "ExportaTodos.h"
#include "FixtureCadastro.h"
#include "FixtureEditor.h"
#include "FerramentasNaPrincipal.h"
#include "FixtureEntrada.h"
#include "InstalaTroca.h"
#include "JanelasDeTeste.h"
#include "ListaNaPrincipal.h"
#include "Manutencao.h"
#include "NovaDeclaracao.h"
#include "PerguntasManutencao.h"
#include "PrincipalAtiva.h"
#include "RoteiroMsgBox.h"
#include "frmDecCont.h"
#include "frmAbertura.h"
#include "frmEscDec.h"
#include "frmImpTodos.h"

#include <QDirIterator>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QString LF = QStringLiteral("\n");
const QString Ana = QStringLiteral("12345678909");
const QString Carla = QStringLiteral("52998224725");
const QString Davi = QStringLiteral("11144477735");
const QString InscAna = QStringLiteral("11111111111111");
const QString PerguntaIdentificacao = QStringLiteral("Dados de Identificação não salvos.\nDeseja salvar ?");

QStringList Itens(const CaixaLista *lista)
{
    QStringList itens;
    for (int i = 0; i < lista->ListCount(); ++i)
        itens << lista->List(i);
    return itens;
}

CaixaLista *LinhasDe(QWidget *janela, const char *nome) { return janela->findChild<CaixaLista *>(QLatin1String(nome)); }

bool Acesa(frmAbreContribuinte &lista)
{
    return lista.findChild<QLabel *>("imgConsistido")->property("acesa").toBool();
}

} // namespace

class TstArquivoSubstituido : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaCadastro> m_pasta;
    std::unique_ptr<frmPrincipal> m_principal;

    // ANA (with a state registration and the month 05/2010) and CARLA, lit; the taxpayer list on
    // CARLA, the picker on ANA, ANA's months; the editor on CARLA with a name typed and not
    // saved, and the entry window of ANA's month.
    void abreTudo()
    {
        frmAbreContribuinte &lista = ListaAberta();
        AbreListaContribuintes();
        SelecionaFac(lista, Carla);
        lista.findChild<QPushButton *>(QStringLiteral("cmdAlterar"))->click();
        QCoreApplication::processEvents();
        frmAtualizaContribuinte &editor = EditorAberto();
        auto *nome = Controle<QLineEdit>(editor, QStringLiteral("txtRazaoSocial"));
        nome->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(nome->hasFocus());
        QTest::keyClick(nome, Qt::Key_End);
        QTest::keyClicks(nome, QStringLiteral(" SA"));

        m_principal->mnuDeclaracao_Click();
        auto *escolha = RegistroJanelas::SeCarregada<frmDecCont>();
        QVERIFY(escolha);
        LinhasDe(escolha, "lstContrib")->setListIndex(0);
        frmDecCont::acoes().abreListaDeclaracoes();
        auto *meses = RegistroJanelas::SeCarregada<frmEscDec>();
        QVERIFY(meses);
        LinhasDe(meses, "lstDecl")->setListIndex(0);
        QVERIFY(frmEscDec::acoes().abreDeclaracao(*meses->MesSelecionado(), meses->Nome()));
        QVERIFY(RegistroJanelas::EstaCarregada<frmDeclaracao>());
    }

private slots:
    void initTestCase()
    {
        InstalaCadastro();
        InstalaJanelasDeclaracao();
        InstalaTroca();
    }
    void init()
    {
        m_pasta = std::make_unique<PastaCadastro>();
        InsereFac({Ana, "01", "ANA", "S", "S", InscAna});
        InsereFac({Carla, "01", "CARLA", "S", "S"});
        CriaDeclaracao(InscAna, QStringLiteral("201005"));
        m_principal = std::make_unique<frmPrincipal>();
        QVERIFY(MostraAtiva(*m_principal));
    }
    void cleanup()
    {
        DescarregaJanelas();
        m_principal.reset();
        m_pasta.reset();
    }

    void restauracao_data();
    void restauracao();
    void importacao_data();
    void importacao();
    void importacaoCanceladaGuardaLinhaEmEdicao();
    void compactacao_data();
    void compactacao();
    void mesesDeContribuinteQueSai();
    void semArquivoDeDados_data();
    void semArquivoDeDados();
};

void TstArquivoSubstituido::restauracao_data()
{
    QTest::addColumn<int>("resposta");
    QTest::newRow("editor answered Não") << int(vbNo);
    QTest::newRow("editor answered Cancelar") << int(vbCancel);
}

// A safety copy, then DAVI and ANA's June added; the restore gives the file back as the copy
// holds it, and the windows with it.
void TstArquivoSubstituido::restauracao()
{
    QFETCH(int, resposta);
    FazCopia();
    InsereFac({Davi, "01", "DAVI"});
    CriaDeclaracao(InscAna, QStringLiteral("201006"));
    abreTudo();
    frmAbreContribuinte &lista = ListaAberta();
    QPointer<frmAtualizaContribuinte> editor = &EditorAberto();
    QPointer<frmDeclaracao> entrada = RegistroJanelas::SeCarregada<frmDeclaracao>();
    const QStringList antes = Itens(LinhasDe(&lista, "lstContrib"));
    QCOMPARE(antes.size(), 3);
    {
        RoteiroMsgBox roteiro;
        EsperaRestauracao(roteiro);
        roteiro.espera(PerguntaIdentificacao, QStringLiteral("Aviso"), resposta, vbYesNoCancel);
        if (resposta != vbCancel)
            roteiro.espera(Restaurada(), QStringLiteral("Aviso"));
        m_principal->mnuRestaurarCopiaSeguranca_Click();
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    QCoreApplication::processEvents();
    auto *meses = RegistroJanelas::SeCarregada<frmEscDec>();
    QVERIFY(meses);
    if (resposta == vbCancel) {
        // Nothing moved: the file, the editor with its text, the lists.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CONTRIB")), 3);
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(Controle<QLineEdit>(*editor, QStringLiteral("txtRazaoSocial"))->text(), QStringLiteral("CARLA SA"));
        QVERIFY(entrada);
        QCOMPARE(Itens(LinhasDe(&lista, "lstContrib")), antes);
        return;
    }
    QTRY_VERIFY(!editor && !entrada);
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CONTRIB")), 2);
    const QStringList linhas = Itens(LinhasDe(&lista, "lstContrib"));
    QCOMPARE(linhas.size(), 2);
    QVERIFY(linhas.filter(QStringLiteral("DAVI")).isEmpty());
    QCOMPARE(lista.CpfCgcSelecionado(), Carla);
    QCOMPARE(lista.LinhaEmEdicao(), -1);
    QCOMPARE(Acesa(lista), true);
    // The months of the copy: June is gone, May still chosen.
    QVERIFY(meses->isVisible());
    QCOMPARE(Itens(LinhasDe(meses, "lstDecl")), QStringList{QStringLiteral("05/2010")});
    QCOMPARE(meses->MesSelecionado()->mesAno(), QStringLiteral("05/2010"));
    // The list's row opens as it is, with no error.
    RoteiroMsgBox semCaixas;
    lista.findChild<QPushButton *>(QStringLiteral("cmdAlterar"))->click();
    QCoreApplication::processEvents();
    QCOMPARE(EditorAberto().FacEmEdicao(), (ChaveFac{Carla, QStringLiteral("01")}));
    QCOMPARE(lista.LinhaEmEdicao(), LinhaDaFac(lista, Carla));
}

void TstArquivoSubstituido::importacao_data()
{
    QTest::addColumn<int>("resposta");
    QTest::newRow("editor answered Sim") << int(vbYes);
    QTest::newRow("editor answered Cancelar") << int(vbCancel);
}

// The export holds ANA alone; the import of all data replaces the file with it once the editor
// has been answered. A Cancel there leaves the file, the editor and the lists as they were.
void TstArquivoSubstituido::importacao()
{
    QFETCH(int, resposta);
    Executa(QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"), {Carla});
    QVERIFY(ExportaTodosDados().semFalhas());
    InsereFac({Carla, "01", "CARLA", "S", "S"});
    abreTudo();
    frmAbreContribuinte &lista = ListaAberta();
    QPointer<frmAtualizaContribuinte> editor = &EditorAberto();
    QPointer<frmDeclaracao> entrada = RegistroJanelas::SeCarregada<frmDeclaracao>();
    QString desfecho;
    {
        RoteiroMsgBox roteiro;
        EsperaImportacao(roteiro);
        roteiro.espera(PerguntaIdentificacao, QStringLiteral("Aviso"), resposta, vbYesNoCancel);
        LeDesfecho(desfecho);
        m_principal->mnuImportarTodos_Click();
        QTRY_VERIFY(!desfecho.isEmpty());
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    QCoreApplication::processEvents();
    if (resposta == vbCancel) {
        QCOMPARE(desfecho, QStringLiteral("Importação cancelada. Nenhum dado foi alterado."));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CONTRIB")), 2);
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(Controle<QLineEdit>(*editor, QStringLiteral("txtRazaoSocial"))->text(), QStringLiteral("CARLA SA"));
        QCOMPARE(lista.LinhaEmEdicao(), LinhaDaFac(lista, Carla));
        QVERIFY(entrada);
        return;
    }
    QTRY_VERIFY(!editor && !entrada);
    // The name answered Sim was saved before the file went; the file is now the export's.
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CONTRIB")), 1);
    QCOMPARE(Itens(LinhasDe(&lista, "lstContrib")).size(), 1);
    QCOMPARE(lista.CpfCgcSelecionado(), QString());
    QCOMPARE(lista.LinhaEmEdicao(), -1);
    auto *escolha = RegistroJanelas::SeCarregada<frmDecCont>();
    QCOMPARE(Itens(LinhasDe(escolha, "lstContrib")).size(), 1);
    auto *meses = RegistroJanelas::SeCarregada<frmEscDec>();
    QVERIFY(meses && meses->isVisible());
    QCOMPARE(meses->Inscricao(), InscAna);
    QCOMPARE(meses->MesSelecionado()->mesAno(), QStringLiteral("05/2010"));
}

// ANA in the editor, CARLA chosen in the list, the import of all data cancelled at its first
// question: ANA's row is still the row in edit, and CARLA's row and bulb are as they were.
void TstArquivoSubstituido::importacaoCanceladaGuardaLinhaEmEdicao()
{
    frmAbreContribuinte &lista = ListaAberta();
    AbreListaContribuintes();
    SelecionaFac(lista, Ana);
    lista.findChild<QPushButton *>(QStringLiteral("cmdAlterar"))->click();
    QCoreApplication::processEvents();
    SelecionaFac(lista, Carla);
    const QStringList antes = Itens(LinhasDe(&lista, "lstContrib"));
    QString desfecho;
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaImportar, QStringLiteral("Fazer importação de Dados"), vbCancel);
        LeDesfecho(desfecho);
        m_principal->mnuImportarTodos_Click();
        QTRY_VERIFY(!desfecho.isEmpty());
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    QCOMPARE(lista.LinhaEmEdicao(), LinhaDaFac(lista, Ana));
    QCOMPARE(lista.CpfCgcSelecionado(), Carla);
    QCOMPARE(Itens(LinhasDe(&lista, "lstContrib")), antes);
    QCOMPARE(Acesa(lista), true);
    QCOMPARE(lista.OutMatContrib(LinhaDaFac(lista, Carla), 0), QStringLiteral("S"));
    // The editor's next change of ANA reaches ANA's row, not CARLA's.
    RoteiroMsgBox semCaixas;
    static_cast<JanelaDasAbas &>(EditorAberto()).InvalidaNaLista();
    QCOMPARE(lista.OutMatContrib(LinhaDaFac(lista, Ana), 0), QStringLiteral("N"));
    QCOMPARE(lista.OutMatContrib(LinhaDaFac(lista, Carla), 0), QStringLiteral("S"));
}

void TstArquivoSubstituido::compactacao_data()
{
    QTest::addColumn<int>("resposta");
    QTest::newRow("editor answered Não") << int(vbNo);
    QTest::newRow("editor answered Cancelar") << int(vbCancel);
}

// The compaction rewrites the file: the editor is asked first, and a Cancel there leaves the file
// uncompacted, the editor and the list as they were; once done, the list reads the file again
// (DAVI, stored under it, shows).
void TstArquivoSubstituido::compactacao()
{
    QFETCH(int, resposta);
    abreTudo();
    frmAbreContribuinte &lista = ListaAberta();
    QPointer<frmAtualizaContribuinte> editor = &EditorAberto();
    InsereFac({Davi, "01", "DAVI"});
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaCompactar, QStringLiteral("Compactar Banco"), vbYes)
            .espera(PerguntaIdentificacao, QStringLiteral("Aviso"), resposta, vbYesNoCancel);
        if (resposta != vbCancel)
            roteiro.espera(QStringLiteral("Compactação concluída !"), QStringLiteral("Aviso"));
        m_principal->mnuCompactarBanco_Click();
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    QCoreApplication::processEvents();
    if (resposta == vbCancel) {
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(Itens(LinhasDe(&lista, "lstContrib")).size(), 2);
        return;
    }
    QTRY_VERIFY(!editor);
    QCOMPARE(Itens(LinhasDe(&lista, "lstContrib")).size(), 3);
    QCOMPARE(lista.CpfCgcSelecionado(), Carla);
}

// The copy holds CARLA only; ANA and her month come after it. ANA's months open; the picker back
// from the menu, closed by its title bar, opened again and ANA clicked once; the restore: ANA's
// months go, whatever the picker (loaded after them) showed when they were told.
void TstArquivoSubstituido::mesesDeContribuinteQueSai()
{
    Executa(QStringLiteral("DELETE FROM Declar"));
    Executa(QStringLiteral("DELETE FROM DeclCamp"));
    Executa(QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"), {Ana});
    FazCopia();
    InsereFac({Ana, "01", "ANA", "S", "S", InscAna});
    CriaDeclaracao(InscAna, QStringLiteral("201005"));

    m_principal->mnuDeclaracao_Click();
    LinhasDe(RegistroJanelas::SeCarregada<frmDecCont>(), "lstContrib")->setListIndex(0);
    frmDecCont::acoes().abreListaDeclaracoes();
    QPointer<frmEscDec> meses = RegistroJanelas::SeCarregada<frmEscDec>();
    QVERIFY(meses);
    QCOMPARE(meses->Inscricao(), InscAna);
    m_principal->mnuDeclaracao_Click();
    qobject_cast<QMdiSubWindow *>(RegistroJanelas::SeCarregada<frmDecCont>()->parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!RegistroJanelas::EstaCarregada<frmDecCont>());
    m_principal->mnuDeclaracao_Click();
    auto *escolha = RegistroJanelas::SeCarregada<frmDecCont>();
    LinhasDe(escolha, "lstContrib")->setListIndex(0);
    {
        RoteiroMsgBox roteiro;
        EsperaRestauracao(roteiro);
        roteiro.espera(Restaurada(), QStringLiteral("Aviso"));
        m_principal->mnuRestaurarCopiaSeguranca_Click();
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!meses);
    QVERIFY(!RegistroJanelas::EstaCarregada<frmEscDec>());
    QCOMPARE(LinhasDe(escolha, "lstContrib")->ListCount(), 0);
}

void TstArquivoSubstituido::semArquivoDeDados_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<bool>("inicio"); // gone already when the program started
    for (const char *estado : {"removed", "link to no file", "link to a folder"})
        for (const char *acao : {"Sair", "close", "compaction", "repair", "safety copy", "restore", "import"})
            QTest::addRow("%s, %s", estado, acao) << QString::fromUtf8(estado) << QString::fromUtf8(acao) << false;
    // A program folder without a data file opens the main window, and its restore takes a copy of
    // the program's own version.
    for (const char *acao : {"Sair", "restore"})
        QTest::addRow("none from the start, %s", acao) << QStringLiteral("removed") << QString::fromUtf8(acao) << true;
}

// No data file under its name (gone, or a link to no file or to a folder, as a shared folder not
// connected leaves it): the exit asks only whether to end, and each tool says so in one box before
// any question of its own. Only the restore may put a whole copy where nothing is. Nothing is made
// where a link leads, and the link stays.
void TstArquivoSubstituido::semArquivoDeDados()
{
    QFETCH(QString, estado);
    QFETCH(QString, acao);
    QFETCH(bool, inicio);
    FazCopia();
    const QString banco = CaminhoBanco();
    QTemporaryDir compartilhada;
    QVERIFY(QDir(compartilhada.path()).mkdir(QStringLiteral("dados")));
    const QString dados = QFileInfo(compartilhada.path()).canonicalFilePath() + QStringLiteral("/dados");
    LiberaArquivoDeDados(banco);
    QVERIFY(QFile::remove(banco));
    QString recusa = QStringLiteral("O arquivo de dados não foi encontrado: ") + banco;
    if (estado == QLatin1String("link to no file")) {
        QVERIFY(QFile::link(dados + QStringLiteral("/Contribuinte.mdb"), banco));
        recusa = QStringLiteral("O arquivo de dados ") + banco + QStringLiteral(" é um atalho para ") + dados +
                 QStringLiteral("/Contribuinte.mdb, que não existe.\nVerifique se a pasta ") + dados +
                 QStringLiteral(" está disponível neste computador, ou corrija o atalho.");
    } else if (estado == QLatin1String("link to a folder")) {
        QVERIFY(QFile::link(dados, banco));
        recusa = QStringLiteral("O arquivo de dados ") + banco + QStringLiteral(" é um atalho para ") + dados +
                 QStringLiteral(", que é uma pasta.\nCorrija o atalho, para que leve ao arquivo de dados.");
    }
    // Every entry of the program folder and the shared one, links not followed.
    const auto entradas = [&] {
        QStringList l;
        for (const QString &raiz : {m_pasta->pasta(), compartilhada.path()}) {
            for (QDirIterator i(raiz, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDirIterator::Subdirectories);
                 i.hasNext();) {
                const QFileInfo info(i.next());
                if (info.fileName() == QLatin1String(".pelmora.lock"))
                    continue;
                l << info.filePath() + (info.isSymLink() ? QStringLiteral(" -> ") + info.symLinkTarget() : QString());
            }
        }
        l.sort();
        return l;
    };
    const QStringList antes = entradas();
    const bool restaurado = acao == QLatin1String("restore") && estado == QLatin1String("removed");

    if (inicio) {
        Globais::db_versao = 0; // as a run begins
        QPointer<frmAbertura> abertura = new frmAbertura;
        {
            RoteiroMsgBox roteiro;
            QCOMPARE(abertura->Form_Load(), frmAbertura::Resultado::MostraPrincipal);
            // The main window's load reads the file, and tells that it is not there.
            roteiro.espera(QStringLiteral("Erro       :  3024\rPrograma   : Pelmora.Banco\rDescrição  : ") + recusa +
                               QStringLiteral("\rHelpFile   : \rHelpContext: 0"),
                           TituloTrataErro);
            QCOMPARE(AbrePrincipal(abertura), m_principal.get());
            QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!abertura);
    }
    RoteiroMsgBox roteiro;
    if (acao == QLatin1String("Sair") || acao == QLatin1String("close")) {
        roteiro.espera(QStringLiteral("Finalizar sistema ?"), QStringLiteral("Pelmora"), vbYes, vbYesNo);
        if (acao == QLatin1String("close"))
            QVERIFY(m_principal->close());
        else
            m_principal->mnuSair->trigger();
        QCoreApplication::processEvents();
        QVERIFY(!m_principal->isVisible());
    } else if (restaurado) {
        EsperaRestauracao(roteiro);
        roteiro.espera(Restaurada(), QStringLiteral("Aviso"));
        m_principal->mnuRestaurarCopiaSeguranca_Click();
    } else {
        roteiro.espera(recusa, TituloAtencao, vbOK, vbExclamation | vbOKOnly);
        if (acao == QLatin1String("compaction")) {
            m_principal->mnuCompactarBanco_Click();
        } else if (acao == QLatin1String("repair")) {
            m_principal->mnuCorrigirBanco_Click();
        } else if (acao == QLatin1String("safety copy")) {
            m_principal->mnuFazerCopiaSeguranca_Click();
        } else if (acao == QLatin1String("restore")) {
            m_principal->mnuRestaurarCopiaSeguranca_Click();
        } else {
            QString desfecho;
            LeDesfecho(desfecho);
            m_principal->mnuImportarTodos_Click();
            QCOMPARE(desfecho, QStringLiteral("Importação cancelada. Nenhum dado foi alterado."));
        }
    }
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QStringList depois = entradas();
    if (restaurado) {
        // The copy is the data file now, whole, as a file of its own.
        QVERIFY(depois.removeOne(banco));
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CONTRIB")), 2);
    }
    QCOMPARE(depois, antes);
}

QTEST_MAIN(TstArquivoSubstituido)
#include "tst_arquivosubstituido.moc"
