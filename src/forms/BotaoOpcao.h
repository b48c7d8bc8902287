#pragma once
// The option button of the windows: Value true when chosen, and a Click event that runs
// whenever it becomes chosen, by the user or by code.

#include <QRadioButton>

class BotaoOpcao : public QRadioButton {
    Q_OBJECT
public:
    explicit BotaoOpcao(QWidget *parent = nullptr);

    bool Value() const { return isChecked(); }
    void setValue(bool valor) { setChecked(valor); }

signals:
    void Click();
    void GotFocus();
    void LostFocus();

protected:
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
};
