#pragma once
// Checks of a file offered as a data file (a safety copy to restore, the file chosen at
// start-up, the data file found in place). They run on the file itself through a read-only
// handle whose every statement is bound in time, so a damaged or crafted file can neither
// be taken in nor hang the program; nothing else reads the file before they pass.
// Also what the engine's journal beside a data file means, and the one routine that copies a
// data file: its bytes without a hot journal or its -wal are a broken file.

#include "Banco.h"
#include "BancoArquivos.h"

#include <QString>

#include "Erro.h"

#include <chrono>
#include <optional>

struct sqlite3;

enum class DefeitoArquivo {
    Nenhum,
    Ilegivel,      // cannot be read or opened
    Vazio,         // zero bytes
    NaoEhBanco,    // not a database of the kind the program writes
    ModoWal,       // kept in write-ahead mode: not one self-contained file
    ComCodigo,     // holds views or triggers, which run code when read
    Danificado,    // the engine's full check finds damage
    TempoEsgotado, // the check ran past its time limit
    OutroLayout,   // tables, columns, keys or indexes other than the program's own
    Interrompida,  // a journal beside it holds a write that was cut short and must be undone first
    EmUso,         // another program holds it in the middle of a write
    SemJornal,     // something other than a file stands under the name of one of its journals
};

struct ConferenciaArquivo {
    DefeitoArquivo defeito = DefeitoArquivo::Nenhum;
    QString motivo;         // in words for the user; empty when there is no defect
    bool pelaMarca = false; // passed on the mark of the last clean close, without the full check
    explicit operator bool() const { return defeito != DefeitoArquivo::Nenhum; }
};

// The file's structure: readable, a database, not in write-ahead mode, no views or triggers,
// and the engine's full integrity check clean.
ConferenciaArquivo ConfereEstruturaDoArquivo(const QString &caminho);
// The data file in place at start-up: the structure's check, unless the mark of the program's
// last clean close proves the file byte for byte the one that passed it then.
ConferenciaArquivo ConfereArquivoNoLugar(const QString &caminho);
// At the program's clean close (no connection open, the single-instance lock held): the
// structure's full check and, when it passes, the mark beside the file; false when no mark was
// left. Never throws: without a mark the next start checks the file whole.
bool MarcaArquivoConferido(const QString &caminho);
// Where the mark of this data file lies.
QString CaminhoMarcaConferencia(const QString &caminho);

// The whole layout (tables, column types, NOT NULL, defaults, keys, indexes, STRICT) against
// the program's own; run it after the structure passed.
ConferenciaArquivo ConfereLayoutDoArquivo(const QString &caminho);

// Undoes the write a killed process left in the journal beside the file (the engine rolls a
// hot journal back on a read-write open); nothing happens when there is none. Only for a
// private copy of a file offered from outside; what cannot be undone is left for the structure
// check to name.
void DesfazGravacaoInterrompida(const QString &caminho);

// Brings a file of the program's own to one self-contained file that no one is writing: the
// write a killed process left in its journal is undone, the committed rows a -wal holds are
// written into the file, which goes back to the program's journal mode, and no other program
// holds a write on it (waited for as long as the data layer waits). Throws Erro: the file in
// use, a write that cannot be undone, a journal's name taken by something else.
void AssentaArquivoDeDados(const QString &caminho);

// The refusal of a file that another program is writing: nothing was changed.
Erro ErroArquivoEmUso(const QString &caminho);

// The engine's write lock on an existing file of the program's own, held while the object lives:
// no other program is in the middle of a write to it, nor can begin one, so the file may be
// replaced without losing anyone's commit. Taken under the busy wait, once the file was brought
// to one self-contained file (AssentaArquivoDeDados); a file the engine cannot read as a database,
// or may only read, is locked through the engine's own file locks all the same. Throws Erro: the
// file in use past the wait, a write that cannot be undone, a file that cannot be opened.
class TravaGravacao {
public:
    explicit TravaGravacao(const QString &caminho);
    ~TravaGravacao();
    TravaGravacao(const TravaGravacao &) = delete;
    TravaGravacao &operator=(const TravaGravacao &) = delete;
    const QString &caminho() const { return m_caminho; }
    // Removes what the engine left beside the file and no one uses under the lock (a journal with
    // nothing to undo, the log's index); true when something of the engine's lay beside the file
    // when the lock was asked for, so the folder holds a change to sync. Throws Erro.
    bool retiraJornais();

private:
    QString m_caminho;
    sqlite3 *m_db = nullptr;
    bool m_havia = false;
    std::optional<Erro> m_recusaDoMotor; // why the engine could not read it, when it could not
    TravaEmCurso m_emCurso;
};

