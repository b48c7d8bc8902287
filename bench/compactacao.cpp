// Compaction of a large data file (2,000 taxpayers, 100,000 declaration lines) beside the
// sqlite3 command-line program's own VACUUM INTO of the same file, and the clean-up steps the
// menu's compaction runs first.

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "ConversaoAtividade.h"
#include "CorrecaoDeclaracao.h"
#include "Globais.h"
#include "Manutencao.h"
#include "MsgBox.h"
#include "Medicao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int Contribuintes = 2000;
constexpr int DeclaracoesPorContribuinte = 5;
constexpr int LinhasPorDeclaracao = 10;
constexpr int Rodadas = 9;

QString inscricao(int i) { return QStringLiteral("%1").arg(i, 14, 10, QLatin1Char('0')); }

// 2,000 taxpayers, 10,000 declarations of 10 lines each, after a fifth as many lines again
// were written and deleted (the fragmentation compaction removes).
void preenche(const QString &arquivo)
{
    EscopoBanco b(arquivo);
    // Every taxpayer's activities are converted by the shipped table.
    const QString atividade =
        b.consulta(QStringLiteral("SELECT De FROM Conversao_Atividade ORDER BY rowid LIMIT 1")).texto(0);
    TransacaoBanco t(b);
    for (int c = 0; c < Contribuintes; ++c) {
        b.executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                                 "No_contribuinte, Co_ativ_economica, co_atv_secundaria) VALUES (?, '01', ?, ?, ?, ?)"),
                  {QStringLiteral("%1").arg(c, 11, 10, QLatin1Char('0')), inscricao(c),
                   QStringLiteral("CONTRIBUINTE NÚMERO %1").arg(c), atividade, QStringLiteral("4712100") + atividade});
        for (int d = 0; d < DeclaracoesPorContribuinte; ++d) {
            const QString ref = QStringLiteral("2002%1").arg(8 + d, 2, 10, QLatin1Char('0'));
            b.executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao) VALUES (?, ?)"),
                      {inscricao(c), ref});
            for (int l = 0; l < LinhasPorDeclaracao + 2; ++l)
                b.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, "
                                         "Va_Camp2, Va_Camp3) VALUES (?, ?, ?, ?, ?, ?)"),
                          {inscricao(c), ref, QString::number(l < 2 ? 7000 + l : 5100 + l), l == 2 ? 0.0 : 1000.5 + l,
                           12.25 * l, 0.0});
        }
    }
    b.executa(QStringLiteral("DELETE FROM DeclCamp WHERE Co_Operacao >= '7000'"));
    t.confirma();
}

// Milliseconds of one call, on a fresh copy of the file made outside the timing.
double cronometra(const QString &base, const QString &trabalho, const std::function<void()> &acao)
{
    QFile::remove(trabalho);
    QFile::copy(base, trabalho);
    QFile::remove(CaminhoNoPrograma(NomePrograma::TempComprimir));
    QElapsedTimer t;
    t.start();
    acao();
    return double(t.nsecsElapsed()) / 1e6;
}

void processo(const QStringList &argumentos)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), argumentos);
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        QTextStream(stderr) << "sqlite3 failed: " << p.readAllStandardError() << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("PELMORA_DATA_DIR") &&
        !QFileInfo::exists(QDir(app.applicationDirPath()).filePath(NomePrograma::BancoNovo)))
        qputenv("PELMORA_DATA_DIR", QDir(app.applicationDirPath() + QStringLiteral("/../bin")).absolutePath().toUtf8());
    InstalaRespondedorMsgBox([](const PedidoMsgBox &) { return int(vbOK); });

    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    const QString base = CriaBancoDeTeste(pasta.path(), QStringLiteral("base.mdb"));
    preenche(base);
    const QString banco = CaminhoBanco();
    const QString temp = CaminhoNoPrograma(NomePrograma::TempComprimir);
    const QString saidaCli = pasta.filePath(QStringLiteral("cli.mdb"));

    std::vector<double> nosso, nossoSemTroca, cli, partida;
    for (int r = 0; r < Rodadas; ++r) {
        nosso.push_back(cronometra(base, banco, [&] { CompactaArquivoBanco(banco, temp); }));
        nossoSemTroca.push_back(cronometra(base, banco, [&] {
            EscopoBanco b(banco);
            b.executa(QStringLiteral("VACUUM INTO ?"), {temp});
        }));
        // The same work on the same fresh copy, by the engine's own program.
        QFile::remove(saidaCli);
        cli.push_back(cronometra(base, banco, [&] {
            processo({banco, QStringLiteral("VACUUM INTO '%1'").arg(saidaCli)});
        }));
        partida.push_back(cronometra(base, banco, [&] {
            processo({QStringLiteral(":memory:"), QStringLiteral("SELECT 1")});
        }));
    }

    // The steps the menu runs before compacting, each on a fresh copy.
    std::vector<double> principal, secundaria, brancos, menu, cfop;
    for (int r = 0; r < Rodadas; ++r) {
        principal.push_back(cronometra(base, banco, ConverteAtividadePrincipal));
        secundaria.push_back(cronometra(base, banco, ConverteAtividadeSecundaria));
        brancos.push_back(cronometra(base, banco, RemoveRegistroBranco));
        cfop.push_back(cronometra(base, banco, SelecionaCfopIncorreto));
        menu.push_back(cronometra(base, banco, [&] {
            ConverteAtividadePrincipal();
            ConverteAtividadeSecundaria();
            RemoveRegistroBranco();
            CompactaArquivoBanco(banco, temp);
        }));
    }

    EscopoBanco contagem(base, ModoBanco::Leitura);
    QTextStream out(stdout);
    out << "data file: " << contagem.consulta(QStringLiteral("SELECT count(*) FROM CONTRIB")).inteiro(0)
        << " taxpayers, " << contagem.consulta(QStringLiteral("SELECT count(*) FROM DeclCamp")).inteiro(0)
        << " declaration lines, " << QFileInfo(base).size() / 1024 << " KiB before, "
        << QFileInfo(saidaCli).size() / 1024 << " KiB compacted\n";
    out << "median of " << Rodadas << " runs, milliseconds:\n";
    out << "  CompactaArquivoBanco (VACUUM INTO, sync, rename):  " << mediana(nosso) << "\n";
    out << "  VACUUM INTO through the data layer only:           " << mediana(nossoSemTroca) << "\n";
    out << "  sqlite3 CLI VACUUM INTO (process included):        " << mediana(cli) << "\n";
    out << "  sqlite3 CLI start and exit alone:                  " << mediana(partida) << "\n";
    out << "  ratio ours / CLI:                                  " << mediana(nosso) / mediana(cli) << "\n";
    out << "  ratio ours / CLI without its start:                " << mediana(nosso) / (mediana(cli) - mediana(partida))
        << "\n";
    out << "menu compaction steps, milliseconds:\n";
    out << "  ConverteAtividadePrincipal:   " << mediana(principal) << "\n";
    out << "  ConverteAtividadeSecundaria:  " << mediana(secundaria) << "\n";
    out << "  RemoveRegistroBranco:         " << mediana(brancos) << "\n";
    out << "  all three, then compaction:   " << mediana(menu) << "\n";
    out << "CFOP conversion of all 10,000 declarations (SelecionaCfopIncorreto): " << mediana(cfop) << " ms\n";
    return 0;
}
