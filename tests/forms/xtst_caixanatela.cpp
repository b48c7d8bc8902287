// The message boxes on a real X display, with a window manager (openbox) and without one: every
// box, however it comes (an error report with a deep path, a question, a character refused in a
// paste into a text box and into a grid cell, typed with the real keyboard), opens whole on the
// screen, its frame included, and centred over the window it comes from, also a window at the
// screen's corner or edge (as far as the screen lets a box be centred), box after box. The box's place is read from the X server, not from
// the program. PELMORA_REPETICOES sets how many boxes each row opens (2 by default);
// PELMORA_CAPTURA names a folder the screen is saved in at each first box.

#include "Banco.h"
#include "BancoDeMunicipios.h"
#include "CaixaTexto.h"
#include "ConfereCaixa.h"
#include "Erro.h"
#include "GerenteJanelas.h"
#include "Globais.h"
#include "GradeTabela.h"
#include "MsgBox.h"
#include "TelaX.h"
#include "TrataErro.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

enum class Caixa { Erro, Pergunta, ColagemNaCaixa, ColagemNaCelula };
enum class Lugar { Centro, CantoSuperiorEsquerdo, CantoInferiorDireito };

// The window the boxes come from: a text box and a grid, as the program's windows hold them.
struct Janela : QWidget {
    CaixaTexto *caixa;
    GradeTabela *grade;
    Janela()
    {
        auto *layout = new QVBoxLayout(this);
        caixa = new CaixaTexto(this);
        grade = new GradeTabela(this);
        grade->defineTabela(QStringLiteral("MUNICIPIO"), {QStringLiteral("co_municipio")},
                            {QStringLiteral("co_municipio"), QStringLiteral("no_municipio")});
        grade->Refresh();
        layout->addWidget(caixa);
        layout->addWidget(grade);
        resize(520, 360);
    }
};

QString caminhoFundo()
{
    QString caminho = QStringLiteral("/home/contabilidade");
    for (int i = 1; i <= 14; ++i)
        caminho += QStringLiteral("/Clientes_de_%1_Pelmora").arg(2000 + i);
    return caminho + QStringLiteral("/Contribuinte.mdb");
}

// A window as the X server has it: where its frame is on the root (its inside grown by the
// frame the window manager says it drew), and whether it is shown.
struct NoX {
    QRect quadro;
    bool visivel = false;
    bool comMoldura = false;
};

NoX noX(WId janela)
{
    const auto roda = [](const QString &programa, const QStringList &argumentos) {
        QProcess p;
        p.start(programa, argumentos);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    };
    const QString id = QString::number(janela);
    const QString info = roda(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const auto valor = [&info](const QString &rotulo) {
        const QRegularExpressionMatch m = QRegularExpression(rotulo + QStringLiteral(":\\s*(-?\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    NoX r;
    r.visivel = info.contains(QLatin1String("IsViewable"));
    QRect dentro(valor(QStringLiteral("Absolute upper-left X")), valor(QStringLiteral("Absolute upper-left Y")),
                 valor(QStringLiteral("Width")), valor(QStringLiteral("Height")));
    const QRegularExpressionMatch extensao =
        QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"))
            .match(roda(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}));
    if (extensao.hasMatch()) {
        r.comMoldura = true;
        dentro.adjust(-extensao.captured(1).toInt(), -extensao.captured(3).toInt(), extensao.captured(2).toInt(),
                      extensao.captured(4).toInt());
    }
    r.quadro = dentro;
    return r;
}

QString descreve(const QRect &r) { return DescreveRetangulo(r); }

// Hands the box once to `olha`, from inside the box's own loop, where the X server shows it once it
// has stopped moving (the window manager places it, then frames it), or, on a machine however
// busy, after 5 s of a box that never stops; `olha` answers it.
class CaixaParada : public QObject {
public:
    CaixaParada(bool comGerente, std::function<void(QMessageBox *, const NoX &)> olha)
        : m_comGerente(comGerente), m_olha(std::move(olha))
    {
        connect(&m_vigia, &QTimer::timeout, this, &CaixaParada::olha);
        m_vigia.start(10);
    }
    bool vista() const { return m_vista; }

private:
    void olha()
    {
        auto *aberta = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!aberta || !aberta->isVisible() || m_vista)
            return;
        if (!m_desde.isValid())
            m_desde.start();
        const NoX agora = noX(aberta->winId());
        const bool parada = agora.visivel && (!m_comGerente || agora.comMoldura) && agora.quadro == m_ultima.quadro;
        m_ultima = agora;
        if (!parada && m_desde.elapsed() < 5000)
            return;
        m_vista = true;
        m_olha(aberta, agora);
    }

    bool m_comGerente;
    std::function<void(QMessageBox *, const NoX &)> m_olha;
    QTimer m_vigia;
    QElapsedTimer m_desde;
    NoX m_ultima;
    bool m_vista = false;
};

} // namespace

class XTstCaixaNaTela : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sobreAJanela_data();
    void sobreAJanela();

    void longa_data();
    void longa();

private:
    // The window the boxes come from, placed there and active, on a display with a window manager
    // or without.
    void poe(Janela &janela, bool comGerente, Lugar lugar);

    QTemporaryDir m_pasta;
    // One for the rows that want one: a manager started for each window may leave it unmanaged.
    std::optional<GerenteJanelas> m_gerente;
};

