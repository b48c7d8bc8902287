#include "ArquivosDefeituosos.h"
#include "ConferenciaArquivo.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "ConferenciaArquivo.h"
#include "FixtureBanco.h"
#include "ProcessoFilho.h"
#include "ProximaAbertura.h"
#include "Globais.h"
#include "RoteiroEscolhas.h"
#include "RoteiroMsgBox.h"
#include "SemFlock.h"
#include "VigiaEsperas.h"
#include "Arranque.h"
#include "frmAbertura.h"
#include "frmPrincipal.h"
#include "Manutencao.h"
#include "MsgBox.h"
#include "Respondedor.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString CRLF = "\r\n";

QString versaoIncorreta(int v)
{
    return "VERSÃO INCORRETA DO BANCO DE DADOS!" + CRLF + "VERSÃO ATUAL DO BANCO DE DADOS " + QString::number(v) +
           CRLF + "ATUALIZE O PELMORA PARA A VERSÃO 0047B";
}

const QString Localizar = "Por Favor informe a localização do arquivo de Contribuinte.mdb\r"
                          "Este arquivo refere-se ao dados da versao anterior do pelmora\r"
                          "Caso não saiba onde esta o arquivo clique em cancelar!";

// A data file of ours in the folder, with its parameters changed as asked.
// versao: a number, "sem" (no such field); tp: "1", "2" or "sem".
void criaBanco(const QString &pasta, const QString &nome, const QString &versao, const QString &tp)
{
    const QString caminho = CriaBancoDeTeste(pasta, nome);
    EscopoBanco banco(caminho);
    if (versao == "sem")
        banco.executa("ALTER TABLE PARAMETRO DROP COLUMN db_versao");
    else
        banco.executa("UPDATE PARAMETRO SET db_versao = ?", {versao.toInt()});
    if (tp == "sem")
        banco.executa("ALTER TABLE PARAMETRO DROP COLUMN tp_impressao");
    else
        banco.executa("UPDATE PARAMETRO SET tp_impressao = ?", {tp});
}

// The other instance started and holds the lock: a start here stops as "already open"; once the
// other is killed, the next start proceeds.
void ExcluemSeAteAMorte(QProcess &outra, const QByteArray &lido)
{
    QVERIFY2(lido.contains("abertura: 1"), lido.constData());
    {
        RoteiroMsgBox roteiro;
        roteiro.espera("O sistema já está aberto!", "Atenção!!!", vbOK, vbCritical | vbOKOnly);
        frmAbertura segunda;
        QCOMPARE(segunda.Form_Load(), frmAbertura::Resultado::Encerrar);
    }
    outra.kill();
    QVERIFY(outra.waitForFinished());
    frmAbertura depois;
    QCOMPARE(depois.Form_Load(), frmAbertura::Resultado::MostraPrincipal);
}

QStringList arquivos(const QString &pasta)
{
    QStringList l = QDir(pasta).entryList(QDir::Files | QDir::NoDotAndDotDot);
    l.removeAll(".pelmora.lock");
    l.sort();
    return l;
}
}

class TstAbertura : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void resultados_data();
    void resultados();
    void arquivoEscolhidoQueNaoEhDados_data();
    void arquivoEscolhidoQueNaoEhDados();
    void botoesDaInstalacao();
    void janelaFechadaEncerra_data();
    void janelaFechadaEncerra();
    void segundaInstancia();
    void segundaInstanciaComPrincipalAberta();
    void travaAbandonada();
    void travaDeOutroProcesso();
    void pastaSemGravacao();
    void travaSemFlock();
    void travaDeOutroUsuario_data();
    void travaDeOutroUsuario();
    void arquivoNoLugarDefeituoso_data();
    void arquivoNoLugarDefeituoso();
    void sobrasRemovidasNaAbertura();
    void gravacaoInterrompidaDesfeitaNaAbertura();
    void arquivoEscolhidoComGravacaoInterrompida();
    void arquivoAusenteComJornalDoAntigo_data();
    void arquivoAusenteComJornalDoAntigo();
    void continuarDuranteOSegundoFinal();
    void marcaDaSaidaLimpa_data();
    void marcaDaSaidaLimpa();
    void nomeQueNaoLevaAUmArquivo_data();
    void nomeQueNaoLevaAUmArquivo();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pasta;
};

void TstAbertura::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_pasta = m_dir->path();
    DefinePastaPrograma(m_pasta);
    Globais::db_versao = 0;
    Globais::tp_impressao = 0;
}

void TstAbertura::cleanup() { m_dir.reset(); }

