// The rules of the FAC check, one table per group of rules: a fixture FAC that breaks one
// rule, and the findings expected (text, title, where Yes leads), in order.

#include "ConsistenciaFac.h"
#include "FixtureBanco.h"
#include "FixtureFac.h"

#include <QtTest>

#include <functional>

namespace {
// Line break used inside every expected finding text. descreve turns it into a visible "\n", so
// each finding still prints on one line.
const QString LF = "\n";
// Closing question shared by compatibility findings (cc) and most findings built with propria.
// Required-field findings (vco) end with "Preencher este campo agora ?" instead.
const QString Corrigir = "Corrigir agora ?";

// Expected "required field not filled" question for field rotulo. aba is an int so the tables can
// write tab numbers and cast them here. The destination focuses the control named controle. socio
// stays empty for contributor fields and holds the partner key for partner fields.
AchadoFac vco(const QString &rotulo, int aba, const QString &controle, const QString &socio = QString())
{
    // The flag after the title is true, as in the other question findings. The destination carries
    // true so the editor focuses the control rather than only opening the tab.
    return {"Campo obrigatório não preenchido : " + rotulo + "." + LF + "Preencher este campo agora ?",
            "Aviso",
            true,
            {static_cast<AbaEditor>(aba), socio, true, controle}};
}

// Expected incompatibility question. Its destination names the tab only, with no partner, no focus
// and an empty control, so the editor opens the tab without choosing a field.
AchadoFac cc(const QString &mensagem, int aba)
{
    // The text is the rule's message, a line break, then Corrigir. The title is always "Aviso".
    return {mensagem + LF + Corrigir, "Aviso", true, {static_cast<AbaEditor>(aba), "", false, ""}};
}

// For findings whose text, title or destination fit neither vco nor cc. Each caller spells out all
// three.
AchadoFac propria(const QString &texto, const QString &titulo, DestinoEdicao destino)
{
    // The question flag is fixed to true. Entries that need a false flag, such as AvisoRestricao,
    // are built inline instead.
    return {texto, titulo, true, std::move(destino)};
}

// The error that ends the check on a value the rules cannot read as a number.
AchadoFac naoNumero(const QString &rotulo, const QString &valor)
{
    // Unlike the questions, the third value is false and a fifth value true is added. descreve
    // then labels the finding "erro", which takes precedence over the question label. The
    // destination is empty because no field is opened.
    return {"O campo " + rotulo + " não contém um número: \"" + valor + "\"." + LF + "A FAC não foi consistida.",
            "Erro!", false, DestinoEdicao{}, true};
}

using Mudanca = std::function<void(FixtureFac &, ConsultasFixas &)>;

// One table row: a fixture FAC, a change that breaks a rule, and the findings the check must
// return.
struct Caso {
    // Row name shown by QTest. linhas uses it as the data tag.
    const char *nome;
    // Chooses FacCnpj() when true and FacCpf() otherwise. Many rules apply to only one kind, so
    // paired rows differ only in this flag.
    bool cnpj;
    // May be empty. confere then checks the untouched fixture, which the "CPF válido" and "CNPJ
    // válido" rows expect to raise nothing.
    Mudanca muda;
    // Exact list, in order. confere compares the whole sequence, so an extra, missing or reordered
    // finding fails the row.
    QList<AchadoFac> esperados;
};

// Change that sets one contributor column. coluna must be a string literal or other storage that
// outlives the returned lambda, since the lambda keeps only the pointer.
Mudanca poe(const char *coluna, const QVariant &valor)
{
    // valor is copied into the lambda, so a temporary QVariant passed in is safe to use when the
    // change runs later.
    return [=](FixtureFac &f, ConsultasFixas &) { f.contrib[coluna] = valor; };
}

// Change that sets one column on the partner whose key is codigo, using the fixture's lookup by
// key.
Mudanca poeSocio(const QString &codigo, const char *coluna, const QVariant &valor)
{
    // The key is copied as a QString, so callers may pass temporaries.
    return [=](FixtureFac &f, ConsultasFixas &) { f.socio(codigo)[coluna] = valor; };
}

// Combines changes into one, run left to right. A later change to the same column overwrites an
// earlier one.
Mudanca junta(std::initializer_list<Mudanca> mudancas)
{
    // The initializer_list's elements are copied into a vector. The list's backing array ends with
    // the call, but the lambda runs later inside confere.
    return [m = std::vector<Mudanca>(mudancas)](FixtureFac &f, ConsultasFixas &c) {
        // Every change gets the same fixture and lookups, so lookup tweaks and column changes can
        // be mixed in one junta call.
        for (const Mudanca &x : m)
            x(f, c);
    };
}

// Without a state registration no start date may be given anywhere.
Mudanca semInscricao()
{
    // Clears the registration and every date the rules tie to it. A case can then set back exactly
    // one date and see only that date's finding.
    return [](FixtureFac &f, ConsultasFixas &) {
        // An empty registration is the condition the "omitir" rules test for.
        f.contrib["Nu_inscricao_estadual"] = "";
        // Cleared so the activity-start rule stays quiet unless a case sets the date again, as
        // "início da atividade sem inscrição" does.
        f.contrib["da_inicio_ativ"] = "";
        // Cleared for the same reason, for the bookkeeping-start rule in the accountant table.
        f.contrib["da_inicio_escrituracao"] = "";
        // Taken by reference so each partner map in the fixture is changed in place. A copy would
        // leave the partners' dates set.
        for (QVariantMap &s : f.socios)
            s["Da_inicio_part_societaria"] = "";
    };
}

// Key of the titular in the CPF fixture. The "titular com branco na chave" row replaces
// socios[0]'s key with this value plus a blank.
const QString Cpf = "12345678909";
// Partner keys passed to poeSocio and to vco's socio argument. Expected destinations must carry
// the same key the check reports.
const QString SocioCpf = "52998224725";
const QString SocioCnpj = "11444777000161";
const QString SocioCpe = "12345678";

// Renders a finding as one comparable line: text, title, kind, tab index, partner, focus flag and
// control. Every field that matters takes part in the comparison.
QString descreve(const AchadoFac &a)
{
    // The text is copied before replace, so the finding itself is left unchanged. The first arg
    // call fills %1 to %3 and the later ones fill %4 to %7 in turn.
    return QString("[%1 | %2 | %3 | aba %4 sócio '%5' foco %6 '%7']")
        .arg(QString(a.texto).replace(LF, "\\n"), a.titulo,
             a.encerra ? "erro" : a.pergunta ? "pergunta" : "aviso")
        .arg(IndiceAba(a.destino.aba))
        .arg(a.destino.socio)
        .arg(a.destino.foco)
        .arg(a.destino.controle);
}

// Runs one case: build the fixture, apply the change, read it, run the check, compare the
// findings.
void confere(const Caso &caso)
{
    // The change runs on a fresh fixture each time, so rows never see another row's edits.
    FixtureFac f = caso.cnpj ? FacCnpj() : FacCpf();
    ConsultasFixas consultas;
    // Lookups are changed before the FAC is read, so rules that ask them see the row's settings.
    if (caso.muda)
        caso.muda(f, consultas);
    // The FAC is read only after every change, so changes made after this line would not reach the
    // check.
    const FacLida fac = f.lida();
    // The lookups keep a pointer to fac, a local that lives until confere returns. The check
    // therefore runs in this scope.
    consultas.fac = &fac;
    // Returns the findings in the order the rules raised them.
    const std::vector<AchadoFac> achados = ConsisteFac(fac, consultas);
    // Both lists go through descreve so the comparison covers every field and a failure prints
    // readable text.
    QStringList obtidos, esperados;
    for (const AchadoFac &a : achados)
        obtidos << descreve(a);
    for (const AchadoFac &a : caso.esperados)
        esperados << descreve(a);
    // Joining with newlines makes one QCOMPARE show both full lists, so the first differing
    // finding and any extra ones are visible together.
    QCOMPARE(obtidos.join("\n"), esperados.join("\n"));
}

// Builds one data row per case. The row carries only the index into the static table, so Caso,
// with its std::function, never has to be a QTest column type.
void linhas(const QList<Caso> &casos)
{
    // The column name must match the QFETCH(int, indice) in each test slot.
    QTest::addColumn<int>("indice");
    // Row i refers to casos[i]. The test slot indexes the same table, which the _data and test
    // functions share because each table is a function-local static.
    for (int i = 0; i < casos.size(); ++i)
        QTest::newRow(casos[i].nome) << i;
}

// Identification, address and correspondence rules. The table is built once on first call and
// returned by reference, so indices from linhas stay valid.
const QList<Caso> &casosIdentificacao()
{
    // "nome só de brancos" expects nothing, so blanks count as filled for the name. Paired
    // CNPJ/CPF rows show capital, permit and used area required only of a CNPJ. An empty
    // municipality is expected on cmdMunicipio in the registering state but on txtMunicipio in
    // another state.
    static const QList<Caso> casos{
        {"CPF válido", false, {}, {}},
        {"CNPJ válido", true, {}, {}},
        {"inscrição com dígito errado",
         false,
         poe("Nu_inscricao_estadual", "12345678901230"),
         {propria("Inscrição Estadual incorreta." + LF + Corrigir, "Atenção", {AbaEditor::Identificacao, "", true, "txtInscricao"})}},
        {"inscrição de 13 algarismos",
         false,
         poe("Nu_inscricao_estadual", "1234567890123"),
         {propria("Inscrição Estadual incorreta." + LF + Corrigir, "Atenção", {AbaEditor::Identificacao, "", true, "txtInscricao"})}},
        {"inscrição com letras",
         false,
         poe("Nu_inscricao_estadual", "1234567890123X"),
         {propria("Inscrição Estadual incorreta." + LF + Corrigir, "Atenção", {AbaEditor::Identificacao, "", true, "txtInscricao"})}},
        {"nome vazio", false, poe("No_contribuinte", ""), {vco("Nome/Razão Social", 0, "txtRazaoSocial")}},
        {"nome só de brancos", false, poe("No_contribuinte", "   "), {}},
        {"junta exigida e vazia",
         true,
         junta({poe("Nu_junta_comercial", ""),
                [](FixtureFac &, ConsultasFixas &c) {
                    // Adds the fixture's company nature to the yes list of the JuntaComercial
                    // lookup. The next row, without this, expects no finding for the same empty
                    // field.
                    c.sim(IndicadorConsulta::JuntaComercial) << CodigoFixture::NaturezaEmpresa;
                }}),
         {vco("Junta Comercial", 0, "txtJuntaComercial")}},
        {"junta não exigida", true, poe("Nu_junta_comercial", ""), {}},
        {"capital vazio, CNPJ", true, poe("Va_capital_social", ""), {vco("Capital Social", 0, "txtCapitalSocial")}},
        {"capital vazio, CPF", false, poe("Va_capital_social", ""), {}},
        {"início da atividade vazio",
         false,
         poe("da_inicio_ativ", ""),
         {vco("Data de Início da Atividade", 0, "txtDataInicioAtv")}},
        {"início da atividade sem inscrição",
         false,
         junta({semInscricao(), poe("da_inicio_ativ", "20200101")}),
         {cc("Se a Inscrição Estadual não for informada, omitir Data Início Atividade.", 0)}},
        {"sem inscrição nem início", false, semInscricao(), {}},
        {"tipo de logradouro", false, poe("Sg_tipo_logradouro", ""), {vco("Tipo de Logradouro", 1, "cmbTpLogr")}},
        {"logradouro", false, poe("No_logradouro", ""), {vco("Nome do Logradouro", 1, "txtLogradouro")}},
        {"bairro", false, poe("No_bairro", ""), {vco("Bairro", 1, "txtBairro")}},
        {"alvará, CNPJ", true, poe("Nu_alvara", ""), {vco("Nº do Alvará", 1, "txtAlvara")}},
        {"alvará, CPF", false, poe("Nu_alvara", ""), {}},
        {"área utilizada, CNPJ", true, poe("Nu_area_utilizada", ""), {vco("Área Utilizada", 1, "txtAreaUtilizada")}},
        {"área utilizada, CPF", false, poe("Nu_area_utilizada", ""), {}},
        {"outro estado com regime restrito",
         false,
         junta({poe("sg_uf", "SP"),
                [](FixtureFac &, ConsultasFixas &c) {
                    // Restricting this payment regime alone is not enough. The next row keeps the
                    // home state with the same restriction and expects nothing, and "outro estado
                    // sem restrição" expects nothing without it.
                    c.sim(IndicadorConsulta::RestricaoMesmoEstado) << CodigoFixture::RegimePagamento;
                }}),
         {cc("Contribuinte deve possuir endereço no Estado cadastrador", 1)}},
        {"estado cadastrador com regime restrito",
         false,
         [](FixtureFac &, ConsultasFixas &c) {
             // Same restriction, address left in the fixture's state: the rule must stay quiet.
             c.sim(IndicadorConsulta::RestricaoMesmoEstado) << CodigoFixture::RegimePagamento;
         },
         {}},
        {"outro estado sem restrição", false, poe("sg_uf", "SP"), {}},
        {"UF vazia", false, poe("sg_uf", ""), {vco("UF", 1, "cmbUf")}},
        {"município vazio no estado cadastrador",
         false,
         poe("No_municipio", ""),
         {vco("Município", 1, "cmdMunicipio")}},
        {"município vazio em outro estado",
         false,
         junta({poe("sg_uf", "SP"), poe("No_municipio", "")}),
         {vco("Município", 1, "txtMunicipio")}},
        {"cep", false, poe("Co_cep", ""), {vco("Cep", 1, "txtCep")}},
        {"endereço de correspondência",
         false,
         poe("No_endereco_corresp", ""),
         {vco("Endereço (correspondência)", 2, "txtEnderecoCorresp")}},
        {"bairro de correspondência",
         false,
         poe("No_bairro_corresp", ""),
         {vco("Bairro (correspondência)", 2, "txtBairroCorresp")}},
        {"município de correspondência",
         false,
         poe("No_municipio_corresp", ""),
         {vco("Município (correspondência)", 2, "txtMunicipioCorresp")}},
        {"UF de correspondência", false, poe("Sg_uf_corresp", ""), {vco("UF (correspondência)", 2, "cmbUfCorresp")}},
        {"cep de correspondência",
         false,
         poe("Co_cep_corresp", ""),
         {vco("Cep (correspondência)", 2, "txtCepCorresp")}},
    };
    // Returned by reference to the static, never copied, so QTest rows and slots read the same
    // entries.
    return casos;
}

// Shared text of the two establishment-type findings, one for type 1 and one for type 2, both on
// tab 3.
const QString MsgTipoEstab = "Tipo de Estabelecimento incompatível segundo raiz do CNPJ do contribuinte";

// Qualification and compatibility rules for nature, region, regimes, activity and establishment
// type.
const QList<Caso> &casosQualificacao()
{
    // Each Flg_ column set to 0 yields one named incompatibility. "regime vazio e flag falsa"
    // shows an empty regime gives only the required-field finding, not the two regime
    // incompatibilities. Type "A" raises nothing here, unlike the area fields, which end the check
    // on text that is not a number.
    static const QList<Caso> casos{
        {"natureza", false, poe("Co_natureza_juridica", ""), {vco("Natureza Juridica", 3, "cmbNatJur")}},
        {"região fiscal", false, poe("Co_regiao_fiscal", ""), {vco("Região Fiscal", 3, "cmbRegFis")}},
        {"regime de enquadramento",
         false,
         poe("Co_regime_enquadram", ""),
         {vco("Regime de Enquadramento", 3, "cmbRegEnq")}},
        {"tipo 1 fora da matriz", true, poe("Nu_cpf_cgc_contrib", "11222333000299"), {cc(MsgTipoEstab, 3)}},
        {"tipo 2 na matriz", true, poe("Co_tipo_estab", "2"), {cc(MsgTipoEstab, 3)}},
        {"tipo 2 fora da matriz",
         true,
         junta({poe("Co_tipo_estab", "2"), poe("Nu_cpf_cgc_contrib", "11222333000299")}),
         {}},
        {"tipo 3 em qualquer ordem", true, poe("Co_tipo_estab", "3"), {}},
        {"tipo que não é número", true, poe("Co_tipo_estab", "A"), {}},
        {"tipo vazio, CNPJ", true, poe("Co_tipo_estab", ""), {vco("Tipo de Estabelecimento", 3, "cmbTipEst")}},
        {"tipo vazio, CPF", false, poe("Co_tipo_estab", ""), {vco("Tipo de Estabelecimento", 3, "cmbTipEst")}},
        {"tipo 2, CPF", false, poe("Co_tipo_estab", "2"), {}},
        {"regime de pagamento", false, poe("Co_regime_pagam", ""), {vco("Regime de Pagamento", 3, "cmbRegPag")}},
        {"regime vazio e flag falsa",
         false,
         junta({poe("Co_regime_pagam", ""), poe("Flg_atveco_regpag", 0), poe("Flg_natjur_regpag", 0)}),
         {vco("Regime de Pagamento", 3, "cmbRegPag")}},
        {"atividade", false, poe("Co_ativ_economica", ""), {vco("Atividade Econômica", 3, "txtAtvEco")}},
        {"natureza e pessoa física",
         false,
         poe("Flg_natjur_tippes", 0),
         {cc("Pessoa Física (CPF) não pode ter esta Natureza Jurídica.", 3)}},
        {"natureza e pessoa jurídica",
         true,
         poe("Flg_natjur_tippes", 0),
         {cc("Pessoa Jurídica (CNPJ) não pode ter esta Natureza Jurídica.", 3)}},
        {"atividade e enquadramento",
         false,
         poe("Flg_atveco_regenq", 0),
         {cc("Atividade Econômica e Regime de Enquadramento incompatíveis", 3)}},
        {"atividade e pagamento",
         false,
         poe("Flg_atveco_regpag", 0),
         {cc("Atividade Econômica e Regime de Pagamento incompatíveis", 3)}},
        {"natureza e enquadramento",
         false,
         poe("Flg_natjur_regenq", 0),
         {cc("Natureza Jurídica e Regime de Enquadramento incompatíveis", 3)}},
        {"natureza e atividade",
         false,
         poe("Flg_atveco_natjur", 0),
         {cc("Natureza Jurídica e Atividade Econômica incompatíveis", 3)}},
        {"natureza e pagamento",
         false,
         poe("Flg_natjur_regpag", 0),
         {cc("Natureza Jurídica e Regime de Pagamento incompatíveis", 3)}},
        {"natureza e tipo de estabelecimento",
         false,
         poe("Flg_natjur_tipest", 0),
         {cc("Natureza Jurídica e Tipo de Estabelecimento incompatíveis", 3)}},
    };
    // Same static-reference rule as the other tables.
    return casos;
}

// Text of an area that exceeds the total area. rotulo is the area's label, including the combined
// "cultivo mais pasto" label.
QString areaSuperior(const QString &rotulo)
{
    return rotulo + " não pode ser" + LF + "superior à área total da propriedade." + LF + Corrigir;
}
// Raised when the area in another state covers the whole property. Equal counts, as shown by
// "outro estado igual ao total" at 10000 against 10000.
const QString AreaOutroEstado =
    "Área em outro Estado não pode compreender" + LF + "toda a área da propriedade." + LF + Corrigir;
// Every area comparison focuses the total area field on the producer tab, whichever area is too
// large.
const DestinoEdicao AreaTotal{AbaEditor::ProdutorRural, "", true, "txtAreaTotal"};

// Accountant, rural producer and responsible person rules.
const QList<Caso> &casosContadorProdutorResponsavel()
{
    // "arrendada igual ao total" at 100000 expects nothing while 100001 warns, so equality passes
    // for the leased area. 6000 + 5000 = 11000 against 10000 warns on the sum. "só a última
    // comparação" has leased 20000 over total 10000 yet expects only the other-state finding. A
    // CRC of underscores, with or without trailing blanks, counts as empty, unlike a name of
    // blanks. Every rule here except the responsible-person rules is silent for a CNPJ, as "CNPJ
    // ignora o produtor" expects.
    static const QList<Caso> casos{
        {"cpf/cnpj do contador",
         false,
         poe("Nu_cpf_cgc_contador", ""),
         {vco("Cpf/CNPJ do Contador", 4, "txtCpfCgcCont")}},
        {"crc vazio", false, poe("Nu_crc_contador", ""), {vco("Crc do Contador", 4, "txtNuCRC")}},
        {"crc da máscara vazia", false, poe("Nu_crc_contador", "__________"), {vco("Crc do Contador", 4, "txtNuCRC")}},
        {"crc de sublinhados e brancos",
         true,
         poe("Nu_crc_contador", "________  "),
         {vco("Crc do Contador", 4, "txtNuCRC")}},
        {"nome do contador", false, poe("No_contador", ""), {vco("Nome do Contador", 4, "txtNomeCont")}},
        {"endereço do contador",
         false,
         poe("No_endereco_contador", ""),
         {vco("Endereço (contador)", 4, "txtEnderecoCont")}},
        {"bairro do contador", false, poe("No_bairro_contador", ""), {vco("Bairro (contador)", 4, "txtBairroCont")}},
        {"município do contador",
         false,
         poe("No_municipio_contador", ""),
         {vco("Município (contador)", 4, "txtMunicipioCont")}},
        {"UF do contador", false, poe("Sg_uf_contador", ""), {vco("UF (contador)", 4, "cmbUfCont")}},
        {"cep do contador", false, poe("Co_cep_contador", ""), {vco("Cep (contador)", 4, "txtCepCont")}},
        {"início da escrituração",
         false,
         poe("da_inicio_escrituracao", ""),
         {vco("Data de Início de Escrituração", 4, "txtDataInicioEscrituracao")}},
        {"escrituração sem inscrição",
         false,
         junta({semInscricao(), poe("da_inicio_escrituracao", "20200101")}),
         {cc("Se a Inscrição Estadual não for informada, omitir Data Início Escrituração.", 4)}},
        {"regime sem contador",
         false,
         junta({poe("Nu_cpf_cgc_contador", ""), poe("No_contador", ""), poe("Nu_crc_contador", ""),
                [](FixtureFac &, ConsultasFixas &c) { c.sim(IndicadorConsulta::Contador).clear(); }}),
         {}},
        {"condição",
         false,
         poe("co_condicao_contribuinte", ""),
         {vco("Condição do Contribuinte", 6, "cmbCondicaoContribuinte")}},
        {"documento", false, poe("Co_doc_propriedade", ""), {vco("Documento de propriedade", 6, "cmbTipDoc")}},
        {"término do arrendamento",
         false,
         poe("da_final_contr_arrend", ""),
         {vco("Data término contrato", 6, "txtTerminoContrato")}},
        {"documento 02 sem término",
         false,
         junta({poe("Co_doc_propriedade", "02"), poe("da_final_contr_arrend", "")}),
         {}},
        {"área total", false, poe("nu_area_total", ""), {vco("Área total da propriedade", 6, "txtAreaTotal")}},
        {"área em outro estado",
         false,
         poe("nu_area_outro_estado", ""),
         {vco("Área em outro Estado", 6, "txtAreaOutroEstado")}},
        {"área arrendada", false, poe("nu_area_arrendada", ""), {vco("Área arrendada", 6, "txtAreaArrendada")}},
        {"área de cultivo", false, poe("nu_area_cultivo", ""), {vco("Área de cultivo", 6, "txtAreaCultivo")}},
        {"área de pasto", false, poe("nu_area_pasto", ""), {vco("Área de pasto", 6, "txtAreaPasto")}},
        {"arrendada igual ao total", false, poe("nu_area_arrendada", "100000"), {}},
        {"arrendada maior",
         false,
         poe("nu_area_arrendada", "100001"),
         {propria(areaSuperior("Área arrendada"), "Aviso", AreaTotal)}},
        {"cultivo maior",
         false,
         junta({poe("nu_area_cultivo", "200000"), poe("nu_area_pasto", "")}),
         {vco("Área de pasto", 6, "txtAreaPasto"), propria(areaSuperior("Área de cultivo"), "Aviso", AreaTotal)}},
        {"pasto maior",
         false,
         junta({poe("nu_area_pasto", "200000"), poe("nu_area_cultivo", "")}),
         {vco("Área de cultivo", 6, "txtAreaCultivo"), propria(areaSuperior("Área de pasto"), "Aviso", AreaTotal)}},
        {"cultivo mais pasto",
         false,
         junta({poe("nu_area_total", "10000"), poe("nu_area_cultivo", "6000"), poe("nu_area_pasto", "5000")}),
         {propria(areaSuperior("Área de cultivo mais a área de pasto"), "Aviso", AreaTotal)}},
        {"outro estado igual ao total",
         false,
         junta({poe("nu_area_total", "10000"), poe("nu_area_outro_estado", "10000"), poe("nu_area_cultivo", "0"),
                poe("nu_area_pasto", "0")}),
         {propria(AreaOutroEstado, "Aviso", AreaTotal)}},
        {"só a última comparação",
         false,
         junta({poe("nu_area_total", "10000"), poe("nu_area_arrendada", "20000"), poe("nu_area_outro_estado", "10000"),
                poe("nu_area_cultivo", "0"), poe("nu_area_pasto", "0")}),
         {propria(AreaOutroEstado, "Aviso", AreaTotal)}},
        {"total zero",
         false,
         junta({poe("nu_area_total", "000"), poe("nu_area_outro_estado", "000"), poe("nu_area_cultivo", "0"),
                poe("nu_area_pasto", "0")}),
         {propria(AreaOutroEstado, "Aviso", AreaTotal)}},
        // No garbage passes: the check ends, not consistent, naming the field.
        {"área que não é número", false, poe("nu_area_arrendada", "12a"), {naoNumero("Área arrendada", "12a")}},
        {"área total que não é número", false, poe("nu_area_total", "1.000"),
         {naoNumero("Área total da propriedade", "1.000")}},
        {"área que não é número depois de outra pergunta",
         false,
         junta({poe("nu_area_pasto", ""), poe("nu_area_outro_estado", "x")}),
         {vco("Área de pasto", 6, "txtAreaPasto"), naoNumero("Área em outro Estado", "x")}},
        {"cpf do proprietário",
         false,
         poe("nu_cpf_proprietario_rural", ""),
         {vco("CPF do proprietário", 6, "txtCpfProprietario")}},
        {"nome do proprietário",
         false,
         poe("no_proprietario_rural", ""),
         {vco("Nome do proprietário", 6, "txtNomeProprietario")}},
        {"ocupante sem proprietário",
         false,
         junta({poe("co_condicao_contribuinte", "08"), poe("nu_cpf_proprietario_rural", ""),
                poe("no_proprietario_rural", "")}),
         {}},
        {"arrendatário dono da terra",
         false,
         junta({poe("co_condicao_contribuinte", "02"), poe("nu_cpf_proprietario_rural", Cpf)}),
         {propria("Para Arrendamento, CPF do proprietário não pode ser" + LF +
                      "igual ao CPF do titular da inscrição estadual." + LF + Corrigir,
                  "Aviso", {AbaEditor::ProdutorRural, "", true, "txtCpfProprietario"})}},
        {"CNPJ ignora o produtor",
         true,
         junta({poe("co_condicao_contribuinte", "02"), poe("nu_area_total", "1"), poe("nu_area_outro_estado", "5")}),
         {}},
        {"responsável nem contador nem sócio",
         false,
         poe("nu_cpf_responsavel", "98765432100"),
         {cc("O responsável deve ser cadastrado como contador ou dentre os sócios", 7)}},
        {"responsável é o contador", false, poe("nu_cpf_responsavel", "11144477735"), {}},
        {"responsável vazio",
         false,
         poe("nu_cpf_responsavel", ""),
         {vco("Cpf do Responsável", 7, "txtCpfResponsavel")}},
        {"local do responsável",
         false,
         poe("no_local_responsavel", ""),
         {vco("Município onde se encontra o declarante (responsável)", 7, "txtLocalResponsavel")}},
    };
    // Returned by reference to the built-once table.
    return casos;
}

// Expected when no partner keyed by the titular's CPF holds 100 % participation. It focuses the
// partner list.
const QString MsgTitular =
    "O titular da inscrição deve estar cadastrado" + LF + "entre os sócios, com participação de 100 %." + LF + Corrigir;
// Expected when a restricted nature has more than one partner besides dependents and a single
// proxy. "dois procuradores" raises it.
const QString MsgUmSocio = "Para esta Natureza Jurídica é permitido apenas um" + LF +
                           "sócio e dependentes e, se for o caso, um procurador." + LF + Corrigir;
// The false flag and empty destination make this a notice with no field to open. It follows
// MsgUmSocio when both apply.
const AchadoFac AvisoRestricao{"Para esta Natureza Jurídica é permitido apenas" + LF +
                                   "um sócio e, se for o caso, um procurador.",
                               "Atenção",
                               false,
                               {}};
// The titular answers for the producer's FAC: without him the responsible person is no partner.
const AchadoFac Responsavel = cc("O responsável deve ser cadastrado como contador ou dentre os sócios", 7);
// Focuses the partner list itself, with no partner key.
const DestinoEdicao ListaSocios{AbaEditor::Socios, "", true, "lstSocio"};
// Sum-of-participation question. It focuses the participation field without naming a partner,
// because the sum concerns them all.
const AchadoFac Soma{"Somatório dos percentuais de participação dos sócios deve perfazer 100%" + LF + Corrigir,
                     "Aviso",
                     true,
                     {AbaEditor::Socios, "", true, "txtParticipacaoSocio"}};

// Appends a partner after the fixture's own, so its findings come after theirs.
Mudanca acrescentaSocio(const QVariantMap &socio)
{
    // The map is copied into the lambda, so the same built map can be appended by a later run of
    // the change.
    return [=](FixtureFac &f, ConsultasFixas &) { f.socios.append(socio); };
}

// Change that adds a nature code to the RestricaoSocio lookup's yes list, turning on the
// one-partner rules.
Mudanca restringeSocios(const QString &natureza)
{
    return [=](FixtureFac &, ConsultasFixas &c) { c.sim(IndicadorConsulta::RestricaoSocio) << natureza; };
}

// Partner rules: presence, per-partner required fields, cargo, participation sums and titular
// checks.
const QList<Caso> &casosSocios()
{
    // Read only on the first call, while the static table is built. restringeSocios copies it into
    // its lambda, so the local going out of scope does no harm.
    const QString P = CodigoFixture::NaturezaProdutor;
    // "CPF sem sócios" expects four findings in a fixed order: responsible, missing partners, sum,
    // titular. "titular com branco na chave" expects the titular and responsible findings but no
    // sum finding, so the trailing blank is not trimmed when matching the titular. Rows with
    // SocioCpe show some fields (RG, UF, CEP) are not required for that partner.
    static const QList<Caso> casos{
        {"CNPJ sem sócios",
         true,
         [](FixtureFac &f, ConsultasFixas &) { f.socios.clear(); },
         {propria("Quadro de sócios não informado." + LF + "Preencher agora ?", "Aviso", {AbaEditor::Socios, "", false, ""})}},
        {"CPF sem sócios",
         false,
         [](FixtureFac &f, ConsultasFixas &) { f.socios.clear(); },
         {Responsavel,
          propria("Quadro de sócios não informado." + LF + "Preencher agora ?", "Aviso", {AbaEditor::Socios, "", false, ""}), Soma,
          propria(MsgTitular, "Atenção", ListaSocios)}},
        {"sócio CNPJ não permitido",
         true,
         [](FixtureFac &, ConsultasFixas &c) { c.sim(IndicadorConsulta::SocioPodeCgc).clear(); },
         {cc("Regime de Pagamento não permite sócio Pessoa Jurídica (CNPJ)", 5)}},
        {"sócio CNPJ sem regime",
         true,
         junta({poe("Co_regime_pagam", ""),
                [](FixtureFac &, ConsultasFixas &c) { c.sim(IndicadorConsulta::SocioPodeCgc).clear(); }}),
         {vco("Regime de Pagamento", 3, "cmbRegPag")}},
        {"nome do sócio",
         true,
         poeSocio(SocioCnpj, "No_socio", ""),
         {vco("Nome do Sócio", 5, "txtNomeSocio", SocioCnpj)}},
        {"nome do sócio em branco", true, poeSocio(SocioCnpj, "No_socio", "  "), {}},
        {"RG", true, poeSocio(SocioCpf, "Nu_rg_socio", ""), {vco("RG do Sócio", 5, "txtRGSocio", SocioCpf)}},
        {"órgão do RG",
         true,
         poeSocio(SocioCpf, "Sg_rg_orgao", ""),
         {vco("Órgão Expedidor do RG do Sócio", 5, "txtRGOrgao", SocioCpf)}},
        {"UF do RG", true, poeSocio(SocioCpf, "Sg_rg_uf", ""), {vco("Uf do RG do Sócio)", 5, "cmbRGUf", SocioCpf)}},
        {"RG de sócio CNPJ e CPE",
         true,
         junta({poeSocio(SocioCnpj, "Nu_rg_socio", ""), poeSocio(SocioCpe, "Sg_rg_orgao", "")}),
         {}},
        {"RG de dependente",
         false,
         acrescentaSocio([] {
             // A partner with cargo "98" and every RG field cleared. The row expects nothing, so
             // this partner's RG is not demanded.
             QVariantMap s = SocioCompleto("52998224725", "Filho", "98", "00000");
             s["Nu_rg_socio"] = "";
             s["Sg_rg_orgao"] = "";
             s["Sg_rg_uf"] = "";
             // The map is built by an immediately invoked lambda so the cleared fields are in
             // place before acrescentaSocio copies it.
             return s;
         }()),
         {}},
        {"cargo vazio",
         true,
         poeSocio(SocioCpf, "Co_cargo_socio", ""),
         {vco("Cargo do Sócio", 5, "cmbCargoSocio", SocioCpf)}},
        {"endereço do sócio",
         true,
         poeSocio(SocioCpf, "No_endereco_socio", ""),
         {vco("Endereço (sócio)", 5, "txtEnderecoSocio", SocioCpf)}},
        {"bairro do sócio",
         true,
         poeSocio(SocioCpf, "No_bairro_socio", ""),
         {vco("Bairro (sócio)", 5, "txtBairroSocio", SocioCpf)}},
        {"município do sócio",
         true,
         poeSocio(SocioCpe, "No_municipio_socio", ""),
         {vco("Município (sócio)", 5, "txtMunicipioSocio", SocioCpe)}},
        {"UF do sócio", true, poeSocio(SocioCnpj, "Sg_uf_socio", ""), {vco("Uf (sócio)", 5, "cmbUfSocio", SocioCnpj)}},
        {"cep do sócio",
         true,
         poeSocio(SocioCpf, "Co_cep_socio", ""),
         {vco("Cep (sócio)", 5, "txtCepSocio", SocioCpf)}},
        {"UF e cep de CPE",
         true,
         junta({poeSocio(SocioCpe, "Sg_uf_socio", ""), poeSocio(SocioCpe, "Co_cep_socio", "")}),
         {}},
        {"início de participação do procurador",
         true,
         poeSocio(SocioCpe, "Da_inicio_part_societaria", ""),
         {vco("Data de Início da Paticipação Societária (sócio)", 5, "txtDataInicioPartSocio", SocioCpe)}},
        {"início de participação sem inscrição",
         true,
         junta({semInscricao(), poeSocio(SocioCnpj, "Da_inicio_part_societaria", "20200101")}),
         {propria("Se a Inscrição Estadual não for informada, omitir Início Participação do sócio.", "Atenção",
                  {AbaEditor::Socios, SocioCnpj, true, "txtDataInicioPartSocio"})}},
        {"procurador com início sem inscrição",
         true,
         junta({semInscricao(), poeSocio(SocioCpe, "Da_inicio_part_societaria", "20200101")}),
         {}},
        {"cargo proibido para a natureza",
         true,
         [](FixtureFac &, ConsultasFixas &c) {
             // Forbids the administrator cargo for the company nature. The single expected finding
             // points at SocioCnpj's cargo combo.
             c.proibidos.insert({CodigoFixture::NaturezaEmpresa, CodigoFixture::CargoAdministrador});
         },
         {propria("Natureza Jurídica e Cargo de Sócio incompatíveis" + LF + Corrigir, "Aviso",
                  {AbaEditor::Socios, SocioCnpj, true, "cmbCargoSocio"})}},
        {"cargo sem percentual com participação",
         true,
         poeSocio(SocioCpe, "Pe_part_societaria", "00001"),
         {propria("Cargo de Sócio não permite percentual de participação" + LF + Corrigir, "Aviso",
                  {AbaEditor::Socios, SocioCpe, true, "cmbCargoSocio"})}},
        {"participação que não é número", true, poeSocio(SocioCpe, "Pe_part_societaria", "abc"),
         {naoNumero("Participação Societária (sócio 12345678)", "abc")}},
        // Without a cargo no rule reads the participation of a partner of a CNPJ.
        {"participação que não é número sem cargo",
         true,
         junta({poeSocio(SocioCpe, "Pe_part_societaria", "abc"), poeSocio(SocioCpe, "Co_cargo_socio", "")}),
         {vco("Cargo do Sócio", 5, "cmbCargoSocio", SocioCpe)}},
        {"soma abaixo de 100",
         true,
         junta({poeSocio(SocioCpf, "Pe_part_societaria", "04000"),
                [](FixtureFac &, ConsultasFixas &c) {
                    // Turns on the 100 % sum rule for the company nature. Lowering SocioCpf to
                    // 04000 then breaks the sum.
                    c.sim(IndicadorConsulta::FechaPercentual) << CodigoFixture::NaturezaEmpresa;
                }}),
         {Soma}},
        {"soma de terços",
         true,
         junta({poeSocio(SocioCpf, "Pe_part_societaria", "03333"), poeSocio(SocioCnpj, "Pe_part_societaria", "03333"),
                acrescentaSocio(SocioCompleto("39053344705", "Carla", CodigoFixture::CargoSocio, "03334")),
                [](FixtureFac &, ConsultasFixas &c) {
                    // 03333 + 03333 + 03334 = 10000. The row expects no sum finding, and "titular
                    // abaixo de 100 %" shows 09999 falls short, so 10000 is the full 100 %.
                    c.sim(IndicadorConsulta::FechaPercentual) << CodigoFixture::NaturezaEmpresa;
                }}),
         {}},
        {"sócio que saiu fora da soma",
         true,
         junta({acrescentaSocio([] {
                    // Adding 05000 would push the sum past the full 10000, yet the row expects
                    // nothing.
                    QVariantMap s = SocioCompleto("39053344705", "Carla", CodigoFixture::CargoSocio, "05000");
                    // An end date on the participation keeps this partner out of the sum.
                    s["Da_fim_part_societaria"] = "20210101";
                    return s;
                }()),
                [](FixtureFac &, ConsultasFixas &c) {
                    // Sum rule on, as in the rows above, so the silence comes from the end date
                    // and not from the rule being off.
                    c.sim(IndicadorConsulta::FechaPercentual) << CodigoFixture::NaturezaEmpresa;
                }}),
         {}},
        {"titular abaixo de 100 %",
         false,
         poeSocio(Cpf, "Pe_part_societaria", "09999"),
         {Soma, propria(MsgTitular, "Atenção", ListaSocios)}},
        {"titular com branco na chave",
         false,
         [](FixtureFac &f, ConsultasFixas &) { f.socios[0]["Cpf_cgc_socio"] = "12345678909 "; },
         {Responsavel, propria(MsgTitular, "Atenção", ListaSocios)}},
        {"titular, procurador e dependentes",
         false,
         junta({acrescentaSocio(SocioCompleto("52998224725", "Procurador", "99", "00000")),
                acrescentaSocio(SocioCompleto("39053344705", "Filho", "98", "00000")),
                acrescentaSocio(SocioCompleto("11144477735", "Filha", "98", "00000"))}),
         {}},
        {"titular, procurador e dependentes com natureza restrita",
         false,
         junta({acrescentaSocio(SocioCompleto("52998224725", "Procurador", "99", "00000")),
                acrescentaSocio(SocioCompleto("39053344705", "Filho", "98", "00000")),
                acrescentaSocio(SocioCompleto("11144477735", "Filha", "98", "00000")), restringeSocios(P)}),
         {AvisoRestricao}},
        {"dois procuradores",
         false,
         junta({acrescentaSocio(SocioCompleto("52998224725", "Procurador", "99", "00000")),
                acrescentaSocio(SocioCompleto("39053344705", "Procuradora", "99", "00000")), restringeSocios(P)}),
         {propria(MsgUmSocio, "Atenção", ListaSocios), AvisoRestricao}},
        {"dois procuradores sem titular",
         false,
         junta({poeSocio(Cpf, "Pe_part_societaria", "05000"),
                acrescentaSocio(SocioCompleto("52998224725", "Procurador", "99", "00000")),
                acrescentaSocio(SocioCompleto("39053344705", "Procuradora", "99", "00000"))}),
         {Soma, propria(MsgTitular, "Atenção", ListaSocios)}},
        {"dois sócios com natureza restrita", true, restringeSocios(CodigoFixture::NaturezaEmpresa), {AvisoRestricao}},
    };
    // Same static-reference rule as the other tables.
    return casos;
}
}

