#pragma once
// Export and import of one FAC through its exchange file (TrocaFac.h). The routines without
// a window work on an open scope and throw Erro; ExportaFAC is the operation of the register
// list's export button and of the silent copy beside the FAC submission file.

#include "TrocaFac.h"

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
// complete) and returns its path; throws Erro (FacRecusada for a text the file cannot carry,
// unless the options have it written with "?" and its field named in `trocados`).
QString GravaArquivoFac(const DadosFac &fac, const QString &pasta, const OpcoesEscritaFac &opcoes,
                        std::vector<ValorTrocado> *trocados = nullptr);

// Writes the FAC of the key to its exchange file in the folder, asking for the folder when
// none is given; with mostraMsg the success box follows. A text the file cannot carry refuses
// the FAC, naming the field; refusals and failures are shown, never thrown; the answer says
// whether the file was written.
bool ExportaFAC(const QString &cpfCnpj, const QString &sequencial, const QString &pasta, bool mostraMsg);

class frmAbreContribuinte;

// The sequence a file of the import of all data carries in its name ("F<CPF>_NN.txt"), else "01".
QString SequencialDoNomeFac(const QString &nomeArquivo);

// Adds the FAC of an accepted file under the sequence, in one transaction: its CONTRIB row with
// the compatibility flags recomputed, unknown codes blanked and the responsible person's CPF
// cleaned, and one SOCIO row per partner block; throws Erro (nothing is then left behind).
void GravaFacLido(const EscopoBanco &banco, const LeituraFac &leitura, const QString &sequencial);

// The box the imports show for a file they do not take; empty for an accepted one.
QString MensagemLeituraFac(SituacaoLeituraFac situacao);

// The import button of the register list: asks for the file when none is given, then adds the
// FAC it carries under the next free sequence and reloads the list.
void ImportaFAC(const QString &pasta, bool mostraMsg, frmAbreContribuinte *lista = nullptr);
