// Where the program hands the focus on, what is typed next goes where the user expects, and
// what is shown is what is stored; every step with real keys in the program's main window:
// the editor's reuse answered Cancelar, a jump of the FAC check, a month refused, an amount typed
// with a zero before it, the menu bar from the entry window and after a dialog of its menu, the
// picker after a taxpayer's months, the index table's decimals, every dialog the menus lead to
// closed by Esc and by its button, and the exit's question cancelled after F10.

#include "FixtureAbas.h"
#include "FixtureCadastro.h"
#include "FixtureEditor.h"
#include "FixtureEntrada.h"
#include "JanelasDeTeste.h"
#include "ListaNaPrincipal.h"
#include "PercursoTab.h"
#include "PrincipalAtiva.h"
#include "RoteiroMsgBox.h"

#include "GradeTabela.h"
#include "MaskEdBox.h"
#include "frmDecCont.h"
#include "frmEscDec.h"
#include "frmIndice.h"
#include "frmNovaDecl.h"
#include "frmParametro.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QString Ana = QStringLiteral("12345678909");
const QString Carla = QStringLiteral("52998224725");
const QString PerguntaIdentificacao = QStringLiteral("Dados de Identificação não salvos.\nDeseja salvar ?");

QWidget *Focado() { return QApplication::focusWidget(); }

// A key as a display without a window manager delivers it: to the window of the program that has
// the keyboard (an open menu takes it from there), through the program's shortcuts; lost when
// none has it.
void Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = {})
{
    if (QWidget *janela = QApplication::activeWindow())
        QTest::keyClick(janela->windowHandle(), tecla, modificadores);
    QCoreApplication::processEvents();
}

void Clica(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QCoreApplication::processEvents();
}

// Each window of the program that takes the keyboard from the main window, as the user meets it,
// answered in turn once it has the keyboard: "Esc" or "Enter" typed into it, or a click on its
// button of that caption or name. A key goes straight to the control, so that the activation the
// display gives back comes after the window's own answer (as from a real display); a click lets
// the events run, so that it comes at once (as the offscreen platform gives it). Keeps what each
// window was: its title, or a box's text.
class FechaJanelas : public QObject {
public:
    FechaJanelas(QWidget *principal, QStringList respostas) : m_principal(principal), m_respostas(std::move(respostas))
    {
        connect(&m_vigia, &QTimer::timeout, this, &FechaJanelas::olha);
        m_vigia.start(10);
    }
    const QStringList &vistas() const { return m_vistas; }

private:
    void olha()
    {
        if (QApplication::activePopupWidget())
            return;
        QWidget *janela = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != m_principal && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
                !m_fechadas.contains(w))
                janela = w;
        if (!janela)
            return;
        // A window shown takes the keyboard; the offscreen platform hands it back to the main
        // window when the menu whose item showed it closes, which a display does not.
        if (!janela->isActiveWindow()) {
            janela->activateWindow();
            return;
        }
        m_fechadas.append(janela);
        auto *caixa = qobject_cast<QMessageBox *>(janela);
        m_vistas.append(caixa ? caixa->text() : janela->windowTitle());
        // A window no answer was given for goes with Esc, so that the test ends; the windows seen
        // tell it.
        QString resposta = m_vistas.size() <= m_respostas.size() ? m_respostas.at(m_vistas.size() - 1) : "Esc";
        if (resposta != QLatin1String("Esc") && resposta != QLatin1String("Enter")) {
            for (QPushButton *botao : janela->findChildren<QPushButton *>())
                if (botao->isVisible() && (botao->text() == resposta || botao->objectName() == resposta)) {
                    Clica(botao);
                    return;
                }
            QTest::qFail(qPrintable(QStringLiteral("no button ") + resposta + QStringLiteral(" in ") + m_vistas.last()),
                         __FILE__, __LINE__);
            resposta = QStringLiteral("Esc");
        }
        QTest::keyClick(janela->focusWidget() ? janela->focusWidget() : janela,
                        resposta == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_Return);
    }

    QWidget *m_principal;
    QStringList m_respostas;
    QTimer m_vigia;
    QStringList m_vistas;
    QList<QPointer<QWidget>> m_fechadas;
};

