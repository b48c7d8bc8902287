/*
 * Keeps the program's tables as a static array of names with comma-joined column lists.
 * TabelasDoBanco exposes that array and ColunasDaTabela splits one entry. DiferencasDeEsquema
 * reads a data file's column lists and schema entries through the engine and compares them with
 * the array. Only table and column names and the column order are compared, not types or indexes.
 */
#include "EsquemaBanco.h"

#include "Banco.h"

namespace {

// The column order here is binding: DiferencasDeEsquema compares it, as one joined text, with the
// order the file reports. A column moved or added here therefore makes every file without the same
// change differ. Names are matched without regard to case.
const TabelaDoBanco Tabelas[] = {
    {"CONTRIB",
     "Nu_cpf_cgc_contrib,Nu_sequencial,Nu_inscricao_estadual,No_contribuinte,No_fantasia,Nu_junta_comercial,"
     "Va_capital_social,da_inicio_ativ,Sg_tipo_logradouro,No_logradouro,Ed_numero,Ed_complemento,No_bairro,"
     "No_distrito,No_municipio,Co_municipio,sg_uf,Co_cep,Co_email,Nu_ddd,Nu_tel,Nu_fax,Nu_alvara,"
     "Nu_area_utilizada,Co_qualificacao_predio,No_endereco_corresp,No_bairro_corresp,No_distrito_corresp,"
     "No_municipio_corresp,Sg_uf_corresp,Co_cep_corresp,Co_email_corresp,Nu_ddd_corresp,Nu_tel_corresp,"
     "Nu_fax_corresp,Co_natureza_juridica,Co_regiao_fiscal,Co_regime_enquadram,Co_tipo_estab,Co_regime_pagam,"
     "Co_ativ_economica,Flg_natjur_regpag,Flg_atveco_regpag,Flg_natjur_tipest,Flg_natjur_regenq,"
     "Flg_atveco_regenq,Flg_atveco_natjur,Flg_natjur_tippes,Nu_cpf_cgc_contador,Nu_crc_contador,No_contador,"
     "No_endereco_contador,No_bairro_contador,No_distrito_contador,No_municipio_contador,Sg_uf_contador,"
     "Co_cep_contador,Co_email_contador,Nu_ddd_contador,Nu_tel_contador,Nu_fax_contador,In_livro_contador,"
     "In_contador_empregado,da_inicio_escrituracao,Da_fim_escrituracao,co_condicao_contribuinte,"
     "Co_doc_propriedade,nu_doc_propriedade,da_final_contr_arrend,nu_area_total,nu_area_arrendada,"
     "nu_area_cultivo,nu_area_pasto,nu_area_outro_estado,nu_cpf_proprietario_rural,no_proprietario_rural,"
     "co_atv_secundaria,nu_cpf_responsavel,no_local_responsavel,Flg_valid,Flg_gera"},
    {"SOCIO",
     "Cpf_cgc_contribuinte,Nu_sequencial,Cpf_cgc_socio,Co_cargo_socio,Nu_rg_socio,Sg_rg_orgao,Sg_rg_uf,No_socio,"
     "No_endereco_socio,No_bairro_socio,Co_cep_socio,No_distrito_socio,No_municipio_socio,Sg_uf_socio,"
     "Nu_ddd_socio,Nu_tel_socio,Nu_fax_socio,Co_email_socio,Pe_part_societaria,Da_inicio_part_societaria,"
     "Da_fim_part_societaria,Flg_natjur_cargo"},
    {"Declar",
     "Co_Inscricao,Da_Declaracao,dt_inventario_final,vl_tributado_final,vl_ntributado_final,Co_Receita,"
     "In_Gerado,In_Reservado,dt_inventario_inicial,vl_tributado_inicial,vl_ntributado_inicial,In_Retificadora"},
    {"DeclCamp", "Co_Inscricao,Da_Declaracao,Co_Operacao,Va_Camp1,Va_Camp2,Va_Camp3,Va_Camp4,Va_Camp5"},
    {"Garantido", "Co_Inscricao,Da_Declaracao,Nu_Guia_Lancamento,Nu_Parcela,Co_Receita,Co_TipoGiam,Va_Principal"},
    {"Operacao", "Co_Operacao,De_Operacao,Tp_Operacao"},
    {"Campo", "Co_Campo,Co_Operacao,Nu_Posicao,Co_Reservado,In_Grava_Zero,In_Nao_Grava,in_receita"},
    {"Totaliza", "Co_Campo,Nu_Prioridade"},
    {"TotComp", "Co_Campo,Co_Campo_Comp,Tp_Operacao,Pe_Comparacao,Fg_MesAnt"},
    {"Receita", "Co_Receita,No_Receita"},
    {"RRecAE", "Co_atividade_economica,Co_restricao_receita"},
    {"NATJUR", "Co_natureza_juridica,No_natureza_juridica,in_junta_comercial,In_restricao_quant_fac,in_restricao_socio,"
               "In_fecha_percentual,In_restricao_identific"},
    {"REGFISC", "Co_regiao_fiscal,no_regiao_fiscal"},
    {"TIPESTAB", "Co_tipo_estabelecimento,No_tipo_estabelecimento"},
    {"REGIMPAG",
     "Co_regime_pagamento,No_regime_pagamento,di_limite_pagamento,in_restricao_mesmo_estado,in_socio_pode_cgc"},
    {"REGIMENQ", "Co_regime_enquadramento,no_regime_enquadramento,in_contador"},
    {"DOCUMENTO", "co_documento,no_documento"},
    {"TIPLOGR", "Sg_tipo_logradouro,No_tipo_logradouro"},
    {"UF", "sg_uf"},
    {"CARGOSOC", "Co_cargo_socio,no_cargo_socio,in_restricao_percentual"},
    {"ATIVECON", "Co_atividade_economica,No_atividade_economica"},
    {"MUNICIPIO", "Co_municipio,No_municipio"},
    {"RRePagNJ", "Co_natureza_juridica,co_restricao_regime_pgto"},
    {"RRePagAE", "Co_atividade_economica,co_restricao_regime_pgto"},
    {"RTpEstNJ", "Co_natureza_juridica,Co_restricao_tipo_estab"},
    {"REnqNJ", "Co_natureza_juridica,co_restricao_enquadram"},
    {"REnqAE", "Co_atividade_economica,co_restricao_enquadram"},
    {"RNatJuAE", "Co_atividade_economica,Co_restricao_nat_juridica"},
    {"RCargoNJ", "Co_natureza_juridica,Co_restricao_cargo"},
    {"Conversao_CFOP", "cfop_antigo,cfop_novo,Cfop_Grupo"},
    {"Conversao_Atividade", "De,para"},
    {"PARAMETRO", "tp_impressao,in_mostrardialogo,db_versao"},
    {"INDICE", "da_indice,va_indice,tx_indice"},
    {"CodBarra", "Nu_codigo_barras,Im_codigo_barras"},
};

} // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const TabelaDoBanco> TabelasDoBanco() { return Tabelas; }

