/*
 * Answers the register's rules by querying the data file, one EscopoBanco connection per question.
 * Table and column names passed by callers are looked up, ignoring case, in two fixed lists, and
 * only the lists' own spellings go into the SQL text, while every value is bound as a parameter.
 * The routines wrapped in comTrap hand any thrown std::exception to TrataErroPendente and return a
 * fixed failure answer. RestringeQuantidadeFac, PermiteNovaFac, ContadorEhSocio and the activity
 * readers instead let errors reach their callers.
 */
#include "RegrasCadastro.h"

#include "Banco.h"
#include "Erro.h"
#include "Texto.h"
#include "TrataErro.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace {

// Source name carried by the Erro that foraDaLista throws.
const QString Origem = QStringLiteral("RotinasContribuinte");

// The forbidden-pair tables and their two code columns.
struct TabelaPar {
    // colunaA and colunaB are the pair's two code columns; a caller may name them in either order.
    QString tabela;
    QString colunaA;
    QString colunaB;
};
// Each table name appears once, so the first entry whose name matches decides the lookup in
// Compativel.
const std::array<TabelaPar, 7> &tabelasPar()
{
    static const std::array<TabelaPar, 7> t{{
        {QStringLiteral("RRePagNJ"), QStringLiteral("Co_natureza_juridica"),
         QStringLiteral("co_restricao_regime_pgto")},
        {QStringLiteral("RRePagAE"), QStringLiteral("Co_atividade_economica"),
         QStringLiteral("co_restricao_regime_pgto")},
        {QStringLiteral("RTpEstNJ"), QStringLiteral("Co_natureza_juridica"), QStringLiteral("Co_restricao_tipo_estab")},
        {QStringLiteral("REnqNJ"), QStringLiteral("Co_natureza_juridica"), QStringLiteral("co_restricao_enquadram")},
        {QStringLiteral("REnqAE"), QStringLiteral("Co_atividade_economica"), QStringLiteral("co_restricao_enquadram")},
        {QStringLiteral("RNatJuAE"), QStringLiteral("Co_atividade_economica"),
         QStringLiteral("Co_restricao_nat_juridica")},
        {QStringLiteral("RCargoNJ"), QStringLiteral("Co_natureza_juridica"), QStringLiteral("Co_restricao_cargo")},
    }};
    return t;
}

// The lookup tables' "S"/"N" indicators, by their key column.
struct TabelaIndicador {
    QString tabela;
    QString chave;
    QStringList indicadores;
};
// A table's indicator columns can be read only through the key column listed with them.
const std::array<TabelaIndicador, 4> &tabelasIndicador()
{
    static const std::array<TabelaIndicador, 4> t{{
        {QStringLiteral("NATJUR"),
         QStringLiteral("Co_natureza_juridica"),
         {QStringLiteral("in_junta_comercial"), QStringLiteral("In_restricao_quant_fac"),
          QStringLiteral("in_restricao_socio"), QStringLiteral("In_fecha_percentual")}},
        {QStringLiteral("CARGOSOC"), QStringLiteral("Co_cargo_socio"), {QStringLiteral("in_restricao_percentual")}},
        {QStringLiteral("REGIMPAG"),
         QStringLiteral("Co_regime_pagamento"),
         {QStringLiteral("in_socio_pode_cgc"), QStringLiteral("in_restricao_mesmo_estado")}},
        {QStringLiteral("REGIMENQ"), QStringLiteral("Co_regime_enquadramento"), {QStringLiteral("in_contador")}},
    }};
    return t;
}

// Names are compared ignoring case, so a caller's spelling need not match the lists'.
bool mesmoNome(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Throws ArgumentoInvalido naming the table and columns as the caller gave them; inside comTrap
// this becomes the failure answer.
[[noreturn]] void foraDaLista(const QString &nomes)
{
    throw Erro(NumeroErro::ArgumentoInvalido, QStringLiteral("Tabela ou coluna desconhecida: ") + nomes, Origem);
}

// The error trap of the routines that report their own failures.
template <class F, class R> R comTrap(F &&corpo, R seFalhar)
{
    // Only std::exception is caught. Each return in a lambda must give one type, so the callers
    // spell out RespostaRegra or SequencialNovo in every return.
    try {
        return corpo();
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return seFalhar;
    }
}

}

