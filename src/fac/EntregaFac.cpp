/*
 * Builds the FAC's submission file as a list of fixed-width records, each padded with blanks to
 * TamanhoRegistroFac (248) characters, from the contributor's row and the partners' rows.
 * MontaDisqueteFac first scans every stored text, contributor then partners, and refuses at the
 * first character the file's line cannot carry. It then feeds the layout tables below to one
 * Montagem: records 01 to 07, 13 and 14, then each partner's pair, then the control record 12
 * computed over all the records before it. A value wider than its field clears the records and
 * sets a refusal that names the field. NomeDisqueteFac derives the file's name from the
 * contributor's key and sequencial.
 */
#include "EntregaFac.h"

#include "CamposEditorFac.h"
#include "CodigoControle.h"
#include "Erro.h"
#include "Globais.h"
#include "Identificadores.h"
#include "Texto.h"
#include "Windows1252.h"

#include <vector>

namespace {

// How a field's stored value becomes its text; all kinds but Zeros are padded with blanks on the
// right.
enum class Tipo {
    Versao,         // the program's version label
    Texto,          // as stored, blanks after it
    Zeros,          // trimmed, zeros before it
    PessoaContrib,  // "1" for a CPF key, else "2"
    PessoaContador, // the same for the accountant
    PessoaSocio,    // "3" CPE, "1" CPF, else "2"
    Crc,            // as Texto, a CRC of underscores and blanks being empty
};

// One field of a record: how it is formatted, the column read from the row (Versao reads none),
// and its width in characters. A value is padded to the width, and a wider one is refused, never
// cut.
struct Campo {
    Tipo tipo;
    const char *coluna;
    int largura;
};

// A record's two-character type, written first, and its fields in the order they are written.
struct Registro {
    const char *tipo;
    std::vector<Campo> campos;
};

// The layout, record by record, field by field; each record is filled with blanks to 248.
const Registro Identificacao{"01",
                             {
                                 {Tipo::Versao, "", 5},
                                 {Tipo::PessoaContrib, "Nu_cpf_cgc_contrib", 1},
                                 {Tipo::Texto, "Nu_cpf_cgc_contrib", 14},
                                 {Tipo::Texto, "Co_natureza_juridica", 2},
                                 {Tipo::Texto, "Co_regiao_fiscal", 3},
                                 {Tipo::Texto, "Nu_inscricao_estadual", 14},
                                 {Tipo::Texto, "No_contribuinte", 70},
                                 {Tipo::Texto, "No_fantasia", 30},
                                 {Tipo::Texto, "Nu_junta_comercial", 18},
                                 {Tipo::Texto, "Co_tipo_estab", 1},
                                 {Tipo::Zeros, "Va_capital_social", 17},
                                 {Tipo::Texto, "Co_ativ_economica", 7},
                                 {Tipo::Texto, "da_inicio_ativ", 8},
                                 {Tipo::Texto, "Co_regime_pagam", 3},
                                 {Tipo::Texto, "nu_cpf_responsavel", 11},
                             }};
// The widths of a record plus its two type characters must not pass 248, or acrescenta throws.
const Registro Localizacao{"02",
                           {
                               {Tipo::Texto, "Sg_tipo_logradouro", 2},
                               {Tipo::Texto, "No_logradouro", 40},
                               {Tipo::Texto, "Ed_numero", 6},
                               {Tipo::Texto, "Ed_complemento", 50},
                               {Tipo::Texto, "No_bairro", 25},
                               {Tipo::Texto, "Co_cep", 8},
                               {Tipo::Texto, "No_municipio", 70},
                               {Tipo::Texto, "sg_uf", 2},
                               {Tipo::Texto, "Nu_ddd", 4},
                               {Tipo::Texto, "Nu_tel", 8},
                               {Tipo::Texto, "Nu_fax", 8},
                           }};
const Registro LocalizacaoComplemento{"03",
                                      {
                                          {Tipo::Texto, "Co_email", 35},
                                          {Tipo::Texto, "No_distrito", 40},
                                          {Tipo::Texto, "Nu_alvara", 11},
                                          {Tipo::Zeros, "Nu_area_utilizada", 8},
                                          {Tipo::Texto, "Co_qualificacao_predio", 1},
                                      }};
const Registro Correspondencia{"04",
                               {
                                   {Tipo::Texto, "No_endereco_corresp", 100},
                                   {Tipo::Texto, "No_bairro_corresp", 25},
                                   {Tipo::Texto, "Co_cep_corresp", 8},
                                   {Tipo::Texto, "No_municipio_corresp", 70},
                                   {Tipo::Texto, "Sg_uf_corresp", 2},
                                   {Tipo::Texto, "Nu_ddd_corresp", 4},
                                   {Tipo::Texto, "Nu_tel_corresp", 8},
                                   {Tipo::Texto, "Nu_fax_corresp", 8},
                               }};
const Registro CorrespondenciaComplemento{"05",
                                          {
                                              {Tipo::Texto, "Co_email_corresp", 35},
                                              {Tipo::Texto, "No_distrito_corresp", 40},
                                          }};
// 2 of type plus these widths come to exactly 248, so this record has no room left.
const Registro Contador{"06",
                        {
                            {Tipo::PessoaContador, "Nu_cpf_cgc_contador", 1},
                            {Tipo::Texto, "Nu_cpf_cgc_contador", 14},
                            {Tipo::Texto, "No_contador", 70},
                            {Tipo::Crc, "Nu_crc_contador", 10},
                            {Tipo::Texto, "In_livro_contador", 1},
                            {Tipo::Texto, "In_contador_empregado", 1},
                            {Tipo::Texto, "da_inicio_escrituracao", 8},
                            {Tipo::Texto, "Da_fim_escrituracao", 8},
                            {Tipo::Texto, "No_endereco_contador", 100},
                            {Tipo::Texto, "No_bairro_contador", 25},
                            {Tipo::Texto, "Co_cep_contador", 8},
                        }};
const Registro ContadorComplemento{"07",
                                   {
                                       {Tipo::Texto, "No_municipio_contador", 70},
                                       {Tipo::Texto, "Sg_uf_contador", 2},
                                       {Tipo::Texto, "Nu_ddd_contador", 4},
                                       {Tipo::Texto, "Nu_tel_contador", 8},
                                       {Tipo::Texto, "Nu_fax_contador", 8},
                                       {Tipo::Texto, "Co_email_contador", 35},
                                       {Tipo::Texto, "No_distrito_contador", 40},
                                   }};
const Registro ProdutorRural{"13",
                             {
                                 {Tipo::Texto, "co_condicao_contribuinte", 2},
                                 {Tipo::Texto, "Co_doc_propriedade", 2},
                                 {Tipo::Texto, "nu_doc_propriedade", 14},
                                 {Tipo::Texto, "da_final_contr_arrend", 8},
                                 {Tipo::Zeros, "nu_area_total", 9},
                                 {Tipo::Zeros, "nu_area_arrendada", 9},
                                 {Tipo::Zeros, "nu_area_cultivo", 9},
                                 {Tipo::Zeros, "nu_area_pasto", 9},
                                 {Tipo::Zeros, "nu_area_outro_estado", 9},
                                 {Tipo::Texto, "nu_cpf_proprietario_rural", 11},
                                 {Tipo::Texto, "no_proprietario_rural", 70},
                             }};
// 2 of type plus 245 come to 247, and one blank completes the 248.
const Registro AtividadesSecundarias{"14",
                                     {
                                         {Tipo::Texto, "co_atv_secundaria", 245},
                                     }};
// A partner's pair of records; the last partner's pair has its own two types.
const std::vector<Campo> SocioPrimeiro{
    {Tipo::PessoaSocio, "Cpf_cgc_socio", 1},
    {Tipo::Texto, "Cpf_cgc_socio", 14},
    {Tipo::Texto, "No_socio", 70},
    {Tipo::Texto, "Co_cargo_socio", 2},
    {Tipo::Texto, "Pe_part_societaria", 5},
    {Tipo::Texto, "Da_inicio_part_societaria", 8},
    {Tipo::Texto, "Da_fim_part_societaria", 8},
    {Tipo::Texto, "No_endereco_socio", 100},
    {Tipo::Texto, "No_bairro_socio", 25},
    {Tipo::Texto, "Co_cep_socio", 8},
};
// The partner's second record; with the first (2 + 241 = 243 characters) they form the pair
// written for each partner.
const std::vector<Campo> SocioSegundo{
    {Tipo::Texto, "No_municipio_socio", 70},
    {Tipo::Texto, "Sg_uf_socio", 2},
    {Tipo::Texto, "Nu_ddd_socio", 4},
    {Tipo::Texto, "Nu_tel_socio", 8},
    {Tipo::Texto, "Nu_fax_socio", 8},
    {Tipo::Texto, "Co_email_socio", 35},
    {Tipo::Texto, "No_distrito_socio", 40},
    {Tipo::Texto, "Nu_rg_socio", 15},
    {Tipo::Texto, "Sg_rg_orgao", 6},
    {Tipo::Texto, "Sg_rg_uf", 2},
};

// Accumulates the records in m_conteudo. The needed order is registro for each record, controle
// once after the last one, then resultado once. After a refusal the record list is empty, and
// callers return at once rather than appending more.
class Montagem {
public:
    // Appends one record; false when a value does not fit (the refusal is then set). `socio`: the
    // partner's key, for a partner's record.
    bool registro(const char *tipo, const std::vector<Campo> &campos, const LinhaFac &linha,
                  const std::optional<QString> &socio = std::nullopt)
    {
        // The record begins with its type, so the field offsets count from the third character.
        QString texto = QString::fromLatin1(tipo);
        for (const Campo &campo : campos) {
            // Composed, as the exchange copy beside it writes it; its characters were checked.
            const QString valor = campo.tipo == Tipo::Versao
                                      ? VersaoPrograma()
                                      : Windows1252::compoe(linha.texto(QString::fromLatin1(campo.coluna)));
            // Every case of the switch sets parte, so it is never left empty by omission.
            QString parte;
            switch (campo.tipo) {
            case Tipo::Versao:
            case Tipo::Texto: parte = valor; break;
            // CrcArmazenado decides what an unfilled CRC looks like, so a placeholder pattern is
            // written as empty rather than as text.
            case Tipo::Crc: parte = CrcArmazenado(valor); break;
            // Zeros are trimmed before the width check, so trailing blanks do not count: "12  " in
            // a 9-wide area becomes "000000012".
            case Tipo::Zeros: parte = AparaBrancos(valor); break;
            case Tipo::PessoaContrib:
            case Tipo::PessoaContador:
                // Only the length is tested, on the composed but untrimmed value: exactly
                // TamanhoCPF characters gives "1"; any other length, empty included, gives "2".
                parte = valor.size() == TamanhoCPF ? QStringLiteral("1") : QStringLiteral("2");
                break;
            case Tipo::PessoaSocio:
                // CPE is tested before CPF, so a key that matches the CPE length is "3" whatever
                // else it is.
                parte = valor.size() == TamanhoCPE   ? QStringLiteral("3")
                        : valor.size() == TamanhoCPF ? QStringLiteral("1")
                                                     : QStringLiteral("2");
                break;
            }
            // The check is on the converted text, before padding: a 6-character value in a 5-wide
            // field is refused, and nothing of the record is appended.
            if (parte.size() > campo.largura) {
                // The refusal uses the field's name in the editor, with the partner's key when the
                // record is a partner's, so the user can find it.
                recusa(NomeCampoEditor(QString::fromLatin1(campo.coluna), socio), parte.size(), campo.largura);
                return false;
            }
            // Zeros fields are padded on the left with zeros; all other kinds are padded with
            // blanks on the right.
            texto += campo.tipo == Tipo::Zeros ? CompletaZerosEsquerda(parte, campo.largura)
                                               : CompletaEspacosDireita(parte, campo.largura);
        }
        // Reached only when every field fitted, so a record is appended whole or not at all.
        acrescenta(texto);
        return true;
    }

