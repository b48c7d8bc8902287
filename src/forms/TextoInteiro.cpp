#include "TextoInteiro.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

bool MostraTextoInteiro(QWidget *caixa, const QHelpEvent *evento, const QString &texto, int largura)
{
    if (texto.isEmpty() || caixa->fontMetrics().horizontalAdvance(texto) <= largura)
        return false;
    const QString propria = caixa->toolTip();
    // As plain text on one line: a tooltip would read a "<" as markup and wrap a long text.
    QToolTip::showText(evento->globalPos(),
                       Qt::convertFromPlainText(propria.isEmpty() ? texto : texto + QLatin1Char('\n') + propria,
                                                Qt::WhiteSpaceNoWrap),
                       caixa);
    return true;
}
