#pragma once
// Whether a list row shows its text whole: the rows of ink of the row, as the list drew it,
// against the same text drawn freely in the list's font. A row too low for its text (the
// accents of capitals stand above the font's ascent) clips the ink at its edge.

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <utility>

// The first and last image rows between de and ate holding ink (a pixel darker than mid grey);
// -1 when none.
inline std::pair<int, int> LinhasDeTinta(const QImage &imagem, int de, int ate)
{
    int topo = -1, base = -1;
    for (int y = de; y < ate; ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (qGray(imagem.pixel(x, y)) < 128) {
                if (topo < 0)
                    topo = y;
                base = y;
                break;
            }
    return {topo, base};
}

// Empty when the ink of the view's row stays off the row's edges and is as tall as the row's
// text drawn freely; else what is wrong. The view shows dark text on a light base, the row not
// selected.
inline QString TintaCortadaNaLinha(QAbstractItemView &vista, int linha, const QString &texto)
{
    const QImage imagem = vista.viewport()->grab().toImage();
    const QRect r = vista.visualRect(vista.model()->index(linha, 0));
    const auto [topo, base] = LinhasDeTinta(imagem, r.top(), r.bottom() + 1);
    const QFontMetrics metrica(vista.font());
    QImage livre(qMax(400, 2 * metrica.horizontalAdvance(texto)), 4 * metrica.height(), QImage::Format_RGB32);
    livre.fill(Qt::white);
    {
        QPainter p(&livre);
        p.setFont(vista.font());
        p.setPen(Qt::black);
        p.drawText(10, 2 * metrica.height(), texto);
    }
    const auto [topoLivre, baseLivre] = LinhasDeTinta(livre, 0, livre.height());
    if (topo <= r.top() || base >= r.bottom() || base - topo != baseLivre - topoLivre)
        return QStringLiteral("ink %1..%2 in row %3..%4; drawn freely %5 rows")
            .arg(topo)
            .arg(base)
            .arg(r.top())
            .arg(r.bottom())
            .arg(baseLivre - topoLivre + 1);
    return QString();
}
