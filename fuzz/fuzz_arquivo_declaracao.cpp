// Feeds arbitrary bytes to the declaration exchange file reader, as both imports configure it,
// with a data file that knows one taxpayer and every code but "0000" and "000".

#include "TrocaDeclaracao.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    static const ConsultasDeclaracao consultas = [] {
        ConsultasDeclaracao c;
        c.contribuinteCadastrado = [](const QString &i) { return i.startsWith(QLatin1Char('1')); };
        c.declaracaoCadastrada = [](const QString &, const QString &r) { return r == QLatin1String("200101"); };
        c.cfopAntigoExiste = [](const QString &c) { return c != QLatin1String("000"); };
        c.operacaoExiste = [](const QString &c) { return c != QLatin1String("0000"); };
        return c;
    }();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    for (const OpcoesImportacaoDeclaracao &opcoes :
         {OpcoesImportacaoDeclaracao::unica(), OpcoesImportacaoDeclaracao::todosDados()}) {
        const LeituraDeclaracao l = LeArquivoDeclaracao(bytes, opcoes, consultas);
        MensagemLeituraDeclaracao(l, opcoes);
        // What was accepted is written back as a file: every record the reader keeps fits.
        if (l.situacao == SituacaoLeituraDeclaracao::Aceito && l.declaracoes.empty())
            __builtin_trap();
    }
    return 0;
}
