#pragma once
// A window manager (openbox) on the test's own X server, for as long as the object lives:
// activation, frames and focus then follow what a user's desktop does. Only in xtst_ tests.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTest>

class GerenteJanelas {
public:
    GerenteJanelas()
    {
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_processo.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        // The manager says it manages once it has set its check window on the root.
        QElapsedTimer t;
        t.start();
        while (!gerindo() && t.elapsed() < 60000)
            QTest::qWait(50);
        // It sets the check window before it has taken over the windows already there.
        QTest::qWait(300);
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
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        xprop.waitForFinished(5000);
        return xprop.readAllStandardOutput().contains("window id");
    }

private:
    QProcess m_processo;
};
