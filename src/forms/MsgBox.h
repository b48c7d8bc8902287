#pragma once
// The one message-box service. Every box of the program goes through MsgBox, so tests
// can install a responder that checks each text and title exactly and answers it.

#include "Recusa.h"

#include <QString>
#include <functional>

class QObject;

enum VbMsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum VbMsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// The title a box shows when the program gives none.
inline QString TituloAplicacao() { return QStringLiteral("Pelmora"); }

struct PedidoMsgBox {
    QString texto; // as the program built it, line breaks untouched
    int estilo = vbOKOnly;
    QString titulo; // already resolved: never empty
    int botoes() const { return estilo & 0x0F; }
    int icone() const { return estilo & 0x70; }
    int padrao() const { return estilo & 0x300; }
};

using RespondedorMsgBox = std::function<int(const PedidoMsgBox &)>;

// Shows a modal box and returns the button pressed (vbOK, vbCancel, vbYes, vbNo, ...).
int MsgBox(const QString &texto, int estilo = vbOKOnly, const QString &titulo = QString());

// Lives for an event a control is handling. A box runs an event loop of its own, in which the
// control could be destroyed under the event it has not finished (a grid's cell editor goes when
// the box takes its focus): so a box that only tells (OK alone) asked for meanwhile is shown once
// the outermost such event has returned, in the order asked, and the same box asked again before
// it shows comes once. A question is shown at once, as its answer is needed.
class CaixasAposEvento {
public:
    CaixasAposEvento();
    ~CaixasAposEvento();
    CaixasAposEvento(const CaixasAposEvento &) = delete;
    CaixasAposEvento &operator=(const CaixasAposEvento &) = delete;
};

// Runs the action once no box is up and no control is inside its own event (CaixasAposEvento),
// from the event loop: what it does to the windows (a window closing) never happens in a box's
// own event loop, under the control whose event showed the box. Dropped when the context goes.
void AposCaixas(QObject *contexto, std::function<void()> acao);

// Shows a check's refusal, if any, in an OK box; answers yes when there was none.
bool MostraRecusa(const Veredito &recusa);
// Asks a check's question, if any, with Yes and No; answers yes when there was none.
bool MostraPergunta(const std::optional<PerguntaSimNao> &pergunta);

// How many boxes have been asked for so far, shown or still to show: two readings tell whether the
// handlers run between them told the user something.
quint64 CaixasPedidas();

// Replaces the real box (tests); an empty function puts the real box back.
// Returns the previous responder so scopes can nest.
RespondedorMsgBox InstalaRespondedorMsgBox(RespondedorMsgBox respondedor);

// Text as a Qt label must show it: a lone carriage return becomes a line break.
QString TextoParaExibicao(const QString &texto);
