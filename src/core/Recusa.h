#pragma once
// What a check answers when it refuses a value, or asks before going on: the message and its
// title. Core composes it; the window that asked shows it.

#include <QString>

#include <optional>

struct Recusa {
    QString texto;
    QString titulo; // empty: the program's own title
};

// The titles of the program's warnings.
inline const QString TituloAtencao = QStringLiteral("Atenção");
inline const QString TituloAviso = QStringLiteral("Aviso");
// The title of an error report (TrataErro's box).
inline const QString TituloTrataErro = QStringLiteral("Erro!");

// A record open in an editing window is never deleted under it: the delete is refused.
inline const QString MsgContribuinteEmEdicao =
    QStringLiteral("Este Contribuinte está sendo editado.\nNão pode ser excluido enquanto estiver sendo editado.");
inline const QString MsgDeclaracaoEmEdicao =
    QStringLiteral("Esta Declaração está sendo editada.\nNão pode ser excluida enquanto estiver sendo editada.");

// A record, or a line of it, no longer in the data file (another program took it) while a window
// shows it: what was typed there cannot be stored, and the window closes. The record as the
// window names it: "esta declaração", "a linha".
inline QString MsgNaoGravadoSemRegistro(const QString &registro)
{
    return QStringLiteral("O que foi digitado não pôde ser gravado, porque ") + registro +
           QStringLiteral(" não está mais no arquivo de dados.");
}
// A row of a record (a declaration's line, a partner) as that message names it.
inline const QString NomeLinha = QStringLiteral("a linha");
inline QString MsgFechaSemRegistro(const QString &registro)
{
    return QStringLiteral("A janela será fechada, porque ") + registro +
           QStringLiteral(" não está mais no arquivo de dados.");
}

// A list's selected record that another program took from the file: the command does nothing on it.
// The record as the list names it.
inline QString MsgSelecionadoSemRegistro(const QString &registro)
{
    return registro.left(1).toUpper() + registro.mid(1) + QStringLiteral(" não está mais no arquivo de dados.");
}
inline const QString NomeContribuinteSelecionado = QStringLiteral("o contribuinte selecionado");
inline const QString NomeDeclaracaoSelecionada = QStringLiteral("a declaração selecionada");

// No refusal: the value is accepted.
using Veredito = std::optional<Recusa>;

// A question a check puts, with Yes and No: Yes lets the caller go on.
struct PerguntaSimNao {
    QString texto;
    QString titulo; // empty: the program's own title
};
