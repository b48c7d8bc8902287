// The keyboard through the taxpayer editor: the order of the Tab key on its tabs, and the access
// keys of the tab captions.

#include "FixtureAbas.h"
#include "JanelasDeTeste.h"
#include "PercursoTab.h"
#include "RoteiroMsgBox.h"

#include <QMdiArea>

#include <algorithm>
#include <memory>

namespace {

// Every test opens sequence "01" of one of these two identifications. Only the Produtor Rural rows
// (tab 6 and its access key) use Cpf; every other row uses Cnpj.
const QString Cnpj = QStringLiteral("11222333000181");
const QString Cpf = QStringLiteral("12345678909");

// Runs at the end of init, so each test slot finds these rows before it opens an editor. The
// sequence '01' written here is the one every test passes to AlteraFac.
void insereFacs()
{
    Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, Nu_inscricao_estadual, "
            "Co_natureza_juridica, Co_regime_pagam, Flg_valid, Flg_gera) "
            "VALUES (?, '01', 'Loja Teste', '', '01', '001', 'S', 'S')",
            {Cnpj});
    // The partner row shares the CNPJ and sequence '01' of the first FAC, so the sócios tab of
    // that FAC has one stored partner in lstSocio.
    Executa("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, No_socio, Co_cargo_socio, "
            "Pe_part_societaria, Da_inicio_part_societaria, Flg_natjur_cargo) "
            "VALUES (?, '01', '52998224725', 'Ana Lima', '01', '10000', '20200101', 1)",
            {Cnpj});
    // The CPF FAC fills fewer columns than the CNPJ one. The columns not named take whatever the
    // table gives them.
    Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, Flg_valid, Flg_gera) "
            "VALUES (?, '01', 'Fulano de Tal', 'S', 'S')",
            {Cpf});
}

}

// Each private slot runs between init and cleanup. Holding both fixtures in unique_ptr lets
// cleanup destroy them explicitly, in the reverse of the order init built them.
class TstOrdemTeclado : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The fixtures are built before any window is made active and before the rows are
        // inserted. Cleanup releases them in the reverse order.
        m_pasta = std::make_unique<PastaCadastro>();
        m_area = std::make_unique<AreaMdiDeTeste>();
        // The program's main window is the active one when the user opens a FAC.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMdiArea *>(w)) {
                // The window is made active and the test waits for it. If it never becomes active,
                // QVERIFY returns from init early, and insereFacs does not run for that slot.
                QApplication::setActiveWindow(w);
                QVERIFY(QTest::qWaitForWindowActive(w));
            }
        insereFacs();
    }
    void cleanup()
    {
        // The loaded windows are unloaded first, while the MDI area and the fixture folder still
        // exist. Then the area is released, and the folder last.
        DescarregaJanelas();
        m_area.reset();
        m_pasta.reset();
    }

    void abas_data();
    void abas();
    void teclasDeAcesso_data();
    void teclasDeAcesso();
    void escFecha_data();
    void escFecha();
    void trocaAba_data();
    void trocaAba();

private:
    std::unique_ptr<PastaCadastro> m_pasta;
    std::unique_ptr<AreaMdiDeTeste> m_area;
};

