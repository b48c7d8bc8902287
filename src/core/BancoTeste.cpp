#include "BancoTeste.h"

#include "BancoArquivos.h"
#include "Erro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

QString CaminhoBancoModelo()
{
    QString pasta = qEnvironmentVariable("PELMORA_DATA_DIR");
    if (pasta.isEmpty())
        pasta = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(pasta).filePath(NomePrograma::BancoNovo);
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
