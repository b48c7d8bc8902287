/*
 * Qt Test suite for the contributor editor's identification and address behaviour. It covers the
 * pure helpers first: the correspondence line, decimal storage, and the registration message. Then
 * it types into and leaves single fields, and saves FACs that are new, change key, move
 * declarations or pick a municipality. Each slot gets a fresh PastaCadastro and a fixed "today"
 * from init; cleanup deletes every registered window, so the next AlteraFac cannot reuse an
 * editor. Expected message boxes are declared on a RoteiroMsgBox with espera before the action
 * that raises them, and completo then checks that all appeared. Data-driven slots pair a _data
 * slot's columns with QFETCH.
 */
#include "AjudantesEditor.h"
#include "BotaoOpcao.h"
#include "CaixaLista.h"
#include "Datas.h"
#include "FixtureEditor.h"
#include "GradeConsulta.h"
#include "Identificadores.h"
#include "RoteiroMsgBox.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// The tests tell the kind of key by its length: 14 characters is treated as a company, 11 as a
// CPF. novoFac and the tab checks branch on that size.
const QString Cnpj = QStringLiteral("11222333000181");
const QString OutroCnpj = QStringLiteral("44555666000181");
const QString Cpf = QStringLiteral("52998224725");
const QString OutroCpf = QStringLiteral("98765432100");
const QString MsgNovaInclusao = QStringLiteral("Não permitida nova inclusão\npara este contribuinte.");

// A registration of 14 digits with its check digit, from the first 13.
QString inscricao(const QString &inicio)
{
    // Tries each final digit from 0 to 9 and returns the first 14-character string that
    // ValidaInscricaoEstadual accepts. For example, inscricao("0000000012345") is those 13 digits
    // plus the accepted digit. If no digit passes, the result is an empty string.
    for (int d = 0; d <= 9; ++d)
        if (ValidaInscricaoEstadual(inicio + QString::number(d)))
            return inicio + QString::number(d);
    return QString();
}

// Sums the rows under one registration across the three declaration tables. The tests expect each
// InsereDeclaracao call to count 3, so two calls give 6.
int contaDeclaracoes(const QString &insc)
{
    return int(Conta("SELECT count(*) FROM Declar WHERE Co_Inscricao = ?", {insc}) +
               Conta("SELECT count(*) FROM DeclCamp WHERE Co_Inscricao = ?", {insc}) +
               Conta("SELECT count(*) FROM Garantido WHERE Co_Inscricao = ?", {insc}));
}

}

// Each private slot is a test case; a slot followed by one named with _data is run once per row of
// that table.
class TstIdentificacao : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void linhaCorrespondencia_data();
    void linhaCorrespondencia();
    void valorDecimal_data();
    void valorDecimal();
    void camposDigitados_data();
    void camposDigitados();
    void inscricaoFormatoAntigo();
    void capitalRecusadoNaoGrava();
    void novoFac_data();
    void novoFac();
    void novoCnpjRecusado();
    void trocaChave();
    void trocaChaveParaCpfComFacs();
    void trocaChaveOcupada();
    void inscricaoMoveDeclaracoes();
    void inscricaoEmBranco_data();
    void inscricaoEmBranco();
    void inscricaoComDeclaracoesNoDestino();
    void nomeComAspasIdaEVolta();
    void ufDoEstadoEOutras();
    void copiaEndereco();
    void cancelarDevolveCodigoMunicipio();
    void carregaPredioSemMarcar();

private:
    // Owns the test data folder; init creates a new one and cleanup releases it, so no test sees
    // another's rows.
    std::unique_ptr<PastaCadastro> m_pasta;
};

void TstIdentificacao::init()
{
    m_pasta = std::make_unique<PastaCadastro>();
    // Fixes today at 1 June 2024, which makes the "future start" row's 02/06/2024 exactly one day
    // ahead.
    DefineHojeParaTestes(QDate(2024, 6, 1));
}

void TstIdentificacao::cleanup()
{
    // Deleting every window first means the next test opens a new editor instead of getting the
    // reused one, which AlteraFac would otherwise return.
    for (QWidget *j : RegistroJanelas::Todas())
        delete j;
    // A null QDate lifts the fixed day, so no later code runs with the test date.
    DefineHojeParaTestes(QDate());
    m_pasta.reset();
}

