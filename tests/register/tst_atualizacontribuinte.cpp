/*
 * Exercises the FAC editor as reached from the list window. abre reloads the list selecting a key,
 * clicks Alterar, and takes the editor from RegistroJanelas, so a second abre reuses the same
 * editor instance. init stores two FACs: a CNPJ under sequence 01 with every field of its tabs,
 * and a CPF under sequence 02 with a few. The tests check the formatting helpers, what each field
 * shows after a load, which tabs are enabled, the per-tab unsaved state read through booAbaSalva,
 * saving and cancelling, the questions asked on close or reuse, and that saving unchanged tabs
 * rewrites the same row. cleanup deletes every registered window and restores the default clock.
 */
#include "AjudantesEditor.h"
#include "Datas.h"
#include "FixtureEditor.h"
#include "MaskEdBox.h"
#include "RegistroJanelas.h"
#include "RoteiroMsgBox.h"
#include "frmAbreContribuinte.h"
#include "frmAtualizaContribuinte.h"

#include "BotaoOpcao.h"
#include "CaixaLista.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

#include <memory>

namespace {

const QString Cnpj = QStringLiteral("11222333000181");
// abre pairs this key with sequence 02 and any other key with 01.
const QString Cpf = QStringLiteral("12345678909");

// The first row mixes an embedded double quote and a doubled apostrophe, to check that quoting
// survives the load. Amounts are stored as bare digits: '123456' shows as "1.234,56" and area '5'
// as "0,05". The second row's secondary activity holds two seven-digit codes back to back,
// '0111301' and '0111302', which the editor splits into two list entries.
void insereCompletos()
{
    Executa(
        "INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, No_contribuinte, "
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

// A CNPJ of the home state with every field of the first tabs, and a CPF of another state.
void insereIdaEVolta()
{
    // Values carry separators, accents and quotes, so the round trip in idaEVolta must write each
    // one back exactly as read.
    Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, No_contribuinte, "
            "No_fantasia, Nu_junta_comercial, Va_capital_social, da_inicio_ativ, Sg_tipo_logradouro, No_logradouro, "
            "Ed_numero, Ed_complemento, No_bairro, No_distrito, No_municipio, Co_municipio, sg_uf, Co_cep, Co_email, "
            "Nu_ddd, Nu_tel, Nu_fax, Nu_alvara, Nu_area_utilizada, Co_qualificacao_predio, No_endereco_corresp, "
            "No_bairro_corresp, No_distrito_corresp, No_municipio_corresp, Sg_uf_corresp, Co_cep_corresp, "
            "Co_email_corresp, Nu_ddd_corresp, Nu_tel_corresp, Nu_fax_corresp, Co_natureza_juridica, "
            "Co_ativ_economica, Flg_natjur_tippes, Nu_cpf_cgc_contador, Nu_crc_contador, No_contador, "
            "In_livro_contador, In_contador_empregado, nu_cpf_responsavel, no_local_responsavel, Flg_valid, Flg_gera) "
            "VALUES ('33444555000181', '01', '00000000000191', 'Cia. \"Ômega\" D''Água & Filhos', 'Ômega', "
            "'000000000000004567', '1234567890123', '20011231', 'AV', 'Das Palmeiras', '1200', 'Bloco B / sala 4', "
            "'CENTRO', 'SEDE', 'PORTO ALVORADA', '9900108', 'QX', '99010000', 'omega@exemplo.com', '0099', "
            "'33221100', '33221101', '12345678901', '123456', '1', 'Caixa Postal 7', 'Centro', 'Sede', "
            "'Porto Alvorada', 'QX', '99010001', 'cp@exemplo.com', '99', '3322', '', '01', '0111301', 1, "
            "'11144477735', 'QX001234C5', 'Contador', 'S', 'N', '52998224725', 'PORTO ALVORADA', 'S', 'S')");
    Executa(
        "INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, No_contribuinte, "
        "da_inicio_ativ, Sg_tipo_logradouro, No_logradouro, Ed_numero, No_bairro, No_municipio, sg_uf, Co_cep, "
        "Nu_tel, No_endereco_corresp, Sg_uf_corresp, co_condicao_contribuinte, nu_area_total, co_atv_secundaria, "
        "Co_qualificacao_predio, In_livro_contador, In_contador_empregado) "
        "VALUES ('52998224725', '03', '', 'José da Silva', '19991001', 'RU', 'São João', '7', 'Vila Rica', "
        "'Campinas', 'SP', '13010000', '99887766', 'RU. São João, 7', 'SP', '01', '1000', '0111301', '1', 'N', 'N')");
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
    void handlersGenericos_data();
    void handlersGenericos();
    void mensagemSegueAba();
    void salvarECancelarPelaAbaAtual();
    void fecharPerguntaPorAba();
    void fecharComSalvarRecusado();
    void crcObrigatorio_data();
    void crcObrigatorio();
    void reusoPerguntaAntes();
    void novoComecaVazio();
    void janelaDoTamanhoDasAbas();
    void cancelarEnderecoAposCarga();
    void abasLegiveis();
    void idaEVolta_data();
    void idaEVolta();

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
    // Every window the registry holds is deleted, editor and list alike, so each test starts with
    // none loaded.
    for (QWidget *j : RegistroJanelas::Todas())
        delete j;
    // Restores the default clock after relogioMeiaNoite injected its own.
    frmAtualizaContribuinte::DefineRelogio(nullptr);
    m_pasta.reset();
}

frmAbreContribuinte &TstAtualizaContribuinte::lista() { return RegistroJanelas::Janela<frmAbreContribuinte>(); }

// Selects the row through the list's refresh, then clicks Alterar. The editor is taken from the
// registry, which lets tests compare addresses to check reuse.
frmAtualizaContribuinte &TstAtualizaContribuinte::abre(const QString &chave)
{
    frmAbreContribuinte &l = lista();
    l.lstContribRefresh(chave, chave == Cpf ? "02" : "01");
    l.findChild<QPushButton *>("cmdAlterar")->click();
    return RegistroJanelas::Janela<frmAtualizaContribuinte>();
}

// clang-format off
void TstAtualizaContribuinte::ajudantes_data()
{
    QTest::addColumn<QString>("rotina");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");

    // Amounts keep their last two digits as cents and dot the thousands, so "123456789" becomes
    // "1.234.567,89" and "5" becomes "0,05". Empty input stays empty.
    QTest::newRow("amount 000") << "valor" << "000" << "0,00";
    QTest::newRow("amount 100") << "valor" << "100" << "1,00";
    QTest::newRow("amount 123456789") << "valor" << "123456789" << "1.234.567,89";
    QTest::newRow("amount of one digit") << "valor" << "5" << "0,05";
    QTest::newRow("amount empty") << "valor" << "" << "";
    // Stored year-month-day digits come out as day/month/year.
    QTest::newRow("date 20181231") << "data" << "20181231" << "31/12/2018";
    QTest::newRow("date 20180105") << "data" << "20180105" << "05/01/2018";
    // Eleven digits take the CPF pattern and fourteen the CNPJ pattern. The remaining rows pin the
    // exact output for other inputs, blanks included.
    QTest::newRow("key CPF") << "chave" << "12345678909" << "123.456.789-09";
    QTest::newRow("key CNPJ") << "chave" << "11222333000181" << "11.222.333/0001-81";
    QTest::newRow("key with trailing blanks") << "chave" << "12345678909  " << "345.678.909-  ";
    QTest::newRow("key empty") << "chave" << "" << "";
    QTest::newRow("key short") << "chave" << "12345" << "../123-45";
}
// clang-format on

void TstAtualizaContribuinte::ajudantes()
{
    QFETCH(QString, rotina);
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    if (rotina == "valor")
        QCOMPARE(TextoValorArmazenado(entrada), saida);
    else if (rotina == "data")
        QCOMPARE(DataArmazenadaParaTexto(entrada), saida);
    else
        QCOMPARE(PadraoChave(entrada), saida);
}

// clang-format off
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
    // Stored '123456' is shown with its last two digits as cents.
    QTest::newRow("CNPJ capital") << Cnpj << "txtCapitalSocial" << "1.234,56" << true;
    QTest::newRow("CNPJ start date") << Cnpj << "txtDataInicioAtv" << "15/03/2018" << true;
    QTest::newRow("CNPJ number") << Cnpj << "txtNumero" << "12" << true;
    QTest::newRow("CNPJ CEP") << Cnpj << "txtCep" << "01310100" << true;
    QTest::newRow("CNPJ area in use") << Cnpj << "txtAreaUtilizada" << "0,05" << true;
    QTest::newRow("CNPJ activity") << Cnpj << "txtAtvEco" << "0111301" << true;
    QTest::newRow("CNPJ activity name") << Cnpj << "txtNoAtividade" << "Cultivo de arroz" << true;
    QTest::newRow("CNPJ accountant") << Cnpj << "txtCpfCgcCont" << "111.444.777-35" << true;
    // The stored CRC is split over three boxes: number "001234", type "C" and check digit "5".
    QTest::newRow("CNPJ CRC number") << Cnpj << "txtNuCRC" << "001234" << true;
    QTest::newRow("CNPJ CRC type") << Cnpj << "txtTpSitCRC" << "C" << true;
    QTest::newRow("CNPJ CRC digit") << Cnpj << "txtDvCRC" << "5" << true;
    QTest::newRow("CNPJ bookkeeping start") << Cnpj << "txtDataInicioEscrituracao" << "05/01/2018" << true;
    // A date box with nothing stored shows only its prompt characters.
    QTest::newRow("CNPJ bookkeeping end") << Cnpj << "txtDataFimEscrituracao" << "__/__/____" << true;
    QTest::newRow("CNPJ responsible") << Cnpj << "txtCpfResponsavel" << "529.982.247-25" << true;
    QTest::newRow("CPF key") << Cpf << "txtCpfCgc" << "123.456.789-09" << true;
    // For a CPF these company fields are disabled and blank, even though junta and capital are
    // stored in its row.
    QTest::newRow("CPF junta closed") << Cpf << "txtJuntaComercial" << "" << false;
    QTest::newRow("CPF capital closed") << Cpf << "txtCapitalSocial" << "" << false;
    QTest::newRow("CPF alvara closed") << Cpf << "txtAlvara" << "" << false;
    QTest::newRow("CPF empty accountant") << Cpf << "txtCpfCgcCont" << "" << true;
    QTest::newRow("CPF empty CEP") << Cpf << "txtCep" << "" << true;
    QTest::newRow("CPF empty date") << Cpf << "txtDataInicioAtv" << "__/__/____" << true;
    QTest::newRow("CPF rural area") << Cpf << "txtAreaTotal" << "0,07" << true;
    QTest::newRow("CPF no activity name") << Cpf << "txtNoAtividade" << "" << true;
}
// clang-format on

// What each field shows after "Alterar", and the FAC the tabs give back the one read.
void TstAtualizaContribuinte::alterarMostraCampos()
{
    QFETCH(QString, chave);
    QFETCH(QString, controle);
    QFETCH(QString, texto);
    QFETCH(bool, habilitado);
    CaixasVistas vistas;
    frmAtualizaContribuinte &editor = abre(chave);
    auto *caixa = qobject_cast<QLineEdit *>(editor.Campo(controle));
    QVERIFY(caixa);
    // A masked box reads as its kind says (the typed digits for CEP and number boxes).
    const QString lido = qobject_cast<MaskEdBox *>(caixa) ? static_cast<MaskEdBox *>(caixa)->text() : caixa->text();
    QCOMPARE(lido, texto);
    QCOMPARE(caixa->isEnabled(), habilitado);
    // What the tabs show is what was read; a short stored amount comes back with its zeros.
    ValorFac lida = editor.FacSalva();
    for (QString *valor : {&lida.identificacao.capital, &lida.endereco.areaUtilizada, &lida.produtor.areaTotal,
                           &lida.produtor.areaArrendada, &lida.produtor.areaCultivo, &lida.produtor.areaPasto,
                           &lida.produtor.areaOutroEstado})
        if (!valor->isEmpty())
            *valor = valor->rightJustified(3, u'0');
    // A CPF's premises, not asked, are saved as owned.
    if (chave == Cpf)
        lida.endereco.qualificacaoPredio = QStringLiteral("1");
    COMPARA_FAC(editor.FacMostrada(), lida);
    // The load must raise no message box.
    QCOMPARE(vistas.caixas().size(), 0);
}

void TstAtualizaContribuinte::alterarAbas()
{
    RoteiroMsgBox roteiro;
    // An extra nature code in the table must not disturb the stored code "01" that the editor
    // reports.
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
    QCOMPARE(Controle<CaixaCombinacao>(editor, "cmbUf")->Text(), QStringLiteral("SP"));
    QVERIFY(Controle<QRadioButton>(editor, "optAlugado")->isChecked());
    QCOMPARE(editor.FacEmEdicao(), (std::optional<ChaveFac>{ChaveFac{Cnpj, "01"}}));
    // While the editor is open, the list's editor index points at the selected row.
    QCOMPARE(lista().intIndLstContrib, lista().IndiceSelecionado());

    // The same editor reused for the CPF: its own fields, and nothing of the company's.
    frmAtualizaContribuinte &outro = abre(Cpf);
    // The second Alterar reuses the one editor instead of opening another.
    QCOMPARE(&outro, &editor);
    habilitadas.clear();
    for (int i = 0; i < abas->count(); ++i)
        habilitadas << (abas->isTabEnabled(i) ? "1" : "0");
    QCOMPARE(habilitadas.join(""), QStringLiteral("11111011"));
    QCOMPARE(editor.CodigoNaturezaJuridica(), QString());
    QCOMPARE(Controle<CaixaCombinacao>(editor, "cmbCondicaoContribuinte")->Text(), QStringLiteral("03 CONDÔMINO"));
    auto *atividades = Controle<CaixaLista>(editor, "lstAtvSecundariaProdutor");
    QCOMPARE(atividades->ListCount(), 2);
    // The two concatenated codes stored for the CPF each become a row with its activity name.
    QCOMPARE(atividades->List(0), QStringLiteral("0111301  Cultivo de arroz"));
    QCOMPARE(atividades->List(1), QStringLiteral("0111302  Cultivo de milho"));
    QVERIFY(!Controle<QRadioButton>(editor, "optAlugado")->isEnabled());
    QVERIFY(!Controle<QCheckBox>(editor, "chkLivros")->isChecked());
}

void TstAtualizaContribuinte::novoAbas()
{
    RoteiroMsgBox roteiro;
    frmAbreContribuinte &l = lista();
    // A stale editor index, which Novo must clear because the new FAC has no row yet.
    l.intIndLstContrib = 1;
    l.findChild<QPushButton *>("cmdNovo")->click();
    auto &editor = RegistroJanelas::Janela<frmAtualizaContribuinte>();
    auto *abas = editor.findChild<QTabWidget *>("mpgAtualizaContrib");
    QCOMPARE(abas->currentIndex(), 0);
    for (int i = 1; i < abas->count(); ++i)
        QVERIFY(!abas->isTabEnabled(i));
    // intAcao is 1 for a new FAC. Only the first tab is usable until it is filled.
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
    // The unload is checked only after pending events run. Closing also sets the list's editor
    // index back to -1.
    QCoreApplication::processEvents();
    QVERIFY(!RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());
    QCOMPARE(lista().intIndLstContrib, -1);
}

// After a reload of the list the editor's row is found again by its key, whatever is selected.
void TstAtualizaContribuinte::excluirRecusaFacDoEditor()
{
    RoteiroMsgBox roteiro;
    abre(Cpf);
    // The reload drops the selection, yet the editor's row is found again by key at row 1.
    lista().lstContribRefresh("", "");
    QCOMPARE(lista().intIndLstContrib, 1);
    lista().findChild<CaixaLista *>("lstContrib")->setListIndex(1);
    QCOMPARE(lista().CpfCgcSelecionado(), Cpf);
    // The refusal is answered with the box's default button.
    roteiro.espera("Confirma Exclusão ?", "Aviso", vbYes)
        .espera("Este Contribuinte está sendo editado.\nNão pode ser excluido enquanto estiver sendo editado.",
                "Pelmora");
    lista().findChild<QPushButton *>("cmdExcluir")->click();
    QCOMPARE(Conta("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?", {Cpf}), 1);
}

void TstAtualizaContribuinte::relogioMeiaNoite()
{
    QDateTime momento(QDate(2024, 12, 31), QTime(23, 59, 30));
    // The clock is injected before the editor is built. The lambda captures momento by reference,
    // so each later tick reads the new value.
    frmAtualizaContribuinte::DefineRelogio([&] { return momento; });
    auto &editor = RegistroJanelas::Janela<frmAtualizaContribuinte>();
    auto *hora = editor.findChild<QLabel *>("lblHora");
    auto *dia = editor.findChild<QLabel *>("lblDia");
    QCOMPARE(hora->text(), QStringLiteral("23:59"));
    QCOMPARE(dia->text(), QStringLiteral("31/12/2024"));
    momento = QDateTime(QDate(2025, 1, 1), QTime(0, 0, 10));
    // The timer handler is called directly instead of waiting for the timer. Crossing midnight
    // must update the day as well as the hour.
    editor.Timer1_Timer();
    QCOMPARE(hora->text(), QStringLiteral("00:00"));
    QCOMPARE(dia->text(), QStringLiteral("01/01/2025"));
    momento = QDateTime(QDate(2025, 1, 1), QTime(9, 5, 0));
    editor.Timer1_Timer();
    // The hour is zero-padded, shown as "09:05".
    QCOMPARE(hora->text(), QStringLiteral("09:05"));
}

// clang-format off
void TstAtualizaContribuinte::handlersGenericos_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("fica");
    QTest::addColumn<bool>("marca");

