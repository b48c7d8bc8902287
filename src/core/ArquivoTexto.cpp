#include "ArquivoTexto.h"

#include "Banco.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "Erro.h"
#include "Globais.h"
#include "Windows1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
std::optional<FalhaArquivo> &falhaAtiva()
{
    static std::optional<FalhaArquivo> falha;
    return falha;
}

LoteArquivos *&loteAtivo()
{
    thread_local LoteArquivos *lote = nullptr;
    return lote;
}

struct Mapeamento {
    int32_t numero;
    const char16_t *descricao;
};

Mapeamento mapeia(int codigoSistema)
{
    switch (codigoSistema) {
    case ENOSPC:
    case EDQUOT: return {NumeroErro::DiscoCheio, u"Disco cheio"};
    case EACCES:
    case EPERM:
    case ETXTBSY: return {NumeroErro::PermissaoNegada, u"Permissão negada"};
    // The same refusal to the callers, but no permission of the user's would change it.
    case EROFS: return {NumeroErro::PermissaoNegada, u"Disco somente para leitura"};
    case ENXIO:
    case ENODEV:
    case EIO:
    case ENOMEDIUM: return {NumeroErro::DispositivoNaoPronto, u"Disco não está pronto"};
    case ENOENT:
    case ENOTDIR: return {NumeroErro::CaminhoNaoEncontrado, u"Caminho não encontrado"};
    case ENAMETOOLONG:
    case EINVAL: return {NumeroErro::NomeArquivoInvalido, u"Nome de arquivo incorreto"};
    default: return {NumeroErro::ErroAcessoArquivo, u"Erro de acesso ao caminho/arquivo"};
    }
}

// The process's mask for new files, read once: reading it means setting it, and the program
// never changes it.
mode_t mascaraDoProcesso()
{
    static const mode_t mascara = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mascara;
}

// Whether this process may give a file the group: its own, one of its supplementary ones, or any as root.
bool podeDarOGrupo(gid_t grupo)
{
    if (::geteuid() == 0 || grupo == ::getegid())
        return true;
    std::vector<gid_t> grupos(size_t(std::max(::getgroups(0, nullptr), 0)));
    grupos.resize(size_t(std::max(::getgroups(int(grupos.size()), grupos.data()), 0)));
    return std::find(grupos.begin(), grupos.end(), grupo) != grupos.end();
}

// The group a file made at the path takes: that of the file it replaces, else its folder's, as a
// set-group folder gives it, so that the other users of a folder shared by a group reach it as
// they reach the folder. None when this user cannot give it: the file keeps its own.
std::optional<gid_t> grupoDoLugar(const QString &pasta, const struct stat *substituido)
{
    struct stat dir {};
    const gid_t grupo = substituido                                                   ? substituido->st_gid
                        : ::stat(QFile::encodeName(pasta).constData(), &dir) == 0 ? dir.st_gid
                                                                                    : gid_t(-1);
    if (grupo == gid_t(-1) || !podeDarOGrupo(grupo))
        return std::nullopt;
    return grupo;
}

// The bits beyond the data file's taken from a mode; the special bits stay.
mode_t noMaximoComoOBanco(mode_t modo, unsigned banco) { return modo & ~mode_t(0777 & ~banco); }

// The errno of the call that just failed, 0 when none is known.
int ultimoCodigo() { return errno; }

// Bytes gathered before each write to the disk.
constexpr qsizetype TamanhoBloco = 1 << 16;

// Writes the file's contents (or a folder's entries) to the disk before anything relies on them.
void sincroniza(const QString &caminho, bool pasta)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC | (pasta ? O_DIRECTORY : 0));
    if (fd < 0)
        throw ErroArquivo(errno, caminho);
    const bool falhou = ::fsync(fd) != 0 && !pasta; // some file systems cannot sync a folder
    const int codigo = errno;
    ::close(fd);
    if (falhou)
        throw ErroArquivo(codigo, caminho);
}

// When this run began: a temporary file of ours older than that was left by a run that died.
const qint64 InicioDaExecucao = QDateTime::currentMSecsSinceEpoch();

