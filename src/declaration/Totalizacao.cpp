/*
 * Recomputes a declaration's calculated fields from rules stored in Totaliza, Campo and TotComp,
 * and writes each changed result back to DeclCamp. Amounts are worked in signed ten-thousandths.
 * TotalizaDeclaracao runs three steps in one transaction: it truncates stored values to two
 * decimals, applies the rules, then clears Declar.In_Gerado. The rule step reads this month's and
 * last month's lines into hashes keyed by line code. It then folds each field's operands, in
 * priority order, into an accumulator. Each written result also updates the in-memory line, so
 * later fields read it. Conversions round halves to even and throw an overflow Erro instead of
 * wrapping.
 */
#include "Totalizacao.h"

#include "Banco.h"
#include "Erro.h"
#include "Ponteiro.h"
#include "Texto.h"
#include "TrataErro.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const QString Origem = QStringLiteral("Pelmora.Totalizacao");
constexpr int32_t DivisaoPorZero = 11;

// Amounts are computed as signed ten-thousandths, as the original's currency type did.
constexpr qint64 Escala = 10000;

// Index c names column Va_Camp(c+1), used to build UPDATE statements.
const std::array<QString, 5> ColunasValor{
    QStringLiteral("Va_Camp1"), QStringLiteral("Va_Camp2"), QStringLiteral("Va_Camp3"),
    QStringLiteral("Va_Camp4"), QStringLiteral("Va_Camp5"),
};

// The regimes whose previous credit balance (T029) is always zero.
Erro estouro() { return Erro(NumeroErro::Estouro, QStringLiteral("Estouro"), Origem); }

// Throws the overflow Erro instead of wrapping when the sum leaves the qint64 range.
qint64 somaVerificada(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_add_overflow(a, b, &r))
        throw estouro();
    return r;
}

// Rounds a quotient of 128-bit integers to the nearest whole, a tie going to the even one.
qint64 arredondaPar(__int128 numerador, __int128 denominador)
{
    if (denominador < 0) {
        numerador = -numerador;
        denominador = -denominador;
    }
    // Division truncates toward zero, so a negative remainder is turned into a floor quotient:
    // -25/10 gives q -3, r 5.
    __int128 q = numerador / denominador;
    __int128 r = numerador % denominador;
    if (r < 0) {
        q -= 1;
        r += denominador;
    }
    // 25/10 is a tie with q 2 even, so it stays 2. 35/10 goes to 4. -25/10 (q -3, odd) goes to -2.
    const __int128 dobro = 2 * r;
    if (dobro > denominador || (dobro == denominador && (q & 1) != 0))
        q += 1;
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        throw estouro();
    return qint64(q);
}

// The number as the nearest ten-thousandth of its 15-significant-digit decimal text, so that
// binary noise (0.29 held as 0.28999...) never decides a rounding.
qint64 decimal4PorTexto(double valor)
{
    // The comma text is rebuilt as an exact fraction. "1,23455" gives 123455/100000, and times
    // Escala that is the tie 12345.5, rounded to the even 12346.
    const QString texto = NumeroParaTexto(valor);
    const bool negativo = texto.startsWith(u'-');
    const QString semSinal = negativo ? texto.mid(1) : texto;
    const qsizetype virgula = semSinal.indexOf(u',');
    const QString inteiros = virgula < 0 ? semSinal : semSinal.left(virgula);
    const QString decimais = virgula < 0 ? QString() : semSinal.mid(virgula + 1);
    __int128 numerador = 0;
    for (QChar c : inteiros + decimais) {
        numerador = numerador * 10 + (c.unicode() - u'0');
        // Capping at 2^100 keeps numerador times Escala inside 128 bits.
        if (numerador > (__int128(1) << 100))
            throw estouro();
    }
    __int128 denominador = 1;
    for (qsizetype i = 0; i < decimais.size(); ++i)
        denominador *= 10;
    return arredondaPar((negativo ? -numerador : numerador) * Escala, denominador);
}

qint64 paraDecimal4(double valor)
{
    if (!std::isfinite(valor))
        throw estouro();
    const double escalado = valor * Escala;
    // This bound is just under the qint64 limit (about 9.22e18), so the conversion below cannot
    // overflow.
    if (std::fabs(escalado) >= 9.2e18)
        throw estouro();
    // Away from a tie, the product's own rounding cannot change the nearest ten-thousandth.
    if (std::fabs(escalado) < 1e15) {
        // 1.23456 scales to 12345.6, far from a half, and rounds directly to 12346. A fraction
        // within 1e-6 of .5 takes the exact text path.
        const double fracao = std::fabs(escalado - std::trunc(escalado));
        if (std::fabs(fracao - 0.5) > 1e-6)
            return qint64(std::nearbyint(escalado));
    }
    return decimal4PorTexto(valor);
}

