/*
 * Builds error objects and keeps the pending error in a function-local static that the
 * ErroPendente functions replace, read and reset.
 */
#include "Erro.h"


Erro::Erro(int32_t numero, QString descricao, QString origem, QString arquivoAjuda, int32_t contextoAjuda)
    : m_info{numero, std::move(origem), std::move(descricao), std::move(arquivoAjuda), contextoAjuda}
{}

const char *Erro::what() const noexcept
{
    // The text is built on the first call and cached, so the returned pointer stays valid while
    // the object lives.
    if (m_what.isEmpty())
        m_what = (QString::number(m_info.numero) + QStringLiteral(": ") + m_info.descricao).toUtf8();
    return m_what.constData();
}

namespace {
ErroInfo &pendente()
{
    static ErroInfo info;
    return info;
}
}

namespace ErroPendente {
void define(const ErroInfo &info) { pendente() = info; }
void define(const Erro &erro) { pendente() = erro.info(); }
void define(const std::exception &e)
{
    // An Erro keeps its own items; any other exception becomes number 51 with its what() text.
    if (auto *erro = dynamic_cast<const Erro *>(&e)) {
        define(*erro);
        return;
    }
    pendente() =
        ErroInfo{NumeroErro::ErroInterno, QStringLiteral("Pelmora"), QString::fromLocal8Bit(e.what()), QString(), 0};
}
const ErroInfo &atual() { return pendente(); }
void limpa() { pendente() = ErroInfo{}; }
}
