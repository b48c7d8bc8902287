#pragma once
// A box too narrow for its text shows the whole text in its tooltip, above the box's own
// tooltip when it has one, so no text the user reads stays cut.

class QHelpEvent;
class QString;
class QWidget;

// For a tooltip event of the box: shows the text when it is wider than the width the box gives
// it; true when shown.
bool MostraTextoInteiro(QWidget *caixa, const QHelpEvent *evento, const QString &texto, int largura);