double paraDouble(qint64 valor) { return double(valor) / Escala; }

qint64 multiplica(qint64 a, qint64 b) { return arredondaPar(__int128(a) * b, Escala); }

qint64 divide(qint64 a, qint64 b)
{
    if (b == 0)
        throw Erro(DivisaoPorZero, QStringLiteral("Divisão por zero"), Origem);
    // Both operands share the scale, so their double quotient is the real one, rescaled: 10000
    // over 40000 gives 0.25, which is 2500.
    return paraDecimal4(double(a) / double(b));
}

Erro colunaInexistente(qint64 coluna)
{
    return Erro(NumeroErro::CampoInexistente,
                QStringLiteral("Item não encontrado nesta coleção: coluna de valor ") + QString::number(coluna),
                Origem);
}

// Index 0..4 of a value column 1..5, or the error of a column the line does not have.
int indiceColuna(qint64 coluna)
{
    // Column 3 gives index 2. Column 0 or 6 throws, naming the column.
    if (coluna < 1 || coluna > 5)
        throw colunaInexistente(coluna);
    return int(coluna - 1);
}

struct Linha {
    std::array<double, 5> gravado{}; // as stored, to leave unchanged values unwritten
    std::array<qint64, 5> valor{};
};
using Linhas = QHash<QString, Linha>;

const QString SqlLinhas = QStringLiteral("SELECT * FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ?");

// The hash is keyed by Co_Operacao, so a later row with the same code replaces an earlier one. A
// month without lines gives an empty hash.
Linhas leLinhas(const EscopoBanco &banco, const QString &inscricao, const QString &referencia)
{
    Linhas linhas;
    // Columns by position: the code at 2, value column n at n + 2.
    banco.percorre(SqlLinhas, {inscricao, referencia}, [&](const LinhaConsulta &r) {
        Linha l;
        for (int c = 0; c < 5; ++c) {
            l.gravado[c] = r.numero(c + 3);
            l.valor[c] = paraDecimal4(l.gravado[c]);
        }
        linhas.insert(r.texto(2), l);
    });
    return linhas;
}

const QString SqlRegras = QStringLiteral(
    "SELECT Totaliza.Co_Campo, Campo.Co_Operacao AS Op1, Campo.Nu_Posicao, TotComp.Co_Campo_Comp, "
    "Campo_1.Co_Operacao AS Op2, Campo_1.Nu_Posicao, TotComp.Tp_Operacao, TotComp.Pe_Comparacao, TotComp.Fg_MesAnt "
    "FROM Totaliza "
    "JOIN Campo ON Campo.Co_Campo = Totaliza.Co_Campo "
    "JOIN TotComp ON TotComp.Co_Campo = Totaliza.Co_Campo "
    "JOIN Campo AS Campo_1 ON Campo_1.Co_Campo = TotComp.Co_Campo_Comp ");
const QString SqlRegrasApuracao = QStringLiteral("WHERE Campo.Co_Operacao BETWEEN ? AND ? ");
// Sorting by priority and then field keeps each field's operands contiguous, which the grouping
// loop needs. Fields with a lower Nu_Prioridade are computed first.
const QString SqlRegrasOrdem =
    QStringLiteral("ORDER BY Totaliza.Nu_Prioridade, Totaliza.Co_Campo, TotComp.Co_Campo_Comp");

struct Alvo {
    QString campo;
    QString linha;
    qint64 coluna = 0;
};

// One operand of a computed field, as the rule query gives it.
struct Regra {
    Alvo alvo;
    QString linhaOperando;
    qint64 colunaOperando = 0;
    QString operacao;
    double percentual = 0;
    bool mesAtual = true;
};

