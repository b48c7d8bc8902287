// The declaration submission file: two fixture declarations against files written by hand
// from the record layout, the refusals of values that do not fit, and "Gerar" on the list
// window through its questions, refusals and failing destinations.

#include "DadosDeTeste.h"
#include "JanelasDeTeste.h"
#include "EntregaDeclaracao.h"
#include "ArquivoTexto.h"
#include "Erro.h"
#include "FixtureBanco.h"
#include "GeraDeclaracao.h"
#include "PastaComAtalhos.h"
#include "Ponteiro.h"
#include "RegistroJanelas.h"
#include "RoteiroMsgBox.h"
#include "VerificacoesDeclaracao.h"
#include "frmDecCont.h"
#include "frmEscDec.h"

#include <QtTest>

#include <cerrno>

namespace {

// Inscriptions of the two fixture taxpayers. InscSimples also starts the expected file name:
// InscSimples + "200704.dec" in arquivoSimples, and InscSimples + referencia in
// recusasAntesDeGravar.
const QString InscSimples = QStringLiteral("12345678901234");
const QString InscRetif = QStringLiteral("98765432109876");
// Activity code shared by the taxpayer row and the RRecAE rows, which link the receitas 1015, 1066
// and 6307 to that activity; the row "receita não permitida" deletes the 1066 link.
const QString Atividade = QStringLiteral("4711301");

// The field rules of the fixtures: code, line, value column, write zero, never write, receita.
void DefineCampos()
{
    // Emptying Campo before the inserts leaves the table with exactly the ten rules below,
    // whatever it held before.
    Executa(QStringLiteral("DELETE FROM Campo"));
    const struct {
        const char *codigo, *linha;
        int posicao;
        const char *zero, *nunca, *receita;
    } campos[] = {
        {"8893", "T029", 1, "N", "N", "N"}, {"8907", "T029", 2, "N", "S", "N"}, {"9024", "T031", 4, "N", "N", "S"},
        {"9032", "T001", 1, "N", "N", "N"}, {"9040", "T001", 2, "N", "N", "N"}, {"9059", "T001", 3, "N", "N", "S"},
        {"9083", "T002", 3, "N", "N", "S"}, {"9500", "T010", 1, "N", "N", "N"}, {"9996", "T035", 1, "N", "N", "S"},
        {"9998", "T035", 3, "N", "N", "N"},
    };
    // Each rule becomes one Campo row. The text columns are converted from Latin-1 and the value
    // column stays an int, in the same order as the struct.
    for (const auto &c : campos)
        Executa(QStringLiteral("INSERT INTO Campo (Co_Campo, Co_Operacao, Nu_Posicao, In_Grava_Zero, In_Nao_Grava, "
                               "in_receita) VALUES (?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(c.codigo), QString::fromLatin1(c.linha), c.posicao, QString::fromLatin1(c.zero),
                 QString::fromLatin1(c.nunca), QString::fromLatin1(c.receita)});
    // INSERT OR IGNORE lets these rows already exist without failing the insert. Campo does not
    // need this because it is emptied above.
    for (const char *r : {"1015", "1066", "6307"})
        Executa(QStringLiteral("INSERT OR IGNORE INTO RRecAE VALUES (?, ?)"), {Atividade, QString::fromLatin1(r)});
    // Region '99' matches the Co_regiao_fiscal that InsereContribuinte writes; the row "sem região
    // fiscal" moves the taxpayer to '98', which has no REGFISC row.
    Executa(QStringLiteral("INSERT OR IGNORE INTO REGFISC VALUES ('99', 'Região de teste')"));
}

// Writes one CONTRIB row with a fixed sequence '01', fixed address fields, enquadramento '2' and
// region '99'. Only the document, inscription, payment regime and accountant vary; the bound list
// follows the order of the placeholders.
void InsereContribuinte(const QString &inscricao, const QString &documento, const QString &regime,
                        const QString &contador)
{
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                           "No_contribuinte, Sg_tipo_logradouro, No_logradouro, Co_cep, No_municipio, sg_uf, "
                           "Co_regime_pagam, Co_regime_enquadram, Co_ativ_economica, Co_regiao_fiscal, "
                           "Nu_cpf_cgc_contador) VALUES (?, '01', ?, 'Loja', 'RU', 'Rua A', '70000000', 'Cidade', "
                           "'QX', ?, '2', ?, '99', ?)"),
            {documento, inscricao, regime, Atividade, contador});
}

