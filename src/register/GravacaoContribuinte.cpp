/*
 * Reads and writes a FAC's CONTRIB row and what hangs off it, each function through an
 * EscopoBanco. The three lookups open their own; the writers take the caller's, so their
 * statements fall inside the caller's transaction. IncluiContribuinte inserts the first row with
 * fixed defaults. AlteraIdentificacao works in a set order: it rewrites the row found by its old
 * key, then empties columns under the new key through GravaColunasContribuinte, then re-keys the
 * partners, and last deletes or moves the declaration tables. Values always go as bound
 * parameters; only the table names from TabelasDeclaracao are placed in the SQL text.
 */
#include "GravacaoContribuinte.h"

#include "Identificadores.h"
#include "RegrasCadastro.h"

namespace {
// The tables of a taxpayer's declarations, keyed by its state registration.
constexpr const char *TabelasDeclaracao[] = {"Declar", "DeclCamp", "Garantido"};
}

bool NaturezaJuridicaCadastrada(const QString &cpfCnpj)
{
    EscopoBanco banco;
    // Ordered by sequence so that row 0 is the key's first FAC, whose legal nature alone is
    // consulted below.
    const Registros rs = banco.consulta(QStringLiteral("SELECT Co_natureza_juridica FROM CONTRIB WHERE "
                                                       "Nu_cpf_cgc_contrib = ? ORDER BY Nu_sequencial"),
                                        {cpfCnpj});
    if (rs.eof())
        return false;
    // A key of CPF length defers to RestringeQuantidadeFac on that first nature; any other length,
    // such as a CNPJ, is taken as full once one row exists.
    return cpfCnpj.size() == TamanhoCPF ? RestringeQuantidadeFac(rs.texto(0)) : true;
}

bool ContaInscricaoEstadual(const QString &inscricao)
{
    EscopoBanco banco;
    // count(*) always yields one row, so inteiro(0) is read with no eof check; a count above zero
    // means some row holds the registration, this FAC's own included.
    return banco.consulta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_inscricao_estadual = ?"), {inscricao})
               .inteiro(0) > 0;
}

bool ContaDeclaracoesInscricao(const QString &inscricao)
{
    EscopoBanco banco;
    // Only Declar is counted, not DeclCamp or Garantido.
    return banco.consulta(QStringLiteral("SELECT count(*) FROM Declar WHERE Co_Inscricao = ?"), {inscricao})
               .inteiro(0) > 0;
}

void IncluiContribuinte(const EscopoBanco &banco, const DadosIdentificacao &dados, const QString &sequencial)
{
    const QString nao = QStringLiteral("N");
    // The sequence comes from the caller. Co_qualificacao_predio is fixed at "1" and the four
    // indicators at "N", so a new FAC starts neither validated nor generated.
    IncluiRegistro(banco, QStringLiteral("CONTRIB"),
                   {{QStringLiteral("Nu_cpf_cgc_contrib"), dados.cpfCgc},
                    {QStringLiteral("Nu_sequencial"), sequencial},
                    {QStringLiteral("Nu_inscricao_estadual"), dados.inscricao},
                    {QStringLiteral("No_contribuinte"), dados.nome},
                    {QStringLiteral("No_fantasia"), dados.fantasia},
                    {QStringLiteral("Nu_junta_comercial"), dados.juntaComercial},
                    {QStringLiteral("Va_capital_social"), dados.capital},
                    {QStringLiteral("da_inicio_ativ"), dados.inicioAtividade},
                    {QStringLiteral("Co_qualificacao_predio"), QStringLiteral("1")},
                    {QStringLiteral("In_livro_contador"), nao},
                    {QStringLiteral("In_contador_empregado"), nao},
                    {QStringLiteral("Flg_valid"), nao},
                    {QStringLiteral("Flg_gera"), nao}});
}

