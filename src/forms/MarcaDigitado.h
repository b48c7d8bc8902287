#pragma once
// Whether something typed in a window is not stored yet: what decides which sentence a window
// whose record is gone says as it goes.

#include <QList>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class SaidasRecusadas;

class MarcaDigitado {
public:
    explicit MarcaDigitado(const SaidasRecusadas &recusadas) : m_recusadas(recusadas) {}

    // A key pressed in the field with the focus: one that changes its text marks its window
    // (a grid keeps what is typed into its rows itself).
    void anota(QWidget *foco, const QKeyEvent *tecla);
    // The leave of the window's field ran and kept nobody in it: what was typed is settled.
    void limpa(const QWidget *janela);
    // Something was typed in the window and is not stored yet: in a field (whatever holds the
    // focus now), in any row of a grid, in a value another program's lock refused, or in what the
    // window keeps unsaved itself.
    bool pendente(QWidget *janela) const;

private:
    const SaidasRecusadas &m_recusadas;
    QList<QPointer<QWidget>> m_janelas;
};
