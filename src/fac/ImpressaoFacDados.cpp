/*
 * Reads what the FAC print needs from the data file: the CONTRIB row, the partners in key order
 * with their role names, the partner count, descriptions of coded values, the responsible person
 * and the secondary activities. Each function opens its own EscopoBanco except DescricaoFac, which
 * runs on the caller's. The readers of CONTRIB go through linhaContrib, so a missing FAC throws
 * SemRegistroAtual with one message for all of them.
 */
#include "ImpressaoFacDados.h"

#include "Erro.h"
#include "RegrasCadastro.h"

namespace {
const QString SemFac = QStringLiteral("Nenhum registro atual.");

Registros linhaContrib(const EscopoBanco &banco, const QString &colunas, const QString &cpf, const QString &seq)
{
    // colunas is spliced into the statement as its column list, while key and sequence go as bound
    // parameters.
    Registros rs =
        banco.consulta(QStringLiteral("SELECT ") + colunas +
                           QStringLiteral(" FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
                       {cpf, seq});
    if (rs.eof())
        throw Erro(NumeroErro::SemRegistroAtual, SemFac);
    return rs;
}
}

Registros LeContribFac(const QString &cpf, const QString &seq)
{
    EscopoBanco banco;
    return linhaContrib(banco, QStringLiteral("*"), cpf, seq);
}

QString DescricaoFac(const EscopoBanco &banco, TabelaDescricaoFac tabela, const QString &codigo)
{
    static const QString consultas[] = {
        QStringLiteral("SELECT No_tipo_estabelecimento FROM TIPESTAB WHERE Co_tipo_estabelecimento = ?"),
        QStringLiteral("SELECT No_natureza_juridica FROM NATJUR WHERE Co_natureza_juridica = ?"),
        QStringLiteral("SELECT No_atividade_economica FROM ATIVECON WHERE Co_atividade_economica = ?"),
        QStringLiteral("SELECT No_tipo_logradouro FROM TIPLOGR WHERE Sg_tipo_logradouro = ?"),
        QStringLiteral("SELECT No_regime_pagamento FROM REGIMPAG WHERE Co_regime_pagamento = ?"),
        QStringLiteral("SELECT no_documento FROM DOCUMENTO WHERE co_documento = ?"),
    };
    // The enum value indexes this array, so TabelaDescricaoFac must follow the order of the six
    // statements. An unknown code gives an empty text, not an error.
    const Registros rs = banco.consulta(consultas[int(tabela)], {codigo});
    return rs.eof() ? QString() : rs.texto(0);
}

Registros LeSociosFac(const QString &cpf, const QString &seq)
{
    EscopoBanco banco;
    // The LEFT JOIN keeps partners whose role code has no CARGOSOC row, with no_cargo_socio NULL;
    // COLLATE BINARY gives the order the page layout and the key-range selections count partners
    // in.
    return banco.consulta(QStringLiteral("SELECT S.*, C.no_cargo_socio FROM SOCIO S LEFT JOIN CARGOSOC C "
                                         "ON S.Co_cargo_socio = C.Co_cargo_socio "
                                         "WHERE S.Cpf_cgc_contribuinte = ? AND S.Nu_sequencial = ? "
                                         "ORDER BY S.Cpf_cgc_socio COLLATE BINARY"),
                          {cpf, seq});
}

int ContaSociosFac(const QString &cpf, const QString &seq)
{
    EscopoBanco banco;
    // count(*) always yields one row, so inteiro(0) needs no end check.
    return int(banco
                   .consulta(QStringLiteral("SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ? "
                                            "AND Nu_sequencial = ?"),
                             {cpf, seq})
                   .inteiro(0));
}

ResponsavelFac LeResponsavelFac(const QString &cpf, const QString &seq)
{
    EscopoBanco banco;
    const Registros fac = linhaContrib(
        banco, QStringLiteral("Nu_cpf_cgc_contador, nu_cpf_responsavel, No_contador, no_local_responsavel"), cpf, seq);
    ResponsavelFac r;
    r.cpf = fac.texto(QStringLiteral("nu_cpf_responsavel"));
    r.municipio = fac.texto(QStringLiteral("no_local_responsavel"));
    const QString contador = fac.texto(QStringLiteral("Nu_cpf_cgc_contador"));
    // A responsible person whose CPF equals the accountant's is the accountant, named from
    // No_contador with CargoContador as role. An empty accountant key never matches, even an empty
    // responsible CPF.
    if (!contador.isEmpty() && contador == r.cpf) {
        r.encontrado = true;
        r.nome = fac.texto(QStringLiteral("No_contador"));
        r.cargo = CargoContador;
        return r;
    }
    // Otherwise the responsible person must be a partner of this FAC with a role CARGOSOC knows;
    // no match leaves encontrado false, with only cpf and municipio filled.
    const Registros socio = banco.consulta(
        QStringLiteral("SELECT S.No_socio, C.no_cargo_socio FROM SOCIO S JOIN CARGOSOC C "
                       "ON S.Co_cargo_socio = C.Co_cargo_socio "
                       "WHERE S.Cpf_cgc_contribuinte = ? AND S.Nu_sequencial = ? AND S.Cpf_cgc_socio = ?"),
        {cpf, seq, r.cpf});
    if (!socio.eof()) {
        r.encontrado = true;
        r.nome = socio.texto(0);
        r.cargo = socio.texto(1);
    }
    return r;
}

QString AtividadesSecundariasFac(const QString &cpf, const QString &seq)
{
    EscopoBanco banco;
    return DescreveAtividades(linhaContrib(banco, QStringLiteral("co_atv_secundaria"), cpf, seq).texto(0));
}