void XTstCaixaNaTela::initTestCase()
{
    DefinePastaPrograma(m_pasta.path());
    QVERIFY(CriaBancoDeMunicipios(m_pasta.filePath(QStringLiteral("Contribuinte.mdb"))));
}

void XTstCaixaNaTela::poe(Janela &janela, bool comGerente, Lugar lugar)
{
    if (comGerente && !m_gerente)
        m_gerente.emplace();
    else if (!comGerente)
        m_gerente.reset();
    QVERIFY(!comGerente || m_gerente->gerindo());
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    // Placed by its frame, as a user leaves it.
    const QSize tamanho = janela.size() + QSize(2, 30);
    switch (lugar) {
    case Lugar::Centro: janela.move(tela.center() - QPoint(tamanho.width() / 2, tamanho.height() / 2)); break;
    case Lugar::CantoSuperiorEsquerdo: janela.move(tela.topLeft()); break;
    case Lugar::CantoInferiorDireito:
        janela.move(tela.bottomRight() + QPoint(1, 1) - QPoint(tamanho.width(), tamanho.height()));
        break;
    }
    janela.show();
    // Bounds against a hang only: a machine busy several times over is slow to map and activate it.
    QVERIFY(QTest::qWaitForWindowExposed(&janela, 60000));
    for (int vez = 0; vez < 3 && !janela.isActiveWindow(); ++vez) {
        Xdotool({comGerente ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"),
                 QStringLiteral("--sync"), QString::number(janela.winId())});
        if (QTest::qWaitForWindowActive(&janela, 10000))
            break;
    }
    QVERIFY(janela.isActiveWindow());
}

void XTstCaixaNaTela::sobreAJanela_data()
{
    QTest::addColumn<bool>("comGerente");
    QTest::addColumn<int>("caixa");
    QTest::addColumn<int>("lugar");
    const QList<QPair<const char *, Caixa>> caixas{{"error report", Caixa::Erro},
                                                   {"question", Caixa::Pergunta},
                                                   {"paste in a text box", Caixa::ColagemNaCaixa},
                                                   {"paste in a grid cell", Caixa::ColagemNaCelula}};
    const QList<QPair<const char *, Lugar>> lugares{{"centre", Lugar::Centro},
                                                    {"top-left corner", Lugar::CantoSuperiorEsquerdo},
                                                    {"bottom-right corner", Lugar::CantoInferiorDireito}};
    for (const bool comGerente : {true, false})
        for (const auto &[nomeCaixa, caixa] : caixas)
            for (const auto &[nomeLugar, lugar] : lugares)
                QTest::addRow("%s, %s, window at the %s", comGerente ? "openbox" : "bare display", nomeCaixa, nomeLugar)
                    << comGerente << int(caixa) << int(lugar);
}

