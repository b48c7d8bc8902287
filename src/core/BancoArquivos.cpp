#include "BancoArquivos.h"

#include "ArquivoTexto.h"
#include "Erro.h"
#include "Globais.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString Origem = QStringLiteral("Pelmora");

// The program's own join: the folder as reported, "/", the name.
QString juntaNaPasta(const QString &pasta, const QString &nome) { return pasta + QLatin1Char('/') + nome; }

} // namespace

QString NomePrograma::CopiaAntiga(int n) { return QStringLiteral("contribuinte%1.md_").arg(n); }
QString NomePrograma::AvisoCopiaAntiga(int n) { return QStringLiteral("contribuinte%1.txt").arg(n); }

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

namespace {
QString &bancoEmTrabalho()
{
    static QString caminho;
    return caminho;
}
} // namespace

QString CaminhoBanco()
{
    if (!bancoEmTrabalho().isEmpty())
        return bancoEmTrabalho();
    return CaminhoNoPrograma(NomePrograma::Banco);
}

QString CaminhoAoLadoDoBanco(const QString &nome)
{
    const QString banco = CaminhoBanco();
    struct stat info {};
    if (::lstat(QFile::encodeName(banco).constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return CaminhoNoPrograma(nome);
    // A link that leads into no folder is refused where the file would be put in place.
    const QString pasta = QFileInfo(CaminhoReal(banco)).path();
    return QFileInfo(pasta).isDir() ? CaminhoNaPasta(pasta, nome) : CaminhoNoPrograma(nome);
}

std::optional<BancoAusente> BancoAusenteEm(const QString &caminho)
{
    if (QFileInfo(caminho).isFile())
        return std::nullopt;
    const std::optional<DestinoSemArquivo> destino = DestinoSemArquivoDe(caminho);
    if (!destino)
        return BancoAusente{true, {QStringLiteral("O arquivo de dados não foi encontrado: ") + caminho, TituloAtencao}};
    QString conselho;
    switch (destino->tipo) {
    case DestinoSemArquivo::AtalhoSemDestino:
        // Most often a shared folder not connected now.
        conselho = QStringLiteral("Verifique se a pasta ") + QFileInfo(destino->alvo).path() +
                   QStringLiteral(" está disponível neste computador, ou corrija o atalho.");
        break;
    case DestinoSemArquivo::AtalhoInalcancavel:
        conselho = QStringLiteral("Verifique o atalho e o acesso à pasta ") + QFileInfo(destino->alvo).path() +
                   QLatin1Char('.');
        break;
    case DestinoSemArquivo::AtalhoParaPasta:
        conselho = QStringLiteral("Corrija o atalho, para que leve ao arquivo de dados.");
        break;
    case DestinoSemArquivo::Pasta: conselho = QStringLiteral("Dê outro nome a essa pasta."); break;
    }
    return BancoAusente{false,
                        {QStringLiteral("O arquivo de dados ") + caminho + QLatin1Char(' ') + destino->descricao() +
                             QStringLiteral(".\n") + conselho,
                         TituloAtencao}};
}

BancoEmTrabalho::BancoEmTrabalho(const QString &caminho) : m_anterior(bancoEmTrabalho()) { bancoEmTrabalho() = caminho; }

BancoEmTrabalho::~BancoEmTrabalho() { bancoEmTrabalho() = m_anterior; }

std::optional<unsigned> PermissoesDoBanco()
{
    struct stat info {};
    if (::stat(QFile::encodeName(CaminhoBanco()).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return info.st_mode & 0777;
}

bool ArquivoExiste(const QString &caminho) { return !caminho.isEmpty() && QFileInfo::exists(caminho); }

void CopiaArquivo(const QString &origem, const QString &destino, std::optional<unsigned> permissoes)
{
    QFile de(origem);
    struct stat info {};
    if (!de.open(QIODevice::ReadOnly) || ::fstat(de.handle(), &info) != 0)
        throw ErroArquivo(errno, origem);
    // A failed copy never leaves a half-written destination, and no one reads the copy who may
    // not read its source or the data file.
    ArquivoAtomico para(destino, permissoes.value_or(info.st_mode & PermissoesDoBanco().value_or(0777)));
    QByteArray bloco;
    while (!(bloco = de.read(1 << 20)).isEmpty())
        para.grava(bloco);
    if (de.error() != QFileDevice::NoError)
        throw ErroArquivo(errno, origem);
    para.conclui();
}

void RemoveArquivoDeTrabalho(const QString &caminho)
{
    bool removido = false;
    // The journals first: one left without its file would be rolled into the next file of that name.
    for (const QString &sufixo : {SufixoMotor::Jornal, SufixoMotor::Wal, SufixoMotor::Shm, QString()}) {
        const QString arquivo = caminho + sufixo;
        const QByteArray nome = QFile::encodeName(arquivo);
        struct stat info {};
        if (::lstat(nome.constData(), &info) != 0 && errno == ENOENT)
            continue;
        if (const auto falha = FalhaArquivoSimuladaEm(EtapaArquivo::Remocao, arquivo))
            throw ErroArquivo(*falha, arquivo);
        if (::unlink(nome.constData()) != 0 && errno != ENOENT)
            throw ErroArquivo(errno, arquivo);
        removido = true;
    }
    // A step that follows (a file put under another name) must never reach the disk before it.
    if (removido)
        SincronizaPasta(PastaResolvida(caminho));
}

void CriaArquivoDeTrabalho(const QString &caminho, const QString &permissoesDe)
{
    struct stat info {};
    if (::stat(QFile::encodeName(permissoesDe).constData(), &info) != 0)
        throw ErroArquivo(errno, permissoesDe);
    if (const auto falha = FalhaArquivoSimuladaEm(EtapaArquivo::Abertura, caminho))
        throw ErroArquivo(*falha, caminho);
    // Private from its creation until it carries the bits it is due.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw ErroArquivo(errno, caminho);
    const bool falhou = ::fchmod(fd, info.st_mode & 0777) != 0;
    const int codigo = errno;
    ::close(fd);
    if (falhou)
        throw ErroArquivo(codigo, caminho);
}

ArquivoDeTrabalho::~ArquivoDeTrabalho()
{
    if (m_entregue)
        return;
    try {
        RemoveArquivoDeTrabalho(m_caminho);
    } catch (const Erro &) {
        // What stays is removed at the next start and before the name is used again.
    }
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
        throw Erro(NumeroErro::ErroAcessoArquivo, QStringLiteral("Origem e destino são o mesmo arquivo: ") + origem,
                   Origem);

    CopiaArquivo(origem, destino);
    QFile apagar(origem);
    if (!apagar.remove())
        throw ErroArquivo(errno, origem);
}