// Writes one Declar row whose dt_inventario_inicial is always eight spaces. The final stock date,
// value and apuração receita come from the caller, and DeclaracaoRetificadora passes null strings
// for all three.
void InsereDeclaracao(const QString &inscricao, const QString &referencia, const QString &retificadora,
                      const QString &inventarioFinal, const QString &tributadoFinal, const QString &receita)
{
    Executa(
        QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao, In_Retificadora, dt_inventario_inicial, "
                       "dt_inventario_final, vl_tributado_final, Co_Receita) VALUES (?, ?, ?, '        ', ?, ?, ?)"),
        {inscricao, referencia, retificadora, inventarioFinal, tributadoFinal, receita});
}

// Writes one Garantido row. The guide number and parcel are text, so their width is checked when
// the file is built, and the principal is a double.
void InsereGuia(const QString &inscricao, const QString &referencia, const QString &guia, const QString &parcela,
                const QString &receita, double principal)
{
    Executa(QStringLiteral("INSERT INTO Garantido (Co_Inscricao, Da_Declaracao, Nu_Guia_Lancamento, Nu_Parcela, "
                           "Co_Receita, Va_Principal) VALUES (?, ?, ?, ?, ?, ?)"),
            {inscricao, referencia, guia, parcela, receita, principal});
}

// A plain declaration of 04/2007: CPF taxpayer with an accountant, final stock, apuração,
// a quadro D line with its receita and one guide.
void DeclaracaoSimples(const QString &referencia = QStringLiteral("200704"),
                       const QString &regime = QStringLiteral("001"))
{
    DefineCampos();
    // An 11-digit CPF for the taxpayer and a 14-digit CNPJ for the accountant. The row "documento
    // do contador" of valorQueNaoCabe widens the accountant to 15 digits so it no longer fits 14
    // positions.
    InsereContribuinte(InscSimples, QStringLiteral("12345678909"), regime, QStringLiteral("11222333000181"));
    // The apuração receita 1015 differs from the 1066 on the T002 line; the row "receitas iguais"
    // sets it to 1066 and the list then refuses to generate.
    InsereDeclaracao(InscSimples, referencia, QStringLiteral("N"), QStringLiteral("20070430"), QStringLiteral("123456"),
                     QStringLiteral("1015"));
    // Column 1 of T029 holds 1000, the value of field 8893 (position 1). The rows "valor negativo"
    // and "valor longo" overwrite this column.
    InsereLinha(InscSimples, referencia, QStringLiteral("T029"), {1000, 0, 0, 0, 0});
    InsereLinha(InscSimples, referencia, QStringLiteral("T031"), {0, 0, 0, 250, 0});
    // Column 3 holds 80, the value of field 9083, and column 4 holds its receita 1066; the
    // "receita" rows of valorQueNaoCabe put 10660 or 10.5 into column 4.
    InsereLinha(InscSimples, referencia, QStringLiteral("T002"), {0, 0, 80, 1066, 0});
    // The single guide. Error messages name it by number and parcel, "12345678901234/01".
    InsereGuia(InscSimples, referencia, QStringLiteral("12345678901234"), QStringLiteral("01"), QStringLiteral("1658"),
               500);
}

