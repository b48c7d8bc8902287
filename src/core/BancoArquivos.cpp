#include "BancoArquivos.h"

#include "ArquivoTexto.h"
#include "Erro.h"
#include "Globais.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

void CopiaArquivo(const QString &origem, const QString &destino, std::optional<unsigned> permissoes,
                  PosseArquivo *posse)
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
    para.conclui(posse);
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

namespace {
bool mesmoArquivo(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the name leads to the open file (never through a link: a working name is a file).
bool nomeLevaA(int fd, const QString &caminho)
{
    struct stat aberto {};
    struct stat nome {};
    return ::fstat(fd, &aberto) == 0 && ::lstat(QFile::encodeName(caminho).constData(), &nome) == 0 &&
           mesmoArquivo(aberto, nome);
}

// Tries a few times: a start's clean-up may take a name between its creation and its lock.
constexpr int TentativasDeCriacao = 3;
} // namespace

PosseArquivo &PosseArquivo::operator=(PosseArquivo &&outra) noexcept
{
    if (this != &outra) {
        solta();
        m_fd = std::exchange(outra.m_fd, -1);
    }
    return *this;
}

std::optional<PosseArquivo> PosseArquivo::toma(int fd, const QString &caminho)
{
    // A clean-up holds a lock only for the instant of its removal.
    int r;
    while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // A file system without these locks holds the file as before: by its name alone.
    if (r != 0 && errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL)
        throw ErroArquivo(errno, caminho);
    if (!nomeLevaA(fd, caminho))
        return std::nullopt;
    PosseArquivo posse;
    posse.m_fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (posse.m_fd < 0)
        throw ErroArquivo(errno, caminho);
    return posse;
}

bool PosseArquivo::em(const QString &caminho) const { return m_fd >= 0 && nomeLevaA(m_fd, caminho); }

void PosseArquivo::solta()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

SobraAchada RemoveSemDono(const QString &caminho, const std::function<void()> &remove)
{
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat antes {};
    if (::lstat(nome.constData(), &antes) != 0 || !S_ISREG(antes.st_mode)) {
        remove();
        return SobraAchada::Removida;
    }
    const int fd = ::open(nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return SobraAchada::Inacessivel;
    SobraAchada achada = SobraAchada::Removida;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        achada = errno == EWOULDBLOCK ? SobraAchada::EmUso : SobraAchada::SemTrava;
    else if (!nomeLevaA(fd, caminho))
        achada = SobraAchada::EmUso; // made anew since it was opened
    // Taken, the lock is held through the removal: the owner's late lock then finds its name gone.
    try {
        if (achada == SobraAchada::Removida)
            remove();
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return achada;
}

SobraAchada RemoveSobraDeTrabalho(const QString &caminho)
{
    return RemoveSemDono(caminho, [&] { RemoveArquivoDeTrabalho(caminho); });
}

namespace {
// A working name in its parts: "TempComprimir", the number after it (1 for none), ".mdb".
struct PartesDoNome {
    QString pasta, base, extensao;
    int numero = 1;
};

PartesDoNome partesDoNome(const QString &caminho)
{
    const QFileInfo info(caminho);
    PartesDoNome p;
    p.pasta = info.path();
    p.base = info.fileName();
    if (const qsizetype ponto = p.base.lastIndexOf(QLatin1Char('.')); ponto > 0) {
        p.extensao = p.base.mid(ponto);
        p.base.truncate(ponto);
    }
    static const QRegularExpression numerado(QStringLiteral("^(.+)-([1-9][0-9]{0,5})$"));
    if (const QRegularExpressionMatch m = numerado.match(p.base); m.hasMatch() && m.captured(2).toInt() > 1) {
        p.base = m.captured(1);
        p.numero = m.captured(2).toInt();
    }
    return p;
}

QString proximoNomeDeTrabalho(const QString &caminho)
{
    const PartesDoNome p = partesDoNome(caminho);
    return juntaNaPasta(p.pasta, p.base + QLatin1Char('-') + QString::number(p.numero + 1) + p.extensao);
}
} // namespace

QString NomeDeTrabalhoLivre(const QString &caminho)
{
    QString nome = caminho;
    while (DonoIncerto(RemoveSemDono(nome, [] {})))
        nome = proximoNomeDeTrabalho(nome);
    return nome;
}

QStringList NomesDeTrabalho(const QString &caminho)
{
    const PartesDoNome p = partesDoNome(caminho);
    QStringList nomes{caminho};
    const QDir pasta(p.pasta);
    // Spelt in any case, as the name itself is found (CaminhoNaPasta).
    for (const QString &nome :
         pasta.entryList({p.base + QStringLiteral("-*") + p.extensao},
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const PartesDoNome outro = partesDoNome(pasta.filePath(nome));
        if (outro.numero > 1 && outro.base.compare(p.base, Qt::CaseInsensitive) == 0 &&
            outro.extensao.compare(p.extensao, Qt::CaseInsensitive) == 0)
            nomes << pasta.filePath(nome);
    }
    return nomes;
}

Erro ErroArquivoRemovido(const QString &caminho)
{
    return Erro(NumeroErro::ArquivoNaoEncontrado,
                QStringLiteral("O arquivo de trabalho ") + caminho +
                    QStringLiteral(" foi removido por outro programa; nada foi alterado."),
                Origem);
}

void ArquivoDeTrabalho::liberaNome()
{
    if (m_posse.ativa()) {
        if (m_posse.em(m_caminho))
            RemoveArquivoDeTrabalho(m_caminho);
        m_posse.solta();
        return;
    }
    SobraAchada achada;
    // What it cannot tell is not its own to remove, nor anyone's to wait for.
    while (DonoIncerto(achada = RemoveSobraDeTrabalho(m_caminho)))
        m_caminho = proximoNomeDeTrabalho(m_caminho);
    if (achada == SobraAchada::EmUso)
        throw Erro(NumeroErro::ErroAcessoArquivo,
                   QStringLiteral("O arquivo de trabalho ") + m_caminho +
                       QStringLiteral(" está em uso por outro programa."),
                   Origem);
}

void ArquivoDeTrabalho::cria(const QString &permissoesDe)
{
    struct stat info {};
    if (::stat(QFile::encodeName(permissoesDe).constData(), &info) != 0)
        throw ErroArquivo(errno, permissoesDe);
    if (const auto falha = FalhaArquivoSimuladaEm(EtapaArquivo::Abertura, m_caminho))
        throw ErroArquivo(*falha, m_caminho);
    for (int tentativa = 1;; ++tentativa) {
        // Private from its creation until it carries the bits it is due.
        const int fd = ::open(QFile::encodeName(m_caminho).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            throw ErroArquivo(errno, m_caminho);
        std::optional<PosseArquivo> posse;
        try {
            posse = PosseArquivo::toma(fd, m_caminho);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (!posse) {
            ::close(fd);
            if (tentativa == TentativasDeCriacao)
                throw ErroArquivoRemovido(m_caminho);
            continue;
        }
        const bool falhou = ::fchmod(fd, info.st_mode & 0777) != 0;
        const int codigo = errno;
        ::close(fd);
        m_posse = std::move(*posse);
        if (falhou)
            throw ErroArquivo(codigo, m_caminho);
        return;
    }
}

void ArquivoDeTrabalho::confere() const
{
    if (m_posse.ativa() ? !m_posse.em(m_caminho) : !QFileInfo(m_caminho).isFile())
        throw ErroArquivoRemovido(m_caminho);
}

void ArquivoDeTrabalho::entregue(ArquivoDeTrabalho *novoDono)
{
    m_entregue = true;
    if (novoDono)
        novoDono->recebe(std::move(m_posse));
    else
        m_posse.solta();
}

ArquivoDeTrabalho::~ArquivoDeTrabalho()
{
    if (m_entregue)
        return;
    try {
        // The name given to a file of another program since is not this one's to clear.
        if (!m_posse.ativa())
            RemoveSobraDeTrabalho(m_caminho);
        else if (m_posse.em(m_caminho))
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
