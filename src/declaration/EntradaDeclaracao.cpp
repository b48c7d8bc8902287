/*
 * Gives the declaration entry window its data access for one taxpayer and reference month. It
 * builds parameterised Consulta objects for the grids and combo lists, and reads and writes rows
 * of DeclCamp, Declar and Garantido. Each database function opens its own EscopoBanco. Functions
 * that change several rows wrap them in a TransacaoBanco and call confirma only after the last
 * statement. Deleting a CFOP line, saving page C and totalising also reset Declar.In_Gerado to 0.
 * The guide checks return std::nullopt to let an entry go on, or a Recusa carrying the message and
 * its title.
 */
#include "EntradaDeclaracao.h"

#include "Banco.h"
#include "Erro.h"
#include "EsquemaCfop.h"
#include "Texto.h"
#include "Totalizacao.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString Origem = QStringLiteral("frmDeclaracao");

// The three placeholders bind inscrição, reference and operation type, in that order. Callers
// append their conditions after the WHERE, so each added condition must begin with AND and its
// values must follow these three.
const QString SqlLinhas =
    QStringLiteral("SELECT DeclCamp.*, Operacao.De_Operacao, Operacao.Tp_Operacao "
                   "FROM Operacao INNER JOIN DeclCamp ON Operacao.Co_Operacao = DeclCamp.Co_Operacao "
                   "WHERE DeclCamp.Co_Inscricao = ? AND DeclCamp.Da_Declaracao = ? AND Operacao.Tp_Operacao = ?");

const QStringList FixasSaida{QStringLiteral("9991"), QStringLiteral("9992"), QStringLiteral("9993"),
                             QStringLiteral("9994"), QStringLiteral("9995"), QStringLiteral("9996"),
                             QStringLiteral("9997"), QStringLiteral("9998")};

// Gives n placeholders joined by commas; for example, 3 gives "?, ?, ?".
QString marcadores(qsizetype n)
{
    QStringList m;
    m.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// Values go after those already in the list, matching placeholders that were appended later to the
// SQL.
void acrescenta(QVariantList &valores, const QStringList &textos)
{
    for (const QString &t : textos)
        valores << t;
}

// B.1 and B.2 hold the fixed exit lines among their codes; they are never typed there.
bool semFixasSaida(int quadro) { return quadro == 3 || quadro == 4; }

} // namespace

// Quadro indices start at 0 and types at "1": quadro 0 gives "1", and quadro 5 gives "6".
QString TipoQuadro(int quadro) { return QString::number(quadro + 1); }

// For quadros 3 and 4, the eight fixed exit codes are excluded. Their values are bound after the
// three base values, matching where NOT IN sits in the text.
Consulta ConsultaQuadro(int quadro, const QString &inscricao, const QString &referencia)
{
    Consulta c{SqlLinhas, {inscricao, referencia, TipoQuadro(quadro)}};
    if (semFixasSaida(quadro)) {
        c.sql += QStringLiteral(" AND Operacao.Co_Operacao NOT IN (%1)").arg(marcadores(FixasSaida.size()));
        acrescenta(c.valores, FixasSaida);
    }
    c.sql += QStringLiteral(" ORDER BY DeclCamp.Co_Operacao");
    return c;
}

// Lists the QuadrosCfop type's lines except the total line, sorted by description under the
// ColacaoPtBr collation. The total line's code is the fourth bound value.
Consulta ConsultaQuadroD(const QString &inscricao, const QString &referencia)
{
    return {SqlLinhas + QStringLiteral(" AND Operacao.Co_Operacao <> ? ORDER BY Operacao.De_Operacao COLLATE ") +
                ColacaoPtBr,
            {inscricao, referencia, TipoQuadro(QuadrosCfop), LinhaTotalQuadroD}};
}

// Returns all guides of the month, ordered by document number and then parcel number.
Consulta ConsultaGarantido(const QString &inscricao, const QString &referencia)
{
    return {QStringLiteral("SELECT * FROM Garantido WHERE Co_Inscricao = ? AND Da_Declaracao = ? "
                           "ORDER BY Nu_Guia_Lancamento, Nu_Parcela"),
            {inscricao, referencia}};
}

