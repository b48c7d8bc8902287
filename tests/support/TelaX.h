#pragma once
// The real X display as a user's hands and eyes meet it: the real pointer and keyboard through
// xdotool, and the screen saved for a look. Only in xtst_ tests.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionTitleBar>

// Where the ✕ of the child window's title bar is on the screen, as its style lays the title bar out.
inline QPoint PosicaoDoX(QMdiSubWindow *moldura)
{
    QStyleOptionTitleBar opcoes;
    opcoes.initFrom(moldura);
    opcoes.subControls = QStyle::SC_All;
    opcoes.titleBarFlags = moldura->windowFlags();
    opcoes.titleBarState = moldura->windowState();
    opcoes.state |= QStyle::State_Active;
    const int borda = moldura->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, moldura);
    const int altura = moldura->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opcoes, moldura);
    opcoes.rect = QRect(borda, borda, moldura->width() - 2 * borda, altura - borda);
    const QRect x =
        moldura->style()->subControlRect(QStyle::CC_TitleBar, &opcoes, QStyle::SC_TitleBarCloseButton, moldura);
    if (moldura->style()->hitTestComplexControl(QStyle::CC_TitleBar, &opcoes, x.center(), moldura) !=
        QStyle::SC_TitleBarCloseButton)
        return {};
    return moldura->mapToGlobal(x.center());
}

// Waits up to `limite` ms for a child process to end, this program taking its events meanwhile;
// whether it ended. The events may be the ones that tell it ended (a box's loop among them), so
// its state ends the wait, not only waitForFinished.
inline bool EsperaComEventos(QProcess &processo, int limite)
{
    QElapsedTimer t;
    t.start();
    while (processo.state() != QProcess::NotRunning && t.elapsed() < limite)
        if (!processo.waitForFinished(10))
            QCoreApplication::processEvents();
    return processo.state() == QProcess::NotRunning;
}

// The program takes each event as it comes, as it does under a user's hand: events left queued
// until the end would come merged, the pointer's last move dropped when it ends where the last
// press was.
inline bool Xdotool(const QStringList &argumentos)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), argumentos);
    return EsperaComEventos(xdotool, 10000) && xdotool.exitCode() == 0;
}

// The X window the display's keyboard goes to (0 for none).
inline quint64 FocoDoTecladoX()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("-f")});
    xdotool.waitForFinished(10000);
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed().toULongLong();
}

// xdotool's steps of a press of the real pointer there, with one of its buttons. From elsewhere,
// as a hand brings it, over the frame and then onto the button: the frame knows its button under
// the pointer by a move onto it, and a move that ends where the last press was (the ✕ of a window
// closed before at the same place) is no move to the program (--sync would wait for ever for a
// move to where the pointer already is).
inline QStringList PassosDoClique(const QPoint &ponto, Qt::MouseButton botao = Qt::LeftButton)
{
    const auto move = [](int x, int y) {
        return QStringList{QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("sleep"),
                           QStringLiteral("0.2")};
    };
    return move(0, 0) + move(ponto.x() - 40, ponto.y() + 1) + move(ponto.x(), ponto.y()) +
           QStringList{QStringLiteral("click"), botao == Qt::MiddleButton  ? QStringLiteral("2")
                                                : botao == Qt::RightButton ? QStringLiteral("3")
                                                                           : QStringLiteral("1")};
}

// The real pointer: moved there through the X server, pressed and released.
inline bool ClicaNaTela(const QPoint &ponto) { return Xdotool(PassosDoClique(ponto)); }

// With PELMORA_CAPTURA naming a folder, the screen as the user sees it, for a look.
inline void Captura(const QString &nome)
{
    const QString pasta = qEnvironmentVariable("PELMORA_CAPTURA");
    if (!pasta.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(pasta + u'/' + nome + QStringLiteral(".png"));
}

// xdotool's steps run in the background while the program goes on (a press made while the program
// is busy stays queued for it, as a user's does); `terminou` tells whether the last step is done.
class XdotoolAoFundo {
public:
    explicit XdotoolAoFundo(const QStringList &passos) { m_processo.start(QStringLiteral("xdotool"), passos); }
    ~XdotoolAoFundo()
    {
        if (!m_processo.waitForFinished(20000))
            m_processo.kill();
        m_processo.waitForFinished();
    }
    XdotoolAoFundo(const XdotoolAoFundo &) = delete;
    XdotoolAoFundo &operator=(const XdotoolAoFundo &) = delete;

    bool terminou() const { return m_processo.state() == QProcess::NotRunning; }

private:
    QProcess m_processo;
};
