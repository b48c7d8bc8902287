#pragma once
// Export and import of one declaration through its exchange file (TrocaDeclaracao.h), and
// the conversion of the old CFOP codes that pre-2003 files carry. The routines without a
// window work on an open scope and throw Erro; ExportaDeclaracao and ImportaDeclaracao are
// the buttons' operations and show their own outcome.

#include "TrocaDeclaracao.h"

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

class EscopoBanco;

// The declaration as the file carries it; throws Erro 3021 when it has no Declar row.
DeclaracaoTroca LeDeclaracaoDoBanco(const EscopoBanco &banco, const QString &inscricao, const QString &referencia);
// Each operation code's type and description (Operacao.Tp_Operacao, De_Operacao), as the
// declaration lines carry them; throws Erro.
struct TipoOperacao {
    QString tipo;
    QString descricao;
};
using TiposOperacao = QHash<QString, TipoOperacao>;
TiposOperacao LeTiposOperacao(const EscopoBanco &banco);

// Every declaration of the taxpayer (an empty reference) or the one of that reference, in
// order of reference, each as LeDeclaracaoDoBanco reads it; guides only when asked for (the
// data file has the table). A line whose code has no operation comes with an empty type. Three statements
// however many declarations, plus one for the types unless a caller that reads many
// taxpayers gives them; throws Erro.
std::vector<DeclaracaoTroca> LeDeclaracoesDoBanco(const EscopoBanco &banco, const QString &inscricao,
                                                  const QString &referencia, bool comGuias,
                                                  const TiposOperacao *tipos = nullptr);

// Writes the declaration's exchange file into the folder (through a temporary file renamed
// when complete) and returns its path; throws Erro.
QString GravaArquivoDeclaracao(const EscopoBanco &banco, const QString &inscricao, const QString &referencia,
                               const QString &pasta, const OpcoesEscritaDeclaracao &opcoes);
// The same for a declaration already read; what the options carry changed is told in `trocados`.
QString GravaArquivoDeclaracao(const DeclaracaoTroca &declaracao, const QString &pasta,
                               const OpcoesEscritaDeclaracao &opcoes, std::vector<ValorTrocado> *trocados = nullptr);

// The new code of an old three-digit CFOP (Conversao_CFOP); throws Erro 3021 for a code the
// table does not list.
QString ConverteCfop(const EscopoBanco &banco, const QString &cfopAntigo);

// Adds the values of a record of one of the fourteen merged old codes into the declaration's
// line of the merged new code; inserts that line with the values when it is missing.
void SomaCfopAgrupado(const EscopoBanco &banco, const QString &cfopAntigo, const QString &inscricao,
                      const QString &referencia, const ValoresLinhaDeclaracao &valores);

// The validation's questions, answered by the data file of the scope.
ConsultasDeclaracao ConsultasDoBanco(const EscopoBanco &banco);

// Stores the declarations of a validated file in one transaction: all of them or, on an
// error (thrown), none.
void GravaDeclaracoesLidas(const EscopoBanco &banco, const std::vector<DeclaracaoLida> &declaracoes,
                           const OpcoesImportacaoDeclaracao &opcoes);

// Outcome of reading and storing one file, for the window to show.
struct ImportacaoDeclaracao {
    LeituraDeclaracao leitura;                           // refused or accepted
    std::vector<std::pair<QString, QString>> importadas; // inscrição and reference of each stored declaration
};

// Reads, validates and stores one exchange file; throws Erro for a file that cannot be read
// or a failure while storing (nothing is then left behind).
ImportacaoDeclaracao ImportaArquivoDeclaracao(const QString &arquivo, const OpcoesImportacaoDeclaracao &opcoes);

// The export button of the declaration list: asks for the folder when none is given.
void ExportaDeclaracao(const QString &inscricao, const QString &referencia, const QString &pasta, bool mostraMsg);

// The import button of the declaration list: asks for the file when none is given, stores the
// declarations it carries and totals each of them, all in one transaction; with mostraMsg the
// list is reloaded and the success box follows. Refusals and failures are shown, never thrown.
// Whether a declaration was stored.
bool ImportaDeclaracao(const QString &pasta, bool mostraMsg);
