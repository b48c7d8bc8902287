// The declaration exchange file: its bytes, the round trip through the data file, every
// refusal of the reader, and the conversion of old CFOP codes.

#include "DadosDeTeste.h"
#include "ErroLancado.h"
#include "TrocaDeclaracao.h"
#include "Banco.h"
#include "CorrecaoDeclaracao.h"
#include "Erro.h"
#include "EsquemaCfop.h"
#include "ExportaTodos.h"
#include "FixtureBanco.h"
#include "ImpExpDec.h"
#include "InstalaTroca.h"
#include "RegistroJanelas.h"
#include "RoteiroMsgBox.h"
#include "SelecionaPasta.h"
#include "frmDecCont.h"
#include "frmEscDec.h"
#include "Windows1252.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <tuple>

namespace {

const QString Ins = QStringLiteral("10000000000019");
const QString Z = QStringLiteral("00000000000000000");
const QString B17 = QString(17, QLatin1Char(' '));
const QString LF = QStringLiteral("\n");

void InsereContribuinte(const QString &inscricao)
{
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                           "No_contribuinte) VALUES (?, '01', ?, 'Teste')"),
            {QStringLiteral("1") + inscricao.left(10), inscricao});
}

void InsereDeclar(const CabecalhoDeclaracao &c, int gerado = 0)
{
    Executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao, dt_inventario_final, vl_tributado_final, "
                           "vl_ntributado_final, Co_Receita, In_Gerado, In_Reservado, dt_inventario_inicial, "
                           "vl_tributado_inicial, vl_ntributado_inicial, In_Retificadora) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?)"),
            {c.inscricao, c.referencia, c.dtInventarioFinal, c.vlTributadoFinal, c.vlNTributadoFinal, c.coReceita,
             gerado, c.dtInventarioInicial, c.vlTributadoInicial, c.vlNTributadoInicial, c.inRetificadora});
}

