/*
 * Draws a digit string as an Interleaved 2 of 5 symbol and stores it. ElementosDoCodigo turns the
 * digits into a sequence of bar-and-space elements with bar centres in twips. ImagemCodigoBarras
 * rasterizes those centres into the bar box picture, and RetanguloBarra gives the same bars as
 * rectangles in twips. GeraBarras writes the picture as a BMP file in the program folder first.
 * Only then does GravaCodigoBarras read that file back into the single CodBarra row, so the stored
 * bytes are the ones on disk.
 */
#include "BarrasIntercaladas.h"

#include "Banco.h"
#include "ArquivoTexto.h"
#include "BancoArquivos.h"
#include "Erro.h"
#include "NumeroDecimal.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <cerrno>

namespace {

// Twips per image pixel; the image size and the pixel column of every bar are divided by it.
constexpr int Pixel = int(TwipsPorPixel);

// Standard Interleaved 2 of 5 widths of each digit, N narrow and W wide.
const char *const Padroes[10] = {"NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW",
                                 "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN"};

// Distance from the previous bar's centre to the new one's, by the previous element's kind
// and the new bar's width: half the previous bar, its space, half the new bar.
int passo(char anterior, bool larga)
{
    switch (anterior) {
    // Each value is half the previous bar, plus its space, plus half the new bar. For 'B' that is
    // 7.5 + 45 + 7.5 = 60 before a narrow bar, and 7.5 + 45 + 22.5 = 75 before a wide one.
    case 'B': return larga ? 75 : 60;
    case 'C': return larga ? 60 : 45;
    case 'D': return larga ? 90 : 75;
    // 'A', or any other kind: 7.5 + 15 + 7.5 = 30, or 45 before a wide bar.
    default: return larga ? 45 : 30;
    }
}

constexpr int TopoBarraFina = 80, BaseBarraFina = 700;
constexpr int TopoBarraLarga = 85, BaseBarraLarga = 680; // the thicker pen is drawn shorter

const QString NomeBitmap = QStringLiteral("codbarra.bmp");

}

QString ElementosDoPar(int par)
{
    if (par < 0 || par > 99)
        return {};
    // For example, pair 12 takes bars "WNNNW" from 1 and spaces "NWNNW" from 2, giving "CBAAD".
    const char *barras = Padroes[par / 10];
    const char *espacos = Padroes[par % 10];
    QString tipos;
    for (int k = 0; k < 5; ++k) {
        const bool barraLarga = barras[k] == 'W';
        const bool espacoLargo = espacos[k] == 'W';
        tipos += QLatin1Char(barraLarga ? (espacoLargo ? 'D' : 'C') : (espacoLargo ? 'B' : 'A'));
    }
    return tipos;
}

std::vector<ElementoBarra> ElementosDoCodigo(const QString &codigo)
{
    QString tipos = QStringLiteral("AA");
    for (qsizetype i = 0; i + 1 < codigo.size(); i += 2) {
        const QChar dezena = codigo.at(i), unidade = codigo.at(i + 1);
        // isDigit alone would admit the digits of other scripts, whose codes lie above '9', so
        // those are refused as well.
        if (!dezena.isDigit() || !unidade.isDigit() || dezena.unicode() > u'9' || unidade.unicode() > u'9')
            throw Erro(NumeroErroDare::TiposIncompativeis,
                       QStringLiteral("Tipos incompatíveis: o código de barras \"%1\" não é numérico.").arg(codigo));
        tipos += ElementosDoPar(dezena.digitValue() * 10 + unidade.digitValue());
    }
    tipos += QStringLiteral("CA");

    std::vector<ElementoBarra> elementos;
    elementos.reserve(size_t(tipos.size()));
    // Starting at -5, the first start bar lands at 25 (after the implicit previous 'A') and the
    // second at 55. Every step is a multiple of 15, so all centres keep that offset.
    int x = -5;
    char anterior = 'A';
    for (QChar t : tipos) {
        // A temporary that holds only the kind, so larga() can be asked before x is known.
        const ElementoBarra e{0, char(t.unicode())};
        x += passo(anterior, e.larga());
        elementos.push_back({x, e.tipo});
        anterior = e.tipo;
    }
    return elementos;
}

