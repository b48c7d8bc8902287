#pragma once
// The line box under the text box and the masked box: a key-press event whose key code the
// handler may change or discard (0), run for typed keys and for every character that paste,
// drop or an input method would insert; enter, leave and change events; selection by
// start and length. A text wider than the box shows whole in its tooltip.

#include "InsereTexto.h"

#include <QLineEdit>

class EntradaTexto : public QLineEdit {
    Q_OBJECT
public:
    explicit EntradaTexto(QWidget *parent = nullptr);

    int SelStart() const;
    void setSelStart(int inicio);
    int SelLength() const;
    void setSelLength(int tamanho);

    // Inserts text at the caret as if typed: each character through the key-press event, as much
    // as the box has room for.
    void insereComoDigitado(const QString &texto);

    // Key codes the key-press event carries.
    static constexpr int TeclaBackspace = 8;
    static constexpr int TeclaEnter = 13;
    static constexpr int TeclaEscape = 27;
    static constexpr int TeclaColar = 22; // Ctrl+V
    // The code a key press gives to the key-press event, 0 for keys it never sees
    // (navigation, Delete, Tab, function keys).
    static int CodigoTecla(const QKeyEvent *evento);
    // Runs a control's key-press event for a key that has a code; true when it discarded it.
    template <class Evento> static bool TeclaDescartada(const QKeyEvent *evento, Evento &&keyPress)
    {
        int codigo = CodigoTecla(evento);
        if (codigo == 0)
            return false;
        keyPress(codigo);
        return codigo == 0;
    }

signals:
    // The handler may change the code or set it to 0 to discard the key.
    void KeyPress(int &KeyAscii);
    void GotFocus();
    void LostFocus();
    void Change();

protected:
    bool event(QEvent *evento) override;
    // Places accepted characters in one change of the box, telling how many found room; the
    // masked box puts them into its mask.
    virtual Colocados poeTexto(const QString &texto);
    // Keys that edit without typing (Backspace, Delete, cut); true when handled.
    virtual bool editaSemDigitar(QKeyEvent *evento);

    void keyPressEvent(QKeyEvent *evento) override;
    void inputMethodEvent(QInputMethodEvent *evento) override;
    void contextMenuEvent(QContextMenuEvent *evento) override;
    void dropEvent(QDropEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

    void colaFiltrado();
    // Lets a subclass change its shown text without raising Change.
    bool m_semChange = false;
    // The focus came with a click whose press is still to reach the box.
    bool m_entrouPeloClique = false;
};
