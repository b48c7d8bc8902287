// A box shown from inside a control's own event (a tab strip's change, an option's click, a
// combo's choice, a field's leave before the strip acts) never lets that control, or its window,
// go under it. The month is taken from the file by another program while the entry window is open
// inside the main window; each control is worked with real keys and clicks, and each real box is
// answered as it comes up. The program lives, the window closes, the user is told once, and the
// main window goes on working.

#include "CaixasNaTela.h"
#include "FixtureEntrada.h"
#include "JanelasDeTeste.h"
#include "MesesNaPrincipal.h"
#include "PrincipalAtiva.h"
#include "ProcessoFilho.h"
#include "BotaoOpcao.h"
#include "CaixaCombinacao.h"
#include "ControleAbas.h"
#include "Recusa.h"

#include <QAbstractItemView>
#include <QTabBar>
#include <QtTest>

#include <memory>

namespace {

const QString Ref = QStringLiteral("201005");

void Clica(QWidget *w, QPoint ponto)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, ponto);
    QCoreApplication::processEvents();
}

void ClicaAba(ControleAbas *abas, int aba) { Clica(abas->tabBar(), abas->tabBar()->tabRect(aba).center()); }

// Deleted by a child process that commits and ends, as another copy of the program would.
void ApagaMesPorOutroPrograma()
{
    QStringList exclusoes;
    for (const char *tabela : {"DeclCamp", "Garantido", "Declar"})
        exclusoes << QStringLiteral("DELETE FROM %1 WHERE Co_Inscricao = '%2' AND Da_Declaracao = '%3'")
                         .arg(QLatin1String(tabela), Insc, Ref);
    GravacaoEmCurso outro(CaminhoBanco(), exclusoes, 1);
    QVERIFY(outro.pronto());
    QVERIFY(outro.confirmada());
}

}

class TstCaixasNoEvento : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaComBanco> m_pasta;
    std::unique_ptr<frmPrincipal> m_principal;

private slots:
    void initTestCase() { InstalaJanelasDeclaracao(); }
    void init()
    {
        m_pasta = std::make_unique<PastaComBanco>();
        InsereContribuinte();
        CriaDeclaracao(Insc, Ref);
        // Amounts on page C, so that what the page stores is missed when its lines are gone.
        Executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp2 = 300 WHERE Co_Operacao = 'T031'"));
        Executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp2 = 7 WHERE Co_Operacao IN ('T029', 'T030')"));
        m_principal = std::make_unique<frmPrincipal>();
        QVERIFY(MostraAtiva(*m_principal));
    }
    void cleanup()
    {
        DescarregaJanelas();
        m_principal.reset();
        m_pasta.reset();
    }

    void mesSumido_data();
    void mesSumido();
};

void TstCaixasNoEvento::mesSumido_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("caixa");
    const QString fecha = TituloAplicacao() + u'|' + MsgFechaSemRegistro(QStringLiteral("esta declaração"));
    const QString perdido = TituloAplicacao() + u'|' + MsgNaoGravadoSemRegistro(QStringLiteral("esta declaração"));
    QTest::newRow("page D left by a click on its strip") << int(frmDeclaracao::AbaD) << "strip" << fecha;
    QTest::newRow("page D left by Ctrl+Tab") << int(frmDeclaracao::AbaD) << "Ctrl+Tab" << fecha;
    QTest::newRow("page E left by a click on its strip") << int(frmDeclaracao::AbaE) << "strip" << fecha;
    QTest::newRow("page C typed into, then its strip clicked") << int(frmDeclaracao::AbaC) << "typed" << perdido;
    QTest::newRow("option clicked") << int(frmDeclaracao::AbaA1) << "option" << fecha;
    QTest::newRow("combo by its key") << int(frmDeclaracao::AbaC) << "combo key" << fecha;
    QTest::newRow("combo by its list") << int(frmDeclaracao::AbaC) << "combo list" << fecha;
}

void TstCaixasNoEvento::mesSumido()
{
    QFETCH(int, aba);
    QFETCH(QString, acao);
    QFETCH(QString, caixa);
    QPointer<frmDeclaracao> entrada = AbreMes(*m_principal, Insc, QStringLiteral("05/2010"));
    QVERIFY(entrada);
    auto *abas = Filho<ControleAbas>(entrada, QStringLiteral("mpgPaginas"));
    ClicaAba(abas, aba);
    QCOMPARE(abas->currentIndex(), aba);
    auto *combo = Filho<CaixaCombinacao>(entrada, QStringLiteral("cboReceita"));
    QVERIFY(combo->count() > 1);
    if (acao == u"typed") {
        auto *deducoes = Filho<QLineEdit>(entrada, QStringLiteral("txtDeducoes"));
        Clica(deducoes, deducoes->rect().center());
        QTRY_VERIFY(deducoes->hasFocus());
        QTest::keyClicks(deducoes, QStringLiteral("25"));
    }
    ApagaMesPorOutroPrograma();

    CaixasNaTela caixas;
    if (acao == u"strip" || acao == u"typed") {
        ClicaAba(abas, frmDeclaracao::AbaA1);
    } else if (acao == u"Ctrl+Tab") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    } else if (acao == u"option") {
        auto *opcao = Filho<BotaoOpcao>(entrada, QStringLiteral("optRetSim"));
        if (opcao->isChecked())
            opcao = Filho<BotaoOpcao>(entrada, QStringLiteral("optRetNao"));
        Clica(opcao, opcao->rect().center());
    } else if (acao == u"combo key") {
        Clica(combo, combo->rect().center());
        QTRY_VERIFY(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        QTRY_VERIFY(combo->hasFocus());
        QTest::keyClick(combo, Qt::Key_Down);
    } else {
        Clica(combo, combo->rect().center());
        QTRY_VERIFY(combo->view()->isVisible());
        // The list takes no release so soon after it opened: that would be the press that opened it.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        const QModelIndex item = combo->model()->index(combo->currentIndex() == 1 ? 0 : 1, 0);
        Clica(combo->view()->viewport(), combo->view()->visualRect(item).center());
    }
    QTRY_VERIFY(!entrada);
    QTRY_VERIFY(!caixas.vistas().isEmpty());
    QTest::qWait(150);
    QCOMPARE(caixas.vistas(), QStringList{caixa});
    // The program goes on: another month of the taxpayer is opened and closed.
    CriaDeclaracao(Insc, QStringLiteral("201006"));
    QPointer<frmDeclaracao> outro = AbreMes(*m_principal, Insc, QStringLiteral("06/2010"));
    QVERIFY(outro);
    QVERIFY(RegistroJanelas::Descarrega(outro));
    QTRY_VERIFY(!outro);
}

QTEST_MAIN(TstCaixasNoEvento)
#include "tst_caixasnoevento.moc"