// Removes, once a run for each folder, the temporary files of this writer that a killed run
// left there: only regular files named as this writer names them, older than this run.
void removeSobrasDaPasta(const QString &pasta)
{
    static QMutex trava;
    static QSet<QString> vistas;
    {
        const QMutexLocker guarda(&trava);
        if (vistas.contains(pasta))
            return;
        vistas.insert(pasta);
    }
    const QDir dir(pasta);
    for (const QString &nome :
         dir.entryList({QLatin1Char('*') + SufixoTemporario + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        if (!NomeTemporario(nome))
            continue;
        const QByteArray caminho = QFile::encodeName(dir.filePath(nome));
        struct stat info {};
        if (::lstat(caminho.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const qint64 modificado = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
        // Another program started before this one may still be writing it.
        if (modificado < InicioDaExecucao)
            RemoveSemDono(dir.filePath(nome), [&] { ::unlink(caminho.constData()); });
    }
}

// A new temporary file of this writer beside the destination, open and held from its creation
// (PosseArquivo): its descriptor, or -1 with errno set. A name another program's clean-up took
// before it was held is given up for another. Throws Erro when the lock cannot be taken.
int criaTemporario(const QString &destino, QString &nome, PosseArquivo &posse)
{
    for (int tentativa = 1;; ++tentativa) {
        QByteArray modelo = QFile::encodeName(destino + SufixoTemporario + QStringLiteral("XXXXXX"));
        const int fd = ::mkostemp(modelo.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        nome = QFile::decodeName(modelo);
        std::optional<PosseArquivo> tomada;
        try {
            tomada = PosseArquivo::toma(fd, nome);
        } catch (...) {
            ::close(fd);
            ::unlink(modelo.constData());
            throw;
        }
        if (tomada) {
            posse = std::move(*tomada);
            return fd;
        }
        ::close(fd);
        if (tentativa == 3)
            throw ErroArquivoRemovido(nome);
    }
}

// The rename that puts a complete, synced file in place; the folder is synced by the caller.
void renomeia(const QString &novo, const QString &destino)
{
    if (const auto falha = FalhaArquivoSimuladaEm(EtapaArquivo::Substituicao, destino))
        throw ErroArquivo(*falha, destino);
    if (std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(destino).constData()) != 0) {
        const int codigo = errno;
        // The file that was to take the name is gone, not the destination.
        struct stat info {};
        if (codigo == ENOENT && ::lstat(QFile::encodeName(novo).constData(), &info) != 0 && errno == ENOENT &&
            QFileInfo(QFileInfo(destino).path()).isDir())
            throw ErroArquivoRemovido(novo);
        throw ErroArquivo(codigo, destino);
    }
}
}

namespace {
ObservadorEtapas g_observador = nullptr;
}

ObservadorEtapas DefineObservadorEtapas(ObservadorEtapas observador)
{
    std::swap(g_observador, observador);
    return observador;
}

std::optional<int> FalhaArquivoSimuladaEm(EtapaArquivo etapa, const QString &destino)
{
    if (g_observador)
        g_observador(etapa, destino);
    const auto &f = falhaAtiva();
    if (f && f->etapa == etapa &&
        (f->destino.isEmpty() || CaminhoReal(f->destino) == CaminhoReal(destino)))
        return f->codigoSistema;
    return std::nullopt;
}

Erro ErroArquivo(int codigoSistema, const QString &caminho)
{
    const Mapeamento m = mapeia(codigoSistema);
    return Erro(m.numero, QString::fromUtf16(m.descricao) + QStringLiteral(": ") + caminho);
}

ArquivoAtomico::ArquivoAtomico(const QString &caminho, std::optional<unsigned> permissoes)
    : m_caminho(caminho), m_destino(CaminhoResolvido(caminho))
{
    if (caminho.isEmpty() || QFileInfo(caminho).fileName().isEmpty())
        throw Erro(NumeroErro::NomeArquivoInvalido, QStringLiteral("Nome de arquivo incorreto: ") + caminho);
    // The temporary file and the rename go where the system finds the destination.
    const QFileInfo info(m_destino);
    const QString pasta = info.path();
    // One look at the destination: a folder is refused, a file lends its permissions to the new
    // one. A missing folder fails the creation of the temporary file below. A batch that listed
    // the folder skips the look for a name the list does not hold.
    struct stat atual {};
    LoteArquivos *lote = loteAtivo();
    const bool existe = !(lote && lote->destinoAusente(pasta, info.fileName())) &&
                        ::stat(QFile::encodeName(m_destino).constData(), &atual) == 0;
    if (existe && S_ISDIR(atual.st_mode))
        falha(EISDIR);
    if (const auto simulada = FalhaArquivoSimuladaEm(EtapaArquivo::Abertura, m_caminho))
        falha(*simulada);
    removeSobrasDaPasta(pasta);
    m_fd = criaTemporario(m_destino, m_temporario, m_posse);
    if (m_fd < 0)
        falha(errno);
    // A batch looks at each folder, and at the data file, once for all its files.
    const LoteArquivos::Pasta *daPasta = nullptr;
    if (lote) {
        try {
            daPasta = &lote->acompanhaPasta(pasta);
        } catch (...) {
            descarta();
            throw;
        }
    }
    const std::optional<unsigned> banco = lote ? lote->permissoesDoBanco() : PermissoesDoBanco();
    const std::optional<gid_t> grupo =
        daPasta && !existe ? daPasta->grupo : grupoDoLugar(pasta, existe ? &atual : nullptr);
    const mode_t modo = permissoes ? mode_t(*permissoes)
                                   : noMaximoComoOBanco(existe ? atual.st_mode & 07777 : 0666 & ~mascaraDoProcesso(),
                                                        banco.value_or(0777));
    // The group before the bits: a change of group may clear the special ones.
    struct stat proprio {};
    if (grupo && ::fstat(m_fd, &proprio) == 0 && proprio.st_gid != *grupo && ::fchown(m_fd, uid_t(-1), *grupo) != 0)
        falha(errno);
    if (::fchmod(m_fd, modo) != 0)
        falha(errno);
}

ArquivoAtomico::~ArquivoAtomico() { descarta(); }

void ArquivoAtomico::descarta()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporario.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporario).constData());
        m_temporario.clear();
    }
    m_posse.solta();
}