// A rectifying declaration of 01/2008: CNPJ taxpayer without accountant, no stock, quadro D
// lines, a zero field written by its rule, a never-written field, a line that is absent,
// amounts with binary noise and more than two decimals, and three guides.
void DeclaracaoRetificadora()
{
    DefineCampos();
    // Turns on the zero rule of 8893 after DefineCampos has written the rules, so the zero in
    // column 1 of this declaration's T029 is still written.
    Executa(QStringLiteral("UPDATE Campo SET In_Grava_Zero = 'S' WHERE Co_Campo = '8893'"));
    InsereContribuinte(InscRetif, QStringLiteral("11222333000181"), QStringLiteral("002"), QString());
    InsereDeclaracao(InscRetif, QStringLiteral("200801"), QStringLiteral("S"), QString(), QString(), QString());
    // Column 1 is 0 for 8893, which is written because of the rule above; column 2 is 5 for 8907,
    // whose rule says never to write it.
    InsereLinha(InscRetif, QStringLiteral("200801"), QStringLiteral("T029"), {0, 5, 0, 0, 0});
    InsereLinha(InscRetif, QStringLiteral("200801"), QStringLiteral("T031"), {0, 0, 0, 1234.56, 0});
    // 0.29 is the value whose cents come out of a double as 28.999…; valorCampo expects 29 from
    // it. There is no T002 or T010 line, so fields 9083 and 9500 have no line.
    InsereLinha(InscRetif, QStringLiteral("200801"), QStringLiteral("T001"), {0.29, 0, 300, 1015, 0});
    // 12.3456 sits in the column of field 9998 (position 3); valorCampo shows such a value cut to
    // 1234, not rounded.
    InsereLinha(InscRetif, QStringLiteral("200801"), QStringLiteral("T035"), {45.5, 0, 12.3456, 6307, 0});
    // A principal of 0.129 has more than two decimals, so the golden file fixes how the third
    // decimal is treated.
    InsereGuia(InscRetif, QStringLiteral("200801"), QStringLiteral("22222222222222"), QStringLiteral("10"),
               QStringLiteral("5112"), 0.129);
    // Two guides share number 111 and are inserted with parcel 2 before parcel 1. The comparison
    // with the golden file fixes the order the writer gives them.
    InsereGuia(InscRetif, QStringLiteral("200801"), QStringLiteral("111"), QStringLiteral("2"), QStringLiteral("1658"),
               100);
    InsereGuia(InscRetif, QStringLiteral("200801"), QStringLiteral("111"), QStringLiteral("1"), QStringLiteral("1658"),
               100);
}

// Builds the whole file text in memory from the taxpayer, the field rules and the declaration,
// with no file on disk. Values that do not fit make it throw Erro, which valorQueNaoCabe catches.
QString Texto(const QString &inscricao, const QString &referencia)
{
    EscopoBanco banco;
    return MontaArquivoDeclaracao(LeContribuinteDeclaracao(banco, inscricao), LeCamposArquivo(banco),
                                  LeDeclaracaoArquivo(banco, inscricao, referencia));
}

// When the golden file cannot be opened, it returns a text naming that file instead of empty
// bytes. The failing QCOMPARE then shows which file is missing.
QByteArray Golden(const char *nome)
{
    const QString caminho = DadoDeTeste(QStringLiteral("golden/") + QString::fromLatin1(nome));
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("missing golden file ") + nome;
    return f.readAll();
}