// clang-format off
void TstAbertura::resultados_data()
{
    QTest::addColumn<QString>("dados");     // data file: "" none, else "versao/tp"
    QTest::addColumn<bool>("novo");         // Contribuinte_novo.mdb present
    QTest::addColumn<int>("respostaLocalizar"); // 0: not asked
    QTest::addColumn<QString>("escolhido"); // file chosen in the open dialog ("" cancel, "-" not asked)
    QTest::addColumn<QString>("caixa");     // version stop box expected ("" none)
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QStringList>("arquivosDepois");
    QTest::addColumn<int>("tp");
    QTest::addColumn<int>("versao");
    QTest::addColumn<QString>("rotulo");    // Label1 ("" = frame hidden)

    // The empty data file of an installation ships with print mode 2.
    using R = frmAbertura::Resultado;
    const QStringList ambos{"Contribuinte.mdb", "Contribuinte_novo.mdb"};
    const QStringList dados{"Contribuinte.mdb"};
    const QString aviso = frmAbertura::AvisoMigracao();

    QTest::newRow("both files") << "47/1" << true << 0 << "-" << "" << int(R::AguardaBotao) << ambos << 1 << 47 << aviso;
    QTest::newRow("both, old file without version") << "sem/1" << true << 0 << "-" << "" << int(R::AguardaBotao)
                                                    << ambos << 1 << 47 << aviso;
    QTest::newRow("only new: OK and a file chosen") << "" << true << int(vbOK) << "escolhido.mdb" << ""
                                                    << int(R::AguardaBotao) << ambos << 1 << 47 << aviso;
    QTest::newRow("only new: OK, dialog cancelled") << "" << true << int(vbOK) << "" << "" << int(R::MostraPrincipal)
                                                    << dados << 2 << 47 << "@naoEncontrado";
    QTest::newRow("only new: Cancel") << "" << true << int(vbCancel) << "-" << "" << int(R::MostraPrincipal) << dados
                                      << 2 << 47 << "";
    QTest::newRow("data file 47, print 1") << "47/1" << false << 0 << "-" << "" << int(R::MostraPrincipal) << dados << 1
                                           << 47 << "";
    QTest::newRow("data file 47, print 2") << "47/2" << false << 0 << "-" << "" << int(R::MostraPrincipal) << dados << 2
                                           << 47 << "";
    QTest::newRow("data file 46") << "46/1" << false << 0 << "-" << versaoIncorreta(46) << int(R::Encerrar) << dados
                                  << 1 << 46 << "";
    QTest::newRow("no version field") << "sem/1" << false << 0 << "-" << versaoIncorreta(0) << int(R::Encerrar) << dados
                                      << 1 << 0 << "";
    QTest::newRow("no print-mode field") << "47/sem" << false << 0 << "-" << "" << int(R::MostraPrincipal) << dados
                                         << 2 << 47 << "";
    QTest::newRow("neither file") << "" << false << 0 << "-" << "" << int(R::MostraPrincipal) << QStringList{} << 2
                                  << 0 << "";
}
// clang-format on

void TstAbertura::resultados()
{
    QFETCH(QString, dados);
    QFETCH(bool, novo);
    QFETCH(int, respostaLocalizar);
    QFETCH(QString, escolhido);
    QFETCH(QString, caixa);
    QFETCH(int, resultado);
    QFETCH(QStringList, arquivosDepois);
    QFETCH(int, tp);
    QFETCH(int, versao);
    QFETCH(QString, rotulo);

    if (!dados.isEmpty())
        criaBanco(m_pasta, "Contribuinte.mdb", dados.section('/', 0, 0), dados.section('/', 1, 1));
    if (novo)
        CriaBancoDeTeste(m_pasta, "Contribuinte_novo.mdb");
    QTemporaryDir outra;
    QString caminhoEscolhido;
    if (!escolhido.isEmpty() && escolhido != "-") {
        criaBanco(outra.path(), escolhido, "47", "1");
        caminhoEscolhido = outra.filePath(escolhido);
    }

    RoteiroMsgBox roteiro;
    RoteiroEscolhas escolhas;
    if (respostaLocalizar)
        roteiro.espera(Localizar, "Localizar banco de Dados", respostaLocalizar, vbOKCancel);
    if (escolhido != "-")
        escolhas.esperaArquivo("Localiza Base de Dados", caminhoEscolhido);
    if (!caixa.isEmpty())
        roteiro.espera(caixa, "Atenção!", vbOK, vbCritical | vbOKOnly);

    frmAbertura janela;
    const auto r = janela.Form_Load();
    QCOMPARE(int(r), resultado);
    QCOMPARE(arquivos(m_pasta), arquivosDepois);
    QCOMPARE(Globais::tp_impressao, tp);
    QCOMPARE(Globais::db_versao, versao);
    if (rotulo.isEmpty()) {
        QVERIFY(janela.Frame1->isHidden());
    } else {
        QVERIFY(!janela.Frame1->isHidden());
        const QString esperado = rotulo == "@naoEncontrado" ? "Arquivo de Dados não encontrado em " + m_pasta : rotulo;
        QCOMPARE(janela.Label1->text(), esperado);
    }
    QCOMPARE(janela.tmrTimer->isActive(), r == frmAbertura::Resultado::MostraPrincipal);
    if (r == frmAbertura::Resultado::MostraPrincipal)
        QCOMPARE(janela.tmrTimer->interval(), 1000);
    if (!caminhoEscolhido.isEmpty()) {
        // The chosen file was copied in whole; the original stays where it was.
        QVERIFY(QFile::exists(caminhoEscolhido));
        QFile a(caminhoEscolhido), b(m_pasta + "/Contribuinte.mdb");
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
    }
}

// clang-format off
void TstAbertura::arquivoEscolhidoQueNaoEhDados_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("another format") << "jet" << "O formato do arquivo não é reconhecido.";
    QTest::newRow("another database") << "sqlite" << "As tabelas do arquivo não são as do Pelmora.";
    for (const QString &t : defeituosos::tipos())
        QTest::newRow(qPrintable(t)) << t << defeituosos::motivo(t);
    // The restore's version rule: a data file of another version is not taken in either.
    QTest::newRow("version 46") << "46" << "";
    QTest::newRow("no version field") << "sem" << "";
}
// clang-format on

