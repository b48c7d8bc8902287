// Writes the submission files of 1,000 declarations (each with its fixed lines and a few
// guides) through the file writer, beside the bare cost of querying the same lines and
// writing the same bytes, and prints both.

#include "EntregaDeclaracao.h"
#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "Globais.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    CriaBancoDeTeste(pasta.path());
    Prepara();

    std::vector<QString> textos;
    QElapsedTimer relogio;
    relogio.start();
    {
        EscopoBanco banco;
        const ContribuinteDeclaracao c = LeContribuinteDeclaracao(banco, Inscricao);
        for (int i = 0; i < Declaracoes; ++i) {
            const QString texto = MontaArquivoDeclaracao(c, LeDeclaracaoArquivo(banco, Inscricao, Referencia(i)));
            GravaArquivoTexto(CaminhoArquivoDeclaracao(pasta.path(), Inscricao, Referencia(i)), texto);
            textos.push_back(texto);
        }
    }
    const qint64 gerador = relogio.elapsed();

    relogio.restart();
    qint64 linhas = 0;
    {
        EscopoBanco banco;
        for (int i = 0; i < Declaracoes; ++i) {
            const Registros r = banco.consulta(QStringLiteral("SELECT Co_Operacao, Va_Camp1, Va_Camp2, Va_Camp3, "
                                                              "Va_Camp4, Va_Camp5 FROM DeclCamp WHERE Co_Inscricao = ? "
                                                              "AND Da_Declaracao = ?"),
                                               {Inscricao, Referencia(i)});
            linhas += r.quantidade();
            GravaArquivoTexto(pasta.filePath(QStringLiteral("cru%1.dec").arg(i)), textos[size_t(i)]);
        }
    }
    const qint64 cru = relogio.elapsed();

    std::printf("%d declarations, %lld lines, %lld bytes each\n", Declaracoes, static_cast<long long>(linhas),
                static_cast<long long>(textos.front().size()));
    std::printf("submission files: %lld ms\n", static_cast<long long>(gerador));
    std::printf("raw line queries plus the same bytes: %lld ms\n", static_cast<long long>(cru));
    std::printf("ratio: %.2f (target within 2)\n", cru ? double(gerador) / double(cru) : 0.0);
    return 0;
}
