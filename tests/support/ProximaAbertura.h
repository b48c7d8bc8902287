#pragma once
// The start that follows a kill, as the user meets it: the start-up window's load, every box it
// shows answered with OK and kept. The window is gone, its lock let go, when this returns.

#include "MsgBox.h"
#include "Respondedor.h"
#include "frmAbertura.h"

#include <QStringList>

struct AberturaSeguinte {
    frmAbertura::Resultado resultado;
    QStringList caixas; // "title: text" of each box
    // The main window comes and nothing was said.
    bool semTropeco() const { return resultado == frmAbertura::Resultado::MostraPrincipal && caixas.isEmpty(); }
};

inline AberturaSeguinte AbreDeNovo()
{
    QStringList caixas;
    const RespondedorNoEscopo<RespondedorMsgBox> responde(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
        caixas << p.titulo + QStringLiteral(": ") + p.texto;
        return vbOK;
    });
    frmAbertura abertura;
    const frmAbertura::Resultado r = abertura.Form_Load();
    return {r, caixas};
}