// clang-format off
void TstIdentificacao::linhaCorrespondencia_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("logradouro");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("complemento");
    QTest::addColumn<QString>("linha");

    // The line is the type, a dot and a space, then the street, a comma and the number, and " / "
    // before the complement; each empty part drops its separator.
    QTest::newRow("number") << "RU" << "DAS FLORES" << "123" << "" << "RU. DAS FLORES, 123";
    QTest::newRow("number and complement") << "RU" << "DAS FLORES" << "123" << "APTO 2"
                                           << "RU. DAS FLORES, 123 / APTO 2";
    QTest::newRow("complement only") << "RU" << "DAS FLORES" << "" << "APTO 2" << "RU. DAS FLORES / APTO 2";
    // With no type, the dot and space still lead the line.
    QTest::newRow("no street type") << "" << "DAS FLORES" << "" << "" << ". DAS FLORES";
    // A street of 40 and a number of 6 with a two-letter type: the complement's length sets T.
    const QString rua = QString(40, u'L');
    const QString num = QStringLiteral("123456");
    // The complement is T minus 48 long, so T is the length of type, street, number and complement
    // together without separators (2 + 40 + 6 + complement).
    auto comp = [](int t) { return QString(t - 48, u'C'); };
    // At T 93 all seven separator characters fit: 93 + 2 + 2 + 3 = 100.
    QTest::newRow("T 93") << "RU" << rua << num << comp(93) << "RU. " + rua + ", " + num + " / " + comp(93);
    // At T 94 the full separators would give 101, so the space after the comma goes and the line
    // is 100 again.
    QTest::newRow("T 94") << "RU" << rua << num << comp(94) << "RU. " + rua + "," + num + " / " + comp(94);
    // At T 95 the spaces around the slash go as well: 95 + 2 + 1 + 1 = 99.
    QTest::newRow("T 95") << "RU" << rua << num << comp(95) << "RU. " + rua + "," + num + "/" + comp(95);
    QTest::newRow("T 96") << "RU" << rua << num << comp(96) << "RU. " + rua + "," + num + "/" + comp(96);
    // At T 97 the space after the type's dot also goes: 97 + 1 + 1 + 1 = 100.
    QTest::newRow("T 97") << "RU" << rua << num << comp(97) << "RU." + rua + "," + num + "/" + comp(97);
    // At T 98 the comma between street and number is dropped too, leaving 98 + 1 + 1 = 100.
    QTest::newRow("T 98") << "RU" << rua << num << comp(98) << "RU." + rua + num + "/" + comp(98);
}
// clang-format on

void TstIdentificacao::linhaCorrespondencia()
{
    QFETCH(QString, tipo);
    QFETCH(QString, logradouro);
    QFETCH(QString, numero);
    QFETCH(QString, complemento);
    QFETCH(QString, linha);
    const QString feita = LinhaCorrespondencia(tipo, logradouro, numero, complemento);
    QCOMPARE(feita, linha);
    // Every row, short or shrunk, must also stay within 100 characters.
    QVERIFY(feita.size() <= 100);
}

void TstIdentificacao::valorDecimal_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("digitos");
    // Each row gives the typed text, the most integer digits allowed, and the expected stored
    // string; the stored string is the amount in hundredths with no separators.
    QTest::addColumn<QString>("armazenado"); // "-" refused

    // "7,5" is read as 7.50 and stored as "750", so a single decimal is scaled, never taken as 75.
    QTest::newRow("7,5") << "7,5" << 15 << "750";
    QTest::newRow("shown 7,50") << "7,50" << 15 << "750";
    // Thousands dots are dropped: "1.234,56" becomes "123456".
    QTest::newRow("shown with thousands") << "1.234,56" << 15 << "123456";
    QTest::newRow("empty") << "" << 15 << "";
    // Only empty text stores empty; zero, shown or typed, keeps two decimal places as "000".
    QTest::newRow("zero") << "0" << 15 << "000";
    QTest::newRow("zero shown") << "0,00" << 15 << "000";
    // Fifteen integer digits are accepted and give a 17-character string; a sixteenth is refused
    // rather than cut.
    QTest::newRow("15 integer digits") << "123456789012345" << 15 << "12345678901234500";
    QTest::newRow("16 integer digits") << "1234567890123456" << 15 << "-";
    // The digits column is the integer limit, so an area of seven digits passes at 7 and eight
    // digits are refused.
    QTest::newRow("area of 7") << "1234567,8" << 7 << "123456780";
    QTest::newRow("area of 8") << "12345678" << 7 << "-";
    // A third decimal is refused rather than rounded.
    QTest::newRow("three decimals") << "1,234" << 15 << "-";
    QTest::newRow("letters") << "12a" << 15 << "-";
}

// What the savers store of a decimal box, or refuse rather than store at another scale.
void TstIdentificacao::valorDecimal()
{
    QFETCH(QString, texto);
    QFETCH(int, digitos);
    QFETCH(QString, armazenado);
    // An empty optional means a refusal.
    const std::optional<QString> v = ValorDecimalArmazenado(texto, digitos);
    // "-" in the table means a refusal is expected; otherwise value_or("-") makes an unexpected
    // refusal fail the compare instead of throwing.
    if (armazenado == "-")
        QVERIFY(!v);
    else
        QCOMPARE(v.value_or("-"), armazenado);
}

