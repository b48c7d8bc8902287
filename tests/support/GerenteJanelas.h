#pragma once
// A window manager (openbox) on the test's own X server, for as long as the object lives:
// activation, frames and focus then follow what a user's desktop does. Only in xtst_ tests.

#include <QProcess>
#include <QString>
#include <QTest>
#include <QStringList>

class GerenteJanelas {
public:
    GerenteJanelas()
    {
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_processo.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        // The manager sets its check window on the root before it has taken over the display: it
        // is ready once it has framed a window mapped after it. The bounds are against a manager
        // that never comes, on a machine however busy.
        if (!QTest::qWaitFor([] { return gerindo(); }, 60000))
            return;
        // A plain X client (x11-utils, beside xprop) as the window to frame.
        QProcess sonda;
        sonda.start(QStringLiteral("xmessage"),
                    {QStringLiteral("-geometry"), QStringLiteral("+0+0"), QStringLiteral("-name"), NomeSonda,
                     QStringLiteral("sonda")});
        if (!QTest::qWaitFor([] { return sondaEmoldurada(); }, 60000))
            qWarning("the window manager framed no window");
        sonda.kill();
        sonda.waitForFinished();
    }
    ~GerenteJanelas()
    {
        m_processo.terminate();
        if (!m_processo.waitForFinished(5000))
            m_processo.kill();
        m_processo.waitForFinished();
    }
    GerenteJanelas(const GerenteJanelas &) = delete;
    GerenteJanelas &operator=(const GerenteJanelas &) = delete;

    static bool gerindo()
    {
        return propriedade({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}).contains("window id");
    }

private:
    static inline const QString NomeSonda = QStringLiteral("pelmora_sonda");
    // Whether the manager has drawn its frame around the probe: it says so on the window.
    static bool sondaEmoldurada()
    {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--classname"), NomeSonda});
        xdotool.waitForFinished(30000);
        const QStringList janelas = QString::fromLatin1(xdotool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &janela : janelas)
            if (propriedade({QStringLiteral("-id"), janela.trimmed(), QStringLiteral("_NET_FRAME_EXTENTS")}).contains("="))
                return true;
        return false;
    }
    static QByteArray propriedade(const QStringList &argumentos)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), argumentos);
        xprop.waitForFinished(30000);
        return xprop.readAllStandardOutput();
    }

    QProcess m_processo;
};
