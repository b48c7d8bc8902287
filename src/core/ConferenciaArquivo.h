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
};

struct ConferenciaArquivo {
    DefeitoArquivo defeito = DefeitoArquivo::Nenhum;
    QString motivo; // in words for the user; empty when there is no defect
    explicit operator bool() const { return defeito != DefeitoArquivo::Nenhum; }
};

// The file's structure: readable, a database, not in write-ahead mode, no views or triggers,
// and the engine's full integrity check clean.
ConferenciaArquivo ConfereEstruturaDoArquivo(const QString &caminho);
// The whole layout (tables, column types, NOT NULL, defaults, keys, indexes, STRICT) against
// the program's own; run it after the structure passed.
ConferenciaArquivo ConfereLayoutDoArquivo(const QString &caminho);

// The time every check may take at most on a file of this size.
std::chrono::milliseconds TempoLimiteConferencia(qint64 tamanho);
