#include "AjudantesEditor.h"
#include "FixtureCadastro.h"
#include "MaskEdBox.h"
#include "RegistroJanelas.h"
#include "RoteiroMsgBox.h"
#include "frmAbreContribuinte.h"
#include "frmAtualizaContribuinte.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

const QString Cnpj = QStringLiteral("11222333000181");
const QString Cpf = QStringLiteral("12345678909");

void insereCompletos()
{
    Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, No_contribuinte, "
            "No_fantasia, Nu_junta_comercial, Va_capital_social, da_inicio_ativ, Sg_tipo_logradouro, No_logradouro, "
            "Ed_numero, No_bairro, sg_uf, Co_cep, Nu_ddd, Nu_tel, Nu_alvara, Nu_area_utilizada, Co_qualificacao_predio, "
            "Co_natureza_juridica, Co_ativ_economica, Nu_cpf_cgc_contador, Nu_crc_contador, In_livro_contador, "
            "da_inicio_escrituracao, nu_cpf_responsavel) VALUES "
            "(?, '01', '00000000000191', 'Álvaro \"Ferragens\" D''Ávila', 'Ferragens', '000000000000000123', '123456', "
            "'20180315', 'RU', 'Das Flores', '12', 'Centro', 'SP', '01310100', '11', '32345678', '123', '5', '2', "
            "'01', '0111301', '11144477735', 'QX001234C5', 'S', '20180105', '52998224725')",
            {Cnpj});
    Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, Nu_junta_comercial, "
            "Va_capital_social, co_condicao_contribuinte, co_atv_secundaria, nu_area_total, In_livro_contador) VALUES "
            "(?, '02', 'Fulano de Tal', '999', '100', '03', '01113010111302', '7', 's')",
            {Cpf});
}

}

class TstAtualizaContribuinte : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ajudantes_data();
    void ajudantes();
    void alterarMostraCampos_data();
    void alterarMostraCampos();
    void alterarAbas();
    void novoAbas();
    void fecharLiberaLista();
    void excluirRecusaFacDoEditor();
    void relogioMeiaNoite();

private:
    frmAbreContribuinte &lista();
    frmAtualizaContribuinte &abre(const QString &chave);
    std::unique_ptr<PastaCadastro> m_pasta;
};

void TstAtualizaContribuinte::init()
{
    m_pasta = std::make_unique<PastaCadastro>();
    insereCompletos();
}

void TstAtualizaContribuinte::cleanup()
{
    for (QWidget *j : RegistroJanelas::Todas())
        delete j;
    frmAtualizaContribuinte::DefineRelogio(nullptr);
    m_pasta.reset();
}

frmAbreContribuinte &TstAtualizaContribuinte::lista() { return RegistroJanelas::Janela<frmAbreContribuinte>(); }

frmAtualizaContribuinte &TstAtualizaContribuinte::abre(const QString &chave)
{
    frmAbreContribuinte &l = lista();
    l.lstContribRefresh(chave, chave == Cpf ? "02" : "01");
    l.findChild<QPushButton *>("cmdAlterar")->click();
    return RegistroJanelas::Janela<frmAtualizaContribuinte>();
}

void TstAtualizaContribuinte::ajudantes_data()
{
    QTest::addColumn<QString>("rotina");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");

    QTest::newRow("amount 000") << "valor" << "000" << "0,00";
    QTest::newRow("amount 100") << "valor" << "100" << "1,00";
    QTest::newRow("amount 123456789") << "valor" << "123456789" << "1.234.567,89";
    QTest::newRow("amount of one digit") << "valor" << "5" << "0,05";
    QTest::newRow("amount empty") << "valor" << "" << "";
    QTest::newRow("date 20181231") << "data" << "20181231" << "31/12/2018";
    QTest::newRow("date 20180105") << "data" << "20180105" << "05/01/2018";
    QTest::newRow("key CPF") << "chave" << "12345678909" << "123.456.789-09";
    QTest::newRow("key CNPJ") << "chave" << "11222333000181" << "11.222.333/0001-81";
    QTest::newRow("key with trailing blanks") << "chave" << "12345678909  " << "345.678.909-  ";
    QTest::newRow("key empty") << "chave" << "" << "";
    QTest::newRow("key short") << "chave" << "12345" << "../123-45";
}

void TstAtualizaContribuinte::ajudantes()
{
    QFETCH(QString, rotina);
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    if (rotina == "valor")
        QCOMPARE(TextoValorArmazenado(entrada), saida);
    else if (rotina == "data")
        QCOMPARE(TextoDataArmazenada(entrada), saida);
    else
        QCOMPARE(PadraoChave(entrada), saida);
}

