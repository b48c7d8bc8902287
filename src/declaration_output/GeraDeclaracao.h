#pragma once
// "Gerar" of the declaration list: the checks, the destination, the regime rules, the
// overwrite question, the submission file written whole, and the month marked generated.

#include <QString>

#include <functional>

class frmEscDec;

inline const QString TituloGerarDisquete = QStringLiteral("Gerar Disquete Contribuinte");
inline const QString MsgSemDisco = QStringLiteral("Não existe disco na unidade escolhida.\nTentar novamente ?");
inline const QString MsgDiscoProtegido = QStringLiteral("O disco está protegido contra gravação.\nTentar novamente ?");

// The whole run for the month selected in the list.
void GeraDeclaracao(frmEscDec &lista);

// Shows the destination dialog; the confirmed folder, or the empty text when cancelled.
QString SolicitaDestino();

// Answers the destination dialog without a window (tests); an empty function puts the
// dialog back. Returns the previous responder.
using RespondedorDestino = std::function<QString()>;
RespondedorDestino InstalaRespondedorDestino(RespondedorDestino respondedor);

// Hangs the outputs of this folder on the list's buttons.
void InstalaSaidasDeclaracao();
