/*
 * Writes printable FACs straight into CONTRIB and SOCIO through InsereLinhaFac, which turns any
 * column-to-value map into one INSERT, so each row holds exactly the columns its map names.
 * ContribProdutor yields a fully filled producer and SocioImpresso a fully filled partner.
 * GravaQuatro, GravaNenhum and GravaSete start from those maps, change only the columns their case
 * needs, and insert the contributor row before its partners. The keys in FixturesImpressaoFac name
 * the three FACs for the tests that read them back.
 */
#pragma once
// FACs to print: a producer with four partners whose accountant signs, a producer without
// partners whose codes lack their lookup rows and whose responsible person is nobody known, and a
// producer with seven partners, one of whom signs. Written into the data file in use.

#include "FixtureBanco.h"

#include <QVariantMap>

// Columns, placeholders and values are appended in the same pass over the map, so the nth column
// always binds the nth value, and the map's own key order sets the column order. Columns absent
// from the map are left to the table.
inline void InsereLinhaFac(const QString &tabela, const QVariantMap &valores)
{
    QStringList colunas, marcas;
    QVariantList lista;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        colunas << it.key();
        marcas << QStringLiteral("?");
        lista << it.value();
    }
    Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(u','), marcas.join(u',')),
            lista);
}

// Fills every SOCIO column except Da_fim_part_societaria and Flg_natjur_cargo. The RG is stored
// with a space on each side, and the fax as an empty string.
inline QVariantMap SocioImpresso(const QString &contrib, const QString &seq, const QString &chave, const QString &nome,
                                 const QString &cargo)
{
    return {{"Cpf_cgc_contribuinte", contrib},
            {"Nu_sequencial", seq},
            {"Cpf_cgc_socio", chave},
            {"No_socio", nome},
            {"Co_cargo_socio", cargo},
            {"Nu_rg_socio", " 1234567 "},
            {"Sg_rg_orgao", "SSP"},
            {"Sg_rg_uf", "QX"},
            {"No_endereco_socio", "Rua das Flores, 10"},
            {"No_bairro_socio", "Centro"},
            {"No_distrito_socio", "Sede"},
            {"Co_cep_socio", "78000123"},
            {"No_municipio_socio", "Pelmora"},
            {"Sg_uf_socio", "QX"},
            {"Nu_ddd_socio", "065"},
            {"Nu_tel_socio", "33221100"},
            {"Nu_fax_socio", ""},
            {"Co_email_socio", "socio@exemplo.com.br"},
            {"Pe_part_societaria", "02500"},
            {"Da_inicio_part_societaria", "20200115"}};
}