// What lies beside a file under the name of the engine's journal.
enum class Jornal {
    Nenhum,      // no journal
    Frio,        // nothing to undo: cut before its header was sealed (first byte zero), or empty
    PorDesfazer, // a write the engine undoes at the next open: its header sealed
    Ilegivel,    // cannot be read: the engine takes it for one to undo, and refuses the file
};
struct EstadoJornal {
    Jornal jornal = Jornal::Nenhum;
    int codigoSistema = 0; // errno of the failed read when Ilegivel
};
EstadoJornal JornalDe(const QString &caminho);

// Whether the journal beside the file holds a write the engine would undo, or one it cannot
// read, which the engine takes for such a write.
bool JornalPorDesfazer(const QString &caminho);

// The refusal of a file whose journal holds a write that cannot be undone: the journal cannot
// be read, or the file cannot be written.
Erro ErroGravacaoInterrompida(const QString &caminho);

// Leaves nothing of the engine's beside a program file about to be replaced (-journal, -wal,
// -shm), which the new file would take for its own: the file is brought to one self-contained
// file (AssentaArquivoDeDados) and a cold journal removed; those whose file is gone are set
// aside under names of their own (CaminhoJornalAfastado), kept and never rolled into another
// file. True when there was one: the folder then holds a change to sync. Throws Erro when one
// cannot be read or undone, or another program is writing the file; then nothing changed.
bool RetiraJornal(const QString &caminho);
// The n-th name (from 1) the journal of this suffix ("-journal", "-wal") is set aside under
// when its file was gone.
QString CaminhoJornalAfastado(const QString &caminho, int n, const QString &sufixo = SufixoMotor::Jornal);

// Copies a data file of the program's own (the data file, the installation's empty one) over
// the destination, which is the old file or the whole copy at every instant, its own journal
// dealt with as SubstituiArquivo deals with it. The copy holds the committed rows, wherever the
// engine keeps them, in one self-contained file: it is taken under the engine's read lock once
// the source was brought to that (AssentaArquivoDeDados), and replaces the destination only
// after the engine's quick check passed on it. It carries the permission bits of the source, or
// of `permissoesDe` (the file whose rows it will hold). Throws Erro; then nothing was replaced.
void CopiaArquivoDeDados(const QString &origem, const QString &destino, const QString &permissoesDe = QString());
// The same into a job's working file, which takes the copy's lock with it.
void CopiaArquivoDeDados(const QString &origem, ArquivoDeTrabalho &destino);

// What tells one committed state of a data file of the program's own from another (its header
// and size), read under the engine's read lock once the file was brought to one self-contained
// file: another program's commit in between two readings changes it. Throws Erro.
QByteArray ResumoArquivoDeDados(const QString &caminho);

// Copies a file offered from outside to a private working file, together with the journal a
// killed write left beside it, and undoes that write in the copy; the offered file itself is
// never changed. What a run cut short left under the working file's name is removed first (one
// another running program holds refuses the copy). The copy is no more open than the offered
// file, nor than `lugar`, the data file it may replace, when there is one. Throws Erro.
void CopiaParaConferencia(const QString &origem, ArquivoDeTrabalho &copia, const QString &lugar = QString());

// What stands under the name of one of the file's journals and is no file (a folder, most
// likely), told in words for the user; empty when there is none.
QString JornalQueNaoEhArquivo(const QString &caminho);

// The time every check may take at most on a file of this size.
std::chrono::milliseconds TempoLimiteConferencia(qint64 tamanho);
