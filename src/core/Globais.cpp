/*
 * Holds the values shared by the whole run and the routines that find the program's folder and
 * spell paths as the system reads them. PastaPrograma uses the folder set by DefinePastaPrograma,
 * otherwise the executable's folder, otherwise the current folder. CaminhoResolvido makes a path
 * absolute and lets realpath settle everything up to its last "..", then cleans the rest as text.
 * PastaResolvida and CaminhoReal both build on it.
 */
#include "Globais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <climits>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

namespace Globais {
int tp_impressao = 1;
int db_versao = 0; // until start-up reads the data file
QString CaminhoSelecionado;
}

namespace {
QString &pastaDefinida()
{
    // A function-local static is built on first use, so it is ready even when called during other
    // static initialisation; empty means no folder has been set.
    static QString pasta;
    return pasta;
}
}

QString PastaPrograma()
{
    if (!pastaDefinida().isEmpty())
        return pastaDefinida();
    // applicationDirPath needs an application object, so before one exists the current folder is
    // the answer.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void DefinePastaPrograma(const QString &pasta) { pastaDefinida() = pasta; }

QString JuntaCaminho(const QString &pasta, const QString &nome)
{
    if (pasta.isEmpty())
        return nome;
    if (pasta.endsWith(QLatin1Char('/')))
        return pasta + nome;
    return pasta + QLatin1Char('/') + nome;
}

QString CaminhoResolvido(const QString &caminho)
{
    if (caminho.isEmpty())
        return caminho;
    const QString absoluto = QDir::isAbsolutePath(caminho) ? caminho : QDir::currentPath() + u'/' + caminho;
    // Without "..", the text and the system agree on every name.
    if (!absoluto.contains(QLatin1String("..")))
        return QDir::cleanPath(absoluto);
    const QStringList partes = absoluto.split(u'/');
    // Taking the last ".." lets one realpath call settle all of them. For example,
    // "/a/b/../c/../d" gives realpath("/a/b/../c/..") followed by "/d".
    const qsizetype ultimo = partes.lastIndexOf(QStringLiteral(".."));
    if (ultimo < 0)
        return QDir::cleanPath(absoluto);
    // Up to the last "..", the system's own reading; after it, no name can be taken back.
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(QFile::encodeName(partes.mid(0, ultimo + 1).join(u'/')).constData(), nullptr), &std::free);
    // realpath fails when a name up to that ".." is missing or cannot be searched.
    if (!real)
        return absoluto;
    return QDir::cleanPath(QFile::decodeName(real.get()) + u'/' + partes.mid(ultimo + 1).join(u'/'));
}

QString PastaResolvida(const QString &caminho) { return QFileInfo(CaminhoResolvido(caminho)).path(); }

QString CaminhoReal(const QString &caminho)
{
    QString atual = CaminhoResolvido(caminho);
    // The system's own bound on a chain of links.
    for (int passos = 0; passos < 40; ++passos) {
        const QFileInfo info(atual);
        const std::unique_ptr<char, decltype(&std::free)> pasta(
            ::realpath(QFile::encodeName(info.path()).constData(), nullptr), &std::free);
        // If the folder cannot be resolved, atual is kept and readlink still tries it.
        if (pasta)
            atual = JuntaCaminho(QFile::decodeName(pasta.get()), info.fileName());
        std::vector<char> alvo(PATH_MAX + 1);
        const ssize_t n = ::readlink(QFile::encodeName(atual).constData(), alvo.data(), alvo.size());
        // A negative count ends the chain because the name is not a link or is absent; a full
        // buffer may hold a cut target, so the loop stops there too.
        if (n < 0 || size_t(n) >= alvo.size())
            return atual;
        const QString texto = QFile::decodeName(QByteArray(alvo.data(), n));
        // A relative target is read from the folder that holds the link, as the system reads it.
        atual = CaminhoResolvido(QDir::isAbsolutePath(texto) ? texto : QFileInfo(atual).path() + u'/' + texto);
    }
    return atual;
}