void TstAbertura::arquivoEscolhidoQueNaoEhDados()
{
    QFETCH(QString, tipo);
    QFETCH(QString, motivo);
    CriaBancoDeTeste(m_pasta, "Contribuinte_novo.mdb");
    QTemporaryDir outra;
    const QString falso = outra.filePath("Contribuinte.mdb");
    if (tipo == "jet") {
        QFile f(falso);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Standard Jet DB\0 not ours", 25);
    } else if (defeituosos::tipos().contains(tipo)) {
        defeituosos::cria(falso, tipo);
    } else if (tipo == "46" || tipo == "sem") {
        criaBanco(outra.path(), "Contribuinte.mdb", tipo, "1");
    } else {
        QProcess sqlite;
        sqlite.start("sqlite3", {falso, "CREATE TABLE PARAMETRO(tp_impressao, in_mostrardialogo, db_versao); "
                                        "INSERT INTO PARAMETRO VALUES ('1', 'N', 47); CREATE TABLE outra(y);"});
        QVERIFY(sqlite.waitForFinished());
        QCOMPARE(sqlite.exitCode(), 0);
    }
    RoteiroMsgBox roteiro;
    RoteiroEscolhas escolhas;
    roteiro.espera(Localizar, "Localizar banco de Dados", vbOK);
    escolhas.esperaArquivo("Localiza Base de Dados", falso);
    // Refused, then asked again; this time the user gives up.
    const QString recusa =
        !motivo.isEmpty() ? "O arquivo escolhido não é um arquivo de dados do Pelmora:\n" + falso + "\n\n" + motivo
                          : "Versão incorreta do banco de dados ...\nVersão Atual.: 47\nVersão que sendo Recuperada" +
                                QString(tipo == "46" ? ".: 46" : " é anterior a Atual ");
    roteiro.espera(recusa, "Localizar banco de Dados", vbOK, vbCritical | vbOKOnly);
    roteiro.espera(Localizar, "Localizar banco de Dados", vbCancel);

    frmAbertura janela;
    const VigiaEsperas vigia;
    QCOMPARE(janela.Form_Load(), frmAbertura::Resultado::MostraPrincipal);
    // Refused for what the file is, without waiting on it.
    QCOMPARE(vigia.esperas().size(), 0);
    // Nothing of the refused file was copied: the empty new file became the data file.
    QCOMPARE(arquivos(m_pasta), QStringList{"Contribuinte.mdb"});
    QFile f(m_pasta + "/Contribuinte.mdb");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(6) == "SQLite");
}

void TstAbertura::botoesDaInstalacao()
{
    criaBanco(m_pasta, "Contribuinte.mdb", "47", "1");
    CriaBancoDeTeste(m_pasta, "Contribuinte_novo.mdb");
    frmAbertura janela;
    QCOMPARE(janela.Form_Load(), frmAbertura::Resultado::AguardaBotao);
    QSignalSpy encerrar(&janela, &frmAbertura::encerrar);
    {
        // Until the export and import of all data exist, continuing changes nothing.
        RoteiroMsgBox roteiro;
        roteiro.espera("A atualização dos dados da versão anterior ainda não está disponível nesta versão do "
                       "programa.\nNenhum arquivo foi alterado.",
                       "Atenção", vbOK, vbExclamation | vbOKOnly);
        janela.cmdContinua->click();
    }
    QCOMPARE(encerrar.count(), 0);
    QCOMPARE(arquivos(m_pasta), (QStringList{"Contribuinte.mdb", "Contribuinte_novo.mdb"}));
    janela.cmdCancelar->click();
    QCOMPARE(encerrar.count(), 1);
    QCOMPARE(arquivos(m_pasta), (QStringList{"Contribuinte.mdb", "Contribuinte_novo.mdb"}));
}

void TstAbertura::janelaFechadaEncerra_data()
{
    QTest::addColumn<bool>("novo");
    QTest::newRow("installation notice up") << true;
    QTest::newRow("splash") << false;
}

void TstAbertura::janelaFechadaEncerra()
{
    // Closed by the window manager (Alt+F4) before the main window exists: the program ends,
    // rather than run on with no window while holding the single-instance lock.
    QFETCH(bool, novo);
    criaBanco(m_pasta, "Contribuinte.mdb", "47", "1");
    if (novo)
        CriaBancoDeTeste(m_pasta, "Contribuinte_novo.mdb");
    frmAbertura janela;
    QVERIFY(janela.Form_Load() != frmAbertura::Resultado::Encerrar);
    janela.show();
    QSignalSpy encerrar(&janela, &frmAbertura::encerrar);
    janela.close();
    QCOMPARE(encerrar.count(), 1);
    QVERIFY(!janela.tmrTimer->isActive());
    QCOMPARE(arquivos(m_pasta).size(), novo ? 2 : 1);
}

void TstAbertura::segundaInstancia()
{
    criaBanco(m_pasta, "Contribuinte.mdb", "47", "1");
    frmAbertura primeira;
    QCOMPARE(primeira.Form_Load(), frmAbertura::Resultado::MostraPrincipal);

    RoteiroMsgBox roteiro;
    roteiro.espera("O sistema já está aberto!", "Atenção!!!", vbOK, vbCritical | vbOKOnly);
    frmAbertura segunda;
    QCOMPARE(segunda.Form_Load(), frmAbertura::Resultado::Encerrar);
    // The running instance keeps its state.
    QVERIFY(primeira.tmrTimer->isActive());
}

