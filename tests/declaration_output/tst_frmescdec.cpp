// The declaration road's first windows: the taxpayer picker and the list of a taxpayer's
// declarations, driven as a user would.

#include "JanelasDeTeste.h"
#include "FixtureBanco.h"
#include "NovaDeclaracao.h"
#include "RegistroJanelas.h"
#include "RoteiroMsgBox.h"
#include "frmDecCont.h"
#include "frmEscDec.h"
#include "frmDeclaracao.h"
#include "frmNovaDecl.h"

#include <memory>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// Inserts one CONTRIB row. The four placeholders bind in order to cpfCnpj, inscricao, nome and
// regime. The address, CEP and activity are fixed values. With them the FAC checks pass, as
// abreMesComVerificacoes shows once it restores Co_cep after blanking it. pickerListaPorNome
// passes an empty QString() as inscrição to get a taxpayer the picker leaves out.
void InsereContribuinte(const QString &cpfCnpj, const QString &inscricao, const QString &nome,
                        const QString &regime = QStringLiteral("001"))
{
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                           "No_contribuinte, Co_regime_pagam, Sg_tipo_logradouro, No_logradouro, Co_cep, "
                           "No_municipio, sg_uf, Co_regime_enquadram, Co_ativ_economica) "
                           "VALUES (?, '01', ?, ?, ?, 'RU', 'Rua A', '70000000', 'Cidade', 'QX', '2', '4711301')"),
            {cpfCnpj, inscricao, nome, regime});
}

// Two distinct inscrições, so tests with two taxpayers can tell whose declarations a list shows.
const QString InscA = QStringLiteral("11111111111111");
const QString InscB = QStringLiteral("22222222222222");

// Reads the box through ListCount and List in index order, so a comparison checks the order the
// user sees. An empty box gives an empty list.
QStringList Itens(const CaixaLista &lista)
{
    QStringList itens;
    for (int i = 0; i < lista.ListCount(); ++i)
        itens << lista.List(i);
    return itens;
}

// Finds a child by object name and type. The callers dereference the result at once, so the name
// must match an existing child of that type.
template <class T> T *Filho(QWidget *janela, const char *nome)
{
    return janela->findChild<T *>(QString::fromLatin1(nome));
}

// Inside an MDI subwindow, both the frame and the window must report visible. Outside one, only
// the window's own flag counts.
bool Visivel(QWidget *janela)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    return sub ? sub->isVisible() && janela->isVisible() : janela->isVisible();
}

} // namespace

// Each private slot runs as one test. m_area is created once for the whole run and dropped in
// cleanupTestCase.
class TstFrmEscDec : public QObject {
    Q_OBJECT

    std::unique_ptr<AreaMdiDeTeste> m_area;

private slots:
    // Runs once before the first test: the MDI area is created, then the declaration windows are
    // installed.
    void initTestCase()
    {
        m_area = std::make_unique<AreaMdiDeTeste>();
        InstalaJanelasDeclaracao();
    }
    void cleanupTestCase() { m_area.reset(); }
    // Runs after every test. It unloads the windows and empties the static action set. Without the
    // reset, a lambda installed by a finished test, which captures that test's locals by reference
    // (chamadas, abertos), would stay installed for the next one.
    void cleanup()
    {
        DescarregaJanelas();
        frmEscDec::acoes() = {};
    }

    void pickerListaPorNome();
    void pickerAbreLista();
    void listaMesesBotoesELampada();
    void excluiComConfirmacao();
    void incluiMes();
    void abreMesComVerificacoes();
    void fecharMostraPicker();
    void abreJanelaDeclaracao();
};

