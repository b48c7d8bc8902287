#pragma once
// Child windows of the declaration road: placed at a position in twips of the main window's
// client area, and hidden while a window opened from them is open, keeping their state.

class QWidget;

// Shows the window as a child of the main window with its top left corner at the position.
void MostraFilhaEm(QWidget *janela, int esquerdaTwips, int topoTwips);
// Moves an already shown child window back to the position.
void PosicionaFilha(QWidget *janela, int esquerdaTwips, int topoTwips);
// Hides the window (and its frame in the main window), leaving it loaded.
void OcultaFilha(QWidget *janela);
