#include "Banco.h"

#include "BancoArquivos.h"
#include "BancoColacao.h"
#include "ConferenciaArquivo.h"
#include "Erro.h"
#include "Globais.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QUrl>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {
const QString Origem = QStringLiteral("Pelmora.Banco");
// Prepared statements kept per connection; beyond this the ones used longest ago are let go.
constexpr size_t MaxComandosGuardados = 256;
// Room for bound texts a statement keeps from one run to the next; a larger one is let go at rest.
constexpr qsizetype TextosGuardados = 64 * 1024;
}

// One connection to a file and the statements kept on it.
struct Conexao {
    QString chave; // absolute path: scopes on the same file share the connection
    bool somenteLeitura = false;
    // The thread's connection to the data file: kept open after its last scope while the
    // thread is busy, so that the many scopes of a command pay one open.
    bool mantida = false;
    sqlite3 *db = nullptr;
    sqlite3_vfs *camada = nullptr; // the file layer it was opened under
    int escopos = 0;
    int transacoes = 0; // nesting depth, names the savepoints
    // A statement that may change the file ran in the open transaction. One that only read ends
    // by letting its lock go: its commit would wait for every program reading the file.
    bool escreveu = false;
    // The engine dropped the open transaction (a full disk, an I/O error): every statement
    // until the outermost transaction ends is refused with this error, so nothing of the
    // rest of the work commits piece by piece.
    std::optional<Erro> perdida;
    // A prepared statement kept for its text, with the bytes of the texts bound to it: they
    // stay where they are until its next values are bound.
    struct Guardado {
        sqlite3_stmt *stmt = nullptr;
        quint64 uso = 0;
        bool ligado = false; // holds values bound since the connection last came to rest
        QByteArray textos;
    };
    std::unordered_map<QString, Guardado> comandos;
    quint64 usos = 0;
    std::vector<Guardado *> ligados;
    // The statement run last: a loop repeating one statement skips the hash of its text.
    QString ultimoSql;
    Guardado *ultimo = nullptr;

    ~Conexao()
    {
        for (const auto &[sql, g] : comandos)
            sqlite3_finalize(g.stmt);
        comandos.clear();
        sqlite3_close_v2(db);
    }

    // Whether it may serve a new scope: under the file layer new connections get, and on the
    // file now at its path. The engine compares the file it holds open with the path, so a
    // file renamed in while the connection opened is seen as well.
    bool serveAinda() const
    {
        int movido = 1;
        return sqlite3_vfs_find(nullptr) == camada &&
               sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &movido) == SQLITE_OK && movido == 0;
    }

    // Back to rest once its last scope ended: no statement left running, no transaction left
    // open. False when the engine cannot put it back so.
    bool emRepouso()
    {
        for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            if (sqlite3_stmt_busy(s))
                sqlite3_reset(s);
        for (Guardado *g : ligados) {
            sqlite3_clear_bindings(g->stmt);
            g->ligado = false;
            if (g->textos.size() > TextosGuardados)
                g->textos = QByteArray();
        }
        ligados.clear();
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        transacoes = 0;
        perdida.reset();
        return sqlite3_get_autocommit(db);
    }

    // The kept statement of this text, prepared and kept when new; null while it is running
    // further out (a read whose rows call for the same statement).
    Guardado *guardado(const QString &sql);
    sqlite3_stmt *prepara(const QString &sql);
    // Throws the engine's error; a transaction the engine dropped with it is marked lost.
    [[noreturn]] void falha(int rc);

private:
    void liberaComandos();
};

// Makes room in the statement cache: the older half goes, but never a statement that is
// running (a read whose rows are being handed over while the caller runs another).
void Conexao::liberaComandos()
{
    std::vector<quint64> usosGuardados;
    usosGuardados.reserve(comandos.size());
    for (const auto &[sql, g] : comandos)
        usosGuardados.push_back(g.uso);
    auto meio = usosGuardados.begin() + qsizetype(usosGuardados.size() / 2);
    std::nth_element(usosGuardados.begin(), meio, usosGuardados.end());
    const quint64 limite = *meio;
    for (auto it = comandos.begin(); it != comandos.end();) {
        Guardado &g = it->second;
        if (g.uso < limite && &g != ultimo && !sqlite3_stmt_busy(g.stmt)) {
            if (g.ligado)
                ligados.erase(std::find(ligados.begin(), ligados.end(), &g));
            sqlite3_finalize(g.stmt);
            it = comandos.erase(it);
        } else {
            ++it;
        }
    }
}

Conexao::Guardado *Conexao::guardado(const QString &sql)
{
    Guardado *g = nullptr;
    if (ultimo && sql.constData() == ultimoSql.constData() && sql.size() == ultimoSql.size()) {
        g = ultimo;
    } else if (auto it = comandos.find(sql); it != comandos.end()) {
        g = &it->second;
    } else {
        sqlite3_stmt *stmt = prepara(sql);
        if (comandos.size() >= MaxComandosGuardados)
            liberaComandos();
        g = &comandos[sql];
        g->stmt = stmt;
    }
    g->uso = ++usos;
    if (g != ultimo) {
        ultimoSql = sql;
        ultimo = g;
    }
    return sqlite3_stmt_busy(g->stmt) ? nullptr : g;
}