void ArquivoAtomico::falha(int codigoSistema)
{
    descarta();
    throw ErroArquivo(codigoSistema ? codigoSistema : EIO, m_caminho);
}

void ArquivoAtomico::descarrega()
{
    const char *p = m_pendente.constData();
    qsizetype resta = m_pendente.size();
    while (resta > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(resta));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            falha(n < 0 ? errno : ENOSPC);
        p += n;
        resta -= n;
    }
    m_pendente.clear();
}

void ArquivoAtomico::grava(const QByteArray &bytes)
{
    if (m_fd < 0)
        falha(EBADF);
    if (const auto simulada = FalhaArquivoSimuladaEm(EtapaArquivo::Gravacao, m_caminho))
        falha(*simulada);
    m_pendente += bytes;
    if (m_pendente.size() >= TamanhoBloco)
        descarrega();
}

void ArquivoAtomico::conclui(PosseArquivo *posse)
{
    if (m_fd < 0)
        falha(EBADF);
    descarrega();
    if (const auto simulada = FalhaArquivoSimuladaEm(EtapaArquivo::Conclusao, m_caminho))
        falha(*simulada);
    LoteArquivos *lote = loteAtivo();
    // A failed sync is a failed write: the disk may not hold what was written.
    if (!lote && ::fsync(m_fd) != 0)
        falha(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        falha(errno);
    if (lote) {
        // A batch of thousands would hold as many descriptors: its files wait unheld, in a folder
        // of the program's own (a start looks for no temporary there; a sweep takes only what is
        // older than its run).
        lote->m_pendentes.push_back({m_temporario, m_destino});
        m_temporario.clear();
        m_posse.solta();
        return;
    }
    try {
        renomeia(m_temporario, m_destino);
    } catch (...) {
        descarta();
        throw;
    }
    m_temporario.clear();
    if (posse)
        *posse = std::move(m_posse);
    else
        m_posse.solta();
    sincroniza(QFileInfo(m_destino).path(), true);
}

QString ArquivoAtomico::entrega(PosseArquivo &posse)
{
    if (m_fd < 0)
        falha(EBADF);
    descarrega();
    if (const auto simulada = FalhaArquivoSimuladaEm(EtapaArquivo::Conclusao, m_caminho))
        falha(*simulada);
    if (::fsync(m_fd) != 0)
        falha(errno);
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        falha(errno);
    posse = std::move(m_posse);
    return std::exchange(m_temporario, QString());
}

LoteArquivos::LoteArquivos() : m_anterior(loteAtivo()) { loteAtivo() = this; }

LoteArquivos::~LoteArquivos()
{
    descarta();
    loteAtivo() = m_anterior;
}

const LoteArquivos::Pasta &LoteArquivos::acompanhaPasta(const QString &pasta)
{
    for (const Pasta &p : m_pastas)
        if (p.nome == pasta)
            return p;
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0)
        throw ErroArquivo(errno, pasta);
    m_pastas.push_back({pasta, fd, grupoDoLugar(pasta, nullptr)});
    return m_pastas.back();
}