// Expects names sorted alphabetically regardless of case and accents (Ângela, bruno, Zélia). The
// taxpayer without inscrição is left out, so the count label says 3. Items read "inscrição -
// nome", nothing starts selected, and InscricaoDoItem/NomeDoItem split an item back into its two
// parts.
void TstFrmEscDec::pickerListaPorNome()
{
    PastaComBanco pasta;
    InsereContribuinte(QStringLiteral("11111111111"), QStringLiteral("33333333333333"),
                       QStringLiteral("Zélia Comércio"));
    InsereContribuinte(QStringLiteral("22222222222"), QStringLiteral("44444444444444"),
                       QStringLiteral("Ângela Móveis"));
    InsereContribuinte(QStringLiteral("33333333333"), QStringLiteral("55555555555555"), QStringLiteral("bruno peças"));
    InsereContribuinte(QStringLiteral("44444444444"), QString(), QStringLiteral("Aaron sem inscrição"));
    // Fetched only after the four inserts, so its list is filled from them.
    auto &picker = RegistroJanelas::Janela<frmDecCont>();
    QCOMPARE(picker.windowTitle(), QStringLiteral("Contribuintes"));
    QCOMPARE(Itens(picker.lstContrib()), (QStringList{QStringLiteral("44444444444444 - Ângela Móveis"),
                                                      QStringLiteral("55555555555555 - bruno peças"),
                                                      QStringLiteral("33333333333333 - Zélia Comércio")}));
    QCOMPARE(Filho<QLabel>(&picker, "lbl_QtdCadastro")->text(), QStringLiteral("3"));
    QCOMPARE(picker.lstContrib().ListIndex(), -1);
    QCOMPARE(InscricaoDoItem(picker.lstContrib().List(0)), QStringLiteral("44444444444444"));
    QCOMPARE(NomeDoItem(picker.lstContrib().List(0)), QStringLiteral("Ângela Móveis"));
}

// Checks that a picker with no selection (ListIndex -1) opens nothing. Once the first item is
// selected, Enter hides the picker and shows the list for that taxpayer. Months appear as MM/YYYY,
// built from the stored YYYYMM reference: "200403" gives "03/2004".
void TstFrmEscDec::pickerAbreLista()
{
    PastaComBanco pasta;
    InsereContribuinte(QStringLiteral("11111111111"), InscA, QStringLiteral("Alfa"));
    CriaDeclaracao(InscA, QStringLiteral("200403"));
    auto &picker = RegistroJanelas::Janela<frmDecCont>();
    RegistroJanelas::MostraFilha(&picker);
    // Nothing selected: Enter, the button and a double click do nothing.
    int enter = 13;
    picker.lstContrib_KeyPress(enter);
    picker.cmdAlterar_Click();
    picker.lstContrib_DblClick();
    QVERIFY(!RegistroJanelas::EstaCarregada<frmEscDec>());

    // lstContrib() hands out a const reference, so the cast is needed to select the first item as
    // a click would.
    const_cast<CaixaLista &>(picker.lstContrib()).setListIndex(0);
    picker.lstContrib_KeyPress(enter);
    QVERIFY(RegistroJanelas::EstaCarregada<frmEscDec>());
    auto *lista = RegistroJanelas::SeCarregada<frmEscDec>();
    QVERIFY(!Visivel(&picker));
    QVERIFY(Visivel(lista));
    QCOMPARE(lista->windowTitle(), QStringLiteral("Escolha a Declaração"));
    QCOMPARE(lista->Inscricao(), InscA);
    QCOMPARE(lista->Nome(), QStringLiteral("Alfa"));
    QCOMPARE(Itens(lista->lstDecl()), QStringList{QStringLiteral("03/2004")});
}

