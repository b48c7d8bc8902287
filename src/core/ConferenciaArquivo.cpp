#include "ConferenciaArquivo.h"

#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoColacao.h"
#include "Erro.h"
#include "EsquemaSql.h"
#include "Globais.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QString TextoEmUso = QStringLiteral("está sendo usado por outro programa");

// The engine names a file's journals after the file a link leads to, and keeps them beside it.
QString jornalDe(const QString &caminho, const QString &sufixo) { return CaminhoReal(caminho) + sufixo; }

ConferenciaArquivo defeito(DefeitoArquivo d)
{
    switch (d) {
    case DefeitoArquivo::Nenhum: return {};
    case DefeitoArquivo::Ilegivel: return {d, QStringLiteral("O arquivo não pode ser lido.")};
    case DefeitoArquivo::Vazio: return {d, QStringLiteral("O arquivo está vazio.")};
    case DefeitoArquivo::NaoEhBanco: return {d, QStringLiteral("O formato do arquivo não é reconhecido.")};
    case DefeitoArquivo::ModoWal:
        return {d, QStringLiteral("O arquivo está gravado em um modo (WAL) que o Pelmora não usa.")};
    case DefeitoArquivo::ComCodigo:
        return {d, QStringLiteral("O arquivo contém visões ou gatilhos, que um arquivo de dados do Pelmora não tem.")};
    case DefeitoArquivo::Danificado: return {d, QStringLiteral("A estrutura do arquivo está danificada.")};
    case DefeitoArquivo::TempoEsgotado: return {d, QStringLiteral("A verificação do arquivo excedeu o tempo limite.")};
    case DefeitoArquivo::OutroLayout: return {d, QStringLiteral("As tabelas do arquivo não são as do Pelmora.")};
    case DefeitoArquivo::Interrompida:
        return {d, QStringLiteral("Uma gravação no arquivo foi interrompida e não pôde ser desfeita.")};
    case DefeitoArquivo::EmUso: return {d, QStringLiteral("O arquivo ") + TextoEmUso + QLatin1Char('.')};
    case DefeitoArquivo::SemJornal: break; // names the entry: JornalQueNaoEhArquivo
    }
    return {};
}

struct FechaBanco {
    void operator()(sqlite3 *db) const
    {
        sqlite3_close_v2(db);
        FimDaEsperaArquivo();
    }
};
using Banco = std::unique_ptr<sqlite3, FechaBanco>;

// A handle whose statements stop (SQLITE_INTERRUPT) once the time limit has passed.
class Limitado {
public:
    Limitado(Banco db, std::chrono::milliseconds limite) : m_db(std::move(db)), m_limite(limite.count())
    {
        m_relogio.start();
        sqlite3_progress_handler(m_db.get(), 1000, &Limitado::passou, this);
    }
    sqlite3 *db() const { return m_db.get(); }
    bool esgotado() const { return m_esgotado; }

private:
    static int passou(void *p)
    {
        auto *self = static_cast<Limitado *>(p);
        if (self->m_relogio.elapsed() > self->m_limite)
            self->m_esgotado = true;
        return self->m_esgotado ? 1 : 0;
    }
    Banco m_db;
    qint64 m_limite;
    QElapsedTimer m_relogio;
    bool m_esgotado = false;
};

// Every row of a statement as texts joined by "|"; false when the engine refused it.
bool linhas(sqlite3 *db, const char *sql, QStringList &saida, const QString &parametro = QString())
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    if (!parametro.isNull())
        sqlite3_bind_text16(stmt, 1, parametro.utf16(), int(parametro.size() * 2), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList campos;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto *t = static_cast<const char16_t *>(sqlite3_column_text16(stmt, i));
            campos << (t ? QString::fromUtf16(t, sqlite3_column_bytes16(stmt, i) / 2) : QStringLiteral("<null>"));
        }
        saida << campos.join(QLatin1Char('|'));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

Banco abreLeitura(const QString &caminho)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    Banco banco(db);
    if (rc != SQLITE_OK)
        return nullptr;
    // Another program's write is waited for, then named, never taken for damage.
    EsperaArquivoOcupado(db);
    // Nothing stored in the file runs with more rights than the statement reaching it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    RegistraColacaoPtBr(db);
    return banco;
}