std::optional<unsigned> LoteArquivos::permissoesDoBanco()
{
    if (!m_permissoesDoBanco)
        m_permissoesDoBanco = PermissoesDoBanco();
    return *m_permissoesDoBanco;
}

void LoteArquivos::listaPasta(const QString &pasta)
{
    // Read by the system's calls, which report a listing cut short: a name left out would be
    // taken for a new file.
    DIR *dir = ::opendir(QFile::encodeName(pasta).constData());
    if (!dir)
        throw ErroArquivo(errno, pasta);
    QSet<QString> nomes;
    int codigo = 0;
    for (;;) {
        errno = 0;
        const dirent *entrada = ::readdir(dir);
        if (!entrada) {
            codigo = errno;
            break;
        }
        nomes.insert(QFile::decodeName(entrada->d_name));
    }
    ::closedir(dir);
    if (codigo)
        throw ErroArquivo(codigo, pasta);
    m_nomesListados = std::move(nomes);
    m_pastaListada = CaminhoResolvido(pasta);
}

bool LoteArquivos::destinoAusente(const QString &pasta, const QString &nome) const
{
    return !m_pastaListada.isEmpty() && pasta == m_pastaListada && !m_nomesListados.contains(nome);
}

void LoteArquivos::descarta()
{
    for (const Pendente &p : m_pendentes)
        ::unlink(QFile::encodeName(p.temporario).constData());
    m_pendentes.clear();
    for (const Pasta &p : m_pastas)
        ::close(p.fd);
    m_pastas.clear();
}

void LoteArquivos::conclui()
{
    // One sync of the file system writes out every waiting file; it fails when any write-back
    // since the folder was opened failed, and then none of them may be put in place.
    for (const Pasta &p : m_pastas) {
        int codigo = FalhaArquivoSimuladaEm(EtapaArquivo::Conclusao, p.nome).value_or(0);
        if (!codigo && ::syncfs(p.fd) != 0)
            codigo = errno ? errno : EIO;
        if (codigo) {
            // descarta() frees the folder list the name lives in.
            const Erro erro = ErroArquivo(codigo, p.nome);
            descarta();
            throw erro;
        }
    }
    std::optional<Erro> primeiraFalha;
    for (const Pendente &p : m_pendentes) {
        try {
            renomeia(p.temporario, p.destino);
        } catch (const Erro &e) {
            ::unlink(QFile::encodeName(p.temporario).constData());
            if (!primeiraFalha)
                primeiraFalha = e;
        }
    }
    m_pendentes.clear();
    for (const Pasta &p : m_pastas)
        ::fsync(p.fd); // some file systems cannot sync a folder
    descarta();
    if (primeiraFalha)
        throw *primeiraFalha;
}

void SincronizaPasta(const QString &pasta) { sincroniza(pasta, true); }