namespace {

QString chaveDe(const QString &caminho)
{
    // Scopes name the same few files over and over. A ".." is read through the links, which may
    // change between two scopes.
    thread_local QString ultimoCaminho, ultimaChave;
    if (caminho == ultimoCaminho && QDir::isAbsolutePath(caminho) && !caminho.contains(QLatin1String("..")))
        return ultimaChave;
    ultimaChave = CaminhoResolvido(caminho);
    ultimoCaminho = caminho;
    return ultimaChave;
}

// The waits of this thread on a file another program holds.
struct EstadoEspera {
    int semEspera = 0; // SemEsperaArquivoOcupado alive
    int acoes = 0;     // EsperaUnicaNaAcao alive
    bool recusouNaAcao = false;
    bool avisado = false; // the aviso was told that a wait began
    int recusas = 0;
    std::chrono::steady_clock::time_point inicio;
    QPointer<QAbstractEventDispatcher> despachante;
};

EstadoEspera &estadoEspera()
{
    thread_local EstadoEspera estado;
    return estado;
}

std::atomic<AvisoEsperaArquivo> g_avisoEspera{nullptr};

// Statements of this thread running (their rows being handed over included) and waits under way.
thread_local int g_chamadasEmCurso = 0;
// Locks held through handles of this thread's own (TravaEmCurso).
thread_local int g_travasEmCurso = 0;

class ChamadaEmCurso {
public:
    ChamadaEmCurso() { ++g_chamadasEmCurso; }
    ~ChamadaEmCurso() { --g_chamadasEmCurso; }
    ChamadaEmCurso(const ChamadaEmCurso &) = delete;
    ChamadaEmCurso &operator=(const ChamadaEmCurso &) = delete;
};

// A wait told to the aviso is over: the lock came, or the wait gave up.
void fimDaEspera()
{
    EstadoEspera &e = estadoEspera();
    if (!e.avisado)
        return;
    e.avisado = false;
    if (const AvisoEsperaArquivo aviso = g_avisoEspera.load())
        aviso(false);
}

void recusou()
{
    EstadoEspera &e = estadoEspera();
    // A lookup that does not wait refuses nothing the user asked for.
    if (e.semEspera > 0)
        return;
    ++e.recusas;
    if (e.acoes > 0)
        e.recusouNaAcao = true;
}

// The engine's busy handler: sleeps in short steps, then longer ones, until the wait's time is up.
int esperaOcupado(void *, int vezes)
{
    const ChamadaEmCurso chamada;
    EstadoEspera &e = estadoEspera();
    if (e.semEspera > 0 || (e.acoes > 0 && e.recusouNaAcao))
        return 0;
    const auto agora = std::chrono::steady_clock::now();
    if (vezes == 0)
        e.inicio = agora;
    const auto passado = std::chrono::duration_cast<std::chrono::milliseconds>(agora - e.inicio).count();
    if (passado >= EsperaArquivoOcupadoMs) {
        fimDaEspera();
        if (e.acoes > 0)
            e.recusouNaAcao = true;
        return 0;
    }
    if (!e.avisado) {
        e.avisado = true;
        if (const AvisoEsperaArquivo aviso = g_avisoEspera.load())
            aviso(true);
        // A lock that came while a handle of no scope of ours waited (a check of a file) ends its
        // wait, at the latest, when the thread waits for the user.
        if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance(); d && d != e.despachante) {
            e.despachante = d;
            QObject::connect(
                d, &QAbstractEventDispatcher::aboutToBlock, d, [] { fimDaEspera(); }, Qt::DirectConnection);
        }
    }
    static constexpr int Passos[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int passo = vezes < int(std::size(Passos)) ? Passos[vezes] : 100;
    sqlite3_sleep(int(std::min<qint64>(passo, EsperaArquivoOcupadoMs - passado)));
    return 1;
}

// Whether the file is on a disk that may only be read: its refused write is no permission the
// user lacks.
bool somenteLeitura(const char *arquivo)
{
    return arquivo && *arquivo && ::faccessat(AT_FDCWD, arquivo, W_OK, AT_EACCESS) != 0 && errno == EROFS;
}

Erro erroDoMotor(sqlite3 *db, int rc, const QString &contexto = QString())
{
    const char *arquivo = db ? sqlite3_db_filename(db, "main") : nullptr;
    // Another program's write, waited for in vain: nothing is wrong with the file.
    if ((rc & 0xff) == SQLITE_BUSY && arquivo && *arquivo) {
        recusou();
        const Erro e = ErroArquivoEmUso(QFile::decodeName(arquivo));
        return Erro(e.numero(), e.descricao(), Origem);
    }
    // A file the engine will not read past a journal it cannot undo is named as such, not as a
    // file that cannot be opened.
    if (db && ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_IOERR || rc == SQLITE_READONLY_ROLLBACK)) {
        if (arquivo && *arquivo && JornalPorDesfazer(QFile::decodeName(arquivo))) {
            const Erro e = ErroGravacaoInterrompida(QFile::decodeName(arquivo));
            return Erro(e.numero(), e.descricao(), Origem);
        }
    }
    QString texto = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (!contexto.isEmpty())
        texto += QStringLiteral(" (") + contexto + QLatin1Char(')');
    int32_t numero = NumeroErro::ErroBancoDados;
    const int sistema = db ? sqlite3_system_errno(db) : 0;
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
            numero = NumeroErroBanco::ChaveDuplicada;
        break;
    case SQLITE_CANTOPEN:
        numero = (sistema == EACCES || sistema == EPERM || sistema == EROFS) ? NumeroErro::PermissaoNegada
                 : (sistema == ENOSPC || sistema == EDQUOT)                  ? NumeroErro::DiscoCheio
                                                                             : NumeroErroBanco::ArquivoInacessivel;
        break;
    // A full disk and a refused write carry the numbers every file writer of the program uses.
    case SQLITE_FULL: numero = NumeroErro::DiscoCheio; break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: numero = NumeroErro::PermissaoNegada; break;
    case SQLITE_IOERR:
        if (sistema == ENOSPC || sistema == EDQUOT)
            numero = NumeroErro::DiscoCheio;
        else if (sistema == EACCES || sistema == EPERM || sistema == EROFS)
            numero = NumeroErro::PermissaoNegada;
        break;
    case SQLITE_ERROR:
        // A column the statement names but the table lacks is the engine's "item not found".
        if (texto.startsWith(QLatin1String("no such column")))
            numero = NumeroErro::CampoInexistente;
        break;
    default: break;
    }
    if (numero == NumeroErro::DiscoCheio)
        texto = QStringLiteral("database or disk is full");
    else if (numero == NumeroErro::PermissaoNegada)
        texto = somenteLeitura(arquivo) ? QStringLiteral("read-only file system")
                                        : QStringLiteral("access permission denied");
    return Erro(numero, DescricaoErroMotor(texto), Origem);
}

