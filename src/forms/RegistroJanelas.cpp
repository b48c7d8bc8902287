#include "RegistroJanelas.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
struct Entrada {
    QString classe;
    QPointer<QWidget> janela;
};

QList<Entrada> &entradas()
{
    static QList<Entrada> lista;
    return lista;
}

QPointer<QMdiArea> &area()
{
    static QPointer<QMdiArea> a;
    return a;
}

// Qt clears the delete-on-close mark when it accepts a close, before the deferred delete:
// from then on the window counts as unloaded.
bool viva(const QWidget *w) { return w && w->testAttribute(Qt::WA_DeleteOnClose); }
}

namespace RegistroJanelas {

QWidget *Carregada(const QString &classe)
{
    for (const Entrada &e : entradas())
        if (e.classe == classe && viva(e.janela))
            return e.janela;
    return nullptr;
}

void Registra(const QString &classe, QWidget *janela)
{
    auto &lista = entradas();
    lista.removeIf([&](const Entrada &e) { return e.classe == classe || !viva(e.janela); });
    janela->setAttribute(Qt::WA_DeleteOnClose);
    lista.append(Entrada{classe, janela});
}

bool Descarrega(QWidget *janela)
{
    if (!janela)
        return true;
    QWidget *alvo = janela;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget()))
        alvo = sub;
    if (alvo == janela)
        return janela->close();
    // The sub-window passes the close to the window and goes with it.
    const bool fechou = alvo->close();
    return fechou && !viva(janela);
}

void MostraModal(QWidget *janela)
{
    QPointer<QWidget> guarda(janela);
    if (auto *dialogo = qobject_cast<QDialog *>(janela)) {
        // exec() would delete a delete-on-close dialog on return, before the caller reads it.
        const bool apagar = dialogo->testAttribute(Qt::WA_DeleteOnClose);
        dialogo->setAttribute(Qt::WA_DeleteOnClose, false);
        dialogo->exec();
        if (guarda)
            guarda->setAttribute(Qt::WA_DeleteOnClose, apagar);
        return;
    }
    janela->setWindowModality(Qt::ApplicationModal);
    janela->show();
    QEventLoop laco;
    struct Vigia : QObject {
        QEventLoop *laco;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Hide)
                laco->quit();
            return false;
        }
    } vigia;
    vigia.laco = &laco;
    janela->installEventFilter(&vigia);
    QObject::connect(janela, &QObject::destroyed, &laco, &QEventLoop::quit);
    laco.exec(QEventLoop::DialogExec);
    if (guarda) {
        guarda->removeEventFilter(&vigia);
        guarda->setWindowModality(Qt::NonModal);
    }
}

void DefineAreaMdi(QMdiArea *a) { area() = a; }

QMdiArea *AreaMdi() { return area(); }

void MostraFilha(QWidget *janela)
{
    QMdiArea *a = area();
    if (!a) {
        janela->show();
        janela->raise();
        janela->activateWindow();
        return;
    }
    auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    if (!sub) {
        sub = a->addSubWindow(janela);
        // A window that closes itself takes its frame with it.
        QObject::connect(janela, &QObject::destroyed, sub, &QMdiSubWindow::close);
    }
    janela->show();
    sub->show();
    a->setActiveSubWindow(sub);
}

QList<QWidget *> Todas()
{
    QList<QWidget *> lista;
    for (const Entrada &e : entradas())
        if (viva(e.janela))
            lista.append(e.janela);
    return lista;
}

}
