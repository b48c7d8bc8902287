#pragma once
// Access to the data file. An operation opens it through an EscopoBanco, runs bound
// statements and lets the scope go before it returns; scopes opened while another is
// alive in the same thread share its one connection. The data file's connection stays open
// between the scopes of a command (one per thread) and goes when the thread's event loop
// waits: nothing is held between two of the user's actions. Whatever replaces the file closes
// it first (SubstituiArquivo does), and a scope never borrows it once another file stands
// under its name; it is copied by CopiaArquivoDeDados alone. Every failure is thrown as Erro
// with the engine's text as the description.
//
//     EscopoBanco banco;                                   // opens CaminhoBanco(), never creates it
//     Registros rs = banco.consulta("SELECT * FROM Declar WHERE Co_Inscricao = ?", {inscricao});
//     for (; !rs.eof(); rs.proximo())
//         total += rs.numero("va_camp1");                  // names without regard to case
//     TransacaoBanco t(banco);                             // rolled back unless confirmed
//     banco.executa("DELETE FROM DeclCamp WHERE Co_Inscricao = ?", {inscricao});
//     t.confirma();
//
// Values always travel as bound parameters ("?"); table and column names only ever come
// from constants in the code. Names and lists ordered by name use "COLLATE PTBR".

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

// Error numbers of the data layer besides those of NumeroErro (Erro.h).
namespace NumeroErroBanco {
constexpr int32_t ChaveDuplicada = 3022;       // a key or unique value already present
constexpr int32_t ArquivoNaoEncontrado = 3024; // the data file does not exist
constexpr int32_t ArquivoInacessivel = 3051;   // the data file exists but cannot be opened
constexpr int32_t ArquivoEmUso = 3045;         // another program holds a write on the file
}

// How long a handle of the engine waits for another program's lock on a file before it refuses.
constexpr int EsperaArquivoOcupadoMs = 5000;

struct sqlite3;
// The program's wait on a file another program holds, for every handle of the engine it opens:
// up to EsperaArquivoOcupadoMs, told to the aviso while it lasts.
void EsperaArquivoOcupado(sqlite3 *db);
// One step of that wait, for a lock taken through the file's own locks rather than a handle's
// statement: sleeps and answers true while the wait goes on, as the handle's wait would; false
// once it is over, the refusal counted.
bool EsperaArquivoOcupadoPasso(int vezes);
// Told when a wait on a busy file begins (true) and when it ends (false). Core shows nothing: the
// forms layer sets it to show the hourglass.
using AvisoEsperaArquivo = void (*)(bool esperando);
// A handle of the engine of one's own let go: a wait it made is over, the lock had come.
void FimDaEsperaArquivo();
void DefineAvisoEsperaArquivo(AvisoEsperaArquivo aviso);
AvisoEsperaArquivo AvisoEsperaArquivoAtual();
// Waits refused so far in this thread: a caller compares before and after its work to tell
// whether another program's lock refused any of it.
int RecusasArquivoOcupado();
// Whether this thread holds anything of a file: a statement running or not yet reset (its rows
// being handed over included), a wait on a busy file, a transaction open on any of its
// connections, or a lock held through a handle of its own (TravaEmCurso). Nothing may run the
// event loop then, nor wait for the user: what the loop dispatched would run inside the write, and
// every other program would wait on the user's answer.
bool ChamadaDeDadosEmCurso();

// Lives while a handle of this thread outside the data layer's scopes holds a lock on a file
// (the write lock kept until a file is put in its place): a data call in progress.
class TravaEmCurso {
public:
    TravaEmCurso();
    ~TravaEmCurso();
    TravaEmCurso(const TravaEmCurso &) = delete;
    TravaEmCurso &operator=(const TravaEmCurso &) = delete;
};

// A lookup whose answer cannot change what happens: while it lives, a busy file refuses at once.
class SemEsperaArquivoOcupado {
public:
    SemEsperaArquivoOcupado();
    ~SemEsperaArquivoOcupado();
    SemEsperaArquivoOcupado(const SemEsperaArquivoOcupado &) = delete;
    SemEsperaArquivoOcupado &operator=(const SemEsperaArquivoOcupado &) = delete;
};

