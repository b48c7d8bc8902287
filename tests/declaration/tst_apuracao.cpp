// Page C (apuração) and quadro E (guides) of the declaration entry window, and a declaration
// entered end to end and read back.

#include "FixtureEntrada.h"
#include "Texto.h"

#include <QApplication>
#include <QMdiArea>

namespace {

// Refusal text expected in recusasDaGuia for each incomplete guide: zero value (also typed as
// "00,00"), no document or no receita, always under the title "Erro".
const QString MsgFaltaDados = QStringLiteral("Falta Dados para o lançamento!");

// Writes a guide straight into Garantido without going through the window, with the receita fixed
// to '5112'. Type "N" and value 10 are the defaults; the tests use it to seed a document held by
// another taxpayer, to fill a month up to its limit, or to prepare guides of both types.
void InsereGuia(const QString &inscricao, const QString &referencia, const QString &documento, const QString &parcela,
                const QString &tipo = QStringLiteral("N"), double valor = 10)
{
    // The VALUES list has no column names, so the arguments must follow the order of Garantido's
    // columns.
    Executa(QStringLiteral("INSERT INTO Garantido VALUES (?, ?, ?, ?, '5112', ?, ?)"),
            {inscricao, referencia, documento, parcela, tipo, valor});
}

// Types into a box the way the window expects a user to: focus arrives, the text is set, focus
// leaves. The window acts on the value in its LostFocus handling, so setText alone would leave the
// text unformatted and nothing stored.
void Digita(frmDeclaracao &j, const QString &caixa, const QString &texto)
{
    auto *c = Filho<EntradaTexto>(&j, caixa);
    // GotFocus comes first so the box is in its editing form (caixaApuracaoTotalizaSoQuandoMuda
    // shows "1234,56" rather than "1.234,56") before its text is replaced.
    emit c->GotFocus();
    // The masked box lays the text into its mask.
    if (auto *m = qobject_cast<MaskEdBox *>(c))
        m->setText(texto);
    else
        c->setText(texto);
    // Leaving the box is what formats, validates and totals the typed value.
    emit c->LostFocus();
}

// Read through QLineEdit, so it serves plain and masked boxes alike; Filho stops the run with
// qFatal if the name is missing or of another type.
QString Texto(frmDeclaracao &j, const QString &caixa) { return Filho<QLineEdit>(&j, caixa)->text(); }

// The window's page control; setTab on it changes pages the way a user does, so any handler tied
// to leaving a page runs.
ControleAbas *Abas(frmDeclaracao &j) { return Filho<ControleAbas>(&j, QStringLiteral("mpgPaginas")); }

// The fields of page C: box, line, column.
struct Campo {
    const char *caixa;
    const char *linha;
    int coluna;
};
// Every box of page C with the line and column it is stored under. declaracaoDePontaAPonta
// compares the 15 entries one by one against both the box text and the stored value.
const Campo CamposC[] = {
    {"txtCredPeri", "T029", 1}, {"txtCredOutr", "T029", 2}, {"txtDebiEsto", "T029", 3},   {"txtCredAnte", "T029", 4},
    {"txtCredTota", "T029", 5}, {"txtDebiPeri", "T030", 1}, {"txtDebiOutr", "T030", 2},   {"txtCredEsto", "T030", 3},
    {"txtDebiTota", "T030", 4}, {"txtSaldCred", "T030", 5}, {"txtSaldDeve", "T031", 1},   {"txtDeducoes", "T031", 2},
    {"txtInceFisc", "T031", 3}, {"txtICMS", "T031", 4},     {"txtCredFiscal", "T032", 1},
};

} // namespace

// Each test gets its own data file through Ambiente, drives frmDeclaracao through its controls and
// checks both the controls and what the data file holds.
class TstApuracao : public QObject {
    Q_OBJECT

    QMdiArea *m_area = nullptr;

private slots:
    // A single MDI area serves the whole run. Windows opened through RegistroJanelas are placed in
    // it, and it is shown so that focus and activation behave as they do on screen.
    void initTestCase()
    {
        m_area = new QMdiArea;
        m_area->resize(1100, 760);
        m_area->show();
        RegistroJanelas::DefineAreaMdi(m_area);
    }
    // Each test's windows are already unloaded by its Ambiente by this point, so only the area
    // itself is left to delete.
    void cleanupTestCase() { delete m_area; }

    // Every _data slot fills the table for the test of the same name, and QtTest runs that test
    // once for each row.
    void textosArmazenados_data();
    void textosArmazenados();
    void carregaApuracao_data();
    void carregaApuracao();
    void salvaApuracao_data();
    void salvaApuracao();
    void caixaApuracaoTotalizaSoQuandoMuda();
    void datasRecusadasNaoGravadas_data();
    void datasRecusadasNaoGravadas();
    void recusasDaGuia_data();
    void recusasDaGuia();
    void guiaTotalizaApuracao();
    void exclusaoDeGuiaRetificadora();
    void declaracaoDePontaAPonta();
    void armadilhasNaoImpedemFechar();
};

