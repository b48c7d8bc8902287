#include "CaixaTexto.h"

#include <QEvent>

namespace {
// Qt's own ceiling for a line box.
constexpr int SemLimite = 32767;
}

CaixaTexto::CaixaTexto(QWidget *parent) : EntradaTexto(parent)
{
    // A read-only box is there to be read from its start. Setting its text puts the caret after
    // the text, even the same text again, and a long one would show only its end.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (isReadOnly() && !hasFocus() && cursorPosition() != 0)
            setCursorPosition(0);
    });
}

void CaixaTexto::changeEvent(QEvent *evento)
{
    // The length limit bounds what the user types. A read-only box takes no typing, and the limit
    // would only cut what the program puts there to be read (a looked-up name).
    if (evento->type() == QEvent::ReadOnlyChange) {
        if (isReadOnly() && m_limiteDigitacao < 0) {
            m_limiteDigitacao = maxLength();
            setMaxLength(SemLimite);
        } else if (!isReadOnly() && m_limiteDigitacao >= 0) {
            setMaxLength(m_limiteDigitacao);
            m_limiteDigitacao = -1;
        }
    }
    EntradaTexto::changeEvent(evento);
}
