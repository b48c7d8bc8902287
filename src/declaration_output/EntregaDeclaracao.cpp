/*
 * Builds the text of a declaration submission file from the database. The three Le… functions read
 * the taxpayer, the field rules and one month's header, lines and guides into plain structs.
 * MontaArquivoDeclaracao then writes the records in a fixed order: header, declaration, value
 * records, guides, guide count and control. Each record is assembled by Monta, which places every
 * value through Coloca according to the layout tables below. Any value that breaks its field
 * throws Erro before the text is returned, so a caller gets either the whole file or nothing.
 */
#include "EntregaDeclaracao.h"

#include "ArquivoTexto.h"
#include "Banco.h"
#include "CodigoControle.h"
#include "Erro.h"
#include "Texto.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace LayoutDeclaracao {
// Each table lists one record's fields in file order, with the width and fill rule Coloca applies.
// Record widths come from summing the widths: this one is 1+5+14+14 = 34 characters, and
// Declaracao is 42, before the line end.
const std::array<CampoRegistro, 4> Cabecalho = {{
    {u"tipo do registro", 1, AjusteCampo::Constante},
    {u"versão do programa", 5, AjusteCampo::Constante},
    {u"inscrição estadual", 14, AjusteCampo::Exato},
    {u"CPF/CNPJ do contribuinte", 14, AjusteCampo::BrancosDireita},
}};
const std::array<CampoRegistro, 8> Declaracao = {{
    {u"tipo do registro", 1, AjusteCampo::Constante},
    {u"referência", 6, AjusteCampo::Exato},
    {u"indicador de retificadora", 1, AjusteCampo::BrancosDireita},
    {u"data do inventário inicial", 8, AjusteCampo::BrancosDireita},
    {u"data do inventário final", 8, AjusteCampo::BrancosDireita},
    {u"tipo de declaração", 1, AjusteCampo::Constante},
    {u"regime de pagamento", 3, AjusteCampo::BrancosDireita},
    {u"CPF/CNPJ do contador", 14, AjusteCampo::BrancosDireita},
}};
// One value record is 26 characters. Its first character is rewritten from "3" to "4" in the last
// value record, so the type must stay the first field.
const std::array<CampoRegistro, 4> ValorCampo = {{
    {u"tipo do registro", 1, AjusteCampo::Constante},
    {u"código do campo", 4, AjusteCampo::Exato},
    {u"valor", 17, AjusteCampo::ZerosEsquerda},
    {u"código de receita", 4, AjusteCampo::BrancosDireita},
}};
const std::array<CampoRegistro, 5> Garantido = {{
    {u"tipo do registro", 1, AjusteCampo::Constante},
    {u"número da guia de lançamento", 14, AjusteCampo::ZerosEsquerda},
    {u"parcela", 2, AjusteCampo::ZerosEsquerda},
    {u"código de receita", 4, AjusteCampo::ZerosEsquerda},
    {u"valor principal", 17, AjusteCampo::ZerosEsquerda},
}};
// A width of 3 means more than 999 guides makes Coloca refuse the count.
const std::array<CampoRegistro, 2> TotalGarantido = {{
    {u"tipo do registro", 1, AjusteCampo::Constante},
    {u"quantidade de guias", 3, AjusteCampo::ZerosEsquerda},
}};
const std::array<CampoRegistro, 2> Controle = {{
    {u"tipo do registro", 1, AjusteCampo::Constante},
    {u"código de controle", 5, AjusteCampo::BrancosDireita},
}};
}

