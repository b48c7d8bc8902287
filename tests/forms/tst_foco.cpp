#include "BotoesJanela.h"
#include "CaixaTexto.h"
#include "ControleAbas.h"
#include "Foco.h"
#include "MaskEdBox.h"
#include "RoteiroMsgBox.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A window with a field, a second field and a button, logging every event.
struct Janela : QWidget {
    CaixaTexto *campo = new CaixaTexto(this);
    MaskEdBox *outro = new MaskEdBox(this);
    QPushButton *botao = new QPushButton(QStringLiteral("OK"), this);
    QStringList log;
    bool recusa = false;

    Janela()
    {
        auto *l = new QVBoxLayout(this);
        l->addWidget(campo);
        l->addWidget(outro);
        l->addWidget(botao);
        connect(campo, &CaixaTexto::LostFocus, this, [this] {
            log << QStringLiteral("leave");
            if (recusa) {
                MsgBox(QStringLiteral("Valor muito grande."), vbOKOnly, QStringLiteral("Atenção"));
                campo->setFocus();
            }
        });
        connect(campo, &CaixaTexto::GotFocus, this, [this] { log << QStringLiteral("enter"); });
        connect(outro, &MaskEdBox::GotFocus, this, [this] { log << QStringLiteral("enter other"); });
        connect(outro, &MaskEdBox::LostFocus, this, [this] { log << QStringLiteral("leave other"); });
        connect(botao, &QPushButton::clicked, this, [this] { log << QStringLiteral("click"); });
    }
    // Shown, active, the focus in the field and nothing logged yet.
    bool noCampo(bool recusar)
    {
        recusa = recusar;
        show();
        QApplication::setActiveWindow(this);
        if (!QTest::qWaitForWindowActive(this))
            return false;
        campo->setFocus();
        QCoreApplication::processEvents();
        log.clear();
        return campo->hasFocus();
    }
    // Clicks the button while the leave refuses with its message.
    void clicaRecusado()
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(QStringLiteral("Valor muito grande."), QStringLiteral("Atenção"));
        QTest::mouseClick(botao, Qt::LeftButton);
        QTest::qWait(20);
    }
};

bool ativa(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}
}

class TstFoco : public QObject {
    Q_OBJECT
private slots:
    void leaveRunsBeforeButtonClick();
    void refusingLeaveDropsClickAndDoesNotLoop();
    void windowKeyLeavesFirst_data();
    void windowKeyLeavesFirst();
    void leaveRunsBeforeTabChange();
    void refusingLeaveKeepsTab();
    void tabAccessKeyLeavesFirst_data();
    void tabAccessKeyLeavesFirst();
    void buttonAccessKeyLeavesFirst_data();
    void buttonAccessKeyLeavesFirst();
    void tabKeyLeavesThenEnters();
    void windowActivationIsNotLeaving();
    void programEntryWaitsForItsWindow_data();
    void programEntryWaitsForItsWindow();
    void switchingChildWindowsIsNotLeaving();
    void keyOnButtonWaitsForLeave();
    void childAccessKeyBeatsMenu_data();
    void childAccessKeyBeatsMenu();
};

void TstFoco::leaveRunsBeforeButtonClick()
{
    Janela w;
    QVERIFY(w.noCampo(false));
    QTest::mouseClick(w.botao, Qt::LeftButton);
    QCOMPARE(w.log, (QStringList{"leave", "click"}));
    QApplication::processEvents();
    QCOMPARE(w.log, (QStringList{"leave", "click"}));
}

void TstFoco::refusingLeaveDropsClickAndDoesNotLoop()
{
    Janela w;
    QVERIFY(w.noCampo(true));
    w.clicaRecusado();
    QVERIFY(w.campo->hasFocus());
    QCOMPARE(w.log, (QStringList{"leave", "enter"}));
    // A second try runs the leave again, once, and still no click.
    w.log.clear();
    w.clicaRecusado();
    QCOMPARE(w.log, (QStringList{"leave", "enter"}));
    // Accepted now: the click goes through.
    w.recusa = false;
    w.log.clear();
    QTest::mouseClick(w.botao, Qt::LeftButton);
    QCOMPARE(w.log, (QStringList{"leave", "click"}));
}

