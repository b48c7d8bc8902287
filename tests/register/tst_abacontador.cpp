/*
 * Tests of the editor's accountant tab (tab 4) and responsible tab (tab 7), driven as a user would
 * drive them. Each test gets a fresh program folder and data file from init and stores a FAC. It
 * then opens the editor through the list's "Alterar", types into masked boxes and leaves them, and
 * saves or cancels the tab with the tab's own button. Finally it reads the stored columns back.
 * Any message box a step must show is scripted in a RoteiroMsgBox before the step that raises it.
 */
#include "FixtureAbas.h"
#include "MaskEdBox.h"
#include "RoteiroMsgBox.h"

#include <QCheckBox>
#include <QLabel>

#include <memory>

namespace {
const QString Cnpj = QStringLiteral("11222333000181");
// The accountant's CPF; once the box is left it is shown as "111.444.777-35".
const QString Contador = QStringLiteral("11144477735");
const QString Socio = QStringLiteral("52998224725");
const QString Outro = QStringLiteral("39053344705");
// Tab indexes passed to MostraAba and SalvaAba; for tab 7, BotaoDaAba clicks the buttons numbered
// 6.
constexpr int AbaContador = 4;
constexpr int AbaResponsavel = 7;

// Stores FAC "01" already marked consistent and generated ('S', 'S'), so a save that invalidates
// it shows as Flg_valid 'N'. By default the accountant key is bound as an empty string.
void insereFac(const QString &contador = QString())
{
    Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, Co_natureza_juridica, "
            "Nu_cpf_cgc_contador, Flg_valid, Flg_gera) VALUES (?, '01', 'Teste', '01', ?, 'S', 'S')",
            {Cnpj, contador});
}

// Types into a masked box from its first position, as a user who entered it would.
void digita(MaskEdBox *caixa, const QString &texto)
{
    // Puts the cursor at the first mask position, so the keystrokes do not land after whatever the
    // box already held.
    caixa->setSelStart(0);
    QTest::keyClicks(caixa, texto);
}
}

class TstAbaContador : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void crc_data();
    void crc();
    void crcObrigatorioComContador();
    void indicadoresExclusivos();
    void digitoMarcaAba();
    void responsavel_data();
    void responsavel();
    void responsavelSalvoNaoInvalida();

private:
    // Created anew in init and dropped in cleanup, so each test starts from an empty data file.
    std::unique_ptr<PastaCadastro> m_pasta;
};

void TstAbaContador::init() { m_pasta = std::make_unique<PastaCadastro>(); }

void TstAbaContador::cleanup()
{
    // Every registered window is deleted before the folder is reset, so no editor or list outlives
    // its test.
    for (QWidget *j : RegistroJanelas::Todas())
        delete j;
    m_pasta.reset();
}

// clang-format off
void TstAbaContador::crc_data()
{
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("digito");
    QTest::addColumn<bool>("recusado");
    QTest::addColumn<QString>("armazenado");

    // The number "1234" is padded to six digits and the type "c" upper-cased, so UF + number +
    // type + digit gives "QX001234C5".
    QTest::newRow("all four, number padded, type upper-cased") << "QX" << "1234" << "c" << "5" << false << "QX001234C5";
    QTest::newRow("none: stored empty") << "" << "" << "" << "" << false << "";
    // Any part given without all the others is refused; only all four parts or none are stored.
    QTest::newRow("number only") << "" << "1234" << "" << "" << true << "";
    QTest::newRow("number, UF and type") << "QX" << "1234" << "c" << "" << true << "";
    QTest::newRow("two parts") << "QX" << "" << "" << "5" << true << "";
}
// clang-format on

