// The submission files of 1,000 declarations of one taxpayer (each with its fixed lines and
// three guides), written one after another by the program's reader, composer and writer,
// beside the least the engine and the system can do for the same files.
//
// Baseline (manual below): on a connection already open, the taxpayer's row and the field
// rules read once, then for each declaration its header, its lines and its guides by bound
// statements prepared once, every column of every row read; and the very bytes the program
// wrote, each file by the program's own protocol: a temporary file beside it written, synced
// and closed, renamed into place, the folder synced. Each round runs both sides, each into a
// fresh folder, first and second in turns; the ratio is the median of the rounds' own ratios.
//
//     bench_declaracao [rounds]     (default 5)

#include "EntregaDeclaracao.h"
#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "GravacaoSegura.h"
#include "Medicao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Declaracoes = 1000;
const QString Inscricao = QStringLiteral("12345678901234");

QString Referencia(int i) { return QStringLiteral("%1%2").arg(1990 + i / 12).arg(i % 12 + 1, 2, 10, QLatin1Char('0')); }

void Prepara()
{
    EscopoBanco b;
    TransacaoBanco t(b);
    b.executa(QStringLiteral("INSERT OR IGNORE INTO REGFISC VALUES ('99', 'Região')"));
    b.executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                             "Co_regime_pagam, Co_regiao_fiscal, Nu_cpf_cgc_contador) VALUES ('11222333000181', "
                             "'01', ?, '001', '99', '12345678909')"),
              {Inscricao});
    for (int i = 0; i < Declaracoes; ++i) {
        const QString ref = Referencia(i);
        b.executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao, In_Retificadora, Co_Receita, "
                                 "dt_inventario_final, vl_tributado_final) VALUES (?, ?, 'N', '1015', '20070430', "
                                 "'123456')"),
                  {Inscricao, ref});
        b.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, Va_Camp2, "
                                 "Va_Camp3, Va_Camp4, Va_Camp5) SELECT ?, ?, Co_Operacao, 100.5, 20, 3.25, 1015, 7 "
                                 "FROM Operacao WHERE Co_Operacao > '8999'"),
                  {Inscricao, ref});
        for (int g = 0; g < 3; ++g)
            b.executa(QStringLiteral("INSERT INTO Garantido (Co_Inscricao, Da_Declaracao, Nu_Guia_Lancamento, "
                                     "Nu_Parcela, Co_Receita, Va_Principal) VALUES (?, ?, ?, ?, '1658', 150.75)"),
                      {Inscricao, ref, QString::number(i * 10 + g), QString::number(g + 1)});
    }
    t.confirma();
}

// The program: the taxpayer and the field rules once, then each declaration read, composed
// and written.
double programa(const QString &pasta)
{
    return tempoDe([&] {
        EscopoBanco banco;
        const ContribuinteDeclaracao c = LeContribuinteDeclaracao(banco, Inscricao);
        const std::vector<CampoArquivo> campos = LeCamposArquivo(banco);
        for (int i = 0; i < Declaracoes; ++i)
            GravaArquivoTexto(CaminhoArquivoDeclaracao(pasta, Inscricao, Referencia(i)),
                              MontaArquivoDeclaracao(c, campos, LeDeclaracaoArquivo(banco, Inscricao, Referencia(i))));
    });
}

// Every row of a prepared statement, each column read, and the statement reset; the rows.
int leTudo(sqlite3_stmt *s, const QByteArray &a = {}, const QByteArray &b = {})
{
    if (!a.isNull())
        sqlite3_bind_text(s, 1, a.constData(), int(a.size()), SQLITE_STATIC);
    if (!b.isNull())
        sqlite3_bind_text(s, 2, b.constData(), int(b.size()), SQLITE_STATIC);
    int linhas = 0;
    std::vector<QString> textos;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            if (sqlite3_column_type(s, c) == SQLITE_FLOAT)
                sqlite3_column_double(s, c);
            else
                textos.push_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                                                   sqlite3_column_bytes(s, c)));
        ++linhas;
    }
    sqlite3_reset(s);
    return linhas;
}

