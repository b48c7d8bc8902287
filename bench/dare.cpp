// Prints 50 DAREs of one month to one PDF through the slip's report form and the printer
// object, and paints the same items straight on a QPdfWriter, and prints both times; then the
// cost of storing each DARE's barcode (codbarra.bmp and the CodBarra row).
// Usage: bench_dare [folder to keep the PDFs in]

#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "BarrasIntercaladas.h"
#include "CodBarras.h"
#include "DispositivoQt.h"
#include "Escolhas.h"
#include "Globais.h"
#include "Impressora.h"
#include "relDARE.h"
#include "Medicao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <variant>

namespace {
constexpr int Dares = 50;

// The page of DARE n, as the slip fills it.
ModeloPagina paginaDare(relDARE &r, int n)
{
    // An amount in the slip's format that differs per DARE: for n = 3 it is 4.021,03, from n + 1 =
    // 4, then 3 × 7 mod 1000 = 21 padded to three digits, then 3 mod 100 padded to two.
    const QString total = QStringLiteral("%1.%2,%3")
                              .arg(n + 1)
                              .arg(n * 7 % 1000, 3, 10, QLatin1Char('0'))
                              .arg(n % 100, 2, 10, QLatin1Char('0'));
    r.defineRotulo(QStringLiteral("lblNomeRazao"), QStringLiteral("CONTRIBUINTE %1 LTDA").arg(n));
    r.defineRotulo(QStringLiteral("lblEndereco"), QStringLiteral("Avenida das Palmeiras,%1 - Sala 3").arg(n));
    r.defineRotulo(QStringLiteral("lblMunicipio"), QStringLiteral("Pedra Alta / Vila Nova"));
    r.defineRotulo(QStringLiteral("lblValorTotal"), total);
    r.defineRotulo(QStringLiteral("lblValorPrincipal"), total);
    r.defineRotulo(QStringLiteral("lblInformCompl4"), QStringLiteral("DOCUMENTO VÁLIDO ATÉ A DATA DE VENCIMENTO."));
    // One code feeds both the label's text, through CalculaCodigoBarras, and the bars drawn by
    // GeraBarras; the other fields are fixed, so only the amount changes it from one DARE to the
    // next.
    QString codigo = MontaCodigoBarras(total, QStringLiteral("10/03/2004"), QStringLiteral("00000001234567"),
                                       QStringLiteral("1658"), QStringLiteral("1"));
    r.defineRotulo(QStringLiteral("lblRotuloCodBarras"), CalculaCodigoBarras(codigo));
    r.GeraBarras(codigo, true);
    // The one relDARE is reused for every DARE, so each label this function writes is set again
    // before each page is taken.
    return r.pagina();
}

// Built once in main before any timing; both sides print this same list.
QList<ModeloPagina> paginas;

void viaFormulario(const QString &pdf)
{
    // Every printer request is answered with the PDF's path; after the session an empty responder
    // is installed in its place.
    InstalaRespondedorImpressora([pdf](const PedidoImpressora &) { return pdf; });
    EscolheImpressora();
    {
        // All pages are printed inside one session, so they land in one PDF; termina runs before
        // the session leaves its scope.
        SessaoImpressao sessao;
        for (const ModeloPagina &p : std::as_const(paginas))
            p.Imprimir();
        sessao.termina();
    }
    InstalaRespondedorImpressora({});
}

void direto(const QString &pdf)
{
    QPdfWriter w(pdf);
    w.setResolution(1200);
    // The margin is held in twips; 20 twips make a point, the unit the layout takes.
    const double margem = MargemPdfTwips / 20.0;
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                QMarginsF(margem, margem, margem, margem), QPageLayout::Point));
    QPainter painter(&w);
    // At 1200 units per inch and 1440 twips per inch, one twip is 0.8333 units, so after the scale
    // below the items' twip coordinates are drawn as they are.
    const double porTwip = 1200.0 / 1440.0;
    // One fitting scale, taken from the first page against the printable area in twips, serves
    // every page.
    const double escala = paginas.first().escalaParaCaber(QSizeF(w.width() / porTwip, w.height() / porTwip));
    painter.scale(porTwip * escala, porTwip * escala);
    // Fonts are cached by name, size and a bold mark (N or -), so each distinct font is built once
    // across all pages.
    QHash<QString, QFont> fontes;
    const auto fonte = [&](const Fonte &de) -> const QFont & {
        const QString chave = de.nome + QString::number(de.tamanho) + (de.negrito ? u'N' : u'-');
        auto it = fontes.find(chave);
        if (it == fontes.end()) {
            QFont f(de.nome);
            f.setPointSizeF(de.tamanho / porTwip);
            f.setBold(de.negrito);
            it = fontes.insert(chave, f);
        }
        return *it;
    };
    bool primeira = true;
    for (const ModeloPagina &p : std::as_const(paginas)) {
        if (!primeira)
            w.newPage();
        primeira = false;
        for (const ModeloPagina::Item &item : p.itens()) {
            if (const auto *r = std::get_if<RotuloModelo>(&item)) {
                // Empty or hidden labels draw nothing; the rest are clipped to their rectangle on
                // one line from the top, so wider text is cut, and only Direita aligns right.
                if (r->texto.isEmpty() || !r->visivel)
                    continue;
                painter.setFont(fonte(r->fonte));
                painter.setPen(Qt::black);
                const int alinhamento = r->alinhamento == Alinhamento::Direita ? Qt::AlignRight : Qt::AlignLeft;
                painter.save();
                painter.setClipRect(r->retangulo);
                painter.drawText(r->retangulo, Qt::AlignTop | Qt::TextSingleLine | alinhamento, r->texto);
                painter.restore();
            } else if (const auto *l = std::get_if<LinhaModelo>(&item)) {
                painter.setPen(QPen(Qt::black, l->espessura));
                painter.drawLine(l->de, l->ate);
            } else if (const auto *c = std::get_if<RetanguloModelo>(&item)) {
                // The fill needs a valid colour and the outline a positive width; NoBrush keeps
                // drawRect from filling the box again.
                if (c->preenchimento.isValid())
                    painter.fillRect(c->retangulo, c->preenchimento);
                if (c->espessura > 0) {
                    painter.setPen(QPen(Qt::black, c->espessura));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(c->retangulo);
                }
            }
        }
    }
}

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temporaria;
    // The PDFs go to the folder given, else to the temporary one, removed on exit; the program
    // folder is always temporary.
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporaria.path();
    QDir().mkpath(pasta);
    DefinePastaPrograma(temporaria.path());
    CriaBancoDeTeste(temporaria.path());
    const QString viaForm = QDir(pasta).filePath(QStringLiteral("dare_formulario.pdf"));
    const QString viaDireto = QDir(pasta).filePath(QStringLiteral("dare_direto.pdf"));

    relDARE r;
    for (int n = 0; n < Dares; ++n)
        paginas << paginaDare(r, n);

    // One run each first, so that font loading is not timed.
    viaFormulario(viaForm);
    direto(viaDireto);
    const double msForm = melhorDe(3, [&] { viaFormulario(viaForm); });
    const double msDireto = melhorDe(3, [&] { direto(viaDireto); });
    // Each code is 856 then n padded to 41 digits, 44 characters: for n = 7, 856, 40 zeros, then
    // 7.
    const double msBarras = melhorDe(3, [&] {
        for (int n = 0; n < Dares; ++n)
            r.GeraBarras(QStringLiteral("856%1").arg(n, 41, 10, QLatin1Char('0')), true);
    });

    std::printf("%d DAREs of one month, one page each (best of 3)\n", Dares);
    std::printf("report form to PDF   : %8.1f ms  %8lld bytes\n", msForm,
                static_cast<long long>(QFileInfo(viaForm).size()));
    std::printf("QPdfWriter directly  : %8.1f ms  %8lld bytes\n", msDireto,
                static_cast<long long>(QFileInfo(viaDireto).size()));
    std::printf("ratio                : %8.2f (target at most 1.50)\n", msForm / msDireto);
    std::printf("barcode stored       : %8.1f ms for %d (bitmap file and CodBarra row each)\n", msBarras, Dares);
    return 0;
}
