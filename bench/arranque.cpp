// Start-up time: from starting the process to the main window shown, with a data file of
// 5,000 taxpayers, beside the same for a bare Qt main window. Each run is a new process.

#include "Banco.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "Arranque.h"
#include "frmAbertura.h"
#include "frmPrincipal.h"
#include "Medicao.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int Contribuintes = 5000;
constexpr int Rodadas = 7;

// Says "pronto" once the window has been shown and painted, then ends the process.
class Vigia : public QObject {
public:
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && alvo->isWidgetType() && static_cast<QWidget *>(alvo)->isWindow()) {
            QTimer::singleShot(0, [] {
                std::puts("pronto");
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }
};

int filhoPrincipal(int argc, char **argv, const QString &pasta)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    DefinePastaPrograma(pasta);
    Vigia vigia;
    auto *abertura = new frmAbertura;
    QObject::connect(abertura, &frmAbertura::prontaParaPrincipal, [&vigia, abertura] {
        (new frmPrincipal(abertura->entregaTrava()))->installEventFilter(&vigia);
        AbrePrincipal(abertura);
    });
    if (abertura->Form_Load() != frmAbertura::Resultado::MostraPrincipal)
        return 2;
    abertura->show();
    return app.exec();
}

int filhoNu(int argc, char **argv)
{
    QApplication app(argc, argv);
    Vigia vigia;
    QMainWindow janela;
    janela.installEventFilter(&vigia);
    janela.setWindowTitle(QStringLiteral("nua"));
    janela.resize(900, 640);
    janela.show();
    return app.exec();
}

void preparaBanco(const QString &pasta)
{
    const QString caminho = CriaBancoDeTeste(pasta);
    EscopoBanco banco(caminho);
    TransacaoBanco t(banco);
    banco.executa(QStringLiteral("UPDATE PARAMETRO SET in_mostrardialogo = 'N'"));
    for (int i = 0; i < Contribuintes; ++i)
        banco.executa(
            QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte) "
                           "VALUES (?, '01', ?)"),
            {QStringLiteral("%1").arg(i, 14, 10, QLatin1Char('0')), QStringLiteral("CONTRIBUINTE %1").arg(i)});
    t.confirma();
}

double mede(const QString &programa, const QStringList &argumentos)
{
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    if (!ambiente.contains(QStringLiteral("QT_QPA_PLATFORM")))
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    filho.setProcessEnvironment(ambiente);
    QElapsedTimer relogio;
    relogio.start();
    filho.start(programa, argumentos);
    if (!filho.waitForReadyRead(30000) || !filho.readAllStandardOutput().contains("pronto")) {
        std::fprintf(stderr, "child did not show its window: %s\n", filho.readAllStandardError().constData());
        std::exit(1);
    }
    const double ms = relogio.nsecsElapsed() / 1e6;
    filho.waitForFinished();
    return ms;
}

}

int main(int argc, char **argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "principal")
        return filhoPrincipal(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 2 && QByteArray(argv[1]) == "nua")
        return filhoNu(argc, argv);

    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("PELMORA_DATA_DIR"))
        qputenv("PELMORA_DATA_DIR",
                QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../data")).absolutePath().toLocal8Bit());
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    preparaBanco(pasta.path());

    const QString eu = QCoreApplication::applicationFilePath();
    std::vector<double> nua, principal;
    for (int i = 0; i < Rodadas; ++i) {
        nua.push_back(mede(eu, {QStringLiteral("nua")}));
        principal.push_back(mede(eu, {QStringLiteral("principal"), pasta.path()}));
    }
    const double n = mediana(nua), p = mediana(principal);
    const double splash = 1000.0;
    std::printf("taxpayers in the data file:        %d\n", Contribuintes);
    std::printf("bare Qt main window shown:         %8.1f ms (median of %d)\n", n, Rodadas);
    std::printf("start-up to main window shown:     %8.1f ms (median of %d)\n", p, Rodadas);
    std::printf("  of which the splash timer:       %8.1f ms\n", splash);
    std::printf("start-up less splash / bare:       %8.2f x (target: at most 2)\n", (p - splash) / n);
    return 0;
}
