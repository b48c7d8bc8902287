// Every kind of message box read through the accessibility bus as a screen reader reads it
// (AT-SPI, on a session bus of the test's own, the program's bridge switched on as a reader's
// presence switches it on): the box is named with its title and its shown labels hold the whole
// message. The editor's question comes from a press of the real pointer on its frame's ✕.
// The first box of a run is read so too, with its buttons, in a process started for it.

#include "CaixasLidas.h"
#include "TelaX.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenuBar>
#include <QMessageBox>
#include <QtTest>

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

// What the reader reads of the box the program shows now; empty when it read nothing. The program
// answers the bus meanwhile.
QStringList LidoPeloLeitor(const QStringList &opcoes = {})
{
    QProcess leitor;
    leitor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    leitor.start(QStringLiteral(PELMORA_LEITOR), QStringList{QCoreApplication::applicationName()} + opcoes);
    EsperaComEventos(leitor, 60000);
    QStringList lido;
    for (const QJsonValue &v : QJsonDocument::fromJson(leitor.readAllStandardOutput()).array())
        lido << v.toString();
    return lido;
}

enum class PrimeiraCaixa { Sair, SalvarAoFechar };

// The first box a user meets in a run.
void LinhasDaPrimeiraCaixa()
{
    QTest::addColumn<int>("caixa");
    QTest::newRow("the exit question") << int(PrimeiraCaixa::Sair);
    QTest::newRow("the editor's question at its frame's close") << int(PrimeiraCaixa::SalvarAoFechar);
}

} // namespace

// Run in a process of its own (on the display, window manager and bus of the test that starts it),
// so that its box is the first of the run.
class XtstPrimeiraCaixa : public AnaNaTela {
    Q_OBJECT

private slots:
    void initTestCase() { instalaJanelas(); }
    void init() { abre(); }
    void cleanup() { fecha(); }

    void lida_data() { LinhasDaPrimeiraCaixa(); }
    void lida();
};

// Read with its buttons, and answered "Não": the program goes on.
void XtstPrimeiraCaixa::lida()
{
    QFETCH(int, caixa);
    QStringList lido;
    bool vista = false;
    QTimer vigia;
    connect(&vigia, &QTimer::timeout, &vigia, [&] {
        auto *aberta = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!aberta || !aberta->isVisible() || vista)
            return;
        vista = true;
        lido = LidoPeloLeitor({QStringLiteral("--botoes")});
        const QList<QAbstractButton *> botoes = aberta->buttons();
        const auto nao =
            std::find_if(botoes.cbegin(), botoes.cend(), [](QAbstractButton *b) { return b->text() == u"&Não"; });
        if (nao != botoes.cend())
            (*nao)->click();
        else
            aberta->done(QMessageBox::Cancel);
    });
    vigia.start(10);
    CaixaEsperada esperada;
    QStringList botoes{QStringLiteral("Sim"), QStringLiteral("Não")};
    if (PrimeiraCaixa(caixa) == PrimeiraCaixa::Sair) {
        QTimer::singleShot(0, this, [this] {
            QMenuBar *menu = m_principal->menuBar();
            ClicaNaTela(menu->mapToGlobal(menu->actionGeometry(m_principal->mnuSair).center()));
        });
        esperada = {TituloAplicacao(), QStringLiteral("Finalizar sistema ?")};
    } else {
        esperada =
            PedeCaixa(CaixaLida::SalvarAoFechar, [](QMdiSubWindow *moldura) { ClicaNaTela(PosicaoDoX(moldura)); });
        botoes << QStringLiteral("Cancelar");
    }
    QTRY_VERIFY_WITH_TIMEOUT(vista, 60000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY2(!lido.isEmpty(), "the reader found no box");
    const QStringList todo = QStringList{esperada.titulo, esperada.texto} + botoes;
    if (lido.mid(1) != todo)
        qInfo() << "read:" << lido;
    QCOMPARE(lido.mid(1), todo);
    QVERIFY(m_principal->isVisible());
}

class XtstCaixaAcessivel : public AnaNaTela {
    Q_OBJECT

private slots:
    void initTestCase() { instala(); }
    void init() { abre(); }
    void cleanup() { fecha(); }

    void lida_data() { LinhasDeCaixasLidas(); }
    void lida();
    void primeiraDaExecucao_data() { LinhasDaPrimeiraCaixa(); }
    void primeiraDaExecucao();
};

void XtstCaixaAcessivel::lida()
{
    QFETCH(int, caixa);
    QStringList lido;
    CaixaEsperada esperada;
    LeCaixaPedida(
        CaixaLida(caixa), [](QMdiSubWindow *moldura) { ClicaNaTela(PosicaoDoX(moldura)); },
        [&lido](QMessageBox *) { lido = LidoPeloLeitor(); }, esperada);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(!lido.isEmpty(), "the reader found no box");
    QCOMPARE(lido.mid(1), (QStringList{esperada.titulo, esperada.texto}));
}

// The same row of XtstPrimeiraCaixa in a new process; its report goes to this one's output.
void XtstCaixaAcessivel::primeiraDaExecucao()
{
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PELMORA_PRIMEIRA_CAIXA"), QStringLiteral("1"));
    filho.setProcessEnvironment(ambiente);
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("lida:") + QString::fromUtf8(QTest::currentDataTag())});
    // This program answers the bus too while the reader looks for the child's box.
    if (!EsperaComEventos(filho, 120000)) {
        filho.kill();
        filho.waitForFinished();
        QFAIL("the child did not end");
    }
    QCOMPARE(filho.exitStatus(), QProcess::NormalExit);
    QCOMPARE(filho.exitCode(), 0);
}

// On a session bus of its own, which starts the accessibility bus when the program's bridge asks
// for it, and ends with the test.
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("PELMORA_BARRAMENTO_PROPRIO")) {
        qputenv("PELMORA_BARRAMENTO_PROPRIO", "1");
        std::vector<char *> comando{const_cast<char *>("dbus-run-session"), const_cast<char *>("--")};
        comando.insert(comando.end(), argv, argv + argc);
        comando.push_back(nullptr);
        execvp(comando[0], comando.data());
        perror("dbus-run-session");
        return 1;
    }
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("PELMORA_PRIMEIRA_CAIXA")) {
        XtstPrimeiraCaixa primeira;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&primeira, argc, argv);
    }
    XtstCaixaAcessivel teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

#include "xtst_caixaacessivel.moc"
