// Esc in the program's dialogs does what their close or cancel button does, and nothing else.

#include "FixtureBanco.h"
#include "RoteiroMsgBox.h"
#include "SelecionaPasta.h"
#include "frmDecCont.h"
#include "frmEscolheAtividade.h"
#include "frmNovaDecl.h"
#include "frmParametro.h"
#include "frmTabMunicipio.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <map>

namespace {

const std::map<QString, std::function<QWidget *()>> &Dialogos()
{
    static const std::map<QString, std::function<QWidget *()>> dialogos{
        {"frmParametro", [] { return new frmParametro; }},
        {"frmBemVindo", [] { return new frmBemVindo; }},
        {"frmEscolheAtividade", [] { return new frmEscolheAtividade; }},
        {"frmTabMunicipio", [] { return new frmTabMunicipio; }},
        {"frmDecCont", [] { return new frmDecCont; }},
        {"frmNovaDecl", [] { return new frmNovaDecl; }},
        {"frmConfirmPathFac", [] { return new frmConfirmPathFac; }},
        {"frmGeraDisq", [] { return new frmGeraDisq; }},
        {"frmPath", [] { return new frmPath; }},
    };
    return dialogos;
}

}

class TstTeclaEsc : public QObject {
    Q_OBJECT
private slots:
    void dialogos_data();
    void dialogos();
};

void TstTeclaEsc::dialogos_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("controle");

    QTest::newRow("parameters") << "frmParametro"
                                << "optForm";
    QTest::newRow("welcome") << "frmBemVindo"
                             << "chkMostrarDialogo";
    QTest::newRow("activity picker, code box") << "frmEscolheAtividade"
                                               << "txtCodigo";
    QTest::newRow("activity picker, name box") << "frmEscolheAtividade"
                                               << "txtNome";
    QTest::newRow("municipality picker") << "frmTabMunicipio"
                                         << "grdTabMunicipio";
    QTest::newRow("declaration taxpayer picker") << "frmDecCont"
                                                 << "lstContrib";
    QTest::newRow("new declaration") << "frmNovaDecl"
                                     << "txtReferencia";
    QTest::newRow("FAC destination") << "frmConfirmPathFac"
                                     << "cmdConfirma";
    QTest::newRow("declaration destination") << "frmGeraDisq"
                                             << "cmdAlteraPath";
    QTest::newRow("folder and file chooser") << "frmPath"
                                             << "dirDiretorio";
}

// Esc from a control of the dialog closes it as its close or cancel button does: no message,
// nothing written (the parameters keep what they were).
void TstTeclaEsc::dialogos()
{
    QFETCH(QString, janela);
    QFETCH(QString, controle);

    PastaComBanco pasta;
    RoteiroMsgBox semCaixas;
    QPointer<QWidget> dialogo = Dialogos().at(janela)();
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->show();
    QApplication::setActiveWindow(dialogo);
    QVERIFY(QTest::qWaitForWindowActive(dialogo));
    auto *alvo = dialogo->findChild<QWidget *>(controle);
    QVERIFY(alvo);
    alvo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(alvo->hasFocus() || alvo->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dialogo || !dialogo->isVisible());
    EscopoBanco banco;
    Registros r = banco.consulta(QStringLiteral("SELECT tp_impressao, in_mostrardialogo FROM PARAMETRO"));
    QCOMPARE(r.texto(0) + r.texto(1), QStringLiteral("2N"));
}

QTEST_MAIN(TstTeclaEsc)
#include "tst_teclaesc.moc"
