/*
 * Each grid job gets its own EscopoBanco connection, closed when it returns.
 */
#include "BancoGrade.h"

#include "Banco.h"

AcessoDados AcessoBancoDados()
{
    return [](const TrabalhoDados &trabalho) {
        EscopoBanco banco;
        QSqlDatabase bd = banco.bancoQt();
        trabalho(bd);
    };
}
