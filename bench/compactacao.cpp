// Compaction of a large data file (2,000 taxpayers, 100,000 declaration lines) beside the least
// the engine and the system can do for the same result, and the clean-up steps the menu's
// compaction runs first.
//
// Baseline (printed with the ratio): on a connection of its own, the engine's VACUUM INTO a
// working file, then what the program does to put it in place: the working file synced, renamed
// over the data file, the folder synced. Each round runs both sides on fresh copies of the same
// file, first and second in turns; the ratio is the median of the rounds' own ratios.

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
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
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

// The baseline: the engine's VACUUM INTO, then the working file synced, renamed over the data
// file and the folder synced, by plain calls.
void vacuoESubstituicao(const QString &banco, const QString &temporario)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(banco).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &s, nullptr);
    const QByteArray destino = QFile::encodeName(temporario);
    sqlite3_bind_text(s, 1, destino.constData(), int(destino.size()), SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_DONE)
        QTextStream(stderr) << "VACUUM INTO failed: " << sqlite3_errmsg(db) << "\n";
    sqlite3_finalize(s);
    sqlite3_close(db);
    const int fd = ::open(destino.constData(), O_RDONLY | O_CLOEXEC);
    ::fsync(fd);
    ::close(fd);
    if (::rename(destino.constData(), QFile::encodeName(banco).constData()) != 0)
        QTextStream(stderr) << "rename failed\n";
    const int pasta = ::open(QFile::encodeName(QFileInfo(banco).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(pasta);
    ::close(pasta);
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
    const QString original = CriaBancoDeTeste(pasta.path(), QStringLiteral("base.mdb"));
    preenche(original);
    const QString banco = CaminhoBanco();
    const QString temp = CaminhoNoPrograma(NomePrograma::TempComprimir);

    std::vector<double> nosso, linhaDeBase, razoes;
    for (int r = 0; r < Rodadas; ++r) {
        double n = 0, b = 0;
        const auto programa = [&] { n = cronometra(original, banco, [&] { CompactaArquivoBanco(banco, temp); }); };
        const auto motor = [&] { b = cronometra(original, banco, [&] { vacuoESubstituicao(banco, temp); }); };
        if (r % 2) {
            motor();
            programa();
        } else {
            programa();
            motor();
        }
        nosso.push_back(n);
        linhaDeBase.push_back(b);
        razoes.push_back(n / b);
    }

    // The steps the menu runs before compacting, each on a fresh copy.
    std::vector<double> principal, secundaria, brancos, menu, cfop;
    for (int r = 0; r < Rodadas; ++r) {
        principal.push_back(cronometra(original, banco, ConverteAtividadePrincipal));
        secundaria.push_back(cronometra(original, banco, ConverteAtividadeSecundaria));
        brancos.push_back(cronometra(original, banco, RemoveRegistroBranco));
        cfop.push_back(cronometra(original, banco, SelecionaCfopIncorreto));
        menu.push_back(cronometra(original, banco, [&] {
            ConverteAtividadePrincipal();
            ConverteAtividadeSecundaria();
            RemoveRegistroBranco();
            CompactaArquivoBanco(banco, temp);
        }));
    }

    const qint64 compactado = QFileInfo(banco).size();
    EscopoBanco contagem(original, ModoBanco::Leitura);
    QTextStream out(stdout);
    out << "data file: " << contagem.consulta(QStringLiteral("SELECT count(*) FROM CONTRIB")).inteiro(0)
        << " taxpayers, " << contagem.consulta(QStringLiteral("SELECT count(*) FROM DeclCamp")).inteiro(0)
        << " declaration lines, " << QFileInfo(original).size() / 1024 << " KiB before, " << compactado / 1024
        << " KiB compacted\n";
    out << "milliseconds, medians of " << Rodadas << " rounds, each on fresh copies, the sides first in turns:\n";
    out << "  CompactaArquivoBanco:                                           " << mediana(nosso) << "\n";
    out << "  baseline: VACUUM INTO, fsync of the file, rename, fsync of the folder: " << mediana(linhaDeBase) << "\n";
    out << "ratio " << mediana(razoes)
        << ": compaction / the engine's VACUUM INTO with the same sync and rename (goal: at most 1.05; the median "
           "of the rounds' own ratios)\n";
    out << "menu compaction steps, milliseconds:\n";
    out << "  ConverteAtividadePrincipal:   " << mediana(principal) << "\n";
    out << "  ConverteAtividadeSecundaria:  " << mediana(secundaria) << "\n";
    out << "  RemoveRegistroBranco:         " << mediana(brancos) << "\n";
    out << "  all three, then compaction:   " << mediana(menu) << "\n";
    out << "CFOP conversion of all 10,000 declarations (SelecionaCfopIncorreto): " << mediana(cfop) << " ms\n";
    return 0;
}
