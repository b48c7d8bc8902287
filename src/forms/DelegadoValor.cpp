/*
 * Shows a cell's amount right-aligned as money text with all its decimals; text that does not read
 * as a number goes to DelegadoCelula unchanged.
 */
#include "DelegadoValor.h"

#include "Texto.h"

QString DelegadoValor::displayText(const QVariant &valor, const QLocale &local) const
{
    const QString texto = valor.toString();
    const std::optional<double> numero = TextoParaNumero(texto);
    if (texto.isEmpty() || !numero)
        return DelegadoCelula::displayText(valor, local);
    // Never rounded: the value shown is the value the slip reads.
    const QString comoTexto = NumeroParaTexto(*numero);
    const qsizetype virgula = comoTexto.indexOf(u',');
    QString decimais = virgula < 0 ? QString() : comoTexto.mid(virgula + 1);
    // Fewer than two decimals are padded with zeros: "4,5" gives "50", "4" gives "00"; three or
    // more are kept as they are.
    if (decimais.size() < 2)
        decimais = decimais.leftJustified(2, u'0');
    QString inteiros = virgula < 0 ? comoTexto : comoTexto.left(virgula);
    // The integer part goes through FormataValor and loses its last two characters, and the
    // decimals found here take their place.
    return FormataValor(inteiros).chopped(2) + decimais;
}

void DelegadoValor::initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const
{
    DelegadoCelula::initStyleOption(opcao, indice);
    opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}
