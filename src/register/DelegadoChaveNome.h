#pragma once
// Draws a list row made of a key in display form and a name as two columns: the blanks after
// the key lined the names up only in the original's fonts, and a CNPJ has none.

#include "DelegadoLinha.h"

#include <functional>

class DelegadoChaveNome : public DelegadoLinha {
public:
    // Where the name starts in a row's text; -1 draws the row as it is.
    using InicioNome = std::function<int(const QString &)>;
    DelegadoChaveNome(InicioNome inicioNome, QObject *parent);

    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;

private:
    InicioNome m_inicioNome;
};
