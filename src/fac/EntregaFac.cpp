#include "EntregaFac.h"

#include "CodigoControle.h"
#include "Erro.h"
#include "Globais.h"
#include "Identificadores.h"
#include "Texto.h"
#include "Windows1252.h"

#include <vector>

namespace {

enum class Tipo {
    Versao,         // the program's version label
    Texto,          // as stored, blanks after it
    Zeros,          // trimmed, zeros before it
    PessoaContrib,  // "1" for a CPF key, else "2"
    PessoaContador, // the same for the accountant
    PessoaSocio,    // "3" CPE, "1" CPF, else "2"
    Crc,            // as Texto, a CRC of underscores and blanks being empty
};

struct Campo {
    Tipo tipo;
    const char *coluna;
    int largura;
    const char16_t *rotulo; // how the refusal names the field
};

struct Registro {
    const char *tipo;
    std::vector<Campo> campos;
};

// The layout, record by record, field by field; each record is filled with blanks to 248.
const Registro Identificacao{"01",
                             {
                                 {Tipo::Versao, "", 5, u"Versão"},
                                 {Tipo::PessoaContrib, "Nu_cpf_cgc_contrib", 1, u"CPF/CNPJ"},
                                 {Tipo::Texto, "Nu_cpf_cgc_contrib", 14, u"CPF/CNPJ"},
                                 {Tipo::Texto, "Co_natureza_juridica", 2, u"Natureza Jurídica"},
                                 {Tipo::Texto, "Co_regiao_fiscal", 3, u"Região Fiscal"},
                                 {Tipo::Texto, "Nu_inscricao_estadual", 14, u"Inscrição Estadual"},
                                 {Tipo::Texto, "No_contribuinte", 70, u"Nome/Razão Social"},
                                 {Tipo::Texto, "No_fantasia", 30, u"Nome de Fantasia"},
                                 {Tipo::Texto, "Nu_junta_comercial", 18, u"Junta Comercial"},
                                 {Tipo::Texto, "Co_tipo_estab", 1, u"Tipo de Estabelecimento"},
                                 {Tipo::Zeros, "Va_capital_social", 17, u"Capital Social"},
                                 {Tipo::Texto, "Co_ativ_economica", 7, u"Atividade Econômica"},
                                 {Tipo::Texto, "da_inicio_ativ", 8, u"Data de Início da Atividade"},
                                 {Tipo::Texto, "Co_regime_pagam", 3, u"Regime de Pagamento"},
                                 {Tipo::Texto, "nu_cpf_responsavel", 11, u"Cpf do Responsável"},
                             }};
const Registro Localizacao{"02",
                           {
                               {Tipo::Texto, "Sg_tipo_logradouro", 2, u"Tipo de Logradouro"},
                               {Tipo::Texto, "No_logradouro", 40, u"Nome do Logradouro"},
                               {Tipo::Texto, "Ed_numero", 6, u"Número"},
                               {Tipo::Texto, "Ed_complemento", 50, u"Complemento"},
                               {Tipo::Texto, "No_bairro", 25, u"Bairro"},
                               {Tipo::Texto, "Co_cep", 8, u"Cep"},
                               {Tipo::Texto, "No_municipio", 70, u"Município"},
                               {Tipo::Texto, "sg_uf", 2, u"UF"},
                               {Tipo::Texto, "Nu_ddd", 4, u"DDD"},
                               {Tipo::Texto, "Nu_tel", 8, u"Telefone"},
                               {Tipo::Texto, "Nu_fax", 8, u"Fax"},
                           }};
const Registro LocalizacaoComplemento{"03",
                                      {
                                          {Tipo::Texto, "Co_email", 35, u"E-mail"},
                                          {Tipo::Texto, "No_distrito", 40, u"Distrito"},
                                          {Tipo::Texto, "Nu_alvara", 11, u"Nº do Alvará"},
                                          {Tipo::Zeros, "Nu_area_utilizada", 8, u"Área Utilizada"},
                                          {Tipo::Texto, "Co_qualificacao_predio", 1, u"Prédio"},
                                      }};
const Registro Correspondencia{"04",
                               {
                                   {Tipo::Texto, "No_endereco_corresp", 100, u"Endereço (correspondência)"},
                                   {Tipo::Texto, "No_bairro_corresp", 25, u"Bairro (correspondência)"},
                                   {Tipo::Texto, "Co_cep_corresp", 8, u"Cep (correspondência)"},
                                   {Tipo::Texto, "No_municipio_corresp", 70, u"Município (correspondência)"},
                                   {Tipo::Texto, "Sg_uf_corresp", 2, u"UF (correspondência)"},
                                   {Tipo::Texto, "Nu_ddd_corresp", 4, u"DDD (correspondência)"},
                                   {Tipo::Texto, "Nu_tel_corresp", 8, u"Telefone (correspondência)"},
                                   {Tipo::Texto, "Nu_fax_corresp", 8, u"Fax (correspondência)"},
                               }};
const Registro CorrespondenciaComplemento{"05",
                                          {
                                              {Tipo::Texto, "Co_email_corresp", 35, u"E-mail (correspondência)"},
                                              {Tipo::Texto, "No_distrito_corresp", 40, u"Distrito (correspondência)"},
                                          }};
const Registro Contador{"06",
                        {
                            {Tipo::PessoaContador, "Nu_cpf_cgc_contador", 1, u"Cpf/CNPJ do Contador"},
                            {Tipo::Texto, "Nu_cpf_cgc_contador", 14, u"Cpf/CNPJ do Contador"},
                            {Tipo::Texto, "No_contador", 70, u"Nome do Contador"},
                            {Tipo::Crc, "Nu_crc_contador", 10, u"Crc do Contador"},
                            {Tipo::Texto, "In_livro_contador", 1, u"Livro (contador)"},
                            {Tipo::Texto, "In_contador_empregado", 1, u"Empregado (contador)"},
                            {Tipo::Texto, "da_inicio_escrituracao", 8, u"Data de Início de Escrituração"},
                            {Tipo::Texto, "Da_fim_escrituracao", 8, u"Data de Fim de Escrituração"},
                            {Tipo::Texto, "No_endereco_contador", 100, u"Endereço (contador)"},
                            {Tipo::Texto, "No_bairro_contador", 25, u"Bairro (contador)"},
                            {Tipo::Texto, "Co_cep_contador", 8, u"Cep (contador)"},
                        }};
const Registro ContadorComplemento{"07",
                                   {
                                       {Tipo::Texto, "No_municipio_contador", 70, u"Município (contador)"},
                                       {Tipo::Texto, "Sg_uf_contador", 2, u"UF (contador)"},
                                       {Tipo::Texto, "Nu_ddd_contador", 4, u"DDD (contador)"},
                                       {Tipo::Texto, "Nu_tel_contador", 8, u"Telefone (contador)"},
                                       {Tipo::Texto, "Nu_fax_contador", 8, u"Fax (contador)"},
                                       {Tipo::Texto, "Co_email_contador", 35, u"E-mail (contador)"},
                                       {Tipo::Texto, "No_distrito_contador", 40, u"Distrito (contador)"},
                                   }};
const Registro ProdutorRural{"13",
                             {
                                 {Tipo::Texto, "co_condicao_contribuinte", 2, u"Condição do Contribuinte"},
                                 {Tipo::Texto, "Co_doc_propriedade", 2, u"Documento de propriedade"},
                                 {Tipo::Texto, "nu_doc_propriedade", 14, u"Número do documento de propriedade"},
                                 {Tipo::Texto, "da_final_contr_arrend", 8, u"Data término contrato"},
                                 {Tipo::Zeros, "nu_area_total", 9, u"Área total da propriedade"},
                                 {Tipo::Zeros, "nu_area_arrendada", 9, u"Área arrendada"},
                                 {Tipo::Zeros, "nu_area_cultivo", 9, u"Área de cultivo"},
                                 {Tipo::Zeros, "nu_area_pasto", 9, u"Área de pasto"},
                                 {Tipo::Zeros, "nu_area_outro_estado", 9, u"Área em outro Estado"},
                                 {Tipo::Texto, "nu_cpf_proprietario_rural", 11, u"CPF do proprietário"},
                                 {Tipo::Texto, "no_proprietario_rural", 70, u"Nome do proprietário"},
                             }};
const Registro AtividadesSecundarias{"14",
                                     {
                                         {Tipo::Texto, "co_atv_secundaria", 245, u"Atividades secundárias"},
                                     }};
// A partner's pair of records; the last partner's pair has its own two types.
const std::vector<Campo> SocioPrimeiro{
    {Tipo::PessoaSocio, "Cpf_cgc_socio", 1, u"CPF/CNPJ/CPE do Sócio"},
    {Tipo::Texto, "Cpf_cgc_socio", 14, u"CPF/CNPJ/CPE do Sócio"},
    {Tipo::Texto, "No_socio", 70, u"Nome do Sócio"},
    {Tipo::Texto, "Co_cargo_socio", 2, u"Cargo do Sócio"},
    {Tipo::Texto, "Pe_part_societaria", 5, u"Participação Societária (sócio)"},
    {Tipo::Texto, "Da_inicio_part_societaria", 8, u"Data de Início da Participação Societária (sócio)"},
    {Tipo::Texto, "Da_fim_part_societaria", 8, u"Data de Fim da Participação Societária (sócio)"},
    {Tipo::Texto, "No_endereco_socio", 100, u"Endereço (sócio)"},
    {Tipo::Texto, "No_bairro_socio", 25, u"Bairro (sócio)"},
    {Tipo::Texto, "Co_cep_socio", 8, u"Cep (sócio)"},
};
const std::vector<Campo> SocioSegundo{
    {Tipo::Texto, "No_municipio_socio", 70, u"Município (sócio)"},
    {Tipo::Texto, "Sg_uf_socio", 2, u"Uf (sócio)"},
    {Tipo::Texto, "Nu_ddd_socio", 4, u"DDD (sócio)"},
    {Tipo::Texto, "Nu_tel_socio", 8, u"Telefone (sócio)"},
    {Tipo::Texto, "Nu_fax_socio", 8, u"Fax (sócio)"},
    {Tipo::Texto, "Co_email_socio", 35, u"E-mail (sócio)"},
    {Tipo::Texto, "No_distrito_socio", 40, u"Distrito (sócio)"},
    {Tipo::Texto, "Nu_rg_socio", 15, u"RG do Sócio"},
    {Tipo::Texto, "Sg_rg_orgao", 6, u"Órgão Expedidor do RG do Sócio"},
    {Tipo::Texto, "Sg_rg_uf", 2, u"Uf do RG do Sócio"},
};

// The text as the file will hold it: a character the code page lacks becomes "?", so widths
// and the check code are those of the bytes written.
QString comoGravado(const QString &texto) { return Windows1252::decodifica(Windows1252::codifica(texto)); }

class Montagem {
public:
    // Appends one record; false when a value does not fit (the refusal is then set).
    bool registro(const char *tipo, const std::vector<Campo> &campos, const LinhaFac &linha,
                  const QString &dono = QString())
    {
        QString texto = QString::fromLatin1(tipo);
        for (const Campo &campo : campos) {
            const QString valor = campo.tipo == Tipo::Versao
                                      ? VersaoPrograma()
                                      : comoGravado(linha.texto(QString::fromLatin1(campo.coluna)));
            QString parte;
            switch (campo.tipo) {
            case Tipo::Versao:
            case Tipo::Texto: parte = valor; break;
            case Tipo::Crc: parte = CrcArmazenado(valor); break;
            case Tipo::Zeros: parte = AparaBrancos(valor); break;
            case Tipo::PessoaContrib:
            case Tipo::PessoaContador:
                parte = valor.size() == TamanhoCPF ? QStringLiteral("1") : QStringLiteral("2");
                break;
            case Tipo::PessoaSocio:
                parte = valor.size() == TamanhoCPE   ? QStringLiteral("3")
                        : valor.size() == TamanhoCPF ? QStringLiteral("1")
                                                     : QStringLiteral("2");
                break;
            }
            if (parte.size() > campo.largura) {
                recusa(QString::fromUtf16(campo.rotulo), parte.size(), campo.largura, dono);
                return false;
            }
            texto += campo.tipo == Tipo::Zeros ? CompletaZerosEsquerda(parte, campo.largura)
                                               : CompletaEspacosDireita(parte, campo.largura);
        }
        acrescenta(texto);
        return true;
    }

