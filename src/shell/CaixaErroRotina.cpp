/*
 * Turns a caught exception into an information box built from the pending error, and shows such
 * boxes with the arrow pointer.
 */
#include "CaixaErroRotina.h"

#include "Erro.h"
#include "MsgBox.h"
#include "Ponteiro.h"

CaixaRotina CaixaErroRotina(const std::exception &e, const QString &titulo)
{
    // Made pending first, so that atual() below reads this exception's number and description.
    ErroPendente::define(e);
    const ErroInfo &info = ErroPendente::atual();
    return {QString::number(info.numero) + QLatin1Char('\r') + info.descricao, vbOKOnly | vbInformation, titulo};
}

void MostraCaixaRotina(const CaixaRotina &caixa)
{
    DefinePonteiro(Ponteiro::Seta);
    MsgBox(caixa.texto, caixa.estilo, caixa.titulo);
}

void MostraErroRotina(const std::exception &e, const QString &titulo) { MostraCaixaRotina(CaixaErroRotina(e, titulo)); }
