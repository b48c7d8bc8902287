/*
 * Qt Test cases for MaskEdBox, a line edit driven by a mask of # (digit), ? (letter) and & (any)
 * places with literals between them, where empty places show a prompt character. Each case builds
 * a box, sets a mask, text or keys, then reads back text(), TextoCompleto() or TextoDigitado().
 * setPromptInclude chooses whether text() keeps prompts and literals. Each data-driven case pairs
 * a _data table with a function that fetches its columns by name. RoteiroMsgBox scripts the
 * message a paste that overflows the mask is expected to raise, and lambdas count the Change
 * signal or rewrite keys through KeyPress.
 */
#include "InsereTexto.h"
#include "MaskEdBox.h"
#include "RoteiroMsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

class TstMaskEdBox : public QObject {
    Q_OBJECT
private slots:
    void setMaskWithText_data();
    void setMaskWithText();
    void readingKinds_data();
    void readingKinds();
    void promptChange();
    void placeholders_data();
    void placeholders();
    void typingSkipsLiteralsAndBackspaceClears();
    void clickPastTypedTextTypesOn();
    void typingOverSelection_data();
    void typingOverSelection();
    void emptyMaskIsPlainBox();
    void removingMaskKeepsShownText();
    void removedMaskKeepsItsKind_data();
    void removedMaskKeepsItsKind();
    void pasteGoesThroughMask();
    void pasteLongerThanTheMask_data();
    void pasteLongerThanTheMask();
    void keyPressCanDiscardOrChange();
    void changeRaisedOnContentOnly();
    void editsOutsideTheMaskAreReadBack_data();
    void editsOutsideTheMaskAreReadBack();
};

// clang-format off
void TstMaskEdBox::setMaskWithText_data()
{
    // Each row gives the text, the mask and the full text with prompts, expected whichever of
    // setText and setMask runs first.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("completo");
    QTest::newRow("date by position") << "05/01/2018" << "##/##/####" << "05/01/2018";
    QTest::newRow("cpf display by position") << "123.456.789-01" << "&&&.&&&.&&&-&&" << "123.456.789-01";
    // Text not shaped like the mask has its accepted characters fed into the places from the left,
    // so eight digits become 12345-678.
    QTest::newRow("digits fed from the left") << "12345678" << "#####-###" << "12345-678";
    QTest::newRow("short text leaves prompts") << "123" << "#####-###" << "123__-___";
    QTest::newRow("prompts by position stay empty") << "12345678901___" << "##############" << "12345678901___";
    // The eleven digits of a formatted CPF fill the first eleven of fourteen places; the dots and
    // dash are not digits and are dropped.
    QTest::newRow("display form into digit mask") << "123.456.789-01" << "##############" << "12345678901___";
    QTest::newRow("wrong literal feeds from left") << "1234-5678" << "#####-###" << "12345-678";
    QTest::newRow("letters dropped by digit mask") << "a1b2" << "####" << "12__";
    QTest::newRow("too long is cut") << "1234567" << "####" << "1234";
    QTest::newRow("empty text") << "" << "##/##/####" << "__/__/____";
    // The letter breaks the match, so the digits 1,0,2,2,0,2,0 are fed left to right: 10, 22, 020
    // and one prompt left over.
    QTest::newRow("misfit feeds from left") << "1a/02/2020" << "##/##/####" << "10/22/020_";
    // Prompts and literals sitting at their own places count as a match, so a partly typed date
    // survives unchanged.
    QTest::newRow("partly typed date by position") << "1_/2_/2020" << "##/##/####" << "1_/2_/2020";
}
// clang-format on

void TstMaskEdBox::setMaskWithText()
{
    QFETCH(QString, texto);
    QFETCH(QString, mascara);
    QFETCH(QString, completo);
    // Here the text is set before the mask exists and must be reshaped when the mask arrives.
    MaskEdBox caixa;
    caixa.setText(texto);
    caixa.setMask(mascara);
    QCOMPARE(caixa.TextoCompleto(), completo);
    // Setting the text under the mask follows the same rule.
    MaskEdBox outra;
    outra.setMask(mascara);
    outra.setText(texto);
    QCOMPARE(outra.TextoCompleto(), completo);
}

