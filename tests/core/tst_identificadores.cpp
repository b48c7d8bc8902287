/*
 * Table-driven Qt tests for the identifier helpers declared in Identificadores.h. They cover the
 * check-digit validators, the trimming validators ValidaCpfCnpj and ValidaCpfCnpjCpe, display
 * formatting and its inverse, and the naming of stored identifiers. Each *_data slot builds rows
 * with QTest::newRow, and the matching slot reads them back with QFETCH, so QtTest runs every test
 * slot once per row. The Rotina enum lets a single table drive four different validators.
 */
#include "Identificadores.h"

#include <QTest>

class TstIdentificadores : public QObject {
    Q_OBJECT
private slots:
    void digitosVerificadores_data();
    void digitosVerificadores();
    void validaCpfCnpj_data();
    void validaCpfCnpj();
    void formataCpfCnpj_data();
    void formataCpfCnpj();
    void desformataCpfCnpj_data();
    void desformataCpfCnpj();
    void nomeCpfCnpj_data();
    void nomeCpfCnpj();
};

// Picks the validator a digitosVerificadores row targets. Rows store it as int and the test slot
// switches on it, so a new value needs a matching case there, or its rows assert nothing.
enum Rotina { CPE, CPF, CNPJ, Inscricao };

void TstIdentificadores::digitosVerificadores_data()
{
    QTest::addColumn<int>("rotina");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("valido");

    // Rows expect an answer from the digit string alone. It must be ASCII digits of the exact
    // length, with no blanks, signs or punctuation, and both trailing check digits must be right.
    QTest::newRow("cpf valid") << int(CPF) << "11144477735" << true;
    QTest::newRow("cpf second digit wrong") << int(CPF) << "11144477736" << false;
    QTest::newRow("cpf first digit wrong") << int(CPF) << "11144477745" << false;
    // A string made of one repeated digit is accepted when its check digits work out, as here and
    // in the 11111111111 row; nothing rejects such strings as a class.
    QTest::newRow("cpf eleven zeros") << int(CPF) << "00000000000" << true;
    QTest::newRow("cpf ten zeros and 1") << int(CPF) << "00000000001" << false;
    QTest::newRow("cpf repeated digit kept") << int(CPF) << "11111111111" << true;
    QTest::newRow("cpf letter") << int(CPF) << "1114447773a" << false;
    // A plain integer parse such as QString::toLongLong would accept the sign, so this row fails
    // if validation leans on one.
    QTest::newRow("cpf sign") << int(CPF) << "+1144477735" << false;
    QTest::newRow("cpf display form") << int(CPF) << "111.444.777-35" << false;
    QTest::newRow("cpf too short") << int(CPF) << "1114447773" << false;
    QTest::newRow("cpf empty") << int(CPF) << "" << false;
    // QChar::isDigit is true for full-width digits, so this row fails if the validator tests
    // characters that way rather than against ASCII 0 to 9.
    QTest::newRow("cpf full-width digits") << int(CPF) << QString::fromUtf16(u"１１１４４４７７７３５") << false;

    QTest::newRow("cnpj valid") << int(CNPJ) << "11222333000181" << true;
    QTest::newRow("cnpj wrong") << int(CNPJ) << "11222333000182" << false;
    QTest::newRow("cnpj fourteen zeros") << int(CNPJ) << "00000000000000" << true;
    QTest::newRow("cnpj exponent") << int(CNPJ) << "1122233300e181" << false;
    QTest::newRow("cnpj too long") << int(CNPJ) << "112223330001810" << false;

    // Remainder 2 gives 9; remainder 1 gives 0; remainder 0 gives 0.
    QTest::newRow("cpe valid") << int(CPE) << "12345679" << true;
    QTest::newRow("cpe wrong") << int(CPE) << "12345678" << false;
    QTest::newRow("cpe remainder 1") << int(CPE) << "00000400" << true;
    QTest::newRow("cpe remainder 1 not 1") << int(CPE) << "00000401" << false;
    QTest::newRow("cpe zeros") << int(CPE) << "00000000" << true;
    // The bare validators do not trim a trailing blank, unlike ValidaCpfCnpj below.
    QTest::newRow("cpe blank") << int(CPE) << "1234567 " << false;

    // The state registration: remainder 0 gives 1 and remainder 1 gives 0.
    QTest::newRow("ie remainder 0 gives 1") << int(Inscricao) << "12345678901231" << true;
    QTest::newRow("ie remainder 0 not 0") << int(Inscricao) << "12345678901230" << false;
    QTest::newRow("ie remainder 1 gives 0") << int(Inscricao) << "00000000000060" << true;
    QTest::newRow("ie remainder 1 not 1") << int(Inscricao) << "00000000000061" << false;
    // The state registration needs exactly 14 characters; one fewer fails even when all are
    // digits.
    QTest::newRow("ie 13 digits") << int(Inscricao) << "1234567890123" << false;
    QTest::newRow("ie letter") << int(Inscricao) << "1234567890123X" << false;
}

// QFETCH binds each column to a local of the same name and type; a type that differs from
// addColumn fails at run time.
void TstIdentificadores::digitosVerificadores()
{
    QFETCH(int, rotina);
    QFETCH(QString, numero);
    QFETCH(bool, valido);
    switch (rotina) {
    case CPE: QCOMPARE(ValidaCPE(numero), valido); break;
    case CPF: QCOMPARE(ValidaCPF(numero), valido); break;
    case CNPJ: QCOMPARE(ValidaCNPJ(numero), valido); break;
    case Inscricao: QCOMPARE(ValidaInscricaoEstadual(numero), valido); break;
    }
}

