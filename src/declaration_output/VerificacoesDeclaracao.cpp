/*
 * Runs the checks that must pass before a declaration month is output. Each check opens an
 * EscopoBanco or uses the caller's, then queries the taxpayer register and the declaration lines.
 * It returns a Verificacao that is empty to go on, a refusal, a yes/no question, or falha after
 * the caught exception has been reported with the code of its step. The regime adjustment takes
 * separate calls: LeAjusteRegime finds what to zero, the caller asks AjusteRegime::pergunta, and
 * only on consent does AplicaAjusteRegime zero it in one transaction.
 */
#include "VerificacoesDeclaracao.h"

#include "Banco.h"
#include "Erro.h"
#include "Texto.h"
#include "TrataErro.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <optional>

namespace VerificacoesDeclaracao {

namespace {

const QString Origem = QStringLiteral("Pelmora.Verificacoes");
const QString LF = QStringLiteral("\n");

// The first register row of a state registration, as every check reads it.
const QString SqlContribuinte =
    QStringLiteral(" FROM CONTRIB WHERE Nu_inscricao_estadual = ? ORDER BY Nu_cpf_cgc_contrib, Nu_sequencial LIMIT 1");

struct CampoFac {
    const char *coluna;
    QString rotulo;
};
// Every required field left empty adds its caption and a line break to the refusal, in this order.
const CampoFac CamposObrigatorios[] = {
    {"No_contribuinte", QStringLiteral("Nome/Razão Social do Contribuinte")},
    {"Sg_tipo_logradouro", QStringLiteral("Tipo de Logradouro do endereço do Contribuinte")},
    {"No_logradouro", QStringLiteral("Logradouro do endereço do Contribuinte")},
    {"Co_cep", QStringLiteral("Cep do endereço do Contribuinte")},
    {"No_municipio", QStringLiteral("Município do endereço do Contribuinte")},
    {"Sg_uf", QStringLiteral("UF do endereço do Contribuinte")},
    {"Co_regime_pagam", QStringLiteral("Regime de Pagamento do Contribuinte")},
    {"Co_regime_enquadram", QStringLiteral("Regime de Enquadramento do Contribuinte")},
    {"Co_ativ_economica", QStringLiteral("Atividade Econômica do Contribuinte")},
};
const CampoFac CamposContador[] = {
    {"Nu_cpf_cgc_contador", QStringLiteral("CPF/CNPJ do Contador")},
    {"Nu_crc_contador", QStringLiteral("CRC do Contador")},
    {"No_contador", QStringLiteral("Nome do Contador")},
};

// Reports a caught failure with the code of the step it happened in.
void reporta(const std::exception &e, QString codigo)
{
    TrataErro(codigo, e);
}

// Builds the result of a caught failure: the failure is reported first, then the result is marked
// falha, with no refusal or question.
Verificacao reportada(const std::exception &e, const QString &codigo)
{
    reporta(e, codigo);
    Verificacao v;
    v.falha = true;
    return v;
}

Verificacao recusada(const QString &texto)
{
    Verificacao v;
    v.recusa = Recusa{texto, TituloAtencao};
    return v;
}

// The regimes that may declare neither credits on entries nor exempt exits.
bool regimeSimplificado(const QString &regime)
{
    return regime == QLatin1String("008") || regime == QLatin1String("009") || regime == QLatin1String("010");
}

const QString SqlLinhasCfop =
    QStringLiteral("SELECT d.Co_Operacao, o.Tp_Operacao, d.Va_Camp1, d.Va_Camp2, d.Va_Camp3, d.Va_Camp4, d.Va_Camp5 "
                   "FROM DeclCamp d JOIN Operacao o ON o.Co_Operacao = d.Co_Operacao "
                   "WHERE d.Co_Inscricao = ? AND d.Da_Declaracao = ? AND o.Tp_Operacao IN ('1','2','3','4','5','6') "
                   "ORDER BY d.Co_Operacao");

bool ehEntrada(const QString &tipo)
{
    return tipo == QLatin1String("1") || tipo == QLatin1String("2") || tipo == QLatin1String("3");
}

Erro colunaInexistente(qint64 coluna)
{
    return Erro(NumeroErro::CampoInexistente,
                QStringLiteral("Item não encontrado nesta coleção: coluna de valor ") + QString::number(coluna),
                Origem);
}

// Value column n (1 to 5) of a row whose value columns start at position primeira.
double colunaValor(const Registros &r, int primeira, qint64 n)
{
    // Values sit at consecutive positions, so column n is read at primeira + n - 1; with primeira
    // 1, column 3 is position 3, which is Va_Camp3. Any n outside 1 to 5 throws CampoInexistente,
    // which the callers report as a failure.
    if (n < 1 || n > 5)
        throw colunaInexistente(n);
    return r.numero(primeira + int(n) - 1);
}

// A receita code as a whole number, as the original's conversion took it.
qint64 codigoInteiro(const QString &codigo)
{
    // Accepts a signed integer ("1234" gives 1234) or a decimal with a comma, rounded to the
    // nearest whole number ("12,6" gives 13). Any other text throws error 13.
    static const QRegularExpression inteiro(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+,[0-9]+$"));
    if (inteiro.match(codigo).hasMatch())
        return codigo.toLongLong();
    if (decimal.match(codigo).hasMatch())
        return qint64(std::nearbyint(QString(codigo).replace(u',', u'.').toDouble()));
    throw Erro(13, QStringLiteral("Tipo incompatível"), Origem);
}

} // namespace

Verificacao FacPreenchida(const QString &inscricao)
{
    QString codigo;
    try {
        EscopoBanco banco;
        // codigo records the step: 0010 while the register row is read, 9999 once the regime
        // lookup runs. A failure is reported with whichever is current.
        codigo = QStringLiteral("0010");
        QStringList colunas;
        for (const CampoFac &c : CamposObrigatorios)
            colunas << QString::fromLatin1(c.coluna);
        for (const CampoFac &c : CamposContador)
            colunas << QString::fromLatin1(c.coluna);
        const Registros r = banco.consulta(
            QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + SqlContribuinte, {inscricao});
        QString faltando;
        for (const CampoFac &c : CamposObrigatorios)
            if (r.texto(QString::fromLatin1(c.coluna)).isEmpty())
                faltando += c.rotulo + LF;
        const QString enquadramento = r.texto(QStringLiteral("Co_regime_enquadram"));
        // With no enquadramento code the accountant fields are not checked; the empty regime is
        // already listed among the required fields.
        if (!enquadramento.isEmpty()) {
            const Registros regime = banco.consulta(
                QStringLiteral("SELECT in_contador FROM REGIMENQ WHERE Co_regime_enquadramento = ?"), {enquadramento});
            codigo = QStringLiteral("9999");
            // Only regime rows with in_contador S require the accountant's CPF/CNPJ, CRC and name.
            if (regime.texto(0) == QLatin1String("S"))
                for (const CampoFac &c : CamposContador)
                    if (r.texto(QString::fromLatin1(c.coluna)).isEmpty())
                        faltando += c.rotulo + LF;
        }
        if (!faltando.isEmpty())
            return recusada(MsgFacIncompleta + faltando);
        return {};
    } catch (const std::exception &e) {
        return reportada(e, codigo);
    }
}

Verificacao TotalHorizCorreta(const MesDeclaracao &mes)
{
    QString codigo;
    try {
        EscopoBanco banco;
        codigo = QStringLiteral("0010");
        Registros r = banco.consulta(SqlLinhasCfop, {mes.inscricao, mes.referencia()});
        codigo = QStringLiteral("9999");
        QString texto = MsgTotalizacao;
        int listadas = 0;
        // The loop stops once sixteen lines are listed (it goes on while listadas is 0 to 15);
        // lines after that are not read.
        for (; !r.eof() && listadas <= 15; r.proximo()) {
            // Compared as their 15-digit texts: values equal to 15 digits add up.
            const QString contabil = NumeroParaTexto(r.numero(2));
            // Positions 2 to 6 are Va_Camp1 to Va_Camp5. The accounting value Va_Camp1 must equal
            // Va_Camp2 + Va_Camp4 + Va_Camp5, so 100 against 60 + 30 + 10 passes; Va_Camp3 takes
            // no part.
            const QString partes = NumeroParaTexto(r.numero(3) + r.numero(5) + r.numero(6));
            if (contabil != partes) {
                texto += MsgTotalizacaoLinha + r.texto(0) + LF;
                ++listadas;
            }
        }
        // When all lines add up, the result is empty; otherwise the listed operation codes become
        // a warning question.
        if (listadas == 0)
            return {};
        Verificacao v;
        v.pergunta = PerguntaSimNao{texto + LF + MsgTotalizacaoPergunta, TituloAviso};
        return v;
    } catch (const std::exception &e) {
        return reportada(e, codigo);
    }
}

std::optional<PerguntaSimNao> AjusteRegime::pergunta() const
{
    // The first forbidden value asks; its answer covers every line and the balance.
    if (colunas)
        return PerguntaSimNao{MsgRegimeColunas, TituloAtencao};
    if (saldoAnterior)
        return PerguntaSimNao{MsgRegimeSaldoAnterior, TituloAtencao};
    return std::nullopt;
}

AjusteRegime LeAjusteRegime(const MesDeclaracao &mes)
{
    QString codigo;
    try {
        EscopoBanco banco;
        codigo = QStringLiteral("9999");
        const Registros contrib =
            banco.consulta(QStringLiteral("SELECT Co_regime_pagam") + SqlContribuinte, {mes.inscricao});
        // Regimes other than 008, 009 and 010 need no adjustment and get an empty AjusteRegime.
        if (!regimeSimplificado(contrib.texto(0)))
            return {};

        AjusteRegime ajuste;
        Registros linhas = banco.consulta(SqlLinhasCfop, {mes.inscricao, mes.referencia()});
        // Stops at the first line holding a forbidden value: Va_Camp2 or Va_Camp3 on entry types 1
        // to 3, and Va_Camp4 on exit types 4 to 6. Because the loop ends as soon as colunas is
        // true, no later line can clear it.
        for (; !linhas.eof() && !ajuste.colunas; linhas.proximo()) {
            if (ehEntrada(linhas.texto(1)))
                ajuste.colunas = linhas.numero(3) != 0 || linhas.numero(4) != 0;
            else
                ajuste.colunas = linhas.numero(5) != 0;
        }
        const Registros t029 =
            banco.consulta(QStringLiteral("SELECT Va_Camp4 FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ? "
                                          "AND Co_Operacao = 'T029'"),
                           {mes.inscricao, mes.referencia()});
        // Va_Camp4 of T029 is the previous credit balance; a missing T029 line, or a zero or
        // negative value, counts as none.
        ajuste.saldoAnterior = !t029.eof() && t029.numero(0) > 0;
        return ajuste;
    } catch (const std::exception &e) {
        reporta(e, codigo);
        AjusteRegime falhou;
        falhou.falha = true;
        return falhou;
    }
}

bool AplicaAjusteRegime(const MesDeclaracao &mes, const AjusteRegime &ajuste)
{
    // When there is nothing to zero, the call succeeds without opening a connection.
    if (!ajuste.colunas && !ajuste.saldoAnterior)
        return true;
    const QString &inscricao = mes.inscricao;
    const QString referencia = mes.referencia();
    QString codigo;
    try {
        EscopoBanco banco;
        codigo = QStringLiteral("9999");
        TransacaoBanco transacao(banco);
        if (ajuste.colunas) {
            const QString chave = QStringLiteral(" WHERE Co_Inscricao = ? AND Da_Declaracao = ? AND Co_Operacao IN "
                                                 "(SELECT Co_Operacao FROM Operacao WHERE Tp_Operacao IN ");
            // Zeroes, on every line of the month, the same columns by operation type that
            // LeAjusteRegime tests.
            banco.executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp2 = 0, Va_Camp3 = 0") + chave +
                              QStringLiteral("('1','2','3'))"),
                          {inscricao, referencia});
            banco.executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp4 = 0") + chave + QStringLiteral("('4','5','6'))"),
                          {inscricao, referencia});
        }
        if (ajuste.saldoAnterior) {
            const Registros t029 = banco.consulta(
                QStringLiteral("SELECT Va_Camp4, Va_Camp5 FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ? "
                               "AND Co_Operacao = 'T029'"),
                {inscricao, referencia});
            EdicaoRegistro t(banco, QStringLiteral("DeclCamp"),
                             {{QStringLiteral("Co_Inscricao"), inscricao},
                              {QStringLiteral("Da_Declaracao"), referencia},
                              {QStringLiteral("Co_Operacao"), QStringLiteral("T029")}});
            // Va_Camp5 is reduced by the balance before the balance is cleared: with Va_Camp4 100
            // and Va_Camp5 250, Va_Camp5 becomes 150 and Va_Camp4 becomes 0.
            t.define(QStringLiteral("Va_Camp5"), t029.numero(1) - t029.numero(0));
            t.define(QStringLiteral("Va_Camp4"), 0.0);
            t.grava();
        }
        // Reached only when every update succeeded; a throw skips it, is reported, and the call
        // returns false.
        transacao.confirma();
        return true;
    } catch (const std::exception &e) {
        reporta(e, codigo);
        return false;
    }
}