void TstAbertura::segundaInstanciaComPrincipalAberta()
{
    criaBanco(m_pasta, "Contribuinte.mdb", "47", "1");
    {
        EscopoBanco banco(m_pasta + "/Contribuinte.mdb");
        banco.executa("UPDATE PARAMETRO SET in_mostrardialogo = 'N'");
    }
    auto *primeira = new frmAbertura;
    connect(primeira, &frmAbertura::prontaParaPrincipal, this, [primeira] { AbrePrincipal(primeira); });
    QCOMPARE(primeira->Form_Load(), frmAbertura::Resultado::MostraPrincipal);
    // The timer shows the main window, whose loading closes the start-up window.
    primeira->tmrTimer_Timer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmAbertura::instancia());
    std::unique_ptr<frmPrincipal> principal(frmPrincipal::instancia());
    QVERIFY(principal);

    // The program runs on in its main window: another start is still refused.
    {
        RoteiroMsgBox roteiro;
        roteiro.espera("O sistema já está aberto!", "Atenção!!!", vbOK, vbCritical | vbOKOnly);
        frmAbertura segunda;
        QCOMPARE(segunda.Form_Load(), frmAbertura::Resultado::Encerrar);
    }
    // Once the main window is gone, the program may start again.
    principal.reset();
    frmAbertura terceira;
    QCOMPARE(terceira.Form_Load(), frmAbertura::Resultado::MostraPrincipal);
}

void TstAbertura::travaAbandonada()
{
    criaBanco(m_pasta, "Contribuinte.mdb", "47", "1");
    // A lock file left by a process that no longer runs (an earlier version's, naming its holder).
    QProcess morto;
    morto.start("sh", {"-c", "echo $$"});
    QVERIFY(morto.waitForFinished());
    const QByteArray pid = morto.readAllStandardOutput().trimmed();
    QVERIFY(!pid.isEmpty());
    {
        QFile trava(m_pasta + "/.pelmora.lock");
        QVERIFY(trava.open(QIODevice::WriteOnly));
        trava.write(pid + "\npelmora\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    frmAbertura janela;
    QCOMPARE(janela.Form_Load(), frmAbertura::Resultado::MostraPrincipal);
}

void TstAbertura::travaDeOutroProcesso()
{
    // Another running instance holds the lock; killed, it lets it go at once.
    criaBanco(m_pasta, "Contribuinte.mdb", "47", "1");
    QProcess outra;
    outra.start(PELMORA_FILHO, {"aberta", m_pasta, "0"});
    QByteArray lido;
    while (!lido.contains("pronto") && outra.waitForReadyRead(60000))
        lido += outra.readAllStandardOutput();
    ExcluemSeAteAMorte(outra, lido);
}

void TstAbertura::pastaSemGravacao()
{
    // A folder the lock cannot be written in is not "already open".
    const QString pasta = m_pasta + "/nao-existe";
    DefinePastaPrograma(pasta);
    RoteiroMsgBox roteiro;
    roteiro.espera("Não é possível gravar na pasta do programa:\n" + pasta +
                       "\n\nVerifique se a pasta existe e se você pode gravar nela.",
                   "Atenção!!!", vbOK, vbCritical | vbOKOnly);
    frmAbertura janela;
    QCOMPARE(janela.Form_Load(), frmAbertura::Resultado::Encerrar);
    QVERIFY(!QFileInfo::exists(pasta));
}

// A program folder on a file system without flock (some shared folders): the program starts, and
// a second start there is still "already open" until the first is killed.
void TstAbertura::travaSemFlock()
{
    criaBanco(m_pasta, "Contribuinte.mdb", "47", "1");
    const FilhosSemFlock semFlock(m_pasta);
    QProcess outra;
    outra.start(PELMORA_FILHO, {"aberta", m_pasta, "0"});
    QByteArray lido;
    while (!lido.contains("pronto") && outra.waitForReadyRead(60000))
        lido += outra.readAllStandardOutput();
    QVERIFY2(lido.contains("abertura: 1") && !lido.contains("caixa:"), lido.constData());
    const FimDoFilho segunda = RodaFilho({QStringLiteral("abertura"), m_pasta, QStringLiteral("0")});
    QVERIFY2(segunda.saida.contains(QStringLiteral("caixa: O sistema já está aberto!")) &&
                 segunda.saida.contains(QStringLiteral("abertura: 0")),
             qPrintable(segunda.saida));
    outra.kill();
    QVERIFY(outra.waitForFinished());
    const FimDoFilho depois = RodaFilho({QStringLiteral("abertura"), m_pasta, QStringLiteral("0")});
    QVERIFY2(depois.saida.contains(QStringLiteral("abertura: 1")) && !depois.saida.contains(QStringLiteral("caixa:")),
             qPrintable(depois.saida));
}

void TstAbertura::travaDeOutroUsuario_data()
{
    QTest::addColumn<bool>("pastaGravavel"); // by the user who starts the program
    QTest::newRow("pasta gravável") << true;
    QTest::newRow("pasta só de leitura") << false;
}

void TstAbertura::travaDeOutroUsuario()
{
    // The lock file another user's run left (mode 0644), then a start by a second user: it
    // proceeds where that user may write the folder, and still excludes a running instance.
    if (::geteuid() != 0)
        QSKIP("files of another user can only be made as root");
    constexpr uid_t dono = 65533;    // whose run left the lock
    constexpr uid_t usuario = 65534; // who starts now
    QFETCH(bool, pastaGravavel);
    criaBanco(m_pasta, "Contribuinte.mdb", "47", "1");
    QVERIFY(::chown(QFile::encodeName(m_pasta + "/Contribuinte.mdb").constData(), usuario, usuario) == 0);
    QVERIFY(::chmod(QFile::encodeName(m_pasta).constData(), pastaGravavel ? 0777 : 0755) == 0);
    const QByteArray trava = QFile::encodeName(m_pasta + "/.pelmora.lock");
    {
        QFile f(QString::fromLocal8Bit(trava));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(::chmod(trava.constData(), 0644) == 0);
    QVERIFY(::chown(trava.constData(), dono, dono) == 0);

    QProcess outra;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("HOME", m_pasta);
    ambiente.remove("XDG_RUNTIME_DIR");
    outra.setProcessEnvironment(ambiente);
    outra.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(usuario) != 0 || ::setuid(usuario) != 0)
            ::_exit(127);
    });
    outra.start(PELMORA_FILHO, {pastaGravavel ? "aberta" : "abertura", m_pasta, "0"});
    if (!outra.waitForStarted())
        QSKIP("the test's child cannot be run as another user from this build folder");
    QByteArray lido;
    while (!lido.contains(pastaGravavel ? "pronto" : "passos:") && outra.waitForReadyRead(60000))
        lido += outra.readAllStandardOutput();
    if (!pastaGravavel) {
        outra.waitForFinished();
        QVERIFY2(lido.contains("caixa: Não é possível gravar na pasta do programa:\n" + m_pasta.toUtf8()),
                 lido.constData());
        QVERIFY2(lido.contains("abertura: 0"), lido.constData());
        return;
    }
    // Both users' runs take the one lock.
    ExcluemSeAteAMorte(outra, lido);
}