// Reads the In_Gerado mark through Conta; any non-zero result counts as generated.
bool Gerado(const QString &inscricao, const QString &referencia)
{
    return Conta(QStringLiteral("SELECT In_Gerado FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                 {inscricao, referencia}) != 0;
}

// Opens the list of the taxpayer's declarations and selects its first month.
frmEscDec &ListaComMes()
{
    // The taxpayer is selected in the picker before frmEscDec is fetched and its first month
    // selected. The list accessors return const references, hence the const_casts.
    auto &picker = RegistroJanelas::Janela<frmDecCont>();
    const_cast<CaixaLista &>(picker.lstContrib()).setListIndex(0);
    auto &lista = RegistroJanelas::Janela<frmEscDec>();
    const_cast<CaixaLista &>(lista.lstDecl()).setListIndex(0);
    return lista;
}

// Fixed to 04/2007, so it only matches runs on DeclaracaoSimples' default reference;
// recusasAntesDeGravar spells out its own success texts for other months.
const QString MsgSucesso = QStringLiteral("Declaração 04/2007 gerada com sucesso!\n");

} // namespace

// Every Gerar in these tests writes into m_destino, because initTestCase makes the destination
// responder answer with that folder.
class TstArquivoDeclaracao : public QObject {
    Q_OBJECT

    QTemporaryDir m_destino;
    // The folder handed to the destination responder ends in '/'; the folder typed in
    // destinoPorAtalho ends the same way.
    QString pastaDestino() const { return m_destino.path() + u'/'; }
    QString arquivoSimples() const { return m_destino.filePath(InscSimples + QStringLiteral("200704.dec")); }

private slots:
    // Fails the whole run at once if no temporary folder could be made. The outputs and the
    // destination answer are installed once for all tests.
    void initTestCase()
    {
        QVERIFY(m_destino.isValid());
        InstalaSaidasDeclaracao();
        InstalaRespondedorDestino([this] { return pastaDestino(); });
    }
    // Removing the 04/2007 file matters: if it were left behind, the next Gerar would first ask
    // whether to overwrite, and scripts that expect only the success message would fail.
    void cleanup()
    {
        DescarregaJanelas();
        QFile::remove(arquivoSimples());
    }

    void arquivosComoEscritosAMao_data();
    void arquivosComoEscritosAMao();
    void valorQueNaoCabe_data();
    void valorQueNaoCabe();
    void valorCampo_data();
    void valorCampo();
    void geraMarcaEAcendeLampada();
    void recusasAntesDeGravar_data();
    void recusasAntesDeGravar();
    void sobrescreve_data();
    void sobrescreve();
    void destinoQueFalha_data();
    void destinoQueFalha();
    void destinoPorAtalho();
};

// Row 0 builds DeclaracaoSimples and row 1 DeclaracaoRetificadora, each against its own golden
// file.
void TstArquivoDeclaracao::arquivosComoEscritosAMao_data()
{
    QTest::addColumn<int>("fixture");
    QTest::addColumn<QString>("golden");
    QTest::newRow("simples") << 0 << QStringLiteral("simples.dec");
    QTest::newRow("retificadora") << 1 << QStringLiteral("retificadora.dec");
}

// The text goes through GravaArquivoTexto before the bytes are compared, so the golden file also
// fixes the encoding and line endings that the writer produces.
void TstArquivoDeclaracao::arquivosComoEscritosAMao()
{
    QFETCH(int, fixture);
    QFETCH(QString, golden);
    PastaComBanco pasta;
    fixture == 0 ? DeclaracaoSimples() : DeclaracaoRetificadora();
    const QString texto =
        fixture == 0 ? Texto(InscSimples, QStringLiteral("200704")) : Texto(InscRetif, QStringLiteral("200801"));
    const QString caminho = pasta.caminho(QStringLiteral("saida.dec"));
    GravaArquivoTexto(caminho, texto);
    QCOMPARE(ConteudoDe(caminho), Golden(golden.toLatin1().constData()));
}

// Each row breaks the simple fixture with one SQL statement and gives the exact Erro description
// expected. For example, 1e16 is 10¹⁸ in cents, 19 digits, which does not fit the 17 positions.
void TstArquivoDeclaracao::valorQueNaoCabe_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("documento do contador")
        << QStringLiteral("UPDATE CONTRIB SET Nu_cpf_cgc_contador = '112223330001810'")
        << QStringLiteral("O valor \"112223330001810\" não cabe no campo CPF/CNPJ do contador (14 posições) do arquivo "
                          "da declaração.");
    QTest::newRow("regime")
        << QStringLiteral("UPDATE CONTRIB SET Co_regime_pagam = '0011'")
        << QStringLiteral(
               "O valor \"0011\" não cabe no campo regime de pagamento (3 posições) do arquivo da declaração.");
    QTest::newRow("estoque não numérico")
        << QStringLiteral("UPDATE Declar SET vl_tributado_final = '12,50'")
        << QStringLiteral("O campo valor do campo 9318 do arquivo da declaração aceita só algarismos: \"12,50\".");
    QTest::newRow("valor negativo")
        << QStringLiteral("UPDATE DeclCamp SET Va_Camp1 = -1 WHERE Co_Operacao = 'T029'")
        << QStringLiteral("O valor do campo 8893 não pode ser gravado no arquivo da declaração: -1,00.");
    QTest::newRow("valor longo")
        << QStringLiteral("UPDATE DeclCamp SET Va_Camp1 = 1e16 WHERE Co_Operacao = 'T029'")
        << QStringLiteral(
               "O valor do campo 8893 não cabe nas 17 posições do arquivo da declaração: 10.000.000.000.000.000,00.");
    QTest::newRow("receita de cinco algarismos")
        << QStringLiteral("UPDATE DeclCamp SET Va_Camp4 = 10660 WHERE Co_Operacao = 'T002'")
        << QStringLiteral("O código de receita do campo 9083 não é um código válido: 10660.");
    QTest::newRow("receita fracionária")
        << QStringLiteral("UPDATE DeclCamp SET Va_Camp4 = 10.5 WHERE Co_Operacao = 'T002'")
        << QStringLiteral("O código de receita do campo 9083 não é um código válido: 10,5.");
    // The code "1O15" is not all digits, so the apuração receita of field 9024 is refused and the
    // raw text is quoted.
    QTest::newRow("receita da apuração") << QStringLiteral("UPDATE Declar SET Co_Receita = '1O15'")
                                         << QStringLiteral(
                                                "O código de receita do campo 9024 não é um código válido: \"1O15\".");
    QTest::newRow("receita da guia") << QStringLiteral("UPDATE Garantido SET Co_Receita = 'ab'")
                                     << QStringLiteral("O campo código de receita da guia 12345678901234/01 do arquivo "
                                                       "da declaração aceita só algarismos: \"ab\".");
    QTest::newRow("guia negativa")
        << QStringLiteral("UPDATE Garantido SET Va_Principal = -10")
        << QStringLiteral("O valor principal da guia 12345678901234/01 não pode ser gravado no arquivo da declaração: "
                          "-10,00.");
    QTest::newRow("guia que não cabe")
        << QStringLiteral("UPDATE Garantido SET Va_Principal = 1e16")
        << QStringLiteral("O valor principal da guia 12345678901234/01 não cabe nas 17 posições do arquivo da "
                          "declaração: 10.000.000.000.000.000,00.");
    // A 15-character guide number does not fit its 14 positions; the message names the guide by
    // the new number.
    QTest::newRow("guia longa") << QStringLiteral("UPDATE Garantido SET Nu_Guia_Lancamento = '123456789012345'")
                                << QStringLiteral(
                                       "O valor \"123456789012345\" não cabe no campo número da guia de lançamento da "
                                       "guia 123456789012345/01 (14 posições) do arquivo da declaração.");
}

