/*
 * Qt Test cases for the field routines that check and reshape form boxes. They cover date and
 * period validation, CPF/CNPJ entry and exit, CEP length, text selection, numeric and decimal key
 * filters, and loading a combo or grid from a SQLite file. Janela holds a MaskEdBox beside a
 * CaixaTexto, so a test can move the focus away and then see whether a refusing routine hands it
 * back. RoteiroMsgBox is armed with the message and title each refusal is expected to show.
 * initTestCase pins today to 15/06/2024 so the future-date rows stay fixed, and criaBanco writes
 * the data file the database routines read.
 */
#include "Banco.h"
#include "CaixaCombinacao.h"
#include "CaixaTexto.h"
#include "Datas.h"
#include "Erro.h"
#include "GradeConsulta.h"
#include "Globais.h"
#include "MaskEdBox.h"
#include "Ponteiro.h"
#include "RotinasCampo.h"
#include "RoteiroMsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Titles the expected message boxes carry.
const QString Atencao = QStringLiteral("Atenção");
const QString Aviso = QStringLiteral("Aviso");
// Today as the date routines see it during these tests, so 16/06/2024 is the first future day.
const QDate HojeFixo(2024, 6, 15);

// A window whose boxes can take the focus, as the routines give it back on refusal.
struct Janela : QWidget {
    // Both boxes are children of the window, which owns and deletes them.
    MaskEdBox *caixa = new MaskEdBox(this);
    CaixaTexto *outra = new CaixaTexto(this);
    Janela()
    {
        auto *l = new QVBoxLayout(this);
        l->addWidget(caixa);
        l->addWidget(outra);
        show();
        // Focus only sticks in the active window; pronta waits for it.
        QApplication::setActiveWindow(this);
    }
    bool pronta() { return QTest::qWaitForWindowActive(this); }
    void focoFora()
    {
        outra->setFocus();
        // Processing events lets the focus move take effect before the routine runs, so hasFocus()
        // afterwards shows whether the routine took the focus back.
        QCoreApplication::processEvents();
    }
};
}

class TstRotinasCampo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { DefineHojeParaTestes(HojeFixo); }
    void cleanupTestCase() { DefineHojeParaTestes(QDate()); }
    void validaData_data();
    void validaData();
    void validaPeriodo_data();
    void validaPeriodo();
    void enteringIdentificationBox_data();
    void enteringIdentificationBox();
    void leavingIdentificationBox_data();
    void leavingIdentificationBox();
    void desformataCampoFromEitherState();
    void cepLength_data();
    void cepLength();
    void selecionaTexto();
    void keyFilters_data();
    void keyFilters();
    void filtersOnTypedAndPastedText();
    void carregaComboBox();
    void carregaComboBoxError();
    void gridThroughDataFileKeepsNothingOpen();

private:
    void criaBanco(QTemporaryDir &pasta);
};

// clang-format off
void TstRotinasCampo::validaData_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("futura");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");
    // Refused dates are replaced with DataVazia and the focus goes back to the box; accepted ones
    // leave the focus elsewhere.
    const QString vazio = DataVazia;
    // A single digit followed by a prompt is padded with a leading zero: 1_ becomes 01.
    QTest::newRow("partly typed day and month") << "1_/2_/2020" << false << "01/02/2020" << "" << "";
    QTest::newRow("empty accepted") << vazio << false << vazio << "" << "";
    QTest::newRow("day 00") << "00/05/2020" << false << vazio << MsgDataInvalida << Atencao;
    QTest::newRow("day 32") << "32/01/2020" << false << vazio << MsgDataInvalida << Atencao;
    QTest::newRow("month 13") << "10/13/2020" << false << vazio << MsgDataInvalida << Atencao;
    QTest::newRow("31 April") << "31/04/2020" << false << vazio << MsgDataInvalida << Atencao;
    QTest::newRow("29 Feb common year") << "29/02/2021" << false << vazio << MsgDataInvalida << Atencao;
    QTest::newRow("29 Feb leap year") << "29/02/2024" << false << "29/02/2024" << "" << "";
    // A two-digit year is the only refusal here titled Aviso instead of Atenção.
    QTest::newRow("two-digit year") << "01/01/20__" << false << vazio << MsgAnoQuatroDigitos << Aviso;
    // With HojeFixo as today, the 16th is one day ahead, refused unless futura allows it.
    QTest::newRow("tomorrow refused") << "16/06/2024" << false << vazio << MsgDataFutura << Atencao;
    QTest::newRow("tomorrow allowed") << "16/06/2024" << true << "16/06/2024" << "" << "";
    QTest::newRow("today accepted") << "15/06/2024" << false << "15/06/2024" << "" << "";
}
// clang-format on

