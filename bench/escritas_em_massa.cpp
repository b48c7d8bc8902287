// The bulk clean-ups and conversions over many declarations.
//
// 1. The blank-line clean-up, the old-CFOP conversion and the main activity's conversion with the
//    taxpayer list, the declaration picker and a months list open (as when the user presses
//    Importar in the months list, or compacts the file), against the same call with no window, at
//    200 and 800 taxpayers of 12 months (2,400 and 9,600 declarations) and at 5,000 taxpayers of 2
//    months. None of the lists shows a declaration's lines or a taxpayer's activity, so none reads
//    the file again and the ratio stays near 1.
// 2. Each clean-up and conversion with no window, against the engine's own statements over the
//    same rows on a connection of its own: the clean-up's DELETE, the main activity's UPDATE per
//    conversion row, the secondary lists read and the changed ones written by key, and the CFOP
//    regrouping one declaration at a time (its lines read once, the group's lines deleted, the sums
//    added under the new code) and, for comparison, as set-based statements (one statement per
//    group for all declarations chosen, which probes every chosen declaration for every group).
//
// Each round runs both sides on fresh copies of the same file, first and second in turns; the
// ratio printed is the median of the rounds' own ratios.

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "CaixaLista.h"
#include "ConversaoAtividade.h"
#include "CorrecaoDeclaracao.h"
#include "EsquemaCfop.h"
#include "Globais.h"
#include "Medicao.h"
#include "MsgBox.h"
#include "RegistroJanelas.h"
#include "frmAbreContribuinte.h"
#include "frmDecCont.h"
#include "frmEscDec.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int Rodadas = 11;
constexpr int MesesPorContribuinte = 12;

QString digitos(qint64 n, int largura) { return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0')); }
QString inscricao(int i) { return digitos(10000000000000LL + i, 14); }

// `contribuintes` taxpayers whose main and secondary activities the shipped table converts, each
// with `meses` months of 2002; every month has a blank CFOP line, a fixed line of zeros (which
// stays), lines of the old CFOP codes and lines of current ones.
void preenche(const QString &arquivo, int contribuintes, int meses)
{
    EscopoBanco b(arquivo);
    const QString atividade =
        b.consulta(QStringLiteral("SELECT De FROM Conversao_Atividade ORDER BY rowid LIMIT 1")).texto(0);
    TransacaoBanco t(b);
    for (int c = 0; c < contribuintes; ++c) {
        b.executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                                 "No_contribuinte, Co_ativ_economica, co_atv_secundaria) VALUES (?, '01', ?, ?, ?, ?)"),
                  {digitos(20000000000LL + c, 11), inscricao(c), QStringLiteral("CONTRIBUINTE NÚMERO %1").arg(c),
                   atividade, QStringLiteral("4712100") + atividade});
        for (int m = 1; m <= meses; ++m) {
            const QString ref = QStringLiteral("2002") + digitos(m, 2);
            b.executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao) VALUES (?, ?)"),
                      {inscricao(c), ref});
            const auto linha = [&](const char *codigo, double v) {
                b.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, "
                                         "Va_Camp2) VALUES (?, ?, ?, ?, ?)"),
                          {inscricao(c), ref, QLatin1String(codigo), v, v / 4});
            };
            linha("5102", 0);
            linha("9991", 0);
            linha("1102", 100.25 + m);
            linha("6102", 12.5 * m);
            linha("1113", 10 + c % 7);
            linha("5109", 1.5 * m);
            linha("5110", 3.75);
            linha("9992", 42);
        }
    }
    t.confirma();
}

// A fresh copy of the base file as the data file, outside the timing.
void renova(const QString &base)
{
    EscopoBanco::fechaConexoes();
    QFile::remove(CaminhoBanco());
    QFile::copy(base, CaminhoBanco());
}

// The windows the user has open: the taxpayer list, the declaration picker (hidden behind the
// months list) and the first taxpayer's months.
void abreListas()
{
    AbreListaContribuintes();
    frmPrincipal::acoes().abreDeclaracao();
    auto *picker = RegistroJanelas::SeCarregada<frmDecCont>();
    auto *lista = picker->findChild<CaixaLista *>(QStringLiteral("lstContrib"));
    for (int i = 0; i < lista->ListCount(); ++i)
        if (InscricaoDoItem(lista->List(i)) == inscricao(0))
            lista->setListIndex(i);
    frmDecCont::acoes().abreListaDeclaracoes();
    QCoreApplication::processEvents();
}