void TstAbertura::arquivoNoLugarDefeituoso_data()
{
    QTest::addColumn<QString>("tipo");
    // A file in place left in write-ahead mode is the program's own, taken back whole at the start.
    for (const QString &t :
         {QStringLiteral("vazio"), QStringLiteral("texto"), QStringLiteral("indice"), QStringLiteral("visao")})
        QTest::newRow(qPrintable(t)) << t;
}

void TstAbertura::arquivoNoLugarDefeituoso()
{
    // Named for what it is, not as a wrong version "0"; the file is left as it was.
    QFETCH(QString, tipo);
    const QString banco = m_pasta + "/Contribuinte.mdb";
    defeituosos::cria(banco, tipo);
    QFile f(banco);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    RoteiroMsgBox roteiro;
    roteiro.espera("O arquivo de dados não pode ser usado:\n" + banco + "\n\n" + defeituosos::motivo(tipo), "Atenção!",
                   vbOK, vbCritical | vbOKOnly);
    frmAbertura janela;
    const VigiaEsperas vigia;
    QCOMPARE(janela.Form_Load(), frmAbertura::Resultado::Encerrar);
    // Refused for what the file is, without waiting on it.
    QCOMPARE(vigia.esperas().size(), 0);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), antes);
    QCOMPARE(arquivos(m_pasta), QStringList{"Contribuinte.mdb"});
}