void TstRotinasCampo::validaData()
{
    QFETCH(QString, digitado);
    QFETCH(bool, futura);
    QFETCH(QString, final);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    Janela w;
    QVERIFY(w.pronta());
    w.caixa->setMask(QStringLiteral("##/##/####"));
    w.caixa->setText(digitado);
    w.focoFora();
    RoteiroMsgBox roteiro;
    if (!mensagem.isEmpty())
        roteiro.espera(mensagem, titulo, vbOK, vbOKOnly);
    ValidaData(w.caixa, futura);
    QCOMPARE(w.caixa->text(), final);
    // The box regains the focus exactly when a message was expected.
    QCOMPARE(w.caixa->hasFocus(), !mensagem.isEmpty());
}

// clang-format off
void TstRotinasCampo::validaPeriodo_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("mensagem");
    // The start is passed as a string and the end sits in the box: an end without a start is
    // refused, while an empty end is accepted with no message.
    QTest::newRow("no start") << DataVazia << "10/10/2020" << DataVazia << MsgInicioNaoEspecificado;
    QTest::newRow("empty end") << DataVazia << DataVazia << DataVazia << "";
    QTest::newRow("equal dates") << "10/10/2020" << "10/10/2020" << "10/10/2020" << "";
    QTest::newRow("end before start") << "10/10/2020" << "09/10/2020" << DataVazia << MsgFimMenorQueInicio;
    QTest::newRow("end not a date") << "10/10/2020" << "31/11/2020" << DataVazia << MsgDataInvalida;
    // 2030 lies after the pinned today.
    QTest::newRow("end in the future") << "10/10/2020" << "01/01/2030" << DataVazia << MsgDataFutura;
}
// clang-format on

void TstRotinasCampo::validaPeriodo()
{
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QString, final);
    QFETCH(QString, mensagem);
    Janela w;
    QVERIFY(w.pronta());
    w.caixa->setMask(QStringLiteral("##/##/####"));
    w.caixa->setText(fim);
    w.focoFora();
    RoteiroMsgBox roteiro;
    if (!mensagem.isEmpty())
        roteiro.espera(mensagem, Atencao, vbOK, vbOKOnly);
    ValidaPeriodo(w.caixa, inicio, false);
    QCOMPARE(w.caixa->text(), final);
    QCOMPARE(w.caixa->hasFocus(), !mensagem.isEmpty());
}

// clang-format off
void TstRotinasCampo::enteringIdentificationBox_data()
{
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<QString>("editado");
    // Shown text, formatted or not, is reduced to its digits and fed into the fourteen places of
    // MascaraCpfCnpj; a CNPJ fills them all, shorter numbers leave prompts.
    QTest::newRow("cpf") << "123.456.789-01" << "12345678901___";
    QTest::newRow("cnpj") << "12.345.678/0001-90" << "12345678000190";
    QTest::newRow("cpe") << "1234567-8" << "12345678______";
    QTest::newRow("empty") << "" << "______________";
}
// clang-format on

void TstRotinasCampo::enteringIdentificationBox()
{
    QFETCH(QString, mostrado);
    QFETCH(QString, editado);
    Janela w;
    QVERIFY(w.pronta());
    w.caixa->setText(mostrado); // shown with no mask while the focus is elsewhere
    w.focoFora();
    // PreparaCampoCpfCnpj is expected to set the mask, keep '_' as the prompt and put the focus in
    // the box.
    PreparaCampoCpfCnpj(w.caixa);
    QCOMPARE(w.caixa->Mask(), MascaraCpfCnpj);
    QCOMPARE(w.caixa->text(), editado);
    QCOMPARE(w.caixa->PromptChar(), QStringLiteral("_"));
    QVERIFY(w.caixa->hasFocus());
}

