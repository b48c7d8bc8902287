// "Gerar Arq" on 1,000 consistent FACs (3 partners each), one after another as the user does it:
// the program reads the FAC, marks it consistent, writes its submission file, marks it generated
// and writes its exchange copy beside it.
//
// Baseline, the same work done by hand: one raw select of the FAC's row and of its partners,
// the two marks each stored by its own UPDATE committed on its own (as durable as the program's),
// and the same two files' bytes each written safely (a temporary file synced, renamed into
// place, the folder synced). For scale, the same selects and bytes written to plain files with
// no mark and no sync. The sides run in turn, each into a fresh folder; figures are medians.
//
//     bench_fac_arquivo [facs]     (default 1,000)

#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "ComandosFac.h"
#include "EntregaFac.h"
#include "Globais.h"
#include "ImpExpFAC.h"
#include "TrocaFac.h"
#include "InstalaFac.h"
#include "GravacaoSegura.h"
#include "Medicao.h"
#include "MsgBox.h"

#include "FixtureFac.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <unistd.h>
#include <vector>

namespace {
constexpr int Rodadas = 3;

// The list window as "Gerar Arq" sees it, on one FAC and one folder.
class Lista : public ListaContribuintesFac {
public:
    QString chave, pasta;
    int linhaSelecionada() const override { return 0; }
    QString CpfCgcSelecionado() const override { return chave; }
    QString SequencialSelecionado() const override { return QStringLiteral("01"); }
    void InMatContrib(int, int, const QString &) override {}
    void acendeConsistido() override {}
    void acendeDisqueteGerado() override {}
    void AbreEdicaoNoCampo(const DestinoEdicao &) override {}
    QString PerguntaPastaFac() override { return pasta; }
};

bool gravaSimples(const QString &pasta, const QString &nome, const QByteArray &bytes)
{
    QFile f(pasta + QLatin1Char('/') + nome);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every row of one bound select, read and thrown away; false when it failed.
bool seleciona(sqlite3_stmt *s, const QByteArray &chave)
{
    sqlite3_bind_text(s, 1, chave.constData(), int(chave.size()), SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            sqlite3_column_text(s, c);
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

bool executa(sqlite3_stmt *s, const QByteArray &chave)
{
    sqlite3_bind_text(s, 1, chave.constData(), int(chave.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

struct Arquivos {
    QByteArray entrega, troca;
    QString nomeEntrega, nomeTroca;
};

// The baseline; `seguro` false: the plain write, with no marks.
double manual(const QString &pasta, const QStringList &chaves, const std::vector<Arquivos> &arquivos, bool seguro)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(CaminhoBanco()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *contrib = nullptr, *socio = nullptr, *valida = nullptr, *gera = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = '01'", -1, &contrib,
                       nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND Nu_sequencial = '01'", -1, &socio,
                       nullptr);
    sqlite3_prepare_v2(db, "UPDATE CONTRIB SET Flg_valid = 'S' WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = '01'",
                       -1, &valida, nullptr);
    sqlite3_prepare_v2(db, "UPDATE CONTRIB SET Flg_gera = 'S' WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = '01'",
                       -1, &gera, nullptr);
    bool ok = true;
    const double t = tempoDe([&] {
        for (int i = 0; i < chaves.size(); ++i) {
            const QByteArray chave = chaves[i].toUtf8();
            const Arquivos &a = arquivos[size_t(i)];
            ok = ok && seleciona(contrib, chave) && seleciona(socio, chave);
            if (seguro)
                ok = ok && executa(valida, chave) && gravaSeguro(pasta, a.nomeEntrega, a.entrega) &&
                     executa(gera, chave) && gravaSeguro(pasta, a.nomeTroca, a.troca);
            else
                ok = ok && gravaSimples(pasta, a.nomeEntrega, a.entrega) && gravaSimples(pasta, a.nomeTroca, a.troca);
        }
    });
    for (sqlite3_stmt *s : {contrib, socio, valida, gera})
        sqlite3_finalize(s);
    sqlite3_close(db);
    if (!ok) {
        std::fprintf(stderr, "baseline failed\n");
        std::exit(1);
    }
    return t;
}

// The files a run left in the folder, in the order of the keys.
std::vector<Arquivos> lidos(const QString &pasta, const QStringList &chaves)
{
    std::map<QString, QByteArray> bytes;
    for (const QString &nome : QDir(pasta).entryList(QDir::Files)) {
        QFile f(pasta + QLatin1Char('/') + nome);
        f.open(QIODevice::ReadOnly);
        bytes[nome] = f.readAll();
    }
    std::vector<Arquivos> v;
    for (const QString &chave : chaves) {
        Arquivos a;
        for (const auto &[nome, b] : bytes) {
            if (!nome.contains(chave))
                continue;
            if (nome.endsWith(QLatin1String(".fac"))) {
                a.nomeEntrega = nome;
                a.entrega = b;
            } else {
                a.nomeTroca = nome;
                a.troca = b;
            }
        }
        v.push_back(a);
    }
    return v;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int Facs = argc > 1 ? std::atoi(argv[1]) : 1000;
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    CriaBancoDeTeste(pasta.path());
    InstalaRespondedorMsgBox([](const PedidoMsgBox &p) {
        if (p.texto != QLatin1String("Disquete gerado com sucesso!"))
            std::fprintf(stderr, "unexpected box: %s\n", qPrintable(p.texto));
        return int(vbOK);
    });

    QStringList chaves;
    {
        EscopoBanco banco;
        TransacaoBanco t(banco);
        for (int i = 0; i < Facs; ++i) {
            FixtureFac f = FacCnpj();
            f.contrib["Nu_cpf_cgc_contrib"] = QString("%1").arg(11222333000000LL + i * 100 + 81, 14, 10, QChar('0'));
            f.contrib["Flg_valid"] = "S";
            f.grava();
            chaves << f.chave();
        }
        t.confirma();
    }
    const auto desmarca = [] {
        EscopoBanco banco;
        banco.executa(QStringLiteral("UPDATE CONTRIB SET Flg_gera = 'N'"));
    };

    // The FACs as the exchange writer takes them, read once: its text alone is timed on them.
    std::vector<DadosFac> lidas;
    {
        EscopoBanco banco;
        for (const QString &chave : chaves)
            lidas.push_back(LeFacDoBanco(banco, chave, QStringLiteral("01")));
    }
    std::vector<double> programa, montagem, textoTroca, seguro, simples;
    std::vector<Arquivos> arquivos;
    ConsultasCadastro consultas;
    for (int r = 0; r < Rodadas; ++r) {
        const QString destino = pasta.filePath(QStringLiteral("programa%1").arg(r));
        QDir().mkpath(destino);
        desmarca();
        ::sync();
        programa.push_back(tempoDe([&] {
            Lista lista;
            lista.pasta = destino + QLatin1Char('/');
            for (const QString &chave : chaves) {
                lista.chave = chave;
                cmdGerarDisquete_Click(lista, consultas, ExportaFAC);
            }
        }));
        if (arquivos.empty()) {
            arquivos = lidos(destino, chaves);
            if (arquivos.front().troca.isEmpty() || arquivos.back().entrega.isEmpty()) {
                std::fprintf(stderr, "the program did not write both files\n");
                return 1;
            }
        }
        // Read and composed, nothing written.
        montagem.push_back(tempoDe([&] {
            EscopoBanco banco;
            for (const QString &chave : chaves) {
                const FacLida fac = LeFac(chave, QStringLiteral("01"));
                MontaDisqueteFac(fac);
                const DadosFac troca = LeFacDoBanco(banco, chave, QStringLiteral("01"));
                TextoArquivoFac(troca.contribuinte, troca.socios, {});
            }
        }));
        textoTroca.push_back(tempoDe([&] {
            for (const DadosFac &fac : lidas)
                TextoArquivoFac(fac.contribuinte, fac.socios, {});
        }));

        const QString manualSeguro = pasta.filePath(QStringLiteral("seguro%1").arg(r));
        QDir().mkpath(manualSeguro);
        desmarca();
        ::sync();
        seguro.push_back(manual(manualSeguro, chaves, arquivos, true));
        const QString manualSimples = pasta.filePath(QStringLiteral("simples%1").arg(r));
        QDir().mkpath(manualSimples);
        simples.push_back(manual(manualSimples, chaves, arquivos, false));
    }
    const double p = mediana(programa), s = mediana(seguro);
    std::printf("\"Gerar Arq\" on %d FACs (3 partners each), ms, medians of %d runs\n", Facs, Rodadas);
    std::printf("  program: read, mark, submission file, mark, exchange copy      : %8.1f\n", p);
    std::printf("    of which reading and composing both files, nothing written   : %8.1f\n", mediana(montagem));
    std::printf("    of which the exchange files' text alone, the FACs read before  : %8.1f\n", mediana(textoTroca));
    std::printf("  by hand: raw selects, two committed marks, two files written safely: %8.1f\n", s);
    std::printf("  by hand: raw selects, two plain files, no mark, no sync         : %8.1f\n", mediana(simples));
    std::printf("ratio %.2f: FAC files / the same files written as safely, with the same marks (goal: at most 1.5)\n",
                p / s);
    return 0;
}