void InsereGuia(const QString &ref, const GuiaDeclaracao &g)
{
    Executa(QStringLiteral("INSERT INTO Garantido VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {Ins, ref, g.guia, g.parcela, g.receita, g.tipoGiam, g.principal});
}

// A whole declaration, as the data file holds it, for comparisons.
struct Retrato {
    QStringList declar;
    std::map<QString, ValoresLinha> linhas; // lines holding a value
    QStringList guias;
    bool operator==(const Retrato &o) const { return declar == o.declar && linhas == o.linhas && guias == o.guias; }
};

Retrato RetratoDe(const QString &inscricao, const QString &ref)
{
    Retrato r;
    EscopoBanco b;
    Registros d =
        b.consulta(QStringLiteral("SELECT Co_Inscricao, Da_Declaracao, dt_inventario_final, vl_tributado_final, "
                                  "vl_ntributado_final, Co_Receita, dt_inventario_inicial, "
                                  "vl_tributado_inicial, vl_ntributado_inicial, In_Retificadora FROM Declar "
                                  "WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                   {inscricao, ref});
    for (int i = 0; !d.eof() && i < d.colunas(); ++i)
        r.declar << d.texto(i);
    for (const auto &[codigo, v] : LinhasDe(inscricao, ref))
        if (v != ValoresLinha{})
            r.linhas[codigo] = v;
    for (Registros g = b.consulta(QStringLiteral("SELECT Nu_Guia_Lancamento, Nu_Parcela, Co_Receita, Co_TipoGiam, "
                                                 "Va_Principal FROM Garantido WHERE Co_Inscricao = ? AND "
                                                 "Da_Declaracao = ? ORDER BY 1, 2"),
                                  {inscricao, ref});
         !g.eof(); g.proximo())
        r.guias << QStringList{g.texto(0), g.texto(1), g.texto(2), g.texto(3), QString::number(g.numero(4), 'f', 2)}
                       .join(QLatin1Char('|'));
    return r;
}

void EscreveArquivo(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The data file's pages; its change counter moves even when a transaction changed nothing.
QByteArray Paginas(const QString &banco)
{
    QByteArray b = ConteudoDe(banco);
    b.replace(24, 4, QByteArray(4, '\0'));
    b.replace(92, 4, QByteArray(4, '\0'));
    return b;
}

QByteArray Arquivo(const QStringList &linhas)
{
    QByteArray b;
    for (const QString &l : linhas)
        b += l.toLatin1() + "\r\n";
    return b;
}

QString Registro01(const QString &ref, const QString &ins = Ins)
{
    return QStringLiteral("{01") + ins + ref + QStringLiteral("20021231") + Z + Z + QStringLiteral("}");
}
const QString Registro02 = QStringLiteral("{021658        ") + Z + Z + QStringLiteral("N}");
QString Cfop(const QString &codigo, const QString &v1 = Z)
{
    return QStringLiteral("{03") + codigo + v1 + Z + Z + Z + Z + QStringLiteral("}");
}
const QString Guia = QStringLiteral("{9012345678901234011658N00000000000012345}");

// The frame of a refusal.
QString TextoRecusa(const QString &motivo, const QString &ins = Ins, const QString &mesAno = QStringLiteral("01/2003"))
{
    return QStringLiteral("Declaração não importada !\n\n") + motivo + QStringLiteral("\n\nInscrição Estadual : ") +
           ins + QStringLiteral("\nReferencia         : ") + mesAno + QStringLiteral("\n\nImportação não efetuada !");
}

DeclaracaoTroca Fixture()
{
    DeclaracaoTroca d;
    d.cabecalho = {Ins,
                   QStringLiteral("200212"),
                   QStringLiteral("________"),
                   QString(),
                   QStringLiteral("150000"),
                   QStringLiteral("1658"),
                   QString(),
                   QStringLiteral("0"),
                   QStringLiteral(" 2500 "),
                   QStringLiteral("S")};
    d.linhas = {
        {QStringLiteral("5101"), QStringLiteral("4"), {0, -5, 0, 0, 0}},
        {QStringLiteral("5102"), QStringLiteral("4"), {1234.56, -2.5, 0, 0, 0.01}},
        {QStringLiteral("512"), QStringLiteral("4"), {100, 0, 0, 0, 0}},
        {QStringLiteral("T001"), QStringLiteral("7"), {0, 0, 0, 1234, 0}},
        {QStringLiteral("T002"), QStringLiteral("7"), {0, 0, 0, 0, 0}},
        {QStringLiteral("T006"), QStringLiteral("7"), {12.349, 0, 0, 0, 0}},
        {QStringLiteral("T013"), QStringLiteral("9"), {7, 0, 0, 0, 0}},
        {QStringLiteral("T031"), QStringLiteral("9"), {0, 0, 0, 0, 5}},
    };
    d.guias = {
        {QStringLiteral("12345678901234"), QStringLiteral("01"), QStringLiteral("1658"), QStringLiteral("N"), 123.45},
        {QStringLiteral("555"), QStringLiteral("2"), QStringLiteral("5112"), QStringLiteral("S"), 0}};
    return d;
}

void GravaNoBanco(const DeclaracaoTroca &d, int gerado = 0)
{
    InsereDeclar(d.cabecalho, gerado);
    for (const LinhaDeclaracao &l : d.linhas)
        InsereLinha(d.cabecalho.inscricao, d.cabecalho.referencia, l.codigo, l.valores);
    for (const GuiaDeclaracao &g : d.guias)
        InsereGuia(d.cabecalho.referencia, g);
}

ConsultasDeclaracao ConsultasFixas()
{
    ConsultasDeclaracao c;
    c.contribuinteCadastrado = [](const QString &i) { return i == Ins; };
    c.declaracaoCadastrada = [](const QString &, const QString &) { return false; };
    c.cfopAntigoExiste = [](const QString &c) { return c != QLatin1String("000"); };
    c.operacaoExiste = [](const QString &c) { return c != QLatin1String("0000"); };
    return c;
}

// A declaration of 01/2003 with the receita and no line.
DeclaracaoTroca DeclaracaoDe2003(const QString &receita)
{
    DeclaracaoTroca d;
    d.cabecalho.inscricao = Ins;
    d.cabecalho.referencia = QStringLiteral("200301");
    d.cabecalho.coReceita = receita;
    d.cabecalho.inRetificadora = QStringLiteral("N");
    return d;
}

} // namespace

Q_DECLARE_METATYPE(DeclaracaoTroca)

class TestArquivoDeclaracao : public QObject {
    Q_OBJECT

private slots:
    void bytesDoArquivo_data();
    void bytesDoArquivo();
    void valoresNoCampo_data();
    void valoresNoCampo();
    void receitaDoCabecalho_data();
    void receitaDoCabecalho();
    void valorQueNaoCabe_data();
    void valorQueNaoCabe();
    void guiasQueSeEscrevemIgual();
    void idaEVolta_data();
    void idaEVolta();
    void recusas_data();
    void recusas();
    void falhaNoMeioNaoDeixaNada();
    void cfopAntigoAntesDe2003();
    void parAgrupadoSemLinhaNaImportacaoDeTodos();
    void gruposConferemComATabela();
    void converteCfopSemLinhaNaTabela();
    void formasLegadas();
    void exportaDeclaracao();
    void botoesDaLista();
};

void TestArquivoDeclaracao::bytesDoArquivo_data()
{
    QTest::addColumn<bool>("todosDados");
    QTest::addColumn<QString>("golden");
    QTest::newRow("uma declaração") << false << QStringLiteral("D10000000000019_12_2002.unica.txt");
    QTest::newRow("todos os dados") << true << QStringLiteral("D10000000000019_12_2002.todos.txt");
}

void TestArquivoDeclaracao::bytesDoArquivo()
{
    QFETCH(bool, todosDados);
    QFETCH(QString, golden);
    PastaComBanco pasta;
    GravaNoBanco(Fixture());
    QTemporaryDir destino;
    QString caminho;
    {
        EscopoBanco b;
        caminho = GravaArquivoDeclaracao(b, Ins, QStringLiteral("200212"), destino.path(), {todosDados});
    }
    QCOMPARE(QFileInfo(caminho).fileName(), QStringLiteral("D10000000000019_12_2002.txt"));
    const QString esperado = DadoDeTeste(golden);
    QVERIFY2(QFile::exists(esperado), qPrintable(esperado));
    QCOMPARE(ConteudoDe(caminho), ConteudoDe(esperado));

    // Writing again replaces the file with the same bytes.
    EscopoBanco b;
    GravaArquivoDeclaracao(b, Ins, QStringLiteral("200212"), destino.path(), {todosDados});
    QCOMPARE(ConteudoDe(caminho), ConteudoDe(esperado));
    QCOMPARE(QDir(destino.path()).entryList(QDir::Files).size(), 1);

    // The export of all data reads all the declarations of the taxpayer together (here with
    // those of the next month): the same bytes.
    if (todosDados) {
        DeclaracaoTroca seguinte = DeclaracaoDe2003(QStringLiteral("1658"));
        seguinte.linhas = {{QStringLiteral("5102"), QStringLiteral("4"), {9, 0, 0, 0, 0}}};
        seguinte.guias = {
            {QStringLiteral("777"), QStringLiteral("01"), QStringLiteral("1658"), QStringLiteral("N"), 1}};
        GravaNoBanco(seguinte);
        const ResultadoExportacaoTodos r = ExportaTodosDados();
        QVERIFY(r.semFalhas());
        QCOMPARE(r.declaracoes, 2);
        QCOMPARE(ConteudoDe(pasta.caminho(QStringLiteral("Export/D10000000000019_12_2002.txt"))), ConteudoDe(esperado));
    }
}

void TestArquivoDeclaracao::valoresNoCampo_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("campo");
    QTest::newRow("2.5") << 2.5 << QStringLiteral("00000000000000250");
    QTest::newRow("1.239 cortado") << 1.239 << QStringLiteral("00000000000000123");
    QTest::newRow("4.35") << 4.35 << QStringLiteral("00000000000000435");
    QTest::newRow("0.29") << 0.29 << QStringLiteral("00000000000000029");
    QTest::newRow("1.15") << 1.15 << QStringLiteral("00000000000000115");
    QTest::newRow("-2.5") << -2.5 << QStringLiteral("0000000000000-250");
    QTest::newRow("-0.001, sinal e zeros") << -0.001 << QStringLiteral("0000000000000-000");
    QTest::newRow("ruído de uma soma") << 0.1 + 0.2 << QStringLiteral("00000000000000030");
    QTest::newRow("15 algarismos") << 9999999999999.99 << QStringLiteral("00999999999999999");
}

// Each amount form is read back to the value it was written from (cut to the centavo).
void TestArquivoDeclaracao::valoresNoCampo()
{
    QFETCH(double, valor);
    QFETCH(QString, campo);
    DeclaracaoTroca d = DeclaracaoDe2003(QStringLiteral("1658"));
    d.linhas = {{QStringLiteral("5102"), QStringLiteral("4"), {1, 0, 0, 0, valor}}};
    const QStringList linhas = LinhasArquivoDeclaracao(d, {});
    QCOMPARE(linhas.at(3).mid(75, 17), campo);
    QCOMPARE(double(CentavosDoCampo(campo)), std::trunc(valor * 100 + (valor < 0 ? -1e-7 : 1e-7)));
}

void TestArquivoDeclaracao::receitaDoCabecalho_data()
{
    QTest::addColumn<QString>("receita");
    QTest::addColumn<QString>("campo");
    QTest::newRow("quatro algarismos") << QStringLiteral("1658") << QStringLiteral("1658");
    QTest::newRow("dois algarismos") << QStringLiteral("58") << QStringLiteral("0058");
    QTest::newRow("com brancos") << QStringLiteral("  58") << QStringLiteral("0058");
    QTest::newRow("vazia") << QString() << QStringLiteral("    ");
}

// The header's receita always fills its four places, so the record keeps its 51 characters
// and the file reads back.
void TestArquivoDeclaracao::receitaDoCabecalho()
{
    QFETCH(QString, receita);
    QFETCH(QString, campo);
    const QStringList linhas = LinhasArquivoDeclaracao(DeclaracaoDe2003(receita), {});
    QCOMPARE(linhas.at(2).size(), 51);
    QCOMPARE(linhas.at(2).mid(3, 4), campo);
    const LeituraDeclaracao l =
        LeArquivoDeclaracao(Windows1252::codifica(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")),
                            OpcoesImportacaoDeclaracao::unica(), ConsultasFixas());
    QCOMPARE(int(l.situacao), int(SituacaoLeituraDeclaracao::Aceito));
}

void TestArquivoDeclaracao::valorQueNaoCabe_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("receita");
    QTest::addColumn<QString>("mensagem"); // empty: the shared padding's refusal
    QTest::newRow("valor") << 1e16 << QStringLiteral("1658") << QString();
    QTest::newRow("receita de cinco algarismos")
        << 1.0 << QStringLiteral("16580")
        << QStringLiteral("A declaração da inscrição 10000000000019, referência 01/2003, não pode ser exportada: o "
                          "campo Co_Receita guarda \"16580\", e o arquivo de exportação só comporta um número de até 4 "
                          "algarismos. Corrija o valor e exporte de novo.");
    QTest::newRow("receita com letra")
        << 1.0 << QStringLiteral("1O15")
        << QStringLiteral("A declaração da inscrição 10000000000019, referência 01/2003, não pode ser exportada: o "
                          "campo Co_Receita guarda \"1O15\", e o arquivo de exportação só comporta um número de até 4 "
                          "algarismos. Corrija o valor e exporte de novo.");
}

void TestArquivoDeclaracao::valorQueNaoCabe()
{
    QFETCH(double, valor);
    QFETCH(QString, receita);
    QFETCH(QString, mensagem);
    DeclaracaoTroca d = DeclaracaoDe2003(receita);
    d.linhas = {{QStringLiteral("5102"), QStringLiteral("4"), {valor, 0, 0, 0, 0}}};
    try {
        LinhasArquivoDeclaracao(d, {});
        QFAIL("a value wider than its field was written");
    } catch (const Erro &e) {
        QCOMPARE(e.numero(), NumeroErro::ArgumentoInvalido);
        if (!mensagem.isEmpty())
            QCOMPARE(e.descricao(), mensagem);
    }
}

// Two guides whose numbers and parcels are written alike would come back as one: refused.
void TestArquivoDeclaracao::guiasQueSeEscrevemIgual()
{
    DeclaracaoTroca d = DeclaracaoDe2003(QStringLiteral("1658"));
    d.guias = {{QStringLiteral("777"), QStringLiteral("1"), QStringLiteral("1658"), QStringLiteral("N"), 1},
               {QStringLiteral("777"), QStringLiteral("2"), QStringLiteral("1658"), QStringLiteral("N"), 2}};
    QCOMPARE(LinhasArquivoDeclaracao(d, {}).size(), 6);
    d.guias.push_back({QStringLiteral("00000000000777"), QStringLiteral("01"), QStringLiteral("1658"),
                       QStringLiteral("N"), 3});
    try {
        LinhasArquivoDeclaracao(d, {});
        QFAIL("two guides written alike");
    } catch (const Erro &e) {
        QVERIFY2(e.descricao().contains(QLatin1String("Nu_Parcela da guia 00000000000777 guarda \"01\"")),
                 qPrintable(e.descricao()));
    }
}

void TestArquivoDeclaracao::idaEVolta_data()
{
    QTest::addColumn<DeclaracaoTroca>("declaracao");
    DeclaracaoTroca negativos;
    negativos.cabecalho = {Ins,       QStringLiteral("200301"), QString(), QString(),
                           QString(), QStringLiteral("1658"),   QString(), QString(),
                           QString(), QStringLiteral("N")};
    negativos.linhas = {{QStringLiteral("5102"), QStringLiteral("4"), {1234.56, -2.5, 0, 1000000.01, 0.01}},
                        {QStringLiteral("1102"), QStringLiteral("1"), {10, 10, 0, 0, 0}},
                        {QStringLiteral("T001"), QStringLiteral("7"), {5, -1, 0, 1658, 0}},
                        {QStringLiteral("T031"), QStringLiteral("9"), {0, 1, 2, 3, 0}}};
    for (int i = 1; i <= 50; ++i)
        negativos.guias.push_back({QStringLiteral("%1").arg(i, 14, 10, QLatin1Char('0')), QStringLiteral("01"),
                                   QStringLiteral("1658"), QStringLiteral("N"), i * 10.25});
    QTest::newRow("valores negativos e 50 guias") << negativos;

    DeclaracaoTroca inventario;
    inventario.cabecalho = {Ins,
                            QStringLiteral("200402"),
                            QStringLiteral("20040229"),
                            QStringLiteral("12345"),
                            QStringLiteral("99999999999999999"),
                            QString(),
                            QStringLiteral("20030101"),
                            QStringLiteral("0"),
                            QStringLiteral("1"),
                            QStringLiteral("N")};
    for (const char *c :
         {"T021", "T022", "T023", "T024", "T025", "T026", "T027", "T028", "T007", "T012", "T029", "T030", "T032"})
        inventario.linhas.push_back({QLatin1String(c), QStringLiteral("9"), {1.01, 2.02, 3.03, 4.04, 5.05}});
    QTest::newRow("quadro D e inventário") << inventario;

    DeclaracaoTroca retificadora;
    retificadora.cabecalho = {Ins,       QStringLiteral("200512"), QString(), QString(),
                              QString(), QStringLiteral("5112"),   QString(), QString(),
                              QString(), QStringLiteral("S")};
    for (const char *c : {"T002", "T003", "T004", "T005", "T015", "T016", "T017", "T018", "T019", "T034", "T035"})
        retificadora.linhas.push_back({QLatin1String(c), QStringLiteral("7"), {7.77, 0, 0.01, 1234, 0}});
    retificadora.linhas.push_back({QStringLiteral("T006"), QStringLiteral("7"), {0, 0, 3, 0, 0}});
    retificadora.guias = {
        {QStringLiteral("00000000000007"), QStringLiteral("03"), QStringLiteral("5112"), QStringLiteral("S"), 0.5}};
    QTest::newRow("retificadora") << retificadora;
}

// Exported from one data file and imported into an empty one, a declaration comes back
// with the same rows (the lines that hold no value are the empty lines of every declaration).
void TestArquivoDeclaracao::idaEVolta()
{
    QFETCH(DeclaracaoTroca, declaracao);
    const QString ref = declaracao.cabecalho.referencia;
    QTemporaryDir troca;
    Retrato original;
    {
        PastaComBanco origem;
        GravaNoBanco(declaracao, 1);
        original = RetratoDe(Ins, ref);
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo exportado com sucesso : \n\n") + troca.path() + QLatin1Char('/') +
                          NomeArquivoDeclaracao(Ins, ref),
                      QStringLiteral("Aviso"));
        ExportaDeclaracao(Ins, ref, troca.path() + QLatin1Char('/'), true);
    }
    PastaComBanco destino;
    InsereContribuinte(Ins);
    const ImportacaoDeclaracao r =
        ImportaArquivoDeclaracao(troca.filePath(NomeArquivoDeclaracao(Ins, ref)), OpcoesImportacaoDeclaracao::unica());
    QCOMPARE(int(r.leitura.situacao), int(SituacaoLeituraDeclaracao::Aceito));
    QCOMPARE(r.importadas.size(), size_t(1));
    const Retrato importado = RetratoDe(Ins, ref);
    QCOMPARE(importado.declar, original.declar);
    QCOMPARE(importado.linhas, original.linhas);
    QCOMPARE(importado.guias, original.guias);
    // Every line code has its line, and the imported declaration is not marked generated.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM DeclCamp WHERE Da_Declaracao = ?"), {ref}),
             Conta(QStringLiteral("SELECT count(*) FROM Operacao")));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar WHERE In_Gerado = 0 AND In_Reservado = 'N'")), 1);
}

void TestArquivoDeclaracao::recusas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("situacao");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("jaCadastrada");

    const QString ref = QStringLiteral("200301");
    const QString inicio = MarcaInicialDeclaracao, fim = MarcaFinalDeclaracao;
    const QString r01 = Registro01(ref), c5102 = Cfop(QStringLiteral("5102"));
    const int recusado = int(SituacaoLeituraDeclaracao::Recusado);
    const auto linha = [](int n, const QString &tipo) {
        return QStringLiteral("A linha %1 do arquivo deve conter um registro do tipo %2.").arg(n).arg(tipo);
    };

    QTest::newRow("vazio") << QByteArray() << int(SituacaoLeituraDeclaracao::Vazio)
                           << QStringLiteral("Arquivo vazio. Não possui dados de Declaração.\nImportação cancelada.")
                           << false;
    QTest::newRow("outra marca") << Arquivo({QStringLiteral("DECL_INI02"), r01, Registro02, fim})
                                 << int(SituacaoLeituraDeclaracao::NaoEhArquivo)
                                 << QStringLiteral("Este arquivo não é de Importação e Exportação de Declaração.")
                                 << false;
    QTest::newRow("sem marca final") << Arquivo({inicio, r01, Registro02, c5102})
                                     << int(SituacaoLeituraDeclaracao::SemMarcaFinal)
                                     << QStringLiteral("Este arquivo não foi devidamente gerado.\nMarca no final do "
                                                       "arquivo não encontrado.\nImportação cancelada !")
                                     << false;
    QTest::newRow("1 tamanho") << Arquivo({inicio, r01, Registro02,
                                           QStringLiteral("{12") + Z + Z + Z + QStringLiteral("0}"), fim})
                               << recusado << TextoRecusa(QStringLiteral("Tamanho de registro inválido.")) << false;
    QTest::newRow("2 operação") << Arquivo({inicio, r01, Registro02, Cfop(QStringLiteral("0000")), fim}) << recusado
                                << TextoRecusa(QStringLiteral("Operacao nao cadastrada.")) << false;
    QTest::newRow("3 sem registro 01") << Arquivo({inicio, Registro02, r01, fim}) << recusado
                                       << TextoRecusa(linha(2, QStringLiteral("01")), QString(), QStringLiteral("/"))
                                       << false;
    QTest::newRow("3 só as marcas") << Arquivo({inicio, fim}) << recusado
                                    << TextoRecusa(linha(2, QStringLiteral("01")), QString(), QStringLiteral("/"))
                                    << false;
    QTest::newRow("4 sem registro 02") << Arquivo({inicio, r01, c5102, Registro02, fim}) << recusado
                                       << TextoRecusa(linha(3, QStringLiteral("02"))) << false;
    QTest::newRow("4 registro 01 no fim")
        << Arquivo({inicio, r01, Registro02, Registro01(QStringLiteral("200302")), fim}) << recusado
        << TextoRecusa(linha(5, QStringLiteral("02")), Ins, QStringLiteral("02/2003")) << false;
    QTest::newRow("5 chaves") << Arquivo({inicio, r01, Registro02, c5102.mid(1), fim}) << recusado
                              << TextoRecusa(QStringLiteral("Cada linha deve comecar com o sinal de abre chaves \"{\"\n"
                                                            "e terminhar com o sinal de fecha chaves \"}\" ."))
                              << false;
    const QString formato = QStringLiteral("Registro com formato de dados invalido.");
    QTest::newRow("6 letra num valor") << Arquivo({inicio, r01, Registro02,
                                                   Cfop(QStringLiteral("5102"), QStringLiteral("0000000000000001A")),
                                                   fim})
                                       << recusado << TextoRecusa(formato) << false;
    QTest::newRow("6 negativo fora de lugar")
        << Arquivo({inicio, r01, Registro02, Cfop(QStringLiteral("5102"), QStringLiteral("000000000000001-5")), fim})
        << recusado << TextoRecusa(formato) << false;
    QTest::newRow("6 vírgula") << Arquivo({inicio, r01, Registro02,
                                           QStringLiteral("{0301,2") + Z.left(15) + Z + Z + Z + Z + QStringLiteral("}"),
                                           fim})
                               << recusado << TextoRecusa(formato) << false;
    QTest::newRow("6 retificadora") << Arquivo(
                                           {inicio, r01, QString(Registro02).replace(49, 1, QStringLiteral("X")), fim})
                                    << recusado << TextoRecusa(formato) << false;
    QTest::newRow("6 mês 13") << Arquivo({inicio, Registro01(QStringLiteral("200313")), Registro02, fim}) << recusado
                              << TextoRecusa(formato, Ins, QStringLiteral("13/2003")) << false;
    const QString outra = QStringLiteral("99999999999999");
    QTest::newRow("7 contribuinte") << Arquivo({inicio, Registro01(ref, outra), Registro02, fim}) << recusado
                                    << TextoRecusa(
                                           QStringLiteral("Contribuinte com inscrição ") + outra +
                                               QStringLiteral(" não encontrado.\nFavor cadastrar ou importar a FAC "
                                                              "deste contribuinte antes de\nproceder com a "
                                                              "importação da declaração."),
                                           outra)
                                    << false;
    QTest::newRow("8 já cadastrada") << Arquivo({inicio, r01, Registro02, fim}) << recusado
                                     << TextoRecusa(
                                            QStringLiteral("Já consta declaração para esta referência.\nSe mesmo "
                                                           "assim deseja importar a declaração, primeiramente\n"
                                                           "exclua a declaração previamente cadastrada."))
                                     << true;
    QTest::newRow("9 CFOP antigo em 2003")
        << Arquivo({inicio, r01, Registro02, QStringLiteral("{03512") + Z + Z + Z + Z + Z + QStringLiteral("}"), fim})
        << recusado << TextoRecusa(QStringLiteral("Formato de CFOP não permitido para esta data")) << false;
    QTest::newRow("10 formas misturadas")
        << Arquivo({inicio, Registro01(QStringLiteral("200212")), Registro02,
                    QStringLiteral("{03512") + Z + Z + Z + Z + Z + QStringLiteral("}"), c5102, fim})
        << recusado
        << TextoRecusa(QStringLiteral("Declaração com CFOP no formato antigo E atual.\n"), Ins,
                       QStringLiteral("12/2002"))
        << false;
    QTest::newRow("11 declaração repetida")
        << Arquivo({inicio, r01, Registro02, c5102, r01, Registro02, fim}) << recusado
        << TextoRecusa(QStringLiteral("A linha 5 do arquivo repete uma declaração já "
                                      "contida nele."))
        << false;
    QTest::newRow("12 registro 02 repetido")
        << Arquivo({inicio, r01, Registro02, c5102, Registro02, fim}) << recusado
        << TextoRecusa(QStringLiteral("A linha 5 do arquivo contém um registro do "
                                      "tipo 02 que não segue um registro do tipo 01."))
        << false;
}

