#pragma once
// Fixture FACs: a rural producer with a CPF key and a company with a CNPJ key, both passing
// every rule of the check, as maps of column to value that tests change one column at a time
// and either take as a value or write into a data file.

#include "ConsistenciaFac.h"
#include "Fac.h"

#include "Banco.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <array>

// Column order here is the order grava() names in its INSERT and binds values in. A key of the
// contributor map that is not in this list is neither defaulted by lida() nor written.
inline const QStringList ColunasContrib{"Nu_cpf_cgc_contrib",
                                        "Nu_sequencial",
                                        "Nu_inscricao_estadual",
                                        "No_contribuinte",
                                        "No_fantasia",
                                        "Nu_junta_comercial",
                                        "Va_capital_social",
                                        "da_inicio_ativ",
                                        "Sg_tipo_logradouro",
                                        "No_logradouro",
                                        "Ed_numero",
                                        "Ed_complemento",
                                        "No_bairro",
                                        "No_distrito",
                                        "No_municipio",
                                        "Co_municipio",
                                        "sg_uf",
                                        "Co_cep",
                                        "Co_email",
                                        "Nu_ddd",
                                        "Nu_tel",
                                        "Nu_fax",
                                        "Nu_alvara",
                                        "Nu_area_utilizada",
                                        "Co_qualificacao_predio",
                                        "No_endereco_corresp",
                                        "No_bairro_corresp",
                                        "No_distrito_corresp",
                                        "No_municipio_corresp",
                                        "Sg_uf_corresp",
                                        "Co_cep_corresp",
                                        "Co_email_corresp",
                                        "Nu_ddd_corresp",
                                        "Nu_tel_corresp",
                                        "Nu_fax_corresp",
                                        "Co_natureza_juridica",
                                        "Co_regiao_fiscal",
                                        "Co_regime_enquadram",
                                        "Co_tipo_estab",
                                        "Co_regime_pagam",
                                        "Co_ativ_economica",
                                        "Flg_natjur_regpag",
                                        "Flg_atveco_regpag",
                                        "Flg_natjur_tipest",
                                        "Flg_natjur_regenq",
                                        "Flg_atveco_regenq",
                                        "Flg_atveco_natjur",
                                        "Flg_natjur_tippes",
                                        "Nu_cpf_cgc_contador",
                                        "Nu_crc_contador",
                                        "No_contador",
                                        "No_endereco_contador",
                                        "No_bairro_contador",
                                        "No_distrito_contador",
                                        "No_municipio_contador",
                                        "Sg_uf_contador",
                                        "Co_cep_contador",
                                        "Co_email_contador",
                                        "Nu_ddd_contador",
                                        "Nu_tel_contador",
                                        "Nu_fax_contador",
                                        "In_livro_contador",
                                        "In_contador_empregado",
                                        "da_inicio_escrituracao",
                                        "Da_fim_escrituracao",
                                        "co_condicao_contribuinte",
                                        "Co_doc_propriedade",
                                        "nu_doc_propriedade",
                                        "da_final_contr_arrend",
                                        "nu_area_total",
                                        "nu_area_arrendada",
                                        "nu_area_cultivo",
                                        "nu_area_pasto",
                                        "nu_area_outro_estado",
                                        "nu_cpf_proprietario_rural",
                                        "no_proprietario_rural",
                                        "co_atv_secundaria",
                                        "nu_cpf_responsavel",
                                        "no_local_responsavel",
                                        "Flg_valid",
                                        "Flg_gera"};

// Cpf_cgc_contribuinte and Nu_sequencial are listed, but lida() always overwrites them from the
// contributor, so partner maps need not carry them.
inline const QStringList ColunasSocio{"Cpf_cgc_contribuinte",
                                      "Nu_sequencial",
                                      "Cpf_cgc_socio",
                                      "Co_cargo_socio",
                                      "Nu_rg_socio",
                                      "Sg_rg_orgao",
                                      "Sg_rg_uf",
                                      "No_socio",
                                      "No_endereco_socio",
                                      "No_bairro_socio",
                                      "Co_cep_socio",
                                      "No_distrito_socio",
                                      "No_municipio_socio",
                                      "Sg_uf_socio",
                                      "Nu_ddd_socio",
                                      "Nu_tel_socio",
                                      "Nu_fax_socio",
                                      "Co_email_socio",
                                      "Pe_part_societaria",
                                      "Da_inicio_part_societaria",
                                      "Da_fim_part_societaria",
                                      "Flg_natjur_cargo"};