    // Surrounding blanks are trimmed. The trimmed text equals the stored name, so the tab is not
    // marked.
    QTest::newRow("name with blanks around it") << 0 << "txtRazaoSocial" << "  Álvaro \"Ferragens\" D'Ávila  "
                                                << "Álvaro \"Ferragens\" D'Ávila" << false;
    QTest::newRow("name changed") << 0 << "txtRazaoSocial" << "Outro" << "Outro" << true;
    // Blanks only become empty, which equals the nothing stored there, so no mark.
    QTest::newRow("accountant's bairro of blanks") << 4 << "txtBairroCont" << "   " << "" << false;
    QTest::newRow("telephone as stored") << 1 << "txtFone" << "32345678" << "32345678" << false;
    QTest::newRow("telephone changed") << 1 << "txtFone" << "32345670" << "32345670" << true;
    QTest::newRow("fax typed") << 2 << "txtFaxCorresp" << "1234" << "1234" << true;
}
// clang-format on

// A field left as stored changes nothing; left changed, it marks its own tab.
void TstAtualizaContribuinte::handlersGenericos()
{
    QFETCH(int, aba);
    QFETCH(QString, controle);
    QFETCH(QString, digitado);
    QFETCH(QString, fica);
    QFETCH(bool, marca);
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = abre(Cnpj);
    MostraAba(editor, aba);
    Digita(editor, controle, digitado);
    auto *caixa = Controle<QLineEdit>(editor, controle);
    const QString lido = qobject_cast<MaskEdBox *>(caixa) ? static_cast<MaskEdBox *>(caixa)->text() : caixa->text();
    QCOMPARE(lido, fica);
    // booAbaSalva is true while the tab holds no unsaved change. marca expects the opposite.
    QCOMPARE(editor.booAbaSalva(aba), !marca);
    QCOMPARE(Controle<QLabel>(editor, "lblMensagem")->text(),
             marca ? QStringLiteral(" dados não salvos ... ") : QString());
}

