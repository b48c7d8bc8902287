/*
 * Reads a FAC from CONTRIB and a partner from SOCIO, and gives each tab's saver its columns, all
 * from tables that pair a column name with a member pointer. Leitura walks these tables twice
 * through the same percorreFac or percorreSocio. With no record set it only collects the column
 * names that make the SELECT list. With a record set it reads the values by position. Both passes
 * run the same walk, so the SELECT order and the read order stay in step. ColunasDe turns the same
 * tables into name and value pairs, and the change-of-key helpers empty the rural producer's data,
 * and the premises' data for a CPF, both in the value and as columns to write.
 */
#include "ValorFac.h"

#include "Erro.h"
#include "RegrasEditor.h"

#include <QStringList>

namespace {

// A column name with the QString member that holds its value. Each table of these also fixes the
// order of its columns in the SELECT and in the reads.
template <class T> struct Coluna {
    const char *nome;
    QString T::*membro;
};

// Only read by percorreFac: no ColunasDe overload writes the identification columns.
constexpr Coluna<DadosIdentificacao> ColunasIdentificacao[] = {
    {"Nu_cpf_cgc_contrib", &DadosIdentificacao::cpfCgc},
    {"Nu_inscricao_estadual", &DadosIdentificacao::inscricao},
    {"No_contribuinte", &DadosIdentificacao::nome},
    {"No_fantasia", &DadosIdentificacao::fantasia},
    {"Nu_junta_comercial", &DadosIdentificacao::juntaComercial},
    {"Va_capital_social", &DadosIdentificacao::capital},
    {"da_inicio_ativ", &DadosIdentificacao::inicioAtividade}};

// The order here is the SELECT order and the read order, but both come from one walk. Entries can
// be reordered as long as each name stays with its member.
constexpr Coluna<DadosEndereco> ColunasEndereco[] = {{"Sg_tipo_logradouro", &DadosEndereco::tipoLogradouro},
                                                     {"No_logradouro", &DadosEndereco::logradouro},
                                                     {"Ed_numero", &DadosEndereco::numero},
                                                     {"Ed_complemento", &DadosEndereco::complemento},
                                                     {"Nu_alvara", &DadosEndereco::alvara},
                                                     {"Nu_area_utilizada", &DadosEndereco::areaUtilizada},
                                                     {"Co_qualificacao_predio", &DadosEndereco::qualificacaoPredio},
                                                     {"Co_municipio", &DadosEndereco::codMunicipio}};

constexpr Coluna<DadosCorrespondencia> ColunasCorrespondencia[] = {
    {"No_endereco_corresp", &DadosCorrespondencia::endereco}};

constexpr Coluna<DadosQualificacao> ColunasQualificacao[] = {
    {"Co_natureza_juridica", &DadosQualificacao::naturezaJuridica},
    {"Co_regiao_fiscal", &DadosQualificacao::regiaoFiscal},
    {"Co_regime_enquadram", &DadosQualificacao::regimeEnquadramento},
    {"Co_tipo_estab", &DadosQualificacao::tipoEstabelecimento},
    {"Co_regime_pagam", &DadosQualificacao::regimePagamento},
    {"Co_ativ_economica", &DadosQualificacao::atividade}};

constexpr Coluna<DadosContador> ColunasContador[] = {{"Nu_cpf_cgc_contador", &DadosContador::cpfCgc},
                                                     {"Nu_crc_contador", &DadosContador::crc},
                                                     {"No_contador", &DadosContador::nome},
                                                     {"No_endereco_contador", &DadosContador::endereco},
                                                     {"da_inicio_escrituracao", &DadosContador::inicioEscrituracao},
                                                     {"Da_fim_escrituracao", &DadosContador::fimEscrituracao}};
// Written as "S" or "N" by simNao and read back by Leitura::sim, so any other stored text reads as
// false.
constexpr const char *ColunaLivros = "In_livro_contador";
constexpr const char *ColunaEmpregado = "In_contador_empregado";

// Also the producer columns that a change of key writes empty, through
// ColunasDe(DadosProdutorRural{}).
constexpr Coluna<DadosProdutorRural> ColunasProdutor[] = {
    {"co_condicao_contribuinte", &DadosProdutorRural::condicao},
    {"Co_doc_propriedade", &DadosProdutorRural::tipoDocumento},
    {"nu_doc_propriedade", &DadosProdutorRural::numeroDocumento},
    {"da_final_contr_arrend", &DadosProdutorRural::terminoContrato},
    {"nu_area_total", &DadosProdutorRural::areaTotal},
    {"nu_area_arrendada", &DadosProdutorRural::areaArrendada},
    {"nu_area_cultivo", &DadosProdutorRural::areaCultivo},
    {"nu_area_pasto", &DadosProdutorRural::areaPasto},
    {"nu_area_outro_estado", &DadosProdutorRural::areaOutroEstado},
    {"nu_cpf_proprietario_rural", &DadosProdutorRural::cpfProprietario},
    {"no_proprietario_rural", &DadosProdutorRural::nomeProprietario},
    {"co_atv_secundaria", &DadosProdutorRural::atividades}};

constexpr Coluna<DadosResponsavel> ColunasResponsavel[] = {{"nu_cpf_responsavel", &DadosResponsavel::cpf},
                                                           {"no_local_responsavel", &DadosResponsavel::local}};

constexpr Coluna<DadosSocio> ColunasSocio[] = {{"Cpf_cgc_socio", &DadosSocio::cpfCgc},
                                               {"Co_cargo_socio", &DadosSocio::cargo},
                                               {"Nu_rg_socio", &DadosSocio::rg},
                                               {"Sg_rg_orgao", &DadosSocio::rgOrgao},
                                               {"Sg_rg_uf", &DadosSocio::rgUf},
                                               {"No_socio", &DadosSocio::nome},
                                               {"No_endereco_socio", &DadosSocio::endereco},
                                               {"Pe_part_societaria", &DadosSocio::participacao},
                                               {"Da_inicio_part_societaria", &DadosSocio::inicio},
                                               {"Da_fim_part_societaria", &DadosSocio::fim}};
// Written as 1 or 0 and read with marca, so any non-zero value reads as true.
constexpr const char *ColunaNatjurCargo = "Flg_natjur_cargo";

// The columns of the local part, by the table part that holds one.
enum class Local { Endereco, Correspondencia, Contador, Socio };
// One DadosLocal member with its column name in each table part. The array is indexed by the Local
// value, so the name order must follow the enum: establishment, correspondence, accountant,
// partner.
struct ColunaLocal {
    QString DadosLocal::*membro;
    std::array<const char *, 4> nomes;
};
// For example, Local::Contador (2) with the bairro entry gives "No_bairro_contador".
constexpr ColunaLocal ColunasLocal[] = {
    {&DadosLocal::bairro, {"No_bairro", "No_bairro_corresp", "No_bairro_contador", "No_bairro_socio"}},
    {&DadosLocal::distrito, {"No_distrito", "No_distrito_corresp", "No_distrito_contador", "No_distrito_socio"}},
    {&DadosLocal::municipio, {"No_municipio", "No_municipio_corresp", "No_municipio_contador", "No_municipio_socio"}},
    {&DadosLocal::uf, {"sg_uf", "Sg_uf_corresp", "Sg_uf_contador", "Sg_uf_socio"}},
    {&DadosLocal::cep, {"Co_cep", "Co_cep_corresp", "Co_cep_contador", "Co_cep_socio"}},
    {&DadosLocal::email, {"Co_email", "Co_email_corresp", "Co_email_contador", "Co_email_socio"}},
    {&DadosLocal::ddd, {"Nu_ddd", "Nu_ddd_corresp", "Nu_ddd_contador", "Nu_ddd_socio"}},
    {&DadosLocal::fone, {"Nu_tel", "Nu_tel_corresp", "Nu_tel_contador", "Nu_tel_socio"}},
    {&DadosLocal::fax, {"Nu_fax", "Nu_fax_corresp", "Nu_fax_contador", "Nu_fax_socio"}}};

// The premises' columns, emptied for a CPF by a change of key.
constexpr Coluna<DadosEndereco> ColunasPredio[] = {{"Nu_alvara", &DadosEndereco::alvara},
                                                   {"Nu_area_utilizada", &DadosEndereco::areaUtilizada},
                                                   {"Co_qualificacao_predio", &DadosEndereco::qualificacaoPredio}};

// Copies each member's value under its column name. The reserve leaves room for the nine local
// columns that acrescentaLocal may add. With ColunasPredio and a default DadosEndereco it gives
// three empty values.
template <class T, std::size_t N> CamposValores campos(const T &dados, const Coluna<T> (&colunas)[N])
{
    CamposValores c;
    c.reserve(N + std::size(ColunasLocal));
    for (const Coluna<T> &coluna : colunas)
        c.push_back({QLatin1String(coluna.nome), dados.*coluna.membro});
    return c;
}

// Appends the nine local columns, named for the given table part.
void acrescentaLocal(CamposValores &c, const DadosLocal &dados, Local parte)
{
    for (const ColunaLocal &coluna : ColunasLocal)
        c.push_back({QLatin1String(coluna.nomes.at(std::size_t(parte))), dados.*coluna.membro});
}

QString simNao(bool sim) { return sim ? QStringLiteral("S") : QStringLiteral("N"); }

// One pass over the row's columns in a fixed order: first to name them, then to read them.
class Leitura {
public:
    // A null record set makes this the naming pass. In that pass nothing is read and every member
    // is left empty or false.
    explicit Leitura(const Registros *rs) : m_rs(rs) {}
    const QStringList &nomes() const { return m_nomes; }

