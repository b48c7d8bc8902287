#include "DelegadoLinha.h"

#include <QFontMetrics>

#include <algorithm>

int AlturaLinhaInteira(const QFontMetrics &metrica)
{
    // The capitals with the marks the users' names carry, and the letters that go lowest.
    static const QString amostra = QStringLiteral("ÁÉÍÓÚÂÊÔÃÕÀÇÑÜgjpqy");
    const QRect tinta = metrica.tightBoundingRect(amostra);
    const int acima = std::max(0, -tinta.top() - metrica.ascent());
    const int abaixo = std::max(0, tinta.bottom() + 1 - metrica.descent());
    // The text is centred: what stands out on one side needs its room on both; one pixel
    // each side for the selection's edge.
    return metrica.height() + 2 * std::max(acima, abaixo) + 2;
}

QSize DelegadoLinha::sizeHint(const QStyleOptionViewItem &opcao, const QModelIndex &indice) const
{
    QSize tamanho = QStyledItemDelegate::sizeHint(opcao, indice);
    tamanho.setHeight(std::max(tamanho.height(), AlturaLinhaInteira(opcao.fontMetrics)));
    return tamanho;
}
