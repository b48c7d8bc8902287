#pragma once
// The FAC commands of the taxpayer list: the consistency check ("Consistir") and the
// submission file ("Gerar Arq"), each on the FAC of the selected row.

#include "ConsistenciaFac.h"

#include <QString>

#include <exception>
#include <functional>
#include <vector>

class QWidget;

// What the commands use of the taxpayer list window.
class ListaContribuintesFac {
public:
    virtual ~ListaContribuintesFac() = default;
    virtual int linhaSelecionada() const = 0; // -1 when no row is selected
    virtual QString CpfCgcSelecionado() const = 0;
    virtual QString SequencialSelecionado() const = 0;
    // Writes a mark into the row's status slot (column 0 consistent, 1 generated).
    virtual void InMatContrib(int linha, int coluna, const QString &valor) = 0;
    // Turns on the bulb of the consistent mark, or of the generated mark.
    virtual void acendeConsistido() = 0;
    virtual void acendeDisqueteGerado() = 0;
    // Opens the taxpayer editor on the selected FAC at the place given.
    virtual void AbreEdicaoNoCampo(const DestinoEdicao &destino) = 0;
    // The folder the user confirms for the submission file, ending in "/"; empty when cancelled.
    virtual QString PerguntaPastaFac() = 0;
    // Reports a command's failure; the list window tells its FAC gone, found so, in its own way.
    virtual void TrataFalha(const std::exception &erro);
};

// Puts the findings to the user in order: No goes on (the result becomes false), Yes opens
// the editor at the finding and ends, Cancel ends. True when there was nothing to ask.
bool PerguntaAchados(const std::vector<AchadoFac> &achados, const std::function<void(const DestinoEdicao &)> &abre);

// Checks the selected FAC with the user; true when every rule passed. Reports its own errors.
bool FacCompletaSemErro(ListaContribuintesFac &lista, ConsultasFac &consultas);

// "Consistir": marks a FAC that passes the check as consistent.
void cmdConsistir_Click(ListaContribuintesFac &lista, ConsultasFac &consultas);

// The writer of the FAC exchange copy (key, sequence, folder, whether to tell of success); it
// shows its own failure and answers whether the copy was written.
using ExportacaoFac = std::function<bool(const QString &, const QString &, const QString &, bool)>;

// The box of "Gerar Arq" when the submission file was written at the path but its exchange copy was not.
QString MensagemCopiaTrocaFalhou(const QString &caminho);

// "Gerar Arq": writes the submission file of a consistent FAC into a folder the user confirms,
// marks it generated and writes its exchange copy beside it through `copiaTroca` (none: no copy).
// When the copy fails, the user is told which file was written and that the copy was not.
void cmdGerarDisquete_Click(ListaContribuintesFac &lista, ConsultasFac &consultas,
                            const ExportacaoFac &copiaTroca = {});

// The destination dialog of the submission file, shown modally.
QString PerguntaPastaFac(QWidget *pai);
