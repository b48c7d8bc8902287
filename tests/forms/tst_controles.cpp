/*
 * Tests when the wrapper controls CaixaCombinacao, CaixaLista, CaixaVerificacao, BotaoOpcao,
 * ControleAbas and CaixaTexto raise their Click, Change, KeyPress and DblClick signals, and what
 * state each call leaves. Most tests set a property from code and count the signals that follow.
 * Others show the widget, wait until it is exposed or active, and drive it through QTest with
 * synthetic mouse and key events. Layout checks compare tab rectangles, popup row widths and
 * tooltip text against font metrics. TintaCortadaNaLinha supplies a check on drawn pixels, and
 * BotoesPonteiro supplies the mouse buttons to try.
 */
#include "BotaoOpcao.h"
#include "BotoesPonteiro.h"
#include "CaixaCombinacao.h"
#include "CaixaLista.h"
#include "CaixaVerificacao.h"
#include "CaixaTexto.h"
#include "ControleAbas.h"
#include "TintaLinha.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolTip>
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QFontDatabase>
#include <QScreen>

class TstControles : public QObject {
    Q_OBJECT
private slots:
    void comboClickOnSet();
    void comboItemDataAndNone();
    void editableComboFiltersTypedAndPasted();
    void listClickOnSetAndItemText();
    void listClickHandlerKeepsItsChoice_data();
    void listClickHandlerKeepsItsChoice();
    void removingItemKeepsOrDropsSelection_data();
    void removingItemKeepsOrDropsSelection();
    void checkAndOptionClickOnSet();
    void tabCurrentAndPrevious();
    void disablingNeverMovesCurrentTab_data();
    void disablingNeverMovesCurrentTab();
    void disabledTabCannotBeClicked();
    void longCaptionsBreakIntoTwoLines();
    void popupFitsLongestItem();
    void listRowsShowAccentedCapitalsWhole_data();
    void listRowsShowAccentedCapitalsWhole();
    void cutTextShowsWholeInTooltip_data();
    void cutTextShowsWholeInTooltip();
    void readOnlyBoxShowsWholeTextFromStart();
    void onlyLeftButtonChooses_data();
    void onlyLeftButtonChooses();
};

void TstControles::comboClickOnSet()
{
    CaixaCombinacao c;
    int cliques = 0;
    connect(&c, &CaixaCombinacao::Click, &c, [&] { ++cliques; });
    c.AddItem(QStringLiteral("01 - Sociedade"));
    c.AddItem(QStringLiteral("02 - Empresário"));
    QCOMPARE(c.ListIndex(), -1); // adding selects nothing
    QCOMPARE(cliques, 0);
    // Setting the index from code raises Click once, as the count going from 0 to 1 shows; Text()
    // then returns that item's caption.
    c.setListIndex(1);
    QCOMPARE(cliques, 1);
    QCOMPARE(c.Text(), QStringLiteral("02 - Empresário"));
    c.setListIndex(1); // same value: no change
    QCOMPARE(cliques, 1);
    // Going back to -1 is a change too, so it raises Click and leaves Text() empty.
    c.setListIndex(-1);
    QCOMPARE(cliques, 2);
    QCOMPARE(c.Text(), QString());
    // Clearing the items while nothing is selected raises no further Click.
    c.Clear();
    QCOMPARE(cliques, 2);
}

void TstControles::comboItemDataAndNone()
{
    CaixaCombinacao c;
    c.AddItem(QStringLiteral("b"));
    c.setItemData(0, 1);
    // AddItem with an index inserts at that row. "a" goes to row 0 and "b" moves to row 1 with its
    // item data 1, so the next setItemData(0, 2) lands on "a".
    c.AddItem(QStringLiteral("a"), 0);
    c.setItemData(0, 2);
    QCOMPARE(c.ListCount(), 2);
    QCOMPARE(c.List(0), QStringLiteral("a"));
    QCOMPARE(c.ItemData(0), 2);
    QCOMPARE(c.ItemData(1), 1);
    // An index past the end (5 with two items) leaves no selection, which reads back as -1.
    c.setListIndex(5);
    QCOMPARE(c.ListIndex(), -1);
}

