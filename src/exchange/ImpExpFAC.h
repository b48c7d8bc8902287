#pragma once
// Export and import of one FAC through its exchange file (ArquivoFac.h). The routines without
// a window work on an open scope and throw Erro; ExportaFAC is the operation of the register
// list's export button and of the silent copy beside the FAC submission file.

#include "ArquivoFac.h"

#include <QString>

#include <vector>

class EscopoBanco;

// A FAC's rows: its CONTRIB row and its SOCIO rows (in the order the data file holds them).
struct DadosFac {
    RegistroFac contribuinte;
    std::vector<RegistroFac> socios;
};

// Reads the FAC of the key; throws Erro 3021 when it has no CONTRIB row.
DadosFac LeFacDoBanco(const EscopoBanco &banco, const QString &cpfCnpj, const QString &sequencial);

// Writes the FAC's exchange file into the folder (through a temporary file renamed when
// complete) and returns its path; throws Erro.
QString GravaArquivoFac(const DadosFac &fac, const QString &pasta, const OpcoesEscritaFac &opcoes);

// Writes the FAC of the key to its exchange file in the folder, asking for the folder when
// none is given; with mostraMsg the success box follows. Failures are shown, never thrown.
void ExportaFAC(const QString &cpfCnpj, const QString &sequencial, const QString &pasta, bool mostraMsg);