// Each refusal names its reason and writes nothing; the import through the file gives the
// same refusal as the reader alone.
void TestArquivoDeclaracao::recusas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, situacao);
    QFETCH(QString, mensagem);
    QFETCH(bool, jaCadastrada);
    PastaComBanco pasta;
    InsereContribuinte(Ins);
    if (jaCadastrada)
        InsereDeclar({Ins, QStringLiteral("200301"), {}, {}, {}, {}, {}, {}, {}, QStringLiteral("N")});
    const QByteArray antes = ConteudoDe(pasta.banco());

    const QString arquivo = pasta.caminho(QStringLiteral("D.txt"));
    EscreveArquivo(arquivo, bytes);
    const ImportacaoDeclaracao r = ImportaArquivoDeclaracao(arquivo, OpcoesImportacaoDeclaracao::unica());
    QCOMPARE(int(r.leitura.situacao), situacao);
    const MensagemRecusa m = MensagemLeituraDeclaracao(r.leitura, OpcoesImportacaoDeclaracao::unica());
    QCOMPARE(Visivel(m.texto), Visivel(mensagem));
    QCOMPARE(m.titulo, QStringLiteral("Atenção"));
    QVERIFY(r.importadas.empty());
    QCOMPARE(ConteudoDe(pasta.banco()), antes);
}