// For reference years up to 2002 (the first four characters, e.g. "200212" gives 2002), the codes
// from CfopsIncorretosAte2002 are left out. Quadros 3 and 4 also leave out the fixed exit codes.
// Non-digit leading characters make toInt() return 0, which counts as up to 2002. With nothing
// excluded, no NOT IN clause is added.
Consulta ConsultaOperacoesQuadro(int quadro, const QString &referencia)
{
    Consulta c{
        QStringLiteral("SELECT Operacao.De_Operacao AS cmb_Descricao FROM Operacao WHERE Operacao.Tp_Operacao = ?"),
        {TipoQuadro(quadro)}};
    QStringList excluidos;
    if (referencia.left(4).toInt() <= 2002)
        excluidos = CfopsIncorretosAte2002();
    if (semFixasSaida(quadro))
        excluidos += FixasSaida;
    if (!excluidos.isEmpty()) {
        c.sql += QStringLiteral(" AND Operacao.Co_Operacao NOT IN (%1)").arg(marcadores(excluidos.size()));
        acrescenta(c.valores, excluidos);
    }
    c.sql += QStringLiteral(" ORDER BY Operacao.Co_Operacao");
    return c;
}

// Up to 2002 there is no receita list, so it returns nullopt. From 2003 on, the list offers five
// fixed codes shown as "code - name".
std::optional<Consulta> ConsultaReceitasGarantido(const QString &referencia)
{
    if (referencia.left(4).toInt() <= 2002)
        return std::nullopt;
    return Consulta{QStringLiteral("SELECT Co_Receita || ' - ' || No_Receita AS cmb_Descricao FROM Receita "
                                   "WHERE Co_Receita IN ('1658', '1758', '5112', '5131', '5158') ORDER BY Co_Receita"),
                    {}};
}

// Returns the receitas allowed by the taxpayer's economic activity: column 0 holds the code and
// column 1 holds "code - name".
Consulta ConsultaReceitasPermitidas(const QString &inscricao)
{
    return {QStringLiteral("SELECT RA.Co_restricao_receita, RA.Co_restricao_receita || ' - ' || R.No_Receita "
                           "FROM CONTRIB C "
                           "JOIN RRecAE RA ON C.Co_ativ_economica = RA.Co_atividade_economica "
                           "JOIN Receita R ON RA.Co_restricao_receita = R.Co_Receita "
                           "WHERE C.Nu_inscricao_estadual = ? ORDER BY RA.Co_restricao_receita"),
            {inscricao}};
}

// Takes the first four characters, trimmed; "1658 - Nome" gives "1658".
QString CodigoDoItem(const QString &texto) { return texto.left(4).trimmed(); }

bool CodigoDaLista(const QString &texto, const QStringList &itens)
{
    const QString codigo = CodigoDoItem(texto);
    // An empty code never matches. Blank text is therefore refused even if some list item is blank
    // too.
    return !codigo.isEmpty() && std::any_of(itens.begin(), itens.end(),
                                            [&codigo](const QString &item) { return CodigoDoItem(item) == codigo; });
}

