/*
 * Turns the FAC layouts into page-model items: fixed text boxes, named labels left empty for
 * callers to fill, rules, rectangles and one generated emblem image. Titulo draws a heading band
 * and Linhas draws rows of captioned boxes. BlocoSocio, BlocoProdutor and BlocosFinais build whole
 * blocks from these at the positions callers pass. Every helper only appends items to the
 * ModeloPagina, and nothing here prints. Many positions are fixed for a frame whose left edge is
 * 480, and other frames are reached by adding the difference dx.
 */
#include "relFacDesenho.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace DesenhoFac {

namespace {
// A thick rule is two pixels' worth of page units. Heading bands use it.
constexpr double Grosso = 2 * TwipsPorPixel;
const Fonte FonteRodape{QStringLiteral("Times New Roman"), 9};
const Fonte FonteCroquis{QStringLiteral("MS Sans Serif"), 8.25};
const Fonte FonteParenteses{QStringLiteral("MS Sans Serif"), 9.75};
const Fonte FonteMarcas{QStringLiteral("Times New Roman"), 6.75};

// Height of a one-line label of the font, with a little room.
double altura(const Fonte &f) { return f.tamanho * 20.0 * 1.15 + 15; }

// A named label with empty text. The index separates repeated slots, and -1 marks single ones.
void rotulo(ModeloPagina &p, const QString &nome, int indice, const QRectF &r, const Fonte &f)
{
    p.adicionaRotulo({nome, indice, QString(), r, f});
}

}

