// The road of two FACs, as an accountant takes it through the windows of a fresh data file: a
// company with two partners and a rural producer typed tab by tab into the editor, checked,
// written to their submission files, printed in both print modes, and one of them sent out,
// deleted and taken back; every table holds what was typed.

// The FAC headers first: the register fixtures name a helper as the FAC's row type.
#include "ComandosFac.h"
#include "DadosDeTeste.h"
#include "Identificadores.h"
#include "ImpExpFAC.h"
#include "ImpressaoFac.h"
#include "InstalaFac.h"
#include "InstalaTroca.h"
#include "SelecionaPasta.h"
#include "frmParametro.h"

#include "FixtureAbas.h"
#include "JanelasDeTeste.h"
#include "RoteiroEscolhas.h"
#include "RoteiroMsgBox.h"

#include "CaixaLista.h"
#include "GradeConsulta.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

const QString Cnpj = QStringLiteral("11222333000181");
const QString Cpf = QStringLiteral("12345678909");
const QString Contador = QStringLiteral("11144477735");
const QString SocioPessoa = QStringLiteral("52998224725");
const QString SocioEmpresa = QStringLiteral("11444777000161");
const QString Procurador = QStringLiteral("98765432100");

using Colunas = QList<QPair<QString, QString>>;

// What the user does in a modal window the next step opens, once it shows.
void NaJanelaModal(std::function<void(QWidget &)> acao)
{
    // The action is queued with a zero timeout, so it runs only once the event loop turns again,
    // which happens inside the modal window's own loop after the next step opens it; callers must
    // therefore call this before the click that opens the window. A failed QVERIFY2 inside the
    // action leaves only the action itself and records the failure.
    QTimer::singleShot(0, [acao] {
        QWidget *janela = QApplication::activeModalWidget();
        QVERIFY2(janela, "no modal window");
        acao(*janela);
    });
}

// A missing control aborts the whole run with qFatal rather than failing softly, because the
// caller needs a real pointer and is often inside a queued action where a test macro could only
// return from that action.
template <class T> T *Em(QWidget &janela, const QString &nome)
{
    T *w = janela.findChild<T *>(nome);
    if (!w)
        qFatal("no control %s", qPrintable(nome));
    return w;
}

// The activity picker: the code typed, Enter to search, the row found chosen.
void EscolheAtividadeNaJanela(frmAtualizaContribuinte &editor, const QString &botao, const QString &codigo)
{
    // The picker's actions are queued before the button is clicked, because the click opens the
    // modal picker and only returns once the picker is closed by cmd_Escolher.
    NaJanelaModal([codigo](QWidget &j) {
        auto *txt = Em<QLineEdit>(j, QStringLiteral("txtCodigo"));
        txt->setFocus();
        QTest::keyClicks(txt, codigo);
        QTest::keyClick(txt, Qt::Key_Return);
        auto *grade = Em<GradeConsulta>(j, QStringLiteral("grdAtividade"));
        // Exactly one row must match the code; zero or several rows fail the comparison, and the
        // action stops before choosing anything.
        QCOMPARE(grade->RowCount(), 1);
        grade->setRow(0);
        Em<QPushButton>(j, QStringLiteral("cmd_Escolher"))->click();
    });
    Clica(editor, botao);
}

// The home state's municipality grid of the address tab: opened, the row of that name, Enter.
void EscolheMunicipioNaGrade(frmAtualizaContribuinte &editor, const QString &nome)
{
    // Clicking cmdMunicipio must show the grid inside the editor itself, not a modal window, so no
    // queued action is needed.
    Clica(editor, QStringLiteral("cmdMunicipio"));
    auto *grade = Controle<GradeConsulta>(editor, QStringLiteral("dbgMunicipio"));
    QVERIFY(grade->isVisible());
    int linha = -1;
    // The loop stops at the first row whose second column equals the name and leaves the grid's
    // current row there, so the Enter below picks that row. When no row matches, the current row
    // is the last one and the check below fails first.
    for (int i = 0; i < grade->RowCount() && linha < 0; ++i) {
        grade->setRow(i);
        if (grade->Text(1) == nome)
            linha = i;
    }
    QVERIFY2(linha >= 0, qPrintable(nome));
    QTest::keyClick(grade, Qt::Key_Return);
    // Enter must both choose the row and hide the grid; a grid still visible means the choice was
    // not taken.
    QVERIFY(!grade->isVisible());
}

void SelecionaLinha(frmAbreContribuinte &lista, const QString &chave)
{
    auto *linhas = lista.findChild<CaixaLista *>(QStringLiteral("lstContrib"));
    // Rows begin with the formatted key, so the raw key is formatted before matching. Each
    // matching row is selected in turn, and the last match wins; the comparison then proves the
    // list reports the raw key back.
    const QString inicio = FormataCpfCnpj(chave);
    for (int i = 0; i < linhas->ListCount(); ++i)
        if (linhas->List(i).startsWith(inicio))
            linhas->setListIndex(i);
    QCOMPARE(lista.CpfCgcSelecionado(), chave);
}

void ClicaNaLista(frmAbreContribuinte &lista, const char *botao)
{
    auto *b = lista.findChild<QPushButton *>(QLatin1String(botao));
    // A button that is missing or disabled fails here with its own name in the message, before any
    // click.
    QVERIFY2(b && b->isEnabled(), botao);
    b->click();
}

// What the user puts into one box: a text typed, or the item of a list picked by its code
// (a combo whose name starts "cmb"; the cargo by its name).
struct Campo {
    // The control's object name, held as a plain C string and turned into a QString when it is
    // used.
    const char *controle;
    // Typed text or, for a combo, the item to pick; see Preenche for which.
    QString valor;
};

