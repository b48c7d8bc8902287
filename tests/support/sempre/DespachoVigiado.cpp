// Linked into every test program: a pass of the event loop begun inside a statement of the data
// file or its wait on a busy file stops the program there, whatever the test looks at.

#include "VigiaDespacho.h"

#include <QCoreApplication>

namespace {

void vigia()
{
    VigiaDespacho::conecta([] {
        if (ChamadaDeDadosEmCurso())
            qFatal("the event loop ran inside a statement of the data file or its wait");
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(vigia)