// clang-format off
void TstApuracao::textosArmazenados_data()
{
    // Stored inventory amounts are digit strings with two implied decimals.
    QTest::addColumn<QString>("armazenado");
    QTest::addColumn<QString>("mostrado");
    // "5" becomes 0,05, "123456" becomes 1.234,56, the leading zeros of a 17-digit file field go
    // away, and empty or blank text shows nothing.
    QTest::newRow("zeros") << "0000" << "0,00";
    QTest::newRow("one digit") << "5" << "0,05";
    QTest::newRow("two digits") << "50" << "0,50";
    QTest::newRow("amount") << "123456" << "1.234,56";
    QTest::newRow("17 digits of a file") << "00000000000123456" << "1.234,56";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks") << "    " << "";
}
// clang-format on

void TstApuracao::textosArmazenados()
{
    QFETCH(QString, armazenado);
    QFETCH(QString, mostrado);
    // TextoInventario gives no value for empty or blank text; value_or turns that into an empty
    // string, and those rows skip the round trip below.
    QCOMPARE(TextoInventario(armazenado).value_or(QString()), mostrado);
    // What is shown is stored back as the same amount.
    if (!mostrado.isEmpty())
        QCOMPARE(InventarioParaGravar(mostrado).toLongLong(), armazenado.toLongLong());
}

// clang-format off
void TstApuracao::carregaApuracao_data()
{
    // inventario and data are written to Declar; caixa and caixaData are what the amount box and
    // the masked date box must then show.
    QTest::addColumn<QString>("inventario");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("caixaData");

    // Empty, blank and underscore-filled dates all load as the bare mask, and a stored yyyymmdd
    // such as 20040305 shows as 05/03/2004.
    QTest::newRow("0000, no date") << "0000" << "0,00" << "" << "__/__/____";
    QTest::newRow("5, blank date") << "5" << "0,05" << "        " << "__/__/____";
    QTest::newRow("17 digits, underscores") << "00000000000123456" << "1.234,56" << "________" << "__/__/____";
    QTest::newRow("date") << "98765432" << "987.654,32" << "20040305" << "05/03/2004";
}
// clang-format on

// Page C as loaded, and no amount changed by the save the receita's selection runs at load.
void TstApuracao::carregaApuracao()
{
    QFETCH(QString, inventario);
    QFETCH(QString, caixa);
    QFETCH(QString, data);
    QFETCH(QString, caixaData);
    // A fresh data file. Its destructor unloads the windows before the file is removed, and any
    // message box not expected fails the test.
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200403"));
    // The UPDATE has no WHERE, which is fine because only the declaration just created exists. The
    // same amount goes into two inventory fields, and the receita is set so that its selection at
    // load has something to select.
    Executa(
        QStringLiteral("UPDATE Declar SET vl_tributado_inicial = ?, vl_ntributado_final = ?, dt_inventario_final = ?, "
                       "Co_Receita = '1023'"),
        {inventario, inventario, data});
    // Four decimals on T029 column 3, which CamposC ties to txtDebiEsto: 1234.5678 must show as
    // 1.234,56. Rounding would give 1.234,57.
    Executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp3 = 1234.5678 WHERE Co_Operacao = 'T029'"));
    auto &j = AbreDeclaracao(QStringLiteral("03/2004"));
    QCOMPARE(Texto(j, QStringLiteral("txtTributadoInicial")), caixa);
    QCOMPARE(Texto(j, QStringLiteral("txtNaoTributadoFinal")), caixa);
    // vl_tributado_final was never set, yet its box shows 0,00 instead of staying empty.
    QCOMPARE(Texto(j, QStringLiteral("txtTributadoFinal")), QStringLiteral("0,00")); // stored empty: as designed
    QCOMPARE(Texto(j, QStringLiteral("mskDtInventarioFinal")), caixaData);
    QCOMPARE(Texto(j, QStringLiteral("txtDebiEsto")), QStringLiteral("1.234,56")); // cut, not rounded
    QCOMPARE(Texto(j, QStringLiteral("txtDeducoes")), QStringLiteral("0,00"));
    // Combo items read "code - description", so only the first four characters are compared.
    QCOMPARE(Filho<CaixaCombinacao>(&j, QStringLiteral("cboReceita"))->Text().left(4), QStringLiteral("1023"));
    // The load-time save must leave the stored amount alone. Comparing as integers ignores leading
    // zeros, so "0000" and "0" count as the same amount.
    QCOMPARE(CampoDeclar(QStringLiteral("200403"), QStringLiteral("vl_tributado_inicial")).toLongLong(),
             inventario.toLongLong());
    QCOMPARE(CampoDeclar(QStringLiteral("200403"), QStringLiteral("Co_Receita")), QStringLiteral("1023"));
}

