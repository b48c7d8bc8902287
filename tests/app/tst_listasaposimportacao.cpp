// The lists open in the main window show what the data file holds once the menu's import of
// all data ends: the taxpayers, the declarations' taxpayer picker and a taxpayer's months.

#include "DadosTroca.h"
#include "ExportaTodos.h"
#include "FixtureCadastro.h"
#include "FixtureEditor.h"
#include "GeraDeclaracao.h"
#include "InstalaTroca.h"
#include "JanelasDeTeste.h"
#include "PrincipalAtiva.h"
#include "RoteiroMsgBox.h"
#include "frmDecCont.h"
#include "frmEscDec.h"
#include "frmImpTodos.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// The first FAC of the data made up for the exchange; the third is the one the data file lost.
const QString Alfa = QStringLiteral("20000000000");
const QString InscAlfa = DadosTroca::Inscricao(0);
const QString Perdido = QStringLiteral("20000000002");
const QString NomePerdido = QStringLiteral("Comércio d'Ávila Nº 2 Ltda");

// Presses the key on the widget that has the keyboard: the open menu, else the focus.
void Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    QWidget *alvo = QApplication::activePopupWidget();
    if (!alvo)
        alvo = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QTest::keyClick(alvo, tecla, modificadores);
}

// The run's outcome window closed with Enter once it is up.
void FechaDesfechoComEnter(bool &fechado)
{
    QTimer::singleShot(50, [&fechado] {
        auto *janela = qobject_cast<frmImpTodos *>(QApplication::activeModalWidget());
        if (!janela) {
            FechaDesfechoComEnter(fechado);
            return;
        }
        QTest::keyClick(janela, Qt::Key_Return);
        fechado = true;
    });
}

} // namespace

class TstListasAposImportacao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { DescarregaJanelas(); }
    void listasMostramOsImportados();
};

void TstListasAposImportacao::initTestCase()
{
    InstalaCadastro();
    InstalaJanelasDeclaracao();
    InstalaTroca();
}

// Taxpayers exported, one of them gone from the data file since. With the taxpayer list, the
// picker and the first taxpayer's months open, the import brings the lost one back into the
// lists at once; the marks the import clears are out; the selections stay.
void TstListasAposImportacao::listasMostramOsImportados()
{
    PastaCadastro pasta;
    {
        EscopoBanco b;
        DadosTroca::Gera(b, 3, 1, 2);
    }
    QVERIFY(ExportaTodosDados().semFalhas());
    Executa(QStringLiteral("DELETE FROM Declar WHERE Co_Inscricao = ?"), {DadosTroca::Inscricao(2)});
    Executa(QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"), {Perdido});
    Executa(QStringLiteral("UPDATE CONTRIB SET Flg_valid = 'S', Flg_gera = 'S' WHERE Nu_cpf_cgc_contrib = ? "
                           "AND Nu_sequencial = '01'"),
            {Alfa});

    frmPrincipal principal;
    QVERIFY(MostraAtiva(principal));
    RoteiroMsgBox semCaixas;

    // "&Cadastro": the list of the one taxpayer, chosen with the arrow.
    Tecla(Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(RegistroJanelas::EstaCarregada<frmAbreContribuinte>());
    frmAbreContribuinte &lista = ListaAberta();
    auto *lstContrib = lista.findChild<CaixaLista *>(QStringLiteral("lstContrib"));
    auto *imgConsistido = lista.findChild<QLabel *>(QStringLiteral("imgConsistido"));
    lstContrib->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(lstContrib->hasFocus());
    Tecla(Qt::Key_Down);
    QCOMPARE(lstContrib->ListCount(), 2);
    QCOMPARE(lista.CpfCgcSelecionado(), Alfa);
    QCOMPARE(lista.SequencialSelecionado(), QStringLiteral("01"));
    QCOMPARE(imgConsistido->property("acesa").toBool(), true);

    // "&Declaração": the picker, Enter on the taxpayer, its months, the second chosen.
    Tecla(Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(RegistroJanelas::EstaCarregada<frmDecCont>());
    auto *escolha = RegistroJanelas::SeCarregada<frmDecCont>();
    auto *lstEscolha = escolha->findChild<CaixaLista *>(QStringLiteral("lstContrib"));
    lstEscolha->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(lstEscolha->hasFocus());
    Tecla(Qt::Key_Down);
    QCOMPARE(lstEscolha->ListCount(), 2);
    QCOMPARE(InscricaoDoItem(lstEscolha->List(lstEscolha->ListIndex())), InscAlfa);
    Tecla(Qt::Key_Return);
    QTRY_VERIFY(RegistroJanelas::EstaCarregada<frmEscDec>());
    auto *meses = RegistroJanelas::SeCarregada<frmEscDec>();
    QCOMPARE(meses->Inscricao(), InscAlfa);
    auto *lstDecl = meses->findChild<CaixaLista *>(QStringLiteral("lstDecl"));
    lstDecl->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(lstDecl->hasFocus());
    Tecla(Qt::Key_Down);
    Tecla(Qt::Key_Down);
    QCOMPARE(meses->MesSelecionado()->mesAno(), QStringLiteral("08/2002"));
    QVERIFY2(semCaixas.completo(), qPrintable(semCaixas.falhas()));

    // "&Ferramentas", "&Importar Dados de Arquivo Texto", from the Export folder.
    {
        RoteiroMsgBox caixas;
        caixas.espera(
            QStringLiteral("Será feita a importação das FAC's e das DECLARAÇÕES, para o Pelmora.!\n"
                           "Esta operação vai apagar todos os dados lançados no pelmora.\nDeseja continuar ?"),
            QStringLiteral("Fazer importação de Dados"), vbOK);
        caixas.espera(QStringLiteral("A pasta de origem dos arquivos é ") + pasta.pasta() +
                          QStringLiteral("/Export .\nDeseja fazer a importação apartir desta pasta ?"),
                      QStringLiteral("Pasta Origem"), vbYes);
        bool fechado = false;
        FechaDesfechoComEnter(fechado);
        Tecla(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        Tecla(Qt::Key_I);
        QTRY_VERIFY(fechado);
        QVERIFY2(caixas.completo(), qPrintable(caixas.falhas()));
    }
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 3);

    QCOMPARE(lstContrib->ListCount(), 3);
    QVERIFY(!lstContrib->findItems(NomePerdido, Qt::MatchContains).isEmpty());
    QCOMPARE(lista.findChild<QLabel *>(QStringLiteral("lbl_QtdCadastro"))->text(), QStringLiteral("3"));
    QCOMPARE(lista.CpfCgcSelecionado(), Alfa);
    QCOMPARE(lista.SequencialSelecionado(), QStringLiteral("01"));
    // The import leaves no FAC checked or written.
    QCOMPARE(imgConsistido->property("acesa").toBool(), false);

    QCOMPARE(lstEscolha->ListCount(), 3);
    QVERIFY(!lstEscolha->findItems(NomePerdido, Qt::MatchContains).isEmpty());
    QCOMPARE(InscricaoDoItem(lstEscolha->List(lstEscolha->ListIndex())), InscAlfa);
    QCOMPARE(meses->Inscricao(), InscAlfa);
    QCOMPARE(lstDecl->ListCount(), 2);
    QCOMPARE(meses->MesSelecionado()->mesAno(), QStringLiteral("08/2002"));
}

QTEST_MAIN(TstListasAposImportacao)
#include "tst_listasaposimportacao.moc"
