/*
 * Tests the producer tab of the contribuinte editor: its list of secondary activities, the rural
 * owner fields and the total area. Each test inserts a CONTRIB row with insereFac and opens it
 * with AlteraFac. It then drives widgets by object name, saves or cancels the tab, and reads
 * stored columns back with ColunaContrib. init seeds ATIVECON with the activity codes the picker
 * returns, and cleanup deletes every registered window before dropping the PastaCadastro. Activity
 * picks come from a responder that stays installed while a RespondedorNoEscopo is alive. Expected
 * message boxes are declared on a RoteiroMsgBox before the action that raises them.
 */
#include "CaixaLista.h"
#include "FixtureAbas.h"
#include "MaskEdBox.h"
#include "RoteiroMsgBox.h"
#include "frmEscolheAtividade.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <memory>

namespace {

const QString Cpf = QStringLiteral("12345678909");
const QString OutroCpf = QStringLiteral("52998224725");
// Tab index passed to MostraAba, SalvaAba, CancelaAba and booAbaSalva throughout this file.
constexpr int Aba = 6;

// The activities argument is the stored column as is: 7-character codes joined with no separator,
// or an empty QString for none.
void insereFac(const QString &chave, const QString &sequencial, const QString &atividades)
{
    Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, co_atv_secundaria, Flg_valid, "
            "Flg_gera) VALUES (?, ?, 'Fulano de Tal', ?, 'S', 'S')",
            {chave, sequencial, atividades});
}

// Builds "98" plus i zero-padded to five digits, so codigo(1) is "9800001" and codigo(35) is
// "9800035"; every code is 7 characters, which the length checks below rely on.
QString codigo(int i) { return QStringLiteral("98%1").arg(i, 5, 10, QLatin1Char('0')); }

// Returns the activity list rows as displayed, each being the code, two spaces and the ATIVECON
// name.
QStringList linhas(frmAtualizaContribuinte &editor)
{
    auto *lista = Controle<CaixaLista>(editor, "lstAtvSecundariaProdutor");
    QStringList l;
    for (int i = 0; i < lista->ListCount(); ++i)
        l << lista->List(i);
    return l;
}

}

class TstAbaProdutor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void limiteDeAtividades();
    void atividadeRepetida();
    void excluiAtividade();
    void listaDeCadaFac();
    void codigoDesconhecidoMantido();
    void proprietario();
    void proprietarioVazioRestaurado();
    void pessoaDeOutraFac_data();
    void pessoaDeOutraFac();
    void areas_data();
    void areas();

private:
    // A new PastaCadastro is made for each test function in init, and it is reset in cleanup only
    // after the windows are deleted.
    std::unique_ptr<PastaCadastro> m_pasta;
};

void TstAbaProdutor::init()
{
    m_pasta = std::make_unique<PastaCadastro>();
    // The inclusive bound gives 37 codes (0 to 36); the tests use 1 to 36, so that the 36th pick
    // in limiteDeAtividades still exists in the table.
    for (int i = 0; i <= 36; ++i)
        Executa("INSERT INTO ATIVECON VALUES (?, ?)", {codigo(i), QStringLiteral("Atividade %1").arg(i)});
}

void TstAbaProdutor::cleanup()
{
    for (QWidget *j : RegistroJanelas::Todas())
        delete j;
    m_pasta.reset();
}

