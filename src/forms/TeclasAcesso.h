#pragma once
// Access keys act as clicks: the control takes the focus first, so the leave of the field being
// typed runs before it acts and can keep it from acting; and a key that the main window's menu
// shares with a control of the child window being worked in belongs to the control.

class QObject;
class QKeySequence;
class QShortcutEvent;
class QWidget;
class SaidasDeCampo;

class TeclasAcesso {
public:
    explicit TeclasAcesso(SaidasDeCampo &saidas) : m_saidas(saidas) {}

    // An access key about to reach its holder: true when it was handled here or must not act.
    bool trata(QObject *alvo, const QShortcutEvent *atalho);

private:
    // A button or tab reached by its access key: takes the focus and runs the pending leave;
    // true when the leave kept the focus (the key must not act).
    bool tomaFocoPorAtalho(QWidget *controle, const QShortcutEvent *atalho);
    // What the access key does to the child window's control that holds it.
    void atuaPorAtalho(QWidget *dono, const QKeySequence &tecla);

    SaidasDeCampo &m_saidas;
};