bool Compativel(const QString &tabela, const QString &coluna1, const QString &coluna2, const QString &valor1,
                const QString &valor2)
{
    return comTrap(
        [&] {
            for (const TabelaPar &t : tabelasPar()) {
                if (!mesmoNome(t.tabela, tabela))
                    continue;
                QString c1, c2;
                // Either column order is accepted: for RRePagNJ named as co_restricao_regime_pgto
                // then Co_natureza_juridica, the second branch sets c1 to the regime column, so
                // valor1 still binds to the regime code.
                if (mesmoNome(coluna1, t.colunaA) && mesmoNome(coluna2, t.colunaB)) {
                    c1 = t.colunaA;
                    c2 = t.colunaB;
                } else if (mesmoNome(coluna1, t.colunaB) && mesmoNome(coluna2, t.colunaA)) {
                    c1 = t.colunaB;
                    c2 = t.colunaA;
                } else {
                    // The table matched but the columns are not its pair, so the loop ends and
                    // foraDaLista reports the names.
                    break;
                }
                EscopoBanco banco;
                const Registros rs =
                    banco.consulta(QStringLiteral("SELECT 1 FROM ") + t.tabela + QStringLiteral(" WHERE ") + c1 +
                                       QStringLiteral(" = ? AND ") + c2 + QStringLiteral(" = ? LIMIT 1"),
                                   {valor1, valor2});
                // A listed row is a forbidden pair, so finding no row (eof) means compatible.
                return rs.eof();
            }
            foraDaLista(tabela + QLatin1Char('.') + coluna1 + QLatin1Char('/') + coluna2);
        },
        false);
}

RespostaRegra CombinacaoPermitida(int indiceAlterado, int indiceOutro, const QString &valor1, const QString &valor2,
                                  const QString &tabela, const QString &coluna1, const QString &coluna2,
                                  const QString &mensagem)
{
    // With no selection in the changed combo the answer is a silent no, with no refusal to show.
    if (indiceAlterado == -1)
        return {};
    if (indiceOutro == -1 || Compativel(tabela, coluna1, coluna2, valor1, valor2))
        return {true, std::nullopt};
    return {false, Recusa{mensagem, TituloAviso}};
}

RespostaRegra ValidaNaturezaJuridica(const QString &natureza, const QString &identificacao, const QString &mensagem)
{
    return comTrap(
        [&] {
            // A trimmed identification of exactly 11 characters is a CPF; any other length, empty
            // included, is treated as a CGC.
            const QString tipo =
                AparaBrancos(identificacao).size() == 11 ? QStringLiteral("CPF") : QStringLiteral("CGC");
            EscopoBanco banco;
            // A row whose restriction column, upper-cased, names this kind means the nature
            // refuses it.
            const Registros rs = banco.consulta(QStringLiteral("SELECT 1 FROM NATJUR WHERE Co_natureza_juridica = ? "
                                                               "AND upper(In_restricao_identific) = ? LIMIT 1"),
                                                {natureza, tipo});
            if (rs.eof())
                return RespostaRegra{true, std::nullopt};
            if (mensagem.isEmpty())
                return RespostaRegra{};
            return RespostaRegra{false, Recusa{mensagem, TituloAviso}};
        },
        RespostaRegra{});
}

bool IndicadorSim(const QString &valor) { return valor.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }

bool LeIndicadorSimNao(const QString &tabela, const QString &coluna, const QString &colunaChave,
                       const QString &valorChave)
{
    return comTrap(
        [&] {
            // The table and its key column must both match before the indicator is searched; a
            // match on the table alone moves on to the next entry.
            for (const TabelaIndicador &t : tabelasIndicador()) {
                if (!mesmoNome(t.tabela, tabela) || !mesmoNome(t.chave, colunaChave))
                    continue;
                for (const QString &indicador : t.indicadores) {
                    if (!mesmoNome(indicador, coluna))
                        continue;
                    EscopoBanco banco;
                    const Registros rs =
                        banco.consulta(QStringLiteral("SELECT ") + indicador + QStringLiteral(" FROM ") + t.tabela +
                                           QStringLiteral(" WHERE ") + t.chave + QStringLiteral(" = ?"),
                                       {valorChave});
                    // A key with no row answers no, as does any value other than S or s.
                    return !rs.eof() && IndicadorSim(rs.texto(0));
                }
            }
            foraDaLista(tabela + QLatin1Char('.') + coluna + QLatin1Char('/') + colunaChave);
        },
        false);
}