void TstAtualizaContribuinte::alterarMostraCampos_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("habilitado");

    QTest::newRow("CNPJ key") << Cnpj << "txtCpfCgc" << "11.222.333/0001-81" << true;
    QTest::newRow("CNPJ name with quotes") << Cnpj << "txtRazaoSocial" << "Álvaro \"Ferragens\" D'Ávila" << true;
    QTest::newRow("CNPJ registration") << Cnpj << "txtInscricao" << "00000000000191" << true;
    QTest::newRow("CNPJ junta") << Cnpj << "txtJuntaComercial" << "000000000000000123" << true;
    QTest::newRow("CNPJ capital") << Cnpj << "txtCapitalSocial" << "1.234,56" << true;
    QTest::newRow("CNPJ start date") << Cnpj << "txtDataInicioAtv" << "15/03/2018" << true;
    QTest::newRow("CNPJ number") << Cnpj << "txtNumero" << "12" << true;
    QTest::newRow("CNPJ CEP") << Cnpj << "txtCep" << "01310100" << true;
    QTest::newRow("CNPJ area in use") << Cnpj << "txtAreaUtilizada" << "0,05" << true;
    QTest::newRow("CNPJ activity") << Cnpj << "txtAtvEco" << "0111301" << true;
    QTest::newRow("CNPJ activity name") << Cnpj << "txtNoAtividade" << "Cultivo de arroz" << true;
    QTest::newRow("CNPJ accountant") << Cnpj << "txtCpfCgcCont" << "111.444.777-35" << true;
    QTest::newRow("CNPJ CRC number") << Cnpj << "txtNuCRC" << "001234" << true;
    QTest::newRow("CNPJ CRC type") << Cnpj << "txtTpSitCRC" << "C" << true;
    QTest::newRow("CNPJ CRC digit") << Cnpj << "txtDvCRC" << "5" << true;
    QTest::newRow("CNPJ bookkeeping start") << Cnpj << "txtDataInicioEscrituracao" << "05/01/2018" << true;
    QTest::newRow("CNPJ bookkeeping end") << Cnpj << "txtDataFimEscrituracao" << "__/__/____" << true;
    QTest::newRow("CNPJ responsible") << Cnpj << "txtCpfResponsavel" << "529.982.247-25" << true;
    QTest::newRow("CPF key") << Cpf << "txtCpfCgc" << "123.456.789-09" << true;
    QTest::newRow("CPF junta closed") << Cpf << "txtJuntaComercial" << "" << false;
    QTest::newRow("CPF capital closed") << Cpf << "txtCapitalSocial" << "" << false;
    QTest::newRow("CPF alvara closed") << Cpf << "txtAlvara" << "" << false;
    QTest::newRow("CPF empty accountant") << Cpf << "txtCpfCgcCont" << "" << true;
    QTest::newRow("CPF empty CEP") << Cpf << "txtCep" << "" << true;
    QTest::newRow("CPF empty date") << Cpf << "txtDataInicioAtv" << "__/__/____" << true;
    QTest::newRow("CPF rural area") << Cpf << "txtAreaTotal" << "0,07" << true;
    QTest::newRow("CPF no activity name") << Cpf << "txtNoAtividade" << "" << true;
}

// What each field shows, and its stored copy the same, after "Alterar".
void TstAtualizaContribuinte::alterarMostraCampos()
{
    QFETCH(QString, chave);
    QFETCH(QString, controle);
    QFETCH(QString, texto);
    QFETCH(bool, habilitado);
    CaixasVistas vistas;
    frmAtualizaContribuinte &editor = abre(chave);
    auto *caixa = editor.findChild<QLineEdit *>(controle);
    QVERIFY(caixa);
    // A masked box reads as its kind says (the typed digits for CEP and number boxes).
    const QString lido = qobject_cast<MaskEdBox *>(caixa) ? static_cast<MaskEdBox *>(caixa)->text() : caixa->text();
    QCOMPARE(lido, texto);
    QCOMPARE(caixa->isEnabled(), habilitado);
    if (controle == "txtAtvEco")
        QCOMPARE(editor.CodigoArmazenado(controle), texto);
    else if (controle != "txtNoAtividade")
        QCOMPARE(editor.CopiaArmazenada(controle).toString(), texto);
    QCOMPARE(vistas.caixas().size(), 0);
}

