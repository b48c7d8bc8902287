#include "SaidasDeCampo.h"

#include "Banco.h"
#include "JanelaDoCampo.h"
#include "MarcaDigitado.h"
#include "MsgBox.h"
#include "SaidasRecusadas.h"
#include "SemRegistro.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

SaidasDeCampo::SaidasDeCampo(SaidasRecusadas &recusadas, MarcaDigitado &digitado, SemRegistro &semRegistro)
    : m_recusadas(recusadas), m_digitado(digitado), m_semRegistro(semRegistro)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow *) { ++m_trocasJanela; });
    // Told after the focus events, so during them m_focoAtual is where the focus came from.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, [this](QWidget *, QWidget *novo) { focoMudou(novo); });
}

SaidaPendente &SaidasDeCampo::guardadaDe(QWidget *janela)
{
    m_guardadas.removeIf([](const SaidaDaJanela &g) { return !g.janela || !g.saida.campo; });
    for (SaidaDaJanela &g : m_guardadas)
        if (g.janela == janela)
            return g.saida;
    m_guardadas.append(SaidaDaJanela{janela, {}});
    return m_guardadas.last().saida;
}

void SaidasDeCampo::focoMudou(QWidget *novo)
{
    m_focoAtual = novo;
    // A control that is no field (a button) reached in a window with a kept leave.
    if (novo)
        retomaSaida(JanelaDe(novo), novo);
}

void SaidasDeCampo::retomaSaida(QWidget *janela, QWidget *novo)
{
    SaidaPendente &lugar = guardadaDe(janela);
    const SaidaPendente guardada = lugar;
    lugar.limpa();
    if (!guardada.campo || guardada.campo == novo)
        return;
    if (m_saida.campo && m_saida.campo != guardada.campo)
        executaPendente();
    m_saida = guardada;
    QTimer::singleShot(0, this, [this] { executaPendente(); });
}

void SaidasDeCampo::marcaEdicao(QWidget *campo)
{
    // The menu bar holds the keyboard from F10 to Esc only to choose a menu: it is no field, and
    // taking it for the main window's would send the keyboard back to it after a close cancelled.
    if (qobject_cast<QMenuBar *>(campo))
        return;
    QWidget *janela = JanelaDe(campo);
    m_edicoes.removeIf([janela](const Edicao &e) { return !e.janela || !e.campo || e.janela == janela; });
    m_edicoes.append(Edicao{janela, campo});
}

void SaidasDeCampo::fimEdicao(QWidget *campo)
{
    m_edicoes.removeIf([campo](const Edicao &e) { return !e.campo || e.campo == campo; });
}

QWidget *SaidasDeCampo::campoEmEdicao(QWidget *janela) const
{
    for (const Edicao &e : m_edicoes)
        if (e.janela == janela && e.campo)
            return e.campo;
    return nullptr;
}

// A key typed into a part of a field (a grid's cell) is an edit of the field.
bool SaidasDeCampo::emEdicao(QWidget *campo) const
{
    QWidget *editado = campoEmEdicao(JanelaDe(campo));
    return editado && (editado == campo || campo->isAncestorOf(editado));
}

void SaidasDeCampo::saiu(QWidget *campo, const QFocusEvent *evento, std::function<void()> aoSair)
{
    if (m_executando || !MudancaDeCampo(evento))
        return;
    QWidget *novo = QApplication::focusWidget();
    if (novo && JanelaDe(novo) != JanelaDe(campo)) {
        SaidaPendente &guardada = guardadaDe(JanelaDe(campo));
        guardada.campo = campo;
        guardada.acao = std::move(aoSair);
        return;
    }
    if (m_saida.campo && m_saida.campo != campo)
        executaPendente();
    m_saida.campo = campo;
    m_saida.acao = std::move(aoSair);
    QTimer::singleShot(0, this, [this] { executaPendente(); });
}