    // A null QVariant converts to an empty text, so in the naming pass each member is set to
    // empty.
    template <class T, std::size_t N> void textos(T &alvo, const Coluna<T> (&colunas)[N])
    {
        for (const Coluna<T> &coluna : colunas)
            alvo.*coluna.membro = proximo(coluna.nome).toString();
    }
    void local(DadosLocal &alvo, Local parte)
    {
        for (const ColunaLocal &coluna : ColunasLocal)
            alvo.*coluna.membro = proximo(coluna.nomes.at(std::size_t(parte))).toString();
    }
    // In the naming pass this records the name and returns an empty QVariant. In the reading pass
    // it ignores the name and takes the next value by position. The number of calls is therefore
    // the number of SELECT columns.
    QVariant proximo(const char *nome)
    {
        if (!m_rs) {
            m_nomes << QLatin1String(nome);
            return QVariant();
        }
        return m_rs->valor(m_posicao++);
    }
    bool sim(const char *nome) { return proximo(nome).toString() == QLatin1String("S"); }
    // A text that is no number converts to 0, so it reads as false.
    bool marca(const char *nome) { return proximo(nome).toLongLong() != 0; }

private:
    const Registros *m_rs;
    QStringList m_nomes;
    int m_posicao = 0;
};

// The section order here is the column order of the CONTRIB query. Moving a line changes both
// passes alike.
void percorreFac(Leitura &l, ValorFac &f)
{
    l.textos(f.identificacao, ColunasIdentificacao);
    l.textos(f.endereco, ColunasEndereco);
    l.local(f.endereco.local, Local::Endereco);
    l.textos(f.correspondencia, ColunasCorrespondencia);
    l.local(f.correspondencia.local, Local::Correspondencia);
    l.textos(f.qualificacao, ColunasQualificacao);
    for (std::size_t i = 0; i < f.qualificacao.compatibilidade.size(); ++i)
        f.qualificacao.compatibilidade[i] = l.marca(ColunasCompatibilidade()[i].toLatin1().constData());
    l.textos(f.contador, ColunasContador);
    l.local(f.contador.local, Local::Contador);
    f.contador.livros = l.sim(ColunaLivros);
    f.contador.empregado = l.sim(ColunaEmpregado);
    l.textos(f.produtor, ColunasProdutor);
    l.textos(f.responsavel, ColunasResponsavel);
}

void percorreSocio(Leitura &l, DadosSocio &s)
{
    l.textos(s, ColunasSocio);
    l.local(s.local, Local::Socio);
    s.natjurCargo = l.marca(ColunaNatjurCargo);
}

// Runs the walk on a default T with no record set and joins the names. For a FAC this gives
// "Nu_cpf_cgc_contrib, Nu_inscricao_estadual, ..." up to the responsible person's columns.
template <class T, class Percorre> QString lista(Percorre percorre)
{
    Leitura nomes(nullptr);
    T vazio;
    percorre(nomes, vazio);
    return nomes.nomes().join(QStringLiteral(", "));
}

}