void TstAbertura::sobrasRemovidasNaAbertura()
{
    // A compaction and a copy cut short by a crash left their working files behind.
    criaBanco(m_pasta, "Contribuinte.mdb", "47", "1");
    {
        EscopoBanco banco(m_pasta + "/Contribuinte.mdb");
        banco.executa("UPDATE PARAMETRO SET in_mostrardialogo = 'N'");
        banco.executa("VACUUM INTO ?", {m_pasta + "/TempComprimir.mdb"});
    }
    QDir().mkpath(m_pasta + "/Backup");
    const QStringList sobras{"TempComprimir.mdb-journal", "TempRestaurar.mdb", "Contribuinte.mdb.pelmora-tmp.a1B2c3",
                             "Backup/contribuinte.mdb.pelmora-tmp.x9Y8z7"};
    for (const QString &s : sobras) {
        QFile f(m_pasta + "/" + s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("sobra");
    }
    frmAbertura janela;
    QCOMPARE(janela.Form_Load(), frmAbertura::Resultado::MostraPrincipal);
    QCOMPARE(arquivos(m_pasta), QStringList{"Contribuinte.mdb"});
    QVERIFY(QDir(m_pasta + "/Backup").isEmpty());
    // The compaction works again (it never deletes a working file it finds).
    CompactaNaSaida();
    QCOMPARE(arquivos(m_pasta), QStringList{"Contribuinte.mdb"});
}

// A write killed in its middle (a compaction's conversions, a CFOP regrouping, an import) left
// its hot journal beside the data file: the next start undoes it and goes on to the main window.
void TstAbertura::gravacaoInterrompidaDesfeitaNaAbertura()
{
    const QString banco = m_pasta + "/Contribuinte.mdb";
    criaBanco(m_pasta, "Contribuinte.mdb", "47", "1");
    Executa("UPDATE PARAMETRO SET in_mostrardialogo = 'N'", {}, banco);
    InsereIndices(banco, 3000);
    QVERIFY(InterrompeTransacao(banco, {"DELETE FROM INDICE", "UPDATE PARAMETRO SET db_versao = 46"}));
    // Read only, the file cannot be taken as it lies.
    QCOMPARE(ConfereEstruturaDoArquivo(banco).defeito, DefeitoArquivo::Interrompida);

    auto *abertura = new frmAbertura;
    connect(abertura, &frmAbertura::prontaParaPrincipal, this, [abertura] { AbrePrincipal(abertura); });
    QCOMPARE(abertura->Form_Load(), frmAbertura::Resultado::MostraPrincipal);
    QCOMPARE(Globais::db_versao, 47);
    QCOMPARE(arquivos(m_pasta), QStringList{"Contribuinte.mdb"});
    QCOMPARE(Conta("SELECT count(*) FROM INDICE", {}, banco), 3000);
    abertura->tmrTimer_Timer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::unique_ptr<frmPrincipal> principal(frmPrincipal::instancia());
    QVERIFY(principal);
    QVERIFY(principal->isVisible());
}

// The previous version's file, chosen at start-up, was copied while a write to it was under
// way: it is taken as it was before that write, and neither it nor its journal changes.
void TstAbertura::arquivoEscolhidoComGravacaoInterrompida()
{
    CriaBancoDeTeste(m_pasta, "Contribuinte_novo.mdb");
    QTemporaryDir outra;
    criaBanco(outra.path(), "Contribuinte.mdb", "47", "1");
    const QString escolhido = outra.filePath("Contribuinte.mdb");
    InsereIndices(escolhido, 3000);
    QVERIFY(InterrompeTransacao(escolhido, {"DELETE FROM INDICE"}));
    const QByteArray antes = ConteudoDe(escolhido);
    const QByteArray jornal = ConteudoDe(escolhido + "-journal");

    RoteiroMsgBox roteiro;
    RoteiroEscolhas escolhas;
    roteiro.espera(Localizar, "Localizar banco de Dados", vbOK);
    escolhas.esperaArquivo("Localiza Base de Dados", escolhido);
    frmAbertura janela;
    QCOMPARE(janela.Form_Load(), frmAbertura::Resultado::AguardaBotao);
    QCOMPARE(janela.Label1->text(), frmAbertura::AvisoMigracao());
    QCOMPARE(arquivos(m_pasta), (QStringList{"Contribuinte.mdb", "Contribuinte_novo.mdb"}));
    QCOMPARE(Conta("SELECT count(*) FROM INDICE", {}, m_pasta + "/Contribuinte.mdb"), 3000);
    QCOMPARE(ConteudoDe(escolhido), antes);
    QCOMPARE(ConteudoDe(escolhido + "-journal"), jornal);
}

void TstAbertura::arquivoAusenteComJornalDoAntigo_data()
{
    QTest::addColumn<bool>("localiza");
    QTest::newRow("Cancelar: the installation's empty file") << false;
    QTest::newRow("a whole file located elsewhere") << true;
}

// A write of the data file was cut short (its hot journal beside it), then the file was moved
// away, as an antivirus takes it. The file a start puts under the data file's name never takes
// that journal for its own: the journal is kept aside, and every start from then on opens it.
void TstAbertura::arquivoAusenteComJornalDoAntigo()
{
    QFETCH(bool, localiza);
    const QString banco = m_pasta + "/Contribuinte.mdb";
    criaBanco(m_pasta, "Contribuinte.mdb", "47", "1");
    Executa("UPDATE PARAMETRO SET in_mostrardialogo = 'N'", {}, banco);
    InsereIndices(banco, 3000);
    QTemporaryDir outra;
    const QString escolhido = outra.filePath("Contribuinte.mdb");
    QVERIFY(QFile::copy(banco, escolhido));
    QVERIFY(InterrompeTransacao(banco, {"UPDATE INDICE SET va_indice = -1", "UPDATE PARAMETRO SET db_versao = 46"}));
    const QByteArray jornal = ConteudoDe(banco + "-journal");
    QVERIFY(QFile::rename(banco, outra.filePath("levado.mdb")));
    CriaBancoDeTeste(m_pasta, "Contribuinte_novo.mdb");
    const auto resultado = localiza ? frmAbertura::Resultado::AguardaBotao : frmAbertura::Resultado::MostraPrincipal;
    {
        RoteiroMsgBox roteiro;
        RoteiroEscolhas escolhas;
        roteiro.espera(Localizar, "Localizar banco de Dados", localiza ? vbOK : vbCancel, vbOKCancel);
        if (localiza)
            escolhas.esperaArquivo("Localiza Base de Dados", escolhido);
        frmAbertura janela;
        QCOMPARE(janela.Form_Load(), resultado);
        QVERIFY(roteiro.completo());
    }
    const QString afastado = CaminhoJornalAfastado(banco, 1);
    QStringList esperados{"Contribuinte.mdb", QFileInfo(afastado).fileName()};
    if (localiza)
        esperados << "Contribuinte_novo.mdb";
    QCOMPARE(arquivos(m_pasta), esperados);
    QCOMPARE(ConteudoDe(afastado), jornal);
    for (int i = 0; i < 3; ++i) {
        const AberturaSeguinte abertura = AbreDeNovo();
        QVERIFY2(abertura.caixas.isEmpty(), qPrintable(abertura.caixas.join('\n')));
        QCOMPARE(abertura.resultado, resultado);
        QVERIFY(!ConfereEstruturaDoArquivo(banco));
        QCOMPARE(Conta("SELECT count(*) FROM INDICE WHERE va_indice > 0", {}, banco), localiza ? 3000 : 0);
        QCOMPARE(Conta("SELECT db_versao FROM PARAMETRO", {}, banco), 47);
    }
    QCOMPARE(ConteudoDe(afastado), jornal);
}

void TstAbertura::continuarDuranteOSegundoFinal()
{
    // After a cancelled open-file dialog the frame and its buttons stay up while the timer runs.
    // "Continuar" clicked then shows a box; the timer's tick during that box used to hand over
    // to the main window and delete this window under the running handler.
    CriaBancoDeTeste(m_pasta, "Contribuinte_novo.mdb");
    RoteiroMsgBox roteiro;
    RoteiroEscolhas escolhas;
    roteiro.espera(Localizar, "Localizar banco de Dados", vbOK, vbOKCancel);
    escolhas.esperaArquivo("Localiza Base de Dados", QString());
    QPointer<frmAbertura> abertura = new frmAbertura;
    connect(abertura, &frmAbertura::prontaParaPrincipal, this, [abertura] { AbrePrincipal(abertura); });
    QCOMPARE(abertura->Form_Load(), frmAbertura::Resultado::MostraPrincipal);
    roteiro.descarta();
    {
        EscopoBanco banco(m_pasta + "/Contribuinte.mdb");
        banco.executa("UPDATE PARAMETRO SET in_mostrardialogo = 'N'");
    }
    abertura->show();
    bool respondeu = false;
    {
        // The user reads the box for longer than the timer's second.
        RespondedorNoEscopo<RespondedorMsgBox> lendo(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &) {
            QTest::qWait(1300);
            respondeu = true;
            return int(vbOK);
        });
        abertura->cmdContinua->click();
    }
    QVERIFY(respondeu);
    QVERIFY(abertura);
    QVERIFY(!frmPrincipal::instancia());
    // Once the handler is over, the next tick hands over as usual.
    QTRY_VERIFY_WITH_TIMEOUT(frmPrincipal::instancia(), 30000);
    QTRY_VERIFY(!abertura);
    delete frmPrincipal::instancia();
}