// clang-format off
void TstIdentificacao::camposDigitados_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("fica");
    QTest::addColumn<QString>("mensagem"); // title, LF, text; empty when none

    // The row types only the last six characters (mid(8)) of a valid 14-character registration
    // whose first eight are zeros, and expects the box to pad it back to the whole registration.
    const QString valida = inscricao("0000000012345");
    QTest::newRow("registration padded") << 0 << "txtInscricao" << valida.mid(8) << valida << "";
    // A wrong registration empties the box and raises the Atenção box.
    QTest::newRow("registration wrong") << 0 << "txtInscricao" << "12345" << ""
                                        << "Atenção\nInscrição Estadual incorreta.";
    // Junta numbers are zero-padded to 18 digits: "123" gains 15 zeros.
    QTest::newRow("junta padded") << 0 << "txtJuntaComercial" << "123" << "000000000000000123" << "";
    QTest::newRow("junta empty") << 0 << "txtJuntaComercial" << "" << "" << "";
    // Accepted amounts are shown with two decimals and thousands dots.
    QTest::newRow("capital 7,5") << 0 << "txtCapitalSocial" << "7,5" << "7,50" << "";
    QTest::newRow("capital of 15 digits") << 0 << "txtCapitalSocial" << "123456789012345"
                                          << "123.456.789.012.345,00" << "";
    // Sixteen digits raise the warning and stay as typed, unformatted.
    QTest::newRow("capital of 16 digits") << 0 << "txtCapitalSocial" << "1234567890123456" << "1234567890123456"
                                          << "Aviso\nValor muito grande.";
    // A date one day ahead of the fixed today is refused, and the box goes back to its empty date
    // mask.
    QTest::newRow("future start") << 0 << "txtDataInicioAtv" << "02/06/2024" << "__/__/____"
                                   << "Atenção\nEste campo não pode ser preenchido com data futura.";
    QTest::newRow("area 123456") << 1 << "txtAreaUtilizada" << "123456" << "123.456,00" << "";
    QTest::newRow("area 12,5") << 1 << "txtAreaUtilizada" << "12,5" << "12,50" << "";
    // Seven integer digits in the area are refused with a two-line message, and the box is
    // emptied.
    QTest::newRow("area of 7 digits") << 1 << "txtAreaUtilizada" << "1234567" << ""
                                      << "Aviso\nValor da Área Utilizada muito grande.\nO sistema armazena valores "
                                         "até 999.999,99";
    // An incomplete CEP empties the box; a full one stays as the bare eight digits.
    QTest::newRow("CEP of 5 digits") << 1 << "txtCep" << "12345" << "" << "Pelmora\nCep incompleto.";
    QTest::newRow("CEP whole") << 1 << "txtCep" << "12345678" << "12345678" << "";
    QTest::newRow("correspondence CEP of 3") << 2 << "txtCepCorresp" << "123" << "" << "Pelmora\nCep incompleto.";
    // Leaving the district box trims its blanks and turns it to upper case.
    QTest::newRow("bairro upper case") << 1 << "txtBairro" << "  centro " << "CENTRO" << "";
}
// clang-format on

// A field typed and left: what it shows then, the message it gave, and the tab marked.
void TstIdentificacao::camposDigitados()
{
    QFETCH(int, aba);
    QFETCH(QString, controle);
    QFETCH(QString, digitado);
    QFETCH(QString, fica);
    QFETCH(QString, mensagem);
    InsereFac({Cnpj, "01", "Empresa"});
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    MostraAba(editor, aba);
    // The title is section 0, and section('\n', 1) keeps everything after it, so a message that
    // itself spans lines is passed whole.
    if (!mensagem.isEmpty())
        roteiro.espera(mensagem.section('\n', 1), mensagem.section('\n', 0, 0));
    Digita(editor, controle, digitado);
    QVERIFY(roteiro.completo());
    auto *caixa = Controle<QLineEdit>(editor, controle);
    // The static cast chooses the member by static type, so a masked box is read through
    // MaskEdBox's own text, not QLineEdit's.
    const QString lido = qobject_cast<MaskEdBox *>(caixa) ? static_cast<MaskEdBox *>(caixa)->text() : caixa->text();
    QCOMPARE(lido, fica);
    // The tab counts as saved only when the box ends empty or at the empty date mask. A refused or
    // blank entry changes nothing, while any kept value, such as "12345678" in the CEP, marks the
    // tab.
    QCOMPARE(editor.booAbaSalva(aba), fica.isEmpty() || fica == "__/__/____");
}

void TstIdentificacao::inscricaoFormatoAntigo()
{
    // Nine digits of the old form with municipality 101: characters 6 to 8 once padded.
    const QString texto = MensagemInscricaoIncorreta("00000101345670");
    QCOMPARE(texto, QStringLiteral("Inscrição Estadual incorreta.\nNão se usa mais os três dígitos do município à\n"
                                   "esquerda do número da inscrição estadual.\nSe você informou a inscrição no "
                                   "formato XXX99999-9,\nonde 'XXX' >= 100, substitua tal valor por '000'.\nPor "
                                   "exemplo, uma inscrição do tipo 10134567-8\nficaria assim: 00034567-8."));
    // With 099 in the municipality position, below 100, only the short message is given.
    QCOMPARE(MensagemInscricaoIncorreta("00000099345670"), QStringLiteral("Inscrição Estadual incorreta."));

    InsereFac({Cnpj, "01", "Empresa"});
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    QString antiga;
    // Searches for a last digit that makes the padded form invalid, so the nine typed characters
    // really are rejected.
    for (int d = 0; d <= 9 && antiga.isEmpty(); ++d)
        if (!ValidaInscricaoEstadual("0000010134567" + QString::number(d)))
            antiga = "10134567" + QString::number(d);
    // The expected message is the one computed for the padded 14-character form, "00000" plus the
    // nine typed characters.
    roteiro.espera(MensagemInscricaoIncorreta("00000" + antiga), "Atenção");
    Digita(editor, "txtInscricao", antiga);
    QCOMPARE(Controle<QLineEdit>(editor, "txtInscricao")->text(), QString());
}

