// The export and import of all data on a made-up data file, each beside its baseline: for the
// export, one raw select per table plus the same bytes written by the export's own protocol
// (each file to a temporary name beside it, one sync of the file system at the end, each file
// renamed into place, the folder synced); for the import, a raw bulk load of the rows it ends
// with, by prepared statements in one transaction, into an empty data file. Each round runs each
// side and its baseline first and second in turns; ratios are the medians of the rounds' own.
// Then, on a smaller file, the round trip compared row by row and the migration run end to end
// as the start-up window runs it.
//
//     bench_troca_todos [taxpayers [months]]     (default 2000 taxpayers x 12 months)

#include "ArquivoDados.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "DadosTroca.h"
#include "ExportaTodos.h"
#include "Globais.h"
#include "ImportaTodos.h"
#include "Migracao.h"
#include "MsgBox.h"
#include "frmAbertura.h"
#include "frmExpTodos.h"
#include "frmImpTodos.h"
#include "Medicao.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Rodadas = 3;

const char *const Tabelas[] = {"CONTRIB", "SOCIO", "Declar", "DeclCamp", "Garantido"};

struct Celula {
    int tipo = SQLITE_NULL;
    double numero = 0;
    sqlite3_int64 inteiro = 0;
    QByteArray texto;
};
using Tabela = std::vector<std::vector<Celula>>;

sqlite3 *abre(const QString &arquivo)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

// Every row of the five tables the exchange files carry, read with one prepared select each.
std::vector<Tabela> leTudo(sqlite3 *db)
{
    std::vector<Tabela> tabelas;
    for (const char *t : Tabelas) {
        Tabela linhas;
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, (QByteArray("SELECT * FROM ") + t).constData(), -1, &s, nullptr);
        const int colunas = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<Celula> linha(static_cast<size_t>(colunas));
            for (int c = 0; c < colunas; ++c) {
                Celula &x = linha[size_t(c)];
                x.tipo = sqlite3_column_type(s, c);
                if (x.tipo == SQLITE_FLOAT)
                    x.numero = sqlite3_column_double(s, c);
                else if (x.tipo == SQLITE_INTEGER)
                    x.inteiro = sqlite3_column_int64(s, c);
                else if (x.tipo == SQLITE_TEXT)
                    x.texto = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                                         sqlite3_column_bytes(s, c));
            }
            linhas.push_back(std::move(linha));
        }
        sqlite3_finalize(s);
        tabelas.push_back(std::move(linhas));
    }
    return tabelas;
}

