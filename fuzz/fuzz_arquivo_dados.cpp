// Feeds arbitrary bytes as a data file to the check every file taken in at start-up or by the
// restore passes first: it must accept the file or refuse it with its own error, never crash.

#include "ArquivoDados.h"
#include "Erro.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {
QTemporaryDir *pasta = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    pasta = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QString caminho = pasta->filePath(QStringLiteral("Contribuinte.mdb"));
    {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        arquivo.write(reinterpret_cast<const char *>(dados), qint64(tamanho));
    }
    try {
        VerificaArquivoDeDados(caminho);
    } catch (const Erro &e) {
        if (e.numero() != ErroNaoEhArquivoDeDados)
            __builtin_trap(); // any refusal is the check's own
    }
    return 0;
}
