#pragma once
// The migration of the previous version's data at installation: everything exported from the
// old data file and imported into a copy of the new empty file, then the clean-ups and the
// compaction; the new file then takes the data file's place and the old file is kept as
// contribuinte<N>.md_.

#include "frmAbertura.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The first free N of contribuinte<N>.md_ in the program folder.
int ProximaCopiaAntiga();

class ArquivoDeTrabalho;
struct AvisoTroca;

// The error of a migration that found the old data file changed by another program since the
// export read it: nothing was lost, the old file stays the data file.
constexpr int32_t ErroDadosAlteradosNaMigracao = 30003;

struct MigracaoNoLugar {
    QString antigo; // the kept file
    QString aviso;  // what the end of the migration tells, empty when nothing
};

// The last steps of the migration, under the engine's write lock on the data file: the old data
// file kept as contribuinte<N>.md_, the whole notice written beside it as contribuinte<N>.txt (when
// there is something to tell) and kept for the next start, the complete new file put in its place
// and the installation's empty file removed. `lido` is the data file's ResumoArquivoDeDados when
// the export began (empty: not compared): a data file changed since stops it with
// ErroDadosAlteradosNaMigracao. A kill at any instant leaves either the old data file with the
// migration still pending, or a new file that the next start puts in place and whose notice it
// tells. Throws Erro.
MigracaoNoLugar PoeMigracaoNoLugar(ArquivoDeTrabalho &trabalho, const QString &dados, const QByteArray &lido = {},
                                   const AvisoTroca *aviso = nullptr);

// Runs the migration from the start-up window, showing each step in its Label1. A failed
// export or import (the disk, the engine) stops it with both data files as they were; what the
// new file cannot take is left out, kept in the old file, and named in the one notice at the end.
frmAbertura::FimAtualizacao AtualizaBancoDados(frmAbertura &abertura);