// clang-format off
void TstRotinasCampo::leavingIdentificationBox_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("cpe");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("mensagem");
    const QString m = MascaraCpfCnpj;
    // Accepted numbers are shown formatted with the mask removed, so Mask() is empty; refused ones
    // go back to all prompts under the mask with a message.
    QTest::newRow("valid cpf") << "12345678909" << false << "123.456.789-09" << "" << "";
    QTest::newRow("valid cnpj") << "11222333000181" << false << "11.222.333/0001-81" << "" << "";
    QTest::newRow("ten digits") << "1234567890" << false << "______________" << m << MsgCpfCnpjInvalido;
    // The cpe flag changes which message a refusal shows.
    QTest::newRow("ten digits, cpe allowed") << "1234567890" << true << "______________" << m << MsgCpfCnpjCpeInvalido;
    QTest::newRow("wrong check digit") << "12345678901" << false << "______________" << m << MsgCpfCnpjInvalido;
    // Without the flag an eight-digit number is refused.
    QTest::newRow("cpe refused without flag") << "12345679" << false << "______________" << m << MsgCpfCnpjInvalido;
    // An empty box is not refused: no message and no focus taken, but the mask stays.
    QTest::newRow("empty") << "" << false << "______________" << m << "";
}
// clang-format on

void TstRotinasCampo::leavingIdentificationBox()
{
    QFETCH(QString, digitado);
    QFETCH(bool, cpe);
    QFETCH(QString, final);
    QFETCH(QString, mascara);
    QFETCH(QString, mensagem);
    Janela w;
    QVERIFY(w.pronta());
    PreparaCampoCpfCnpj(w.caixa);
    w.caixa->setCursorPosition(0);
    // Keys are typed rather than set, so the digits pass through the mask as a user's would.
    QTest::keyClicks(w.caixa, digitado);
    w.focoFora();
    RoteiroMsgBox roteiro;
    if (!mensagem.isEmpty())
        roteiro.espera(mensagem, Atencao, vbOK, vbOKOnly);
    ValidaCampoCpfCnpj(w.caixa, cpe);
    QCOMPARE(w.caixa->text(), final);
    QCOMPARE(w.caixa->Mask(), mascara);
    QCOMPARE(w.caixa->hasFocus(), !mensagem.isEmpty());
    // DesformataCampoCpfCnpj gives back the typed digits after an acceptance and an empty string
    // after a refusal.
    QCOMPARE(DesformataCampoCpfCnpj(w.caixa), mensagem.isEmpty() ? digitado : QString());
}

void TstRotinasCampo::desformataCampoFromEitherState()
{
    MaskEdBox caixa;
    // With no mask, the formatted display text is stripped to its digits.
    caixa.setText(QStringLiteral("12.345.678/0001-90"));
    QCOMPARE(DesformataCampoCpfCnpj(&caixa), QStringLiteral("12345678000190"));
    // Still in editing (a command that takes no focus): the raw digits, never a prompt.
    caixa.setText(QStringLiteral("12345678901___"));
    // Under the mask with prompts only the typed digits come back, and the prompt and text are
    // left as they were.
    caixa.setMask(MascaraCpfCnpj);
    QCOMPARE(DesformataCampoCpfCnpj(&caixa), QStringLiteral("12345678901"));
    QCOMPARE(caixa.PromptChar(), QStringLiteral("_"));
    QCOMPARE(caixa.text(), QStringLiteral("12345678901___"));
}

// clang-format off
void TstRotinasCampo::cepLength_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("final");
    QTest::addColumn<bool>("recusa");
    // ValidaTamanhoCampo gets 8 as the required length: seven digits are refused and cleared,
    // eight pass, and an empty box passes.
    QTest::newRow("seven digits") << "7004091" << "" << true;
    QTest::newRow("eight digits") << "70040910" << "70040910" << false;
    QTest::newRow("empty") << "" << "" << false;
}
// clang-format on

void TstRotinasCampo::cepLength()
{
    QFETCH(QString, digitado);
    QFETCH(QString, final);
    QFETCH(bool, recusa);
    const QString mascaraCep = QStringLiteral("#####-###");
    Janela w;
    QVERIFY(w.pronta());
    w.caixa->setMask(mascaraCep);
    // With prompts excluded, text() gives bare digits, so a cleared box reads as empty.
    w.caixa->setPromptInclude(false);
    w.caixa->setText(digitado);
    w.focoFora();
    RoteiroMsgBox roteiro;
    if (recusa)
        roteiro.espera(MsgCepIncompleto, TituloAplicacao(), vbOK, vbOKOnly);
    ValidaTamanhoCampo(w.caixa, 8, MsgCepIncompleto, mascaraCep);
    QCOMPARE(w.caixa->text(), final);
    // The mask stays whether or not the length is refused.
    QCOMPARE(w.caixa->Mask(), mascaraCep);
    QCOMPARE(w.caixa->hasFocus(), recusa);
}

