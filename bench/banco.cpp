// The data layer beside the engine's own calls:
//  - a bulk write: 100,000 declaration lines in one transaction, through the layer as the
//    program writes them (EscopoBanco::executa with the row's values), and through one raw
//    prepared statement bound by position;
//  - the open and close of a scope on the data file, as every operation of the program does;
//  - a command of many scopes run after the event loop waited (the data file's connection let
//    go, so the command opens it again and prepares its statements anew), beside the same
//    command run on the connection a command before it left open.
// Each round runs both sides on fresh tables, in turns; medians of the rounds. "banco lote",
// "banco escopo N" or "banco comando" runs one part alone (for a profiler), the scopes N times a round.

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "Medicao.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Linhas = 100000;
constexpr int Rodadas = 5;
constexpr int RodadasLote = 9;
const QString Insere = QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, "
                                      "Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

// The rows as the program holds them: texts and numbers.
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

// Measured: the layer, as the import of a file writes its rows.
void pelaCamada(const QString &arquivo, const std::vector<Linha> &v)
{
    EscopoBanco banco(arquivo);
    TransacaoBanco transacao(banco);
    for (const Linha &l : v)
        banco.executa(Insere, {l.inscricao, l.referencia, l.operacao, l.valor, l.valor, l.valor, 0.0, 0.0});
    transacao.confirma();
}

