#pragma once
// A grid column of amounts: shown as money text (1.234,50), typed as any number text.

#include <QStyledItemDelegate>

class DelegadoValor : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &valor, const QLocale &local) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override;
};
