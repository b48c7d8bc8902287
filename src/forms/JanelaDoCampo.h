#pragma once
// Which window a control belongs to, and how that window stands in the main window: what every
// part of the close controller asks of a field before it acts on it.

class QFocusEvent;
class QMdiSubWindow;
class QWidget;

// Whether a focus change is a move between fields (not a window activation or popup).
bool MudancaDeCampo(const QFocusEvent *evento);

// The window a control belongs to: its top-level window, or the child window of the main
// window's MDI area that holds it.
QWidget *JanelaDe(QWidget *controle);

// A child window of the main window minimised or shaded: its frame is shown, the window itself
// hidden, and it is as open as a shown one.
QMdiSubWindow *Dobrada(const QWidget *janela);

// Where the user has the window: shown, or folded in the main window.
bool Aberta(const QWidget *janela);
