#include "CodigoControle.h"

#include "Erro.h"
#include "Windows1252.h"

#include <cstdint>
#include <limits>

namespace {
// The constants: changing any of them makes every file written before fail its check.
constexpr int64_t TamanhoBloco = 64;
constexpr int64_t Modulo = 99991; // prime
constexpr int64_t LimiteReducao = (int64_t(1) << 31) / Modulo - 256;
constexpr int64_t MultiplicadorAcumulo = 31;
constexpr int64_t FatorInicial = 3;
constexpr int64_t PassoInicial = 2;
constexpr int64_t IncrementoPasso = 1;

constexpr int64_t MaiorByte = 255;
constexpr int64_t Maior32 = std::numeric_limits<int32_t>::max();
constexpr int64_t Maior16 = std::numeric_limits<int16_t>::max();

// Before each step the accumulator is at most the larger of the guard and Modulo - 1, so no
// step can leave the signed 32-bit range the codes were first computed in.
static_assert(LimiteReducao > 0 && LimiteReducao < Modulo);
static_assert((Modulo - 1) * MultiplicadorAcumulo + MaiorByte <= Maior32);

struct Espalhado {
    int64_t acumulador;
    bool coube; // whether every value stayed in the widths of the first computation
};

constexpr Espalhado espalha(int64_t acumulador)
{
    int64_t fator = FatorInicial;
    int64_t passo = PassoInicial;
    bool coube = true;
    while (acumulador <= Modulo) {
        acumulador *= fator;
        fator += passo;
        passo += IncrementoPasso;
        coube = coube && acumulador <= Maior32 && fator <= Maior16 && passo <= Maior16;
    }
    return {acumulador, coube};
}

// The spreading from any accumulator up to the modulus stays within 32 bits, and its factor
// and step within 16 bits, so its results are those of the first computation.
constexpr bool espalhamentoCabe()
{
    for (int64_t inicio = 1; inicio <= Modulo; ++inicio)
        if (!espalha(inicio).coube)
            return false;
    return true;
}
static_assert(espalhamentoCabe());
}

QString CalculaCodigoControle(const QString &texto)
{
    const QByteArray bytes = Windows1252::codifica(texto);
    int64_t acumulador = 0;
    // Walked in chunks as the code was defined; the chunks do not change the result.
    for (qsizetype inicio = 0; inicio < bytes.size(); inicio += TamanhoBloco) {
        const qsizetype fim = qMin<qsizetype>(inicio + TamanhoBloco, bytes.size());
        for (qsizetype i = inicio; i < fim; ++i) {
            if (acumulador > LimiteReducao)
                acumulador %= Modulo;
            acumulador = acumulador * MultiplicadorAcumulo + static_cast<unsigned char>(bytes[i]);
        }
    }
    if (bytes.count('\0') == bytes.size())
        throw Erro(NumeroErro::TextoSemCodigo,
                   QStringLiteral("Não há código de controle para um texto vazio ou só de caracteres nulos."));
    // A reduction can leave exactly a multiple of the modulus, which the spreading would never
    // lift: it stands for the modulus itself (no other text's result changes).
    if (acumulador == 0)
        acumulador = Modulo;
    return QString::number(espalha(acumulador).acumulador % Modulo);
}