void TstAtualizaContribuinte::mensagemSegueAba()
{
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = abre(Cnpj);
    auto *mensagem = Controle<QLabel>(editor, "lblMensagem");
    MostraAba(editor, 1);
    auto *combo = Controle<CaixaCombinacao>(editor, "cmbTpLogr");
    // Picks an index different from the loaded one, whichever that was.
    combo->setListIndex(combo->ListIndex() == 0 ? 1 : 0);
    // The change is noticed when focus leaves the combo, which Sai simulates.
    Sai(combo);
    QCOMPARE(mensagem->text(), QStringLiteral(" dados não salvos ... "));
    MostraAba(editor, 0);
    // The message reflects the current tab only: tab 0 has nothing unsaved.
    QCOMPARE(mensagem->text(), QString());
    MostraAba(editor, 1);
    QCOMPARE(mensagem->text(), QStringLiteral(" dados não salvos ... "));
    // Only the current tab's buttons act; those of tabs 6 and 7 are never switched off.
    QVERIFY(Controle<QPushButton>(editor, "cmdSalvar_1")->isEnabled());
    QVERIFY(!Controle<QPushButton>(editor, "cmdSalvar_0")->isEnabled());
    QVERIFY(!Controle<QPushButton>(editor, "cmdFecharIdentificacao")->isEnabled());
    QVERIFY(Controle<QPushButton>(editor, "cmdSalvar_6")->isEnabled());
    QVERIFY(Controle<QPushButton>(editor, "cmdFecharResponsavel")->isEnabled());
}