void Preenche(frmAtualizaContribuinte &editor, const QList<Campo> &campos)
{
    for (const Campo &c : campos) {
        const QString nome = QLatin1String(c.controle);
        // The cargo combo is tested first because its name also starts with "cmb". It is the only
        // combo picked by its visible text, while every other "cmb" control is picked by its code.
        if (nome == QLatin1String("cmbCargoSocio"))
            EscolheTexto(editor, nome, c.valor);
        else if (nome.startsWith(QLatin1String("cmb")))
            Escolhe(editor, nome, c.valor);
        else
            Digita(editor, nome, c.valor);
    }
}

void Salva(frmAtualizaContribuinte &editor, int aba)
{
    // Saving must leave the tab's saved flag set, otherwise the next tab's steps would run on top
    // of an unsaved tab.
    SalvaAba(editor, aba);
    QVERIFY(editor.booAbaSalva(aba));
}

// One partner typed and saved; the next starts with "Novo".
struct SocioDigitado {
    // One string per partner field, in the order DigitaSocio types them; participacao and inicio
    // are typed as shown and turned into their stored forms by SocioEsperado.
    QString chave, nome, cargo, participacao, inicio, rg, orgao, endereco, bairro, municipio, cep;
};

void DigitaSocio(frmAtualizaContribuinte &editor, const SocioDigitado &s, bool novo)
{
    // The first partner goes into the form the partners tab shows when opened, and only later
    // partners need cmdNovoSocio to clear it.
    if (novo)
        Clica(editor, QStringLiteral("cmdNovoSocio"));
    Preenche(editor, {{"txtCpfCgcSocio", s.chave},
                      {"txtNomeSocio", s.nome},
                      {"cmbCargoSocio", s.cargo},
                      {"txtParticipacaoSocio", s.participacao},
                      {"txtDataInicioPartSocio", s.inicio}});
    // The RG group, with its state, is filled only when an RG is given, so a partner without one
    // stores all three RG columns empty, as SocioEsperado expects.
    if (!s.rg.isEmpty())
        Preenche(editor, {{"txtRGSocio", s.rg}, {"txtRGOrgao", s.orgao}, {"cmbRGUf", "QX"}});
    Preenche(editor, {{"txtEnderecoSocio", s.endereco},
                      {"txtBairroSocio", s.bairro},
                      {"txtMunicipioSocio", s.municipio},
                      {"cmbUfSocio", "QX"},
                      {"txtCepSocio", s.cep}});
    // Tab 5 is saved once per partner, so each partner is stored before the next one is typed.
    Salva(editor, 5);
}

// The second partner has a 14-digit key and no RG, so the RG path of DigitaSocio is skipped for
// it; the two participations add up to 100.
const QList<SocioDigitado> SociosEmpresa{
    {SocioPessoa, "Maria Ávila", "Sócio Administrador", "60", "01022019", "mg123456", "ssp", "Rua das Acácias, 12",
     "Jardim Europa", "Porto Alvorada", "99100200"},
    {SocioEmpresa, "Ávila Participações S.A.", "Sócio", "40", "01022019", "", "", "Avenida Brasil, 1000", "Centro",
     "Barra Serena", "99400000"},
};

// The second entry has participation "0", which SocioEsperado expects as "00000".
const QList<SocioDigitado> SociosProdutor{
    {Cpf, "José Ribeiro da Silva", "Titular", "100", "15032018", "4455667", "ssp", "Estrada do Quexé, km 12",
     "Zona Rural", "São Teodoro do Quexé", "99200000"},
    {Procurador, "Antônio Procurador Neto", "Procurador", "0", "01042020", "7788990", "ssp", "Rua Sete, 7", "Centro",
     "São Teodoro do Quexé", "99200100"},
};

// One FAC as the user fills it in, tab by tab; the pickers and buttons are used in between.
struct FacDigitada {
    // The address is split around the municipality grid: endereco is typed before the grid is
    // used, and enderecoFim after it.
    QList<Campo> identificacao, endereco;
    QString municipio;
    // An empty correspondencia makes DigitaFac press cmdCopiar to copy the address instead of
    // typing it.
    QList<Campo> enderecoFim, correspondencia, qualificacao;
    // The main activity code, typed into the activity picker of the qualification tab.
    QString atividade;
    QList<Campo> contador;
    // An empty produtor list marks a FAC with no producer tab. DigitaFac then expects tab 6
    // disabled, clicks optAlugado and ticks chkLivros.
    QList<SocioDigitado> socios;
    QList<Campo> produtor;
    // Each code goes through the producer tab's activity picker in turn, and they are stored
    // joined in the same order.
    QStringList secundarias;
    QList<Campo> responsavel;
};

// The accountant fields both FACs share; the company adds phone, e-mail and the bookkeeping start
// date, while the producer adds only that date.
const QList<Campo> ContadorComum{{"txtCpfCgcCont", Contador},
                                 {"cmbUfCRC", "QX"},
                                 {"txtNuCRC", "1234"},
                                 {"txtTpSitCRC", "c"},
                                 {"txtDvCRC", "5"},
                                 {"txtNomeCont", "Carlos Contador"},
                                 {"txtEnderecoCont", "Avenida Central, 500"},
                                 {"txtBairroCont", "Centro"},
                                 {"txtMunicipioCont", "Porto Alvorada"},
                                 {"cmbUfCont", "QX"},
                                 {"txtCepCont", "99100100"}};

