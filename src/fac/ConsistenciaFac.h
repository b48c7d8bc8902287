#pragma once
// The consistency check of a FAC: every rule in its fixed order over the FAC read once, each
// failure a question (or, once, a notice) with the place of the editor where it is mended.
// Nothing here shows anything; the list window asks the findings in order.

#include "AbaEditor.h"
#include "Fac.h"

#include <QString>

#include <optional>
#include <vector>

// Where Yes sends the user: a tab, the partner to preselect (empty for none), and the control
// (by its object name) that gets the focus, when foco is set and the control can take it.
struct DestinoEdicao {
    AbaEditor aba = AbaEditor::Identificacao;
    QString socio;
    bool foco = false;
    QString controle;
    friend bool operator==(const DestinoEdicao &, const DestinoEdicao &) = default;
};

struct AchadoFac {
    QString texto;
    QString titulo;
    bool pergunta = true; // Yes/No/Cancel; otherwise a notice with OK only that opens nothing
    DestinoEdicao destino;
    bool encerra = false; // an error notice: the check ends there, not consistent (always the last finding)
};

// The lookup indicators the rules read, each "S" (either case) in the code's row.
enum class IndicadorConsulta {
    JuntaComercial,       // NATJUR.in_junta_comercial
    RestricaoMesmoEstado, // REGIMPAG.in_restricao_mesmo_estado
    Contador,             // REGIMENQ.in_contador
    SocioPodeCgc,         // REGIMPAG.in_socio_pode_cgc
    RestricaoSocio,       // NATJUR.in_restricao_socio
    RestricaoPercentual,  // CARGOSOC.in_restricao_percentual
    FechaPercentual,      // NATJUR.In_fecha_percentual
};

// What the rules ask of the data file besides the FAC itself.
class ConsultasFac {
public:
    virtual ~ConsultasFac() = default;
    // Whether the code's row holds "S" in the indicator; no when there is no row.
    virtual bool indicador(IndicadorConsulta qual, const QString &codigo) = 0;
    // Whether the natureza jurídica allows the partner's cargo.
    virtual bool cargoCompativel(const QString &natureza, const QString &cargo) = 0;
    // Whether the CPF is the FAC's accountant or one of its partners.
    virtual bool contadorEhSocio(const QString &chave, const QString &sequencial, const QString &cpf) = 0;
};

// Every finding of the FAC, in the order the user is asked; a stored value the rules must read
// as a number and cannot ends them with an error finding naming the field. Throws Erro when a
// column is missing.
std::vector<AchadoFac> ConsisteFac(const FacLida &fac, ConsultasFac &consultas);

// The finding of a mandatory field: one when the value is empty (blanks count as filled).
std::optional<AchadoFac> VerificaCampoObrigatorio(const QString &rotulo, const QString &valor, AbaEditor aba,
                                                  const QString &controle, const QString &socio = QString());
// The finding of a broken rule between two values: one only when both are given and they are
// not compatible; Yes shows the tab alone.
std::optional<AchadoFac> ConfirmaCorrecao(const QString &a, const QString &b, bool compativel, AbaEditor aba,
                                          const QString &mensagem);