// The rules read whole before the pass (thousands of rows: kept as plain values).
std::vector<Regra> leRegras(const EscopoBanco &banco, RegrasTotalizacao regras)
{
    std::vector<Regra> lidas;
    const auto le = [&](const LinhaConsulta &r) {
        // Column 3, the operand's field code, is not kept. mesAtual is true only for the flag "N",
        // so any other flag reads the previous month.
        lidas.push_back({{r.texto(0), r.texto(1), r.inteiro(2)},
                         r.texto(4),
                         r.inteiro(5),
                         r.texto(6),
                         r.numero(7),
                         r.texto(8) == QLatin1String("N")});
    };
    // BETWEEN compares codes as text, so only fields on lines T029 to T032 are computed.
    if (regras == RegrasTotalizacao::Apuracao)
        banco.percorre(SqlRegras + SqlRegrasApuracao + SqlRegrasOrdem, {QStringLiteral("T029"), QStringLiteral("T032")},
                       le);
    else
        banco.percorre(SqlRegras + SqlRegrasOrdem, {}, le);
    return lidas;
}

} // namespace

QString MesAnterior(const QString &referencia)
{
    int ano = referencia.left(4).toInt();
    int mes = referencia.mid(4, 2).toInt() - 1;
    // January wraps to December of the year before: "202301" gives "202212", and "202305" gives
    // "202304".
    if (mes < 1) {
        mes = 12;
        --ano;
    }
    return QStringLiteral("%1%2").arg(ano, 4, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0'));
}

// Positive values with more than two printed decimals are truncated, not rounded. 12.3456 prints
// "12,3456", is cut to "12,34" and is stored as 12.34. Zero, negative and NaN values are skipped.
void AjustaDecimaisDeclCamp(const QString &inscricao, const QString &referencia)
{
    EscopoBanco banco;
    struct Corte {
        QString operacao;
        QStringList atribuicoes;
        QVariantList valores;
    };
    std::vector<Corte> cortes;
    banco.percorre(SqlLinhas, {inscricao, referencia}, [&](const LinhaConsulta &r) {
        QStringList atribuicoes;
        QVariantList valores;
        for (int c = 0; c < 5; ++c) {
            const double valor = r.numero(c + 3);
            if (!(valor > 0))
                continue;
            // Whole hundredths below 1e11 print with at most two decimals at 15 digits.
            const double centesimos = valor * 100;
            if (centesimos < 1e13 && centesimos == std::trunc(centesimos))
                continue;
            const QString texto = NumeroParaTexto(valor);
            const qsizetype virgula = texto.indexOf(u',');
            if (virgula < 0 || texto.size() - virgula - 1 <= 2)
                continue;
            QString cortado = texto.left(virgula + 3);
            cortado.replace(u',', u'.');
            atribuicoes << ColunasValor[c] + QStringLiteral(" = ?");
            valores << cortado.toDouble();
        }
        if (!atribuicoes.isEmpty())
            cortes.push_back({r.texto(2), atribuicoes, valores});
    });
    // The updates run only after the walk over the rows has ended.
    for (Corte &c : cortes) {
        // Key values follow the SET values, matching the placeholder order.
        c.valores << inscricao << referencia << c.operacao;
        banco.executa(QStringLiteral("UPDATE DeclCamp SET ") + c.atribuicoes.join(QStringLiteral(", ")) +
                          QStringLiteral(" WHERE Co_Inscricao = ? AND Da_Declaracao = ? AND Co_Operacao = ?"),
                      c.valores);
    }
}

void AplicaRegrasTotalizacao(const EscopoBanco &banco, const QString &inscricao, const QString &referencia,
                             RegrasTotalizacao regras, const std::optional<QString> &regimeDado, QString &codigoErro)
{
    // codigoErro says which code the caller reports. It is 0001 while reading and fetching an
    // operand, and 9999 during the arithmetic.
    codigoErro = QStringLiteral("0001");
    Linhas atual = leLinhas(banco, inscricao, referencia);
    const Linhas anterior = leLinhas(banco, inscricao, MesAnterior(referencia));

    QString regime;
    // A given regime wins. Otherwise the first Contrib row's regime is used, and an absent
    // taxpayer leaves it empty.
    if (regimeDado) {
        regime = *regimeDado;
    } else {
        const Registros contrib =
            banco.consulta(QStringLiteral("SELECT Co_Regime_Pagam FROM Contrib WHERE Nu_inscricao_estadual = ? "
                                          "ORDER BY Nu_cpf_cgc_contrib, Nu_sequencial LIMIT 1"),
                           {inscricao});
        if (!contrib.eof())
            regime = contrib.texto(0);
    }

    const std::vector<Regra> lidas = leRegras(banco, regras);
    // lidas.front() below needs at least one rule.
    if (lidas.empty())
        throw Erro(NumeroErro::SemRegistroAtual, QStringLiteral("Nenhum registro atual."), Origem);

    // Any stored line for the previous month counts as a previous declaration.
    const bool anteriorExiste = !anterior.isEmpty();
    const bool semSaldo = RegimeSemCredito(regime);

    // A negative total becomes 0. The in-memory value is updated so later fields read it, and the
    // UPDATE runs only when the double differs from the stored one.
    auto grava = [&](const Alvo &alvo, qint64 acumulador) {
        auto it = atual.find(alvo.linha);
        if (it == atual.end())
            return; // the line is missing: the field is skipped, never written elsewhere
        const int c = indiceColuna(alvo.coluna);
        const qint64 valor = std::max<qint64>(acumulador, 0);
        it->valor[c] = valor;
        const double novo = paraDouble(valor);
        if (novo == it->gravado[c])
            return;
        banco.executa(QStringLiteral("UPDATE DeclCamp SET ") + ColunasValor[c] +
                          QStringLiteral(" = ? WHERE Co_Inscricao = ? AND Da_Declaracao = ? AND Co_Operacao = ?"),
                      {novo, inscricao, referencia, alvo.linha});
        it->gravado[c] = novo;
    };

    // The accumulator is flushed to the old target whenever the field changes, and once more after
    // the loop for the last group.
    Alvo alvo = lidas.front().alvo;
    qint64 acumulador = 0;
    for (const Regra &r : lidas) {
        if (r.alvo.campo != alvo.campo) {
            grava(alvo, acumulador);
            alvo = r.alvo;
            acumulador = 0;
        }

        codigoErro = QStringLiteral("0001");
        qint64 operando = 0;
        // The first matching source wins. Current-month flags read this month. Otherwise T029
        // under RegimeSemCredito is zero, then the previous month's line if that month has lines,
        // then the target's own current value.
        if (r.mesAtual) {
            auto it = atual.constFind(r.linhaOperando);
            if (it != atual.constEnd())
                operando = it->valor[indiceColuna(r.colunaOperando)];
        } else if (alvo.linha == QLatin1String("T029") && semSaldo) {
            operando = 0;
        } else if (anteriorExiste) {
            auto it = anterior.constFind(r.linhaOperando);
            if (it != anterior.constEnd())
                operando = it->valor[indiceColuna(r.colunaOperando)];
        } else {
            // No previous declaration at all: the field keeps what it holds (a typed first balance).
            auto it = atual.constFind(alvo.linha);
            if (it != atual.constEnd())
                operando = it->valor[indiceColuna(alvo.coluna)];
        }
        codigoErro = QStringLiteral("9999");

        // The percentage acts as a factor: 100.00 (1000000) with 0.5 (5000) gives 500000, which is
        // 50.00. A factor of 1 leaves the operand unchanged.
        operando = multiplica(operando, paraDecimal4(r.percentual));
        const QString &operacao = r.operacao;
        // Operations fold left onto an accumulator that starts at 0. An unrecognised operation
        // text leaves it unchanged.
        if (operacao == QLatin1String("+"))
            acumulador = somaVerificada(acumulador, operando);
        else if (operacao == QLatin1String("-"))
            acumulador = somaVerificada(acumulador, -operando);
        else if (operacao == QLatin1String("*"))
            acumulador = multiplica(acumulador, operando);
        else if (operacao == QLatin1String("/"))
            acumulador = divide(acumulador, operando);
    }
    grava(alvo, acumulador);
}

bool RegimeSemCredito(const QString &regime)
{
    // This is an exact three-character comparison, and an empty regime gives false.
    return regime == QLatin1String("008") || regime == QLatin1String("009") || regime == QLatin1String("010");
}

bool TotalizaDeclaracao(const QString &inscricao, const QString &referencia)
{
    DefinePonteiro(Ponteiro::Ampulheta);
    QString codigo;
    try {
        EscopoBanco banco;
        TransacaoBanco transacao(banco);
        // All steps share one transaction, and confirma is reached only when all of them succeed.
        AjustaDecimaisDeclCamp(inscricao, referencia);
        AplicaRegrasTotalizacao(banco, inscricao, referencia, RegrasTotalizacao::Todas, std::nullopt, codigo);
        banco.executa(QStringLiteral("UPDATE Declar SET In_Gerado = 0 WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                      {inscricao, referencia});
        transacao.confirma();
    } catch (const std::exception &e) {
        // The code reported is the stage reached. It is still empty if AjustaDecimaisDeclCamp
        // threw, since only AplicaRegrasTotalizacao sets it.
        ErroPendente::define(e);
        TrataErro(codigo);
        return false;
    }
    DefinePonteiro(Ponteiro::Padrao);
    return true;
}
