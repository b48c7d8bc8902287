// The submission files of 1,000 FACs beside raw queries of the same rows plus writing the same
// bytes, both through the program's safe file writer (temporary file, sync, rename) and, for
// scale, straight into plain files.

#include "EntregaFac.h"
#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "Windows1252.h"

#include "FixtureFac.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

namespace {
constexpr int Facs = 1000;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    CriaBancoDeTeste(pasta.path());

    QStringList chaves;
    {
        EscopoBanco banco;
        TransacaoBanco t(banco);
        for (int i = 0; i < Facs; ++i) {
            FixtureFac f = FacCnpj();
            f.contrib["Nu_cpf_cgc_contrib"] = QString("%1").arg(11222333000000LL + i * 100 + 81, 14, 10, QChar('0'));
            f.grava();
            chaves << f.chave();
        }
        t.confirma();
    }

    // The program's way: read the FAC, build its records, write them through a temporary file.
    // One scope held around each loop, so both sides share one connection and the figures
    // compare the work, not the opening of the data file.
    QDir(pasta.path()).mkdir("programa");
    QElapsedTimer t;
    t.start();
    std::vector<QString> conteudos;
    std::optional<EscopoBanco> aberto;
    aberto.emplace();
    for (const QString &chave : chaves) {
        const FacLida fac = LeFac(chave, "01");
        const ConteudoDisqueteFac c = MontaDisqueteFac(fac);
        ArquivoTextoSaida arquivo(pasta.filePath("programa/" + *NomeDisqueteFac(fac)));
        for (const QString &r : c.registros)
            arquivo.escreve(r);
        arquivo.conclui();
        conteudos.push_back(c.registros.join(QString()));
    }
    const double programa = t.nsecsElapsed() / 1e6;
    t.restart();
    for (const QString &chave : chaves)
        MontaDisqueteFac(LeFac(chave, "01"));
    const double montagem = t.nsecsElapsed() / 1e6;
    aberto.reset();

    // The floor: the same rows queried and the same text written, nothing built.
    const auto piso = [&](const QString &subpasta, bool seguro) {
        QDir(pasta.path()).mkdir(subpasta);
        std::vector<QByteArray> bytes;
        for (const QString &c : conteudos)
            bytes.push_back(Windows1252::codifica(c));
        QElapsedTimer relogio;
        relogio.start();
        EscopoBanco banco;
        for (int i = 0; i < Facs; ++i) {
            const Registros c = banco.consulta(
                "SELECT * FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?", {chaves[i], "01"});
            const Registros s = banco.consulta(
                "SELECT * FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND Nu_sequencial = ?", {chaves[i], "01"});
            const QString caminho = pasta.filePath(subpasta + "/" + chaves[i] + ".fac");
            if (seguro) {
                GravaArquivoTexto(caminho, conteudos[i]);
            } else {
                QFile arquivo(caminho);
                if (c.eof() || !arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes[i]) != bytes[i].size())
                    return -1.0;
            }
        }
        return relogio.nsecsElapsed() / 1e6;
    };
    const double seguro = piso("seguro", true);
    const double bruto = piso("bruto", false);
    std::printf("Arquivos de %d FACs (3 sócios cada)\n", Facs);
    std::printf("  pelo programa                                 : %8.1f ms\n", programa);
    std::printf("    dos quais leitura e montagem sem gravar     : %8.1f ms\n", montagem);
    std::printf("  consultas + mesmos bytes, gravação segura     : %8.1f ms\n", seguro);
    std::printf("  consultas + mesmos bytes, arquivo simples     : %8.1f ms\n", bruto);
    std::printf("  razão sobre a gravação segura                 : %8.2f (meta: até 2)\n", programa / seguro);
    return 0;
}
