#pragma once
// Presses the button of each modal window of the export and import of all data as it shows,
// as the user would during the migration.

#include "frmExpTodos.h"
#include "frmImpTodos.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>

class Continuador {
public:
    // `exportado` runs once the export is done, before its button is pressed.
    explicit Continuador(std::function<void()> exportado = {})
    {
        QObject::connect(&m_timer, &QTimer::timeout, [exportado] {
            if (auto *exp = qobject_cast<frmExpTodos *>(QApplication::activeModalWidget())) {
                if (exportado)
                    exportado();
                exp->ui.cmd_Continua->click();
            } else if (auto *imp = qobject_cast<frmImpTodos *>(QApplication::activeModalWidget()))
                imp->ui.cmd_Continua->click();
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};
