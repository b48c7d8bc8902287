/*
 * Switches Qt to Brazilian Portuguese. PreparaLocalePortugues sets LC_ALL before the application
 * object exists, and ConcluiLocalePortugues restores it afterwards while keeping C number parsing.
 * InstalaTraducaoQt loads Qt's own translation and adds a small translator for a few file-dialog
 * texts.
 */
#include "TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

namespace {
// The LC_ALL value found before it was overridden, restored by ConcluiLocalePortugues.
QByteArray lcAllAnterior;
// Kept apart from the value because an LC_ALL that is set but empty differs from one that is
// unset.
bool lcAllDefinido = false;
// The few texts of Qt's file dialog that the shipped translation leaves in English.
class TraducaoComplementar : public QTranslator {
public:
    // This translator loads no file; isEmpty answers false so it does not count as an empty
    // translator.
    bool isEmpty() const override { return false; }
    QString translate(const char *contexto, const char *texto, const char *, int) const override
    {
        // An empty string means no translation, so every other text falls through to the other
        // translators.
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0)
            return {};
        if (qstrcmp(texto, "Folder") == 0)
            return QStringLiteral("Pasta");
        if (qstrcmp(texto, "File Folder") == 0)
            return QStringLiteral("Pasta de arquivos");
        if (qstrcmp(texto, "Drive") == 0)
            return QStringLiteral("Unidade");
        return {};
    }
};
} // namespace

void PreparaLocalePortugues()
{
    lcAllDefinido = qEnvironmentVariableIsSet("LC_ALL");
    lcAllAnterior = qgetenv("LC_ALL");
    qputenv("LC_ALL", "pt_BR.UTF-8");
}

void ConcluiLocalePortugues()
{
    // Numbers parsed and printed by the C library keep a decimal point even though LC_ALL was
    // Portuguese at startup.
    std::setlocale(LC_NUMERIC, "C");
    if (lcAllDefinido)
        qputenv("LC_ALL", lcAllAnterior);
    else
        qunsetenv("LC_ALL");
}

bool InstalaTraducaoQt()
{
    // The program speaks Portuguese whatever the machine's language is set to.
    static QTranslator traducao;
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(portugues);
    // Looks for a qtbase file named for the pt_BR locale in Qt's translations folder; without it,
    // neither translator is installed.
    if (!traducao.load(portugues, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    static TraducaoComplementar complemento;
    // The complement is installed second; Qt searches the most recently installed translator
    // first, so its three texts take precedence.
    return QCoreApplication::installTranslator(&traducao) && QCoreApplication::installTranslator(&complemento);
}
