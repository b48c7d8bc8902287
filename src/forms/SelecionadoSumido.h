#pragma once
// A list's command works on the record the list shows selected, which another program may have
// taken from the file since the list read it. The command reads it before it opens a window or
// works; found gone, the user is told in one plain sentence, the list reads the file again, and
// nothing opens.

#include <QString>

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
