#pragma once
// Reads barcodes back with an independent decoder (zbarimg of zbar-tools), so the bars are
// checked as a bank's reader would see them, not against our own drawing code.

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

// Every Interleaved 2 of 5 symbol zbarimg finds in the image, as digits; empty when none.
// A missing decoder gives the one entry "zbarimg ausente".
inline QStringList LeBarrasIntercaladas(const QString &imagem)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        return {QStringLiteral("zbarimg ausente")};
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                           QStringLiteral("-Sdisable"), QStringLiteral("-Si25.enable"), imagem});
    if (!zbar.waitForFinished(60000))
        return {};
    return QString::fromLatin1(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