// Yes/no columns are the Flg_ ones longer than nine characters: Flg_natjur_regpag (17) qualifies,
// while Flg_valid (9) and Flg_gera (8) do not, so those two stay text holding "S" or "N".
inline bool ColunaSimNao(const QString &coluna) { return coluna.startsWith("Flg_") && coluna.size() > 9; }

// Codes of the fixture's lookup rows.
namespace CodigoFixture {
// ConsultasFixas fills its sets from these same constants, so the fixtures and their lookups
// change together. NaturezaEmpresa and the two partner roles are placed in no set, so they carry
// no indicator.
inline const QString NaturezaProdutor = "40"; // totals 100 %
inline const QString NaturezaEmpresa = "20";
inline const QString RegimeEnquadramento = "1"; // requires an accountant
inline const QString RegimePagamento = "001";   // allows a company as partner
inline const QString CargoSocio = "05";
inline const QString CargoAdministrador = "10";
}

// contrib is one CONTRIB row and socios its SOCIO rows. Each is a column-to-value map holding only
// the columns a fixture set; the missing ones are filled only when lida() runs.
struct FixtureFac {
    QVariantMap contrib;
    QList<QVariantMap> socios;

    // Both read the contributor map, so a test that changes Nu_cpf_cgc_contrib or Nu_sequencial
    // also moves the key that lida(), grava() and the list window use.
    QString chave() const { return contrib.value("Nu_cpf_cgc_contrib").toString(); }
    QString sequencial() const { return contrib.value("Nu_sequencial").toString(); }

    // Every column, the ones not given empty (or 0 for yes/no), as the data file reads them.
    FacLida lida() const
    {
        // A default applies only when the map lacks the column. A column explicitly set to an
        // empty string stays empty, even a yes/no one.
        FacLida fac;
        for (const QString &c : ColunasContrib)
            fac.contrib.define(c, contrib.value(c, ColunaSimNao(c) ? QVariant(0) : QVariant(QString())));
        for (const QVariantMap &s : socios) {
            LinhaFac linha;
            for (const QString &c : ColunasSocio)
                linha.define(c, s.value(c, c == "Flg_natjur_cargo" ? QVariant(0) : QVariant(QString())));
            // The link columns come from the contributor after the loop and replace whatever the
            // partner map held, so every partner row belongs to this FAC.
            linha.define("Cpf_cgc_contribuinte", chave());
            linha.define("Nu_sequencial", sequencial());
            fac.socios.push_back(linha);
        }
        return fac;
    }

    // Writes the FAC into the data file in use.
    void grava() const
    {
        // Goes through lida() so the rows written carry the same defaults a test compares against.
        const FacLida fac = lida();
        EscopoBanco banco;
        // Each column becomes a ? placeholder bound in order to valores. Yes/no columns are
        // written as 1 or 0 from simNao; every other column is written as the row's text.
        const auto insere = [&banco](const QString &tabela, const QStringList &colunas, const LinhaFac &linha) {
            QVariantList valores;
            for (const QString &c : colunas)
                valores.append(ColunaSimNao(c) || c == "Flg_natjur_cargo" ? QVariant(linha.simNao(c) ? 1 : 0)
                                                                          : QVariant(linha.texto(c)));
            banco.executa("INSERT INTO " + tabela + " (" + colunas.join(", ") + ") VALUES (" +
                              QStringList(colunas.size(), "?").join(", ") + ")",
                          valores);
        };
        // CONTRIB goes in before its partners; a FAC with no partners writes a single row.
        insere("CONTRIB", ColunasContrib, fac.contrib);
        for (const LinhaFac &s : fac.socios)
            insere("SOCIO", ColunasSocio, s);
    }

    // Returns the first partner whose key equals codigo, as a reference into socios that a test
    // edits in place. An unknown key ends the run through qFatal.
    QVariantMap &socio(const QString &codigo)
    {
        for (QVariantMap &s : socios)
            if (s.value("Cpf_cgc_socio") == codigo)
                return s;
        qFatal("no such partner");
    }
};

