/*
 * Table-driven Qt tests for the text and number helpers in Texto.h and the code-page helpers in
 * Windows1252.h. Amounts travel in three shapes: a display form with point grouping and a comma
 * decimal, stored whole centavos, and fixed-width zero-padded file fields. The rows trace values
 * between these shapes. FormataValor takes its text by non-const reference and changes it, which
 * the rows check after the call. independenteDoIdioma switches the process locale and then
 * restores it, so results must not depend on QLocale or the C locale.
 */
#include "ErroLancado.h"
#include "Texto.h"
#include "Windows1252.h"

#include <QLocale>
#include <QTest>

#include <clocale>
#include <limits>

class TstTexto : public QObject {
    Q_OBJECT
private slots:
    void substituiTexto_data();
    void substituiTexto();
    void completaEspacosDireita_data();
    void completaEspacosDireita();
    void completaZerosEsquerda_data();
    void completaZerosEsquerda();
    void completaZerosEsquerdaLongoDemais_data();
    void completaZerosEsquerdaLongoDemais();
    void retiraZerosEsquerda_data();
    void retiraZerosEsquerda();
    void formataValor_data();
    void formataValor();
    void valorArmazenado_data();
    void valorArmazenado();
    void numeroParaTexto_data();
    void numeroParaTexto();
    void formataValorArquivo_data();
    void formataValorArquivo();
    void formataValorArquivoNaoCabe_data();
    void formataValorArquivoNaoCabe();
    void independenteDoIdioma();
    void filtraTeclaDecimal_data();
    void filtraTeclaDecimal();
    void filtraTeclaNumerica_data();
    void filtraTeclaNumerica();
    void textoParaOArquivo_data();
    void textoParaOArquivo();
};

// clang-format off
void TstTexto::substituiTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QString>("troca");
    QTest::addColumn<QString>("esperado");
    // The search is literal text, not a pattern, and every occurrence is replaced.
    QTest::newRow("points removed") << "1.234.567" << "." << "" << "1234567";
    QTest::newRow("comma to point") << "1,5,6" << "," << "." << "1.5.6";
    QTest::newRow("empty text") << "" << "." << "x" << "";
    QTest::newRow("nothing found") << "abc" << "_" << "" << "abc";
    QTest::newRow("case matters") << "aAa" << "A" << "" << "aa";
    // Each search starts again at the beginning, so occurrences joined by a removal go too.
    QTest::newRow("restarts from the start") << "aabb" << "ab" << "" << "";
    // An empty search returns the text as it was.
    QTest::newRow("empty search leaves text") << "abc" << "" << "x" << "abc";
    // Unlike the row above, text put in by a replacement is not searched again: the single point
    // becomes two and the call returns.
    QTest::newRow("replacement holding search ends") << "a.b" << "." << ".." << "a..b";
}
// clang-format on

void TstTexto::substituiTexto()
{
    QFETCH(QString, texto);
    QFETCH(QString, busca);
    QFETCH(QString, troca);
    QFETCH(QString, esperado);
    QCOMPARE(SubstituiTexto(texto, busca, troca), esperado);
}

void TstTexto::completaEspacosDireita_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("padded") << "ab" << 5 << "ab   ";
    QTest::newRow("exact") << "abcd" << 4 << "abcd";
    // The width is a minimum; longer text is never cut.
    QTest::newRow("longer never cut") << "0123456789" << 4 << "0123456789";
    QTest::newRow("empty") << "" << 3 << "   ";
}

void TstTexto::completaEspacosDireita()
{
    QFETCH(QString, texto);
    QFETCH(int, largura);
    QFETCH(QString, esperado);
    QCOMPARE(CompletaEspacosDireita(texto, largura), esperado);
}

void TstTexto::completaZerosEsquerda_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("esperado");
    // Blanks are trimmed before padding, so "  42 " counts as two characters.
    QTest::newRow("blanks trimmed") << "  42 " << 5 << "00042";
    QTest::newRow("exact width") << "12345" << 5 << "12345";
    QTest::newRow("empty") << "" << 3 << "000";
    // Zeros go in front of the minus sign, the same layout FormataValorArquivo gives negative
    // amounts.
    QTest::newRow("minus kept after zeros") << "-1250" << 12 << "0000000-1250";
}