// Months are inserted out of order (200412, 200401, 200311) and listed chronologically, with only
// InscA's months shown. strGerado holds one character per listed month, '1' where In_Gerado is 1.
// Only 200401 is marked, so 11/2003, 01/2004, 12/2004 give "010".
void TstFrmEscDec::listaMesesBotoesELampada()
{
    PastaComBanco pasta;
    InsereContribuinte(QStringLiteral("11111111111"), InscA, QStringLiteral("Alfa"));
    InsereContribuinte(QStringLiteral("22222222222"), InscB, QStringLiteral("Beta"));
    for (const char *ref : {"200412", "200401", "200311"})
        CriaDeclaracao(InscA, QString::fromLatin1(ref));
    CriaDeclaracao(InscB, QStringLiteral("200402"));
    Executa(QStringLiteral("UPDATE Declar SET In_Gerado = 1 WHERE Da_Declaracao = '200401'"));
    // The bulbs lie in the program folder, as the build lays them beside the executable.
    for (const char *bulbo : {"bulbon.bmp", "bulboff.bmp"})
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/") +
                                QString::fromLatin1(bulbo),
                            pasta.caminho(QString::fromLatin1(bulbo))));

    auto &picker = RegistroJanelas::Janela<frmDecCont>();
    const_cast<CaixaLista &>(picker.lstContrib()).setListIndex(0);
    // Loaded after the picker's index is set, the list takes the first taxpayer by name, "Alfa"
    // (InscA), ahead of "Beta".
    auto &lista = RegistroJanelas::Janela<frmEscDec>();
    QCOMPARE(Itens(lista.lstDecl()),
             (QStringList{QStringLiteral("11/2003"), QStringLiteral("01/2004"), QStringLiteral("12/2004")}));
    QCOMPARE(lista.strGerado(), QStringLiteral("010"));

    // The buttons that act on a selected month. cmdIncluir and cmdFechar stay enabled without a
    // selection, so they are checked apart.
    const char *doMes[] = {"cmdAlterar", "cmdExcluir", "cmdGerar", "cmdGIAM", "cmdDARE", "cmdExportar"};
    // Returns the enabled names in doMes order, so the expected lists below must keep that order.
    auto habilitados = [&] {
        QStringList h;
        for (const char *b : doMes)
            if (Filho<QPushButton>(&lista, b)->isEnabled())
                h << QString::fromLatin1(b);
        return h;
    };
    QCOMPARE(habilitados(), QStringList());
    QVERIFY(Filho<QPushButton>(&lista, "cmdIncluir")->isEnabled());
    QVERIFY(Filho<QPushButton>(&lista, "cmdFechar")->isEnabled());
    QCOMPARE(Filho<QPushButton>(&lista, "cmdGerar")->toolTip(),
             QStringLiteral("Gera os dados para serem entreges a DAVUR"));

    auto *lstDecl = const_cast<CaixaLista *>(&lista.lstDecl());
    // Index 1 is 01/2004, the only marked month. MesSelecionado gives it both as MM/YYYY and as
    // the YYYYMM reference.
    lstDecl->setListIndex(1);
    QCOMPARE(lista.MesSelecionado()->mesAno(), QStringLiteral("01/2004"));
    QCOMPARE(lista.MesSelecionado()->referencia(), QStringLiteral("200401"));
    // Buttons whose part of the program is not installed stay disabled.
    QCOMPARE(habilitados(), (QStringList{QStringLiteral("cmdAlterar"), QStringLiteral("cmdExcluir")}));
    // Taken with the marked month selected. Both images must be non-null, which needs the bulb
    // files copied above, and the two must differ.
    const QImage acesa = Filho<QLabel>(&lista, "imgGerado")->pixmap().toImage();
    QVERIFY(!acesa.isNull());
    lstDecl->setListIndex(0);
    const QImage apagada = Filho<QLabel>(&lista, "imgGerado")->pixmap().toImage();
    QVERIFY(!apagada.isNull());
    QVERIFY(acesa != apagada);

    // Installed actions enable their buttons and get the selection.
    QStringList chamadas;
    // The giam action gets the selected month and the taxpayer's name; exportar gets only the
    // month. The selection is now index 0, so the records read InscA|11|2003|Alfa and
    // InscA|200311.
    frmEscDec::acoes().giam = [&](const MesDeclaracao &m, const QString &n) {
        chamadas << m.inscricao + u'|' + m.textoMes() + u'|' + m.textoAno() + u'|' + n;
    };
    frmEscDec::acoes().exportar = [&](const MesDeclaracao &m) { chamadas << m.inscricao + u'|' + m.referencia(); };
    // The buttons are checked after a click on the list. Only the two installed actions join
    // Alterar and Excluir.
    lista.lstDecl_Click();
    QCOMPARE(habilitados(), (QStringList{QStringLiteral("cmdAlterar"), QStringLiteral("cmdExcluir"),
                                         QStringLiteral("cmdGIAM"), QStringLiteral("cmdExportar")}));
    Filho<QPushButton>(&lista, "cmdGIAM")->click();
    Filho<QPushButton>(&lista, "cmdExportar")->click();
    QCOMPARE(chamadas, (QStringList{InscA + QStringLiteral("|11|2003|Alfa"), InscA + QStringLiteral("|200311")}));

    // A refresh reloads from the data file and leaves nothing selected.
    Executa(QStringLiteral("UPDATE Declar SET In_Gerado = 1 WHERE Da_Declaracao = '200412'"));
    // 200412 is now marked as well, so after the reload strGerado reads "011" (11/2003, 01/2004,
    // 12/2004).
    lista.frmRefresh();
    QCOMPARE(lista.strGerado(), QStringLiteral("011"));
    QCOMPARE(lista.lstDecl().ListIndex(), -1);
    QCOMPARE(habilitados(), QStringList());

    // The bulb follows the data file's mark: a generated month deleted and stored again
    // unmarked (as its import does) no longer shows it lit.
    const auto lampada = [&] { return Filho<QLabel>(&lista, "imgGerado")->pixmap().toImage(); };
    lstDecl->setListIndex(1);
    QCOMPARE(lampada(), acesa);
    {
        // Scripted answer vbYes to the yes/no confirmation, so 01/2004 is deleted. The script
        // object lives only inside this block.
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Declaração: 01/2004"), QStringLiteral("Confirma exclusão de Declaração"), vbYes,
                      vbYesNo);
        lista.cmdExcluir_Click();
    }
    QCOMPARE(lampada(), apagada);
    // Stored again without the mark. After the refresh it is index 1 again, since the months are
    // still 11/2003, 01/2004 and 12/2004.
    CriaDeclaracao(InscA, QStringLiteral("200401"));
    lista.frmRefresh();
    QCOMPARE(lampada(), apagada);
    lstDecl->setListIndex(1);
    QCOMPARE(lista.MesSelecionado()->referencia(), QStringLiteral("200401"));
    QCOMPARE(lampada(), apagada);
}

