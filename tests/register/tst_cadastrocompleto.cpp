/*
 * End-to-end tests of the contributor register (FAC): they type into every tab of the editor the
 * way a user would, save each tab, then check the stored table columns, the partner rows and what
 * a reopened editor shows. Each test opens the list window, presses cmdNovo and fills an editor
 * through the file-local helpers. preencheComum fills the fields both FACs share, and
 * preencheResto fills the optional ones and, for a CPF, the rural producer tab. The Comuns table
 * holds the expected column values that typing produces. init and cleanup give each test function
 * its own PastaCadastro and delete every registered window afterwards.
 */
#include "BotaoOpcao.h"
#include "CaixaLista.h"
#include "FixtureAbas.h"
#include "RoteiroMsgBox.h"
#include "frmEscolheAtividade.h"

#include <QCheckBox>
#include <QLineEdit>

#include <memory>

namespace {

// Only the key's length tells the two FACs apart: a 14-character key takes the company-only fields
// in the helpers, and an 11-character one takes the rural producer tab.
const QString Cnpj = QStringLiteral("11222333000181");
const QString Cpf = QStringLiteral("12345678909");
// Used as the accountant's CPF and, in preencheResto, also as the rural owner's CPF.
const QString Contador = QStringLiteral("11144477735");
const QString Socio = QStringLiteral("52998224725");

using Colunas = QList<QPair<QString, QString>>;

// What a user types on tabs 0 to 4, 5 and 7 of a new FAC, saving each tab.
void preencheComum(frmAtualizaContribuinte &editor, const QString &chave, const QString &natureza,
                   const QString &regimePag, const QString &regimeEnq)
{
    Digita(editor, "txtCpfCgc", chave);
    Digita(editor, "txtRazaoSocial", "  Álvaro D'Ávila & Cia \"Ferragens\"  ");
    Digita(editor, "txtNomeFantasia", "Ferragens Álvaro");
    // Only a 14-character key gets state registration, commercial board and capital fields; the
    // CPF FAC expects those columns empty.
    if (chave.size() == 14) {
        Digita(editor, "txtInscricao", "191");
        Digita(editor, "txtJuntaComercial", "123");
        Digita(editor, "txtCapitalSocial", "1234,5");
    }
    // Typed as ddmmyyyy and expected stored as yyyymmdd, so 15032018 becomes 20180315 in
    // da_inicio_ativ.
    Digita(editor, "txtDataInicioAtv", "15032018");
    SalvaAba(editor, 0);
    QVERIFY(editor.booAbaSalva(0));

    MostraAba(editor, 1);
    Escolhe(editor, "cmbTpLogr", "RU");
    Digita(editor, "txtLogradouro", "das flores");
    Digita(editor, "txtNumero", "12");
    Digita(editor, "txtBairro", "centro");
    Escolhe(editor, "cmbUf", "SP");
    Digita(editor, "txtMunicipio", "São Paulo");
    Digita(editor, "txtCep", "01310100");
    Digita(editor, "txtDDD", "11");
    Digita(editor, "txtFone", "32345678");
    SalvaAba(editor, 1);
    QVERIFY(editor.booAbaSalva(1));

    MostraAba(editor, 2);
    // Copies the tab 1 address, which is why Comuns expects Sg_uf_corresp SP and Co_cep_corresp
    // 01310100 though nothing is typed on this tab.
    Clica(editor, "cmdCopiar");
    SalvaAba(editor, 2);
    QVERIFY(editor.booAbaSalva(2));

    MostraAba(editor, 3);
    Escolhe(editor, "cmbNatJur", natureza);
    Escolhe(editor, "cmbRegFis", "002");
    Escolhe(editor, "cmbTipEst", "1");
    Escolhe(editor, "cmbRegPag", regimePag);
    Escolhe(editor, "cmbRegEnq", regimeEnq);
    {
        // The responder lives only for this block, so it answers the activity picker that
        // cmdTabAtiv opens with code 4711302 and nothing after.
        RespondedorNoEscopo<RespondedorAtividade> picker(InstalaRespondedorAtividade, [] {
            return std::optional<ItemEscolhido>(ItemEscolhido{"4711302", "Comércio varejista"});
        });
        Clica(editor, "cmdTabAtiv");
    }
    SalvaAba(editor, 3);
    QVERIFY(editor.booAbaSalva(3));

    MostraAba(editor, 4);
    Digita(editor, "txtCpfCgcCont", Contador);
    // The CRC parts are expected to be joined as UF, number padded to six digits, upper-cased
    // situation and digit: QX, 1234, c, 5 give QX001234C5.
    Escolhe(editor, "cmbUfCRC", "QX");
    Digita(editor, "txtNuCRC", "1234");
    Digita(editor, "txtTpSitCRC", "c");
    Digita(editor, "txtDvCRC", "5");
    Digita(editor, "txtNomeCont", "Contabilidade Exata");
    Escolhe(editor, "cmbUfCont", "QX");
    Digita(editor, "txtCepCont", "99100000");
    Digita(editor, "txtDataInicioEscrituracao", "01032015");
    Controle<QCheckBox>(editor, "chkLivros")->setChecked(true);
    SalvaAba(editor, 4);
    QVERIFY(editor.booAbaSalva(4));

    MostraAba(editor, 5);
    Digita(editor, "txtCpfCgcSocio", Socio);
    Digita(editor, "txtNomeSocio", "Maria Sócia");
    // Picked by its shown text rather than by code; the partner row is expected to store cargo 03.
    EscolheTexto(editor, "cmbCargoSocio", "Sócio Administrador");
    Digita(editor, "txtParticipacaoSocio", "100");
    Digita(editor, "txtDataInicioPartSocio", "01032015");
    // Leading and trailing spaces are typed on purpose: the partner row is expected to hold MG123,
    // trimmed and upper-cased, and the local below becomes SÃO PAULO.
    Digita(editor, "txtRGSocio", " mg123 ");
    SalvaAba(editor, 5);
    QVERIFY(editor.booAbaSalva(5));

    MostraAba(editor, 7);
    Digita(editor, "txtCpfResponsavel", Socio);
    Digita(editor, "txtLocalResponsavel", " são paulo ");
    SalvaAba(editor, 7);
    QVERIFY(editor.booAbaSalva(7));
}

// Expected CONTRIB columns shared by both FACs. The razão social is trimmed but keeps its case and
// quotes, the street is upper-cased, and Co_municipio stays empty although a municipality was
// typed.
const Colunas Comuns{
    {"No_contribuinte", "Álvaro D'Ávila & Cia \"Ferragens\""},
    {"No_fantasia", "Ferragens Álvaro"},
    {"da_inicio_ativ", "20180315"},
    {"Sg_tipo_logradouro", "RU"},
    {"No_logradouro", "DAS FLORES"},
    {"Ed_numero", "12"},
    {"sg_uf", "SP"},
    {"Co_cep", "01310100"},
    {"Nu_ddd", "11"},
    {"Nu_tel", "32345678"},
    {"Co_municipio", ""},
    {"Sg_uf_corresp", "SP"},
    {"Co_cep_corresp", "01310100"},
    {"Co_regiao_fiscal", "002"},
    {"Co_tipo_estab", "1"},
    {"Co_ativ_economica", "4711302"},
    {"Flg_natjur_tipest", "1"},
    {"Flg_atveco_natjur", "1"},
    {"Nu_cpf_cgc_contador", Contador},
    {"Nu_crc_contador", "QX001234C5"},
    {"No_contador", "Contabilidade Exata"},
    {"Sg_uf_contador", "QX"},
    {"Co_cep_contador", "99100000"},
    {"da_inicio_escrituracao", "20150301"},
    {"Da_fim_escrituracao", ""},
    {"In_livro_contador", "S"},
    {"In_contador_empregado", "N"},
    {"nu_cpf_responsavel", Socio},
    {"no_local_responsavel", "SÃO PAULO"},
    {"Flg_valid", "N"},
    {"Flg_gera", "N"},
};

// Each column is read once to compare and again only to build the failure text. QVERIFY2 leaves
// this helper at the first mismatching column.
void confereColunas(const QString &chave, const QString &sequencial, const Colunas &colunas)
{
    for (const auto &[coluna, valor] : colunas)
        QVERIFY2(ColunaContrib(coluna, chave, sequencial) == valor,
                 qPrintable(coluna + ": " + ColunaContrib(coluna, chave, sequencial) + " != " + valor));
}

// Every field the common part leaves empty, typed and its tab saved again; the rural producer's
// tab for a CPF.
void preencheResto(frmAtualizaContribuinte &editor, const QString &chave)
{
    // The same length test as preencheComum decides whether the rented-premises fields are filled
    // and whether tab 6 is skipped.
    const bool cnpj = chave.size() == 14;
    MostraAba(editor, 1);
    Digita(editor, "txtComplemento", "Sala 2");
    Digita(editor, "txtDistrito", "distrito um");
    Digita(editor, "txtEmail", "loja@exemplo.com.br");
    Digita(editor, "txtFax", "32345679");
    if (cnpj) {
        Digita(editor, "txtAlvara", "A-77");
        Digita(editor, "txtAreaUtilizada", "1234,5");
        Controle<BotaoOpcao>(editor, "optAlugado")->setValue(true);
    }
    SalvaAba(editor, 1);
    QVERIFY(editor.booAbaSalva(1));

    MostraAba(editor, 2);
    // Copied again before adding the correspondence e-mail, so the rest of tab 2 still matches tab
    // 1.
    Clica(editor, "cmdCopiar");
    Digita(editor, "txtEmailCorresp", "cartas@exemplo.com.br");
    SalvaAba(editor, 2);
    QVERIFY(editor.booAbaSalva(2));

    MostraAba(editor, 4);
    Digita(editor, "txtEnderecoCont", "Rua do Contador, 1");
    Digita(editor, "txtBairroCont", "Centro");
    Digita(editor, "txtDistritoCont", "Sede");
    Digita(editor, "txtMunicipioCont", "Capital");
    Digita(editor, "txtEmailCont", "contador@exemplo.com.br");
    Digita(editor, "txtDDDCont", "61");
    Digita(editor, "txtFoneCont", "33334444");
    Digita(editor, "txtFaxCont", "33335555");
    Digita(editor, "txtDataFimEscrituracao", "31122020");
    Controle<QCheckBox>(editor, "chkContadorEmpregado")->setChecked(true);
    SalvaAba(editor, 4);
    QVERIFY(editor.booAbaSalva(4));

    MostraAba(editor, 5);
    Digita(editor, "txtEnderecoSocio", "Rua da Sócia, 5");
    Digita(editor, "txtBairroSocio", "Jardim");
    Digita(editor, "txtDistritoSocio", "Norte");
    Digita(editor, "txtMunicipioSocio", "Campinas");
    Escolhe(editor, "cmbUfSocio", "SP");
    Digita(editor, "txtCepSocio", "13010000");
    Digita(editor, "txtEmailSocio", "socia@exemplo.com.br");
    Digita(editor, "txtDDDSocio", "19");
    Digita(editor, "txtFoneSocio", "32221111");
    Digita(editor, "txtFaxSocio", "32222222");
    Digita(editor, "txtRGOrgao", "ssp");
    Escolhe(editor, "cmbRGUf", "SP");
    Digita(editor, "txtDataFimPartSocio", "31122030");
    SalvaAba(editor, 5);
    QVERIFY(editor.booAbaSalva(5));

    // A CNPJ has no rural producer tab, so it stops after saving tab 5.
    if (cnpj)
        return;
    MostraAba(editor, 6);
    Escolhe(editor, "cmbCondicaoContribuinte", "02 ARRENDATÁRIO");
    Digita(editor, "txtAreaTotal", "500");
    Digita(editor, "txtAreaOutroEstado", "10,5");
    Digita(editor, "txtAreaArrendada", "300");
    Digita(editor, "txtAreaCultivo", "200");
    Digita(editor, "txtAreaPasto", "90,25");
    Escolhe(editor, "cmbTipDoc", "01");
    Digita(editor, "txtNumeroDocumento", "2020/123");
    Digita(editor, "txtTerminoContrato", "31122030");
    Digita(editor, "txtCpfProprietario", Contador);
    Digita(editor, "txtNomeProprietario", "Dono da Terra");
    {
        // Scoped like the picker in preencheComum, so the single cmdIncluiAtvProdutor click adds
        // exactly one secondary activity, 0111301.
        RespondedorNoEscopo<RespondedorAtividade> picker(InstalaRespondedorAtividade, [] {
            return std::optional<ItemEscolhido>(ItemEscolhido{"0111301", "Atividade"});
        });
        Clica(editor, "cmdIncluiAtvProdutor");
    }
    SalvaAba(editor, 6);
    QVERIFY(editor.booAbaSalva(6));
}

// Reads one column of the partner row for the given contributor and the fixed partner Socio,
// binding both keys as query parameters; texto(0) takes the first column of the result.
QString colunaSocio(const QString &coluna, const QString &chave)
{
    EscopoBanco b;
    return b
        .consulta("SELECT " + coluna + " FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND Cpf_cgc_socio = ?",
                  {chave, Socio})
        .texto(0);
}

}

