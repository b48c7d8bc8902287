// Every exchange file the program writes reads back to the same rows: a FAC whose every free
// text holds quotes, separators, apostrophes, blanks at either end and accented letters at the
// widest width, and a declaration with the widest values, through the export and import of one
// FAC and one declaration and through the export and import of all data.

#include "ArquivoTexto.h"
#include "Erro.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "DadosTroca.h"
#include "ExportaTodos.h"
#include "FixtureBanco.h"
#include "ImpExpDec.h"
#include "ImpExpFAC.h"
#include "ImportaTodos.h"
#include "PastaComAtalhos.h"
#include "RoteiroMsgBox.h"
#include "Texto.h"
#include "Totalizacao.h"
#include "TrocaDeclaracao.h"
#include "TrocaFac.h"
#include "Windows1252.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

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

// Inserts a row whose every text column holds the text given for its position but for the
// given ones and the codes; yes/no columns get 1.
void InsereHostil(const char *tabela, const std::map<QString, QVariant> &fixos,
                  const std::function<QString(int coluna)> &texto)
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
            valores << texto(int(colunas.size()));
    }
    b.executa(QStringLiteral("INSERT INTO ") + QLatin1String(tabela) + QStringLiteral(" (") +
                  colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                  QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'),
              valores);
}

// A FAC of the taxpayer whose free columns hold the texts given, with one partner per text
// function.
void InsereFac(const std::function<QString(int)> &texto, const std::vector<std::function<QString(int)>> &socios)
{
    InsereHostil("CONTRIB",
                 {{QStringLiteral("nu_cpf_cgc_contrib"), Cpf},
                  {QStringLiteral("nu_sequencial"), QStringLiteral("01")},
                  {QStringLiteral("nu_inscricao_estadual"), Inscricao},
                  {QStringLiteral("nu_cpf_responsavel"), Cpf},
                  {QStringLiteral("flg_valid"), QStringLiteral("N")},
                  {QStringLiteral("flg_gera"), QStringLiteral("N")}},
                 texto);
    for (const auto &socio : socios)
        InsereHostil("SOCIO",
                     {{QStringLiteral("cpf_cgc_contribuinte"), Cpf}, {QStringLiteral("nu_sequencial"), QStringLiteral("01")}},
                     socio);
}

