#pragma once
// A migration stopped once its new data file was complete, as a failed last rename leaves it: the
// data file kept as contribuinte1.md_, the new file under its pending name, and the record naming
// the data file as it is now. The next start (ConcluiMigracao) puts it in place.

#include "ArquivoTexto.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "Erro.h"
#include "FimDaMigracao.h"

#include <QtTest>

#include <cerrno>

// `novo`, a complete data file of the program folder, is the migration's new file.
inline void DeixaMigracaoPronta(const QString &novo)
{
    ArquivoDeTrabalho trabalho(novo);
    {
        TravaGravacao trava(CaminhoBanco());
        const FalhaArquivoSimulada falha(EtapaArquivo::Substituicao, EIO, CaminhoBanco());
        try {
            ColocaMigracao(trabalho, trava, {});
            QFAIL("the new file was put in place");
        } catch (const Erro &) {
        }
    }
    QCOMPARE(int(EstadoDaMigracao()), int(EstadoMigracao::Pronta));
}