class TstCadastroCompleto : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cnpjECpf();
    void idaEVoltaPorValor_data();
    void idaEVoltaPorValor();

private:
    // Created in init and released in cleanup, after the windows, so each test function starts
    // from its own PastaCadastro.
    std::unique_ptr<PastaCadastro> m_pasta;
};

void TstCadastroCompleto::init() { m_pasta = std::make_unique<PastaCadastro>(); }

void TstCadastroCompleto::cleanup()
{
    // Deletes every window still registered, editors and the list alike, so the next test's
    // ListaAberta and EditorAberto do not find leftovers.
    for (QWidget *j : RegistroJanelas::Todas())
        delete j;
    m_pasta.reset();
}

// Two FACs made through every tab with no unexpected box, closed, opened again as stored, and one
// of them deleted from the list.
void TstCadastroCompleto::cnpjECpf()
{
    RoteiroMsgBox roteiro;
    frmAbreContribuinte &lista = ListaAberta();

    lista.findChild<QPushButton *>("cmdNovo")->click();
    // A pointer rather than a reference, because it is pointed at a new editor for the second FAC
    // and again for each reopened FAC.
    frmAtualizaContribuinte *editor = &EditorAberto();
    preencheComum(*editor, Cnpj, "06", "001", "1");
    Clica(*editor, "cmdFecharResponsavel");
    // Polls until the editor is unloaded, since closing it need not have finished when the click
    // returns.
    QTRY_VERIFY(!RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());

    lista.findChild<QPushButton *>("cmdNovo")->click();
    editor = &EditorAberto();
    preencheComum(*editor, Cpf, "11", "008", "4");
    MostraAba(*editor, 6);
    // Expected stored with two implied decimals and no separators, so 1250050,5 becomes 125005050,
    // 0 becomes 000 and 800 becomes 80000; reopened, it shows as 1.250.050,50.
    Digita(*editor, "txtAreaTotal", "1250050,5");
    Digita(*editor, "txtAreaOutroEstado", "0");
    Digita(*editor, "txtAreaCultivo", "800");
    // With condition 01 the test expects the owner's CPF and name to be taken from the contributor
    // itself: nu_cpf_proprietario_rural equals Cpf and no_proprietario_rural equals the razão
    // social.
    Escolhe(*editor, "cmbCondicaoContribuinte", "01 PROPRIETÁRIO / ÚNICO");
    Escolhe(*editor, "cmbTipDoc", "01");
    Digita(*editor, "txtNumeroDocumento", "2020/123");
    Digita(*editor, "txtTerminoContrato", "31122030");
    {
        int proxima = 0;
        const QStringList codigos{"0111301", "0115600"};
        // Each call returns the next code, so the first click adds 0111301 and the second 0115600;
        // both are expected joined in co_atv_secundaria as 01113010115600.
        RespondedorNoEscopo<RespondedorAtividade> picker(InstalaRespondedorAtividade, [&] {
            const QString c = codigos.at(proxima++);
            return std::optional<ItemEscolhido>(ItemEscolhido{c, "Atividade"});
        });
        Clica(*editor, "cmdIncluiAtvProdutor");
        Clica(*editor, "cmdIncluiAtvProdutor");
    }
    SalvaAba(*editor, 6);
    QVERIFY(editor->booAbaSalva(6));
    Clica(*editor, "cmdFecharProdutorRural");
    QTRY_VERIFY(!RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());

    // Sequence 01 is the FAC number expected for each key's first FAC; 191 is padded to 14 digits,
    // 123 to 18, and 1234,5 is stored as 123450.
    confereColunas(Cnpj, "01",
                   Comuns + Colunas{{"Co_natureza_juridica", "06"},
                                    {"Co_regime_pagam", "001"},
                                    {"Co_regime_enquadram", "1"},
                                    {"Nu_inscricao_estadual", "00000000000191"},
                                    {"Nu_junta_comercial", "000000000000000123"},
                                    {"Va_capital_social", "123450"},
                                    {"co_atv_secundaria", ""}});
    confereColunas(Cpf, "01",
                   Comuns + Colunas{{"Co_natureza_juridica", "11"},
                                    {"Co_regime_pagam", "008"},
                                    {"Co_regime_enquadram", "4"},
                                    {"Nu_junta_comercial", ""},
                                    {"Va_capital_social", ""},
                                    {"nu_area_total", "125005050"},
                                    {"nu_area_outro_estado", "000"},
                                    {"nu_area_cultivo", "80000"},
                                    {"nu_area_pasto", ""},
                                    {"co_condicao_contribuinte", "01"},
                                    {"Co_doc_propriedade", "01"},
                                    {"nu_doc_propriedade", "2020/123"},
                                    {"da_final_contr_arrend", "20301231"},
                                    {"nu_cpf_proprietario_rural", Cpf},
                                    {"no_proprietario_rural", "Álvaro D'Ávila & Cia \"Ferragens\""},
                                    {"co_atv_secundaria", "01113010115600"}});
    // Both FACs got the same partner, so each must have its own SOCIO row with the same converted
    // values: participation 100 stored as 10000.
    for (const QString &chave : {Cnpj, Cpf}) {
        QCOMPARE(colunaSocio("No_socio", chave), QString("Maria Sócia"));
        QCOMPARE(colunaSocio("Co_cargo_socio", chave), QString("03"));
        QCOMPARE(colunaSocio("Pe_part_societaria", chave), QString("10000"));
        QCOMPARE(colunaSocio("Da_inicio_part_societaria", chave), QString("20150301"));
        QCOMPARE(colunaSocio("Nu_rg_socio", chave), QString("MG123"));
    }

    // Opened again, the fields show what was typed and nothing counts as changed.
    editor = &AlteraFac(Cnpj, "01");
    QCOMPARE(Controle<QLineEdit>(*editor, "txtCpfCgc")->text(), QString("11.222.333/0001-81"));
    QCOMPARE(Controle<QLineEdit>(*editor, "txtCapitalSocial")->text(), QString("1.234,50"));
    // The picker answered with a short label, yet the reopened editor shows a longer description,
    // so the text comes from the stored activity code and not from the picker.
    QCOMPARE(
        Controle<QLineEdit>(*editor, "txtNoAtividade")->text(),
        QString(
            "Comércio varejista de mercadorias em geral, com predominância de produtos alimentícios - supermercados"));
    QCOMPARE(Controle<QLineEdit>(*editor, "txtCpfResponsavel")->text(), QString("529.982.247-25"));
    MostraAba(*editor, 5);
    QCOMPARE(Controle<CaixaLista>(*editor, "lstSocio")->List(0), QString("529.982.247-25    Maria Sócia"));
    // Loading a stored FAC must leave all eight tabs counted as saved; any tab marked changed
    // would mean the load altered a field.
    for (int aba = 0; aba < 8; ++aba)
        QVERIFY(editor->booAbaSalva(aba));
    Clica(*editor, "cmdFecharSocio");

    editor = &AlteraFac(Cpf, "01");
    MostraAba(*editor, 6);
    QCOMPARE(Controle<QLineEdit>(*editor, "txtAreaTotal")->text(), QString("1.250.050,50"));
    QCOMPARE(Controle<CaixaLista>(*editor, "lstAtvSecundariaProdutor")->ListCount(), 2);
    Clica(*editor, "cmdFecharProdutorRural");
    QTRY_VERIFY(!RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());

    // Deleted from the list: its row, its partners and its row in the data file go.
    auto *linhas = lista.findChild<CaixaLista *>("lstContrib");
    // Selects the row whose text begins with the formatted Cpf; if none matched, nothing would be
    // selected before the delete.
    for (int i = 0; i < linhas->ListCount(); ++i)
        if (linhas->List(i).startsWith("123.456.789-09"))
            linhas->setListIndex(i);
    // Scripted before the click, because the click raises the confirmation box and the script
    // answers it with Yes.
    roteiro.espera("Confirma Exclusão ?", "Aviso", vbYes);
    lista.findChild<QPushButton *>("cmdExcluir")->click();
    QCOMPARE(Conta("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?", {Cpf}), 0);
    QCOMPARE(Conta("SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ?", {Cpf}), 0);
    // Only the CNPJ FAC remains in the table, and the list shows one row, so the deletion
    // refreshed it too.
    QCOMPARE(Conta("SELECT count(*) FROM CONTRIB"), 1);
    QCOMPARE(linhas->ListCount(), 1);
}

