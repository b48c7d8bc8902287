#pragma once
// Presses the button of each modal window of the export and import of all data as it shows,
// as the user would during the migration.

#include "frmExpTodos.h"
#include "frmImpTodos.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

class Continuador {
public:
    Continuador()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto *exp = qobject_cast<frmExpTodos *>(QApplication::activeModalWidget()))
                exp->ui.cmd_Continua->click();
            else if (auto *imp = qobject_cast<frmImpTodos *>(QApplication::activeModalWidget()))
                imp->ui.cmd_Continua->click();
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};
