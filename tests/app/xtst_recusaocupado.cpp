// On a real X display with a window manager, with the real message boxes: a page C box typed and left with Tab while
// another program (a real child process) holds the data file in the middle of a write. The box
// that says so takes the keyboard; answered, the typed value is still in its box, and the entry
// window is still open. The other program gone, Fechar stores the value and closes the window.
// With PELMORA_CAPTURA set to a folder, the screen is saved there at each step.

#include "FixtureEntrada.h"
#include "GerenteJanelas.h"
#include "JanelasDeTeste.h"
#include "PrincipalAtiva.h"
#include "ProcessoFilho.h"

#include "ControleAbas.h"
#include "NovaDeclaracao.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

void Captura(const QString &nome)
{
    const QString pasta = qEnvironmentVariable("PELMORA_CAPTURA");
    if (!pasta.isEmpty())
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                     pasta + u'/' + nome + QStringLiteral(".png")});
}

// Answers the next real box with Enter once it is up, keeping its text.
void RespondeCaixa(QStringList &textos, const QString &captura)
{
    QTimer::singleShot(100, [&textos, captura] {
        auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!caixa) {
            RespondeCaixa(textos, captura);
            return;
        }
        textos << caixa->text();
        Captura(captura);
        QTest::keyClick(caixa, Qt::Key_Return);
    });
}

} // namespace

class XTstRecusaOcupado : public QObject {
    Q_OBJECT

private slots:
    void recusadaDepoisFechar()
    {
        // The real boxes: no responder; a desktop's window manager.
        PastaComBanco pasta;
        const GerenteJanelas gerente;
        QVERIFY(gerente.gerindo());
        const auto principal = std::make_unique<frmPrincipal>();
        QVERIFY(MostraAtiva(*principal));
        InsereContribuinte();
        CriaDeclaracao(Insc, QStringLiteral("201005"));
        QPointer<frmDeclaracao> j = &AbreDeclaracao(QStringLiteral("05/2010"));
        Filho<ControleAbas>(j, QStringLiteral("mpgPaginas"))->setTab(frmDeclaracao::AbaC);
        auto *caixa = Filho<QLineEdit>(j, QStringLiteral("txtDeducoes"));
        QTest::mouseClick(caixa, Qt::LeftButton, {}, caixa->rect().center());
        QTRY_VERIFY(caixa->hasFocus());
        QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(caixa, QStringLiteral("300"));

        QStringList textos;
        {
            EscopoBanco::fechaConexoes();
            const GravacaoEmCurso outro(
                CaminhoBanco(), {QStringLiteral("CREATE TABLE outro_programa AS WITH RECURSIVE n(i) AS (SELECT 1 "
                                                "UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                                "SELECT i, randomblob(1000) AS b FROM n")});
            QVERIFY(outro.pronto());
            RespondeCaixa(textos, QStringLiteral("1-recusa"));
            QTest::keyClick(caixa, Qt::Key_Tab);
            QTRY_COMPARE(textos.size(), 1);
            QCoreApplication::processEvents();
        }
        QVERIFY2(textos.first().contains(QStringLiteral("Nada foi alterado. Tente novamente")),
                 qPrintable(textos.first()));
        QVERIFY(j && j->isVisible());
        QCOMPARE(caixa->text(), QStringLiteral("300,00"));
        QCOMPARE(Valor(QStringLiteral("201005"), QStringLiteral("T031"), 2), 0.0);
        QTest::qWait(300);
        Captura(QStringLiteral("2-depois"));

        QTest::mouseClick(Filho<QPushButton>(j, QStringLiteral("cmd_Fechar")), Qt::LeftButton);
        QTRY_VERIFY(!j);
        QCOMPARE(textos.size(), 1);
        QCOMPARE(Valor(QStringLiteral("201005"), QStringLiteral("T031"), 2), 300.0);
        Captura(QStringLiteral("3-fechada"));
        DescarregaJanelas();
    }
};

QTEST_MAIN(XTstRecusaOcupado)
#include "xtst_recusaocupado.moc"