void TstFoco::windowKeyLeavesFirst_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("recusa");
    QTest::addColumn<bool>("mostraJanela");
    QTest::addColumn<QStringList>("esperado");

    // Pressed, the window stays open: the focus goes back into the field, also when the press
    // showed a window (a question) and the focus comes back with the activation.
    const QStringList volta{"leave", "click", "enter"};
    QTest::newRow("Enter, default button") << int(Qt::Key_Return) << false << false << volta;
    QTest::newRow("Esc, cancel button") << int(Qt::Key_Escape) << false << false << volta;
    QTest::newRow("Esc, the press shows a window") << int(Qt::Key_Escape) << false << true << volta;
    QTest::newRow("Enter, refused leave") << int(Qt::Key_Return) << true << false << QStringList{"leave", "enter"};
    QTest::newRow("Esc, refused leave") << int(Qt::Key_Escape) << true << false << QStringList{"leave", "enter"};
}

// Enter and Esc typed in a field press the window's button as a click does: the field's leave
// runs first, and a leave that refuses keeps the button from acting.
void TstFoco::windowKeyLeavesFirst()
{
    QFETCH(int, tecla);
    QFETCH(bool, recusa);
    QFETCH(bool, mostraJanela);
    QFETCH(QStringList, esperado);

    Janela w;
    QWidget outra;
    DefineBotoesJanela(&w, w.botao, w.botao);
    if (mostraJanela)
        connect(w.botao, &QPushButton::clicked, &w, [&outra] {
            outra.show();
            QApplication::setActiveWindow(&outra);
        });
    QVERIFY(w.noCampo(recusa));
    RoteiroMsgBox roteiro;
    if (recusa)
        roteiro.espera(QStringLiteral("Valor muito grande."), QStringLiteral("Atenção"));
    QTest::keyClick(w.campo, Qt::Key(tecla));
    QTest::qWait(20);
    if (mostraJanela) {
        QVERIFY(QTest::qWaitForWindowActive(&outra));
        outra.hide();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QTRY_VERIFY(w.campo->hasFocus());
    QCOMPARE(w.log, esperado);
}

namespace {
struct JanelaAbas : QWidget {
    ControleAbas *abas = new ControleAbas(this);
    CaixaTexto *campo = new CaixaTexto;
    QStringList log;
    bool recusa = false;
    JanelaAbas()
    {
        auto *l = new QVBoxLayout(this);
        l->addWidget(abas);
        abas->addTab(campo, QStringLiteral("&Identificação"));
        abas->addTab(new QWidget, QStringLiteral("&Endereço"));
        connect(campo, &CaixaTexto::LostFocus, this, [this] {
            log << QStringLiteral("leave");
            if (recusa)
                campo->setFocus();
        });
        connect(abas, &ControleAbas::Click, this,
                [this](int anterior) { log << QStringLiteral("tab from %1 to %2").arg(anterior).arg(abas->Tab()); });
    }
    void clicaAba(int i)
    {
        QTabBar *barra = abas->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    }
};
}

void TstFoco::leaveRunsBeforeTabChange()
{
    JanelaAbas w;
    QVERIFY(ativa(w));
    w.campo->setFocus();
    QTRY_VERIFY(w.campo->hasFocus());
    w.clicaAba(1);
    QCOMPARE(w.log, (QStringList{"leave", "tab from 0 to 1"}));
}

void TstFoco::refusingLeaveKeepsTab()
{
    JanelaAbas w;
    w.recusa = true;
    QVERIFY(ativa(w));
    w.campo->setFocus();
    QTRY_VERIFY(w.campo->hasFocus());
    w.clicaAba(1);
    QTest::qWait(20);
    QCOMPARE(w.log, QStringList{"leave"});
    QCOMPARE(w.abas->Tab(), 0);
    QVERIFY(w.campo->hasFocus());
}

void TstFoco::tabAccessKeyLeavesFirst_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificador");
    QTest::addColumn<bool>("recusa");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("aba");
    const QStringList aceita{"leave", "tab from 0 to 1"};
    QTest::newRow("access key, accepted") << int(Qt::Key_E) << int(Qt::AltModifier) << false << aceita << 1;
    QTest::newRow("access key, refused") << int(Qt::Key_E) << int(Qt::AltModifier) << true << QStringList{"leave"} << 0;
    QTest::newRow("Ctrl+Tab, accepted") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << false << aceita << 1;
    QTest::newRow("Ctrl+Tab, refused") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true << QStringList{"leave"}
                                       << 0;
}

