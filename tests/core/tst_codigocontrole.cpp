#include "ArquivoTexto.h"
#include "CodigoControle.h"
#include "ErroLancado.h"
#include "Texto.h"

#include <QTemporaryDir>
#include <QTest>

class TstCodigoControle : public QObject {
    Q_OBJECT
private slots:
    void codigosCongelados_data();
    void codigosCongelados();
    void textoSemCodigo_data();
    void textoSemCodigo();
    void gravadoELidoConferem();
};

// A record laid out like a taxpayer line of a submission file: 248 characters.
static QString registro248()
{
    QString r = QStringLiteral("10") + QStringLiteral("11144477735") + QStringLiteral("01") +
                CompletaEspacosDireita(QStringLiteral("JOSÉ DA CONCEIÇÃO AÇAÍ"), 60) +
                CompletaEspacosDireita(QStringLiteral("RUA DAS FLORES"), 50) + CompletaZerosEsquerda("123", 6) +
                CompletaEspacosDireita(QStringLiteral("CENTRO"), 30) + QStringLiteral("12345678") +
                FormataValorArquivo(1234.56, 15) + QStringLiteral("20240615");
    return CompletaEspacosDireita(r, 248);
}

// Just above the 32,766 characters a 16-bit position could count.
static QString textoLongo()
{
    QString t;
    for (int i = 0; t.size() <= 33000; ++i)
        t += QStringLiteral("%1;VALOR;%2\r\n").arg(i, 6, 10, QLatin1Char('0')).arg(FormataValorArquivo(i * 1.15, 12));
    return t;
}

// clang-format off
void TstCodigoControle::codigosCongelados_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("codigo");
    // Frozen: a change here means every file already written fails its check.
    QTest::newRow("A") << "A" << "91335";
    QTest::newRow("CR LF") << "LINHA 1\r\nLINHA 2\r\n" << "61899";
    QTest::newRow("accents") << QStringLiteral("ação é preço") << "8651";
    QTest::newRow("outside the code page counts as ?") << QStringLiteral("a✓b") << "85822";
    QTest::newRow("question mark itself") << "a?b" << "85822";
    QTest::newRow("248-character record") << registro248() << "91669";
    QTest::newRow("longer than 32767") << textoLongo() << "15742";
    // Reduced to exactly the modulus and then a NUL: a text with a code like any other.
    QTest::newRow("modulus reached, then NUL") << QStringLiteral("dzm") + QChar(0) << "0";
}
// clang-format on

void TstCodigoControle::codigosCongelados()
{
    QFETCH(QString, texto);
    QFETCH(QString, codigo);
    if (QTest::currentDataTag() == QLatin1String("248-character record"))
        QCOMPARE(texto.size(), 248);
    if (QTest::currentDataTag() == QLatin1String("longer than 32767"))
        QVERIFY(texto.size() > 32767);
    QCOMPARE(CalculaCodigoControle(texto), codigo);
    QCOMPARE(CalculaCodigoControle(texto), codigo);
}

void TstCodigoControle::textoSemCodigo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("empty") << QString();
    QTest::newRow("all NUL") << QString(5, QChar(0));
}

void TstCodigoControle::textoSemCodigo()
{
    QFETCH(QString, texto);
    QCOMPARE(ErroLancado([&] { CalculaCodigoControle(texto); }), NumeroErro::TextoSemCodigo);
}

void TstCodigoControle::gravadoELidoConferem()
{
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    const QString caminho = pasta.filePath("F11144477735_01.txt");
    const QString texto = registro248() + FimDeLinha + QStringLiteral("Sócio: Ângela Müller € ✓") + FimDeLinha;
    GravaArquivoTexto(caminho, texto);
    // The reader sees "?" where the writer had a character the code page lacks, and both
    // codes agree because the code is taken over the bytes written.
    const QString lido = LeArquivoTexto(caminho);
    QCOMPARE(lido.size(), texto.size());
    QCOMPARE(CalculaCodigoControle(lido), CalculaCodigoControle(texto));
}

QTEST_GUILESS_MAIN(TstCodigoControle)
#include "tst_codigocontrole.moc"
