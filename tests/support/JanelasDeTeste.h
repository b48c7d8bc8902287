#pragma once
// The program's window set-up for tests that open child windows: an MDI area registered as the
// program's, and every window unloaded between tests.

#include "RegistroJanelas.h"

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

// Unloads every window still loaded and lets their deferred deletions run.
inline void DescarregaJanelas()
{
    for (QWidget *w : RegistroJanelas::Todas())
        RegistroJanelas::Descarrega(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
