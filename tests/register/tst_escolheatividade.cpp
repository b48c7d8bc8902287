/*
 * Tests the activity picker and the municipality picker through their widgets: searching by code
 * prefix or by part of a name, the message for an empty or fruitless search, the code field's
 * filter, clearing the other field, and choosing by button or keyboard. init builds a fresh
 * register folder before each test row and adds five activities whose names hold a quote, a
 * percent sign, an underscore and accents; cleanup destroys it. Results are read from the grid one
 * row at a time by making that row current and taking its first column. Each message box a test
 * expects is declared by text and title before the click that shows it.
 */
#include "FixtureCadastro.h"
#include "GradeConsulta.h"
#include "RoteiroMsgBox.h"
#include "frmEscolheAtividade.h"
#include "frmTabMunicipio.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// The picker's texts as expected by the script; InformeUmCampo also marks the rows whose grid is
// not compared.
const QString NenhumaAtividade = QStringLiteral("Nenhuma atividade encontrada.");
const QString InformeUmCampo = QStringLiteral("Informe um dos campos de pesquisa");
}

class TstEscolheAtividade : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pesquisa_data();
    void pesquisa();
    void codigoSoAceitaDigitos();
    void umCampoDeCadaVez();
    void escolher_data();
    void escolher();
    void escolherPeloTeclado_data();
    void escolherPeloTeclado();
    void municipios();
    void semMunicipios();

private:
    // Reset in cleanup, so no row added by one test reaches the next.
    std::unique_ptr<PastaCadastro> m_pasta;
};

void TstEscolheAtividade::init()
{
    m_pasta = std::make_unique<PastaCadastro>();
    // Names that carry the characters a pattern or a statement could take for its own.
    Executa("INSERT INTO ATIVECON VALUES ('9900001', 'Loja D''Ávila de ferragens')");
    // '%' and '_' are pattern wildcards in a LIKE search; the next two rows differ only by '_'
    // against a space, so a search for "item_" that matched 9900004 too would be caught.
    Executa("INSERT INTO ATIVECON VALUES ('9900002', 'Desconto de 100% garantido')");
    Executa("INSERT INTO ATIVECON VALUES ('9900003', 'Item_com_sublinhado')");
    Executa("INSERT INTO ATIVECON VALUES ('9900004', 'Item com sublinhado')");
    Executa("INSERT INTO ATIVECON VALUES ('9900005', 'Criação de galinhas caipiras')");
}

void TstEscolheAtividade::cleanup() { m_pasta.reset(); }

// clang-format off
void TstEscolheAtividade::pesquisa_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QString>("mensagem");

    // Every inserted code starts with 99000, and they come back in code order.
    QTest::newRow("code prefix") << "99000" << ""
                                 << QStringList{"9900001", "9900002", "9900003", "9900004", "9900005"} << "";
    // These two codes come from the data the folder ships with, not from init.
    QTest::newRow("code prefix, shipped") << "011130" << "" << QStringList{"0111301", "0111302"} << "";
    QTest::newRow("name without accents, upper case") << "" << "CRIACAO DE GAL" << QStringList{"9900005"} << "";
    // Mixed case and accents still find the unaccented name, so the search ignores both.
    QTest::newRow("name with accents, other case") << "" << "criAÇÃO de Gal" << QStringList{"9900005"} << "";
    QTest::newRow("name part in the middle") << "" << "caipira" << QStringList{"9900005"} << "";
    QTest::newRow("apostrophe") << "" << "d'avila" << QStringList{"9900001"} << "";
    QTest::newRow("percent is a character") << "" << "%" << QStringList{"9900002"} << "";
    QTest::newRow("underscore is a character") << "" << "item_" << QStringList{"9900003"} << "";
    // A quoted condition is searched as plain text and finds nothing.
    QTest::newRow("statement text") << "" << "x' OR '1'='1" << QStringList{} << NenhumaAtividade;
    QTest::newRow("no result") << "" << "zzz" << QStringList{} << NenhumaAtividade;
    QTest::newRow("code without result") << "12345" << "" << QStringList{} << NenhumaAtividade;
    QTest::newRow("both empty") << "" << "" << QStringList{} << InformeUmCampo;
}
// clang-format on