void fechaListas()
{
    for (QWidget *janela : RegistroJanelas::Todas())
        RegistroJanelas::Descarrega(janela);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The engine's own statements on a connection of their own, in one transaction.
class Motor {
public:
    Motor() { sqlite3_open_v2(QFile::encodeName(CaminhoBanco()).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr); }
    ~Motor() { sqlite3_close(m_db); }
    void executa(const QByteArray &sql, const std::vector<QByteArray> &valores = {}) const
    {
        sqlite3_stmt *s = prepara(sql, valores);
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_finalize(s);
    }
    sqlite3_stmt *prepara(const QByteArray &sql, const std::vector<QByteArray> &valores) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "engine: %s\n", sqlite3_errmsg(m_db));
        for (size_t i = 0; i < valores.size(); ++i)
            sqlite3_bind_text(s, int(i) + 1, valores[i].constData(), int(valores[i].size()), SQLITE_TRANSIENT);
        return s;
    }
    int mudancas() const { return sqlite3_changes(m_db); }

private:
    sqlite3 *m_db = nullptr;
};

QByteArray marcas(size_t n)
{
    QByteArray m;
    for (size_t i = 0; i < n; ++i)
        m += i ? ", ?" : "?";
    return m;
}

void motorRemove()
{
    const Motor m;
    m.executa("DELETE FROM DeclCamp WHERE Co_Operacao < '8999' AND Va_Camp1 = 0 AND Va_Camp2 = 0 AND "
              "Va_Camp3 = 0 AND Va_Camp4 = 0 AND Va_Camp5 = 0");
}

void motorPrincipal()
{
    const Motor m;
    m.executa("BEGIN");
    sqlite3_stmt *s = m.prepara("SELECT De, para FROM Conversao_Atividade ORDER BY rowid", {});
    std::vector<std::pair<QByteArray, QByteArray>> linhas;
    while (sqlite3_step(s) == SQLITE_ROW)
        linhas.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                            reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    for (const auto &[de, para] : linhas)
        m.executa("UPDATE CONTRIB SET Co_ativ_economica = ? WHERE Co_ativ_economica = ?", {para, de});
    m.executa("COMMIT");
}

void motorSecundaria()
{
    const Motor m;
    m.executa("BEGIN");
    std::map<QByteArray, QByteArray> novo;
    sqlite3_stmt *s = m.prepara("SELECT De, para FROM Conversao_Atividade ORDER BY rowid", {});
    while (sqlite3_step(s) == SQLITE_ROW)
        novo.emplace(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                     reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    std::vector<std::pair<sqlite3_int64, QByteArray>> mudadas;
    s = m.prepara("SELECT rowid, co_atv_secundaria FROM CONTRIB WHERE co_atv_secundaria <> ''", {});
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QByteArray lista(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)), sqlite3_column_bytes(s, 1));
        QByteArray nova;
        for (qsizetype i = 0; i < (lista.size() * 2 + 7) / 14; ++i) {
            const QByteArray codigo = lista.mid(i * 7, 7);
            const auto it = novo.find(codigo);
            nova += it == novo.end() ? codigo : it->second;
        }
        if (nova != lista)
            mudadas.emplace_back(sqlite3_column_int64(s, 0), nova);
    }
    sqlite3_finalize(s);
    sqlite3_stmt *u = m.prepara("UPDATE CONTRIB SET co_atv_secundaria = ? WHERE rowid = ?", {});
    for (const auto &[linha, nova] : mudadas) {
        sqlite3_bind_text(u, 1, nova.constData(), int(nova.size()), SQLITE_STATIC);
        sqlite3_bind_int64(u, 2, linha);
        sqlite3_step(u);
        sqlite3_reset(u);
    }
    sqlite3_finalize(u);
    m.executa("COMMIT");
}