// With INSERT OR IGNORE, a row that clashes with an existing key is skipped. The function then
// returns false, because it is true only when executa reports at least one row written.
bool IncluiLinhaCfop(const QString &inscricao, const QString &referencia, const QString &codigo, const ValoresLinha5 &v)
{
    EscopoBanco banco;
    return banco.executa(QStringLiteral("INSERT OR IGNORE INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, "
                                        "Va_Camp1, Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {inscricao, referencia, codigo, v[0], v[1], v[2], v[3], v[4]}) > 0;
}

// A row exists when the query is not at eof; the selected value itself is never read.
bool DeclaracaoGravada(const QString &inscricao, const QString &referencia)
{
    EscopoBanco banco;
    return !banco
                .consulta(QStringLiteral("SELECT 1 FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                          {inscricao, referencia})
                .eof();
}

bool ContribuinteGravado(const QString &inscricao)
{
    EscopoBanco banco;
    return !banco.consulta(QStringLiteral("SELECT 1 FROM Contrib WHERE Nu_inscricao_estadual = ?"), {inscricao}).eof();
}

// The delete and the In_Gerado reset run in one transaction, confirmed only after both statements.
void ExcluiLinhaCfop(const QString &inscricao, const QString &referencia, const QString &codigo)
{
    EscopoBanco banco;
    TransacaoBanco transacao(banco);
    banco.executa(
        QStringLiteral("DELETE FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ? AND Co_Operacao = ?"),
        {inscricao, referencia, codigo});
    banco.executa(QStringLiteral("UPDATE Declar SET In_Gerado = 0 WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                  {inscricao, referencia});
    transacao.confirma();
}

void GravaRetificadora(const QString &inscricao, const QString &referencia, bool retificadora)
{
    EscopoBanco banco;
    EdicaoRegistro declaracao(
        banco, QStringLiteral("Declar"),
        {{QStringLiteral("Co_Inscricao"), inscricao}, {QStringLiteral("Da_Declaracao"), referencia}});
    // The flag is stored as "S" or "N".
    declaracao.define(QStringLiteral("In_Retificadora"), retificadora ? QStringLiteral("S") : QStringLiteral("N"));
    declaracao.grava();
}

// Text is checked while the user types, so partial values pass: "12," and ",5" match. "1,234" does
// not, since at most two decimals are allowed, and "1.000" does not, since no thousands dot is
// allowed. Empty text is always accepted.
bool TextoCelulaAceito(const QString &texto, bool somenteDigitos)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
    static const QRegularExpression valor(QStringLiteral("^[0-9]*(,[0-9]{0,2})?$"));
    if (texto.isEmpty())
        return true;
    return (somenteDigitos ? digitos : valor).match(texto).hasMatch();
}

bool LinhaRestritaQuadroD(const QString &codigo)
{
    return LinhasOutrosDebitos.contains(codigo) || LinhasOutrosCreditos.contains(codigo);
}

// Sums Va_Camp1 over the given line codes. COALESCE returns 0 when no row matches.
double SomaValorTotal(const QString &inscricao, const QString &referencia, const QStringList &linhas)
{
    QVariantList valores{inscricao, referencia};
    acrescenta(valores, linhas);
    EscopoBanco banco;
    return banco
        .consulta(QStringLiteral("SELECT COALESCE(SUM(Va_Camp1), 0) FROM DeclCamp WHERE Co_Inscricao = ? "
                                 "AND Da_Declaracao = ? AND Co_Operacao IN (%1)")
                      .arg(marcadores(linhas.size())),
                  valores)
        .numero(0);
}

// codigoErro shows how far the read got: "0001" until the first query returns, then "9999". Lines
// T029 to T032 fill d.linhas by code. A missing Declar row throws SemRegistroAtual, so d is never
// returned half filled.
DadosApuracao LeApuracao(const QString &inscricao, const QString &referencia, QString &codigoErro)
{
    DadosApuracao d;
    codigoErro = QStringLiteral("0001");
    EscopoBanco banco;
    Registros r = banco.consulta(QStringLiteral("SELECT Co_Operacao, Va_Camp1, Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5 "
                                                "FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ? "
                                                "AND Co_Operacao BETWEEN 'T029' AND 'T032'"),
                                 {inscricao, referencia});
    codigoErro = QStringLiteral("9999");
    for (; !r.eof(); r.proximo())
        d.linhas[r.texto(0)] = {r.numero(1), r.numero(2), r.numero(3), r.numero(4), r.numero(5)};
    Registros c =
        banco.consulta(QStringLiteral("SELECT dt_inventario_inicial, dt_inventario_final, vl_tributado_inicial, "
                                      "vl_ntributado_inicial, vl_tributado_final, vl_ntributado_final "
                                      "FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                       {inscricao, referencia});
    if (c.eof())
        throw Erro(NumeroErro::SemRegistroAtual, QStringLiteral("Nenhum registro atual."), Origem);
    d.temDeclar = true;
    d.dtInventarioInicial = c.texto(0);
    d.dtInventarioFinal = c.texto(1);
    d.vlTributadoInicial = c.texto(2);
    d.vlNaoTributadoInicial = c.texto(3);
    d.vlTributadoFinal = c.texto(4);
    d.vlNaoTributadoFinal = c.texto(5);
    return d;
}

std::optional<QString> TextoInventario(const QString &armazenado)
{
    // Blank or whitespace-only stored text gives nullopt rather than a zero.
    if (armazenado.trimmed().isEmpty())
        return std::nullopt;
    // Leading zeros would show as "00,00" and then be stored back a hundred times larger.
    return ValorArmazenadoParaTexto(armazenado.trimmed(), ZerosValor::Retirados);
}

// Dots and the comma are stripped, so "1.234,56" is stored as "123456". Empty text is stored as
// "0000".
QString InventarioParaGravar(const QString &texto)
{
    if (texto.isEmpty())
        return QStringLiteral("0000");
    return SubstituiTexto(SubstituiTexto(texto, QStringLiteral("."), QString()), QStringLiteral(","), QString());
}

// The empty mask DataVazia stores eight spaces, and an invalid date gives nullopt. Otherwise
// dd/mm/aaaa becomes aaaammdd, taken from positions 6 to 9, 3 to 4 and 0 to 1.
std::optional<QString> DataInventarioParaGravar(const QString &texto)
{
    if (texto == DataVazia)
        return QString(8, u' ');
    if (!TextoParaData(texto).isValid())
        return std::nullopt;
    return texto.mid(6, 4) + texto.mid(3, 2) + texto.left(2);
}

// All writes share one transaction. Columns are numbered 1 to 5, mapped through colunas.at(coluna
// - 1). The return value is false when some given value had no row to land in: a missing DeclCamp
// line holding a non-zero value, or a missing Declar row when Declar values were given. Rows that
// do exist are still written.
bool GravaApuracao(const QString &inscricao, const QString &referencia, const GravacaoApuracao &g)
{
    static const QStringList colunas{QStringLiteral("Va_Camp1"), QStringLiteral("Va_Camp2"), QStringLiteral("Va_Camp3"),
                                     QStringLiteral("Va_Camp4"), QStringLiteral("Va_Camp5")};
    EscopoBanco banco;
    TransacaoBanco transacao(banco);
    bool todas = true;
    for (const auto &[linha, valores] : g.linhas) {
        EdicaoRegistro edicao(banco, QStringLiteral("DeclCamp"),
                              {{QStringLiteral("Co_Inscricao"), inscricao},
                               {QStringLiteral("Da_Declaracao"), referencia},
                               {QStringLiteral("Co_Operacao"), linha}});
        if (edicao.semRegistro()) {
            // A missing line is never written into another.
            todas = todas && std::all_of(valores.cbegin(), valores.cend(), [](const auto &v) { return v.second == 0; });
            continue;
        }
        bool muda = false;
        for (const auto &[coluna, valor] : valores) {
            // Only what changed is written: most saves of the page change one box.
            if (edicao.valor(colunas.at(coluna - 1)).toDouble() == valor)
                continue;
            edicao.define(colunas.at(coluna - 1), valor);
            muda = true;
        }
        // A row is written only when at least one of its columns differs from what was read.
        if (muda)
            edicao.grava();
    }
    if (g.declar) {
        EdicaoRegistro edicao(
            banco, QStringLiteral("Declar"),
            {{QStringLiteral("Co_Inscricao"), inscricao}, {QStringLiteral("Da_Declaracao"), referencia}});
        todas = todas && !edicao.semRegistro();
        if (!edicao.semRegistro()) {
            const GravacaoApuracao::Declar &d = *g.declar;
            // The inventory dates are written only when present, while the four values and the
            // receita are always written.
            if (d.dtFinal)
                edicao.define(QStringLiteral("dt_inventario_final"), *d.dtFinal);
            if (d.dtInicial)
                edicao.define(QStringLiteral("dt_inventario_inicial"), *d.dtInicial);
            edicao.define(QStringLiteral("vl_tributado_final"), d.tributadoFinal);
            edicao.define(QStringLiteral("vl_ntributado_final"), d.naoTributadoFinal);
            edicao.define(QStringLiteral("vl_tributado_inicial"), d.tributadoInicial);
            edicao.define(QStringLiteral("vl_ntributado_inicial"), d.naoTributadoInicial);
            edicao.define(QStringLiteral("Co_Receita"), d.receita);
            edicao.grava();
        }
    }
    // The In_Gerado <> 0 condition leaves rows that are already 0 untouched. The reset still runs
    // even when nothing above changed.
    banco.executa(QStringLiteral("UPDATE Declar SET In_Gerado = 0 WHERE Co_Inscricao = ? AND Da_Declaracao = ? "
                                 "AND In_Gerado <> 0"),
                  {inscricao, referencia});
    transacao.confirma();
    return todas;
}

// Applies the apuração totalisation rules and the In_Gerado reset in one transaction. codigoErro
// stays "0001" for the whole run; the rules report their code into codigoRegras.
void TotalizaApuracaoBanco(const QString &inscricao, const QString &referencia, const QString &regime,
                           QString &codigoErro)
{
    codigoErro = QStringLiteral("0001");
    EscopoBanco banco;
    TransacaoBanco transacao(banco);
    QString codigoRegras;
    AplicaRegrasTotalizacao(banco, inscricao, referencia, RegrasTotalizacao::Apuracao, regime, codigoRegras);
    banco.executa(QStringLiteral("UPDATE Declar SET In_Gerado = 0 WHERE Co_Inscricao = ? AND Da_Declaracao = ? "
                                 "AND In_Gerado <> 0"),
                  {inscricao, referencia});
    transacao.confirma();
}

Veredito VerificaGuia(const Guia &g, const QStringList &itensReceita, const QString &inscricao,
                      const QString &referencia, const QString &mesAno)
{
    // Checks run in order and the first refusal is returned. Text checks come first, then the
    // duplicate and limit queries, then the receita list and the parsed value.
    const Recusa faltaDados{QStringLiteral("Falta Dados para o lançamento!"), TituloErro};
    if (g.valorTexto == QLatin1String("0,00") || g.documento.isEmpty() || g.receitaTexto.isEmpty())
        return faltaDados;
    // The document must be exactly 14 characters. A non-numeric parcel converts to 0 and passes
    // the next check.
    if (g.documento.size() != 14)
        return Recusa{QStringLiteral("Nº do Documento, inválido!"), TituloErro};
    if (g.parcela.toInt() < 0)
        return Recusa{QStringLiteral("Nº da Parcela, inválido!"), TituloErro};
    EscopoBanco banco;
    // A duplicate is a document-and-parcel pair found anywhere in Garantido, for any taxpayer or
    // month.
    if (!banco
             .consulta(
                 QStringLiteral("SELECT 1 FROM Garantido WHERE Nu_Guia_Lancamento = ? AND Nu_Parcela = ? LIMIT 1"),
                 {g.documento, g.parcela})
             .eof())
        return Recusa{QStringLiteral("Documento já Cadastrado!"), TituloAtencaoExclamacao};
    // Refuses the guide once the month already holds LimiteGuias guides, so at most that many can
    // be stored.
    if (banco
            .consulta(QStringLiteral("SELECT COUNT(*) FROM Garantido WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                      {inscricao, referencia})
            .inteiro(0) >= LimiteGuias)
        return Recusa{QStringLiteral("Limite de Guias ultrapassado para o mês ") + mesAno + u'.',
                      TituloAtencaoExclamacao};
    // A typed receita would reach the submission file as it stands.
    if (!CodigoDaLista(g.receitaTexto, itensReceita))
        return Recusa{MsgReceitaForaDaLista, TituloAtencao};
    // "00,00" or "0,001" are zero all the same.
    const std::optional<double> valor = TextoParaNumero(g.valorTexto);
    // An unparsable value (nullopt) is refused just like zero.
    if (!valor || *valor < 0.01)
        return faltaDados;
    return std::nullopt;
}

void IncluiGuia(const QString &inscricao, const QString &referencia, const QString &documento, const QString &parcela,
                const QString &receita, const QString &tipo, double valor)
{
    EscopoBanco banco;
    // A row clashing with an existing key is skipped without error; VerificaGuia's duplicate check
    // is what reports it to the user.
    banco.executa(QStringLiteral("INSERT OR IGNORE INTO Garantido (Co_Inscricao, Da_Declaracao, Nu_Guia_Lancamento, "
                                 "Nu_Parcela, Co_Receita, Co_TipoGiam, Va_Principal) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {inscricao, referencia, documento, parcela, receita, tipo, valor});
}

void ExcluiGuia(const QString &inscricao, const QString &referencia, const QString &documento, const QString &parcela)
{
    EscopoBanco banco;
    // The full key is required, so only one guide's parcel is removed.
    banco.executa(QStringLiteral("DELETE FROM Garantido WHERE Co_Inscricao = ? AND Da_Declaracao = ? "
                                 "AND Nu_Guia_Lancamento = ? AND Nu_Parcela = ?"),
                  {inscricao, referencia, documento, parcela});
}

Veredito VerificaExclusaoGuia(bool retificadora, const QString &tipo)
{
    // Only a rectifying declaration's guides of type "N" are refused; every other guide may be
    // deleted.
    if (retificadora && tipo == QLatin1String("N"))
        return Recusa{QStringLiteral("Não é permitido apagar lançamentos ja processados !!"), TituloErro};
    return std::nullopt;
}

double SomaGuias(const QString &inscricao, const QString &referencia)
{
    EscopoBanco banco;
    // COALESCE makes the sum 0 for a month with no guides.
    return banco
        .consulta(QStringLiteral("SELECT COALESCE(SUM(Va_Principal), 0) FROM Garantido WHERE Co_Inscricao = ? "
                                 "AND Da_Declaracao = ?"),
                  {inscricao, referencia})
        .numero(0);
}