// The layout of a database as lines of text, names in lower case (names are compared without
// regard to case, as everywhere in the program). False when a statement failed.
bool layout(sqlite3 *db, QStringList &saida)
{
    QStringList tabelas;
    if (!linhas(db,
                "SELECT lower(name), type, ncol, wr, strict FROM pragma_table_list "
                "WHERE schema = 'main' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY lower(name)",
                tabelas))
        return false;
    for (const QString &t : std::as_const(tabelas)) {
        saida << QStringLiteral("tabela ") + t;
        const QString nome = t.section(QLatin1Char('|'), 0, 0);
        QStringList colunas;
        if (!linhas(db,
                    "SELECT cid, lower(name), upper(type), \"notnull\", dflt_value, pk, hidden "
                    "FROM pragma_table_xinfo(?1) ORDER BY cid",
                    colunas, nome))
            return false;
        for (const QString &c : std::as_const(colunas))
            saida << QStringLiteral("coluna ") + nome + QLatin1Char('|') + c;
        QStringList indices;
        if (!linhas(db,
                    "SELECT lower(name), \"unique\", origin, partial FROM pragma_index_list(?1) ORDER BY lower(name)",
                    indices, nome))
            return false;
        for (const QString &i : std::as_const(indices)) {
            saida << QStringLiteral("indice ") + nome + QLatin1Char('|') + i;
            QStringList chaves;
            if (!linhas(db,
                        "SELECT seqno, lower(name), \"desc\", upper(coll), \"key\" FROM pragma_index_xinfo(?1) "
                        "ORDER BY seqno",
                        chaves, i.section(QLatin1Char('|'), 0, 0)))
                return false;
            for (const QString &k : std::as_const(chaves))
                saida << QStringLiteral("chave ") + i.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + k;
        }
    }
    return true;
}

// The program's own layout, built once from the schema compiled in.
const QStringList &layoutDoPrograma()
{
    static const QStringList esperado = [] {
        QStringList l;
        sqlite3 *db = nullptr;
        sqlite3_open(":memory:", &db);
        Banco banco(db);
        RegistraColacaoPtBr(db);
        if (sqlite3_exec(db, EsquemaSql, nullptr, nullptr, nullptr) != SQLITE_OK || !layout(db, l))
            l = QStringList{QStringLiteral("<esquema do programa inválido>")};
        return l;
    }();
    return esperado;
}

// The digest of all the file's bytes, read in order. The mark it goes into is no signature:
// whoever can replace the data file can rewrite the mark beside it. What the digest must tell
// apart are bytes that changed since the check (a write by the program or by anything else, a
// file copied over it, damage on the disk), and a 128-bit XXH3 does: two different files share
// it by chance once in 2^128, and it runs at the speed of memory, so a start pays little more
// than the reading of the file from the cache.
QByteArray resumoDoArquivo(const QString &caminho, qint64 &tamanho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct Estado {
        void operator()(XXH3_state_t *e) const { XXH3_freeState(e); }
    };
    const std::unique_ptr<XXH3_state_t, Estado> estado(XXH3_createState());
    std::vector<char> bloco(256 * 1024);
    bool lido = estado && XXH3_128bits_reset(estado.get()) == XXH_OK;
    tamanho = 0;
    while (lido) {
        const ssize_t n = ::read(fd, bloco.data(), bloco.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            lido = n == 0;
            break;
        }
        tamanho += n;
        lido = XXH3_128bits_update(estado.get(), bloco.data(), size_t(n)) == XXH_OK;
    }
    ::close(fd);
    if (!lido)
        return {};
    XXH128_canonical_t canonico;
    XXH128_canonicalFromHash(&canonico, XXH3_128bits_digest(estado.get()));
    return QByteArray(reinterpret_cast<const char *>(canonico.digest), sizeof canonico.digest).toHex();
}

// Raised whenever ConfereEstruturaDoArquivo checks more or otherwise, or the digest changes:
// older marks then no longer vouch for anything.
constexpr int VersaoConferencia = 2;