void TstAbertura::marcaDaSaidaLimpa_data()
{
    // What happens to the data file between the main window's clean close and the next start.
    QTest::addColumn<QString>("depois");
    QTest::addColumn<bool>("pelaMarca"); // the full check skipped
    QTest::addColumn<bool>("recusado");
    QTest::newRow("nada") << "nada" << true << false;
    QTest::newRow("linha gravada") << "linha" << false << false;
    QTest::newRow("indice danificado no lugar") << "indice" << false << true;
    // Whether the engine's check finds it depends on what the byte was; the mark must not vouch for it.
    QTest::newRow("um byte trocado perto do fim") << "fim" << false << false;
    QTest::newRow("substituido por um danificado") << "substituido" << false << true;
    QTest::newRow("marca alterada") << "marca" << false << false;
    QTest::newRow("jornal ao lado") << "jornal" << false << false;
    QTest::newRow("danificado antes de fechar") << "antes" << false << true;
}

void TstAbertura::marcaDaSaidaLimpa()
{
    QFETCH(QString, depois);
    QFETCH(bool, pelaMarca);
    QFETCH(bool, recusado);
    const QString banco = m_pasta + "/Contribuinte.mdb";
    criaBanco(m_pasta, "Contribuinte.mdb", "47", "1");
    {
        EscopoBanco b(banco);
        b.executa("UPDATE PARAMETRO SET in_mostrardialogo = 'N'");
    }
    const QString marca = CaminhoMarcaConferencia(banco);
    if (depois == "antes")
        defeituosos::danificaIndice(banco);
    // The program's own close: the main window holding the single-instance lock goes.
    delete new frmPrincipal(TravaInstanciaUnica());
    QCOMPARE(QFileInfo::exists(marca), depois != "antes");
    // A main window without the lock (as in tests) is not the program's close and marks nothing.
    QFile::remove(marca);
    delete new frmPrincipal;
    QVERIFY(!QFileInfo::exists(marca));
    MarcaArquivoConferido(banco);

    if (depois == "linha") {
        EscopoBanco b(banco);
        b.executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial) VALUES ('11144477737', '01')");
    } else if (depois == "indice") {
        defeituosos::danificaIndice(banco);
    } else if (depois == "substituido") {
        const QString outro = m_pasta + "/outro.mdb";
        defeituosos::cria(outro, "indice");
        QVERIFY(QFile::remove(banco));
        QVERIFY(QFile::rename(outro, banco));
    } else if (depois == "marca") {
        QFile m(marca);
        QVERIFY(m.open(QIODevice::ReadWrite));
        QByteArray b = m.readAll();
        b[b.size() - 2] = b.at(b.size() - 2) == '0' ? '1' : '0';
        m.seek(0);
        m.write(b);
    } else if (depois == "jornal") {
        QFile j(banco + "-journal");
        QVERIFY(j.open(QIODevice::WriteOnly));
    } else if (depois == "fim") {
        QFile f(banco);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 onde = f.size() - 100;
        char c = 0;
        QVERIFY(f.seek(onde) && f.getChar(&c));
        QVERIFY(f.seek(onde) && f.putChar(char(c ^ 0x20)));
        f.close();
        recusado = bool(ConfereEstruturaDoArquivo(banco));
    }

    QCOMPARE(ConfereArquivoNoLugar(banco).pelaMarca, pelaMarca);
    RoteiroMsgBox roteiro;
    if (recusado)
        roteiro.espera("O arquivo de dados não pode ser usado:\n" + banco + "\n\n" + defeituosos::motivo("indice"),
                       "Atenção!", vbOK, vbCritical | vbOKOnly);
    frmAbertura janela;
    QCOMPARE(janela.Form_Load(), recusado ? frmAbertura::Resultado::Encerrar : frmAbertura::Resultado::MostraPrincipal);
}

