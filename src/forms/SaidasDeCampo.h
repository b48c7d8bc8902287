#pragma once
// When a field counts as left. A field's leave handler must run before whatever took the focus
// acts (the click of a button, the change of a tab), and it may refuse by putting the focus back,
// which then cancels that action. Activating another window, opening a popup or a message box is
// not leaving; nor is going to another child window of the main window: a field left that way
// keeps its edit, and its leave runs once the focus moves on within its own window.

#include "SaidaPendente.h"

#include <QList>
#include <QObject>

class MarcaDigitado;
class QEvent;
class QFocusEvent;
class SaidasRecusadas;
class SemRegistro;

class SaidasDeCampo : public QObject {
public:
    SaidasDeCampo(SaidasRecusadas &recusadas, MarcaDigitado &digitado, SemRegistro &semRegistro);

    // Called from a field's focus-out; the leave runs later, before the next user input.
    void saiu(QWidget *campo, const QFocusEvent *evento, std::function<void()> aoSair);
    // Called from a field's focus-in; deferred while a leave is pending, dropped if the leave took
    // the focus elsewhere.
    void entrou(QWidget *campo, const QFocusEvent *evento, std::function<void()> aoEntrar);
    // Runs the pending leave now. Returns whether one ran.
    bool executaPendente();
    // Gives the focus to a control that a key is about to make act, running the leave of the field
    // it came from; false when that leave kept the focus or showed a window.
    bool tomaFoco(QWidget *controle);
    // Runs now the leave of the field being edited in the window (holding its focus, or left and
    // still pending), as if the user had moved on. False when that leave refused (put the focus
    // back in the window) or showed a window: what asked must not go on.
    bool assentaCampo(QWidget *janela);
    // A press or a key about to reach a widget: what it goes into is an edit, and the pending leave
    // runs first. True when the leave refused or showed a window that took this input.
    bool antesDaEntrada(QObject *alvo, QEvent *evento);
    // The window goes with nothing written: its leaves, pending, kept or refused, are given up.
    void abandona(QWidget *janela);
    // The field of the window the user is working in: being edited, left for another window and
    // not settled yet, or holding the window's focus.
    QWidget *campoDe(QWidget *janela);
    // Whether a leave handler is running (focus moves made by it are not leaves).
    bool executando() const { return m_executando; }

private:
    SaidaPendente &guardadaDe(QWidget *janela);
    // Runs a field's leave as one action of the user: true when another program's lock refused
    // its write, which then stays pending (among the refused ones) until a leave or a close stores it.
    bool rodaSaida(const SaidaPendente &saida);
    // The leaves of the window refused by another program's lock, tried again (a close, another
    // leave in the window): false when one is still refused.
    bool repeteRecusadas(QWidget *janela);
    void focoMudou(QWidget *novo);
    // The focus came back into a window: the leave kept for it becomes pending, unless the focus
    // is back on that same field.
    void retomaSaida(QWidget *janela, QWidget *novo);
    // Whether the leave that ran since `ditos` sentences only told its row (or its record) gone:
    // what it could not store is dropped and the action that asked goes on, unless the window's
    // whole record went and the window is on its way out.
    bool soContouSumido(int ditos, const QWidget *janela) const;

    // The field being edited in each window: entered (or typed into) and not left since. One that
    // holds the focus only because its window was activated, or because the program put it there
    // while the window was not active, shows what the program put in it; closing the window or
    // showing another record in it settles nothing there.
    struct Edicao {
        QPointer<QWidget> janela;
        QPointer<QWidget> campo;
    };
    void marcaEdicao(QWidget *campo);
    void fimEdicao(QWidget *campo);
    bool emEdicao(QWidget *campo) const;
    QWidget *campoEmEdicao(QWidget *janela) const;

    SaidasRecusadas &m_recusadas;
    MarcaDigitado &m_digitado;
    SemRegistro &m_semRegistro;
    SaidaPendente m_saida;
    SaidaPendente m_entrada;
    QList<Edicao> m_edicoes;
    // The leave of a field left for another window, kept until the focus comes back.
    QList<SaidaDaJanela> m_guardadas;
    QPointer<QWidget> m_focoAtual;
    bool m_executando = false;
    int m_trocasJanela = 0;
};