void InsereFixture()
{
    InsereFac([](int c) { return Hostil(c); }, {[](int c) { return Hostil(100 + c); }, [](int c) { return Hostil(200 + c); }});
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

// What the file keeps of a row: the texts that held `valor` hold `volta` (composed, or with
// "?" where the file cannot carry it), and the free texts have their double quotes as apostrophes.
QVariantMap ComoNoArquivo(QVariantMap linha, const std::vector<ItemFac> &itens, const QString &valor = QString(),
                          const QString &volta = QString())
{
    for (const ItemFac &item : itens) {
        const auto v = linha.find(QString::fromLatin1(item.coluna).toLower());
        if (v == linha.end() || v->typeId() != QMetaType::QString)
            continue;
        QString texto = v->toString();
        if (!valor.isEmpty())
            texto.replace(valor, volta);
        *v = item.forma == FormaItemFac::Texto ? TrocaAspas(texto) : texto;
    }
    return linha;
}

// The exchange files of one run of a writer, copied into the folder; what it refused, if anything.
QString Exporta(bool todos, const QString &pastaTroca, ResultadoExportacaoTodos &exportacao,
                const std::function<void(const QString &pasta)> &umArquivo)
{
    if (todos) {
        exportacao = ExportaTodosDados();
        const QString exportados = CaminhoNoPrograma(NomePrograma::Export);
        for (const QString &nome : QDir(exportados).entryList(QDir::Files))
            QFile::copy(exportados + QLatin1Char('/') + nome, pastaTroca + nome);
        return exportacao.falhas.join(u'\n');
    }
    try {
        umArquivo(pastaTroca);
    } catch (const FacRecusada &r) {
        return r.recusa.texto;
    } catch (const Erro &e) {
        return e.descricao();
    }
    return QString();
}

// Reads the exchange files of the folder back into the data file of the scope, through the
// import of all data or the given import of one file: nothing refused, no box.
void Importa(bool todos, const QString &pastaTroca, const std::function<void()> &umArquivo)
{
    RoteiroMsgBox caixas;
    if (todos) {
        const ResultadoImportacaoTodos r = ImportaTodosDados(pastaTroca);
        QVERIFY(r.aplicada());
        QVERIFY2(r.recusados.empty(), qPrintable(r.recusados.empty() ? QString() : r.recusados.front().motivo));
    } else {
        umArquivo();
    }
    QVERIFY2(caixas.completo(), qPrintable(caixas.falhas()));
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
    void facHostil_data();
    void facHostil();
    void declaracaoHostil_data();
    void declaracaoHostil();
};

void TestIdaEVolta::mesmasLinhas_data()
{
    QTest::addColumn<bool>("todos");
    QTest::addColumn<bool>("atalho"); // the folder typed through a link and ".."
    QTest::newRow("um FAC e uma declaração") << false << false;
    QTest::newRow("todos os dados") << true << false;
    QTest::newRow("um FAC e uma declaração, por um atalho e ..") << false << true;
    QTest::newRow("todos os dados, por um atalho e ..") << true << true;
}

void TestIdaEVolta::mesmasLinhas()
{
    QFETCH(bool, todos);
    QFETCH(bool, atalho);
    QTemporaryDir troca;
    // Through the link, the files are written, listed and read where the system finds the folder.
    const PastaComAtalhos atalhos(troca.filePath(QStringLiteral("base")));
    const QString real = atalho ? atalhos.onde(QStringLiteral("a/Alem")) : troca.path();
    QVERIFY(QDir().mkpath(real));
    const QString pastaTroca =
        atalho ? atalhos.digitado(QStringLiteral("lnk/../Alem/")) : troca.path() + QLatin1Char('/');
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
                QVERIFY(QFile::copy(exportados + QLatin1Char('/') + nome, real + QLatin1Char('/') + nome));
        } else {
            ExportaFAC(Cpf, QStringLiteral("01"), pastaTroca, false);
            ExportaDeclaracao(Inscricao, Referencia, pastaTroca, false);
        }
        QVERIFY(caixas.completo());
    }
    QCOMPARE(QDir(real).entryList(QDir::Files).size(), 2);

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

// One hostile text in every free column of a FAC and of its partner, through the export and
// import of one FAC and of all data: it comes back as it was (double quotes of the free texts
// as apostrophes, composed), or, where the file cannot carry it, the export of one FAC refuses
// the FAC naming the field and the export of all data writes it as `volta` and names the field.
void TestIdaEVolta::facHostil_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("volta"); // null: as it was
    const auto linha = [](const char *nome, const QString &valor, const QString &volta = QString()) {
        for (const bool todos : {false, true})
            QTest::addRow("%s, %s", nome, todos ? "todos os dados" : "um FAC") << valor << volta;
    };
    linha("aspas duplas", QStringLiteral("Diz \"oi\" e \"\""));
    linha("aspas no fim", QStringLiteral("fim\""));
    linha("apóstrofos", QStringLiteral("d'Ávila ''"));
    linha("separadores", QStringLiteral("a;b|c,d\te{f}"));
    linha("brancos nas pontas", QStringLiteral("  x  "));
    linha("só brancos", QStringLiteral("   "));
    linha("vazio", QString());
    linha("começa como a linha de controle", QStringLiteral("000  123"));
    linha("caracteres de controle", QStringLiteral("a\tb") + QChar(0) + QChar(1) + QChar(0x7f) + QStringLiteral("c"));
    linha("acentos e sinais do código", QStringLiteral("ÇÃÕÉÜçãõéüºª € – — ‘’ “” ÿ"));
    linha("muito longo", QStringLiteral("Zé ").repeated(700));
    linha("acentos decompostos", QStringLiteral("JOSE\u0301 CONCEIC\u0327A\u0303O"), QStringLiteral("JOSÉ CONCEIÇÃO"));
    linha("CR", QStringLiteral("a\rb"), QStringLiteral("a b"));
    linha("LF", QStringLiteral("a\nb"), QStringLiteral("a b"));
    linha("CR LF", QStringLiteral("a\r\nb"), QStringLiteral("a b"));
    linha("fora do código", QStringLiteral("Łódź"), QStringLiteral("?ód?"));
    linha("fora do plano básico", QStringLiteral("a😀b"), QStringLiteral("a?b"));
    linha("fora do código e decomposto", QStringLiteral("ŁUKASZ COME\u0301RCIO"), QStringLiteral("?UKASZ COMÉRCIO"));
}