void CriaPastaProtegida(const QString &pasta)
{
    const unsigned banco = PermissoesDoBanco().value_or(0777);
    // Who may read the files may list them, and no one else.
    const unsigned limite = (banco & 0666) | ((banco & 0444) >> 2);
    const QString feita = CaminhoResolvido(pasta);
    const QByteArray nome = QFile::encodeName(feita);
    if (::mkdir(nome.constData(), mode_t(limite)) == 0) {
        struct stat nova {};
        const auto grupo = grupoDoLugar(QFileInfo(feita).path(), nullptr);
        if (grupo && ::stat(nome.constData(), &nova) == 0 && nova.st_gid != *grupo &&
            ::chown(nome.constData(), uid_t(-1), *grupo) != 0)
            throw ErroArquivo(errno, pasta);
        return;
    }
    struct stat info {};
    if (errno != EEXIST || ::stat(nome.constData(), &info) != 0)
        throw ErroArquivo(errno, pasta);
    if (!S_ISDIR(info.st_mode))
        throw ErroArquivo(ENOTDIR, pasta);
    const mode_t modo = noMaximoComoOBanco(info.st_mode & 07777, limite);
    if (modo == (info.st_mode & 07777) || ::chmod(nome.constData(), modo) == 0)
        return;
    // Another user's folder, which this one may not narrow: it still shows no one a name the
    // data file hides from them when the bits it has too many are those that write or search it
    // (the files in it carry their own, no wider than the data file's).
    if (errno == EPERM && !(info.st_mode & 0444 & ~limite))
        return;
    throw ErroArquivo(errno, pasta);
}

void GravaArquivo(const QString &caminho, const QByteArray &bytes)
{
    ArquivoAtomico arquivo(caminho);
    arquivo.grava(bytes);
    arquivo.conclui();
}

void LiberaArquivoDeDados(const QString &caminho)
{
    if (!EscopoBanco::fechaConexoes(caminho))
        throw Erro(NumeroErro::ErroAcessoArquivo,
                   QStringLiteral("O arquivo de dados está aberto e não pode ser substituído: ") + caminho);
}

