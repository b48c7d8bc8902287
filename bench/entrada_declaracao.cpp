// Opening the declaration entry window offscreen on a 300-line declaration, beside the raw
// reads of its eight views through the engine directly. The opening also totals the
// declaration and fills the add lists, so those are timed apart as well.

#include "Banco.h"
#include "DeclaracaoBench.h"
#include "BancoArquivos.h"
#include "BancoColacao.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "EntradaDeclaracao.h"
#include "GradeTabela.h"
#include "MsgBox.h"
#include "NovaDeclaracao.h"
#include "RegistroJanelas.h"
#include "Totalizacao.h"
#include "frmDeclaracao.h"
#include "Medicao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString Insc = QStringLiteral("12345678901234");
const QString Ref = QStringLiteral("200403");
constexpr int LinhasCfop = 300;

void prepara()
{
    EscopoBanco b;
    b.executa(
        QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                       "Co_regime_pagam, Co_ativ_economica) VALUES ('11222333000181', '01', ?, '001', '4711301')"),
        {Insc});
    CriaDeclaracao(Insc, Ref);
    // 50 lines in each quadro, spread as a busy month would have them.
    Registros codigos = b.consulta(QStringLiteral("SELECT Co_Operacao, Tp_Operacao FROM Operacao WHERE Tp_Operacao IN "
                                                  "('1','2','3','4','5','6') AND length(Co_Operacao) = 4 "
                                                  "AND Co_Operacao < '8999' ORDER BY Tp_Operacao, Co_Operacao"));
    std::vector<QStringList> porTipo(7);
    for (; !codigos.eof(); codigos.proximo())
        porTipo[size_t(codigos.texto(1).toInt())] << codigos.texto(0);
    TransacaoBanco t(b);
    int n = 0;
    for (int volta = 0; n < LinhasCfop; ++volta)
        for (int tipo = 1; tipo <= 6 && n < LinhasCfop; ++tipo) {
            if (volta >= porTipo[size_t(tipo)].size())
                continue;
            b.executa(QStringLiteral("INSERT INTO DeclCamp VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {Insc, Ref, porTipo[size_t(tipo)].at(volta), 1000.0 + n, 800.0 + n, 136.0, 100.0, 100.0 + n});
            ++n;
        }
    t.confirma();
    std::printf("CFOP lines: %d\n", n);
}

// The eight views' statements, read whole with the engine's own prepared statements.
double leituraDireta(const QString &arquivo)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(arquivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    RegistraColacaoPtBr(db);
    std::vector<Consulta> consultas;
    for (int q = 0; q < QuadrosCfop; ++q)
        consultas.push_back(ConsultaQuadro(q, Insc, Ref));
    consultas.push_back(ConsultaQuadroD(Insc, Ref));
    consultas.push_back(ConsultaGarantido(Insc, Ref));
    QElapsedTimer t;
    t.start();
    double soma = 0;
    for (const Consulta &c : consultas) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, c.sql.toUtf8().constData(), -1, &s, nullptr);
        std::vector<QByteArray> textos;
        for (const QVariant &v : c.valores)
            textos.push_back(v.toString().toUtf8());
        for (size_t i = 0; i < textos.size(); ++i)
            sqlite3_bind_text(s, int(i) + 1, textos[i].constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int col = 0; col < sqlite3_column_count(s); ++col)
                soma += sqlite3_column_type(s, col) == SQLITE_TEXT ? sqlite3_column_bytes(s, col)
                                                                   : sqlite3_column_double(s, col);
        sqlite3_finalize(s);
    }
    const double r = ms(t);
    sqlite3_close(db);
    return soma > 0 ? r : -1;
}

// The eight views loaded into grids as the window loads them.
double gradesSomente()
{
    std::vector<Consulta> consultas;
    for (int q = 0; q < QuadrosCfop; ++q)
        consultas.push_back(ConsultaQuadro(q, Insc, Ref));
    consultas.push_back(ConsultaQuadroD(Insc, Ref));
    consultas.push_back(ConsultaGarantido(Insc, Ref));
    std::vector<std::unique_ptr<GradeTabela>> grades;
    for (size_t i = 0; i < consultas.size(); ++i) {
        grades.push_back(std::make_unique<GradeTabela>());
        grades.back()->defineTabela(QStringLiteral("DeclCamp"), {QStringLiteral("Co_Operacao")}, {});
        grades.back()->defineConsulta(consultas[i].sql, consultas[i].valores);
    }
    QElapsedTimer t;
    t.start();
    EscopoBanco banco;
    for (auto &g : grades)
        g->Refresh();
    return ms(t);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    const QString arquivo = DeclaracaoBench::AbreBancoDoBench(pasta);
    prepara();
    QMdiArea area;
    area.resize(1100, 760);
    area.show();
    RegistroJanelas::DefineAreaMdi(&area);

    std::vector<double> abre, fecha, direta, grades, totaliza;
    for (int i = 0; i < 15; ++i) {
        direta.push_back(leituraDireta(arquivo));
        grades.push_back(gradesSomente());
        QElapsedTimer t;
        t.start();
        TotalizaDeclaracao(Insc, Ref);
        totaliza.push_back(ms(t));
        t.restart();
        auto &janela = RegistroJanelas::Janela<frmDeclaracao>();
        janela.Abre({Insc, 2004, 3}, QStringLiteral("Loja"));
        QCoreApplication::processEvents();
        abre.push_back(ms(t));
        t.restart();
        RegistroJanelas::Descarrega(&janela);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fecha.push_back(ms(t));
    }
    std::printf("window opened (load, totalling, lists, grids, paint): %8.2f ms (median of 15)\n", mediana(abre));
    std::printf("  of which the whole-declaration totalling:           %8.2f ms\n", mediana(totaliza));
    std::printf("window closed, nothing changed:                       %8.2f ms\n", mediana(fecha));
    std::printf("eight views loaded into grids:                        %8.2f ms\n", mediana(grades));
    std::printf("raw reads of the eight views:                         %8.2f ms\n", mediana(direta));
    std::printf("ratio grids / raw:                                    %8.2f\n", mediana(grades) / mediana(direta));
    std::printf("ratio (window - totalling) / raw:                     %8.2f\n",
                (mediana(abre) - mediana(totaliza)) / mediana(direta));
    return 0;
}