// Each row gives the FAC to open, the index of the tab to show, and the expected order of control
// names after the strip. The suffixes of the button names do not follow the tab index: tab 6 uses
// cmdSalvar_7 and tab 7 uses cmdSalvar_6.
void TstOrdemTeclado::abas_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<int>("aba");
    QTest::addColumn<QStringList>("ordem");

    QTest::newRow("identificação") << Cnpj << 0 << QStringList{"txtCpfCgc",        "txtInscricao",
                                                               "txtRazaoSocial",   "txtNomeFantasia",
                                                               "txtCapitalSocial", "txtJuntaComercial",
                                                               "txtDataInicioAtv", "cmdSalvar_0",
                                                               "cmdCancelar_0",    "cmdFecharIdentificacao"};
    QTest::newRow("endereço")
        << Cnpj << 1
        << QStringList{"cmbTpLogr",   "txtLogradouro", "txtNumero",     "txtComplemento",   "txtBairro",
                       "txtDistrito", "cmbUf",         "txtMunicipio",  "txtCep",           "txtDDD",
                       "txtFone",     "txtFax",        "txtEmail",      "txtAlvara",        "txtAreaUtilizada",
                       "optProprio",  "cmdSalvar_1",   "cmdCancelar_1", "cmdFecharEndereco"};
    QTest::newRow("correspondência") << Cnpj << 2 << QStringList{"txtEnderecoCorresp", "txtBairroCorresp",
                                                                 "txtDistritoCorresp", "txtMunicipioCorresp",
                                                                 "cmbUfCorresp",       "txtCepCorresp",
                                                                 "txtDDDCorresp",      "txtFoneCorresp",
                                                                 "txtFaxCorresp",      "txtEmailCorresp",
                                                                 "cmdCopiar",          "cmdSalvar_2",
                                                                 "cmdCancelar_2",      "cmdFecharCorrespondencia"};
    QTest::newRow("qualificação") << Cnpj << 3 << QStringList{"cmbNatJur",     "cmbRegFis",
                                                              "cmbTipEst",     "cmbRegPag",
                                                              "cmbRegEnq",     "txtAtvEco",
                                                              "cmdTabAtiv",    "cmdSalvar_3",
                                                              "cmdCancelar_3", "cmdFecharQualificacao"};
    QTest::newRow("contador") << Cnpj << 4
                              << QStringList{"txtCpfCgcCont",
                                             "cmbUfCRC",
                                             "txtNuCRC",
                                             "txtTpSitCRC",
                                             "txtDvCRC",
                                             "txtNomeCont",
                                             "txtEnderecoCont",
                                             "txtBairroCont",
                                             "txtDistritoCont",
                                             "txtMunicipioCont",
                                             "cmbUfCont",
                                             "txtCepCont",
                                             "txtDDDCont",
                                             "txtFoneCont",
                                             "txtFaxCont",
                                             "txtEmailCont",
                                             "txtDataInicioEscrituracao",
                                             "txtDataFimEscrituracao",
                                             "chkLivros",
                                             "chkContadorEmpregado",
                                             "cmdSalvar_4",
                                             "cmdCancelar_4",
                                             "cmdFecharContador"};
    // The cargo and the start date come after the buttons; Tab on the strip brings the key box,
    // so the partner list closes the round rather than being passed by before it.
    QTest::newRow("sócios")
        << Cnpj << 5
        << QStringList{"txtCpfCgcSocio", "txtNomeSocio",        "txtRGSocio",           "txtRGOrgao",
                       "cmbRGUf",        "txtDataFimPartSocio", "txtParticipacaoSocio", "txtEnderecoSocio",
                       "txtBairroSocio", "txtDistritoSocio",    "txtMunicipioSocio",    "cmbUfSocio",
                       "txtCepSocio",    "txtDDDSocio",         "txtFoneSocio",         "txtFaxSocio",
                       "txtEmailSocio",  "cmdNovoSocio",        "cmdExcluirSocio",      "cmdSalvar_5",
                       "cmdCancelar_5",  "cmdFecharSocio",      "cmbCargoSocio",        "txtDataInicioPartSocio",
                       "lstSocio"};
    // Only this row opens the CPF FAC; the other rows use the CNPJ one.
    QTest::newRow("produtor rural") << Cpf << 6
                                    << QStringList{
                                           "txtAreaTotal",         "txtAreaOutroEstado",    "txtAreaArrendada",
                                           "txtAreaCultivo",       "txtAreaPasto",          "cmbCondicaoContribuinte",
                                           "txtCpfProprietario",   "txtNomeProprietario",   "cmbTipDoc",
                                           "txtNumeroDocumento",   "txtTerminoContrato",    "lstAtvSecundariaProdutor",
                                           "cmdIncluiAtvProdutor", "cmdExcluiAtvProdutor",  "cmdSalvar_7",
                                           "cmdCancelar_7",        "cmdFecharProdutorRural"};
    QTest::newRow("responsável") << Cnpj << 7
                                 << QStringList{"txtCpfResponsavel", "txtLocalResponsavel", "cmdSalvar_6",
                                                "cmdCancelar_6", "cmdFecharResponsavel"};
}

