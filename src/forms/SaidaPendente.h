#pragma once
// A field's leave waiting to run: the field and what its leave does.

#include <QPointer>
#include <QWidget>

#include <functional>

struct SaidaPendente {
    QPointer<QWidget> campo;
    std::function<void()> acao;
    void limpa()
    {
        campo = nullptr;
        acao = nullptr;
    }
};

// A leave kept for its window (the field left for another window, or its write refused).
struct SaidaDaJanela {
    QPointer<QWidget> janela;
    SaidaPendente saida;
};