// If Texto does not throw, descricao stays empty, so a missing refusal fails the comparison and
// shows an empty text.
void TstArquivoDeclaracao::valorQueNaoCabe()
{
    QFETCH(QString, sql);
    QFETCH(QString, mensagem);
    PastaComBanco pasta;
    DeclaracaoSimples();
    Executa(sql);
    QString descricao;
    try {
        Texto(InscSimples, QStringLiteral("200704"));
    } catch (const Erro &e) {
        descricao = e.descricao();
    }
    QCOMPARE(descricao, mensagem);
}

// Cents are padded to the width with zeros. 1234.56 gives 123456, and 12.3456 gives 1234, so extra
// decimals are cut, not rounded. 9999999999999.99 gives 15 nines, padded to 17.
void TstArquivoDeclaracao::valorCampo_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("campo");
    QTest::newRow("zero") << 0.0 << QStringLiteral("00000000000000000");
    QTest::newRow("ruído binário") << 0.29 << QStringLiteral("00000000000000029");
    QTest::newRow("milhar") << 1234.56 << QStringLiteral("00000000000123456");
    QTest::newRow("quatro decimais cortadas") << 12.3456 << QStringLiteral("00000000000001234");
    QTest::newRow("quinze algarismos") << 9999999999999.99 << QStringLiteral("00999999999999999");
}