// The keys that change the tab take the focus to the tab strip as a click does.
void TstFoco::tabAccessKeyLeavesFirst()
{
    QFETCH(int, tecla);
    QFETCH(int, modificador);
    QFETCH(bool, recusa);
    QFETCH(QStringList, log);
    QFETCH(int, aba);
    JanelaAbas w;
    w.recusa = recusa;
    QVERIFY(ativa(w));
    w.campo->setFocus();
    QTRY_VERIFY(w.campo->hasFocus());
    QTest::keyClick(w.campo, Qt::Key(tecla), Qt::KeyboardModifiers(modificador));
    QTest::qWait(20);
    QCOMPARE(w.log, log);
    QCOMPARE(w.abas->Tab(), aba);
    if (recusa)
        QVERIFY(w.campo->hasFocus());
}

void TstFoco::buttonAccessKeyLeavesFirst_data()
{
    QTest::addColumn<bool>("recusa");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("accepted") << false << QStringList{"leave", "click"};
    QTest::newRow("refused") << true << QStringList{"leave", "enter"};
}

void TstFoco::buttonAccessKeyLeavesFirst()
{
    QFETCH(bool, recusa);
    QFETCH(QStringList, log);
    Janela w;
    w.botao->setText(QStringLiteral("&OK"));
    QVERIFY(w.noCampo(recusa));
    RoteiroMsgBox roteiro;
    if (recusa)
        roteiro.espera(QStringLiteral("Valor muito grande."), QStringLiteral("Atenção"));
    QTest::keyClick(w.campo, Qt::Key_O, Qt::AltModifier);
    QTest::qWait(300); // past the button's animated click
    QCOMPARE(w.log, log);
}

void TstFoco::tabKeyLeavesThenEnters()
{
    Janela w;
    QVERIFY(w.noCampo(false));
    QTest::keyClick(w.campo, Qt::Key_Tab);
    QTRY_COMPARE(w.log, (QStringList{"leave", "enter other"}));
    // A refusing leave: the other field's enter is dropped and its leave never runs.
    w.recusa = true;
    w.campo->setFocus();
    QTRY_COMPARE(w.log.size(), 4); // the other field's leave, then this one's enter
    QCOMPARE(w.log.mid(2), (QStringList{"leave other", "enter"}));
    w.log.clear();
    RoteiroMsgBox roteiro;
    roteiro.espera(QStringLiteral("Valor muito grande."), QStringLiteral("Atenção"));
    QTest::keyClick(w.campo, Qt::Key_Tab);
    QTest::qWait(20);
    QCOMPARE(w.log, (QStringList{"leave", "enter"}));
}

void TstFoco::windowActivationIsNotLeaving()
{
    Janela w;
    QVERIFY(w.noCampo(false));
    QWidget outra;
    QVERIFY(ativa(outra));
    QTest::qWait(20);
    QVERIFY(ativa(w));
    QTest::qWait(20);
    QVERIFY(w.campo->hasFocus());
    QCOMPARE(w.log, QStringList());
}

void TstFoco::programEntryWaitsForItsWindow_data()
{
    QTest::addColumn<bool>("ativa");
    QTest::newRow("its window active") << true;
    // As after a message box, before the window manager gives the activation back.
    QTest::newRow("its window not active yet") << false;
}

// A field the program sends the user to is entered as by Tab, its entry rule run and its text
// selected, also when its window comes back only afterwards; a later return is no entry.
void TstFoco::programEntryWaitsForItsWindow()
{
    QFETCH(bool, ativa);
    Janela w;
    QVERIFY(w.noCampo(false));
    w.outro->setFocus(Qt::TabFocusReason);
    w.campo->setText(QStringLiteral("1234"));
    QCoreApplication::processEvents();
    QWidget outra;
    if (!ativa)
        QVERIFY(::ativa(outra));
    w.log.clear();
    EntraNoCampo(w.campo);
    if (!ativa)
        QVERIFY(::ativa(w));
    QTRY_VERIFY(w.campo->hasFocus());
    QCOMPARE(w.campo->selectedText(), QStringLiteral("1234"));
    QTRY_VERIFY(w.log.contains(QStringLiteral("enter")));
    // Leaving for another window and coming back is a mere return.
    w.campo->deselect();
    w.log.clear();
    QWidget terceira;
    QVERIFY(::ativa(terceira));
    QVERIFY(::ativa(w));
    QTRY_VERIFY(w.campo->hasFocus());
    QCOMPARE(w.campo->selectedText(), QString());
    QVERIFY(!w.log.contains(QStringLiteral("enter")));
}