void TstAbaProdutor::limiteDeAtividades()
{
    insereFac(Cpf, "01", QString());
    frmAtualizaContribuinte &editor = AlteraFac(Cpf, "01");
    MostraAba(editor, Aba);
    int proxima = 1;
    // Each call hands out the next code, so 35 clicks add 9800001 to 9800035 and never hit the
    // duplicate check.
    RespondedorNoEscopo<RespondedorAtividade> picker(InstalaRespondedorAtividade, [&proxima] {
        const int i = proxima++;
        return std::optional<ItemEscolhido>(ItemEscolhido{codigo(i), QStringLiteral("Atividade %1").arg(i)});
    });
    for (int i = 1; i <= 35; ++i)
        Clica(editor, "cmdIncluiAtvProdutor");
    QCOMPARE(linhas(editor).first(), QString("9800001  Atividade 1"));
    QVERIFY(!editor.booAbaSalva(Aba));
    SalvaAba(editor, Aba);
    QVERIFY(editor.booAbaSalva(Aba));
    const QString gravada = ColunaContrib("co_atv_secundaria", Cpf, "01");
    // 35 codes of 7 characters make 245, stored with no separator, so left(14) holds exactly the
    // first two codes.
    QCOMPARE(gravada.size(), 245);
    QCOMPARE(gravada.left(14), QString("98000019800002"));
    // The row was inserted with 'S', so this shows that saving the tab resets Flg_valid.
    QCOMPARE(ColunaContrib("Flg_valid", Cpf, "01"), QString("N"));

    // A 36th can be listed, but not saved.
    Clica(editor, "cmdIncluiAtvProdutor");
    QCOMPARE(linhas(editor).size(), 36);
    {
        RoteiroMsgBox roteiro;
        // The box is answered vbOK with an OK-only button set; the save is refused, so the tab
        // stays unsaved and the column keeps the 245 characters saved before.
        roteiro.espera("Permitido informar no máximo\n   35 atividades secundárias.\nDados não salvos.", "Atenção",
                       vbOK, vbOKOnly);
        SalvaAba(editor, Aba);
    }
    QVERIFY(!editor.booAbaSalva(Aba));
    QCOMPARE(ColunaContrib("co_atv_secundaria", Cpf, "01"), gravada);
    // Cancel lists the saved ones again, once.
    CancelaAba(editor, Aba);
    // After the cancel, the list holds the 35 stored codes and not the 36 shown before.
    QCOMPARE(linhas(editor).size(), 35);
}

void TstAbaProdutor::atividadeRepetida()
{
    // The stored list already holds codigo(1), and the picker below offers the same code.
    insereFac(Cpf, "01", codigo(1));
    frmAtualizaContribuinte &editor = AlteraFac(Cpf, "01");
    RespondedorNoEscopo<RespondedorAtividade> picker(InstalaRespondedorAtividade, [] {
        return std::optional<ItemEscolhido>(ItemEscolhido{codigo(1), QStringLiteral("Atividade 1")});
    });
    RoteiroMsgBox roteiro;
    roteiro.espera("Atividade Secundária já existe na listagem.", "Atenção");
    Clica(editor, "cmdIncluiAtvProdutor");
    QCOMPARE(linhas(editor).size(), 1);
    // A refused pick leaves nothing changed, so the tab still counts as saved.
    QVERIFY(editor.booAbaSalva(Aba));
}

void TstAbaProdutor::excluiAtividade()
{
    insereFac(Cpf, "01", codigo(1));
    frmAtualizaContribuinte &editor = AlteraFac(Cpf, "01");
    auto *lista = Controle<CaixaLista>(editor, "lstAtvSecundariaProdutor");
    // Index -1 means no row is selected, which triggers the selection warning instead of a
    // deletion.
    lista->setListIndex(-1);
    {
        RoteiroMsgBox roteiro;
        roteiro.espera("Selecione, na listagem, a atividade a ser excluída.", "Atenção");
        Clica(editor, "cmdExcluiAtvProdutor");
    }
    lista->setListIndex(0);
    // With a row selected, the deletion happens without a confirmation box.
    Clica(editor, "cmdExcluiAtvProdutor");
    QVERIFY(linhas(editor).isEmpty());
    {
        RoteiroMsgBox roteiro;
        roteiro.espera("Lista vazia.", "Atenção");
        Clica(editor, "cmdExcluiAtvProdutor");
    }
    SalvaAba(editor, Aba);
    // Once the list is empty, saving stores an empty string in co_atv_secundaria.
    QCOMPARE(ColunaContrib("co_atv_secundaria", Cpf, "01"), QString());
}

// A FAC opened after another shows only its own activities, and saves only those.
void TstAbaProdutor::listaDeCadaFac()
{
    insereFac(Cpf, "01", codigo(1) + codigo(2));
    insereFac(OutroCpf, "01", codigo(3));
    // The first editor stays open while the second FAC is opened.
    AlteraFac(Cpf, "01");
    frmAtualizaContribuinte &editor = AlteraFac(OutroCpf, "01");
    QCOMPARE(linhas(editor), QStringList{"9800003  Atividade 3"});
    SalvaAba(editor, Aba);
    QCOMPARE(ColunaContrib("co_atv_secundaria", OutroCpf, "01"), codigo(3));
}