void TstControles::editableComboFiltersTypedAndPasted()
{
    CaixaCombinacao c;
    c.setEditable(true);
    c.show();
    QList<int> vistas;
    QStringList mudancas;
    connect(&c, &CaixaCombinacao::Change, &c, [&] { mudancas << c.Text(); });
    // The handler gets the key code by reference and may rewrite it. 'x' becomes '9', while
    // Backspace (8) and digits pass unchanged. Anything else becomes 0, which the test expects to
    // drop the key.
    connect(&c, &CaixaCombinacao::KeyPress, &c, [&](int &k) {
        vistas << k;
        if (k == 'x')
            k = '9';
        else if (k != 8 && (k < '0' || k > '9'))
            k = 0;
    });
    // Typing "5a1" zeroes 'a', so the text is "51", yet vistas shows the handler saw all three
    // keys.
    QTest::keyClicks(&c, QStringLiteral("5a1"));
    QCOMPARE(c.Text(), QStringLiteral("51"));
    QCOMPARE(vistas, (QList<int>{'5', 'a', '1'}));
    QApplication::clipboard()->setText(QStringLiteral("0x2.3"));
    // Shift+Insert pastes "0x2.3" through the same handler. 'x' becomes '9' and '.' is dropped, so
    // "0923" is appended to "51", giving "510923", and Change reports that text.
    QTest::keyClick(&c, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(c.Text(), QStringLiteral("510923"));
    QCOMPARE(mudancas.last(), QStringLiteral("510923"));
    c.lineEdit()->selectAll();
    // A paste over a full selection replaces it with the same filtered "0923".
    c.lineEdit()->paste(); // as the context menu does
    QCOMPARE(c.Text(), QStringLiteral("0923"));
    QTest::keyClick(&c, Qt::Key_X); // a key the handler changed goes in changed
    QCOMPARE(c.Text(), QStringLiteral("09239"));
}

void TstControles::listClickOnSetAndItemText()
{
    CaixaLista l;
    QStringList log;
    connect(&l, &CaixaLista::Click, &l, [&] { log << QString::number(l.ListIndex()); });
    l.AddItem(QStringLiteral("123.456.789-01  Maria"));
    l.AddItem(QStringLiteral("12.345.678/0001-90  Loja"));
    QCOMPARE(l.ListIndex(), -1);
    // Each setListIndex from code logs its new index through Click, -1 included.
    l.setListIndex(1);
    l.setListIndex(-1);
    QCOMPARE(log, (QStringList{"1", "-1"}));
    // setList rewrites an item's caption in place.
    l.setList(0, QStringLiteral("123.456.789-01  Maria José"));
    QCOMPARE(l.List(0), QStringLiteral("123.456.789-01  Maria José"));
    l.setItemData(1, 7);
    QCOMPARE(l.ItemData(1), 7);
    // Entering the list selects nothing by itself.
    l.show();
    QApplication::setActiveWindow(&l);
    QVERIFY(QTest::qWaitForWindowActive(&l));
    // Focus arriving by Tab must not pick a row: ListIndex stays -1 and the log still holds only
    // the two earlier Clicks.
    l.setFocus(Qt::TabFocusReason);
    QCOMPARE(l.ListIndex(), -1);
    QCOMPARE(log.size(), 2);
}

void TstControles::listClickHandlerKeepsItsChoice_data()
{
    QTest::addColumn<bool>("comMouse");
    QTest::addColumn<bool>("volta");
    // Rows cross a mouse click or an Up key press with a Click handler that keeps the user's row
    // or puts row 2 back.
    QTest::newRow("click, kept") << true << false;
    QTest::newRow("click, put back") << true << true;
    QTest::newRow("arrow key, kept") << false << false;
    QTest::newRow("arrow key, put back") << false << true;
}

// A row reached by the user raises one Click with that row selected; a handler that puts the
// selection back finds it, current and highlighted, where it put it.
void TstControles::listClickHandlerKeepsItsChoice()
{
    QFETCH(bool, comMouse);
    QFETCH(bool, volta);
    CaixaLista l;
    for (const QString &t : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        l.AddItem(t);
    // Row 2 starts selected, so Up moves to row 1, while the click goes to row 0.
    l.setListIndex(2);
    l.show();
    QApplication::setActiveWindow(&l);
    QVERIFY(QTest::qWaitForWindowActive(&l));
    l.setFocus(Qt::TabFocusReason);
    QStringList log;
    // Connected only after setup, so the earlier setListIndex(2) is not logged. With volta set,
    // the handler restores row 2 from inside the Click, and the guard stops it from reacting to
    // its own change.
    connect(&l, &CaixaLista::Click, &l, [&] {
        log << QString::number(l.ListIndex());
        if (volta && l.ListIndex() != 2)
            l.setListIndex(2);
    });
    if (comMouse)
        QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.item(0)).center());
    else
        QTest::keyClick(&l, Qt::Key_Up);
    // Traced: a click with volta logs "0", then the handler sets 2, so ListIndex and the single
    // selected item must both be row 2. Without volta, the arrow leaves row 1 and the click leaves
    // row 0.
    const int esperada = volta ? 2 : comMouse ? 0 : 1;
    QCOMPARE(log.value(0), comMouse ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(l.ListIndex(), esperada);
    QCOMPARE(l.selectedItems(), QList<QListWidgetItem *>{l.item(esperada)});
}

void TstControles::removingItemKeepsOrDropsSelection_data()
{
    QTest::addColumn<bool>("lista");
    QTest::addColumn<int>("selecionado");
    QTest::addColumn<int>("removido");
    QTest::addColumn<int>("depois");
    for (const bool lista : {true, false}) {
        const char *controle = lista ? "list" : "combo";
        // Removing the selected row (1 of 1, or the last, 2 of 2) gives -1. Removing row 0 under a
        // selected row 2 shifts the selection to 1. Removing row 2 under row 0 leaves 0.
        QTest::newRow(qPrintable(QStringLiteral("%1: the selected item").arg(controle))) << lista << 1 << 1 << -1;
        QTest::newRow(qPrintable(QStringLiteral("%1: the last, selected").arg(controle))) << lista << 2 << 2 << -1;
        QTest::newRow(qPrintable(QStringLiteral("%1: one above").arg(controle))) << lista << 2 << 0 << 1;
        QTest::newRow(qPrintable(QStringLiteral("%1: one below").arg(controle))) << lista << 0 << 2 << 0;
    }
}

// Removing the selected item leaves none selected; the others keep theirs. No Click.
void TstControles::removingItemKeepsOrDropsSelection()
{
    QFETCH(bool, lista);
    QFETCH(int, selecionado);
    QFETCH(int, removido);
    QFETCH(int, depois);
    CaixaLista l;
    CaixaCombinacao c;
    int cliques = 0;
    connect(&l, &CaixaLista::Click, &l, [&] { ++cliques; });
    connect(&c, &CaixaCombinacao::Click, &c, [&] { ++cliques; });
    for (const QString &t : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        l.AddItem(t);
        c.AddItem(t);
    }
    l.setListIndex(selecionado);
    c.setListIndex(selecionado);
    // Reset after setup so that only Clicks raised by RemoveItem are counted.
    cliques = 0;
    if (lista) {
        l.RemoveItem(removido);
        QCOMPARE(l.ListIndex(), depois);
        // The list's selection model must agree with ListIndex: one selected item, or none when
        // the index went to -1.
        QCOMPARE(l.selectedItems().size(), depois < 0 ? 0 : 1);
    } else {
        c.RemoveItem(removido);
        QCOMPARE(c.ListIndex(), depois);
    }
    QCOMPARE(cliques, 0);
}

void TstControles::checkAndOptionClickOnSet()
{
    CaixaVerificacao chk;
    int cliquesChk = 0;
    connect(&chk, &CaixaVerificacao::Click, &chk, [&] { ++cliquesChk; });
    // Each change raises Click: 0 to 1 and back to 0 count two, and the repeated 1 counts none.
    chk.setValue(1);
    QCOMPARE(chk.Value(), 1);
    chk.setValue(1);
    chk.setValue(0);
    QCOMPARE(cliquesChk, 2);

    QWidget grupo;
    // Both option buttons share a parent, so setting b clears a. The log holds one entry per
    // button set to true and none for a being cleared.
    auto *a = new BotaoOpcao(&grupo);
    auto *b = new BotaoOpcao(&grupo);
    QStringList log;
    connect(a, &BotaoOpcao::Click, &grupo, [&] { log << QStringLiteral("a"); });
    connect(b, &BotaoOpcao::Click, &grupo, [&] { log << QStringLiteral("b"); });
    a->setValue(true);
    b->setValue(true);
    QVERIFY(!a->Value());
    QCOMPARE(log, (QStringList{"a", "b"}));
}

void TstControles::tabCurrentAndPrevious()
{
    ControleAbas abas;
    for (int i = 0; i < 3; ++i)
        abas.addTab(new QWidget, QString::number(i));
    QList<int> anteriores;
    // Click passes the previous tab. Starting on 0, going to 2 logs 0 and going to 1 logs 2.
    // Setting 1 again logs nothing.
    connect(&abas, &ControleAbas::Click, &abas, [&](int anterior) { anteriores << anterior; });
    abas.setTab(2);
    abas.setTab(1);
    abas.setTab(1);
    QCOMPARE(anteriores, (QList<int>{0, 2}));
    QCOMPARE(abas.Tab(), 1);
}

void TstControles::disablingNeverMovesCurrentTab_data()
{
    QTest::addColumn<int>("atual");
    QTest::addColumn<int>("desabilita");
    QTest::newRow("current tab") << 0 << 0;
    QTest::newRow("middle current") << 1 << 1;
    QTest::newRow("last current") << 2 << 2;
    QTest::newRow("other tab") << 0 << 2;
}

void TstControles::disablingNeverMovesCurrentTab()
{
    QFETCH(int, atual);
    QFETCH(int, desabilita);
    ControleAbas abas;
    QList<QWidget *> paginas;
    for (int i = 0; i < 3; ++i) {
        paginas << new QWidget;
        abas.addTab(paginas.last(), QString::number(i));
    }
    abas.setTab(atual);
    int cliques = 0;
    connect(&abas, &ControleAbas::Click, &abas, [&] { ++cliques; });
    // Disabling any tab, the current one included, must keep the same index in the control and in
    // its tab bar, keep the same page shown, and raise no Click. Re-enabling it must do the same.
    abas.setTabEnabled(desabilita, false);
    QCOMPARE(abas.Tab(), atual);
    QCOMPARE(abas.tabBar()->currentIndex(), atual);
    QCOMPARE(abas.currentWidget(), paginas[atual]);
    QVERIFY(!abas.TabEnabled(desabilita));
    QCOMPARE(cliques, 0);
    abas.setTabEnabled(desabilita, true);
    QCOMPARE(abas.Tab(), atual);
    QCOMPARE(cliques, 0);
}

void TstControles::disabledTabCannotBeClicked()
{
    ControleAbas abas;
    for (int i = 0; i < 2; ++i)
        abas.addTab(new QWidget, QStringLiteral("aba %1").arg(i));
    abas.setTabEnabled(1, false);
    abas.show();
    QApplication::setActiveWindow(&abas);
    QVERIFY(QTest::qWaitForWindowActive(&abas));
    // A click on the disabled tab's rectangle must leave tab 0 current.
    QTest::mouseClick(abas.tabBar(), Qt::LeftButton, {}, abas.tabBar()->tabRect(1).center());
    QCOMPARE(abas.Tab(), 0);
}

// Captions given a width break between words: each tab narrower and taller than on one line,
// the row of nine as a whole far narrower, the caption's text and access key untouched.
void TstControles::longCaptionsBreakIntoTwoLines()
{
    // The & in each caption marks its access key; tabText must later return each caption with it
    // unchanged.
    const QStringList titulos{"A.1 - &Entradas do estado",
                              "A.2 - E&ntradas de outro estado",
                              "A.3 - En&tradas do exterior",
                              "B.1 - &Saídas para o estado",
                              "B.2 - Saídas para &outro estado",
                              "B.3 - Saí&das para o exterior",
                              "C - &Apuração",
                              "D - &Informações Complementares",
                              "E - Crédito Fiscal Antecipado"};
    ControleAbas umaLinha, quebradas;
    for (const QString &t : titulos) {
        umaLinha.addTab(new QWidget, t);
        quebradas.addTab(new QWidget, t);
    }
    // A title width of 108 makes the captions wrap between words, and larguraTitulo reads the
    // width back.
    quebradas.setLarguraTitulo(108);
    QCOMPARE(quebradas.larguraTitulo(), 108);
    // The height of one text line, which is the least a wrapped tab must grow by.
    const int linha = quebradas.fontMetrics().height();
    int larguraUma = 0, larguraQuebradas = 0;
    for (int i = 0; i < titulos.size(); ++i) {
        const QRect uma = umaLinha.tabBar()->tabRect(i), quebrada = quebradas.tabBar()->tabRect(i);
        larguraUma += uma.width();
        larguraQuebradas += quebrada.width();
        QCOMPARE(quebradas.tabText(i), titulos.at(i));
        QVERIFY2(quebrada.width() <= uma.width(), qPrintable(titulos.at(i)));
        // Every tab of the row has the height of the tallest: two lines.
        QVERIFY(quebrada.height() >= uma.height() + linha);
    }
    // The nine wrapped tabs together must take less than three quarters of the one-line total.
    QVERIFY2(larguraQuebradas < larguraUma * 3 / 4,
             qPrintable(QStringLiteral("%1 of %2").arg(larguraQuebradas).arg(larguraUma)));
    // The access key still picks its tab.
    quebradas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&quebradas));
    QTest::keyClick(&quebradas, Qt::Key_I, Qt::AltModifier);
    QCOMPARE(quebradas.Tab(), 7);
    // Back to one line.
    quebradas.setLarguraTitulo(0);
    // A width of 0 turns wrapping off, and tab height returns to that of the one-line control.
    QCOMPARE(quebradas.tabBar()->tabRect(0).height(), umaLinha.tabBar()->tabRect(0).height());
}