Verificacao ReceitaPermitida(const MesDeclaracao &mes)
{
    try {
        const EscopoBanco banco;
        // The connection is opened inside the try, so a failure to open it is reported with code
        // 9999 like any other failure of the check.
        return ReceitaPermitida(banco, mes);
    } catch (const std::exception &e) {
        return reportada(e, QStringLiteral("9999"));
    }
}

Verificacao ReceitaPermitida(const EscopoBanco &banco, const MesDeclaracao &mes)
{
    const QString &inscricao = mes.inscricao;
    const QString referencia = mes.referencia();
    try {
        // Positions: code 0, values 1 to 5, field column 6, description 7.
        Registros r = banco.consulta(
            QStringLiteral("SELECT d.Co_Operacao, d.Va_Camp1, d.Va_Camp2, d.Va_Camp3, d.Va_Camp4, d.Va_Camp5, "
                           "c.Nu_Posicao, o.De_Operacao FROM Campo c "
                           // From the few receita fields to their lines, not from every line.
                           "CROSS JOIN DeclCamp d ON d.Co_Operacao = c.Co_Operacao "
                           "JOIN Operacao o ON o.Co_Operacao = d.Co_Operacao "
                           "WHERE d.Co_Inscricao = ? AND d.Da_Declaracao = ? AND c.in_receita = 'S' "
                           "ORDER BY c.Co_Campo"),
            {inscricao, referencia});
        std::optional<QString> receitaDeclaracao;
        std::optional<QString> atividade;
        for (; !r.eof(); r.proximo()) {
            // Nu_Posicao gives the field's value column n; only a positive value there needs a
            // receita code.
            const qint64 n = r.inteiro(6);
            if (!(colunaValor(r, 1, n) > 0))
                continue;
            const QString linha = r.texto(0);
            const QString descricao = r.texto(7);
            QString receita;
            // Where the code comes from depends on the line. T031 uses the declaration's
            // Co_Receita, read once and reused; T035 takes value column n + 3 and accepts only
            // 6307; every other line takes column n + 1. With n 5, n + 1 is 6, which throws and
            // becomes a reported failure.
            if (linha == QLatin1String("T031")) {
                if (!receitaDeclaracao)
                    receitaDeclaracao = banco
                                            .consulta(QStringLiteral("SELECT Co_Receita FROM Declar WHERE "
                                                                     "Co_Inscricao = ? AND Da_Declaracao = ?"),
                                                      {inscricao, referencia})
                                            .texto(0);
                receita = *receitaDeclaracao;
            } else if (linha == QLatin1String("T035")) {
                receita = NumeroParaTexto(colunaValor(r, 1, n + 3));
                if (receita != QLatin1String("6307"))
                    return recusada(MsgReceitaInvalida + descricao);
            } else {
                receita = NumeroParaTexto(colunaValor(r, 1, n + 1));
            }
            const QString aparada = AparaBrancos(receita);
            if (aparada.isEmpty())
                return recusada(MsgReceitaFalta);
            // The referencia is compared as a number with 200407, so code 1659 is refused for any
            // greater referencia.
            if (aparada == QLatin1String("1659") && referencia.toLongLong() > 200407)
                return recusada(MsgReceita1659);
            // The taxpayer's activity is read once, for the first code that needs it.
            if (!atividade)
                atividade =
                    banco.consulta(QStringLiteral("SELECT Co_ativ_economica") + SqlContribuinte, {inscricao}).texto(0);
            // A code absent from RRecAE for that activity is refused, naming the line's
            // description; the first refusal ends the check.
            const Registros permitida = banco.consulta(
                QStringLiteral("SELECT 1 FROM RRecAE WHERE Co_atividade_economica = ? AND Co_restricao_receita = ?"),
                {*atividade, receita});
            if (permitida.eof())
                return recusada(MsgReceitaInvalida + descricao);
        }
        return {};
    } catch (const std::exception &e) {
        // A failed lookup refuses: an output never goes ahead after an error.
        return reportada(e, QStringLiteral("9999"));
    }
}

