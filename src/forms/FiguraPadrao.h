#pragma once
// The style's standard pictures for buttons. The style draws one anew at each request, which
// costs more than making the rest of a button: each is drawn once a run and shared.

#include <QIcon>
#include <QStyle>

const QIcon &FiguraPadrao(QStyle::StandardPixmap qual);