void TstTexto::completaZerosEsquerda()
{
    QFETCH(QString, texto);
    QFETCH(int, largura);
    QFETCH(QString, esperado);
    QCOMPARE(CompletaZerosEsquerda(texto, largura), esperado);
}

void TstTexto::completaZerosEsquerdaLongoDemais_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("largura");
    // Text longer than the width, or a negative width, raises NumeroErro::ArgumentoInvalido
    // instead of being cut.
    QTest::newRow("one too many") << "123456" << 5;
    QTest::newRow("negative width") << "" << -1;
}

void TstTexto::completaZerosEsquerdaLongoDemais()
{
    QFETCH(QString, texto);
    QFETCH(int, largura);
    // The lambda captures the row's locals by reference, and the row passes only if ErroLancado
    // yields ArgumentoInvalido.
    QCOMPARE(ErroLancado([&] { CompletaZerosEsquerda(texto, largura); }), NumeroErro::ArgumentoInvalido);
}

// clang-format off
void TstTexto::retiraZerosEsquerda_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    // Stripping stops at the last digit, so a run of zeros leaves a single zero.
    QTest::newRow("all zeros") << "000" << "0";
    QTest::newRow("leading zeros") << "00120" << "120";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("none") << "120" << "120";
}
// clang-format on

void TstTexto::retiraZerosEsquerda()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(RetiraZerosEsquerda(texto), esperado);
}

// clang-format off
void TstTexto::formataValor_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QString>("variavelDepois");
    // Decimals beyond two are cut, not rounded: 891 gives 89.
    QTest::newRow("decimals cut") << "1234567,891" << "1.234.567,89" << "1234567,891";
    QTest::newRow("integer") << "1234" << "1.234,00" << "1234";
    QTest::newRow("one decimal") << "12,5" << "12,50" << "12,5";
    QTest::newRow("starts with comma") << ",5" << "0,50" << ",5";
    QTest::newRow("ends with comma") << "12," << "12,00" << "12,";
    // Thousands points already present are removed from the variable itself, as variavelDepois
    // shows, and are put back in the result.
    QTest::newRow("already formatted") << "1.234,56" << "1.234,56" << "1234,56";
    QTest::newRow("three digits") << "100" << "100,00" << "100";
    QTest::newRow("four digits") << "1000" << "1.000,00" << "1000";
    QTest::newRow("negative") << "-1234,5" << "-1.234,50" << "-1234,5";
    QTest::newRow("no point after minus") << "-123" << "-123,00" << "-123";
    // Leading zeros count as digits for grouping: 00012 has five integer digits, so a point goes
    // after the second.
    QTest::newRow("leading zeros grouped") << "00012" << "00.012,00" << "00012";
    QTest::newRow("zero") << "0" << "0,00" << "0";
    // Empty input formats as zero, but the variable stays empty.
    QTest::newRow("empty") << "" << "0,00" << "";
}
// clang-format on

void TstTexto::formataValor()
{
    QFETCH(QString, valor);
    QFETCH(QString, esperado);
    QFETCH(QString, variavelDepois);
    QCOMPARE(FormataValor(valor), esperado);
    // FormataValor takes its argument by reference; this line checks what it leaves there.
    QCOMPARE(valor, variavelDepois);
}

// clang-format off
void TstTexto::valorArmazenado_data()
{
    QTest::addColumn<QString>("armazenado");
    QTest::addColumn<QString>("mantidos");  // the register's and the FAC's reading
    QTest::addColumn<QString>("retirados"); // the declaration's reading
    // Stored values are whole centavos: the last two digits become the decimals, so 1234567 reads
    // as 12.345,67.
    QTest::newRow("amount")           << "1234567"   << "12.345,67"  << "12.345,67";
    QTest::newRow("nine digits")      << "123456789" << "1.234.567,89" << "1.234.567,89";
    QTest::newRow("blanks around")    << " 1050 "    << "10,50"      << "10,50";
    QTest::newRow("zero")             << "000"       << "0,00"       << "0,00";
    QTest::newRow("one zero")         << "0"         << "0,00"       << "0,00";
    // Mantidos keeps leading zeros as integer digits, giving 00,00; Retirados strips them first,
    // giving 0,00.
    QTest::newRow("empty box saved")  << "0000"      << "00,00"      << "0,00";
    // The kept zeros are grouped like any digits: 00010 becomes 00.010.
    QTest::newRow("leading zeros")    << "0001050"   << "00.010,50"  << "10,50";
    QTest::newRow("17 digits")        << "00000000000123456" << "000.000.000.001.234,56" << "1.234,56";
    // Fewer than three digits are padded on the left before splitting, so 5 becomes 0,05.
    QTest::newRow("one digit")        << "5"         << "0,05"       << "0,05";
    QTest::newRow("two digits")       << "50"        << "0,50"       << "0,50";
    QTest::newRow("negative, imported") << "-250"    << "-2,50"      << "-2,50";
    // Empty or blank input gives empty text, not zero, in both modes.
    QTest::newRow("empty")            << ""          << ""           << "";
    QTest::newRow("blanks")           << "    "      << ""           << "";
}
// clang-format on