// Each table has a _data slot that adds rows by index and a test slot that runs the indexed case
// through confere.
class TstConsistencia : public QObject {
    Q_OBJECT
private slots:
    // QTest pairs this with the slot of the same name without the _data suffix.
    void identificacaoEnderecoCorrespondencia_data() { linhas(casosIdentificacao()); }
    void identificacaoEnderecoCorrespondencia()
    {
        // Index into the same static table linhas walked.
        QFETCH(int, indice);
        confere(casosIdentificacao()[indice]);
    }
    void qualificacaoCompatibilidade_data() { linhas(casosQualificacao()); }
    void qualificacaoCompatibilidade()
    {
        QFETCH(int, indice);
        confere(casosQualificacao()[indice]);
    }
    void contadorProdutorResponsavel_data() { linhas(casosContadorProdutorResponsavel()); }
    void contadorProdutorResponsavel()
    {
        QFETCH(int, indice);
        confere(casosContadorProdutorResponsavel()[indice]);
    }
    void socios_data() { linhas(casosSocios()); }
    void socios()
    {
        QFETCH(int, indice);
        confere(casosSocios()[indice]);
    }

    // Every finding in the order the groups run, when each group breaks one rule.
    void ordemDosGrupos()
    {
        // Changes one rule per group in a CNPJ FAC. The expected order is not tab order: the
        // responsible person (tab 7) comes before the partner (tab 5).
        Caso caso{"",
                  true,
                  junta({poe("No_contribuinte", ""), poe("Co_cep_corresp", ""), poe("Flg_natjur_tipest", 0),
                         poe("No_contador", ""), poe("no_local_responsavel", ""), poeSocio(SocioCpf, "No_socio", "")}),
                  {vco("Nome/Razão Social", 0, "txtRazaoSocial"), vco("Cep (correspondência)", 2, "txtCepCorresp"),
                   cc("Natureza Jurídica e Tipo de Estabelecimento incompatíveis", 3),
                   vco("Nome do Contador", 4, "txtNomeCont"),
                   vco("Município onde se encontra o declarante (responsável)", 7, "txtLocalResponsavel"),
                   vco("Nome do Sócio", 5, "txtNomeSocio", SocioCpf)}};
        // confere compares the full ordered list, so a change in the order the groups run fails
        // here even when every finding is right.
        confere(caso);
    }

