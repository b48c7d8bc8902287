#include "MaskEdBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>

MaskEdBox::MaskEdBox(QWidget *parent) : EntradaTexto(parent)
{
    // Edits that bypass the mask (the context menu's cut, delete, undo) are read back into
    // it: a removed stretch leaves its positions empty, as Delete does; anything else is
    // read by the same rule as a text set by code.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &mostrado) {
        if (m_mascara.isEmpty())
            return;
        const int cursor = cursorPosition();
        const QString antes = TextoCompleto();
        const qsizetype removidos = antes.size() - mostrado.size();
        if (removidos > 0 && cursor + removidos <= antes.size() && antes.left(cursor) == mostrado.left(cursor) &&
            antes.mid(cursor + removidos) == mostrado.mid(cursor)) {
            limpaFaixa(cursor, int(cursor + removidos));
        } else {
            preenche(mostrado);
        }
        mostra(cursor);
    });
}

bool MaskEdBox::EhMarcador(QChar m) { return m == QLatin1Char('#') || m == QLatin1Char('?') || m == QLatin1Char('&'); }

bool MaskEdBox::Aceita(QChar marcador, QChar c)
{
    if (c.unicode() < 0x20)
        return false;
    if (marcador == QLatin1Char('#'))
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (marcador == QLatin1Char('?'))
        return c.isLetter();
    return marcador == QLatin1Char('&');
}

void MaskEdBox::setMaxLength(int tamanho)
{
    m_maxLength = tamanho;
    if (m_mascara.isEmpty())
        QLineEdit::setMaxLength(tamanho);
}

void MaskEdBox::setMask(const QString &mascara)
{
    const QString atual = TextoCompleto();
    // A box for digits stays one when its mask is taken away (a refused CPF is cleared so).
    if (mascara.isEmpty() && !m_mascara.isEmpty()) {
        m_soDigitos = true;
        for (const QChar m : std::as_const(m_mascara))
            if (EhMarcador(m) && m != QLatin1Char('#'))
                m_soDigitos = false;
    }
    m_mascara = mascara;
    if (m_mascara.isEmpty()) {
        m_posicoes.clear();
        QLineEdit::setMaxLength(m_maxLength);
        m_semChange = true;
        QLineEdit::setText(atual);
        m_semChange = false;
        return;
    }
    QLineEdit::setMaxLength(32767);
    m_semChange = true;
    preenche(atual);
    mostra(0);
    m_semChange = false;
}

void MaskEdBox::setPromptChar(const QString &prompt)
{
    m_prompt = prompt.isEmpty() ? QLatin1Char(' ') : prompt.at(0);
    if (m_mascara.isEmpty())
        return;
    const int cursor = cursorPosition();
    m_semChange = true;
    mostra(cursor);
    m_semChange = false;
}

QString MaskEdBox::text() const { return m_promptInclude ? TextoCompleto() : TextoDigitado(); }

void MaskEdBox::setText(const QString &texto)
{
    if (m_mascara.isEmpty()) {
        QLineEdit::setText(texto);
        return;
    }
    preenche(texto);
    mostra(0);
}

QString MaskEdBox::TextoCompleto() const
{
    if (m_mascara.isEmpty())
        return QLineEdit::text();
    QString t;
    t.reserve(m_mascara.size());
    for (int i = 0; i < m_mascara.size(); ++i) {
        if (!EhMarcador(m_mascara.at(i)))
            t += m_mascara.at(i);
        else
            t += m_posicoes.at(i).isNull() ? m_prompt : m_posicoes.at(i);
    }
    return t;
}

QString MaskEdBox::TextoDigitado() const
{
    if (m_mascara.isEmpty())
        return QLineEdit::text();
    QString t;
    for (int i = 0; i < m_mascara.size(); ++i)
        if (EhMarcador(m_mascara.at(i)) && !m_posicoes.at(i).isNull())
            t += m_posicoes.at(i);
    return t;
}

void MaskEdBox::preenche(const QString &texto)
{
    const int n = m_mascara.size();
    m_posicoes = QList<QChar>(n, QChar());
    bool porPosicao = texto.size() == n;
    for (int i = 0; porPosicao && i < n; ++i) {
        const QChar m = m_mascara.at(i);
        const QChar c = texto.at(i);
        if (EhMarcador(m) ? (c != m_prompt && !Aceita(m, c)) : c != m)
            porPosicao = false;
    }
    if (porPosicao) {
        for (int i = 0; i < n; ++i) {
            const QChar m = m_mascara.at(i);
            const QChar c = texto.at(i);
            if (EhMarcador(m) && c != m_prompt)
                m_posicoes[i] = c;
        }
        return;
    }
    int i = proximoMarcador(0);
    for (const QChar c : texto) {
        if (i >= n)
            break;
        if (c == m_prompt || !Aceita(m_mascara.at(i), c))
            continue;
        m_posicoes[i] = c;
        i = proximoMarcador(i + 1);
    }
}

void MaskEdBox::mostra(int cursor)
{
    QLineEdit::setText(TextoCompleto());
    setCursorPosition(qBound(0, cursor, m_mascara.size()));
}

