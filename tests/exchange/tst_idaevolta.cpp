// Every exchange file the program writes reads back to the same rows: a FAC whose every free
// text holds quotes, separators, apostrophes, blanks at either end and accented letters at the
// widest width, and a declaration with the widest values, through the export and import of one
// FAC and one declaration and through the export and import of all data.

#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "DadosTroca.h"
#include "ExportaTodos.h"
#include "FixtureBanco.h"
#include "ImpExpDec.h"
#include "ImpExpFAC.h"
#include "ImportaTodos.h"
#include "RoteiroMsgBox.h"
#include "Totalizacao.h"
#include "TrocaFac.h"
#include "Windows1252.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Cpf = QStringLiteral("12345678909");
const QString Inscricao = QStringLiteral("10000000000019");
const QString Referencia = QStringLiteral("200312");

// A text a careless writer or reader would break, as wide as the widest text of a FAC (the
// secondary activities, 245), beginning and ending with a blank.
QString Hostil(int i)
{
    return QStringLiteral(" \"Zé\"; d'Ávila, ção nº %1 ").arg(i).repeated(12).left(244) + QLatin1Char(' ');
}

// Inserts a row whose every text column holds a hostile text but for the given ones and the
// codes; yes/no columns get 1.
void InsereHostil(const char *tabela, const std::map<QString, QVariant> &fixos, int semente)
{
    EscopoBanco b;
    QStringList colunas;
    QVariantList valores;
    for (Registros r = b.consulta(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"),
                                  {QLatin1String(tabela)});
         !r.eof(); r.proximo()) {
        const QString nome = r.texto(0);
        const QString chave = nome.toLower();
        colunas << nome;
        if (const auto f = fixos.find(chave); f != fixos.end())
            valores << f->second;
        else if (const auto c = DadosTroca::Codigos().find(chave); c != DadosTroca::Codigos().end())
            valores << b.consulta(QStringLiteral("SELECT min(") + QLatin1String(c->second.second) +
                                  QStringLiteral(") FROM ") + QLatin1String(c->second.first))
                           .texto(0);
        else if (r.texto(1) == QLatin1String("INTEGER"))
            valores << 1;
        else
            valores << Hostil(semente + int(colunas.size()));
    }
    b.executa(QStringLiteral("INSERT INTO ") + QLatin1String(tabela) + QStringLiteral(" (") +
                  colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                  QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'),
              valores);
}

void InsereFixture()
{
    InsereHostil("CONTRIB",
                 {{QStringLiteral("nu_cpf_cgc_contrib"), Cpf},
                  {QStringLiteral("nu_sequencial"), QStringLiteral("01")},
                  {QStringLiteral("nu_inscricao_estadual"), Inscricao},
                  {QStringLiteral("nu_cpf_responsavel"), Cpf},
                  {QStringLiteral("flg_valid"), QStringLiteral("N")},
                  {QStringLiteral("flg_gera"), QStringLiteral("N")}},
                 0);
    for (int s = 0; s < 2; ++s)
        InsereHostil("SOCIO",
                     {{QStringLiteral("cpf_cgc_contribuinte"), Cpf}, {QStringLiteral("nu_sequencial"), QStringLiteral("01")}},
                     100 * (s + 1));
    Executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao, dt_inventario_final, vl_tributado_final, "
                           "vl_ntributado_final, Co_Receita, In_Gerado, In_Reservado, dt_inventario_inicial, "
                           "vl_tributado_inicial, vl_ntributado_inicial, In_Retificadora) VALUES "
                           "(?, ?, '20031231', '99999999999999999', '12345678901234567', '1658', 0, 'N', '20030101', "
                           "'10000000000000000', '1', 'S')"),
            {Inscricao, Referencia});
    // Every fixed line exists, as in a declaration made in the program, so the totals have their rows.
    Executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao) SELECT ?, ?, Co_Operacao "
                           "FROM Operacao WHERE Co_Operacao > '8999'"),
            {Inscricao, Referencia});
    const auto linha = [](const char *codigo, double v1, double v2, double v3, double v4, double v5) {
        Executa(QStringLiteral("INSERT OR REPLACE INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, Va_Camp2, "
                               "Va_Camp3, Va_Camp4, Va_Camp5) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {Inscricao, Referencia, QLatin1String(codigo), v1, v2, v3, v4, v5});
    };
    linha("5102", 9999999999999.99, 0.01, 0, 0, 1234567890123.45);
    linha("1102", 0, 0, 0, 0, 0.01);
    linha("T001", 9999999999999.99, 2, 3, 9999, 0);
    linha("T029", 1, 0, 0.5, 0, 0);
    const auto guia = [](const char *numero, const char *parcela, const char *receita, const char *tipo, double v) {
        Executa(QStringLiteral("INSERT INTO Garantido (Co_Inscricao, Da_Declaracao, Nu_Guia_Lancamento, Nu_Parcela, "
                               "Co_Receita, Co_TipoGiam, Va_Principal) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {Inscricao, Referencia, QLatin1String(numero), QLatin1String(parcela), QLatin1String(receita),
                 QLatin1String(tipo), v});
    };
    guia("99999999999999", "99", "9999", "S", 9999999999999.99);
    guia("00000000000001", "01", "1658", "N", 0);
    // The single import totals what it stores: the source is totalled alike.
    QVERIFY(TotalizaDeclaracao(Inscricao, Referencia));
}

// The rows of a table for the FAC, every column by name; the compatibility flags, which the
// import recomputes from the codes, left out.
QList<QVariantMap> Linhas(const char *tabela, const char *coluna)
{
    EscopoBanco b;
    QList<QVariantMap> linhas;
    for (Registros r = b.consulta(QStringLiteral("SELECT * FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE ") +
                                      QLatin1String(coluna) + QStringLiteral(" = ? ORDER BY 3"),
                                  {Cpf});
         !r.eof(); r.proximo()) {
        QVariantMap linha;
        for (int c = 0; c < r.colunas(); ++c) {
            const QString nome = r.nomeColuna(c);
            if (!nome.startsWith(QLatin1String("Flg_natjur_r")) && !nome.startsWith(QLatin1String("Flg_at")) &&
                !nome.startsWith(QLatin1String("Flg_natjur_t")))
                linha[nome.toLower()] = r.valor(c);
        }
        linhas << linha;
    }
    return linhas;
}

// What the file keeps of a row: the free texts have their double quotes as apostrophes.
QVariantMap ComoNoArquivo(QVariantMap linha, const std::vector<ItemFac> &itens)
{
    for (const ItemFac &item : itens)
        if (item.forma == FormaItemFac::Texto) {
            QVariant &v = linha[QString::fromLatin1(item.coluna).toLower()];
            v = TrocaAspas(v.toString());
        }
    return linha;
}

struct Origem {
    QList<QVariantMap> contrib, socio;
    DadosTroca::Retrato retrato;
};

} // namespace

