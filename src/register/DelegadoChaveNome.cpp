/*
 * Paints a row as two columns. The callback gives where the name starts, and the style draws the
 * item's background, selection and focus with the text left out. The key is then drawn in a column
 * of fixed width, with the name after it, cut with an ellipsis at the right; a negative start
 * hands the row to the default painting.
 */
#include "DelegadoChaveNome.h"

#include <QApplication>
#include <QPainter>

DelegadoChaveNome::DelegadoChaveNome(InicioNome inicioNome, QObject *parent)
    : DelegadoLinha(parent), m_inicioNome(std::move(inicioNome))
{}

void DelegadoChaveNome::paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const
{
    const QString texto = indice.data(Qt::DisplayRole).toString();
    const int inicioNome = m_inicioNome(texto);
    if (inicioNome < 0) {
        QStyledItemDelegate::paint(p, opcao, indice);
        return;
    }
    QStyleOptionViewItem fundo = opcao;
    initStyleOption(&fundo, indice);
    fundo.text.clear();
    const QWidget *lista = opcao.widget;
    QStyle *estilo = lista ? lista->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &fundo, p, lista);

    const QRect area = opcao.rect.adjusted(4, 0, -4, 0);
    // The key column is as wide as a CNPJ in display form in the row's font, plus 24 pixels, so
    // names start at the same x under a CPF or a CNPJ.
    const int larguraChave = opcao.fontMetrics.horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 24;
    const QPalette::ColorRole papel =
        (opcao.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    p->save();
    p->setPen(opcao.palette.color(papel));
    // Moving the right edge by larguraChave minus the area's width leaves a rectangle exactly
    // larguraChave wide.
    p->drawText(area.adjusted(0, 0, larguraChave - area.width(), 0), Qt::AlignVCenter | Qt::AlignLeft,
                texto.left(inicioNome).trimmed());
    p->drawText(area.adjusted(larguraChave, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                opcao.fontMetrics.elidedText(texto.mid(inicioNome), Qt::ElideRight, area.width() - larguraChave));
    p->restore();
}