void TstTexto::valorArmazenado()
{
    QFETCH(QString, armazenado);
    QFETCH(QString, mantidos);
    QFETCH(QString, retirados);
    // Called without a mode, the helper must behave as with ZerosValor::Mantidos.
    QCOMPARE(ValorArmazenadoParaTexto(armazenado), mantidos);
    QCOMPARE(ValorArmazenadoParaTexto(armazenado, ZerosValor::Mantidos), mantidos);
    QCOMPARE(ValorArmazenadoParaTexto(armazenado, ZerosValor::Retirados), retirados);
}

void TstTexto::numeroParaTexto_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("esperado");
    // Output uses a comma decimal, no grouping and no trailing zeros.
    QTest::newRow("decimal comma") << 12.5 << "12,5";
    QTest::newRow("integer") << 3.0 << "3";
    QTest::newRow("negative") << -1234.5 << "-1234,5";
    // 0.1 + 0.2 is 0.30000000000000004 as a double; rounding to 15 significant digits gives 0.3.
    QTest::newRow("15 significant digits") << 0.1 + 0.2 << "0,3";
    // Small and large magnitudes are written out in full, never in exponent form.
    QTest::newRow("tiny, no exponent") << 5.55e-17 << "0,0000000000000000555";
    QTest::newRow("huge, no exponent") << 1e20 << "100000000000000000000";
    // The 15-digit rounding applies to large integers too: 123456789012345680000 becomes
    // 123456789012346 followed by six zeros.
    QTest::newRow("huge, 15 significant digits") << 1.2345678901234568e20 << "123456789012346000000";
    // Negative zero prints without a sign.
    QTest::newRow("minus zero") << -0.0 << "0";
}

void TstTexto::numeroParaTexto()
{
    QFETCH(double, valor);
    QFETCH(QString, esperado);
    QCOMPARE(NumeroParaTexto(valor), esperado);
}

void TstTexto::formataValorArquivo_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("esperado");
    // The amount becomes whole centavos and is zero-padded to the width: 1234.5 is 123450, which
    // pads to 000000123450.
    QTest::newRow("1234.5") << 1234.5 << 12 << "000000123450";
    // The third decimal is cut, so 12.9 centavos gives 12.
    QTest::newRow("third decimal cut") << 0.129 << 12 << "000000000012";
    QTest::newRow("negative") << -12.5 << 12 << "0000000-1250";
    // 0.29 * 100 is 28.999999999999996: these catch floor(x * 100).
    QTest::newRow("0.29") << 0.29 << 12 << "000000000029";
    QTest::newRow("0.57") << 0.57 << 12 << "000000000057";
    QTest::newRow("1.15") << 1.15 << 12 << "000000000115";
    // A tiny leftover becomes zero centavos, with no exponent notation.
    QTest::newRow("residue, no exponent") << 5.55e-17 << 12 << "000000000000";
    // A negative amount above -0.01 keeps its sign before zero centavos.
    QTest::newRow("negative residue") << -5.55e-17 << 12 << "00000000-000";
    QTest::newRow("negative below a centavo") << -0.001 << 12 << "00000000-000";
    // 0.30000000000000004 gives 30 centavos.
    QTest::newRow("sum residue") << 0.1 + 0.2 << 12 << "000000000030";
    QTest::newRow("zero") << 0.0 << 12 << "000000000000";
    // Negative zero loses its sign, unlike the negative residue rows above.
    QTest::newRow("negative zero") << -0.0 << 12 << "000000000000";
    // The width is a parameter: 14 centavo digits pad to 15 with a single zero.
    QTest::newRow("large") << 123456789012.34 << 15 << "012345678901234";
    // Twelve centavo digits fill width 12 exactly, the largest amount that fits.
    QTest::newRow("fills the width") << 9999999999.99 << 12 << "999999999999";
}

