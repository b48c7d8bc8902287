// The totalling of a 300-line declaration with the shipped rule set, beside reading its
// lines (two months) and the rule set once through the engine directly; then 1,000
// totallings in a row, watching their time and the open connections.

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "MsgBox.h"
#include "NovaDeclaracao.h"
#include "Totalizacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString Insc = QStringLiteral("12345678901234");
const QString Ref = QStringLiteral("200403");
constexpr int LinhasCfop = 300;

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void prepara()
{
    EscopoBanco b;
    b.executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                             "Co_regime_pagam) VALUES ('11222333000181', '01', ?, '001')"),
              {Insc});
    CriaDeclaracao(Insc, QStringLiteral("200402"));
    CriaDeclaracao(Insc, Ref);
    Registros codigos = b.consulta(QStringLiteral("SELECT Co_Operacao FROM Operacao WHERE Tp_Operacao IN "
                                                  "('1','2','3','4','5','6') AND Co_Operacao < '8999' "
                                                  "ORDER BY Co_Operacao LIMIT ?"),
                                   {LinhasCfop});
    TransacaoBanco t(b);
    for (int i = 0; !codigos.eof(); codigos.proximo(), ++i)
        b.executa(QStringLiteral("INSERT INTO DeclCamp VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {Insc, Ref, codigos.texto(0), 1000.0 + i, 800.0 + i, 136.0, 100.0, 100.0 + i});
    t.confirma();
}

// The same reads with the engine's own prepared statements on a connection of its own.
double leituraDireta(const QString &arquivo)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(arquivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer t;
    t.start();
    double soma = 0;
    auto le = [&](const char *sql, const char *a, const char *b) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (a)
            sqlite3_bind_text(s, 1, a, -1, SQLITE_STATIC);
        if (b)
            sqlite3_bind_text(s, 2, b, -1, SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                soma += sqlite3_column_type(s, c) == SQLITE_TEXT ? sqlite3_column_bytes(s, c)
                                                                  : sqlite3_column_double(s, c);
        sqlite3_finalize(s);
    };
    const QByteArray i = Insc.toUtf8();
    le("SELECT * FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ?", i.constData(), "200403");
    le("SELECT * FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ?", i.constData(), "200402");
    le("SELECT Totaliza.Co_Campo, Campo.Co_Operacao, Campo.Nu_Posicao, TotComp.Co_Campo_Comp, "
       "Campo_1.Co_Operacao, Campo_1.Nu_Posicao, TotComp.Tp_Operacao, TotComp.Pe_Comparacao, TotComp.Fg_MesAnt "
       "FROM Totaliza JOIN Campo ON Campo.Co_Campo = Totaliza.Co_Campo "
       "JOIN TotComp ON TotComp.Co_Campo = Totaliza.Co_Campo "
       "JOIN Campo AS Campo_1 ON Campo_1.Co_Campo = TotComp.Co_Campo_Comp "
       "ORDER BY Totaliza.Nu_Prioridade, Totaliza.Co_Campo, TotComp.Co_Campo_Comp",
       nullptr, nullptr);
    const double s = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return soma > 0 ? s : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    const QString arquivo = CriaBancoDeTeste(pasta.path());
    InstalaRespondedorMsgBox([](const PedidoMsgBox &p) {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(p.texto));
        return int(vbOK);
    });
    prepara();
    {
        EscopoBanco b;
        std::printf("rule rows: %lld, lines this month: %lld\n",
                    b.consulta(QStringLiteral("SELECT COUNT(*) FROM TotComp")).inteiro(0),
                    b.consulta(QStringLiteral("SELECT COUNT(*) FROM DeclCamp WHERE Da_Declaracao = ?"), {Ref}).inteiro(0));
    }

    std::vector<double> total, direta, alterada;
    for (int i = 0; i < 21; ++i) {
        direta.push_back(leituraDireta(arquivo));
        QElapsedTimer t;
        t.start();
        TotalizaDeclaracao(Insc, Ref);
        total.push_back(double(t.nsecsElapsed()) / 1e6);
        // One typed value changed: the quadro totals and the apuração are written again.
        EscopoBanco b;
        b.executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp1 = Va_Camp1 + 1 WHERE Da_Declaracao = ? AND "
                                 "Co_Operacao = (SELECT MIN(Co_Operacao) FROM DeclCamp WHERE Da_Declaracao = ?)"),
                  {Ref, Ref});
        t.restart();
        TotalizaDeclaracao(Insc, Ref);
        alterada.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("TotalizaDeclaracao, nothing changed:    %8.2f ms (median of 21)\n", mediana(total));
    std::printf("TotalizaDeclaracao, one value changed:  %8.2f ms\n", mediana(alterada));
    std::printf("raw reads of both months and the rules: %8.2f ms\n", mediana(direta));
    std::printf("ratio (unchanged / raw):                %8.2f\n", mediana(total) / mediana(direta));

    const int conexoesAntes = EscopoBanco::conexoesAbertas();
    std::vector<double> serie;
    QElapsedTimer t;
    for (int i = 0; i < 1000; ++i) {
        t.start();
        TotalizaDeclaracao(Insc, Ref);
        serie.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const std::vector<double> primeiros(serie.begin(), serie.begin() + 100);
    const std::vector<double> ultimos(serie.end() - 100, serie.end());
    std::printf("1,000 in a row: first 100 median %.2f ms, last 100 median %.2f ms\n", mediana(primeiros),
                mediana(ultimos));
    std::printf("open connections before %d, after %d\n", conexoesAntes, EscopoBanco::conexoesAbertas());
    return 0;
}
