#pragma once
// The printer object: the one printer of the run, drawn on in twips (1/1440 inch) from the
// top left corner of the printable area, as the program's printing code expects.
//
//     EscolheImpressoraOuErro();             // the printer dialog; 32755 on cancel
//     SessaoImpressao sessao;                // every document of this run goes into one job
//     Impressora &p = Printer();
//     p.setFontName("Courier New"); p.setFontSize(12); p.setFontBold(true);
//     p.setCurrentX((p.ScaleWidth() - p.TextWidth(titulo)) / 2);
//     p.Print(titulo);                       // then x = 0 and y moves down one line
//     if (p.CurrentY() > p.ScaleHeight() - 1000) p.NewPage();
//     p.EndDoc();
//     sessao.termina();
//
// The job begins with the first thing drawn and goes to the printer chosen last
// (ImpressoraEscolhida): a printer of the system's print queue, or a PDF file when the
// choice is a file path. Tests install a recorder instead (GravadorImpressao.h).
// Every failure of the device is thrown as Erro with the number NumeroErro::Impressora.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

// Twips per inch, and the width of one pixel of the original screens (the unit of line
// widths and of bars).
constexpr double TwipsPorPolegada = 1440.0;
constexpr double TwipsPorPixel = 15.0;

struct Fonte {
    QString nome = QStringLiteral("Times New Roman");
    double tamanho = 10.0; // points
    bool negrito = false;
    bool italico = false;

    bool operator==(const Fonte &) const = default;
};

enum class EstiloTraco { Solido, Pontilhado };
enum class Alinhamento { Esquerda, Direita, Centro };

// One line of a label as drawn: its text and the rectangle it is aligned in.
struct LinhaRotulo {
    QRectF retangulo;
    QString texto;
};

// The smallest size a label's text is drawn in, as a share of its font's size.
constexpr double MenorTamanhoRotulo = 0.7;

// What a back end draws on. Positions and sizes in twips of the printable area, before the
// printer object's scale, which the back end applies (defineEscala).
class DispositivoImpressao {
public:
    virtual ~DispositivoImpressao() = default;

    virtual QSizeF area() const = 0; // printable area
    virtual double larguraTexto(const Fonte &fonte, const QString &texto) = 0;
    virtual double alturaLinha(const Fonte &fonte) = 0; // line height

    virtual void inicia() = 0; // begins the job on the first page
    virtual void novaPagina() = 0;
    virtual void termina() = 0; // hands the job to the printer (or closes the file)
    virtual void aborta() = 0;  // drops the job

    virtual void defineEscala(double escala) = 0;
    virtual void texto(QPointF origem, const Fonte &fonte, const QString &texto, const QColor &cor) = 0;
    // Whether the text is no wider than the width; a back end may answer without measuring.
    virtual bool cabe(const Fonte &fonte, const QString &texto, double largura)
    {
        return larguraTexto(fonte, texto) <= largura;
    }
    // A label in its box, as the printer object fitted it: one or two lines in the font given,
    // each aligned in its rectangle; nome/indice name the label.
    virtual void rotulo(const QRectF &caixa, const Fonte &fonte, const QList<LinhaRotulo> &linhas,
                        Alinhamento alinhamento, const QString &nome, int indice) = 0;
    virtual void linha(QPointF de, QPointF ate, double espessura, EstiloTraco estilo, const QColor &cor) = 0;
    // Outline (espessura > 0) and/or solid fill (a valid colour) of a rectangle.
    virtual void retangulo(const QRectF &r, double espessura, EstiloTraco estilo, const QColor &borda,
                           const QColor &preenchimento) = 0;
    virtual void figura(const QRectF &destino, const QImage &imagem, const QString &nome) = 0;
};

class Impressora {
public:
    Impressora();
    ~Impressora();
    Impressora(const Impressora &) = delete;
    Impressora &operator=(const Impressora &) = delete;

    // Current position, twips from the top left of the printable area.
    double CurrentX() const { return m_x; }
    void setCurrentX(double x) { m_x = x; }
    double CurrentY() const { return m_y; }
    void setCurrentY(double y) { m_y = y; }

    QString FontName() const { return m_fonte.nome; }
    void setFontName(const QString &nome) { m_fonte.nome = nome; }
    double FontSize() const { return m_fonte.tamanho; }
    void setFontSize(double pontos) { m_fonte.tamanho = pontos; }
    bool FontBold() const { return m_fonte.negrito; }
    void setFontBold(bool negrito) { m_fonte.negrito = negrito; }
    bool FontItalic() const { return m_fonte.italico; }
    void setFontItalic(bool italico) { m_fonte.italico = italico; }
    const Fonte &fonte() const { return m_fonte; }
    void setFonte(const Fonte &fonte) { m_fonte = fonte; }