// The whole round of Tab from the strip: into the tab shown, through its enabled controls and
// back to the strip; Shift+Tab the other way. Walking a stored FAC's fields without changing
// them asks nothing.
void TstOrdemTeclado::abas()
{
    QFETCH(QString, chave);
    QFETCH(int, aba);
    QFETCH(QStringList, ordem);

    // The script is created before AlteraFac, so any box shown while the editor opens or while
    // focus moves is checked against it.
    RoteiroMsgBox semCaixas;
    frmAtualizaContribuinte &editor = AlteraFac(chave, QStringLiteral("01"));
    MostraAba(editor, aba);
    // The expected forward round starts at the strip, then follows the row's list as
    // AlcancaveisPorTab returns it for this editor.
    const QStringList esperada = QStringList{"mpgAtualizaContrib"} + AlcancaveisPorTab(&editor, ordem);
    // The strip is dropped before reversing, because it must stay first in the backward round. For
    // example, {strip, a, b, c} gives paraTras {c, b, a}, and the backward round is expected to be
    // {strip, c, b, a}.
    QStringList paraTras = esperada.mid(1);
    std::reverse(paraTras.begin(), paraTras.end());
    // The two rounds differ only in the extra true argument, which the second comparison pairs
    // with the reversed list.
    QCOMPARE(CicloTab(&editor, QStringLiteral("mpgAtualizaContrib")), esperada);
    QCOMPARE(CicloTab(&editor, QStringLiteral("mpgAtualizaContrib"), true),
             QStringList{"mpgAtualizaContrib"} + paraTras);
}

// Each row gives the tab shown, the control that takes focus, whether Shift is held, and the tab
// expected afterwards. For example, Ctrl+Shift+Tab from cmbUfCRC on tab 4 expects tab 3.
void TstOrdemTeclado::trocaAba_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<bool>("paraTras");
    QTest::addColumn<int>("nova");

    QTest::newRow("Ctrl+Tab from a box") << 0 << "txtRazaoSocial" << false << 1;
    QTest::newRow("Ctrl+Tab from a combo") << 3 << "cmbNatJur" << false << 4;
    QTest::newRow("Ctrl+Shift+Tab from a combo") << 4 << "cmbUfCRC" << true << 3;
    QTest::newRow("Ctrl+Tab from the strip") << 1 << "mpgAtualizaContrib" << false << 2;
}

// Ctrl+Tab and Ctrl+Shift+Tab bring the next and the previous tab from anywhere in the editor.
void TstOrdemTeclado::trocaAba()
{
    QFETCH(int, aba);
    QFETCH(QString, controle);
    QFETCH(bool, paraTras);
    QFETCH(int, nova);

    RoteiroMsgBox semCaixas;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, QStringLiteral("01"));
    MostraAba(editor, aba);
    // A single step that lands on controle itself proves focus is there. The key is then sent to
    // QApplication::focusWidget(), so it reaches that control.
    QCOMPARE(PercorreTab(&editor, controle, 1), QStringList{controle});
    // Backward is Key_Backtab with Ctrl and Shift held; forward is Key_Tab with Ctrl alone.
    QTest::keyClick(QApplication::focusWidget(), paraTras ? Qt::Key_Backtab : Qt::Key_Tab,
                    paraTras ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    // QTRY_COMPARE keeps processing events and retrying until the index matches or it times out,
    // so a tab change made through queued events still passes.
    QTRY_COMPARE(Controle<QTabWidget>(editor, QStringLiteral("mpgAtualizaContrib"))->currentIndex(), nova);
}

// The row name is the tab caption with & before its access letter, and letra is that letter in
// upper case. Qt::Key codes for A to Z equal their ASCII values, which is why Qt::Key(letra) below
// gives the matching key.
void TstOrdemTeclado::teclasDeAcesso_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<char>("letra");
    QTest::addColumn<int>("aba");

    QTest::newRow("&Identificação") << Cnpj << 'I' << 0;
    QTest::newRow("En&dereço") << Cnpj << 'D' << 1;
    QTest::newRow("Corres&pondência") << Cnpj << 'P' << 2;
    QTest::newRow("&Qualificação") << Cnpj << 'Q' << 3;
    QTest::newRow("Con&tador") << Cnpj << 'T' << 4;
    QTest::newRow("Sóci&os") << Cnpj << 'O' << 5;
    QTest::newRow("Prod&utor Rural") << Cpf << 'U' << 6;
    QTest::newRow("&Responsável") << Cnpj << 'R' << 7;
}