// Answering No deletes nothing but still reloads the list, so the selection has to be set again.
// Answering Yes removes the month's Declar and DeclCamp rows and its Garantido row. January's
// DeclCamp rows stay as they were, the list keeps only 01/2004, and nothing is left selected.
void TstFrmEscDec::excluiComConfirmacao()
{
    PastaComBanco pasta;
    InsereContribuinte(QStringLiteral("11111111111"), InscA, QStringLiteral("Alfa"));
    CriaDeclaracao(InscA, QStringLiteral("200401"));
    CriaDeclaracao(InscA, QStringLiteral("200402"));
    // One Garantido row tied to 200402 only, so the deletion of that month must take it along and
    // the count drops from 1 to 0.
    Executa(QStringLiteral("INSERT INTO Garantido VALUES (?, '200402', '12345678901234', '01', '1658', 'N', 10)"),
            {InscA});
    auto &picker = RegistroJanelas::Janela<frmDecCont>();
    const_cast<CaixaLista &>(picker.lstContrib()).setListIndex(0);
    auto &lista = RegistroJanelas::Janela<frmEscDec>();
    auto *lstDecl = const_cast<CaixaLista *>(&lista.lstDecl());
    lstDecl->setListIndex(1);
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Declaração: 02/2004"), QStringLiteral("Confirma exclusão de Declaração"), vbNo,
                      vbYesNo);
        lista.cmdExcluir_Click();
    }
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Declar")), 2);
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Garantido")), 1);
    QCOMPARE(lista.lstDecl().ListCount(), 2);
    lstDecl->setListIndex(1); // the list was reloaded
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Declaração: 02/2004"), QStringLiteral("Confirma exclusão de Declaração"), vbYes,
                      vbYesNo);
        lista.cmdExcluir_Click();
    }
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Declar WHERE Da_Declaracao = '200402'")), 0);
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM DeclCamp WHERE Da_Declaracao = '200402'")), 0);
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Garantido")), 0);
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM DeclCamp WHERE Da_Declaracao = '200401'")), 41);
    QCOMPARE(Itens(lista.lstDecl()), QStringList{QStringLiteral("01/2004")});
    QCOMPARE(lista.lstDecl().ListIndex(), -1);
    QVERIFY(!Filho<QPushButton>(&lista, "cmdExcluir")->isEnabled());
}