void TstRotinasCampo::selecionaTexto()
{
    CaixaTexto caixa;
    caixa.setText(QStringLiteral("1.234,56"));
    // The whole text is selected: start 0, length 8 for "1.234,56".
    SelecionaTexto(&caixa);
    QCOMPARE(caixa.SelStart(), 0);
    QCOMPARE(caixa.SelLength(), 8);
    QLabel semTexto;
    SelecionaTexto(&semTexto); // ignored
    // A null widget is tolerated too.
    SelecionaTexto(nullptr);
}

void TstRotinasCampo::keyFilters_data()
{
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("virgulaSelecionada");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("resultado");
    // Each row runs one key through a filter that rewrites it in place, where 0 means discarded; 8
    // is Backspace, 13 Enter and 22 the control code of Ctrl+V.
    QTest::newRow("decimal: digit") << true << "" << false << int('5') << int('5');
    QTest::newRow("decimal: first comma") << true << "" << false << int(',') << int(',');
    QTest::newRow("decimal: point") << true << "" << false << int('.') << 0;
    QTest::newRow("decimal: minus") << true << "" << false << int('-') << 0;
    // Only one comma is allowed, even when the existing comma is selected and would be typed over.
    QTest::newRow("decimal: second comma") << true << "12,3" << false << int(',') << 0;
    QTest::newRow("decimal: comma over selected comma") << true << "12,3" << true << int(',') << 0;
    QTest::newRow("decimal: backspace") << true << "12,3" << false << 8 << 8;
    QTest::newRow("decimal: paste shortcut") << true << "" << false << 22 << 0;
    QTest::newRow("decimal: enter") << true << "" << false << 13 << 0;
    QTest::newRow("numeric: digit") << false << "12" << false << int('0') << int('0');
    QTest::newRow("numeric: comma") << false << "" << false << int(',') << 0;
    QTest::newRow("numeric: backspace") << false << "" << false << 8 << 8;
    QTest::newRow("numeric: paste shortcut") << false << "" << false << 22 << 0;
}

void TstRotinasCampo::keyFilters()
{
    QFETCH(bool, decimal);
    QFETCH(QString, texto);
    QFETCH(bool, virgulaSelecionada);
    QFETCH(int, tecla);
    QFETCH(int, resultado);
    CaixaTexto caixa;
    caixa.setText(texto);
    if (virgulaSelecionada)
        caixa.setSelection(texto.indexOf(QLatin1Char(',')), 1);
    if (decimal)
        FiltraTeclaDecimal(tecla, &caixa);
    else
        FiltraTeclaNumerica(tecla, &caixa);
    QCOMPARE(tecla, resultado);
    // Without a box, the decimal filter leaves a digit untouched.
    int semCaixa = int('7');
    FiltraTeclaDecimal(semCaixa, nullptr);
    QCOMPARE(semCaixa, int('7'));
}