// A failure while the rows are stored leaves the data file exactly as it was.
void TestArquivoDeclaracao::falhaNoMeioNaoDeixaNada()
{
    PastaComBanco pasta;
    InsereContribuinte(Ins);
    Executa(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON Garantido WHEN NEW.Nu_Parcela = '02' "
                           "BEGIN SELECT RAISE(ABORT, 'falha simulada'); END"));
    const QByteArray antes = Paginas(pasta.banco());
    const QString arquivo = pasta.caminho(QStringLiteral("D.txt"));
    EscreveArquivo(arquivo,
                   Arquivo({MarcaInicialDeclaracao, Registro01(QStringLiteral("200301")), Registro02,
                            Cfop(QStringLiteral("5102"), QStringLiteral("00000000000000100")), Guia,
                            Registro01(QStringLiteral("200302")), Registro02,
                            QStringLiteral("{9012345678901234021658N00000000000012345}"), MarcaFinalDeclaracao}));
    try {
        ImportaArquivoDeclaracao(arquivo, OpcoesImportacaoDeclaracao::unica());
        QFAIL("the failure was not reported");
    } catch (const Erro &e) {
        QVERIFY2(e.descricao().contains(QStringLiteral("falha simulada")), qPrintable(e.descricao()));
    }
    QCOMPARE(Paginas(pasta.banco()), antes);
}