// An old code the table lacks is listed and kept, with the codes after it.
void TstAbaProdutor::codigoDesconhecidoMantido()
{
    // The middle "0000000" is absent from ATIVECON (every seeded code starts with 98), so the
    // stored string is 21 characters with the unknown code between two known ones.
    const QString guardada = codigo(1) + QStringLiteral("0000000") + codigo(2);
    insereFac(Cpf, "01", guardada);
    frmAtualizaContribuinte *editor = nullptr;
    {
        CaixasVistas vistas;
        editor = &AlteraFac(Cpf, "01");
        // Opening the FAC raises exactly one box, titled "Erro!", and CaixasVistas records it
        // instead of the test declaring it in advance.
        QCOMPARE(vistas.caixas().size(), 1);
        QCOMPARE(vistas.caixas().first().titulo, QString("Erro!"));
    }
    QCOMPARE(linhas(*editor).size(), 3);
    SalvaAba(*editor, Aba);
    QCOMPARE(ColunaContrib("co_atv_secundaria", Cpf, "01"), guardada);
}

void TstAbaProdutor::proprietario()
{
    insereFac(Cpf, "01", QString());
    frmAtualizaContribuinte &editor = AlteraFac(Cpf, "01");
    auto *condicao = Controle<CaixaCombinacao>(editor, "cmbCondicaoContribuinte");
    // Condition index 0 copies the FAC's own key and name into the owner fields, with the CPF
    // shown masked.
    condicao->setListIndex(0);
    Sai(condicao);
    QCOMPARE(Controle<QLineEdit>(editor, "txtCpfProprietario")->text(), QString("123.456.789-09"));
    QCOMPARE(Controle<QLineEdit>(editor, "txtNomeProprietario")->text(), QString("Fulano de Tal"));
    // Another condition keeps the owner.
    condicao->setListIndex(1);
    Sai(condicao);
    QCOMPARE(Controle<QLineEdit>(editor, "txtCpfProprietario")->text(), QString("123.456.789-09"));
    SalvaAba(editor, Aba);
    // List index 1 is saved as code "02"; the owner CPF is stored without the mask punctuation.
    QCOMPARE(ColunaContrib("co_condicao_contribuinte", Cpf, "01"), QString("02"));
    QCOMPARE(ColunaContrib("nu_cpf_proprietario_rural", Cpf, "01"), Cpf);
    QCOMPARE(ColunaContrib("no_proprietario_rural", Cpf, "01"), QString("Fulano de Tal"));
}

// No prompt or punctuation stands in for an owner that is not given.
void TstAbaProdutor::proprietarioVazioRestaurado()
{
    insereFac(Cpf, "01", QString());
    frmAtualizaContribuinte &editor = AlteraFac(Cpf, "01");
    auto *nome = Controle<QLineEdit>(editor, "txtNomeProprietario");
    nome->setText("Outro");
    Sai(nome);
    // The cancel discards the name typed above, so the save stores an empty owner instead of the
    // mask's punctuation.
    CancelaAba(editor, Aba);
    SalvaAba(editor, Aba);
    QCOMPARE(ColunaContrib("nu_cpf_proprietario_rural", Cpf, "01"), QString());
    auto *cpf = Controle<MaskEdBox>(editor, "txtCpfProprietario");
    Entra(cpf);
    // Moves the cursor to the start of the mask so that the keystrokes fill it from the first
    // digit.
    cpf->setSelStart(0);
    QTest::keyClicks(cpf, "123");
    {
        RoteiroMsgBox roteiro;
        roteiro.espera("CPF/CNPJ inválido.", "Atenção");
        // Three digits are an incomplete CPF, so leaving the field warns, and the later save still
        // stores empty.
        Sai(cpf);
    }
    SalvaAba(editor, Aba);
    QCOMPARE(ColunaContrib("nu_cpf_proprietario_rural", Cpf, "01"), QString());
}