// clang-format off
void TstMaskEdBox::readingKinds_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("completo");
    QTest::addColumn<QString>("digitado");
    // digitado is what text() returns once prompts are excluded: only the characters in places,
    // with no literals, so "12345-67_" reads "1234567".
    QTest::newRow("empty date") << "##/##/####" << "" << "__/__/____" << "";
    QTest::newRow("full cep") << "#####-###" << "12345678" << "12345-678" << "12345678";
    QTest::newRow("part cep") << "#####-###" << "1234567" << "12345-67_" << "1234567";
    QTest::newRow("empty number") << "######" << "" << "______" << "";
    QTest::newRow("crc letter") << "?" << "a" << "a" << "a";
}
// clang-format on

void TstMaskEdBox::readingKinds()
{
    QFETCH(QString, mascara);
    QFETCH(QString, texto);
    QFETCH(QString, completo);
    QFETCH(QString, digitado);
    MaskEdBox caixa;
    caixa.setMask(mascara);
    caixa.setText(texto);
    QCOMPARE(caixa.text(), completo);
    caixa.setPromptInclude(false);
    QCOMPARE(caixa.text(), digitado);
    // The screen shows the prompts whatever the reading kind.
    QCOMPARE(caixa.QLineEdit::text(), completo);
}

void TstMaskEdBox::promptChange()
{
    MaskEdBox caixa;
    caixa.setMask(QStringLiteral("##############"));
    caixa.setText(QStringLiteral("12345678901"));
    QCOMPARE(caixa.text(), QStringLiteral("12345678901___"));
    // A blank prompt changes only how empty places show; the digits stay, and TextoDigitado drops
    // prompts of either kind.
    caixa.setPromptChar(QStringLiteral(" "));
    QCOMPARE(caixa.text(), QStringLiteral("12345678901   "));
    QCOMPARE(caixa.text().trimmed(), QStringLiteral("12345678901"));
    caixa.setPromptChar(QStringLiteral("_"));
    QCOMPARE(caixa.text(), QStringLiteral("12345678901___"));
    QCOMPARE(caixa.TextoDigitado(), QStringLiteral("12345678901"));
}

// clang-format off
void TstMaskEdBox::placeholders_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("completo");
    // A refused key leaves the caret in place, so "1a2" under ### fills two places and leaves 12_.
    QTest::newRow("# takes digits only") << "###" << "1a2" << "12_";
    QTest::newRow("? takes letters only") << "??" << "1bC" << "bC";
    QTest::newRow("& takes anything") << "&&&" << "a1-" << "a1-";
    QTest::newRow("literals stepped over") << "##/##/####" << "01022020" << "01/02/2020";
    // A typed '/' moves the caret past the next literal, leaving the rest of the day and month as
    // prompts: 1_/2_/2020.
    QTest::newRow("typed literal steps over") << "##/##/####" << "1/2/2020" << "1_/2_/2020";
    QTest::newRow("full mask ignores more") << "##" << "123" << "12";
}
// clang-format on

void TstMaskEdBox::placeholders()
{
    QFETCH(QString, mascara);
    QFETCH(QString, teclas);
    QFETCH(QString, completo);
    MaskEdBox caixa;
    caixa.setMask(mascara);
    // Keys go in from the first place.
    caixa.setCursorPosition(0);
    QTest::keyClicks(&caixa, teclas);
    QCOMPARE(caixa.text(), completo);
}

