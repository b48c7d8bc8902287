// The totalling of a 300-line declaration with the shipped rule set, beside reading its
// lines (two months) and the rule set once through the engine directly; then 1,000
// totallings in a row, watching their time and the open connections.

#include "Banco.h"
#include "DeclaracaoBench.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "MsgBox.h"
#include "NovaDeclaracao.h"
#include "Totalizacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace DeclaracaoBench;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    const QString arquivo = AbreBancoDoBench(pasta);
    prepara();
    {
        EscopoBanco b;
        std::printf(
            "rule rows: %lld, lines this month: %lld\n",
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