void TstArquivoDeclaracao::valorCampo()
{
    QFETCH(double, valor);
    QFETCH(QString, campo);
    QCOMPARE(FormataValorCampo(valor, 17), campo);
}

// One click must enable, write, mark and update the list. strGerado goes from "0" to "1", the file
// equals the golden one, In_Gerado is set and the pointer is back to default.
void TstArquivoDeclaracao::geraMarcaEAcendeLampada()
{
    PastaComBanco pasta;
    DeclaracaoSimples();
    auto &lista = ListaComMes();
    QVERIFY(lista.findChild<QPushButton *>(QStringLiteral("cmdGerar"))->isEnabled());
    QCOMPARE(lista.strGerado(), QStringLiteral("0"));
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(MsgSucesso, TituloAviso, vbOK, vbInformation);
        lista.findChild<QPushButton *>(QStringLiteral("cmdGerar"))->click();
    }
    QCOMPARE(ConteudoDe(arquivoSimples()), Golden("simples.dec"));
    QVERIFY(Gerado(InscSimples, QStringLiteral("200704")));
    QCOMPARE(lista.strGerado(), QStringLiteral("1"));
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
    // The run on its own answers the file it wrote; the message of success is the list's.
    {
        // The file from the first click is still there, so the direct run starts with the
        // overwrite question. Answered Yes, it returns the path it wrote, and no success box is
        // scripted.
        RoteiroMsgBox roteiro;
        roteiro.espera(QStringLiteral("Arquivo ") + arquivoSimples() + QStringLiteral(" já existe. Sobrescrever ?"),
                       TituloAtencao, vbYes, vbYesNo);
        QCOMPARE(GeraDeclaracao(*lista.MesSelecionado()), std::optional<QString>(arquivoSimples()));
    }
}

// clang-format off
void TstArquivoDeclaracao::recusasAntesDeGravar_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("regime");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("gerado");
    // Regimes 008, 009 and 010 are refused in 07/2007, while 008 in 06/2007 and 001 in 07/2007 are
    // generated; each refusal has its own MsgRegimeEncerrado text.
    const QString regime = MsgRegimeEncerrado(QStringLiteral("008"));
    QTest::newRow("regime 008 em 06/2007 é gravado") << "200706" << "008" << QString()
        << QStringLiteral("Declaração 06/2007 gerada com sucesso!\n") << TituloAviso << true;
    QTest::newRow("regime 008 em 07/2007") << "200707" << "008" << QString() << regime << TituloAtencao << false;
    QTest::newRow("regime 009 em 07/2007") << "200707" << "009" << QString()
        << MsgRegimeEncerrado(QStringLiteral("009")) << TituloAtencao << false;
    QTest::newRow("regime 010 em 07/2007") << "200707" << "010" << QString()
        << MsgRegimeEncerrado(QStringLiteral("010")) << TituloAtencao << false;
    QTest::newRow("regime 001 em 07/2007") << "200707" << "001" << QString()
        << QStringLiteral("Declaração 07/2007 gerada com sucesso!\n") << TituloAviso << true;
    // The refusal message ends with the description of the receita that is no longer allowed for
    // the activity.
    QTest::newRow("receita não permitida") << "200704" << "001" << QStringLiteral("DELETE FROM RRecAE WHERE Co_restricao_receita = '1066'")
        << VerificacoesDeclaracao::MsgReceitaInvalida + QStringLiteral("SUBSTITUIÇÃO - SAÍDA INTERNA") << TituloAtencao << false;
    QTest::newRow("receitas iguais") << "200704" << "001" << QStringLiteral("UPDATE Declar SET Co_Receita = '1066'")
        << VerificacoesDeclaracao::MsgReceitasIguais << TituloAtencao << false;
    QTest::newRow("FAC incompleta") << "200704" << "001" << QStringLiteral("UPDATE CONTRIB SET No_contribuinte = ''")
        << VerificacoesDeclaracao::MsgFacIncompleta + QStringLiteral("Nome/Razão Social do Contribuinte\n") << TituloAtencao << false;
    // With region '98' there is no REGFISC row, and the run reports an error whose text these rows
    // do not fix, only its title.
    QTest::newRow("sem região fiscal") << "200704" << "001" << QStringLiteral("UPDATE CONTRIB SET Co_regiao_fiscal = '98'")
        << QString() << QStringLiteral("Erro!") << false;
}
// clang-format on

