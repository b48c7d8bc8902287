#pragma once
// What the taxpayer editor writes and asks of the data file for its identification, address
// and correspondence tabs, without its window: the FAC count rule of a key, who holds a state
// registration or its declarations, the first row of a new FAC, the change of its
// identification (key, partners and declarations following it) and the keyed update of a
// tab's columns. Every value is bound; failures are thrown as Erro.

#include "Banco.h"
#include "ChaveFac.h"
#include "ValorFac.h"

#include <QString>

// Whether a FAC with this key exists and the key may take no other: a CNPJ holds one FAC, a
// CPF several unless the legal nature of its first FAC limits them.
bool NaturezaJuridicaCadastrada(const QString &cpfCnpj);
// Whether some FAC holds this state registration.
bool ContaInscricaoEstadual(const QString &inscricao);
// Whether declarations are stored under this state registration.
bool ContaDeclaracoesInscricao(const QString &inscricao);

// The row of a new FAC: the identification, every other tab's columns empty, premises owned,
// the accountant's two indicators "N", neither consistent nor generated.
void IncluiContribuinte(const EscopoBanco &banco, const DadosIdentificacao &dados, const QString &sequencial);

// What else an identification change carries besides the row's own columns.
struct MudancaIdentificacao {
    ChaveFac anterior;
    QString sequencial;      // the FAC's sequence after the change
    bool trocaChave = false; // key changed: the rural producer columns are emptied (and, for a
                             // CPF, the premises columns) and the compatibility of the legal
                             // nature with the person type recorded
    bool naturezaCompativel = true;
    bool levaSocios = false;        // the partners are keyed again (key or name changed)
    bool excluiDeclaracoes = false; // the old registration's declarations are deleted
    bool moveDeclaracoes = false;   // or moved to the new registration
    QString inscricaoAnterior;
};
// Writes the change inside the caller's transaction. A key and sequence that another FAC holds
// fails with the engine's error before anything of this FAC is changed for good.
void AlteraIdentificacao(const EscopoBanco &banco, const DadosIdentificacao &dados,
                         const MudancaIdentificacao &mudanca);

// Updates the columns of one FAC's row; 3021 when no row has the key.
void GravaColunasContribuinte(const EscopoBanco &banco, const ChaveFac &chave, const CamposValores &campos);
