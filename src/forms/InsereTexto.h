#pragma once
// What a line box takes of a text typed, pasted or dropped into it: one line, composed, each
// character through the box's key-press event; a character the files cannot carry is refused,
// and the rest goes in at once, as much of it as the box has room for. The user is told once,
// when the event is over, which characters were refused and whether the text was cut. The text
// box, the masked box, the grid's cell editor and the editable combo all take text through here.

#include "Recusa.h"

#include <QList>
#include <QString>

#include <functional>

class QLineEdit;

// The key-press event of a box, which may change the key code or discard the key (0); empty when
// nothing listens to it.
using EventoTecla = std::function<void(int &)>;
// What a box took of the characters given it: how many, from the first (the rest found no room),
// and whether it has room for no more.
struct Colocados {
    qsizetype postos = 0;
    bool cheio = false;
};
// Places accepted characters at the caret (over the selection), in one change of the box.
using PoeTexto = std::function<Colocados(const QString &)>;

// Inserts the text at the caret of the line box, each character judged as if typed. An accent
// alone at the start goes onto the letter before the caret.
void InsereNaLinha(QLineEdit *linha, const QString &texto, const EventoTecla &keyPress, const PoeTexto &poe);

// PoeTexto of a plain line box: one insert of as much as its length limit leaves room for.
Colocados InsereAteOLimite(QLineEdit *linha, const QString &texto);

// Said when a text put into a box did not fit whole.
inline const QString MsgTextoCortado = QStringLiteral("O texto não cabe inteiro no campo: foi mantido só o que cabe.");
// What one insertion lost: the text cut, the characters refused (each named once); none when
// nothing was lost.
Veredito RecusaInsercao(const QList<char32_t> &recusados, bool cortado);

// Whether a key typed, as its key-press event left it, may go in; the user is told when not.
bool AdmiteTecla(int codigo);

// Whether a key typed must go through InsereNaLinha rather than in as one key code: an accent
// typed alone, or several characters at once (one beyond the 16-bit range is two).
bool TeclaComoTexto(const QString &textoTecla);
