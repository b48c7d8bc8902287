// Start-up time: from starting the process to the main window shown and painted, less the
// splash's one second, with data files of 1,000, 5,000 and 20,000 taxpayers.
//
// Baseline: a bare Qt main window, bench_arranque_nua: a program that links Qt Widgets alone and
// shows an empty QMainWindow of the program's main window's size. Both sides are new processes
// started the same way, on the same platform plugin (offscreen unless QT_QPA_PLATFORM says
// otherwise), timed from the start of the process to the end of the main window's first paint
// and its flush; the two run in turn and the figures are medians.
//
// The program's side does what the program's main does (locale, translations, every
// subsystem's hooks, the start-up window's load, the splash, the main window). Its parts are
// taken by the child at each step on the clock both processes share. Its data file is checked
// whole at every start unless the program's own clean close marked it (the usual start); both
// cases are measured. The last line, "ratio ...", gives the ratio at 5,000 taxpayers with the
// mark and the parts of both sides.

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "ConferenciaArquivo.h"
#include "Globais.h"
#include "MarcasArranque.h"
#include "Medicao.h"
#include "Programa.h"
#include "TraducaoQt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr int Rodadas = 15;
constexpr double Splash = 1000.0;

// What the program's main does, watched.
int filhoPrincipal(int argc, char **argv, const QString &pasta)
{
    marcaArranque("main");
    PreparaLocalePortugues();
    QApplication app(argc, argv);
    ConcluiLocalePortugues();
    marcaArranque("aplicacao");
    DefinePastaPrograma(pasta);
    InstalaPrograma();
    marcaArranque("instalacao");
    VigiaArranque vigia;
    app.installEventFilter(&vigia);
    return ExecutaPrograma(app);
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

// One run of a child: its marks, "fim" when it said its window was painted, and the window's size.
Marcos mede(const QString &programa, const QStringList &argumentos, QSize *tamanho = nullptr)
{
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    if (!ambiente.contains(QStringLiteral("QT_QPA_PLATFORM")))
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    filho.setProcessEnvironment(ambiente);
    Marcos m;
    m["inicio"] = agoraMonotonico();
    filho.start(programa, argumentos);
    QByteArray saida;
    while (!saida.contains("pronto") && filho.waitForReadyRead(30000))
        saida += filho.readAllStandardOutput();
    m["fim"] = agoraMonotonico();
    filho.waitForFinished();
    saida += filho.readAllStandardOutput();
    if (!saida.contains("pronto")) {
        std::fprintf(stderr, "%s did not show its window: %s\n", qPrintable(programa),
                     filho.readAllStandardError().constData());
        std::exit(1);
    }
    for (const QByteArray &linha : saida.split('\n')) {
        const QList<QByteArray> p = linha.split(' ');
        if (p.size() == 3 && p[0] == "marco")
            m[p[1].toStdString()] = p[2].toDouble();
        else if (p.size() == 3 && p[0] == "tamanho" && tamanho)
            *tamanho = QSize(p[1].toInt(), p[2].toInt());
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
    medida.partes["pintura"].push_back(m.at("pintada") - m.at("mostrada"));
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

    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("PELMORA_DATA_DIR"))
        qputenv("PELMORA_DATA_DIR",
                QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../data")).absolutePath().toLocal8Bit());
    const QString eu = QCoreApplication::applicationFilePath();
    const QString nua = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_arranque_nua");

    std::printf("start-up, ms, medians of %d runs (program less the %.0f ms splash), to the main window painted\n",
                Rodadas, Splash);
    std::printf("program: load = process start to main, qapp = application object, install = translations and hooks,\n"
                "  formload = start-up window built and loaded (lock, check, parameters), splash+ = its timer past its\n"
                "  second, mainwin = main window loaded and shown, paint = its first paint; bare (an empty QMainWindow\n"
                "  of the same size, Qt Widgets alone): load, qapp, window shown, paint; check = the check of the file\n"
                "  alone, in process (whole, or its digest against the mark); mark = marked at the last clean close\n");
    std::printf("%-9s %-4s %6s %6s %7s %8s %7s %7s %6s %6s | %6s %6s %6s %6s %6s | %6s | %6s\n", "taxpayers", "mark",
                "load", "qapp", "install", "formload", "splash+", "mainwin", "paint", "total", "load", "qapp", "window",
                "paint", "total", "ratio", "check");
    std::string linhaRazao;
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
            // One run not counted, which also gives the main window's size to the bare one.
            QSize tamanho;
            QFile::remove(pasta.filePath(QStringLiteral(".pelmora.lock")));
            mede(eu, {QStringLiteral("principal"), pasta.path()}, &tamanho);
            const QStringList argumentosNua{QString::number(tamanho.width()), QString::number(tamanho.height())};
            Medida n, p;
            for (int i = 0; i < Rodadas; ++i) {
                acumula(n, mede(nua, argumentosNua), false);
                // The child ends without a clean close: its lock file goes as a clean close's would.
                QFile::remove(pasta.filePath(QStringLiteral(".pelmora.lock")));
                acumula(p, mede(eu, {QStringLiteral("principal"), pasta.path()}), true);
            }
            const double tp = p.parte("total"), tn = n.parte("total");
            std::printf("%-9d %-4s %6.1f %6.1f %7.1f %8.1f %7.1f %7.1f %6.1f %6.1f | %6.1f %6.1f %6.1f %6.1f %6.1f | "
                        "%6.2f | %6.1f\n",
                        contribuintes, comMarca ? "yes" : "no", p.parte("carregamento"), p.parte("aplicacao"),
                        p.parte("instalacao"), p.parte("carga"), p.parte("splash"), p.parte("principal"),
                        p.parte("pintura"), tp, n.parte("carregamento"), n.parte("aplicacao"), n.parte("janela"),
                        n.parte("pintura"), tn, tp / tn, check);
            if (contribuintes == 5000 && comMarca) {
                char linha[600];
                std::snprintf(linha, sizeof linha,
                              "ratio %.2f = %.1f / %.1f ms, 5,000 taxpayers, file marked at the last clean close "
                              "(goal: at most 1.5); program: load %.1f qapp %.1f install %.1f formload %.1f "
                              "splash+ %.1f mainwin %.1f paint %.1f; bare Qt main window %dx%d: load %.1f qapp %.1f "
                              "window %.1f paint %.1f",
                              tp / tn, tp, tn, p.parte("carregamento"), p.parte("aplicacao"), p.parte("instalacao"),
                              p.parte("carga"), p.parte("splash"), p.parte("principal"), p.parte("pintura"),
                              tamanho.width(), tamanho.height(), n.parte("carregamento"), n.parte("aplicacao"),
                              n.parte("janela"), n.parte("pintura"));
                linhaRazao = linha;
            }
        }
    }
    std::printf("%s\n", linhaRazao.c_str());
    return 0;
}