std::span<const char *const> TabelasDosDados()
{
    // Static storage, so the returned span never dangles.
    static constexpr const char *Dados[] = {"Declar", "DeclCamp", "Garantido", "SOCIO", "CONTRIB"};
    return Dados;
}

QStringList ColunasDaTabela(const QString &tabela)
{
    // Linear search by name in any case; "receita" gives [Co_Receita, No_Receita].
    for (const TabelaDoBanco &t : Tabelas)
        if (tabela.compare(QLatin1String(t.nome), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t.colunas).split(QLatin1Char(','));
    return {};
}

QStringList DiferencasDeEsquema(const EscopoBanco &banco)
{
    QStringList diferencas;
    QStringList conhecidas;
    for (const TabelaDoBanco &t : Tabelas) {
        const QString nome = QLatin1String(t.nome);
        conhecidas << nome.toLower();
        QStringList lidas;
        for (Registros r = banco.consulta(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {nome}); !r.eof();
             r.proximo())
            lidas << r.texto(0);
        if (lidas.isEmpty())
            diferencas << QStringLiteral("tabela %1 ausente").arg(nome);
        else if (lidas.join(QLatin1Char(',')).compare(QLatin1String(t.colunas), Qt::CaseInsensitive) != 0)
            diferencas << QStringLiteral("tabela %1 com as colunas %2").arg(nome, lidas.join(QLatin1Char(',')));
    }
    // Lists tables, views and triggers outside the engine's own sqlite_ names. The escape makes
    // the underscore literal, since LIKE would otherwise take it for any single character.
    // Ordering by type and name keeps the report the same from run to run.
    for (Registros r = banco.consulta(
             QStringLiteral("SELECT type, name FROM sqlite_schema WHERE type IN ('table', 'view', 'trigger') "
                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type, name"));
         !r.eof(); r.proximo()) {
        // Every view or trigger is reported whatever its name; a table only when its lowercased
        // name is none of the known ones.
        if (r.texto(0) != u"table" || !conhecidas.contains(r.texto(1).toLower()))
            diferencas << QStringLiteral("%1 %2 desconhecida").arg(r.texto(0), r.texto(1));
    }
    // Empty means the file's layout agrees with the array.
    return diferencas;
}
