/*
 * Holds the editor's two tables of stored columns, each row giving a column's tab, box and
 * caption, and turns a column name into the phrase a message uses to send the user to that field.
 * Lookups go through two hash indexes built on first use from those tables and keyed by the
 * lowercased column, so "NO_BAIRRO" and "No_bairro" find the same row. NomeCampoEditor adds the
 * partner's key only for a column of the partner table, and RecusaTextoDaFac builds its refusal of
 * a character a FAC file cannot carry on that phrase.
 */
#include "CamposEditorFac.h"

#include "Identificadores.h"
#include "Windows1252.h"

#include <QHash>

namespace {

using A = AbaEditor;

// Maps each lowercased column to its row. The pointers point into the vector, so they stay valid
// only because both tables are function-local statics that are never changed after they are built.
// If two columns differed only in case, the later row would remain, as insert replaces.
QHash<QString, const CampoEditorFac *> indice(const std::vector<CampoEditorFac> &campos)
{
    QHash<QString, const CampoEditorFac *> h;
    for (const CampoEditorFac &campo : campos)
        h.insert(QString::fromLatin1(campo.coluna).toLower(), &campo);
    return h;
}

// Column names compare without regard to case, as the data file compares them.
const CampoEditorFac *procura(bool doSocio, const QString &coluna)
{
    // Each index is built once, on the first call, from its table. value() answers nullptr for a
    // column the chosen table lacks, which the callers take as a column the editor does not show.
    static const QHash<QString, const CampoEditorFac *> contribuinte = indice(CamposEditorContribuinte());
    static const QHash<QString, const CampoEditorFac *> socio = indice(CamposEditorSocio());
    return (doSocio ? socio : contribuinte).value(coluna.toLower());
}

} // namespace

// Captions as the tabs show them, accents included. A value outside the listed cases falls out of
// the switch and gets an empty name.
QString NomeAbaEditor(AbaEditor aba)
{
    switch (aba) {
    case A::Identificacao: return QStringLiteral("Identificação");
    case A::Endereco: return QStringLiteral("Endereço");
    case A::Correspondencia: return QStringLiteral("Correspondência");
    case A::Qualificacao: return QStringLiteral("Qualificação");
    case A::Contador: return QStringLiteral("Contador");
    case A::Socios: return QStringLiteral("Sócios");
    case A::ProdutorRural: return QStringLiteral("Produtor Rural");
    case A::Responsavel: return QStringLiteral("Responsável");
    }
    return QString();
}