// Alt and the underlined letter of a tab's caption, from the first field, bring that tab.
void TstOrdemTeclado::teclasDeAcesso()
{
    QFETCH(QString, chave);
    QFETCH(char, letra);
    QFETCH(int, aba);

    RoteiroMsgBox semCaixas;
    frmAtualizaContribuinte &editor = AlteraFac(chave, QStringLiteral("01"));
    // The walk starts from txtCpfCgc on the tab the editor opens with, so each access key is
    // pressed from a field and not from the strip.
    const QStringList primeiro = PercorreTab(&editor, QStringLiteral("txtCpfCgc"), 1);
    QCOMPARE(primeiro, QStringList{"txtCpfCgc"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(letra), Qt::AltModifier);
    QTRY_COMPARE(Controle<QTabWidget>(editor, QStringLiteral("mpgAtualizaContrib"))->currentIndex(), aba);
}

// altera says whether an e-mail is typed before Esc, and resposta is the scripted answer to the
// question. fica says whether the editor should still be loaded, and gravado is the
// Co_email_corresp expected in the file afterwards. In the first row resposta is unused, because
// no box is scripted.
void TstOrdemTeclado::escFecha_data()
{
    QTest::addColumn<bool>("altera");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("fica");
    QTest::addColumn<QString>("gravado");

    // This must equal the text typed into txtEmailCorresp in escFecha. Only the Yes row expects it
    // to be stored.
    const QString novo = QStringLiteral("fac@exemplo.com");
    QTest::newRow("nada não salvo") << false << 0 << false << QString();
    QTest::newRow("Cancelar fica") << true << int(vbCancel) << true << QString();
    QTest::newRow("Não fecha sem salvar") << true << int(vbNo) << false << QString();
    QTest::newRow("Sim salva e fecha") << true << int(vbYes) << false << novo;
}

// Esc anywhere in the editor does what its close button does: with nothing unsaved it closes,
// otherwise the unsaved-data question decides, and Cancel keeps the window and what was typed.
void TstOrdemTeclado::escFecha()
{
    QFETCH(bool, altera);
    QFETCH(int, resposta);
    QFETCH(bool, fica);
    QFETCH(QString, gravado);

    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, QStringLiteral("01"));
    // Tab 2 holds both txtEmailCorresp and txtBairroCorresp.
    MostraAba(editor, 2);
    if (altera) {
        Digita(editor, QStringLiteral("txtEmailCorresp"), QStringLiteral("fac@exemplo.com"));
        // The question is scripted only when something was typed. Its text, its title, the answer
        // to give and the button set vbYesNoCancel are all expected as given.
        roteiro.espera(QStringLiteral("Dados do endereço de correspondência não salvos.\nDeseja salvar ?"),
                       QStringLiteral("Aviso"), resposta, vbYesNoCancel);
    }
    // Focus is moved to a field other than the edited one, so Esc is tested away from the changed
    // control.
    QCOMPARE(PercorreTab(&editor, QStringLiteral("txtBairroCorresp"), 1), QStringList{"txtBairroCorresp"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Events posted while Esc is handled get a chance to run before the window registry and the
    // file are checked.
    QCoreApplication::processEvents();
    // Fails with the script's own report if a scripted box was not shown as expected.
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QCOMPARE(RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>(), fica);
    if (fica) {
        QCOMPARE(Controle<QLineEdit>(editor, QStringLiteral("txtEmailCorresp"))->text(),
                 QStringLiteral("fac@exemplo.com"));
        // After Cancel the tab must still count as unsaved, so a later close asks again.
        QVERIFY(!editor.booAbaSalva(2));
    }
    // The rows other than Yes expect nothing stored, whether the window stays or is discarded with
    // No.
    QCOMPARE(LinhaFac(Cnpj, QStringLiteral("01")).value(QStringLiteral("Co_email_corresp")).toString(), gravado);
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstOrdemTeclado)
#include "tst_ordemteclado.moc"