void TstRotinasCampo::filtersOnTypedAndPastedText()
{
    CaixaTexto valor;
    // Each typed key goes through FiltraTeclaDecimal, so "1a.2,3,4" keeps the digits and the first
    // comma: 12,34.
    connect(&valor, &CaixaTexto::KeyPress, &valor, [&valor](int &k) { FiltraTeclaDecimal(k, &valor); });
    QTest::keyClicks(&valor, QStringLiteral("1a.2,3,4"));
    QCOMPARE(valor.text(), QStringLiteral("12,34"));
    valor.clear();
    QApplication::clipboard()->setText(QStringLiteral("9'9,9,9"));
    QTest::keyClick(&valor, Qt::Key_V, Qt::ControlModifier); // the shortcut itself is a key: discarded
    QCOMPARE(valor.text(), QString());
    // Shift+Insert pastes, and the pasted "9'9,9,9" is filtered the same way, keeping 99,99.
    QTest::keyClick(&valor, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(valor.text(), QStringLiteral("99,99"));
}

void TstRotinasCampo::criaBanco(QTemporaryDir &pasta)
{
    // The program folder points at the temporary directory, so the routines under test read the
    // file written here.
    DefinePastaPrograma(pasta.path());
    {
        // The SQLite driver opens the file despite its .mdb name.
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        bd.setDatabaseName(pasta.filePath(QStringLiteral("Contribuinte.mdb")));
        QVERIFY(bd.open());
        QSqlQuery q(bd);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE Operacao (Co_Operacao TEXT NOT NULL, De_Operacao TEXT NOT NULL)")));
        // The blanks around '  Entradas ' let carregaComboBox check that the entries are trimmed.
        QVERIFY(q.exec(QStringLiteral(
            "INSERT INTO Operacao VALUES ('T001', '  Entradas '), ('T002', 'Saídas'), ('T003', 'Outras')")));
        bd.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

void TstRotinasCampo::carregaComboBox()
{
    QTemporaryDir pasta;
    criaBanco(pasta);
    QString sql =
        QStringLiteral("SELECT De_Operacao AS cmb_Descricao FROM Operacao WHERE Co_Operacao <> ? ORDER BY Co_Operacao");
    CaixaCombinacao combo;
    int cliques = 0;
    connect(&combo, &CaixaCombinacao::Click, &combo, [&] { ++cliques; });
    // The parameter T003 excludes one of three rows, leaving Entradas and Saídas in code order.
    Carrega_ComboBox(&combo, sql, {QStringLiteral("T003")});
    QCOMPARE(combo.ListCount(), 2);
    QCOMPARE(combo.List(0), QStringLiteral("Entradas"));
    // Item data numbers the rows from 1 in load order, and no item is left selected.
    QCOMPARE(combo.ItemData(0), 1);
    QCOMPARE(combo.ItemData(1), 2);
    QCOMPARE(combo.ListIndex(), -1);
    // The pointer is expected back as an arrow after loading; the last line resets it for later
    // tests.
    QCOMPARE(PonteiroAtual(), Ponteiro::Seta);
    // A second call appends: the entries are listed twice, numbered from 1 again.
    Carrega_ComboBox(&combo, sql, {QStringLiteral("T003")});
    QCOMPARE(combo.ListCount(), 4);
    QCOMPARE(combo.List(2), QStringLiteral("Entradas"));
    QCOMPARE(combo.ItemData(2), 1);
    // No row: the combo stays as it was.
    Carrega_ComboBox(&combo, sql.replace(QStringLiteral("<>"), QStringLiteral("=")), {QStringLiteral("T999")});
    QCOMPARE(combo.ListCount(), 4);
    // Loading never raised Click.
    QCOMPARE(cliques, 0);
    // No database scope is left in use after the three loads.
    QCOMPARE(EscopoBanco::conexoesEmUso(), 0);
    DefinePonteiro(Ponteiro::Padrao);
}

void TstRotinasCampo::carregaComboBoxError()
{
    QTemporaryDir pasta;
    criaBanco(pasta);
    const QString semColuna = QStringLiteral("SELECT De_Operacao FROM Operacao");
    ErroInfo esperado;
    // The expected error is learned by asking the same query for ColunaDescricaoCombo, a column
    // this SELECT does not return, as the CampoInexistente check confirms.
    try {
        EscopoBanco banco;
        banco.consulta(semColuna).texto(ColunaDescricaoCombo);
    } catch (const Erro &e) {
        esperado = e.info();
    }
    QCOMPARE(esperado.numero, NumeroErro::CampoInexistente);
    CaixaCombinacao combo;
    combo.AddItem(QStringLiteral("existente"));
    {
        RoteiroMsgBox roteiro;
        // The message is expected to start with 3265 and a carriage return, followed by the error
        // description.
        roteiro.espera(QStringLiteral("3265\r") + esperado.descricao, TituloErroCarregaCombo, vbOK,
                       vbOKOnly | vbInformation);
        Carrega_ComboBox(&combo, semColuna);
    }
    // The failed load leaves the existing item alone.
    QCOMPARE(combo.ListCount(), 1);
    QCOMPARE(PonteiroAtual(), Ponteiro::Seta);
    DefinePonteiro(Ponteiro::Padrao);
}

void TstRotinasCampo::gridThroughDataFileKeepsNothingOpen()
{
    QTemporaryDir pasta;
    criaBanco(pasta);
    GradeConsulta grade;
    grade.defineConsulta(QStringLiteral("SELECT Co_Operacao, De_Operacao FROM Operacao WHERE Co_Operacao > ?"),
                         {QStringLiteral("T001")});
    // The rows after T001 are T002 and T003.
    grade.Refresh();
    QCOMPARE(grade.RowCount(), 2);
    // The refresh leaves no database scope in use.
    QCOMPARE(EscopoBanco::conexoesEmUso(), 0);
    EscopoBanco banco;
    // An update through a new scope changes exactly one row after the grid has read the file.
    QCOMPARE(banco.executa(QStringLiteral("UPDATE Operacao SET De_Operacao = ? WHERE Co_Operacao = ?"),
                           {QStringLiteral("Saídas do Estado"), QStringLiteral("T002")}),
             1);
}

QTEST_MAIN(TstRotinasCampo)
#include "tst_rotinascampo.moc"