// Every partner gets the same RG, address and start date; only the key, name, role and share
// differ. The share is kept as the string given, e.g. "05000", not as a number.
inline QVariantMap SocioCompleto(const QString &codigo, const QString &nome, const QString &cargo,
                                 const QString &participacao)
{
    return {{"Cpf_cgc_socio", codigo},
            {"No_socio", nome},
            {"Co_cargo_socio", cargo},
            {"Nu_rg_socio", "1234567"},
            {"Sg_rg_orgao", "SSP"},
            {"Sg_rg_uf", "QX"},
            {"No_endereco_socio", "Rua das Flores, 10"},
            {"No_bairro_socio", "Centro"},
            {"Co_cep_socio", "78000000"},
            {"No_municipio_socio", "Pelmora"},
            {"Sg_uf_socio", "QX"},
            {"Pe_part_societaria", participacao},
            {"Da_inicio_part_societaria", "20200101"}};
}

// Columns shared by both fixtures; the key, name, nature, establishment type and responsible
// person come from FacCpf and FacCnpj. The regime codes are the ones ConsultasFixas marks as
// needing an accountant and as allowing a company partner. All seven yes/no flags start at 1,
// while Flg_valid and Flg_gera start as "N".
inline QVariantMap ContribComum()
{
    return {{"Nu_sequencial", "01"},
            {"Nu_inscricao_estadual", "12345678901231"},
            {"da_inicio_ativ", "20200101"},
            {"Sg_tipo_logradouro", "01"},
            {"No_logradouro", "Rua Principal"},
            {"Ed_numero", "100"},
            {"No_bairro", "Centro"},
            {"No_municipio", "Pelmora"},
            {"Co_municipio", "0001"},
            {"sg_uf", "QX"},
            {"Co_cep", "78000000"},
            {"No_endereco_corresp", "Rua Principal, 100"},
            {"No_bairro_corresp", "Centro"},
            {"No_municipio_corresp", "Pelmora"},
            {"Sg_uf_corresp", "QX"},
            {"Co_cep_corresp", "78000000"},
            {"Co_regiao_fiscal", "001"},
            {"Co_regime_enquadram", CodigoFixture::RegimeEnquadramento},
            {"Co_regime_pagam", CodigoFixture::RegimePagamento},
            {"Co_ativ_economica", "0111301"},
            {"Flg_natjur_regpag", 1},
            {"Flg_atveco_regpag", 1},
            {"Flg_natjur_tipest", 1},
            {"Flg_natjur_regenq", 1},
            {"Flg_atveco_regenq", 1},
            {"Flg_atveco_natjur", 1},
            {"Flg_natjur_tippes", 1},
            {"Nu_cpf_cgc_contador", "11144477735"},
            {"Nu_crc_contador", "QX012345O8"},
            {"No_contador", "Contabilidade Silva"},
            {"No_endereco_contador", "Av. Central, 5"},
            {"No_bairro_contador", "Centro"},
            {"No_municipio_contador", "Pelmora"},
            {"Sg_uf_contador", "QX"},
            {"Co_cep_contador", "78000100"},
            {"In_livro_contador", "S"},
            {"In_contador_empregado", "N"},
            {"da_inicio_escrituracao", "20200101"},
            {"no_local_responsavel", "Pelmora"},
            {"Flg_valid", "N"},
            {"Flg_gera", "N"}};
}

// A rural producer, titular of its only partner, with an accountant.
inline FixtureFac FacCpf()
{
    // Inserting a whole map replaces keys already present, so the columns below take precedence
    // over ContribComum.
    FixtureFac f{ContribComum(), {}};
    f.contrib.insert({{"Nu_cpf_cgc_contrib", "12345678909"},
                      {"No_contribuinte", "João da Silva"},
                      {"Co_natureza_juridica", CodigoFixture::NaturezaProdutor},
                      {"Co_tipo_estab", "1"},
                      {"co_condicao_contribuinte", "01"},
                      {"Co_doc_propriedade", "01"},
                      {"nu_doc_propriedade", "M-1234"},
                      {"da_final_contr_arrend", "20301231"},
                      {"nu_area_total", "100000"},
                      {"nu_area_arrendada", "0"},
                      {"nu_area_cultivo", "50000"},
                      {"nu_area_pasto", "40000"},
                      {"nu_area_outro_estado", "0"},
                      {"nu_cpf_proprietario_rural", "98765432100"},
                      {"no_proprietario_rural", "Maria Souza"},
                      {"co_atv_secundaria", "01113010111302"},
                      {"nu_cpf_responsavel", "12345678909"}});
    // The only partner's key equals both the contributor's key and nu_cpf_responsavel, and it is
    // one of ConsultasFixas::responsaveis, so the responsible person is found even with no fac
    // set. Its share "10000" sits under NaturezaProdutor, the nature marked FechaPercentual.
    f.socios.append(SocioCompleto("12345678909", "João da Silva", CodigoFixture::CargoSocio, "10000"));
    return f;
}