    // A lookup is asked once per code in a run, however many partners share it.
    void consultasUmaVezPorCodigo()
    {
        // A CNPJ fixture, so the partner rules run for all added partners.
        FixtureFac f = FacCnpj();
        // QString("%1").arg(10000000000 + i) gives 50 distinct keys, from 10000000000 to
        // 10000000049. The literal exceeds int, so the long long overload of arg is used.
        for (int i = 0; i < 50; ++i)
            f.socios.append(
                SocioCompleto(QString("%1").arg(10000000000 + i), "Sócio", CodigoFixture::CargoSocio, "00000"));
        // A fresh lookup set, so its call counter starts from this run alone.
        ConsultasFixas consultas;
        const FacLida fac = f.lida();
        // Set before the check, as in confere, so lookups can reach the FAC.
        consultas.fac = &fac;
        // The findings are ignored; only the number of lookup calls is checked.
        ConsisteFac(fac, consultas);
        // 50 partners with one cargo and nature must stay under 20 calls, which asking per partner
        // could not. The message prints the actual count on failure.
        QVERIFY2(consultas.chamadas < 20, qPrintable(QString::number(consultas.chamadas)));
    }

    // The shipped property documents agree with the rule that asks the lease's end for code
    // "01": only the lease contract asks for it; a sole owner's public deed does not.
    void documentosDePropriedade_data()
    {
        // Document code to put in Co_doc_propriedade.
        QTest::addColumn<QString>("codigo");
        // True only for the document whose name is exactly "Contrato de Arrendamento".
        QTest::addColumn<bool>("pedeTermino");
        PastaComBanco pasta;
        EscopoBanco b;
        // Rows follow the shipped DOCUMENTO table in code order. A document added there becomes a
        // row without touching this file.
        for (Registros r = b.consulta("SELECT co_documento, no_documento FROM DOCUMENTO ORDER BY co_documento");
             !r.eof(); r.proximo())
            QTest::newRow(qPrintable(r.texto(0) + u' ' + r.texto(1)))
                << r.texto(0) << (r.texto(1) == QLatin1String("Contrato de Arrendamento"));
    }
    void documentosDePropriedade()
    {
        // Each row sets one document code and clears the end date.
        QFETCH(QString, codigo);
        QFETCH(bool, pedeTermino);
        // Expects nothing by default.
        Caso caso{"", false, junta({poe("Co_doc_propriedade", codigo), poe("da_final_contr_arrend", "")}), {}};
        // Only the lease contract adds the required end-date finding. Any other document's code
        // must pass with the date empty.
        if (pedeTermino)
            caso.esperados << vco("Data término contrato", 6, "txtTerminoContrato");
        // A document name change in the table, or a rule keyed to a different code, makes the rows
        // disagree.
        confere(caso);
    }

