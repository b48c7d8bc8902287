/*
 * Makes a list widget raise Click for selection changes only, not for adding, removing or clearing
 * items by code. Every currentRowChanged reaches linhaMudou. While clickAoFim runs the view's own
 * mouse or key handling, linhaMudou only marks m_clickPendente, and clickAoFim raises that Click
 * once when the handling ends, after the view has selected the row. Focus events go through
 * ControleSaida::instancia(), which runs the GotFocus and LostFocus lambdas given to it.
 */
#include "CaixaLista.h"

#include "BotaoEsquerdo.h"
#include "DelegadoLinha.h"
#include "EntradaTexto.h"
#include "Foco.h"

#include <QKeyEvent>

#include <utility>

CaixaLista::CaixaLista(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new DelegadoLinha(this));
    SoBotaoEsquerdoEscolhe(this);
    connect(this, &QListWidget::currentRowChanged, this, &CaixaLista::linhaMudou);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

void CaixaLista::linhaMudou()
{
    // Inside a user's event the change is only recorded, so several row changes in one drag give a
    // single Click at its end.
    if (m_noEventoDoUsuario)
        m_clickPendente = true;
    else
        emit Click();
}

// The view makes the row current (which raises Click) and only then selects it: a Click run in
// between would have its own choice of row undone.
template <class Tratamento> void CaixaLista::clickAoFim(Tratamento tratamento)
{
    // Already inside an outer call: that call raises the pending Click, and this one must not
    // reset its flags.
    if (m_noEventoDoUsuario) {
        tratamento();
        return;
    }
    m_noEventoDoUsuario = true;
    m_clickPendente = false;
    tratamento();
    m_noEventoDoUsuario = false;
    // The flag is cleared as it is read, so the next event starts with no Click pending.
    if (std::exchange(m_clickPendente, false))
        emit Click();
}

void CaixaLista::AddItem(const QString &texto, int indice)
{
    // The blocker keeps currentRowChanged from reaching linhaMudou, so adding an item never raises
    // Click.
    const QSignalBlocker bloqueio(this);
    const int atual = currentRow();
    if (indice < 0 || indice >= count())
        addItem(texto);
    else
        insertItem(indice, texto);
    // If adding made a row current where none was, it goes back to none.
    if (atual == -1 && currentRow() != -1)
        setCurrentRow(-1);
}

// Removing and clearing change the selection without a Click; removing the selected item
// leaves none selected (Qt would select a neighbour).
void CaixaLista::RemoveItem(int indice)
{
    const QSignalBlocker bloqueio(this);
    // Compared before taking the item, since taking it shifts the rows after it.
    const bool eraSelecionado = indice == currentRow();
    delete takeItem(indice);
    if (eraSelecionado) {
        setCurrentRow(-1);
        clearSelection();
    }
}

void CaixaLista::Clear()
{
    const QSignalBlocker bloqueio(this);
    clear();
}

QString CaixaLista::List(int indice) const
{
    const QListWidgetItem *i = item(indice);
    return i ? i->text() : QString();
}

void CaixaLista::setList(int indice, const QString &texto)
{
    if (QListWidgetItem *i = item(indice))
        i->setText(texto);
}

int CaixaLista::ItemData(int indice) const
{
    const QListWidgetItem *i = item(indice);
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

void CaixaLista::setItemData(int indice, int valor)
{
    if (QListWidgetItem *i = item(indice))
        i->setData(Qt::UserRole, valor);
}

void CaixaLista::setListIndex(int indice)
{
    // An index outside the rows means none: 5 in a list of 3 rows gives -1.
    setCurrentRow(indice >= 0 && indice < count() ? indice : -1);
    if (indice < 0)
        clearSelection();
}

void CaixaLista::focusInEvent(QFocusEvent *evento)
{
    // Qt makes the first row current on entering; a list box selects nothing by itself.
    const int antes = currentRow();
    {
        const QSignalBlocker bloqueio(this);
        QListWidget::focusInEvent(evento);
        if (antes == -1 && currentRow() != -1)
            setCurrentRow(-1);
    }
    ControleSaida::instancia().entrou(this, evento, [this] { emit GotFocus(); });
}

void CaixaLista::focusOutEvent(QFocusEvent *evento)
{
    QListWidget::focusOutEvent(evento);
    ControleSaida::instancia().saiu(this, evento, [this] { emit LostFocus(); });
}

void CaixaLista::keyPressEvent(QKeyEvent *evento)
{
    // A key the filter drops goes no further; any other runs through the view with its Click held.
    if (!EntradaTexto::TeclaDescartada(evento, [this](int &k) { emit KeyPress(k); }))
        clickAoFim([this, evento] { QListWidget::keyPressEvent(evento); });
}

void CaixaLista::mousePressEvent(QMouseEvent *evento)
{
    clickAoFim([this, evento] { QListWidget::mousePressEvent(evento); });
}

void CaixaLista::mouseMoveEvent(QMouseEvent *evento)
{
    // Dragging with a button held moves the current row, so it follows the same rule as a press.
    clickAoFim([this, evento] { QListWidget::mouseMoveEvent(evento); });
}