void carregaTudo(sqlite3 *db, const std::vector<Tabela> &tabelas)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (size_t t = 0; t < tabelas.size(); ++t) {
        if (tabelas[t].empty())
            continue;
        const size_t colunas = tabelas[t].front().size();
        QByteArray sql = QByteArray("INSERT INTO ") + Tabelas[t] + " VALUES (?";
        for (size_t c = 1; c < colunas; ++c)
            sql += ", ?";
        sql += ")";
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
        for (const auto &linha : tabelas[t]) {
            for (size_t c = 0; c < colunas; ++c) {
                const Celula &x = linha[c];
                const int i = int(c) + 1;
                if (x.tipo == SQLITE_FLOAT)
                    sqlite3_bind_double(s, i, x.numero);
                else if (x.tipo == SQLITE_INTEGER)
                    sqlite3_bind_int64(s, i, x.inteiro);
                else if (x.tipo == SQLITE_TEXT)
                    sqlite3_bind_text(s, i, x.texto.constData(), int(x.texto.size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(s, i);
            }
            if (sqlite3_step(s) != SQLITE_DONE)
                std::fprintf(stderr, "raw insert failed: %s\n", sqlite3_errmsg(db));
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The taxpayers and declarations of the data file now in use.
QString contagem()
{
    EscopoBanco b;
    return QStringLiteral("%1 FAC rows, %2 partners, %3 declarations, %4 lines, %5 guides")
        .arg(b.consulta(QStringLiteral("SELECT count(*) FROM CONTRIB")).inteiro(0))
        .arg(b.consulta(QStringLiteral("SELECT count(*) FROM SOCIO")).inteiro(0))
        .arg(b.consulta(QStringLiteral("SELECT count(*) FROM Declar")).inteiro(0))
        .arg(b.consulta(QStringLiteral("SELECT count(*) FROM DeclCamp")).inteiro(0))
        .arg(b.consulta(QStringLiteral("SELECT count(*) FROM Garantido")).inteiro(0));
}

void medeTudo(QTextStream &out, int contribuintes, int meses)
{
    QTemporaryDir origem, bruto;
    DefinePastaPrograma(origem.path());
    CriaBancoDeTeste(origem.path());
    {
        EscopoBanco b;
        DadosTroca::Gera(b, contribuintes, 2, meses);
    }
    out << "data file: " << contagem() << "\n";

    const QString pastaExport = CaminhoNoPrograma(NomePrograma::Export);
    const QString pastaOrigem = pastaExport + QLatin1Char('/');
    {
        // Read once untimed, so that the first run does not pay alone for a cold start.
        sqlite3 *db = abre(CaminhoBanco());
        leTudo(db);
        sqlite3_close(db);
    }
    // The sides run in turn, each into a fresh folder or an empty data file; figures are medians.
    std::vector<double> exporta, brutoSimples, brutoSincronizado, importa, leitura, carga, razoesExporta, razoesImporta;
    std::vector<Tabela> finais;
    std::map<QString, QByteArray> bytes;
    ResultadoExportacaoTodos exp;
    ResultadoImportacaoTodos imp;
    for (int r = 0; r < Rodadas; ++r) {
        const auto exportaTudo = [&] {
            DefinePastaPrograma(origem.path());
            QDir(pastaExport).removeRecursively();
            QDir(CaminhoNoPrograma(NomePrograma::ExportAnt)).removeRecursively();
            ::sync();
            return tempoDe([&] { exp = ExportaTodosDados(); });
        };
        if (bytes.empty()) {
            exportaTudo();
            for (const QString &nome : QDir(pastaExport).entryList(QDir::Files)) {
                QFile f(pastaExport + QLatin1Char('/') + nome);
                f.open(QIODevice::ReadOnly);
                bytes[nome] = f.readAll();
            }
        }
        // The same bytes after one raw select per table, by plain file calls: as they are left in
        // memory, and by the export's own protocol.
        const auto baseline = [&](bool protocolo) {
            QDir(bruto.path()).removeRecursively();
            QDir().mkpath(bruto.path());
            ::sync();
            return tempoDe([&] {
                sqlite3 *db = abre(CaminhoBanco());
                const std::vector<Tabela> linhas = leTudo(db);
                sqlite3_close(db);
                const int pasta = ::open(QFile::encodeName(bruto.path()).constData(), O_RDONLY | O_DIRECTORY);
                for (const auto &[nome, b] : bytes) {
                    const QByteArray destino = QFile::encodeName(bruto.filePath(nome));
                    const QByteArray escrito = protocolo ? destino + ".tmp" : destino;
                    const int fd = ::open(escrito.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                    if (fd < 0 || ::write(fd, b.constData(), size_t(b.size())) != b.size() || ::close(fd) != 0)
                        std::fprintf(stderr, "baseline write failed\n");
                }
                if (protocolo) {
                    ::syncfs(pasta);
                    for (const auto &[nome, b] : bytes) {
                        const QByteArray destino = QFile::encodeName(bruto.filePath(nome));
                        ::rename((destino + ".tmp").constData(), destino.constData());
                    }
                    ::fsync(pasta);
                }
                ::close(pasta);
            });
        };
        brutoSimples.push_back(baseline(false));
        if (r % 2) {
            brutoSincronizado.push_back(baseline(true));
            exporta.push_back(exportaTudo());
        } else {
            exporta.push_back(exportaTudo());
            brutoSincronizado.push_back(baseline(true));
        }
        razoesExporta.push_back(exporta.back() / brutoSincronizado.back());

        // Import into an empty data file, beside the raw load of the rows it ends with (the rows
        // of the first import, which every import ends with).
        QTemporaryDir destino;
        DefinePastaPrograma(destino.path());
        CriaBancoDeTeste(destino.path());
        const auto importaTudo = [&] {
            DefinePastaPrograma(destino.path());
            QFile::remove(CaminhoBanco());
            CriaBancoDeTeste(destino.path());
            ::sync();
            return tempoDe([&] { imp = ImportaTodosDados(pastaOrigem); });
        };
        const auto cargaBruta = [&] {
            const QString vazio = CriaBancoDeTeste(destino.path(), QStringLiteral("bruto.mdb"));
            ::sync();
            return tempoDe([&] {
                sqlite3 *db = abre(vazio);
                carregaTudo(db, finais);
                sqlite3_close(db);
            });
        };
        if (finais.empty()) {
            importaTudo();
            sqlite3 *feito = abre(CaminhoBanco());
            finais = leTudo(feito);
            sqlite3_close(feito);
            out << "  imported: " << contagem() << "\n";
        }
        if (r % 2) {
            carga.push_back(cargaBruta());
            importa.push_back(importaTudo());
        } else {
            importa.push_back(importaTudo());
            carga.push_back(cargaBruta());
        }
        razoesImporta.push_back(importa.back() / carga.back());
        // What the raw load does not do: read the files (as the import does, whole and unbuffered).
        leitura.push_back(tempoDe([&] {
            for (const QString &nome : QDir(pastaExport).entryList(QDir::Files)) {
                QFile f(pastaExport + QLatin1Char('/') + nome);
                f.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
                f.readAll();
            }
        }));
    }
    const int arquivos = exp.facs + exp.declaracoes;
    const double e = mediana(exporta), es = mediana(brutoSincronizado), i = mediana(importa), c = mediana(carga);
    out << "ms, medians of " << Rodadas << " rounds, each side and its baseline first in turns\n";
    out << "export of all data: " << arquivos << " files, " << exp.falhas.size() << " failures: " << e << "\n";
    out << "  raw select + same bytes, plain writes, no sync: " << mediana(brutoSimples) << "\n";
    out << "  baseline: raw select + same bytes, each to a temporary file, one syncfs, each renamed, "
           "fsync of the folder: "
        << es << "\n";
    out << "import of all data: " << imp.contagem << " files, applied " << (imp.aplicada() ? "yes" : "no") << ": " << i
        << "\n";
    out << "  of which reading the files alone (not in the raw load): " << mediana(leitura) << "\n";
    out << "  baseline: raw bulk load of the same rows by prepared inserts, one transaction: " << c << "\n";
    out << "ratio " << mediana(razoesExporta)
        << ": export of all data / its baseline (goal: at most 2; the median of the rounds' own ratios)\n";
    out << "ratio " << mediana(razoesImporta)
        << ": import of all data / its baseline (goal: at most 2; the median of the rounds' own ratios)\n";
}

// Export, import into an empty file, and the same rows back; then the migration of that file.
void idaEVolta(QTextStream &out, int contribuintes, int meses)
{
    QTemporaryDir origem, destino;
    DefinePastaPrograma(origem.path());
    CriaBancoDeTeste(origem.path());
    {
        EscopoBanco b;
        DadosTroca::Gera(b, contribuintes, 2, meses);
    }
    DadosTroca::Retrato antes;
    {
        EscopoBanco b;
        antes = DadosTroca::RetratoDoBanco(b);
    }
    out << "round trip: " << contagem() << "\n";
    const ResultadoExportacaoTodos exp = ExportaTodosDados();
    const QString pastaOrigem = CaminhoNoPrograma(NomePrograma::Export) + QLatin1Char('/');
    DefinePastaPrograma(destino.path());
    CriaBancoDeTeste(destino.path());
    const ResultadoImportacaoTodos imp = ImportaTodosDados(pastaOrigem);
    DadosTroca::Retrato depois;
    {
        EscopoBanco b;
        depois = DadosTroca::RetratoDoBanco(b);
    }
    out << "  exported " << exp.facs << " FAC and " << exp.declaracoes << " declaration files (" << exp.falhas.size()
        << " failures); imported " << imp.facs << " and " << imp.declaracoes
        << "; same rows: " << (antes == depois ? "yes" : "NO") << "\n";

    // The migration: the old file beside the new empty one, every step run, every box answered.
    QTemporaryDir instalacao;
    DefinePastaPrograma(instalacao.path());
    QFile::copy(origem.filePath(NomePrograma::Banco), instalacao.filePath(NomePrograma::Banco));
    CriaBancoDeTeste(instalacao.path(), NomePrograma::BancoNovo);
    QStringList caixas;
    InstalaRespondedorMsgBox([&](const PedidoMsgBox &p) {
        caixas << p.titulo + QStringLiteral(": ") + p.texto;
        return vbOK;
    });
    QTimer continua;
    QObject::connect(&continua, &QTimer::timeout, [] {
        if (auto *e = qobject_cast<frmExpTodos *>(QApplication::activeModalWidget()))
            e->ui.cmd_Continua->click();
        else if (auto *i = qobject_cast<frmImpTodos *>(QApplication::activeModalWidget()))
            i->ui.cmd_Continua->click();
    });
    continua.start(20);
    frmAbertura abertura;
    QElapsedTimer t;
    t.start();
    const frmAbertura::FimAtualizacao fim = AtualizaBancoDados(abertura);
    const double tMigra = ms(t);
    continua.stop();
    InstalaRespondedorMsgBox({});
    DadosTroca::Retrato migrado;
    {
        EscopoBanco b;
        migrado = DadosTroca::RetratoDoBanco(b);
    }
    out << "migration end to end: " << (fim == frmAbertura::FimAtualizacao::Concluida ? "completed" : "NOT completed")
        << " in " << tMigra << " ms; boxes: " << caixas.join(QStringLiteral(" | ")) << "\n";
    int guardada = 0;
    while (QFile::exists(CaminhoNoPrograma(NomePrograma::CopiaAntiga(guardada + 1))))
        ++guardada;
    out << "  old file kept as " << NomePrograma::CopiaAntiga(guardada) << ", "
        << (QFile::exists(CaminhoBancoNovo()) ? "new file still there" : "new file in place") << "; " << contagem()
        << "\n";
    out << "  taxpayers, partners, declarations and guides as before: "
        << (migrado.contrib == antes.contrib && migrado.socio == antes.socio && migrado.declar == antes.declar &&
                    migrado.garantido == antes.garantido
                ? "yes"
                : "NO")
        << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int contribuintes = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int meses = argc > 2 ? std::atoi(argv[2]) : 12;
    QTextStream out(stdout);
    medeTudo(out, contribuintes, meses);
    out.flush();
    idaEVolta(out, 300, 12);
    return 0;
}
