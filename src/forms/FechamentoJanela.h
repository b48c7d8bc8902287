#pragma once
// Every close of a window passes here, whatever asks for it (its button, Esc, the frame's ✕, the
// program's exit): the field being typed is settled first, then the window's own close rule runs;
// a refusal or a Cancel keeps the window with the field focused. A window whose record is gone
// closes at once, writing and asking nothing.

#include <QList>
#include <QPointer>
#include <QWidget>

class QCloseEvent;
class SaidasDeCampo;
class SaidasRecusadas;
class SemRegistro;

class FechamentoJanela {
public:
    FechamentoJanela(SaidasDeCampo &saidas, SaidasRecusadas &recusadas, SemRegistro &semRegistro)
        : m_saidas(saidas), m_recusadas(recusadas), m_semRegistro(semRegistro)
    {}

    // The close event about to reach the window: true when it was handled here.
    bool fecha(QWidget *janela, QCloseEvent *evento);
    // Whether the window is being closed: its fields' leaves run now, and a check the close may
    // skip (a date, a document number) is skipped.
    bool fechando(const QWidget *janela) const;

private:
    SaidasDeCampo &m_saidas;
    SaidasRecusadas &m_recusadas;
    SemRegistro &m_semRegistro;
    QList<QPointer<QWidget>> m_fechando;
};
