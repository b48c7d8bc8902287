// Esc in the program's dialogs does what their close or cancel button does, and nothing else.

#include "ExportaTodos.h"
#include "FixtureAbas.h"
#include "FixtureBanco.h"
#include "FixtureEntrada.h"
#include "JanelasDeTeste.h"
#include "PrincipalAtiva.h"
#include "RoteiroMsgBox.h"
#include "SelecionaPasta.h"
#include "frmDecCont.h"
#include "frmEscolheAtividade.h"
#include "frmExpTodos.h"
#include "frmImpTodos.h"
#include "frmIndice.h"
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
        {"frmIndice", [] { return new frmIndice; }},
        {"frmExpTodos", [] { return new frmExpTodos; }},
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
    void indices_data();
    void indices();
    void desfechoDaImportacao();
    void declaracaoNaJanelaPrincipal_data();
    void declaracaoNaJanelaPrincipal();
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
    QTest::newRow("index table, nothing changed") << "frmIndice"
                                                  << "grdIndice";
    QTest::newRow("export of all data, outcome") << "frmExpTodos"
                                                 << "cmd_Continua";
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

namespace {
QStringList Indices()
{
    EscopoBanco banco;
    QStringList linhas;
    for (Registros r = banco.consulta(QStringLiteral("SELECT da_indice, va_indice FROM INDICE ORDER BY da_indice"));
         !r.eof(); r.proximo())
        linhas << r.texto(0) + u'=' + r.texto(1);
    return linhas;
}
} // namespace

void TstTeclaEsc::indices_data()
{
    QTest::addColumn<bool>("deBotao");
    QTest::addColumn<QStringList>("gravados");
    // In the grid the first Esc undoes the changed row, the second closes; from the close button
    // Esc closes as the button does, which writes the row.
    QTest::newRow("from the grid") << false << QStringList{"202401=1.5"};
    QTest::newRow("from the close button") << true << QStringList{"202401=4"};
}

// The index table as the menu shows it: a value typed over, then Esc.
void TstTeclaEsc::indices()
{
    QFETCH(bool, deBotao);
    QFETCH(QStringList, gravados);

    PastaComBanco pasta;
    RoteiroMsgBox semCaixas;
    Executa(QStringLiteral("INSERT INTO INDICE (da_indice, va_indice) VALUES ('202401', 1.5)"));
    frmIndice janela;
    janela.show();
    QApplication::setActiveWindow(&janela);
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    GradeTabela *g = janela.grdIndice();
    g->setFocus(Qt::TabFocusReason);
    g->setCurrentIndex(g->model()->index(0, 1));
    QTest::keyClick(g, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != g);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("4"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    if (deBotao) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), janela.cmdFechar());
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(janela.isVisible());
        QCOMPARE(g->CellText(0, 1), QStringLiteral("1,5"));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!janela.isVisible());
    QCOMPARE(Indices(), gravados);
    QVERIFY2(semCaixas.completo(), qPrintable(semCaixas.falhas()));
}

// The import of all data from the menu: its outcome window, up once the run has ended, goes
// with Esc as with its button.
void TstTeclaEsc::desfechoDaImportacao()
{
    PastaComBanco pasta;
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte) "
                           "VALUES ('12345678909', '01', 'Loja Exportada')"));
    QVERIFY(ExportaTodosDados().semFalhas());
    frmPrincipal principal;
    QVERIFY(MostraAtiva(principal));
    RoteiroMsgBox roteiro;
    roteiro.espera(QStringLiteral("Será feita a importação das FAC's e das DECLARAÇÕES, para o Pelmora.!\n"
                                  "Esta operação vai apagar todos os dados lançados no pelmora.\nDeseja continuar ?"),
                   QStringLiteral("Fazer importação de Dados"), vbOK);
    roteiro.espera(QStringLiteral("A pasta de origem dos arquivos é ") + pasta.pasta() +
                       QStringLiteral("/Export .\nDeseja fazer a importação apartir desta pasta ?"),
                   QStringLiteral("Pasta Origem"), vbYes);
    bool comEsc = false;
    QTimer vigia;
    vigia.setInterval(20);
    connect(&vigia, &QTimer::timeout, this, [&] {
        auto *desfecho = qobject_cast<frmImpTodos *>(QApplication::activeModalWidget());
        if (!desfecho || !desfecho->isVisible())
            return;
        vigia.stop();
        QWidget *foco = desfecho->focusWidget() ? desfecho->focusWidget() : desfecho;
        QTest::keyClick(foco, Qt::Key_Escape);
        QCoreApplication::processEvents();
        comEsc = !desfecho->isVisible();
        // A window Esc left up goes with its button, so that the test ends.
        if (!comEsc)
            desfecho->ui.cmd_Continua->click();
    });
    vigia.start();
    ImportaTodosPeloMenu();
    QVERIFY(comEsc);
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 1);
}

// clang-format off
void TstTeclaEsc::declaracaoNaJanelaPrincipal_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("inventario"); // vl_tributado_inicial once closed

    QTest::newRow("grid, nothing typed") << int(frmDeclaracao::AbaA1) << "grdEntEst" << "" << "000";
    QTest::newRow("value typed, not left") << int(frmDeclaracao::AbaC) << "txtTributadoInicial" << "1500" << "150000";
    // The close button is never held up by the document's length, and neither is Esc.
    QTest::newRow("short guide document") << int(frmDeclaracao::AbaE) << "txt_NuDocumento" << "123" << "000";
}
// clang-format on

// The entry window, a child window of the main window: Esc does what its close button does.
// The field typed in is left first, so a value typed and not yet left is stored.
void TstTeclaEsc::declaracaoNaJanelaPrincipal()
{
    QFETCH(int, pagina);
    QFETCH(QString, campo);
    QFETCH(QString, digitado);
    QFETCH(QString, inventario);

    Ambiente ambiente;
    frmPrincipal principal;
    QVERIFY(MostraAtiva(principal));
    InsereContribuinte();
    CriaDeclaracao(Insc, QStringLiteral("201005"));
    QPointer<frmDeclaracao> j = &AbreDeclaracao(QStringLiteral("05/2010"));
    QVERIFY(qobject_cast<QMdiSubWindow *>(j->parentWidget()));
    QCoreApplication::processEvents();
    Filho<ControleAbas>(j, QStringLiteral("mpgPaginas"))->setTab(pagina);
    auto *alvo = Filho<QWidget>(j, campo);
    alvo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(alvo->hasFocus());
    if (!digitado.isEmpty())
        QTest::keyClicks(alvo, digitado);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(ambiente.semCaixas.completo(), qPrintable(ambiente.semCaixas.falhas()));
    QVERIFY(!RegistroJanelas::EstaCarregada<frmDeclaracao>());
    QCOMPARE(CampoDeclar(QStringLiteral("201005"), QStringLiteral("vl_tributado_inicial")), inventario);
}

QTEST_MAIN(TstTeclaEsc)
#include "tst_teclaesc.moc"
