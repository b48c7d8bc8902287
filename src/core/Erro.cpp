#include "Erro.h"

#include <QRegularExpression>

Erro::Erro(int32_t numero, QString descricao, QString origem, QString arquivoAjuda,
           int32_t contextoAjuda)
    : m_info{numero, std::move(origem), std::move(descricao), std::move(arquivoAjuda), contextoAjuda}
{
}

const char *Erro::what() const noexcept
{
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
    if (auto *erro = dynamic_cast<const Erro *>(&e)) {
        define(*erro);
        return;
    }
    pendente() = ErroInfo{NumeroErro::ErroInterno, QStringLiteral("Pelmora"),
                          QString::fromLocal8Bit(e.what()), QString(), 0};
}
const ErroInfo &atual() { return pendente(); }
void limpa() { pendente() = ErroInfo{}; }
}

QString DescricaoErroMotor(const QString &texto)
{
    // The data file's engine words these in English; what the user typed is what they refuse.
    static const QRegularExpression tipo(QStringLiteral("cannot store \\w+ value in (\\w+) column \\w+\\.(\\w+)"));
    static const QRegularExpression unico(QStringLiteral("(?:UNIQUE|PRIMARY KEY) constraint failed: ([\\w.,\\s]+)"));
    static const QRegularExpression nulo(QStringLiteral("NOT NULL constraint failed: \\w+\\.(\\w+)"));
    QRegularExpressionMatch m = tipo.match(texto);
    if (m.hasMatch()) {
        const bool numero = m.captured(1) == QLatin1String("REAL") || m.captured(1) == QLatin1String("INTEGER");
        return QStringLiteral("O valor informado não é válido para o campo ") + m.captured(2)
             + (numero ? QStringLiteral(": informe um número.") : QStringLiteral("."));
    }
    m = unico.match(texto);
    if (m.hasMatch())
        return QStringLiteral("Já existe um registro com esta chave (") + m.captured(1).trimmed() + QStringLiteral(").");
    m = nulo.match(texto);
    if (m.hasMatch())
        return QStringLiteral("O campo ") + m.captured(1) + QStringLiteral(" deve ser preenchido.");
    return texto;
}