// The values of the choice of the declarations to regroup: the last month, then the old codes.
std::vector<QByteArray> valoresDaSelecao()
{
    std::vector<QByteArray> valores{"200212"};
    for (const QString &c : CfopsIncorretosAte2002())
        valores.push_back(c.toLatin1());
    return valores;
}

// The groups of Conversao_CFOP in order: the new code and the old ones.
std::vector<std::pair<QByteArray, std::vector<QByteArray>>> gruposCfop(const Motor &m)
{
    sqlite3_stmt *g = m.prepara("SELECT cfop_novo, Cfop_Grupo FROM Conversao_CFOP ORDER BY rowid", {});
    std::vector<std::pair<QByteArray, std::vector<QByteArray>>> grupos;
    while (sqlite3_step(g) == SQLITE_ROW) {
        std::vector<QByteArray> codigos;
        for (const QByteArray &parte : QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(g, 1))).split(','))
            codigos.push_back(parte.trimmed().mid(1, parte.trimmed().size() - 2));
        grupos.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(g, 0)), codigos);
    }
    sqlite3_finalize(g);
    return grupos;
}

// The regrouping of the old CFOP codes as plain set-based statements: the declarations chosen
// once, then for each group of the table, in order, its sums per declaration, the group's lines
// deleted and the sums added under the new code.
void motorCfop()
{
    const Motor m;
    m.executa("BEGIN");
    m.executa("CREATE TEMP TABLE Escolhidas (i TEXT, d TEXT, PRIMARY KEY (i, d)) WITHOUT ROWID");
    m.executa("CREATE TEMP TABLE Somas (i TEXT, d TEXT, v1 REAL, v2 REAL, v3 REAL, v4 REAL, v5 REAL, "
              "PRIMARY KEY (i, d)) WITHOUT ROWID");
    const std::vector<QByteArray> valores = valoresDaSelecao();
    m.executa("INSERT INTO Escolhidas SELECT DISTINCT Co_Inscricao, Da_Declaracao FROM DeclCamp WHERE "
              "Da_Declaracao <= ? AND Co_Operacao IN (" +
                  marcas(valores.size() - 1) + ")",
              valores);
    const auto grupos = gruposCfop(m);
    for (const auto &[novo, codigos] : grupos) {
        const QByteArray emGrupo = "Co_Operacao IN (" + marcas(codigos.size()) + ")";
        m.executa("DELETE FROM Somas");
        m.executa("INSERT INTO Somas SELECT s.i, s.d, sum(Va_Camp1), sum(Va_Camp2), sum(Va_Camp3), sum(Va_Camp4), "
                  "sum(Va_Camp5) FROM Escolhidas s CROSS JOIN DeclCamp ON Co_Inscricao = s.i AND Da_Declaracao = s.d "
                  "WHERE " +
                      emGrupo + " GROUP BY s.i, s.d",
                  codigos);
        if (m.mudancas() == 0)
            continue;
        m.executa("DELETE FROM DeclCamp WHERE " + emGrupo + " AND (Co_Inscricao, Da_Declaracao) IN (SELECT i, d FROM Somas)",
                  codigos);
        m.executa("INSERT INTO DeclCamp SELECT i, d, ?, v1, v2, v3, v4, v5 FROM Somas WHERE 1 ON CONFLICT DO UPDATE SET "
                  "Va_Camp1 = Va_Camp1 + excluded.Va_Camp1, Va_Camp2 = Va_Camp2 + excluded.Va_Camp2, "
                  "Va_Camp3 = Va_Camp3 + excluded.Va_Camp3, Va_Camp4 = Va_Camp4 + excluded.Va_Camp4, "
                  "Va_Camp5 = Va_Camp5 + excluded.Va_Camp5",
                  {novo});
    }
    m.executa("DROP TABLE Escolhidas");
    m.executa("DROP TABLE Somas");
    m.executa("COMMIT");
}