// One action of the user (a field left, a window closed, a tool of several steps): once a wait in
// it was refused, every other statement of it that finds the file busy is refused at once, so the
// user waits once; a step that tells its own failure is the last one it runs (recusou), so the
// user is told once.
class EsperaUnicaNaAcao {
public:
    EsperaUnicaNaAcao();
    ~EsperaUnicaNaAcao();
    EsperaUnicaNaAcao(const EsperaUnicaNaAcao &) = delete;
    EsperaUnicaNaAcao &operator=(const EsperaUnicaNaAcao &) = delete;
    // Whether a wait in it was refused so far.
    bool recusou() const;

private:
    int m_recusas;
};

// Name of the collation that orders text as a Portuguese reader does.
inline const QString ColacaoPtBr = QStringLiteral("PTBR");

class Erro;
struct Conexao;
struct sqlite3_stmt;

// All rows of a query, read when it ran (a snapshot): writing while looping over them is safe.
class Registros {
public:
    Registros() = default;

    bool eof() const { return m_atual >= quantidade(); }          // past the last row (or no rows)
    bool bof() const { return m_atual < 0 || quantidade() == 0; } // before the first row (or no rows)
    int quantidade() const { return m_colunas ? int(m_valores.size() / m_colunas) : 0; } // rows read
    void proximo();                                // next row; 3021 when already past the end
    void anterior();                               // previous row; 3021 when already before the first
    void primeiro() { m_atual = 0; }               // back to the first row
    int colunas() const { return int(m_colunas); } // number of columns
    QString nomeColuna(int posicao) const;         // column name as the query gave it; 3265 when out of range
    bool temCampo(const QString &nome) const;      // whether the query has this column (any case)
    bool colunaNumerica(int posicao) const;        // whether the column is declared a real number

    QVariant valor(const QString &campo) const; // current row's value; 3265 unknown name, 3021 no current row
    QVariant valor(int posicao) const;          // the same by position from 0
    QString texto(const QString &campo) const;  // value as text, "" for null
    QString texto(int posicao) const;
    double numero(const QString &campo) const; // value as a number; 0 for null or a text that is none
    double numero(int posicao) const;
    qint64 inteiro(const QString &campo) const; // value as a whole number (cut); 0 as for numero
    qint64 inteiro(int posicao) const;

private:
    friend class EscopoBanco;
    friend class EdicaoRegistro;
    int indiceDe(const QString &campo) const;
    const QVariant &celula(int coluna) const;

    QStringList m_nomes;
    QList<bool> m_numericas;
    // Rows one after another; a QList grows by moving its bytes, not value by value.
    QList<QVariant> m_valores;
    qsizetype m_colunas = 0;
    int m_atual = 0;
};

// The row a statement stands on while EscopoBanco::percorre steps through it; valid only
// inside the call it is given to. Values read as Registros reads them.
class LinhaConsulta {
public:
    int colunas() const;
    QString nomeColuna(int posicao) const; // as the query gave it; 3265 when out of range
    QVariant valor(int posicao) const;     // 3265 when out of range
    QString texto(int posicao) const;      // "" for null
    double numero(int posicao) const;      // 0 for null or a text that is none
    qint64 inteiro(int posicao) const;     // cut; 0 as for numero

private:
    friend class EscopoBanco;
    explicit LinhaConsulta(sqlite3_stmt *comando) : m_comando(comando) {}
    sqlite3_stmt *m_comando;
};

// The values of a statement's "?", in order: a braced list written at the call, or a list
// built beforehand. Only a view: a braced list lives as long as the call it is written in,
// so a row written in a loop costs no list of its own.
class ValoresComando {
public:
    ValoresComando() = default;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winit-list-lifetime" // a parameter: the list outlives the call
#endif
    ValoresComando(std::initializer_list<QVariant> valores)
        : m_inicio(valores.begin()), m_quantidade(qsizetype(valores.size()))
    {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    ValoresComando(const QVariantList &valores) : m_inicio(valores.constData()), m_quantidade(valores.size()) {}
    // A list inside braces would travel as one value holding the whole list.
    ValoresComando(std::initializer_list<QVariantList>) = delete;

    const QVariant *begin() const { return m_inicio; }
    const QVariant *end() const { return m_inicio + m_quantidade; }
    qsizetype size() const { return m_quantidade; }
    const QVariant &operator[](qsizetype i) const { return m_inicio[i]; }

private:
    const QVariant *m_inicio = nullptr;
    qsizetype m_quantidade = 0;
};

// How a scope reaches its file: read-write, or read only (a file chosen by the user to be
// checked before it is taken in).
enum class ModoBanco { Gravacao, Leitura };

// Scoped handle on the data file. Not copyable; lives on the stack of one operation.
class EscopoBanco {
public:
    EscopoBanco();                               // opens CaminhoBanco()
    explicit EscopoBanco(const QString &caminho, // opens this file (never created)
                         ModoBanco acesso = ModoBanco::Gravacao);
    ~EscopoBanco();
    EscopoBanco(const EscopoBanco &) = delete;
    EscopoBanco &operator=(const EscopoBanco &) = delete;

