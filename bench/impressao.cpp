// Prints a 100-page document of text, lines and boxes to PDF through the printer object, and
// the same items painted straight on a QPdfWriter, and prints both times.
// Usage: bench_impressao [folder to keep the PDFs in]

#include "DispositivoQt.h"
#include "Escolhas.h"
#include "Impressora.h"
#include "ModeloPagina.h"
#include "Medicao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// Every page has one bold heading plus this many text lines, the same in both painters.
constexpr int Paginas = 100;
constexpr int LinhasPorPagina = 60;

QString textoLinha(int pagina, int linha)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QStringLiteral("Operação %1 da página %2").arg(linha).arg(pagina), -50)
        .arg(QStringLiteral("1.234.567,89"), 16)
        .arg(QStringLiteral("        98.765,43        12.345,67             0,00           100,00"));
}

void pelaImpressora(const QString &pdf)
{
    // The responder answers any printer request with the PDF path, so choosing the printer needs
    // no dialog and output goes to that file.
    InstalaRespondedorImpressora([pdf](const PedidoImpressora &) { return pdf; });
    EscolheImpressora();
    Impressora &p = Printer();
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(7);
    for (int pg = 1; pg <= Paginas; ++pg) {
        if (pg > 1)
            p.NewPage();
        p.setFontBold(true);
        p.Print(QStringLiteral("GUIA DE INFORMAÇÃO E APURAÇÃO DO ICMS MENSAL - página %1").arg(pg));
        p.setFontBold(false);
        for (int l = 0; l < LinhasPorPagina; ++l) {
            // Each line moves down one unit before printing; direto adds the same 1 to y so both
            // layouts match.
            p.setCurrentY(p.CurrentY() + 1);
            p.Print(textoLinha(pg, l));
        }
        // Lines, boxes and the two filled bars use the same coordinates as direto, so both PDFs
        // carry the same items.
        for (int l = 0; l < 12; ++l)
            p.Line(0, 300 + l * 1200, 11000, 300 + l * 1200);
        for (int c = 0; c < 6; ++c)
            p.Caixa(QRectF(100 + c * 1800, 14000, 1600, 800));
        p.CaixaCheia(QRectF(100, 15000, 6555, 45));
        p.CaixaCheia(QRectF(100, 15100, 45, 600));
    }
    p.EndDoc();
    // An empty responder removes the one installed above, so later calls do not reuse the path.
    InstalaRespondedorImpressora({});
}

void direto(const QString &pdf)
{
    QPdfWriter w(pdf);
    w.setResolution(1200);
    const double margem = MargemPdfTwips / 20.0;
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                QMarginsF(margem, margem, margem, margem), QPageLayout::Point));
    QPainter painter(&w);
    // Scaling the painter by this factor lets every coordinate below be written in twips at 1200
    // dpi.
    const double porTwip = 1200.0 / 1440.0;
    painter.scale(porTwip, porTwip);
    QFont normal(QStringLiteral("Courier New"));
    // The font is enlarged by the inverse of the scale so that after scaling it prints at 7
    // points: 7 / 0.833 = 8.4, times 0.833 = 7.
    normal.setPointSizeF(7 / porTwip);
    QFont negrito = normal;
    negrito.setBold(true);
    // Metrics of the normal font are used for the bold heading too, so every row advances by the
    // same height.
    const QFontMetricsF m(normal);
    const double altura = m.height();
    const QPen caneta(Qt::black, 15);
    for (int pg = 1; pg <= Paginas; ++pg) {
        if (pg > 1)
            w.newPage();
        double y = 0;
        painter.setFont(negrito);
        painter.setPen(Qt::black);
        // drawText at a point places the baseline there; adding the ascent makes y the top of the
        // text.
        painter.drawText(QPointF(0, y + m.ascent()),
                         QStringLiteral("GUIA DE INFORMAÇÃO E APURAÇÃO DO ICMS MENSAL - página %1").arg(pg));
        y += altura;
        painter.setFont(normal);
        for (int l = 0; l < LinhasPorPagina; ++l) {
            y += 1;
            painter.drawText(QPointF(0, y + m.ascent()), textoLinha(pg, l));
            y += altura;
        }
        painter.setPen(caneta);
        for (int l = 0; l < 12; ++l)
            painter.drawLine(QPointF(0, 300 + l * 1200), QPointF(11000, 300 + l * 1200));
        for (int c = 0; c < 6; ++c)
            painter.drawRect(QRectF(100 + c * 1800, 14000, 1600, 800));
        painter.fillRect(QRectF(100, 15000, 6555, 45), Qt::black);
        painter.fillRect(QRectF(100, 15100, 45, 600), Qt::black);
    }
}

}

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless one is set, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temporaria;
    // An optional first argument keeps the PDFs in that folder; without one they go to a temporary
    // folder removed at exit.
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporaria.path();
    QDir().mkpath(pasta);
    const QString viaImpressora = QDir(pasta).filePath(QStringLiteral("impressora.pdf"));
    const QString viaDireto = QDir(pasta).filePath(QStringLiteral("direto.pdf"));

    // One run each first, so that font loading is not timed.
    pelaImpressora(viaImpressora);
    direto(viaDireto);
    const double msImpressora = melhorDe(3, [&] { pelaImpressora(viaImpressora); });
    const double msDireto = melhorDe(3, [&] { direto(viaDireto); });

    std::printf("%d pages, %d text lines, 12 lines, 6 boxes and 2 bars a page (best of 3)\n", Paginas,
                LinhasPorPagina + 1);
    std::printf("printer object to PDF : %8.1f ms  %8lld bytes\n", msImpressora,
                static_cast<long long>(QFileInfo(viaImpressora).size()));
    std::printf("QPdfWriter directly   : %8.1f ms  %8lld bytes\n", msDireto,
                static_cast<long long>(QFileInfo(viaDireto).size()));
    // The ratio is printed beside a target of 1.50; nothing here checks it.
    std::printf("ratio                 : %8.2f (target at most 1.50)\n", msImpressora / msDireto);
    return 0;
}