void TstArquivoDeclaracao::recusasAntesDeGravar()
{
    QFETCH(QString, referencia);
    QFETCH(QString, regime);
    QFETCH(QString, sql);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    QFETCH(bool, gerado);
    PastaComBanco pasta;
    // The reference and regime vary per row. The optional SQL then breaks one more rule before the
    // list is opened.
    DeclaracaoSimples(referencia, regime);
    if (!sql.isEmpty())
        Executa(sql);
    auto &lista = ListaComMes();
    {
        if (mensagem.isEmpty()) {
            // An error report: only its title is fixed here.
            QStringList titulos;
            // A temporary responder collects every title and answers OK; the previous responder is
            // put back before the comparison. Exactly one box titled "Erro!" must have appeared.
            const RespondedorMsgBox anterior = InstalaRespondedorMsgBox([&](const PedidoMsgBox &p) {
                titulos << p.titulo;
                return int(vbOK);
            });
            lista.cmdGerar_Click();
            InstalaRespondedorMsgBox(anterior);
            QCOMPARE(titulos, QStringList{titulo});
        } else {
            RoteiroMsgBox roteiro;
            roteiro.espera(mensagem, titulo);
            lista.cmdGerar_Click();
        }
    }
    // The expected file carries this row's reference. It is removed here because cleanup only
    // removes the 200704 file.
    const QString arquivo = m_destino.filePath(InscSimples + referencia + QStringLiteral(".dec"));
    QCOMPARE(QFile::exists(arquivo), gerado);
    QCOMPARE(Gerado(InscSimples, referencia), gerado);
    QFile::remove(arquivo);
}

void TstArquivoDeclaracao::sobrescreve_data()
{
    QTest::addColumn<int>("resposta");
    QTest::newRow("sim") << int(vbYes);
    QTest::newRow("não") << int(vbNo);
}

// An older file is already at the destination. Yes replaces it with the golden content and marks
// the declaration; No keeps "antigo\r\n", leaves it unmarked and shows no success box.
void TstArquivoDeclaracao::sobrescreve()
{
    QFETCH(int, resposta);
    PastaComBanco pasta;
    DeclaracaoSimples();
    GravaArquivoTexto(arquivoSimples(), QStringLiteral("antigo\r\n"));
    auto &lista = ListaComMes();
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(QStringLiteral("Arquivo ") + arquivoSimples() + QStringLiteral(" já existe. Sobrescrever ?"),
                       TituloAtencao, resposta, vbYesNo);
        if (resposta == vbYes)
            roteiro.espera(MsgSucesso, TituloAviso);
        lista.cmdGerar_Click();
    }
    QCOMPARE(ConteudoDe(arquivoSimples()), resposta == vbYes ? Golden("simples.dec") : QByteArray("antigo\r\n"));
    QCOMPARE(Gerado(InscSimples, QStringLiteral("200704")), resposta == vbYes);
}

// Each row makes one step of the file fail with an errno code. Read-only, access and missing-disk
// errors ask whether to retry, under TituloGerarDisquete. A full disk while writing or finishing
// is only reported under "Erro!".
void TstArquivoDeclaracao::destinoQueFalha_data()
{
    QTest::addColumn<int>("etapa");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("pergunta");
    const QString disquete = QStringLiteral("Disquete cheio.\nInsira outro disquete no drive A:\\ ou B:\\");
    QTest::newRow("protegido ao criar") << int(EtapaArquivo::Abertura) << EROFS << MsgDiscoProtegido
                                        << TituloGerarDisquete << true;
    QTest::newRow("protegido ao gravar") << int(EtapaArquivo::Gravacao) << EACCES << MsgDiscoProtegido
                                         << TituloGerarDisquete << true;
    QTest::newRow("sem disco") << int(EtapaArquivo::Abertura) << ENXIO << MsgSemDisco << TituloGerarDisquete << true;
    QTest::newRow("cheio ao gravar") << int(EtapaArquivo::Gravacao) << ENOSPC << disquete << QStringLiteral("Erro!")
                                     << false;
    QTest::newRow("cheio ao concluir") << int(EtapaArquivo::Conclusao) << ENOSPC << disquete << QStringLiteral("Erro!")
                                       << false;
}