SequencialNovo ProximoSequencial(const QString &identificacao)
{
    return comTrap(
        [&] {
            EscopoBanco banco;
            // Read as numbers, so a sequence stored without its leading zero still counts.
            const Registros rs = banco.consulta(QStringLiteral("SELECT count(*), max(CAST(Nu_sequencial AS INTEGER)) "
                                                               "FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"),
                                                {identificacao});
            if (rs.inteiro(0) == 0)
                return SequencialNovo{QStringLiteral("01"), std::nullopt};
            // Stored sequences 01 and 7 give a maximum of 7, so the next is 08. A highest of 99
            // gives 100, which is past SequencialMaximo and is refused.
            const qint64 proximo = rs.inteiro(1) + 1;
            if (proximo > SequencialMaximo)
                return SequencialNovo{QString(), Recusa{MensagemLimiteFacs, TituloAtencao}};
            return SequencialNovo{QStringLiteral("%1").arg(proximo, 2, 10, QLatin1Char('0')), std::nullopt};
        },
        SequencialNovo{});
}

bool RestringeQuantidadeFac(const QString &natureza)
{
    EscopoBanco banco;
    // Unlike the trapped routines, a query failure here throws to the caller; a nature with no row
    // answers no.
    const Registros rs = banco.consulta(
        QStringLiteral("SELECT In_restricao_quant_fac FROM NATJUR WHERE Co_natureza_juridica = ?"), {natureza});
    return !rs.eof() && IndicadorSim(rs.texto(0));
}

bool PermiteNovaFac(const QString &identificacao, const QString &natureza)
{
    if (identificacao.isEmpty())
        return false;
    // Only an 11-character identification (a CPF) is limited; any other non-empty length may
    // always hold another FAC.
    if (identificacao.size() != 11)
        return true;
    EscopoBanco banco;
    const qint64 facs =
        banco.consulta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"), {identificacao})
            .inteiro(0);
    // With two or more FACs already stored, another is allowed only when the nature sets no
    // quantity restriction: 2 stored FACs under In_restricao_quant_fac S answer no.
    if (facs >= 2)
        return !RestringeQuantidadeFac(natureza);
    return true;
}

AjustePercentual AjustaPercentualSocio(const QString &cargo, bool sociosCarregados)
{
    if (cargo.isEmpty() || !sociosCarregados)
        return AjustePercentual::Nenhum;
    if (LeIndicadorSimNao(QStringLiteral("CARGOSOC"), QStringLiteral("in_restricao_percentual"),
                          QStringLiteral("Co_cargo_socio"), cargo))
        return AjustePercentual::Restringe;
    return AjustePercentual::Libera;
}

bool ContadorEhSocio(const QString &identificacao, const QString &sequencial, const QString &responsavel)
{
    EscopoBanco banco;
    const Registros fac = banco.consulta(
        QStringLiteral("SELECT Nu_cpf_cgc_contador FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
        {identificacao, sequencial});
    // The accountant column is compared exactly, with no trimming or case folding. Failing that,
    // any SOCIO row of this FAC carrying the person's identification makes them a partner.
    if (fac.texto(0) == responsavel)
        return true;
    return banco
               .consulta(QStringLiteral("SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ? "
                                        "AND Nu_sequencial = ? AND Cpf_cgc_socio = ?"),
                         {identificacao, sequencial, responsavel})
               .inteiro(0) != 0;
}

std::vector<AtividadeLida> LeAtividades(const QString &lista)
{
    std::vector<AtividadeLida> atividades;
    // The count is rounded, not truncated. A trimmed length of 14 gives 2 codes and 10 gives 1
    // (1.43). A length of 11 gives 2 (1.57), and the second code then holds only the 4 characters
    // left.
    const int n = int(std::lround(AparaBrancos(lista).size() / 7.0));
    if (n == 0)
        return atividades;
    EscopoBanco banco;
    for (int i = 0; i < n; ++i) {
        // Codes are cut from the untrimmed list, seven characters each, starting at its beginning.
        const QString codigo = lista.mid(7 * i, 7);
        const Registros rs = banco.consulta(
            QStringLiteral("SELECT No_atividade_economica FROM ATIVECON WHERE Co_atividade_economica = ?"), {codigo});
        // A code missing from ATIVECON is still kept, with an empty name and conhecida false.
        atividades.push_back({codigo, rs.eof() ? QString() : rs.texto(0), !rs.eof()});
    }
    return atividades;
}

QString DescreveAtividades(const QString &lista)
{
    QString resultado;
    for (const AtividadeLida &a : LeAtividades(lista))
        if (a.conhecida)
            resultado += a.codigo + QLatin1Char(' ') + AparaBrancos(a.nome.left(40)) + QStringLiteral("; ");
    return resultado;
}
