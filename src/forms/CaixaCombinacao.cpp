#include "CaixaCombinacao.h"

#include "BotaoEsquerdo.h"
#include "EntradaTexto.h"
#include "InsereTexto.h"
#include "Foco.h"
#include "TextoInteiro.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>

CaixaCombinacao::CaixaCombinacao(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit Click(); });
    SoBotaoEsquerdoEscolhe(view());
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!m_refazendo)
            emit Change();
    });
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
    const bool eraSelecionado = indice == currentIndex();
    removeItem(indice);
    // Qt would select a neighbour of the item removed.
    if (eraSelecionado)
        setCurrentIndex(-1);
}

void CaixaCombinacao::Clear()
{
    const QSignalBlocker bloqueio(this);
    clear();
}

int CaixaCombinacao::ItemData(int indice) const { return itemData(indice).toInt(); }

void CaixaCombinacao::setItemData(int indice, int valor) { QComboBox::setItemData(indice, valor); }

void CaixaCombinacao::setListIndex(int indice) { setCurrentIndex(indice < count() ? indice : -1); }

void CaixaCombinacao::ligaEdicao()
{
    QLineEdit *linha = lineEdit();
    if (!linha || linha == m_linha)
        return;
    m_linha = linha;
    m_atual = linha->text();
    connect(linha, &QLineEdit::textChanged, this, [this](const QString &texto) {
        m_anterior = m_atual;
        m_atual = texto;
    });
    connect(linha, &QLineEdit::textEdited, this, &CaixaCombinacao::filtraColado);
}

// An edit that did not come through a typed key (paste, drop, middle button) is undone and
// its characters put in again one by one through the key-press event.
void CaixaCombinacao::filtraColado(const QString &novo)
{
    if (m_digitando || !m_linha)
        return;
    const QString velho = m_anterior;
    // The caret stands after what was inserted; what follows it was there before.
    qsizetype fim = novo.size() - m_linha->cursorPosition();
    if (fim > velho.size() || !velho.endsWith(novo.right(fim)))
        fim = 0;
    qsizetype inicio = 0;
    while (inicio < velho.size() - fim && inicio < novo.size() - fim && velho.at(inicio) == novo.at(inicio))
        ++inicio;
    const QString inserido = novo.mid(inicio, novo.size() - inicio - fim);
    if (inserido.isEmpty())
        return;
    const QScopedValueRollback guarda(m_digitando, true);
    {
        // One change for the whole redone insertion.
        const QScopedValueRollback refazendo(m_refazendo, true);
        refazInsercao(velho.left(inicio) + velho.right(fim), int(inicio), inserido);
    }
    if (m_linha->text() != novo)
        emit Change();
}

void CaixaCombinacao::refazInsercao(const QString &base, int posicao, const QString &inserido)
{
    m_linha->setText(base);
    m_linha->setCursorPosition(posicao);
    InsereNaLinha(m_linha, inserido, eventoTecla(), [this](const QString &t) { return InsereAteOLimite(m_linha, t); });
}

std::function<void(int &)> CaixaCombinacao::eventoTecla()
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&CaixaCombinacao::KeyPress)))
        return {};
    return [this](int &codigo) { emit KeyPress(codigo); };
}

void CaixaCombinacao::showEvent(QShowEvent *evento)
{
    QComboBox::showEvent(evento);
    ligaEdicao();
}

void CaixaCombinacao::focusInEvent(QFocusEvent *evento)
{
    ligaEdicao();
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
    // Ctrl+Tab belongs to the tabs around the box, as from any other field; the combo would take
    // it as a letter to look for.
    if ((evento->key() == Qt::Key_Tab || evento->key() == Qt::Key_Backtab) &&
        (evento->modifiers() & Qt::ControlModifier)) {
        evento->ignore();
        return;
    }
    ligaEdicao();
    if (m_linha && TeclaComoTexto(evento->text())) {
        const QScopedValueRollback guarda(m_digitando, true);
        InsereNaLinha(m_linha, evento->text(), eventoTecla(),
                      [this](const QString &t) { return InsereAteOLimite(m_linha, t); });
        return;
    }
    int codigo = EntradaTexto::CodigoTecla(evento);
    if (codigo != 0) {
        const int original = codigo;
        emit KeyPress(codigo);
        if (codigo == 0) {
            // Esc types nothing: a filter that drops it leaves it to the window's cancel button.
            if (original == EntradaTexto::TeclaEscape)
                evento->ignore();
            return;
        }
    }
    // The line box's own paste would cut the text at its length before the filter could see what
    // was lost.
    if (m_linha && (codigo == EntradaTexto::TeclaColar || (codigo == 0 && evento->matches(QKeySequence::Paste)))) {
        const QScopedValueRollback guarda(m_digitando, true);
        if (!m_linha->isReadOnly())
            InsereNaLinha(m_linha, QApplication::clipboard()->text(), eventoTecla(),
                          [this](const QString &t) { return InsereAteOLimite(m_linha, t); });
        return;
    }
    // A typed character, as the event left it, goes straight into an editable box.
    if (codigo >= 0x20 && m_linha) {
        const QScopedValueRollback guarda(m_digitando, true);
        if (AdmiteTecla(codigo))
            m_linha->insert(QString(QChar(codigo)));
        return;
    }
    // What any other key inserts is filtered character by character.
    QComboBox::keyPressEvent(evento);
}

bool CaixaCombinacao::event(QEvent *evento)
{
    if (evento->type() == QEvent::ToolTip) {
        QStyleOptionComboBox opcao;
        initStyleOption(&opcao);
        const int largura =
            style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, this).width();
        if (MostraTextoInteiro(this, static_cast<QHelpEvent *>(evento), currentText(), largura))
            return true;
    }
    return QComboBox::event(evento);
}

void CaixaCombinacao::showPopup()
{
    QAbstractItemView *lista = view();
    // Cut at the end, if at all: a description cut in the middle loses the words that tell it apart.
    lista->setTextElideMode(Qt::ElideRight);
    const int bordas = 2 * lista->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lista);
    const int desejada = qMin(lista->sizeHintForColumn(0) + bordas, screen()->availableGeometry().width());
    lista->setMinimumWidth(qMax(desejada, width()));
    QComboBox::showPopup();
    // An item the screen cannot hold shows whole in its tooltip.
    const int espaco = lista->viewport()->width();
    for (int i = 0; i < count(); ++i)
        if (lista->sizeHintForIndex(model()->index(i, modelColumn(), rootModelIndex())).width() > espaco)
            QComboBox::setItemData(i, itemText(i), Qt::ToolTipRole);
}