namespace {
QString nomeDoGrupo(gid_t grupo)
{
    std::vector<char> memoria(16384);
    group registro {};
    group *achado = nullptr;
    if (::getgrgid_r(grupo, &registro, memoria.data(), memoria.size(), &achado) == 0 && achado)
        return QString::fromLocal8Bit(achado->gr_name);
    return QString::number(grupo);
}

// A group that gives no one more than every user has may be lost without harm.
bool grupoDaMais(mode_t modo) { return ((modo >> 3) & 07) & ~(modo & 07); }

QString textoGrupoQueNaoSePodeDar(const QString &destino, gid_t grupo)
{
    return QStringLiteral("O arquivo ") + destino + QStringLiteral(" pertence ao grupo ") + nomeDoGrupo(grupo) +
           QStringLiteral(", do qual este usuário não faz parte: o arquivo que o substituiria não poderia "
                          "ficar com esse grupo, e os outros usuários do grupo perderiam o acesso a ele.");
}

struct stat estadoDe(const QString &arquivo)
{
    struct stat info {};
    if (::stat(QFile::encodeName(arquivo).constData(), &info) != 0)
        throw ErroArquivo(errno, arquivo);
    return info;
}

// A new file another user left (a migration's new data file, the installation's empty one) can
// be given neither a group nor bits by this user: it is first replaced, in one rename, by this
// user's own copy of it, so that its name holds the whole file at every instant.
struct stat tornaProprio(const QString &novo, const struct stat &proprio)
{
    if (::geteuid() == 0 || proprio.st_uid == ::geteuid())
        return proprio;
    CopiaArquivo(novo, novo, proprio.st_mode & 0777);
    return estadoDe(novo);
}

// The new file takes who may use the file it replaces: its group (the other users of a shared
// folder reach it through it), its bits and, where the process may give it, its owner. Only what
// differs is changed: a new file left by another user that already matches is renamed as it is.
void mantemAcesso(const QString &novo, const QString &destino, const struct stat &atual)
{
    struct stat proprio = estadoDe(novo);
    const auto difere = [&] {
        return (::geteuid() == 0 && proprio.st_uid != atual.st_uid) || proprio.st_gid != atual.st_gid ||
               (proprio.st_mode & 0777) != (atual.st_mode & 0777);
    };
    if (!difere())
        return;
    proprio = tornaProprio(novo, proprio);
    const QByteArray nome = QFile::encodeName(novo);
    const uid_t dono = ::geteuid() == 0 && proprio.st_uid != atual.st_uid ? atual.st_uid : uid_t(-1);
    const gid_t grupo = proprio.st_gid != atual.st_gid ? atual.st_gid : gid_t(-1);
    // The owner first: a change of owner clears the bits that follow it.
    if ((dono != uid_t(-1) || grupo != gid_t(-1)) && ::chown(nome.constData(), dono, grupo) != 0) {
        if (errno != EPERM)
            throw ErroArquivo(errno, novo);
        if (grupo != gid_t(-1) && grupoDaMais(atual.st_mode))
            throw Erro(NumeroErro::PermissaoNegada,
                       textoGrupoQueNaoSePodeDar(destino, atual.st_gid) + QStringLiteral("\nNada foi alterado."));
    }
    if ((estadoDe(novo).st_mode & 0777) != (atual.st_mode & 0777) &&
        ::chmod(nome.constData(), atual.st_mode & 0777) != 0)
        throw ErroArquivo(errno, novo);
}

// A file that takes a name no file holds takes the folder's group (grupoDoLugar), also one another
// user left there (the installation's empty file).
void tomaGrupoDaPasta(const QString &novo, const QString &pasta)
{
    const auto grupo = grupoDoLugar(pasta, nullptr);
    struct stat proprio = estadoDe(novo);
    if (!grupo || proprio.st_gid == *grupo)
        return;
    proprio = tornaProprio(novo, proprio);
    if (proprio.st_gid != *grupo && ::chown(QFile::encodeName(novo).constData(), uid_t(-1), *grupo) != 0)
        throw ErroArquivo(errno, novo);
}
// A copy of the file beside the one it is to replace, under a temporary name of this writer, held
// from its creation (a kill leaves it for the next start, or the writer's next run in that folder,
// to remove), with the file's own bits.
void copiaAoLado(const QString &novo, const QString &alvo, std::optional<ArquivoDeTrabalho> &copia)
{
    const struct stat proprio = estadoDe(novo);
    QString nome;
    PosseArquivo reserva;
    const int fd = criaTemporario(alvo, nome, reserva);
    if (fd < 0)
        throw ErroArquivo(errno, alvo);
    ::close(fd);
    PosseArquivo posse;
    try {
        CopiaArquivo(novo, nome, proprio.st_mode & 0777, &posse);
    } catch (...) {
        ::unlink(QFile::encodeName(nome).constData());
        throw;
    }
    copia.emplace(nome, std::move(posse));
}
} // namespace

QString MotivoGravacaoRecusada(int codigoSistema, const QString &pasta)
{
    switch (codigoSistema) {
    case EACCES:
    case EPERM:
        return pasta.isEmpty()
                   ? QStringLiteral("este usuário não tem permissão para gravá-lo.")
                   : QStringLiteral("este usuário não tem permissão para gravar na pasta ") + pasta + QLatin1Char('.');
    case EROFS:
        return pasta.isEmpty()
                   ? QStringLiteral("o disco em que ele está é somente para leitura.")
                   : QStringLiteral("a pasta ") + pasta + QStringLiteral(" está num disco somente para leitura.");
    default: return QString();
    }
}

QString DestinoSemArquivo::descricao() const
{
    switch (tipo) {
    case AtalhoSemDestino: return QStringLiteral("é um atalho para ") + alvo + QStringLiteral(", que não existe");
    case AtalhoInalcancavel:
        return QStringLiteral("é um atalho para ") + alvo + QStringLiteral(", que não pode ser alcançado");
    case AtalhoParaPasta: return QStringLiteral("é um atalho para ") + alvo + QStringLiteral(", que é uma pasta");
    case Pasta: break;
    }
    return QStringLiteral("é uma pasta");
}

