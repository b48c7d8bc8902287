#pragma once
// Our own Windows-1252 codec: every text file the program writes, and the check code that
// closes them, depend on these byte values, whatever the machine offers.

#include "Recusa.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace Windows1252 {
// One byte per UTF-16 unit, so a record keeps the width its text had; "?" for what the code
// page cannot hold.
QByteArray codifica(const QString &texto);
// Every byte has a character; decoding then encoding gives back the same bytes.
QString decodifica(const QByteArray &bytes);
// The byte of one character, or -1 when the code page cannot hold it.
int byteDe(QChar c);
// Where a text stops fitting one line of a file: its first character the code page lacks
// (primeiroNaoCarregado) or its first line break (CR or LF); -1 when none.
qsizetype PrimeiroForaDaLinha(QStringView texto);
// The character at the position, both units of one beyond the basic plane.
QStringView CaractereEm(QStringView texto, qsizetype posicao);
// A character of the lower half or of Latin-1's upper half: its byte is its own code, and it
// reads back as itself. Nearly every character of the program's files is one.
inline bool MesmoCodigo(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
}

// Whether the code page carries a character, a code point beyond the 16-bit range included (it
// never does).
bool carrega(char32_t c);
// The position of the first character the code page cannot carry, -1 when it carries them all.
// A pair of surrogates counts as one character, at the position of its first half.
qsizetype primeiroNaoCarregado(QStringView texto);

// Text as the files hold it: each letter and its accents one character (NFC), as a Brazilian
// keyboard types them; text copied from some documents keeps the accent apart.
QString compoe(const QString &texto);
// Upper case, one character for one: a letter whose capital is not one character of the code page
// (ß, µ, ƒ) stays as it is.
QString maiusculas(const QString &texto);

// A character as a sentence shows it to the user: between quotes with its code ("Ł" (U+0141)),
// or its code alone when it cannot be seen (an accent alone, a control, an invisible space).
QString descreve(char32_t c);
// The refusal of characters the code page cannot carry, each named once, in the order given.
Recusa recusaCaracteres(const QList<char32_t> &caracteres);
}

