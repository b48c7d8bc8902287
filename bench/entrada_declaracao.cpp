// Opening the declaration entry window on a 300-line declaration: from the call that opens it
// until it has been painted once with its rows, less the whole-declaration totalling it runs
// (timed apart, its goal is its own), beside the least Qt and the engine can do to show the
// same thing.
//
// Baseline (the second timed block of each round): the window's own Designer form, every page
// it holds, made empty in the same MDI area and painted once; plus the raw reads of its eight
// views and of its lists (leituraDireta below: the engine's own statements, each row and column
// read). The sides run in turn in each round; figures are medians. Apart, as before: the eight
// views loaded into grids beside their raw reads.
//
//     bench_entrada_declaracao [rounds]     (default 15)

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
#include "PrimeiraPintura.h"

#include "ui_frmDeclaracao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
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

// The eight views' statements and those of the lists the window fills, read whole with the
// engine's own prepared statements.
double leituraDireta(const QString &arquivo, bool comListas)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(arquivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    RegistraColacaoPtBr(db);
    std::vector<Consulta> consultas;
    for (int q = 0; q < QuadrosCfop; ++q)
        consultas.push_back(ConsultaQuadro(q, Insc, Ref));
    consultas.push_back(ConsultaQuadroD(Insc, Ref));
    consultas.push_back(ConsultaGarantido(Insc, Ref));
    // The lists it shows as well: the lines each quadro may add, the receitas.
    for (int q = 0; comListas && q < QuadrosCfop; ++q)
        consultas.push_back(ConsultaOperacoesQuadro(q, Ref));
    if (const std::optional<Consulta> c = ConsultaReceitasGarantido(Ref); comListas && c)
        consultas.push_back(*c);
    if (comListas)
        consultas.push_back(ConsultaReceitasPermitidas(Insc));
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
    const int rodadas = argc > 1 ? std::atoi(argv[1]) : 15;
    QTemporaryDir pasta;
    const QString arquivo = DeclaracaoBench::AbreBancoDoBench(pasta);
    prepara();
    QMdiArea area;
    area.resize(1100, 760);
    area.show();
    RegistroJanelas::DefineAreaMdi(&area);
    QCoreApplication::processEvents();

    EsperaPintura janelaPintada([](QObject *o) { return dynamic_cast<frmDeclaracao *>(o) != nullptr; });
    QWidget *vazia = nullptr;
    EsperaPintura vaziaPintada([&vazia](QObject *o) { return o == vazia; });

    std::vector<double> abre, totaliza, base, direta, grades, vistas;
    for (int i = 0; i < rodadas; ++i) {
        vistas.push_back(leituraDireta(arquivo, false));
        grades.push_back(gradesSomente());
        totaliza.push_back(tempoDe([] { TotalizaDeclaracao(Insc, Ref); }));
        abre.push_back(tempoDe([&] {
            janelaPintada.arma();
            RegistroJanelas::Janela<frmDeclaracao>().Abre({Insc, 2004, 3}, QStringLiteral("Loja"));
            janelaPintada.espera();
        }));
        RegistroJanelas::Descarrega(RegistroJanelas::SeCarregada<frmDeclaracao>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        double leitura = 0;
        base.push_back(tempoDe([&] {
            vaziaPintada.arma();
            leitura = leituraDireta(arquivo, true);
            vazia = new QWidget;
            Ui::frmDeclaracao forma;
            forma.setupUi(vazia);
            area.addSubWindow(vazia)->show();
            vaziaPintada.espera();
        }));
        direta.push_back(leitura);
        delete vazia->parentWidget();
        vazia = nullptr;
        QCoreApplication::processEvents();
    }
    const double a = mediana(abre), t = mediana(totaliza), b = mediana(base);
    std::printf("entry window on %d CFOP lines, ms, medians of %d rounds\n", LinhasCfop, rodadas);
    std::printf("  window opened to first paint                  %8.2f\n", a);
    std::printf("    of which the whole-declaration totalling    %8.2f\n", t);
    std::printf("  its form painted empty + raw reads            %8.2f\n", b);
    std::printf("    of which the raw reads of its views, lists  %8.2f\n", mediana(direta));
    std::printf("ratio %.2f: entry window opened to first paint, less the totalling / its form painted empty + raw "
                "reads (goal: at most 1.5)\n",
                (a - t) / b);
    std::printf("eight views loaded into grids %8.2f, their raw reads %8.2f\n", mediana(grades), mediana(vistas));
    std::printf("ratio %.2f: grids / raw reads of the eight views (goal: at most 3)\n", mediana(grades) / mediana(vistas));
    return 0;
}
