// "Alterar" on a FAC with 30 partners and 35 secondary activities: from the click on the list
// until the editor has been painted once, beside the least Qt and the engine can do to show
// the same thing.
//
// Baseline (vazioPintado and leituraCrua below): the editor's own Designer forms, the frame and
// the page it shows on opening (Identificação), made empty in the same MDI area and painted
// once; plus, on a connection already open, the raw queries of every row the editor reads on
// opening (the FAC, the activity names, the lookup tables behind the combos, the
// municipalities and the partners), each column as text. The sides run in turn in each round;
// figures are medians.
//
//     bench_editor_contribuinte [rounds]     (default 15)

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoColacao.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "PaginaIdentificacao.h"
#include "RegistroJanelas.h"
#include "frmAbreContribuinte.h"
#include "frmAtualizaContribuinte.h"
#include "Medicao.h"
#include "PrimeiraPintura.h"

#include "ui_PaginaIdentificacao.h"
#include "ui_frmAtualizaContribuinte.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

// Sizes of the fixture. Each activity code is seven characters long, so the 35 codes fill a
// 245-character co_atv_secundaria string.
constexpr int Socios = 30;
constexpr int Atividades = 35;
// The key of the one FAC that both sides read. It is stored as the FAC's Nu_cpf_cgc_contrib and as
// every partner's Cpf_cgc_contribuinte.
const QString Chave = QStringLiteral("11222333000181");

// Writes the fixture into the test file inside one transaction: the activity names, one CONTRIB
// row that lists them as secondary activities, and the partners. It needs CriaBancoDeTeste to have
// made the file first.
void preenche()
{
    EscopoBanco banco;
    TransacaoBanco transacao(banco);
    QString atividades;
    for (int i = 0; i < Atividades; ++i) {
        // The code is "77" followed by i padded to five digits, so i = 3 gives "7700003". The
        // fixed width lets leituraCrua cut the concatenated list back into codes every seven
        // characters.
        const QString codigo = QStringLiteral("77%1").arg(i, 5, 10, QLatin1Char('0'));
        banco.executa(QStringLiteral("INSERT INTO ATIVECON (Co_atividade_economica, No_atividade_economica) "
                                     "VALUES (?, ?)"),
                      {codigo, QStringLiteral("Atividade de teste número %1").arg(i)});
        atividades += codigo;
    }
    banco.executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, "
                                 "Nu_inscricao_estadual, Sg_tipo_logradouro, No_logradouro, sg_uf, Co_municipio, "
                                 "No_municipio, Co_natureza_juridica, Co_ativ_economica, Va_capital_social, "
                                 "da_inicio_ativ, Nu_cpf_cgc_contador, Nu_crc_contador, co_atv_secundaria) "
                                 "VALUES (?, '01', 'Empresa de Teste', '00000000000191', 'RU', 'Das Flores', 'QX', "
                                 "'9900108', 'Porto Alvorada', '01', '0111301', '123456789', '20180315', "
                                 "'11144477735', 'QX001234C5', ?)"),
                  {Chave, atividades});
    // Each partner's CPF is 10000000000 + i*7919 padded to 11 digits, so i = 1 gives
    // "10000007919". Every partner therefore has a distinct CPF.
    for (int i = 0; i < Socios; ++i)
        banco.executa(QStringLiteral("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, "
                                     "No_socio, Co_cargo_socio, Pe_part_societaria) VALUES (?, '01', ?, ?, '22', "
                                     "'00333')"),
                      {Chave, QStringLiteral("%1").arg(10000000000LL + i * 7919, 11, 10, QLatin1Char('0')),
                       QStringLiteral("Sócio %1").arg(i)});
    transacao.confirma();
}


