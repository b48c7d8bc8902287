/*
 * Reads what a DARE slip prints and pays: the taxpayer's registration data, the regime's due day,
 * and the declaration lines that carry a receita. Formatting helpers turn the taxpayer fields into
 * the slip's address, place, phone and CEP texts. SomaPorReceita consumes the rows of
 * LinhasReceita together with the code from ReceitaDaDeclaracao. It checks each code against the
 * taxpayer's economic activity and sums the values per code. The first refusal ends it with a
 * Recusa instead of an error.
 */
#include "EmissaoDare.h"

#include "Banco.h"
#include "Erro.h"
#include "Texto.h"

namespace {

// Lines whose receita field makes a DARE; T031 takes the declaration's receita code.
const QString LinhaReceitaDeclaracao = QStringLiteral("T031");
// Lines outside this list are skipped even when their field is marked as receita.
const QStringList LinhasDare = {QStringLiteral("T031"), QStringLiteral("T002"), QStringLiteral("T004"),
                                QStringLiteral("T015")};
// At most this many distinct receita codes; the next new one throws Erro 9.
constexpr int MaximoReceitas = 50;

// The value column of a line by its position, 1 to 5.
QString colunaValor(qint64 posicao)
{
    // Positions come from Campo.Nu_Posicao, and outside 1 to 5 there is no such column.
    if (posicao < 1 || posicao > 5)
        throw Erro(NumeroErro::CampoInexistente,
                   QStringLiteral("Item não encontrado nesta coleção: coluna de valor %1").arg(posicao));
    return QStringLiteral("Va_Camp%1").arg(posicao);
}

}

ContribuinteDare LeContribuinteDare(const EscopoBanco &banco, const QString &inscricao)
{
    // A left join: a street type missing from TIPLOGR is the FAC check's to report.
    const Registros r = banco.consulta(
        QStringLiteral("SELECT c.No_contribuinte, t.No_tipo_logradouro, c.No_logradouro, c.Ed_numero, "
                       "c.Ed_complemento, c.Co_cep, c.No_distrito, c.No_municipio, c.Sg_uf, c.Nu_ddd, c.Nu_tel, "
                       "c.Co_regime_pagam, c.Co_municipio, c.Co_ativ_economica "
                       "FROM CONTRIB c LEFT JOIN TIPLOGR t ON t.Sg_tipo_logradouro = c.Sg_tipo_logradouro "
                       "WHERE c.Nu_inscricao_estadual = ?"),
        {inscricao});
    // Fields are read by position, so their order must follow the column list of the SELECT.
    ContribuinteDare c;
    c.nome = r.texto(0);
    // Comes from the joined TIPLOGR and is empty when the join found no row.
    c.tipoLogradouro = r.texto(1);
    c.logradouro = r.texto(2);
    c.numero = r.texto(3);
    c.complemento = r.texto(4);
    c.cep = r.texto(5);
    c.distrito = r.texto(6);
    c.municipio = r.texto(7);
    c.uf = r.texto(8);
    c.ddd = r.texto(9);
    c.telefone = r.texto(10);
    c.regimePagamento = r.texto(11);
    c.codigoMunicipio = r.texto(12);
    c.atividade = r.texto(13);
    return c;
}

QString DiaVencimentoRegime(const EscopoBanco &banco, const QString &regime)
{
    const Registros r = banco.consulta(
        QStringLiteral("SELECT di_limite_pagamento FROM REGIMPAG WHERE Co_regime_pagamento = ?"), {regime});
    // Padding "5" to "05" lets DeterminaDia and DiaVencimentoValido compare the day as text.
    return CompletaZerosEsquerda(r.texto(0), 2);
}

QString EnderecoDare(const ContribuinteDare &c)
{
    // For example, "RUA", "DAS FLORES", "10", "AP 2" give "RUA DAS FLORES,10 - AP 2". Only the
    // street type is trimmed.
    QString e = AparaBrancos(c.tipoLogradouro) + QLatin1Char(' ') + c.logradouro;
    if (!c.numero.isEmpty())
        e += QLatin1Char(',') + c.numero;
    if (!c.complemento.isEmpty())
        e += QStringLiteral(" - ") + c.complemento;
    return e;
}

QString MunicipioDistritoDare(const ContribuinteDare &c)
{
    QString m = AparaBrancos(c.municipio);
    // The district is trimmed to test whether it is empty, but it is appended as read.
    if (!AparaBrancos(c.distrito).isEmpty())
        m += QStringLiteral(" / ") + c.distrito;
    return m;
}

