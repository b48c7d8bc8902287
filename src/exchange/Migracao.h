#pragma once
// The migration of the previous version's data at installation: everything exported from the
// old data file and imported into a copy of the new empty file, then the clean-ups and the
// compaction; the new file then takes the data file's place and the old file is kept as
// contribuinte<N>.md_.

#include "frmAbertura.h"

// The first free N of contribuinte<N>.md_ in the program folder.
int ProximaCopiaAntiga();

class ArquivoDeTrabalho;

// The last steps of the migration: the old data file kept as contribuinte<N>.md_, the complete
// new one put in its place and the installation's empty file removed; a kill at any instant
// leaves either the old data file with the migration still pending, or a new file that the
// next start puts in place. The kept file's path; throws Erro.
QString PoeMigracaoNoLugar(ArquivoDeTrabalho &trabalho, const QString &dados);

// Runs the migration from the start-up window, showing each step in its Label1. A failed
// export or import (the disk, the engine) stops it with both data files as they were; what the
// new file cannot take is left out, kept in the old file, and named in the one notice at the end.
frmAbertura::FimAtualizacao AtualizaBancoDados(frmAbertura &abertura);
