#include "Globais.h"

#include <QCoreApplication>
#include <QDir>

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
