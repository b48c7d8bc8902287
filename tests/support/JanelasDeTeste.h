#pragma once
// The program's window set-up for tests that open child windows: an MDI area registered as the
// program's, and every window unloaded between tests.

#include "MsgBox.h"
#include "RegistroJanelas.h"
#include "Respondedor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>

class AreaMdiDeTeste {
public:
    AreaMdiDeTeste()
    {
        m_area.resize(900, 600);
        m_area.show();
        RegistroJanelas::DefineAreaMdi(&m_area);
    }
    ~AreaMdiDeTeste() { RegistroJanelas::DefineAreaMdi(nullptr); }
    AreaMdiDeTeste(const AreaMdiDeTeste &) = delete;
    AreaMdiDeTeste &operator=(const AreaMdiDeTeste &) = delete;

private:
    QMdiArea m_area;
};

// Unloads every window still loaded and lets their deferred deletions run; a window that asks
// about unsaved work is told No, so that it gives the work up.
inline void DescarregaJanelas()
{
    RespondedorNoEscopo naoSalva(InstalaRespondedorMsgBox, [](const PedidoMsgBox &) { return int(vbNo); });
    for (QWidget *w : RegistroJanelas::Todas())
        RegistroJanelas::Descarrega(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
