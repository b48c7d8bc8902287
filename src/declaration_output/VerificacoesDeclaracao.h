#pragma once
// The declaration checks that guard opening a month, its submission file, the GIAM print
// and the payment slip. Each returns what it found (a refusal or a question) for the window
// to show, or reports its own failure; the declaration list window asks them, for the
// declaration selected in it or for a month given.

#include "MesDeclaracao.h"
#include "Recusa.h"

#include <QString>

#include <optional>

class EscopoBanco;

namespace VerificacoesDeclaracao {

// Messages, as the checks show them.
inline const QString MsgFacIncompleta = QStringLiteral("Antes de continuar com esta operação,\n"
                                                       "os seguintes campos precisam ser fornecidos na FAC deste "
                                                       "contribuinte:\n\n");
inline const QString MsgTotalizacao = QStringLiteral("Pode haver erro de totalização\n\n");
inline const QString MsgTotalizacaoLinha = QStringLiteral("    na operação ");
inline const QString MsgTotalizacaoPergunta = QStringLiteral("Ignorar mensagens e continuar com o processo ?");
inline const QString MsgRegimeColunas =
    QStringLiteral("Para o Regime de Pagamento especificado na FAC deste Contribuinte não é\n"
                   "permitido valores nas colunas Base de Cálculo e Crédito ICMS em ENTRADAS,\n"
                   "bem como valores na coluna Isentas/Não Tributadas de SAÍDAS. Os valores\n"
                   "encontrados em tais colunas serão excluídos. Confirma EXCLUSÃO ?");
inline const QString MsgRegimeSaldoAnterior =
    QStringLiteral("Para o Regime de Pagamento do contribuinte não se permite\n"
                   "Saldo Credor Anterior. Será atribuído o valor 0,00 (zero)\n"
                   "a este campo. Deseja continuar ?");
inline const QString MsgReceitaInvalida = QStringLiteral("Código de receita inválido em ");
inline const QString MsgReceitaFalta = QStringLiteral("Informe o(s) Código(s) de Receita na\n"
                                                      "Declaração antes executar esta operação.");
inline const QString MsgReceita1659 =
    QStringLiteral("Código de receita não pode ser utilizado em declaração posterior a 07/2004 !");
inline const QString MsgReceitasIguais = QStringLiteral("Devem ser fornecidos códigos de receita\n"
                                                        "diferentes para os campos 9024 e 9083\n"
                                                        "Operação cancelada!");

// What a check found, for the window to show; nothing found lets the caller go on.
struct Verificacao {
    Veredito recusa;                        // shown with OK; the caller stops
    std::optional<PerguntaSimNao> pergunta; // Yes lets the caller go on
    bool falha = false;                     // a failure, already reported; the caller stops
};

// The FAC holds name, address, regimes, activity and, when its regime requires one, the
// accountant; otherwise the refusal lists what is missing.
Verificacao FacPreenchida(const QString &inscricao);

// Every CFOP line adds up (accounting value = base + exempt + other); otherwise asks whether to
// go on anyway, listing the first sixteen lines that do not.
Verificacao TotalHorizCorreta(const MesDeclaracao &mes);

// Under payment regimes 008 to 010, the columns those regimes forbid and the previous credit
// balance are zeroed with the user's consent, all or nothing: what is there to zero, and the
// one question that covers it.
struct AjusteRegime {
    bool colunas = false;       // a forbidden column holds a value
    bool saldoAnterior = false; // the previous credit balance is positive
    bool falha = false;         // a failure, already reported; the caller stops
    std::optional<PerguntaSimNao> pergunta() const;
};
AjusteRegime LeAjusteRegime(const MesDeclaracao &mes);
// Zeroes what the adjustment found, as one transaction; false after a failure it has reported.
bool AplicaAjusteRegime(const MesDeclaracao &mes, const AjusteRegime &ajuste);

// Every declared amount that needs a receita code has one that the taxpayer's activity may use.
Verificacao ReceitaPermitida(const MesDeclaracao &mes);
// The same on a connection the caller holds open.
Verificacao ReceitaPermitida(const EscopoBanco &banco, const MesDeclaracao &mes);

// The receita codes of fields 9024 and 9083 must differ: the refusal when they are the same.
// A failure stops the caller as well.
Verificacao RecDif_902_908(const MesDeclaracao &mes);
Verificacao RecDif_902_908(const EscopoBanco &banco, const MesDeclaracao &mes);
}