// A narrow combo opens its list wide enough for its longest item, which shows uncut; the list
// never grows past the screen.
void TstControles::popupFitsLongestItem()
{
    const QString longo = QStringLiteral("Compra para industrialização em que a mercadoria foi remetida pelo fornecedor "
                                         "ao industrializador sem transitar pelo estabelecimento adquirente");
    CaixaCombinacao combo;
    combo.AddItem(QStringLiteral("1101 curto"));
    combo.AddItem(longo);
    // The combo is 120 pixels wide, far narrower than the long item.
    combo.resize(120, combo.sizeHint().height());
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    QAbstractItemView *lista = combo.view();
    QTRY_VERIFY(lista->isVisible());
    const int texto = lista->fontMetrics().horizontalAdvance(longo);
    const int tela = combo.screen()->availableGeometry().width();
    // The row must be as wide as the item's text, or as the screen width less 60 when the text is
    // wider than that.
    QVERIFY2(lista->visualRect(lista->model()->index(1, 0)).width() >= qMin(texto, tela - 60),
             qPrintable(QString::number(lista->visualRect(lista->model()->index(1, 0)).width())));
    QVERIFY(lista->window()->width() <= tela);
    // Right elision stays in force for any text that still overflows.
    QCOMPARE(lista->textElideMode(), Qt::ElideRight);
    combo.hidePopup();
}

