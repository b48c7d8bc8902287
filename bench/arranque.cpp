// Start-up time: from starting the process to the main window shown, less the splash's one
// second, with data files of 1,000, 5,000 and 20,000 taxpayers.
//
// Baseline: a bare Qt main window (an empty QMainWindow) shown by the same executable, so both
// sides pay the same loading of the same libraries; each run is a new process, the two sides
// run in turn and the figures are medians.
//
// The program's side does what the program's main does (locale, translations, every
// subsystem's hooks, the start-up window's load, the splash, the main window). Its parts are
// taken by the child at each step on the clock both processes share. Its data file is checked
// whole at every start unless the program's own clean close marked it (the usual start); both
// cases are measured.

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "ConferenciaArquivo.h"
#include "Globais.h"
#include "Programa.h"
#include "TraducaoQt.h"
#include "frmAbertura.h"
#include "Medicao.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

namespace {
constexpr int Rodadas = 15;
constexpr double Splash = 1000.0;

// Milliseconds on the monotonic clock, the same in parent and child.
double agora()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void marca(const char *nome)
{
    std::printf("marco %s %.4f\n", nome, agora());
    std::fflush(stdout);
}

// Marks the start-up window shown (its load done) and hidden (its second over); says "pronto"
// once the main window has been shown and its first paint done, then ends the process.
class Vigia : public QObject {
public:
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        const bool mostra = evento->type() == QEvent::Show, esconde = evento->type() == QEvent::Hide;
        if (!(mostra || esconde) || !alvo->isWidgetType() || !static_cast<QWidget *>(alvo)->isWindow())
            return false;
        if (qobject_cast<frmAbertura *>(alvo))
            marca(mostra ? "carga" : "splash");
        else if (mostra && qobject_cast<QMainWindow *>(alvo))
            QTimer::singleShot(0, [] {
                marca("mostrada");
                std::puts("pronto");
                std::fflush(stdout);
                std::_Exit(0);
            });
        return false;
    }
};

// What the program's main does, watched.
int filhoPrincipal(int argc, char **argv, const QString &pasta)
{
    marca("main");
    PreparaLocalePortugues();
    QApplication app(argc, argv);
    ConcluiLocalePortugues();
    marca("aplicacao");
    DefinePastaPrograma(pasta);
    InstalaPrograma();
    marca("instalacao");
    Vigia vigia;
    app.installEventFilter(&vigia);
    return ExecutaPrograma(app);
}

int filhoNu(int argc, char **argv)
{
    marca("main");
    QApplication app(argc, argv);
    marca("aplicacao");
    Vigia vigia;
    QMainWindow janela;
    janela.installEventFilter(&vigia);
    janela.setWindowTitle(QStringLiteral("nua"));
    janela.resize(900, 640);
    janela.show();
    return app.exec();
}

void preparaBanco(const QString &pasta, int contribuintes)
{
    const QString caminho = CriaBancoDeTeste(pasta);
    EscopoBanco banco(caminho);
    TransacaoBanco t(banco);
    banco.executa(QStringLiteral("UPDATE PARAMETRO SET in_mostrardialogo = 'N'"));
    for (int i = 0; i < contribuintes; ++i)
        banco.executa(
            QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte) "
                           "VALUES (?, '01', ?)"),
            {QStringLiteral("%1").arg(i, 14, 10, QLatin1Char('0')), QStringLiteral("CONTRIBUINTE %1").arg(i)});
    t.confirma();
}

using Marcos = std::map<std::string, double>;

// One run of a child: its marks, and "fim" when its window was shown.
Marcos mede(const QString &programa, const QStringList &argumentos)
{
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    if (!ambiente.contains(QStringLiteral("QT_QPA_PLATFORM")))
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    filho.setProcessEnvironment(ambiente);
    Marcos m;
    m["inicio"] = agora();
    filho.start(programa, argumentos);
    QByteArray saida;
    while (!saida.contains("pronto") && filho.waitForReadyRead(30000))
        saida += filho.readAllStandardOutput();
    m["fim"] = agora();
    filho.waitForFinished();
    saida += filho.readAllStandardOutput();
    if (!saida.contains("pronto")) {
        std::fprintf(stderr, "child did not show its window: %s\n", filho.readAllStandardError().constData());
        std::exit(1);
    }
    for (const QByteArray &linha : saida.split('\n')) {
        const QList<QByteArray> p = linha.split(' ');
        if (p.size() == 3 && p[0] == "marco")
            m[p[1].toStdString()] = p[2].toDouble();
    }
    return m;
}