// With no accountant key the save button makes no check of its own: the saver's all-or-none
// rule decides.
void TstAbaContador::crc()
{
    QFETCH(QString, uf);
    QFETCH(QString, numero);
    QFETCH(QString, tipo);
    QFETCH(QString, digito);
    QFETCH(bool, recusado);
    QFETCH(QString, armazenado);

    insereFac();
    // A stored CRC that no row produces, so a refused save shows up as this value left untouched.
    Executa("UPDATE CONTRIB SET Nu_crc_contador = 'XX999999Z9'");
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    MostraAba(editor, AbaContador);
    QVERIFY(uf.isEmpty() || EscolheCodigo(Controle<CaixaCombinacao>(editor, "cmbUfCRC"), uf) >= 0);
    // An empty UF row clears the combo, so no UF part reaches the save.
    if (uf.isEmpty())
        Controle<CaixaCombinacao>(editor, "cmbUfCRC")->setListIndex(-1);
    const std::array<std::pair<const char *, QString>, 3> partes{
        {{"txtNuCRC", numero}, {"txtTpSitCRC", tipo}, {"txtDvCRC", digito}}};
    for (const auto &[nome, texto] : partes) {
        auto *caixa = Controle<MaskEdBox>(editor, nome);
        // Each part is cleared first so that none of the stored CRC's digits remain mixed with the
        // typed ones.
        caixa->clear();
        digita(caixa, texto);
        Sai(caixa);
    }
    // The script is set before the click, because the box appears during the save.
    RoteiroMsgBox roteiro;
    if (recusado)
        roteiro.espera("Crc incompleto.\nInforme o CRC completo.", "Aviso", vbOK, vbOKOnly);
    SalvaAba(editor, AbaContador);
    QCOMPARE(editor.booAbaSalva(AbaContador), !recusado);
    QCOMPARE(ColunaContrib("Nu_crc_contador", Cnpj, "01"), recusado ? QString("XX999999Z9") : armazenado);
    // An accepted save of this tab also marks the FAC not consistent.
    if (!recusado)
        QCOMPARE(ColunaContrib("Flg_valid", Cnpj, "01"), QString("N"));
}

void TstAbaContador::crcObrigatorioComContador()
{
    insereFac();
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    MostraAba(editor, AbaContador);
    auto *chave = Controle<MaskEdBox>(editor, "txtCpfCgcCont");
    Entra(chave);
    digita(chave, Contador);
    Sai(chave);
    // Leaving the box formats the eleven typed digits with the CPF mask.
    QCOMPARE(chave->text(), QString("111.444.777-35"));
    RoteiroMsgBox roteiro;
    roteiro.espera("Os dados do CRC são obrigatórios !!", "Aviso", vbOK, vbOKOnly | vbExclamation);
    SalvaAba(editor, AbaContador);
    // With the CRC missing the save is refused, so the accountant key stays empty.
    QCOMPARE(ColunaContrib("Nu_cpf_cgc_contador", Cnpj, "01"), QString());
}

void TstAbaContador::indicadoresExclusivos()
{
    insereFac();
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    auto *livros = Controle<QCheckBox>(editor, "chkLivros");
    auto *empregado = Controle<QCheckBox>(editor, "chkContadorEmpregado");
    empregado->setChecked(true);
    // Checking the books box unchecks the employee box: at most one of the pair stays checked.
    livros->setChecked(true);
    QVERIFY(!empregado->isChecked());
    // The change marks the tab unsaved until its save button is used.
    QVERIFY(!editor.booAbaSalva(AbaContador));
    SalvaAba(editor, AbaContador);
    QCOMPARE(ColunaContrib("In_livro_contador", Cnpj, "01"), QString("S"));
    QCOMPARE(ColunaContrib("In_contador_empregado", Cnpj, "01"), QString("N"));
    // The cancel puts back the saved pair, each box running its rule again.
    empregado->setChecked(true);
    QVERIFY(!livros->isChecked());
    // Cancel reloads the stored 'S'/'N' pair into the boxes.
    CancelaAba(editor, AbaContador);
    QVERIFY(livros->isChecked());
    QVERIFY(!empregado->isChecked());
    QVERIFY(editor.booAbaSalva(AbaContador));
}

// Changing only the check digit is a change that closing must not lose.
void TstAbaContador::digitoMarcaAba()
{
    insereFac();
    Executa("UPDATE CONTRIB SET Nu_crc_contador = 'QX001234C5'");
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    auto *digito = Controle<MaskEdBox>(editor, "txtDvCRC");
    digito->clear();
    // Only the digit changes, 5 to 7; the tab must still count as changed so the save writes
    // "QX001234C7".
    digita(digito, "7");
    Sai(digito);
    QVERIFY(!editor.booAbaSalva(AbaContador));
    SalvaAba(editor, AbaContador);
    QCOMPARE(ColunaContrib("Nu_crc_contador", Cnpj, "01"), QString("QX001234C7"));
}