// The button pressed is the one of another tab; the current tab is saved or put back.
void TstAtualizaContribuinte::salvarECancelarPelaAbaAtual()
{
    RoteiroMsgBox roteiro;
    // Both flags are set to S first, so their reset to N after the save is visible.
    Executa("UPDATE CONTRIB SET Flg_valid = 'S', Flg_gera = 'S' WHERE Nu_cpf_cgc_contrib = ?", {Cnpj});
    frmAtualizaContribuinte &editor = abre(Cnpj);
    const int linha = lista().intIndLstContrib;
    MostraAba(editor, 2);
    Digita(editor, "txtEnderecoCorresp", "Caixa Postal 12");
    // cmdSalvar_6 sits on another tab, yet it saves tab 2, the current one.
    Clica(editor, "cmdSalvar_6");
    QCOMPARE(LinhaFac(Cnpj, "01").value("No_endereco_corresp").toString(), QStringLiteral("Caixa Postal 12"));
    QVERIFY(editor.booAbaSalva(2));
    // Saved means no longer consistent nor generated, in the file and in the list's slot.
    QCOMPARE(LinhaFac(Cnpj, "01").value("Flg_valid").toString(), QStringLiteral("N"));
    QCOMPARE(LinhaFac(Cnpj, "01").value("Flg_gera").toString(), QStringLiteral("N"));
    QCOMPARE(lista().OutMatContrib(linha, 0), QStringLiteral("N"));
    QCOMPARE(lista().OutMatContrib(linha, 1), QStringLiteral("N"));

    Digita(editor, "txtBairroCorresp", "Outro bairro");
    QVERIFY(!editor.booAbaSalva(2));
    // Cancel puts tab 2 back to its last saved state: the saved address stays, and the bairro
    // returns to empty.
    Clica(editor, "cmdCancelar_6");
    QCOMPARE(Controle<QLineEdit>(editor, "txtBairroCorresp")->text(), QString());
    QCOMPARE(Controle<QLineEdit>(editor, "txtEnderecoCorresp")->text(), QStringLiteral("Caixa Postal 12"));
    QVERIFY(editor.booAbaSalva(2));
    QCOMPARE(Controle<QLabel>(editor, "lblMensagem")->text(), QString());
}