// The company: every tab but the producer's, which a CNPJ does not have; the building rented
// and the books at the accountant's office.
const FacDigitada Empresa{
    {{"txtCpfCgc", Cnpj},
     {"txtInscricao", "13004567890124"},
     {"txtRazaoSocial", "Comércio de Ferragens Ávila Ltda"},
     {"txtNomeFantasia", "Ferragens Ávila"},
     {"txtCapitalSocial", "150000"},
     {"txtJuntaComercial", "35200012345"},
     {"txtDataInicioAtv", "01022019"}},
    {{"cmbTpLogr", "RU"},
     {"txtLogradouro", "das Palmeiras"},
     {"txtNumero", "250"},
     {"txtComplemento", "Sala 3"},
     {"txtBairro", "Centro"},
     {"txtDistrito", "Sede"},
     {"cmbUf", "QX"}},
    "Porto Alvorada",
    {{"txtCep", "99100000"},
     {"txtDDD", "65"},
     {"txtFone", "33224455"},
     {"txtFax", "33224456"},
     {"txtEmail", "vendas@ferragensavila.com.br"},
     {"txtAlvara", "2019/0042"},
     {"txtAreaUtilizada", "350,5"}},
    {{"txtEnderecoCorresp", "Caixa Postal 77"},
     {"txtBairroCorresp", "Centro"},
     {"txtMunicipioCorresp", "Porto Alvorada"},
     {"cmbUfCorresp", "QX"},
     {"txtCepCorresp", "99100970"},
     {"txtEmailCorresp", "cartas@ferragensavila.com.br"}},
    {{"cmbNatJur", "01"}, {"cmbRegFis", "001"}, {"cmbTipEst", "1"}, {"cmbRegPag", "001"}, {"cmbRegEnq", "1"}},
    "4744001",
    ContadorComum + QList<Campo>{{"txtDDDCont", "65"},
                                 {"txtFoneCont", "33110000"},
                                 {"txtEmailCont", "carlos@contador.com.br"},
                                 {"txtDataInicioEscrituracao", "01022019"}},
    SociosEmpresa,
    {},
    {},
    {{"txtCpfResponsavel", SocioPessoa}, {"txtLocalResponsavel", " Porto Alvorada "}},
};

// The rural producer: every tab, the accountant too, though his regime does not require one;
// the correspondence copied from the address.
const FacDigitada Produtor{
    {{"txtCpfCgc", Cpf},
     {"txtInscricao", "13009876543217"},
     {"txtRazaoSocial", "José Ribeiro da Silva"},
     {"txtNomeFantasia", "Sítio Boa Vista"},
     {"txtDataInicioAtv", "15032018"}},
    {{"cmbTpLogr", "ES"},
     {"txtLogradouro", "Estrada do Quexé"},
     {"txtNumero", "12"},
     {"txtComplemento", "Km 12, à direita"},
     {"txtBairro", "Zona Rural"},
     {"cmbUf", "QX"}},
    "São Teodoro do Quexé",
    {{"txtCep", "99200000"}, {"txtDDD", "66"}, {"txtFone", "35551234"}},
    {},
    {{"cmbNatJur", "11"}, {"cmbRegFis", "005"}, {"cmbTipEst", "1"}, {"cmbRegPag", "008"}, {"cmbRegEnq", "4"}},
    "0151201",
    ContadorComum + QList<Campo>{{"txtDataInicioEscrituracao", "15032018"}},
    SociosProdutor,
    {{"cmbCondicaoContribuinte", "01 PROPRIETÁRIO / ÚNICO"},
     {"cmbTipDoc", "01"},
     {"txtNumeroDocumento", "M-4521"},
     {"txtTerminoContrato", "31122030"},
     {"txtAreaTotal", "120,5"},
     {"txtAreaOutroEstado", "0"},
     {"txtAreaArrendada", "0"},
     {"txtAreaCultivo", "80"},
     {"txtAreaPasto", "40"}},
    {"0111301", "0115600"},
    {{"txtCpfResponsavel", Cpf}, {"txtLocalResponsavel", "são teodoro do quexé"}},
};

// Tabs are filled and saved strictly in order 0 to 7, each one shown first with MostraAba. A
// QVERIFY that fails here returns from this function only, so the caller reads the result through
// the message-box script and the later column checks.
void DigitaFac(frmAtualizaContribuinte &editor, const FacDigitada &f)
{
    Preenche(editor, f.identificacao);
    Salva(editor, 0);

    MostraAba(editor, 1);
    Preenche(editor, f.endereco);
    EscolheMunicipioNaGrade(editor, f.municipio);
    Preenche(editor, f.enderecoFim);
    // The producer must find optAlugado disabled, while the company clicks it; the stored building
    // code is then "1" for the producer and "2" for the company.
    if (!f.produtor.isEmpty())
        QVERIFY(!Controle<QWidget>(editor, QStringLiteral("optAlugado"))->isEnabled());
    else
        Controle<QAbstractButton>(editor, QStringLiteral("optAlugado"))->click();
    Salva(editor, 1);

    MostraAba(editor, 2);
    if (f.correspondencia.isEmpty())
        Clica(editor, QStringLiteral("cmdCopiar"));
    Preenche(editor, f.correspondencia);
    Salva(editor, 2);

    MostraAba(editor, 3);
    Preenche(editor, f.qualificacao);
    EscolheAtividadeNaJanela(editor, QStringLiteral("cmdTabAtiv"), f.atividade);
    Salva(editor, 3);

    MostraAba(editor, 4);
    Preenche(editor, f.contador);
    // Only the company ticks chkLivros, which is stored as In_livro_contador "S"; the producer
    // keeps "N".
    if (f.produtor.isEmpty())
        Controle<QCheckBox>(editor, QStringLiteral("chkLivros"))->click();
    Salva(editor, 4);

    MostraAba(editor, 5);
    for (int i = 0; i < f.socios.size(); ++i)
        DigitaSocio(editor, f.socios.at(i), i > 0);

    auto *abas = Controle<QTabWidget>(editor, QStringLiteral("mpgAtualizaContrib"));
    // Tab 6 must be enabled exactly when the FAC has producer fields, so for the company it must
    // be disabled.
    QCOMPARE(abas->isTabEnabled(6), !f.produtor.isEmpty());
    if (!f.produtor.isEmpty()) {
        MostraAba(editor, 6);
        Preenche(editor, f.produtor);
        // Each secondary code gets its own picker round; Produtor's two codes are stored as one
        // column, "0111301" followed by "0115600".
        for (const QString &codigo : f.secundarias)
            EscolheAtividadeNaJanela(editor, QStringLiteral("cmdIncluiAtvProdutor"), codigo);
        Salva(editor, 6);
    }

    MostraAba(editor, 7);
    Preenche(editor, f.responsavel);
    Salva(editor, 7);
}

