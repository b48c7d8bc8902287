#pragma once
// The list box of the windows: items with item data, item text set by index, ListIndex -1
// for none, and a Click event that runs whenever the selection changes, by the user or by
// code (clearing it included). A row the user reaches by mouse or key raises Click once the
// list has selected it, so a handler that puts the selection back keeps it where it put it.

#include <QListWidget>

class CaixaLista : public QListWidget {
    Q_OBJECT
public:
    explicit CaixaLista(QWidget *parent = nullptr);

    void AddItem(const QString &texto, int indice = -1);
    void RemoveItem(int indice);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int indice) const;
    void setList(int indice, const QString &texto);
    int ItemData(int indice) const;
    void setItemData(int indice, int valor);
    int ListIndex() const { return currentRow(); }
    void setListIndex(int indice);

signals:
    void Click();
    void DblClick();
    void GotFocus();
    void LostFocus();
    void KeyPress(int &KeyAscii);

protected:
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;

private:
    void linhaMudou();
    // Runs the view's own handling of a user's event, with the Click it causes held to its end.
    template <class Tratamento> void clickAoFim(Tratamento tratamento);

    bool m_noEventoDoUsuario = false;
    bool m_clickPendente = false;
};
