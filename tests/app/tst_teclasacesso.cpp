// Access keys in the taxpayer editor opened in the program's main window, whose menu holds
// some of the same letters: the editor's tab takes the key, every time.

#include "FixtureAbas.h"
#include "JanelasDeTeste.h"
#include "PercursoTab.h"
#include "PrincipalAtiva.h"
#include "RoteiroMsgBox.h"
#include "frmPrincipal.h"

#include <QtTest>

class TstTeclasAcesso : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { DescarregaJanelas(); }
    void abasDoEditor_data();
    void abasDoEditor();
};

void TstTeclasAcesso::abasDoEditor_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("teclas");
    // Each letter with the tab it brings; the menu holds "&Declaração", "Tabela de Índ&ices"
    // and "Aj&uda".
    QTest::newRow("En&dereço, &Identificação") << QStringLiteral("11222333000181") << QStringLiteral("D1I0D1I0D1I0");
    QTest::newRow("Prod&utor Rural") << QStringLiteral("12345678909") << QStringLiteral("U6I0U6I0U6I0");
}

void TstTeclasAcesso::abasDoEditor()
{
    QFETCH(QString, chave);
    QFETCH(QString, teclas);

    PastaCadastro pasta;
    InsereEmpresaCompleta(chave, QStringLiteral("Teste"));
    frmPrincipal::acoes().abreDeclaracao = [] { QFAIL("the declarations opened"); };
    frmPrincipal principal;
    QVERIFY(MostraAtiva(principal));
    RoteiroMsgBox semCaixas;
    AbreListaContribuintes();
    frmAtualizaContribuinte &editor = AlteraFac(chave, QStringLiteral("01"));
    auto *abas = Controle<QTabWidget>(editor, QStringLiteral("mpgAtualizaContrib"));
    for (qsizetype i = 0; i + 1 < teclas.size(); i += 2) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(teclas[i].unicode()), Qt::AltModifier);
        QTRY_COMPARE(abas->currentIndex(), teclas[i + 1].digitValue());
        QCOMPARE(RegistroJanelas::Todas().size(), 2);
        QVERIFY(!QApplication::activePopupWidget());
    }
    frmPrincipal::acoes().abreDeclaracao = nullptr;
}

QTEST_MAIN(TstTeclasAcesso)
#include "tst_teclasacesso.moc"
