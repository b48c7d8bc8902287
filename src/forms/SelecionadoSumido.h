#pragma once
// A list's command works on the record the list shows selected, which another program may have
// taken from the file since the list read it. The command reads it before it opens a window or
// works; found gone, the user is told in one plain sentence, the list reads the file again, and
// nothing opens.

#include <QString>

#include <QPointer>

#include <exception>
#include <functional>

class QWidget;

// The selected record is gone: the user is told once (registro as the sentence names it, "o
// contribuinte selecionado"), then the list reads the file again through its own refresh.
void SelecionadoSumido(QWidget *lista, const QString &registro);

// Whether the selected record is still in the file (presente reads it); when it is not, the list
// goes through SelecionadoSumido. A busy or failing file cannot tell: the command runs and reports
// as it would.
bool SelecionadoPresente(QWidget *lista, const QString &registro, const std::function<bool()> &presente);

// The failure of a list's command: its record gone (the data layer's "no current row") is told
// through SelecionadoSumido, any other error is reported.
void TrataFalhaComando(QWidget *lista, const std::exception &erro, const QString &registro);

// A list's command on its selected record, for as long as the command runs: found gone as the
// command begins, it is told as SelecionadoPresente tells it and the command does nothing; the
// dialogs the command opens (a destination, a folder, a confirmation) look for it again once the
// user confirms them (SelecionadoAindaPresente).
class ComandoNoSelecionado {
public:
    ComandoNoSelecionado(QWidget *lista, QString registro, std::function<bool()> presente);
    ~ComandoNoSelecionado();
    ComandoNoSelecionado(const ComandoNoSelecionado &) = delete;
    ComandoNoSelecionado &operator=(const ComandoNoSelecionado &) = delete;
    // Whether the record was there as the command began.
    explicit operator bool() const { return m_presente; }

private:
    friend bool SelecionadoAindaPresente();
    friend bool SelecionadoSumiu();
    QPointer<QWidget> m_lista;
    QString m_registro;
    std::function<bool()> m_procura;
    bool m_presente = true;
    ComandoNoSelecionado *m_anterior = nullptr;
};

// Whether the record of the list's command under way is still in the file, looked for once the
// user has confirmed a dialog of the command. Gone: the user is told once, the list reads the file
// again, and the dialog's answer counts as a Cancel. True when no list command is under way.
bool SelecionadoAindaPresente();
// Whether the record of the list's command under way was found gone: the command stops, saying
// nothing more.
bool SelecionadoSumiu();
