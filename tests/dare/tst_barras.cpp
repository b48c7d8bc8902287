// The Interleaved 2 of 5 drawing of the barcode number, codbarra.bmp and the CodBarra row.

#include "BarrasIntercaladas.h"
#include "ArquivoTexto.h"
#include "Erro.h"
#include "ErroLancado.h"
#include "LeitorBarras.h"

#include "FixtureBanco.h"

#include <QTest>

#include <cerrno>

namespace {
// Checks the Interleaved 2 of 5 drawing of a 44-digit collection code in stages. ElementosDoPar
// gives five bar/space elements per digit pair, ElementosDoCodigo places them, and RetanguloBarra
// turns each element into a rectangle. ImagemCodigoBarras and BitmapCodigoBarras render the
// elements, and GeraBarras writes codbarra.bmp into the folder PastaComBanco prepares and replaces
// the CodBarra row. The last three tests each start from a first GeraBarras call, then cover a
// clean replacement, a refused insert and a failed file write.
const QString CodigoExemplo = QStringLiteral("85690000012345600226040410000000123456712101");
// A second code that differs from CodigoExemplo, so a replacement can be told from the original
// both in the file and in the row.
const QString OutroCodigo = QStringLiteral("85610000000000000226050011234567890123416589");
}

class TstBarras : public QObject {
    Q_OBJECT
private slots:
    void elementosDoPar_data();
    void elementosDoPar();
    void posicoesIndependemDosDigitos_data();
    void posicoesIndependemDosDigitos();
    void codigoNaoNumerico();
    void imagemTemBarrasDeUmETresPixels();
    void bitmapLidoPorOutroDecodificador_data();
    void bitmapLidoPorOutroDecodificador();
    void segundaGeracaoSubstituiArquivoELinha();
    void falhaAoGravarMantemLinhaAnterior();
    void falhaAoGravarArquivoNaoTocaTabela();
};

// Each letter is one bar with the space after it. Pair 12 is built from digit 1, whose bars are
// wide, narrow, narrow, narrow, wide, and digit 2, whose spaces are narrow, wide, narrow, narrow,
// wide. So A is narrow/narrow, B a narrow bar with a wide space, C a wide bar with a narrow space
// and D wide/wide.
void TstBarras::elementosDoPar_data()
{
    QTest::addColumn<int>("par");
    QTest::addColumn<QString>("elementos");
    QTest::newRow("00") << 0 << "AADDA";
    QTest::newRow("99") << 99 << "ADADA";
    QTest::newRow("11") << 11 << "DAAAD";
    QTest::newRow("12") << 12 << "CBAAD";
    // Values outside 0 to 99 give an empty string rather than an error.
    QTest::newRow("fora de 0 a 99") << 100 << "";
    QTest::newRow("negativo") << -1 << "";
}

void TstBarras::elementosDoPar()
{
    QFETCH(int, par);
    QFETCH(QString, elementos);
    QCOMPARE(ElementosDoPar(par), elementos);
}

void TstBarras::posicoesIndependemDosDigitos_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::newRow("exemplo") << CodigoExemplo;
    QTest::newRow("zeros") << QString(44, u'0');
    QTest::newRow("noves") << QString(44, u'9');
}

void TstBarras::posicoesIndependemDosDigitos()
{
    QFETCH(QString, codigo);
    // 114 elements: 2 for the start, 5 for each of the 22 digit pairs and 2 for the stop.
    const auto e = ElementosDoCodigo(codigo);
    QCOMPARE(e.size(), size_t(114));
    // Positions run from 25 to 6085 whatever the digits, and the loop below checks that every x
    // sits 10 past a multiple of 15.
    QCOMPARE(e.front().x, 25);
    QCOMPARE(e.back().x, 6085);
    // Start: two narrow bars with narrow spaces; stop: a wide bar, then a narrow one.
    QCOMPARE(e[0].tipo, 'A');
    QCOMPARE(e[1].tipo, 'A');
    QCOMPARE(e[112].tipo, 'C');
    QCOMPARE(e[113].tipo, 'A');
    for (const ElementoBarra &b : e)
        QCOMPARE(b.x % 15, 10);
    // x is the bar's centre: 25 minus half the narrow width of 15 gives the left edge 17.5. A
    // narrow bar spans 80 to 700 vertically.
    const QRectF fina = RetanguloBarra(e[0]);
    QCOMPARE(fina, QRectF(17.5, 80, 15, 620));
    // A wide bar is three narrow widths and spans only 85 to 680, so it also differs from a narrow
    // bar in height.
    const QRectF larga = RetanguloBarra(e[112]);
    QCOMPARE(larga.width(), 45.0);
    QCOMPARE(larga.top(), 85.0);
    QCOMPARE(larga.bottom(), 680.0);
}

void TstBarras::codigoNaoNumerico()
{
    // ErroLancado runs the lambda and returns the number of the error it throws; a letter among
    // the digits gives 13.
    QCOMPARE(ErroLancado([&] { ElementosDoCodigo(QStringLiteral("12a4")); }), 13);
}