void TstEscolheAtividade::pesquisa()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QStringList, codigos);
    QFETCH(QString, mensagem);

    frmEscolheAtividade janela;
    auto *txtCodigo = janela.findChild<QLineEdit *>("txtCodigo");
    auto *txtNome = janela.findChild<QLineEdit *>("txtNome");
    auto *grade = janela.findChild<GradeConsulta *>("grdAtividade");
    txtNome->setText(nome);
    txtCodigo->setText(codigo);
    // With no message expected nothing is declared, so any box shown goes against the script.
    RoteiroMsgBox roteiro;
    if (!mensagem.isEmpty())
        roteiro.espera(mensagem, "Aviso");
    janela.findChild<QPushButton *>("cmdConsultar")->click();

    QStringList achados;
    // setRow makes row i current and Text(0) reads the code from its first column.
    for (int i = 0; i < grade->RowCount(); ++i) {
        grade->setRow(i);
        achados << grade->Text(0);
    }
    // With both fields empty the grid is left unchecked, since no search runs.
    if (mensagem != InformeUmCampo)
        QCOMPARE(achados, codigos);
    // A search never closes the picker.
    QCOMPARE(janela.result(), 0);
    QVERIFY(!janela.escolhida);
}

void TstEscolheAtividade::codigoSoAceitaDigitos()
{
    frmEscolheAtividade janela;
    auto *txtCodigo = janela.findChild<QLineEdit *>("txtCodigo");
    // Letters, quote and percent are dropped as typed; only 4 and 7 remain.
    QTest::keyClicks(txtCodigo, "4a7'%");
    QCOMPARE(txtCodigo->text(), QString("47"));
}

void TstEscolheAtividade::umCampoDeCadaVez()
{
    frmEscolheAtividade janela;
    auto *txtCodigo = janela.findChild<QLineEdit *>("txtCodigo");
    auto *txtNome = janela.findChild<QLineEdit *>("txtNome");
    txtCodigo->setText("47");
    // Typing in the name empties the code, and focus on the code field empties the name.
    QTest::keyClicks(txtNome, "a");
    QCOMPARE(txtCodigo->text(), QString());
    janela.txtCodigo_GotFocus();
    QCOMPARE(txtNome->text(), QString());
}

// clang-format off
void TstEscolheAtividade::escolher_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");

    // Row 1 is the second of the five found for "99000", in code order.
    QTest::newRow("Escolher on a row") << "cmd_Escolher" << 1 << "9900002" << "Desconto de 100% garantido";
    // Row -1 leaves no row current, so Escolher returns nothing.
    QTest::newRow("Escolher without a row") << "cmd_Escolher" << -1 << "" << "";
    // Fechar returns nothing even with a row current.
    QTest::newRow("Fechar") << "cmd_Fechar" << 1 << "" << "";
}
// clang-format on

void TstEscolheAtividade::escolher()
{
    QFETCH(QString, botao);
    QFETCH(int, linha);
    QFETCH(QString, codigo);
    QFETCH(QString, nome);

    frmEscolheAtividade janela;
    janela.findChild<QLineEdit *>("txtCodigo")->setText("99000");
    janela.findChild<QPushButton *>("cmdConsultar")->click();
    janela.findChild<GradeConsulta *>("grdAtividade")->setRow(linha);
    janela.findChild<QPushButton *>(botao)->click();
    QCOMPARE(janela.escolhida.has_value(), !codigo.isEmpty());
    if (janela.escolhida) {
        QCOMPARE(janela.escolhida->codigo, codigo);
        QCOMPARE(janela.escolhida->nome, nome);
    }
}

// clang-format off
void TstEscolheAtividade::escolherPeloTeclado_data()
{
    QTest::addColumn<bool>("voltando");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificadores");

    QTest::newRow("Tab to Escolher, Enter") << false << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Tab to Escolher, Space") << false << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("access key from the grid") << false << int(Qt::Key_E) << int(Qt::AltModifier);
    QTest::newRow("Shift+Tab round to Escolher, Enter") << true << int(Qt::Key_Return) << int(Qt::NoModifier);
}
// clang-format on