void AlteraIdentificacao(const EscopoBanco &banco, const DadosIdentificacao &dados, const MudancaIdentificacao &mudanca)
{
    // The row moves to its new key first: when that key belongs to another FAC this fails
    // before any column of this FAC is emptied (and the caller's transaction undoes the rest).
    EdicaoRegistro linha(banco, QStringLiteral("CONTRIB"),
                         {{QStringLiteral("Nu_cpf_cgc_contrib"), mudanca.anterior.cpfCgc},
                          {QStringLiteral("Nu_sequencial"), mudanca.anterior.sequencial}});
    // The key columns are set in the same write as the rest, so the row found by its old key is
    // saved under the new one by a single grava.
    linha.define(QStringLiteral("Nu_cpf_cgc_contrib"), dados.cpfCgc);
    linha.define(QStringLiteral("Nu_sequencial"), mudanca.sequencial);
    linha.define(QStringLiteral("No_contribuinte"), dados.nome);
    linha.define(QStringLiteral("Va_capital_social"), dados.capital);
    linha.define(QStringLiteral("da_inicio_ativ"), dados.inicioAtividade);
    linha.define(QStringLiteral("Nu_inscricao_estadual"), dados.inscricao);
    linha.define(QStringLiteral("No_fantasia"), dados.fantasia);
    linha.define(QStringLiteral("Nu_junta_comercial"), dados.juntaComercial);
    linha.grava();

    // From here on the row is reached by its new key, because grava above has already moved it.
    const ChaveFac nova{dados.cpfCgc, mudanca.sequencial};
    if (mudanca.trocaChave) {
        // Whether the key is a CPF is judged on the trimmed digits. The compatibility flag is
        // appended as 1 or 0, and every column goes in one update under the new key.
        CamposValores vazios = ColunasEsvaziadasPelaTrocaChave(dados.cpfCgc.trimmed().size() == TamanhoCPF);
        vazios.push_back({QStringLiteral("Flg_natjur_tippes"), mudanca.naturezaCompativel ? 1 : 0});
        GravaColunasContribuinte(banco, nova, vazios);
    }
    // Partners are matched on the old key and sequence, and both columns are changed in one
    // statement.
    if (mudanca.levaSocios)
        banco.executa(QStringLiteral("UPDATE SOCIO SET Nu_sequencial = ?, Cpf_cgc_contribuinte = ? "
                                     "WHERE Cpf_cgc_contribuinte = ? AND Nu_sequencial = ?"),
                      {mudanca.sequencial, dados.cpfCgc, mudanca.anterior.cpfCgc, mudanca.anterior.sequencial});
    // Deletion runs before the move. If both flags are set, the old registration's declarations
    // are already gone and the move finds nothing to update.
    if (mudanca.excluiDeclaracoes)
        for (const char *tabela : TabelasDeclaracao)
            banco.executa(QStringLiteral("DELETE FROM %1 WHERE Co_Inscricao = ?").arg(QLatin1String(tabela)),
                          {mudanca.inscricaoAnterior});
    // Each of Declar, DeclCamp and Garantido is re-pointed from the old registration to
    // dados.inscricao, one table at a time.
    if (mudanca.moveDeclaracoes)
        for (const char *tabela : TabelasDeclaracao)
            banco.executa(
                QStringLiteral("UPDATE %1 SET Co_Inscricao = ? WHERE Co_Inscricao = ?").arg(QLatin1String(tabela)),
                {dados.inscricao, mudanca.inscricaoAnterior});
}

// Every field pair is set on the row found by the FAC key and then written by one grava; an empty
// list still reaches grava.
void GravaColunasContribuinte(const EscopoBanco &banco, const ChaveFac &chave, const CamposValores &campos)
{
    EdicaoRegistro linha(
        banco, QStringLiteral("CONTRIB"),
        {{QStringLiteral("Nu_cpf_cgc_contrib"), chave.cpfCgc}, {QStringLiteral("Nu_sequencial"), chave.sequencial}});
    for (const CampoValor &c : campos)
        linha.define(c.campo, c.valor);
    linha.grava();
}