void TestIdaEVolta::facHostil()
{
    QFETCH(QString, valor);
    QFETCH(QString, volta);
    const bool todos = QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("todos os dados"));
    // Composed, it fits: nothing to refuse, nothing to tell.
    const bool alterado = !volta.isNull() && volta != Windows1252::compoe(valor);
    if (volta.isNull())
        volta = valor;
    QTemporaryDir troca;
    const QString pastaTroca = troca.path() + QLatin1Char('/');
    Origem origem;
    {
        PastaComBanco pasta;
        InsereFac([&](int) { return valor; }, {[&](int) { return valor; }});
        // The secondary activities are a list of 7-character codes, which the import of all data
        // converts code by code.
        Executa(QStringLiteral("UPDATE CONTRIB SET co_atv_secundaria = ?"), {valor.repeated(7)});
        origem.contrib = Linhas("CONTRIB", "Nu_cpf_cgc_contrib");
        origem.socio = Linhas("SOCIO", "Cpf_cgc_contribuinte");
        ResultadoExportacaoTodos exportacao;
        const QString recusa = Exporta(todos, pastaTroca, exportacao, [](const QString &p) {
            EscopoBanco b;
            GravaArquivoFac(LeFacDoBanco(b, Cpf, QStringLiteral("01")), p, {});
        });
        if (alterado && !todos) {
            // The refusal names the first field, as the editor shows it.
            QVERIFY2(recusa.startsWith(QStringLiteral("A FAC não pode ser gravada em arquivo.\nO campo \"Nome / "
                                                     "Razão Social\" da aba \"Identificação\" contém ")),
                     qPrintable(recusa));
            QVERIFY(!QFile::exists(pastaTroca + NomeArquivoFac(Cpf, QStringLiteral("01"))));
            return;
        }
        QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
        // The user is told, once, which taxpayer and which fields went with "?".
        QCOMPARE(exportacao.aviso.facs.size(), size_t(alterado && todos ? 1 : 0));
        if (alterado && todos) {
            const FacComTextoTrocado &fac = exportacao.aviso.facs.front();
            QCOMPARE(fac.cpfCnpj, Cpf);
            const auto tem = [&fac](const char *campo, bool doSocio) {
                return std::any_of(fac.campos.begin(), fac.campos.end(), [&](const ValorTrocado &t) {
                    return t.oQue == QString::fromUtf8(campo) &&
                           t.detalhe.startsWith(QStringLiteral("sócio ")) == doSocio;
                });
            };
            QVERIFY(tem("campo \"Complemento\" da aba \"Endereço\"", false));
            QVERIFY(tem("campo \"Nome / Razão Social do Sócio\" da aba \"Sócios\"", true));
        }
    }
    PastaComBanco destino;
    Importa(todos, pastaTroca, [&] { ImportaFAC(pastaTroca + NomeArquivoFac(Cpf, QStringLiteral("01")), false); });
    if (QTest::currentTestFailed())
        return;
    const QList<QVariantMap> contrib = Linhas("CONTRIB", "Nu_cpf_cgc_contrib");
    QCOMPARE(contrib.size(), 1);
    QCOMPARE(contrib.front(), ComoNoArquivo(origem.contrib.front(), ItensContribuinteFac(), valor, volta));
    const QList<QVariantMap> socio = Linhas("SOCIO", "Cpf_cgc_contribuinte");
    QCOMPARE(socio.size(), 1);
    QCOMPARE(socio.front(), ComoNoArquivo(origem.socio.front(), ItensSocioFac(), valor, volta));
}

