#include "TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstalaTraducaoQt()
{
    // The program speaks Portuguese whatever the machine's language is set to.
    static QTranslator traducao;
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    if (!traducao.load(portugues, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&traducao);
}
