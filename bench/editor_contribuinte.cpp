// Opens the taxpayer editor on a FAC with 30 partners and 35 secondary activities: the editor
// made and loaded from the list (as "Alterar" does), the editor already open loading it again,
// and the engine's own queries reading the same rows (the FAC, the activity names, the
// lookup tables behind the combos, the municipalities and the partners).

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoColacao.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "RegistroJanelas.h"
#include "frmAbreContribuinte.h"
#include "frmAtualizaContribuinte.h"
#include "Medicao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

namespace {

constexpr int Socios = 30;
constexpr int Atividades = 35;
constexpr int Rodadas = 9;
const QString Chave = QStringLiteral("11222333000181");

void preenche()
{
    EscopoBanco banco;
    TransacaoBanco transacao(banco);
    QString atividades;
    for (int i = 0; i < Atividades; ++i) {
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
    std::vector<QByteArray> guardados;
    for (int i = 0; i < valores.size(); ++i) {
        guardados.push_back(valores[i].toUtf8());
        sqlite3_bind_text(st, i + 1, guardados.back().constData(), int(guardados.back().size()), SQLITE_STATIC);
    }
    int linhas = 0;
    std::vector<QString> lidos;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            lidos.push_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                              sqlite3_column_bytes(st, c)));
        ++linhas;
    }
    sqlite3_finalize(st);
    return linhas;
}

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    CriaBancoDeTeste(pasta.path());
    for (const QString &nome : {QStringLiteral("bulbon.bmp"), QStringLiteral("bulboff.bmp")})
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/") + nome, pasta.filePath(nome));
    preenche();

    int linhasCruas = 0;
    const double cru = medianaDe(Rodadas, [&] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(CaminhoBanco()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        RegistraColacaoPtBr(db);
        const QString ordem = QStringLiteral(" COLLATE ") + ColacaoPtBr;
        linhasCruas = leTudo(db,
                             QStringLiteral("SELECT * FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND "
                                            "Nu_sequencial = '01'"),
                             {Chave});
        QString atividades;
        {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "SELECT co_atv_secundaria FROM CONTRIB", -1, &st, nullptr);
            sqlite3_step(st);
            atividades = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        }
        for (int i = 0; i + 7 <= atividades.size(); i += 7)
            linhasCruas += leTudo(db,
                                  QStringLiteral("SELECT No_atividade_economica FROM ATIVECON WHERE "
                                                 "Co_atividade_economica = ?"),
                                  {atividades.mid(i, 7)});
        linhasCruas += leTudo(db, QStringLiteral("SELECT No_atividade_economica FROM ATIVECON WHERE "
                                                 "Co_atividade_economica = '0111301'"));
        linhasCruas += leTudo(db, QStringLiteral("SELECT Sg_tipo_logradouro, No_tipo_logradouro FROM TIPLOGR ORDER BY "
                                                 "No_tipo_logradouro") +
                                      ordem);
        for (int uf = 0; uf < 4; ++uf)
            linhasCruas += leTudo(db, QStringLiteral("SELECT sg_uf FROM UF ORDER BY sg_uf"));
        for (const auto &[tabela, codigo, nome] :
             {std::tuple{"NATJUR", "Co_natureza_juridica", "No_natureza_juridica"},
              std::tuple{"REGFISC", "Co_regiao_fiscal", "No_regiao_fiscal"},
              std::tuple{"TIPESTAB", "Co_tipo_estabelecimento", "No_tipo_estabelecimento"},
              std::tuple{"REGIMPAG", "Co_regime_pagamento", "No_regime_pagamento"},
              std::tuple{"REGIMENQ", "Co_regime_enquadramento", "No_regime_enquadramento"},
              std::tuple{"DOCUMENTO", "co_documento", "no_documento"}})
            linhasCruas += leTudo(db, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %2")
                                              .arg(QLatin1String(codigo), QLatin1String(nome), QLatin1String(tabela)) +
                                          ordem);
        linhasCruas += leTudo(
            db, QStringLiteral("SELECT Co_municipio, No_municipio FROM MUNICIPIO ORDER BY No_municipio") + ordem);
        linhasCruas +=
            leTudo(db, QStringLiteral("SELECT * FROM SOCIO WHERE Cpf_cgc_contribuinte = ? ORDER BY No_socio") + ordem,
                   {Chave});
        sqlite3_close(db);
    });

    frmAbreContribuinte &lista = RegistroJanelas::Janela<frmAbreContribuinte>();
    lista.lstContribRefresh(Chave, QStringLiteral("01"));
    const double abre = medianaDe(Rodadas, [&] {
        if (auto *editor = RegistroJanelas::SeCarregada<frmAtualizaContribuinte>())
            delete editor;
        AbreEdicaoNoCampo(lista, AbaEditor::Socios, QString(), false, QString());
    });
    const double recarrega =
        medianaDe(Rodadas, [&] { AbreEdicaoNoCampo(lista, AbaEditor::Socios, QString(), false, QString()); });
    // The window alone, no FAC read: the frame, its tabs made only when shown or reached.
    const double janela = medianaDe(Rodadas, [&] { delete new frmAtualizaContribuinte(); });

    std::printf("taxpayer editor on a FAC with %d partners and %d secondary activities (%d rows read), median of "
                "%d runs\n",
                Socios, Atividades, linhasCruas, Rodadas);
    std::printf("  engine queries of the same rows  %8.2f ms\n", cru);
    std::printf("  editor made and loaded           %8.2f ms  (%.2fx)\n", abre, abre / cru);
    std::printf("  editor open, loaded again        %8.2f ms  (%.2fx)\n", recarrega, recarrega / cru);
    std::printf("  the window alone, nothing read   %8.2f ms\n", janela);
    std::printf("ratio %.2f\n", abre / cru);
    return 0;
}