void executaSimples(sqlite3 *db, const char *sql)
{
    const ChamadaEmCurso chamada;
    char *msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    fimDaEspera();
    sqlite3_free(msg);
    if (rc != SQLITE_OK)
        throw erroDoMotor(db, rc);
}

} // namespace

Erro ErroDoMotor(sqlite3 *db, int rc) { return erroDoMotor(db, rc); }

void EsperaArquivoOcupado(sqlite3 *db) { sqlite3_busy_handler(db, esperaOcupado, nullptr); }

bool EsperaArquivoOcupadoPasso(int vezes)
{
    if (esperaOcupado(nullptr, vezes))
        return true;
    fimDaEspera();
    recusou();
    return false;
}

void DefineAvisoEsperaArquivo(AvisoEsperaArquivo aviso) { g_avisoEspera.store(aviso); }

void FimDaEsperaArquivo() { fimDaEspera(); }

AvisoEsperaArquivo AvisoEsperaArquivoAtual() { return g_avisoEspera.load(); }

int RecusasArquivoOcupado() { return estadoEspera().recusas; }


SemEsperaArquivoOcupado::SemEsperaArquivoOcupado() { ++estadoEspera().semEspera; }

SemEsperaArquivoOcupado::~SemEsperaArquivoOcupado() { --estadoEspera().semEspera; }

EsperaUnicaNaAcao::EsperaUnicaNaAcao() : m_recusas(estadoEspera().recusas) { ++estadoEspera().acoes; }

bool EsperaUnicaNaAcao::recusou() const { return estadoEspera().recusas != m_recusas; }

EsperaUnicaNaAcao::~EsperaUnicaNaAcao()
{
    // An action within another is part of it: the refusal holds until the outermost one ends.
    EstadoEspera &e = estadoEspera();
    if (--e.acoes == 0)
        e.recusouNaAcao = false;
}