// Incluir opens the new-month dialog as application-modal. The mask takes MMYYYY, so "032004" adds
// 03/2004. The new month is unmarked, so strGerado is "0". The message script holds no expected
// box.
void TstFrmEscDec::incluiMes()
{
    PastaComBanco pasta;
    InsereContribuinte(QStringLiteral("11111111111"), InscA, QStringLiteral("Alfa"));
    auto &picker = RegistroJanelas::Janela<frmDecCont>();
    const_cast<CaixaLista &>(picker.lstContrib()).setListIndex(0);
    auto &lista = RegistroJanelas::Janela<frmEscDec>();
    lista.cmdIncluir_Click();
    auto *dialogo = RegistroJanelas::SeCarregada<frmNovaDecl>();
    QVERIFY(dialogo);
    QVERIFY(dialogo->isVisible());
    QCOMPARE(dialogo->windowModality(), Qt::ApplicationModal);
    dialogo->findChild<MaskEdBox *>(QStringLiteral("txtReferencia"))->setText(QStringLiteral("032004"));
    RoteiroMsgBox caixas;
    dialogo->cmdConfirma_Click();
    QCOMPARE(Itens(lista.lstDecl()), QStringList{QStringLiteral("03/2004")});
    QCOMPARE(lista.strGerado(), QStringLiteral("0"));
}

// abreDeclaracao records each opened reference and returns true; after that the list is hidden.
// With nothing selected, none of the three ways open anything. With a month selected, the double
// click and Alterar run the FAC checks, while Enter skips them.
void TstFrmEscDec::abreMesComVerificacoes()
{
    PastaComBanco pasta;
    InsereContribuinte(QStringLiteral("11111111111"), InscA, QStringLiteral("Alfa"));
    CriaDeclaracao(InscA, QStringLiteral("200401"));
    auto &picker = RegistroJanelas::Janela<frmDecCont>();
    const_cast<CaixaLista &>(picker.lstContrib()).setListIndex(0);
    auto &lista = RegistroJanelas::Janela<frmEscDec>();
    RegistroJanelas::MostraFilha(&lista);
    QStringList abertos;
    frmEscDec::acoes().abreDeclaracao = [&](const MesDeclaracao &m, const QString &) {
        abertos << m.referencia();
        return true;
    };
    int enter = 13;
    lista.lstDecl_KeyPress(enter); // no month selected
    lista.lstDecl_DblClick();
    lista.cmdAlterar_Click();
    QVERIFY(abertos.isEmpty());

    auto *lstDecl = const_cast<CaixaLista *>(&lista.lstDecl());
    lstDecl->setListIndex(0);
    // An incomplete FAC keeps the double click and the button in the list ...
    Executa(QStringLiteral("UPDATE CONTRIB SET Co_cep = ''"));
    {
        RoteiroMsgBox caixas;
        const QString msg =
            QStringLiteral("Antes de continuar com esta operação,\nos seguintes campos precisam ser "
                           "fornecidos na FAC deste contribuinte:\n\nCep do endereço do Contribuinte\n");
        caixas.espera(msg, QStringLiteral("Atenção"));
        // Two expectations, one per attempt: the double click and Alterar each show the message
        // and each stay in the list.
        caixas.espera(msg, QStringLiteral("Atenção"));
        lista.lstDecl_DblClick();
        lista.cmdAlterar_Click();
    }
    QVERIFY(abertos.isEmpty());
    QVERIFY(Visivel(&lista));
    // ... while Enter opens without the checks.
    lista.lstDecl_KeyPress(enter);
    QCOMPARE(abertos, QStringList{QStringLiteral("200401")});
    QVERIFY(!Visivel(&lista));
    // Shown again so the next open, after the CEP is restored, can be checked from a visible list;
    // abertos then holds two references.
    RegistroJanelas::MostraFilha(&lista);

    Executa(QStringLiteral("UPDATE CONTRIB SET Co_cep = '70000000'"));
    lista.cmdAlterar_Click();
    QCOMPARE(abertos.size(), 2);
}