// What a mark vouches for: the check and the engine that ran it, the file's size and digest.
QByteArray identidade(const QString &caminho)
{
    qint64 tamanho = 0;
    const QByteArray resumo = resumoDoArquivo(caminho, tamanho);
    if (resumo.isEmpty())
        return {};
    return QByteArray("conferencia ") + QByteArray::number(VersaoConferencia) + " sqlite " + sqlite3_sourceid() +
           " bytes " + QByteArray::number(tamanho) + " xxh3-128 " + resumo + '\n';
}

// A journal beside the file is work the engine has yet to undo or to remove: the bytes alone do
// not say what the file holds.
bool temJornal(const QString &caminho)
{
    return QFileInfo::exists(jornalDe(caminho, SufixoMotor::Jornal)) || QFileInfo::exists(jornalDe(caminho, SufixoMotor::Wal));
}

bool existe(const QString &caminho)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(caminho).constData(), &info) == 0 || errno != ENOENT;
}

bool ocupado(int rc) { return (rc & 0xff) == SQLITE_BUSY; }

// A read-write handle of the engine on a file of the program's own (never created), which waits
// for another program's lock as long as the data layer does.
Banco abreProprio(const QString &caminho)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Banco banco(db);
    if (rc != SQLITE_OK)
        throw ErroDoMotor(db, rc);
    sqlite3_extended_result_codes(db, 1);
    EsperaArquivoOcupado(db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return banco;
}

// The refusal of a statement the engine would not run on a file of the program's own: another
// program's lock is no damage, and a journal it could not undo is named as such.
[[noreturn]] void recusaDoMotor(sqlite3 *db, int rc, const QString &caminho)
{
    if (ocupado(rc))
        throw ErroArquivoEmUso(caminho);
    if (JornalPorDesfazer(caminho))
        throw ErroGravacaoInterrompida(caminho);
    throw ErroDoMotor(db, rc);
}

void removeJornal(const QString &jornal)
{
    if (!existe(jornal))
        return;
    if (const auto falha = FalhaArquivoSimuladaEm(EtapaArquivo::Remocao, jornal))
        throw ErroArquivo(*falha, jornal);
    if (::unlink(QFile::encodeName(jornal).constData()) != 0 && errno != ENOENT)
        throw ErroArquivo(errno, jornal);
}

// The engine's quick check on a copy just written: every page read and in order.
bool copiaConferida(const QString &caminho)
{
    const Banco db = abreLeitura(caminho);
    QStringList achados;
    return db && linhas(db.get(), "PRAGMA quick_check", achados) && achados == QStringList{QStringLiteral("ok")};
}

void recusaJornalQueNaoEhArquivo(const QString &caminho)
{
    if (const QString motivo = JornalQueNaoEhArquivo(caminho); !motivo.isEmpty())
        throw Erro(NumeroErro::ErroAcessoArquivo, motivo);
}

// What the engine answers on a file it cannot read as a database, or may only read: the file
// can still be locked, through the engine's own file locks.
bool semGravacaoPeloMotor(int rc)
{
    const int primario = rc & 0xff;
    return primario == SQLITE_NOTADB || primario == SQLITE_CORRUPT || primario == SQLITE_READONLY;
}

// See AssentaArquivoDeDados; with `gravacao`, also takes the write lock a writer holds from its
// first change to its commit, which stays until the handle goes. Answers the engine's code when
// the engine cannot read the file as a database or may only read it (semGravacaoPeloMotor);
// throws on any other refusal.
int assenta(sqlite3 *db, const QString &caminho, bool gravacao)
{
    // Leaving write-ahead mode writes the log's committed rows into the file and removes the log
    // and its index; the read it begins with undoes a hot journal. A file in the program's own
    // mode is only read.
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    const bool noModo =
        rc == SQLITE_ROW && qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), "delete") == 0;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && semGravacaoPeloMotor(rc))
        return rc;
    if (rc != SQLITE_ROW)
        recusaDoMotor(db, rc, caminho);
    // Another connection keeps the log open.
    if (!noModo)
        throw ErroArquivoEmUso(caminho);
    if (!gravacao)
        return SQLITE_OK;
    // The reserved lock is the one a writer holds from its first change to its commit.
    rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !semGravacaoPeloMotor(rc))
        recusaDoMotor(db, rc, caminho);
    return rc;
}

