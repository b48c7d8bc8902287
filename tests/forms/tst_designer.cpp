// Every widget of the forms layer can be placed in a Designer form as a promoted widget,
// with its own properties set there.
#include "Ajuda.h"
#include "ui_frmPromovidos.h"

#include <QTest>

class TstDesigner : public QObject {
    Q_OBJECT
private slots:
    void promotedWidgetsLoadWithTheirProperties()
    {
        QWidget janela;
        Ui::frmPromovidos ui;
        ui.setupUi(&janela);
        QCOMPARE(ui.txtDataInicio->text(), QStringLiteral("__/__/____"));
        QCOMPARE(ui.txtCep->text(), QString());
        ui.txtCep->setText(QStringLiteral("70040910"));
        QCOMPARE(ui.txtCep->text(), QStringLiteral("70040910"));
        QCOMPARE(ui.txtCep->TextoCompleto(), QStringLiteral("70040-910"));
        QCOMPARE(ContextoAjuda(ui.txtDataInicio), 11);
        QCOMPARE(ui.tabContribuinte->Tabs(), 2);
        QCOMPARE(ui.tabContribuinte->tabText(1), QStringLiteral("&Endereço"));
        QCOMPARE(ui.cmbUf->ListIndex(), -1);
    }
};

QTEST_MAIN(TstDesigner)
#include "tst_designer.moc"