Verificacao RecDif_902_908(const MesDeclaracao &mes)
{
    try {
        const EscopoBanco banco;
        return RecDif_902_908(banco, mes);
    } catch (const std::exception &e) {
        return reportada(e, QStringLiteral("9999"));
    }
}

Verificacao RecDif_902_908(const EscopoBanco &banco, const MesDeclaracao &mes)
{
    const QString &inscricao = mes.inscricao;
    const QString referencia = mes.referencia();
    try {
        const Registros declar =
            banco.consulta(QStringLiteral("SELECT Co_Receita FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                           {inscricao, referencia});
        // No Declar row, no T002 line, or either code blank leaves nothing to compare, so the
        // check passes.
        if (declar.eof())
            return {};
        const Registros t002 =
            banco.consulta(QStringLiteral("SELECT Va_Camp4 FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ? "
                                          "AND Co_Operacao = 'T002'"),
                           {inscricao, referencia});
        if (t002.eof())
            return {};
        const QString receita9024 = AparaBrancos(declar.texto(0));
        const QString receita9083 = AparaBrancos(NumeroParaTexto(t002.numero(0)));
        if (receita9024.isEmpty() || receita9083.isEmpty())
            return {};
        const qint64 a = codigoInteiro(receita9024);
        const qint64 b = codigoInteiro(receita9083);
        // Codes are compared as whole numbers, so "1234" and "1234,0" match; a zero code on either
        // side passes.
        if (a == 0 || b == 0 || a != b)
            return {};
        return recusada(MsgReceitasIguais);
    } catch (const std::exception &e) {
        // After an error the caller must stop, not go on as if the codes differed.
        return reportada(e, QStringLiteral("9999"));
    }
}
}
