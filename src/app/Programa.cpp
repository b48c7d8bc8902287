#include "Programa.h"

#include "Ajuda.h"
#include "Arranque.h"
#include "GeraDeclaracao.h"
#include "ImpressaoFac.h"
#include "InstalaDare.h"
#include "InstalaFac.h"
#include "InstalaTroca.h"
#include "TraducaoQt.h"
#include "frmAbertura.h"
#include "frmAbreContribuinte.h"
#include "frmEscDec.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QTimer>

void InstalaPrograma()
{
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    // The start-up window closes before the main window shows; the main window's end is the program's end.
    QApplication::setQuitOnLastWindowClosed(false);
    InstalaTraducaoQt();
    InstalaTeclaAjuda();
    // A window knows nothing of the later parts its buttons and menus reach: each part fills
    // the named slots (`acoes()`) of the earlier windows here, once, before any window opens.
    InstalaCadastro();          // frmPrincipal: mnuCadastro
    InstalaComandosFac();       // frmAbreContribuinte: cmdConsistir, cmdGerarDisquete
    InstalaImpressaoFac();      // frmAbreContribuinte: cmdImprimir
    InstalaJanelasDeclaracao(); // frmPrincipal, frmDecCont, frmDeclaracao, frmEscDec: the road between them
    InstalaTroca();             // frmPrincipal, frmAbertura, both lists: export, import, migration
    InstalaSaidasDeclaracao();  // frmEscDec: cmdGerar, cmdGIAM
    InstalaDare();              // frmEscDec: cmdDARE
}

int ExecutaPrograma(QApplication &app)
{
    auto *abertura = new frmAbertura;
    QObject::connect(abertura, &frmAbertura::encerrar, &app, [] { QCoreApplication::exit(0); });
    const frmAbertura::Resultado resultado = abertura->Form_Load();
    if (resultado == frmAbertura::Resultado::Encerrar)
        return 0;
    abertura->show();
    // The main window is built while the splash shows; not while the user is asked to go on.
    if (resultado == frmAbertura::Resultado::MostraPrincipal)
        QTimer::singleShot(0, abertura, [abertura] { PreparaPrincipal(abertura); });

    QObject::connect(abertura, &frmAbertura::prontaParaPrincipal, &app, [abertura] {
        frmPrincipal *principal = AbrePrincipal(abertura);
        // The run ends with the main window.
        QObject::connect(principal, &QObject::destroyed, [] { QCoreApplication::quit(); });
    });
    return app.exec();
}
