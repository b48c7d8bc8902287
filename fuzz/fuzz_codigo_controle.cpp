// Feeds arbitrary bytes, read as Windows-1252 text, to the check code: it must either refuse the
// text with its error or give at most five digits, and the same digits for the same text.

#include "CodigoControle.h"
#include "Erro.h"
#include "Windows1252.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    const QString texto = Windows1252::decodifica(bytes);
    QString codigo;
    try {
        codigo = CalculaCodigoControle(texto);
    } catch (const Erro &e) {
        if (e.numero() != int32_t(NumeroErro::TextoSemCodigo) || bytes.count('\0') != bytes.size())
            __builtin_trap(); // refused a text that has a code
        return 0;
    }
    bool numero = false;
    const int valor = codigo.toInt(&numero);
    if (codigo.isEmpty() || codigo.size() > 5 || !numero || valor < 0 || codigo != CalculaCodigoControle(texto))
        __builtin_trap();
    return 0;
}