// The name box of ANA's editor opened from the list, a text typed at its end.
QLineEdit *NomeDigitado(const QString &texto)
{
    AbreListaContribuintes();
    frmAbreContribuinte &lista = ListaAberta();
    SelecionaFac(lista, Ana);
    Clica(lista.findChild<QPushButton *>(QStringLiteral("cmdAlterar")));
    auto *nome = Controle<QLineEdit>(EditorAberto(), QStringLiteral("txtRazaoSocial"));
    Clica(nome);
    QTest::keyClick(nome, Qt::Key_End);
    QTest::keyClicks(nome, texto);
    return nome;
}

// F10 puts the keyboard on the menu bar's first item, and Esc gives it back to the field.
void MenuEVolta(frmPrincipal &principal, QWidget *campo)
{
    auto *barra = principal.findChild<QMenuBar *>();
    Tecla(Qt::Key_F10);
    QTRY_VERIFY(barra->hasFocus());
    QCOMPARE(barra->activeAction(), principal.mnuCadastro);
    Tecla(Qt::Key_Escape);
    QTRY_COMPARE(Focado(), campo);
    QCOMPARE(barra->activeAction(), nullptr);
}

// Page C's 9008 box of a new month, clicked into.
QLineEdit *DeducoesDeMaio()
{
    CriaDeclaracao(Insc, QStringLiteral("201005"));
    frmDeclaracao &j = AbreDeclaracao(QStringLiteral("05/2010"));
    Filho<ControleAbas>(&j, QStringLiteral("mpgPaginas"))->setTab(frmDeclaracao::AbaC);
    auto *caixa = Filho<QLineEdit>(&j, QStringLiteral("txtDeducoes"));
    Clica(caixa);
    return caixa;
}

} // namespace

class TstFocoETeclado : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaCadastro> m_pasta;
    std::unique_ptr<frmPrincipal> m_principal;

private slots:
    void initTestCase()
    {
        InstalaCadastro();
        InstalaJanelasDeclaracao();
    }
    void init()
    {
        m_pasta = std::make_unique<PastaCadastro>();
        InsereFac({Ana, "01", "ANA", "S", "S", Insc});
        InsereFac({Carla, "01", "CARLA", "S", "S"});
        Executa("UPDATE CONTRIB SET Nu_area_utilizada = '150000', Co_regime_pagam = '001'");
        m_principal = std::make_unique<frmPrincipal>();
        QVERIFY(MostraAtiva(*m_principal));
    }
    void cleanup()
    {
        DescarregaJanelas();
        m_principal.reset();
        m_pasta.reset();
    }

    void reusoCanceladoVoltaAoCampo_data();
    void reusoCanceladoVoltaAoCampo();
    void saltoSelecionaCaixa();
    void mesRecusadoSelecionado();
    void zeroAntesDoValor();
    void menuPorF10();
    void menuPorF10AposParametros_data();
    void menuPorF10AposParametros();
    void letraAposF10_data();
    void letraAposF10();
    void escolhaAposMeses();
    void indiceComoGravado();
    void tecladoAposDialogo_data();
    void tecladoAposDialogo();
    void saidaCanceladaAposF10_data();
    void saidaCanceladaAposF10();
    void saidaRecusadaVaiAoCampo_data();
    void saidaRecusadaVaiAoCampo();
};

void TstFocoETeclado::reusoCanceladoVoltaAoCampo_data()
{
    QTest::addColumn<QString>("botao");
    QTest::newRow("Alterar") << "cmdAlterar";
    QTest::newRow("Novo") << "cmdNovo";
}

// The name typed in ANA's editor, then "Alterar" (or "Novo") pressed in the list and the
// question answered Cancelar: the editor's field has the keyboard again, and goes on taking keys.
void TstFocoETeclado::reusoCanceladoVoltaAoCampo()
{
    QFETCH(QString, botao);
    AbreListaContribuintes();
    frmAbreContribuinte &lista = ListaAberta();
    SelecionaFac(lista, Ana);
    Clica(lista.findChild<QPushButton *>(QStringLiteral("cmdAlterar")));
    frmAtualizaContribuinte &editor = EditorAberto();
    auto *nome = Controle<QLineEdit>(editor, QStringLiteral("txtRazaoSocial"));
    Clica(nome);
    QTRY_COMPARE(Focado(), nome);
    QTest::keyClick(nome, Qt::Key_End);
    QTest::keyClicks(nome, QStringLiteral(" MARIA"));

    SelecionaFac(lista, Carla);
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaIdentificacao, QStringLiteral("Aviso"), vbCancel, vbYesNoCancel);
        Clica(lista.findChild<QPushButton *>(botao));
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    QTRY_COMPARE(Focado(), nome);
    QTest::keyClicks(Focado(), QStringLiteral(" SILVA"));
    QCOMPARE(nome->text(), QStringLiteral("ANA MARIA SILVA"));
    QCOMPARE(editor.FacEmEdicao(), (ChaveFac{Ana, QStringLiteral("01")}));
}