struct Medida {
    std::map<std::string, std::vector<double>> partes;
    double parte(const std::string &nome) const { return mediana(partes.at(nome)); }
};

void acumula(Medida &medida, const Marcos &m, bool programa)
{
    medida.partes["carregamento"].push_back(m.at("main") - m.at("inicio"));
    medida.partes["aplicacao"].push_back(m.at("aplicacao") - m.at("main"));
    if (programa) {
        medida.partes["instalacao"].push_back(m.at("instalacao") - m.at("aplicacao"));
        medida.partes["carga"].push_back(m.at("carga") - m.at("instalacao"));
        medida.partes["splash"].push_back(m.at("splash") - m.at("carga") - Splash);
        medida.partes["principal"].push_back(m.at("mostrada") - m.at("splash"));
        medida.partes["total"].push_back(m.at("fim") - m.at("inicio") - Splash);
    } else {
        medida.partes["janela"].push_back(m.at("mostrada") - m.at("aplicacao"));
        medida.partes["total"].push_back(m.at("fim") - m.at("inicio"));
    }
}

// The check of the file in place alone, in this process: whole, or vouched for by the mark.
double conferencia(const QString &arquivo, bool pelaMarca)
{
    return medianaDe(5, [&] {
        const ConferenciaArquivo c = ConfereArquivoNoLugar(arquivo);
        if (c || c.pelaMarca != pelaMarca) {
            std::fprintf(stderr, "the data file was refused or its mark not taken as it should\n");
            std::exit(1);
        }
    });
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
    const QString eu = QCoreApplication::applicationFilePath();

    std::printf("start-up, ms, medians of %d runs (program less the %.0f ms splash)\n", Rodadas, Splash);
    std::printf("program: load = process start to main, qapp = application object, install = translations and hooks,\n"
                "  formload = start-up window built and loaded (lock, check, parameters), splash+ = its timer past its\n"
                "  second, mainwin = main window loaded and shown; bare: load, qapp, window shown; check = the check of\n"
                "  the file alone (whole, or its digest against the mark); mark = the file marked at the last clean close\n");
    std::printf("%-9s %-4s %6s %6s %6s %8s %7s %7s %7s | %6s %6s %6s %6s | %6s | %6s\n", "taxpayers", "mark", "load",
                "qapp", "install", "formload", "splash+", "mainwin", "total", "load", "qapp", "window", "total",
                "ratio", "check");
    double razao5000 = 0, programa5000 = 0, nua5000 = 0;
    for (const int contribuintes : {1000, 5000, 20000}) {
        QTemporaryDir pasta;
        DefinePastaPrograma(pasta.path());
        preparaBanco(pasta.path(), contribuintes);
        for (const bool comMarca : {false, true}) {
            if (comMarca)
                MarcaArquivoConferido(CaminhoBanco());
            else
                QFile::remove(CaminhoMarcaConferencia(CaminhoBanco()));
            const double check = conferencia(CaminhoBanco(), comMarca);
            Medida nua, principal;
            for (int i = 0; i < Rodadas; ++i) {
                QFile::remove(pasta.filePath(QStringLiteral(".pelmora.lock")));
                acumula(nua, mede(eu, {QStringLiteral("nua")}), false);
                acumula(principal, mede(eu, {QStringLiteral("principal"), pasta.path()}), true);
            }
            const double p = principal.parte("total"), n = nua.parte("total");
            std::printf("%-9d %-4s %6.1f %6.1f %6.1f %8.1f %7.1f %7.1f %7.1f | %6.1f %6.1f %6.1f %6.1f | %6.2f | %6.1f\n",
                        contribuintes, comMarca ? "yes" : "no", principal.parte("carregamento"),
                        principal.parte("aplicacao"), principal.parte("instalacao"), principal.parte("carga"),
                        principal.parte("splash"), principal.parte("principal"), p, nua.parte("carregamento"),
                        nua.parte("aplicacao"), nua.parte("janela"), n, p / n, check);
            if (contribuintes == 5000 && comMarca) {
                razao5000 = p / n;
                programa5000 = p;
                nua5000 = n;
            }
        }
    }
    std::printf("ratio %.2f: start-up less splash %.1f ms / bare Qt main window %.1f ms, 5,000 taxpayers, data file "
                "marked at the last clean close (goal: at most 1.5)\n",
                razao5000, programa5000, nua5000);
    return 0;
}