// A declaration of 2002 with old codes: each old code on the line of its new code, the
// merged pairs summed into theirs, nothing left under an old code.
void TestArquivoDeclaracao::cfopAntigoAntesDe2003()
{
    PastaComBanco pasta;
    InsereContribuinte(Ins);
    InsereLinha(QStringLiteral("99999999999999"), QStringLiteral("200212"), QStringLiteral("2403"), {9, 9, 9, 9, 9});
    const auto antigo = [](const QString &c, const QString &v1, const QString &v5 = Z) {
        return QStringLiteral("{03") + c + v1 + Z + Z + Z + v5 + QStringLiteral("}");
    };
    const QString arquivo = pasta.caminho(QStringLiteral("D.txt"));
    EscreveArquivo(arquivo, Arquivo({MarcaInicialDeclaracao, Registro01(QStringLiteral("200212")), Registro02,
                                     antigo(QStringLiteral("512"), QStringLiteral("00000000000010000")),
                                     antigo(QStringLiteral("215"), QStringLiteral("00000000000000100")),
                                     antigo(QStringLiteral("272"), QStringLiteral("00000000000000050"),
                                            QStringLiteral("0000000000000-100")),
                                     antigo(QStringLiteral("585"), Z), MarcaFinalDeclaracao}));
    const ImportacaoDeclaracao r = ImportaArquivoDeclaracao(arquivo, OpcoesImportacaoDeclaracao::unica());
    QCOMPARE(int(r.leitura.situacao), int(SituacaoLeituraDeclaracao::Aceito));
    const auto linhas = LinhasDe(Ins, QStringLiteral("200212"));
    QCOMPARE(linhas.at(QStringLiteral("5102")), (ValoresLinha{100, 0, 0, 0, 0}));
    QCOMPARE(linhas.at(QStringLiteral("2403")), (ValoresLinha{1.5, 0, 0, 0, -1}));
    QCOMPARE(linhas.at(QStringLiteral("5501")), ValoresLinha{});
    for (const char *velho : {"512", "215", "272", "585"})
        QCOMPARE(linhas.at(QLatin1String(velho)), ValoresLinha{}); // only the empty line every code gets
}