void TstArquivoDeclaracao::destinoQueFalha()
{
    QFETCH(int, etapa);
    QFETCH(int, codigo);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    QFETCH(bool, pergunta);
    PastaComBanco pasta;
    DeclaracaoSimples();
    auto &lista = ListaComMes();
    {
        // No to the retry question, or the report of a full disk: nothing written, nothing marked.
        FalhaArquivoSimulada falha(EtapaArquivo(etapa), codigo);
        RoteiroMsgBox roteiro;
        roteiro.espera(mensagem, titulo, pergunta ? int(vbNo) : int(vbOK));
        lista.cmdGerar_Click();
    }
    QVERIFY(!QFile::exists(arquivoSimples()));
    // Hidden files are listed too, so any leftover partial or temporary file in the destination
    // fails the test.
    QCOMPARE(QDir(m_destino.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!Gerado(InscSimples, QStringLiteral("200704")));
    QCOMPARE(lista.strGerado(), QStringLiteral("0"));
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);

    if (!pergunta)
        return;
    // Yes retries the step that failed; once the disk is back the run goes on to the end.
    {
        // Held in a unique_ptr so the responder can end the failure at the moment the question
        // appears and then answer Yes. Any other box gets OK.
        auto falha = std::make_unique<FalhaArquivoSimulada>(EtapaArquivo(etapa), codigo);
        QStringList vistas;
        const RespondedorMsgBox anterior = InstalaRespondedorMsgBox([&](const PedidoMsgBox &p) {
            vistas << p.texto;
            if (p.texto != mensagem)
                return int(vbOK);
            falha.reset();
            return int(vbYes);
        });
        lista.cmdGerar_Click();
        InstalaRespondedorMsgBox(anterior);
        // Exactly the question and then the success message: one retry after the disk is back is
        // enough to finish.
        QCOMPARE(vistas, (QStringList{mensagem, MsgSucesso}));
    }
    QCOMPARE(ConteudoDe(arquivoSimples()), Golden("simples.dec"));
    QVERIFY(Gerado(InscSimples, QStringLiteral("200704")));
}

// QTEST_MAIN only needs the class declaration, so destinoPorAtalho, defined below it, still runs
// as a slot.
QTEST_MAIN(TstArquivoDeclaracao)
// A folder typed through a link and "..": the file goes where the system finds the folder.
void TstArquivoDeclaracao::destinoPorAtalho()
{
    PastaComBanco pasta;
    DeclaracaoSimples();
    auto &lista = ListaComMes();
    QTemporaryDir raiz;
    // The links live under their own temporary root; real is the folder that "a/Alem" names there,
    // and it is created before the run.
    const PastaComAtalhos atalhos(raiz.filePath(QStringLiteral("base")));
    const QString real = atalhos.onde(QStringLiteral("a/Alem"));
    QVERIFY(QDir().mkpath(real));
    {
        // For this block only, the destination answer is the typed path "lnk/../Alem/" instead of
        // m_destino.
        const RespondedorNoEscopo<RespondedorDestino> destino(
            InstalaRespondedorDestino, [&] { return atalhos.digitado(QStringLiteral("lnk/../Alem/")); });
        RoteiroMsgBox roteiro;
        roteiro.espera(MsgSucesso, TituloAviso, vbOK, vbInformation);
        lista.cmdGerar_Click();
    }
    // The file must be in the real folder, named by inscription and reference, with the golden
    // content.
    QCOMPARE(ConteudoDe(real + u'/' + InscSimples + QStringLiteral("200704.dec")), Golden("simples.dec"));
    QVERIFY(Gerado(InscSimples, QStringLiteral("200704")));
}

#include "tst_entregadeclaracao.moc"