void TstIdentificadores::validaCpfCnpj_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("semCpe");
    QTest::addColumn<bool>("comCpe");
    QTest::addColumn<QString>("aparado");
    // ValidaCpfCnpj and ValidaCpfCnpjCpe take the text by reference and leave it trimmed whether
    // or not it is valid, which the aparado column checks.
    QTest::newRow("cpf with blanks") << "  11144477735 " << true << true << "11144477735";
    QTest::newRow("cnpj") << "11222333000181" << true << true << "11222333000181";
    // An 8-digit CPE passes only through ValidaCpfCnpjCpe; ValidaCpfCnpj rejects it.
    QTest::newRow("cpe only with cpe") << " 12345679" << false << true << "12345679";
    QTest::newRow("invalid cpe") << "12345678" << false << false << "12345678";
    QTest::newRow("ten digits") << "1114447773" << false << false << "1114447773";
    QTest::newRow("not a number") << "111.444.777-35" << false << false << "111.444.777-35";
    QTest::newRow("eleven with a letter") << "1114447773X" << false << false << "1114447773X";
    // All blanks trim to empty, and empty fails both validators.
    QTest::newRow("empty") << "   " << false << false << "";
}

void TstIdentificadores::validaCpfCnpj()
{
    QFETCH(QString, numero);
    QFETCH(bool, semCpe);
    QFETCH(bool, comCpe);
    QFETCH(QString, aparado);
    // Each call gets its own copy because each one trims the variable it is given.
    QString a = numero;
    QCOMPARE(ValidaCpfCnpj(a), semCpe);
    QCOMPARE(a, aparado);
    QString b = numero;
    QCOMPARE(ValidaCpfCnpjCpe(b), comCpe);
    QCOMPARE(b, aparado);
}

// clang-format off
void TstIdentificadores::formataCpfCnpj_data()
{
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<QString>("exibido");
    // The mask follows the length: 11 digits are shown as a CPF, 14 as a CNPJ and 8 as a CPE.
    QTest::newRow("cpf") << "12345678901" << "123.456.789-01";
    QTest::newRow("cnpj") << "12345678000190" << "12.345.678/0001-90";
    QTest::newRow("cpe") << "12345678" << "1234567-8";
    QTest::newRow("empty") << "" << "";
    // Blanks around the digits are trimmed before the length is judged, so these 13 characters
    // still format as a CPF.
    QTest::newRow("blanks trimmed") << " 12345678901 " << "123.456.789-01";
}
// clang-format on

void TstIdentificadores::formataCpfCnpj()
{
    QFETCH(QString, digitos);
    QFETCH(QString, exibido);
    QCOMPARE(FormataCpfCnpj(digitos), exibido);
    // Back to the digits it came from.
    QCOMPARE(DesformataCpfCnpj(exibido), digitos.trimmed());
}

// clang-format off
void TstIdentificadores::desformataCpfCnpj_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("digitos");
    QTest::newRow("cpf form") << "123.456.789-01" << "12345678901";
    QTest::newRow("cpe form") << "1234567-8" << "12345678";
    QTest::newRow("cnpj form") << "12.345.678/0001-90" << "12345678000190";
    // Raw digits, as a box still being edited gives them, are never garbled.
    QTest::newRow("raw cpf") << "12345678901" << "12345678901";
    QTest::newRow("raw cnpj") << "12345678000190" << "12345678000190";
    QTest::newRow("raw cpe") << "12345678" << "12345678";
    // Trailing blanks, as an input mask leaves for unfilled positions, are dropped.
    QTest::newRow("with prompt blanks") << "12345678901   " << "12345678901";
    QTest::newRow("empty") << "" << "";
}
// clang-format on

void TstIdentificadores::desformataCpfCnpj()
{
    QFETCH(QString, texto);
    QFETCH(QString, digitos);
    QCOMPARE(DesformataCpfCnpj(texto), digitos);
}

// clang-format off
void TstIdentificadores::nomeCpfCnpj_data()
{
    QTest::addColumn<QString>("armazenado");
    QTest::addColumn<bool>("permiteCpe");
    QTest::addColumn<QString>("nome");
    // Only exact stored forms get a mask: 11 digits, 14 digits, or 8 digits when permiteCpe is
    // true.
    QTest::newRow("cpf") << "20000000023" << false << "200.000.000-23";
    QTest::newRow("cnpj") << "11222333000181" << false << "11.222.333/0001-81";
    // Any other as stored and quoted: never the display form of another document.
    QTest::newRow("cpf with a blank after") << "20000000023 " << false << "\"20000000023 \"";
    QTest::newRow("cpf with a blank before") << " 20000000023" << false << "\" 20000000023\"";
    QTest::newRow("letters") << "ABC" << false << "\"ABC\"";
    QTest::newRow("eleven letters") << "ABCDEFGHIJK" << false << "\"ABCDEFGHIJK\"";
    QTest::newRow("display form stored") << "200.000.000-23" << false << "\"200.000.000-23\"";
    QTest::newRow("twelve digits") << "200000000231" << false << "\"200000000231\"";
    QTest::newRow("empty") << "" << false << "\"\"";
    // Without permiteCpe an 8-digit value is quoted like any other text, even though the next row
    // shows it is a valid CPE.
    QTest::newRow("cpe of a taxpayer") << "12345678" << false << "\"12345678\"";
    QTest::newRow("cpe of a partner") << "12345678" << true << "1234567-8";
    QTest::newRow("partner's cpf") << "30000000000" << true << "300.000.000-00";
}
// clang-format on

void TstIdentificadores::nomeCpfCnpj()
{
    QFETCH(QString, armazenado);
    QFETCH(bool, permiteCpe);
    QFETCH(QString, nome);
    QCOMPARE(NomeCpfCnpj(armazenado, permiteCpe), nome);
}

// Expands to a main that runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstIdentificadores)
#include "tst_identificadores.moc"
