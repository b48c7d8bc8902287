#pragma once
// The item delegate of the lists: a row as tall as its text drawn whole. The accents of
// capitals (Á, Ê, Ñ) stand above the ascent of common faces, and a row only as tall as the
// font's line cut them off.

#include <QStyledItemDelegate>

class QFontMetrics;

class DelegadoLinha : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
};

// The height of a row whose text, centred in it, shows whole in the font.
int AlturaLinhaInteira(const QFontMetrics &metrica);
