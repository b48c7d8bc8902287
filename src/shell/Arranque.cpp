#include "Arranque.h"

#include "frmAbertura.h"
#include "frmPrincipal.h"

#include <QTimer>

void PreparaPrincipal(frmAbertura *abertura)
{
    if (frmPrincipal::instancia())
        return;
    // The splash offers nothing to do: nothing writes the data file before the load.
    (new frmPrincipal(abertura->entregaTrava()))->PreparaCarga();
}

frmPrincipal *AbrePrincipal(frmAbertura *abertura)
{
    auto *principal = frmPrincipal::instancia();
    if (!principal)
        principal = new frmPrincipal(abertura->entregaTrava());
    // The start-up window may be running this from its own timer: delete it later.
    abertura->tmrTimer->stop();
    abertura->hide();
    abertura->deleteLater();
    principal->MDIForm_Load();
    principal->show();
    // Where no window manager gives the new window the keyboard, no key would reach it until a click.
    principal->activateWindow();
    return principal;
}