sqlite3_stmt *Conexao::prepara(const QString &sql)
{
    const QByteArray texto = sql.toUtf8();
    const char *resto = nullptr;
    sqlite3_stmt *stmt = nullptr;
    const int rc =
        sqlite3_prepare_v3(db, texto.constData(), int(texto.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &resto);
    fimDaEspera();
    if (rc != SQLITE_OK)
        falha(rc);
    if (!stmt)
        throw Erro(NumeroErro::ErroBancoDados, QStringLiteral("Comando vazio."), Origem);
    if (resto && QByteArray(resto).trimmed().size() > 0) {
        sqlite3_finalize(stmt);
        throw Erro(NumeroErro::ErroBancoDados, QStringLiteral("Um comando por vez: ") + sql, Origem);
    }
    return stmt;
}

void Conexao::falha(int rc)
{
    Erro erro = erroDoMotor(db, rc);
    if (transacoes > 0 && sqlite3_get_autocommit(db) && !perdida)
        perdida = erro;
    throw erro;
}

namespace {

std::unique_ptr<Conexao> abre(const QString &caminho, const QString &chave, ModoBanco acesso)
{
    // Opening must never create the file: a missing data file is an error, as it always was.
    if (const std::optional<BancoAusente> ausente = BancoAusenteEm(caminho))
        throw Erro(NumeroErroBanco::ArquivoNaoEncontrado, ausente->recusa.texto, Origem);

    auto c = std::make_unique<Conexao>();
    c->chave = chave;
    c->somenteLeitura = acesso == ModoBanco::Leitura;
    // The engine itself, opened as Qt's driver opens it (a URI, no mutex, a busy wait of five
    // seconds), without loading the driver's plugin for every run.
    QUrl url = QUrl::fromLocalFile(chave);
    url.setQuery(c->somenteLeitura ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    const int modo =
        (c->somenteLeitura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(url.toString(QUrl::FullyEncoded).toUtf8().constData(), &c->db, modo, nullptr) != SQLITE_OK) {
        // The engine words the reason in English; the user reads the file's name.
        throw Erro(NumeroErroBanco::ArquivoInacessivel,
                   QStringLiteral("Não foi possível abrir o arquivo de dados: ") + caminho, Origem);
    }
    EsperaArquivoOcupado(c->db);

    sqlite3_extended_result_codes(c->db, 1);
    // Values between double quotes are never taken for text: a misspelt name must fail.
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    if (!RegistraColacaoPtBr(c->db))
        throw erroDoMotor(c->db, sqlite3_errcode(c->db));
    // One self-contained file at all times (a copy of it is a whole backup); nothing in a
    // file's schema runs with more rights than the statement that reaches it.
    executaSimples(c->db, "PRAGMA journal_mode=DELETE; PRAGMA trusted_schema=OFF;");
    c->camada = sqlite3_vfs_find(nullptr);
    return c;
}

// The text as UTF-8 at `destino`, answering where it ends. Most texts the program stores are
// plain ASCII (keys, dates, codes), copied here byte for byte; the converter takes the rest.
char *escreveUtf8(char *destino, const QString &texto)
{
    const QChar *p = texto.constData();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    for (; i < n && p[i].unicode() < 0x80; ++i)
        destino[i] = char(p[i].unicode());
    if (i == n)
        return destino + n;
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    return utf8.appendToBuffer(destino + i, QStringView(texto).sliced(i));
}

// Prepared statement taken from the connection's cache, or one of its own while the kept one
// is running further out; reset when released.
class Comando {
public:
    Comando(Conexao &c, const QString &sql) : m_c(c)
    {
        if (c.perdida && c.transacoes > 0)
            throw *c.perdida;
        m_g = c.guardado(sql);
        if (!m_g) {
            m_proprio.stmt = c.prepara(sql);
            m_g = &m_proprio;
        }
    }
    ~Comando()
    {
        sqlite3_reset(m_g->stmt);
        // Bindings of a kept statement are cleared once the connection comes to rest.
        sqlite3_finalize(m_proprio.stmt);
    }
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;

    void liga(ValoresComando valores)
    {
        sqlite3_stmt *stmt = m_g->stmt;
        const int esperados = sqlite3_bind_parameter_count(stmt);
        if (esperados != valores.size())
            throw Erro(NumeroErro::ArgumentoInvalido,
                       QStringLiteral("statement takes %1 values, %2 given").arg(esperados).arg(valores.size()),
                       Origem);
        if (m_g != &m_proprio && !m_g->ligado) {
            m_g->ligado = true;
            m_c.ligados.push_back(m_g);
        }
        // The texts go in as the file keeps them (UTF-8), side by side in the statement's own
        // room; they are bound once all are written there, as the room may move while it grows.
        struct Texto {
            int posicao;
            qsizetype inicio, tamanho;
        };
        QVarLengthArray<Texto, 16> textos;
        qsizetype usado = 0;
        for (int i = 0; i < esperados; ++i) {
            const QVariant &v = valores[i];
            const int n = i + 1;
            int rc = SQLITE_OK;
            if (v.isNull()) {
                rc = sqlite3_bind_null(stmt, n);
            } else {
                switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::Long:
                case QMetaType::LongLong:
                case QMetaType::Short:
                case QMetaType::UShort: rc = sqlite3_bind_int64(stmt, n, v.toLongLong()); break;
                case QMetaType::ULong:
                case QMetaType::ULongLong: rc = sqlite3_bind_int64(stmt, n, qint64(v.toULongLong())); break;
                case QMetaType::Double:
                    rc = sqlite3_bind_double(stmt, n, *static_cast<const double *>(v.constData()));
                    break;
                case QMetaType::Float: rc = sqlite3_bind_double(stmt, n, v.toDouble()); break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob64(stmt, n, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                case QMetaType::QString: {
                    // A null text is the empty text, never NULL.
                    const QString &s = *static_cast<const QString *>(v.constData());
                    if (m_g->textos.size() < usado + s.size() * 3)
                        m_g->textos.resize(std::max(usado + s.size() * 3, m_g->textos.size() * 2));
                    char *inicio = m_g->textos.data() + usado;
                    const qsizetype tamanho = escreveUtf8(inicio, s) - inicio;
                    textos.append({n, usado, tamanho});
                    usado += tamanho;
                    break;
                }
                default: {
                    const QString s = v.toString();
                    rc = sqlite3_bind_text16(stmt, n, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            if (rc != SQLITE_OK)
                m_c.falha(rc);
        }
        const char *sala = m_g->textos.constData();
        for (const Texto &t : textos)
            if (const int rc = sqlite3_bind_text(stmt, t.posicao, sala + t.inicio, int(t.tamanho), SQLITE_STATIC);
                rc != SQLITE_OK)
                m_c.falha(rc);
    }

    // One step: true while a row is ready.
    bool passo()
    {
        if (m_c.transacoes > 0 && !m_c.escreveu && !sqlite3_stmt_readonly(m_g->stmt))
            m_c.escreveu = true;
        const int rc = sqlite3_step(m_g->stmt);
        fimDaEspera();
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        m_c.falha(rc);
    }

    sqlite3_stmt *stmt() const { return m_g->stmt; }

private:
    const ChamadaEmCurso m_chamada;
    Conexao &m_c;
    Conexao::Guardado *m_g = nullptr;
    Conexao::Guardado m_proprio; // a statement of this run alone
};

QVariant valorDaColuna(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
        // The file keeps UTF-8: read as stored, without the engine's own conversion.
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_BLOB: {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(stmt, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(stmt, i)));
    }
    default: return QVariant();
    }
}


// The engine's affinity rule for a declared type: REAL, FLOAT, DOUBLE, in any case. Read in
// place: a result of many columns asks it for each of them at every query.
bool tipoReal(const char *declarado)
{
    if (!declarado)
        return false;
    const QByteArrayView tipo(declarado);
    for (const char *parte : {"REAL", "FLOA", "DOUB"})
        for (qsizetype i = 0; i + 4 <= tipo.size(); ++i)
            if (qstrnicmp(tipo.data() + i, parte, 4) == 0)
                return true;
    return false;
}

Erro campoInexistente(const QString &nome)
{
    return Erro(NumeroErro::CampoInexistente, QStringLiteral("Item não encontrado nesta coleção: ") + nome, Origem);
}

} // namespace

// ---------------------------------------------------------------- Registros

void Registros::proximo()
{
    if (eof())
        throw ErroSemRegistroAtual();
    ++m_atual;
}

void Registros::anterior()
{
    if (bof())
        throw ErroSemRegistroAtual();
    --m_atual;
}

QString Registros::nomeColuna(int posicao) const
{
    if (posicao < 0 || posicao >= m_nomes.size())
        throw campoInexistente(QString::number(posicao));
    return m_nomes.at(posicao);
}

bool Registros::temCampo(const QString &nome) const
{
    for (const QString &n : m_nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Registros::colunaNumerica(int posicao) const { return m_numericas.value(posicao); }

int Registros::indiceDe(const QString &campo) const
{
    for (int i = 0; i < m_nomes.size(); ++i)
        if (m_nomes.at(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    throw campoInexistente(campo);
}

const QVariant &Registros::celula(int coluna) const
{
    if (coluna < 0 || coluna >= m_colunas)
        throw campoInexistente(QString::number(coluna));
    if (m_atual < 0 || eof())
        throw ErroSemRegistroAtual();
    return m_valores[m_atual * m_colunas + coluna];
}

QVariant Registros::valor(const QString &campo) const { return celula(indiceDe(campo)); }
QVariant Registros::valor(int posicao) const { return celula(posicao); }

namespace {
QString comoTexto(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("");
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}
double comoNumero(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double: return v.toDouble();
    case QMetaType::QString: {
        // Digit text (a code, "47") reads as its number, written the engine's way ("15.5").
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    default: return 0;
    }
}
qint64 comoInteiro(const QVariant &v)
{
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    return qint64(comoNumero(v));
}
} // namespace

QString Registros::texto(const QString &campo) const { return comoTexto(valor(campo)); }
QString Registros::texto(int posicao) const { return comoTexto(valor(posicao)); }
double Registros::numero(const QString &campo) const { return comoNumero(valor(campo)); }
double Registros::numero(int posicao) const { return comoNumero(valor(posicao)); }
qint64 Registros::inteiro(const QString &campo) const { return comoInteiro(valor(campo)); }
qint64 Registros::inteiro(int posicao) const { return comoInteiro(valor(posicao)); }

// ---------------------------------------------------------------- LinhaConsulta

int LinhaConsulta::colunas() const { return sqlite3_column_count(m_comando); }

QString LinhaConsulta::nomeColuna(int posicao) const
{
    if (posicao < 0 || posicao >= colunas())
        throw campoInexistente(QString::number(posicao));
    return QString::fromUtf8(sqlite3_column_name(m_comando, posicao));
}

QVariant LinhaConsulta::valor(int posicao) const
{
    if (posicao < 0 || posicao >= colunas())
        throw campoInexistente(QString::number(posicao));
    return valorDaColuna(m_comando, posicao);
}

// Text and number columns are read straight from the engine, without a QVariant between:
// an export reads every value of the data file this way.
QString LinhaConsulta::texto(int posicao) const
{
    if (posicao >= 0 && posicao < colunas()) {
        switch (sqlite3_column_type(m_comando, posicao)) {
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_comando, posicao)),
                                     sqlite3_column_bytes(m_comando, posicao));
        case SQLITE_NULL: return QStringLiteral("");
        default: break;
        }
    }
    return comoTexto(valor(posicao));
}
double LinhaConsulta::numero(int posicao) const
{
    if (posicao >= 0 && posicao < colunas()) {
        switch (sqlite3_column_type(m_comando, posicao)) {
        case SQLITE_FLOAT: return sqlite3_column_double(m_comando, posicao);
        case SQLITE_INTEGER: return double(sqlite3_column_int64(m_comando, posicao));
        case SQLITE_NULL: return 0;
        default: break;
        }
    }
    return comoNumero(valor(posicao));
}
qint64 LinhaConsulta::inteiro(int posicao) const { return comoInteiro(valor(posicao)); }

// ---------------------------------------------------------------- EscopoBanco

EscopoBanco::EscopoBanco() : EscopoBanco(CaminhoBanco()) {}

namespace {
// The connections of one thread and the rules of their lives: which one a scope borrows, which
// stays after its last scope, and when it goes.
class ConexoesDaThread {
public:
    Conexao *empresta(const QString &caminho, ModoBanco acesso);
    void devolve(Conexao *c);
    // Closes those of one file (or of all) that no scope holds; one held closes when its last
    // scope ends. False when one was held.
    bool fecha(const QString &chave);
    template <class Condicao> int conta(const QString &chave, Condicao condicao) const
    {
        int n = 0;
        for (const auto &c : m_lista)
            if ((chave.isEmpty() || c->chave == chave) && condicao(*c))
                ++n;
        return n;
    }
    bool vazia() const { return m_lista.empty(); }
    // Whether one holds a transaction, or a statement stepped and not yet reset.
    bool algumaOcupada() const;

private:
    void remove(Conexao *c);
    void vigiaEspera();

    std::vector<std::unique_ptr<Conexao>> m_lista;
    Conexao *m_mantida = nullptr;
    QPointer<QAbstractEventDispatcher> m_despachante;
};

ConexoesDaThread &daThread()
{
    thread_local ConexoesDaThread conexoes;
    return conexoes;
}

Conexao *ConexoesDaThread::empresta(const QString &caminho, ModoBanco acesso)
{
    const bool leitura = acesso == ModoBanco::Leitura;
    const QString chave = chaveDe(caminho);
    for (const auto &c : m_lista) {
        if (c->chave != chave || c->somenteLeitura != leitura)
            continue;
        if (c->escopos == 0 && !c->serveAinda()) {
            remove(c.get());
            break;
        }
        ++c->escopos;
        return c.get();
    }
    auto nova = abre(caminho, chave, acesso);
    nova->escopos = 1;
    Conexao *c = nova.get();
    // The data file's connection stays after its scope; one other kept before (the data file
    // of another folder or of another name) goes, now or when its last scope ends.
    if (!leitura && chave == chaveDe(CaminhoBanco())) {
        if (m_mantida) {
            m_mantida->mantida = false;
            if (m_mantida->escopos == 0)
                remove(m_mantida);
        }
        c->mantida = true;
        m_mantida = c;
    }
    m_lista.push_back(std::move(nova));
    return c;
}

void ConexoesDaThread::devolve(Conexao *c)
{
    if (--c->escopos > 0)
        return;
    if (c->mantida && c->emRepouso()) {
        vigiaEspera();
        return;
    }
    remove(c);
}

bool ConexoesDaThread::fecha(const QString &chave)
{
    bool todas = true;
    for (auto it = m_lista.begin(); it != m_lista.end();) {
        Conexao &c = **it;
        if (!chave.isEmpty() && c.chave != chave) {
            ++it;
        } else if (c.escopos > 0) {
            c.mantida = false;
            todas = false;
            ++it;
        } else {
            if (m_mantida == &c)
                m_mantida = nullptr;
            it = m_lista.erase(it);
        }
    }
    return todas;
}

void ConexoesDaThread::remove(Conexao *c)
{
    if (m_mantida == c)
        m_mantida = nullptr;
    for (auto it = m_lista.begin(); it != m_lista.end(); ++it) {
        if (it->get() == c) {
            m_lista.erase(it);
            return;
        }
    }
}

bool ConexoesDaThread::algumaOcupada() const
{
    for (const auto &c : m_lista) {
        if (c->transacoes > 0 || !sqlite3_get_autocommit(c->db))
            return true;
        for (sqlite3_stmt *s = sqlite3_next_stmt(c->db, nullptr); s; s = sqlite3_next_stmt(c->db, s))
            if (sqlite3_stmt_busy(s))
                return true;
    }
    return false;
}

// The kept connection goes when the thread's event loop is about to wait (for the user, as a
// rule): nothing of the file, not even its cached pages, outlives the command that read it.
// One still held (a loop run from inside a scope) goes at the first wait after its last scope.
// A thread that never waits in an event loop (a batch of its own) keeps it as before: until
// another file stands at its path or whatever replaces the file closes it.
void ConexoesDaThread::vigiaEspera()
{
    QAbstractEventDispatcher *despachante = QAbstractEventDispatcher::instance();
    if (!despachante || despachante == m_despachante)
        return;
    m_despachante = despachante;
    QObject::connect(
        despachante, &QAbstractEventDispatcher::aboutToBlock, despachante,
        [] {
            ConexoesDaThread &conexoes = daThread();
            if (conexoes.m_mantida && conexoes.m_mantida->escopos == 0)
                conexoes.remove(conexoes.m_mantida);
        },
        Qt::DirectConnection);
}
} // namespace

bool ChamadaDeDadosEmCurso() { return g_chamadasEmCurso > 0 || g_travasEmCurso > 0 || daThread().algumaOcupada(); }

TravaEmCurso::TravaEmCurso() { ++g_travasEmCurso; }

TravaEmCurso::~TravaEmCurso() { --g_travasEmCurso; }

EscopoBanco::EscopoBanco(const QString &caminho, ModoBanco acesso) : m_conexao(daThread().empresta(caminho, acesso)) {}

EscopoBanco::~EscopoBanco() { daThread().devolve(m_conexao); }

Registros EscopoBanco::consulta(const QString &sql, ValoresComando valores) const
{
    Comando cmd(*m_conexao, sql);
    cmd.liga(valores);
    sqlite3_stmt *stmt = cmd.stmt();
    Registros rs;
    const int n = sqlite3_column_count(stmt);
    rs.m_colunas = n;
    rs.m_nomes.reserve(n);
    for (int i = 0; i < n; ++i) {
        rs.m_nomes.append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
        rs.m_numericas.append(tipoReal(sqlite3_column_decltype(stmt, i)));
    }
    while (cmd.passo())
        for (int i = 0; i < n; ++i)
            rs.m_valores.append(valorDaColuna(stmt, i));
    return rs;
}

void EscopoBanco::percorre(const QString &sql, ValoresComando valores,
                           const std::function<void(const LinhaConsulta &)> &porLinha) const
{
    Comando cmd(*m_conexao, sql);
    cmd.liga(valores);
    const LinhaConsulta linha(cmd.stmt());
    while (cmd.passo())
        porLinha(linha);
}

qint64 EscopoBanco::executa(const QString &sql, ValoresComando valores) const
{
    Comando cmd(*m_conexao, sql);
    cmd.liga(valores);
    while (cmd.passo()) {
    }
    return sqlite3_changes64(m_conexao->db);
}

bool EscopoBanco::ha(const QString &tabela, const QString &condicao, ValoresComando valores) const
{
    Comando cmd(*m_conexao,
                QStringLiteral("SELECT 1 FROM ") + tabela + QStringLiteral(" WHERE ") + condicao + QStringLiteral(" LIMIT 1"));
    cmd.liga(valores);
    return cmd.passo();
}

QString EscopoBanco::caminho() const { return m_conexao->chave; }

namespace {
QString chaveOuTodas(const QString &caminho) { return caminho.isEmpty() ? QString() : chaveDe(caminho); }
} // namespace

int EscopoBanco::conexoesAbertas(const QString &caminho)
{
    return daThread().conta(chaveOuTodas(caminho), [](const Conexao &) { return true; });
}

int EscopoBanco::conexoesEmUso(const QString &caminho)
{
    return daThread().conta(chaveOuTodas(caminho), [](const Conexao &c) { return c.escopos > 0; });
}

bool EscopoBanco::fechaConexoes(const QString &caminho)
{
    // Asked often by whatever replaces a file: one with no connection pays no path.
    if (daThread().vazia())
        return true;
    return daThread().fecha(chaveOuTodas(caminho));
}

// ---------------------------------------------------------------- TransacaoBanco

TransacaoBanco::TransacaoBanco(const EscopoBanco &banco) : m_banco(banco)
{
    Conexao &c = *banco.m_conexao;
    // The outermost one takes the write lock as it begins, under the busy wait: a deferred one
    // that read first would be refused at once when it came to write beside another program's
    // commit (the engine will not wait there). Inner ones are savepoints within it.
    m_externa = c.transacoes == 0 && sqlite3_get_autocommit(c.db);
    if (m_externa) {
        banco.executa(c.somenteLeitura ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        c.escreveu = false;
    }
    else {
        m_nome = QStringLiteral("pelmora_t%1").arg(c.transacoes + 1);
        banco.executa(QStringLiteral("SAVEPOINT ") + m_nome);
    }
    ++c.transacoes;
}

TransacaoBanco::~TransacaoBanco()
{
    if (!m_aberta)
        return;
    Conexao &c = *m_banco.m_conexao;
    --c.transacoes;
    sqlite3 *db = c.db;
    if (m_externa) {
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        c.perdida.reset();
        return;
    }
    const QByteArray nome = m_nome.toLatin1();
    if (!c.perdida) {
        const bool desfeita =
            sqlite3_exec(db, ("ROLLBACK TO " + nome).constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, ("RELEASE " + nome).constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        // A savepoint that cannot be undone must not let the work around it commit.
        if (!desfeita)
            c.perdida = erroDoMotor(db, sqlite3_errcode(db));
    }
    if (c.perdida && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (c.transacoes == 0)
        c.perdida.reset();
}

void TransacaoBanco::confirma()
{
    if (!m_aberta)
        return;
    if (m_banco.m_conexao->perdida)
        throw *m_banco.m_conexao->perdida;
    const bool leu = m_externa && !m_banco.m_conexao->escreveu;
    m_banco.executa(leu ? QStringLiteral("ROLLBACK") : m_externa ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_nome);
    m_aberta = false;
    --m_banco.m_conexao->transacoes;
}

bool TransacaoBanco::perdida() const { return m_banco.m_conexao->perdida.has_value(); }

// ---------------------------------------------------------------- keyed edits

namespace {
// The table's own spelling of a name given in any case; names never come from user text,
// but they are checked against the schema all the same before they enter a statement.
QString nomeDaTabela(const EscopoBanco &banco, const QString &tabela)
{
    Registros rs = banco.consulta(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"), {tabela});
    if (rs.eof())
        throw Erro(NumeroErro::ErroBancoDados, QStringLiteral("no such table: ") + tabela, Origem);
    return rs.texto(0);
}

QString aspas(const QString &nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }

// The same columns under the table's own spelling; 3265 for a name the table lacks.
CamposValores nomesDaTabela(const EscopoBanco &banco, const QString &tabela, const CamposValores &campos)
{
    const Registros colunas = banco.consulta(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabela});
    CamposValores r;
    r.reserve(campos.size());
    for (const CampoValor &k : campos) {
        Registros c = colunas;
        for (; !c.eof(); c.proximo())
            if (c.texto(0).compare(k.campo, Qt::CaseInsensitive) == 0)
                break;
        if (c.eof())
            throw campoInexistente(k.campo);
        r.push_back({c.texto(0), k.valor});
    }
    return r;
}

// "a = ?<sep>b = ?", the values appended in the same order.
QString atribuicoes(const CamposValores &campos, const QString &separador, QVariantList &valores)
{
    QStringList partes;
    for (const CampoValor &c : campos) {
        partes << aspas(c.campo) + QStringLiteral(" = ?");
        valores.append(c.valor);
    }
    return partes.join(separador);
}

const QString SeparadorChave = QStringLiteral(" AND ");
} // namespace

EdicaoRegistro::EdicaoRegistro(const EscopoBanco &banco, const QString &tabela, const CamposValores &chave)
    : m_banco(banco), m_tabela(nomeDaTabela(banco, tabela)), m_chave(nomesDaTabela(banco, m_tabela, chave))
{
    QVariantList valores;
    const QString sql = QStringLiteral("SELECT * FROM ") + aspas(m_tabela) + QStringLiteral(" WHERE ") +
                        atribuicoes(m_chave, SeparadorChave, valores);
    m_linha = banco.consulta(sql, valores);
    m_semRegistro = m_linha.eof();
}

QVariant EdicaoRegistro::valor(const QString &campo) const
{
    for (const CampoValor &a : m_alterados)
        if (a.campo.compare(campo, Qt::CaseInsensitive) == 0)
            return a.valor;
    return m_linha.valor(campo);
}

void EdicaoRegistro::define(const QString &campo, const QVariant &valor)
{
    if (m_semRegistro)
        throw ErroSemRegistroAtual();
    // The row read holds every column: its name list is the table's.
    const QString nome = m_linha.nomeColuna(m_linha.indiceDe(campo));
    for (CampoValor &a : m_alterados) {
        if (a.campo == nome) {
            a.valor = valor;
            return;
        }
    }
    m_alterados.push_back({nome, valor});
}

void EdicaoRegistro::grava()
{
    if (m_semRegistro)
        throw ErroSemRegistroAtual();
    if (m_alterados.empty())
        return;
    QVariantList valores;
    QString sql = QStringLiteral("UPDATE ") + aspas(m_tabela) + QStringLiteral(" SET ") +
                  atribuicoes(m_alterados, QStringLiteral(", "), valores);
    sql += QStringLiteral(" WHERE ") + atribuicoes(m_chave, SeparadorChave, valores);
    // Another program may have deleted the row since it was read: a write that changed nothing
    // did not store what it was given.
    if (m_banco.executa(sql, valores) == 0)
        throw ErroSemRegistroAtual();
    // A changed key column moves the row: later writes follow it.
    for (CampoValor &k : m_chave)
        for (const CampoValor &a : m_alterados)
            if (a.campo == k.campo)
                k.valor = a.valor;
}

void IncluiRegistro(const EscopoBanco &banco, const QString &tabela, const CamposValores &campos)
{
    const QString nome = nomeDaTabela(banco, tabela);
    QStringList nomes;
    QStringList marcadores;
    QVariantList valores;
    for (const CampoValor &c : nomesDaTabela(banco, nome, campos)) {
        nomes << aspas(c.campo);
        marcadores << QStringLiteral("?");
        valores << c.valor;
    }
    const QString sql =
        nomes.isEmpty()
            ? QStringLiteral("INSERT INTO ") + aspas(nome) + QStringLiteral(" DEFAULT VALUES")
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(aspas(nome), nomes.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", ")));
    banco.executa(sql, valores);
}

qint64 ExcluiRegistro(const EscopoBanco &banco, const QString &tabela, const CamposValores &chave)
{
    const QString nome = nomeDaTabela(banco, tabela);
    QVariantList valores;
    const QString sql = QStringLiteral("DELETE FROM ") + aspas(nome) + QStringLiteral(" WHERE ") +
                        atribuicoes(nomesDaTabela(banco, nome, chave), SeparadorChave, valores);
    return banco.executa(sql, valores);
}

Erro ErroSemRegistroAtual()
{
    return Erro(NumeroErro::SemRegistroAtual, QStringLiteral("Nenhum registro atual."), Origem);
}

QString DescricaoErroMotor(const QString &texto)
{
    // The data file's engine words these in English; what the user typed is what they refuse.
    static const QRegularExpression tipo(QStringLiteral("cannot store \\w+ value in (\\w+) column \\w+\\.(\\w+)"));
    static const QRegularExpression unico(QStringLiteral("(?:UNIQUE|PRIMARY KEY) constraint failed: ([\\w.,\\s]+)"));
    static const QRegularExpression nulo(QStringLiteral("NOT NULL constraint failed: \\w+\\.(\\w+)"));
    static const QRegularExpression semTabela(QStringLiteral("^no such table: (\\S+)"));
    static const QRegularExpression semColuna(QStringLiteral("^no such column: (\\S+)"));
    QRegularExpressionMatch m = tipo.match(texto);
    if (m.hasMatch()) {
        const bool numero = m.captured(1) == QLatin1String("REAL") || m.captured(1) == QLatin1String("INTEGER");
        return QStringLiteral("O valor informado não é válido para o campo ") + m.captured(2) +
               (numero ? QStringLiteral(": informe um número.") : QStringLiteral("."));
    }
    m = unico.match(texto);
    if (m.hasMatch())
        return QStringLiteral("Já existe um registro com esta chave (") + m.captured(1).trimmed() +
               QStringLiteral(").");
    m = nulo.match(texto);
    if (m.hasMatch())
        return QStringLiteral("O campo ") + m.captured(1) + QStringLiteral(" deve ser preenchido.");
    m = semTabela.match(texto);
    if (m.hasMatch())
        return QStringLiteral("A tabela ") + m.captured(1) + QStringLiteral(" não existe no banco de dados.");
    m = semColuna.match(texto);
    if (m.hasMatch())
        return QStringLiteral("O campo ") + m.captured(1) + QStringLiteral(" não existe no banco de dados.");

    static const struct {
        const char *motor;
        const char16_t *usuario;
    } conhecidos[] = {
        {"database or disk is full", u"Disco cheio: não há espaço para gravar o banco de dados."},
        {"attempt to write a readonly database", u"Permissão negada: o banco de dados não pode ser gravado."},
        {"unable to open database file", u"Não foi possível abrir o arquivo do banco de dados."},
        {"database disk image is malformed", u"O arquivo do banco de dados está danificado."},
        {"file is not a database", u"O arquivo não é um banco de dados."},
        {"database is locked", u"O banco de dados está em uso por outro programa."},
        {"disk I/O error", u"Erro de leitura ou gravação no disco."},
        {"interrupted", u"A operação no banco de dados foi interrompida por exceder o tempo limite."},
        {"out of memory", u"Memória insuficiente."},
        {"access permission denied", u"Permissão negada: o banco de dados não pode ser gravado."},
        {"read-only file system", u"Disco somente para leitura: o banco de dados não pode ser gravado."},
        {"authorization denied", u"Permissão negada."},
        {"not authorized", u"Permissão negada."},
    };
    for (const auto &c : conhecidos)
        if (texto.startsWith(QLatin1String(c.motor)))
            return QString::fromUtf16(c.usuario);
    return texto;
}
