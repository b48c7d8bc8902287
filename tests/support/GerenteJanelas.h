#pragma once
// A window manager (openbox) on the test's own X server, for as long as the object lives:
// activation, frames and focus then follow what a user's desktop does. Only in xtst_ tests.

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <QWindow>

class GerenteJanelas {
public:
    GerenteJanelas()
    {
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_processo.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        // The bounds are against a manager that never comes, on a machine however busy.
        QElapsedTimer t;
        t.start();
        while (!verificacaoNaRaiz() && t.elapsed() < 60000)
            QTest::qWait(50);
        // The manager sets its check window on the root before it takes the windows mapped
        // meanwhile; one mapped then may be left unmanaged for good. It manages once it has
        // framed a window of this program: one left unframed is mapped again.
        QWindow sonda;
        sonda.setFlags(Qt::Window | Qt::WindowDoesNotAcceptFocus);
        sonda.setGeometry(0, 0, 32, 32);
        // Each wait twice the last: a manager slow to frame on a busy machine is given the time.
        for (int espera = 250; !m_gerindo && t.elapsed() < 60000; espera = qMin(2 * espera, 8000)) {
            sonda.show();
            QElapsedTimer vez;
            vez.start();
            while (!(m_gerindo = emoldurada(sonda.winId())) && vez.elapsed() < espera && t.elapsed() < 60000)
                QTest::qWait(25);
            sonda.hide();
        }
    }
    ~GerenteJanelas()
    {
        // Left to end itself, it takes its check window off the root for the next manager.
        m_processo.terminate();
        if (!m_processo.waitForFinished(60000))
            m_processo.kill();
        m_processo.waitForFinished();
    }
    GerenteJanelas(const GerenteJanelas &) = delete;
    GerenteJanelas &operator=(const GerenteJanelas &) = delete;

    // Whether the manager has framed a window mapped after it started.
    bool gerindo() const { return m_gerindo; }

private:
    static QString saida(const QStringList &argumentos, const QString &programa)
    {
        QProcess processo;
        processo.start(programa, argumentos);
        processo.waitForFinished(30000);
        return QString::fromLatin1(processo.readAllStandardOutput());
    }
    static bool verificacaoNaRaiz()
    {
        return saida({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, QStringLiteral("xprop"))
            .contains(QStringLiteral("window id"));
    }
    // A framed window's parent is its frame, no longer the root.
    static bool emoldurada(WId janela)
    {
        const QString arvore =
            saida({QStringLiteral("-id"), QString::number(janela), QStringLiteral("-tree")}, QStringLiteral("xwininfo"));
        const QRegularExpressionMatch pai =
            QRegularExpression(QStringLiteral("^\\s*Parent window id: (.*)$"), QRegularExpression::MultilineOption)
                .match(arvore);
        return pai.hasMatch() && !pai.captured(1).contains(QStringLiteral("(the root window)"));
    }

    QProcess m_processo;
    bool m_gerindo = false;
};