// The SQL is built once, on the first call. The two placeholders take the key's document and
// sequential, in that order.
ValorFac LeDadosFac(const EscopoBanco &banco, const ChaveFac &chave)
{
    static const QString sql =
        QStringLiteral("SELECT %1 FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?")
            .arg(lista<ValorFac>(percorreFac));
    const Registros rs = banco.consulta(sql, {chave.cpfCgc, chave.sequencial});
    // No row for the key throws ErroSemRegistroAtual, and nothing is read.
    if (rs.eof())
        throw ErroSemRegistroAtual();
    ValorFac fac;
    Leitura leitura(&rs);
    percorreFac(leitura, fac);
    return fac;
}

// Same as LeDadosFac, but matched on the FAC's key and the partner's document. The SOCIO walk
// reads ten partner columns, nine local columns and the cargo flag.
DadosSocio LeDadosSocio(const EscopoBanco &banco, const ChaveFac &fac, const QString &socio)
{
    static const QString sql = QStringLiteral("SELECT %1 FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND "
                                              "Nu_sequencial = ? AND Cpf_cgc_socio = ?")
                                   .arg(lista<DadosSocio>(percorreSocio));
    const Registros rs = banco.consulta(sql, {fac.cpfCgc, fac.sequencial, socio});
    if (rs.eof())
        throw ErroSemRegistroAtual();
    DadosSocio dados;
    Leitura leitura(&rs);
    percorreSocio(leitura, dados);
    return dados;
}

