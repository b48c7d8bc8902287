// A child the tests kill (SIGKILL) at a chosen point of a write, to leave behind exactly what a
// power cut or a forced close leaves. Modes:
//   transacao <data file> <statement>...   holds a write transaction open past a spill of its
//                                          pages, says "pronto" and waits to be killed
//   importa-declaracao <folder> <file> <n> the import of one declaration, killed at durable step n
//   migracao <folder> <n>                  the migration at installation, killed at durable step n
// A durable step is a sync, truncation or deletion of the engine's files, or a step of a file the
// program writes (completion, rename). With n = 0 the run completes and prints its step count.

#include "ArquivoTexto.h"
#include "Banco.h"
#include "Continuador.h"
#include "FalhaDiscoBanco.h"
#include "Globais.h"
#include "ImpExpDec.h"
#include "Migracao.h"
#include "MsgBox.h"
#include "Respondedor.h"
#include "frmAbertura.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
int g_passos = 0;
int g_morteEm = 0;

void passo()
{
    if (++g_passos == g_morteEm)
        ::raise(SIGKILL);
}

void passoDeArquivo(EtapaArquivo etapa, const QString &)
{
    if (etapa == EtapaArquivo::Conclusao || etapa == EtapaArquivo::Substituicao)
        passo();
}

int transacao(const QStringList &args)
{
    EscopoBanco banco(args.value(0));
    // A tiny cache spills changed pages into the file before the commit, as a large write does.
    banco.executa(QStringLiteral("PRAGMA cache_size = 1"));
    TransacaoBanco t(banco);
    for (const QString &sql : args.mid(1))
        banco.executa(sql);
    std::puts("pronto");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString modo = args.value(0);
    if (modo == QLatin1String("transacao"))
        return transacao(args.mid(1));

    DefinePastaPrograma(args.value(1));
    g_morteEm = args.value(modo == QLatin1String("migracao") ? 2 : 3).toInt();
    FalhaDiscoBanco disco(FalhaDiscoBanco::DiscoCheio, QByteArray(), false);
    disco.antesDeCadaPasso = &passo;
    DefineObservadorEtapas(&passoDeArquivo);
    // Every box is answered and told, so the parent sees what the user would.
    const RespondedorNoEscopo<RespondedorMsgBox> caixas(InstalaRespondedorMsgBox, [](const PedidoMsgBox &p) {
        std::printf("caixa: %s\n", qPrintable(p.texto));
        return vbOK;
    });
    if (modo == QLatin1String("importa-declaracao")) {
        ImportaDeclaracao(args.value(2), true);
    } else if (modo == QLatin1String("migracao")) {
        const Continuador continua;
        frmAbertura abertura;
        std::printf("fim: %d\n", int(AtualizaBancoDados(abertura)));
    } else {
        return 2;
    }
    std::printf("passos: %d\n", g_passos);
    return 0;
}