// The FAC check's "Corrigir agora ?" opens the editor on the box of the finding: its text is
// selected, so the area typed at once replaces the one shown.
void TstFocoETeclado::saltoSelecionaCaixa()
{
    const QString cnpj = QStringLiteral("11222333000181");
    InsereEmpresaCompleta(cnpj, QStringLiteral("LOJA"));
    Executa("UPDATE CONTRIB SET Nu_area_utilizada = '150000'");
    AbreListaContribuintes();
    frmAbreContribuinte &lista = ListaAberta();
    SelecionaFac(lista, cnpj);
    QVERIFY(lista.AbreEdicaoNoCampo(AbaEditor::Endereco, QString(), true, QStringLiteral("txtAreaUtilizada")));
    QCoreApplication::processEvents();
    auto *area = Controle<QLineEdit>(EditorAberto(), QStringLiteral("txtAreaUtilizada"));
    QTRY_COMPARE(Focado(), area);
    QVERIFY(!area->text().isEmpty());
    QCOMPARE(area->selectedText(), area->text());
    QTest::keyClicks(area, QStringLiteral("2500"));
    QTest::keyClick(area, Qt::Key_Tab);
    QTRY_COMPARE(area->text(), QStringLiteral("2.500,00"));
}

// A month that exists is refused with its message; the month box comes back selected, and the
// next month typed replaces it and is created.
void TstFocoETeclado::mesRecusadoSelecionado()
{
    CriaDeclaracao(Insc, QStringLiteral("201003"));
    m_principal->mnuDeclaracao_Click();
    auto *escolha = RegistroJanelas::SeCarregada<frmDecCont>();
    escolha->findChild<CaixaLista *>(QStringLiteral("lstContrib"))->setListIndex(0);
    frmDecCont::acoes().abreListaDeclaracoes();
    auto *meses = RegistroJanelas::SeCarregada<frmEscDec>();
    QVERIFY(meses);
    Clica(meses->findChild<QPushButton *>(QStringLiteral("cmdIncluir")));
    auto *dialogo = RegistroJanelas::SeCarregada<frmNovaDecl>();
    QVERIFY(dialogo);
    QVERIFY(QTest::qWaitForWindowActive(dialogo));
    auto *mes = dialogo->findChild<MaskEdBox *>(QStringLiteral("txtReferencia"));
    QTRY_COMPARE(Focado(), mes);
    QTest::keyClicks(mes, QStringLiteral("032010"));
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(QStringLiteral("Já existe declaração para esta referência."), QStringLiteral("Pelmora"));
        QTest::keyClick(mes, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    QTRY_COMPARE(Focado(), mes);
    QCOMPARE(mes->selectedText(), mes->text());
    QTest::keyClicks(mes, QStringLiteral("042010"));
    QCOMPARE(mes->text(), QStringLiteral("04/2010"));
    QTest::keyClick(mes, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Declar WHERE Da_Declaracao = '201004'")), 1);
}

// Page C: "01032026" typed and left shows the amount stored, without the zero typed before it.
void TstFocoETeclado::zeroAntesDoValor()
{
    QLineEdit *caixa = DeducoesDeMaio();
    QTRY_COMPARE(Focado(), caixa);
    QTest::keyClicks(caixa, QStringLiteral("01032026"));
    QTest::keyClick(caixa, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(caixa->text(), QStringLiteral("1.032.026,00"));
    QCOMPARE(Valor(QStringLiteral("201005"), QStringLiteral("T031"), 2), 1032026.0);
}

// From a box of the entry window, whose tabs take Alt+S, Alt+D and Alt+I, F10 reaches the menu
// bar: the arrows walk its items, Esc gives the keyboard back to the box, Enter acts.
void TstFocoETeclado::menuPorF10()
{
    QLineEdit *caixa = DeducoesDeMaio();
    QTRY_COMPARE(Focado(), caixa);
    auto *barra = m_principal->findChild<QMenuBar *>();

    QTest::keyClick(Focado(), Qt::Key_F10);
    QTRY_VERIFY(barra->hasFocus());
    QCOMPARE(barra->activeAction(), m_principal->mnuCadastro);
    QTest::keyClick(barra, Qt::Key_Escape);
    QTRY_COMPARE(Focado(), caixa);

    // Ferramentas opens its menu under it, and Right goes on from the menu to Tabela de Índices.
    QTest::keyClick(Focado(), Qt::Key_F10);
    QTRY_VERIFY(barra->hasFocus());
    QTest::keyClick(barra, Qt::Key_Right);
    QTest::keyClick(barra, Qt::Key_Right);
    QCOMPARE(barra->activeAction(), m_principal->mnuFerramentas);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::keyClick(Focado(), Qt::Key_Left);
    QCOMPARE(barra->activeAction(), m_principal->mnuDeclaracao);
    RoteiroMsgBox semCaixas;
    QTest::keyClick(Focado(), Qt::Key_Return);
    QTRY_VERIFY(RegistroJanelas::EstaCarregada<frmDecCont>());
    QVERIFY(RegistroJanelas::SeCarregada<frmDecCont>()->isVisible());
    QVERIFY(!barra->hasFocus());
    QCOMPARE(barra->activeAction(), nullptr);
}

void TstFocoETeclado::menuPorF10AposParametros_data()
{
    QTest::addColumn<bool>("porF10");   // Ferramentas reached by F10 and its letter, or by Alt+F
    QTest::addColumn<QString>("botao"); // the button that closes Parâmetros; Esc when empty
    QTest::addColumn<bool>("doCampo");  // from page C's 9008 box, or from the bare main window
    QTest::newRow("Alt+F, Esc") << false << QString() << false;
    QTest::newRow("Alt+F, Fechar") << false << "cmdFecharCorrespondencia" << false;
    QTest::newRow("Alt+F, Salvar") << false << "cmdSalvar" << false;
    QTest::newRow("F10 F, Esc") << true << QString() << false;
    QTest::newRow("F10 F, Fechar, from a box") << true << "cmdFecharCorrespondencia" << true;
    QTest::newRow("Alt+F, Esc, from a box") << false << QString() << true;
}

// Parâmetros opened from Ferramentas with the keyboard and closed: the keyboard is back where it
// was, not left on the menu bar; F10 then highlights Cadastro, Esc gives the keyboard back, and
// F10 again leaves the menu bar as Esc does.
void TstFocoETeclado::menuPorF10AposParametros()
{
    QFETCH(bool, porF10);
    QFETCH(QString, botao);
    QFETCH(bool, doCampo);
    QWidget *campo = doCampo ? DeducoesDeMaio() : nullptr;
    QTRY_COMPARE(Focado(), campo);
    auto *barra = m_principal->findChild<QMenuBar *>();

    if (porF10) {
        Tecla(Qt::Key_F10);
        QTRY_VERIFY(barra->hasFocus());
        Tecla(Qt::Key_F);
    } else {
        Tecla(Qt::Key_F, Qt::AltModifier);
    }
    QTRY_COMPARE(QApplication::activePopupWidget(), m_principal->mnuFerramentas->menu());

    // Parâmetros is closed once it has the keyboard, while its letter's key is still being handled.
    bool fechou = false;
    QTimer vigia;
    RoteiroMsgBox roteiro;
    if (botao == QLatin1String("cmdSalvar"))
        roteiro.espera(QStringLiteral("Parâmetros salvos!"), QStringLiteral("Aviso"));
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto *dialogo = qobject_cast<frmParametro *>(QApplication::activeModalWidget());
        if (!dialogo || !dialogo->isActiveWindow())
            return;
        vigia.stop();
        fechou = true;
        if (botao.isEmpty())
            QTest::keyClick(dialogo->windowHandle(), Qt::Key_Escape);
        else
            Clica(dialogo->findChild<QPushButton *>(botao));
    });
    vigia.start(10);
    Tecla(Qt::Key_P);
    QVERIFY(fechou);
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QTRY_VERIFY(m_principal->isActiveWindow());
    QTRY_COMPARE(Focado(), campo);
    QVERIFY(!barra->hasFocus());

    MenuEVolta(*m_principal, campo);
    if (QTest::currentTestFailed())
        return;

    Tecla(Qt::Key_F10);
    QTRY_VERIFY(barra->hasFocus());
    Tecla(Qt::Key_F10);
    QTRY_COMPARE(Focado(), campo);
    QCOMPARE(barra->activeAction(), nullptr);
    if (auto *caixa = qobject_cast<QLineEdit *>(campo)) {
        QVERIFY(!caixa->text().contains(QLatin1Char('7')));
        Tecla(Qt::Key_7);
        QVERIFY2(caixa->text().contains(QLatin1Char('7')), qPrintable(caixa->text()));
    }
}

void TstFocoETeclado::letraAposF10_data()
{
    QTest::addColumn<Qt::Key>("letra");
    QTest::addColumn<bool>("abreMenu"); // the item opens its menu, or acts
    QTest::newRow("Ajuda") << Qt::Key_U << true;
    QTest::newRow("Declaração") << Qt::Key_D << false;
}

// After F10, the underlined letter of an item of the menu bar opens its menu, with its first item
// highlighted so that Enter acts, or acts as Enter would and gives the keyboard back.
void TstFocoETeclado::letraAposF10()
{
    QFETCH(Qt::Key, letra);
    QFETCH(bool, abreMenu);
    auto *barra = m_principal->findChild<QMenuBar *>();
    Tecla(Qt::Key_F10);
    QTRY_VERIFY(barra->hasFocus());
    Tecla(letra);
    if (abreMenu) {
        QMenu *menu = m_principal->mnuAdjuda->menu();
        QTRY_COMPARE(QApplication::activePopupWidget(), menu);
        QCOMPARE(barra->activeAction(), m_principal->mnuAdjuda);
        QCOMPARE(menu->activeAction(), m_principal->mnuConteudo);
        Tecla(Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        Tecla(Qt::Key_Escape);
        QTRY_COMPARE(Focado(), nullptr);
    } else {
        QTRY_VERIFY(RegistroJanelas::EstaCarregada<frmDecCont>());
        QVERIFY(RegistroJanelas::SeCarregada<frmDecCont>()->isVisible());
        QVERIFY(!barra->hasFocus());
    }
    QCOMPARE(barra->activeAction(), nullptr);
}

// A taxpayer saved while a taxpayer's months were open is listed in the picker when the months
// window closes and gives the picker back.
void TstFocoETeclado::escolhaAposMeses()
{
    m_principal->mnuDeclaracao_Click();
    auto *escolha = RegistroJanelas::SeCarregada<frmDecCont>();
    auto *linhas = escolha->findChild<CaixaLista *>(QStringLiteral("lstContrib"));
    QCOMPARE(linhas->ListCount(), 1);
    linhas->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(Focado(), linhas);
    QTest::keyClick(linhas, Qt::Key_Down);
    QTest::keyClick(linhas, Qt::Key_Return);
    QTRY_VERIFY(RegistroJanelas::EstaCarregada<frmEscDec>());
    auto *meses = RegistroJanelas::SeCarregada<frmEscDec>();
    // Saved meanwhile, as the register's editor does.
    InsereFac({QStringLiteral("11144477735"), "01", "BEATRIZ", "N", "N", QStringLiteral("22222222222222")});
    Clica(meses->findChild<QPushButton *>(QStringLiteral("cmdFechar")));
    QTRY_VERIFY(escolha->isVisible());
    QCOMPARE(linhas->ListCount(), 2);
    QCOMPARE(InscricaoDoItem(linhas->List(linhas->ListIndex())), Insc);
}

// The index table: 4,125 typed into a new row's value is shown as stored once the row is left.
void TstFocoETeclado::indiceComoGravado()
{
    frmIndice janela(m_principal.get());
    janela.show();
    janela.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    GradeTabela *g = janela.grdIndice();
    g->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(Focado(), g);
    const int nova = g->model()->rowCount() - 1;
    const auto digita = [g, nova](int coluna, const QString &texto) {
        g->setCurrentIndex(g->model()->index(nova, coluna));
        QTest::keyClick(g, Qt::Key_F2);
        QTRY_VERIFY(Focado() && Focado() != g);
        QTest::keyClicks(Focado(), texto);
        QTest::keyClick(Focado(), Qt::Key_Return);
    };
    g->setCurrentIndex(g->model()->index(nova, 0));
    digita(0, QStringLiteral("201003"));
    digita(1, QStringLiteral("4,125"));
    // The row is written when it is left.
    QTest::keyClick(g, Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM INDICE WHERE da_indice = '201003' AND va_indice = 4.125")), 1);
    int linha = -1;
    for (int i = 0; i < g->model()->rowCount(); ++i)
        if (g->model()->index(i, 0).data().toString() == QStringLiteral("201003"))
            linha = i;
    QVERIFY(linha >= 0);
    const QModelIndex valor = g->model()->index(linha, 1);
    auto *delegado = qobject_cast<QStyledItemDelegate *>(g->itemDelegateForColumn(1));
    QCOMPARE(delegado->displayText(valor.data(), QLocale()), QStringLiteral("4,125"));
}

void TstFocoETeclado::tecladoAposDialogo_data()
{
    QTest::addColumn<QString>("dialogo");
    QTest::addColumn<QString>("resposta"); // Esc, or the button that closes it
    QTest::addColumn<bool>("doCampo");     // opened while a box of a child window is typed into
    QTest::addColumn<QString>("titulo");   // empty: Compactar's question
    const QString sobre = QStringLiteral("Sobre o KORVEX - Pelmora");
    const QString parametros = QStringLiteral("Parâmetros do Pelmora");
    const QString indices = QStringLiteral("Índices de Correção Monetária");
    const QString atividade = QStringLiteral("Escolhe Atividade Econômica");
    const QString novoMes = QStringLiteral("Nova Declaração");
    QTest::newRow("Sobre, Esc") << QStringLiteral("Sobre") << "Esc" << true << sobre;
    QTest::newRow("Sobre, OK") << QStringLiteral("Sobre") << "cmdOK" << true << sobre;
    QTest::newRow("Sobre, Esc, bare main window") << QStringLiteral("Sobre") << "Esc" << false << sobre;
    QTest::newRow("Sobre, OK, bare main window") << QStringLiteral("Sobre") << "cmdOK" << false << sobre;
    QTest::newRow("Parâmetros, Esc") << QStringLiteral("Parametros") << "Esc" << true << parametros;
    QTest::newRow("Parâmetros, Fechar") << QStringLiteral("Parametros") << "cmdFecharCorrespondencia" << true
                                        << parametros;
    QTest::newRow("Índices, Esc") << QStringLiteral("Indices") << "Esc" << true << indices;
    QTest::newRow("Índices, Fechar") << QStringLiteral("Indices") << "cmdFechar" << true << indices;
    QTest::newRow("Índices, Fechar, bare main window") << QStringLiteral("Indices") << "cmdFechar" << false << indices;
    QTest::newRow("message box, Esc") << QStringLiteral("Caixa") << "Esc" << true << QString();
    QTest::newRow("message box, Não") << QStringLiteral("Caixa") << "&Não" << true << QString();
    QTest::newRow("activity picker, Esc") << QStringLiteral("Atividade") << "Esc" << true << atividade;
    QTest::newRow("activity picker, Fechar") << QStringLiteral("Atividade") << "cmd_Fechar" << true << atividade;
    QTest::newRow("new month, Esc") << QStringLiteral("NovoMes") << "Esc" << true << novoMes;
    QTest::newRow("new month, Cancelar") << QStringLiteral("NovoMes") << "cmdCancela" << true << novoMes;
}

// Each dialog that the menus lead to, opened with the keyboard and closed by Esc or by its button,
// on a display that gives the keyboard back to no window by itself: the keyboard is where it was
// (the box typed into, the button that opened it, or the bare main window), a letter typed lands
// there, and F10 reaches the menu bar and Esc leaves it for that same place.
void TstFocoETeclado::tecladoAposDialogo()
{
    QFETCH(QString, dialogo);
    QFETCH(QString, resposta);
    QFETCH(bool, doCampo);
    QFETCH(QString, titulo);
    auto *barra = m_principal->findChild<QMenuBar *>();

    QWidget *antes = nullptr;
    if (dialogo == QLatin1String("Atividade")) {
        NomeDigitado(QStringLiteral(" M"));
        frmAtualizaContribuinte &editor = EditorAberto();
        MostraAba(editor, IndiceAba(AbaEditor::Qualificacao));
        antes = Controle<QPushButton>(editor, QStringLiteral("cmdTabAtiv"));
    } else if (dialogo == QLatin1String("NovoMes")) {
        m_principal->mnuDeclaracao_Click();
        RegistroJanelas::SeCarregada<frmDecCont>()
            ->findChild<CaixaLista *>(QStringLiteral("lstContrib"))
            ->setListIndex(0);
        frmDecCont::acoes().abreListaDeclaracoes();
        antes = RegistroJanelas::SeCarregada<frmEscDec>()->findChild<QPushButton *>(QStringLiteral("cmdIncluir"));
    } else if (doCampo) {
        antes = NomeDigitado(QStringLiteral(" M"));
    }
    if (qobject_cast<QPushButton *>(antes))
        antes->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(Focado(), antes);
    QTRY_COMPARE(QGuiApplication::focusWindow(), m_principal->windowHandle());

    {
        FechaJanelas fecha(m_principal.get(), {resposta});
        if (dialogo == QLatin1String("Sobre")) {
            for (Qt::Key k : {Qt::Key_F10, Qt::Key_U, Qt::Key_S})
                Tecla(k);
        } else if (dialogo == QLatin1String("Parametros")) {
            for (Qt::Key k : {Qt::Key_F10, Qt::Key_F, Qt::Key_P})
                Tecla(k);
        } else if (dialogo == QLatin1String("Indices")) {
            for (Qt::Key k : {Qt::Key_F10, Qt::Key_I})
                Tecla(k);
        } else if (dialogo == QLatin1String("Caixa")) {
            // Compactar's question, answered with Não.
            for (Qt::Key k : {Qt::Key_F10, Qt::Key_F, Qt::Key_C})
                Tecla(k);
        } else {
            Tecla(Qt::Key_Space);
        }
        QTRY_COMPARE(fecha.vistas().size(), 1);
        if (titulo.isEmpty())
            QVERIFY2(fecha.vistas().first().startsWith(QStringLiteral("Quando registros são excluídos")),
                     qPrintable(fecha.vistas().first()));
        else
            QCOMPARE(fecha.vistas().first(), titulo);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(QGuiApplication::focusWindow(), m_principal->windowHandle());
        QTRY_COMPARE(Focado(), antes);
        QCOMPARE(fecha.vistas().size(), 1);
    }
    QVERIFY(!barra->hasFocus());

    if (auto *caixa = qobject_cast<QLineEdit *>(antes)) {
        Tecla(Qt::Key_Z);
        QCOMPARE(caixa->text(), QStringLiteral("ANA Mz"));
    }
    MenuEVolta(*m_principal, antes);
}

void TstFocoETeclado::saidaCanceladaAposF10_data()
{
    QTest::addColumn<bool>("f10Antes");    // F10 and Esc used before the exit
    QTest::addColumn<QString>("comoSai");  // "F10 S", "Alt+S" or a click on Sair
    QTest::addColumn<bool>("minimizado");  // the editor minimised in the main window
    QTest::addColumn<QString>("resposta"); // Cancelar answered by Esc, or by its button
    QTest::newRow("no F10 before, click, Esc") << false << "click" << false << "Esc";
    QTest::newRow("no F10 before, click, Cancelar, minimised") << false << "click" << true << "Cancelar";
    QTest::newRow("F10 S, Esc") << true << "F10 S" << false << "Esc";
    QTest::newRow("F10 S, Cancelar") << true << "F10 S" << false << "Cancelar";
    QTest::newRow("click, Cancelar") << true << "click" << false << "Cancelar";
    QTest::newRow("click, Esc") << true << "click" << false << "Esc";
    QTest::newRow("Alt+S, Esc") << true << "Alt+S" << false << "Esc";
    QTest::newRow("F10 S, Esc, minimised") << true << "F10 S" << true << "Esc";
    QTest::newRow("click, Cancelar, minimised") << true << "click" << true << "Cancelar";
}

// A name typed in the editor, F10 used (or not), then Sair; the editor's question answered
// Cancelar: the program stays, and the next letter typed lands at the end of the name.
void TstFocoETeclado::saidaCanceladaAposF10()
{
    QFETCH(bool, f10Antes);
    QFETCH(QString, comoSai);
    QFETCH(bool, minimizado);
    QFETCH(QString, resposta);
    auto *barra = m_principal->findChild<QMenuBar *>();
    QLineEdit *nome = NomeDigitado(QStringLiteral(" M"));
    QTRY_COMPARE(Focado(), nome);
    if (minimizado) {
        auto *sub = qobject_cast<QMdiSubWindow *>(EditorAberto().parentWidget());
        sub->showMinimized();
        QTRY_VERIFY(!nome->isVisible());
    }
    if (f10Antes) {
        Tecla(Qt::Key_F10);
        QTRY_VERIFY(barra->hasFocus());
        Tecla(Qt::Key_Escape);
        QTRY_VERIFY(!barra->hasFocus());
    }
    {
        FechaJanelas fecha(m_principal.get(), {resposta});
        if (comoSai == QLatin1String("F10 S")) {
            Tecla(Qt::Key_F10);
            QTRY_VERIFY(barra->hasFocus());
            Tecla(Qt::Key_S);
        } else if (comoSai == QLatin1String("Alt+S")) {
            Tecla(Qt::Key_S, Qt::AltModifier);
        } else {
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(m_principal->mnuSair).center());
        }
        QTRY_COMPARE(fecha.vistas(), QStringList{PerguntaIdentificacao});
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(QGuiApplication::focusWindow(), m_principal->windowHandle());
        QTRY_COMPARE(Focado(), nome);
    }
    QVERIFY(m_principal->isVisible());
    QVERIFY(!barra->hasFocus());
    Tecla(Qt::Key_Z);
    QCOMPARE(nome->text(), QStringLiteral("ANA Mz"));
}

void TstFocoETeclado::saidaRecusadaVaiAoCampo_data()
{
    QTest::addColumn<QStringList>("respostas");
    QTest::newRow("Enter, Enter") << QStringList{"Enter", "Enter"};
    QTest::newRow("Sim, OK") << QStringList{"&Sim", "OK"};
}

// CARLA's registration typed in ANA's editor, then a name; Sair, and Sim to the question: the save
// is refused and sends the user to the registration box. The program stays, with the keyboard
// there, not back on the name typed last.
void TstFocoETeclado::saidaRecusadaVaiAoCampo()
{
    QFETCH(QStringList, respostas);
    const QString inscricaoCarla = QStringLiteral("12345678901231");
    Executa(QStringLiteral("UPDATE CONTRIB SET Nu_inscricao_estadual = ? WHERE Nu_cpf_cgc_contrib = ?"),
            {inscricaoCarla, Carla});
    QLineEdit *nome = NomeDigitado(QString());
    auto *inscricao = Controle<QLineEdit>(EditorAberto(), QStringLiteral("txtInscricao"));
    Clica(inscricao);
    inscricao->selectAll();
    QTest::keyClicks(inscricao, inscricaoCarla);
    Clica(nome);
    QTest::keyClick(nome, Qt::Key_End);
    QTest::keyClicks(nome, QStringLiteral(" M"));
    auto *barra = m_principal->findChild<QMenuBar *>();
    {
        FechaJanelas fecha(m_principal.get(), respostas);
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(m_principal->mnuSair).center());
        QTRY_COMPARE(fecha.vistas(), (QStringList{PerguntaIdentificacao,
                                                  QStringLiteral("Inscrição Estadual em uso por outro contribuinte.\n"
                                                                 "Atualização não pode ser efetuada !")}));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(QGuiApplication::focusWindow(), m_principal->windowHandle());
        QTRY_COMPARE(Focado(), inscricao);
    }
    QVERIFY(m_principal->isVisible());
    QCOMPARE(nome->text(), QStringLiteral("ANA M"));
    Tecla(Qt::Key_5);
    QVERIFY2(inscricao->text().contains(QLatin1Char('5')), qPrintable(inscricao->text()));
}

QTEST_MAIN(TstFocoETeclado)
#include "tst_focoeteclado.moc"
