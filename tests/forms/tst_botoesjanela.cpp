/*
 * Presses keys in a dialog after DefineBotoesJanela has named a default and a cancel button, or
 * neither, and checks which button fired and whether the dialog stayed open. The data rows list
 * the cases. A second dialog then checks that a hidden button given both roles is never pressed.
 */
#include "BotoesJanela.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class TstBotoesJanela : public QObject {
    Q_OBJECT
private slots:
    void teclas_data();
    void teclas();
};

void TstBotoesJanela::teclas_data()
{
    QTest::addColumn<bool>("comPadrao");
    QTest::addColumn<bool>("comCancelar");
    QTest::addColumn<QString>("foco"); // "caixa" or "outro" (a button that is neither)
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("pressionado"); // "" none
    QTest::addColumn<bool>("fechada");

    QTest::newRow("Enter in a box, default button")
        << true << false << "caixa" << int(Qt::Key_Return) << "padrao" << false;
    QTest::newRow("Enter in a box, no default") << false << false << "caixa" << int(Qt::Key_Return) << "" << false;
    // With focus on a button that has neither role, Enter is expected to press that button and not
    // the default.
    QTest::newRow("Enter on a focused button") << true << false << "outro" << int(Qt::Key_Enter) << "outro" << false;
    QTest::newRow("Esc with a cancel button") << false << true << "caixa" << int(Qt::Key_Escape) << "cancelar" << false;
    // With no cancel button, Escape presses nothing, and fechada false means the dialog must still
    // be visible afterwards.
    QTest::newRow("Esc without one leaves the dialog open")
        << false << false << "caixa" << int(Qt::Key_Escape) << "" << false;
}

void TstBotoesJanela::teclas()
{
    QFETCH(bool, comPadrao);
    QFETCH(bool, comCancelar);
    QFETCH(QString, foco);
    QFETCH(int, tecla);
    QFETCH(QString, pressionado);
    QFETCH(bool, fechada);

    QDialog janela;
    auto *layout = new QVBoxLayout(&janela);
    auto *caixa = new QLineEdit(&janela);
    auto *padrao = new QPushButton("padrao", &janela);
    auto *outro = new QPushButton("outro", &janela);
    auto *cancelar = new QPushButton("cancelar", &janela);
    // Hidden before the key press, this button is connected like the others, so it would show up
    // in visto if it were ever pressed.
    auto *oculto = new QPushButton("oculto", &janela);
    for (QWidget *w : std::initializer_list<QWidget *>{caixa, padrao, outro, cancelar, oculto})
        layout->addWidget(w);
    oculto->hide();
    QString visto;
    for (QPushButton *b : {padrao, outro, cancelar, oculto})
        connect(b, &QPushButton::clicked, &janela, [&visto, b] { visto = b->text(); });
    DefineBotoesJanela(&janela, comPadrao ? padrao : nullptr, comCancelar ? cancelar : nullptr);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QWidget *alvo = foco == "caixa" ? static_cast<QWidget *>(caixa) : outro;
    alvo->setFocus();
    QTest::keyClick(alvo, Qt::Key(tecla));
    QCOMPARE(visto, pressionado);
    QCOMPARE(!janela.isVisible(), fechada);

    // A hidden default button is never pressed.
    visto.clear();
    QDialog outra;
    auto *b = new QPushButton("oculto", &outra);
    auto *c = new QLineEdit(&outra);
    connect(b, &QPushButton::clicked, &outra, [&visto] { visto = "oculto"; });
    // The same button gets both roles and is hidden only afterwards, so the check covers a button
    // hidden after it was assigned.
    DefineBotoesJanela(&outra, b, b);
    b->hide();
    outra.show();
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Return);
    QTest::keyClick(c, Qt::Key_Escape);
    QVERIFY(visto.isEmpty());
}

QTEST_MAIN(TstBotoesJanela)
#include "tst_botoesjanela.moc"
