/*
 * Tests that the key handler connected to CaixaTexto's KeyPress signal filters what enters the
 * box. The handler gets the key code by reference and discards a key by setting it to 0. prepara
 * wires the decimal filter, optionally logging each code before filtering. The tests then drive
 * the box by typing, by Ctrl+V, Shift+Insert and the context menu paste, and by a drop, and check
 * the final text. Navigation keys never reach the handler, and selection start and length can be
 * set and read.
 */
#include "CaixaTexto.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

// A digits-and-one-comma filter as the amount boxes have, written against the key code.
static void filtroDecimal(int &tecla, const CaixaTexto &caixa)
{
    // Code 8 is Backspace. It passes unfiltered, so "12" plus Backspace gives "1".
    if (tecla == 8)
        return;
    // A comma is allowed only while the text has none: "12,3" typed with ",4" ends as "12,34".
    const QString permitidos =
        caixa.text().contains(QLatin1Char(',')) ? QStringLiteral("0123456789") : QStringLiteral("0123456789,");
    // Any other code is zeroed, which drops the key; Ctrl+V's code 22 fails here.
    if (!permitidos.contains(QChar(tecla)))
        tecla = 0;
}

class TstFiltros : public QObject {
    Q_OBJECT
private slots:
    void typedKeys_data();
    void typedKeys();
    void pasteByShortcutIsAKey();
    void pasteFromMenuAndShiftInsertFiltered_data();
    void pasteFromMenuAndShiftInsertFiltered();
    void dropFiltered();
    void navigationKeysNeverReachHandler();
    void selectionByStartAndLength();

private:
    static void prepara(CaixaTexto &caixa, QList<int> *vistas = nullptr);
};

// vistas is optional; with it, each code is logged as the handler received it, before the filter
// can zero it.
void TstFiltros::prepara(CaixaTexto &caixa, QList<int> *vistas)
{
    QObject::connect(&caixa, &CaixaTexto::KeyPress, &caixa, [&caixa, vistas](int &tecla) {
        if (vistas)
            vistas->append(tecla);
        filtroDecimal(tecla, caixa);
    });
}

// clang-format off
void TstFiltros::typedKeys_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("final");
    QTest::newRow("digits and comma") << "" << "12,5" << "12,5";
    QTest::newRow("point and minus discarded") << "" << "1.2-3" << "123";
    QTest::newRow("second comma discarded") << "12,3" << ",4" << "12,34";
    QTest::newRow("letters discarded") << "" << "a1b" << "1";
}
// clang-format on

void TstFiltros::typedKeys()
{
    QFETCH(QString, inicial);
    QFETCH(QString, teclas);
    QFETCH(QString, final);
    CaixaTexto caixa;
    prepara(caixa);
    caixa.setText(inicial);
    QTest::keyClicks(&caixa, teclas);
    QCOMPARE(caixa.text(), final);
}

void TstFiltros::pasteByShortcutIsAKey()
{
    CaixaTexto caixa;
    QList<int> vistas;
    prepara(caixa, &vistas);
    QApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClick(&caixa, Qt::Key_V, Qt::ControlModifier);
    // Ctrl+V reaches the handler as the single code 22, not as the clipboard text, so the filter
    // refuses it and nothing is pasted.
    QCOMPARE(vistas, QList<int>{22});
    QCOMPARE(caixa.text(), QString());
    // Backspace, Enter and Escape are key codes too; Backspace passes the filter.
    caixa.setText(QStringLiteral("12"));
    QTest::keyClick(&caixa, Qt::Key_Backspace);
    QCOMPARE(caixa.text(), QStringLiteral("1"));
    vistas.clear();
    QTest::keyClick(&caixa, Qt::Key_Return);
    QTest::keyClick(&caixa, Qt::Key_Escape);
    // Return and Escape arrive as codes 13 and 27, filtered out but still logged.
    QCOMPARE(vistas, (QList<int>{13, 27}));
}

// clang-format off
void TstFiltros::pasteFromMenuAndShiftInsertFiltered_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("colado");
    QTest::addColumn<QString>("final");
    QTest::newRow("letters and quote dropped") << "" << "1'2a" << "12";
    // The expected result shows each pasted character passing the filter in turn against the
    // growing text: "1,2,3" keeps the first comma and drops the second, giving "1,23".
    QTest::newRow("one comma kept") << "" << "1,2,3" << "1,23";
    QTest::newRow("comma refused after one") << "4,5" << ",6" << "4,56";
}
// clang-format on

void TstFiltros::pasteFromMenuAndShiftInsertFiltered()
{
    QFETCH(QString, inicial);
    QFETCH(QString, colado);
    QFETCH(QString, final);
    QApplication::clipboard()->setText(colado);
    {
        CaixaTexto caixa;
        prepara(caixa);
        caixa.setText(inicial);
        QTest::keyClick(&caixa, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(caixa.text(), final);
    }
    {
        // The context menu's paste goes through the same filter.
        CaixaTexto caixa;
        prepara(caixa);
        caixa.setText(inicial);
        caixa.show();
        // The menu opens as a top-level widget, so it is found by scanning the visible top-level
        // widgets for a QMenu.
        QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(2, 2), caixa.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&caixa, &evento);
        QMenu *menu = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
                menu = m;
        QVERIFY(menu);
        // Qt's standard line edit menu names its paste action "edit-paste".
        auto *colar = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
        QVERIFY(colar);
        colar->trigger();
        menu->close();
        QCOMPARE(caixa.text(), final);
    }
}

void TstFiltros::dropFiltered()
{
    CaixaTexto caixa;
    prepara(caixa);
    caixa.show();
    QMimeData dados;
    dados.setText(QStringLiteral("7x,8,9"));
    // The drag enter is sent before the drop so the box accepts the drop. "7x,8,9" then filters to
    // "7,89".
    QDragEnterEvent entrar(QPoint(1, 1), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&caixa, &entrar);
    QDropEvent soltar(QPointF(1, 1), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&caixa, &soltar);
    QCOMPARE(caixa.text(), QStringLiteral("7,89"));
}

void TstFiltros::navigationKeysNeverReachHandler()
{
    CaixaTexto caixa;
    QList<int> vistas;
    prepara(caixa, &vistas);
    caixa.setText(QStringLiteral("123"));
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Home, Qt::Key_End, Qt::Key_Delete, Qt::Key_Right})
        QTest::keyClick(&caixa, k);
    // None of these keys was handed to the filter. Delete still edits the text: at position 0,
    // "123" becomes "23".
    QCOMPARE(vistas, QList<int>());
    caixa.setCursorPosition(0);
    QTest::keyClick(&caixa, Qt::Key_Delete);
    QCOMPARE(caixa.text(), QStringLiteral("23"));
}

void TstFiltros::selectionByStartAndLength()
{
    CaixaTexto caixa;
    caixa.setText(QStringLiteral("1.234,56"));
    caixa.setSelStart(0);
    caixa.setSelLength(caixa.text().size());
    QCOMPARE(caixa.SelStart(), 0);
    // The whole of "1.234,56" is selected, 8 characters. Typing "7" replaces it, leaving no
    // selection and the cursor at 1.
    QCOMPARE(caixa.SelLength(), 8);
    QCOMPARE(caixa.selectedText(), caixa.text());
    QTest::keyClicks(&caixa, QStringLiteral("7"));
    QCOMPARE(caixa.text(), QStringLiteral("7"));
    QCOMPARE(caixa.SelLength(), 0);
    QCOMPARE(caixa.SelStart(), 1);
}

QTEST_MAIN(TstFiltros)
#include "tst_filtros.moc"
