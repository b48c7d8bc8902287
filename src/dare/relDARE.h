#pragma once
// The DARE report form: one portrait page with the bank's copy above (label index 0, bars in
// Barra) and the taxpayer's copy below (index 1, Barra2). Never shown; filled and printed.

#include "BarrasIntercaladas.h"
#include "ModeloPagina.h"

#include <QString>

#include <vector>

class relDARE {
public:
    relDARE();

    // Drawing state of the last barcode: position of its last bar and kind of its last element.
    int x = 0;
    QString LetraAnterior;

    // Draws the code into Barra, writes codbarra.bmp and replaces the CodBarra row; with the
    // flag clear the taxpayer's copy shows the same bars in Barra2. Throws Erro, drawing nothing.
    void GeraBarras(const QString &codigo, bool somenteTabela);

    void Form_Load();

    // Sets the label in both copies (index 0, then 1).
    void defineRotulo(const QString &nome, const QString &texto);
    QString texto(const QString &nome, int indice = -1) const { return m_pagina.texto(nome, indice); }

    // The page as it prints: the labels as set and the bars drawn.
    ModeloPagina pagina() const;
    // Prints the page on the printer object.
    void Imprimir() const;

    // Page size in twips.
    static QSizeF tamanho() { return QSizeF(11295, 14895); }
    // Top left corners of the bar boxes, in twips of the page.
    static QPointF origemBarra(int copia);

private:
    ModeloPagina m_pagina;
    std::vector<ElementoBarra> m_barra;
    std::vector<ElementoBarra> m_barra2;
};
