#include "DelegadoValor.h"

#include "Texto.h"

QString DelegadoValor::displayText(const QVariant &valor, const QLocale &local) const
{
    const QString texto = valor.toString();
    const std::optional<double> numero = TextoParaNumero(texto);
    if (texto.isEmpty() || !numero)
        return QStyledItemDelegate::displayText(valor, local);
    QString comoTexto = NumeroParaTexto(*numero);
    return FormataValor(comoTexto);
}

void DelegadoValor::initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const
{
    QStyledItemDelegate::initStyleOption(opcao, indice);
    opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}