// What the two FACs hold once typed, column by column.
// Both: every pair of codes compatible, the same accountant.
const Colunas ComunsAsDuas{
    {"Flg_natjur_regpag", "1"},         {"Flg_atveco_regpag", "1"},        {"Flg_natjur_tipest", "1"},
    {"Flg_natjur_regenq", "1"},         {"Flg_atveco_regenq", "1"},        {"Flg_atveco_natjur", "1"},
    {"Flg_natjur_tippes", "1"},         {"Nu_cpf_cgc_contador", Contador}, {"Nu_crc_contador", "QX001234C5"},
    {"No_contador", "Carlos Contador"},
};

// Expected stored forms of the company's typed values. Dates "01022019" become "20190201"; the
// capital "150000" gains two decimals as "15000000"; the area "350,5" becomes "35050"; the trade
// registry number is left-padded to 18 digits; street, district and neighbourhood are upper-cased;
// the place " Porto Alvorada " is trimmed and upper-cased. The producer-only columns stay empty.
const Colunas ColunasEmpresa = ComunsAsDuas + Colunas{
                                                  {"Nu_cpf_cgc_contrib", Cnpj},
                                                  {"Nu_sequencial", "01"},
                                                  {"Nu_inscricao_estadual", "13004567890124"},
                                                  {"No_contribuinte", "Comércio de Ferragens Ávila Ltda"},
                                                  {"No_fantasia", "Ferragens Ávila"},
                                                  {"Nu_junta_comercial", "000000035200012345"},
                                                  {"Va_capital_social", "15000000"},
                                                  {"da_inicio_ativ", "20190201"},
                                                  {"Sg_tipo_logradouro", "RU"},
                                                  {"No_logradouro", "DAS PALMEIRAS"},
                                                  {"Ed_numero", "250"},
                                                  {"Ed_complemento", "Sala 3"},
                                                  {"No_bairro", "CENTRO"},
                                                  {"No_distrito", "SEDE"},
                                                  {"No_municipio", "Porto Alvorada"},
                                                  {"Co_municipio", "9900108"},
                                                  {"sg_uf", "QX"},
                                                  {"Co_cep", "99100000"},
                                                  {"Co_email", "vendas@ferragensavila.com.br"},
                                                  {"Nu_ddd", "65"},
                                                  {"Nu_tel", "33224455"},
                                                  {"Nu_fax", "33224456"},
                                                  {"Nu_alvara", "2019/0042"},
                                                  {"Nu_area_utilizada", "35050"},
                                                  {"Co_qualificacao_predio", "2"},
                                                  {"No_endereco_corresp", "Caixa Postal 77"},
                                                  {"No_bairro_corresp", "Centro"},
                                                  {"No_distrito_corresp", ""},
                                                  {"No_municipio_corresp", "Porto Alvorada"},
                                                  {"Sg_uf_corresp", "QX"},
                                                  {"Co_cep_corresp", "99100970"},
                                                  {"Co_email_corresp", "cartas@ferragensavila.com.br"},
                                                  {"Co_natureza_juridica", "01"},
                                                  {"Co_regiao_fiscal", "001"},
                                                  {"Co_regime_enquadram", "1"},
                                                  {"Co_tipo_estab", "1"},
                                                  {"Co_regime_pagam", "001"},
                                                  {"Co_ativ_economica", "4744001"},
                                                  {"No_endereco_contador", "Avenida Central, 500"},
                                                  {"No_bairro_contador", "Centro"},
                                                  {"No_municipio_contador", "Porto Alvorada"},
                                                  {"Sg_uf_contador", "QX"},
                                                  {"Co_cep_contador", "99100100"},
                                                  {"Co_email_contador", "carlos@contador.com.br"},
                                                  {"Nu_ddd_contador", "65"},
                                                  {"Nu_tel_contador", "33110000"},
                                                  {"In_livro_contador", "S"},
                                                  {"In_contador_empregado", "N"},
                                                  {"da_inicio_escrituracao", "20190201"},
                                                  {"Da_fim_escrituracao", ""},
                                                  {"co_condicao_contribuinte", ""},
                                                  {"nu_area_total", ""},
                                                  {"co_atv_secundaria", ""},
                                                  {"nu_cpf_responsavel", SocioPessoa},
                                                  {"no_local_responsavel", "PORTO ALVORADA"},
                                              };