std::optional<DestinoSemArquivo> DestinoSemArquivoDe(const QString &caminho)
{
    struct stat ligacao {};
    if (caminho.isEmpty() || ::lstat(QFile::encodeName(caminho).constData(), &ligacao) != 0)
        return std::nullopt;
    if (!S_ISLNK(ligacao.st_mode))
        return S_ISDIR(ligacao.st_mode) ? std::optional(DestinoSemArquivo{DestinoSemArquivo::Pasta, QString()})
                                        : std::nullopt;
    struct stat alvo {};
    if (::stat(QFile::encodeName(caminho).constData(), &alvo) != 0) {
        const bool semDestino = errno == ENOENT || errno == ENOTDIR;
        return DestinoSemArquivo{semDestino ? DestinoSemArquivo::AtalhoSemDestino : DestinoSemArquivo::AtalhoInalcancavel,
                                 CaminhoReal(caminho)};
    }
    if (S_ISDIR(alvo.st_mode))
        return DestinoSemArquivo{DestinoSemArquivo::AtalhoParaPasta, CaminhoReal(caminho)};
    return std::nullopt;
}

QString RecusaSubstituicao(const QString &destino)
{
    // Nothing is made where a link leads to nothing (a shared folder not connected now), and no
    // file goes over a folder.
    if (const auto semArquivo = DestinoSemArquivoDe(destino))
        return QStringLiteral("O arquivo ") + destino + QStringLiteral(" não pode ser substituído: ") +
               semArquivo->descricao() + QLatin1Char('.');
    // The new file goes where a link leads, and the link stays: the rights that count are those on
    // the file it leads to and on that file's folder.
    const QString alvo = CaminhoReal(destino);
    const QString pasta = QFileInfo(alvo).path();
    const QByteArray nome = QFile::encodeName(alvo), nomePasta = QFile::encodeName(pasta);
    struct stat arquivo {};
    const bool existe = ::stat(nome.constData(), &arquivo) == 0;
    const QString inicio =
        QStringLiteral("O arquivo ") + destino +
        (existe ? QStringLiteral(" não pode ser substituído: ") : QStringLiteral(" não pode ser criado: "));
    if (existe && ::faccessat(AT_FDCWD, nome.constData(), R_OK | W_OK, AT_EACCESS) != 0)
        if (const QString motivo = MotivoGravacaoRecusada(errno); !motivo.isEmpty())
            return inicio + motivo;
    if (::faccessat(AT_FDCWD, nomePasta.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        if (const QString motivo = MotivoGravacaoRecusada(errno, pasta); !motivo.isEmpty())
            return inicio + motivo;
    if (!existe || ::geteuid() == 0)
        return QString();
    struct stat dir {};
    if (::stat(nomePasta.constData(), &dir) == 0 && (dir.st_mode & S_ISVTX) && arquivo.st_uid != ::geteuid() &&
        dir.st_uid != ::geteuid())
        return inicio + QStringLiteral("na pasta ") + pasta + QStringLiteral(" só o dono do arquivo pode substituí-lo.");
    if (!podeDarOGrupo(arquivo.st_gid) && grupoDaMais(arquivo.st_mode))
        return textoGrupoQueNaoSePodeDar(destino, arquivo.st_gid);
    return QString();
}

void VerificaSubstituicao(const QString &destino)
{
    const QString recusa = RecusaSubstituicao(destino);
    if (!recusa.isEmpty())
        throw Erro(NumeroErro::PermissaoNegada, recusa + QStringLiteral("\nNada foi alterado."));
}

void SubstituiArquivo(const QString &novo, const QString &destino, PermissoesNoLugar permissoes,
                      TravaGravacao *travaDoDestino)
{
    if (!QFileInfo(novo).isFile())
        throw Erro(NumeroErro::ArquivoNaoEncontrado, QStringLiteral("Arquivo não encontrado: ") + novo);
    VerificaSubstituicao(destino);
    // Where the destination's name is a link (the data file on a shared folder), the file it leads
    // to is replaced and the link stays: renamed over the link, the new file would be a private
    // copy that every later write reaches instead of the shared one.
    const QString alvo = CaminhoReal(destino);
    // A connection left on the file that goes would read and write it after it is gone, and
    // one on the new file would follow it under a name it did not open.
    LiberaArquivoDeDados(destino);
    if (alvo != destino)
        LiberaArquivoDeDados(alvo);
    LiberaArquivoDeDados(novo);
    // A journal left beside either name would be taken by the next file of that name for its own.
    bool jornais = RetiraJornal(novo);
    // No other program's write is lost under the rename: the engine's write lock on the file that
    // goes is held from here until the new file has its name.
    std::optional<TravaGravacao> propria;
    if (!travaDoDestino && QFileInfo(alvo).isFile())
        travaDoDestino = &propria.emplace(alvo);
    if (travaDoDestino)
        jornais = travaDoDestino->retiraJornais() || jornais;
    else
        jornais = RetiraJornal(alvo) || jornais;
    const QString pasta = QFileInfo(alvo).path();
    // The journal is gone on the disk before the file it belonged to: never the new file beside
    // it (the engine removes the journal it undid without syncing the folder).
    if (jornais)
        sincroniza(pasta, true);
    // A rename never leaves its folder's file system: a new file from another folder is first
    // copied beside the file it replaces, and goes once the copy has the name.
    const QString pastaDoNovo = QFileInfo(CaminhoReal(novo)).path();
    std::optional<ArquivoDeTrabalho> aoLado;
    if (pastaDoNovo != pasta)
        copiaAoLado(novo, alvo, aoLado);
    const QString &posto = aoLado ? aoLado->caminho() : novo;
    if (permissoes == PermissoesNoLugar::DoDestino) {
        struct stat atual {};
        if (::stat(QFile::encodeName(alvo).constData(), &atual) == 0)
            mantemAcesso(posto, destino, atual);
        else
            tomaGrupoDaPasta(posto, pasta);
    }
    sincroniza(posto, false);
    renomeia(posto, alvo);
    sincroniza(pasta, true);
    if (!aoLado)
        return;
    aoLado->entregue();
    // The one copied must go too: left behind, it would hold a second copy of the user's rows under
    // a working name. Told, not swallowed: the caller knows the new file is in place already.
    RemoveArquivoDeTrabalho(novo);
}

ArquivoTextoSaida::ArquivoTextoSaida(const QString &caminho) : m_arquivo(caminho) {}

ArquivoTextoSaida::~ArquivoTextoSaida() = default;

void ArquivoTextoSaida::escreve(const QString &texto) { m_arquivo.grava(Windows1252::codifica(texto)); }

void ArquivoTextoSaida::escreveLinha(const QString &texto) { escreve(texto + FimDeLinha); }

void ArquivoTextoSaida::conclui() { m_arquivo.conclui(); }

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
        if (codigo == ENOENT && QFileInfo(PastaResolvida(caminho)).isDir())
            throw Erro(NumeroErro::ArquivoNaoEncontrado, QStringLiteral("Arquivo não encontrado: ") + caminho);
        throw ErroArquivo(codigo, caminho);
    }
    errno = 0;
    const QByteArray bytes = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        throw ErroArquivo(ultimoCodigo(), caminho);
    return Windows1252::decodifica(bytes);
}

FalhaArquivoSimulada::FalhaArquivoSimulada(EtapaArquivo etapa, int codigoSistema, const QString &destino)
    : m_anterior(falhaAtiva())
{
    falhaAtiva() = FalhaArquivo{etapa, codigoSistema, destino};
}

FalhaArquivoSimulada::~FalhaArquivoSimulada() { falhaAtiva() = m_anterior; }

bool NomeTemporario(const QString &nome)
{
    static const QRegularExpression padrao(QStringLiteral("^.+") + QRegularExpression::escape(SufixoTemporario) +
                                           QStringLiteral("[A-Za-z0-9]{6}$"));
    return padrao.match(nome).hasMatch();
}
