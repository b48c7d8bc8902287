// Text as the program's files hold it: composed, within Windows-1252, on one line; and the
// sentence that tells the user which characters were refused.

#include "Texto.h"
#include "Windows1252.h"

#include <QTest>

class TstCaracteresArquivo : public QObject {
    Q_OBJECT
private slots:
    void compoe_data();
    void compoe();
    void primeiroNaoCarregado_data();
    void primeiroNaoCarregado();
    void maiusculas_data();
    void maiusculas();
    void recusa_data();
    void recusa();
    void emUmaLinha_data();
    void emUmaLinha();
};

void TstCaracteresArquivo::compoe_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("already composed") << QStringLiteral("JOSÉ AÇÃO") << QStringLiteral("JOSÉ AÇÃO");
    QTest::newRow("e and acute") << QStringLiteral("Jose\u0301") << QStringLiteral("José");
    QTest::newRow("c cedilla and a tilde") << QStringLiteral("AC\u0327A\u0303O") << QStringLiteral("AÇÃO");
    QTest::newRow("accent alone stays") << QStringLiteral("\u0301A") << QStringLiteral("\u0301A");
    QTest::newRow("no composed form") << QStringLiteral("Q\u0301") << QStringLiteral("Q\u0301");
    QTest::newRow("empty") << QString() << QString();
}

void TstCaracteresArquivo::compoe()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(Windows1252::compoe(texto), esperado);
}

void TstCaracteresArquivo::primeiroNaoCarregado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("posicao");
    QTest::newRow("Latin-1 and the 0x80 row") << QStringLiteral("ÇÃO € „Š“ ÿ") << -1;
    QTest::newRow("L with stroke") << QStringLiteral("ŁUKASZ") << 0;
    QTest::newRow("non-breaking hyphen") << QStringLiteral("AUTO\u2011PEÇAS") << 4;
    QTest::newRow("emoji") << QStringLiteral("LOJA \U0001F600") << 5;
    QTest::newRow("accent alone") << QStringLiteral("Jose\u0301") << 4;
    QTest::newRow("arrow") << QStringLiteral("SALA 12 → FUNDOS") << 8;
    QTest::newRow("empty") << QString() << -1;
}

void TstCaracteresArquivo::primeiroNaoCarregado()
{
    QFETCH(QString, texto);
    QFETCH(int, posicao);
    QCOMPARE(Windows1252::primeiroNaoCarregado(texto), qsizetype(posicao));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const bool antes = posicao < 0 || i < posicao;
        if (antes)
            QVERIFY(Windows1252::carrega(texto.at(i).unicode()));
    }
}

void TstCaracteresArquivo::maiusculas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("accented") << QStringLiteral("são joão") << QStringLiteral("SÃO JOÃO");
    QTest::newRow("y diaeresis and oe") << QStringLiteral("ÿ œ š") << QStringLiteral("Ÿ Œ Š");
    // Their capitals (Greek MU, F with hook) are outside the code page.
    QTest::newRow("micro sign") << QStringLiteral("5 µm") << QStringLiteral("5 µM");
    QTest::newRow("f with hook") << QStringLiteral("ƒa") << QStringLiteral("ƒA");
    // Its full capital is two letters; a box would lose one at its length.
    QTest::newRow("sharp s") << QStringLiteral("straße 1") << QStringLiteral("STRAßE 1");
}

void TstCaracteresArquivo::maiusculas()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(Windows1252::maiusculas(texto), esperado);
    QCOMPARE(Windows1252::maiusculas(texto).size(), texto.size());
    QCOMPARE(Windows1252::primeiroNaoCarregado(Windows1252::maiusculas(texto)), qsizetype(-1));
}

void TstCaracteresArquivo::recusa_data()
{
    QTest::addColumn<QString>("caracteres");
    QTest::addColumn<QString>("texto");
    QTest::newRow("one visible") << QStringLiteral("Ł")
                                 << QStringLiteral("O caractere \"Ł\" (U+0141) não pode ser gravado nos arquivos do "
                                                   "programa e foi recusado.");
    QTest::newRow("accent alone, by its code") << QStringLiteral("\u0301")
                                               << QStringLiteral("O caractere U+0301 não pode ser gravado nos "
                                                                 "arquivos do programa e foi recusado.");
    QTest::newRow("invisible space, by its code") << QStringLiteral("\u200B")
                                                  << QStringLiteral("O caractere U+200B não pode ser gravado nos "
                                                                    "arquivos do programa e foi recusado.");
    QTest::newRow("beyond 16 bits") << QStringLiteral("\U0001F600")
                                    << QStringLiteral("O caractere \"\U0001F600\" (U+1F600) não pode ser gravado "
                                                      "nos arquivos do programa e foi recusado.");
    QTest::newRow("several, each once") << QStringLiteral("Ł\u2011ŁЖ")
                                        << QStringLiteral("Os caracteres \"Ł\" (U+0141), \"\u2011\" (U+2011) e "
                                                          "\"Ж\" (U+0416) não podem ser gravados nos arquivos do "
                                                          "programa e foram recusados.");
}

void TstCaracteresArquivo::recusa()
{
    QFETCH(QString, caracteres);
    QFETCH(QString, texto);
    QList<char32_t> lista;
    for (const char32_t c : caracteres.toUcs4())
        lista << c;
    const Recusa r = Windows1252::recusaCaracteres(lista);
    QCOMPARE(r.texto, texto);
    QCOMPARE(r.titulo, TituloAtencao);
}

void TstCaracteresArquivo::emUmaLinha_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("one line") << QStringLiteral("RUA A, 12") << QStringLiteral("RUA A, 12");
    QTest::newRow("CR LF") << QStringLiteral("RUA A\r\nSALA 2") << QStringLiteral("RUA A SALA 2");
    QTest::newRow("LF and CR") << QStringLiteral("A\nB\rC") << QStringLiteral("A B C");
    QTest::newRow("empty lines") << QStringLiteral("A\n\n\nB") << QStringLiteral("A B");
    QTest::newRow("blank before the break") << QStringLiteral("A \nB") << QStringLiteral("A B");
    QTest::newRow("blank after the break") << QStringLiteral("A\n B") << QStringLiteral("A B");
    QTest::newRow("line copied with its break") << QStringLiteral("JOSÉ DA SILVA\r\n")
                                                << QStringLiteral("JOSÉ DA SILVA");
    QTest::newRow("break first") << QStringLiteral("\nJOSÉ") << QStringLiteral("JOSÉ");
    QTest::newRow("tab") << QStringLiteral("A\tB") << QStringLiteral("A B");
    QTest::newRow("break then tab") << QStringLiteral("A\r\n\tB") << QStringLiteral("A B");
    QTest::newRow("line separator") << QStringLiteral("A\u2028B") << QStringLiteral("A B");
    QTest::newRow("breaks only") << QStringLiteral("\r\n\r\n") << QString();
}

void TstCaracteresArquivo::emUmaLinha()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(EmUmaLinha(texto), esperado);
}

QTEST_GUILESS_MAIN(TstCaracteresArquivo)
#include "tst_caracteresarquivo.moc"
