#pragma once
// The recording back end: while a GravadorImpressao lives, every print job of the printer
// object goes into it instead of a printer, item by item with its position, font and text,
// and every print action of a report template control is noted with its settings. Tests
// read both. Text is measured with fixed metrics, so recordings do not depend on the fonts
// of the machine: a fixed-pitch face is 0.6 em per character (as Courier New), any other
// face 0.5 em; a line is 1.15 em high (1.1328 em for the fixed-pitch faces). Labels are fitted
// to their boxes by these metrics, so a recording shows the size and lines a label took.

#include "Impressora.h"

#include <QList>
#include <QMap>
#include <QSizeF>
#include <QStringList>

struct ItemImpresso {
    enum class Tipo { Texto, Rotulo, Linha, Caixa, Figura };
    Tipo tipo = Tipo::Texto;
    QRectF retangulo;          // text: its origin and measured size; label, box, picture: the rectangle
    QPointF de, ate;           // a line's ends
    Fonte fonte;               // a label's: the size it was drawn in
    QString texto;             // a label's lines joined by "\n"
    QList<LinhaRotulo> linhas; // a label's lines, each in its rectangle
    QString nome;              // label or picture name
    int indice = -1;           // control-array index of a label, -1 when none
    Alinhamento alinhamento = Alinhamento::Esquerda;
    double espessura = 0; // lines and outlines, twips
    EstiloTraco estilo = EstiloTraco::Solido;
    QColor cor;           // text, line or outline colour
    QColor preenchimento; // solid fill of a box (invalid: none)
    QSize tamanhoFigura;  // pixels of a picture
    double escala = 1.0;  // the printer object's scale when drawn

    // The label's name, with "(index)" for an element of a control array.
    QString chave() const;
};

struct PaginaImpressa {
    QList<ItemImpresso> itens;

    // Label name (chave) → text of every label drawn on the page.
    QMap<QString, QString> textos() const;
    // The texts of Print, in the order printed.
    QStringList linhas() const;
};

struct DocumentoImpresso {
    QList<PaginaImpressa> paginas;
    bool terminado = false; // handed to the printer
    bool abortado = false;  // dropped by KillDoc
};

// One print action of a report template control, with the settings it had.
struct AcaoRelatorio {
    QString arquivo;
    QString selecao;
    QStringList formulas; // every slot, in order, empty ones included
    int copias = 1;
};

// Fixed metrics of the recorder, in twips.
double LarguraTextoFixa(const Fonte &fonte, const QString &texto);
double AlturaLinhaFixa(const Fonte &fonte);

class GravadorImpressao {
public:
    // The printable area of an A4 page with the PDF's margins.
    static QSizeF areaPadrao();

    explicit GravadorImpressao(QSizeF area = areaPadrao());
    ~GravadorImpressao();
    GravadorImpressao(const GravadorImpressao &) = delete;
    GravadorImpressao &operator=(const GravadorImpressao &) = delete;

    const QList<DocumentoImpresso> &documentos() const { return m_documentos; }
    // All pages of the finished jobs, in the order printed.
    QList<PaginaImpressa> paginas() const;
    const QList<AcaoRelatorio> &relatorios() const { return m_relatorios; }
    // One line per item of the finished jobs: page, kind, position, font and text.
    QString transcricao() const;

    // The next job the printer begins fails as a printer does (Erro 20545).
    void falhaNoProximoInicio() { m_falhaInicio = true; }

private:
    class Dispositivo;
    QSizeF m_area;
    QList<DocumentoImpresso> m_documentos;
    QList<AcaoRelatorio> m_relatorios;
    bool m_falhaInicio = false;
    Impressora::FabricaDispositivo m_fabricaAnterior;
    std::function<void(const AcaoRelatorio &)> m_observadorAnterior;
};