// Child windows of the main window are windows of their own: going to another one and back
// leaves no field; a field keeps its edit until the user moves within its own window.
void TstFoco::switchingChildWindowsIsNotLeaving()
{
    QMdiArea area;
    auto *primeira = new Janela;
    auto *segunda = new QWidget;
    auto *outroBotao = new QPushButton(QStringLiteral("Novo"), segunda);
    auto *outroCampo = new CaixaTexto(segunda);
    auto *l = new QVBoxLayout(segunda);
    l->addWidget(outroBotao);
    l->addWidget(outroCampo);
    connect(outroCampo, &CaixaTexto::GotFocus, primeira,
            [primeira] { primeira->log << QStringLiteral("enter second"); });
    connect(outroCampo, &CaixaTexto::LostFocus, primeira,
            [primeira] { primeira->log << QStringLiteral("leave second"); });
    area.addSubWindow(primeira);
    area.addSubWindow(segunda);
    QVERIFY(ativa(area));
    primeira->campo->setFocus();
    QTRY_VERIFY(primeira->campo->hasFocus());
    QTest::qWait(20);
    primeira->log.clear();
    QTest::mouseClick(outroCampo, Qt::LeftButton);
    QTest::qWait(20);
    QVERIFY(outroCampo->hasFocus());
    QCOMPARE(primeira->log, QStringList{"enter second"});
    QTest::mouseClick(primeira->campo, Qt::LeftButton);
    QTest::qWait(20);
    QVERIFY(primeira->campo->hasFocus());
    QCOMPARE(primeira->log, QStringList{"enter second"});
    QTest::mouseClick(primeira->botao, Qt::LeftButton);
    QTest::qWait(20);
    QCOMPARE(primeira->log, (QStringList{"enter second", "leave", "click"}));
    // Back on the field the second window had: neither its leave nor its enter.
    primeira->log.clear();
    QTest::mouseClick(outroCampo, Qt::LeftButton);
    QTest::qWait(20);
    QCOMPARE(primeira->log, QStringList());
}

void TstFoco::keyOnButtonWaitsForLeave()
{
    Janela w;
    QVERIFY(w.noCampo(true));
    RoteiroMsgBox roteiro;
    roteiro.espera(QStringLiteral("Valor muito grande."), QStringLiteral("Atenção"));
    // Focus moved by code, then a key on the button before the event loop ran.
    w.botao->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.botao, Qt::Key_Space);
    QTest::qWait(20);
    QCOMPARE(w.log, (QStringList{"leave", "enter"}));
}

void TstFoco::childAccessKeyBeatsMenu_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("aba");
    QTest::newRow("tab") << int(Qt::Key_E) << QStringList{"leave", "tab from 0 to 1"} << 1;
    QTest::newRow("button") << int(Qt::Key_S) << QStringList{"leave", "click"} << 0;
    QTest::newRow("current tab") << int(Qt::Key_I) << QStringList{} << 0;
    QTest::newRow("menu only") << int(Qt::Key_F) << QStringList{"menu F"} << 0;
}

// The main window's menu shares letters with the child window being worked in: the child's
// control takes the key, every time, and the menu keeps the letters the child has not.
void TstFoco::childAccessKeyBeatsMenu()
{
    QFETCH(int, tecla);
    QFETCH(QStringList, log);
    QFETCH(int, aba);
    QMainWindow principal;
    auto *area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.resize(800, 600);
    auto *filha = new JanelaAbas;
    auto *botao = new QPushButton(QStringLiteral("&Salvar"), filha);
    filha->layout()->addWidget(botao);
    connect(botao, &QPushButton::clicked, filha, [filha] { filha->log << QStringLiteral("click"); });
    for (const char *item : {"&Identificação", "&Endereço", "&Sair", "&Ferramentas"}) {
        QAction *a = principal.menuBar()->addAction(QString::fromUtf8(item));
        connect(a, &QAction::triggered, filha, [filha, a] { filha->log << QStringLiteral("menu ") + a->text()[1]; });
    }
    area->addSubWindow(filha)->show();
    QVERIFY(ativa(principal));
    for (int vez = 0; vez < 3; ++vez) {
        filha->abas->setTab(0);
        filha->campo->setFocus();
        QTRY_VERIFY(filha->campo->hasFocus());
        filha->log.clear();
        QTest::keyClick(filha->campo, Qt::Key(tecla), Qt::AltModifier);
        QTest::qWait(20);
        QCOMPARE(filha->log, log);
        QCOMPARE(filha->abas->Tab(), aba);
    }
}

QTEST_MAIN(TstFoco)
#include "tst_foco.moc"