int MaskEdBox::proximoMarcador(int desde) const
{
    int i = desde;
    while (i < m_mascara.size() && !EhMarcador(m_mascara.at(i)))
        ++i;
    return i;
}

bool MaskEdBox::passouPor(QChar c, int pos) const
{
    for (int i = pos - 1; i >= 0 && !EhMarcador(m_mascara.at(i)); --i)
        if (m_mascara.at(i) == c)
            return true;
    return false;
}

int MaskEdBox::marcadorAnterior(int antes) const
{
    int i = antes - 1;
    while (i >= 0 && !EhMarcador(m_mascara.at(i)))
        --i;
    return i;
}

void MaskEdBox::limpaFaixa(int inicio, int fim)
{
    for (int i = inicio; i < fim && i < m_posicoes.size(); ++i)
        m_posicoes[i] = QChar();
}

Colocados MaskEdBox::poeTexto(const QString &texto)
{
    if (m_mascara.isEmpty()) {
        if (!m_soDigitos)
            return EntradaTexto::poeTexto(texto);
        // Any other character is dropped as a key typed, taking no room.
        QString digitos;
        QList<qsizetype> origens;
        for (qsizetype i = 0; i < texto.size(); ++i)
            if (texto.at(i).isDigit()) {
                digitos += texto.at(i);
                origens << i;
            }
        const Colocados colocado = EntradaTexto::poeTexto(digitos);
        return {colocado.postos < digitos.size() ? origens.at(colocado.postos) : texto.size(), colocado.cheio};
    }
    const int n = int(m_mascara.size());
    int pos = hasSelectedText() ? selectionStart() : cursorPosition();
    int fimSelecao = hasSelectedText() ? selectionEnd() : -1;
    bool mudou = false;
    qsizetype i = 0;
    for (; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        const int alvo = proximoMarcador(pos);
        if (alvo < n && Aceita(m_mascara.at(alvo), c)) {
            // The selection typed over goes with the first character that takes a place.
            if (fimSelecao >= 0)
                limpaFaixa(pos, fimSelecao);
            fimSelecao = -1;
            m_posicoes[alvo] = c;
            const int proximo = proximoMarcador(alvo + 1);
            pos = proximo < n ? proximo : alvo + 1;
            mudou = true;
            continue;
        }
        // The literal the caret has just passed over is taken as typed there: a date typed or
        // pasted with its slashes fills its places.
        if (passouPor(c, pos))
            continue;
        // Typing a literal of the mask jumps past it, leaving the positions before it empty.
        const int literal = EhMarcador(c) ? -1 : int(m_mascara.indexOf(c, pos));
        if (literal >= 0) {
            pos = literal + 1;
            fimSelecao = -1;
            mudou = true;
            continue;
        }
        // No placeholder after the caret: the rest finds no room.
        if (alvo >= n)
            break;
        // A character its placeholder refuses is dropped as that key typed would be, and a key
        // refused leaves the selection as it was.
    }
    if (mudou)
        mostra(pos);
    return {i, proximoMarcador(pos) >= n};
}

void MaskEdBox::mousePressEvent(QMouseEvent *evento)
{
    EntradaTexto::mousePressEvent(evento);
    // The whole text left selected is the entry's selection, which the click keeps.
    if (m_mascara.isEmpty() || evento->button() != Qt::LeftButton || (evento->modifiers() & Qt::ShiftModifier) ||
        (hasSelectedText() && selectedText() == QLineEdit::text()))
        return;
    // Past the last typed character every placeholder is empty: a key typed there would find
    // no placeholder after the caret and be dropped without a word.
    int ultimo = int(m_posicoes.size()) - 1;
    while (ultimo >= 0 && m_posicoes.at(ultimo).isNull())
        --ultimo;
    const int fim = proximoMarcador(ultimo + 1);
    if (fim < m_mascara.size() && cursorPosition() > fim)
        setCursorPosition(fim);
}

bool MaskEdBox::editaSemDigitar(QKeyEvent *evento)
{
    if (m_mascara.isEmpty())
        return false;
    const int tecla = evento->key();
    if (evento->matches(QKeySequence::Undo) || evento->matches(QKeySequence::Redo))
        return true;
    if (evento->matches(QKeySequence::Cut)) {
        if (hasSelectedText()) {
            QApplication::clipboard()->setText(selectedText());
            const int inicio = selectionStart();
            limpaFaixa(inicio, selectionEnd());
            mostra(inicio);
        }
        return true;
    }
    if (tecla != Qt::Key_Backspace && tecla != Qt::Key_Delete)
        return false;
    if (isReadOnly())
        return true;
    if (hasSelectedText()) {
        const int inicio = selectionStart();
        limpaFaixa(inicio, selectionEnd());
        mostra(inicio);
        return true;
    }
    const int pos = cursorPosition();
    if (tecla == Qt::Key_Backspace) {
        const int i = marcadorAnterior(pos);
        if (i >= 0) {
            m_posicoes[i] = QChar();
            mostra(i);
        }
    } else {
        const int i = proximoMarcador(pos);
        if (i < m_mascara.size()) {
            m_posicoes[i] = QChar();
            mostra(pos);
        }
    }
    return true;
}