// The same regrouping one declaration at a time, as the old table's statements were run: the
// declaration's lines read once, each group's lines found among them, deleted one by one and
// their sums added under the new code.
void motorCfopPorDeclaracao()
{
    const Motor m;
    m.executa("BEGIN");
    const std::vector<QByteArray> valores = valoresDaSelecao();
    std::vector<std::pair<QByteArray, QByteArray>> declaracoes;
    sqlite3_stmt *s = m.prepara("SELECT DISTINCT Co_Inscricao, Da_Declaracao FROM DeclCamp WHERE Da_Declaracao <= ? "
                                "AND Co_Operacao IN (" +
                                    marcas(valores.size() - 1) + ")",
                                valores);
    while (sqlite3_step(s) == SQLITE_ROW)
        declaracoes.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                                 reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    const auto grupos = gruposCfop(m);
    sqlite3_stmt *le = m.prepara("SELECT Co_Operacao, Va_Camp1, Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5 FROM DeclCamp "
                                 "WHERE Co_Inscricao = ? AND Da_Declaracao = ?",
                                 {});
    sqlite3_stmt *apaga =
        m.prepara("DELETE FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ? AND Co_Operacao = ?", {});
    sqlite3_stmt *soma = m.prepara(
        "INSERT INTO DeclCamp VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO UPDATE SET "
        "Va_Camp1 = Va_Camp1 + excluded.Va_Camp1, Va_Camp2 = Va_Camp2 + excluded.Va_Camp2, "
        "Va_Camp3 = Va_Camp3 + excluded.Va_Camp3, Va_Camp4 = Va_Camp4 + excluded.Va_Camp4, "
        "Va_Camp5 = Va_Camp5 + excluded.Va_Camp5",
        {});
    const auto liga = [](sqlite3_stmt *st, const QByteArray &i, const QByteArray &d) {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, i.constData(), int(i.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, d.constData(), int(d.size()), SQLITE_STATIC);
    };
    for (const auto &[i, d] : declaracoes) {
        std::map<QByteArray, std::array<double, 5>> linhas;
        liga(le, i, d);
        while (sqlite3_step(le) == SQLITE_ROW)
            for (int c = 0; c < 5; ++c)
                linhas[reinterpret_cast<const char *>(sqlite3_column_text(le, 0))][size_t(c)] =
                    sqlite3_column_double(le, c + 1);
        for (const auto &[novo, codigos] : grupos) {
            std::array<double, 5> total{};
            bool achou = false;
            for (const QByteArray &codigo : codigos) {
                const auto it = linhas.find(codigo);
                if (it == linhas.end())
                    continue;
                achou = true;
                for (size_t c = 0; c < 5; ++c)
                    total[c] += it->second[c];
                linhas.erase(it);
                liga(apaga, i, d);
                sqlite3_bind_text(apaga, 3, codigo.constData(), int(codigo.size()), SQLITE_STATIC);
                sqlite3_step(apaga);
            }
            if (!achou)
                continue;
            liga(soma, i, d);
            sqlite3_bind_text(soma, 3, novo.constData(), int(novo.size()), SQLITE_STATIC);
            for (int c = 0; c < 5; ++c)
                sqlite3_bind_double(soma, c + 4, total[size_t(c)]);
            sqlite3_step(soma);
            auto &destino = linhas[novo];
            for (size_t c = 0; c < 5; ++c)
                destino[c] += total[c];
        }
    }
    for (sqlite3_stmt *st : {le, apaga, soma})
        sqlite3_finalize(st);
    m.executa("COMMIT");
}

struct Figura {
    double primeiro = 0, segundo = 0, razao = 0; // medians, milliseconds
};

// Both sides on fresh copies of the base file, first and second in turns; `antes` prepares a
// side outside its timing.
Figura compara(const QString &base, const std::function<void()> &antesA, const std::function<void()> &a,
               const std::function<void()> &antesB, const std::function<void()> &b)
{
    std::vector<double> ta, tb, razoes;
    for (int r = 0; r < Rodadas; ++r) {
        double x = 0, y = 0;
        const auto ladoA = [&] {
            renova(base);
            antesA();
            x = tempoDe(a);
        };
        const auto ladoB = [&] {
            renova(base);
            antesB();
            y = tempoDe(b);
        };
        if (r % 2) {
            ladoB();
            ladoA();
        } else {
            ladoA();
            ladoB();
        }
        ta.push_back(x);
        tb.push_back(y);
        razoes.push_back(x / y);
    }
    return {mediana(ta), mediana(tb), mediana(razoes)};
}