// Every row of a statement, each column read as text; answers the rows read.
int leTudo(sqlite3 *db, const QString &sql, const QStringList &valores = {})
{
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr);
    // Each bound text buffer stays in this vector until finalize, because SQLITE_STATIC has SQLite
    // use the bytes in place without copying them.
    std::vector<QByteArray> guardados;
    for (int i = 0; i < valores.size(); ++i) {
        guardados.push_back(valores[i].toUtf8());
        sqlite3_bind_text(st, i + 1, guardados.back().constData(), int(guardados.back().size()), SQLITE_STATIC);
    }
    int linhas = 0;
    // Every column is converted to QString and kept, so the baseline pays the same text conversion
    // the editor pays. The values are never read again.
    std::vector<QString> lidos;
    // The loop stops on SQLITE_DONE or on any other result from step. Only the rows counted so far
    // are answered.
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            lidos.push_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                              sqlite3_column_bytes(st, c)));
        ++linhas;
    }
    sqlite3_finalize(st);
    return linhas;
}

// The raw queries of the rows the editor reads on opening; the rows read.
int leituraCrua(sqlite3 *db)
{
    // The pt-BR collation that RegistraColacaoPtBr installs on this connection is appended to
    // every sorted list. This makes the raw side sort the way the program's combos do.
    const QString ordem = QStringLiteral(" COLLATE ") + ColacaoPtBr;
    int linhas =
        leTudo(db, QStringLiteral("SELECT * FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = '01'"),
               {Chave});
    QString atividades;
    {
        sqlite3_stmt *st = nullptr;
        // No WHERE clause is needed here, because preenche inserts a single CONTRIB row. The first
        // row stepped is therefore the FAC's list.
        sqlite3_prepare_v2(db, "SELECT co_atv_secundaria FROM CONTRIB", -1, &st, nullptr);
        sqlite3_step(st);
        atividades = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    // Cuts the list into seven-character codes, and the condition drops any trailing partial code.
    // The 245 characters give 35 lookups.
    for (int i = 0; i + 7 <= atividades.size(); i += 7)
        linhas += leTudo(db,
                         QStringLiteral("SELECT No_atividade_economica FROM ATIVECON WHERE Co_atividade_economica = ?"),
                         {atividades.mid(i, 7)});
    // The main activity's name, looked up by the code preenche stored in Co_ativ_economica.
    linhas += leTudo(
        db, QStringLiteral("SELECT No_atividade_economica FROM ATIVECON WHERE Co_atividade_economica = '0111301'"));
    linhas += leTudo(
        db, QStringLiteral("SELECT Sg_tipo_logradouro, No_tipo_logradouro FROM TIPLOGR ORDER BY No_tipo_logradouro") +
                ordem);
    // The UF list is read four times. Each pass adds its rows to the count.
    for (int uf = 0; uf < 4; ++uf)
        linhas += leTudo(db, QStringLiteral("SELECT sg_uf FROM UF ORDER BY sg_uf"));
    // Six lookup tables are read as code and name, each sorted by name under the pt-BR collation.
    for (const auto &[tabela, codigo, nome] : {std::tuple{"NATJUR", "Co_natureza_juridica", "No_natureza_juridica"},
                                               std::tuple{"REGFISC", "Co_regiao_fiscal", "No_regiao_fiscal"},
                                               std::tuple{"TIPESTAB", "Co_tipo_estabelecimento", "No_tipo_estabelecimento"},
                                               std::tuple{"REGIMPAG", "Co_regime_pagamento", "No_regime_pagamento"},
                                               std::tuple{"REGIMENQ", "Co_regime_enquadramento", "No_regime_enquadramento"},
                                               std::tuple{"DOCUMENTO", "co_documento", "no_documento"}})
        linhas += leTudo(db, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %2")
                                     .arg(QLatin1String(codigo), QLatin1String(nome), QLatin1String(tabela)) +
                                 ordem);
    linhas +=
        leTudo(db, QStringLiteral("SELECT Co_municipio, No_municipio FROM MUNICIPIO ORDER BY No_municipio") + ordem);
    // The FAC's partners sorted by name: 30 rows with the fixture above.
    linhas += leTudo(db, QStringLiteral("SELECT * FROM SOCIO WHERE Cpf_cgc_contribuinte = ? ORDER BY No_socio") + ordem,
                     {Chave});
    return linhas;
}

} // namespace

