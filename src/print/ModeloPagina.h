#pragma once
// A report form as a page model: labels, lines, boxes and pictures at twip positions on a
// page of a given size. The print fills the labels by name and prints the page; a page
// larger than the printable area is drawn scaled down to fit it, never clipped.
//
//     ModeloPagina relGiam(QSizeF(11595, 14865));
//     relGiam.adicionaRotulo({"lblNome", -1, "", QRectF(300, 2100, 8310, 240), fonte9});
//     relGiam.adicionaLinha({QPointF(0, 2000), QPointF(11595, 2000)});
//     ...
//     relGiam.defineTexto("lblNome", nome);
//     relGiam.Imprimir();          // one page on the printer object

#include "Impressora.h"

#include <QList>
#include <QMap>
#include <QString>

#include <variant>

struct RotuloModelo {
    QString nome{};  // empty for a fixed caption nobody sets
    int indice = -1; // control-array index, -1 when none
    QString texto{}; // the caption; the design text until the print sets it
    QRectF retangulo{};
    Fonte fonte{};
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool visivel = true;
    int preservados = 0; // last characters a cut never takes (the date after a place)
};

struct LinhaModelo {
    QPointF de{}, ate{};
    double espessura = TwipsPorPixel;
    EstiloTraco estilo = EstiloTraco::Solido;
};

struct RetanguloModelo {
    QRectF retangulo{};
    double espessura = TwipsPorPixel; // 0: no outline
    EstiloTraco estilo = EstiloTraco::Solido;
    QColor preenchimento{}; // invalid: not filled
};

struct FiguraModelo {
    QString nome{};
    QRectF retangulo{};
    QImage imagem{};
};

class ModeloPagina {
public:
    using Item = std::variant<RotuloModelo, LinhaModelo, RetanguloModelo, FiguraModelo>;

    explicit ModeloPagina(QSizeF tamanho = QSizeF());

    // Page size in twips.
    QSizeF tamanho() const { return m_tamanho; }
    void defineTamanho(QSizeF tamanho) { m_tamanho = tamanho; }

    // Items are drawn in the order they were added.
    void adicionaRotulo(const RotuloModelo &rotulo);
    void adicionaLinha(const LinhaModelo &linha);
    void adicionaRetangulo(const RetanguloModelo &retangulo);
    void adicionaFigura(const FiguraModelo &figura);
    const QList<Item> &itens() const { return m_itens; }

    // The label of that name (and index); nullptr when the page has none.
    RotuloModelo *rotulo(const QString &nome, int indice = -1);
    const RotuloModelo *rotulo(const QString &nome, int indice = -1) const;
    // Sets a label's caption; a name the page lacks throws Erro 3265, as a missing control would.
    void defineTexto(const QString &nome, const QString &texto);
    void defineTexto(const QString &nome, int indice, const QString &texto);
    // A label's caption; a missing label throws Erro 3265.
    QString texto(const QString &nome, int indice = -1) const;
    void defineVisivel(const QString &nome, int indice, bool visivel);
    // Sets the image of a picture by name; a missing picture throws Erro 3265.
    void defineFigura(const QString &nome, const QImage &imagem);

    // Label name (with "(index)" for array elements) → caption, of every visible label.
    QMap<QString, QString> textos() const;

    // Scale at which the page fits the area: 1 when it fits, else the largest that does.
    double escalaParaCaber(QSizeF area) const;
    // Draws the page on the printer object's current page, scaled to fit its printable area.
    void desenha(Impressora &impressora) const;
    // Prints the page by itself on the printer object: a page of its own, then the end of the
    // document (inside a print session the job goes on).
    void Imprimir() const;

private:
    RotuloModelo &rotuloExistente(const QString &nome, int indice);

    QSizeF m_tamanho;
    QList<Item> m_itens;
};