// The lock a writer holds, taken through the engine's own locks on the handle's file when the
// engine's statements cannot take it: the reserved lock, or on a file that may only be read the
// shared one once no writer holds the reserved (no writer can then commit until it goes). Waits
// as a handle's wait does, told as it is.
void travaPeloArquivo(sqlite3 *db, const QString &caminho)
{
    sqlite3_file *arquivo = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &arquivo) != SQLITE_OK || !arquivo ||
        !arquivo->pMethods)
        throw ErroArquivo(EIO, caminho);
    const sqlite3_io_methods &metodos = *arquivo->pMethods;
    const bool soLeitura = sqlite3_db_readonly(db, "main") == 1;
    for (int vezes = 0;; ++vezes) {
        int rc = metodos.xLock(arquivo, SQLITE_LOCK_SHARED);
        if (rc == SQLITE_OK && !soLeitura)
            rc = metodos.xLock(arquivo, SQLITE_LOCK_RESERVED);
        int reservado = 0;
        if (rc == SQLITE_OK && soLeitura && (rc = metodos.xCheckReservedLock(arquivo, &reservado)) == SQLITE_OK &&
            reservado)
            rc = SQLITE_BUSY;
        if (rc == SQLITE_OK)
            return;
        metodos.xUnlock(arquivo, SQLITE_LOCK_NONE);
        if (!ocupado(rc))
            throw ErroArquivo(EIO, caminho);
        if (!EsperaArquivoOcupadoPasso(vezes))
            throw ErroArquivoEmUso(caminho);
    }
}

} // namespace

QString JornalQueNaoEhArquivo(const QString &caminho)
{
    for (const QString &sufixo : {SufixoMotor::Jornal, SufixoMotor::Wal, SufixoMotor::Shm}) {
        const QString jornal = jornalDe(caminho, sufixo);
        struct stat info {};
        if (::lstat(QFile::encodeName(jornal).constData(), &info) != 0 || S_ISREG(info.st_mode))
            continue;
        if (S_ISDIR(info.st_mode))
            return QStringLiteral("Há uma pasta no lugar do arquivo ") + jornal +
                   QStringLiteral(", que o banco de dados usa ao gravar. Remova ou renomeie essa pasta.");
        return QStringLiteral("Há um item que não é um arquivo no lugar do arquivo ") + jornal +
               QStringLiteral(", que o banco de dados usa ao gravar. Remova ou renomeie esse item.");
    }
    return QString();
}

Erro ErroArquivoEmUso(const QString &caminho)
{
    return Erro(NumeroErroBanco::ArquivoEmUso,
                QStringLiteral("O arquivo ") + caminho + QLatin1Char(' ') + TextoEmUso +
                    QStringLiteral(".\nNada foi alterado. Tente novamente quando o outro programa terminar."));
}