void TstControles::listRowsShowAccentedCapitalsWhole_data()
{
    QTest::addColumn<QFont>("fonte");
    QFont grande = QApplication::font();
    grande.setPointSize(14);
    // Three fonts: the application's, the system fixed-pitch font and the application's font at 14
    // points.
    QTest::newRow("program's font") << QApplication::font();
    QTest::newRow("fixed pitch") << QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QTest::newRow("large") << grande;
}

// The accents of capitals stand above the font's ascent: a row as tall as the font's line cut
// them off. The ink of the row's text is as tall as the same text drawn freely, and stays off
// the row's edges.
void TstControles::listRowsShowAccentedCapitalsWhole()
{
    QFETCH(QFont, fonte);
    const QString texto = QStringLiteral("ÁÊÑ ÇÃO gjp");
    CaixaLista lista;
    QPalette paleta = lista.palette();
    paleta.setColor(QPalette::Base, Qt::white);
    paleta.setColor(QPalette::Text, Qt::black);
    // Base and text colours are fixed to white and black before the row is drawn and inspected.
    lista.setPalette(paleta);
    lista.setFont(fonte);
    lista.AddItem(texto);
    lista.resize(400, 200);
    lista.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lista));
    // The returned string describes how the ink of row 0 was cut, and it must be empty for the row
    // to pass.
    const QString cortada = TintaCortadaNaLinha(lista, 0, texto);
    QVERIFY2(cortada.isEmpty(), qPrintable(cortada));
}