void TstAtualizaContribuinte::fecharPerguntaPorAba()
{
    RoteiroMsgBox roteiro;
    Executa("INSERT INTO NATJUR (Co_natureza_juridica, No_natureza_juridica) VALUES ('Q1', 'Teste')");
    frmAtualizaContribuinte &editor = abre(Cnpj);
    // Two tabs are left dirty, the partner tab and the correspondence tab. The correspondence
    // question comes first.
    MostraAba(editor, 5);
    Digita(editor, "txtNomeSocio", "Sócio novo");
    MostraAba(editor, 2);
    Digita(editor, "txtEmailCorresp", "fac@exemplo.com");

    // Cancel on the first question: the window stays, nothing more is asked.
    roteiro.espera("Dados do endereço de correspondência não salvos.\nDeseja salvar ?", "Aviso", vbCancel,
                   vbYesNoCancel);
    Clica(editor, "cmdFecharCorrespondencia");
    QCoreApplication::processEvents();
    QVERIFY(RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());
    // completo confirms that every scripted box was shown. After Cancel, no partner question was
    // asked.
    QVERIFY(roteiro.completo());

    // Yes saves that tab, No gives the partner up; the window closes.
    roteiro.espera("Dados do endereço de correspondência não salvos.\nDeseja salvar ?", "Aviso", vbYes)
        .espera("Dados de sócio não salvos.\nDeseja salvar ?", "Aviso", vbNo);
    Clica(editor, "cmdFecharCorrespondencia");
    QCoreApplication::processEvents();
    QVERIFY(!RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());
    // Yes wrote the correspondence email, and the closed editor released the list's row.
    QCOMPARE(LinhaFac(Cnpj, "01").value("Co_email_corresp").toString(), QStringLiteral("fac@exemplo.com"));
    QCOMPARE(lista().intIndLstContrib, -1);
}