// No_municipio and Co_municipio both point at txtMunicipio, so either column sends the user to the
// same Município box. Nu_crc_contador is named through cmbUfCRC, the control whose caption reads
// CRC.
const std::vector<CampoEditorFac> &CamposEditorContribuinte()
{
    static const std::vector<CampoEditorFac> campos = {
        {"Nu_cpf_cgc_contrib", A::Identificacao, "txtCpfCgc", u"CPF/CNPJ"},
        {"Nu_inscricao_estadual", A::Identificacao, "txtInscricao", u"Inscrição Estadual"},
        {"No_contribuinte", A::Identificacao, "txtRazaoSocial", u"Nome / Razão Social"},
        {"No_fantasia", A::Identificacao, "txtNomeFantasia", u"Nome de Fantasia"},
        {"Va_capital_social", A::Identificacao, "txtCapitalSocial", u"Valor do Capital Social"},
        {"Nu_junta_comercial", A::Identificacao, "txtJuntaComercial", u"Junta Comercial"},
        {"da_inicio_ativ", A::Identificacao, "txtDataInicioAtv",
         u"Data Início da Atividade (apenas se Inscrição Estadual informada)"},
        {"Sg_tipo_logradouro", A::Endereco, "cmbTpLogr", u"Tipo Logradouro"},
        {"No_logradouro", A::Endereco, "txtLogradouro", u"Logradouro"},
        {"Ed_numero", A::Endereco, "txtNumero", u"Nº"},
        {"Ed_complemento", A::Endereco, "txtComplemento", u"Complemento"},
        {"No_bairro", A::Endereco, "txtBairro", u"Bairro"},
        {"No_distrito", A::Endereco, "txtDistrito", u"Distrito / Vila"},
        {"sg_uf", A::Endereco, "cmbUf", u"UF"},
        {"No_municipio", A::Endereco, "txtMunicipio", u"Município"},
        {"Co_municipio", A::Endereco, "txtMunicipio", u"Município"},
        {"Co_cep", A::Endereco, "txtCep", u"CEP"},
        {"Nu_ddd", A::Endereco, "txtDDD", u"DDD"},
        {"Nu_tel", A::Endereco, "txtFone", u"Fone"},
        {"Nu_fax", A::Endereco, "txtFax", u"Fax"},
        {"Co_email", A::Endereco, "txtEmail", u"E-Mail"},
        {"Nu_alvara", A::Endereco, "txtAlvara", u"Nº do Alvará"},
        {"Nu_area_utilizada", A::Endereco, "txtAreaUtilizada", u"Área Utilizada (m²)"},
        {"Co_qualificacao_predio", A::Endereco, "fraQualificacaoPredio", u"Qualificação do Prédio"},
        {"No_endereco_corresp", A::Correspondencia, "txtEnderecoCorresp", u"Endereço"},
        {"No_bairro_corresp", A::Correspondencia, "txtBairroCorresp", u"Bairro"},
        {"No_distrito_corresp", A::Correspondencia, "txtDistritoCorresp", u"Distrito / Vila"},
        {"No_municipio_corresp", A::Correspondencia, "txtMunicipioCorresp", u"Município"},
        {"Sg_uf_corresp", A::Correspondencia, "cmbUfCorresp", u"UF"},
        {"Co_cep_corresp", A::Correspondencia, "txtCepCorresp", u"CEP"},
        {"Nu_ddd_corresp", A::Correspondencia, "txtDDDCorresp", u"DDD"},
        {"Nu_tel_corresp", A::Correspondencia, "txtFoneCorresp", u"Fone"},
        {"Nu_fax_corresp", A::Correspondencia, "txtFaxCorresp", u"Fax"},
        {"Co_email_corresp", A::Correspondencia, "txtEmailCorresp", u"E-Mail"},
        {"Co_natureza_juridica", A::Qualificacao, "cmbNatJur", u"Natureza Jurídica"},
        {"Co_regiao_fiscal", A::Qualificacao, "cmbRegFis", u"Agência de Rendas"},
        {"Co_tipo_estab", A::Qualificacao, "cmbTipEst", u"Tipo de Estabelecimento"},
        {"Co_regime_pagam", A::Qualificacao, "cmbRegPag", u"Regime de Pagamento"},
        {"Co_regime_enquadram", A::Qualificacao, "cmbRegEnq", u"Regime de Enquadramento"},
        {"Co_ativ_economica", A::Qualificacao, "txtAtvEco", u"Atividade Econômica principal (segundo CNPJ)"},
        {"Nu_cpf_cgc_contador", A::Contador, "txtCpfCgcCont", u"CPF/CNPJ"},
        {"Nu_crc_contador", A::Contador, "cmbUfCRC", u"CRC"},
        {"No_contador", A::Contador, "txtNomeCont", u"Nome"},
        {"No_endereco_contador", A::Contador, "txtEnderecoCont", u"Endereço"},
        {"No_bairro_contador", A::Contador, "txtBairroCont", u"Bairro"},
        {"No_distrito_contador", A::Contador, "txtDistritoCont", u"Distrito"},
        {"No_municipio_contador", A::Contador, "txtMunicipioCont", u"Município"},
        {"Sg_uf_contador", A::Contador, "cmbUfCont", u"UF"},
        {"Co_cep_contador", A::Contador, "txtCepCont", u"CEP"},
        {"Nu_ddd_contador", A::Contador, "txtDDDCont", u"DDD"},
        {"Nu_tel_contador", A::Contador, "txtFoneCont", u"Telefone"},
        {"Nu_fax_contador", A::Contador, "txtFaxCont", u"Fax"},
        {"Co_email_contador", A::Contador, "txtEmailCont", u"E-mail"},
        {"da_inicio_escrituracao", A::Contador, "txtDataInicioEscrituracao", u"Início da Escrituração"},
        {"Da_fim_escrituracao", A::Contador, "txtDataFimEscrituracao", u"Fim da Escrituração"},
        {"In_livro_contador", A::Contador, "chkLivros", u"Livros contábeis no escritório do contador"},
        {"In_contador_empregado", A::Contador, "chkContadorEmpregado", u"Contador empregado do contribuinte"},
        {"co_condicao_contribuinte", A::ProdutorRural, "cmbCondicaoContribuinte", u"Condição do Contribuinte"},
        {"Co_doc_propriedade", A::ProdutorRural, "cmbTipDoc", u"Documento"},
        {"nu_doc_propriedade", A::ProdutorRural, "txtNumeroDocumento", u"Número do documento"},
        {"da_final_contr_arrend", A::ProdutorRural, "txtTerminoContrato", u"Término da validade (se arrendamento)"},
        {"nu_area_total", A::ProdutorRural, "txtAreaTotal", u"Área Total (em hectares)"},
        {"nu_area_outro_estado", A::ProdutorRural, "txtAreaOutroEstado", u"Área em outro Estado (em hectares)"},
        {"nu_area_arrendada", A::ProdutorRural, "txtAreaArrendada", u"Área Arrendada (em hectares)"},
        {"nu_area_cultivo", A::ProdutorRural, "txtAreaCultivo", u"Área de Cultivo (em hectares)"},
        {"nu_area_pasto", A::ProdutorRural, "txtAreaPasto", u"Área de Pasto (em hectares)"},
        {"nu_cpf_proprietario_rural", A::ProdutorRural, "txtCpfProprietario", u"CPF"},
        {"no_proprietario_rural", A::ProdutorRural, "txtNomeProprietario", u"Nome"},
        {"co_atv_secundaria", A::ProdutorRural, "fraAtividadesSecundarias", u"Atividades Secundárias"},
        {"nu_cpf_responsavel", A::Responsavel, "txtCpfResponsavel", u"CPF do responsável"},
        {"no_local_responsavel", A::Responsavel, "txtLocalResponsavel",
         u"Município onde se encontra o declarante (responsável)"},
    };
    // Returned by reference, so the rows, and with them the pointers kept by indice, stay put for
    // the run.
    return campos;
}

