#pragma once
// The close controller: one filter on every event of the program drives its parts, one class per
// job, each in its own file: the field leaves (SaidasDeCampo), the typed mark (MarcaDigitado), the
// refused leaves (SaidasRecusadas), the record gone (SemRegistro), the close path
// (FechamentoJanela), the access keys (TeclasAcesso) and the keyboard's return (RetornoTeclado).
// ControleSaida is their one face to the windows.

#include "FechamentoJanela.h"
#include "JanelaDoCampo.h"
#include "MarcaDigitado.h"
#include "RetornoTeclado.h"
#include "SaidasDeCampo.h"
#include "SaidasRecusadas.h"
#include "SemRegistro.h"
#include "TeclasAcesso.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>

class QFocusEvent;

class ControleSaida : public QObject {
public:
    static ControleSaida &instancia();

    // Called from a field's focus-out; the leave runs later, before the next user input.
    void saiu(QWidget *campo, const QFocusEvent *evento, std::function<void()> aoSair);
    // Called from a field's focus-in; deferred while a leave is pending, dropped if the
    // leave took the focus elsewhere.
    void entrou(QWidget *campo, const QFocusEvent *evento, std::function<void()> aoEntrar);
    // Runs the pending leave now. Returns whether one ran.
    bool executaPendente();
    // Gives the focus to a control that a key is about to make act, running the leave of
    // the field it came from; false when that leave kept the focus or showed a window.
    bool tomaFoco(QWidget *controle);
    // Whatever closes a window, or shows another record in it, first settles the field being
    // edited there: the leave of the field that holds the window's focus, or left it and is still
    // pending, runs now as if the user had moved on. False when that leave refused (put the focus
    // back in the window) or showed a window: the close or the change must not go on.
    bool assentaCampo(QWidget *janela);
    // Whether the window is being closed: its fields' leaves run now, and a check the close may
    // skip (a date, a document number) is skipped.
    bool fechando(const QWidget *janela) const;
    // A window whose record is gone: its fields' leaves no longer run, and its close settles
    // nothing; the window's own close writes and asks nothing once it is marked.
    void descarta(QWidget *janela);
    bool descartada(const QWidget *janela) const;
    // The first step of closing a window whose record is gone: discarded as above, and the user
    // told once, when something typed in it is lost, or when the window goes by itself (vaiSozinha:
    // no close the user asked for).
    void avisaSemRegistro(QWidget *janela, bool vaiSozinha);
    // A write of one row from the window, or the leave about to make one, found that row gone
    // (registro: the row as the user is told it, "a linha"). When the window's whole record went,
    // the window is told so and closes once the work under way is over (true); otherwise the user
    // is told once that what was typed for that row could not be stored, and the window stays.
    bool registroSumido(QWidget *janela, const QString &registro);
    // Something was typed in the window and is not stored yet: in a field (whatever holds the
    // focus now: a press on the frame, the title bar or the tab strip never takes it away), in a
    // grid's row, or in what the window keeps unsaved itself.
    bool digitadoPendente(QWidget *janela) const;
    // Whether the window follows a record that is no longer in the file; false when it cannot be told.
    bool semRegistroNoArquivo(QWidget *janela) const;
    // Gives the focus back to a field whose edit goes on (a close or a change of record that was
    // cancelled): its window active again, the field focused as it was, not entered anew.
    static void devolveCampo(QWidget *campo);
    // The field of the window the user is working in: being edited, left for another window and
    // not settled yet, or holding the window's focus.
    QWidget *campoDe(QWidget *janela);
    // Whether a leave handler is running (focus moves made by it are not leaves).
    bool executando() const;

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    ControleSaida();

    SaidasRecusadas m_recusadas;
    MarcaDigitado m_digitado{m_recusadas};
    SemRegistro m_semRegistro{m_digitado, [this](const QWidget *janela) { return m_fechamento.fechando(janela); }};
    SaidasDeCampo m_saidas{m_recusadas, m_digitado, m_semRegistro};
    TeclasAcesso m_teclas{m_saidas};
    FechamentoJanela m_fechamento{m_saidas, m_recusadas, m_semRegistro};
};

// The failure of a write from the window: its row gone is told through ControleSaida::registroSumido
// (registro: the row as the user is told it), as the grids tell it; any other error is reported.
void TrataFalhaGravacao(QWidget *janela, const std::exception &erro, const QString &registro);
