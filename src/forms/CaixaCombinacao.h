#pragma once
// The combo box of the windows: items with item data, ListIndex -1 for none, and a Click
// event that runs whenever the selection changes, by the user or by code. An editable box
// runs its key-press event for typed keys and for every character pasted or dropped. The list
// opens wide enough for its longest item, up to the screen's width; a text cut in the box or
// in the list shows whole in a tooltip.

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include <functional>

class CaixaCombinacao : public QComboBox {
    Q_OBJECT
public:
    explicit CaixaCombinacao(QWidget *parent = nullptr);

    // Adds at the end, or before the given index.
    void AddItem(const QString &texto, int indice = -1);
    // Removing and clearing change the selection without a Click; removing the selected
    // item leaves none selected.
    void RemoveItem(int indice);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int indice) const { return itemText(indice); }
    void setList(int indice, const QString &texto) { setItemText(indice, texto); }
    int ItemData(int indice) const;
    void setItemData(int indice, int valor);
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int indice);
    // The selected item's text (an editable box: the typed text).
    QString Text() const { return currentText(); }

signals:
    void Click();
    void Change(); // the typed text of an editable box changed
    void GotFocus();
    void LostFocus();
    void KeyPress(int &KeyAscii);

protected:
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    bool event(QEvent *evento) override;

public:
    void showPopup() override;

private:
    void ligaEdicao();
    void filtraColado(const QString &novo);
    void refazInsercao(const QString &base, int posicao, const QString &inserido);
    // The key-press event as the text entry runs it; empty when nothing listens.
    std::function<void(int &)> eventoTecla();

    QPointer<QLineEdit> m_linha;
    QString m_anterior;
    QString m_atual;
    bool m_digitando = false;
    bool m_refazendo = false;
};