void TstControles::cutTextShowsWholeInTooltip_data()
{
    QTest::addColumn<bool>("combo");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("dicaPropria");
    QTest::addColumn<bool>("mostra");
    // Width 60 cuts the text and width 900 holds it; dicaPropria is the control's own tooltip,
    // empty for none.
    QTest::newRow("text box, cut") << false << 60 << QString() << true;
    QTest::newRow("text box, cut, with its own tip") << false << 60 << QStringLiteral("Dica") << true;
    QTest::newRow("text box, whole") << false << 900 << QString() << false;
    QTest::newRow("combo, cut") << true << 60 << QString() << true;
    QTest::newRow("combo, cut, with its own tip") << true << 60 << QStringLiteral("Dica") << true;
    QTest::newRow("combo, whole") << true << 900 << QString() << false;
}

// A box too narrow for its text shows the whole text in its tooltip, its own tip under it; a
// box that holds its text keeps its own tooltip alone.
void TstControles::cutTextShowsWholeInTooltip()
{
    QFETCH(bool, combo);
    QFETCH(int, largura);
    QFETCH(QString, dicaPropria);
    QFETCH(bool, mostra);

    const QString texto = QStringLiteral("0111111 - CULTIVO DE ARROZ E OUTROS CEREAIS");
    CaixaCombinacao caixaCombo;
    CaixaTexto caixaTexto;
    // Both controls are filled, but only the one picked by the row is sized, shown and sent the
    // tooltip event.
    QWidget *caixa = combo ? static_cast<QWidget *>(&caixaCombo) : &caixaTexto;
    caixaCombo.AddItem(texto);
    caixaCombo.setListIndex(0);
    caixaTexto.setText(texto);
    caixa->setToolTip(dicaPropria);
    caixa->resize(largura, caixa->sizeHint().height());
    caixa->show();
    QVERIFY(QTest::qWaitForWindowExposed(caixa));
    // Hides any tip left from an earlier row, so isVisible reflects only this event.
    QToolTip::hideText();
    // The ToolTip help event is sent straight to the control, at the same point a hover would
    // report.
    QHelpEvent dica(QEvent::ToolTip, QPoint(5, 5), caixa->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(caixa, &dica);
    if (mostra) {
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains(texto), qPrintable(QToolTip::text()));
        QCOMPARE(QToolTip::text().contains(QStringLiteral("Dica")), !dicaPropria.isEmpty());
    } else {
        // No tip is expected, so a short wait replaces QTRY; either no tip is up or it does not
        // carry the full text.
        QTest::qWait(20);
        QVERIFY(!QToolTip::isVisible() || !QToolTip::text().contains(texto));
    }
    QToolTip::hideText();
}