void TstTexto::formataValorArquivo()
{
    QFETCH(double, valor);
    QFETCH(int, largura);
    QFETCH(QString, esperado);
    QCOMPARE(FormataValorArquivo(valor, largura), esperado);
}

void TstTexto::formataValorArquivoNaoCabe_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("largura");
    // Ten billion is 1000000000000 centavos, thirteen digits, one more than width 12 allows, so
    // the call raises ArgumentoInvalido instead of cutting.
    QTest::newRow("one digit too many") << 10000000000.0 << 12;
    QTest::newRow("huge") << 1e20 << 12;
    // NaN raises the same error.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 12;
}

void TstTexto::formataValorArquivoNaoCabe()
{
    QFETCH(double, valor);
    QFETCH(int, largura);
    QCOMPARE(ErroLancado([&] { FormataValorArquivo(valor, largura); }), NumeroErro::ArgumentoInvalido);
}

void TstTexto::independenteDoIdioma()
{
    // A point as decimal separator and a comma for thousands, both ways round.
    const char *anterior = std::setlocale(LC_ALL, nullptr);
    // setlocale returns a pointer to storage that the next call may overwrite, so the name is
    // copied before the locale changes; a null return falls back to "C".
    const QByteArray guardado = anterior ? QByteArray(anterior) : QByteArray("C");
    // German uses a comma decimal and point grouping, and English the reverse, so a helper that
    // reads either locale fails one of the two passes.
    for (const QLocale::Language idioma : {QLocale::German, QLocale::English}) {
        QLocale::setDefault(QLocale(idioma));
        // If the named locale is not installed, setlocale returns null and leaves the locale as it
        // was.
        std::setlocale(LC_ALL, idioma == QLocale::German ? "de_DE.UTF-8" : "en_US.UTF-8");
        QCOMPARE(NumeroParaTexto(1234.5), QStringLiteral("1234,5"));
        // 1234567.891 gives 123456789 centavos, with the third decimal cut, padded to twelve.
        QCOMPARE(FormataValorArquivo(1234567.891, 12), QStringLiteral("000123456789"));
        QString v = QStringLiteral("1234567,891");
        QCOMPARE(FormataValor(v), QStringLiteral("1.234.567,89"));
    }
    // Resets both defaults so later slots in this process see the C locale; the earlier QLocale
    // default is not saved, only set to C.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, guardado.constData());
}

void TstTexto::filtraTeclaDecimal_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("esperado");
    // The filter returns the key to accept it, or 0 to drop it; texto is what the box holds before
    // the key.
    QTest::newRow("digit") << int('5') << "" << int('5');
    QTest::newRow("first comma") << int(',') << "" << int(',');
    QTest::newRow("point") << int('.') << "" << 0;
    QTest::newRow("minus") << int('-') << "" << 0;
    // A second comma is dropped once the text already has one.
    QTest::newRow("second comma") << int(',') << "12,3" << 0;
    QTest::newRow("digit after comma") << int('4') << "12,3" << int('4');
    // TeclaBackspace passes through so editing keeps working.
    QTest::newRow("backspace") << TeclaBackspace << "12,3" << TeclaBackspace;
    // Control codes other than TeclaBackspace are dropped, this one included.
    QTest::newRow("paste shortcut") << 22 << "" << 0;
    QTest::newRow("letter") << int('a') << "" << 0;
    QTest::newRow("nul") << 0 << "" << 0;
}

void TstTexto::filtraTeclaDecimal()
{
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QFETCH(int, esperado);
    QCOMPARE(FiltraTeclaDecimalTexto(tecla, texto), esperado);
}

void TstTexto::filtraTeclaNumerica_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("esperado");
    // Only ASCII digits and TeclaBackspace pass; anything else gives 0.
    QTest::newRow("digit") << int('0') << int('0');
    QTest::newRow("nine") << int('9') << int('9');
    QTest::newRow("comma") << int(',') << 0;
    QTest::newRow("backspace") << TeclaBackspace << TeclaBackspace;
    QTest::newRow("paste shortcut") << 22 << 0;
    QTest::newRow("carriage return") << 13 << 0;
}

void TstTexto::filtraTeclaNumerica()
{
    QFETCH(int, tecla);
    QFETCH(int, esperado);
    QCOMPARE(FiltraTeclaNumericaTexto(tecla), esperado);
}

