/*
 * Draws the editor's button pictures with QPainter on 24-pixel transparent squares and keeps each
 * as an icon for the run. desenha picks the drawing of each Figura from rectangles, lines and two
 * helpers: pagina for a page with a folded corner, and seta for a line ending in a filled head.
 * IconeFigura draws a figure the first time it is asked for and returns the kept icon after that.
 */
#include "FigurasBotoes.h"

#include <QGuiApplication>
#include <QPainter>
#include <cmath>
#include <QPainterPath>
#include <QPixmap>

#include <map>

namespace {

// Every coordinate below lies within this square, in pixels.
constexpr int Lado = 24;

void pagina(QPainter &p)
{
    QPainterPath folha;
    folha.moveTo(5, 2);
    folha.lineTo(15, 2);
    folha.lineTo(19, 6);
    folha.lineTo(19, 22);
    folha.lineTo(5, 22);
    folha.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(folha);
    // The fold lines are drawn after the filled outline so that they sit on top of the white.
    p.drawLine(15, 2, 15, 6);
    p.drawLine(15, 6, 19, 6);
}

void seta(QPainter &p, QPointF de, QPointF ate, const QColor &cor)
{
    p.setPen(QPen(cor, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(de, ate);
    // The head is built from the unit direction u and its normal n: its tip lies 2 pixels past
    // ate, its base 4 back and 3.5 to each side. From (9,15) to (21,15), u is (1,0) and n is
    // (0,1), giving a tip at (23,15) and base corners at (17,18.5) and (17,11.5).
    const QPointF d = ate - de;
    const double comprimento = std::hypot(d.x(), d.y());
    const QPointF u = d / comprimento;
    const QPointF n(-u.y(), u.x());
    p.setBrush(cor);
    // With no pen, the head is filled without an outline. The painter is left in that state, and
    // each case sets its own pen before it draws again.
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF{ate + u * 2, ate - u * 4 + n * 3.5, ate - u * 4 - n * 3.5});
}

void desenha(QPainter &p, Figura figura)
{
    // A Figura not among the cases draws nothing and leaves the square transparent.
    switch (figura) {
    case Figura::PaginaEmBranco: pagina(p); break;
    case Figura::PaginaEditada:
        pagina(p);
        p.setPen(QPen(QColor(0, 0, 128), 1));
        // Four text lines, at y 9, 12, 15 and 18.
        for (int y = 9; y <= 18; y += 3)
            p.drawLine(8, y, 16, y);
        p.setPen(QPen(QColor(200, 120, 0), 2));
        p.drawLine(12, 19, 21, 10);
        break;
    case Figura::CaixaComX:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(230, 200, 150));
        p.drawRect(3, 8, 18, 13);
        p.drawLine(3, 8, 6, 4);
        p.drawLine(21, 8, 18, 4);
        p.drawLine(6, 4, 18, 4);
        p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(8, 11, 16, 19);
        p.drawLine(16, 11, 8, 19);
        break;
    case Figura::Impressora:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(7, 2, 10, 8);
        p.setBrush(QColor(170, 170, 170));
        p.drawRoundedRect(2, 9, 20, 9, 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(6, 15, 12, 7);
        p.setPen(QPen(Qt::darkGreen, 2));
        p.drawPoint(19, 12);
        break;
    case Figura::CaixaMarcada:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(3, 5, 15, 15);
        p.setPen(QPen(QColor(0, 140, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(6, 12), QPointF(10, 17), QPointF(21, 3)});
        break;
    case Figura::Disquete:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(40, 60, 140));
        p.drawRect(3, 3, 18, 18);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(7, 3, 10, 6);
        p.setBrush(Qt::white);
        p.drawRect(6, 13, 12, 8);
        break;
    case Figura::ComputadorSeta:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(2, 4, 14, 11);
        p.setBrush(QColor(0, 90, 160));
        p.drawRect(4, 6, 10, 7);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(5, 17, 8, 3);
        seta(p, QPointF(14, 20), QPointF(21, 13), QColor(0, 120, 0));
        break;
    case Figura::PastaSetaVermelha:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(230, 190, 70));
        p.drawRect(2, 8, 16, 12);
        p.drawPolygon(QPolygonF{QPointF(2, 8), QPointF(4, 5), QPointF(9, 5), QPointF(11, 8)});
        seta(p, QPointF(9, 15), QPointF(21, 15), QColor(210, 0, 0));
        break;
    case Figura::Lupa:
        p.setPen(QPen(QColor(90, 60, 20), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(14, 14, 21, 21);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QPointF(10, 10), 7, 7);
        break;
    }
}

}

// Drawn once a run: the taxpayer editor asks for its buttons' drawings each time it makes a tab.
// Let go with the application, before the graphics it needs are gone.
QIcon IconeFigura(Figura figura)
{
    static std::map<Figura, QIcon> feitas;
    // The map is empty only on the first call, because each call adds the entry it asks for. The
    // clearing is therefore connected once.
    if (feitas.empty())
        QObject::connect(qApp, &QObject::destroyed, [] { feitas.clear(); });
    // operator[] adds a null icon for a figure not yet drawn, and the test below takes that as the
    // sign to draw it.
    QIcon &icone = feitas[figura];
    if (icone.isNull()) {
        QPixmap imagem(Lado, Lado);
        imagem.fill(Qt::transparent);
        QPainter p(&imagem);
        p.setRenderHint(QPainter::Antialiasing);
        desenha(p, figura);
        // The painter is ended before the pixmap goes into the icon, so the drawing is complete.
        p.end();
        icone = QIcon(imagem);
    }
    return icone;
}