QRectF RetanguloBarra(const ElementoBarra &e)
{
    // Centred on e.x: a narrow bar at x 25 spans 17.5 to 32.5 twips across and 80 to 700 down.
    const double largura = e.larga() ? TwipsBarraLarga : TwipsBarraFina;
    const double topo = e.larga() ? TopoBarraLarga : TopoBarraFina;
    const double base = e.larga() ? BaseBarraLarga : BaseBarraFina;
    return QRectF(e.x - largura / 2, topo, largura, base - topo);
}

QImage ImagemCodigoBarras(const QString &codigo)
{
    QImage imagem(LarguraCaixaBarras / Pixel, AlturaCaixaBarras / Pixel, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    for (const ElementoBarra &e : ElementosDoCodigo(codigo)) {
        // Every centre lies at 10 twips past a pixel boundary, so rounding puts each bar on
        // whole pixels: one pixel wide, or three centred on it.
        const int centro = (e.x + Pixel / 2) / Pixel;
        // meia 1 paints three columns, centro-1 to centro+1; meia 0 paints one.
        const int meia = e.larga() ? 1 : 0;
        const int topo = (e.larga() ? TopoBarraLarga : TopoBarraFina) / Pixel;
        // The top rounds down and the base rounds up, so the bar covers every pixel its twips
        // touch. At 15 twips a pixel a narrow bar fills rows 5 to 46 and a wide one rows 5 to 45.
        const int base = ((e.larga() ? BaseBarraLarga : BaseBarraFina) + Pixel - 1) / Pixel;
        // Both loops clip to the image, so a centre near an edge draws only its visible columns.
        for (int y = topo; y < base && y < imagem.height(); ++y)
            for (int x = centro - meia; x <= centro + meia; ++x)
                if (x >= 0 && x < imagem.width())
                    imagem.setPixel(x, y, qRgb(0, 0, 0));
    }
    return imagem;
}

QByteArray BitmapCodigoBarras(const QString &codigo)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The buffer writes straight into bytes. A failed save throws rather than return a partial
    // bitmap.
    if (!ImagemCodigoBarras(codigo).save(&buffer, "BMP"))
        throw Erro(NumeroErro::ErroInterno, QStringLiteral("Não foi possível gerar a imagem do código de barras."));
    return bytes;
}

QString CaminhoBitmapCodigoBarras() { return CaminhoNoPrograma(NomeBitmap); }

void GravaCodigoBarras(const QString &codigo, const QString &caminhoBitmap)
{
    QFile arquivo(caminhoBitmap);
    // errno is cleared so that the error carries the failure of this open or read, not an older
    // one.
    errno = 0;
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroArquivo(errno, caminhoBitmap);
    const QByteArray imagem = arquivo.readAll();
    // readAll returns whatever it got even on failure, so error() is checked before the bytes are
    // stored.
    if (arquivo.error() != QFileDevice::NoError)
        throw ErroArquivo(errno, caminhoBitmap);

    EscopoBanco banco;
    TransacaoBanco transacao(banco);
    // The table holds one row. The old row is deleted and the new one inserted inside the same
    // transaction, with confirma last.
    banco.executa(QStringLiteral("DELETE FROM CodBarra"));
    banco.executa(QStringLiteral("INSERT INTO CodBarra (Nu_codigo_barras, Im_codigo_barras) VALUES (?, ?)"),
                  {codigo, imagem});
    transacao.confirma();
}

void GeraBarras(const QString &codigo)
{
    // The bitmap is built before the file is touched, so a drawing failure leaves the old file and
    // row in place.
    const QByteArray bitmap = BitmapCodigoBarras(codigo);
    const QString caminho = CaminhoBitmapCodigoBarras();
    // Replaced whole or not at all, as every file the program writes.
    GravaArquivo(caminho, bitmap);
    // Runs only after the file is written, since it stores the bytes read back from that path.
    GravaCodigoBarras(codigo, caminho);
}