// An amount left unformatted after its refusal is not stored at another scale.
void TstIdentificacao::capitalRecusadoNaoGrava()
{
    InsereFac({Cnpj, "01", "Empresa"});
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    // The same warning is expected twice: once when Digita leaves the box, and again when the save
    // checks the amount.
    roteiro.espera("Valor muito grande.", "Aviso").espera("Valor muito grande.", "Aviso");
    Digita(editor, "txtCapitalSocial", "1234567890123456");
    Clica(editor, "cmdSalvar_0");
    // The refused amount leaves the column empty, and the tab stays unsaved.
    QCOMPARE(LinhaFac(Cnpj, "01").value("Va_capital_social").toString(), QString());
    QVERIFY(!editor.booAbaSalva(0));
}

void TstIdentificacao::novoFac_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("sequencial");
    // A CPF that already holds 01 and 02 gets 03; a CNPJ with no FAC gets 01.
    QTest::newRow("CPF with 01 and 02") << Cpf << "03";
    QTest::newRow("new CNPJ") << OutroCnpj << "01";
}

// The first save inserts the row and turns the editor into alter mode on it.
void TstIdentificacao::novoFac()
{
    QFETCH(QString, chave);
    QFETCH(QString, sequencial);
    InsereFac({Cpf, "01", "Primeira"});
    InsereFac({Cpf, "02", "Segunda"});
    InsereFac({Cnpj, "01", "Empresa"});
    RoteiroMsgBox roteiro;
    // The list's "Novo" button opens the editor for a FAC not yet stored.
    ListaAberta().findChild<QPushButton *>("cmdNovo")->click();
    frmAtualizaContribuinte &editor = EditorAberto();
    Digita(editor, "txtCpfCgc", chave);
    Digita(editor, "txtRazaoSocial", "Nova Razão");
    // A capital is typed only for the 14-digit key; the CPF row leaves it empty and expects an
    // empty column.
    Digita(editor, "txtCapitalSocial", chave.size() == 14 ? "7,5" : "");
    Clica(editor, "cmdSalvar_0");

    const QVariantMap linha = LinhaFac(chave, sequencial);
    QCOMPARE(linha.value("No_contribuinte").toString(), QStringLiteral("Nova Razão"));
    // "7,5" is stored as "750", the same scaling valorDecimal checks.
    QCOMPARE(linha.value("Va_capital_social").toString(), chave.size() == 14 ? QStringLiteral("750") : QString());
    // A new row gets the premises qualification "1" and "N" in both flags, although none of these
    // was typed.
    QCOMPARE(linha.value("Co_qualificacao_predio").toString(), QStringLiteral("1"));
    QCOMPARE(linha.value("In_livro_contador").toString(), QStringLiteral("N"));
    QCOMPARE(linha.value("Flg_valid").toString(), QStringLiteral("N"));
    QCOMPARE(editor.intAcao(), 2);
    QCOMPARE(editor.FacEmEdicao(), (std::optional<ChaveFac>{ChaveFac{chave, sequencial}}));
    QVERIFY(editor.booAbaSalva(0));
    // The list shows the new row selected as the one being edited.
    frmAbreContribuinte &lista = ListaAberta();
    QCOMPARE(lista.intIndLstContrib, lista.IndiceSelecionado());
    QCOMPARE(lista.CpfCgcSelecionado(), chave);
    QCOMPARE(lista.SequencialSelecionado(), sequencial);
    auto *abas = Controle<QTabWidget>(editor, "mpgAtualizaContrib");
    // After the insert the other tabs open. Tab 5 stays closed, and tab 6 opens only when the key
    // has 11 digits.
    for (int aba : {1, 2, 3, 4, 7})
        QVERIFY(abas->isTabEnabled(aba));
    QVERIFY(!abas->isTabEnabled(5));
    QCOMPARE(abas->isTabEnabled(6), chave.size() == 11);
    QCOMPARE(Controle<MaskEdBox>(editor, "txtCpfCgc")->text(), FormataCpfCnpj(chave));

    // Saved again, it is an update of that row.
    Digita(editor, "txtNomeFantasia", "Fantasia");
    Clica(editor, "cmdSalvar_0");
    QCOMPARE(LinhaFac(chave, sequencial).value("No_fantasia").toString(), QStringLiteral("Fantasia"));
    // The second save updated the row: the CPF has 3 rows (01, 02 and the new 03), and the new
    // CNPJ has 1.
    QCOMPARE(Conta("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?", {chave}), chave == Cpf ? 3 : 1);
}