void TstApuracao::salvaApuracao_data()
{
    // Option 1 saves page C's lines, option 2 saves Declar's inventory, dates and receita, and
    // option 3 saves both, as the linhas and declar flags below read it.
    QTest::addColumn<int>("opcao");
    QTest::newRow("lines") << 1;
    QTest::newRow("inventory and receita") << 2;
    QTest::newRow("both") << 3;
}

void TstApuracao::salvaApuracao()
{
    QFETCH(int, opcao);
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200403"));
    auto &j = AbreDeclaracao(QStringLiteral("03/2004"));
    // Set only after opening, because opening totals the declaration and clears this mark; every
    // option must clear it again.
    Executa(QStringLiteral("UPDATE Declar SET In_Gerado = 1"));
    Filho<QLineEdit>(&j, QStringLiteral("txtDebiEsto"))->setText(QStringLiteral("1.234,56"));
    Filho<QLineEdit>(&j, QStringLiteral("txtDeducoes"))->setText(QStringLiteral("7,50"));
    Filho<QLineEdit>(&j, QStringLiteral("txtCredFiscal"))->setText(QStringLiteral("100,00"));
    // An emptied amount box is saved as "0000", and "2.000,00" below is saved as "200000", with
    // the cents implied.
    Filho<QLineEdit>(&j, QStringLiteral("txtTributadoInicial"))->setText(QString());
    Filho<QLineEdit>(&j, QStringLiteral("txtNaoTributadoFinal"))->setText(QStringLiteral("2.000,00"));
    Filho<MaskEdBox>(&j, QStringLiteral("mskDtInventarioInicial"))->setText(QStringLiteral("05/03/2004"));
    // Signals are blocked so that clearing the selection does not run the combo's own handling;
    // only SalvaApuracao should write the receita here.
    Filho<CaixaCombinacao>(&j, QStringLiteral("cboReceita"))->blockSignals(true);
    Filho<CaixaCombinacao>(&j, QStringLiteral("cboReceita"))->setListIndex(-1);
    Filho<CaixaCombinacao>(&j, QStringLiteral("cboReceita"))->blockSignals(false);
    // The stored receita is 1023 while the combo has no selection, so options 2 and 3 overwrite it
    // with empty and option 1 leaves it as it is.
    Executa(QStringLiteral("UPDATE Declar SET Co_Receita = '1023'"));
    j.SalvaApuracao(opcao);
    const bool linhas = opcao != 2;
    const bool declar = opcao != 1;
    const QString ref = QStringLiteral("200403");
    // A line not written reads 0.0 rather than Valor's -1 for a missing line, because the line
    // already exists with zeros.
    QCOMPARE(Valor(ref, QStringLiteral("T029"), 3), linhas ? 1234.56 : 0.0);
    QCOMPARE(Valor(ref, QStringLiteral("T031"), 2), linhas ? 7.5 : 0.0);
    QCOMPARE(Valor(ref, QStringLiteral("T032"), 1), linhas ? 100.0 : 0.0);
    QCOMPARE(CampoDeclar(ref, QStringLiteral("vl_tributado_inicial")), declar ? QStringLiteral("0000") : QString());
    QCOMPARE(CampoDeclar(ref, QStringLiteral("vl_ntributado_final")), declar ? QStringLiteral("200000") : QString());
    QCOMPARE(CampoDeclar(ref, QStringLiteral("dt_inventario_inicial")),
             declar ? QStringLiteral("20040305") : QString());
    // The final inventory date was never typed, yet saving writes it as eight blanks instead of
    // leaving it empty.
    QCOMPARE(CampoDeclar(ref, QStringLiteral("dt_inventario_final")), declar ? QStringLiteral("        ") : QString());
    QCOMPARE(CampoDeclar(ref, QStringLiteral("Co_Receita")), declar ? QString() : QStringLiteral("1023"));
    QCOMPARE(CampoDeclar(ref, QStringLiteral("In_Gerado")), QStringLiteral("0"));
}

void TstApuracao::caixaApuracaoTotalizaSoQuandoMuda()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("200403"));
    // T029 column 3 is txtDebiEsto, per CamposC.
    Executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp3 = 1234.56 WHERE Co_Operacao = 'T029'"));
    auto &j = AbreDeclaracao(QStringLiteral("03/2004"));
    // Set after the load-time totalling, so any later change to it comes only from the box.
    Executa(QStringLiteral("UPDATE Declar SET In_Gerado = 1"));
    auto *caixa = Filho<EntradaTexto>(&j, QStringLiteral("txtDebiEsto"));
    // While it holds focus the box shows the bare number, with no thousands separator.
    emit caixa->GotFocus();
    QCOMPARE(caixa->text(), QStringLiteral("1234,56"));
    // Leaving the box without a change only reformats it: the mark stays 1, so nothing was saved
    // or totalled.
    emit caixa->LostFocus();
    QCOMPARE(caixa->text(), QStringLiteral("1.234,56"));
    QCOMPARE(CampoDeclar(QStringLiteral("200403"), QStringLiteral("In_Gerado")), QStringLiteral("1"));
    // A change of one cent does total: the mark drops to 0 and T029 column 5 (txtCredTota) becomes
    // 1234.57. With no debits, the saldo credor follows it.
    Digita(j, QStringLiteral("txtDebiEsto"), QStringLiteral("1234,57"));
    QCOMPARE(CampoDeclar(QStringLiteral("200403"), QStringLiteral("In_Gerado")), QStringLiteral("0"));
    QCOMPARE(Valor(QStringLiteral("200403"), QStringLiteral("T029"), 5), 1234.57); // 8931
    QCOMPARE(Texto(j, QStringLiteral("txtCredTota")), QStringLiteral("1.234,57"));
    QCOMPARE(Texto(j, QStringLiteral("txtSaldCred")), QStringLiteral("1.234,57"));
}

