// Imports one large declaration exchange file (300 CFOP lines, 50 guides) through the import
// of one declaration, beside inserting the same rows with raw prepared statements in one
// transaction; and writes it back.

#include "TrocaDeclaracao.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "ImpExpDec.h"
#include "Medicao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The state inscription and reference month of the one declaration every round imports, exports
// and inserts raw.
const QString Inscricao = QStringLiteral("10000000000019");
const QString Referencia = QStringLiteral("200401");
constexpr int Rodadas = 15;
// The file text is built this many times per round so its per-build time is large enough to
// measure.
constexpr int VezesTexto = 100;

// Builds the exchange declaration in memory: a fixed header, up to 300 lines from the
// four-character operation codes of types 1 to 6 in code order, and 50 guides. Line i gets values
// {i + 0.01, i * 2.5, 0, i * 1.1, 1}, e.g. i = 2 gives 2.01, 5, 0, 2.2, 1; guide i is numbered i +
// 1 padded to 14 digits with principal i * 100.5, from 0 up to 4924.5.
DeclaracaoTroca declaracao(const QString &arquivo)
{
    DeclaracaoTroca d;
    d.cabecalho = {Inscricao,
                   Referencia,
                   QStringLiteral("20031231"),
                   QStringLiteral("123456"),
                   QString(),
                   QStringLiteral("1658"),
                   QString(),
                   QString(),
                   QString(),
                   QStringLiteral("N")};
    EscopoBanco b(arquivo);
    Registros r =
        b.consulta(QStringLiteral("SELECT Co_Operacao, Tp_Operacao FROM Operacao WHERE length(Co_Operacao) = 4 "
                                  "AND Tp_Operacao IN ('1', '2', '3', '4', '5', '6') ORDER BY 1 LIMIT 300"));
    for (int i = 0; !r.eof(); r.proximo(), ++i)
        d.linhas.push_back({r.texto(0), r.texto(1), {i + 0.01, i * 2.5, 0, i * 1.1, 1}});
    for (int i = 0; i < 50; ++i)
        d.guias.push_back({QStringLiteral("%1").arg(i + 1, 14, 10, QLatin1Char('0')), QStringLiteral("01"),
                           QStringLiteral("1658"), QStringLiteral("N"), i * 100.5});
    return d;
}

// Empties the three tables the import writes, so each round inserts into empty tables.
void limpa(const QString &arquivo)
{
    EscopoBanco b(arquivo);
    for (const char *t : {"DELETE FROM Declar", "DELETE FROM DeclCamp", "DELETE FROM Garantido"})
        b.executa(QLatin1String(t));
}

double importa(const QString &arquivoTroca)
{
    QElapsedTimer t;
    t.start();
    // Times the import of one declaration file with the single-declaration options.
    ImportaArquivoDeclaracao(arquivoTroca, OpcoesImportacaoDeclaracao::unica());
    return double(t.nsecsElapsed()) / 1e6;
}

