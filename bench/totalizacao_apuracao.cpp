// The apuração totalling of page C (save page C, the rules of T029 to T032, reload) on a
// 300-line declaration with a previous month, beside reading its rule rows and both months'
// lines once through the engine directly.

#include "Banco.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "MsgBox.h"
#include "NovaDeclaracao.h"
#include "RegistroJanelas.h"
#include "frmDeclaracao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString Insc = QStringLiteral("12345678901234");
const QString Ref = QStringLiteral("200403");

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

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
                                                  "ORDER BY Co_Operacao LIMIT 300"));
    TransacaoBanco t(b);
    for (int i = 0; !codigos.eof(); codigos.proximo(), ++i)
        b.executa(QStringLiteral("INSERT INTO DeclCamp VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {Insc, Ref, codigos.texto(0), 1000.0 + i, 800.0 + i, 136.0, 100.0, 100.0 + i});
    t.confirma();
}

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
       "WHERE Campo.Co_Operacao BETWEEN 'T029' AND 'T032' "
       "ORDER BY Totaliza.Nu_Prioridade, Totaliza.Co_Campo, TotComp.Co_Campo_Comp",
       nullptr, nullptr);
    const double r = ms(t);
    sqlite3_close(db);
    return soma > 0 ? r : -1;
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
    QMdiArea area;
    area.show();
    RegistroJanelas::DefineAreaMdi(&area);
    auto &janela = RegistroJanelas::Janela<frmDeclaracao>();
    janela.Abre(Insc, QStringLiteral("Loja"), QStringLiteral("03/2004"));
    auto *estorno = janela.findChild<QLineEdit *>(QStringLiteral("txtDebiEsto"));

    std::vector<double> igual, mudou, direta;
    for (int i = 0; i < 51; ++i) {
        direta.push_back(leituraDireta(arquivo));
        QElapsedTimer t;
        t.start();
        janela.TotalizaApuracao();
        igual.push_back(ms(t));
        // One typed value changed, as when the user leaves a box of page C.
        estorno->setText(QString::number(i) + QStringLiteral(",00"));
        t.restart();
        janela.TotalizaApuracao();
        mudou.push_back(ms(t));
    }
    std::printf("TotalizaApuracao, nothing changed:   %8.3f ms (median of 51)\n", mediana(igual));
    std::printf("TotalizaApuracao, one value changed: %8.3f ms\n", mediana(mudou));
    std::printf("raw reads of rules and both months:  %8.3f ms\n", mediana(direta));
    std::printf("ratio (unchanged / raw):             %8.2f\n", mediana(igual) / mediana(direta));
    std::printf("ratio (changed / raw):               %8.2f\n", mediana(mudou) / mediana(direta));
    RegistroJanelas::Descarrega(&janela);
    return 0;
}
