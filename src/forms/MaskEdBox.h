#pragma once
// The masked input box. Mask characters: "#" a digit, "?" a letter, "&" any character;
// every other mask character is a literal shown as it stands. Empty positions show the
// prompt character, which may change at any time. With an empty mask the box is a plain
// text box limited by MaxLength; one whose mask took only digits still takes only digits
// typed or pasted (code may still show any text in it).
//
// Two reading kinds: the full text with literals and prompts ("__/__/____" when empty), or
// only the characters typed into the placeholders ("" when empty, "12345678" for a full
// "#####-###"), chosen by PromptInclude.
//
// Setting a mask or a text while a mask is on follows one rule: when the text has the
// mask's length, its literals at their positions and at every placeholder the prompt or a
// character the placeholder accepts, each placeholder takes the character at its position
// (a prompt leaves it empty); otherwise the characters fill the placeholders from the
// left, skipping prompts and characters the next placeholder does not accept.
// Typing a literal of the mask jumps past it; the literal the caret has just passed over is taken
// where it stands. A click past what was typed puts the caret just
// after it, where the next character goes, as a click past the end of a plain box does.

#include "EntradaTexto.h"

#include <QList>

class MaskEdBox : public EntradaTexto {
    Q_OBJECT
    Q_PROPERTY(QString Mask READ Mask WRITE setMask)
    Q_PROPERTY(QString PromptChar READ PromptChar WRITE setPromptChar)
    Q_PROPERTY(bool PromptInclude READ PromptInclude WRITE setPromptInclude)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit MaskEdBox(QWidget *parent = nullptr);

    QString Mask() const { return m_mascara; }
    // Keeps the shown text: removing the mask leaves it as plain text.
    void setMask(const QString &mascara);
    QString PromptChar() const { return QString(m_prompt); }
    void setPromptChar(const QString &prompt);
    bool PromptInclude() const { return m_promptInclude; }
    void setPromptInclude(bool incluir) { m_promptInclude = incluir; }
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int tamanho);

    // The text in the box's reading kind.
    QString text() const;
    void setText(const QString &texto);
    void clear() { setText(QString()); }

    // Full text with literals and prompts (the plain text when there is no mask).
    QString TextoCompleto() const;
    // Only the characters in the placeholders (the plain text when there is no mask).
    QString TextoDigitado() const;

    // Whether a mask character is a placeholder, and whether it accepts a character.
    static bool EhMarcador(QChar m);
    static bool Aceita(QChar marcador, QChar c);

protected:
    Colocados poeTexto(const QString &texto) override;
    bool editaSemDigitar(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;

private:
    void preenche(const QString &texto);
    void mostra(int cursor);
    void limpaFaixa(int inicio, int fim);
    int proximoMarcador(int desde) const;
    int marcadorAnterior(int antes) const;
    // Whether the literals just before the position hold the character.
    bool passouPor(QChar c, int pos) const;

    QString m_mascara;
    QList<QChar> m_posicoes; // per mask position: the typed character, or null
    QChar m_prompt = QLatin1Char('_');
    bool m_promptInclude = true;
    int m_maxLength = 32767;
    bool m_soDigitos = false;
};