// The baseline; the rows it read.
int manual(sqlite3 *db, const QString &pasta, const std::vector<QByteArray> &arquivos, double &tempo)
{
    const char *const sql[] = {
        "SELECT C.Nu_cpf_cgc_contrib, C.Co_regime_pagam, C.Co_regiao_fiscal, R.No_regiao_fiscal, "
        "C.Nu_cpf_cgc_contador FROM CONTRIB C JOIN REGFISC R ON C.Co_regiao_fiscal = R.Co_regiao_fiscal "
        "WHERE C.Nu_inscricao_estadual = ? LIMIT 1",
        "SELECT Co_Campo, Co_Operacao, Nu_Posicao, In_Grava_Zero, In_Nao_Grava, in_receita FROM Campo "
        "WHERE In_Nao_Grava <> 'S' AND In_Nao_Grava <> ''",
        "SELECT * FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?",
        "SELECT Co_Operacao, Va_Camp1, Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5 FROM DeclCamp "
        "WHERE Co_Inscricao = ? AND Da_Declaracao = ?",
        "SELECT Nu_Guia_Lancamento, Nu_Parcela, Co_Receita, Va_Principal FROM Garantido "
        "WHERE Co_Inscricao = ? AND Da_Declaracao = ?"};
    std::vector<sqlite3_stmt *> s(std::size(sql));
    int linhas = 0;
    bool ok = true;
    const QByteArray inscricao = Inscricao.toUtf8();
    tempo = tempoDe([&] {
        for (size_t i = 0; i < s.size(); ++i)
            sqlite3_prepare_v2(db, sql[i], -1, &s[i], nullptr);
        linhas += leTudo(s[0], inscricao) + leTudo(s[1]);
        for (int i = 0; i < Declaracoes; ++i) {
            const QByteArray ref = Referencia(i).toUtf8();
            linhas += leTudo(s[2], inscricao, ref) + leTudo(s[3], inscricao, ref) + leTudo(s[4], inscricao, ref);
            ok = ok && gravaSeguro(pasta, Inscricao + Referencia(i) + QStringLiteral(".dec"), arquivos[size_t(i)]);
        }
        for (sqlite3_stmt *st : s)
            sqlite3_finalize(st);
    });
    if (!ok) {
        std::fprintf(stderr, "baseline failed\n");
        std::exit(1);
    }
    return linhas;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::atoi(argv[1]) : 5;
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    CriaBancoDeTeste(pasta.path());
    Prepara();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(CaminhoBanco()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);

    // The bytes the baseline writes: the program's own files, written once before the rounds.
    std::vector<QByteArray> arquivos;
    {
        const QString primeira = pasta.filePath(QStringLiteral("bytes"));
        QDir().mkpath(primeira);
        programa(primeira);
        for (int i = 0; i < Declaracoes; ++i) {
            QFile f(CaminhoArquivoDeclaracao(primeira, Inscricao, Referencia(i)));
            f.open(QIODevice::ReadOnly);
            arquivos.push_back(f.readAll());
        }
    }
    std::vector<double> prog, cru, razoes;
    int linhas = 0;
    for (int r = 0; r < rodadas; ++r) {
        double p = 0, c = 0;
        const auto doPrograma = [&] {
            const QString destino = pasta.filePath(QStringLiteral("programa%1").arg(r));
            QDir().mkpath(destino);
            ::sync();
            p = programa(destino);
        };
        const auto manualmente = [&] {
            const QString destino = pasta.filePath(QStringLiteral("manual%1").arg(r));
            QDir().mkpath(destino);
            ::sync();
            linhas = manual(db, destino, arquivos, c);
        };
        if (r % 2) {
            manualmente();
            doPrograma();
        } else {
            doPrograma();
            manualmente();
        }
        prog.push_back(p);
        cru.push_back(c);
        razoes.push_back(p / c);
    }
    sqlite3_close(db);

    std::printf("%d declaration files (%d rows read, %lld bytes each), ms, medians of %d rounds, the sides first "
                "in turns\n",
                Declaracoes, linhas, static_cast<long long>(arquivos.front().size()), rodadas);
    std::printf("  program: read, composed, written                                        : %8.1f\n", mediana(prog));
    std::printf("  baseline: raw prepared queries, every column read; the same bytes, each file\n"
                "    to a temporary file, fsync, close, rename into place, fsync of the folder: %8.1f\n",
                mediana(cru));
    std::printf("ratio %.2f: declaration files / the baseline (goal: at most 1.1; the median of the rounds' own "
                "ratios)\n",
                mediana(razoes));
    return 0;
}
