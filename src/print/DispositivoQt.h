#pragma once
// The back end that prints: QPainter on a printer of the system's print queue, or on a PDF
// file, at the device's own resolution (a twip is resolution / 1440 device units).

#include "Impressora.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <optional>

class QPagedPaintDevice;
class QPrinter;
class QPdfWriter;
class QBuffer;
class ArquivoAtomico;

// Margin of a PDF page on each side: the unprintable edge of an ordinary printer.
constexpr double MargemPdfTwips = 360.0;

class DispositivoQt : public DispositivoImpressao {
public:
    // A printer of the system's queue by name (empty: the system's default printer).
    static std::unique_ptr<DispositivoQt> paraImpressora(const QString &nome);
    // A PDF file, A4 portrait; put in place whole when the job ends (the file layer's errors).
    static std::unique_ptr<DispositivoQt> paraPdf(const QString &arquivo);
    // What the printer dialog chose: a path (it holds "/") is a PDF file, else a printer name.
    static std::unique_ptr<DispositivoQt> paraEscolha(const QString &escolha);
    ~DispositivoQt() override;

    QSizeF area() const override;
    double larguraTexto(const Fonte &fonte, const QString &texto) override;
    double alturaLinha(const Fonte &fonte) override;
    void inicia() override;
    void novaPagina() override;
    void termina() override;
    void aborta() override;
    void defineEscala(double escala) override;
    void texto(QPointF origem, const Fonte &fonte, const QString &texto, const QColor &cor) override;
    bool cabe(const Fonte &fonte, const QString &texto, double largura) override;
    void rotulo(const QRectF &caixa, const Fonte &fonte, const QList<LinhaRotulo> &linhas, Alinhamento alinhamento,
                const QString &nome, int indice) override;
    void linha(QPointF de, QPointF ate, double espessura, EstiloTraco estilo, const QColor &cor) override;
    void retangulo(const QRectF &r, double espessura, EstiloTraco estilo, const QColor &borda,
                   const QColor &preenchimento) override;
    void figura(const QRectF &destino, const QImage &imagem, const QString &nome) override;

private:
    DispositivoQt() = default;
    struct FonteQt {
        QFont fonte;
        QFontMetricsF metricas{QFont()}; // of the font on this device
        double ascendente = 0;           // device units
        double altura = 0;
        double larguraMaxima = -1; // of the characters up to U+00FF, twips; -1 until measured
    };
    const FonteQt &fonteQt(const Fonte &fonte);
    double larguraMaxima(const Fonte &fonte);
    void usaFonte(const Fonte &fonte);
    QPen caneta(double espessura, EstiloTraco estilo, const QColor &cor) const;
    [[noreturn]] void falha(const QString &descricao) const;

    std::unique_ptr<QPrinter> m_impressora;
    std::unique_ptr<QBuffer> m_bytes;
    std::unique_ptr<QPdfWriter> m_pdf;
    std::unique_ptr<ArquivoAtomico> m_arquivo;
    QPagedPaintDevice *m_device = nullptr;
    QString m_destino;
    QPainter m_painter;
    double m_porTwip = 1.0; // device units per twip
    QHash<QString, FonteQt> m_fontes;
    QString m_fonteAtual;
    // Lines in a row use one font: the last one asked for skips building its key.
    std::optional<Fonte> m_ultimaFonte;
    FonteQt m_ultimaFonteQt;
    std::optional<Fonte> m_fonteUsada;
};