// One hostile value in one field of a declaration, its lines or its guides, through the export
// and import of one declaration and of all data: it comes back as the row held it (in the form
// the file fixes for it, given in `volta`), or (`volta` null) the export of one declaration
// refuses it naming the field, and the export of all data carries the declaration with the value
// in the form the reader takes back (a guide whose number or parcel it cannot hold is left out),
// naming the field.
void TestIdaEVolta::declaracaoHostil_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("volta");
    const auto linha = [](const char *tabela, const char *coluna, const char *nome, const QVariant &valor,
                          const QVariant &volta) {
        for (const bool todos : {false, true})
            QTest::addRow("%s.%s %s, %s", tabela, coluna, nome, todos ? "todos os dados" : "uma declaração")
                << QString::fromLatin1(tabela) << QString::fromLatin1(coluna) << valor << volta;
    };
    const QVariant recusa;
    const auto texto = [](const char *t) { return QVariant(QString::fromUtf8(t)); };
    // Texts of every field that the layout carries at a fixed width.
    const struct {
        const char *valor;
        const char *nome;
    } hostis[] = {{"'", "apóstrofo"},     {"\"", "aspas"},    {";", "ponto e vírgula"}, {"|", "barra"},
                  {",", "vírgula"},       {"\t", "TAB"},      {"\r\n", "CR LF"},     {"\n", "LF"},
                  {"é", "acento"},        {"Ł", "fora do código"}, {"{", "chave"}, {"}", "fecha chave"}};
    for (const char *data : {"dt_inventario_final", "dt_inventario_inicial"}) {
        linha("Declar", data, "vazia", texto(""), texto(""));
        linha("Declar", data, "em branco", texto("        "), texto(""));
        linha("Declar", data, "primeiro dia", texto("00010101"), texto("00010101"));
        linha("Declar", data, "último dia", texto("99991231"), texto("99991231"));
        linha("Declar", data, "um algarismo a menos", texto("2003123"), recusa);
        linha("Declar", data, "um algarismo a mais", texto("200312311"), recusa);
        linha("Declar", data, "branco à frente", texto(" 20031231"), recusa);
        linha("Declar", data, "branco atrás", texto("20031231 "), recusa);
        linha("Declar", data, "com barras", texto("31/12/03"), recusa);
        for (const auto &h : hostis)
            linha("Declar", data, h.nome, texto((QByteArray("2003123") + h.valor).left(8).constData()), recusa);
    }
    for (const char *valor : {"vl_tributado_final", "vl_ntributado_final", "vl_tributado_inicial", "vl_ntributado_inicial"}) {
        linha("Declar", valor, "vazio", texto(""), texto(""));
        linha("Declar", valor, "zero", texto("0"), texto("0"));
        linha("Declar", valor, "o mais largo", texto("99999999999999999"), texto("99999999999999999"));
        linha("Declar", valor, "um algarismo além", texto("100000000000000000"), recusa);
        linha("Declar", valor, "negativo", texto("-12345"), texto("-12345"));
        linha("Declar", valor, "brancos nas pontas", texto(" 12 "), texto("12"));
        linha("Declar", valor, "zeros à esquerda", texto("00012"), texto("12"));
        linha("Declar", valor, "com vírgula", texto("12,50"), recusa);
        linha("Declar", valor, "com ponto", texto("12.50"), recusa);
        for (const auto &h : hostis)
            linha("Declar", valor, h.nome, texto((QByteArray("12") + h.valor).constData()), recusa);
    }
    linha("Declar", "Co_Receita", "vazio", texto(""), texto(""));
    linha("Declar", "Co_Receita", "quatro algarismos", texto("9999"), texto("9999"));
    linha("Declar", "Co_Receita", "cinco algarismos", texto("16580"), recusa);
    for (const auto &h : hostis)
        linha("Declar", "Co_Receita", h.nome, texto((QByteArray("165") + h.valor).constData()), recusa);
    for (const char *v : {"S", "N", "s", "n"})
        linha("Declar", "In_Retificadora", v, texto(v), texto(v));
    linha("Declar", "In_Retificadora", "vazio", texto(""), recusa);
    linha("Declar", "In_Retificadora", "dois", texto("SN"), recusa);
    linha("Declar", "In_Retificadora", "outra letra", texto("X"), recusa);
    for (const auto &h : hostis)
        linha("Declar", "In_Retificadora", h.nome, texto(h.valor), recusa);

    linha("Garantido", "Nu_Guia_Lancamento", "o mais largo", texto("99999999999999"), texto("99999999999999"));
    linha("Garantido", "Nu_Guia_Lancamento", "um além", texto("100000000000000"), recusa);
    linha("Garantido", "Nu_Parcela", "o mais largo", texto("99"), texto("99"));
    linha("Garantido", "Nu_Parcela", "um além", texto("100"), recusa);
    linha("Garantido", "Co_Receita", "o mais largo", texto("9999"), texto("9999"));
    linha("Garantido", "Co_Receita", "um além", texto("10000"), recusa);
    for (const char *coluna : {"Nu_Guia_Lancamento", "Nu_Parcela", "Co_Receita"})
        for (const auto &h : hostis)
            linha("Garantido", coluna, h.nome, texto((QByteArray("1") + h.valor).constData()), recusa);
    linha("Garantido", "Co_TipoGiam", "letra", texto("S"), texto("S"));
    linha("Garantido", "Co_TipoGiam", "vazio", texto(""), recusa);
    linha("Garantido", "Co_TipoGiam", "dois", texto("SN"), recusa);
    // One character is taken as it is, unless it would split the record or the line.
    for (const auto &h : hostis) {
        const bool parte = QByteArray(",\"\r\n").contains(h.valor[0]) || QByteArray(h.valor) == "Ł";
        linha("Garantido", "Co_TipoGiam", h.nome, texto(h.valor), parte ? recusa : texto(h.valor));
    }

    // Amounts: lines carry whole centavos, cut toward zero, of at most fifteen significant digits.
    for (const char *coluna : {"Va_Camp2", "Va_Principal"}) {
        const char *tabela = coluna[1] == 'a' && coluna[2] == '_' && coluna[3] == 'C' ? "DeclCamp" : "Garantido";
        linha(tabela, coluna, "zero", 0.0, 0.0);
        linha(tabela, coluna, "um centavo", 0.01, 0.01);
        linha(tabela, coluna, "casas que o binário não tem", 0.29, 0.29);
        linha(tabela, coluna, "o mais largo", 9999999999999.99, 9999999999999.99);
        linha(tabela, coluna, "catorze algarismos inteiros", 99999999999999.0, 99999999999999.0);
        linha(tabela, coluna, "negativo", -2.5, -2.5);
        linha(tabela, coluna, "o negativo mais largo", -99999999999.99, -99999999999.99);
        linha(tabela, coluna, "negativo que não cabe", -100000000000000.0, recusa);
        linha(tabela, coluna, "positivo que não cabe", 1e15, recusa);
        linha(tabela, coluna, "meio centavo", 1.235, 1.23);
        linha(tabela, coluna, "centavos além de quinze algarismos", 12345678901234.56, 12345678901234.6);
        linha(tabela, coluna, "negativo abaixo de um centavo", -0.001, 0.0);
    }
    // The receita of a line: the number's digits, cut to four.
    linha("DeclCamp", "Va_Camp4", "receita", 1234.0, 1234.0);
    linha("DeclCamp", "Va_Camp4", "receita zero", 0.0, 0.0);
    linha("DeclCamp", "Va_Camp4", "receita com cinco algarismos", 12345.0, 1234.0);
    linha("DeclCamp", "Va_Camp4", "receita com decimais", 12.5, 125.0);
    linha("DeclCamp", "Va_Camp4", "receita negativa", -5.0, 5.0);
}

