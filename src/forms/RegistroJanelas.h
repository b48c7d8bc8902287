#pragma once
// The window registry: at most one instance of each window class, made on first use and
// gone once it is closed (unloaded); windows are shown modal, or as children of the main
// window's MDI area.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMdiArea;

// A window that shows the data file follows it when an operation replaces the file under the
// open windows (restore, import of all data, compaction, repair, migration).
class SegueArquivoDados {
public:
    // Whether the window holds one record being edited: it is closed, through its own close,
    // before the file is replaced.
    virtual bool guardaRegistro() const { return false; }
    // The file was replaced: the window reads again what it shows, keeping its selection by key.
    virtual void arquivoSubstituido() {}

protected:
    ~SegueArquivoDados() = default;
};

namespace RegistroJanelas {

// The loaded instance of a class, or null.
QWidget *Carregada(const QString &classe);
void Registra(const QString &classe, QWidget *janela);

// The instance of T, loading it (constructing it with no parent) when it is not loaded.
// A closed window is unloaded: the next call loads a new one.
template <class T> T &Janela()
{
    const QString classe = QString::fromLatin1(T::staticMetaObject.className());
    if (auto *w = qobject_cast<T *>(Carregada(classe)))
        return *w;
    auto *novo = new T();
    Registra(classe, novo);
    return *novo;
}

// Whether an instance of T is loaded.
template <class T> bool EstaCarregada()
{
    return Carregada(QString::fromLatin1(T::staticMetaObject.className())) != nullptr;
}

template <class T> T *SeCarregada()
{
    return qobject_cast<T *>(Carregada(QString::fromLatin1(T::staticMetaObject.className())));
}

// Closes and unloads the window (its close event may refuse; then it stays loaded).
bool Descarrega(QWidget *janela);

// Shows the window modal and returns when it is hidden or closed.
void MostraModal(QWidget *janela);

// The main window's MDI area, where child windows are shown.
void DefineAreaMdi(QMdiArea *area);
QMdiArea *AreaMdi();
// Shows the window as a child of the MDI area (or as a top-level window when there is
// none) and activates it.
void MostraFilha(QWidget *janela);

// Every loaded window, in loading order.
QList<QWidget *> Todas();

// Closes every loaded window that holds a record being edited, each through its own close
// (the field typed settled, unsaved data asked about). False when one stays open: the file
// must not be replaced, and the windows already closed stay closed.
bool FechaRegistrosEmEdicao();
// Tells every loaded window that follows the data file that the file was replaced, in loading
// order (a window opened from another hears after it).
void AvisaArquivoSubstituido();

}
