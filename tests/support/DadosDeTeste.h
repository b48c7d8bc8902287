#pragma once
// Where a test finds its data, and its golden recordings. Fixtures and golden files lie beside
// the test's source file and are found there from any working folder; the shipped files
// (templates, images) are taken as the build lays them beside the program.
//
// PELMORA_REGRAVA_GOLDEN=1 writes every golden recording anew instead of comparing with it
// (review the difference before committing it).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

#include <source_location>
#if defined(__cpp_lib_source_location)
using LocalDeChamada = std::source_location;
#else
// clang 14 (the fuzz build) lacks the builtin libstdc++ needs; the caller's line is then unknown
struct LocalDeChamada {
    static LocalDeChamada current() { return {}; }
    const char *file_name() const { return __FILE__; }
    unsigned line() const { return 0; }
};
#endif

// The path of `relativo` in the test's source folder (Qt's test module names that folder
// for every test target).
inline QString DadoDeTeste(const QString &relativo)
{
    return QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR)).filePath(relativo);
}

// A shipped file (a report template, an image) as the build lays it beside the program.
inline QString ArquivoDistribuido(const QString &nome)
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).filePath(nome);
}

// Whether this run writes the golden recordings instead of comparing with them.
inline bool RegravaGolden() { return qEnvironmentVariableIntValue("PELMORA_REGRAVA_GOLDEN") == 1; }

// Compares a recording with golden/`nome` beside the test and fails at the caller's line, naming
// the first line that differs; writes the file instead when regenerating.
inline void ComparaGolden(const QString &nome, const QString &obtido,
                          LocalDeChamada local = LocalDeChamada::current())
{
    const QString caminho = DadoDeTeste(QStringLiteral("golden/") + nome);
    const auto falha = [&](const QString &texto) {
        QTest::qFail(qPrintable(texto), local.file_name(), int(local.line()));
    };
    QFile f(caminho);
    if (RegravaGolden()) {
        QDir().mkpath(QFileInfo(caminho).path());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(obtido.toUtf8()) < 0)
            falha(QStringLiteral("cannot write ") + caminho);
        else
            qWarning("rewrote %s", qPrintable(caminho));
        return;
    }
    if (!f.open(QIODevice::ReadOnly))
        return falha(QStringLiteral("no golden file %1 (PELMORA_REGRAVA_GOLDEN=1 writes it)").arg(caminho));
    const QString esperado = QString::fromUtf8(f.readAll());
    if (esperado == obtido)
        return;
    const QStringList e = esperado.split(u'\n'), o = obtido.split(u'\n');
    for (qsizetype i = 0; i < qMax(e.size(), o.size()); ++i)
        if (i >= e.size() || i >= o.size() || e[i] != o[i])
            return falha(QStringLiteral("%1, line %2:\n  expected %3\n  actual   %4")
                             .arg(nome)
                             .arg(i + 1)
                             .arg(i < e.size() ? e[i] : QStringLiteral("(end of file)"),
                                  i < o.size() ? o[i] : QStringLiteral("(end of file)")));
}