    // The control code is computed over all records joined with no separator, so it must come
    // after the last record; any record added later would not be covered.
    void controle() { acrescenta(QStringLiteral("12") + CalculaCodigoControle(m_conteudo.registros.join(QString()))); }

    // Moves the content out, leaving this Montagem empty; call it once, at the end.
    ConteudoDisqueteFac resultado() { return std::move(m_conteudo); }

private:
    // Pads every record to 248, and throws when the layout's widths alone pass that.
    void acrescenta(const QString &texto)
    {
        // The layout is fixed: a record that does not come out whole is a fault of the layout.
        if (texto.size() > TamanhoRegistroFac)
            throw Erro(NumeroErro::ArgumentoInvalido, QStringLiteral("Registro maior que 248 caracteres."));
        m_conteudo.registros.append(CompletaEspacosDireita(texto, TamanhoRegistroFac));
    }

    // Drops every record built so far, so a refused FAC never yields a partial file; the message
    // gives the field, its length and the width the file allows.
    void recusa(const QString &campo, qsizetype tamanho, int largura)
    {
        m_conteudo.registros.clear();
        m_conteudo.recusa = QStringLiteral("O ") + campo + QStringLiteral(" tem ") +
                            QString::number(tamanho) + QStringLiteral(" caracteres, e o arquivo da FAC só comporta ") +
                            QString::number(largura) + QStringLiteral(".") + QStringLiteral("\n") +
                            QStringLiteral("Corrija-o antes de gerar o arquivo.");
    }

