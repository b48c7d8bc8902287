#pragma once
// What a line box takes of a text typed, pasted or dropped into it: one line, composed, each
// character through the box's key-press event; a character the files cannot carry is refused,
// and the user told which once the event is over, while the rest goes in. The text box, the
// masked box, the grid's cell editor and the editable combo all take text through here.

#include <QString>

#include <functional>

class QLineEdit;

// The key-press event of a box, which may change the key code or discard the key (0).
using EventoTecla = std::function<void(int &)>;

// Inserts the text at the caret of the line box, each character as if typed; poe places one
// accepted character (the masked box puts it into its mask). An accent alone at the start goes
// onto the letter before the caret.
void InsereNaLinha(QLineEdit *linha, const QString &texto, const EventoTecla &keyPress,
                   const std::function<void(QChar)> &poe);

// Whether a key typed, as its key-press event left it, may go in; the user is told when not.
bool AdmiteTecla(int codigo);

// Whether a key typed must go through InsereNaLinha rather than in as one key code: an accent
// typed alone, or several characters at once (one beyond the 16-bit range is two).
bool TeclaComoTexto(const QString &textoTecla);
