#pragma once
// A window whose record, or one of its rows, another program took from the file: its fields'
// leaves no longer write, its close writes and asks nothing, and the user is told once, in one
// plain sentence, before it goes.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

class MarcaDigitado;

class SemRegistro {
public:
    // fechando: whether the user is closing the window (then the window's going is no news).
    SemRegistro(const MarcaDigitado &digitado, std::function<bool(const QWidget *)> fechando)
        : m_digitado(digitado), m_fechando(std::move(fechando))
    {}

    // Marks the window whose record is gone; false for any other.
    void descarta(QWidget *janela);
    bool descartada(const QWidget *janela) const;
    // The first step of closing a window whose record is gone: discarded, and the user told once,
    // when something typed in it is lost, or when the window goes by itself (vaiSozinha).
    void avisa(QWidget *janela, bool vaiSozinha);
    // A write of one row from the window, or the leave about to make one, found that row gone
    // (registro: the row as the user is told it). When the window's whole record went, the window
    // is told so and closes once the work under way is over (true); otherwise the user is told
    // once that what was typed for that row could not be stored, and the window stays.
    bool sumido(QWidget *janela, const QString &registro);
    // How many sentences of a record or a row gone the user has been told: a leave that told one
    // refused nothing, since what it could not store is dropped.
    int ditos() const { return m_ditos; }

    // Whether the window follows a record that is no longer in the file; false when it cannot be told.
    static bool semRegistroNoArquivo(QWidget *janela);
    // The record as the window names it to the user.
    static QString nomeRegistroDe(const QWidget *janela);

private:
    const MarcaDigitado &m_digitado;
    std::function<bool(const QWidget *)> m_fechando;
    QList<QPointer<QWidget>> m_descartadas;
    int m_ditos = 0;
};

// Whether a write failed because its row is no longer in the file (the data layer's "no current
// row"): the window answers it through ControleSaida::registroSumido, not as an error.
bool SemRegistroAtual(const std::exception &erro);