    ConteudoDisqueteFac m_conteudo;
};

}

namespace {

// The first stored text of the FAC that neither of its files can carry, in the editor's order:
// the submission file and the exchange copy beside it never differ on a character.
std::optional<Recusa> textoForaDosArquivos(const LinhaFac &linha, const std::vector<CampoEditorFac> &campos,
                                           const std::optional<QString> &socio)
{
    // Fields are visited in the editor's order, so the refusal names the first bad field the user
    // would meet.
    for (const CampoEditorFac &campo : campos) {
        const QString coluna = QString::fromLatin1(campo.coluna);
        // Columns the row does not hold are skipped rather than read.
        if (!linha.tem(coluna))
            continue;
        const QString valor = linha.texto(coluna);
        // The quick test on the raw value spares composing texts that are already fine.
        if (Windows1252::PrimeiroForaDaLinha(valor) < 0)
            continue;
        // The composed form is what registro writes, so a character that composes into one the
        // line carries passes here.
        const QString composto = Windows1252::compoe(valor);
        // fora indexes the composed text, which is what the refusal is built from.
        if (const qsizetype fora = Windows1252::PrimeiroForaDaLinha(composto); fora >= 0)
            return RecusaTextoDaFac(coluna, socio, composto, fora);
    }
    return std::nullopt;
}

}