namespace FixturesImpressaoFac {
// Each key holds one FAC: Quatro under sequence 01, Nenhum under 02 and Sete under 01.
inline const QString Quatro = QStringLiteral("12345678909");
inline const QString Nenhum = QStringLiteral("98765432100");
inline const QString Sete = QStringLiteral("11144477735");

// The accountant and nu_cpf_responsavel share one CPF, which is why the accountant signs this
// producer, and Flg_valid is already "S". co_atv_secundaria is 49 digits long, seven times the
// length of Co_ativ_economica.
inline QVariantMap ContribProdutor(const QString &cpf, const QString &seq)
{
    return {{"Nu_cpf_cgc_contrib", cpf},
            {"Nu_sequencial", seq},
            {"Nu_inscricao_estadual", "12345678901231"},
            {"No_contribuinte", "João da Silva Lavouras"},
            {"No_fantasia", "Fazenda Boa Esperança"},
            {"Nu_junta_comercial", ""},
            {"Co_natureza_juridica", "11"},
            {"Co_regiao_fiscal", "001"},
            {"Co_tipo_estab", "1"},
            {"Va_capital_social", "1234567"},
            {"Co_ativ_economica", "0151201"},
            {"da_inicio_ativ", "20190301"},
            {"Co_regime_pagam", "001"},
            {"Co_regime_enquadram", "1"},
            {"Sg_tipo_logradouro", "ES"},
            {"No_logradouro", "Estrada do Capão"},
            {"Ed_numero", "KM 12"},
            {"Ed_complemento", "Zona rural"},
            {"No_bairro", "Rural"},
            {"No_distrito", "Capão Alto"},
            {"Co_municipio", "0001"},
            {"No_municipio", "Pelmora"},
            {"sg_uf", "QX"},
            {"Co_cep", "78000000"},
            {"Nu_ddd", "065"},
            {"Nu_tel", "33210000"},
            {"Nu_fax", "33210001"},
            {"Co_email", "fazenda@exemplo.com.br"},
            {"Nu_alvara", "A-77"},
            {"Nu_area_utilizada", "50000"},
            {"Co_qualificacao_predio", "1"},
            {"No_endereco_corresp", "Rua Principal, 100"},
            {"No_bairro_corresp", "Centro"},
            {"No_distrito_corresp", "Sede"},
            {"No_municipio_corresp", "Pelmora"},
            {"Sg_uf_corresp", "QX"},
            {"Co_cep_corresp", "78000100"},
            {"Nu_ddd_corresp", "065"},
            {"Nu_tel_corresp", "33219999"},
            {"Co_email_corresp", "joao@exemplo.com.br"},
            {"Nu_cpf_cgc_contador", "52998224725"},
            {"No_contador", "Maria Contábil"},
            {"Nu_crc_contador", "QX-012345/O"},
            {"In_livro_contador", "S"},
            {"In_contador_empregado", "N"},
            {"da_inicio_escrituracao", "20190301"},
            {"No_endereco_contador", "Av. das Contas, 5"},
            {"No_bairro_contador", "Centro"},
            {"No_municipio_contador", "Pelmora"},
            {"Sg_uf_contador", "QX"},
            {"Co_cep_contador", "78000200"},
            {"Nu_ddd_contador", "065"},
            {"Nu_tel_contador", "33218888"},
            {"co_condicao_contribuinte", "02"},
            {"Co_doc_propriedade", "01"},
            {"nu_doc_propriedade", "CA-2003/17"},
            {"da_final_contr_arrend", "20030201"},
            {"nu_area_total", "150"},
            {"nu_area_outro_estado", "5"},
            {"nu_area_arrendada", "800"},
            {"nu_area_cultivo", "345"},
            {"nu_area_pasto", "0"},
            {"nu_cpf_proprietario_rural", "39053344705"},
            {"no_proprietario_rural", "Antônio Proprietário"},
            {"co_atv_secundaria", "0111301109110299999990151202141260101156003511501"},
            {"nu_cpf_responsavel", "52998224725"},
            {"no_local_responsavel", "Pelmora"},
            {"Flg_valid", "S"},
            {"Flg_gera", "N"}};
}

// Four partners with keys of 8, 11, 11 and 14 digits (inserted out of order).
inline void GravaQuatro()
{
    // Each SocioImpresso call below starts a fresh map in s, so edits made for one partner never
    // carry into the next.
    InsereLinhaFac("CONTRIB", ContribProdutor(Quatro, "01"));
    // The first partner is the accountant, with share "10000".
    QVariantMap s = SocioImpresso(Quatro, "01", "52998224725", "Maria Contábil", "01");
    s["Pe_part_societaria"] = "10000";
    InsereLinhaFac("SOCIO", s);
    // This partner has an empty start date and an end date set.
    s = SocioImpresso(Quatro, "01", "11222333000181", "Agropecuária Parceira Ltda", "03");
    s["Da_inicio_part_societaria"] = "";
    s["Da_fim_part_societaria"] = "20241231";
    InsereLinhaFac("SOCIO", s);
    // An 8-digit key with no RG, no CEP and no share.
    s = SocioImpresso(Quatro, "01", "12345678", "Cooperativa do Vale", "77");
    s["Nu_rg_socio"] = "";
    s["Sg_rg_orgao"] = "";
    s["Sg_rg_uf"] = "";
    s["Co_cep_socio"] = "";
    s["Pe_part_societaria"] = "";
    InsereLinhaFac("SOCIO", s);
    // The last partner's key equals nu_cpf_proprietario_rural.
    InsereLinhaFac("SOCIO", SocioImpresso(Quatro, "01", "39053344705", "Antônio Proprietário", "02"));
}

// No partners; an empty registration, accountant and activities; codes without lookup rows.
inline void GravaNenhum()
{
    // The blanking runs first. Co_qualificacao_predio is blanked here and then set to "2" below,
    // and that later value is the one written.
    QVariantMap c = ContribProdutor(Nenhum, "02");
    for (const char *coluna : {"Nu_inscricao_estadual",     "Nu_cpf_cgc_contador",   "No_contador",
                               "Nu_crc_contador",           "In_livro_contador",     "In_contador_empregado",
                               "da_inicio_escrituracao",    "No_endereco_contador",  "No_bairro_contador",
                               "No_municipio_contador",     "Sg_uf_contador",        "Co_cep_contador",
                               "Nu_ddd_contador",           "Nu_tel_contador",       "co_atv_secundaria",
                               "nu_cpf_proprietario_rural", "da_final_contr_arrend", "Va_capital_social",
                               "Co_qualificacao_predio",    "no_local_responsavel"})
        c[coluna] = "";
    c["Co_tipo_estab"] = "9";
    c["Co_natureza_juridica"] = "99";
    c["Co_doc_propriedade"] = "77";
    c["co_condicao_contribuinte"] = "08";
    c["Co_qualificacao_predio"] = "2";
    c["nu_area_total"] = "100000";
    // The responsible CPF matches neither the blanked accountant nor any partner, since this FAC
    // has no partners.
    c["nu_cpf_responsavel"] = "71428793860";
    InsereLinhaFac("CONTRIB", c);
}

// Seven partners; the fifth signs; the first has an address of 100 characters.
inline void GravaSete()
{
    QVariantMap c = ContribProdutor(Sete, "01");
    // This CPF is the key the loop below builds for i = 5, so the fifth partner is the responsible
    // one.
    c["nu_cpf_responsavel"] = "00000000555";
    c["co_condicao_contribuinte"] = "01";
    c["co_atv_secundaria"] = "0111301";
    InsereLinhaFac("CONTRIB", c);
    for (int i = 1; i <= 7; ++i) {
        // The index fills both %1 markers: i = 3 gives "00000000533", eleven characters for every
        // i from 1 to 7. Role "02" goes only to the fifth partner.
        QVariantMap s = SocioImpresso(Sete, "01", QStringLiteral("000000005%1%1").arg(i),
                                      QStringLiteral("Sócio %1").arg(i), i == 5 ? "02" : "01");
        if (i == 1)
            s["No_endereco_socio"] = QString(70, u'A') + QString(29, u'B') + QStringLiteral("C");
        InsereLinhaFac("SOCIO", s);
    }
}
}
