/*
 * Holds the shared message titles, the "correct now" prompt, a line break, and fixed codes
 * (UfCadastradora, CargoProcurador, CargoDependente) used by the FAC commands.
 */
#pragma once
// Texts and fixed codes the FAC commands share.

#include <QString>

namespace TextosFac {
inline const QString Aviso = QStringLiteral("Aviso");
inline const QString Atencao = QStringLiteral("Atenção");
inline const QString CorrigirAgora = QStringLiteral("Corrigir agora ?");
inline const QString QuebraLinha = QStringLiteral("\n");
inline const QString UfCadastradora = QStringLiteral("QX");
inline const QString CargoProcurador = QStringLiteral("99");
inline const QString CargoDependente = QStringLiteral("98");
}