void AssentaArquivoDeDados(const QString &caminho)
{
    recusaJornalQueNaoEhArquivo(caminho);
    const Banco banco = abreProprio(caminho);
    if (const int rc = assenta(banco.get(), caminho, true); rc != SQLITE_OK)
        recusaDoMotor(banco.get(), rc, caminho);
    sqlite3_exec(banco.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

TravaGravacao::TravaGravacao(const QString &caminho) : m_caminho(caminho)
{
    recusaJornalQueNaoEhArquivo(caminho);
    m_havia = existe(jornalDe(caminho, SufixoMotor::Jornal)) || existe(jornalDe(caminho, SufixoMotor::Wal)) ||
              existe(jornalDe(caminho, SufixoMotor::Shm));
    Banco banco = abreProprio(caminho);
    if (const int rc = assenta(banco.get(), caminho, true); rc != SQLITE_OK) {
        m_recusaDoMotor = ErroDoMotor(banco.get(), rc);
        travaPeloArquivo(banco.get(), caminho);
        // Under the lock a journal is no other program's: one the engine would undo is a write
        // cut short, named as such.
        if (JornalPorDesfazer(caminho))
            throw ErroGravacaoInterrompida(caminho);
    }
    // The lock came: a wait for it is over, though the handle stays open until the rename.
    FimDaEsperaArquivo();
    m_db = banco.release();
}

TravaGravacao::~TravaGravacao()
{
    // Nothing was written under it: the rollback only lets the lock go.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
}

bool TravaGravacao::retiraJornais()
{
    recusaJornalQueNaoEhArquivo(m_caminho);
    // No other program can be writing now: a journal the engine left holds nothing to undo, and
    // one that still would is a write it could not undo.
    if (JornalPorDesfazer(m_caminho))
        throw ErroGravacaoInterrompida(m_caminho);
    removeJornal(jornalDe(m_caminho, SufixoMotor::Jornal));
    // Out of write-ahead mode the engine removed the log; one still here is one it could not read.
    if (existe(jornalDe(m_caminho, SufixoMotor::Wal))) {
        if (m_recusaDoMotor)
            throw *m_recusaDoMotor;
        throw ErroArquivoEmUso(m_caminho);
    }
    removeJornal(jornalDe(m_caminho, SufixoMotor::Shm));
    return m_havia;
}

void DesfazGravacaoInterrompida(const QString &caminho)
{
    if (!QFileInfo::exists(jornalDe(caminho, SufixoMotor::Jornal)) || !QFileInfo(caminho).isFile())
        return;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const Banco banco(db);
    if (rc != SQLITE_OK)
        return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // The first read takes the shared lock, which rolls a hot journal back; a journal that was
    // not hot is left to the engine. What stays is for the full check to name.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
}

EstadoJornal JornalDe(const QString &caminho)
{
    const QByteArray nome = QFile::encodeName(jornalDe(caminho, SufixoMotor::Jornal));
    struct stat info {};
    if (::lstat(nome.constData(), &info) != 0)
        return errno == ENOENT ? EstadoJornal{} : EstadoJornal{Jornal::Ilegivel, errno};
    // Never waits on something that is no file (a pipe under the name).
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {Jornal::Ilegivel, errno};
    char primeiro = 0;
    ssize_t n;
    do
        n = ::pread(fd, &primeiro, 1, 0);
    while (n < 0 && errno == EINTR);
    const int codigo = errno;
    ::close(fd);
    if (n < 0)
        return {Jornal::Ilegivel, codigo};
    // The engine's own test: a journal is hot once its first byte is set.
    return {n == 1 && primeiro != 0 ? Jornal::PorDesfazer : Jornal::Frio};
}

bool JornalPorDesfazer(const QString &caminho)
{
    const Jornal j = JornalDe(caminho).jornal;
    return j == Jornal::PorDesfazer || j == Jornal::Ilegivel;
}

Erro ErroGravacaoInterrompida(const QString &caminho)
{
    const QString texto = QStringLiteral("Uma gravação interrompida do arquivo não pôde ser desfeita: ") + caminho;
    const EstadoJornal estado = JornalDe(caminho);
    if (estado.jornal != Jornal::Ilegivel)
        return Erro(NumeroErro::ErroAcessoArquivo, texto);
    const Erro leitura = ErroArquivo(estado.codigoSistema, jornalDe(caminho, SufixoMotor::Jornal));
    return Erro(leitura.numero(),
                texto + QStringLiteral("\nO arquivo que a desfaz não pode ser lido. ") + leitura.descricao());
}

QString CaminhoJornalAfastado(const QString &caminho, int n, const QString &sufixo)
{
    return jornalDe(caminho, sufixo) + QStringLiteral(".orfao%1").arg(n);
}

bool RetiraJornal(const QString &caminho)
{
    const bool comJornal = existe(jornalDe(caminho, SufixoMotor::Jornal)), comWal = existe(jornalDe(caminho, SufixoMotor::Wal)),
               comShm = existe(jornalDe(caminho, SufixoMotor::Shm));
    if (!comJornal && !comWal && !comShm)
        return false;
    recusaJornalQueNaoEhArquivo(caminho);
    if (!QFileInfo(caminho).isFile()) {
        // The pages they hold are another file's, which is gone: rolled into the file that takes
        // the name, they would break it. Kept aside, whatever they hold, for whoever can use them;
        // the log's index is rebuilt from the log.
        for (const QString &sufixo : {SufixoMotor::Jornal, SufixoMotor::Wal}) {
            const QString jornal = jornalDe(caminho, sufixo);
            if (!existe(jornal))
                continue;
            int n = 1;
            while (existe(CaminhoJornalAfastado(caminho, n, sufixo)))
                ++n;
            const QString afastado = CaminhoJornalAfastado(caminho, n, sufixo);
            if (const auto falha = FalhaArquivoSimuladaEm(EtapaArquivo::Substituicao, afastado))
                throw ErroArquivo(*falha, jornal);
            if (::rename(QFile::encodeName(jornal).constData(), QFile::encodeName(afastado).constData()) != 0)
                throw ErroArquivo(errno, jornal);
        }
        if (comShm)
            removeJornal(jornalDe(caminho, SufixoMotor::Shm));
        return true;
    }
    TravaGravacao trava(caminho);
    trava.retiraJornais();
    return true;
}

namespace {
void copiaDeDados(const QString &origem, const QString &destino, const QString &permissoesDe,
                  ArquivoDeTrabalho *trabalho)
{
    if (!QFileInfo(origem).isFile())
        throw Erro(NumeroErro::ArquivoNaoEncontrado, QStringLiteral("Arquivo não encontrado: ") + origem);
    recusaJornalQueNaoEhArquivo(origem);
    // The copy holds the same rows: no one may read it who may not read them where they are.
    const QString modelo = permissoesDe.isEmpty() ? origem : permissoesDe;
    struct stat info {};
    if (::stat(QFile::encodeName(modelo).constData(), &info) != 0)
        throw ErroArquivo(errno, modelo);
    const Banco banco = abreProprio(origem);
    sqlite3 *db = banco.get();
    if (const int rc = assenta(db, origem, false); rc != SQLITE_OK)
        recusaDoMotor(db, rc, origem);
    // The read lock, which no writer passes: the bytes below are the committed file, whole, until
    // the lock goes.
    if (const int rc = sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        recusaDoMotor(db, rc, origem);
    // Read through the engine's own handle: another descriptor of the file, once closed, would
    // let go of the engine's lock.
    sqlite3_file *arquivo = nullptr;
    sqlite3_int64 tamanho = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &arquivo) != SQLITE_OK || !arquivo ||
        !arquivo->pMethods || arquivo->pMethods->xFileSize(arquivo, &tamanho) != SQLITE_OK)
        throw ErroArquivo(EIO, origem);
    ArquivoAtomico copia(destino, info.st_mode & 0777);
    constexpr sqlite3_int64 Bloco = 1 << 20;
    QByteArray bytes;
    for (sqlite3_int64 lido = 0; lido < tamanho; lido += bytes.size()) {
        bytes.resize(qsizetype(std::min(Bloco, tamanho - lido)));
        errno = 0;
        if (arquivo->pMethods->xRead(arquivo, bytes.data(), int(bytes.size()), lido) != SQLITE_OK)
            throw ErroArquivo(errno ? errno : EIO, origem);
        copia.grava(bytes);
    }
    PosseArquivo posse;
    const QString temporario = copia.entrega(posse);
    ArquivoDeTrabalho completa(temporario, std::move(posse));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // What reached the disk is read back by the engine before it replaces an older copy.
    if (!copiaConferida(completa.caminho()))
        throw Erro(NumeroErro::ErroBancoDados, QStringLiteral("A cópia de ") + origem +
                                                   QStringLiteral(" não passou na verificação do banco de dados e "
                                                                  "não foi gravada; ") +
                                                   destino + QStringLiteral(" ficou como estava."));
    SubstituiArquivo(completa.caminho(), destino, PermissoesNoLugar::DoNovo);
    completa.entregue(trabalho);
}
} // namespace

void CopiaArquivoDeDados(const QString &origem, const QString &destino, const QString &permissoesDe)
{
    copiaDeDados(origem, destino, permissoesDe, nullptr);
}

void CopiaArquivoDeDados(const QString &origem, ArquivoDeTrabalho &destino)
{
    copiaDeDados(origem, destino.caminho(), QString(), &destino);
}

QByteArray ResumoArquivoDeDados(const QString &caminho)
{
    if (!QFileInfo(caminho).isFile())
        throw Erro(NumeroErro::ArquivoNaoEncontrado, QStringLiteral("Arquivo não encontrado: ") + caminho);
    recusaJornalQueNaoEhArquivo(caminho);
    const Banco banco = abreProprio(caminho);
    sqlite3 *db = banco.get();
    if (const int rc = assenta(db, caminho, false); rc != SQLITE_OK)
        recusaDoMotor(db, rc, caminho);
    if (const int rc = sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        recusaDoMotor(db, rc, caminho);
    // The header holds the change counter, which every commit in the program's journal mode
    // changes; a switch to write-ahead mode is such a commit, and the file is brought back from
    // it before each reading. Read through the engine's own handle: another descriptor of the
    // file, once closed, would let go of every lock this process holds on it.
    sqlite3_file *arquivo = nullptr;
    sqlite3_int64 tamanho = 0;
    QByteArray cabecalho(100, '\0');
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &arquivo) != SQLITE_OK || !arquivo ||
        !arquivo->pMethods || arquivo->pMethods->xFileSize(arquivo, &tamanho) != SQLITE_OK ||
        arquivo->pMethods->xRead(arquivo, cabecalho.data(), int(cabecalho.size()), 0) != SQLITE_OK)
        throw ErroArquivo(EIO, caminho);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return cabecalho + QByteArray::number(tamanho);
}