void SaidasDeCampo::entrou(QWidget *campo, const QFocusEvent *evento, std::function<void()> aoEntrar)
{
    if (!MudancaDeCampo(evento))
        return;
    marcaEdicao(campo);
    QWidget *janela = JanelaDe(campo);
    if (m_focoAtual && m_focoAtual != campo && JanelaDe(m_focoAtual) != janela) {
        // Back from another window onto the field left for it: no enter, its edit goes on.
        SaidaPendente &guardada = guardadaDe(janela);
        if (guardada.campo == campo) {
            guardada.limpa();
            return;
        }
        retomaSaida(janela, campo);
    }
    if (m_saida.campo && !m_executando) {
        m_entrada.campo = campo;
        m_entrada.acao = std::move(aoEntrar);
        return;
    }
    aoEntrar();
}

bool SaidasDeCampo::executaPendente()
{
    if (m_executando)
        return false;
    SaidaPendente saida = m_saida;
    SaidaPendente entrada = m_entrada;
    m_saida.limpa();
    m_entrada.limpa();
    bool executou = false;
    if (saida.campo && Dobrada(JanelaDe(saida.campo))) {
        // Folded with its field left: the leave waits for the window, and runs when it is
        // closed or worked in again, shown.
        guardadaDe(JanelaDe(saida.campo)) = saida;
        saida.limpa();
    }
    if (saida.campo)
        fimEdicao(saida.campo);
    // A window closed or hidden by its own command, or whose record is gone, does not run the
    // leave of its fields.
    QWidget *janela = saida.campo ? JanelaDe(saida.campo) : nullptr;
    const bool executa = saida.acao && janela && janela->isVisible() && !m_semRegistro.descartada(janela);
    if (executa && SemRegistro::semRegistroNoArquivo(janela)) {
        // Taken from the file behind the program: the leave would write to rows that are not there.
        m_semRegistro.sumido(janela, SemRegistro::nomeRegistroDe(janela));
        return true;
    }
    if (executa) {
        // The next leave in the window also stores what an earlier one could not.
        if (!rodaSaida(saida))
            repeteRecusadas(janela);
        // What was typed is settled by the leave, unless it kept the user in the field (a write
        // refused keeps its field among the refused ones, which count as typed).
        const QPointer<QWidget> campo = saida.campo;
        if (!campo || (!campo->hasFocus() && janela->focusWidget() != campo))
            m_digitado.limpa(janela);
        executou = true;
    }
    if (entrada.campo && entrada.acao && entrada.campo->hasFocus())
        entrada.acao();
    return executou;
}

bool SaidasDeCampo::rodaSaida(const SaidaPendente &saida)
{
    m_recusadas.esquece(saida.campo);
    const int recusas = RecusasArquivoOcupado();
    {
        m_executando = true;
        struct Fim {
            bool &f;
            ~Fim() { f = false; }
        } fim{m_executando};
        const EsperaUnicaNaAcao umaEspera;
        saida.acao();
    }
    if (RecusasArquivoOcupado() == recusas || !saida.campo)
        return false;
    // Nothing was stored and the value is still in its field: it counts as typed while refused.
    m_recusadas.registra(saida);
    return true;
}

bool SaidasDeCampo::repeteRecusadas(QWidget *janela)
{
    for (const SaidaPendente &saida : m_recusadas.daJanela(janela)) {
        if (!janela->isVisible() || m_semRegistro.descartada(janela))
            return true;
        if (rodaSaida(saida))
            return false;
    }
    return true;
}

bool SaidasDeCampo::soContouSumido(int ditos, const QWidget *janela) const
{
    return m_semRegistro.ditos() != ditos && janela && !m_semRegistro.descartada(janela);
}