// clang-format off
void TstApuracao::datasRecusadasNaoGravadas_data()
{
    // digitada is typed into the masked box, mensagem is the expected refusal (empty when none is
    // expected), and gravada is what Declar must hold afterwards.
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("gravada");
    // A refused date leaves the earlier 20040101 in place. An accepted one is stored as yyyymmdd,
    // and an emptied box is stored as eight blanks.
    QTest::newRow("no such day") << "31/02/2010" << "Data Inválida" << "20040101";
    QTest::newRow("partly typed") << "12/__/2004" << "Data Inválida" << "20040101";
    // Start of activity is 20000101 (set below), so any day of 1999 is earlier than it.
    QTest::newRow("before the start of activity") << "31/12/1999" << "Data do estoque menor que a data início das atividades"
                                                  << "20040101";
    QTest::newRow("a date") << "05/03/2004" << "" << "20040305";
    QTest::newRow("emptied") << "__/__/____" << "" << "        ";
}
// clang-format on

void TstApuracao::datasRecusadasNaoGravadas()
{
    QFETCH(QString, digitada);
    QFETCH(QString, mensagem);
    QFETCH(QString, gravada);
    Ambiente ambiente;
    InsereContribuinte(QStringLiteral("001"), QStringLiteral("20000101"));
    CriaDeclaracao(Insc, QStringLiteral("200403"));
    // A date already stored, so a refused entry can be seen to keep it.
    Executa(QStringLiteral("UPDATE Declar SET dt_inventario_inicial = '20040101'"));
    auto &j = AbreDeclaracao(QStringLiteral("03/2004"));
    Abas(j)->setTab(frmDeclaracao::AbaC);
    auto *caixa = Filho<MaskEdBox>(&j, QStringLiteral("mskDtInventarioInicial"));
    {
        // Only the listed box, with title "Erro!", may appear while focus leaves; rows with no
        // message allow no box at all.
        RoteiroMsgBox roteiro;
        if (!mensagem.isEmpty())
            roteiro.espera(mensagem, QStringLiteral("Erro!"));
        // The emptied row gives the box an empty text instead of the mask's placeholder
        // characters.
        caixa->setText(digitada == DataVazia ? QString() : digitada);
        // Typing alone already marks the window as changed before validation runs.
        QVERIFY(j.Alterado());
        emit caixa->LostFocus();
    }
    QCOMPARE(CampoDeclar(QStringLiteral("200403"), QStringLiteral("dt_inventario_inicial")), gravada);
    // Nor when the window closes with the date still in the box.
    RegistroJanelas::Descarrega(&j);
    // Unloading saves what changed, so this shows that a refused date still sitting in the box is
    // not written on close either.
    QCOMPARE(CampoDeclar(QStringLiteral("200403"), QStringLiteral("dt_inventario_inicial")), gravada);
}

// clang-format off
void TstApuracao::recusasDaGuia_data()
{
    QTest::addColumn<QString>("receita");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("parcela");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("titulo");

    // The receita text exactly as its list item reads; the typed rows below give the bare code
    // instead.
    const QString r = QStringLiteral("5112 - ICMS - Garantido - Comércio");
    const QString doc = QStringLiteral("11111111111111");
    QTest::newRow("zero value") << r << doc << "01" << "0,00" << MsgFaltaDados << "Erro";
    QTest::newRow("no document") << r << "" << "01" << "5,00" << MsgFaltaDados << "Erro";
    QTest::newRow("no receita") << "" << doc << "01" << "5,00" << MsgFaltaDados << "Erro";
    // Thirteen digits: the document must have 14.
    QTest::newRow("short document") << r << "1111111111111" << "01" << "5,00" << "Nº do Documento, inválido!" << "Erro";
    // This document is seeded below for another inscription, 55555555555555, so it counts as
    // registered even though it belongs to another month.
    QTest::newRow("document of another taxpayer") << r << "99999999999999" << "01" << "5,00" << "Documento já Cadastrado!"
                                                  << "Atenção!";
    // The 50 guides seeded below for 201005 reach the month's limit.
    QTest::newRow("limit of the month") << r << doc << "01" << "5,00" << "Limite de Guias ultrapassado para o mês 05/2010."
                                        << "Atenção!";
    // A bare code that is in the list is accepted, while 5113, which is not, is refused.
    QTest::newRow("typed receita code") << "5112" << doc << "01" << "5,00" << "" << "";
    QTest::newRow("typed receita not listed") << "5113" << doc << "01" << "5,00" << "Escolha a receita na lista." << "Atenção";
    QTest::newRow("zero with leading zeros") << r << doc << "01" << "00,00" << MsgFaltaDados << "Erro";
    // Parcel "00" and a single cent are still a complete guide.
    QTest::newRow("one cent") << r << doc << "00" << "0,01" << "" << "";
}
// clang-format on