    // Which stored texts the check reads as numbers. "ponto" rejecting 1.5 matches "área total que
    // não é número" ending on "1.000".
    void numeroArmazenado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("numero");
        QTest::addColumn<double>("valor");
        // Plain digits read as their value.
        QTest::newRow("algarismos") << "10000" << true << 10000.0;
        // Leading zeros read as zero, the value the "total zero" row relies on.
        QTest::newRow("zeros") << "000" << true << 0.0;
        // Surrounding blanks are accepted.
        QTest::newRow("brancos em volta") << " 15 " << true << 15.0;
        // A single comma is the decimal separator: 7,5 reads 7.5.
        QTest::newRow("vírgula") << "7,5" << true << 7.5;
        // Empty is not a number. The required-field rules report empty fields before any reading
        // is attempted.
        QTest::newRow("vazio") << "" << false << 0.0;
        QTest::newRow("letras") << "12a" << false << 0.0;
        QTest::newRow("duas vírgulas") << "1,2,3" << false << 0.0;
        // A sign is rejected, so no negative area or participation is ever read.
        QTest::newRow("sinal") << "-5" << false << 0.0;
        QTest::newRow("ponto") << "1.5" << false << 0.0;
    }
    void numeroArmazenado()
    {
        QFETCH(QString, texto);
        QFETCH(bool, numero);
        QFETCH(double, valor);
        // Empty optional means the text is not a number; otherwise it holds the value.
        const std::optional<double> n = NumeroArmazenado(texto);
        // Checked first, so the value is read below only when one exists.
        QCOMPARE(n.has_value(), numero);
        // Dereferencing an empty optional would be undefined, hence the guard. QCOMPARE on doubles
        // uses fuzzy comparison.
        if (numero)
            QCOMPARE(*n, valor);
    }
};

// Runs the tests with a QCoreApplication and no GUI. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TstConsistencia)
#include "tst_consistencia.moc"