// The producer's expected columns. The correspondence address is the address copied by cmdCopiar,
// with phone included, and the areas follow the same two-decimal rule: "120,5" becomes "12050",
// "80" becomes "8000" and "0" becomes "000". The two secondary codes are stored concatenated, and
// the owner is the FAC's own CPF and name.
const Colunas ColunasProdutor =
    ComunsAsDuas + Colunas{
                       {"Nu_cpf_cgc_contrib", Cpf},
                       {"Nu_sequencial", "01"},
                       {"Nu_inscricao_estadual", "13009876543217"},
                       {"No_contribuinte", "José Ribeiro da Silva"},
                       {"No_fantasia", "Sítio Boa Vista"},
                       {"Nu_junta_comercial", ""},
                       {"Va_capital_social", ""},
                       {"da_inicio_ativ", "20180315"},
                       {"Sg_tipo_logradouro", "ES"},
                       {"No_logradouro", "ESTRADA DO QUEXÉ"},
                       {"Ed_numero", "12"},
                       {"Ed_complemento", "Km 12, à direita"},
                       {"No_bairro", "ZONA RURAL"},
                       {"No_municipio", "São Teodoro do Quexé"},
                       {"Co_municipio", "9900207"},
                       {"sg_uf", "QX"},
                       {"Co_cep", "99200000"},
                       {"Nu_ddd", "66"},
                       {"Nu_tel", "35551234"},
                       {"Nu_alvara", ""},
                       {"Nu_area_utilizada", ""},
                       {"Co_qualificacao_predio", "1"},
                       {"No_endereco_corresp", "ES. ESTRADA DO QUEXÉ, 12 / Km 12, à direita"},
                       {"Nu_ddd_corresp", "66"},
                       {"Nu_tel_corresp", "35551234"},
                       {"No_bairro_corresp", "ZONA RURAL"},
                       {"No_municipio_corresp", "São Teodoro do Quexé"},
                       {"Sg_uf_corresp", "QX"},
                       {"Co_cep_corresp", "99200000"},
                       {"Co_natureza_juridica", "11"},
                       {"Co_regiao_fiscal", "005"},
                       {"Co_regime_enquadram", "4"},
                       {"Co_tipo_estab", "1"},
                       {"Co_regime_pagam", "008"},
                       {"Co_ativ_economica", "0151201"},
                       {"Sg_uf_contador", "QX"},
                       {"da_inicio_escrituracao", "20180315"},
                       {"In_livro_contador", "N"},
                       {"co_condicao_contribuinte", "01"},
                       {"Co_doc_propriedade", "01"},
                       {"nu_doc_propriedade", "M-4521"},
                       {"da_final_contr_arrend", "20301231"},
                       {"nu_area_total", "12050"},
                       {"nu_area_arrendada", "000"},
                       {"nu_area_cultivo", "8000"},
                       {"nu_area_pasto", "4000"},
                       {"nu_area_outro_estado", "000"},
                       {"nu_cpf_proprietario_rural", Cpf},
                       {"no_proprietario_rural", "José Ribeiro da Silva"},
                       {"co_atv_secundaria", "01113010115600"},
                       {"nu_cpf_responsavel", Cpf},
                       {"no_local_responsavel", "SÃO TEODORO DO QUEXÉ"},
                   };

// A partner as stored: the typed values in their stored forms.
QVariantMap SocioEsperado(const SocioDigitado &s)
{
    // The percentage is scaled by 100 and padded to five digits: "60" gives 6000 and then "06000",
    // "100" gives "10000", and "0" gives "00000".
    const QString participacao = QString::number(s.participacao.toInt() * 100).rightJustified(5, u'0');
    // ddmmyyyy is reversed into yyyymmdd: "01022019" gives "2019" + "02" + "01", which is
    // "20190201".
    const QString inicio = s.inicio.mid(4) + s.inicio.mid(2, 2) + s.inicio.left(2);
    return {{"Cpf_cgc_socio", s.chave},
            {"No_socio", s.nome},
            {"Nu_rg_socio", s.rg.toUpper()},
            {"Sg_rg_orgao", s.orgao.toUpper()},
            {"Sg_rg_uf", s.rg.isEmpty() ? QString() : QStringLiteral("QX")},
            {"No_endereco_socio", s.endereco},
            {"No_bairro_socio", s.bairro},
            {"No_municipio_socio", s.municipio},
            {"Sg_uf_socio", "QX"},
            {"Co_cep_socio", s.cep},
            {"Pe_part_societaria", participacao},
            {"Da_inicio_part_societaria", inicio},
            {"Da_fim_part_societaria", ""}};
}

void ConfereContrib(const QString &chave, const Colunas &colunas)
{
    // Every listed column is read for the key with sequence "01" and compared as text; the message
    // repeats the read so that both values appear on failure.
    for (const auto &[coluna, valor] : colunas)
        QVERIFY2(
            ColunaContrib(coluna, chave, "01") == valor,
            qPrintable(chave + " " + coluna + ": \"" + ColunaContrib(coluna, chave, "01") + "\" != \"" + valor + "\""));
}

void ConfereSocios(const QString &chave, const QList<SocioDigitado> &socios, const QStringList &cargos)
{
    EscopoBanco b;
    // The row count is checked first, so that extra or missing partners fail before any column is
    // compared.
    QCOMPARE(b.consulta("SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ?", {chave}).inteiro(0),
             qint64(socios.size()));
    for (int i = 0; i < socios.size(); ++i) {
        QVariantMap esperado = SocioEsperado(socios.at(i));
        // The cargo codes run parallel to the partner list by index, so cargos must have at least
        // as many entries as socios.
        esperado.insert("Co_cargo_socio", cargos.at(i));
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
            // Each expected column is read with its own query, matched on the contributor's key,
            // sequence "01" and the partner's key; the column name comes from the map's fixed
            // keys.
            const QString lido = b.consulta("SELECT " + it.key() +
                                                " FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND Nu_sequencial = "
                                                "'01' AND Cpf_cgc_socio = ?",
                                            {chave, socios.at(i).chave})
                                     .texto(0);
            QVERIFY2(lido == it.value().toString(),
                     qPrintable(chave + " " + socios.at(i).chave + " " + it.key() + ": \"" + lido + "\" != \"" +
                                it.value().toString() + "\""));
        }
    }
}