void TstApuracao::recusasDaGuia()
{
    QFETCH(QString, receita);
    QFETCH(QString, documento);
    QFETCH(QString, parcela);
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    QFETCH(QString, titulo);
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("201005"));
    InsereGuia(QStringLiteral("55555555555555"), QStringLiteral("201001"), QStringLiteral("99999999999999"),
               QStringLiteral("01"));
    // Only the limit row needs the extra guides, and the data tag is what picks it out.
    const bool limite = QByteArray(QTest::currentDataTag()) == "limit of the month";
    // Documents are "2000000000" plus i in four digits, e.g. i = 7 gives 20000000000007: 14 digits
    // each, all different, and none equal to doc.
    for (int i = 0; limite && i < 50; ++i)
        InsereGuia(Insc, QStringLiteral("201005"), QStringLiteral("2000000000%1").arg(i, 4, 10, QLatin1Char('0')),
                   QStringLiteral("01"));
    auto &j = AbreDeclaracao(QStringLiteral("05/2010"));
    Abas(j)->setTab(frmDeclaracao::AbaE);
    // Counted before clicking, so an accepted guide shows as exactly one more row.
    const qint64 antes = Conta(QStringLiteral("SELECT COUNT(*) FROM Garantido"));
    auto *combo = Filho<CaixaCombinacao>(&j, QStringLiteral("cmbReceitaE"));
    // The receita is typed as edit text, not chosen from the list, so the window has to match it
    // itself.
    combo->setEditText(receita);
    Filho<QLineEdit>(&j, QStringLiteral("txt_NuDocumento"))->setText(documento);
    Filho<QLineEdit>(&j, QStringLiteral("txt_NuParcela"))->setText(parcela);
    Filho<QLineEdit>(&j, QStringLiteral("txt_VlrDocumento"))->setText(valor);
    {
        RoteiroMsgBox roteiro;
        if (!texto.isEmpty())
            roteiro.espera(texto, titulo);
        Filho<QPushButton>(&j, QStringLiteral("cmdAdicionaE"))->click();
    }
    // A row is added only when no message is expected.
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Garantido")), antes + (texto.isEmpty() ? 1 : 0));
    // After success the entry boxes reset: document empty, parcel "00", value "0,00", while the
    // receita keeps its text for the next guide.
    if (texto.isEmpty()) {
        QCOMPARE(Texto(j, QStringLiteral("txt_NuDocumento")), QString());
        QCOMPARE(Texto(j, QStringLiteral("txt_NuParcela")), QStringLiteral("00"));
        QCOMPARE(Texto(j, QStringLiteral("txt_VlrDocumento")), QStringLiteral("0,00"));
        QCOMPARE(combo->Text(), receita);
    } else {
        // A refused guide leaves the typed document in its box.
        QCOMPARE(Texto(j, QStringLiteral("txt_NuDocumento")), documento);
    }
}

