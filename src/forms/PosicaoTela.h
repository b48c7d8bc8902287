#pragma once
// A window placed on the screen as the program's windows were: left and top in twips from the
// screen's top-left corner.

class QWidget;

void PosicionaNaTela(QWidget *janela, int esquerdaTwips, int topoTwips);