// A read-only box with a typing limit (set before the box was made read-only, as a window's
// design sets them) shows the whole of a longer text put there, from its start, also when the
// same text is put there again; an editable box still takes no more than its limit.
void TstControles::readOnlyBoxShowsWholeTextFromStart()
{
    const QString nome = QStringLiteral("Comércio varejista de mercadorias em geral, com predominância de produtos "
                                        "alimentícios - supermercados");
    QWidget janela;
    auto *leitura = new CaixaTexto(&janela);
    // The limit of 70 is set before read-only, and the name runs past 70 characters, so the text
    // must still show whole.
    leitura->setMaxLength(70);
    leitura->setReadOnly(true);
    leitura->setGeometry(0, 0, 200, leitura->sizeHint().height());
    auto *digitada = new CaixaTexto(&janela);
    digitada->setMaxLength(10);
    digitada->setGeometry(0, 40, 200, digitada->sizeHint().height());
    janela.show();
    QApplication::setActiveWindow(&janela);
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    digitada->setFocus();
    // Setting the same text a second time must also leave the cursor at 0, the start of the text.
    for (int vez = 0; vez < 2; ++vez) {
        leitura->setText(nome);
        QCOMPARE(leitura->text(), nome);
        QCOMPARE(leitura->cursorPosition(), 0);
    }
    // The editable box with limit 10 keeps only the first ten typed characters, "Comercio v".
    QTest::keyClicks(digitada, QStringLiteral("Comercio varejista"));
    QCOMPARE(digitada->text(), QStringLiteral("Comercio v"));
}

