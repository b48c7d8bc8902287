#pragma once
// The help service: our own HTML pages shown in a help window. A page per help context
// ("<context>.html") and an index ("index.html") lie in the help folder, by default the
// folder "help" next to the executable. F1 opens the page of the nearest help context of
// the focused control or its window. Tests install a responder instead of the window.

#include <QString>
#include <functional>

class QWidget;

struct PedidoAjuda {
    int contexto = 0; // 0: the index
    QString pagina;   // the page's full path
};

using RespondedorAjuda = std::function<void(const PedidoAjuda &)>;

void DefinePastaAjuda(const QString &pasta);
QString PastaAjuda();
// The page of a context (0 for the index).
QString PaginaAjuda(int contexto);

// Opens the page of the context in the help window (0: the index).
void MostraAjuda(int contexto = 0);

// Gives a control or window its help context.
void DefineContextoAjuda(QWidget *controle, int contexto);
// The context of the control, else of its nearest parent that has one; 0 when none.
int ContextoAjuda(const QWidget *controle);

// Makes F1 open the help of the focused control anywhere in the program (once at start).
void InstalaTeclaAjuda();

RespondedorAjuda InstalaRespondedorAjuda(RespondedorAjuda respondedor);
