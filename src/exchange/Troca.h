#pragma once
// What the exports and imports of the exchange files share: texts and the folder question.

#include "SelecionaPasta.h"

#include <QString>

inline const QString TituloAvisoTroca = QStringLiteral("Aviso");
inline const QString TituloAtencaoTroca = QStringLiteral("Atenção");

// The success box of the export of one declaration or one FAC.
inline QString MensagemArquivoExportado(const QString &caminho)
{
    return QStringLiteral("Arquivo exportado com sucesso : \n\n") + caminho;
}

// The folder an export writes into: the one given, else the user's choice (empty: cancelled).
inline QString PastaDaExportacao(const QString &pasta)
{
    return pasta.isEmpty() ? SelecionaPasta(ModoPasta::Pasta) : pasta;
}