QString TelefoneDare(const QString &ddd, const QString &telefone)
{
    // Three blanks keep the width when there is no DDD: "(   )  33334444".
    return QLatin1Char('(') + (ddd.isEmpty() ? QStringLiteral("   ") : ddd) + QStringLiteral(")  ") + telefone;
}

// Expects eight digits: "01310100" gives "01310-100".
QString CepDare(const QString &cep) { return cep.left(5) + QLatin1Char('-') + cep.right(3); }

QString ObservacaoDare(const QString &vencimento, const QString &vencimentoAtualizado)
{
    // Different dates mean the values were updated for a later payment date.
    if (vencimentoAtualizado != vencimento)
        return QStringLiteral("CONSIDERE QUITADO SE PAGO ATÉ O DIA ") + vencimentoAtualizado + QStringLiteral(" .");
    return QStringLiteral("DOCUMENTO VÁLIDO ATÉ A DATA DE VENCIMENTO.");
}

Registros LinhasReceita(const EscopoBanco &banco, const QString &inscricao, const QString &referencia)
{
    // Only fields flagged in_receita = 'S' come back, each with its operation description for
    // messages.
    return banco.consulta(
        QStringLiteral("SELECT d.Co_Inscricao, d.Da_Declaracao, d.Co_Operacao, d.Va_Camp1, d.Va_Camp2, d.Va_Camp3, "
                       "d.Va_Camp4, d.Va_Camp5, c.Nu_Posicao, o.De_Operacao "
                       "FROM DeclCamp d JOIN Campo c ON c.Co_Operacao = d.Co_Operacao "
                       "JOIN Operacao o ON o.Co_Operacao = d.Co_Operacao "
                       "WHERE d.Co_Inscricao = ? AND d.Da_Declaracao = ? AND c.in_receita = 'S'"),
        {inscricao, referencia});
}

QString ReceitaDaDeclaracao(const EscopoBanco &banco, const QString &inscricao, const QString &referencia)
{
    return banco
        .consulta(QStringLiteral("SELECT Co_Receita FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                  {inscricao, referencia})
        .texto(0);
}

ReceitasDeclaracao SomaPorReceita(const EscopoBanco &banco, const Registros &linhas, const QString &receitaDeclaracao,
                                  const QString &atividade)
{
    ReceitasDeclaracao resultado;
    for (Registros r = linhas; !r.eof(); r.proximo()) {
        const QString linha = r.texto(QStringLiteral("Co_Operacao"));
        if (!LinhasDare.contains(linha))
            continue;
        const qint64 posicao = r.inteiro(QStringLiteral("Nu_Posicao"));
        // The line's value sits in the column that its field's position names.
        const double valor = r.numero(colunaValor(posicao));
        // Zero, negative and NaN values all fail this test and make no DARE.
        if (!(valor > 0))
            continue;
        const QString codigo =
            linha == LinhaReceitaDeclaracao ? receitaDeclaracao : NumeroParaTexto(r.numero(colunaValor(posicao + 1)));
        if (AparaBrancos(codigo).isEmpty()) {
            // Returns at once; receitas summed before this line stay in the result.
            resultado.recusa = Recusa{MsgSemReceita, TituloAtencao};
            return resultado;
        }
        const bool permitida =
            banco
                .consulta(QStringLiteral("SELECT count(*) FROM RRecAE WHERE Co_atividade_economica = ? "
                                         "AND Co_restricao_receita = ?"),
                          {atividade, codigo})
                .inteiro(0) > 0;
        if (!permitida) {
            // The message names the refused line by its operation description.
            resultado.recusa = Recusa{MsgReceitaInvalida + r.texto(QStringLiteral("De_Operacao")), TituloAtencao};
            return resultado;
        }
        auto existente = std::find_if(resultado.receitas.begin(), resultado.receitas.end(),
                                      [&](const ReceitaDare &d) { return d.codigo == codigo; });
        // Lines with the same code add into one DARE.
        if (existente != resultado.receitas.end()) {
            existente->valor += valor;
        } else {
            if (int(resultado.receitas.size()) == MaximoReceitas)
                throw Erro(
                    9,
                    QStringLiteral("Subscrito fora do intervalo: mais de %1 códigos de receita").arg(MaximoReceitas));
            resultado.receitas.push_back({codigo, valor});
        }
    }
    return resultado;
}