// A save chosen with Yes that is refused keeps the window, and what was typed, open.
void TstAtualizaContribuinte::fecharComSalvarRecusado()
{
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = abre(Cnpj);
    // An empty key makes the identification save fail its key check.
    Digita(editor, "txtCpfCgc", "");
    QVERIFY(!editor.booAbaSalva(0));
    roteiro.espera("Dados de Identificação não salvos.\nDeseja salvar ?", "Aviso", vbYes)
        .espera("CPF/CNPJ incorreto.\nNão pode gravar contribuinte com CPF/CNPJ incorreto.", "Aviso");
    Clica(editor, "cmdFecharIdentificacao");
    QCoreApplication::processEvents();
    QVERIFY(RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());
    QVERIFY(!editor.booAbaSalva(0));
    // The stored key is unchanged, and the tab stays marked unsaved.
    QCOMPARE(LinhaFac(Cnpj, "01").value("Nu_cpf_cgc_contrib").toString(), Cnpj);
}

void TstAtualizaContribuinte::crcObrigatorio_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("contador");
    QTest::addColumn<bool>("recusa");

    // The CNPJ row has an accountant stored, so clearing only the CRC number must be refused.
    QTest::newRow("accountant without CRC number") << Cnpj << QString() << true;
    QTest::newRow("no accountant") << Cpf << QString() << false;
    // A key box holding only its prompts names no accountant.
    QTest::newRow("accountant box left empty") << Cpf << "__________" << false;
}

