// Esc in the program's dialogs does what their close or cancel button does, and nothing else.

#include "FixtureAbas.h"
#include "FixtureBanco.h"
#include "JanelasDeTeste.h"
#include "PrincipalAtiva.h"
#include "RoteiroMsgBox.h"
#include "SelecionaPasta.h"
#include "frmDecCont.h"
#include "frmEscolheAtividade.h"
#include "frmNovaDecl.h"
#include "frmParametro.h"
#include "frmPrincipal.h"
#include "frmTabMunicipio.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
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
    void cleanup() { DescarregaJanelas(); }
    void dialogos_data();
    void dialogos();
    void editorNaJanelaPrincipal_data();
    void editorNaJanelaPrincipal();
    void cancelarDepoisDaPergunta();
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

void TstTeclaEsc::editorNaJanelaPrincipal_data()
{
    QTest::addColumn<bool>("existente");
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("pergunta");
    QTest::addColumn<int>("resposta");

    const QString identificacao = QStringLiteral("Dados de Identificação não salvos.\nDeseja salvar ?");
    const QString correspondencia = QStringLiteral("Dados do endereço de correspondência não salvos.\nDeseja salvar ?");
    QTest::newRow("new, nothing typed, key box") << false << 0 << "txtCpfCgc" << QString() << QString() << 0;
    QTest::newRow("new, nothing typed, name") << false << 0 << "txtRazaoSocial" << QString() << QString() << 0;
    QTest::newRow("new, name typed, Cancel") << false << 0 << "txtRazaoSocial"
                                             << "Loja Nova" << identificacao << int(vbCancel);
    QTest::newRow("new, name typed, No") << false << 0 << "txtRazaoSocial"
                                         << "Loja Nova" << identificacao << int(vbNo);
    QTest::newRow("stored, nothing typed, combo") << true << 2 << "cmbUfCorresp" << QString() << QString() << 0;
    QTest::newRow("stored, e-mail typed, Cancel") << true << 2 << "txtEmailCorresp"
                                                  << "fac@exemplo.com" << correspondencia << int(vbCancel);
    QTest::newRow("stored, e-mail typed, No") << true << 2 << "txtEmailCorresp"
                                              << "fac@exemplo.com" << correspondencia << int(vbNo);
}

// The editor as the user has it, a child window of the main window: Esc typed in a field, the
// focus still there, does what the close button of the tab shown does. What was typed counts as
// unsaved though the field was never left, and Cancel keeps the window and the text.
void TstTeclaEsc::editorNaJanelaPrincipal()
{
    QFETCH(bool, existente);
    QFETCH(int, aba);
    QFETCH(QString, campo);
    QFETCH(QString, digitado);
    QFETCH(QString, pergunta);
    QFETCH(int, resposta);

    PastaCadastro pasta;
    const QString cnpj = QStringLiteral("11222333000181");
    InsereEmpresaCompleta(cnpj, QStringLiteral("Loja Teste"));
    frmPrincipal principal;
    QVERIFY(MostraAtiva(principal));
    RoteiroMsgBox roteiro;
    AbreListaContribuintes();
    if (existente)
        AlteraFac(cnpj, QStringLiteral("01"));
    else
        ListaAberta().findChild<QPushButton *>(QStringLiteral("cmdNovo"))->click();
    QPointer<frmAtualizaContribuinte> editor = &EditorAberto();
    QVERIFY(qobject_cast<QMdiSubWindow *>(editor->parentWidget()));
    // The user starts once the window has come up and its first field was entered.
    QCoreApplication::processEvents();
    MostraAba(*editor, aba);
    auto *alvo = Controle(*editor, campo);
    alvo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(alvo->hasFocus() || alvo->isAncestorOf(QApplication::focusWidget()));
    if (!digitado.isEmpty())
        QTest::keyClicks(QApplication::focusWidget(), digitado);
    if (!pergunta.isEmpty())
        roteiro.espera(pergunta, QStringLiteral("Aviso"), resposta, vbYesNoCancel);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    const bool fica = resposta == vbCancel;
    QCOMPARE(RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>(), fica);
    QCOMPARE(RegistroJanelas::EstaCarregada<frmAbreContribuinte>(), true);
    if (fica) {
        QCOMPARE(Controle<QLineEdit>(*editor, campo)->text(), digitado);
        QVERIFY(alvo->hasFocus());
    } else {
        QTRY_VERIFY(!editor);
    }
    EscopoBanco banco;
    const Registros r = banco.consulta(QStringLiteral("SELECT COUNT(*), MAX(No_contribuinte), MAX(Co_email_corresp) "
                                                      "FROM CONTRIB"));
    QCOMPARE(r.texto(0) + u'|' + r.texto(1) + u'|' + r.texto(2), QStringLiteral("1|Loja Teste|"));
}

// A real question box takes the activation while it is up. Cancel on it, then the tab's own
// Cancelar button: the first field is entered as when reached anew, so leaving it keeps the
// stored accountant key instead of refusing it.
void TstTeclaEsc::cancelarDepoisDaPergunta()
{
    PastaCadastro pasta;
    const QString cnpj = QStringLiteral("11222333000181");
    InsereEmpresaCompleta(cnpj, QStringLiteral("Loja Teste"));
    Executa("UPDATE CONTRIB SET Nu_cpf_cgc_contador = '11444777000161', Nu_ddd_contador = '9999'");
    frmPrincipal principal;
    QVERIFY(MostraAtiva(principal));
    AbreListaContribuintes();
    QPointer<frmAtualizaContribuinte> editor = &AlteraFac(cnpj, QStringLiteral("01"));
    QCoreApplication::processEvents();
    MostraAba(*editor, 4);
    auto *ddd = Controle<QLineEdit>(*editor, QStringLiteral("txtDDDCont"));
    QTest::mouseClick(ddd, Qt::LeftButton);
    QTRY_VERIFY(ddd->hasFocus());
    QTest::keyClick(ddd, Qt::Key_Home);
    QTest::keyClicks(ddd, QStringLiteral("1111"));
    QTest::keyClick(ddd, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // The question as the user meets it: a window of its own, answered with its Cancel button.
    bool respondida = false;
    QTimer::singleShot(200, [&] {
        if (auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            for (QAbstractButton *b : caixa->buttons())
                if (b->text() == QStringLiteral("Cancelar")) {
                    respondida = true;
                    QTest::mouseClick(b, Qt::LeftButton);
                }
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(respondida);
    QCoreApplication::processEvents();
    // Where the system gives the activation back to nobody, the program takes it back.
    QTRY_COMPARE(QApplication::activeWindow(), &principal);
    QVERIFY(editor);

    RoteiroMsgBox semCaixas;
    QTest::mouseClick(Controle<QPushButton>(*editor, QStringLiteral("cmdCancelar_4")), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto *chave = Controle<QLineEdit>(*editor, QStringLiteral("txtCpfCgcCont"));
    QTRY_VERIFY(chave->hasFocus());
    QTest::mouseClick(Controle<QLineEdit>(*editor, QStringLiteral("txtNomeCont")), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY2(semCaixas.completo(), qPrintable(semCaixas.falhas()));
    QCOMPARE(editor->FacMostrada().contador.cpfCgc, QStringLiteral("11444777000161"));
    QVERIFY(editor->booAbaSalva(4));
}

QTEST_MAIN(TstTeclaEsc)
#include "tst_teclaesc.moc"
