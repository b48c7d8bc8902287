/*
 * Holds the static tables that link stored declaration values to what the entry window shows: page
 * titles, field captions, page C boxes, and the titles of the page D and guide grids. From these
 * tables it builds the Portuguese phrases that messages use to name a value. Each lookup falls
 * back to the stored name when no entry matches, so a phrase is always produced.
 * NomeValorLinhaDeclaracao tries, in turn, the CFOP quadro pages, page C's boxes, page D's grid,
 * and finally a plain numbered-value phrase.
 */
#include "CamposEntradaDeclaracao.h"

#include "EntradaDeclaracao.h"

#include <QStringList>

namespace {

struct Pagina {
    const char *nome;
    const char16_t *titulo;
};

// NomeValorLinhaDeclaracao indexes this array by quadro. The first six entries must therefore stay
// A.1 to B.3, in the order of types "1" to "6".
constexpr Pagina Paginas[] = {
    {"pagA1", u"A.1 - Entradas do estado"},
    {"pagA2", u"A.2 - Entradas de outro estado"},
    {"pagA3", u"A.3 - Entradas do exterior"},
    {"pagB1", u"B.1 - Saídas para o estado"},
    {"pagB2", u"B.2 - Saídas para outro estado"},
    {"pagB3", u"B.3 - Saídas para o exterior"},
    {"pagC", u"C - Apuração"},
    {"pagD", u"D - Informações Complementares"},
    {"pagE", u"E - Crédito Fiscal Antecipado"},
};

// The page title is appended only for a non-null pagina; a field above the pages is named by its
// caption alone. An unknown page name adds an empty title in quotes.
QString naPagina(const QString &rotulo, const char *pagina)
{
    QString nome = QStringLiteral("campo \"") + rotulo + QLatin1Char('"');
    if (pagina)
        nome += QStringLiteral(" da aba \"") + NomePaginaDeclaracao(pagina) + QLatin1Char('"');
    return nome;
}

} // namespace

const std::vector<CampoEntradaDeclaracao> &CamposEntradaDeclaracao()
{
    // A function-local static is built once on first use. The returned reference stays valid for
    // the rest of the program.
    static const std::vector<CampoEntradaDeclaracao> campos = {
        {"In_Retificadora", nullptr, "fraRetificadora", u"Declaração é Retificadora ?"},
        {"Co_Receita", "pagC", "lblReceita", u"Receitas permitidas (segundo a Atividade Econômica principal)"},
        {"dt_inventario_inicial", "pagC", "lblInventarioInicial", u"Inventário Inicial em"},
        {"vl_tributado_inicial", "pagC", "lblTributadoTitulo", u"9296 A Tributar(conta gráfica)"},
        {"vl_ntributado_inicial", "pagC", "lblNaoTributadoTitulo", u"9300 Outras / Isentas"},
        {"dt_inventario_final", "pagC", "lblInventarioFinal", u"Inventário Final em"},
        {"vl_tributado_final", "pagC", "lblTributadoFinalTitulo", u"9318 A Tributar(conta gráfica)"},
        {"vl_ntributado_final", "pagC", "lblNaoTributadoFinalTitulo", u"9326 Outras / Isentas"},
    };
    return campos;
}

const std::vector<CaixaApuracao> &CaixasApuracao()
{
    // Each pair of line code and column appears once: five boxes for T029 and for T030, four for
    // T031, and one for T032.
    static const std::vector<CaixaApuracao> caixas = {
        {"T029", 0, "lbl8893", u"8893 Créditos do Período"},
        {"T029", 1, "lbl8907", u"8907 Outros Créditos"},
        {"T029", 2, "lbl8915", u"8915 Estorno de Débitos"},
        {"T029", 3, "lbl8923", u"8923 Saldo Credor Anterior"},
        {"T029", 4, "lbl8931", u"8931 Total Créditos Período"},
        {"T030", 0, "lbl8940", u"8940 Débitos do Perído"},
        {"T030", 1, "lbl8958", u"8958 Outros Débitos"},
        {"T030", 2, "lbl8966", u"8966 Estorno de Créditos"},
        {"T030", 3, "lbl8974", u"8974 Total Déditos Período"},
        {"T030", 4, "lbl8982", u"8982 Saldo Credor"},
        {"T031", 0, "lbl8991", u"8991 Saldo Devedor"},
        {"T031", 1, "lbl9008", u"9008 Deduções"},
        {"T031", 2, "lbl9016", u"9016 Incentivo Fiscal"},
        {"T031", 3, "lbl9024", u"9024 Saldo a recolher"},
        {"T032", 0, "lbl8924", u"8924 Crédito Fiscal Antecipado"},
    };
    return caixas;
}

const QStringList &TitulosValoresQuadroD()
{
    static const QStringList titulos{QStringLiteral("Valor Total"), QStringLiteral("Incentivo Fiscal"),
                                     QStringLiteral("Débito ICMS"), QStringLiteral("Receita")};
    return titulos;
}

