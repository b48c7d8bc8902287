#pragma once
// Where the keyboard goes back: after a dialog, a message box or a question answered Cancel, to
// the field it came from (or the one a refusal sent the user to), or to the main window, whether
// or not a window manager gives the activation back.

class QWidget;

// Gives the focus to a field as the Tab key would: its entry rule runs and its text is selected,
// so what is typed next replaces it. For a field the program sends the user to (a jump to a
// finding, a refusal).
void EntraNoCampo(QWidget *campo);

class RetornoTeclado {
public:
    // Gives the focus back to a field whose edit goes on (a close or a change of record that was
    // cancelled): its window active again, the field focused as it was, not entered anew.
    static void devolveCampo(QWidget *campo);
    // After a window that had the keyboard as it went (a dialog, a message box, the About box, modal
    // or not): the activation back to the window it belongs to, when nobody has it.
    static void devolveAtivacao(QWidget *janela);
    // How many times the program has sent the user to a field (EntraNoCampo), and the last one.
    static int envios();
    static QWidget *ultimoEnviado();
};