void CopiaParaConferencia(const QString &origem, ArquivoDeTrabalho &copia, const QString &lugar)
{
    struct stat info {};
    if (::stat(QFile::encodeName(origem).constData(), &info) != 0)
        throw ErroArquivo(errno, origem);
    unsigned permissoes = info.st_mode & 0777;
    if (!lugar.isEmpty() && ::stat(QFile::encodeName(lugar).constData(), &info) == 0)
        permissoes &= info.st_mode & 0777;
    copia.liberaNome();
    // The file before its journal: a journal is held through its file, and one found without it
    // is a killed run's.
    PosseArquivo posse;
    CopiaArquivo(origem, copia.caminho(), permissoes, &posse);
    copia.recebe(std::move(posse));
    const QString jornal = jornalDe(origem, SufixoMotor::Jornal);
    if (QFileInfo(jornal).isFile())
        CopiaArquivo(jornal, jornalDe(copia.caminho(), SufixoMotor::Jornal), permissoes);
    DesfazGravacaoInterrompida(copia.caminho());
}

QString CaminhoMarcaConferencia(const QString &caminho)
{
    const QFileInfo info(CaminhoResolvido(caminho));
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".conferido");
}

// Why skipping the full check on a marked file is safe: the mark is written only at a clean
// close, after the full check passed, and holds the digest of the bytes taken before and after
// that check (equal, or no mark). The check is a function of the file's bytes and of the engine
// that runs it: a file whose bytes give the same digest under the same engine and program would
// pass it again. Any change since (a write by the program or anything else, a copy or a
// restore over it, damage on the disk) changes the digest, and the file is checked whole.
ConferenciaArquivo ConfereArquivoNoLugar(const QString &caminho)
{
    QFile marca(CaminhoMarcaConferencia(caminho));
    if (!temJornal(caminho) && marca.open(QIODevice::ReadOnly)) {
        const QByteArray marcada = marca.read(4096);
        marca.close();
        if (!marcada.isEmpty() && marcada == identidade(caminho)) {
            ConferenciaArquivo c;
            c.pelaMarca = true;
            return c;
        }
    }
    return ConfereEstruturaDoArquivo(caminho);
}

