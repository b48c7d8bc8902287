#pragma once
// A grid column of amounts: shown as the number stored, every decimal of it, in money text's
// manner (1.234,50; 4,125), typed as any number text.

#include "GradeTabela.h"

class DelegadoValor : public DelegadoCelula {
    Q_OBJECT
public:
    using DelegadoCelula::DelegadoCelula;

    QString displayText(const QVariant &valor, const QLocale &local) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override;
};