// The picker finished with the keyboard alone: the code typed and searched with Enter, the grid
// reached with Tab, a row taken with the arrow, and the grid left for the choose button, which
// the key presses. Enter in the grid itself chooses nothing.
void TstEscolheAtividade::escolherPeloTeclado()
{
    QFETCH(bool, voltando);
    QFETCH(int, tecla);
    QFETCH(int, modificadores);

    frmEscolheAtividade janela;
    janela.show();
    // The window must be active for focus and key presses to reach its widgets.
    QApplication::setActiveWindow(&janela);
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    auto *grade = janela.findChild<GradeConsulta *>("grdAtividade");
    auto *escolher = janela.findChild<QPushButton *>("cmd_Escolher");
    auto focado = [] { return QApplication::focusWidget(); };
    QCOMPARE(focado(), janela.findChild<QWidget *>("txtCodigo"));
    QTest::keyClicks(focado(), "99000");
    // Enter in the code field runs the search.
    QTest::keyClick(focado(), Qt::Key_Return);
    QCOMPARE(grade->RowCount(), 5);
    // Code, name, search button, grid.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(focado(), Qt::Key_Tab);
    QCOMPARE(focado(), grade);
    QTest::keyClick(grade, Qt::Key_Down);
    // Down moves the current row from 0 to 1, the activity checked at the end.
    QCOMPARE(grade->Row(), 1);
    QTest::keyClick(grade, Qt::Key_Return);
    QVERIFY(janela.isVisible());
    // Alt+E is sent straight to the grid, with no focus move first.
    if (tecla != Qt::Key_E) {
        if (voltando) {
            // Backwards out of the grid, and on round past the search to the buttons.
            QTest::keyClick(grade, Qt::Key_Backtab);
            // The first Backtab leaves the grid for the search button; the loop stops at the grid
            // as well, so an order that never reaches Escolher fails the comparison instead of
            // looping.
            QCOMPARE(focado(), janela.findChild<QWidget *>("cmdConsultar"));
            while (focado() != escolher && focado() != grade)
                QTest::keyClick(focado(), Qt::Key_Backtab);
        } else {
            // From the grid, Tab goes straight to Escolher.
            QTest::keyClick(grade, Qt::Key_Tab);
        }
        QCOMPARE(focado(), escolher);
    }
    QTest::keyClick(focado(), Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
    // QTRY_VERIFY waits, since the window may close only after events are processed.
    QTRY_VERIFY(!janela.isVisible());
    QVERIFY(janela.escolhida);
    QCOMPARE(janela.escolhida->codigo, QStringLiteral("9900002"));
    QCOMPARE(janela.escolhida->nome, QStringLiteral("Desconto de 100% garantido"));
}

void TstEscolheAtividade::municipios()
{
    frmTabMunicipio janela;
    auto *grade = janela.findChild<GradeConsulta *>("grdTabMunicipio");
    // The municipalities come from the shipped data; none are inserted here.
    QVERIFY(grade->RowCount() > 0);
    // In the order a reader expects: "Águas" before "Porto".
    grade->setRow(0);
    // Column 1 holds the name; an accented "Á" must sort before "P".
    QCOMPARE(grade->Text(1), QString("Águas do Tiquaru"));
    janela.findChild<QPushButton *>("cmd_Escolher")->click();
    QVERIFY(janela.escolhido);
    QCOMPARE(janela.escolhido->codigo, QString("9900306"));
}

void TstEscolheAtividade::semMunicipios()
{
    // The script is declared before the window is built, so the message may come from its
    // construction.
    Executa("DELETE FROM MUNICIPIO");
    RoteiroMsgBox roteiro;
    roteiro.espera("Nenhum município cadastrado.", "Aviso");
    frmTabMunicipio janela;
    // Fechar leaves no municipality chosen.
    janela.findChild<QPushButton *>("cmd_Fechar")->click();
    QVERIFY(!janela.escolhido);
}

QTEST_MAIN(TstEscolheAtividade)
#include "tst_escolheatividade.moc"
