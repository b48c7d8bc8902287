#include "CaixaErroRotina.h"

#include "Erro.h"
#include "MsgBox.h"
#include "Ponteiro.h"

void MostraErroRotina(const std::exception &e, const QString &titulo)
{
    ErroPendente::define(e);
    const ErroInfo &info = ErroPendente::atual();
    DefinePonteiro(Ponteiro::Seta);
    MsgBox(QString::number(info.numero) + QLatin1Char('\r') + info.descricao, vbOKOnly | vbInformation, titulo);
}