int main(int argc, char *argv[])
{
    // Defaults to the offscreen platform so the bench runs without a display. A platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The round count comes from the first argument and falls back to 15.
    const int rodadas = argc > 1 ? std::atoi(argv[1]) : 15;
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    CriaBancoDeTeste(pasta.path());
    // The two bitmaps are copied from ../bin beside the executable into the temporary program
    // folder.
    for (const QString &nome : {QStringLiteral("bulbon.bmp"), QStringLiteral("bulboff.bmp")})
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/") + nome, pasta.filePath(nome));
    preenche();

    QMdiArea area;
    area.resize(1100, 760);
    area.show();
    // Registers the area so that windows opened through RegistroJanelas land in it. Both sides
    // then paint in the same 1100x760 space.
    RegistroJanelas::DefineAreaMdi(&area);
    QCoreApplication::processEvents();
    frmAbreContribuinte &lista = RegistroJanelas::Janela<frmAbreContribuinte>();
    RegistroJanelas::MostraFilha(&lista);
    // Fills the list with the FAC keyed by Chave and sequence "01", the entry cmdAlterar_Click
    // then acts on.
    lista.lstContribRefresh(Chave, QStringLiteral("01"));
    QCoreApplication::processEvents();

    sqlite3 *db = nullptr;
    // The raw side gets a connection of its own, opened once outside the timing. The collation is
    // registered on it so the COLLATE clauses in leituraCrua resolve.
    sqlite3_open_v2(QFile::encodeName(CaminhoBanco()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    RegistraColacaoPtBr(db);

    // editorPintado matches the first paint of any PaginaIdentificacao. vazioPintado matches only
    // the empty page built in the baseline; paginaVazia is set after arma and before espera, and
    // the lambda reads it by reference.
    EsperaPintura editorPintado([](QObject *o) { return dynamic_cast<PaginaIdentificacao *>(o) != nullptr; });
    QWidget *paginaVazia = nullptr;
    EsperaPintura vazioPintado([&paginaVazia](QObject *o) { return o == paginaVazia; });

    std::vector<double> programa, base;
    int linhasCruas = 0;
    for (int r = 0; r < rodadas; ++r) {
        programa.push_back(tempoDe([&] {
            // Armed before the click and waited on after it, so the timing spans from the click to
            // the editor's first paint.
            editorPintado.arma();
            lista.cmdAlterar_Click();
            editorPintado.espera();
        }));
        // The editor is deleted and pending events run outside the timing, so every round opens a
        // fresh editor.
        delete RegistroJanelas::SeCarregada<frmAtualizaContribuinte>();
        QCoreApplication::processEvents();

        QWidget *janela = nullptr;
        base.push_back(tempoDe([&] {
            vazioPintado.arma();
            // Overwritten each round; the count printed is the last round's.
            linhasCruas = leituraCrua(db);
            janela = new QWidget;
            Ui::frmAtualizaContribuinte moldura;
            moldura.setupUi(janela);
            // The empty Identificação form goes into the frame's first tab through a margin-less
            // layout, where the editor shows that page on opening.
            QWidget *aba = moldura.mpgAtualizaContrib->widget(0);
            auto *layout = new QVBoxLayout(aba);
            layout->setContentsMargins(0, 0, 0, 0);
            paginaVazia = new QWidget(aba);
            Ui::PaginaIdentificacao pagina;
            pagina.setupUi(paginaVazia);
            layout->addWidget(paginaVazia);
            area.addSubWindow(janela)->show();
            vazioPintado.espera();
        }));
        // The parent is the MDI subwindow that addSubWindow created. Deleting it takes janela and
        // the empty page with it.
        delete janela->parentWidget();
        // Cleared so the paint predicate cannot match the address of a deleted widget.
        paginaVazia = nullptr;
        QCoreApplication::processEvents();
    }
    sqlite3_close(db);

    // Each side's median is taken separately, and the printed ratio divides the two medians.
    const double p = mediana(programa), b = mediana(base);
    std::printf("\"Alterar\" on a FAC with %d partners and %d secondary activities (%d rows read), ms, medians of %d "
                "rounds\n",
                Socios, Atividades, linhasCruas, rodadas);
    std::printf("  editor opened to first paint                  %8.2f\n", p);
    std::printf("  its forms painted empty + raw queries         %8.2f\n", b);
    std::printf("ratio %.2f: editor opened to first paint / its forms painted empty + raw queries (goal: at most 1.5)\n",
                p / b);
    return 0;
}