void TstCadastroCompleto::idaEVoltaPorValor_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("outra");

    // Each row checks one FAC after the editor was first used to show the other one, in both
    // orders.
    QTest::newRow("CNPJ, the CPF shown before") << Cnpj << Cpf;
    QTest::newRow("CPF, the CNPJ shown before") << Cpf << Cnpj;
}

// Every field of every tab typed and saved is what the tabs give back: at once, in an editor
// opened afresh, and in the editor after it showed the other FAC.
void TstCadastroCompleto::idaEVoltaPorValor()
{
    QFETCH(QString, chave);
    QFETCH(QString, outra);
    RoteiroMsgBox roteiro;
    frmAbreContribuinte &lista = ListaAberta();
    ValorFac digitada;
    DadosSocio socio;
    // Both FACs are always created, so the other key has a stored FAC to open later; only the one
    // equal to chave has its shown and saved values recorded.
    for (const QString &c : {Cnpj, Cpf}) {
        lista.findChild<QPushButton *>("cmdNovo")->click();
        frmAtualizaContribuinte &editor = EditorAberto();
        if (c == Cnpj)
            preencheComum(editor, Cnpj, "06", "001", "1");
        else
            preencheComum(editor, Cpf, "11", "008", "4");
        preencheResto(editor, c);
        if (c != chave)
            continue;
        digitada = editor.FacMostrada();
        COMPARA_FAC(editor.FacSalva(), digitada);
        MostraAba(editor, 5);
        // Read after showing tab 5, the tab that holds the partner fields.
        socio = editor.SocioMostrado();
        QCOMPARE(editor.SocioSalvo(), socio);
    }
    // Checks that fields typed only by preencheResto made it into the recorded values, so the
    // comparisons below cover them.
    QCOMPARE(digitada.endereco.complemento, QStringLiteral("Sala 2"));
    QCOMPARE(socio.local.cep, QStringLiteral("13010000"));

    auto confere = [&](frmAtualizaContribuinte &editor) {
        COMPARA_FAC(editor.FacMostrada(), digitada);
        COMPARA_FAC(editor.FacSalva(), digitada);
        MostraAba(editor, 5);
        QCOMPARE(editor.SocioMostrado(), socio);
        for (int aba = 0; aba < 8; ++aba)
            QVERIFY(editor.booAbaSalva(aba));
    };
    // Only editors are deleted and the list stays open, so the next AlteraFac has to build a fresh
    // editor and load from storage.
    for (QWidget *j : RegistroJanelas::Todas())
        if (qobject_cast<frmAtualizaContribuinte *>(j))
            delete j;
    confere(AlteraFac(chave, "01"));
    frmAtualizaContribuinte &reusado = AlteraFac(outra, "01");
    MostraAba(reusado, 5);
    // Opening chave while an editor exists is expected to reuse that same editor, which has just
    // loaded outra and shown tab 5; confere then proves no state from outra leaks into it.
    QCOMPARE(&AlteraFac(chave, "01"), &reusado);
    confere(reusado);
}

// Generates the test program's main, which creates the application object and runs every private
// slot.
QTEST_MAIN(TstCadastroCompleto)
#include "tst_cadastrocompleto.moc"