bool SaidasDeCampo::assentaCampo(QWidget *janela)
{
    if (m_executando)
        return true;
    // Another window's leave still pending runs first, as it would before any other input.
    if (m_saida.campo && JanelaDe(m_saida.campo) != janela)
        executaPendente();
    const int trocas = m_trocasJanela;
    SaidaPendente &guardada = guardadaDe(janela);
    if (!m_saida.campo && guardada.campo) {
        // Left for another window: its leave runs here, not when the focus comes back.
        m_saida = guardada;
        guardada.limpa();
    } else if (!m_saida.campo) {
        QWidget *campo = campoEmEdicao(janela);
        if (campo && campo->hasFocus())
            campo->clearFocus();
        else if (campo) {
            // The focus went with the window's activation, which is no leave: the field still
            // holds its edit.
            QFocusEvent saida(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(campo, &saida);
            SaidaPendente &deixada = guardadaDe(janela);
            if (deixada.campo) {
                m_saida = deixada;
                deixada.limpa();
            }
        }
    }
    QWidget *antes = QApplication::focusWidget();
    const int recusas = RecusasArquivoOcupado();
    const int ditos = m_semRegistro.ditos();
    if (executaPendente() && !soContouSumido(ditos, janela)) {
        // A refusal puts the focus back in the window; a focus the leave did not move is none.
        QWidget *foco = QApplication::focusWidget();
        if (m_trocasJanela != trocas || (foco && foco != antes && JanelaDe(foco) == janela) ||
            m_semRegistro.descartada(janela))
            return false;
    }
    // A write another program's lock refused is tried again, once: still refused, its box said
    // so and the value stays where it was typed.
    return RecusasArquivoOcupado() == recusas && repeteRecusadas(janela);
}

bool SaidasDeCampo::tomaFoco(QWidget *controle)
{
    const int trocas = m_trocasJanela;
    const int recusas = RecusasArquivoOcupado();
    const int ditos = m_semRegistro.ditos();
    controle->setFocus(Qt::ShortcutFocusReason);
    if (!executaPendente())
        return true;
    if (soContouSumido(ditos, JanelaDe(controle)))
        return RecusasArquivoOcupado() == recusas;
    return controle->hasFocus() && m_trocasJanela == trocas && RecusasArquivoOcupado() == recusas;
}

bool SaidasDeCampo::antesDaEntrada(QObject *alvo, QEvent *evento)
{
    // What is typed or clicked into the field with the focus is an edit of it, however the focus
    // came there.
    if (QWidget *foco = QApplication::focusWidget();
        foco && !m_executando && alvo->isWidgetType() &&
        (alvo == foco || foco->isAncestorOf(static_cast<QWidget *>(alvo)))) {
        if (!emEdicao(foco))
            marcaEdicao(foco);
        if (evento->type() == QEvent::KeyPress)
            m_digitado.anota(foco, static_cast<QKeyEvent *>(evento));
    }
    if (!m_saida.campo || m_executando || !alvo->isWidgetType())
        return false;
    QWidget *antes = QApplication::focusWidget();
    const QPointer<QWidget> janela = JanelaDe(m_saida.campo);
    const int trocas = m_trocasJanela;
    const int recusas = RecusasArquivoOcupado();
    const int ditos = m_semRegistro.ditos();
    if (!executaPendente())
        return false;
    if (soContouSumido(ditos, janela)) {
        if (RecusasArquivoOcupado() != recusas)
            return true;
        // The sentence was up between the press and its release, which went to the box: the
        // button would stay down, unclicked. It is pressed once the event has returned; only a
        // left press clicks, and any other one was answered by the box.
        auto *botao = qobject_cast<QAbstractButton *>(alvo);
        if (!botao || evento->type() != QEvent::MouseButtonPress || m_trocasJanela == trocas)
            return false;
        if (static_cast<QMouseEvent *>(evento)->button() != Qt::LeftButton)
            return true;
        const QPointer<QAbstractButton> guarda(botao);
        AposCaixas(botao, [guarda] {
            if (guarda && guarda->isVisible() && guarda->isEnabled())
                guarda->click();
        });
        return true;
    }
    // The leave refused (focus put back, or its write refused by another program's lock) or had
    // to show a window that took this input.
    return QApplication::focusWidget() != antes || m_trocasJanela != trocas || RecusasArquivoOcupado() != recusas;
}

void SaidasDeCampo::abandona(QWidget *janela)
{
    if (m_saida.campo && JanelaDe(m_saida.campo) == janela)
        m_saida.limpa();
    guardadaDe(janela).limpa();
    m_recusadas.esqueceJanela(janela);
}

QWidget *SaidasDeCampo::campoDe(QWidget *janela)
{
    if (QWidget *campo = campoEmEdicao(janela))
        return campo;
    if (QWidget *campo = guardadaDe(janela).campo)
        return campo;
    QWidget *foco = janela->focusWidget();
    return foco && JanelaDe(foco) == janela && !qobject_cast<QMenuBar *>(foco) ? foco : nullptr;
}