void TestIdaEVolta::declaracaoHostil()
{
    QFETCH(QString, tabela);
    QFETCH(QString, coluna);
    QFETCH(QVariant, valor);
    QFETCH(QVariant, volta);
    const bool todos = QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("todos os dados"));
    // The receita of a line is tried on T001; the other line values on a CFOP line.
    const QString codigo = coluna == QLatin1String("Va_Camp4") ? QStringLiteral("T001") : QStringLiteral("5102");
    const bool trocado = todos && volta.isNull();
    const bool semGuia = trocado && (coluna == QLatin1String("Nu_Guia_Lancamento") || coluna == QLatin1String("Nu_Parcela"));
    if (trocado && !semGuia) {
        if (tabela == QLatin1String("Declar"))
            volta = coluna == QLatin1String("In_Retificadora") ? QStringLiteral("N") : QString(QLatin1String(""));
        else if (coluna == QLatin1String("Co_Receita"))
            volta = QStringLiteral("0000");
        else if (coluna == QLatin1String("Co_TipoGiam"))
            volta = QStringLiteral(" ");
        else
            volta = 0.0;
    }
    const auto consulta = [&] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE Co_Inscricao = ? AND Da_Declaracao = ?%3")
            .arg(coluna, tabela,
                 tabela == QLatin1String("DeclCamp") ? QStringLiteral(" AND Co_Operacao = '%1'").arg(codigo) : QString());
    };
    QTemporaryDir troca;
    const QString pastaTroca = troca.path() + QLatin1Char('/');
    {
        PastaComBanco pasta;
        InsereFac([](int c) { return QStringLiteral("Texto %1").arg(c); }, {});
        Executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao, dt_inventario_final, vl_tributado_final, "
                               "vl_ntributado_final, Co_Receita, In_Gerado, In_Reservado, dt_inventario_inicial, "
                               "vl_tributado_inicial, vl_ntributado_inicial, In_Retificadora) VALUES "
                               "(?, ?, '20031231', '1', '2', '1658', 0, 'N', '20030101', '3', '4', 'N')"),
                {Inscricao, Referencia});
        Executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1) VALUES "
                               "(?, ?, '5102', 1), (?, ?, 'T001', 1)"),
                {Inscricao, Referencia, Inscricao, Referencia});
        Executa(QStringLiteral("INSERT INTO Garantido (Co_Inscricao, Da_Declaracao, Nu_Guia_Lancamento, Nu_Parcela, "
                               "Co_Receita, Co_TipoGiam, Va_Principal) VALUES (?, ?, '00000000000001', '01', '1658', "
                               "'N', 1)"),
                {Inscricao, Referencia});
        Executa(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Co_Inscricao = ? AND Da_Declaracao = ?%3")
                    .arg(tabela, coluna,
                         tabela == QLatin1String("DeclCamp") ? QStringLiteral(" AND Co_Operacao = '%1'").arg(codigo)
                                                             : QString()),
                {valor, Inscricao, Referencia});
        ResultadoExportacaoTodos exportacao;
        const QString recusa = Exporta(todos, pastaTroca, exportacao, [](const QString &p) {
            EscopoBanco b;
            GravaArquivoDeclaracao(b, Inscricao, Referencia, p, {});
        });
        if (todos) {
            QCOMPARE(exportacao.aviso.declaracoes.size(), size_t(trocado ? 1 : 0));
            if (trocado)
                QCOMPARE(exportacao.aviso.declaracoes.front().trocas.size(), size_t(1));
        }
        if (volta.isNull() && !semGuia) {
            // The refusal names the field and the declaration.
            QVERIFY2(recusa.contains(coluna) && recusa.contains(Inscricao), qPrintable(recusa));
            QVERIFY(!QFile::exists(pastaTroca + NomeArquivoDeclaracao(Inscricao, Referencia)));
            return;
        }
        QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
    }
    PastaComBanco destino;
    Importa(todos, pastaTroca, [&] {
        InsereFac([](int c) { return QStringLiteral("Texto %1").arg(c); }, {});
        ImportaDeclaracao(pastaTroca + NomeArquivoDeclaracao(Inscricao, Referencia), false);
    });
    if (QTest::currentTestFailed())
        return;
    EscopoBanco b;
    Registros r = b.consulta(consulta(), {Inscricao, Referencia});
    QCOMPARE(r.eof(), semGuia);
    if (semGuia)
        return;
    if (volta.typeId() == QMetaType::Double)
        QCOMPARE(r.numero(0), volta.toDouble());
    else
        QCOMPARE(r.texto(0), volta.toString());
}

QTEST_MAIN(TestIdaEVolta)
#include "tst_idaevolta.moc"
