#include "ControleAbas.h"

#include "Foco.h"

#include <QKeyEvent>
#include <QTabBar>

ControleAbas::ControleAbas(QWidget *parent) : QTabWidget(parent)
{
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    tabBar()->installEventFilter(this);
    connect(this, &QTabWidget::currentChanged, this, [this](int atual) {
        const int anterior = m_anterior;
        m_anterior = atual;
        if (anterior != atual && anterior >= 0)
            emit Click(anterior);
    });
}

void ControleAbas::tabInserted(int indice)
{
    QTabWidget::tabInserted(indice);
    m_anterior = currentIndex();
}

void ControleAbas::setTabEnabled(int aba, bool habilitada)
{
    const int atual = currentIndex();
    {
        const QSignalBlocker bloqueioBarra(tabBar());
        const QSignalBlocker bloqueio(this);
        QTabWidget::setTabEnabled(aba, habilitada);
        if (tabBar()->currentIndex() != atual)
            tabBar()->setCurrentIndex(atual);
    }
    // The page shown must stay the current tab's.
    if (currentWidget() != widget(atual)) {
        const QSignalBlocker bloqueio(this);
        QTabWidget::setCurrentIndex(atual);
    }
    m_anterior = currentIndex();
}

bool ControleAbas::eventFilter(QObject *alvo, QEvent *evento)
{
    if (alvo == tabBar() && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        int codigo = tecla->key();
        emit KeyDown(codigo, static_cast<int>(tecla->modifiers() >> 25));
        if (codigo == 0)
            return true;
    }
    return QTabWidget::eventFilter(alvo, evento);
}

void ControleAbas::keyPressEvent(QKeyEvent *evento)
{
    // The keys that change the tab act as a click on the strip: it takes the focus first.
    const int tecla = evento->key();
    const bool trocaAba =
        (evento->modifiers() & Qt::ControlModifier) &&
        (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab || tecla == Qt::Key_PageUp || tecla == Qt::Key_PageDown);
    if (trocaAba && !tabBar()->hasFocus() && !ControleSaida::instancia().executando() &&
        !ControleSaida::instancia().tomaFoco(tabBar())) {
        evento->accept();
        return;
    }
    QTabWidget::keyPressEvent(evento);
}