void TstMaskEdBox::typingSkipsLiteralsAndBackspaceClears()
{
    MaskEdBox caixa;
    caixa.setMask(QStringLiteral("#####-###"));
    caixa.setCursorPosition(0);
    QTest::keyClicks(&caixa, QStringLiteral("123456"));
    QCOMPARE(caixa.text(), QStringLiteral("12345-6__"));
    // Six digits fill five places, step over the '-' at index 5 and put the 6 at index 6, leaving
    // the caret at 7.
    QCOMPARE(caixa.cursorPosition(), 7);
    // The first Backspace clears index 6; the second crosses the literal and clears the 5 at index
    // 4.
    QTest::keyClick(&caixa, Qt::Key_Backspace);
    QTest::keyClick(&caixa, Qt::Key_Backspace); // steps back over the literal
    QCOMPARE(caixa.text(), QStringLiteral("1234_-___"));
    caixa.setSelection(0, 2);
    // Delete on a selection puts prompts back in its places without shifting the later digits.
    QTest::keyClick(&caixa, Qt::Key_Delete);
    QCOMPARE(caixa.text(), QStringLiteral("__34_-___"));
    caixa.setPromptInclude(false);
    // With prompts excluded only the typed characters remain, with the literal and prompts gone.
    QCOMPARE(caixa.text(), QStringLiteral("34"));
}

// A click right of what was typed (the box is wider than its mask) leaves the caret where the
// next character goes, so the keys typed after it are not dropped; a click inside stays put.
void TstMaskEdBox::clickPastTypedTextTypesOn()
{
    MaskEdBox caixa;
    caixa.setMask(QStringLiteral("#####-###"));
    // A 300-pixel width leaves room right of the nine places, so a click can land past the text.
    caixa.resize(300, caixa.sizeHint().height());
    caixa.show();
    // Mouse clicks need the box shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&caixa));
    const QPoint direita(caixa.width() - 5, caixa.height() / 2);
    QTest::mouseClick(&caixa, Qt::LeftButton, {}, direita);
    QTest::keyClicks(&caixa, QStringLiteral("123456"));
    QCOMPARE(caixa.text(), QStringLiteral("12345-6__"));
    QTest::mouseClick(&caixa, Qt::LeftButton, {}, direita);
    // The caret goes to index 7, right after the 6, not to the far right where the click landed.
    QCOMPARE(caixa.cursorPosition(), 7);
    QTest::keyClicks(&caixa, QStringLiteral("78"));
    QCOMPARE(caixa.text(), QStringLiteral("12345-678"));
    caixa.setText(QStringLiteral("12"));
    // A click near the left edge, inside the text, keeps the caret where it lands: index 0.
    QTest::mouseClick(&caixa, Qt::LeftButton, {}, QPoint(2, caixa.height() / 2));
    QCOMPARE(caixa.cursorPosition(), 0);
}

// clang-format off
void TstMaskEdBox::typingOverSelection_data()
{
    QTest::addColumn<QString>("tecla");
    QTest::addColumn<QString>("completo");
    // With all of "01/02/2020" selected, an accepted digit turns the selection into prompts and
    // takes the first place; a refused letter leaves the text untouched.
    QTest::newRow("a digit replaces the selection") << "3" << "3_/__/____";
    QTest::newRow("a refused key keeps it") << "a" << "01/02/2020";
}
// clang-format on

void TstMaskEdBox::typingOverSelection()
{
    QFETCH(QString, tecla);
    QFETCH(QString, completo);
    MaskEdBox caixa;
    caixa.setMask(QStringLiteral("##/##/####"));
    caixa.setText(QStringLiteral("01/02/2020"));
    caixa.selectAll();
    QTest::keyClicks(&caixa, tecla);
    QCOMPARE(caixa.text(), completo);
}

void TstMaskEdBox::emptyMaskIsPlainBox()
{
    MaskEdBox caixa;
    // Without a mask only setMaxLength limits the box: keys past five are dropped, setText cuts to
    // five, and the prompt setting changes nothing.
    caixa.setMaxLength(5);
    QTest::keyClicks(&caixa, QStringLiteral("abc-12345"));
    QCOMPARE(caixa.text(), QStringLiteral("abc-1"));
    caixa.setPromptInclude(false);
    QCOMPARE(caixa.text(), QStringLiteral("abc-1"));
    caixa.setText(QStringLiteral("1234567"));
    QCOMPARE(caixa.text(), QStringLiteral("12345"));
}

