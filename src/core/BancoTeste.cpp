#include "BancoTeste.h"

#include "BancoArquivos.h"
#include "Erro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

QString CaminhoBancoModelo()
{
    const QString pasta = qEnvironmentVariable("PELMORA_DATA_DIR");
    if (!pasta.isEmpty())
        return QDir(pasta).filePath(NomePrograma::BancoNovo);
    const QDir programa(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath());
    const QString aqui = programa.filePath(NomePrograma::BancoNovo);
    // Tests and benchmarks of the build tree sit beside its program folder "bin".
    const QString vizinho = programa.filePath(QStringLiteral("../bin/") + NomePrograma::BancoNovo);
    return QFile::exists(aqui) || !QFile::exists(vizinho) ? aqui : QDir::cleanPath(vizinho);
}

QString CriaBancoDeTeste(const QString &pasta, const QString &nome)
{
    const QString modelo = CaminhoBancoModelo();
    const QString destino = QDir(pasta).filePath(nome);
    QFile::remove(destino);
    QFile arquivo(modelo);
    if (!arquivo.copy(destino))
        throw Erro(NumeroErro::ArquivoNaoEncontrado, arquivo.errorString() + QStringLiteral(": ") + modelo);
    // The copy is a working data file, whatever the model's permissions were.
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return destino;
}
