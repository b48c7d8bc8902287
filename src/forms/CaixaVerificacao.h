#pragma once
// The check box of the windows: Value 0 or 1, and a Click event that runs whenever the
// value changes, by the user or by code.

#include <QCheckBox>

class CaixaVerificacao : public QCheckBox {
    Q_OBJECT
public:
    explicit CaixaVerificacao(QWidget *parent = nullptr);

    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int valor) { setChecked(valor != 0); }

signals:
    void Click();
    void GotFocus();
    void LostFocus();

protected:
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
};