class TestIdaEVolta : public QObject {
    Q_OBJECT

private slots:
    void mesmasLinhas_data();
    void mesmasLinhas();
};

void TestIdaEVolta::mesmasLinhas_data()
{
    QTest::addColumn<bool>("todos");
    QTest::newRow("um FAC e uma declaração") << false;
    QTest::newRow("todos os dados") << true;
}

void TestIdaEVolta::mesmasLinhas()
{
    QFETCH(bool, todos);
    QTemporaryDir troca;
    const QString pastaTroca = troca.path() + QLatin1Char('/');
    Origem origem;
    {
        PastaComBanco pasta;
        InsereFixture();
        origem.contrib = Linhas("CONTRIB", "Nu_cpf_cgc_contrib");
        origem.socio = Linhas("SOCIO", "Cpf_cgc_contribuinte");
        {
            EscopoBanco b;
            origem.retrato = DadosTroca::RetratoDoBanco(b);
        }
        QCOMPARE(origem.socio.size(), 2);
        RoteiroMsgBox caixas;
        if (todos) {
            const ResultadoExportacaoTodos r = ExportaTodosDados();
            QVERIFY2(r.semFalhas(), qPrintable(r.falhas.join(u'\n')));
            const QString exportados = CaminhoNoPrograma(NomePrograma::Export);
            for (const QString &nome : QDir(exportados).entryList(QDir::Files))
                QVERIFY(QFile::copy(exportados + QLatin1Char('/') + nome, pastaTroca + nome));
        } else {
            ExportaFAC(Cpf, QStringLiteral("01"), pastaTroca, false);
            ExportaDeclaracao(Inscricao, Referencia, pastaTroca, false);
        }
        QVERIFY(caixas.completo());
    }
    QCOMPARE(QDir(troca.path()).entryList(QDir::Files).size(), 2);

    PastaComBanco destino;
    {
        RoteiroMsgBox caixas;
        if (todos) {
            const ResultadoImportacaoTodos r = ImportaTodosDados(pastaTroca);
            QVERIFY(r.aplicada());
            QVERIFY(r.recusados.empty());
        } else {
            ImportaFAC(pastaTroca + NomeArquivoFac(Cpf, QStringLiteral("01")), false);
            ImportaDeclaracao(pastaTroca + QStringLiteral("D%1_12_2003.txt").arg(Inscricao), false);
        }
        QVERIFY(caixas.completo());
    }

    const QList<QVariantMap> contrib = Linhas("CONTRIB", "Nu_cpf_cgc_contrib");
    QCOMPARE(contrib.size(), 1);
    QCOMPARE(contrib.front(), ComoNoArquivo(origem.contrib.front(), ItensContribuinteFac()));
    const QList<QVariantMap> socio = Linhas("SOCIO", "Cpf_cgc_contribuinte");
    QCOMPARE(socio.size(), 2);
    for (qsizetype i = 0; i < socio.size(); ++i)
        QCOMPARE(socio[i], ComoNoArquivo(origem.socio[i], ItensSocioFac()));
    // The stored items keep their double quotes.
    QVERIFY(contrib.front()[QStringLiteral("no_proprietario_rural")].toString().contains(QLatin1Char('"')));

    EscopoBanco b;
    const DadosTroca::Retrato retrato = DadosTroca::RetratoDoBanco(b);
    QCOMPARE(retrato.declar, origem.retrato.declar);
    QCOMPARE(retrato.garantido, origem.retrato.garantido);
    QCOMPARE(retrato.linhas, origem.retrato.linhas);
}

QTEST_MAIN(TestIdaEVolta)
#include "tst_idaevolta.moc"