void TstControles::onlyLeftButtonChooses_data()
{
    QTest::addColumn<bool>("lista");
    QTest::addColumn<int>("botao");
    for (const bool lista : {true, false})
        for (const auto &[nome, botao] : BotoesPonteiro)
            QTest::addRow("%s, %s press", lista ? "list" : "combo's dropped list", nome) << lista << int(botao);
}

// Only a left press chooses, as on a push button: in a list it selects a row (Click) and its double
// press raises DblClick; in a combo's dropped list it picks the item. A middle or a right press
// chooses nothing.
void TstControles::onlyLeftButtonChooses()
{
    QFETCH(bool, lista);
    QFETCH(int, botao);
    const auto qual = Qt::MouseButton(botao);
    const bool esquerdo = qual == Qt::LeftButton;
    if (lista) {
        CaixaLista l;
        for (const QString &t : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            l.AddItem(t);
        l.setListIndex(0);
        l.show();
        QApplication::setActiveWindow(&l);
        QVERIFY(QTest::qWaitForWindowActive(&l));
        int cliques = 0;
        int duplos = 0;
        connect(&l, &CaixaLista::Click, &l, [&] { ++cliques; });
        connect(&l, &CaixaLista::DblClick, &l, [&] { ++duplos; });
        // Row 0 starts selected, so a press on row 2 with any button other than the left one must
        // leave row 0 and raise no Click.
        QTest::mouseClick(l.viewport(), qual, {}, l.visualItemRect(l.item(2)).center());
        QCOMPARE(l.ListIndex(), esquerdo ? 2 : 0);
        QCOMPARE(cliques, esquerdo ? 1 : 0);
        // A double press: a press and its release, then the second press.
        const QPoint outra = l.visualItemRect(l.item(1)).center();
        QTest::mouseClick(l.viewport(), qual, {}, outra);
        QTest::mouseDClick(l.viewport(), qual, {}, outra);
        // Only the left button's double press raises DblClick, and its first click moves the
        // selection to row 1.
        QCOMPARE(duplos, esquerdo ? 1 : 0);
        QCOMPARE(l.ListIndex(), esquerdo ? 1 : 0);
        return;
    }
    CaixaCombinacao combo;
    for (const QString &t : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        combo.AddItem(t);
    combo.setListIndex(0);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    int cliques = 0;
    connect(&combo, &CaixaCombinacao::Click, &combo, [&] { ++cliques; });
    combo.showPopup();
    QAbstractItemView *itens = combo.view();
    QTRY_VERIFY(itens->isVisible());
    // A release this soon after the list opened belongs to the press that opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QPoint ponto = itens->visualRect(itens->model()->index(2, 0)).center();
    QTest::mouseMove(itens->viewport(), ponto);
    // A left press picks row 2 and raises one Click; other buttons leave row 0 and raise none.
    QTest::mouseClick(itens->viewport(), qual, {}, ponto);
    QCOMPARE(combo.ListIndex(), esquerdo ? 2 : 0);
    QCOMPARE(cliques, esquerdo ? 1 : 0);
    combo.hidePopup();
}

QTEST_MAIN(TstControles)
#include "tst_controles.moc"
