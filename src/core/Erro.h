#pragma once
// The error model every handler shares: an error object with the five items the
// error report shows, thrown as an exception, and the one pending error that a
// handler's trap keeps for TrataErro to read.

#include <QString>
#include <cstdint>
#include <exception>

// Error numbers that callers test for; all others carry the engine's or system's text.
namespace NumeroErro {
constexpr int32_t ArgumentoInvalido = 5; // invalid procedure call or argument
constexpr int32_t ErroInterno = 51;      // anything that is not an Erro
constexpr int32_t Estouro = 6;           // overflow
constexpr int32_t ArquivoNaoEncontrado = 53;
constexpr int32_t DiscoCheio = 61;
constexpr int32_t PermissaoNegada = 70;
constexpr int32_t DispositivoNaoPronto = 71;
constexpr int32_t ErroAcessoArquivo = 75;
constexpr int32_t NomeArquivoInvalido = 52;
constexpr int32_t CaminhoNaoEncontrado = 76;
constexpr int32_t SemRegistroAtual = 3021;
constexpr int32_t CampoInexistente = 3265;
constexpr int32_t ErroBancoDados = 3049; // generic data-file failure
constexpr int32_t Impressora = 20545;
constexpr int32_t TextoSemCodigo = 30001; // check code asked of a text that has none
}

struct ErroInfo {
    int32_t numero = 0;
    QString origem; // component that raised it
    QString descricao;
    QString arquivoAjuda;
    int32_t contextoAjuda = 0;
};

class Erro : public std::exception {
public:
    Erro() = default;
    Erro(int32_t numero, QString descricao, QString origem = QStringLiteral("Pelmora"),
         QString arquivoAjuda = QString(), int32_t contextoAjuda = 0);
    explicit Erro(ErroInfo info) : m_info(std::move(info)) {}

    const ErroInfo &info() const { return m_info; }
    int32_t numero() const { return m_info.numero; }
    const QString &descricao() const { return m_info.descricao; }
    const QString &origem() const { return m_info.origem; }
    const char *what() const noexcept override;

private:
    ErroInfo m_info;
    mutable QByteArray m_what;
};

// The pending error: what the running error trap caught. Reading it does not clear it.
namespace ErroPendente {
void define(const ErroInfo &info);
void define(const Erro &erro);
// Keeps any standard exception as a pending error with a generic number.
void define(const std::exception &e);
const ErroInfo &atual();
void limpa();
}
