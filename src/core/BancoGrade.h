#pragma once
// Gives the grids their way to the data file: one scope per load or write.

#include "ModeloGrade.h"

// Opens the data file (CaminhoBanco) for each piece of grid work and closes it after.
AcessoDados AcessoBancoDados();