QImage EmblemaFac()
{
    // Built on the first call and kept in a function-local static, so every header reuses the same
    // image.
    static const QImage imagem = [] {
        QImage img(200, 240, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter g(&img);
        g.setRenderHint(QPainter::Antialiasing);
        // An outline 160 wide, with a straight top and straight sides down to y 120, closed by two
        // curves that meet at (100, 230).
        QPainterPath escudo;
        escudo.moveTo(20, 20);
        escudo.lineTo(180, 20);
        escudo.lineTo(180, 120);
        escudo.quadTo(180, 200, 100, 230);
        escudo.quadTo(20, 200, 20, 120);
        escudo.closeSubpath();
        g.setPen(QPen(Qt::black, 8));
        g.drawPath(escudo);
        QPainterPath estrela;
        // Ten vertices alternate radius 70 and 28 around (100, 115), starting straight up and
        // stepping 36 degrees, which gives a five-pointed star.
        for (int i = 0; i < 10; ++i) {
            const double raio = i % 2 ? 28 : 70;
            const double angulo = -M_PI / 2 + i * M_PI / 5;
            const QPointF ponto(100 + raio * std::cos(angulo), 115 + raio * std::sin(angulo));
            // The first vertex starts the path and the others join it.
            i ? estrela.lineTo(ponto) : estrela.moveTo(ponto);
        }
        estrela.closeSubpath();
        g.fillPath(estrela, Qt::black);
        return img;
    }();
    return imagem;
}

void Texto(ModeloPagina &p, const QRectF &r, const QString &texto, const Fonte &fonte)
{
    // Fixed text has no name and index -1, so callers never address it.
    p.adicionaRotulo({QString(), -1, texto, r, fonte});
}

void Traco(ModeloPagina &p, double x1, double y1, double x2, double y2, double espessura, EstiloTraco estilo)
{
    p.adicionaLinha({QPointF(x1, y1), QPointF(x2, y2), espessura, estilo});
}

void Cabecalho(ModeloPagina &p, double xEsquerda, double xDireita, bool comInscricao)
{
    // The emblem is 1000 by 1200 at the left edge, and the titles start 1150 to the right of it.
    p.adicionaFigura({QStringLiteral("Picture1"), QRectF(xEsquerda, 120, 1000, 1200), EmblemaFac()});
    const double x = xEsquerda + 1150;
    const Fonte governo{QStringLiteral("Times New Roman"), 12, true};
    const Fonte secretaria{QStringLiteral("Times New Roman"), 15.75};
    const Fonte fac{QStringLiteral("Times New Roman"), 27.75, true};
    Texto(p, QRectF(x, 60, 6000, altura(governo)), QStringLiteral("GOVERNO DO ESTADO DE VERIDIA"), governo);
    Texto(p, QRectF(x, 350, 6000, altura(secretaria)), QStringLiteral("SECRETARIA DA FAZENDA"), secretaria);
    Texto(p, QRectF(x, 700, 6000, altura(secretaria)), QStringLiteral("RECEITA ESTADUAL"), secretaria);
    Texto(p, QRectF(x, 1040, 1300, altura(fac)), QStringLiteral("FAC"), fac);
    Texto(p, QRectF(x + 1350, 1380, 3000, altura(FonteMarcas)), QStringLiteral("FICHA DE ATUALIZAÇÃO CADASTRAL"),
          FonteMarcas);

    // A box 3000 wide at the right edge, split 960 below its top into the label area and the
    // inscription area.
    const QRectF caixa(xDireita - 3000, 120, 3000, 1440);
    p.adicionaRetangulo({caixa});
    Texto(p, QRectF(caixa.left() + 45, caixa.top() + 15, 2900, 150), QStringLiteral("ETIQUETA"));
    const double meio = caixa.top() + 960;
    Traco(p, caixa.left(), meio, caixa.right(), meio);
    Texto(p, QRectF(caixa.left() + 45, meio + 15, 2900, 150), QStringLiteral("INSCRIÇÃO ESTADUAL"));
    // Only the first page gets a fillable inscription label; the other pages show the caption
    // alone.
    if (comInscricao)
        rotulo(p, QStringLiteral("lblInscricaoEstadual"), -1, QRectF(caixa.left() + 45, meio + 200, 2900, 225),
               FonteValor);
}

void Rodape(ModeloPagina &p, double y, double xPagina, double xLblPagina, double xVersao, double xLblVersao)
{
    // One line of the 9 pt footer font: 9 × 20 × 1.15 + 15 = 222.
    const double h = altura(FonteRodape);
    // Each caption is as wide as the gap up to its label's x, so the four x values must increase
    // from left to right.
    Texto(p, QRectF(xPagina, y, xLblPagina - xPagina, h), QStringLiteral("PÁGINA :"), FonteRodape);
    rotulo(p, QStringLiteral("lblPagina"), -1, QRectF(xLblPagina, y, 600, h), FonteRodape);
    Texto(p, QRectF(xVersao, y, xLblVersao - xVersao, h), QStringLiteral("PELMORA   versão "), FonteRodape);
    rotulo(p, QStringLiteral("lblVersao"), -1, QRectF(xLblVersao, y, 1000, h), FonteRodape);
}

void Titulo(ModeloPagina &p, double xEsquerda, double xDireita, double y, double alturaFaixa, const QString &texto)
{
    // Thick rules at the band's top and bottom. The next row's thin top rule falls on the bottom
    // one.
    Traco(p, xEsquerda, y, xDireita, y, Grosso);
    Traco(p, xEsquerda, y + alturaFaixa, xDireita, y + alturaFaixa, Grosso);
    // The text is centred in the band and then moved 8 down.
    Texto(p,
          QRectF(xEsquerda + 60, y + (alturaFaixa - altura(FonteTitulo)) / 2 + 8, xDireita - xEsquerda - 120,
                 altura(FonteTitulo)),
          texto, FonteTitulo);
}

void Linhas(ModeloPagina &p, double xEsquerda, double xDireita, const QList<Linha> &linhas, int indice)
{
    for (const Linha &l : linhas) {
        // A row's own right x, when positive, overrides the frame's, for rows that leave room at
        // the right.
        const double direita = l.xDireita > 0 ? l.xDireita : xDireita;
        // Only each row's top rule is drawn here. The bottom comes from the next row, the frame,
        // or a rule the caller draws.
        Traco(p, xEsquerda, l.y0, direita, l.y0);
        for (int c = 0; c < l.celulas.size(); ++c) {
            const Celula &cel = l.celulas[c];
            // A cell ends at the next cell's x, and the last cell ends at the row's right.
            const double fim = c + 1 < l.celulas.size() ? l.celulas[c + 1].x : direita;
            // No divider is drawn at the frame's left edge, because Moldura draws that side.
            if (cel.x > xEsquerda)
                Traco(p, cel.x, l.y0, cel.x, l.y1);
            // The caption sits 10 below the row top and the value label 135 below. With no width
            // given, the label spans the cell less 60: a cell from 480 to 4000 gets 3460.
            if (!cel.legenda.isEmpty())
                Texto(p, QRectF(cel.x + 45, l.y0 + 10, fim - cel.x - 60, altura(FonteLegenda)), cel.legenda);
            if (!cel.rotulo.isEmpty())
                rotulo(
                    p, cel.rotulo, indice,
                    QRectF(cel.x + 45, l.y0 + 135, cel.largura > 0 ? cel.largura : fim - cel.x - 60, altura(cel.fonte)),
                    cel.fonte);
        }
    }
}

void Moldura(ModeloPagina &p, double xEsquerda, double xDireita, double yTopo, double yFim)
{
    // Draws the sides and bottom only. The top edge is the first heading's upper rule at the same
    // y.
    Traco(p, xEsquerda, yTopo, xEsquerda, yFim);
    Traco(p, xDireita, yTopo, xDireita, yFim);
    Traco(p, xEsquerda, yFim, xDireita, yFim);
}

void BlocoSocio(ModeloPagina &p, double x, double y, double yFim, const QString &legendaInicio, double yAssinatura,
                int indice)
{
    // The block is 10260 wide from x, matching the page frames.
    const double d = x + 10260;
    Titulo(p, x, d, y, 285,
           QStringLiteral(" BLOCO 7 - PRINCIPAIS RESPONSÁVEIS (SÓCIOS, QUOTISTAS, ACIONISTAS, TITULARES)"));
    const auto c = [x](double dx, const QString &legenda, const QString &nome, double largura) {
        return Celula{x + dx, legenda, nome, largura};
    };
    // Seven rows from y+285 to y+3240. The address row has no label of its own, and the last row's
    // empty cell at 6300 only adds a divider.
    Linhas(
        p, x, d,
        {
            {y + 285,
             y + 645,
             {c(0, QStringLiteral("CPF / CNPJ"), QStringLiteral("lblCpfCnpjSocio"), 1830),
              c(1980, QStringLiteral("RG"), QStringLiteral("lblRGSocio"), 2640),
              c(4860, legendaInicio, QStringLiteral("lblDataIniPart"), 2325),
              c(7620, QStringLiteral("DATA DE TÉRMINO DA PARTICIPAÇÃO"), QStringLiteral("lblDataFimPart"), 2070)}},
            {y + 645, y + 1005, {c(0, QStringLiteral("NOME / RAZÃO SOCIAL"), QStringLiteral("lblNomeSocio"), 10125)}},
            {y + 1005,
             y + 1365,
             {c(0, QStringLiteral("CARGO"), QStringLiteral("lblCargoSocio"), 8985),
              c(9120, QStringLiteral("PARTICIPAÇÃO"), QStringLiteral("lblPercentParticipacao"), 900)}},
            {y + 1365, y + 2085, {c(0, QStringLiteral("ENDEREÇO"), QString(), 0)}},
            {y + 2085,
             y + 2445,
             {c(0, QStringLiteral("BAIRRO"), QStringLiteral("lblBairroSocio"), 5055),
              c(5175, QStringLiteral("DISTRITO / VILA"), QStringLiteral("lblDistritoSocio"), 4965)}},
            {y + 2445,
             y + 2805,
             {c(0, QStringLiteral("MUNICÍPIO"), QStringLiteral("lblMunicipioSocio"), 9765),
              c(9870, QStringLiteral("UF"), QStringLiteral("lblUfSocio"), 330)}},
            {y + 2805,
             y + 3240,
             {c(0, QStringLiteral("CEP"), QStringLiteral("lblCepSocio"), 1260),
              c(2460, QStringLiteral("DDD"), QStringLiteral("lblDDDSocio"), 735),
              c(3420, QStringLiteral("FONE"), QStringLiteral("lblFoneSocio"), 975),
              c(4740, QStringLiteral("FAX"), QStringLiteral("lblFaxSocio"), 990), c(6300, QString(), QString(), 0)}},
        },
        indice);
    // The two address lines are placed by hand in the 720-tall address row, at 135 and 420 below
    // its top.
    rotulo(p, QStringLiteral("lblEnderecoSocio"), indice, QRectF(x + 45, y + 1500, 10110, altura(FonteValor)),
           FonteValor);
    rotulo(p, QStringLiteral("lblEnderecoSocio2"), indice, QRectF(x + 45, y + 1785, 10140, altura(FonteValor)),
           FonteValor);
    // Row 8: the e-mail at the left, the signature box (from row 7 down) at the right.
    Traco(p, x, y + 3240, x + 6300, y + 3240);
    Traco(p, x + 6300, y + 3240, x + 6300, yFim);
    Texto(p, QRectF(x + 45, y + 3250, 6000, altura(FonteLegenda)), QStringLiteral("CORREIO ELETRÔNICO"));
    rotulo(p, QStringLiteral("lblEmailSocio"), indice, QRectF(x + 45, y + 3375, 6045, altura(FonteValor)), FonteValor);
    // The signature line sits yAssinatura below the block top, a value each caller sets for its
    // own block height.
    Traco(p, x + 6720, y + yAssinatura, x + 10095, y + yAssinatura);
    Texto(p, QRectF(x + 6720, y + yAssinatura + 15, 3375, altura(FonteLegenda)),
          QStringLiteral("ASSINATURA DO SÓCIO OU RESPONSÁVEL"));
}

void BlocoProdutor(ModeloPagina &p, const GeometriaProdutor &g)
{
    // k is added to every inner cell's x, while the first cell of each row starts at e.
    const double e = g.xEsquerda, d = g.xDireita, k = g.deslocamento;
    // The heading fills from yTitulo to the first boundary; geometriaProdutor makes that 285.
    Titulo(p, e, d, g.yTitulo, g.fimLinhas[0] - g.yTitulo,
           QStringLiteral("BLOCO 8 - DADOS ADICIONAIS DO PRODUTOR RURAL"));
    const double *f = g.fimLinhas;
    const auto c = [](double x, const QString &legenda, const QString &nome) { return Celula{x, legenda, nome}; };
    // Five rows between the six boundaries. The activities row has no label, and its four lines
    // are placed after this call.
    Linhas(
        p, e, d,
        {
            {f[0],
             f[1],
             {c(e, QStringLiteral("CONDIÇÃO DO CONTRIBUINTE"), QStringLiteral("lblCondicaoContribuinte")),
              c(3960 + k, QStringLiteral("DATA FINAL DO CONTRATO"), QStringLiteral("lblTerminoContrato")),
              c(7785 + k, QStringLiteral("ÁREA ARRENDADA (Ha.)"), QStringLiteral("lblAreaArrendada"))}},
            {f[1],
             f[2],
             {c(e, QStringLiteral("CPF DO PROPRIETÁRIO"), QStringLiteral("lblCpfProprietario")),
              c(3360 + k, QStringLiteral("NOME DO PROPRIETÁRIO"), QStringLiteral("lblNomeProprietario"))}},
            {f[2],
             f[3],
             {c(e, QStringLiteral("DOCUMENTO DE IDENTIFICAÇÃO DA PROPRIEDADE / CADASTRO"), QStringLiteral("lblTipDoc")),
              c(7800 + k, QStringLiteral("Nº DO DOCUMENTO"), QStringLiteral("lblNumeroDocumento"))}},
            {f[3], f[4], {c(e, QStringLiteral("ATIVIDADES SECUNDÁRIAS"), QString())}},
            {f[4],
             f[5],
             {c(e, g.legendaAreaTotal, QStringLiteral("lblAreaTotal")),
              c(3495 + k, QStringLiteral("ÁREA EM OUTRO ESTADO (Ha.)"), QStringLiteral("lblAreaOutroEstado")),
              c(5955 + k, QStringLiteral("ÁREA DE CULTIVO (Ha.)"), QStringLiteral("lblAreaCultivo")),
              c(8565 + k, QStringLiteral("ÁREA DE PASTO (Ha.)"), QStringLiteral("lblAreaPasto"))}},
        });
    // Four activity labels, named 1 to 4, at the tops the caller gives.
    for (int i = 0; i < 4; ++i)
        rotulo(p, QStringLiteral("lblAtvSecundariaProdutor%1").arg(i + 1), -1,
               QRectF(e + 45, g.yAtividades[i], 10170, altura(FonteValor)), FonteValor);
    // The last boundary is ruled here because Linhas draws only top rules.
    Traco(p, e, f[5], d, f[5]);
}

namespace {
void croquisEnderecos(ModeloPagina &p, double e, double d, double topo, double fim, double divisao)
{
    // dx moves positions laid out for a left edge of 480 to this frame's left edge.
    const double dx = e - 480;
    Traco(p, divisao, topo, divisao, fim);
    Texto(p, QRectF(e + 45, topo + 15, divisao - e - 60, altura(FonteLegenda)),
          QStringLiteral("ENDEREÇO DO ESTABELECIMENTO"));
    Texto(p, QRectF(divisao + 45, topo + 15, d - divisao - 60, altura(FonteLegenda)),
          QStringLiteral("ENDEREÇO DO CONTADOR"));
    const double corpo = fim - topo;
    // Bodies of 2295 or more get box rows 600 apart, starting 420 down; shorter bodies get rows
    // 500 apart, starting 300 down. Example: relFacSocioFim's body is 7740 − 5865 = 1875, so rows
    // sit at 300, 800 and 1300, and the last box ends at 1675.
    const double passo = corpo >= 2295 ? 600 : 500;
    const double primeira = corpo >= 2295 ? 420 : 300;
    // Two groups of four columns by three rows make 24 dotted boxes of 720 by 375.
    for (const double x0 : {945.0, 6180.0})
        for (int col = 0; col < 4; ++col)
            for (int lin = 0; lin < 3; ++lin) {
                static const double deslocamentos[] = {0, 1080, 2190, 3240};
                p.adicionaRetangulo({QRectF(x0 + deslocamentos[col] + dx, topo + primeira + lin * passo, 720, 375),
                                     TwipsPorPixel, EstiloTraco::Pontilhado});
            }
}

void croquisPropriedade(ModeloPagina &p, double e, double topo, double fim)
{
    // Drawn for a body from 2460 to 4755 on a box starting at 480, fitted into this one.
    const double dx = e - 480;
    // Vertical positions are scaled to fit the body, and x positions are only shifted. Example: a
    // body from 5010 to 7170 gives 2160 / 2295, about 0.94, while 2460 to 4755 gives exactly 1.
    const double escala = (fim - topo) / (4755.0 - 2460.0);
    // Maps a y of the reference layout into this body.
    const auto y = [&](double y0) { return topo + (y0 - 2460) * escala; };
    const double hTexto = altura(FonteCroquis);
    p.adicionaRetangulo({QRectF(4980 + dx, y(2640), 1320, y(3720) - y(2640))});
    Texto(p, QRectF(4980 + dx, (y(2640) + y(3720) - hTexto) / 2, 1320, hTexto), QStringLiteral("Propriedade"),
          FonteCroquis);
    // The same dotted lines, parentheses and captions are drawn at both sides of the property.
    for (const double x0 : {780.0, 7380.0}) {
        const double x = x0 + dx;
        Texto(p, QRectF(x - 120, y(3360) - 200, 120, altura(FonteParenteses)), QStringLiteral("("), FonteParenteses);
        Traco(p, x, y(3360), x + 3000, y(3360), TwipsPorPixel, EstiloTraco::Pontilhado);
        Texto(p, QRectF(x + 3000, y(3360) - 200, 120, altura(FonteParenteses)), QStringLiteral(")"), FonteParenteses);
        Texto(p, QRectF(x + 1100, y(3360) + 20, 1200, hTexto), QStringLiteral("Localidade"), FonteCroquis);
        const double xc = x + 700;
        Texto(p, QRectF(xc - 120, y(3960) - 200, 120, altura(FonteParenteses)), QStringLiteral("("), FonteParenteses);
        Traco(p, xc, y(3960), xc + 1200, y(3960), TwipsPorPixel, EstiloTraco::Pontilhado);
        Texto(p, QRectF(xc + 1200, y(3960) - 200, 120, altura(FonteParenteses)), QStringLiteral(")"), FonteParenteses);
        Texto(p, QRectF(xc + 1350, y(3960) - 180, 400, hTexto), QStringLiteral("Km"), FonteCroquis);
    }
    Traco(p, 3420 + dx, y(3840), 7860 + dx, y(3840));
    Traco(p, 3420 + dx, y(4200), 7860 + dx, y(4200));
    Texto(p, QRectF(5040 + dx, (y(3840) + y(4200) - hTexto) / 2, 1400, hTexto), QStringLiteral("Via de Acesso"),
          FonteCroquis);
    Texto(p, QRectF(600 + dx, y(4440), 2500, hTexto), QStringLiteral("Outras referências :"), FonteCroquis);
}

void declaracao(ModeloPagina &p, double e, double d, double t, bool produtor)
{
    const double dx = e - 480;
    Titulo(p, e, d, t, 300,
           produtor ? QStringLiteral("BLOCO 10 - DECLARAÇÃO DO RESPONSÁVEL")
                    : QStringLiteral("BLOCO 9 - DECLARAÇÃO DO RESPONSÁVEL PELA EMPRESA"));
    // A name and CPF row 390 tall sits under a 300-tall heading.
    const double r = t + 300, parte = r + 390;
    Linhas(p, e, d,
           {{r,
             parte,
             {Celula{e, QStringLiteral("NOME"), QStringLiteral("lblNomeResponsavel"), 8300},
              Celula{8925 + dx, QStringLiteral("CPF"), QStringLiteral("lblCpfResponsavel"), 1650}}}});
    // Closes the name row, since Linhas draws only its top rule.
    Traco(p, e, parte, d, parte);
    // A divider 1005 tall separates the signature area at the right from the cargo and declaration
    // area.
    Traco(p, 7140 + dx, parte, 7140 + dx, parte + 1005);
    Texto(p, QRectF(e + 45, parte + 10, 6500, altura(FonteLegenda)), QStringLiteral("CARGO"));
    rotulo(p, QStringLiteral("lblCargoResponsavel"), -1, QRectF(e + 45, parte + 150, 6500, altura(FonteValor)),
           FonteValor);
    Traco(p, e, parte + 480, 7140 + dx, parte + 480);
    Texto(p, QRectF(e + 45, parte + 490, 6600, altura(FonteLegenda)),
          QStringLiteral("DECLARO, SOB PENA DA LEI, QUE AS INFORMAÇÕES ORA PRESTADAS SÃO VERDADEIRAS."));
    // The place gives way to the date: ", dd/mm/yyyy" stays whole.
    p.adicionaRotulo({QStringLiteral("lblLocal"), -1, QString(), QRectF(e + 45, parte + 680, 6500, altura(FonteValor)),
                      FonteValor, Alinhamento::Esquerda, true, int(QStringLiteral(", dd/mm/yyyy").size())});
    Traco(p, 7800 + dx, parte + 810, 10635 + dx, parte + 810);
    Texto(p, QRectF(7800 + dx, parte + 825, 2835, altura(FonteLegenda)), QStringLiteral("ASSINATURA"));
}

void reparticao(ModeloPagina &p, double e, double d, double t, double fim, bool produtor)
{
    const double dx = e - 480;
    Titulo(p, e, d, t, 285,
           produtor ? QStringLiteral("BLOCO 11 - PARA USO DA REPARTIÇÃO FAZENDÁRIA ")
                    : QStringLiteral("BLOCO 10 - PARA USO DA REPARTIÇÃO FAZENDÁRIA "));
    // b is the top of the block's body, under its 285 heading.
    const double b = t + 285;
    const double hl = altura(FonteLegenda);
    const double coluna = 4260 + dx;
    const QString dataVazia = QStringLiteral("___/___/______");
    // Left column: receipt, stamp.
    Traco(p, coluna, b, coluna, fim);
    Traco(p, 2580 + dx, b, 2580 + dx, b + 375);
    Traco(p, e, b + 375, coluna, b + 375);
    Texto(p, QRectF(e + 45, b + 10, 2000, hl), QStringLiteral("PROTOCOLO DE RECEBIMENTO"));
    Texto(p, QRectF(2580 + dx + 45, b + 10, 1600, hl), QStringLiteral("DATA DE RECEBIMENTO"));
    Texto(p, QRectF(2580 + dx + 200, b + 190, 1400, hl), dataVazia);
    Texto(p, QRectF(e + 45, b + 390, 2000, hl), QStringLiteral("CARIMBO"));
    Traco(p, 870 + dx, fim - 420, 3570 + dx, fim - 420);
    Texto(p, QRectF(870 + dx + 300, fim - 400, 2400, hl), QStringLiteral("CARIMBO / MATRÍCULA / ASSINATURA"));
    // Right part: opinion.
    const double x = coluna + 60;
    Texto(p, QRectF(x, b + 10, d - x - 60, hl),
          QStringLiteral("PARECER - APÓS EXAME DOS DOCUMENTOS APRESENTADOS E DILIGÊNCIAS EFETUADAS OPINAMOS PELO:"));
    const double baixo = fim - 840;
    // The stamp box is at most 1200 tall; otherwise it takes what fits between b+360 and the
    // justification text, less 100. Example: 6735 to 10440 gives baixo 9600, and 8600 − 7095 − 100
    // = 1405, so the height is 1200. With 9720 to 13005 the height is 985.
    const double alturaCarimbo = std::min(1200.0, baixo - 1000 - (b + 360) - 100);
    // Two check boxes, 300 apart, one for approval and one for rejection.
    for (int i = 0; i < 2; ++i) {
        const double y = b + 330 + i * 300;
        p.adicionaRetangulo({QRectF(x + 60, y, 165, 180)});
        Texto(p, QRectF(x + 300, y, 1500, altura(FonteMarcas)),
              i ? QStringLiteral("INDEFERIMENTO") : QStringLiteral("DEFERIMENTO"), FonteMarcas);
    }
    Texto(p, QRectF(6300 + dx, b + 190, 4200, hl), QStringLiteral("CARIMBO E ASSINATURA"));
    p.adicionaRetangulo({QRectF(6300 + dx, b + 360, 4200, alturaCarimbo)});
    Texto(p, QRectF(x, baixo - 1000, 4000, hl), QStringLiteral("COM BASE NAS JUSTIFICATIVAS ABAIXO"));
    // Three justification rules at 720, 480 and 240 above baixo.
    for (int i = 3; i >= 1; --i)
        Traco(p, x + 60, baixo - i * 240, d - 120, baixo - i * 240);
    // Bottom of the right part: homologation, notice of receipt.
    Traco(p, coluna, baixo, d, baixo);
    Texto(p, QRectF(x, baixo + 10, 2000, hl), QStringLiteral("HOMOLOGAÇÃO"));
    Texto(p, QRectF(x, baixo + 220, 1700, hl), QStringLiteral("DATA DA HOMOLOGAÇÃO"));
    Texto(p, QRectF(x, baixo + 420, 1700, hl), dataVazia);
    Traco(p, 6030 + dx, fim - 300, 8700 + dx, fim - 300);
    Texto(p, QRectF(6030 + dx + 300, fim - 285, 2400, hl), QStringLiteral("ASSINATURA, CARIMBO E MATRÍCULA"));
    // The notice-of-receipt corner at the right runs from baixo down, with its date part cut off
    // 420 above the bottom.
    Traco(p, 8940 + dx, baixo, 8940 + dx, fim);
    Traco(p, 8940 + dx, fim - 420, d, fim - 420);
    Texto(p, QRectF(8940 + dx + 60, baixo + 10, d - 9000 - dx, hl), QStringLiteral("AVISO DE AR Nº"));
    Texto(p, QRectF(8940 + dx + 60, fim - 410, d - 9000 - dx, hl), QStringLiteral("DATA DO AR"));
    Texto(p, QRectF(8940 + dx + 200, fim - 230, 1400, hl), dataVazia);
}
}

void BlocosFinais(ModeloPagina &p, const GeometriaFinal &g)
{
    const double e = g.xEsquerda, d = g.xDireita;
    // Block numbers move up by one when block 8 is the producer's: the croquis is 8 or 9, the
    // declaration 9 or 10, and the office block 10 or 11.
    Titulo(p, e, d, g.yCroquis, 285,
           QStringLiteral("BLOCO %1 - CROQUIS (preenchimento obrigatório - indicar os logradouros ou pontos de "
                          "referência próximos)")
               .arg(g.produtor ? 9 : 8));
    // The croquis body runs from below its heading to the declaration's top, and the property
    // croquis scales to that height.
    if (g.produtor)
        croquisPropriedade(p, e, g.yCroquis + 285, g.yDeclaracao);
    else
        croquisEnderecos(p, e, d, g.yCroquis + 285, g.yDeclaracao, g.xDivisaoCroquis);
    // The declaration and office blocks follow at their own given tops, and the office block ends
    // at yFim.
    declaracao(p, e, d, g.yDeclaracao, g.produtor);
    reparticao(p, e, d, g.yReparticao, g.yFim, g.produtor);
}

}
