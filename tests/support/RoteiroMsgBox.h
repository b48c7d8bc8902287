#pragma once
// A scripted stand-in for the message box: each expected box is given with its exact text
// and title and the answer to give. An unexpected or different box fails the running test.

#include "MsgBox.h"
#include "Respondedor.h"

#include <QList>
#include <QString>
#include <QStringList>

class RoteiroMsgBox {
public:
    struct Caixa {
        QString texto;
        QString titulo;
        int resposta = vbOK;
        int estilo = -1; // -1: not checked
    };

    RoteiroMsgBox();
    ~RoteiroMsgBox(); // fails the test when expected boxes were not shown

    // Expects the next box; the title is compared as the box shows it ("Pelmora" when none).
    RoteiroMsgBox &espera(const QString &texto, const QString &titulo, int resposta = vbOK, int estilo = -1);
    // Every box shown, in order, as it reached the service.
    const QList<PedidoMsgBox> &mostradas() const { return m_mostradas; }
    // Whether every expected box was shown and nothing else.
    bool completo() const { return m_esperadas.isEmpty() && m_falhas.isEmpty(); }
    QString falhas() const { return m_falhas.join(QLatin1Char('\n')); }
    // Stops checking at destruction (for a test that ends early on purpose).
    void descarta()
    {
        m_esperadas.clear();
        m_falhas.clear();
    }

private:
    int responde(const PedidoMsgBox &pedido);

    QList<Caixa> m_esperadas;
    QList<PedidoMsgBox> m_mostradas;
    QStringList m_falhas;
    RespondedorNoEscopo<RespondedorMsgBox> m_guarda;
};

// Makes line breaks readable in failure messages.
QString Visivel(const QString &texto);