// clang-format off
void TstAbaProdutor::pessoaDeOutraFac_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<int>("aba");

    // Each row gives the CONTRIB column, the control that shows it and the tab that owns it: the
    // owner is on this file's tab 6 and the responsible person on tab 7.
    QTest::newRow("owner") << "nu_cpf_proprietario_rural" << "txtCpfProprietario" << Aba;
    QTest::newRow("responsible person") << "nu_cpf_responsavel" << "txtCpfResponsavel" << 7;
}
// clang-format on

// A FAC without that person, opened after one with it, shows and saves none.
void TstAbaProdutor::pessoaDeOutraFac()
{
    QFETCH(QString, coluna);
    QFETCH(QString, controle);
    QFETCH(int, aba);

    insereFac(Cpf, "01", QString());
    insereFac(OutroCpf, "01", QString());
    // Only the first FAC gets OutroCpf in the tested column; the column name is concatenated into
    // the SQL from the test data.
    Executa("UPDATE CONTRIB SET " + coluna + " = ? WHERE Nu_cpf_cgc_contrib = ?", {OutroCpf, Cpf});
    frmAtualizaContribuinte &primeira = AlteraFac(Cpf, "01");
    QCOMPARE(Controle<QLineEdit>(primeira, controle)->text(), QString("529.982.247-25"));
    frmAtualizaContribuinte &editor = AlteraFac(OutroCpf, "01");
    // The control may still show mask placeholders, so the check is that no digit appears rather
    // than that the text is empty.
    QVERIFY(!Controle<QLineEdit>(editor, controle)->text().contains(QRegularExpression("[0-9]")));
    SalvaAba(editor, aba);
    QCOMPARE(ColunaContrib(coluna, OutroCpf, "01"), QString());
}

// clang-format off
void TstAbaProdutor::areas_data()
{
    // An empty mensagem means no box is expected; a gravado of "<refused>" means the preset "100"
    // must stay stored.
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<QString>("gravado");

    // Seven integer digits are shown with thousand dots and stored as the digits alone, so
    // "9.999.999,99" is stored as "999999999".
    QTest::newRow("seven integer digits") << "9999999,99" << "" << "9.999.999,99" << "999999999";
    // Eight integer digits are refused with a warning, and the text stays as typed.
    QTest::newRow("eight refused") << "12345678" << "Valor muito grande." << "12345678" << "<refused>";
    QTest::newRow("zero") << "0" << "" << "0,00" << "000";
    // One typed decimal is padded to two: "7,5" becomes "7,50" and is stored as "750".
    QTest::newRow("one decimal") << "7,5" << "" << "7,50" << "750";
    QTest::newRow("empty") << "" << "" << "" << "";
}
// clang-format on

void TstAbaProdutor::areas()
{
    QFETCH(QString, digitado);
    QFETCH(QString, mensagem);
    QFETCH(QString, mostrado);
    QFETCH(QString, gravado);

    insereFac(Cpf, "01", QString());
    // The UPDATE has no WHERE and sets every row; only the one FAC exists, and its "100" is the
    // value a refused entry must leave stored.
    Executa("UPDATE CONTRIB SET nu_area_total = '100'");
    frmAtualizaContribuinte &editor = AlteraFac(Cpf, "01");
    auto *area = Controle<EntradaTexto>(editor, "txtAreaTotal");
    Entra(area);
    area->clear();
    QTest::keyClicks(area, digitado);
    {
        RoteiroMsgBox roteiro;
        if (!mensagem.isEmpty())
            roteiro.espera(mensagem, "Aviso");
        Sai(area);
    }
    QCOMPARE(area->text(), mostrado);
    // Every row, the empty one included, changes the stored "100", so the tab must be marked
    // unsaved.
    QVERIFY(!editor.booAbaSalva(Aba));
    {
        RoteiroMsgBox roteiro;
        // For the refused entry the same warning is expected again at save time, and the column
        // keeps "100".
        if (!mensagem.isEmpty())
            roteiro.espera(mensagem, "Aviso");
        SalvaAba(editor, Aba);
    }
    QCOMPARE(ColunaContrib("nu_area_total", Cpf, "01"), gravado == "<refused>" ? QString("100") : gravado);
}

QTEST_MAIN(TstAbaProdutor)
#include "tst_abaprodutor.moc"
