/*
 * Places a window at a left and top given in twips, at 15 twips per pixel, measured from its
 * screen's top-left corner.
 */
#include "PosicaoTela.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
constexpr int TwipsPorPixel = 15;
}

void PosicionaNaTela(QWidget *janela, int esquerdaTwips, int topoTwips)
{
    const QScreen *tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    const QPoint origem = tela ? tela->geometry().topLeft() : QPoint();
    // Integer division truncates, so 1000 twips becomes 66 pixels.
    janela->move(origem + QPoint(esquerdaTwips / TwipsPorPixel, topoTwips / TwipsPorPixel));
}