const std::vector<CampoEditorFac> &CamposEditorSocio()
{
    // Captions such as Bairro or UF repeat those of the address tabs. The tab named "Sócios" in a
    // message tells them apart.
    static const std::vector<CampoEditorFac> campos = {
        {"Cpf_cgc_socio", A::Socios, "txtCpfCgcSocio", u"CPF/CNPJ/CPE do Sócio"},
        {"No_socio", A::Socios, "txtNomeSocio", u"Nome / Razão Social do Sócio"},
        {"Co_cargo_socio", A::Socios, "cmbCargoSocio", u"Cargo"},
        {"Pe_part_societaria", A::Socios, "txtParticipacaoSocio", u"Participação %"},
        {"Da_inicio_part_societaria", A::Socios, "txtDataInicioPartSocio", u"Início Participação"},
        {"Da_fim_part_societaria", A::Socios, "txtDataFimPartSocio", u"Fim Participação"},
        {"Nu_rg_socio", A::Socios, "txtRGSocio", u"RG do Sócio"},
        {"Sg_rg_orgao", A::Socios, "txtRGOrgao", u"Órg. Exp."},
        {"Sg_rg_uf", A::Socios, "cmbRGUf", u"UF"},
        {"No_endereco_socio", A::Socios, "txtEnderecoSocio", u"Endereço"},
        {"No_bairro_socio", A::Socios, "txtBairroSocio", u"Bairro"},
        {"No_distrito_socio", A::Socios, "txtDistritoSocio", u"Distrito / Vila"},
        {"No_municipio_socio", A::Socios, "txtMunicipioSocio", u"Município"},
        {"Sg_uf_socio", A::Socios, "cmbUfSocio", u"UF"},
        {"Co_cep_socio", A::Socios, "txtCepSocio", u"CEP"},
        {"Nu_ddd_socio", A::Socios, "txtDDDSocio", u"DDD"},
        {"Nu_tel_socio", A::Socios, "txtFoneSocio", u"Fone"},
        {"Nu_fax_socio", A::Socios, "txtFaxSocio", u"Fax"},
        {"Co_email_socio", A::Socios, "txtEmailSocio", u"E-Mail"},
    };
    return campos;
}

// An unknown column is named bare and unquoted, as in "campo Xyz". A known one is named by caption
// and tab: "no_bairro" with doSocio false gives campo "Bairro" da aba "Endereço". doSocio picks
// the only table searched, so a contributor column asked for as a partner's is not found.
QString NomeCampoEditorGeral(const QString &coluna, bool doSocio)
{
    const CampoEditorFac *campo = procura(doSocio, coluna);
    if (!campo)
        return QStringLiteral("campo ") + coluna;
    return QStringLiteral("campo \"") + QString::fromUtf16(campo->rotulo) + QStringLiteral("\" da aba \"") +
           NomeAbaEditor(campo->aba) + QLatin1Char('"');
}

// Having a partner key makes the partner table the one searched. The key, as NomeCpfCnpj renders
// it, is added only when the column is found there. A contributor column asked for with a partner
// therefore comes back bare, as "campo Co_cep", with no partner named.
QString NomeCampoEditor(const QString &coluna, const std::optional<QString> &socio)
{
    QString nome = NomeCampoEditorGeral(coluna, socio.has_value());
    if (socio && procura(true, coluna))
        nome += QStringLiteral(" (sócio ") + NomeCpfCnpj(*socio, true) + QLatin1Char(')');
    return nome;
}

Recusa RecusaTextoDaFac(const QString &coluna, const std::optional<QString> &socio, QStringView texto,
                        qsizetype posicao)
{
    // CaractereEm yields the character at the position as one UTF-16 unit or a surrogate pair. A
    // pair is joined into its single code point so that descreve names the whole character and not
    // half of it.
    const QStringView c = Windows1252::CaractereEm(texto, posicao);
    const char32_t codigo = c.size() == 2 ? QChar::surrogateToUcs4(c[0], c[1]) : char32_t(c[0].unicode());
    // Named as the boxes name a refused character: one the user cannot see, by its code alone.
    const QString o = codigo == u'\r' || codigo == u'\n'
                          ? QStringLiteral("uma quebra de linha")
                          : QStringLiteral("o caractere ") + Windows1252::descreve(codigo);
    // The message runs over three lines: the refusal, then the field with the character, then what
    // to do. The title is the shared TituloAtencao.
    return {QStringLiteral("A FAC não pode ser gravada em arquivo.\nO ") + NomeCampoEditor(coluna, socio) +
                QStringLiteral(" contém ") + o +
                QStringLiteral(", que o arquivo não comporta.\nCorrija o campo e tente de novo."),
            TituloAtencao};
}
