#include "Globais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdlib>
#include <memory>

namespace Globais {
int tp_impressao = 1;
int db_versao = 0; // until start-up reads the data file
QString CaminhoSelecionado;
}

namespace {
QString &pastaDefinida()
{
    static QString pasta;
    return pasta;
}
}

QString PastaPrograma()
{
    if (!pastaDefinida().isEmpty())
        return pastaDefinida();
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
    const qsizetype ultimo = partes.lastIndexOf(QStringLiteral(".."));
    if (ultimo < 0)
        return QDir::cleanPath(absoluto);
    // Up to the last "..", the system's own reading; after it, no name can be taken back.
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(QFile::encodeName(partes.mid(0, ultimo + 1).join(u'/')).constData(), nullptr), &std::free);
    if (!real)
        return absoluto;
    return QDir::cleanPath(QFile::decodeName(real.get()) + u'/' + partes.mid(ultimo + 1).join(u'/'));
}

QString PastaResolvida(const QString &caminho) { return QFileInfo(CaminhoResolvido(caminho)).path(); }