// The rows the import ends with, inserted by the engine's own prepared statements.
double bruto(const QString &arquivo, const DeclaracaoTroca &d)
{
    // The operation codes are read before the timer starts, so that query is not part of the raw
    // time.
    std::vector<QByteArray> codigos;
    {
        EscopoBanco b(arquivo);
        for (Registros r = b.consulta(QStringLiteral("SELECT Co_Operacao FROM Operacao")); !r.eof(); r.proximo())
            codigos.push_back(r.texto(0).toUtf8());
    }
    QElapsedTimer t;
    t.start();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // One transaction for all inserts, with the rollback journal mode.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; BEGIN", nullptr, nullptr, nullptr);
    const QByteArray ins = Inscricao.toUtf8(), ref = Referencia.toUtf8();
    // The header row, with the same literal values as Inscricao and Referencia.
    sqlite3_exec(db, "INSERT INTO Declar (Co_Inscricao, Da_Declaracao) VALUES ('10000000000019', '200401')", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt *linha = nullptr, *guia = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO DeclCamp VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &linha, nullptr);
    // One DeclCamp row per operation code, not only per declared line: a code with no line gets
    // five zeros. Finding the values scans every line for every code.
    for (const QByteArray &c : codigos) {
        double v[5] = {};
        for (const LinhaDeclaracao &l : d.linhas)
            if (l.codigo.toUtf8() == c)
                std::copy(l.valores.begin(), l.valores.end(), v);
        // SQLITE_STATIC is enough here because ins and ref outlive every step of the statement.
        sqlite3_bind_text(linha, 1, ins.constData(), int(ins.size()), SQLITE_STATIC);
        sqlite3_bind_text(linha, 2, ref.constData(), int(ref.size()), SQLITE_STATIC);
        sqlite3_bind_text(linha, 3, c.constData(), int(c.size()), SQLITE_STATIC);
        for (int i = 0; i < 5; ++i)
            sqlite3_bind_double(linha, 4 + i, v[i]);
        if (sqlite3_step(linha) != SQLITE_DONE)
            std::fprintf(stderr, "raw insert failed: %s\n", sqlite3_errmsg(db));
        // Reset lets the same prepared statement be bound and stepped again for the next row.
        sqlite3_reset(linha);
    }
    sqlite3_prepare_v2(db, "INSERT INTO Garantido VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &guia, nullptr);
    for (const GuiaDeclaracao &g : d.guias) {
        // These byte arrays end with each iteration, so they are bound with SQLITE_TRANSIENT and
        // SQLite keeps its own copy.
        const QByteArray n = g.guia.toUtf8(), p = g.parcela.toUtf8(), r = g.receita.toUtf8(), tp = g.tipoGiam.toUtf8();
        sqlite3_bind_text(guia, 1, ins.constData(), int(ins.size()), SQLITE_STATIC);
        sqlite3_bind_text(guia, 2, ref.constData(), int(ref.size()), SQLITE_STATIC);
        sqlite3_bind_text(guia, 3, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(guia, 4, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(guia, 5, r.constData(), int(r.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(guia, 6, tp.constData(), int(tp.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(guia, 7, g.principal);
        if (sqlite3_step(guia) != SQLITE_DONE)
            std::fprintf(stderr, "raw insert failed: %s\n", sqlite3_errmsg(db));
        sqlite3_reset(guia);
    }
    sqlite3_finalize(linha);
    sqlite3_finalize(guia);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    // Two data files: the import writes the default one, and the raw baseline writes motor.mdb, so
    // neither side sees the other's rows.
    const QString banco = CriaBancoDeTeste(pasta.path());
    const QString motor = CriaBancoDeTeste(pasta.path(), QStringLiteral("motor.mdb"));
    {
        EscopoBanco b;
        // Gives the inscription a CONTRIB row in the default data file before any import runs.
        b.executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual) "
                                 "VALUES ('11222333000181', '01', ?)"),
                  {Inscricao});
    }
    const DeclaracaoTroca d = declaracao(banco);
    // The exchange file is named from inscription and reference and written once as Latin-1; every
    // round imports the same file.
    const QString arquivo = pasta.filePath(NomeArquivoDeclaracao(Inscricao, Referencia));
    {
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        f.write(TextoArquivoDeclaracao(d, {}).toLatin1());
    }

    std::vector<double> tImporta, tBruto, tExporta, tTexto;
    for (int i = 0; i < Rodadas; ++i) {
        // Both files are emptied before each round, so import and raw insert start from the same
        // empty tables.
        limpa(banco);
        limpa(motor);
        tImporta.push_back(importa(arquivo));
        tBruto.push_back(bruto(motor, d));
        QElapsedTimer t;
        t.start();
        {
            EscopoBanco b;
            // Writes the declaration just imported back to a file in the temporary folder.
            GravaArquivoDeclaracao(b, Inscricao, Referencia, pasta.path(), {});
        }
        tExporta.push_back(double(t.nsecsElapsed()) / 1e6);
        // The file's text alone, as the export of all data builds it; a hundred at a time, to be seen.
        t.restart();
        // Builds only the text with the first option on, 100 times, and divides the elapsed time
        // by 100 to get the time of one build.
        for (int k = 0; k < VezesTexto; ++k)
            TextoArquivoDeclaracao(d, OpcoesEscritaDeclaracao{true});
        tTexto.push_back(double(t.nsecsElapsed()) / 1e6 / VezesTexto);
    }
    QTextStream out(stdout);
    out << "one declaration: " << d.linhas.size() << " CFOP lines, " << d.guias.size() << " guides (median of "
        << Rodadas << " runs)\n";
    out << "  import of the file:           " << mediana(tImporta) << " ms\n";
    out << "  raw prepared inserts, one tx: " << mediana(tBruto) << " ms\n";
    out << "  ratio:                        " << mediana(tImporta) / mediana(tBruto) << "\n";
    out << "  export of the same:           " << mediana(tExporta) << " ms\n";
    out << "  its text alone, no file:      " << mediana(tTexto) << " ms\n";
    return 0;
}
