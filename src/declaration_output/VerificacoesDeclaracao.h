#pragma once
// The declaration checks that guard opening a month, its submission file, the GIAM print
// and the payment slip. Each shows its own message (or reports its own failure) and answers
// whether the caller may go on; the declaration list window offers them, without
// arguments, for the declaration selected in it.

#include "Recusa.h"

#include <QString>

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

// The FAC holds name, address, regimes, activity and, when its regime requires one, the
// accountant; otherwise lists what is missing. True: go on.
bool FacPreenchida(const QString &inscricao);

// Every CFOP line adds up (accounting value = base + exempt + other), or the user chose to
// go on anyway. True: go on.
bool TotalHorizCorreta(const QString &inscricao, const QString &referencia);

// Under payment regimes 008 to 010, zeroes with the user's consent the columns those
// regimes forbid and the previous credit balance, all or nothing. True: go on.
bool DeclPreechCerta(const QString &inscricao, const QString &referencia);

// Every declared amount that needs a receita code has one that the taxpayer's activity may
// use. True: go on.
bool ReceitaPermitida(const QString &inscricao, const QString &referencia);
// The same on a connection the caller holds open.
bool ReceitaPermitida(const EscopoBanco &banco, const QString &inscricao, const QString &referencia);

// The receita codes of fields 9024 and 9083 are the same: True means stop.
bool RecDif_902_908(const QString &inscricao, const QString &referencia);
bool RecDif_902_908(const EscopoBanco &banco, const QString &inscricao, const QString &referencia);
}