// Baseline: the engine's own calls on the same rows. Their texts are handed over as UTF-8
// made before the clock starts, so the baseline does less than the layer must.
void peloMotor(const QString &arquivo, const std::vector<Linha> &v,
               const std::vector<std::array<QByteArray, 3>> &textos)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = Insere.toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    for (size_t i = 0; i < v.size(); ++i) {
        for (int c = 0; c < 3; ++c)
            sqlite3_bind_text(stmt, c + 1, textos[i][size_t(c)].constData(), int(textos[i][size_t(c)].size()),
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
}

// Both sides of round `r`, the one first in one round second in the next.
template <class A, class B> void emTurnos(int r, A &&a, B &&b)
{
    if (r % 2 == 0) {
        a();
        b();
    } else {
        b();
        a();
    }
}

void esvazia(const QString &arquivo)
{
    EscopoBanco limpa(arquivo);
    limpa.executa(QStringLiteral("DELETE FROM DeclCamp"));
}

void gravacaoEmLote(const QString &pasta)
{
    const QString camada = CriaBancoDeTeste(pasta, QStringLiteral("camada.mdb"));
    const QString motor = CriaBancoDeTeste(pasta, QStringLiteral("motor.mdb"));
    const std::vector<Linha> v = linhas();
    std::vector<std::array<QByteArray, 3>> textos;
    textos.reserve(v.size());
    for (const Linha &l : v)
        textos.push_back({l.inscricao.toUtf8(), l.referencia.toUtf8(), l.operacao.toUtf8()});

    // Each round times both sides back to back, the one first in one round second in the
    // next, so the disk's slow moments and the order fall on both alike; the ratio is the
    // median of the rounds' own ratios.
    std::vector<double> tCamada, tMotor, razoes;
    for (int r = 0; r < RodadasLote; ++r) {
        double c = 0, m = 0;
        const auto camadaMede = [&] {
            esvazia(camada);
            c = tempoDe([&] { pelaCamada(camada, v); });
        };
        const auto motorMede = [&] {
            esvazia(motor);
            m = tempoDe([&] { peloMotor(motor, v, textos); });
        };
        emTurnos(r, camadaMede, motorMede);
        tCamada.push_back(c);
        tMotor.push_back(m);
        razoes.push_back(c / m);
    }
    std::printf("ratio %.2f: bulk write, %d declaration lines in one transaction: layer %.1f ms / raw prepared "
                "inserts %.1f ms (medians of %d rounds, the ratio the median of each round's own)\n",
                mediana(razoes), Linhas, mediana(tCamada), mediana(tMotor), RodadasLote);
}

// Milliseconds of one scope on the data file, opened and closed `vezes` times.
double porEscopo(int vezes, bool comConsulta)
{
    return tempoDe([&] {
               for (int i = 0; i < vezes; ++i) {
                   EscopoBanco banco;
                   if (comConsulta)
                       banco.consulta(QStringLiteral("SELECT db_versao FROM PARAMETRO"));
               }
           }) /
           vezes;
}

void escopos(const QString &pasta, int aberturas)
{
    CriaBancoDeTeste(pasta); // the data file in the program folder
    porEscopo(50, true);     // the file in the system's cache, the connection opened once
    std::vector<double> vazio, consulta, aninhado;
    for (int r = 0; r < Rodadas; ++r) {
        vazio.push_back(porEscopo(aberturas, false));
        consulta.push_back(porEscopo(aberturas, true));
        EscopoBanco externo;
        aninhado.push_back(porEscopo(aberturas, false));
    }
    std::printf("scope open+close: %.4f ms (median of %d runs of %d)\n", mediana(vazio), Rodadas, aberturas);
    std::printf("scope open+query+close: %.4f ms\n", mediana(consulta));
    std::printf("scope nested in another (shared): %.4f ms\n", mediana(aninhado));
}

constexpr int Socios = 200;
constexpr int RodadasComando = 21;
const QString Chave = QStringLiteral("11222333000181");

// A command of many scopes, as a check of a company's partners makes it: the partners read in
// one scope, then each one's position and state looked up in scopes of their own.
int comando()
{
    QStringList cargos, ufs;
    {
        EscopoBanco banco;
        banco.percorre(QStringLiteral("SELECT Co_cargo_socio, Sg_uf_socio FROM SOCIO WHERE Cpf_cgc_contribuinte = ? "
                                      "AND Nu_sequencial = ? ORDER BY Cpf_cgc_socio"),
                       {Chave, QStringLiteral("01")}, [&](const LinhaConsulta &l) {
                           cargos << l.texto(0);
                           ufs << l.texto(1);
                       });
    }
    int achados = 0;
    for (qsizetype i = 0; i < cargos.size(); ++i) {
        EscopoBanco banco;
        const Registros cargo = banco.consulta(
            QStringLiteral("SELECT no_cargo_socio, in_restricao_percentual FROM CARGOSOC WHERE Co_cargo_socio = ?"),
            {cargos[i]});
        achados += !cargo.eof();
        achados += !banco.consulta(QStringLiteral("SELECT sg_uf FROM UF WHERE sg_uf = ?"), {ufs[i]}).eof();
    }
    return achados;
}

// The program waits for the user: the event loop blocks until a timer ends the wait.
void esperaOUsuario()
{
    QEventLoop espera;
    QTimer::singleShot(1, &espera, &QEventLoop::quit);
    espera.exec();
}

void comandoAposEspera(const QString &pasta)
{
    CriaBancoDeTeste(pasta);
    {
        EscopoBanco banco;
        TransacaoBanco t(banco);
        const QString cargo =
            banco.consulta(QStringLiteral("SELECT Co_cargo_socio FROM CARGOSOC ORDER BY 1 LIMIT 1")).texto(0);
        const QString uf = banco.consulta(QStringLiteral("SELECT sg_uf FROM UF ORDER BY 1 LIMIT 1")).texto(0);
        for (int i = 0; i < Socios; ++i)
            banco.executa(QStringLiteral("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, "
                                         "Co_cargo_socio, Sg_uf_socio) VALUES (?, '01', ?, ?, ?)"),
                          {Chave, QString::number(52998224000LL + i), cargo, uf});
        t.confirma();
    }
    if (comando() != 2 * Socios) {
        std::fprintf(stderr, "the command did not find its rows\n");
        std::exit(1);
    }
    std::vector<double> aposEspera, aberta, razoes;
    for (int r = 0; r < RodadasComando; ++r) {
        double e = 0, a = 0;
        const auto esperaMede = [&] {
            esperaOUsuario();
            if (EscopoBanco::conexoesAbertas() != 0) {
                std::fprintf(stderr, "the connection outlived the wait\n");
                std::exit(1);
            }
            e = tempoDe(comando);
        };
        const auto abertaMede = [&] {
            comando();
            a = tempoDe(comando);
        };
        emTurnos(r, esperaMede, abertaMede);
        aposEspera.push_back(e);
        aberta.push_back(a);
        razoes.push_back(e / a);
    }
    std::printf("ratio %.2f: command after an idle turn / the same command on an open connection, %d partners "
                "in %d scopes: %.2f ms / %.2f ms (goal: at most 1.1; medians of %d rounds, the ratio the median "
                "of each round's own)\n",
                mediana(razoes), Socios, Socios + 1, mediana(aposEspera), mediana(aberta), RodadasComando);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString parte = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    if (parte.isEmpty() || parte == QLatin1String("lote"))
        gravacaoEmLote(pasta.path());
    if (parte.isEmpty() || parte == QLatin1String("escopo"))
        escopos(pasta.path(), argc > 2 ? std::atoi(argv[2]) : 20000);
    if (parte.isEmpty() || parte == QLatin1String("comando"))
        comandoAposEspera(pasta.path());
    return 0;
}