// Checks characters before building anything, so a refusal for an unwritable character comes
// before any refusal for width.
ConteudoDisqueteFac MontaDisqueteFac(const FacLida &fac)
{
    std::optional<Recusa> fora = textoForaDosArquivos(fac.contrib, CamposEditorContribuinte(), std::nullopt);
    // Partners are checked in stored order, each under its own key, and the loop stops at the
    // first refusal.
    for (std::size_t i = 0; !fora && i < fac.socios.size(); ++i)
        fora = textoForaDosArquivos(fac.socios[i], CamposEditorSocio(),
                                    fac.socios[i].texto(QStringLiteral("Cpf_cgc_socio")));
    if (fora)
        return {{}, fora->texto};
    Montagem m;
    // The record order is fixed; the first record whose field does not fit ends the building with
    // the refusal set by recusa.
    for (const Registro *r :
         {&Identificacao, &Localizacao, &LocalizacaoComplemento, &Correspondencia, &CorrespondenciaComplemento,
          &Contador, &ContadorComplemento, &ProdutorRural, &AtividadesSecundarias})
        if (!m.registro(r->tipo, r->campos, fac.contrib))
            return m.resultado();
    for (std::size_t i = 0; i < fac.socios.size(); ++i) {
        const LinhaFac &socio = fac.socios[i];
        // The last partner's pair is written as 10/11 and every other as 08/09; a single partner
        // gets only 10/11, and a FAC with no partners gets no partner records.
        const bool ultimo = i + 1 == fac.socios.size();
        // The key names the partner in a refusal; it is read as stored, untrimmed.
        const QString chave = socio.texto(QStringLiteral("Cpf_cgc_socio"));
        if (!m.registro(ultimo ? "10" : "08", SocioPrimeiro, socio, chave) ||
            !m.registro(ultimo ? "11" : "09", SocioSegundo, socio, chave))
            return m.resultado();
    }
    // Reached only when every record fitted, so a refused FAC never gets a control record.
    m.controle();
    return m.resultado();
}

// No name when the trimmed key or the sequencial fails its check; otherwise the name is the
// trimmed key plus ".fac".
std::optional<QString> NomeDisqueteFac(const FacLida &fac)
{
    const QString armazenada = fac.contrib.texto(QStringLiteral("Nu_cpf_cgc_contrib"));
    const QString chave = AparaBrancos(armazenada);
    const QString sequencial = fac.contrib.texto(QStringLiteral("Nu_sequencial"));
    if (!ChaveFacValida(chave) || !SequencialFacValido(sequencial))
        return std::nullopt;
    // The length test uses the stored, untrimmed key: only a key stored at exactly TamanhoCPF
    // characters gets "_" and the sequencial, as in K_01.fac; any other valid key gives K.fac.
    return chave + (armazenada.size() == TamanhoCPF ? QStringLiteral("_") + sequencial : QString()) +
           QStringLiteral(".fac");
}