    void controle() { acrescenta(QStringLiteral("12") + CalculaCodigoControle(m_conteudo.registros.join(QString()))); }

    ConteudoDisqueteFac resultado() { return std::move(m_conteudo); }

private:
    void acrescenta(const QString &texto)
    {
        // The layout is fixed: a record that does not come out whole is a fault of the layout.
        if (texto.size() > TamanhoRegistroFac)
            throw Erro(NumeroErro::ArgumentoInvalido, QStringLiteral("Registro maior que 248 caracteres."));
        m_conteudo.registros.append(CompletaEspacosDireita(texto, TamanhoRegistroFac));
    }

    void recusa(const QString &rotulo, qsizetype tamanho, int largura, const QString &dono)
    {
        m_conteudo.registros.clear();
        m_conteudo.recusa = QStringLiteral("O campo ") + rotulo + dono + QStringLiteral(" tem ") +
                            QString::number(tamanho) + QStringLiteral(" caracteres, e o arquivo da FAC só comporta ") +
                            QString::number(largura) + QStringLiteral(".") + QStringLiteral("\n") +
                            QStringLiteral("Corrija-o antes de gerar o arquivo.");
    }

    ConteudoDisqueteFac m_conteudo;
};

}

ConteudoDisqueteFac MontaDisqueteFac(const FacLida &fac)
{
    Montagem m;
    for (const Registro *r :
         {&Identificacao, &Localizacao, &LocalizacaoComplemento, &Correspondencia, &CorrespondenciaComplemento,
          &Contador, &ContadorComplemento, &ProdutorRural, &AtividadesSecundarias})
        if (!m.registro(r->tipo, r->campos, fac.contrib))
            return m.resultado();
    for (std::size_t i = 0; i < fac.socios.size(); ++i) {
        const LinhaFac &socio = fac.socios[i];
        const bool ultimo = i + 1 == fac.socios.size();
        const QString dono =
            QStringLiteral(" do sócio ") + FormataCpfCnpj(socio.texto(QStringLiteral("Cpf_cgc_socio")));
        if (!m.registro(ultimo ? "10" : "08", SocioPrimeiro, socio, dono) ||
            !m.registro(ultimo ? "11" : "09", SocioSegundo, socio, dono))
            return m.resultado();
    }
    m.controle();
    return m.resultado();
}

std::optional<QString> NomeDisqueteFac(const FacLida &fac)
{
    const QString armazenada = fac.contrib.texto(QStringLiteral("Nu_cpf_cgc_contrib"));
    const QString chave = AparaBrancos(armazenada);
    const QString sequencial = fac.contrib.texto(QStringLiteral("Nu_sequencial"));
    if (!ChaveFacValida(chave) || !SequencialFacValido(sequencial))
        return std::nullopt;
    return chave + (armazenada.size() == TamanhoCPF ? QStringLiteral("_") + sequencial : QString()) +
           QStringLiteral(".fac");
}