void TstApuracao::guiaTotalizaApuracao()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("201005"));
    // One exit line with a credit of 170 gives an ICMS of 170,00 before any guide is added.
    InsereLinha(Insc, QStringLiteral("201005"), QStringLiteral("5102"), {1000, 1000, 170, 0, 0});
    auto &j = AbreDeclaracao(QStringLiteral("05/2010"));
    QCOMPARE(Texto(j, QStringLiteral("txtICMS")), QStringLiteral("170,00"));
    Abas(j)->setTab(frmDeclaracao::AbaE);
    auto *combo = Filho<CaixaCombinacao>(&j, QStringLiteral("cmbReceitaE"));
    // MatchStartsWith finds the item that begins with the code, which is how a user picks "5112 -
    // ...".
    combo->setListIndex(combo->findText(QStringLiteral("5112"), Qt::MatchStartsWith));
    Filho<QLineEdit>(&j, QStringLiteral("txt_NuDocumento"))->setText(QStringLiteral("12345678901234"));
    Filho<QLineEdit>(&j, QStringLiteral("txt_VlrDocumento"))->setText(QStringLiteral("1.234,50"));
    // Adding the guide fills the guides' total, txtCredFiscal and T032 column 1.
    Filho<QPushButton>(&j, QStringLiteral("cmdAdicionaE"))->click();
    QCOMPARE(Texto(j, QStringLiteral("txt_VlrLancadoGar")), QStringLiteral("1.234,50"));
    QCOMPARE(Texto(j, QStringLiteral("txtCredFiscal")), QStringLiteral("1.234,50"));
    QCOMPARE(Valor(QStringLiteral("201005"), QStringLiteral("T032"), 1), 1234.5); // 8924
    // 9024 = 8991 - 9008 - 9016 + 8924, as the shipped rule has it.
    QCOMPARE(Valor(QStringLiteral("201005"), QStringLiteral("T031"), 4), 1404.5);
    // The box shows the new ICMS, 170 + 1234,50 = 1.404,50.
    QCOMPARE(Texto(j, QStringLiteral("txtICMS")), QStringLiteral("1.404,50"));
    // One grid row: receita code in column 0, the type "N" given to a new guide in column 3, the
    // value in column 4.
    auto *grade = Filho<GradeTabela>(&j, QStringLiteral("grdGarantido"));
    QCOMPARE(grade->RowCount(), 1);
    QCOMPARE(grade->CellText(0, 0), QStringLiteral("5112"));
    QCOMPARE(grade->CellText(0, 3), QStringLiteral("N"));
    QCOMPARE(grade->CellText(0, 4), QStringLiteral("1.234,50"));
    QVERIFY(j.Alterado());
    // Removing the selected guide undoes the totals: the credit returns to 0,00 and the ICMS to
    // 170.
    grade->setCurrentIndex(grade->model()->index(0, 0));
    Filho<QPushButton>(&j, QStringLiteral("cmdRemoveE"))->click();
    QCOMPARE(Texto(j, QStringLiteral("txtCredFiscal")), QStringLiteral("0,00"));
    QCOMPARE(Valor(QStringLiteral("201005"), QStringLiteral("T031"), 4), 170.0);
}

void TstApuracao::exclusaoDeGuiaRetificadora()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("201005"));
    // Set before opening, so the window loads as a retificadora.
    Executa(QStringLiteral("UPDATE Declar SET In_Retificadora = 'S'"));
    // Guide N is grid row 0 and guide S is row 1, as the removals below rely on.
    InsereGuia(Insc, QStringLiteral("201005"), QStringLiteral("11111111111111"), QStringLiteral("01"),
               QStringLiteral("N"));
    InsereGuia(Insc, QStringLiteral("201005"), QStringLiteral("22222222222222"), QStringLiteral("01"),
               QStringLiteral("S"));
    auto &j = AbreDeclaracao(QStringLiteral("05/2010"));
    Abas(j)->setTab(frmDeclaracao::AbaE);
    auto *grade = Filho<GradeTabela>(&j, QStringLiteral("grdGarantido"));
    auto *remove = Filho<QPushButton>(&j, QStringLiteral("cmdRemoveE"));
    {
        RoteiroMsgBox roteiro;
        // With no current row the click does nothing; the expectation is added only after it, so a
        // box at this point would fail the test.
        remove->click(); // no current row: nothing
        roteiro.espera(QStringLiteral("Não é permitido apagar lançamentos ja processados !!"), QStringLiteral("Erro"));
        grade->setCurrentIndex(grade->model()->index(0, 0));
        // In a retificadora the type-N guide at row 0 is refused with the message above.
        remove->click();
    }
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Garantido")), 2);
    grade->setCurrentIndex(grade->model()->index(1, 0));
    remove->click();
    // The type-S guide can be removed even in a retificadora.
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Garantido WHERE Co_TipoGiam = 'S'")), 0);
    // Once the declaration is no longer a retificadora, the type-N guide can be removed too.
    Filho<BotaoOpcao>(&j, QStringLiteral("optRetNao"))->click();
    grade->setCurrentIndex(grade->model()->index(0, 0));
    remove->click();
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Garantido")), 0);
}

