#include "BancoArquivos.h"

#include "Erro.h"
#include "Globais.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
const QString Origem = QStringLiteral("Pelmora");

// The program's own join: the folder as reported, "/", the name.
QString juntaNaPasta(const QString &pasta, const QString &nome) { return pasta + QLatin1Char('/') + nome; }

int32_t numeroDoErroDeArquivo(QFileDevice::FileError e)
{
    switch (e) {
    case QFileDevice::PermissionsError:
        return NumeroErro::PermissaoNegada;
    case QFileDevice::ResourceError:
        return NumeroErro::DiscoCheio;
    default:
        return NumeroErro::ErroAcessoArquivo;
    }
}
} // namespace

QString NomePrograma::CopiaAntiga(int n) { return QStringLiteral("contribuinte%1.md_").arg(n); }

QString CaminhoNaPasta(const QString &pasta, const QString &nome)
{
    const QString exato = juntaNaPasta(pasta, nome);
    if (QFileInfo::exists(exato))
        return exato;
    // Earlier versions and users spelt these names in any case.
    const QStringList entradas =
        QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &e : entradas)
        if (e.compare(nome, Qt::CaseInsensitive) == 0)
            return juntaNaPasta(pasta, e);
    return exato;
}

QString CaminhoNoPrograma(const QString &nome) { return CaminhoNaPasta(PastaPrograma(), nome); }

QString CaminhoBanco() { return CaminhoNoPrograma(NomePrograma::Banco); }

bool ArquivoExiste(const QString &caminho)
{
    return !caminho.isEmpty() && QFileInfo::exists(caminho);
}

void MoveArquivo(const QString &origem, const QString &destino)
{
    const QFileInfo de(origem);
    if (!de.isFile())
        throw Erro(NumeroErro::ArquivoNaoEncontrado, QStringLiteral("Arquivo não encontrado: ") + origem, Origem);
    const QFileInfo para(destino);
    if (!para.dir().exists())
        throw Erro(NumeroErro::CaminhoNaoEncontrado, QStringLiteral("Caminho não encontrado: ") + destino, Origem);
    // Copying a file onto itself and then deleting the source would lose it.
    if (para.exists() && de.canonicalFilePath() == para.canonicalFilePath())
        throw Erro(NumeroErro::ErroAcessoArquivo,
                   QStringLiteral("Origem e destino são o mesmo arquivo: ") + origem, Origem);

    // The copy lands under a temporary name beside the destination and replaces it only
    // when complete, so a failed copy never leaves a half-written destination.
    const QString temporario = para.absolutePath() + QStringLiteral("/.") + para.fileName()
        + QStringLiteral(".pelmora-tmp");
    QFile::remove(temporario);
    QFile fonte(origem);
    if (!fonte.copy(temporario)) {
        QFile::remove(temporario);
        throw Erro(numeroDoErroDeArquivo(fonte.error()), fonte.errorString(), Origem);
    }
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(destino).constData()) != 0) {
        const int e = errno;
        QFile::remove(temporario);
        throw Erro(e == EACCES || e == EPERM ? NumeroErro::PermissaoNegada : NumeroErro::ErroAcessoArquivo,
                   QString::fromLocal8Bit(std::strerror(e)) + QStringLiteral(": ") + destino, Origem);
    }
    QFile apagar(origem);
    if (!apagar.remove())
        throw Erro(numeroDoErroDeArquivo(apagar.error()), apagar.errorString(), Origem);
}
