#pragma once
// The menu bar from the keyboard: F10, from any window of the program that no modal window
// covers, whatever has the keyboard or when nothing has it, puts the keyboard on the menu bar's
// first item, as the desktops do. The arrows go from item to item (a menu opens under its item),
// the letter underlined in an item's caption opens its menu or acts, Enter, Space or the down
// arrow acts, and Esc or F10 again gives the keyboard back to the field it came from; so does
// the main window's return after a window that an item showed. The child windows' own access
// keys (Alt with a letter) keep precedence over the menu's.

class QMenuBar;

void MenuPeloTeclado(QMenuBar *barra);
