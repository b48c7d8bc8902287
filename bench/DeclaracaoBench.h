#pragma once
// What the totalling benchmarks share: one taxpayer with a 300-line declaration and its
// previous month, and the raw reads they are measured against.

#include "Banco.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "MsgBox.h"
#include "NovaDeclaracao.h"
#include "Medicao.h"

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace DeclaracaoBench {

// A fresh data file in the bench's own folder, taken as the program folder; a box the bench did
// not expect is printed, never waited for.
inline QString AbreBancoDoBench(const QTemporaryDir &pasta)
{
    DefinePastaPrograma(pasta.path());
    const QString arquivo = CriaBancoDeTeste(pasta.path());
    InstalaRespondedorMsgBox([](const PedidoMsgBox &p) {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(p.texto));
        return int(vbOK);
    });
    return arquivo;
}

inline const QString Insc = QStringLiteral("12345678901234");
inline const QString Ref = QStringLiteral("200403");
constexpr int LinhasCfop = 300;

inline void prepara()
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

// Both months' lines and the rule rows (those the filter keeps) read with the engine's own
// prepared statements on a connection of its own; -1 when nothing was read.
inline double leituraDireta(const QString &arquivo, const char *filtroRegras = "")
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(arquivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer t;
    t.start();
    double soma = 0;
    auto le = [&](const QByteArray &sql, const char *a, const char *b) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
        if (a)
            sqlite3_bind_text(s, 1, a, -1, SQLITE_STATIC);
        if (b)
            sqlite3_bind_text(s, 2, b, -1, SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                soma +=
                    sqlite3_column_type(s, c) == SQLITE_TEXT ? sqlite3_column_bytes(s, c) : sqlite3_column_double(s, c);
        sqlite3_finalize(s);
    };
    const QByteArray i = Insc.toUtf8();
    le("SELECT * FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ?", i.constData(), "200403");
    le("SELECT * FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ?", i.constData(), "200402");
    le(QByteArray("SELECT Totaliza.Co_Campo, Campo.Co_Operacao, Campo.Nu_Posicao, TotComp.Co_Campo_Comp, "
                  "Campo_1.Co_Operacao, Campo_1.Nu_Posicao, TotComp.Tp_Operacao, TotComp.Pe_Comparacao, "
                  "TotComp.Fg_MesAnt "
                  "FROM Totaliza JOIN Campo ON Campo.Co_Campo = Totaliza.Co_Campo "
                  "JOIN TotComp ON TotComp.Co_Campo = Totaliza.Co_Campo "
                  "JOIN Campo AS Campo_1 ON Campo_1.Co_Campo = TotComp.Co_Campo_Comp ") +
           filtroRegras + "ORDER BY Totaliza.Nu_Prioridade, Totaliza.Co_Campo, TotComp.Co_Campo_Comp",
       nullptr, nullptr);
    const double r = ms(t);
    sqlite3_close(db);
    return soma > 0 ? r : -1;
}

} // namespace DeclaracaoBench