// clang-format off
void TstAbaContador::responsavel_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<bool>("alterada");

    const QString naoAceito = "O responsável deve ser o contador ou estar cadastrado entre os sócios.\n"
                              "Se o responsável for um Procurador, cadastre-o junto aos sócios, com\n"
                              "Percentual de Participação igual a 0,00% e datas de Início e Fim de\n"
                              "Participação iguais às datas de Início e Fim de Procuração,\n"
                              "respectivamente.";
    QTest::newRow("the stored accountant") << Contador << "" << "111.444.777-35" << true;
    QTest::newRow("a partner") << Socio << "" << "529.982.247-25" << true;
    QTest::newRow("neither") << Outro << naoAceito << "" << false;
    // Same digits as the accountant's but with the last check digit altered.
    QTest::newRow("wrong check digits") << "11144477736" << "Informe CPF válido." << "" << false;
    // Nine digits are read with two zeros in front.
    QTest::newRow("nine digits padded") << "123456797" << "" << "001.234.567-97" << true;
    // An empty entry shows the mask's eleven placeholders and leaves the tab unchanged.
    QTest::newRow("empty") << "" << "" << "___________" << false;
}
// clang-format on

void TstAbaContador::responsavel()
{
    QFETCH(QString, digitado);
    QFETCH(QString, mensagem);
    QFETCH(QString, mostrado);
    QFETCH(bool, alterada);

    insereFac(Contador);
    InsereSocio(Cnpj, "01", Socio);
    // The stored partner that the "nine digits padded" row must match after padding.
    InsereSocio(Cnpj, "01", "00123456797");
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    MostraAba(editor, AbaResponsavel);
    auto *cpf = Controle<MaskEdBox>(editor, "txtCpfResponsavel");
    Entra(cpf);
    digita(cpf, digitado);
    // The message is scripted before Sai, since the check runs when the box is left.
    RoteiroMsgBox roteiro;
    if (!mensagem.isEmpty())
        roteiro.espera(mensagem, "Atenção", vbOK, vbOKOnly);
    Sai(cpf);
    QCOMPARE(cpf->text(), mostrado);
    QCOMPARE(editor.booAbaSalva(AbaResponsavel), !alterada);
    // Refused, the box is emptied with its mask cleared, and still takes only digits.
    if (!mensagem.isEmpty()) {
        // Letters and the dash are dropped, so "ab1-c2" leaves "12".
        QTest::keyClicks(cpf, "ab1-c2");
        QCOMPARE(cpf->text(), QString("12"));
    }
    if (alterada) {
        // Entering again gives the bare digits to edit.
        Entra(cpf);
        // For example, "111.444.777-35" becomes "11144477735".
        QCOMPARE(cpf->text(), QString(mostrado).remove('.').remove('-'));
    }
}

void TstAbaContador::responsavelSalvoNaoInvalida()
{
    insereFac(Contador);
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    MostraAba(editor, AbaResponsavel);
    auto *cpf = Controle<MaskEdBox>(editor, "txtCpfResponsavel");
    Entra(cpf);
    digita(cpf, Contador);
    Sai(cpf);
    auto *local = Controle<QLineEdit>(editor, "txtLocalResponsavel");
    // Leaving the field trims it and upper-cases it.
    local->setText("  porto alvorada ");
    Sai(local);
    QCOMPARE(local->text(), QString("PORTO ALVORADA"));
    SalvaAba(editor, AbaResponsavel);
    QVERIFY(editor.booAbaSalva(AbaResponsavel));
    QCOMPARE(ColunaContrib("nu_cpf_responsavel", Cnpj, "01"), Contador);
    QCOMPARE(ColunaContrib("no_local_responsavel", Cnpj, "01"), QString("PORTO ALVORADA"));
    // Saving the responsible tab leaves both flags at 'S', unlike a save of the accountant tab.
    QCOMPARE(ColunaContrib("Flg_valid", Cnpj, "01"), QString("S"));
    QCOMPARE(ColunaContrib("Flg_gera", Cnpj, "01"), QString("S"));
}

// Builds the application and runs each private slot in turn, with init before it and cleanup after
// it.
QTEST_MAIN(TstAbaContador)
#include "tst_abacontador.moc"
