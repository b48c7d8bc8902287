#pragma once
// The migration of the previous version's data at installation: everything exported from the
// old data file, the new empty file put in its place and the exports imported into it, then
// the clean-ups and the compaction. The old file is kept as contribuinte<N>.md_.

#include "frmAbertura.h"

// The first free N of contribuinte<N>.md_ in the program folder.
int ProximaCopiaAntiga();

// Runs the migration from the start-up window, showing each step in its Label1. A failed
// export or import stops it with both data files back under their own names, as they were.
frmAbertura::FimAtualizacao AtualizaBancoDados(frmAbertura &abertura);