void TstIdentificacao::novoCnpjRecusado()
{
    InsereFac({Cnpj, "01", "Empresa"});
    RoteiroMsgBox roteiro;
    ListaAberta().findChild<QPushButton *>("cmdNovo")->click();
    frmAtualizaContribuinte &editor = EditorAberto();
    // The CNPJ already has a FAC, so leaving the box refuses it and resets the box to its
    // 14-character empty mask.
    roteiro.espera(MsgNovaInclusao, "Atenção");
    Digita(editor, "txtCpfCgc", Cnpj);
    QCOMPARE(Controle<MaskEdBox>(editor, "txtCpfCgc")->text(), QStringLiteral("______________"));
    QVERIFY(roteiro.completo());

    // Nor does the save take it, should the box not have been left.
    Controle<MaskEdBox>(editor, "txtCpfCgc")->setText(Cnpj);
    roteiro.espera(MsgNovaInclusao, "Atenção");
    Clica(editor, "cmdSalvar_0");
    QCOMPARE(Conta("SELECT count(*) FROM CONTRIB"), 1);
}

// A CNPJ changed to another: its partners follow, the rural columns are emptied, the premises
// kept; the list row and its slot follow.
void TstIdentificacao::trocaChave()
{
    InsereFac({Cnpj, "01", "Empresa"});
    // The update has no WHERE clause, and at this point the table holds only this one row.
    Executa("UPDATE CONTRIB SET Nu_alvara = '123', Co_qualificacao_predio = '2', nu_area_total = '100', "
            "co_condicao_contribuinte = '01', Flg_valid = 'S'");
    InsereSocio(Cnpj, "01", "11144477735");
    InsereSocio(Cnpj, "01", "52998224725");
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    Digita(editor, "txtCpfCgc", OutroCnpj);
    Digita(editor, "txtRazaoSocial", "Empresa Renomeada");
    Clica(editor, "cmdSalvar_0");

    // The row is moved, not copied: nothing remains under the old key.
    QVERIFY(LinhaFac(Cnpj, "01").isEmpty());
    const QVariantMap linha = LinhaFac(OutroCnpj, "01");
    QCOMPARE(linha.value("No_contribuinte").toString(), QStringLiteral("Empresa Renomeada"));
    QCOMPARE(linha.value("nu_area_total").toString(), QString());
    QCOMPARE(linha.value("co_condicao_contribuinte").toString(), QString());
    QCOMPARE(linha.value("Nu_alvara").toString(), QStringLiteral("123"));
    QCOMPARE(linha.value("Co_qualificacao_predio").toString(), QStringLiteral("2"));
    // The validation flag is reset to "N" by the key change.
    QCOMPARE(linha.value("Flg_valid").toString(), QStringLiteral("N"));
    // Both partners now hang on the new key and the same sequence.
    QCOMPARE(Conta("SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND Nu_sequencial = '01'", {OutroCnpj}),
             2);
    frmAbreContribuinte &lista = ListaAberta();
    QCOMPARE(lista.CpfCgcSelecionado(), OutroCnpj);
    QCOMPARE(lista.findChild<CaixaLista *>("lstContrib")->List(lista.intIndLstContrib),
             QStringLiteral("44.555.666/0001-81  Empresa Renomeada"));
    // The list's stored column 0 for the row shows "N", like the row's Flg_valid.
    QCOMPARE(lista.OutMatContrib(lista.intIndLstContrib, 0), QStringLiteral("N"));
    QCOMPARE(editor.FacEmEdicao(), (std::optional<ChaveFac>{ChaveFac{OutroCnpj, "01"}}));
}

// A CNPJ turned into a CPF that has FACs 01 and 02 becomes its 03; the premises are emptied.
void TstIdentificacao::trocaChaveParaCpfComFacs()
{
    InsereFac({Cnpj, "01", "Empresa"});
    InsereFac({Cpf, "01", "Primeira"});
    InsereFac({Cpf, "02", "Segunda"});
    Executa("UPDATE CONTRIB SET Nu_alvara = '123', Nu_area_utilizada = '500' WHERE Nu_cpf_cgc_contrib = ?", {Cnpj});
    InsereSocio(Cnpj, "01", "11144477735");
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    Digita(editor, "txtCpfCgc", Cpf);
    // The licence box is disabled as soon as the key box holds a CPF, before any save.
    QVERIFY(!Controle<QLineEdit>(editor, "txtAlvara")->isEnabled());
    Clica(editor, "cmdSalvar_0");
    // The moved FAC takes the next free sequence for that CPF, 03, with the company's premises
    // emptied.
    const QVariantMap linha = LinhaFac(Cpf, "03");
    QCOMPARE(linha.value("No_contribuinte").toString(), QStringLiteral("Empresa"));
    QCOMPARE(linha.value("Nu_alvara").toString(), QString());
    QCOMPARE(linha.value("Nu_area_utilizada").toString(), QString());
    QCOMPARE(linha.value("Co_qualificacao_predio").toString(), QString());
    QCOMPARE(Conta("SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND Nu_sequencial = '03'", {Cpf}), 1);
    QCOMPARE(ListaAberta().SequencialSelecionado(), QStringLiteral("03"));
    // Tab 6 opens because the key is now a CPF.
    QVERIFY(Controle<QTabWidget>(editor, "mpgAtualizaContrib")->isTabEnabled(6));
}

