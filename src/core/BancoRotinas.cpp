/*
 * Answers small questions put to the data file: whether a table or view exists, and whether a code
 * is present in one of a fixed list of lookup tables. The table and column names given are matched
 * against that list, and only its literal names go into the SQL text, while the code goes in as a
 * bound parameter. TipoAspas classifies a text by the quotes it holds.
 */
#include "BancoRotinas.h"

#include "Banco.h"
#include "Erro.h"

#include <array>

namespace {

struct TabelaDeCodigos {
    const char *tabela;
    const char *coluna;
};

// The lookup tables whose codes are checked, each by its code column.
constexpr std::array<TabelaDeCodigos, 11> TabelasDeCodigos{{
    {"REGFISC", "Co_regiao_fiscal"},
    {"TIPESTAB", "Co_tipo_estabelecimento"},
    {"NATJUR", "Co_natureza_juridica"},
    {"ATIVECON", "Co_atividade_economica"},
    {"TIPLOGR", "Sg_tipo_logradouro"},
    {"REGIMPAG", "Co_regime_pagamento"},
    {"REGIMENQ", "Co_regime_enquadramento"},
    {"MUNICIPIO", "Co_municipio"},
    {"CARGOSOC", "Co_cargo_socio"},
    {"DOCUMENTO", "co_documento"},
    {"UF", "sg_uf"},
}};

} // namespace

bool TabelaExiste(const QString &tabela)
{
    try {
        EscopoBanco banco;
        return !banco
                    .consulta(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type IN ('table', 'view') "
                                             "AND name = ? COLLATE NOCASE"),
                              {tabela})
                    .eof();
    } catch (const std::exception &) {
        // Any exception, including a failure to open the data file, answers false.
        return false;
    }
}

bool ExisteRegistro(const QString &valor, const QString &tabela, const QString &coluna)
{
    // Names are matched without regard to case, but the query uses the list's own spelling.
    for (const TabelaDeCodigos &t : TabelasDeCodigos) {
        if (tabela.compare(QLatin1String(t.tabela), Qt::CaseInsensitive) != 0 ||
            coluna.compare(QLatin1String(t.coluna), Qt::CaseInsensitive) != 0)
            continue;
        EscopoBanco banco;
        const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                .arg(QLatin1String(t.tabela), QLatin1String(t.coluna));
        return banco.consulta(sql, {valor}).inteiro(0) != 0;
    }
    // Reached only when no pair matches; nothing is queried then.
    throw Erro(NumeroErro::ArgumentoInvalido,
               QStringLiteral("Tabela de códigos desconhecida: ") + tabela + QLatin1Char('.') + coluna);
}

int TipoAspas(QString &texto)
{
    int tipo = texto.contains(QLatin1Char('\'')) ? 1 : 0;
    if (texto.contains(QLatin1Char('"')))
        tipo += 2;
    // Example: the text O "Zé" d'Ajuda has both kinds of quote, so it becomes O 'Zé' d'Ajuda and
    // the answer is 1.
    if (tipo == 3) {
        texto.replace(QLatin1Char('"'), QLatin1Char('\''));
        tipo = 1;
    }
    return tipo;
}
