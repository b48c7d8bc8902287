#pragma once
// The text box of the windows: key-press filters that also hold for paste and drop,
// enter, leave and change events, selection by start and length.

#include "EntradaTexto.h"

class CaixaTexto : public EntradaTexto {
    Q_OBJECT
public:
    explicit CaixaTexto(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *evento) override;

private:
    // The typing limit the box had before it was made read-only; -1 while it is editable.
    int m_limiteDigitacao = -1;
};
