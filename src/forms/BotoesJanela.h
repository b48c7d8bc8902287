#pragma once
// Enter and Esc as the program's windows had them: Enter on a focused button presses that
// button, Enter anywhere else presses the window's default button (nothing when it has none),
// and Esc presses its cancel button (nothing when it has none). Either press is a click: the
// field typed in is left first. Qt's own dialogs would press the first button on Enter and
// close on Esc.

#include <functional>

class QPushButton;
class QWidget;

// Call once the window's buttons exist. A hidden or disabled button is never pressed.
void DefineBotoesJanela(QWidget *janela, QPushButton *padrao = nullptr, QPushButton *cancelar = nullptr);

// For a window whose cancel button is that of the page shown: Esc presses the button the
// function names at the moment of the key.
void DefineBotoesJanela(QWidget *janela, QPushButton *padrao, std::function<QPushButton *()> cancelar);
