#pragma once
// Checks of a file offered as a data file (a safety copy to restore, the file chosen at
// start-up, the data file found in place). They run on the file itself through a read-only
// handle whose every statement is bound in time, so a damaged or crafted file can neither
// be taken in nor hang the program; nothing else reads the file before they pass.

#include <QString>

#include <chrono>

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
// hot journal back on a read-write open); nothing happens when there is none. Only for the
// program's own files, never for a file offered from outside; what cannot be undone is left
// for the structure check to name.
void DesfazGravacaoInterrompida(const QString &caminho);

// Whether the journal beside the file holds a write the engine would undo: its header sealed (a
// journal whose first byte is still zero was cut before anything of the file was written).
bool JornalPorDesfazer(const QString &caminho);

// Leaves no journal beside a program file about to be replaced, which the new file would take
// for its own: a hot one is undone in the old file, a cold one removed. Throws Erro when a hot
// one cannot be undone.
void RetiraJornal(const QString &caminho);

// Copies a file offered from outside to a private working file, together with the journal a
// killed write left beside it, and undoes that write in the copy; the offered file itself is
// never changed. A working file of that name is removed with its journals first. Throws Erro.
void CopiaParaConferencia(const QString &origem, const QString &copia);

// The time every check may take at most on a file of this size.
std::chrono::milliseconds TempoLimiteConferencia(qint64 tamanho);
