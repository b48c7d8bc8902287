/*
 * Routes failures to one error box: a "9999" code is first replaced by the pending error's number,
 * then looked up in the error table and shown after the mouse pointer is reset.
 */
#include "TrataErro.h"

#include "Banco.h"
#include "Erro.h"
#include "MsgBox.h"
#include "Ponteiro.h"
#include "Recusa.h"

void TrataErro(QString &codigo)
{
    // The caller's variable itself is rewritten, so after the call it holds the real number
    // instead of "9999".
    if (codigo == QLatin1String("9999"))
        codigo = QString::number(ErroPendente::atual().numero);
    const QString mensagem = MensagemErro(codigo);
    DefinePonteiro(Ponteiro::Padrao);
    MsgBox(mensagem, vbOKOnly | vbExclamation, TituloTrataErro);
}

void TrataErro(const char *codigo)
{
    QString c = QString::fromLatin1(codigo);
    TrataErro(c);
}

void TrataErroPendente(const std::exception &e)
{
    ErroPendente::define(e);
    TrataErro("9999");
}

void TrataErro(const QString &codigo, const std::exception &e)
{
    ErroPendente::define(e);
    // A file in use makes the step's own code give way to "9999", so the message comes from the
    // pending error itself.
    QString c = ErroPendente::atual().numero == NumeroErroBanco::ArquivoEmUso ? QStringLiteral("9999") : codigo;
    TrataErro(c);
}
