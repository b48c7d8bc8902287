// Feeds arbitrary bytes to the FAC exchange file reader: as they are, and as item lines under
// the marker with a control line whose check code matches, so that the item reading is reached.

#include "TrocaFac.h"
#include "CodigoControle.h"
#include "Windows1252.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    LeArquivoFac(bytes);

    QStringList textos{MarcaInicialFac};
    for (const QString &l : Windows1252::decodifica(bytes).split(QLatin1Char('\n')))
        textos << l;
    const QString codigo = CalculaCodigoControle(textos.join(QString()));
    textos << QStringLiteral("000  ") + codigo;
    QString arquivo;
    for (const QString &t : textos)
        arquivo += QLatin1Char('"') + t + QStringLiteral("\"\r\n");
    const LeituraFac l = LeArquivoFac(Windows1252::codifica(arquivo));
    if (l.situacao == SituacaoLeituraFac::Aceito && l.socios.size() >= size_t(textos.size()))
        __builtin_trap(); // more partners than lines
    return 0;
}