void TstAtualizaContribuinte::crcObrigatorio()
{
    QFETCH(QString, chave);
    QFETCH(QString, contador);
    QFETCH(bool, recusa);
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = abre(chave);
    MostraAba(editor, 4);
    auto *cont = Controle<MaskEdBox>(editor, "txtCpfCgcCont");
    if (!contador.isEmpty()) {
        // A fourteen-digit mask with empty text leaves the box holding only its prompt characters.
        cont->setMask("##############");
        cont->setText(QString());
    }
    Controle<MaskEdBox>(editor, "txtNuCRC")->setText(QString());
    if (recusa)
        roteiro.espera("Os dados do CRC são obrigatórios !!", "Aviso", vbOK, vbOKOnly | vbExclamation);
    Clica(editor, "cmdSalvar_4");
    // Passes when the expected box appeared, or when none was expected and none came.
    QVERIFY(roteiro.completo());
}

void TstAtualizaContribuinte::reusoPerguntaAntes()
{
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = abre(Cnpj);
    MostraAba(editor, 2);
    Digita(editor, "txtBairroCorresp", "Vila Nova");

    // Opening another FAC asks about the current unsaved tab first. Cancel keeps the CNPJ loaded
    // with what was typed.
    roteiro.espera("Dados do endereço de correspondência não salvos.\nDeseja salvar ?", "Aviso", vbCancel);
    abre(Cpf);
    QVERIFY(roteiro.completo());
    QCOMPARE(editor.FacEmEdicao(), (std::optional<ChaveFac>{ChaveFac{Cnpj, "01"}}));
    QCOMPARE(Controle<QLineEdit>(editor, "txtBairroCorresp")->text(), QStringLiteral("Vila Nova"));

    // No discards the typing without writing it, then loads the CPF into the same editor.
    roteiro.espera("Dados do endereço de correspondência não salvos.\nDeseja salvar ?", "Aviso", vbNo);
    abre(Cpf);
    QCOMPARE(editor.FacEmEdicao(), (std::optional<ChaveFac>{ChaveFac{Cpf, "02"}}));
    QCOMPARE(Controle<QLineEdit>(editor, "txtBairroCorresp")->text(), QString());
    QVERIFY(editor.booAbaSalva(2));
    QCOMPARE(LinhaFac(Cnpj, "01").value("No_bairro_corresp").toString(), QString());
}

void TstAtualizaContribuinte::novoComecaVazio()
{
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = abre(Cpf);
    lista().findChild<QPushButton *>("cmdNovo")->click();
    // Novo reuses the editor that is already open instead of creating another.
    QCOMPARE(&EditorAberto(), &editor);
    QCOMPARE(editor.intAcao(), 1);
    QCOMPARE(Controle<MaskEdBox>(editor, "txtCpfCgc")->text(), QStringLiteral("______________"));
    QCOMPARE(Controle<QLineEdit>(editor, "txtRazaoSocial")->text(), QString());
    QCOMPARE(Controle<MaskEdBox>(editor, "txtDataInicioAtv")->text(), QStringLiteral("__/__/____"));
    QCOMPARE(Controle<CaixaLista>(editor, "lstAtvSecundariaProdutor")->ListCount(), 0);
    // The company's fields are open again for a CNPJ.
    QVERIFY(Controle<QLineEdit>(editor, "txtCapitalSocial")->isEnabled());
    // A new FAC's saved value is the empty ValorFac.
    COMPARA_FAC(editor.FacSalva(), ValorFac{});
}

