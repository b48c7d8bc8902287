#include "CaixaCombinacao.h"

#include "EntradaTexto.h"
#include "Foco.h"

#include <QKeyEvent>
#include <QLineEdit>

CaixaCombinacao::CaixaCombinacao(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit Click(); });
    connect(this, &QComboBox::editTextChanged, this, [this] { emit Change(); });
}

void CaixaCombinacao::AddItem(const QString &texto, int indice)
{
    // Adding never selects: only the user or code selects.
    const QSignalBlocker bloqueio(this);
    const int atual = currentIndex();
    if (indice < 0 || indice >= count())
        addItem(texto);
    else
        insertItem(indice, texto);
    if (atual == -1 && currentIndex() != -1)
        setCurrentIndex(-1);
}

void CaixaCombinacao::RemoveItem(int indice)
{
    const QSignalBlocker bloqueio(this);
    removeItem(indice);
}

void CaixaCombinacao::Clear()
{
    const QSignalBlocker bloqueio(this);
    clear();
}

int CaixaCombinacao::ItemData(int indice) const { return itemData(indice).toInt(); }

void CaixaCombinacao::setItemData(int indice, int valor) { QComboBox::setItemData(indice, valor); }

void CaixaCombinacao::setListIndex(int indice)
{
    setCurrentIndex(indice < count() ? indice : -1);
}

void CaixaCombinacao::focusInEvent(QFocusEvent *evento)
{
    QComboBox::focusInEvent(evento);
    ControleSaida::instancia().entrou(this, evento, [this] { emit GotFocus(); });
}

void CaixaCombinacao::focusOutEvent(QFocusEvent *evento)
{
    QComboBox::focusOutEvent(evento);
    ControleSaida::instancia().saiu(this, evento, [this] { emit LostFocus(); });
}

void CaixaCombinacao::keyPressEvent(QKeyEvent *evento)
{
    if (!EntradaTexto::TeclaDescartada(evento, [this](int &k) { emit KeyPress(k); }))
        QComboBox::keyPressEvent(evento);
}
