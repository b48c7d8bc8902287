#pragma once
// The menu bar from the keyboard: F10, from any window of the program that no modal window
// covers, puts the keyboard on the menu bar's first item, as the desktops do. The arrows go
// from item to item (a menu opens under its item), the item's letter goes to it, Enter, Space
// or the down arrow acts, and Esc gives the keyboard back to the field it came from. The
// child windows' own access keys (Alt with a letter) keep precedence over the menu's.

class QMenuBar;

void MenuPeloTeclado(QMenuBar *barra);
