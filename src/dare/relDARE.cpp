/*
 * Builds the DARE slip as a vector page template. The constructor draws two identical copies on
 * one page: the bank's copy (index 0) at the top, and the taxpayer's copy (index 1) shifted down
 * by AlturaCopia, with a dotted cut line between them. Data labels are placed by name and copy
 * index, so defineRotulo fills both copies with one text. Bars are kept outside the template as
 * element lists. pagina() copies the template, draws the bars onto the copy at origemBarra, and
 * Imprimir prints that copy.
 */
#include "relDARE.h"

#include "Globais.h"

namespace {

const QString FonteForm = QStringLiteral("Times New Roman");
// Every vertical position inside a copy is offset by copia times this value. For example, copy 1's
// bar box starts at 7447 + 5850 = 13297 twips.
constexpr double AlturaCopia = 7447; // half the page
constexpr double XDados = 7000;      // left edge of the numbered fields
constexpr double LarguraDados = 4145;
constexpr double AlturaCampo = 400;
// These are the bar box's left edge and top, relative to the copy's top edge; origemBarra adds the
// copy offset.
constexpr double XBarra = 300, YBarra = 5850;

Fonte fonte(double tamanho, bool negrito)
{
    Fonte f;
    f.nome = FonteForm;
    f.tamanho = tamanho;
    f.negrito = negrito;
    return f;
}

// These fonts are defined after FonteForm in the same translation unit, so their dynamic
// initialisation already sees the typeface set.
const Fonte FonteLegenda = fonte(6.75, true);
const Fonte FonteDado = fonte(9, false);
const Fonte FonteDadoDireita = fonte(9.75, false);

// Numbered fields of the right-hand column: captions and the label of their data.
struct CampoNumerado {
    const char *legenda;
    const char *segundaLinha;
    const char *rotulo;
};
// The thirteen boxes are stacked 400 twips apart from y0 + 150, so the column ends at y0 + 150 +
// 13 * 400 = y0 + 5350. Field 01 has no label name, so its box only carries the caption.
const CampoNumerado Campos[] = {
    {"01 - Nº DO DOCUMENTO", nullptr, nullptr},
    {"02 - INSCRIÇÃO ESTADUAL", "CPF / CNPJ", "lblInscricao"},
    {"03 - COMPLEMENTO DA", "IDENTIFICAÇÃO", "lblComplemento"},
    {"04 - MÊS/ANO REFERÊNCIA", nullptr, "lblReferencia"},
    {"05 - DATA VENCIMENTO", nullptr, "lblVencimento"},
    {"06 - CÓDIGO DA RECEITA", nullptr, "lblReceita"},
    {"07 - NÚMERO DA PARCELA", nullptr, "lblParcela"},
    {"08 - CÓDIGO DO MUNICÍPIO", nullptr, "lblCodMunicipio"},
    {"09 - VALOR PRINCIPAL", nullptr, "lblValorPrincipal"},
    {"10 - VALOR MULTA", nullptr, "lblValorMulta"},
    {"11 - VALOR JUROS", nullptr, "lblValorJuros"},
    {"12 - OUTROS ACRÉSCIMOS", nullptr, "lblValorAcrescimos"},
    {"13 - VALOR TOTAL", nullptr, "lblValorTotal"},
};

// Static text has an empty name and index -1. Its box height is size in points * 20 twips per
// point * 1.3 line spacing; 6.75 pt gives 175.5 twips.
void legenda(ModeloPagina &p, double x, double y, double largura, const QString &texto, const Fonte &f = FonteLegenda,
             Alinhamento a = Alinhamento::Esquerda)
{
    p.adicionaRotulo({QString(), -1, texto, QRectF(x, y, largura, f.tamanho * 20 * 1.3), f, a});
}

// The label starts empty and is found later by name plus copia, so both copies can share one name
// and still hold their own text.
void dado(ModeloPagina &p, const QString &nome, int copia, double x, double y, double largura, const Fonte &f,
          Alinhamento a = Alinhamento::Esquerda)
{
    p.adicionaRotulo({nome, copia, QString(), QRectF(x, y, largura, f.tamanho * 20 * 1.3), f, a});
}

void caixa(ModeloPagina &p, const QRectF &r) { p.adicionaRetangulo({r}); }

// A neutral emblem: a shield outline with a band and a star of lines, drawn as vectors.
void emblema(ModeloPagina &p, double x, double y)
{
    // With l = 900: a 900 by 630 box, two lines closing it into a point at y + 900, and a filled
    // band at a quarter of its height. Four 300-twip strokes cross at c; the diagonals use 105,
    // about 150 divided by the square root of 2.
    const double l = 900;
    caixa(p, QRectF(x, y, l, l * 0.7));
    p.adicionaLinha({QPointF(x, y + l * 0.7), QPointF(x + l / 2, y + l)});
    p.adicionaLinha({QPointF(x + l, y + l * 0.7), QPointF(x + l / 2, y + l)});
    p.adicionaRetangulo({QRectF(x, y + l * 0.25, l, l * 0.12), 0, EstiloTraco::Solido, QColor(Qt::black)});
    const QPointF c(x + l / 2, y + l * 0.6);
    p.adicionaLinha({c - QPointF(150, 0), c + QPointF(150, 0)});
    p.adicionaLinha({c - QPointF(0, 150), c + QPointF(0, 150)});
    p.adicionaLinha({c - QPointF(105, 105), c + QPointF(105, 105)});
    p.adicionaLinha({c - QPointF(105, -105), c + QPointF(105, -105)});
}

void desenhaCopia(ModeloPagina &p, int copia)
{
    // Every coordinate below is relative to this copy's top. Both copies get the same layout,
    // except for the authentication caption and the version label's name.
    const double y0 = copia * AlturaCopia;

    emblema(p, 200, y0 + 150);
    legenda(p, 1250, y0 + 150, 5600, QStringLiteral("ESTADO DE VERIDIA"), fonte(12.75, true));
    legenda(p, 1250, y0 + 520, 5600, QStringLiteral("SECRETARIA DE ESTADO DA FAZENDA"), fonte(9, true));
    legenda(p, 1250, y0 + 780, 5600, QStringLiteral("DEPARTAMENTO DA RECEITA ESTADUAL"), fonte(9, true));
    legenda(p, 1250, y0 + 1040, 5600, QStringLiteral("DOCUMENTO DE ARRECADAÇÃO DE RECEITAS ESTADUAIS"),
            fonte(8.25, true));
    legenda(p, 1250, y0 + 1280, 5600, QStringLiteral("DARE"), fonte(15.75, true));

    // Identification block.
    const double xi = 200, li = 6600;
    struct Linha {
        const char *legenda;
        const char *rotulo;
    };
    const Linha linhas[] = {
        {"NOME / CONTRIBUINTE", "lblNomeRazao"}, {"ENDEREÇO", "lblEndereco"}, {"MUNICÍPIO / DISTRITO", "lblMunicipio"}};
    // The three rows are 450 twips each, so y ends at y0 + 3150, where the cell row starts.
    double y = y0 + 1800;
    for (const Linha &l : linhas) {
        caixa(p, QRectF(xi, y, li, 450));
        legenda(p, xi + 60, y + 20, li - 120, QString::fromUtf8(l.legenda));
        dado(p, QString::fromLatin1(l.rotulo), copia, xi + 60, y + 200, li - 120, FonteDado);
        y += 450;
    }
    struct Celula {
        double largura;
        const char *legenda;
        const char *rotulo;
    };
    const Celula celulas[] = {{1500, "CEP", "lblCep"},
                              {700, "UF", "lblUf"},
                              {2000, "DDD / TELEFONE", "lblFone"},
                              {2400, "MATRÍCULA DO SERVIDOR", nullptr}};
    // The four cell widths add up to li (1500 + 700 + 2000 + 2400 = 6600), so the row closes
    // exactly under the boxes above. The last cell has no data label.
    double x = xi;
    for (const Celula &c : celulas) {
        caixa(p, QRectF(x, y, c.largura, 450));
        legenda(p, x + 60, y + 20, c.largura - 120, QString::fromUtf8(c.legenda));
        if (c.rotulo)
            dado(p, QString::fromLatin1(c.rotulo), copia, x + 60, y + 200, c.largura - 120, FonteDado);
        x += c.largura;
    }

    // Complementary information: only the fourth line is ever filled.
    y += 550;
    // y is still the top of the cell row, because that loop only advanced x. The box therefore
    // spans y0 + 3700 to y0 + 5350, level with the bottom of the numbered column.
    caixa(p, QRectF(xi, y, li, 1650));
    legenda(p, xi + 60, y + 20, li - 120, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"));
    // There are five lines, 270 twips apart; the fifth sits at y + 1370, inside the 1650-twip box.
    for (int i = 1; i <= 5; ++i)
        dado(p, QStringLiteral("lblInformCompl%1").arg(i), copia, xi + 60, y + 20 + i * 270, li - 120, FonteDado);

    // Numbered fields.
    double yc = y0 + 150;
    for (const CampoNumerado &c : Campos) {
        caixa(p, QRectF(XDados, yc, LarguraDados, AlturaCampo));
        // A two-line caption is written at +20 and +190. A single line at +110 sits near the
        // middle of the 400-twip box.
        if (c.segundaLinha) {
            legenda(p, XDados + 60, yc + 20, 2000, QString::fromUtf8(c.legenda));
            legenda(p, XDados + 60, yc + 190, 2000, QString::fromUtf8(c.segundaLinha));
        } else {
            legenda(p, XDados + 60, yc + 110, 2000, QString::fromUtf8(c.legenda));
        }
        if (c.rotulo)
            dado(p, QString::fromLatin1(c.rotulo), copia, XDados + 2100, yc + 70, LarguraDados - 2160, FonteDadoDireita,
                 Alinhamento::Direita);
        yc += AlturaCampo;
    }

    // Typed line, authentication text, bars and version.
    dado(p, QStringLiteral("lblRotuloCodBarras"), copia, XBarra, y0 + 5500, 6600, fonte(9.75, true));
    legenda(p, XDados, y0 + 5520, LarguraDados,
            copia == 0 ? QStringLiteral("AUTENTICAR NO VERSO / VIA BANCO")
                       : QStringLiteral("AUTENTICAR NO VERSO / VIA CONTRIBUINTE"),
            FonteLegenda, Alinhamento::Direita);
    legenda(p, XBarra, y0 + 6750, 1300, QStringLiteral("Pelmora versão"), FonteDado);
    // Index -1 makes this a single label. Each copy therefore needs its own name, which is why
    // Form_Load sets lblVersao1 and lblVersao by name only.
    dado(p, copia == 0 ? QStringLiteral("lblVersao1") : QStringLiteral("lblVersao"), -1, XBarra + 1300, y0 + 6750, 1500,
         FonteDado);
}

// Each bar becomes a filled black rectangle, moved from the bar box's own coordinates to origem.
// An empty list draws nothing.
void desenhaBarras(ModeloPagina &p, const std::vector<ElementoBarra> &barras, QPointF origem)
{
    for (const ElementoBarra &e : barras)
        p.adicionaRetangulo({RetanguloBarra(e).translated(origem), 0, EstiloTraco::Solido, QColor(Qt::black)});
}

}

// Copy 0 gives (300, 5850) and copy 1 gives (300, 13297).
QPointF relDARE::origemBarra(int copia) { return QPointF(XBarra, copia * AlturaCopia + YBarra); }

// m_pagina is sized in the initialiser list, before the body draws into it.
relDARE::relDARE() : m_pagina(tamanho())
{
    desenhaCopia(m_pagina, 0);
    m_pagina.adicionaLinha(
        {QPointF(0, AlturaCopia), QPointF(tamanho().width(), AlturaCopia), TwipsPorPixel, EstiloTraco::Pontilhado});
    desenhaCopia(m_pagina, 1);
    Form_Load();
}

void relDARE::Form_Load()
{
    m_pagina.defineTexto(QStringLiteral("lblVersao"), VersaoPrograma());
    m_pagina.defineTexto(QStringLiteral("lblVersao1"), VersaoPrograma());
}

void relDARE::defineRotulo(const QString &nome, const QString &texto)
{
    m_pagina.defineTexto(nome, 0, texto);
    m_pagina.defineTexto(nome, 1, texto);
}

void relDARE::GeraBarras(const QString &codigo, bool somenteTabela)
{
    // All members are assigned only after both calls return. If either throws, the previous bars,
    // x and LetraAnterior stay as they were.
    std::vector<ElementoBarra> barras = ElementosDoCodigo(codigo);
    ::GeraBarras(codigo);
    m_barra = barras;
    if (!somenteTabela)
        m_barra2 = barras;
    // back() requires the code to yield at least one element.
    x = barras.back().x;
    LetraAnterior = QChar::fromLatin1(barras.back().tipo);
}

ModeloPagina relDARE::pagina() const
{
    // Drawing on a copy keeps the bars out of m_pagina, so they never pile up across calls or
    // across GeraBarras runs.
    ModeloPagina p = m_pagina;
    desenhaBarras(p, m_barra, origemBarra(0));
    desenhaBarras(p, m_barra2, origemBarra(1));
    return p;
}

void relDARE::Imprimir() const { pagina().Imprimir(); }
