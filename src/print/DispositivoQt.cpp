/*
 * Draws a report page by page on a Qt device, either a printer or a PDF written in memory and then
 * saved atomically to a file. Callers work in twips: the painter is scaled by dots per twip, and
 * every measure is divided back. The calls go inicia, then drawing with novaPagina between pages,
 * then termina or aborta; the destructor aborts a job left open. Fonts are built and measured once
 * per key and cached.
 */
#include "DispositivoQt.h"

#include "ArquivoTexto.h"
#include "Erro.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {
const QString OrigemImpressora = QStringLiteral("Impressora");

QString chaveFonte(const Fonte &f)
{
    // For example, Arial at size 10, bold and not italic, gives "Arial|10N-".
    return f.nome + QLatin1Char('|') + QString::number(f.tamanho) + QLatin1Char(f.negrito ? 'N' : '-') +
           QLatin1Char(f.italico ? 'I' : '-');
}
}

std::unique_ptr<DispositivoQt> DispositivoQt::paraImpressora(const QString &nome)
{
    std::unique_ptr<DispositivoQt> d(new DispositivoQt);
    d->m_impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!nome.isEmpty())
        d->m_impressora->setPrinterName(nome);
    // An unknown or missing printer throws at once, naming "padrão" when no name was given.
    if (!d->m_impressora->isValid())
        d->falha(QStringLiteral("Impressora indisponível: %1").arg(nome.isEmpty() ? QStringLiteral("padrão") : nome));
    d->m_device = d->m_impressora.get();
    d->m_destino = d->m_impressora->printerName();
    // Dots per twip, the factor between the caller's twips and the device's pixels.
    d->m_porTwip = d->m_impressora->resolution() / TwipsPorPolegada;
    return d;
}

std::unique_ptr<DispositivoQt> DispositivoQt::paraPdf(const QString &arquivo)
{
    std::unique_ptr<DispositivoQt> d(new DispositivoQt);
    d->m_destino = arquivo;
    d->m_bytes = std::make_unique<QBuffer>();
    d->m_pdf = std::make_unique<QPdfWriter>(d->m_bytes.get());
    d->m_pdf->setResolution(1200);
    d->m_pdf->setCreator(QStringLiteral("Pelmora"));
    // Converts a margin in twips to points, at 72 points per inch.
    const double margem = MargemPdfTwips / TwipsPorPolegada * 72.0;
    d->m_pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(margem, margem, margem, margem), QPageLayout::Point));
    d->m_device = d->m_pdf.get();
    d->m_porTwip = d->m_pdf->resolution() / TwipsPorPolegada;
    return d;
}

std::unique_ptr<DispositivoQt> DispositivoQt::paraEscolha(const QString &escolha)
{
    // The system's printer names never hold "/"; a print to a file comes back as its path.
    if (escolha.contains(QLatin1Char('/')))
        return paraPdf(escolha);
    return paraImpressora(escolha);
}

DispositivoQt::~DispositivoQt()
{
    if (m_painter.isActive())
        aborta();
}

void DispositivoQt::falha(const QString &descricao) const
{
    throw Erro(NumeroErro::Impressora, descricao, OrigemImpressora);
}

QSizeF DispositivoQt::area() const
{
    // The printable rectangle in device pixels, divided back into twips.
    const QRect r =
        m_device->pageLayout().paintRectPixels(m_impressora ? m_impressora->resolution() : m_pdf->resolution());
    return QSizeF(r.width() / m_porTwip, r.height() / m_porTwip);
}

