#pragma once
// The drawing of the FAC pages: the frame every page shares and the blocks the seven report
// forms are made of, as items of a page model. Positions in twips from the page's top left.

#include "ModeloPagina.h"

#include <QList>
#include <QString>

namespace DesenhoFac {

inline const Fonte FonteLegenda{QStringLiteral("Times New Roman"), 6};
inline const Fonte FonteValor{QStringLiteral("Times New Roman"), 9};
inline const Fonte FonteTitulo{QStringLiteral("Times New Roman"), 9.75, true, true};

// Drawing area of the first page and of the others.
inline const QSizeF TamanhoPrimeiraPagina(11400, 14595);
inline const QSizeF TamanhoPagina(11595, 14595);

// One box of a row: its left edge, caption and value label (none when the name is empty).
struct Celula {
    double x = 0;
    QString legenda;
    QString rotulo;
    double largura = 0; // of the value label; 0: up to the next box
    Fonte fonte = FonteValor;
};
// A row of boxes between two heights; boxes run to the next one or to the right edge.
struct Linha {
    double y0 = 0, y1 = 0;
    QList<Celula> celulas;
    double xDireita = 0; // 0: the block's right edge
};

// The emblem of the header: a neutral shield with a star, of our own.
QImage EmblemaFac();
inline const QString ArquivoEmblemaFac = QStringLiteral("emblema_fac.png");

// Header: emblem, heading lines, "FAC", the "ETIQUETA" and "INSCRIÇÃO ESTADUAL" box (with
// lblInscricaoEstadual when asked).
void Cabecalho(ModeloPagina &p, double xEsquerda, double xDireita, bool comInscricao);
// Footer: "PÁGINA :" with lblPagina and "PELMORA   versão " with lblVersao.
void Rodape(ModeloPagina &p, double y, double xPagina, double xLblPagina, double xVersao, double xLblVersao);
// A block's heading band between two thick lines.
void Titulo(ModeloPagina &p, double xEsquerda, double xDireita, double y, double altura, const QString &texto);
// Rows of boxes: a line above each row, a line between boxes, captions and value labels
// (index for the partner slots of a page with three).
void Linhas(ModeloPagina &p, double xEsquerda, double xDireita, const QList<Linha> &linhas, int indice = -1);
// A free caption or text.
void Texto(ModeloPagina &p, const QRectF &r, const QString &texto, const Fonte &fonte = FonteLegenda);
void Traco(ModeloPagina &p, double x1, double y1, double x2, double y2, double espessura = TwipsPorPixel,
           EstiloTraco estilo = EstiloTraco::Solido);
// The two sides and the bottom of the page's ruled frame.
void Moldura(ModeloPagina &p, double xEsquerda, double xDireita, double yTopo, double yFim);

// Block 7, one partner, with its origin at (x, y) and its end at yFim.
void BlocoSocio(ModeloPagina &p, double x, double y, double yFim, const QString &legendaInicio, double yAssinatura,
                int indice = -1);

// Block 8 of a rural producer, on the page's box; its rows' heights and the activity lines.
struct GeometriaProdutor {
    double xEsquerda = 0, xDireita = 0;
    double deslocamento = 0; // of the inner box edges from those of the closing page
    double yTitulo = 0;
    double fimLinhas[6] = {}; // heading end, then the end of each of the five rows
    double yAtividades[4] = {};
    QString legendaAreaTotal;
};
void BlocoProdutor(ModeloPagina &p, const GeometriaProdutor &g);

// The closing blocks: croquis, declaration of the responsible person, office use.
struct GeometriaFinal {
    double xEsquerda = 0, xDireita = 0;
    double yCroquis = 0, yDeclaracao = 0, yReparticao = 0, yFim = 0;
    bool produtor = false;      // croquis of the property, blocks numbered 9 to 11
    double xDivisaoCroquis = 0; // addresses: the line between the two halves
};
void BlocosFinais(ModeloPagina &p, const GeometriaFinal &g);

}
