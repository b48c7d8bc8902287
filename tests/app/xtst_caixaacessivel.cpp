// Every kind of message box read through the accessibility bus as a screen reader reads it
// (AT-SPI, on a session bus of the test's own, the program's bridge switched on as a reader's
// presence switches it on): the box is named with its title and its shown labels hold the whole
// message. The editor's question comes from a press of the real pointer on its frame's ✕.

#include "CaixasLidas.h"
#include "TelaX.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QtTest>

#include <unistd.h>

#include <vector>

namespace {

// What the reader reads of the box the program shows now; empty when it read nothing. The program
// answers the bus meanwhile.
QStringList LidoPeloLeitor()
{
    QProcess leitor;
    leitor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    leitor.start(QStringLiteral(PELMORA_LEITOR), {QCoreApplication::applicationName()});
    QElapsedTimer t;
    t.start();
    while (!leitor.waitForFinished(10) && t.elapsed() < 60000)
        QCoreApplication::processEvents();
    QStringList lido;
    for (const QJsonValue &v : QJsonDocument::fromJson(leitor.readAllStandardOutput()).array())
        lido << v.toString();
    return lido;
}

} // namespace

class XtstCaixaAcessivel : public AnaNaTela {
    Q_OBJECT

private slots:
    void initTestCase() { instala(); }
    void init() { abre(); }
    void cleanup() { fecha(); }

    void lida_data() { LinhasDeCaixasLidas(); }
    void lida();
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
    XtstCaixaAcessivel teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

#include "xtst_caixaacessivel.moc"
