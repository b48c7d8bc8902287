#pragma once
// The message boxes of a test, answered through the box service as the user who wants his work
// kept answers them, each one's text kept.

#include "MsgBox.h"
#include "Respondedor.h"

#include <QStringList>

// Every box shown, answered as the user who wants his work kept: Sim to save, Sim to the
// compaction and to ending the program, Não to the exit's compaction and safety copy.
class Caixas {
public:
    Caixas()
        : m_guarda(InstalaRespondedorMsgBox, [this](const PedidoMsgBox &p) {
              m_textos << p.texto;
              if (p.texto.contains(QStringLiteral("Compacte as informações")) ||
                  p.texto.contains(QStringLiteral("Cópia de Segurança agora")))
                  return int(vbNo);
              return p.botoes() == vbOKOnly ? int(vbOK) : int(vbYes);
          })
    {}
    const QStringList &textos() const { return m_textos; }
    int emUso() const
    {
        int n = 0;
        for (const QString &t : m_textos)
            n += t.contains(QStringLiteral("está sendo usado por outro programa")) ? 1 : 0;
        return n;
    }
    QString lista() const { return m_textos.join(QStringLiteral("\n---\n")); }

private:
    QStringList m_textos;
    RespondedorNoEscopo<RespondedorMsgBox> m_guarda;
};
