/*
 * Works out where a child window goes in the main window, in twips, and moves the window's frame
 * there, or the bare widget if it has no frame. It also hides that frame.
 */
#include "JanelaFilha.h"

#include "RegistroJanelas.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace {
constexpr int TwipsPorPolegada = 1440;

QWidget *moldura(QWidget *janela)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    return sub ? static_cast<QWidget *>(sub) : janela;
}
}

void PosicionaFilha(QWidget *janela, int esquerdaTwips, int topoTwips)
{
    QWidget *m = moldura(janela);
    if (m == janela && janela->isWindow())
        return; // a top-level window has no client area to be placed in
    // Twips become pixels at 1440 per inch, and integer division truncates: 720 twips at 96 dpi
    // gives 48 px.
    m->move(esquerdaTwips * janela->logicalDpiX() / TwipsPorPolegada,
            topoTwips * janela->logicalDpiY() / TwipsPorPolegada);
}

void MostraFilhaEm(QWidget *janela, int esquerdaTwips, int topoTwips)
{
    RegistroJanelas::MostraFilha(janela);
    PosicionaFilha(janela, esquerdaTwips, topoTwips);
}

void OcultaFilha(QWidget *janela) { moldura(janela)->hide(); }