// The import of all data creates no CFOP lines: the first record of a pair adds the line.
void TestArquivoDeclaracao::parAgrupadoSemLinhaNaImportacaoDeTodos()
{
    PastaComBanco pasta;
    InsereContribuinte(Ins);
    const QString arquivo = pasta.caminho(QStringLiteral("D.txt"));
    EscreveArquivo(
        arquivo,
        Arquivo({MarcaInicialDeclaracao, Registro01(QStringLiteral("200301")), Registro02,
                 QStringLiteral("{03685") + QStringLiteral("00000000000000100") + Z + Z + Z + Z + QStringLiteral("}"),
                 QStringLiteral("{03686") + QStringLiteral("00000000000000050") + Z + Z + Z + Z + QStringLiteral("}"),
                 Cfop(QStringLiteral("5102"), QStringLiteral("00000000000000300")),
                 QStringLiteral("{27") + QStringLiteral("00000000000000700") + Z + Z + Z + Z + QStringLiteral("}"),
                 MarcaFinalDeclaracao}));
    const ImportacaoDeclaracao r = ImportaArquivoDeclaracao(arquivo, OpcoesImportacaoDeclaracao::todosDados());
    QCOMPARE(int(r.leitura.situacao), int(SituacaoLeituraDeclaracao::Aceito));
    const auto linhas = LinhasDe(Ins, QStringLiteral("200301"));
    QCOMPARE(linhas.at(QStringLiteral("6501")), (ValoresLinha{1.5, 0, 0, 0, 0}));
    QCOMPARE(linhas.at(QStringLiteral("5102")), (ValoresLinha{3, 0, 0, 0, 0}));
    QCOMPARE(linhas.at(QStringLiteral("T013")), (ValoresLinha{7, 0, 0, 0, 0}));
    QCOMPARE(linhas.count(QStringLiteral("1102")), size_t(0));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM DeclCamp WHERE Co_Operacao < '8999'")), 2);
}

