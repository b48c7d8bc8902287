// Moving from one partner to another in the editor inside the main window, with the mouse and
// with the keyboard, while the partner shown holds unsaved changes.

#include "CaixaLista.h"
#include "FixtureAbas.h"
#include "JanelasDeTeste.h"
#include "PrincipalAtiva.h"
#include "RoteiroMsgBox.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace {

// Cnpj is the contributor that both partners belong to; Ana and Bruno are the partner keys used
// both to insert the rows and to read them back.
const QString Cnpj = QStringLiteral("11222333000181");
const QString Ana = QStringLiteral("52998224725");
const QString Bruno = QStringLiteral("39053344705");
// Tab index passed to MostraAba; it matches the suffix of the cmdSalvar_5 button clicked later.
constexpr int Aba = 5;

// Only the partner key and name vary; the sequence, position, share and start date are the same
// fixed values for every partner inserted here.
void insereSocio(const QString &chave, const QString &nome)
{
    Executa("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, No_socio, Co_cargo_socio, "
            "Pe_part_societaria, Da_inicio_part_societaria) VALUES (?, '01', ?, ?, '01', '05000', '20200101')",
            {Cnpj, chave, nome});
}

QString nomeGravado(const QString &chave)
{
    EscopoBanco b;
    const Registros rs = b.consulta(
        QStringLiteral("SELECT No_socio FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND Cpf_cgc_socio = ?"),
        {Cnpj, chave});
    return rs.eof() ? QStringLiteral("<none>") : rs.texto(0);
}

// The rows the list paints as selected.
QList<int> realcadas(const CaixaLista *lista)
{
    QList<int> linhas;
    for (const QListWidgetItem *i : lista->selectedItems())
        linhas << lista->row(i);
    return linhas;
}

void clicaLinha(CaixaLista *lista, int linha)
{
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(linha)).center());
}

void clica(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

}

class TstTrocaSocio : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { DescarregaJanelas(); }
    void cancelaMantemRealce_data();
    void cancelaMantemRealce();
};

void TstTrocaSocio::cancelaMantemRealce_data()
{
    QTest::addColumn<bool>("comMouse");
    QTest::newRow("row clicked") << true;
    QTest::newRow("arrow key in the list") << false;
}

// The user edits the second partner and goes to the first; Cancel keeps the second shown and
// highlighted, and the save that follows writes the second, whose row is the one rewritten.
void TstTrocaSocio::cancelaMantemRealce()
{
    QFETCH(bool, comMouse);

    PastaCadastro pasta;
    InsereEmpresaCompleta(Cnpj, QStringLiteral("Loja Teste"));
    // Bruno is inserted before Ana, yet the test expects Bruno at row 1 and Ana at row 0.
    insereSocio(Bruno, QStringLiteral("Bruno Souza"));
    insereSocio(Ana, QStringLiteral("Ana Lima"));
    frmPrincipal principal;
    QVERIFY(MostraAtiva(principal));
    // The script is created before the editor opens, so it can answer any box the editor shows.
    RoteiroMsgBox roteiro;
    AbreListaContribuintes();
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, QStringLiteral("01"));
    QCoreApplication::processEvents();
    MostraAba(editor, Aba);
    QCoreApplication::processEvents();
    auto *lista = Controle<CaixaLista>(editor, QStringLiteral("lstSocio"));
    auto *nome = Controle<QLineEdit>(editor, QStringLiteral("txtNomeSocio"));
    QVERIFY(lista->isVisible());

    clicaLinha(lista, 1);
    QCOMPARE(nome->text(), QStringLiteral("Bruno Souza"));
    clica(nome);
    QTRY_VERIFY(nome->hasFocus());
    // Selecting all first makes the typed text replace the whole name instead of adding to it.
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("Bruno Novo"));

    // The answer is scripted before the move, so Cancel is given when the question appears during
    // the click or key press.
    roteiro.espera(QStringLiteral("Salvar dados do sócio ?"), QStringLiteral("Atenção"), vbCancel, vbYesNoCancel);
    if (comMouse) {
        clicaLinha(lista, 0);
    } else {
        clica(lista);
        QTRY_VERIFY(lista->hasFocus());
        // Row 1 is current, so Up asks for row 0, the same target as the mouse path.
        QTest::keyClick(lista, Qt::Key_Up);
    }
    QCoreApplication::processEvents();
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QCOMPARE(nome->text(), QStringLiteral("Bruno Novo"));
    QCOMPARE(lista->ListIndex(), 1);
    // Comparing with {1} also checks that row 1 is the only row painted as selected.
    QCOMPARE(realcadas(lista), QList<int>{1});

    clica(Controle(editor, QStringLiteral("cmdSalvar_5")));
    QCoreApplication::processEvents();
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    // The saved name goes to Bruno's row, and Ana's row keeps its original name.
    QCOMPARE(nomeGravado(Bruno), QStringLiteral("Bruno Novo"));
    QCOMPARE(nomeGravado(Ana), QStringLiteral("Ana Lima"));
    QCOMPARE(lista->ListIndex(), 1);
    QCOMPARE(realcadas(lista), QList<int>{1});
    // The list row is refreshed with the new name after the save.
    QCOMPARE(lista->List(1), QStringLiteral("390.533.447-05    Bruno Novo"));
}

QTEST_MAIN(TstTrocaSocio)
#include "tst_trocasocio.moc"