    Registros consulta(const QString &sql, ValoresComando valores = {}) const; // all rows of one statement
    qint64 executa(const QString &sql, ValoresComando valores = {}) const; // runs one statement, returns rows changed
    // Whether a row of the table meets the condition, compared as the engine compares it in a
    // statement with that condition. A change is looked for first: a statement that changes
    // nothing still takes the file's write lock, and waits for every program reading the file.
    bool ha(const QString &tabela, const QString &condicao, ValoresComando valores = {}) const;
    // Each row of one statement handed over as it is read, none kept: for large reads that
    // build their own structures. The data file must not be written from inside the call.
    void percorre(const QString &sql, ValoresComando valores,
                  const std::function<void(const LinhaConsulta &)> &porLinha) const;
    QString caminho() const; // the file this scope works on

    // Connections of this thread open now (on one file, or on any), the data file's kept one included.
    static int conexoesAbertas(const QString &caminho = QString());
    // Those a live scope holds.
    static int conexoesEmUso(const QString &caminho = QString());
    // Closes this thread's connections (on one file, or all) that no scope holds; one that a
    // scope holds closes when its last scope ends. False when one was held.
    static bool fechaConexoes(const QString &caminho = QString());

private:
    friend class TransacaoBanco;
    Conexao *m_conexao = nullptr;
};

// Transaction over the scope's connection, nestable; rolled back on destruction unless confirmed.
class TransacaoBanco {
public:
    explicit TransacaoBanco(const EscopoBanco &banco); // begins, taking the write lock (a savepoint within another)
    ~TransacaoBanco();                                 // rolls back when not confirmed
    TransacaoBanco(const TransacaoBanco &) = delete;
    TransacaoBanco &operator=(const TransacaoBanco &) = delete;
    void confirma(); // commits (releases the savepoint); throws Erro
    // The engine dropped the whole transaction (a full disk): nothing of it will commit and
    // every statement is refused until the outermost transaction ends.
    bool perdida() const;

private:
    const EscopoBanco &m_banco;
    QString m_nome;          // the savepoint's, for one inside another
    bool m_externa = false;  // began the transaction itself
    bool m_aberta = true;
};

// One column and its value, for keyed edits.
struct CampoValor {
    QString campo;
    QVariant valor;
};

using CamposValores = std::vector<CampoValor>;

// Edit of the one row that a full key finds (in place of a Seek on the primary key and Edit).
// The names are checked against the table's own before they enter a statement.
class EdicaoRegistro {
public:
    EdicaoRegistro(const EscopoBanco &banco, const QString &tabela, std::initializer_list<CampoValor> chave)
        : EdicaoRegistro(banco, tabela, CamposValores(chave))
    {}
    EdicaoRegistro(const EscopoBanco &banco, const QString &tabela, const CamposValores &chave);
    bool semRegistro() const { return m_semRegistro; } // no row has this key
    QVariant valor(const QString &campo) const;        // value as read (or as defined); 3265 unknown, 3021 no row
    void define(const QString &campo, const QVariant &valor); // new value; 3265 unknown column, 3021 no row
    void grava();                                             // writes the defined values; 3021 when there is no row

private:
    const EscopoBanco &m_banco;
    QString m_tabela;
    CamposValores m_chave;
    CamposValores m_alterados;
    Registros m_linha;
    bool m_semRegistro = true;
};

// Adds one row holding the given columns (the others take their defaults).
void IncluiRegistro(const EscopoBanco &banco, const QString &tabela, const CamposValores &campos);
// Removes the row the full key finds; answers the rows removed (0 when none had the key).
qint64 ExcluiRegistro(const EscopoBanco &banco, const QString &tabela, const CamposValores &chave);

// The error of a row looked for that is not there (3021), as a read past the rows raises it.
Erro ErroSemRegistroAtual();

// The error the engine's code means on a handle of the program's own, numbered as the data layer
// numbers it.
Erro ErroDoMotor(sqlite3 *db, int rc);

// The engine's text for a refused value, in words the user reads ("cannot store TEXT value in
// REAL column T.C" and the constraint failures); any other text comes back unchanged.
QString DescricaoErroMotor(const QString &texto);
