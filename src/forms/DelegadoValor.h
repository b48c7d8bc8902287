#pragma once
// A grid column of amounts: shown as the number stored, every decimal of it, in money text's
// manner (1.234,50; 4,125), typed as any number text.

#include <QStyledItemDelegate>

class DelegadoValor : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &valor, const QLocale &local) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override;
};
