#include "FechamentoJanela.h"

#include "Banco.h"
#include "JanelaDoCampo.h"
#include "RetornoTeclado.h"
#include "SaidasDeCampo.h"
#include "SaidasRecusadas.h"
#include "SemRegistro.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

bool FechamentoJanela::fechando(const QWidget *janela) const
{
    for (const QPointer<QWidget> &w : m_fechando)
        if (w == janela)
            return true;
    return false;
}

bool FechamentoJanela::fecha(QWidget *janela, QCloseEvent *evento)
{
    // The frame of a child window passes the close to the window, which comes here itself.
    // A popup or a tip holds no field, and closes while the user works elsewhere.
    const Qt::WindowType tipo = janela->windowType();
    if (m_saidas.executando() || fechando(janela) || qobject_cast<QMdiSubWindow *>(janela) ||
        JanelaDe(janela) != janela || !Aberta(janela) || tipo == Qt::Popup || tipo == Qt::ToolTip)
        return false;
    if (!m_semRegistro.descartada(janela) && SemRegistro::semRegistroNoArquivo(janela))
        m_semRegistro.avisa(janela, false);
    const QPointer<QWidget> guarda(janela);
    m_fechando.append(guarda);
    struct Fim {
        QList<QPointer<QWidget>> &lista;
        QWidget *janela;
        ~Fim()
        {
            lista.removeIf([this](const QPointer<QWidget> &w) { return !w || w == janela; });
        }
    } fim{m_fechando, janela};
    // A window whose record is gone closes writing nothing, whatever its fields hold.
    const auto fechaSemRegistro = [&] {
        m_saidas.abandona(janela);
        QCoreApplication::sendEvent(janela, evento);
        return true;
    };
    if (m_semRegistro.descartada(janela))
        return fechaSemRegistro();
    // A folded window is shown as it was first: the leave of its field and the window's own
    // questions are about what the user sees.
    if (QMdiSubWindow *sub = Dobrada(janela)) {
        sub->showNormal();
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    }
    const QPointer<QWidget> campo = m_saidas.campoDe(janela);
    const int recusas = RecusasArquivoOcupado();
    const bool assentado = m_saidas.assentaCampo(janela);
    // The leave found the whole record gone and said so: the close goes on.
    if (m_semRegistro.descartada(janela))
        return fechaSemRegistro();
    if (!assentado) {
        // A value another program's lock kept from the file: the user is back where it was typed.
        if (QWidget *recusado = m_recusadas.campo(janela); recusado && RecusasArquivoOcupado() != recusas)
            RetornoTeclado::devolveCampo(recusado);
        evento->ignore();
        return true;
    }
    // The window's own close rule, inside the mark, so that what it runs knows the window is closing.
    const int envios = RetornoTeclado::envios();
    QCoreApplication::sendEvent(janela, evento);
    // Kept open: the keyboard goes back to the field typed in, unless the rule sent the user to
    // another one (a refusal). Whatever the window's return brought the focus to meanwhile (its
    // first control, the field having let it go for its leave) is no choice of the user's.
    if (!evento->isAccepted() && guarda && guarda->isVisible() && campo) {
        QWidget *enviado = RetornoTeclado::ultimoEnviado();
        if (RetornoTeclado::envios() == envios || !enviado || JanelaDe(enviado) != guarda)
            RetornoTeclado::devolveCampo(campo);
    }
    return true;
}