void imprime(const char *nome, const Figura &f, const char *lados)
{
    std::printf("  %-30s %9.2f ms  %9.2f ms  ratio %.2f  (%s)\n", nome, f.primeiro, f.segundo, f.razao, lados);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("PELMORA_DATA_DIR") &&
        !QFileInfo::exists(QDir(app.applicationDirPath()).filePath(NomePrograma::BancoNovo)))
        qputenv("PELMORA_DATA_DIR", QDir(app.applicationDirPath() + QStringLiteral("/../bin")).absolutePath().toUtf8());
    InstalaRespondedorMsgBox([](const PedidoMsgBox &p) {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(p.texto));
        return int(vbOK);
    });
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    for (const QString &nome : {QStringLiteral("bulbon.bmp"), QStringLiteral("bulboff.bmp")})
        QFile::copy(app.applicationDirPath() + QStringLiteral("/../bin/") + nome, pasta.filePath(nome));
    QMdiArea area;
    area.resize(1024, 768);
    area.show();
    RegistroJanelas::DefineAreaMdi(&area);
    InstalaJanelasDeclaracao();

    const auto nada = [] {};
    std::printf("bulk runs with the taxpayer list, the declaration picker and a months list open, against no "
                "window; medians of %d rounds\n",
                Rodadas);
    std::printf("  %-30s %12s  %12s\n", "", "lists open", "no window");
    for (const auto &[contribuintes, meses] :
         {std::pair{200, MesesPorContribuinte}, std::pair{800, MesesPorContribuinte}, std::pair{5000, 2}}) {
        const QString base = CriaBancoDeTeste(pasta.path(), QStringLiteral("base%1.mdb").arg(contribuintes));
        preenche(base, contribuintes, meses);
        CriaBancoDeTeste(pasta.path());
        std::printf(" %d taxpayers, %d declarations:\n", contribuintes, contribuintes * meses);
        const auto abre = [] {
            if (!RegistroJanelas::EstaCarregada<frmEscDec>())
                abreListas();
        };
        const auto fecha = [] { fechaListas(); };
        imprime("RemoveRegistroBranco", compara(base, abre, RemoveRegistroBranco, fecha, RemoveRegistroBranco),
                "goal: at most 1.20");
        imprime("SelecionaCfopIncorreto",
                compara(base, abre, SelecionaCfopIncorreto, fecha, SelecionaCfopIncorreto), "goal: at most 1.20");
        imprime("ConverteAtividadePrincipal",
                compara(base, abre, ConverteAtividadePrincipal, fecha, ConverteAtividadePrincipal),
                "goal: at most 1.20");
        abreListas();
        std::printf("  the whole file replaced, every open list read again: %.2f ms\n",
                    medianaDe(Rodadas, [] { RegistroJanelas::AvisaArquivoSubstituido(); }));
        fechaListas();
    }

    std::printf("bulk runs with no window, against the engine's own statements over the same rows\n");
    std::printf("  %-30s %12s  %12s\n", "", "program", "statements");
    for (const auto &[contribuintes, meses] : {std::pair{800, MesesPorContribuinte}, std::pair{5000, 2}}) {
        const QString base = CriaBancoDeTeste(pasta.path(), QStringLiteral("cru%1.mdb").arg(contribuintes));
        preenche(base, contribuintes, meses);
        std::printf(" %d taxpayers, %d declarations:\n", contribuintes, contribuintes * meses);
        imprime("RemoveRegistroBranco", compara(base, nada, RemoveRegistroBranco, nada, motorRemove),
                "goal: at most 1.20");
        imprime("SelecionaCfopIncorreto",
                compara(base, nada, SelecionaCfopIncorreto, nada, motorCfopPorDeclaracao), "goal: at most 1.20");
        imprime("  against set-based statements", compara(base, nada, SelecionaCfopIncorreto, nada, motorCfop),
                "one statement per group for all declarations");
        imprime("ConverteAtividadePrincipal", compara(base, nada, ConverteAtividadePrincipal, nada, motorPrincipal),
                "goal: at most 1.20");
        imprime("ConverteAtividadeSecundaria",
                compara(base, nada, ConverteAtividadeSecundaria, nada, motorSecundaria), "goal: at most 1.20");
    }
    RegistroJanelas::DefineAreaMdi(nullptr);
    return 0;
}
