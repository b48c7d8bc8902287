/*
 * One ControleSaida per run, owned by the application object, watches every event of the program.
 * It hands each kind to one of its parts: presses, double clicks and keys go to the field leaves,
 * shortcuts to the access keys, closes to the close path, and hides made by the program to the
 * keyboard's return. Its other methods are thin forwards, so the windows reach all of these parts
 * through this one object.
 */
#include "Foco.h"

#include "TrataErro.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QShortcutEvent>

ControleSaida &ControleSaida::instancia()
{
    // A QPointer, so that once the application object deletes the controller, the next call builds
    // a new one instead of using a dangling pointer.
    static QPointer<ControleSaida> unico;
    if (!unico)
        unico = new ControleSaida;
    return *unico;
}

// Needs the application object to exist already, since it becomes the parent and holds the filter;
// call instancia only after it is created.
ControleSaida::ControleSaida() : QObject(QCoreApplication::instance())
{
    // Presses and keys are seen before any widget acts on them, after Qt moved the focus.
    QCoreApplication::instance()->installEventFilter(this);
}

bool ControleSaida::eventFilter(QObject *alvo, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        // True from the field leaves consumes the press or key, so no widget ever receives it.
        if (m_saidas.antesDaEntrada(alvo, evento))
            return true;
        break;
    case QEvent::Shortcut:
        if (m_teclas.trata(alvo, static_cast<QShortcutEvent *>(evento)))
            return true;
        break;
    case QEvent::Close:
        if (alvo->isWidgetType())
            return m_fechamento.fecha(static_cast<QWidget *>(alvo), static_cast<QCloseEvent *>(evento));
        break;
    case QEvent::Hide:
        // Closed or hidden by the program; a window the system hides (minimised) keeps its place.
        if (auto *janela = qobject_cast<QWidget *>(alvo); janela && janela->isWindow() && !evento->spontaneous())
            RetornoTeclado::devolveAtivacao(janela);
        break;
    default: break;
    }
    // The base filter returns false, so every other event goes on unchanged.
    return QObject::eventFilter(alvo, evento);
}

void ControleSaida::saiu(QWidget *campo, const QFocusEvent *evento, std::function<void()> aoSair)
{
    m_saidas.saiu(campo, evento, std::move(aoSair));
}

void ControleSaida::entrou(QWidget *campo, const QFocusEvent *evento, std::function<void()> aoEntrar)
{
    m_saidas.entrou(campo, evento, std::move(aoEntrar));
}

bool ControleSaida::executaPendente() { return m_saidas.executaPendente(); }

bool ControleSaida::tomaFoco(QWidget *controle) { return m_saidas.tomaFoco(controle); }

bool ControleSaida::assentaCampo(QWidget *janela) { return m_saidas.assentaCampo(janela); }

bool ControleSaida::fechando(const QWidget *janela) const { return m_fechamento.fechando(janela); }

void ControleSaida::descarta(QWidget *janela) { m_semRegistro.descarta(janela); }

bool ControleSaida::descartada(const QWidget *janela) const { return m_semRegistro.descartada(janela); }

void ControleSaida::avisaSemRegistro(QWidget *janela, bool vaiSozinha) { m_semRegistro.avisa(janela, vaiSozinha); }

bool ControleSaida::registroSumido(QWidget *janela, const QString &registro)
{
    return m_semRegistro.sumido(janela, registro);
}

bool ControleSaida::digitadoPendente(QWidget *janela) const { return m_digitado.pendente(janela); }

bool ControleSaida::semRegistroNoArquivo(QWidget *janela) const { return SemRegistro::semRegistroNoArquivo(janela); }

void ControleSaida::devolveCampo(QWidget *campo) { RetornoTeclado::devolveCampo(campo); }

QWidget *ControleSaida::campoDe(QWidget *janela) { return m_saidas.campoDe(janela); }

bool ControleSaida::executando() const { return m_saidas.executando(); }

void TrataFalhaGravacao(QWidget *janela, const std::exception &erro, const QString &registro)
{
    // When SemRegistroAtual recognises the error, the record-gone part tells the user, and its
    // answer is not used here; any other error goes to TrataErroPendente.
    if (SemRegistroAtual(erro))
        ControleSaida::instancia().registroSumido(janela, registro);
    else
        TrataErroPendente(erro);
}
