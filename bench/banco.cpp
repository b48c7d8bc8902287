// Writes 100,000 declaration lines in one transaction through the data layer and through
// the engine's own prepared statement, and times the open and close of a scope.

#include "Banco.h"
#include "BancoTeste.h"
#include "Globais.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr int Linhas = 100000;
const QString Insere = QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, "
                                      "Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

struct Linha {
    QString inscricao, referencia, operacao;
    double valor;
};

std::vector<Linha> linhas()
{
    std::vector<Linha> v;
    v.reserve(Linhas);
    for (int i = 0; i < Linhas; ++i)
        v.push_back({QStringLiteral("%1").arg(i / 1200, 14, 10, QLatin1Char('0')),
                     QStringLiteral("2004%1").arg(i / 100 % 12 + 1, 2, 10, QLatin1Char('0')),
                     QString::number(1000 + i % 100), i * 0.01});
    return v;
}

double pelaCamada(const QString &arquivo, const std::vector<Linha> &v)
{
    QElapsedTimer t;
    t.start();
    EscopoBanco banco(arquivo);
    TransacaoBanco transacao(banco);
    for (const Linha &l : v)
        banco.executa(Insere, {l.inscricao, l.referencia, l.operacao, l.valor, l.valor, l.valor, 0.0, 0.0});
    transacao.confirma();
    return double(t.nsecsElapsed()) / 1e9;
}

double peloMotor(const QString &arquivo, const std::vector<Linha> &v)
{
    // The same rows as UTF-8, as a program using the engine directly would hold them.
    std::vector<std::array<QByteArray, 3>> chaves;
    chaves.reserve(v.size());
    for (const Linha &l : v)
        chaves.push_back({l.inscricao.toUtf8(), l.referencia.toUtf8(), l.operacao.toUtf8()});
    QElapsedTimer t;
    t.start();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = Insere.toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    for (size_t i = 0; i < v.size(); ++i) {
        for (int c = 0; c < 3; ++c)
            sqlite3_bind_text(stmt, c + 1, chaves[i][size_t(c)].constData(), int(chaves[i][size_t(c)].size()),
                              SQLITE_STATIC);
        sqlite3_bind_double(stmt, 4, v[i].valor);
        sqlite3_bind_double(stmt, 5, v[i].valor);
        sqlite3_bind_double(stmt, 6, v[i].valor);
        sqlite3_bind_double(stmt, 7, 0.0);
        sqlite3_bind_double(stmt, 8, 0.0);
        if (sqlite3_step(stmt) != SQLITE_DONE)
            std::fprintf(stderr, "raw insert failed: %s\n", sqlite3_errmsg(db));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return double(t.nsecsElapsed()) / 1e9;
}

double aberturaMicros(const QString &arquivo, int vezes, bool comConsulta)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < vezes; ++i) {
        EscopoBanco banco(arquivo);
        if (comConsulta)
            banco.consulta(QStringLiteral("SELECT db_versao FROM PARAMETRO"));
    }
    return double(t.nsecsElapsed()) / 1e3 / vezes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    const QString camada = CriaBancoDeTeste(pasta.path(), QStringLiteral("camada.mdb"));
    const QString motor = CriaBancoDeTeste(pasta.path(), QStringLiteral("motor.mdb"));
    const std::vector<Linha> v = linhas();

    // Best of three runs each, on a fresh table every time.
    double tCamada = 1e9, tMotor = 1e9;
    for (int rodada = 0; rodada < 3; ++rodada) {
        for (const QString &arquivo : {camada, motor}) {
            EscopoBanco limpa(arquivo);
            limpa.executa(QStringLiteral("DELETE FROM DeclCamp"));
        }
        tCamada = qMin(tCamada, pelaCamada(camada, v));
        tMotor = qMin(tMotor, peloMotor(motor, v));
    }
    QTextStream out(stdout);
    out << "declaration lines written: " << Linhas << " in one transaction\n";
    out << "  data layer:     " << qRound(Linhas / tCamada) << " lines/s (" << tCamada * 1000 << " ms)\n";
    out << "  raw SQLite:     " << qRound(Linhas / tMotor) << " lines/s (" << tMotor * 1000 << " ms)\n";
    out << "  ratio:          " << tCamada / tMotor << " (layer time / raw time)\n";
    aberturaMicros(camada, 50, false); // warm the file cache
    out << "scope open+close:            " << aberturaMicros(camada, 2000, false) << " us\n";
    out << "scope open+query+close:      " << aberturaMicros(camada, 2000, true) << " us\n";
    {
        EscopoBanco externo(camada);
        out << "nested scope (shared):       " << aberturaMicros(camada, 20000, false) << " us\n";
    }
    return 0;
}
