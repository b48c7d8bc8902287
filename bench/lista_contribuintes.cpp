// Loads the taxpayer list with 5,000 FACs: the window's reload (rows, status string, count),
// the rows alone through the data layer, and the engine's own query of the same rows in the same order.

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoColacao.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "ListaContribuintes.h"
#include "frmAbreContribuinte.h"
#include "Medicao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Contribuintes = 5000;
constexpr int Rodadas = 7;

// Mixed case and accented first names, so the list order depends on the pt-BR collation and not on
// byte order.
const QStringList Nomes{QStringLiteral("Álvaro"), QStringLiteral("ana"),   QStringLiteral("Bruno"),
                        QStringLiteral("Érica"),  QStringLiteral("Zélia"), QStringLiteral("Conceição")};

// All inserts run in one transaction. Every third i gets a 14-digit key from i; the others get an
// 11-digit key from i / 2 and sequence i % 2 + 1, so i = 4 and i = 5 share "00000000002" with
// sequences "01" and "02". Names end in i * 7919 % 10007, e.g. i = 1 gives "ana da Silva 7919", so
// insertion order is not name order; Flg_valid alternates N and S.
void preenche()
{
    EscopoBanco banco;
    TransacaoBanco transacao(banco);
    for (int i = 0; i < Contribuintes; ++i) {
        const bool cnpj = i % 3 == 0;
        const QString chave = cnpj ? QStringLiteral("%1").arg(i, 14, 10, QLatin1Char('0'))
                                   : QStringLiteral("%1").arg(i / 2, 11, 10, QLatin1Char('0'));
        banco.executa(QStringLiteral("INSERT OR IGNORE INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, "
                                     "No_contribuinte, Flg_valid, Flg_gera) VALUES (?, ?, ?, ?, ?)"),
                      {chave, QStringLiteral("%1").arg(i % 2 + 1, 2, 10, QLatin1Char('0')),
                       Nomes[i % Nomes.size()] + QStringLiteral(" da Silva %1").arg(i * 7919 % 10007),
                       i % 2 ? QStringLiteral("S") : QStringLiteral("N"), QStringLiteral("N")});
    }
    transacao.confirma();
}


}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    CriaBancoDeTeste(pasta.path());
    // Copies the two bitmaps from the bin folder beside the executable's folder into the program
    // folder before the window is built.
    for (const QString &nome : {QStringLiteral("bulbon.bmp"), QStringLiteral("bulboff.bmp")})
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/") + nome, pasta.filePath(nome));
    preenche();

    int linhasCruas = 0;
    // Baseline: each run opens its own connection, registers the pt-BR collation that the ORDER BY
    // names, counts the rows and reads all five columns of every row into QStrings.
    const double cru = medianaDe(Rodadas, [&] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(CaminhoBanco()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        RegistraColacaoPtBr(db);
        sqlite3_stmt *conta = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM CONTRIB", -1, &conta, nullptr);
        sqlite3_step(conta);
        const qint64 quantidade = sqlite3_column_int64(conta, 0);
        sqlite3_finalize(conta);
        const QByteArray sql = (QStringLiteral("SELECT Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, Flg_valid, "
                                               "Flg_gera FROM CONTRIB ORDER BY No_contribuinte COLLATE ") +
                                ColacaoPtBr)
                                   .toUtf8();
        sqlite3_stmt *linhas = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &linhas, nullptr);
        std::vector<QString> valores;
        linhasCruas = 0;
        while (sqlite3_step(linhas) == SQLITE_ROW) {
            for (int c = 0; c < 5; ++c)
                valores.push_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(linhas, c)),
                                                    sqlite3_column_bytes(linhas, c)));
            ++linhasCruas;
        }
        sqlite3_finalize(linhas);
        sqlite3_close(db);
        Q_UNUSED(quantidade);
    });
    size_t linhasCamada = 0;
    // The same rows through LeContribuintes; only the row count is kept.
    const double camada = medianaDe(Rodadas, [&] { linhasCamada = LeContribuintes().linhas.size(); });

    frmAbreContribuinte janela;
    // The window's full reload with empty strings for both arguments, timed as a median like the
    // two above.
    const double lista = medianaDe(Rodadas, [&] { janela.lstContribRefresh(QString(), QString()); });

    std::printf("taxpayer list, %d FACs (%d rows read), median of %d runs\n", Contribuintes, linhasCruas, Rodadas);
    std::printf("  engine query of the rows        %8.2f ms\n", cru);
    std::printf("  rows through the data layer     %8.2f ms  (%.2fx)\n", camada, camada / cru);
    // Slots are the window's string matrix size divided by four.
    std::printf("  list window reload              %8.2f ms  (%.2fx)  rows %zu, slots %lld\n", lista, lista / cru,
                linhasCamada, static_cast<long long>(janela.strMatContrib().size() / 4));
    return 0;
}