// Onto a key and sequence another FAC holds: the engine refuses, and nothing of this FAC changes.
void TstIdentificacao::trocaChaveOcupada()
{
    InsereFac({Cpf, "01", "Primeira"});
    InsereFac({OutroCpf, "01", "Outra pessoa"});
    Executa("UPDATE CONTRIB SET nu_area_total = '100' WHERE Nu_cpf_cgc_contrib = ?", {Cpf});
    InsereSocio(Cpf, "01", "11144477735");
    const QVariantMap antes = LinhaFac(Cpf, "01");
    // No RoteiroMsgBox is set up here; the engine's error text is not fixed, so CaixasVistas
    // records the boxes and only the count and title are checked.
    frmAtualizaContribuinte &editor = AlteraFac(Cpf, "01");
    Digita(editor, "txtCpfCgc", OutroCpf);
    {
        CaixasVistas vistas;
        Clica(editor, "cmdSalvar_0");
        QCOMPARE(vistas.caixas().size(), 1);
        QCOMPARE(vistas.caixas().at(0).titulo, QStringLiteral("Erro!"));
    }
    // The whole row, partners included, is as before; the editor still holds the old key, and tab
    // 0 stays unsaved with the typed key.
    QCOMPARE(LinhaFac(Cpf, "01"), antes);
    QCOMPARE(Conta("SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ?", {Cpf}), 1);
    QCOMPARE(editor.FacEmEdicao(), (std::optional<ChaveFac>{ChaveFac{Cpf, "01"}}));
    QVERIFY(!editor.booAbaSalva(0));
}

void TstIdentificacao::inscricaoMoveDeclaracoes()
{
    const QString antiga = inscricao("0000000011111");
    const QString nova = inscricao("0000000022222");
    // The sixth field given to InsereFac is the registration under which declarations are filed.
    InsereFac({Cnpj, "01", "Empresa", "N", "N", antiga});
    InsereDeclaracao(antiga, "202301", "G1");
    InsereDeclaracao(antiga, "202302", "G2");
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    Digita(editor, "txtInscricao", nova);
    Clica(editor, "cmdSalvar_0");
    QCOMPARE(contaDeclaracoes(antiga), 0);
    // Both declarations, three rows each, now sit under the new registration.
    QCOMPARE(contaDeclaracoes(nova), 6);
    QCOMPARE(LinhaFac(Cnpj, "01").value("Nu_inscricao_estadual").toString(), nova);
    QCOMPARE(editor.FacSalva().identificacao.inscricao, nova);
}

void TstIdentificacao::inscricaoEmBranco_data()
{
    QTest::addColumn<int>("resposta");
    // The answer given to the question decides the outcome: Yes deletes the declarations and
    // stores the empty registration, No writes nothing.
    QTest::newRow("Yes deletes") << int(vbYes);
    QTest::newRow("No writes nothing") << int(vbNo);
}

void TstIdentificacao::inscricaoEmBranco()
{
    QFETCH(int, resposta);
    const QString antiga = inscricao("0000000011111");
    InsereFac({Cnpj, "01", "Empresa", "N", "N", antiga});
    InsereDeclaracao(antiga, "202301", "G1");
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    Digita(editor, "txtInscricao", "");
    roteiro.espera("Gravar a inscrição estadual em branco irá ocasionar a\nEXCLUSÃO das DECLARAÇÕES já cadastradas "
                   "para tal contribuinte.\nConfirma atualização e conseqüente exclusão de declarações ?",
                   "Atenção", resposta, vbYesNo);
    Clica(editor, "cmdSalvar_0");
    const bool sim = resposta == vbYes;
    // On No, the three rows and the old registration stay, and tab 0 stays unsaved.
    QCOMPARE(contaDeclaracoes(antiga), sim ? 0 : 3);
    QCOMPARE(LinhaFac(Cnpj, "01").value("Nu_inscricao_estadual").toString(), sim ? QString() : antiga);
    QCOMPARE(editor.booAbaSalva(0), sim);
}

// Declarations are never merged with others already stored under the new registration.
void TstIdentificacao::inscricaoComDeclaracoesNoDestino()
{
    const QString antiga = inscricao("0000000011111");
    const QString nova = inscricao("0000000022222");
    InsereFac({Cnpj, "01", "Empresa", "N", "N", antiga});
    InsereDeclaracao(antiga, "202301", "G1");
    InsereDeclaracao(nova, "202301", "G2");
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    Digita(editor, "txtInscricao", nova);
    roteiro.espera("Já existem declarações cadastradas para a nova inscrição estadual.\nAtualização não pode ser "
                   "efetuada !",
                   "Atenção");
    Clica(editor, "cmdSalvar_0");
    // Neither side changes: three rows each, and the FAC keeps the old registration.
    QCOMPARE(contaDeclaracoes(antiga), 3);
    QCOMPARE(contaDeclaracoes(nova), 3);
    QCOMPARE(LinhaFac(Cnpj, "01").value("Nu_inscricao_estadual").toString(), antiga);
}