void TstAtualizaContribuinte::alterarAbas()
{
    RoteiroMsgBox roteiro;
    Executa("INSERT INTO NATJUR (Co_natureza_juridica, No_natureza_juridica) VALUES ('Q1', 'Teste')");
    frmAtualizaContribuinte &editor = abre(Cnpj);
    auto *abas = editor.findChild<QTabWidget *>("mpgAtualizaContrib");
    QStringList habilitadas;
    for (int i = 0; i < abas->count(); ++i)
        habilitadas << (abas->isTabEnabled(i) ? "1" : "0");
    // A natureza is stored and the key is a CNPJ: partners yes, rural producer no.
    QCOMPARE(habilitadas.join(""), QStringLiteral("11111101"));
    QCOMPARE(editor.CodigoNaturezaJuridica(), QStringLiteral("01"));
    QCOMPARE(editor.SiglaTipoLogradouro(), QStringLiteral("RU"));
    QCOMPARE(editor.findChild<CaixaCombinacao *>("cmbUf")->Text(), QStringLiteral("SP"));
    QVERIFY(editor.findChild<QRadioButton *>("optAlugado")->isChecked());
    QCOMPARE(editor.FacEmEdicao(), (std::optional<ChaveFac>{ChaveFac{Cnpj, "01"}}));
    QCOMPARE(lista().intIndLstContrib, lista().IndiceSelecionado());

    // The same editor reused for the CPF: its own fields, and nothing of the company's.
    frmAtualizaContribuinte &outro = abre(Cpf);
    QCOMPARE(&outro, &editor);
    habilitadas.clear();
    for (int i = 0; i < abas->count(); ++i)
        habilitadas << (abas->isTabEnabled(i) ? "1" : "0");
    QCOMPARE(habilitadas.join(""), QStringLiteral("11111011"));
    QCOMPARE(editor.CodigoNaturezaJuridica(), QString());
    QCOMPARE(editor.findChild<CaixaCombinacao *>("cmbCondicaoContribuinte")->Text(), QStringLiteral("03 CONDÔMINO"));
    auto *atividades = editor.findChild<CaixaLista *>("lstAtvSecundariaProdutor");
    QCOMPARE(atividades->ListCount(), 2);
    QCOMPARE(atividades->List(0), QStringLiteral("0111301  Cultivo de arroz"));
    QCOMPARE(atividades->List(1), QStringLiteral("0111302  Cultivo de milho"));
    QVERIFY(!editor.findChild<QRadioButton *>("optAlugado")->isEnabled());
    QVERIFY(!editor.findChild<QCheckBox *>("chkLivros")->isChecked());
}

void TstAtualizaContribuinte::novoAbas()
{
    RoteiroMsgBox roteiro;
    frmAbreContribuinte &l = lista();
    l.intIndLstContrib = 1;
    l.findChild<QPushButton *>("cmdNovo")->click();
    auto &editor = RegistroJanelas::Janela<frmAtualizaContribuinte>();
    auto *abas = editor.findChild<QTabWidget *>("mpgAtualizaContrib");
    QCOMPARE(abas->currentIndex(), 0);
    for (int i = 1; i < abas->count(); ++i)
        QVERIFY(!abas->isTabEnabled(i));
    QCOMPARE(editor.intAcao(), 1);
    QCOMPARE(l.intIndLstContrib, -1);
    QCOMPARE(editor.FacEmEdicao(), std::nullopt);
}

void TstAtualizaContribuinte::fecharLiberaLista()
{
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = abre(Cpf);
    QVERIFY(lista().intIndLstContrib >= 0);
    editor.findChild<QPushButton *>("cmdFecharIdentificacao")->click();
    QCoreApplication::processEvents();
    QVERIFY(!RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());
    QCOMPARE(lista().intIndLstContrib, -1);
}

// After a reload of the list the editor's row is unknown; its key still keeps the FAC.
void TstAtualizaContribuinte::excluirRecusaFacDoEditor()
{
    RoteiroMsgBox roteiro;
    abre(Cpf);
    lista().lstContribRefresh("", "");
    QCOMPARE(lista().intIndLstContrib, -1);
    lista().findChild<CaixaLista *>("lstContrib")->setListIndex(1);
    QCOMPARE(lista().CpfCgcSelecionado(), Cpf);
    roteiro.espera("Confirma Exclusão ?", "Aviso", vbYes)
        .espera("Este Contribuinte está sendo editado.\nNão pode ser excluido enquanto estiver sendo editado.",
                "Pelmora");
    lista().findChild<QPushButton *>("cmdExcluir")->click();
    QCOMPARE(Conta("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?", {Cpf}), 1);
}

void TstAtualizaContribuinte::relogioMeiaNoite()
{
    QDateTime momento(QDate(2024, 12, 31), QTime(23, 59, 30));
    frmAtualizaContribuinte::DefineRelogio([&] { return momento; });
    auto &editor = RegistroJanelas::Janela<frmAtualizaContribuinte>();
    auto *hora = editor.findChild<QLabel *>("lblHora");
    auto *dia = editor.findChild<QLabel *>("lblDia");
    QCOMPARE(hora->text(), QStringLiteral("23:59"));
    QCOMPARE(dia->text(), QStringLiteral("31/12/2024"));
    momento = QDateTime(QDate(2025, 1, 1), QTime(0, 0, 10));
    editor.Timer1_Timer();
    QCOMPARE(hora->text(), QStringLiteral("00:00"));
    QCOMPARE(dia->text(), QStringLiteral("01/01/2025"));
    momento = QDateTime(QDate(2025, 1, 1), QTime(9, 5, 0));
    editor.Timer1_Timer();
    QCOMPARE(hora->text(), QStringLiteral("09:05"));
}

QTEST_MAIN(TstAtualizaContribuinte)
#include "tst_atualizacontribuinte.moc"
