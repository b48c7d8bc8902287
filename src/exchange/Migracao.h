#pragma once
// The migration of the previous version's data at installation: everything exported from the
// old data file and imported into a copy of the new empty file, then the clean-ups and the
// compaction; the new file then takes the data file's place and the old file is kept as
// contribuinte<N>.md_.

#include "frmAbertura.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class ArquivoDeTrabalho;
struct AvisoTroca;

// The error of a migration that found the old data file changed by another program since the
// export read it: nothing was lost, the old file stays the data file.
constexpr int32_t ErroDadosAlteradosNaMigracao = 30003;

// The last steps of the migration (ColocaMigracao), under the engine's write lock on the data file:
// `lido` is the data file's ResumoArquivoDeDados when the export began (empty: not compared); a
// data file changed since stops it with ErroDadosAlteradosNaMigracao before anything is written.
// Returns the notice to tell before the end (empty: none). Throws Erro.
QString PoeMigracaoNoLugar(ArquivoDeTrabalho &trabalho, const QString &dados, const QByteArray &lido = {},
                           const AvisoTroca *aviso = nullptr);

// Runs the migration from the start-up window, showing each step in its Label1. A failed
// export or import (the disk, the engine) stops it with both data files as they were; what the
// new file cannot take is left out, kept in the old file, and named in the one notice at the end.
frmAbertura::FimAtualizacao AtualizaBancoDados(frmAbertura &abertura);
