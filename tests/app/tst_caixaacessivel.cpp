// Every kind of message box gives its message whole to assistive technology, as Qt's own box
// gives its label's: read from the accessibility tree inside the program, the box is an alert
// named with its title holding one shown static text, its message.

#include "CaixasLidas.h"

#include <QApplication>
#include <QMessageBox>
#include <QtTest>

class TstCaixaAcessivel : public AnaNaTela {
    Q_OBJECT

private slots:
    void initTestCase() { instalaJanelas(); }
    void init() { abre(); }
    void cleanup() { fecha(); }

    void lida_data() { LinhasDeCaixasLidas(); }
    void lida();
};

void TstCaixaAcessivel::lida()
{
    QFETCH(int, caixa);
    QStringList lido;
    QStringList doQt;
    CaixaEsperada esperada;
    // The frame closed as its title bar's close button closes it.
    LeCaixaPedida(
        CaixaLida(caixa), [](QMdiSubWindow *moldura) { moldura->close(); },
        [&](QMessageBox *aberta) {
            lido = LidoNaArvore(aberta);
            // Qt's own box of the same title and text, beside it.
            QMessageBox qt(aberta->icon(), aberta->windowTitle(), aberta->text(), QMessageBox::Ok);
            qt.setTextFormat(Qt::PlainText);
            qt.show();
            doQt = LidoNaArvore(&qt);
        },
        esperada);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(lido, (QStringList{QString::number(QAccessible::AlertMessage), esperada.titulo, esperada.texto}));
    QCOMPARE(lido, doQt);
}

QTEST_MAIN(TstCaixaAcessivel)
#include "tst_caixaacessivel.moc"