// The worked example of the totalling, entered as a user would: lines of A and B, quadro D
// values, typed apuração values, inventory and dates, a guide; closed and opened again.
void TstApuracao::declaracaoDePontaAPonta()
{
    Ambiente ambiente;
    InsereContribuinte(QStringLiteral("001"), QStringLiteral("20000101"));
    CriaDeclaracao(Insc, QStringLiteral("201002"));
    // The previous month's T030 column 5 (its txtSaldCred) is 30, which reaches this month as
    // txtCredAnte 30,00.
    Executa(
        QStringLiteral("UPDATE DeclCamp SET Va_Camp5 = 30 WHERE Da_Declaracao = '201002' AND Co_Operacao = 'T030'"));
    CriaDeclaracao(Insc, QStringLiteral("201003"));
    const QString ref = QStringLiteral("201003");
    {
        auto &j = AbreDeclaracao(QStringLiteral("03/2010"));
        // Each entry holds the tab, the control suffix, the operation code and the five values in
        // box order.
        const struct {
            int aba;
            const char *sufixo;
            const char *codigo;
            QStringList valores;
        } linhas[] = {
            {frmDeclaracao::AbaA1, "A1", "1102", {"1.000,00", "1.000,00", "170,00", "0,00", "0,00"}},
            {frmDeclaracao::AbaA2, "A2", "2102", {"500,00", "500,00", "60,00", "0,00", "0,00"}},
            {frmDeclaracao::AbaB1, "B1", "5102", {"3.000,00", "3.000,00", "510,00", "0,00", "0,00"}},
        };
        const QStringList caixas{QStringLiteral("txtVlrContabil"), QStringLiteral("txtBaseCalculo"),
                                 QStringLiteral("txtCreditoIcms"), QStringLiteral("txtIsentas"),
                                 QStringLiteral("txtOutras")};
        // For each quadro: open its tab, type the code, type every box with focus events, then add
        // the line.
        for (const auto &l : linhas) {
            Abas(j)->setTab(l.aba);
            const QString s = QString::fromLatin1(l.sufixo);
            Filho<CaixaCombinacao>(&j, QStringLiteral("cmbOperacao") + s)->setEditText(QString::fromLatin1(l.codigo));
            for (int c = 0; c < 5; ++c)
                Digita(j, caixas.at(c) + s, l.valores.at(c));
            Filho<QPushButton>(&j, QStringLiteral("cmdAdiciona") + s)->click();
        }
        // Quadro D rows T016 and T004, both in grid column 3, feed txtCredOutr 50 and txtDebiOutr
        // 20.
        Abas(j)->setTab(frmDeclaracao::AbaD);
        auto *d = Filho<GradeTabela>(&j, QStringLiteral("grdRecAnt"));
        DigitaCelula(d, LinhaDe(d, QStringLiteral("T016")), 3, QStringLiteral("50"));
        DigitaCelula(d, LinhaDe(d, QStringLiteral("T004")), 3, QStringLiteral("20"));
        Abas(j)->setTab(frmDeclaracao::AbaC);
        Digita(j, QStringLiteral("txtDebiEsto"), QStringLiteral("10"));
        Digita(j, QStringLiteral("txtDeducoes"), QStringLiteral("5"));
        // An emptied box must be stored as zero.
        Digita(j, QStringLiteral("txtInceFisc"), QString());
        Digita(j, QStringLiteral("mskDtInventarioInicial"), QStringLiteral("01/03/2010"));
        Digita(j, QStringLiteral("mskDtInventarioFinal"), QStringLiteral("31/03/2010"));
        // Typed without separators; on reopening they read 1.234,56 and 78,90.
        Digita(j, QStringLiteral("txtTributadoInicial"), QStringLiteral("1234,56"));
        Digita(j, QStringLiteral("txtNaoTributadoFinal"), QStringLiteral("78,9"));
        Abas(j)->setTab(frmDeclaracao::AbaE);
        auto *receita = Filho<CaixaCombinacao>(&j, QStringLiteral("cmbReceitaE"));
        receita->setListIndex(receita->findText(QStringLiteral("5112"), Qt::MatchStartsWith));
        Digita(j, QStringLiteral("txt_NuDocumento"), QStringLiteral("12345678901234"));
        Digita(j, QStringLiteral("txt_NuParcela"), QStringLiteral("01"));
        Digita(j, QStringLiteral("txt_VlrDocumento"), QStringLiteral("100"));
        Filho<QPushButton>(&j, QStringLiteral("cmdAdicionaE"))->click();
        // The window is closed from another page; closing saves and totals whatever was typed.
        Abas(j)->setTab(frmDeclaracao::AbaA1);
        Filho<QPushButton>(&j, QStringLiteral("cmd_Fechar"))->click();
    }
    QVERIFY(!RegistroJanelas::EstaCarregada<frmDeclaracao>());

    auto &j = AbreDeclaracao(QStringLiteral("03/2010"));
    // CredPeri 230 = 170 + 60 from A1 and A2. CredTota 320 = 230 + 50 + 10 + 30. DebiTota 530 =
    // 510 + 20. SaldDeve 210 = 530 − 320. ICMS 305 = 210 − 5 − 0 + 100 from the guide.
    const std::map<QString, QString> esperado{
        {QStringLiteral("txtCredPeri"), QStringLiteral("230,00")},
        {QStringLiteral("txtCredOutr"), QStringLiteral("50,00")},
        {QStringLiteral("txtDebiEsto"), QStringLiteral("10,00")},
        {QStringLiteral("txtCredAnte"), QStringLiteral("30,00")},
        {QStringLiteral("txtCredTota"), QStringLiteral("320,00")},
        {QStringLiteral("txtDebiPeri"), QStringLiteral("510,00")},
        {QStringLiteral("txtDebiOutr"), QStringLiteral("20,00")},
        {QStringLiteral("txtCredEsto"), QStringLiteral("0,00")},
        {QStringLiteral("txtDebiTota"), QStringLiteral("530,00")},
        {QStringLiteral("txtSaldCred"), QStringLiteral("0,00")},
        {QStringLiteral("txtSaldDeve"), QStringLiteral("210,00")},
        {QStringLiteral("txtDeducoes"), QStringLiteral("5,00")},
        {QStringLiteral("txtInceFisc"), QStringLiteral("0,00")},
        {QStringLiteral("txtICMS"), QStringLiteral("305,00")},
        {QStringLiteral("txtCredFiscal"), QStringLiteral("100,00")},
    };
    // Each box is checked against its text and against the stored value, which is the same text
    // parsed as a number.
    for (const Campo &c : CamposC) {
        const QString nome = QString::fromLatin1(c.caixa);
        QCOMPARE(Texto(j, nome), esperado.at(nome));
        QCOMPARE(Valor(ref, QString::fromLatin1(c.linha), c.coluna), TextoParaNumero(esperado.at(nome)).value());
    }
    // Stored totals of the line credits (170 + 60) and debits (510).
    QCOMPARE(Valor(ref, QStringLiteral("T027"), 3), 230.0); // 4663
    QCOMPARE(Valor(ref, QStringLiteral("T028"), 3), 510.0); // 8869
    QCOMPARE(Texto(j, QStringLiteral("mskDtInventarioInicial")), QStringLiteral("01/03/2010"));
    QCOMPARE(Texto(j, QStringLiteral("mskDtInventarioFinal")), QStringLiteral("31/03/2010"));
    QCOMPARE(Texto(j, QStringLiteral("txtTributadoInicial")), QStringLiteral("1.234,56"));
    QCOMPARE(Texto(j, QStringLiteral("txtNaoTributadoFinal")), QStringLiteral("78,90"));
    QCOMPARE(Texto(j, QStringLiteral("txt_VlrLancadoGar")), QStringLiteral("100,00"));
    // Column 5 of quadro A1's grid is the line's credit, the third value.
    auto *a1 = Filho<GradeTabela>(&j, QStringLiteral("grdEntEst"));
    QCOMPARE(a1->CellText(LinhaDe(a1, QStringLiteral("1102")), 5), QStringLiteral("170,00"));
    auto *d = Filho<GradeTabela>(&j, QStringLiteral("grdRecAnt"));
    QCOMPARE(d->CellText(LinhaDe(d, QStringLiteral("T016")), 3), QStringLiteral("50,00"));
    // The guide is stored exactly as typed: document, parcel, receita and value, under this
    // taxpayer and month.
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Garantido WHERE Co_Inscricao = ? AND Da_Declaracao = ? "
                                  "AND Nu_Guia_Lancamento = '12345678901234' AND Nu_Parcela = '01' "
                                  "AND Co_Receita = '5112' AND Va_Principal = 100"),
                   {Insc, ref}),
             1);
    // Closing after changes leaves the declaration marked as not generated.
    QCOMPARE(CampoDeclar(ref, QStringLiteral("In_Gerado")), QStringLiteral("0"));
}