// The fourteen merged old codes go where the shipped conversion table and its groups put them.
void TestArquivoDeclaracao::gruposConferemComATabela()
{
    PastaComBanco pasta;
    EscopoBanco b;
    for (const char *velho :
         {"215", "272", "236", "279", "636", "679", "185", "186", "285", "286", "585", "586", "685", "686"}) {
        const QString antigo = QLatin1String(velho);
        QCOMPARE(ConverteCfop(b, antigo), CfopNovoAgrupado(antigo));
        const QString grupo =
            b.consulta(QStringLiteral("SELECT Cfop_Grupo FROM Conversao_CFOP WHERE cfop_antigo = ?"), {antigo})
                .texto(0);
        QVERIFY(CodigosDoGrupoCfop(grupo).contains(antigo));
    }
    QCOMPARE(CfopNovoAgrupado(QStringLiteral("512")), QString());
}

void TestArquivoDeclaracao::converteCfopSemLinhaNaTabela()
{
    PastaComBanco pasta;
    EscopoBanco b;
    QCOMPARE(ConverteCfop(b, QStringLiteral("512")), QStringLiteral("5102"));
    QCOMPARE(ErroLancado([&] { ConverteCfop(b, QStringLiteral("000")); }), NumeroErro::SemRegistroAtual);
}

// Forms no writer of this program produces, which older files hold.
void TestArquivoDeclaracao::formasLegadas()
{
    const QString r01 = QStringLiteral("{01") + Ins + QStringLiteral("200301________") + B17 + Z + QStringLiteral("}");
    const QString r02 = QStringLiteral("{02    ________") + Z + Z + QStringLiteral("s}");
    const LeituraDeclaracao l = LeArquivoDeclaracao(
        Arquivo({MarcaInicialDeclaracao, r01, r02,
                 QStringLiteral("{04") + QStringLiteral("00000000000000100") + QStringLiteral("00000000000000200") +
                     QStringLiteral("00000000000000300") + QStringLiteral("}"),
                 QStringLiteral("{05") + QStringLiteral("00000000000000100") + QStringLiteral("00000000000000200") +
                     QStringLiteral("}"),
                 QStringLiteral("{06") + QStringLiteral("00000000000000100") + QStringLiteral("00000000000000200") +
                     QStringLiteral("}"),
                 QStringLiteral("{35") + QStringLiteral("00000000000000100") + Z + QStringLiteral("0000000000000-100") +
                     QStringLiteral("1234}"),
                 QStringLiteral("{29garbage}"), QStringLiteral("{99}"), MarcaFinalDeclaracao,
                 QStringLiteral("depois")}),
        OpcoesImportacaoDeclaracao::unica(), ConsultasFixas());
    QCOMPARE(int(l.situacao), int(SituacaoLeituraDeclaracao::Aceito));
    QCOMPARE(l.declaracoes.size(), size_t(1));
    const DeclaracaoLida &d = l.declaracoes.front();
    QCOMPARE(d.cabecalho.dtInventarioFinal, QStringLiteral("________"));
    QCOMPARE(d.cabecalho.vlTributadoFinal, QString());
    QCOMPARE(d.cabecalho.vlNTributadoFinal, QStringLiteral("0"));
    QCOMPARE(d.cabecalho.inRetificadora, QStringLiteral("s"));
    QCOMPARE(d.linhas.size(), size_t(5));
    using Linha = std::tuple<QString, ValoresLinhaDeclaracao, std::array<bool, 5>>;
    const auto linha = [&d](int i) {
        return Linha{d.linhas[size_t(i)].codigo, d.linhas[size_t(i)].valores, d.linhas[size_t(i)].define};
    };
    QCOMPARE(linha(0), (Linha{QStringLiteral("T029"), {0, 1, 2, 3, 0}, {false, true, true, true, false}}));
    QCOMPARE(linha(1), (Linha{QStringLiteral("T030"), {0, 1, 2, 0, 0}, {false, true, true, false, false}}));
    QCOMPARE(linha(2), (Linha{QStringLiteral("T031"), {1, 2, 0, 0, 0}, {true, true, true, true, false}}));
    QCOMPARE(linha(3), (Linha{QStringLiteral("T034"), {1, 0, -1, 1234, 0}, {true, true, true, true, false}}));
    QCOMPARE(linha(4), (Linha{QStringLiteral("T032"), {0, 0, 0, 0, 0}, {true, true, true, true, true}}));
}

