#pragma once
// When a field counts as left. A field's leave handler must run before whatever took the
// focus acts (the click of a button, the change of a tab), and it may refuse by putting the
// focus back, which then cancels that action. Activating another window, opening a popup or
// a message box is not leaving; nor is going to another child window of the main window: a
// field left that way keeps its edit, and its leave runs once the focus moves on within its
// own window. And where the keyboard goes back: after a dialog, a message box or a question
// answered Cancel, to the field it came from (or the one a refusal sent the user to), or to
// the main window, whether or not a window manager gives the activation back.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <functional>

class QCloseEvent;
class QFocusEvent;
class QKeySequence;
class QShortcutEvent;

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
    bool executando() const { return m_executando; }

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    ControleSaida();
    // A button or tab reached by its access key: takes the focus and runs the pending leave;
    // true when the leave kept the focus (the key must not act).
    bool tomaFocoPorAtalho(QWidget *controle, const QShortcutEvent *atalho);
    // What the access key does to the child window's control that holds it.
    void atuaPorAtalho(QWidget *dono, const QKeySequence &tecla);
    // After a window that had the keyboard as it went (a dialog, a message box, the About box, modal
    // or not): the activation back to the window it belongs to, when nobody has it.
    void devolveAtivacao(QWidget *janela);
    // Every close of a window passes here: the field being typed is settled first, then the
    // window's own close rule runs; a refusal or a Cancel keeps the window with the field focused.
    bool fechaJanela(QWidget *janela, QCloseEvent *evento);
    // The windows typed into since the leave of their field last ran.
    void marcaDigitado(QWidget *janela);

    struct Pendente {
        QPointer<QWidget> campo;
        std::function<void()> acao;
        void limpa()
        {
            campo = nullptr;
            acao = nullptr;
        }
    };
    // The leave of a field left for another window, kept until the focus comes back.
    struct SaidaGuardada {
        QPointer<QWidget> janela;
        Pendente saida;
    };
    Pendente &guardadaDe(QWidget *janela);
    // Runs a field's leave as one action of the user: true when another program's lock refused
    // its write, which then stays pending (kept in m_recusadas) until a leave or a close stores it.
    bool rodaSaida(const Pendente &saida);
    // The leaves of the window refused by another program's lock, tried again (a close, another
    // leave in the window): false when one is still refused.
    bool repeteRecusadas(QWidget *janela);
    QWidget *campoRecusado(QWidget *janela) const;
    void focoMudou(QWidget *novo);
    // The focus came back into a window: the leave kept for it becomes pending, unless the
    // focus is back on that same field.
    void retomaSaida(QWidget *janela, QWidget *novo);

    // The field being edited in each window: entered (or typed into) and not left since. One
    // that holds the focus only because its window was activated, or because the program put it
    // there while the window was not active, shows what the program put in it; closing the
    // window or showing another record in it settles nothing there.
    struct Edicao {
        QPointer<QWidget> janela;
        QPointer<QWidget> campo;
    };
    void marcaEdicao(QWidget *campo);
    void fimEdicao(QWidget *campo);
    bool emEdicao(QWidget *campo) const;
    QWidget *campoEmEdicao(QWidget *janela) const;

    Pendente m_saida;
    QList<Edicao> m_edicoes;
    Pendente m_entrada;
    QList<SaidaGuardada> m_guardadas;
    // Leaves whose write another program's lock refused: what they were to store is still in the field.
    QList<SaidaGuardada> m_recusadas;
    QList<QPointer<QWidget>> m_fechando;
    QList<QPointer<QWidget>> m_descartadas;
    QList<QPointer<QWidget>> m_digitadas;
    QPointer<QWidget> m_focoAtual;
    bool m_executando = false;
    int m_trocasJanela = 0;
};

// Gives the focus to a field as the Tab key would: its entry rule runs and its text is selected,
// so what is typed next replaces it. For a field the program sends the user to (a jump to a
// finding, a refusal).
void EntraNoCampo(QWidget *campo);

// Whether a write failed because its row is no longer in the file (the data layer's "no current
// row"): the window answers it through ControleSaida::registroSumido, not as an error.
bool SemRegistroAtual(const std::exception &erro);
// The failure of a write from the window: its row gone is told through ControleSaida::registroSumido
// (registro: the row as the user is told it), as the grids tell it; any other error is reported.
void TrataFalhaGravacao(QWidget *janela, const std::exception &erro, const QString &registro);

// Whether a focus change is a move between fields (not a window activation or popup).
bool MudancaDeCampo(const QFocusEvent *evento);

// The window a control belongs to: its top-level window, or the child window of the main
// window's MDI area that holds it.
QWidget *JanelaDe(QWidget *controle);