void TstMaskEdBox::removingMaskKeepsShownText()
{
    MaskEdBox caixa;
    caixa.setMask(QStringLiteral("##/##/####"));
    caixa.setText(QStringLiteral("1_/2_/2020"));
    // Removing the mask keeps the prompts as plain text, and later text is taken verbatim.
    caixa.setMask(QString());
    QCOMPARE(caixa.text(), QStringLiteral("1_/2_/2020"));
    caixa.setText(QStringLiteral("123.456.789-01"));
    QCOMPARE(caixa.text(), QStringLiteral("123.456.789-01"));
}

void TstMaskEdBox::removedMaskKeepsItsKind_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("colado");
    QTest::addColumn<QString>("texto");
    // Typed "a1b2.3" keeps 123 and pasted "x4-5" adds 45; only masks whose places are all # keep
    // filtering, so the letter and any rows keep what was typed.
    QTest::newRow("digits only") << "###########"
                                 << "a1b2.3" << "x4-5" << "12345";
    QTest::newRow("date") << "##/##/####"
                          << "3/1" << "" << "31";
    QTest::newRow("letters") << "?"
                             << "a1" << "" << "a1";
    QTest::newRow("any") << "&&&"
                         << "a-1" << "" << "a-1";
}

// A box whose mask took only digits, emptied with its mask removed (as after a refused CPF),
// still takes only digits, typed or pasted; text shown by code is not filtered.
void TstMaskEdBox::removedMaskKeepsItsKind()
{
    QFETCH(QString, mascara);
    QFETCH(QString, digitado);
    QFETCH(QString, colado);
    QFETCH(QString, texto);
    MaskEdBox caixa;
    caixa.setMask(mascara);
    caixa.setMask(QString());
    caixa.setText(QString());
    QTest::keyClicks(&caixa, digitado);
    QApplication::clipboard()->setText(colado);
    QTest::keyClick(&caixa, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(caixa.text(), texto);
    caixa.setText(QStringLiteral("123.456.789-09"));
    QCOMPARE(caixa.text(), QStringLiteral("123.456.789-09"));
}

void TstMaskEdBox::pasteGoesThroughMask()
{
    MaskEdBox caixa;
    caixa.setMask(QStringLiteral("#####-###"));
    caixa.setCursorPosition(0);
    // The paste is fed through the places like typed keys: the point, dash and x are dropped and
    // 70040910 fills the CEP.
    QApplication::clipboard()->setText(QStringLiteral("70.040-9x10"));
    QTest::keyClick(&caixa, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(caixa.text(), QStringLiteral("70040-910"));
}

// clang-format off
void TstMaskEdBox::pasteLongerThanTheMask_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("colado");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("cortado");
    // cortado marks rows where characters find no place and the cut message is expected; blanks
    // after a full date do not count as cut.
    QTest::newRow("date and time") << "##/##/####" << "31/12/2024 10:30" << "31/12/2024" << true;
    QTest::newRow("date and blanks") << "##/##/####" << "31/12/2024   " << "31/12/2024" << false;
    QTest::newRow("CEP whole") << "#####-###" << "70040-910" << "70040-910" << false;
    QTest::newRow("date") << "##/##/####" << "31/12/2024" << "31/12/2024" << false;
    // The '.' typed at the third place moves past the first literal, leaving 11_, and only 00 of
    // the 0001-81 after the slash fits in the last two places.
    QTest::newRow("CNPJ into a CPF") << "###.###.###-##" << "11.222.333/0001-81" << "11_.222.333-00" << true;
    QTest::newRow("telephone") << "(##) ####-####" << "(61) 3325-1234 ramal 2" << "(61) 3325-1234" << true;
    QTest::newRow("letters past the places") << "###" << "1a2b3c" << "123" << true;
}
// clang-format on

// What finds no place left after the caret is cut, and the user told so once.
void TstMaskEdBox::pasteLongerThanTheMask()
{
    QFETCH(QString, mascara);
    QFETCH(QString, colado);
    QFETCH(QString, texto);
    QFETCH(bool, cortado);
    RoteiroMsgBox roteiro;
    if (cortado)
        roteiro.espera(MsgTextoCortado, QStringLiteral("Atenção"), vbOK, vbOKOnly);
    MaskEdBox caixa;
    caixa.setMask(mascara);
    caixa.setCursorPosition(0);
    int mudancas = 0;
    connect(&caixa, &MaskEdBox::Change, &caixa, [&] { ++mudancas; });
    QApplication::clipboard()->setText(colado);
    QTest::keyClick(&caixa, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(caixa.text(), texto);
    // A paste of many characters still raises Change once.
    QCOMPARE(mudancas, 1);
    // QTRY_VERIFY2 polls until the script has seen its message, printing the script's failures
    // otherwise.
    QTRY_VERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
}

void TstMaskEdBox::keyPressCanDiscardOrChange()
{
    MaskEdBox caixa;
    caixa.setMask(QStringLiteral("&&&"));
    caixa.setCursorPosition(0);
    // The handler gets the key by reference: setting it to 0 discards the key and any other value
    // is typed instead, so 'a' becomes 'A' (32 lower in ASCII), the blank is dropped and "a b"
    // reads AB_.
    connect(&caixa, &MaskEdBox::KeyPress, &caixa, [](int &k) {
        if (k == ' ')
            k = 0;
        else if (k >= 'a' && k <= 'z')
            k -= 32;
    });
    QTest::keyClicks(&caixa, QStringLiteral("a b"));
    QCOMPARE(caixa.text(), QStringLiteral("AB_"));
}

void TstMaskEdBox::changeRaisedOnContentOnly()
{
    MaskEdBox caixa;
    caixa.setMask(QStringLiteral("####"));
    int mudancas = 0;
    connect(&caixa, &MaskEdBox::Change, &caixa, [&] { ++mudancas; });
    caixa.setText(QStringLiteral("12"));
    QCOMPARE(mudancas, 1);
    // Changing the prompt only redraws empty places and is not a content change, so Change stays
    // at 1; setting the same text again raises nothing either.
    caixa.setPromptChar(QStringLiteral(" "));
    caixa.setPromptChar(QStringLiteral("_"));
    QCOMPARE(mudancas, 1);
    caixa.setText(QStringLiteral("12"));
    QCOMPARE(mudancas, 1);
}

void TstMaskEdBox::editsOutsideTheMaskAreReadBack_data()
{
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<bool>("recorta");
    QTest::addColumn<QString>("completo");
    // What the context menu removes leaves prompts in place; nothing moves.
    QTest::newRow("cut the day") << 0 << 3 << true << "__/02/2020";
    QTest::newRow("delete the month") << 3 << 2 << false << "01/__/2020";
    // Indexes 4 to 6 cover '2', '/' and '2': both digits become prompts and the literal stays.
    QTest::newRow("delete across a literal") << 4 << 3 << false << "01/0_/_020";
    QTest::newRow("delete a repeated digit") << 6 << 1 << false << "01/02/_020";
}

void TstMaskEdBox::editsOutsideTheMaskAreReadBack()
{
    QFETCH(int, inicio);
    QFETCH(int, tamanho);
    QFETCH(bool, recorta);
    QFETCH(QString, completo);
    MaskEdBox caixa;
    caixa.setMask(QStringLiteral("##/##/####"));
    // Eight digits are fed into the date places, giving 01/02/2020.
    caixa.setText(QStringLiteral("01022020"));
    caixa.setSelection(inicio, tamanho);
    if (recorta)
        caixa.cut(); // as the context menu does
    else
        caixa.del();
    QCOMPARE(caixa.text(), completo);
    // clear() keeps the mask with every place a prompt.
    caixa.clear();
    QCOMPARE(caixa.text(), QStringLiteral("__/__/____"));
}

QTEST_MAIN(TstMaskEdBox)
#include "tst_maskedbox.moc"
