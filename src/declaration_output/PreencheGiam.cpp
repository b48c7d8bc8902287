/*
 * Writes the GIAM page's values through a DestinoGiam, which is either the page's labels or
 * numbered template formulas. Both fill routines look their line code up in a static table. For
 * each column the table names, they format the value and pass the destination a name and a text; a
 * code absent from the table sets nothing. FormulasGiam shares its slot counter with its caller by
 * reference, so formulas from several routines land in consecutive slots.
 */
#include "PreencheGiam.h"

#include "ControleRelatorio.h"
#include "ModeloPagina.h"
#include "Recusa.h"
#include "Texto.h"

void RotulosGiam::define(const QString &nome, int indice, const QString &texto)
{
    m_pagina.defineTexto(nome, indice, texto);
}

// The control-array index is ignored because templates address labels by name only. For nome
// lblICMS and texto 10,00 the formula is lblICMS= '10,00', set at the current counter slot, after
// which the counter advances.
void FormulasGiam::define(const QString &nome, int, const QString &texto)
{
    defineTexto(nome + QStringLiteral("= '") + texto + u'\'');
}

void FormulasGiam::defineTexto(const QString &formula) { m_controle.setFormulas(m_contador++, formula); }

QString TextoValorGiam(double valor)
{
    QString texto = NumeroParaTexto(valor);
    return FormataValor(texto);
}

void PreencheApuracao(DestinoGiam &destino, const QString &codigo, const std::array<double, 5> &v)
{
    static const struct {
        const char16_t *codigo;
        std::array<const char16_t *, 5> nomes;
    } Apuracao[] = {
        {u"T029", {u"lblCredPeri", u"lblCredOutr", u"lblDebiEsto", u"lblCredAnte", u"lblCredTota"}},
        {u"T030", {u"lblDebiPeri", u"lblDebiOutr", u"lblCredEsto", u"lblDebiTota", u"lblSaldCred"}},
        {u"T031", {u"lblSaldDeve", u"lblDeducoes", u"lblInceFisc", u"lblICMS", nullptr}},
        {u"T032", {u"lblCredGar", nullptr, nullptr, nullptr, nullptr}},
    };
    // A null name leaves that column unset; T032, for instance, sets only lblCredGar, from v[0].
    for (const auto &linha : Apuracao) {
        if (codigo != QStringView(linha.codigo))
            continue;
        for (int i = 0; i < 5; ++i)
            if (linha.nomes[i])
                destino.define(QString::fromUtf16(linha.nomes[i]), -1, TextoValorGiam(v[i]));
        return;
    }
}

bool PreencheOutrosRecolhimentos(DestinoGiam &destino, const QString &codigo, const std::array<double, 4> &v)
{
    // Which of Tot, Inc, Dar, Rec each line fills, and the page's control-array index of
    // each (-1: a plain label; a null column: the page has no label there).
    struct Alvo {
        bool formula, rotulo;
        int indice;
    };
    constexpr Alvo Todos{true, true, -1};
    constexpr Alvo Nenhum{false, false, -1};
    static const struct {
        const char16_t *codigo, *sufixo;
        std::array<Alvo, 4> alvos;
    } Linhas[] = {
        {u"T001", u"SE", {Todos, Todos, Todos, Todos}},
        {u"T002", u"SS", {Alvo{true, true, 0}, Alvo{true, true, 0}, Alvo{true, true, 0}, Alvo{true, true, 0}}},
        {u"T003", u"PP", {Todos, Todos, Todos, Todos}},
        {u"T004", u"DA", {Todos, Todos, Todos, Todos}},
        {u"T005", u"EO", {Todos, Todos, Todos, Todos}},
        {u"T006", u"TT", {Todos, Todos, Todos, Nenhum}},
        {u"T015", u"UC", {Todos, Todos, Todos, Todos}},
        {u"T016", u"SI", {Todos, Todos, Todos, Todos}},
        {u"T017", u"CR", {Todos, Todos, Todos, Todos}},
        {u"T018", u"CO", {Todos, Todos, Todos, Todos}},
        {u"T019", u"LC", {Todos, Todos, Todos, Todos}},
        {u"T034", u"CF", {Alvo{true, true, 0}, Alvo{true, false, -1}, Alvo{true, true, 2}, Alvo{true, false, -1}}},
        {u"T035", u"FE", {Alvo{true, true, 1}, Nenhum, Alvo{true, true, 1}, Alvo{true, true, 1}}},
    };
    static const char16_t *const Colunas[] = {u"lblRA_Tot_", u"lblRA_Inc_", u"lblRA_Dar_", u"lblRA_Rec_"};
    for (const auto &linha : Linhas) {
        if (codigo != QStringView(linha.codigo))
            continue;
        for (int i = 0; i < 4; ++i) {
            const Alvo &a = linha.alvos[i];
            // Each column is filled or skipped by the flag of the current mode. So T034's Inc and
            // Rec columns are set only as formulas, and T035's Inc column is never set.
            if (!(destino.formulas() ? a.formula : a.rotulo))
                continue;
            // The Rec column (i 3) is plain number text, not money. The name joins the column
            // prefix and the line suffix: T001, column 2, gives lblRA_Dar_SE.
            const QString texto = i == 3 ? NumeroParaTexto(v[i]) : TextoValorGiam(v[i]);
            destino.define(QString::fromUtf16(Colunas[i]) + QString::fromUtf16(linha.sufixo),
                           destino.formulas() ? -1 : a.indice, texto);
        }
        return true;
    }
    return false;
}