const DispositivoQt::FonteQt &DispositivoQt::fonteQt(const Fonte &fonte)
{
    // A one-entry check for the font just used, which avoids building the key string on every
    // call.
    if (m_ultimaFonte && *m_ultimaFonte == fonte)
        return m_ultimaFonteQt;
    const QString chave = chaveFonte(fonte);
    auto it = m_fontes.constFind(chave);
    if (it == m_fontes.constEnd()) {
        FonteQt f;
        f.fonte = QFont(fonte.nome);
        f.fonte.setPointSizeF(fonte.tamanho);
        f.fonte.setBold(fonte.negrito);
        f.fonte.setItalic(fonte.italico);
        // Metrics must not depend on hinting at the device's resolution.
        f.fonte.setHintingPreference(QFont::PreferNoHinting);
        // Metrics are taken on the device itself, so widths match the output resolution and not
        // the screen's.
        f.metricas = QFontMetricsF(f.fonte, m_device);
        f.ascendente = f.metricas.ascent();
        f.altura = f.metricas.height();
        it = m_fontes.insert(chave, f);
    }
    m_ultimaFonte = fonte;
    // A copy is kept and returned, so the reference stays valid only until the next call.
    m_ultimaFonteQt = *it;
    return m_ultimaFonteQt;
}

double DispositivoQt::larguraTexto(const Fonte &fonte, const QString &texto)
{
    return fonteQt(fonte).metricas.horizontalAdvance(texto) / m_porTwip;
}

double DispositivoQt::larguraMaxima(const Fonte &fonte)
{
    // A negative value marks a width not measured yet for this device's cached font.
    if (const double l = fonteQt(fonte).larguraMaxima; l >= 0)
        return l;
    // Measured once a run for each font and resolution: every print job has a device of its own.
    static QHash<QString, double> larguras;
    const QString chave = chaveFonte(fonte);
    const QString chaveResolucao = chave + QLatin1Char('@') + QString::number(m_porTwip);
    auto it = larguras.constFind(chaveResolucao);
    if (it == larguras.constEnd()) {
        const QFontMetricsF &m = fonteQt(fonte).metricas;
        double maior = 0;
        // The widest character from 0x20 to 0xFF bounds the width of any text made only of those
        // characters.
        for (char16_t c = 0x20; c <= 0xFF; ++c)
            maior = std::max(maior, m.horizontalAdvance(QChar(c)));
        it = larguras.insert(chaveResolucao, maior / m_porTwip);
    }
    // Stored both in the cache and in the last-font copy, so the next call returns at the first
    // check.
    m_fontes[chave].larguraMaxima = *it;
    m_ultimaFonteQt.larguraMaxima = *it;
    return *it;
}

bool DispositivoQt::cabe(const Fonte &fonte, const QString &texto, double largura)
{
    // Most labels are far from their box's edge: their widest characters' sum tells without
    // shaping the text.
    if (texto.size() * larguraMaxima(fonte) <= largura &&
        std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0xFF; }))
        return true;
    return larguraTexto(fonte, texto) <= largura;
}

double DispositivoQt::alturaLinha(const Fonte &fonte) { return fonteQt(fonte).altura / m_porTwip; }

void DispositivoQt::inicia()
{
    // The buffer is opened only after the destination file is set up, so the PDF bytes collect in
    // memory until termina.
    if (m_pdf) {
        // A folder that cannot take the file fails now, before anything is drawn.
        m_arquivo = std::make_unique<ArquivoAtomico>(m_destino);
        m_bytes->open(QIODevice::WriteOnly);
    }
    if (!m_painter.begin(m_device))
        falha(QStringLiteral("Não foi possível iniciar a impressão em %1").arg(m_destino));
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // From here on every coordinate given to the painter is in twips.
    m_painter.scale(m_porTwip, m_porTwip);
    // A painter that begins again starts with its default font, so the record of which font is set
    // is cleared too.
    m_fonteAtual.clear();
    m_fonteUsada.reset();
}

void DispositivoQt::novaPagina()
{
    if (!m_device->newPage())
        falha(QStringLiteral("Falha ao iniciar nova página em %1").arg(m_destino));
}

void DispositivoQt::termina()
{
    // Does nothing when no job is open, so a second call, or one after aborta, is harmless.
    if (!m_painter.isActive())
        return;
    m_painter.end();
    // The printer's state is checked only after end, when the job has been sent.
    if (m_impressora && m_impressora->printerState() == QPrinter::Error)
        falha(QStringLiteral("A impressora %1 recusou o trabalho").arg(m_destino));
    if (m_arquivo) {
        // The whole PDF is written and only then committed to the destination.
        m_arquivo->grava(m_bytes->data());
        m_arquivo->conclui();
        m_arquivo.reset();
    }
}