// The document box holds the focus until it has 14 digits, except when the user is closing.
void TstApuracao::armadilhasNaoImpedemFechar()
{
    Ambiente ambiente;
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("201005"));
    auto &j = AbreDeclaracao(QStringLiteral("05/2010"));
    Abas(j)->setTab(frmDeclaracao::AbaE);
    // The MDI area is made active so that setFocus really moves focusWidget; in an inactive window
    // it would not.
    QApplication::setActiveWindow(m_area);
    QVERIFY(QTest::qWaitForWindowActive(m_area));
    auto *documento = Filho<QLineEdit>(&j, QStringLiteral("txt_NuDocumento"));
    documento->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), documento);
    {
        RoteiroMsgBox roteiro;
        // Leaving a document box that does not have 14 digits shows this box and pulls focus back
        // to it.
        roteiro.espera(QStringLiteral("O numero do Documento deve conter 14 digitos !"), QStringLiteral("Atenção"));
        Filho<QLineEdit>(&j, QStringLiteral("txt_VlrDocumento"))->setFocus();
        // The box and the refocus come later through events, hence QTRY rather than a direct
        // check.
        QTRY_VERIFY(roteiro.completo());
        QTRY_COMPARE(QApplication::focusWidget(), documento);
    }
    // No message (an unexpected box fails the test) and the focus stays on the close button.
    auto *fechar = Filho<QPushButton>(&j, QStringLiteral("cmd_Fechar"));
    // Moving to the close button is the exception: no box, and focus stays there.
    fechar->setFocus();
    // Time for any queued focus handling to run before focus is checked.
    QTest::qWait(50);
    QCOMPARE(QApplication::focusWidget(), fechar);
    // The close goes through even though the document box is still incomplete.
    fechar->click();
    QVERIFY(!RegistroJanelas::EstaCarregada<frmDeclaracao>());
}

QTEST_MAIN(TstApuracao)
#include "tst_apuracao.moc"