void TstIdentificacao::nomeComAspasIdaEVolta()
{
    InsereFac({Cnpj, "01", "Empresa"});
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    // The name mixes double quotes, an apostrophe, a semicolon, a comment marker and an ampersand;
    // it must come back from the row, the box and the list exactly as typed.
    const QString nome = QStringLiteral("Açaí \"Bom\" D'Ávila; DROP TABLE CONTRIB -- & Cia");
    Digita(editor, "txtRazaoSocial", nome);
    Clica(editor, "cmdSalvar_0");
    QCOMPARE(LinhaFac(Cnpj, "01").value("No_contribuinte").toString(), nome);
    // AlteraFac reloads into the same editor, so the earlier reference still reads the box.
    AlteraFac(Cnpj, "01");
    QCOMPARE(Controle<QLineEdit>(editor, "txtRazaoSocial")->text(), nome);
    QCOMPARE(ListaAberta().findChild<CaixaLista *>("lstContrib")->List(ListaAberta().intIndLstContrib),
             "11.222.333/0001-81  " + nome);
}

// The home state's municipality comes from the grid with its code; any other is typed, no code.
void TstIdentificacao::ufDoEstadoEOutras()
{
    InsereFac({Cnpj, "01", "Empresa"});
    // The row starts in the home state with a municipality name and code.
    Executa("UPDATE CONTRIB SET sg_uf = 'QX', No_municipio = 'Porto Alvorada', Co_municipio = '9900108'");
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    MostraAba(editor, 1);
    auto *uf = Controle<CaixaCombinacao>(editor, "cmbUf");
    auto *municipio = Controle<QLineEdit>(editor, "txtMunicipio");
    auto *botao = Controle<QPushButton>(editor, "cmdMunicipio");
    auto *grade = Controle<GradeConsulta>(editor, "dbgMunicipio");
    // In the home state the name is not typed: the box is disabled and chosen through the button.
    QVERIFY(!municipio->isEnabled());
    QVERIFY(botao->isVisibleTo(&editor));

    // Switching to another state empties the name and the code, enables typing and hides the
    // button.
    uf->setListIndex(uf->findText("SP"));
    Sai(uf);
    QCOMPARE(municipio->text(), QString());
    QVERIFY(municipio->isEnabled());
    QVERIFY(!botao->isVisibleTo(&editor));
    QCOMPARE(editor.strCodMunicipio, QString());
    Digita(editor, "txtMunicipio", "Campinas");
    QCOMPARE(municipio->text(), QStringLiteral("CAMPINAS"));
    Clica(editor, "cmdSalvar_1");
    // A municipality typed for another state is stored by name only, with no code.
    QCOMPARE(LinhaFac(Cnpj, "01").value("Co_municipio").toString(), QString());
    QCOMPARE(LinhaFac(Cnpj, "01").value("No_municipio").toString(), QStringLiteral("CAMPINAS"));

    // Back to the home state: chosen in the grid, the choice marks the tab and carries its code.
    uf->setListIndex(uf->findText("QX"));
    Sai(uf);
    QCOMPARE(municipio->text(), QString());
    botao->click();
    QVERIFY(grade->isVisibleTo(&editor));
    grade->setRow(1);
    const QString codigo = grade->Text(0);
    const QString nome = grade->Text(1);
    int enter = EntradaTexto::TeclaEnter;
    emit grade->KeyPress(enter);
    QVERIFY(!grade->isVisibleTo(&editor));
    QCOMPARE(municipio->text(), nome);
    // Choosing in the grid marks tab 1 as changed, although nothing was typed.
    QVERIFY(!editor.booAbaSalva(1));
    Clica(editor, "cmdSalvar_1");
    QCOMPARE(LinhaFac(Cnpj, "01").value("Co_municipio").toString(), codigo);
    QCOMPARE(LinhaFac(Cnpj, "01").value("sg_uf").toString(), QStringLiteral("QX"));

    // Escape closes the grid without a choice.
    botao->click();
    int escape = EntradaTexto::TeclaEscape;
    emit grade->KeyPress(escape);
    QVERIFY(!grade->isVisibleTo(&editor));
    QCOMPARE(municipio->text(), nome);
    QVERIFY(editor.booAbaSalva(1));
}