void DispositivoQt::aborta()
{
    if (m_impressora && m_painter.isActive())
        m_impressora->abort();
    if (m_painter.isActive())
        m_painter.end();
    m_arquivo.reset(); // the destination stays as it was
}

void DispositivoQt::defineEscala(double escala)
{
    // Resetting first makes the scale relative to the base twip scale, not to any earlier scale.
    m_painter.resetTransform();
    m_painter.scale(m_porTwip * escala, m_porTwip * escala);
}

void DispositivoQt::usaFonte(const Fonte &fonte)
{
    if (m_fonteUsada && *m_fonteUsada == fonte)
        return;
    m_fonteUsada = fonte;
    const QString chave = chaveFonte(fonte);
    // Two Fonte values may differ yet give the same key; the painter then keeps the font it
    // already has.
    if (chave == m_fonteAtual)
        return;
    // The painter works in twips; the font keeps its size in points on the device.
    QFont f = fonteQt(fonte).fonte;
    // Because the painter is scaled up by dots per twip, dividing the point size by that factor
    // keeps the printed size right.
    f.setPointSizeF(fonte.tamanho / m_porTwip);
    m_painter.setFont(f);
    m_fonteAtual = chave;
}

void DispositivoQt::texto(QPointF origem, const Fonte &fonte, const QString &texto, const QColor &cor)
{
    if (texto.isEmpty())
        return;
    usaFonte(fonte);
    m_painter.setPen(cor);
    // The origin is the text's top, so it is moved down by the ascent to the baseline drawText
    // expects.
    m_painter.drawText(QPointF(origem.x(), origem.y() + fonteQt(fonte).ascendente / m_porTwip), texto);
}

void DispositivoQt::rotulo(const QRectF &, const Fonte &fonte, const QList<LinhaRotulo> &linhas,
                           Alinhamento alinhamento, const QString &, int)
{
    // A label with one empty line draws nothing and leaves the painter's font and pen as they
    // were.
    if (linhas.size() == 1 && linhas.first().texto.isEmpty())
        return;
    usaFonte(fonte);
    m_painter.setPen(Qt::black);
    int flags = Qt::AlignTop | Qt::TextSingleLine;
    switch (alinhamento) {
    case Alinhamento::Esquerda: flags |= Qt::AlignLeft; break;
    case Alinhamento::Direita: flags |= Qt::AlignRight; break;
    case Alinhamento::Centro: flags |= Qt::AlignHCenter; break;
    }
    // Qt clips a text to its box itself, and only one that does not fit: a clip of every
    // label would fill the PDF with clip paths and saved states. The printer object has fitted
    // the lines to the box already.
    for (const LinhaRotulo &l : linhas)
        if (!l.texto.isEmpty())
            m_painter.drawText(l.retangulo, flags, l.texto);
}

QPen DispositivoQt::caneta(double espessura, EstiloTraco estilo, const QColor &cor) const
{
    QPen p(cor, espessura);
    p.setStyle(estilo == EstiloTraco::Pontilhado ? Qt::DotLine : Qt::SolidLine);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

void DispositivoQt::linha(QPointF de, QPointF ate, double espessura, EstiloTraco estilo, const QColor &cor)
{
    m_painter.setPen(caneta(espessura, estilo, cor));
    m_painter.drawLine(de, ate);
}

void DispositivoQt::retangulo(const QRectF &r, double espessura, EstiloTraco estilo, const QColor &borda,
                              const QColor &preenchimento)
{
    if (preenchimento.isValid())
        m_painter.fillRect(r, preenchimento);
    // A thickness of 0 or less draws no border; the brush is cleared so drawRect does not fill the
    // rectangle.
    if (espessura > 0) {
        m_painter.setPen(caneta(espessura, estilo, borda));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(r);
    }
}

void DispositivoQt::figura(const QRectF &destino, const QImage &imagem, const QString &)
{
    // A null image is skipped and leaves its rectangle blank.
    if (!imagem.isNull())
        m_painter.drawImage(destino, imagem);
}