// Alterar on the picker opens the list just as Enter does. Fechar unloads the list, not just hides
// it, and shows the picker again with its first item still selected.
void TstFrmEscDec::fecharMostraPicker()
{
    PastaComBanco pasta;
    InsereContribuinte(QStringLiteral("11111111111"), InscA, QStringLiteral("Alfa"));
    auto &picker = RegistroJanelas::Janela<frmDecCont>();
    RegistroJanelas::MostraFilha(&picker);
    const_cast<CaixaLista &>(picker.lstContrib()).setListIndex(0);
    picker.cmdAlterar_Click();
    QVERIFY(!Visivel(&picker));
    auto *lista = RegistroJanelas::SeCarregada<frmEscDec>();
    QVERIFY(lista);
    lista->cmdFechar_Click();
    QVERIFY(!RegistroJanelas::EstaCarregada<frmEscDec>());
    QVERIFY(Visivel(&picker));
    QCOMPARE(picker.lstContrib().ListIndex(), 0); // the selection is kept
}

// QTEST_MAIN builds main and runs the private slots in declaration order. abreJanelaDeclaracao is
// defined below the moc include, yet it is still declared in the class and runs with the rest.
QTEST_MAIN(TstFrmEscDec)
#include "tst_frmescdec.moc"

void TstFrmEscDec::abreJanelaDeclaracao()
{
    // Both months are marked, so strGerado starts at "11". Enter on 02/2004 loads frmDeclaracao,
    // hides the list and fills the labels with inscrição, name, MM/YYYY month and reference.
    // Unloading it brings the list back on the same index, with that month's mark cleared: "10".
    PastaComBanco pasta;
    InsereContribuinte(QStringLiteral("11111111111"), InscA, QStringLiteral("Alfa"));
    CriaDeclaracao(InscA, QStringLiteral("200401"));
    CriaDeclaracao(InscA, QStringLiteral("200402"));
    Executa(QStringLiteral("UPDATE Declar SET In_Gerado = 1"));
    // Installed again here, since cleanup has emptied frmEscDec::acoes() after each earlier test.
    InstalaJanelasDeclaracao();
    auto &picker = RegistroJanelas::Janela<frmDecCont>();
    const_cast<CaixaLista &>(picker.lstContrib()).setListIndex(0);
    auto &lista = RegistroJanelas::Janela<frmEscDec>();
    RegistroJanelas::MostraFilha(&lista);
    auto *lstDecl = const_cast<CaixaLista *>(&lista.lstDecl());
    lstDecl->setListIndex(1);
    int enter = 13;
    lista.lstDecl_KeyPress(enter);
    auto *janela = RegistroJanelas::SeCarregada<frmDeclaracao>();
    QVERIFY(janela);
    QVERIFY(Visivel(janela));
    QVERIFY(!Visivel(&lista));
    QCOMPARE(Filho<QLabel>(janela, "lblInsc")->text(), InscA);
    QCOMPARE(Filho<QLabel>(janela, "lblNome")->text(), QStringLiteral("Alfa"));
    QCOMPARE(Filho<QLabel>(janela, "lblDecl")->text(), QStringLiteral("02/2004"));
    QCOMPARE(Filho<QLabel>(janela, "lblRef")->text(), QStringLiteral("200402"));
    RegistroJanelas::Descarrega(janela);
    // Back in the list on the same month, whose mark the opening cleared.
    QVERIFY(Visivel(&lista));
    QCOMPARE(lista.lstDecl().ListIndex(), 1);
    QCOMPARE(lista.strGerado(), QStringLiteral("10"));
    // The button and the double click open it too, after the checks.
    lista.cmdAlterar_Click();
    QVERIFY(RegistroJanelas::EstaCarregada<frmDeclaracao>());
    RegistroJanelas::Descarrega(RegistroJanelas::SeCarregada<frmDeclaracao>());
    lista.lstDecl_DblClick();
    QVERIFY(RegistroJanelas::EstaCarregada<frmDeclaracao>());
    RegistroJanelas::Descarrega(RegistroJanelas::SeCarregada<frmDeclaracao>());
}