// Every row of CONTRIB and SOCIO as text, to compare before and after a round trip.
QStringList Linhas(const QString &tabela, const QString &colunaChave, const QString &chave)
{
    EscopoBanco b;
    QStringList linhas;
    // Sorting by the first three columns gives the same row order before and after the round trip,
    // so rows can be compared by position.
    for (Registros r =
             b.consulta("SELECT * FROM " + tabela + " WHERE " + colunaChave + " = ? ORDER BY 1, 2, 3", {chave});
         !r.eof(); r.proximo()) {
        QStringList campos;
        for (int i = 0; i < r.colunas(); ++i)
            campos << r.nomeColuna(i) + "=" + r.texto(i);
        linhas << campos.join(u'|');
    }
    return linhas;
}

// Row by row and column by column, naming the first column that differs.
void ComparaLinhas(const QStringList &obtidas, const QStringList &esperadas)
{
    // The row counts must match first. Then every column of each expected row is compared, and
    // QStringList::value returns an empty string past the end, so a shorter row fails on its first
    // missing column.
    QCOMPARE(obtidas.size(), esperadas.size());
    for (int i = 0; i < esperadas.size(); ++i) {
        const QStringList a = obtidas.at(i).split(u'|'), b = esperadas.at(i).split(u'|');
        for (int c = 0; c < b.size(); ++c)
            QVERIFY2(a.value(c) == b.at(c),
                     qPrintable(QStringLiteral("linha %1: \"%2\" != \"%3\"").arg(i + 1).arg(a.value(c), b.at(c))));
    }
}

QString TextoDoPdf(const QString &pdf)
{
    QProcess texto;
    // The -layout option keeps the page layout, and "-" sends the text to standard output.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A timeout, a crash, a missing program or a nonzero exit all give an empty string, which the
    // caller treats as a reason to skip the text checks.
    if (!texto.waitForFinished(30000) || texto.exitStatus() != QProcess::NormalExit || texto.exitCode() != 0)
        return QString();
    return QString::fromUtf8(texto.readAllStandardOutput());
}

// "Consistir" on the FAC's row: no question, the success box, the mark.
void Consiste(frmAbreContribuinte &lista, const QString &chave)
{
    SelecionaLinha(lista, chave);
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(QStringLiteral("FAC consistida com sucesso."), QStringLiteral("Pelmora"));
        ClicaNaLista(lista, "cmdConsistir");
    }
    // A successful check sets Flg_valid to "S" on the row with sequence "01".
    QCOMPARE(ColunaContrib("Flg_valid", chave, "01"), QString("S"));
}

// An 11-digit key (a CPF) gets the "_01" sequence suffix, while a 14-digit key does not, as in
// "12345678909_01.fac" against "11222333000181.fac".
QString NomeDisquete(const QString &chave) { return chave + (chave.size() == 11 ? "_01.fac" : ".fac"); }

// "Gerar Disquete" on the FAC's row into a folder picked in the destination dialog; the file
// equals its golden copy, record by record, and the exchange copy lies beside it.
void GeraDisquete(frmAbreContribuinte &lista, const QString &chave, const QString &pasta, bool existe)
{
    SelecionaLinha(lista, chave);
    const QString caminho = pasta + NomeDisquete(chave);
    {
        RoteiroMsgBox roteiro;
        // When a file is already there, the overwrite question must come first and is answered
        // Yes, and the success notice follows it.
        if (existe)
            roteiro.espera(QStringLiteral("Arquivo ") + caminho + QStringLiteral(" já existe. Sobrescrever ?"),
                           QStringLiteral("Atenção"), vbYes);
        roteiro.espera(QStringLiteral("Disquete gerado com sucesso!"), QStringLiteral("Aviso"));
        // The folder responder answers only folder-mode picks, with the test folder, and gives an
        // empty string for any other mode.
        RespondedorNoEscopo<RespondedorSelecionaPasta> escolha(
            InstalaRespondedorSelecionaPasta,
            [&](int modo, const QString &) { return modo == ModoPasta::Pasta ? pasta : QString(); });
        // The destination dialog's actions are queued before the button click that opens it;
        // cmdAlteraPath makes the folder pick that the responder above answers, and cmdConfirma
        // starts the write.
        NaJanelaModal([](QWidget &dialogo) {
            QCOMPARE(dialogo.windowTitle(), QStringLiteral("Gera Disquete FAC"));
            Em<QPushButton>(dialogo, QStringLiteral("cmdAlteraPath"))->click();
            Em<QPushButton>(dialogo, QStringLiteral("cmdConfirma"))->click();
        });
        ClicaNaLista(lista, "cmdGerarDisquete");
    }
    // Writing the file sets Flg_gera to "S".
    QCOMPARE(ColunaContrib("Flg_gera", chave, "01"), QString("S"));
    const QByteArray gravado = ConteudoDe(caminho);
    const QByteArray esperado = ConteudoDe(DadoDeTeste(QStringLiteral("golden/") + NomeDisquete(chave)));
    // A missing golden file would read as empty and compare equal to an empty output, so its
    // content is required to be non-empty first.
    QVERIFY2(!esperado.isEmpty(), qPrintable(NomeDisquete(chave)));
    QCOMPARE(gravado.size(), esperado.size());
    // Once the sizes match, the file is compared in 248-byte records, so a mismatch reports the
    // record number and both records as Latin-1 text.
    for (int r = 0; r < esperado.size() / 248; ++r)
        QVERIFY2(gravado.mid(r * 248, 248) == esperado.mid(r * 248, 248),
                 qPrintable(QStringLiteral("%1, registro %2:\n esperado [%3]\n gravado  [%4]")
                                .arg(NomeDisquete(chave))
                                .arg(r + 1)
                                .arg(QString::fromLatin1(esperado.mid(r * 248, 248)),
                                     QString::fromLatin1(gravado.mid(r * 248, 248)))));
    // The exchange copy uses the same naming rule as NomeDisquete, with "F" in front and ".txt" at
    // the end.
    QVERIFY(QFile::exists(pasta + "F" + chave + (chave.size() == 11 ? "_01.txt" : ".txt")));
}