// The window opens as large as its largest tab, as it is once every tab has been made, and no
// smaller than that tab allows.
void TstAtualizaContribuinte::janelaDoTamanhoDasAbas()
{
    RoteiroMsgBox roteiro;
    lista().findChild<QPushButton *>("cmdNovo")->click();
    frmAtualizaContribuinte &editor = EditorAberto();
    const QSize dica = editor.sizeHint();
    const QSize minimo = editor.minimumSizeHint();
    QVERIFY(editor.width() >= dica.width() && editor.height() >= dica.height());
    // A lookup of an unknown name returns null. The hints taken before it must still hold after
    // pending layout requests are flushed.
    QVERIFY(!editor.Campo(QStringLiteral("nenhum controle tem este nome")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(editor.sizeHint(), dica);
    QCOMPARE(editor.minimumSizeHint(), minimo);
}

void TstAtualizaContribuinte::cancelarEnderecoAposCarga()
{
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = abre(Cnpj);
    MostraAba(editor, 2);
    Digita(editor, "txtDistritoCorresp", "Sede");
    MostraAba(editor, 1);
    auto *tipo = Controle<CaixaCombinacao>(editor, "cmbTpLogr");
    auto *uf = Controle<CaixaCombinacao>(editor, "cmbUf");
    const int tipoCarregado = tipo->ListIndex();
    const int ufCarregada = uf->ListIndex();
    tipo->setListIndex(tipoCarregado + 1);
    Sai(tipo);
    // A state other than SP shows the municipality button in place of a typed municipality.
    uf->setListIndex(uf->findText("QX"));
    Sai(uf);
    // isVisibleTo checks visibility without the editor being shown.
    QVERIFY(Controle<QPushButton>(editor, "cmdMunicipio")->isVisibleTo(&editor));
    Controle<BotaoOpcao>(editor, "optProprio")->setValue(true);
    // Cancel acts on tab 1 only. Type, state and premises return to their loaded values, while tab
    // 2 keeps its unsaved change.
    Clica(editor, "cmdCancelar_1");
    QCOMPARE(tipo->ListIndex(), tipoCarregado);
    QCOMPARE(uf->ListIndex(), ufCarregada);
    // SP: the municipality is typed again.
    QVERIFY(!Controle<QPushButton>(editor, "cmdMunicipio")->isVisibleTo(&editor));
    QVERIFY(Controle<QLineEdit>(editor, "txtMunicipio")->isEnabled());
    QVERIFY(Controle<BotaoOpcao>(editor, "optAlugado")->Value());
    QVERIFY(editor.booAbaSalva(1));
    QVERIFY(!editor.booAbaSalva(2));
    QCOMPARE(Controle<QLabel>(editor, "lblMensagem")->text(), QString());
}

// Every tab caption shows whole, none behind scroll arrows.
void TstAtualizaContribuinte::abasLegiveis()
{
    auto &editor = RegistroJanelas::Janela<frmAtualizaContribuinte>();
    editor.show();
    QTabBar *barra = Controle<QTabWidget>(editor, "mpgAtualizaContrib")->tabBar();
    QCOMPARE(barra->count(), 8);
    for (int i = 0; i < barra->count(); ++i) {
        const QRect r = barra->tabRect(i);
        // The '&' mnemonic marker is not drawn, so it is removed before measuring.
        const QString legenda = barra->tabText(i).remove(u'&');
        QVERIFY2(r.left() >= 0 && r.right() < barra->width(), qPrintable(legenda));
        QVERIFY2(r.width() > barra->fontMetrics().horizontalAdvance(legenda), qPrintable(legenda));
    }
    // The tab bar's scroll arrows are tool buttons among its children. None of them may be
    // visible.
    for (QToolButton *seta : barra->findChildren<QToolButton *>())
        QVERIFY(!seta->isVisible());
}

// clang-format off
void TstAtualizaContribuinte::idaEVolta_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("sequencial");

    QTest::newRow("CNPJ in the home state") << "33444555000181" << "01";
    QTest::newRow("CPF elsewhere") << "52998224725" << "03";
}
// clang-format on

// Saving the three tabs as loaded changes no column but the two status marks.
void TstAtualizaContribuinte::idaEVolta()
{
    QFETCH(QString, chave);
    QFETCH(QString, sequencial);
    RoteiroMsgBox roteiro;
    insereIdaEVolta();
    QVariantMap antes = LinhaFac(chave, sequencial);
    lista().lstContribRefresh(chave, sequencial);
    lista().findChild<QPushButton *>("cmdAlterar")->click();
    frmAtualizaContribuinte &editor = EditorAberto();
    for (int aba : {0, 1, 2}) {
        MostraAba(editor, aba);
        // While each tab is current, this button saves that tab.
        Clica(editor, "cmdSalvar_6");
        QVERIFY2(editor.booAbaSalva(aba), qPrintable(QString::number(aba)));
    }
    QVariantMap depois = LinhaFac(chave, sequencial);
    QCOMPARE(depois.take("Flg_valid").toString(), QStringLiteral("N"));
    QCOMPARE(depois.take("Flg_gera").toString(), QStringLiteral("N"));
    antes.remove("Flg_valid");
    antes.remove("Flg_gera");
    // Every column of the row as first stored is compared, and the message names the column that
    // changed.
    for (auto i = antes.cbegin(); i != antes.cend(); ++i)
        QVERIFY2(depois.value(i.key()) == i.value(),
                 qPrintable(i.key() + ": " + i.value().toString() + " -> " + depois.value(i.key()).toString()));

    // Reloaded, the FAC is what the load gave the first time.
    const ValorFac salva = editor.FacSalva();
    // Alterar reloads the still-selected row. The value read must equal the one read before the
    // saves.
    lista().findChild<QPushButton *>("cmdAlterar")->click();
    COMPARA_FAC(editor.FacSalva(), salva);
}

QTEST_MAIN(TstAtualizaContribuinte)
#include "tst_atualizacontribuinte.moc"
