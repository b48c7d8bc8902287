#include "ControleAbas.h"

#include "Foco.h"

#include <QKeyEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

namespace {

// A strip whose captions break between words at a given width: the tab grows in height
// instead of width. The caption's text, and so its access key, stays as it is.
class BarraAbas : public QTabBar {
public:
    using QTabBar::QTabBar;
    int largura = 0;

protected:
    QRect areaTitulo(const QString &titulo) const
    {
        return fontMetrics().boundingRect(QRect(0, 0, largura, 0x10000), Qt::TextWordWrap | Qt::TextShowMnemonic,
                                          titulo);
    }

    QSize tabSizeHint(int indice) const override
    {
        const QSize base = QTabBar::tabSizeHint(indice);
        if (largura <= 0)
            return base;
        const QString titulo = tabText(indice);
        const QSize linha = fontMetrics().size(Qt::TextShowMnemonic, titulo);
        const QRect quebrado = areaTitulo(titulo);
        return {base.width() - linha.width() + quebrado.width(), base.height() - linha.height() + quebrado.height()};
    }

    void paintEvent(QPaintEvent *evento) override
    {
        if (largura <= 0) {
            QTabBar::paintEvent(evento);
            return;
        }
        QStylePainter p(this);
        // The current tab last, so its shape lies over its neighbours'.
        QList<int> ordem;
        for (int i = 0; i < count(); ++i)
            if (i != currentIndex())
                ordem << i;
        if (currentIndex() >= 0)
            ordem << currentIndex();
        for (int i : ordem) {
            QStyleOptionTab opcao;
            initStyleOption(&opcao, i);
            const QString titulo = opcao.text;
            opcao.text.clear();
            p.drawControl(QStyle::CE_TabBarTabShape, opcao);
            QRect area = opcao.rect;
            if (!(opcao.state & QStyle::State_Selected))
                area.translate(style()->pixelMetric(QStyle::PM_TabBarTabShiftHorizontal, &opcao, this),
                               style()->pixelMetric(QStyle::PM_TabBarTabShiftVertical, &opcao, this));
            // Drawn in the measured width, so the caption breaks where its size was taken.
            QRect texto = areaTitulo(titulo);
            texto.moveCenter(area.center());
            p.drawItemText(texto.adjusted(0, 0, 1, 0), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                           opcao.palette, opcao.state & QStyle::State_Enabled, titulo, QPalette::WindowText);
            if (opcao.state & QStyle::State_HasFocus) {
                QStyleOptionFocusRect foco;
                foco.QStyleOption::operator=(opcao);
                foco.rect = texto.adjusted(-3, -1, 3, 1);
                p.drawPrimitive(QStyle::PE_FrameFocusRect, foco);
            }
        }
    }
};

// A control the Tab key can stop at (one with a focus proxy hands the focus on instead).
bool ParadaDeTab(const QWidget *w) { return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy(); }

// The stop before a control, the strip's own scroll buttons passed over.
QWidget *ParadaAnterior(QWidget *w, const QWidget *barra)
{
    for (QWidget *p = w->previousInFocusChain(); p && p != w; p = p->previousInFocusChain())
        if (ParadaDeTab(p) && !barra->isAncestorOf(p))
            return p;
    return w;
}

} // namespace

ControleAbas::ControleAbas(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new BarraAbas(this));
    // Qt orders a tab control given a place of its own as one block with every control of its
    // pages, which traps the Tab key inside the page shown; the strip is placed instead. (The
    // policy goes to the strip too, so the strip's is set after.)
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    tabBar()->installEventFilter(this);
    connect(this, &QTabWidget::currentChanged, this, [this](int atual) {
        const int anterior = m_anterior;
        m_anterior = atual;
        if (anterior != atual && anterior >= 0)
            emit Click(anterior);
    });
}

int ControleAbas::larguraTitulo() const { return static_cast<BarraAbas *>(tabBar())->largura; }

void ControleAbas::setLarguraTitulo(int largura)
{
    static_cast<BarraAbas *>(tabBar())->largura = largura;
    // Every tab's size is asked again.
    tabBar()->setIconSize(tabBar()->iconSize());
    updateGeometry();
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

void ControleAbas::showEvent(QShowEvent *evento)
{
    posicionaBarraNaOrdem();
    QTabWidget::showEvent(evento);
}

void ControleAbas::posicionaBarraNaOrdem()
{
    QWidget *barra = tabBar();
    const auto daPagina = [this, barra](const QWidget *w) {
        return w != barra && !barra->isAncestorOf(w) && isAncestorOf(w);
    };
    for (QWidget *w : findChildren<QWidget *>()) {
        if (!daPagina(w) || !ParadaDeTab(w))
            continue;
        QWidget *antes = ParadaAnterior(w, barra);
        if (daPagina(antes))
            continue;
        if (antes != barra)
            QWidget::setTabOrder(antes, barra);
        return;
    }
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

QTabWidget *AbasDe(QWidget *controle)
{
    for (QWidget *w = controle; w && !w->isWindow() && w->windowType() != Qt::SubWindow; w = w->parentWidget())
        if (auto *abas = qobject_cast<QTabWidget *>(w))
            return abas;
    return nullptr;
}
