#pragma once
// The text box of the windows: key-press filters that also hold for paste and drop,
// enter, leave and change events, selection by start and length.

#include "EntradaTexto.h"

class CaixaTexto : public EntradaTexto {
    Q_OBJECT
public:
    explicit CaixaTexto(QWidget *parent = nullptr) : EntradaTexto(parent) {}
};