void TestArquivoDeclaracao::exportaDeclaracao()
{
    PastaComBanco pasta;
    GravaNoBanco(Fixture());
    QTemporaryDir destino;
    const QString escolhida = destino.path() + QLatin1Char('/');
    int perguntas = 0;
    QString resposta;
    const auto anterior = InstalaRespondedorSelecionaPasta([&](int modo, const QString &) {
        ++perguntas;
        [&] { QCOMPARE(modo, ModoPasta::Pasta); }();
        return resposta;
    });

    // Cancelled: no file, no box.
    {
        RoteiroMsgBox caixas;
        ExportaDeclaracao(Ins, QStringLiteral("200212"), QString(), true);
    }
    QCOMPARE(perguntas, 1);
    QVERIFY(QDir(destino.path()).isEmpty());

    // Without the box, and with it.
    resposta = escolhida;
    {
        RoteiroMsgBox caixas;
        ExportaDeclaracao(Ins, QStringLiteral("200212"), QString(), false);
        caixas.espera(QStringLiteral("Arquivo exportado com sucesso : \n\n") + escolhida +
                          QStringLiteral("D10000000000019_12_2002.txt"),
                      QStringLiteral("Aviso"));
        ExportaDeclaracao(Ins, QStringLiteral("200212"), QString(), true);
    }
    QCOMPARE(perguntas, 3);

    // A declaration that is gone: the error, and no file.
    {
        RoteiroMsgBox caixas;
        caixas.espera(
            QStringLiteral("Erro       :  3021\rPrograma   : Pelmora.Banco\rDescrição  : Nenhum registro atual.\r"
                           "HelpFile   : \rHelpContext: 0"),
            QStringLiteral("Erro!"));
        ExportaDeclaracao(Ins, QStringLiteral("200301"), escolhida, true);
    }
    QCOMPARE(QDir(destino.path()).entryList(QDir::Files), QStringList{QStringLiteral("D10000000000019_12_2002.txt")});
    InstalaRespondedorSelecionaPasta(anterior);
}

// Exportar and Importar of the declaration list, as the program installs them: a month goes
// out to its file and comes back; every declaration of the file is totalled; a refusal is shown.
void TestArquivoDeclaracao::botoesDaLista()
{
    PastaComBanco pasta;
    InstalaTroca();
    InsereContribuinte(Ins);
    DeclaracaoTroca d = Fixture();
    d.linhas = {{QStringLiteral("1102"), QStringLiteral("1"), {1000, 1000, 170, 0, 0}}};
    GravaNoBanco(d);
    QTemporaryDir troca;
    const QString pastaTroca = troca.path() + QLatin1Char('/');
    const QString arquivo = troca.filePath(NomeArquivoDeclaracao(Ins, QStringLiteral("200212")));
    QString resposta = pastaTroca;
    QList<int> modos;
    const auto anterior = InstalaRespondedorSelecionaPasta([&](int modo, const QString &) {
        modos << modo;
        return resposta;
    });

    auto &picker = RegistroJanelas::Janela<frmDecCont>();
    const_cast<CaixaLista &>(picker.lstContrib()).setListIndex(0);
    auto &lista = RegistroJanelas::Janela<frmEscDec>();
    const_cast<CaixaLista &>(lista.lstDecl()).setListIndex(0);
    lista.lstDecl_Click();
    auto *exportar = lista.findChild<QPushButton *>(QStringLiteral("cmdExportar"));
    auto *importar = lista.findChild<QPushButton *>(QStringLiteral("cmdImportar"));
    QVERIFY(exportar->isEnabled() && importar->isEnabled());
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo exportado com sucesso : \n\n") + arquivo, QStringLiteral("Aviso"));
        exportar->click();
        QVERIFY(caixas.completo());
    }
    QVERIFY(QFile::exists(arquivo));

    // Back into a data file without the month; a second declaration in the same file.
    Executa(QStringLiteral("DELETE FROM DeclCamp"));
    Executa(QStringLiteral("DELETE FROM Declar"));
    QByteArray bytes = ConteudoDe(arquivo);
    QByteArray segunda =
        bytes.mid(bytes.indexOf("{01"), bytes.indexOf(MarcaFinalDeclaracao.toLatin1()) - bytes.indexOf("{01"));
    segunda.replace("200212", "200211");
    bytes.insert(bytes.indexOf(MarcaFinalDeclaracao.toLatin1()), segunda);
    EscreveArquivo(arquivo, bytes);
    resposta = arquivo;
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo importado com sucesso."), QStringLiteral("Aviso"));
        importar->click();
        QVERIFY(caixas.completo());
    }
    QCOMPARE(modos, (QList<int>{ModoPasta::Pasta, ModoPasta::Arquivo}));
    QCOMPARE(lista.lstDecl().ListCount(), 2);
    // The file carries no total: the totalling made them, for both months.
    for (const char *ref : {"200211", "200212"})
        QCOMPARE(LinhasDe(Ins, QLatin1String(ref))[QStringLiteral("T021")][2], 170.0);

    // The same file again: refused, nothing changes.
    const QByteArray antes = Paginas(pasta.banco());
    {
        RoteiroMsgBox caixas;
        caixas.espera(
            TextoRecusa(QStringLiteral("Já consta declaração para esta referência.\nSe mesmo assim deseja "
                                       "importar a declaração, primeiramente\nexclua a declaração previamente "
                                       "cadastrada."),
                        Ins, QStringLiteral("12/2002")),
            QStringLiteral("Atenção"));
        importar->click();
        QVERIFY(caixas.completo());
    }
    QCOMPARE(Paginas(pasta.banco()), antes);

    for (QWidget *w : RegistroJanelas::Todas())
        RegistroJanelas::Descarrega(w);
    frmEscDec::acoes() = {};
    InstalaRespondedorSelecionaPasta(anterior);
}

QTEST_MAIN(TestArquivoDeclaracao)
#include "tst_trocadeclaracao.moc"