const std::vector<std::pair<QString, QString>> &ColunasGuias()
{
    static const std::vector<std::pair<QString, QString>> colunas = {
        {QStringLiteral("Co_Receita"), QStringLiteral("Receita")},
        {QStringLiteral("Nu_Guia_Lancamento"), QStringLiteral("Nr.Documento")},
        {QStringLiteral("Nu_Parcela"), QStringLiteral("Nr.Parcela")},
        {QStringLiteral("Co_TipoGiam"), QStringLiteral("Tipo Giam")},
        {QStringLiteral("Va_Principal"), QStringLiteral("Vlr.Documento")},
    };
    return colunas;
}

// This is a linear search by widget name. It returns an empty string when no entry matches,
// including for a null pagina.
QString NomePaginaDeclaracao(const char *pagina)
{
    for (const Pagina &p : Paginas)
        if (qstrcmp(p.nome, pagina) == 0)
            return QString::fromUtf16(p.titulo);
    return QString();
}

// Column names compare case-insensitively, so DT_INVENTARIO_FINAL finds the same entry as
// dt_inventario_final. An unknown column comes back as "campo " followed by its stored name.
QString NomeCampoDeclaracao(const QString &coluna)
{
    for (const CampoEntradaDeclaracao &c : CamposEntradaDeclaracao())
        if (coluna.compare(QLatin1String(c.coluna), Qt::CaseInsensitive) == 0)
            return naPagina(QString::fromUtf16(c.rotulo), c.pagina);
    return QStringLiteral("campo ") + coluna;
}

QString NomeValorLinhaDeclaracao(const QString &codigo, const QString &tipoOperacao, int coluna,
                                 const QString &descricao)
{
    // Quadros A.1 to B.3 (types "1" to "6") show a line's five values under the same captions,
    // but for the ICMS column: a credit on entries, a debit on exits.
    const int quadro = tipoOperacao.size() == 1 ? tipoOperacao.front().unicode() - u'1' : -1;
    if (quadro >= 0 && quadro < 6 && coluna >= 0 && coluna < 5) {
        // For example, type "4" with column 2 gives "Débito ICMS" on page "B.1 - Saídas para o
        // estado". The same column of type "1" reads "Crédito ICMS".
        const QStringList titulos{QStringLiteral("Vlr.Contábil"), QStringLiteral("Base Cálculo"),
                                  quadro < 3 ? QStringLiteral("Crédito ICMS") : QStringLiteral("Débito ICMS"),
                                  QStringLiteral("Isentas"), QStringLiteral("Outras")};
        return QStringLiteral("coluna \"") + titulos.at(coluna) + QStringLiteral("\" da operação \"") + codigo +
               QStringLiteral("\" da aba \"") + QString::fromUtf16(Paginas[quadro].titulo) + QLatin1Char('"');
    }
    // The fixed lines: the window never shows their codes.
    for (const CaixaApuracao &c : CaixasApuracao())
        if (codigo == QLatin1String(c.linha) && coluna == c.coluna)
            return naPagina(QString::fromUtf16(c.rotulo), "pagC");
    // The description is preferred because page D's row shows it. The bare code is used only when
    // no description was given.
    const QString linha = QStringLiteral("linha \"") + (descricao.isEmpty() ? codigo : descricao) + QLatin1Char('"');
    // Page D's grid covers only lines of the QuadrosCfop type other than the total line, and only
    // columns that have a title (0 to 3). Column 4, or any other line, falls through to the last
    // phrase.
    if (tipoOperacao == TipoQuadro(QuadrosCfop) && codigo != LinhaTotalQuadroD && coluna >= 0 &&
        coluna < TitulosValoresQuadroD().size())
        return QStringLiteral("coluna \"") + TitulosValoresQuadroD().at(coluna) + QStringLiteral("\" da ") + linha +
               QStringLiteral(" da aba \"") + NomePaginaDeclaracao("pagD") + QLatin1Char('"');
    // coluna is zero-based, so coluna 4 is reported as "valor 5".
    return QStringLiteral("valor %1 da ").arg(coluna + 1) + linha +
           QStringLiteral(", que a janela de digitação não mostra");
}

QString NomeGuiasDeclaracao()
{
    return QStringLiteral("guia da aba \"") + NomePaginaDeclaracao("pagE") + QLatin1Char('"');
}

QString NomeColunaGuias(const QString &coluna)
{
    QString titulo = coluna;
    // The loop has no break, so the last matching entry would win. An unknown column keeps its raw
    // name as the title.
    for (const auto &[nome, rotulo] : ColunasGuias())
        if (coluna.compare(nome, Qt::CaseInsensitive) == 0)
            titulo = rotulo;
    return QStringLiteral("coluna \"") + titulo + QStringLiteral("\" das guias da aba \"") +
           NomePaginaDeclaracao("pagE") + QLatin1Char('"');
}

QString NomeGuiaDeclaracao(const QString &guia, const QString &parcela)
{
    return QStringLiteral("guia \"") + guia + QStringLiteral("\", parcela \"") + parcela + QLatin1Char('"');
}
