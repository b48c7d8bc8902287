#include "ArquivoTexto.h"

#include "Erro.h"
#include "Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace {
std::optional<FalhaArquivo> &falhaAtiva()
{
    static std::optional<FalhaArquivo> falha;
    return falha;
}

struct Mapeamento {
    int32_t numero;
    const char16_t *descricao;
};

Mapeamento mapeia(int codigoSistema)
{
    switch (codigoSistema) {
    case ENOSPC:
    case EDQUOT:
        return {NumeroErro::DiscoCheio, u"Disco cheio"};
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return {NumeroErro::PermissaoNegada, u"Permissão negada"};
    case ENXIO:
    case ENODEV:
    case EIO:
    case ENOMEDIUM:
        return {NumeroErro::DispositivoNaoPronto, u"Disco não está pronto"};
    case ENOENT:
    case ENOTDIR:
        return {NumeroErro::CaminhoNaoEncontrado, u"Caminho não encontrado"};
    case ENAMETOOLONG:
    case EINVAL:
        return {NumeroErro::NomeArquivoInvalido, u"Nome de arquivo incorreto"};
    default:
        return {NumeroErro::ErroAcessoArquivo, u"Erro de acesso ao caminho/arquivo"};
    }
}

// The errno of the call that just failed, 0 when none is known.
int ultimoCodigo() { return errno; }

}

std::optional<int> FalhaArquivoSimuladaEm(EtapaArquivo etapa)
{
    const auto &f = falhaAtiva();
    if (f && f->etapa == etapa)
        return f->codigoSistema;
    return std::nullopt;
}

Erro ErroArquivo(int codigoSistema, const QString &caminho)
{
    const Mapeamento m = mapeia(codigoSistema);
    return Erro(m.numero, QString::fromUtf16(m.descricao) + QStringLiteral(": ") + caminho);
}

ArquivoTextoSaida::ArquivoTextoSaida(const QString &caminho)
    : m_caminho(caminho), m_arquivo(std::make_unique<QSaveFile>(caminho))
{
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || info.fileName().isEmpty())
        throw Erro(NumeroErro::NomeArquivoInvalido,
                   QStringLiteral("Nome de arquivo incorreto: ") + caminho);
    if (info.isDir())
        falha(EISDIR);
    if (!info.absoluteDir().exists())
        falha(ENOENT);
    if (const auto simulada = FalhaArquivoSimuladaEm(EtapaArquivo::Abertura))
        falha(*simulada);
    errno = 0;
    if (!m_arquivo->open(QIODevice::WriteOnly))
        falha(ultimoCodigo());
}

ArquivoTextoSaida::~ArquivoTextoSaida()
{
    if (m_arquivo && m_arquivo->isOpen())
        m_arquivo->cancelWriting();
}

void ArquivoTextoSaida::falha(int codigoSistema)
{
    if (m_arquivo->isOpen())
        m_arquivo->cancelWriting();
    throw ErroArquivo(codigoSistema, m_caminho);
}

void ArquivoTextoSaida::escreve(const QString &texto)
{
    if (const auto simulada = FalhaArquivoSimuladaEm(EtapaArquivo::Gravacao))
        falha(*simulada);
    const QByteArray bytes = Windows1252::codifica(texto);
    errno = 0;
    if (m_arquivo->write(bytes) != bytes.size())
        falha(ultimoCodigo());
}

void ArquivoTextoSaida::escreveLinha(const QString &texto) { escreve(texto + FimDeLinha); }

void ArquivoTextoSaida::conclui()
{
    if (const auto simulada = FalhaArquivoSimuladaEm(EtapaArquivo::Conclusao))
        falha(*simulada);
    errno = 0;
    // commit() flushes the buffered bytes, so a full disk usually shows here.
    if (!m_arquivo->commit())
        throw ErroArquivo(ultimoCodigo(), m_caminho);
}

void GravaArquivoTexto(const QString &caminho, const QString &texto)
{
    ArquivoTextoSaida arquivo(caminho);
    arquivo.escreve(texto);
    arquivo.conclui();
}

QString LeArquivoTexto(const QString &caminho)
{
    QFile arquivo(caminho);
    errno = 0;
    if (!arquivo.open(QIODevice::ReadOnly)) {
        const int codigo = ultimoCodigo();
        if (codigo == ENOENT && QFileInfo(caminho).absoluteDir().exists())
            throw Erro(NumeroErro::ArquivoNaoEncontrado,
                       QStringLiteral("Arquivo não encontrado: ") + caminho);
        throw ErroArquivo(codigo, caminho);
    }
    errno = 0;
    const QByteArray bytes = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        throw ErroArquivo(ultimoCodigo(), caminho);
    return Windows1252::decodifica(bytes);
}

FalhaArquivoSimulada::FalhaArquivoSimulada(EtapaArquivo etapa, int codigoSistema)
    : m_anterior(falhaAtiva())
{
    falhaAtiva() = FalhaArquivo{etapa, codigoSistema};
}

FalhaArquivoSimulada::~FalhaArquivoSimulada() { falhaAtiva() = m_anterior; }
