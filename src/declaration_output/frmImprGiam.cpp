/*
 * Prints the GIAM of one declaration month in one of two ways. When tp_impressao is 1, it prints
 * the operations listing and then fills a page template built from Giam.rpt. Otherwise it hands
 * selection formulas and values to the GIAM1 and GIAM report objects. Both ways write through
 * DestinoGiam, so the same code places the apuração rows, the other payments, the stock values and
 * the header, either into template labels (RotulosGiam) or into numbered formulas (FormulasGiam).
 * One database scope serves frmEscDec's checks and every query, and codigoErro follows the step
 * under way.
 */
#include "frmImprGiam.h"

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoRotinas.h"
#include "Datas.h"
#include "Erro.h"
#include "Escolhas.h"
#include "Globais.h"
#include "Identificadores.h"
#include "ImprimeOperacoes.h"
#include "ModeloPagina.h"
#include "ModeloRelatorio.h"
#include "MsgBox.h"
#include "Ponteiro.h"
#include "PreencheGiam.h"
#include "Recusa.h"
#include "Texto.h"
#include "TrataErro.h"
#include "frmEscDec.h"

#include <QRectF>

#include <optional>

namespace {

const QString ArquivoGiam = QStringLiteral("Giam.rpt");
const QString ArquivoGiam1 = QStringLiteral("Giam1.rpt");

// A name in a formula: between apostrophes when it holds only double quotes, otherwise
// between double quotes (both kinds: its double quotes have become apostrophes).
QString FormulaNome(const QString &formula, QString nome)
{
    // Only a TipoAspas result of 2 chooses apostrophes; every other result uses double quotes.
    if (TipoAspas(nome) == 2)
        return formula + QStringLiteral("= '") + nome + u'\'';
    return formula + QStringLiteral("= \"") + nome + u'"';
}

// The stock and receita values of the page, in the order they are set.
enum class TipoEstoque { Data, Valor, Texto };
// The order must match the first seven columns of the Declar query in ImprimeGiam, because entry i
// takes column i.
const struct {
    const char16_t *nome;
    TipoEstoque tipo;
} Estoque[] = {
    {u"lblDtInventFim", TipoEstoque::Data},      {u"lblEstoqFimTrib", TipoEstoque::Valor},
    {u"lblEstoqFimNaoTrib", TipoEstoque::Valor}, {u"lblReceita", TipoEstoque::Texto},
    {u"lblDtInventIni", TipoEstoque::Data},      {u"lblEstoqIniTrib", TipoEstoque::Valor},
    {u"lblEstoqIniNaoTrib", TipoEstoque::Valor},
};

} // namespace

// Caption and version as one string for the formula path; on the template path CriaRelGiam splits
// them into two labels.
QString ViaPrograma() { return QStringLiteral("PELMORA   versão ") + VersaoImpressa(); }

QString ValorEstoqueImpresso(const QString &armazenado)
{
    // Surrounding blanks are trimmed, and any character other than a digit throws, so " 12345 "
    // passes as "12345".
    const QString digitos = AparaBrancos(armazenado);
    for (const QChar c : digitos)
        if (c < u'0' || c > u'9')
            throw Erro(NumeroErro::ArgumentoInvalido,
                       QStringLiteral("Valor de estoque inválido: \"%1\".").arg(armazenado));
    return ValorArmazenadoParaTexto(digitos, ZerosValor::Retirados);
}

ModeloPagina CriaRelGiam()
{
    // Only the first page of the template is used.
    ModeloPagina pagina = ModeloRelatorio::carrega(CaminhoNoPrograma(ArquivoGiam)).paginas({}, {}).first();
    // The form addresses these labels as single elements of control arrays.
    const struct {
        const char16_t *nome;
        int indice;
    } Indices[] = {
        {u"lblRA_Tot_SS", 0}, {u"lblRA_Inc_SS", 0}, {u"lblRA_Dar_SS", 0}, {u"lblRA_Rec_SS", 0}, {u"lblRA_Tot_CF", 0},
        {u"lblRA_Dar_CF", 2}, {u"lblRA_Tot_FE", 1}, {u"lblRA_Dar_FE", 1}, {u"lblRA_Rec_FE", 1},
    };
    // Labels the template lacks are skipped.
    for (const auto &i : Indices)
        if (RotuloModelo *r = pagina.rotulo(QString::fromUtf16(i.nome)))
            r->indice = i.indice;
    // The form shows its version beside a fixed caption; the template's formula holds both.
    if (RotuloModelo *versao = pagina.rotulo(QStringLiteral("lblVersao"))) {
        RotuloModelo legenda = *versao;
        // The copy's name is cleared, so later lookups of lblVersao find only the version label.
        // For example, a label at left 3000 leaves the caption at 3000, 1500 wide, and the version
        // at 4500.
        legenda.nome.clear();
        legenda.texto = QStringLiteral("PELMORA   versão ");
        legenda.retangulo.setWidth(1500);
        versao->retangulo.moveLeft(versao->retangulo.left() + 1500);
        versao->texto = VersaoImpressa();
        pagina.adicionaRotulo(legenda);
    }
    return pagina;
}