namespace {

// The version of the file layout that record 1 announces.
const QString VersaoLayout = QStringLiteral("0047B");

// The four inventory fields, in the order MontaArquivoDeclaracao pairs them with tributado final,
// não tributado final, tributado inicial and não tributado inicial.
const QStringList InventarioCampos = {QStringLiteral("9318"), QStringLiteral("9326"), QStringLiteral("9296"),
                                      QStringLiteral("9300")};

// Accepts only ASCII 0 to 9. An empty text passes, so an empty value in a ZerosEsquerda field is
// not refused.
bool SoDigitos(const QString &texto)
{
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Never returns, so the check lambdas in Coloca end the record on failure and the code after a
// check runs only when it passed.
[[noreturn]] void RecusaValor(const QString &texto) { throw Erro(NumeroErro::ArgumentoInvalido, texto); }

// Adds the caller's suffix so a refusal points at the exact record: "valor" with "do campo 9024"
// gives "valor do campo 9024".
QString NomeCampo(const CampoRegistro &campo, const QString &de)
{
    const QString nome = QString::fromUtf16(campo.nome);
    return de.isEmpty() ? nome : nome + u' ' + de;
}

QString Coloca(const CampoRegistro &campo, const QString &valor, const QString &de)
{
    const auto naoCabe = [&](const QString &v) {
        RecusaValor(QStringLiteral("O valor \"%1\" não cabe no campo %2 (%3 posições) do arquivo da declaração.")
                        .arg(v, NomeCampo(campo, de))
                        .arg(campo.largura));
    };
    const auto soDigitos = [&](const QString &v) {
        if (!SoDigitos(v))
            RecusaValor(QStringLiteral("O campo %1 do arquivo da declaração aceita só algarismos: \"%2\".")
                            .arg(NomeCampo(campo, de), v));
    };
    switch (campo.ajuste) {
    // Constant texts are returned untouched. Their width is only asserted, which debug builds
    // alone check.
    case AjusteCampo::Constante: Q_ASSERT(valor.size() == campo.largura); return valor;
    // Digits and exactly the width, nothing padded: a 13-digit inscrição is refused, not filled.
    case AjusteCampo::Exato:
        soDigitos(valor);
        if (valor.size() != campo.largura)
            naoCabe(valor);
        return valor;
    // Any characters are accepted; only the length is checked, so "A" in width 3 becomes "A"
    // followed by two blanks.
    case AjusteCampo::BrancosDireita:
        if (valor.size() > campo.largura)
            naoCabe(valor);
        return CompletaEspacosDireita(valor, campo.largura);
    // Blanks are trimmed before the digit check, so " 123 " in width 4 becomes "0123", while
    // "12.3" is refused.
    case AjusteCampo::ZerosEsquerda: {
        const QString aparado = AparaBrancos(valor);
        soDigitos(aparado);
        if (aparado.size() > campo.largura)
            naoCabe(aparado);
        return CompletaZerosEsquerda(aparado, campo.largura);
    }
    }
    // Reached only for an ajuste outside the four handled cases.
    return valor;
}

// Values pair with layout fields by index. Every record ends with FimDeLinha, so concatenated
// records keep one per line.
QString Monta(std::span<const CampoRegistro> layout, const std::vector<QString> &valores, const QString &de)
{
    Q_ASSERT(layout.size() == valores.size());
    QString registro;
    for (size_t i = 0; i < layout.size(); ++i)
        registro += Coloca(layout[i], valores[i], de);
    return registro + FimDeLinha;
}

// The receita code of a field written from a line's value column: a whole code from 1 to
// 9999, four digits; no code (0) leaves the place blank.
QString ReceitaDaLinha(double valor, const QString &campo)
{
    // A zero code gives an empty text, which the BrancosDireita field turns into four blanks.
    if (valor == 0)
        return QString();
    // Fractions, negatives and values above 9999 are refused: 123 becomes "0123", while 12.5
    // throws.
    if (valor < 0 || valor > 9999 || valor != std::floor(valor))
        RecusaValor(QStringLiteral("O código de receita do campo %1 não é um código válido: %2.")
                        .arg(campo, NumeroParaTexto(valor)));
    return CompletaZerosEsquerda(QString::number(qint64(valor)), 4);
}

// Field 9024 takes the declaration's stored code.
QString ReceitaDaDeclaracao(const QString &receita)
{
    // Stored text is trimmed, so " 45 " becomes "0045". A blank code yields an empty text, written
    // as four blanks.
    const QString aparada = AparaBrancos(receita);
    if (aparada.isEmpty())
        return QString();
    if (!SoDigitos(aparada) || aparada.size() > 4)
        RecusaValor(QStringLiteral("O código de receita do campo 9024 não é um código válido: \"%1\".").arg(aparada));
    return CompletaZerosEsquerda(aparada, 4);
}

// Compares text, not numbers. This matches numeric order only for codes of equal length, such as
// the four-digit field codes.
bool ReceitaDeLinha(const QString &campo)
{
    return (campo >= u"9059" && campo <= u"9870") || (campo >= u"9996" && campo <= u"9998");
}

} // namespace

QString MontaRegistro(std::span<const CampoRegistro> layout, const std::vector<QString> &valores)
{
    return Monta(layout, valores, QString());
}

// Non-finite or negative amounts are refused first. "?" stands in the message for infinity or NaN,
// which have no number text.
QString FormataValorCampo(double valor, int largura, const QString &valorDe)
{
    const QString nome = valorDe.isEmpty() ? QString() : u' ' + valorDe;
    if (!std::isfinite(valor) || valor < 0) {
        QString texto = std::isfinite(valor) ? NumeroParaTexto(valor) : QStringLiteral("?");
        RecusaValor(QStringLiteral("O valor%1 não pode ser gravado no arquivo da declaração: %2.")
                        .arg(nome, FormataValor(texto)));
    }
    // Any Erro from FormataValorArquivo is replaced by a refusal that names the field and the
    // width.
    try {
        return FormataValorArquivo(valor, largura);
    } catch (const Erro &) {
        QString texto = NumeroParaTexto(valor);
        RecusaValor(QStringLiteral("O valor%1 não cabe nas %2 posições do arquivo da declaração: %3.")
                        .arg(nome)
                        .arg(largura)
                        .arg(FormataValor(texto)));
    }
}

// The inner join drops a taxpayer whose fiscal region has no REGFISC row. Only columns 0, 1 and 4
// reach the result.
ContribuinteDeclaracao LeContribuinteDeclaracao(const EscopoBanco &banco, const QString &inscricao)
{
    // Several rows of one inscrição: the first by document and sequence, always the same one.
    const Registros r = banco.consulta(
        QStringLiteral("SELECT C.Nu_cpf_cgc_contrib, C.Co_regime_pagam, C.Co_regiao_fiscal, R.No_regiao_fiscal, "
                       "C.Nu_cpf_cgc_contador FROM CONTRIB C JOIN REGFISC R ON C.Co_regiao_fiscal = R.Co_regiao_fiscal "
                       "WHERE C.Nu_inscricao_estadual = ? ORDER BY C.Nu_cpf_cgc_contrib, C.Nu_sequencial LIMIT 1"),
        {inscricao});
    return {r.texto(0), r.texto(1), r.texto(4)};
}

std::vector<CampoArquivo> LeCamposArquivo(const EscopoBanco &banco)
{
    // A row whose flag is NULL is also excluded, because both comparisons with NULL fail.
    std::vector<CampoArquivo> campos;
    // Only the fields the file may hold: most of the table never goes to it.
    banco.percorre(QStringLiteral("SELECT Co_Campo, Co_Operacao, Nu_Posicao, In_Grava_Zero, In_Nao_Grava, in_receita "
                                  "FROM Campo WHERE In_Nao_Grava <> 'S' AND In_Nao_Grava <> '' ORDER BY Co_Campo"),
                   {}, [&campos](const LinhaConsulta &r) {
                       campos.push_back(
                           {r.texto(0), r.texto(1), int(r.inteiro(2)), r.texto(3), r.texto(4), r.texto(5)});
                   });
    return campos;
}

DeclaracaoArquivo LeDeclaracaoArquivo(const EscopoBanco &banco, const QString &inscricao, const QString &referencia)
{
    // ORDER BY 1, 2, 3 puts the header row first, then lines by operation, then guides by guide
    // and instalment.
    DeclaracaoArquivo d;
    d.inscricao = inscricao;
    d.referencia = referencia;
    // The header, the lines and the guides in one statement, told apart by the first column.
    bool temDeclaracao = false;
    banco.percorre(
        QStringLiteral("SELECT 1, In_Retificadora, dt_inventario_inicial, dt_inventario_final, vl_tributado_final, "
                       "vl_ntributado_final, Co_Receita, vl_tributado_inicial, vl_ntributado_inicial FROM Declar "
                       "WHERE Co_Inscricao = ?1 AND Da_Declaracao = ?2 "
                       "UNION ALL SELECT 2, Co_Operacao, Va_Camp1, Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5, NULL, NULL "
                       "FROM DeclCamp WHERE Co_Inscricao = ?1 AND Da_Declaracao = ?2 "
                       "UNION ALL SELECT 3, Nu_Guia_Lancamento, Nu_Parcela, Co_Receita, Va_Principal, NULL, NULL, "
                       "NULL, NULL FROM Garantido WHERE Co_Inscricao = ?1 AND Da_Declaracao = ?2 "
                       "ORDER BY 1, 2, 3"),
        {inscricao, referencia}, [&](const LinhaConsulta &r) {
            switch (r.inteiro(0)) {
            case 1:
                temDeclaracao = true;
                d.retificadora = r.texto(1);
                d.inventarioInicial = AparaBrancos(r.texto(2));
                d.inventarioFinal = AparaBrancos(r.texto(3));
                d.tributadoFinal = r.texto(4);
                d.naoTributadoFinal = r.texto(5);
                d.receita = r.texto(6);
                d.tributadoInicial = r.texto(7);
                d.naoTributadoInicial = r.texto(8);
                break;
            case 2:
                // insert replaces, so a repeated Co_Operacao keeps the last row read.
                d.linhas.insert(r.texto(1), {r.numero(2), r.numero(3), r.numero(4), r.numero(5), r.numero(6)});
                break;
            default: d.guias.push_back({r.texto(1), r.texto(2), r.texto(3), r.numero(4)}); break;
            }
        });
    // Lines or guides without a header row still count as no declaration.
    if (!temDeclaracao)
        throw ErroSemRegistroAtual();
    return d;
}

QString MontaArquivoDeclaracao(const ContribuinteDeclaracao &c, const std::vector<CampoArquivo> &campos,
                               const DeclaracaoArquivo &d)
{
    using namespace LayoutDeclaracao;
    // The header and declaration records come first and always appear, whatever lines exist.
    QString texto = Monta(Cabecalho, {QStringLiteral("1"), VersaoLayout, d.inscricao, c.documento}, QString());
    texto += Monta(Declaracao,
                   {QStringLiteral("2"), d.referencia, d.retificadora, d.inventarioInicial, d.inventarioFinal,
                    QStringLiteral("1"), c.regime, c.documentoContador},
                   QString());

    // Holds the start of the last value record written, so its type character can be rewritten
    // after the loop. -1 means none was written.
    qsizetype ultimoValor = -1; // where the last value record starts
    const auto valor = [&](const QString &campo, const QString &montante, const QString &receita) {
        ultimoValor = texto.size();
        texto +=
            Monta(ValorCampo, {QStringLiteral("3"), campo, montante, receita}, QStringLiteral("do campo ") + campo);
    };

    // If any one of the four inventory texts is present, all four records are written. An empty
    // one passes the ZerosEsquerda digit check and is written as zeros.
    const QString inventario[] = {d.tributadoFinal, d.naoTributadoFinal, d.tributadoInicial, d.naoTributadoInicial};
    if (std::any_of(std::begin(inventario), std::end(inventario), [](const QString &v) { return !v.isEmpty(); }))
        for (int i = 0; i < 4; ++i)
            valor(InventarioCampos[i], inventario[i], QString());

    // Fields are taken in the order of campos, which is the order of their records. This skip
    // repeats the query's filter for lists built by any caller.
    for (const CampoArquivo &campo : campos) {
        if (campo.naoGrava.isEmpty() || campo.naoGrava == u"S")
            continue;
        const auto linha = d.linhas.constFind(campo.operacao);
        if (linha == d.linhas.cend())
            continue;
        // posicao selects Va_Camp1 to Va_Camp5. Any other value would index outside the line's
        // five columns.
        if (campo.posicao < 1 || campo.posicao > 5)
            RecusaValor(QStringLiteral("O campo %1 aponta para uma coluna de valor inexistente (%2).")
                            .arg(campo.codigo)
                            .arg(campo.posicao));
        const double montante = (*linha)[campo.posicao - 1];
        // Without the "S" flag, a zero amount writes no record. With it, the record is written
        // with zeros.
        if (campo.gravaZero != u"S" && montante == 0)
            continue;
        QString receita;
        // A code is written only for flagged fields. Field 9024 takes the declaration's stored
        // code; fields in the line ranges take the line's fourth value column, whatever posicao
        // is. Other flagged fields leave it blank.
        if (campo.receita == u"S") {
            if (campo.codigo == u"9024")
                receita = ReceitaDaDeclaracao(d.receita);
            else if (ReceitaDeLinha(campo.codigo))
                receita = ReceitaDaLinha((*linha)[3], campo.codigo);
        }
        valor(campo.codigo, FormataValorCampo(montante, 17, QStringLiteral("do campo ") + campo.codigo), receita);
    }
    // Marks the last value record, whether inventory or field, as type "4". With no value records,
    // nothing is changed.
    if (ultimoValor >= 0)
        texto[ultimoValor] = u'4';

    for (const GuiaArquivo &g : d.guias) {
        const QString daGuia = QStringLiteral("da guia %1/%2").arg(AparaBrancos(g.guia), AparaBrancos(g.parcela));
        texto += Monta(Garantido,
                       {QStringLiteral("8"), g.guia, g.parcela, g.receita,
                        FormataValorCampo(g.principal, 17, QStringLiteral("principal ") + daGuia)},
                       daGuia);
    }
    // The count record appears only when there is at least one guide.
    if (!d.guias.empty())
        texto += Monta(TotalGarantido, {QStringLiteral("9"), QString::number(d.guias.size())}, QString());

    // The control code is computed over every record before it, line ends included, so it must be
    // appended last.
    texto += Monta(Controle, {QStringLiteral("5"), CalculaCodigoControle(texto)}, QString());
    return texto;
}

// Both parts are checked first so the file name is always 14 + 6 digits: "12345678901234" and
// "200801" give 12345678901234200801.dec in the folder.
QString CaminhoArquivoDeclaracao(const QString &pasta, const QString &inscricao, const QString &referencia)
{
    static const QRegularExpression Inscricao(QStringLiteral("^[0-9]{14}$"));
    static const QRegularExpression Referencia(QStringLiteral("^[0-9]{6}$"));
    if (!Inscricao.match(inscricao).hasMatch() || !Referencia.match(referencia).hasMatch())
        RecusaValor(
            QStringLiteral("Inscrição \"%1\" ou referência \"%2\" imprópria para o nome do arquivo da declaração.")
                .arg(inscricao, referencia));
    return QDir(pasta).filePath(inscricao + referencia + QStringLiteral(".dec"));
}

bool RegimeEncerrado(const QString &regime, const QString &referencia)
{
    // Text comparison works because references are six-digit AAAAMM: "200707" is refused for
    // regimes 008 to 010, while "200706" is still allowed.
    return referencia > u"200706" && (regime == u"008" || regime == u"009" || regime == u"010");
}

QString MsgRegimeEncerrado(const QString &regime)
{
    return QStringLiteral("O código do Regime de Pamento ") + regime +
           QStringLiteral(" só é permitido até 06/2007. Faça já a alteração para o Simples Nacional.");
}