// What a file of the code page takes of a stored text: composed, where it stops fitting the code
// page and a line, and the character found there.
void TstTexto::textoParaOArquivo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("composto");
    QTest::addColumn<int>("foraDoCodigo"); // of the composed text
    QTest::addColumn<int>("foraDaLinha");
    QTest::addColumn<QString>("caractere"); // at foraDaLinha
    QTest::newRow("só ASCII") << "LOJA 12" << "LOJA 12" << -1 << -1 << "";
    QTest::newRow("acentos do código") << "AÇÃO Ü ºª ÿ" << "AÇÃO Ü ºª ÿ" << -1 << -1 << "";
    // The euro sign, curly quotes and dashes sit in the code page's 0x80 to 0x9F range, so they
    // count as inside it even though their Unicode values are above FF.
    QTest::newRow("sinais do código acima de FF") << "€ ‘’ “” – — Š ž Ÿ" << "€ ‘’ “” – — Š ž Ÿ" << -1 << -1 << "";
    // compoe joins a base letter and a following combining accent into the single precomposed
    // letter the code page holds.
    QTest::newRow("acento decomposto") << QStringLiteral("JOSE\u0301 CAFE\u0301") << "JOSÉ CAFÉ" << -1 << -1 << "";
    QTest::newRow("anel decomposto") << QStringLiteral("A\u030ANGSTRO\u0308M") << "ÅNGSTRÖM" << -1 << -1 << "";
    // The angstrom sign is canonically equivalent to Å, so composition replaces it.
    QTest::newRow("sinal de angstrom") << QStringLiteral("\u212B") << "Å" << -1 << -1 << "";
    // Positions are indexes into the composed text; Ł is outside the code page, and both checks
    // find it at 0.
    QTest::newRow("letra fora do código") << "ŁUKASZ COMÉRCIO" << "ŁUKASZ COMÉRCIO" << 0 << 0 << "Ł";
    QTest::newRow("hífen inseparável") << "AUTO‑PEÇAS" << "AUTO‑PEÇAS" << 4 << 4 << "‑";
    QTest::newRow("seta") << "SALA 12 → FUNDOS" << "SALA 12 → FUNDOS" << 8 << 8 << "→";
    // Positions count UTF-16 units, so the emoji starts at 5, and the expected character is the
    // whole emoji, not one half.
    QTest::newRow("fora do plano básico") << "LOJA 😀" << "LOJA 😀" << 5 << 5 << "😀";
    // A combining accent with no letter before it cannot compose, so it stays and is the first
    // character outside the code page.
    QTest::newRow("acento sem base") << QStringLiteral("\u0301A") << QStringLiteral("\u0301A") << 0 << 0 << QStringLiteral("\u0301");
    // CR is inside the code page but not allowed in a line, so only PrimeiroForaDaLinha reports
    // it, at index 1.
    QTest::newRow("quebra de linha") << "A\r\nB" << "A\r\nB" << -1 << 1 << "\r";
    // The C1 control U+0081 passes both checks.
    QTest::newRow("controle de C1") << QStringLiteral("A\u0081B") << QStringLiteral("A\u0081B") << -1 << -1 << "";
    QTest::newRow("vazio") << "" << "" << -1 << -1 << "";
}

void TstTexto::textoParaOArquivo()
{
    QFETCH(QString, texto);
    QFETCH(QString, composto);
    QFETCH(int, foraDoCodigo);
    QFETCH(int, foraDaLinha);
    QFETCH(QString, caractere);
    QCOMPARE(Windows1252::compoe(texto), composto);
    // Both finders return -1 when nothing is found; the int column is widened to qsizetype for the
    // comparison.
    QCOMPARE(Windows1252::primeiroNaoCarregado(composto), qsizetype(foraDoCodigo));
    QCOMPARE(Windows1252::PrimeiroForaDaLinha(composto), qsizetype(foraDaLinha));
    // CaractereEm is only asked about a position that exists.
    if (foraDaLinha >= 0)
        QCOMPARE(Windows1252::CaractereEm(composto, foraDaLinha).toString(), caractere);
    // What fits the code page reads back as it was written.
    if (foraDoCodigo < 0)
        QCOMPARE(Windows1252::decodifica(Windows1252::codifica(composto)), composto);
}

// Expands to a main that runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstTexto)
#include "tst_texto.moc"