void TstBarras::imagemTemBarrasDeUmETresPixels()
{
    // At this size the runs checked below are 1 pixel for a narrow element and 3 for a wide one.
    const QImage img = ImagemCodigoBarras(CodigoExemplo);
    QCOMPARE(img.size(), QSize(437, 49));
    // Runs of black and white along the middle row: 1 or 3 pixels each, 114 bars.
    QList<int> pretos, brancos;
    int corrida = 0;
    bool preto = false;
    // The middle row crosses every bar; a gray value below 128 counts as black.
    const int y = img.height() / 2;
    for (int x = 0; x < img.width(); ++x) {
        const bool p = qGray(img.pixel(x, y)) < 128;
        // A run is stored only when the colour changes. The leading white margin therefore lands
        // in brancos[0], and the trailing margin after the last bar is never stored.
        if (x > 0 && p != preto) {
            (preto ? pretos : brancos).append(corrida);
            corrida = 0;
        }
        preto = p;
        ++corrida;
    }
    QCOMPARE(pretos.size(), 114);
    for (int w : std::as_const(pretos))
        QVERIFY2(w == 1 || w == 3, qPrintable(QString::number(w)));
    for (qsizetype i = 1; i < brancos.size(); ++i) // the spaces between bars
        QVERIFY2(brancos[i] == 1 || brancos[i] == 3, qPrintable(QString::number(brancos[i])));
    // The corner pixel must be white, outside every bar.
    QCOMPARE(qGray(img.pixel(0, 0)), 255);
}

// Feeds the decoder the same three codes, including all zeros and all nines.
void TstBarras::bitmapLidoPorOutroDecodificador_data() { posicoesIndependemDosDigitos_data(); }

void TstBarras::bitmapLidoPorOutroDecodificador()
{
    QFETCH(QString, codigo);
    PastaComBanco pasta;
    GeraBarras(codigo);
    const QString bmp = pasta.caminho(QStringLiteral("codbarra.bmp"));
    QVERIFY(QFile::exists(bmp));
    QCOMPARE(QImage(bmp).size(), QSize(437, 49));
    // A reader independent of the drawing code must get back exactly one code, equal to the one
    // written.
    QCOMPARE(LeBarrasIntercaladas(bmp), QStringList{codigo});
}

void TstBarras::segundaGeracaoSubstituiArquivoELinha()
{
    PastaComBanco pasta;
    GeraBarras(CodigoExemplo);
    GeraBarras(OutroCodigo);
    const QByteArray arquivo = ConteudoDe(pasta.caminho(QStringLiteral("codbarra.bmp")));
    // After two generations the file holds the second code's bitmap byte for byte, and BM is the
    // signature every BMP file starts with.
    QCOMPARE(arquivo, BitmapCodigoBarras(OutroCodigo));
    QVERIFY(arquivo.startsWith("BM"));

    EscopoBanco b;
    Registros r = b.consulta(QStringLiteral("SELECT Nu_codigo_barras, Im_codigo_barras FROM CodBarra"));
    // Exactly one row remains, holding the second code and the same bytes as the file, so the
    // first row was replaced rather than kept alongside.
    QCOMPARE(r.quantidade(), 1);
    QCOMPARE(r.texto(0), OutroCodigo);
    QCOMPARE(r.valor(1).toByteArray(), arquivo);
}

void TstBarras::falhaAoGravarMantemLinhaAnterior()
{
    PastaComBanco pasta;
    GeraBarras(CodigoExemplo);
    // The insert fails after the delete ran: the whole replacement must be undone.
    Executa(
        QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON CodBarra BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    // The trigger makes every insert abort, so GeraBarras must throw Erro.
    QVERIFY_THROWS_EXCEPTION(Erro, GeraBarras(OutroCodigo));
    EscopoBanco b;
    Registros r = b.consulta(QStringLiteral("SELECT Nu_codigo_barras FROM CodBarra"));
    // A single row with the first code shows that the delete, which ran before the insert, was
    // rolled back too.
    QCOMPARE(r.quantidade(), 1);
    QCOMPARE(r.texto(0), CodigoExemplo);
}

void TstBarras::falhaAoGravarArquivoNaoTocaTabela()
{
    PastaComBanco pasta;
    GeraBarras(CodigoExemplo);
    const QByteArray antes = ConteudoDe(pasta.caminho(QStringLiteral("codbarra.bmp")));
    {
        // Simulates ENOSPC at the writing step for as long as this scope lasts. GeraBarras reports
        // it as NumeroErro::DiscoCheio.
        FalhaArquivoSimulada falha(EtapaArquivo::Gravacao, ENOSPC);
        QCOMPARE(ErroLancado([&] { GeraBarras(OutroCodigo); }), NumeroErro::DiscoCheio);
    }
    // The old bitmap is intact and the table still has one row for the first code, so a failed
    // write changes neither the file nor the row.
    QCOMPARE(ConteudoDe(pasta.caminho(QStringLiteral("codbarra.bmp"))), antes);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CodBarra WHERE Nu_codigo_barras = ?"), {CodigoExemplo}), 1);
}

QTEST_MAIN(TstBarras)
#include "tst_barras.moc"