bool MarcaArquivoConferido(const QString &caminho)
{
    const QString destino = CaminhoMarcaConferencia(caminho);
    // A mark of other bytes would never match; gone, it cannot mislead anyone either.
    QFile::remove(destino);
    if (temJornal(caminho))
        return false;
    const QByteArray antes = identidade(caminho);
    if (antes.isEmpty() || ConfereEstruturaDoArquivo(caminho) || identidade(caminho) != antes)
        return false;
    try {
        GravaArquivo(destino, antes);
        return true;
    } catch (const Erro &) {
        return false;
    }
}

std::chrono::milliseconds TempoLimiteConferencia(qint64 tamanho)
{
    // Generous for a genuine file of any size; a crafted one is stopped.
    return std::chrono::milliseconds(3000 + tamanho / (2 * 1024));
}

ConferenciaArquivo ConfereEstruturaDoArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!QFileInfo(caminho).isFile() || !arquivo.open(QIODevice::ReadOnly))
        return defeito(DefeitoArquivo::Ilegivel);
    // The engine would stop at it with a failure that reads as damage.
    if (QString motivo = JornalQueNaoEhArquivo(caminho); !motivo.isEmpty())
        return {DefeitoArquivo::SemJornal, std::move(motivo)};
    const QByteArray cabecalho = arquivo.read(100);
    const qint64 tamanho = arquivo.size();
    arquivo.close();
    if (tamanho == 0)
        return defeito(DefeitoArquivo::Vazio);
    // An SQLite file starts with this header; anything else (a Jet file included) is not ours.
    if (cabecalho.size() < 100 || !cabecalho.startsWith(QByteArray("SQLite format 3\0", 16)))
        return defeito(DefeitoArquivo::NaoEhBanco);
    // Bytes 18 and 19 are the write and read versions: 2 is write-ahead mode. The rows of a log
    // beside it are taken back into the file, unless the log cannot be read: that is the cause.
    if (cabecalho.at(18) == 2 || cabecalho.at(19) == 2) {
        for (const QString &sufixo : {SufixoMotor::Wal, SufixoMotor::Shm}) {
            const QByteArray nome = QFile::encodeName(jornalDe(caminho, sufixo));
            const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            else if (errno != ENOENT)
                return {DefeitoArquivo::Ilegivel,
                        QStringLiteral("O arquivo ") + jornalDe(caminho, sufixo) +
                            (sufixo == SufixoMotor::Wal
                                 ? QStringLiteral(", que guarda as últimas gravações deste arquivo, não pode ser lido.")
                                 : QStringLiteral(", que o banco de dados usa ao ler este arquivo, não pode ser lido."))};
        }
        return defeito(DefeitoArquivo::ModoWal);
    }

    Banco db = abreLeitura(caminho);
    if (!db)
        return defeito(DefeitoArquivo::Ilegivel);
    Limitado banco(std::move(db), TempoLimiteConferencia(tamanho));
    QStringList achados;
    // Views and triggers are refused before any statement could run one.
    if (!linhas(banco.db(), "SELECT count(*) FROM sqlite_schema WHERE type IN ('view', 'trigger')", achados)) {
        // Read only, the engine cannot undo the write a hot journal holds, and will not read past it.
        if (sqlite3_extended_errcode(banco.db()) == SQLITE_READONLY_ROLLBACK)
            return defeito(DefeitoArquivo::Interrompida);
        if (ocupado(sqlite3_extended_errcode(banco.db())))
            return defeito(DefeitoArquivo::EmUso);
        return defeito(banco.esgotado() ? DefeitoArquivo::TempoEsgotado : DefeitoArquivo::Danificado);
    }
    if (achados.value(0) != QLatin1String("0"))
        return defeito(DefeitoArquivo::ComCodigo);
    achados.clear();
    // The full check: the quick one misses damaged indexes.
    if (!linhas(banco.db(), "PRAGMA integrity_check", achados))
        return defeito(banco.esgotado() ? DefeitoArquivo::TempoEsgotado : DefeitoArquivo::Danificado);
    if (achados != QStringList{QStringLiteral("ok")})
        return defeito(DefeitoArquivo::Danificado);
    return {};
}

ConferenciaArquivo ConfereLayoutDoArquivo(const QString &caminho)
{
    Banco db = abreLeitura(caminho);
    if (!db)
        return defeito(DefeitoArquivo::Ilegivel);
    Limitado banco(std::move(db), TempoLimiteConferencia(QFileInfo(caminho).size()));
    QStringList lido;
    if (!layout(banco.db(), lido))
        return defeito(banco.esgotado() ? DefeitoArquivo::TempoEsgotado : DefeitoArquivo::Danificado);
    if (lido != layoutDoPrograma())
        return defeito(DefeitoArquivo::OutroLayout);
    return {};
}
