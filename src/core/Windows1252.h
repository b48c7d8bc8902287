#pragma once
// Our own Windows-1252 codec: every text file the program writes, and the check code that
// closes them, depend on these byte values, whatever the machine offers.

#include <QByteArray>
#include <QString>

namespace Windows1252 {
// One byte per UTF-16 unit, so a record keeps the width its text had; "?" for what the code
// page cannot hold.
QByteArray codifica(const QString &texto);
// Every byte has a character; decoding then encoding gives back the same bytes.
QString decodifica(const QByteArray &bytes);
// The byte of one character, or -1 when the code page cannot hold it.
int byteDe(QChar c);
// Where a text stops fitting the code page: the position of its first character the code page
// lacks (of the first unit of a character beyond the basic plane); -1 when none.
qsizetype PrimeiroForaDoCodigo(QStringView texto);
// The same, a line break (CR or LF) counting too: where a text stops fitting one line of a file.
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
}