    // Colour of text and lines (black).
    QColor ForeColor() const { return m_cor; }
    void setForeColor(const QColor &cor) { m_cor = cor; }
    // Width of lines and box outlines in twips (one screen pixel, 15 twips, by default).
    double LarguraTraco() const { return m_largura; }
    void setLarguraTraco(double twips) { m_largura = twips; }
    EstiloTraco EstiloLinha() const { return m_estilo; }
    void setEstiloLinha(EstiloTraco estilo) { m_estilo = estilo; }

    // Draws the text at the current position (its top left), then x = 0 and y += line height.
    void Print(const QString &texto);
    // Draws the text at the current position and moves x past it (Print followed by ";").
    void PrintSemQuebra(const QString &texto);
    // Width and line height of a text in the current font, in twips.
    double TextWidth(const QString &texto);
    double TextHeight(const QString &texto = QStringLiteral("X"));
    // The printable area in twips.
    double ScaleWidth();
    double ScaleHeight();

    // A line in the current width, style and colour; the position moves to its end.
    void Line(double x1, double y1, double x2, double y2);
    // The outline of a box in the current width, style and colour.
    void Caixa(const QRectF &r);
    // A box filled with a solid colour, without outline (bars, shaded bands).
    void CaixaCheia(const QRectF &r, const QColor &cor = Qt::black);
    // A picture stretched over the rectangle.
    void PaintPicture(const QImage &imagem, const QRectF &destino, const QString &nome = QString());
    // A text in its box, aligned, shown whole where it can be: in the current font when it
    // fits; else in a smaller size of it, down to MenorTamanhoRotulo; else on two lines where
    // the box is tall enough for them; only then cut at a whole character, never within its
    // last `preservados` characters. The label's name and control-array index (-1: none) go
    // to the recorder. The position does not move; the answer is where the text ends below.
    double Rotulo(const QRectF &r, const QString &texto, Alinhamento alinhamento = Alinhamento::Esquerda,
                  const QString &nome = QString(), int indice = -1, int preservados = 0);

    // Ends the page; the next item goes on a new page at (0, 0).
    void NewPage();
    // Ends the document: the job goes to the printer, or, inside a print session, the next
    // document starts on a new page of the same job.
    void EndDoc();
    // Drops the job in progress (nothing of it is printed).
    void KillDoc();
    // The next item goes on a page of its own: a new page when the current one has anything.
    void PaginaPropria();
    // Whether a job has been begun and not yet ended.
    bool emDocumento() const { return m_emDocumento; }

    // Scale of what is drawn (1: twips as they are); positions and metrics stay in twips.
    double escala() const { return m_escala; }
    void setEscala(double escala);

    // The device of the next job: a recorder while one is installed, else the chosen printer.
    using FabricaDispositivo = std::function<std::unique_ptr<DispositivoImpressao>()>;
    static FabricaDispositivo InstalaFabrica(FabricaDispositivo fabrica);

private:
    friend class SessaoImpressao;
    DispositivoImpressao &dispositivo();
    DispositivoImpressao &documento(); // the device, with the job begun
    DispositivoImpressao &pagina();    // the same, with the page the next item goes on open
    void terminaTrabalho();

    std::unique_ptr<DispositivoImpressao> m_dispositivo;
    QString m_escolha; // the printer choice the device was made for
    Fonte m_fonte;
    QColor m_cor = Qt::black;
    double m_largura = TwipsPorPixel;
    EstiloTraco m_estilo = EstiloTraco::Solido;
    double m_x = 0, m_y = 0;
    double m_escala = 1.0;
    bool m_emDocumento = false;
    bool m_paginaPendente = false; // the next item goes on a new page
    bool m_paginaUsada = false;    // something was drawn on the current page
    int m_sessoes = 0;
};

// The printer object of the program.
Impressora &Printer();

// One print job for a whole run of a print command: every document ended inside the
// session continues on a new page of the same job, which goes to the printer when the
// session ends. Pages already drawn are printed even when the run ends by an error.
class SessaoImpressao {
public:
    SessaoImpressao();
    ~SessaoImpressao(); // ends the job quietly
    SessaoImpressao(const SessaoImpressao &) = delete;
    SessaoImpressao &operator=(const SessaoImpressao &) = delete;
    // Ends the job now, reporting a failure of the printer as Erro.
    void termina();

private:
    bool m_ativa = true;
};
