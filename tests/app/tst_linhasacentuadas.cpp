// The rows of the taxpayer lists show names with accented capitals whole, as the user sees
// them in the main window.

#include "FixtureCadastro.h"
#include "JanelasDeTeste.h"
#include "PrincipalAtiva.h"
#include "RoteiroMsgBox.h"
#include "TintaLinha.h"
#include "frmAbreContribuinte.h"
#include "frmDecCont.h"
#include "frmEscDec.h"

#include <QtTest>

// Checks that both the register's taxpayer list and the declarations' taxpayer picker draw each
// row whole when names carry accented capitals. Each data row stores two taxpayers, shows the main
// window and triggers one menu. It then asks TintaCortadaNaLinha which part of each row's expected
// text is cut off; an empty answer means the row is drawn whole. semCaixas is built before the
// menu opens and is checked with completo() at the end, and cleanup unloads the windows between
// rows.
class TstLinhasAcentuadas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { DescarregaJanelas(); }
    void listasDeContribuintes_data();
    void listasDeContribuintes();
};

void TstLinhasAcentuadas::initTestCase()
{
    InstalaCadastro();
    InstalaJanelasDeclaracao();
}

void TstLinhasAcentuadas::listasDeContribuintes_data()
{
    QTest::addColumn<bool>("declaracao"); // the declarations' taxpayer picker, else the register's list
    QTest::newRow("cadastro") << false;
    QTest::newRow("declaração") << true;
}

void TstLinhasAcentuadas::listasDeContribuintes()
{
    QFETCH(bool, declaracao);
    PastaCadastro pasta;
    InsereFac({QStringLiteral("11222333000181"), QStringLiteral("01"), QStringLiteral("ÁLVARO ÊNIO ÑANDU COMÉRCIO"),
               QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("10000000000001")});
    InsereFac({QStringLiteral("12345678909"), QStringLiteral("01"), QStringLiteral("ÂNGELA ÍRIS ÓRFÃ ÚRSULA"),
               QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("10000000000002")});
    frmPrincipal principal;
    QVERIFY(MostraAtiva(principal));
    RoteiroMsgBox semCaixas;
    QWidget *janela = nullptr;
    if (declaracao) {
        principal.mnuDeclaracao->trigger();
        // The menu must have loaded this window, or janela stays null and the QVERIFY below stops
        // the row.
        janela = RegistroJanelas::SeCarregada<frmDecCont>();
    } else {
        principal.mnuCadastro->trigger();
        janela = RegistroJanelas::SeCarregada<frmAbreContribuinte>();
    }
    QVERIFY(janela);
    auto *lista = janela->findChild<CaixaLista *>(QStringLiteral("lstContrib"));
    QVERIFY(QTest::qWaitForWindowExposed(lista));
    QCOMPARE(lista->ListCount(), 2);
    QCOMPARE(lista->ListIndex(), -1);
    // The register's text is rebuilt as its first word, one space, then the trimmed rest, so
    // padding between key and name collapses: "K   NOME" gives "K NOME".
    for (int i = 0; i < lista->ListCount(); ++i) {
        // The register's list draws the key in display form before the name.
        const QString texto = declaracao ? lista->List(i)
                                         : lista->List(i).section(u' ', 0, 0) + QStringLiteral(" ") +
                                               lista->List(i).section(u' ', 1).trimmed();
        const QString cortada = TintaCortadaNaLinha(*lista, i, texto);
        // On failure the message shows the row's stored text and the part that was cut.
        QVERIFY2(cortada.isEmpty(), qPrintable(lista->List(i) + QStringLiteral(": ") + cortada));
    }
    QVERIFY2(semCaixas.completo(), qPrintable(semCaixas.falhas()));
}

QTEST_MAIN(TstLinhasAcentuadas)
#include "tst_linhasacentuadas.moc"