// A company with a partner of each kind (CPF, CNPJ, and a CPE procurador) and an accountant
// who answers for it.
inline FixtureFac FacCnpj()
{
    FixtureFac f{ContribComum(), {}};
    // nu_cpf_responsavel is the accountant from ContribComum, which is the other entry of
    // ConsultasFixas::responsaveis.
    f.contrib.insert({{"Nu_cpf_cgc_contrib", "11222333000181"},
                      {"No_contribuinte", "Comércio Exemplo Ltda"},
                      {"No_fantasia", "Exemplo"},
                      {"Nu_junta_comercial", "123456789"},
                      {"Va_capital_social", "10000000"},
                      {"Co_natureza_juridica", CodigoFixture::NaturezaEmpresa},
                      {"Co_tipo_estab", "1"},
                      {"Nu_alvara", "A-99"},
                      {"Nu_area_utilizada", "25000"},
                      {"Co_qualificacao_predio", "2"},
                      {"nu_cpf_responsavel", "11144477735"}});
    // Two partners at "05000" and the procurador at "00000" under role "99", the one code in
    // RestricaoPercentual. The company partner is accepted because RegimePagamento is in
    // SocioPodeCgc.
    f.socios.append(SocioCompleto("52998224725", "Ana Lima", CodigoFixture::CargoSocio, "05000"));
    f.socios.append(SocioCompleto("11444777000161", "Holding Alfa S.A.", CodigoFixture::CargoAdministrador, "05000"));
    f.socios.append(SocioCompleto("12345678", "Pedro Procurador", "99", "00000"));
    return f;
}

// The lookups of the fixture: which codes carry each indicator, the forbidden pairs.
class ConsultasFixas : public ConsultasFac {
public:
    // Starts with one code per indicator; tests may add or remove codes through sim() before
    // running the check.
    ConsultasFixas()
    {
        sim(IndicadorConsulta::Contador) << CodigoFixture::RegimeEnquadramento;
        sim(IndicadorConsulta::SocioPodeCgc) << CodigoFixture::RegimePagamento;
        sim(IndicadorConsulta::FechaPercentual) << CodigoFixture::NaturezaProdutor;
        sim(IndicadorConsulta::RestricaoPercentual) << "99";
    }
    // The enum value indexes m_sim directly, so every IndicadorConsulta used must fall below its
    // seven slots.
    QSet<QString> &sim(IndicadorConsulta qual) { return m_sim[std::size_t(qual)]; }
    // Pairs of (nature, role) that cargoCompativel refuses. The set is empty by default, so every
    // pair is compatible.
    QSet<QPair<QString, QString>> proibidos;
    const FacLida *fac = nullptr; // whose accountant and partners answer contadorEhSocio
    // Without one: the fixtures' accountant and titular.
    QSet<QString> responsaveis{"11144477735", "12345678909"};
    // Counts every lookup answered by the three overrides, so a test can tell whether the check
    // consulted the lookups and how often.
    int chamadas = 0;

    // An indicator holds for a code only if the code was placed in that indicator's set. Any other
    // code, an empty one included, answers false.
    bool indicador(IndicadorConsulta qual, const QString &codigo) override
    {
        ++chamadas;
        return m_sim[std::size_t(qual)].contains(codigo);
    }
    bool cargoCompativel(const QString &natureza, const QString &cargo) override
    {
        ++chamadas;
        return !proibidos.contains({natureza, cargo});
    }
    // The first two arguments are ignored. With fac set, the answer is true when cpf is that FAC's
    // accountant or any partner key, e.g. "11144477735" against FacCnpj. With no fac, only the two
    // keys in responsaveis count.
    bool contadorEhSocio(const QString &, const QString &, const QString &cpf) override
    {
        ++chamadas;
        if (!fac)
            return responsaveis.contains(cpf);
        if (fac->contrib.texto("Nu_cpf_cgc_contador") == cpf)
            return true;
        for (const LinhaFac &s : fac->socios)
            if (s.texto("Cpf_cgc_socio") == cpf)
                return true;
        return false;
    }

private:
    // One set per IndicadorConsulta slot, filled by the constructor and through sim().
    std::array<QSet<QString>, 7> m_sim;
};