void XTstCaixaNaTela::sobreAJanela()
{
    QFETCH(bool, comGerente);
    QFETCH(int, caixa);
    QFETCH(int, lugar);
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    Janela janela;
    poe(janela, comGerente, Lugar(lugar));
    if (QTest::currentTestFailed())
        return;

    const int repeticoes = qEnvironmentVariableIsSet("PELMORA_REPETICOES")
                               ? qMax(1, qEnvironmentVariableIntValue("PELMORA_REPETICOES"))
                               : 2;
    for (int vez = 0; vez < repeticoes; ++vez) {
        // Looked at from inside the box's own loop, where the X server shows it once it has
        // stopped moving (the window manager places it, then frames it), then answered as a
        // user does: Enter on its default button.
        NoX caixaNoX, paiNoX;
        QString texto;
        CaixaParada vigia(comGerente, [&](QMessageBox *aberta, const NoX &agora) {
            caixaNoX = agora;
            paiNoX = noX(janela.winId());
            texto = aberta->text();
            if (vez == 0)
                Captura(QString::fromLatin1(QTest::currentDataTag())
                            .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_")));
            QTest::keyClick(aberta->focusWidget() ? aberta->focusWidget() : aberta, Qt::Key_Return);
        });
        // What the user does that brings the box, with the real keyboard where it is the user's.
        switch (Caixa(caixa)) {
        case Caixa::Erro:
            QTimer::singleShot(0, &janela, [] {
                ErroPendente::define(
                    Erro(3044, QStringLiteral("Caminho não encontrado: ") + caminhoFundo(), QStringLiteral("Pelmora")));
                TrataErro("9999");
            });
            break;
        case Caixa::Pergunta:
            QTimer::singleShot(0, &janela, [] { MsgBox(QStringLiteral("Deseja continuar ?"), vbYesNo); });
            break;
        case Caixa::ColagemNaCaixa:
            // The box just closed gives the display's keyboard back to its window by itself,
            // however late the system gave the box the activation it asked for.
            QTRY_COMPARE(FocoDoTecladoX(), quint64(janela.winId()));
            janela.caixa->setFocus();
            QTRY_VERIFY(janela.caixa->hasFocus());
            QApplication::clipboard()->setText(QStringLiteral("7Ł"));
            QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")}));
            break;
        case Caixa::ColagemNaCelula:
            // The cell's editor the last box left open is closed first.
            QTRY_COMPARE(FocoDoTecladoX(), quint64(janela.winId()));
            if (QApplication::focusWidget() != janela.grade)
                QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
            janela.grade->setFocus();
            janela.grade->setCurrentIndex(janela.grade->model()->index(0, 1));
            QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("F2")}));
            QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != janela.grade);
            QApplication::clipboard()->setText(QStringLiteral("7Ł"));
            QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")}));
            break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(vigia.vista(), 30000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(caixaNoX.visivel);
        QVERIFY2(tela.contains(caixaNoX.quadro), qPrintable(QStringLiteral("box %1 (%2) on a screen of %3, box %4")
                                                                .arg(descreve(caixaNoX.quadro))
                                                                .arg(texto.left(40))
                                                                .arg(descreve(tela))
                                                                .arg(vez + 1)));
        // Centred over its window, as far as the screen lets it be.
        QRect centrada(QPoint(), caixaNoX.quadro.size());
        centrada.moveCenter(paiNoX.quadro.center());
        centrada.moveLeft(qBound(tela.left(), centrada.left(), tela.right() + 1 - centrada.width()));
        centrada.moveTop(qBound(tela.top(), centrada.top(), tela.bottom() + 1 - centrada.height()));
        const QPoint desvio = caixaNoX.quadro.topLeft() - centrada.topLeft();
        QVERIFY2(qAbs(desvio.x()) <= 4 && qAbs(desvio.y()) <= 4,
                 qPrintable(QStringLiteral("box %1, centred over its window %2 it would be %3, box %4")
                                .arg(descreve(caixaNoX.quadro))
                                .arg(descreve(paiNoX.quadro))
                                .arg(descreve(centrada))
                                .arg(vez + 1)));
    }
}

// A notice taller than the screen (run on a screen of 1280x1024 and one of 800x600): the box comes
// with only the lines in view laid out, whole on the screen with its buttons, its text scrolled by
// the keyboard to the last line, and Enter answers it.
void XTstCaixaNaTela::longa_data()
{
    QTest::addColumn<bool>("comGerente");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("estilo");
    QTest::addColumn<int>("resposta"); // of Enter
    for (const bool comGerente : {true, false}) {
        const char *onde = comGerente ? "openbox" : "bare display";
        QTest::addRow("%s, 60 paragraphs", onde) << comGerente << AvisoDeParagrafos(60)
                                                 << int(vbOKOnly | vbExclamation) << int(vbOK);
        QTest::addRow("%s, a question of 600 paragraphs", onde)
            << comGerente << AvisoDeParagrafos(600) + QStringLiteral("\nDeseja continuar ?")
            << int(vbYesNo | vbQuestion) << int(vbYes);
        QTest::addRow("%s, 942,192 characters", onde) << comGerente << AvisoDeCaracteres(942192) << int(vbOKOnly)
                                                      << int(vbOK);
    }
}

void XTstCaixaNaTela::longa()
{
    QFETCH(bool, comGerente);
    QFETCH(QString, mensagem);
    QFETCH(int, estilo);
    QFETCH(int, resposta);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Janela janela;
    poe(janela, comGerente, Lugar::Centro);
    if (QTest::currentTestFailed())
        return;

    QString falha;
    int respondido = 0;
    CaixaParada vigia(comGerente, [&](QMessageBox *aberta, const NoX &agora) {
        falha = ForaDaArea(aberta, agora.quadro, area);
        if (falha.isEmpty())
            falha = DispostoAlemDaVista(aberta);
        if (falha.isEmpty())
            falha = RolaAteOFim(aberta);
        Captura(QString::fromLatin1(QTest::currentDataTag())
                    .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_")));
        QTest::keyClick(aberta->focusWidget() ? aberta->focusWidget() : aberta, Qt::Key_Return);
    });
    QTimer::singleShot(0, &janela, [&] { respondido = MsgBox(mensagem, estilo, QStringLiteral("Aviso")); });
    QTRY_VERIFY_WITH_TIMEOUT(vigia.vista(), 60000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
    QCOMPARE(respondido, resposta);
}

QTEST_MAIN(XTstCaixaNaTela)
#include "xtst_caixanatela.moc"