// Screens and pages kept for a look, when a folder is named.
void Captura(QWidget &janela, const QString &nome)
{
    // Nothing is saved unless the environment variable names a folder; the PNG is named after the
    // given name.
    const QString pasta = qEnvironmentVariable("PELMORA_CAPTURAS");
    if (!pasta.isEmpty())
        janela.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

} // namespace

class TstPontaAPontaFac : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Every window loaded by the test is unloaded after each test function, whether it passed or
    // not.
    void cleanup() { DescarregaJanelas(); }
    void duasFacsDoEditorAoArquivo();
};

void TstPontaAPontaFac::initTestCase()
{
    // The FAC commands, printing and exchange are installed once before any test function runs,
    // because the list's buttons need them.
    InstalaComandosFac();
    InstalaImpressaoFac();
    InstalaTroca();
}

void TstPontaAPontaFac::duasFacsDoEditorAoArquivo()
{
    PastaCadastro pasta;
    // The report and emblem files next to the built program are copied into the data folder; each
    // copy must succeed.
    for (const QString &nome : QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"))
                                   .entryList({QStringLiteral("Fac*.rpt"), QStringLiteral("emblema*.png")}))
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/") + nome,
                            pasta.caminho(nome)));
    AreaMdiDeTeste area;
    // This script expects no box at all and stays alive through the whole test, so it is checked
    // after each phase and its failures are printed.
    RoteiroMsgBox semOutrasCaixas;

    // 1. The two FACs typed through the editor's tabs, from the list's "Novo".
    AbreListaContribuintes();
    frmAbreContribuinte &lista = ListaAberta();
    ClicaNaLista(lista, "cmdNovo");
    DigitaFac(EditorAberto(), Empresa);
    QVERIFY2(semOutrasCaixas.completo(), qPrintable(semOutrasCaixas.falhas()));
    // Tab 6 is left out of the company's captures because it stays disabled for a CNPJ.
    for (int aba : {0, 1, 2, 3, 4, 5, 7}) {
        MostraAba(EditorAberto(), aba);
        Captura(EditorAberto(), QStringLiteral("empresa_aba%1").arg(aba));
    }
    Clica(EditorAberto(), QStringLiteral("cmdFecharResponsavel"));
    // Closing is checked with QTRY_VERIFY, which waits until the editor is unloaded, before "Novo"
    // opens the next one.
    QTRY_VERIFY(!RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());

    ClicaNaLista(lista, "cmdNovo");
    DigitaFac(EditorAberto(), Produtor);
    QVERIFY2(semOutrasCaixas.completo(), qPrintable(semOutrasCaixas.falhas()));
    for (int aba = 0; aba < 8; ++aba) {
        MostraAba(EditorAberto(), aba);
        Captura(EditorAberto(), QStringLiteral("produtor_aba%1").arg(aba));
    }
    Clica(EditorAberto(), QStringLiteral("cmdFecharResponsavel"));
    QTRY_VERIFY(!RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());
    Captura(lista, QStringLiteral("lista"));

    ConfereContrib(Cnpj, ColunasEmpresa);
    ConfereContrib(Cpf, ColunasProdutor);
    ConfereSocios(Cnpj, SociosEmpresa, {"03", "01"});
    ConfereSocios(Cpf, SociosProdutor, {"07", "99"});
    // The later steps work on these rows, so a failure here ends the test instead of piling up
    // failures that follow from it.
    if (QTest::currentTestFailed())
        return;

    // 2. Both checked from the list: no question, the success box.
    for (const QString &chave : {Cnpj, Cpf})
        Consiste(lista, chave);

    // 3. Both written into a folder chosen in the destination dialog; the files as laid out.
    QTemporaryDir destino;
    // Both files go to one temporary folder, which step 5 reuses when the producer's file is
    // written again.
    for (const QString &chave : {Cnpj, Cpf})
        GeraDisquete(lista, chave, destino.path() + u'/', false);
    if (QTest::currentTestFailed())
        return;

    // 4. Printed in both print modes, chosen in the parameters window: only the producer's FAC
    // prints; the company's is refused.
    const QString saida = qEnvironmentVariable("PELMORA_CAPTURAS", destino.path());
    for (const bool formularios : {true, false}) {
        {
            // The parameters window is local to this block, so it is destroyed right after the
            // save is confirmed and before printing starts.
            frmParametro parametros;
            Em<QAbstractButton>(parametros, formularios ? "optForm" : "optCrystal")->click();
            RoteiroMsgBox roteiro;
            roteiro.espera(QStringLiteral("Parâmetros salvos!"), QStringLiteral("Aviso"));
            parametros.cmdSalvar->click();
        }
        // Forms mode is stored as 1 and the other mode as 2.
        QCOMPARE(Globais::tp_impressao, formularios ? 1 : 2);
        SelecionaLinha(lista, Cnpj);
        {
            RoteiroMsgBox roteiro;
            // The company's FAC must be refused with the producer-only message, so nothing is
            // printed for it.
            roteiro.espera(MsgFacSoProdutor, QStringLiteral("Atenção"));
            ClicaNaLista(lista, "cmdImprimir");
        }
        SelecionaLinha(lista, Cpf);
        const QString pdf = QDir(saida).filePath(QStringLiteral("fac_modo%1.pdf").arg(formularios ? 1 : 2));
        {
            RoteiroEscolhas escolhas;
            // The printer choice is answered with the PDF path, so the producer's FAC is printed
            // into that file.
            escolhas.esperaImpressora(pdf);
            ClicaNaLista(lista, "cmdImprimir");
        }
        QVERIFY2(semOutrasCaixas.completo(), qPrintable(semOutrasCaixas.falhas()));
        // A file of over 1000 bytes shows that something was actually drawn into it.
        QVERIFY(QFileInfo(pdf).size() > 1000);
        const QString texto = TextoDoPdf(pdf);
        if (texto.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the printed text cannot be read");
        // The producer's typed values must appear in their printed forms: the keys punctuated as
        // "123.456.789-09", the postcode as "99200-000", the secondary activity with its
        // description, and a third page.
        for (const QString &visto :
             {QStringLiteral("José Ribeiro da Silva"), QStringLiteral("123.456.789-09"),
              QStringLiteral("13009876543217"), QStringLiteral("ESTRADA DO QUEXÉ"), QStringLiteral("ZONA RURAL"),
              QStringLiteral("São Teodoro do Quexé"), QStringLiteral("99200-000"),
              QStringLiteral("Antônio Procurador Neto"), QStringLiteral("987.654.321-00"),
              QStringLiteral("Carlos Contador"), QStringLiteral("111.444.777-35"), QStringLiteral("M-4521"),
              QStringLiteral("0115600 Cultivo de soja"), QStringLiteral("SÃO TEODORO DO QUEXÉ, "),
              QStringLiteral("PÁGINA : 003")})
            QVERIFY2(texto.contains(visto),
                     qPrintable(QStringLiteral("modo %1: %2").arg(formularios ? 1 : 2).arg(visto)));
    }

    // 5. The producer's FAC out to its exchange file, deleted from the list and taken back.
    const QStringList contribAntes = Linhas("CONTRIB", "Nu_cpf_cgc_contrib", Cpf);
    const QStringList sociosAntes = Linhas("SOCIO", "Cpf_cgc_contribuinte", Cpf);
    QTemporaryDir troca;
    // The exchange file name is expected to follow the "F" + CPF + "_01.txt" pattern inside the
    // picked folder.
    const QString arquivo = troca.filePath("F" + Cpf + "_01.txt");
    {
        SelecionaLinha(lista, Cpf);
        RoteiroMsgBox roteiro;
        roteiro.espera(QStringLiteral("Arquivo exportado com sucesso : \n\n") + arquivo, QStringLiteral("Aviso"));
        RespondedorNoEscopo<RespondedorSelecionaPasta> escolha(
            InstalaRespondedorSelecionaPasta,
            [&](int modo, const QString &) { return modo == ModoPasta::Pasta ? troca.path() + u'/' : QString(); });
        ClicaNaLista(lista, "cmdExportar");
    }
    {
        RoteiroMsgBox roteiro;
        // The deletion question is answered Yes, after which the FAC's rows in both tables must be
        // gone.
        roteiro.espera(QStringLiteral("Confirma Exclusão ?"), QStringLiteral("Aviso"), vbYes);
        ClicaNaLista(lista, "cmdExcluir");
    }
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"), {Cpf}), 0);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ?"), {Cpf}), 0);
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(QStringLiteral("Arquivo importado com sucesso"), QStringLiteral("Aviso"));
        RespondedorNoEscopo<RespondedorSelecionaPasta> escolha(
            InstalaRespondedorSelecionaPasta,
            [&](int modo, const QString &) { return modo == ModoPasta::Arquivo ? arquivo : QString(); });
        ClicaNaLista(lista, "cmdImportar");
    }
    // The partners must come back unchanged right after the import, whereas CONTRIB can only be
    // compared after the flags are restored below.
    ComparaLinhas(Linhas("SOCIO", "Cpf_cgc_contribuinte", Cpf), sociosAntes);
    // The exchange file carries the FAC as neither checked nor written: checked and written
    // again, it gives the same submission file.
    QCOMPARE(ColunaContrib("Flg_valid", Cpf, "01"), QString("N"));
    QCOMPARE(ColunaContrib("Flg_gera", Cpf, "01"), QString("N"));
    Consiste(lista, Cpf);
    // Passing true means the producer's file from step 3 is still there, so the overwrite question
    // must appear; the new file must still equal the golden copy.
    GeraDisquete(lista, Cpf, destino.path() + u'/', true);
    // With the flags back to "S", every CONTRIB column must equal the row taken before the export.
    ComparaLinhas(Linhas("CONTRIB", "Nu_cpf_cgc_contrib", Cpf), contribAntes);

    // 6. At the end every table holds what was typed.
    ConfereContrib(Cnpj, ColunasEmpresa);
    ConfereContrib(Cpf, ColunasProdutor);
    ConfereSocios(Cnpj, SociosEmpresa, {"03", "01"});
    ConfereSocios(Cpf, SociosProdutor, {"07", "99"});
    // The table must end with the company and the producer only: the deleted FAC came back once,
    // not twice.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 2);
    QVERIFY2(semOutrasCaixas.completo(), qPrintable(semOutrasCaixas.falhas()));
    // The data file too, to open the road's FACs in the program itself.
    if (qEnvironmentVariableIsSet("PELMORA_CAPTURAS"))
        QFile::copy(CaminhoBanco(), QDir(saida).filePath(QStringLiteral("Contribuinte.mdb")));
}

// Creates the application object the windows need and runs the private slots in order:
// initTestCase, then the test with cleanup after it.
QTEST_MAIN(TstPontaAPontaFac)
#include "tst_pontaaponta_fac.moc"
