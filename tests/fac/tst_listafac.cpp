// The FAC commands hung on the taxpayer list's buttons: the check marks the selected row or
// opens the editor where the user answers to mend the FAC, and the submission file is written
// into the folder the list window keeps.

#include "EntradaTexto.h"
#include "FixtureFac.h"
#include "InstalaFac.h"
#include "JanelasDeTeste.h"
#include "Respondedor.h"
#include "RoteiroMsgBox.h"
#include "frmAbreContribuinte.h"
#include "frmAtualizaContribuinte.h"

#include "FixtureBanco.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {
void copiaLampadas(PastaComBanco &pasta)
{
    const QString bin = QCoreApplication::applicationDirPath() + "/../bin/";
    for (const QString nome : {"bulbon.bmp", "bulboff.bmp"})
        QVERIFY(QFile::copy(bin + nome, pasta.caminho(nome)));
}

// A FAC the check stops on at once: its name is missing.
FixtureFac GravaFacSemNome()
{
    FixtureFac f = FacCnpj();
    f.contrib["No_contribuinte"] = QString();
    f.grava();
    return f;
}
}

class TstListaFac : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstalaComandosFac(); }

    void consistirPelaLista()
    {
        PastaComBanco pasta;
        copiaLampadas(pasta);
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

    // "Sim" on a finding opens the editor on the checked FAC, at the tab and box the rule names.
    void simAbreOEditorNoCampo()
    {
        PastaComBanco pasta;
        copiaLampadas(pasta);
        AreaMdiDeTeste area;
        const FixtureFac f = GravaFacSemNome();
        ConsultasCadastro consultas;
        const std::vector<AchadoFac> achados = ConsisteFac(LeFac(f.chave(), f.sequencial()), consultas);
        QVERIFY(!achados.empty());
        const DestinoEdicao destino = achados.front().destino;

        auto &lista = RegistroJanelas::Janela<frmAbreContribuinte>();
        lista.lstContribRefresh(f.chave(), f.sequencial());
        QStringList perguntas;
        {
            RespondedorNoEscopo r(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) -> int {
                perguntas << p.texto;
                return vbYes;
            });
            lista.findChild<QPushButton *>("cmdConsistir")->click();
        }
        QCOMPARE(perguntas, QStringList{achados.front().texto});
        auto *editor = RegistroJanelas::SeCarregada<frmAtualizaContribuinte>();
        QVERIFY(editor);
        QCOMPARE(editor->FacEmEdicao(), (std::optional<ChaveFac>{ChaveFac{f.chave(), f.sequencial()}}));
        QCOMPARE(editor->findChild<QTabWidget *>("mpgAtualizaContrib")->currentIndex(), IndiceAba(destino.aba));
        QVERIFY(editor->focusWidget());
        QCOMPARE(editor->focusWidget()->objectName(), destino.controle);
        // Nothing is marked: the user went to mend the FAC.
        QCOMPARE(lista.OutMatContrib(lista.IndiceSelecionado(), 0), QString("N"));
        DescarregaJanelas();
    }

    // The jump asks first about the edits the editor holds of another FAC; Cancel keeps them.
    void simComEdicoesNaoSalvasDeOutraFac()
    {
        PastaComBanco pasta;
        copiaLampadas(pasta);
        AreaMdiDeTeste area;
        const FixtureFac quebrada = GravaFacSemNome();
        const FixtureFac outra = FacCpf();
        outra.grava();

        auto &lista = RegistroJanelas::Janela<frmAbreContribuinte>();
        lista.lstContribRefresh(outra.chave(), outra.sequencial());
        lista.findChild<QPushButton *>("cmdAlterar")->click();
        auto &editor = RegistroJanelas::Janela<frmAtualizaContribuinte>();
        editor.findChild<QTabWidget *>("mpgAtualizaContrib")->setCurrentIndex(2);
        auto *bairro = editor.findChild<EntradaTexto *>("txtBairroCorresp");
        emit bairro->GotFocus();
        bairro->setText("Vila Nova");
        emit bairro->LostFocus();
        QVERIFY(!editor.booAbaSalva(2));

        lista.lstContribRefresh(quebrada.chave(), quebrada.sequencial());
        QStringList caixas;
        {
            RespondedorNoEscopo r(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) -> int {
                caixas << p.texto;
                return caixas.size() == 1 ? vbYes : vbCancel;
            });
            lista.findChild<QPushButton *>("cmdConsistir")->click();
        }
        QCOMPARE(caixas.size(), 2);
        QCOMPARE(caixas.at(1), QString("Dados do endereço de correspondência não salvos.\nDeseja salvar ?"));
        QCOMPARE(editor.FacEmEdicao(), (std::optional<ChaveFac>{ChaveFac{outra.chave(), outra.sequencial()}}));
        QCOMPARE(bairro->text(), QString("Vila Nova"));
        QVERIFY(!editor.booAbaSalva(2));
        DescarregaJanelas();
    }
};

QTEST_MAIN(TstListaFac)
#include "tst_listafac.moc"
