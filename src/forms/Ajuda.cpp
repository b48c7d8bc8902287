/*
 * Turns a help context number into an HTML page path in the help folder and hands the request
 * either to an installed responder or to one shared help window. MostraAjuda falls back to the
 * index when a context has no page of its own. An application-wide F1 filter asks ContextoAjuda
 * for the focused widget's context, walking up its parents. The folder, responder, window and
 * filter live in function-local statics, so they exist from first use.
 */
#include "Ajuda.h"
#include "Respondedor.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace {
const char *const PropriedadeContexto = "contextoAjuda";
const QString PaginaIndice = QStringLiteral("index.html");
const QString TituloJanelaAjuda = QStringLiteral("Ajuda - Pelmora");

QString &pasta()
{
    static QString p;
    return p;
}

RespondedorAjuda &respondedor()
{
    static RespondedorAjuda r;
    return r;
}

void mostraJanela(const QString &pagina)
{
    // WA_DeleteOnClose deletes the window when it is closed; the QPointer then reads null and the
    // next call builds a new one.
    static QPointer<QTextBrowser> janela;
    if (!janela) {
        janela = new QTextBrowser;
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->setWindowTitle(TituloJanelaAjuda);
        janela->setOpenExternalLinks(false);
        janela->resize(640, 480);
    }
    // Searching the page's own folder lets relative links and images in the page resolve.
    janela->setSearchPaths({QFileInfo(pagina).absolutePath()});
    janela->setSource(QUrl::fromLocalFile(pagina));
    janela->show();
    janela->raise();
    janela->activateWindow();
}

class TeclaAjuda : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        // The filter sees every object's events; the widget check makes the static_cast below
        // valid, and returning true keeps F1 from reaching the widget.
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F1 &&
            alvo->isWidgetType()) {
            QWidget *foco = QApplication::focusWidget();
            MostraAjuda(ContextoAjuda(foco ? foco : static_cast<QWidget *>(alvo)));
            return true;
        }
        return false;
    }
};
}

void DefinePastaAjuda(const QString &p) { pasta() = p; }

QString PastaAjuda()
{
    if (!pasta().isEmpty())
        return pasta();
    // With no folder set, for example, the pages come from the "help" folder beside the
    // executable.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

QString PaginaAjuda(int contexto)
{
    // Context 42 gives "42.html"; 0 or a negative context gives the index page.
    const QString nome = contexto > 0 ? QString::number(contexto) + QStringLiteral(".html") : PaginaIndice;
    return QDir(PastaAjuda()).filePath(nome);
}

void MostraAjuda(int contexto)
{
    // A context without a page of its own opens the index.
    QString pagina = PaginaAjuda(contexto);
    if (contexto > 0 && !QFileInfo::exists(pagina))
        pagina = PaginaAjuda(0);
    const PedidoAjuda pedido{contexto, pagina};
    if (respondedor()) {
        respondedor()(pedido);
        return;
    }
    mostraJanela(pedido.pagina);
}

void DefineContextoAjuda(QWidget *controle, int contexto) { controle->setProperty(PropriedadeContexto, contexto); }

int ContextoAjuda(const QWidget *controle)
{
    for (const QWidget *w = controle; w; w = w->parentWidget()) {
        // A widget without the property reads as 0, so the walk goes on up to the top-level
        // window.
        const int c = w->property(PropriedadeContexto).toInt();
        if (c > 0)
            return c;
    }
    return 0;
}

void InstalaTeclaAjuda()
{
    static QPointer<TeclaAjuda> filtro;
    // Parented to the application object, the filter is installed once and lasts as long as the
    // application.
    if (!filtro) {
        filtro = new TeclaAjuda(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filtro);
    }
}

RespondedorAjuda InstalaRespondedorAjuda(RespondedorAjuda novo)
{
    return TrocaRespondedor(respondedor(), std::move(novo));
}