// Twelve columns: the eight address columns and the nine local columns with the establishment's
// names.
CamposValores ColunasDe(const DadosEndereco &d)
{
    CamposValores c = campos(d, ColunasEndereco);
    acrescentaLocal(c, d.local, Local::Endereco);
    return c;
}
CamposValores ColunasDe(const DadosCorrespondencia &d)
{
    CamposValores c = campos(d, ColunasCorrespondencia);
    acrescentaLocal(c, d.local, Local::Correspondencia);
    return c;
}
// The seven outcomes are written as ints 1 or 0, each under the name of the same index in
// ColunasCompatibilidade.
CamposValores ColunasDe(const DadosQualificacao &d)
{
    CamposValores c = campos(d, ColunasQualificacao);
    for (std::size_t i = 0; i < d.compatibilidade.size(); ++i)
        c.push_back({ColunasCompatibilidade()[i], d.compatibilidade[i] ? 1 : 0});
    return c;
}
// The two booleans come last, as "S" or "N".
CamposValores ColunasDe(const DadosContador &d)
{
    CamposValores c = campos(d, ColunasContador);
    acrescentaLocal(c, d.local, Local::Contador);
    c.push_back({QLatin1String(ColunaLivros), simNao(d.livros)});
    c.push_back({QLatin1String(ColunaEmpregado), simNao(d.empregado)});
    return c;
}
CamposValores ColunasDe(const DadosProdutorRural &d) { return campos(d, ColunasProdutor); }
CamposValores ColunasDe(const DadosResponsavel &d) { return campos(d, ColunasResponsavel); }
CamposValores ColunasDe(const DadosSocio &d)
{
    CamposValores c = campos(d, ColunasSocio);
    acrescentaLocal(c, d.local, Local::Socio);
    c.push_back({QLatin1String(ColunaNatjurCargo), d.natjurCargo ? 1 : 0});
    return c;
}

// The producer data always goes back to its defaults (all empty). For a CPF, the three premises
// members are also emptied.
void AplicaTrocaChave(ValorFac &fac, bool cpf)
{
    fac.produtor = DadosProdutorRural{};
    if (cpf)
        for (const Coluna<DadosEndereco> &coluna : ColunasPredio)
            fac.endereco.*coluna.membro = QString();
}

// Must match AplicaTrocaChave. For a CPF this gives three empty premises columns, then the twelve
// producer columns. For a CNPJ it gives only the twelve producer columns. Every value is empty
// because it is taken from default-built data.
CamposValores ColunasEsvaziadasPelaTrocaChave(bool cpf)
{
    CamposValores c = cpf ? campos(DadosEndereco{}, ColunasPredio) : CamposValores{};
    for (CampoValor &produtor : ColunasDe(DadosProdutorRural{}))
        c.push_back(std::move(produtor));
    return c;
}