// The copy takes tab 1 as shown, trims the parts of the line only, and always marks tab 2.
void TstIdentificacao::copiaEndereco()
{
    InsereFac({Cnpj, "01", "Empresa"});
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    auto *tipo = Controle<CaixaCombinacao>(editor, "cmbTpLogr");
    tipo->setListIndex(tipo->findText("RU", Qt::MatchStartsWith));
    // The blanks here show which parts the copy trims: street and complement inside the line, but
    // not the district.
    Controle<QLineEdit>(editor, "txtLogradouro")->setText("  DAS FLORES ");
    Controle<MaskEdBox>(editor, "txtNumero")->setText("123");
    Controle<QLineEdit>(editor, "txtComplemento")->setText(" APTO 2");
    Controle<QLineEdit>(editor, "txtBairro")->setText(" CENTRO ");
    auto *uf = Controle<CaixaCombinacao>(editor, "cmbUf");
    uf->setListIndex(uf->findText("SP"));
    Controle<MaskEdBox>(editor, "txtCep")->setText("01310100");
    MostraAba(editor, 2);
    Clica(editor, "cmdCopiar");
    QCOMPARE(Controle<QLineEdit>(editor, "txtEnderecoCorresp")->text(), QStringLiteral("RU. DAS FLORES, 123 / APTO 2"));
    QCOMPARE(Controle<QLineEdit>(editor, "txtBairroCorresp")->text(), QStringLiteral(" CENTRO "));
    QCOMPARE(Controle<CaixaCombinacao>(editor, "cmbUfCorresp")->Text(), QStringLiteral("SP"));
    QCOMPARE(Controle<MaskEdBox>(editor, "txtCepCorresp")->text(), QStringLiteral("01310100"));
    QVERIFY(!editor.booAbaSalva(2));
    Clica(editor, "cmdSalvar_2");
    QVERIFY(editor.booAbaSalva(2));
    // Copying again right after a save marks tab 2 once more, although the values are the same.
    Clica(editor, "cmdCopiar");
    QVERIFY(!editor.booAbaSalva(2));
    // The row holds what the save after the first copy wrote.
    QCOMPARE(LinhaFac(Cnpj, "01").value("No_endereco_corresp").toString(),
             QStringLiteral("RU. DAS FLORES, 123 / APTO 2"));
    QCOMPARE(LinhaFac(Cnpj, "01").value("Co_cep_corresp").toString(), QStringLiteral("01310100"));
}

// A municipality chosen and then cancelled: the stored name and its code come back together.
void TstIdentificacao::cancelarDevolveCodigoMunicipio()
{
    InsereFac({Cnpj, "01", "Empresa"});
    Executa("UPDATE CONTRIB SET sg_uf = 'QX', No_municipio = 'Porto Alvorada', Co_municipio = '9900108'");
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    MostraAba(editor, 1);
    auto *grade = Controle<GradeConsulta>(editor, "dbgMunicipio");
    Clica(editor, "cmdMunicipio");
    // Row 2 carries a code other than the stored one, so the cancel below has something to undo.
    grade->setRow(2);
    QVERIFY(grade->Text(0) != "9900108");
    emit grade->DblClick();
    QVERIFY(editor.strCodMunicipio != "9900108");
    // Cancel restores the name in the box and strCodMunicipio together, so the save stores the
    // original code with its name.
    Clica(editor, "cmdCancelar_1");
    QCOMPARE(Controle<QLineEdit>(editor, "txtMunicipio")->text(), QStringLiteral("Porto Alvorada"));
    QCOMPARE(editor.strCodMunicipio, QStringLiteral("9900108"));
    Clica(editor, "cmdSalvar_1");
    QCOMPARE(LinhaFac(Cnpj, "01").value("Co_municipio").toString(), QStringLiteral("9900108"));
}

// Loading another FAC into the open editor marks nothing, and a CPF never inherits "alugado".
void TstIdentificacao::carregaPredioSemMarcar()
{
    InsereFac({Cnpj, "01", "Alugada"});
    InsereFac({OutroCnpj, "01", "Própria"});
    InsereFac({Cpf, "01", "Pessoa"});
    // The first company rents ("2"), and every other row owns ("1").
    Executa("UPDATE CONTRIB SET Co_qualificacao_predio = '2' WHERE Nu_cpf_cgc_contrib = ?", {Cnpj});
    Executa("UPDATE CONTRIB SET Co_qualificacao_predio = '1' WHERE Nu_cpf_cgc_contrib <> ?", {Cnpj});
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    QVERIFY(Controle<BotaoOpcao>(editor, "optAlugado")->Value());
    // Loading the owned company into the same editor switches the option without marking tab 1.
    AlteraFac(OutroCnpj, "01");
    QVERIFY(Controle<BotaoOpcao>(editor, "optProprio")->Value());
    QVERIFY(editor.booAbaSalva(1));
    // The CPF is loaded straight after the renting company, so any "alugado" left over from it
    // would show here.
    AlteraFac(Cnpj, "01");
    AlteraFac(Cpf, "01");
    QVERIFY(!Controle<BotaoOpcao>(editor, "optAlugado")->Value());
    QVERIFY(editor.booAbaSalva(1));
    MostraAba(editor, 1);
    Clica(editor, "cmdSalvar_1");
    // Saving the tab stores the owned code "1" for the CPF.
    QCOMPARE(LinhaFac(Cpf, "01").value("Co_qualificacao_predio").toString(), QStringLiteral("1"));
}

// QTEST_MAIN supplies main and runs every private slot, with init and cleanup around each. The
// class is declared in this .cpp, so its generated moc file is included right after.
QTEST_MAIN(TstIdentificacao)
#include "tst_identificacao.moc"