void frmImprGiam::ImprimeGiam(const MesDeclaracao &mes, const QString &nome)
{
    const QString &inscricao = mes.inscricao;
    const QString referencia = mes.referencia();
    // One connection for the checks and the print.
    std::optional<EscopoBanco> aberto;
    try {
        // The scope is opened inside try so that a failure to open is reported before any check
        // runs.
        aberto.emplace();
    } catch (const std::exception &e) {
        ErroPendente::define(e);
        QString codigo = QStringLiteral("9999");
        TrataErro(codigo);
        return;
    }
    const EscopoBanco &banco = *aberto;
    // RecDif_902_908 answers true for stop.
    if (!frmEscDec::ReceitaPermitida(banco, mes) || frmEscDec::RecDif_902_908(banco, mes))
        return;

    const bool formularios = Globais::tp_impressao == 1;
    // codigoErro is changed before each step, so TrataErro reports the step that failed.
    QString codigoErro = QStringLiteral("0006");
    int contador = 0;
    try {
        PonteiroTemporario ampulheta(Ponteiro::Ampulheta);
        const QVariantList chave = {inscricao, referencia};

        EscolheImpressoraOuErro();
        SessaoImpressao sessao;
        std::optional<ModeloPagina> relGiam;
        if (formularios) {
            codigoErro = QStringLiteral("0001");
            const Listagem listagem = LeListagem(banco, mes, nome);
            codigoErro = QStringLiteral("0007");
            // On the template path, the operations listing is printed before the GIAM page.
            ImprimeOperacoes(Printer(), listagem);
            relGiam = CriaRelGiam();
        } else {
            // Only the formula path checks for an empty key, since its selection formula is built
            // from that key.
            if (inscricao.isEmpty() || referencia.isEmpty()) {
                DefinePonteiro(Ponteiro::Padrao);
                MsgBox(MsgFaltaParametro, vbInformation, TituloAviso);
                return;
            }
            GIAM1.setReportFileName(CaminhoNoPrograma(ArquivoGiam1));
            // The key is placed between apostrophes in the report's selection formula.
            GIAM1.setSelectionFormula(QStringLiteral(" {CONTRIB.Nu_inscricao_estadual} = '") + inscricao +
                                      QStringLiteral("' and {DECLCAMP.Da_Declaracao} = '") + referencia + u'\'');
            GIAM1.setDestination(1);
            RegistraFormatadoresListagem();
            GIAM1.setFormulas(0, FormulaNome(QStringLiteral("fmlContribuinte"), ContribuinteListagem(mes, nome)));
            // The formula holds MarcaRetificadora or nothing, between apostrophes.
            GIAM1.setFormulas(1, QStringLiteral("fmlRetificadora= '") +
                                     (ListagemRetificadora(banco, mes) ? MarcaRetificadora : QString()) + u'\'');
            codigoErro = QStringLiteral("0007");
            // GIAM1 is given its action before GIAM gets its file and destination.
            GIAM1.setAction(1);
            GIAM.setReportFileName(CaminhoNoPrograma(ArquivoGiam));
            GIAM.setDestination(1);
        }

        codigoErro = QStringLiteral("0001");
        FormulasGiam formulas(GIAM, contador);
        std::optional<RotulosGiam> rotulos;
        if (relGiam)
            rotulos.emplace(*relGiam);
        // Template labels when a page exists, numbered formulas otherwise; everything below writes
        // through this one destination.
        DestinoGiam &destino = rotulos ? static_cast<DestinoGiam &>(*rotulos) : formulas;

        const QString linhas = QStringLiteral(
            "SELECT d.Co_Operacao, d.Va_Camp1, d.Va_Camp2, d.Va_Camp3, d.Va_Camp4, d.Va_Camp5 FROM Operacao o "
            "JOIN DeclCamp d ON o.Co_Operacao = d.Co_Operacao WHERE d.Co_Inscricao = ? AND d.Da_Declaracao = ? "
            "AND o.Tp_Operacao = ?");
        // Type 9 rows are restricted to codes T029 to T032 and carry five values each.
        for (Registros r = banco.consulta(linhas + QStringLiteral(" AND d.Co_Operacao BETWEEN 'T029' AND 'T032' "
                                                                  "ORDER BY d.Co_Operacao"),
                                          {inscricao, referencia, QStringLiteral("9")});
             !r.eof(); r.proximo())
            PreencheApuracao(destino, r.texto(0), {r.numero(1), r.numero(2), r.numero(3), r.numero(4), r.numero(5)});
        for (Registros r = banco.consulta(linhas + QStringLiteral(" ORDER BY d.Co_Operacao"),
                                          {inscricao, referencia, QStringLiteral("7")});
             !r.eof(); r.proximo())
            if (!PreencheOutrosRecolhimentos(destino, r.texto(0),
                                             {r.numero(1), r.numero(2), r.numero(3), r.numero(4)}))
                MsgBox(MsgGiamIncompleta, vbOKOnly, TituloAtencao);

        const Registros declar = banco.consulta(
            QStringLiteral("SELECT dt_inventario_final, vl_tributado_final, vl_ntributado_final, Co_Receita, "
                           "dt_inventario_inicial, vl_tributado_inicial, vl_ntributado_inicial, In_Retificadora "
                           "FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
            chave);
        // Texto entries are always written; dates and values are written only when non-blank.
        for (int i = 0; i < 7; ++i) {
            const QString armazenado = declar.texto(i);
            const QString nomeRotulo = QString::fromUtf16(Estoque[i].nome);
            if (Estoque[i].tipo == TipoEstoque::Texto)
                destino.define(nomeRotulo, -1, armazenado);
            else if (!AparaBrancos(armazenado).isEmpty())
                destino.define(nomeRotulo, -1,
                               Estoque[i].tipo == TipoEstoque::Data ? DataArmazenadaParaTexto(armazenado)
                                                                    : ValorEstoqueImpresso(armazenado));
        }
        // Any value other than "S", blank included, prints as not rectifying.
        const bool ehRetificadora = declar.texto(7) == u"S";

        // Several rows for one inscrição give only the first in that order.
        const Registros contrib = banco.consulta(
            QStringLiteral("SELECT No_contribuinte, Nu_cpf_cgc_contador, Nu_crc_contador, No_contador, "
                           "Nu_ddd_contador, Nu_tel_contador FROM CONTRIB WHERE Nu_inscricao_estadual = ? "
                           "ORDER BY Nu_cpf_cgc_contrib, Nu_sequencial LIMIT 1"),
            {inscricao});
        const QString crc = contrib.texto(2);
        const QString ddd = contrib.texto(4);
        const QString cabecalho[][2] = {
            {QStringLiteral("lblCpfContador"), FormataCpfCnpj(contrib.texto(1))},
            {QStringLiteral("lblCrcContador"),
             crc.left(2) + u'-' + crc.mid(2, 6) + u'/' + crc.mid(8, 1) + u'-' + crc.mid(9, 1)},
            {QStringLiteral("lblFoneContador"),
             ddd.isEmpty() ? contrib.texto(5) : u'(' + ddd + QStringLiteral(") ") + contrib.texto(5)},
            {QStringLiteral("lblInscricao"), inscricao},
            {QStringLiteral("lblReferencia"), mes.mesAno()},
            {QStringLiteral("lblRetificadora"),
             ehRetificadora ? QStringLiteral("SIM (X)   NÃO(  )") : QStringLiteral("SIM (  )   NÃO(X)")},
        };
        if (formularios) {
            relGiam->defineTexto(QStringLiteral("lblNome"), contrib.texto(0));
            for (const auto &c : cabecalho)
                relGiam->defineTexto(c[0], c[1]);
            relGiam->defineTexto(QStringLiteral("lblNomeContador"), contrib.texto(3));
            relGiam->defineTexto(QStringLiteral("lblVersao"), VersaoImpressa());
            codigoErro = QStringLiteral("0007");
            relGiam->Imprimir();
        } else {
            // The taxpayer's and accountant's names go through FormulaNome for their quotes; the
            // other header values go through define.
            formulas.defineTexto(FormulaNome(QStringLiteral("lblNome"), contrib.texto(0)));
            formulas.define(cabecalho[0][0], -1, cabecalho[0][1]);
            formulas.define(cabecalho[1][0], -1, cabecalho[1][1]);
            formulas.defineTexto(FormulaNome(QStringLiteral("lblNomeContador"), contrib.texto(3)));
            for (int i = 2; i < 6; ++i)
                formulas.define(cabecalho[i][0], -1, cabecalho[i][1]);
            formulas.define(QStringLiteral("lblVersao"), -1, ViaPrograma());
            codigoErro = QStringLiteral("0007");
            GIAM.setAction(1);
            // Formula slots 0 to contador minus one are emptied after the action.
            for (int i = 0; i < contador; ++i)
                GIAM.setFormulas(i, QString());
        }
        // Reached only when every step succeeded.
        sessao.termina();
    } catch (const Erro &e) {
        DefinePonteiro(Ponteiro::Padrao);
        // A cancelled choice ends quietly, with no error message.
        if (e.numero() == ErroCancelamentoEscolha)
            return;
        TrataErro(codigoErro, e);
    } catch (const std::exception &e) {
        DefinePonteiro(Ponteiro::Padrao);
        TrataErro(codigoErro, e);
    }
}
