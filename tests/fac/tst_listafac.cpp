// The FAC commands hung on the taxpayer list's buttons: the check marks the selected row, and
// the submission file is written into the folder the list window keeps.

#include "FixtureFac.h"
#include "InstalaFac.h"
#include "RoteiroMsgBox.h"
#include "frmAbreContribuinte.h"

#include "FixtureBanco.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TstListaFac : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstalaComandosFac(); }

    void consistirPelaLista()
    {
        PastaComBanco pasta;
        const QString bin = QCoreApplication::applicationDirPath() + "/../bin/";
        for (const QString nome : {"bulbon.bmp", "bulboff.bmp"})
            QVERIFY(QFile::copy(bin + nome, pasta.caminho(nome)));
        FixtureFac f = FacCnpj();
        // Shipped cargos: "05" admits no participation, "01" is a plain partner.
        f.socio("52998224725")["Co_cargo_socio"] = "01";
        f.socio("11444777000161")["Co_cargo_socio"] = "01";
        f.grava();
        frmAbreContribuinte janela;
        janela.lstContribRefresh(f.chave(), f.sequencial());
        QCOMPARE(janela.CpfCgcSelecionado(), f.chave());
        QVERIFY(janela.findChild<QPushButton *>("cmdConsistir")->isEnabled());
        QVERIFY(janela.findChild<QPushButton *>("cmdGerarDisquete")->isEnabled());
        {
            RoteiroMsgBox roteiro;
            roteiro.espera("FAC consistida com sucesso.", "Pelmora");
            janela.findChild<QPushButton *>("cmdConsistir")->click();
        }
        QCOMPARE(janela.OutMatContrib(janela.IndiceSelecionado(), 0), QString("S"));
        QCOMPARE(janela.findChild<QLabel *>("imgConsistido")->property("acesa").toBool(), true);
        EscopoBanco b;
        QCOMPARE(b.consulta("SELECT Flg_valid FROM CONTRIB").texto(0), QString("S"));
    }

    // The check's lookups are the register's: an indicator of the shipped tables, a forbidden
    // pair, the accountant as responsible person.
    void consultasDoCadastro()
    {
        PastaComBanco pasta;
        const FixtureFac f = FacCnpj();
        f.grava();
        ConsultasCadastro c;
        QVERIFY(c.indicador(IndicadorConsulta::RestricaoPercentual, "05"));
        QVERIFY(!c.indicador(IndicadorConsulta::RestricaoPercentual, "01"));
        QVERIFY(c.indicador(IndicadorConsulta::FechaPercentual, "01"));
        QVERIFY(!c.cargoCompativel("02", "02"));
        QVERIFY(c.cargoCompativel("02", "05"));
        QVERIFY(c.contadorEhSocio(f.chave(), f.sequencial(), "11144477735"));
        QVERIFY(c.contadorEhSocio(f.chave(), f.sequencial(), "52998224725"));
        QVERIFY(!c.contadorEhSocio(f.chave(), f.sequencial(), "98765432100"));
    }
};

QTEST_MAIN(TstListaFac)
#include "tst_listafac.moc"
