#pragma once
// "Gerar" of the declaration list: the checks, the destination, the regime rules, the
// overwrite question, the submission file written whole, and the month marked generated.

#include "MesDeclaracao.h"

#include <QString>

#include <functional>
#include <optional>

inline const QString TituloGerarDisquete = QStringLiteral("Gerar Disquete Contribuinte");
inline const QString MsgSemDisco = QStringLiteral("Não existe disco na unidade escolhida.\nTentar novamente ?");
inline const QString MsgDiscoProtegido = QStringLiteral("O disco está protegido contra gravação.\nTentar novamente ?");

// The whole run for the month, but the list's own mark and its message of success; the file
// written and the month marked generated, or nothing when the run stopped before.
std::optional<QString> GeraDeclaracao(const MesDeclaracao &mes);

// Shows the destination dialog; the confirmed folder, or the empty text when cancelled.
QString SolicitaDestino();

// Answers the destination dialog without a window (tests); an empty function puts the
// dialog back. Returns the previous responder.
using RespondedorDestino = std::function<QString()>;
RespondedorDestino InstalaRespondedorDestino(RespondedorDestino respondedor);

// Hangs the outputs of this folder on the list's buttons.
void InstalaSaidasDeclaracao();
