// The FAC check ("Consistir" up to its answer) of companies with 50, 200 and 800 partners, every
// question answered No, through the program's own lookups, beside the least the engine can do:
// the FAC's rows read once.
//
// Baseline (leituraCrua below): on a connection already open, the CONTRIB row and the SOCIO
// rows of the FAC selected by bound statements, each column of each row taken as text. The
// lookup tables are not in it: the program must read them, the baseline does not.
// The sides run in turn in each round; figures are medians.
//
//     bench_fac_consistencia [rounds]     (default 15)

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "ComandosFac.h"
#include "Globais.h"
#include "InstalaFac.h"
#include "MsgBox.h"

#include "FixtureFac.h"
#include "Medicao.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class Lista : public ListaContribuintesFac {
public:
    QString chave, sequencial;
    int linhaSelecionada() const override { return 0; }
    QString CpfCgcSelecionado() const override { return chave; }
    QString SequencialSelecionado() const override { return sequencial; }
    void InMatContrib(int, int, const QString &) override {}
    void acendeConsistido() override {}
    void acendeDisqueteGerado() override {}
    void AbreEdicaoNoCampo(const DestinoEdicao &) override {}
    QString PerguntaPastaFac() override { return QString(); }
};

// A company whose partners each miss their district and CEP: two questions apiece.
FixtureFac comSocios(int socios)
{
    FixtureFac f = FacCnpj();
    f.contrib["Nu_cpf_cgc_contrib"] = QStringLiteral("%1").arg(11222333000000LL + socios * 100 + 81, 14, 10, QChar('0'));
    f.socios.clear();
    for (int i = 0; i < socios; ++i) {
        QVariantMap s = SocioCompleto(QString::number(52998224000LL + i), "Sócio", CodigoFixture::CargoSocio, "00050");
        s["No_bairro_socio"] = "";
        s["Co_cep_socio"] = "";
        f.socios.append(s);
    }
    return f;
}

// Every row of one bound select, each column as text; the rows read.
int leTudo(sqlite3 *db, const char *sql, const QByteArray &chave, const QByteArray &sequencial)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    sqlite3_bind_text(s, 1, chave.constData(), int(chave.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, sequencial.constData(), int(sequencial.size()), SQLITE_STATIC);
    int linhas = 0;
    std::vector<QString> textos;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            textos.push_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                                               sqlite3_column_bytes(s, c)));
        ++linhas;
    }
    sqlite3_finalize(s);
    return linhas;
}

// The baseline: the FAC's rows read once.
int leituraCrua(sqlite3 *db, const QString &chave, const QString &sequencial)
{
    const QByteArray c = chave.toUtf8(), s = sequencial.toUtf8();
    return leTudo(db, "SELECT * FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?", c, s) +
           leTudo(db, "SELECT * FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND Nu_sequencial = ?", c, s);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::atoi(argv[1]) : 15;
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    CriaBancoDeTeste(pasta.path());

    const int tamanhos[] = {50, 200, 800};
    std::vector<FixtureFac> facs;
    for (int socios : tamanhos) {
        facs.push_back(comSocios(socios));
        facs.back().grava();
    }

    int perguntas = 0;
    InstalaRespondedorMsgBox([&perguntas](const PedidoMsgBox &p) {
        ++perguntas;
        return p.botoes() == vbYesNoCancel ? vbNo : vbOK;
    });

    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(CaminhoBanco()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);

    std::printf("FAC check, every question answered No, ms, medians of %d rounds\n", rodadas);
    for (size_t k = 0; k < facs.size(); ++k) {
        const FixtureFac &f = facs[k];
        Lista lista;
        lista.chave = f.chave();
        lista.sequencial = f.sequencial();
        std::vector<double> cru, programa;
        int linhas = 0, perguntasDaVez = 0;
        for (int r = 0; r < rodadas; ++r) {
            cru.push_back(tempoDe([&] { linhas = leituraCrua(db, f.chave(), f.sequencial()); }));
            perguntas = 0;
            programa.push_back(tempoDe([&] {
                ConsultasCadastro consultas; // one per click, as the list's command makes it
                FacCompletaSemErro(lista, consultas);
            }));
            perguntasDaVez = perguntas;
        }
        if (linhas != tamanhos[k] + 1) {
            std::fprintf(stderr, "the baseline read %d rows\n", linhas);
            return 1;
        }
        const double p = mediana(programa), c = mediana(cru);
        std::printf("  %d partners, %d questions: check %.2f, its rows read once %.2f\n", tamanhos[k], perguntasDaVez,
                    p, c);
        std::printf("ratio %.2f: FAC check, %d partners / its rows read once (goal: at most 2)\n", p / c, tamanhos[k]);
    }
    sqlite3_close(db);
    return 0;
}
