#pragma once
// The barcode number drawn as Interleaved 2 of 5: bar positions in twips, the picture of the
// slip's bar box (15 twips to the pixel), the bitmap codbarra.bmp in the program folder and
// the one row of CodBarra from which the slip template takes the picture.

#include "Impressora.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

// One element: a bar and the space after it. A narrow bar or space is 15 twips, a wide one 45.
// 'A' narrow bar, narrow space; 'B' narrow, wide; 'C' wide, narrow; 'D' wide, wide.
struct ElementoBarra {
    int x = 0; // centre of the bar, in twips from the left of the bar box
    char tipo = 'A';
    bool larga() const { return tipo == 'C' || tipo == 'D'; }
};

// Size of the bank copy's bar box, in twips (the screen drew it at TwipsPorPixel).
constexpr int LarguraCaixaBarras = 6555;
constexpr int AlturaCaixaBarras = 735;
constexpr int TwipsBarraFina = 15; // one pixel of the screen
constexpr int TwipsBarraLarga = 45;

// The five elements of a digit pair (00 to 99): bar widths from the tens digit, space widths
// from the units digit; empty outside 0 to 99.
QString ElementosDoPar(int par);

// Every element of the symbol: start "A A", the pairs from the left, stop "C A". The code is
// a text of digits of even length; a character that is no digit throws Erro 13.
std::vector<ElementoBarra> ElementosDoCodigo(const QString &codigo);

// The black rectangle of an element's bar, in twips of the bar box.
QRectF RetanguloBarra(const ElementoBarra &e);

// The bar box as the screen drew it: 437 x 49 pixels, white, black bars of 1 and 3 pixels.
QImage ImagemCodigoBarras(const QString &codigo);

// The picture as a Windows bitmap.
QByteArray BitmapCodigoBarras(const QString &codigo);

// Path of codbarra.bmp in the program folder.
QString CaminhoBitmapCodigoBarras();

// Replaces the row of CodBarra by the code and the bytes of the bitmap file, in one
// transaction: on failure the previous row stays and the error is thrown.
void GravaCodigoBarras(const QString &codigo, const QString &caminhoBitmap);

// Writes codbarra.bmp (replacing it whole) and stores it with the code in CodBarra; throws Erro.
void GeraBarras(const QString &codigo);