// clang-format off
void TstAbertura::nomeQueNaoLevaAUmArquivo_data()
{
    // How Contribuinte.mdb is made, in a folder {c} standing for a shared folder: a link's text
    // ("pasta" makes a plain folder), and the one link ahead in the chain.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("alvo"); // where it leads, as named; "" for a plain folder
    QTest::addColumn<QString>("conselho");
    QTest::addColumn<bool>("novo");
    const QString semArquivo = "Verifique se a pasta {c}/dados está disponível neste computador, ou corrija o atalho.";
    const QString paraPasta = "Corrija o atalho, para que leve ao arquivo de dados.";
    for (const bool novo : {false, true}) {
        const char *sufixo = novo ? ", beside a new installation's file" : "";
        QTest::addRow("link to no file%s", sufixo)
            << "{c}/dados/Contribuinte.mdb" << "" << "{c}/dados/Contribuinte.mdb" << semArquivo << novo;
        QTest::addRow("relative link to no file%s", sufixo)
            << "{r}/dados/Contribuinte.mdb" << "" << "{c}/dados/Contribuinte.mdb" << semArquivo << novo;
        QTest::addRow("chain of links ending nowhere%s", sufixo)
            << "{c}/atalho.mdb" << "dados/Contribuinte.mdb" << "{c}/dados/Contribuinte.mdb" << semArquivo << novo;
        QTest::addRow("link into a folder not there%s", sufixo)
            << "{c}/desmontada/Contribuinte.mdb" << "" << "{c}/desmontada/Contribuinte.mdb"
            << "Verifique se a pasta {c}/desmontada está disponível neste computador, ou corrija o atalho." << novo;
        QTest::addRow("link to a folder%s", sufixo) << "{c}/dados" << "" << "{c}/dados" << paraPasta << novo;
        QTest::addRow("relative link to a folder%s", sufixo) << "{r}/dados" << "" << "{c}/dados" << paraPasta << novo;
        QTest::addRow("folder%s", sufixo) << "pasta" << "" << "" << "Dê outro nome a essa pasta." << novo;
    }
}
// clang-format on

// A data file name that leads to no file is told at the start, in one box before any question,
// naming the link and where it leads; the program ends there. Nothing is made where the link leads,
// the link stays as it was, and the installation's empty file is untouched.
void TstAbertura::nomeQueNaoLevaAUmArquivo()
{
    QFETCH(QString, link);
    QFETCH(QString, antes);
    QFETCH(QString, alvo);
    QFETCH(QString, conselho);
    QFETCH(bool, novo);
    QTemporaryDir compartilhada;
    QVERIFY(QDir(compartilhada.path()).mkdir("dados"));
    const QString c = QFileInfo(compartilhada.path()).canonicalFilePath();
    const auto expande = [&](QString texto) {
        return texto.replace("{r}", QDir(m_pasta).relativeFilePath(compartilhada.path())).replace("{c}", c);
    };
    const auto liga = [](const QString &texto, const QString &nome) {
        return ::symlink(QFile::encodeName(texto).constData(), QFile::encodeName(nome).constData()) == 0;
    };
    const auto textoDoLink = [](const QString &nome) {
        char texto[4096];
        const ssize_t n = ::readlink(QFile::encodeName(nome).constData(), texto, sizeof texto);
        return n < 0 ? QByteArray() : QByteArray(texto, int(n));
    };
    const QString banco = m_pasta + "/Contribuinte.mdb";
    if (link == "pasta")
        QVERIFY(QDir(m_pasta).mkdir("Contribuinte.mdb"));
    else
        QVERIFY(liga(expande(link), banco));
    if (!antes.isEmpty())
        QVERIFY(liga(antes, expande(link)));
    const QByteArray textoAntes = textoDoLink(banco);
    QByteArray vazio;
    if (novo)
        vazio = ConteudoDe(CriaBancoDeTeste(m_pasta, "Contribuinte_novo.mdb"));
    const auto entradas = [&] {
        QStringList l;
        for (const QString &pasta : {m_pasta, c, c + "/dados"}) {
            for (const QFileInfo &i :
                 QDir(pasta).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
                l << i.filePath() + (i.isSymLink() ? " -> " + i.symLinkTarget() : QString());
        }
        l.removeAll(m_pasta + "/.pelmora.lock");
        return l;
    };
    const QStringList antesDoInicio = entradas();
    const QString texto = link == "pasta" ? QString("O arquivo de dados " + banco + " é uma pasta.")
                                          : "O arquivo de dados " + banco + " é um atalho para " + expande(alvo) +
                                                (alvo.endsWith(".mdb") ? ", que não existe." : ", que é uma pasta.");
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(texto + "\n" + expande(conselho), "Atenção", vbOK, vbCritical | vbOKOnly);
        frmAbertura janela;
        QCOMPARE(janela.Form_Load(), frmAbertura::Resultado::Encerrar);
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    QCOMPARE(entradas(), antesDoInicio);
    QCOMPARE(QFileInfo(banco).isSymLink(), link != "pasta");
    QCOMPARE(textoDoLink(banco), textoAntes);
    if (novo)
        QCOMPARE(ConteudoDe(m_pasta + "/Contribuinte_novo.mdb"), vazio);
}

QTEST_MAIN(TstAbertura)
#include "tst_abertura.moc"
