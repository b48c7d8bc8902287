#include "FiguraPadrao.h"

#include <QApplication>

#include <map>
#include <utility>

const QIcon &FiguraPadrao(QStyle::StandardPixmap qual)
{
    // By style as well: a picture of one style is not another's.
    static std::map<std::pair<const QStyle *, int>, QIcon> figuras;
    QStyle *estilo = QApplication::style();
    const auto chave = std::make_pair(static_cast<const QStyle *>(estilo), int(qual));
    auto it = figuras.find(chave);
    if (it == figuras.end())
        it = figuras.emplace(chave, estilo->standardIcon(qual)).first;
    return it->second;
}
