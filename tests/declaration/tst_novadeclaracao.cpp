// Creating the declaration of a month: the checks of the typed month, the rows written, the
// dialog's messages and what a failure leaves behind.

#include "Datas.h"
#include "FixtureBanco.h"
#include "NovaDeclaracao.h"
#include "RegistroJanelas.h"
#include "RoteiroMsgBox.h"
#include "frmNovaDecl.h"

#include <QtTest>

namespace {

const QString Insc = QStringLiteral("12345678901234");

// Inserts one taxpayer under the registration Insc, with its start of activity given as yyyyMMdd
// text (for example "20020315") so tests can place a month before or after it.
void InsereContribuinte(const QString &inicio)
{
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                           "No_contribuinte, Co_regime_pagam, da_inicio_ativ) VALUES (?, '01', ?, 'Loja', '001', ?)"),
            {QStringLiteral("11222333000181"), Insc, inicio});
}

// Counts the operation codes above '8999', compared as text, which are the fixed lines every new
// declaration is expected to receive and the only ones it keeps.
qint64 LinhasFixas() { return Conta(QStringLiteral("SELECT COUNT(*) FROM Operacao WHERE Co_Operacao > '8999'")); }

// The expected message texts are compared exactly against what the checks and the dialog produce,
// so any change in wording must be made here too.
const QString Invalida = QStringLiteral("Data de referência inválida");
const QString Futura = QStringLiteral("Período de referência não pode ser maior que data atual.");
const QString AntesInicio =
    QStringLiteral("Data de referência da declaração menor do que a\rdata de início das atividades do contribuinte");
const QString JaExiste = QStringLiteral("Já existe declaração para esta referência.");

} // namespace

class TstNovaDeclaracao : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and clears the clock set by DefineHojeParaTestes with a null date, so
    // one test's "today" does not leak into the next.
    void cleanup() { DefineHojeParaTestes(QDate()); }
    void verificacoes_data();
    void verificacoes();
    void criaComLinhasFixasETotais();
    void falhaDepoisDoCabecalhoNaoDeixaNada();
    void dialogo();
};

// clang-format off
void TstNovaDeclaracao::verificacoes_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");
    // Today is 15/09/2004; 05/2004 is already declared.
    QTest::newRow("month 13") << "13/2004" << "" << Invalida << "";
    QTest::newRow("month 00") << "00/2004" << "" << Invalida << "";
    QTest::newRow("empty") << "__/____" << "" << Invalida << "";
    QTest::newRow("year 1900") << "12/1900" << "" << Invalida << "";
    QTest::newRow("year 3000") << "01/3000" << "" << Invalida << "";
    QTest::newRow("partly typed month") << "0_/2004" << "" << Invalida << "";
    QTest::newRow("partly typed year") << "01/19__" << "" << Invalida << "";
    // A row with an empty message expects the month to be accepted; only the future-month refusal
    // carries the title "Atenção", and the others expect an empty title.
    QTest::newRow("the next month") << "10/2004" << "" << Futura << "Atenção";
    QTest::newRow("the current month") << "09/2004" << "" << "" << "";
    QTest::newRow("January 1901") << "01/1901" << "" << "" << "";
    // With activity starting on 15/03/2002, the month 03/2002 is accepted although its first day
    // is earlier, while 02/2002 is refused, so the comparison works by month and not by day.
    QTest::newRow("month of the start of activity") << "03/2002" << "20020315" << "" << "";
    QTest::newRow("month before the start of activity") << "02/2002" << "20020315" << AntesInicio << "";
    QTest::newRow("already declared") << "05/2004" << "" << JaExiste << "";
}
// clang-format on

void TstNovaDeclaracao::verificacoes()
{
    QFETCH(QString, digitado);
    QFETCH(QString, inicio);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    PastaComBanco pasta;
    InsereContribuinte(inicio);
    // The May declaration created here is what makes the "already declared" row refuse 05/2004;
    // each row starts from the fresh database made by PastaComBanco.
    CriaDeclaracao(Insc, QStringLiteral("200405"));
    // Today is passed in as 15/09/2004, so 09/2004 passes and 10/2004 counts as future.
    const auto recusa = VerificaNovaDeclaracao(digitado, Insc, QDate(2004, 9, 15));
    // A null result means the month was accepted, and it is compared as an empty text and title.
    QCOMPARE(recusa ? recusa->texto : QString(), mensagem);
    QCOMPARE(recusa ? recusa->titulo : QString(), titulo);
}

void TstNovaDeclaracao::criaComLinhasFixasETotais()
{
    PastaComBanco pasta;
    InsereContribuinte(QString());
    // Lines left over from an earlier declaration of the month go.
    InsereLinha(Insc, QStringLiteral("200409"), QStringLiteral("1102"), {5, 5, 5, 5, 5});
    // The leftover line "1102" sits below '8999', so after creation the count equal to LinhasFixas
    // shows it was removed, and every remaining line has all-zero values.
    CriaDeclaracao(Insc, QStringLiteral("200409"));
    const auto linhas = LinhasDe(Insc, QStringLiteral("200409"));
    QCOMPARE(qint64(linhas.size()), LinhasFixas());
    QCOMPARE(LinhasFixas(), 41);
    for (const auto &[codigo, valores] : linhas) {
        QVERIFY2(codigo > QLatin1String("8999"), qPrintable(codigo));
        QVERIFY(valores == ValoresLinha{});
    }
    EscopoBanco b;
    Registros d = b.consulta(QStringLiteral("SELECT * FROM Declar WHERE Co_Inscricao = ?"), {Insc});
    QCOMPARE(d.quantidade(), 1);
    QCOMPARE(d.texto(1), QStringLiteral("200409"));
    QCOMPARE(d.inteiro(QStringLiteral("In_Gerado")), 0);
    QCOMPARE(d.texto(QStringLiteral("In_Retificadora")), QStringLiteral("N"));
    // Apart from the reference month in column 1, these header columns stay empty on a new
    // declaration.
    for (int i : {2, 3, 4, 5, 8, 9, 10})
        QCOMPARE(d.texto(i), QString());
}

void TstNovaDeclaracao::falhaDepoisDoCabecalhoNaoDeixaNada()
{
    PastaComBanco pasta;
    InsereContribuinte(QString());
    // The trigger aborts every insert into DeclCamp with the message 'disco', so the failure comes
    // after the Declar header, and the counts below show the header is gone as well.
    Executa(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON DeclCamp BEGIN SELECT RAISE(ABORT, 'disco'); END"));
    DefineHojeParaTestes(QDate(2004, 9, 15));
    RoteiroMsgBox caixas;
    // The error box lists the error number, the source, the database message and the help fields,
    // each line ending with \r.
    caixas.espera(QStringLiteral("Erro       :  3049\rPrograma   : Pelmora.Banco\rDescrição  : disco\r"
                                 "HelpFile   : \rHelpContext: 0"),
                  QStringLiteral("Erro!"));
    auto &dialogo = RegistroJanelas::Janela<frmNovaDecl>();
    dialogo.DefineInscricao(Insc);
    dialogo.findChild<MaskEdBox *>(QStringLiteral("txtReferencia"))->setText(QStringLiteral("09/2004"));
    dialogo.cmdConfirma_Click();
    QVERIFY(caixas.completo());
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Declar")), 0);
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM DeclCamp")), 0);
    QVERIFY(RegistroJanelas::EstaCarregada<frmNovaDecl>()); // left open for another try
    // Unloads the dialog left open so later tests do not find it loaded.
    RegistroJanelas::Descarrega(&dialogo);
}

void TstNovaDeclaracao::dialogo()
{
    PastaComBanco pasta;
    InsereContribuinte(QString());
    // A second taxpayer with another registration is present, so the dialog has to work with the
    // one set through DefineInscricao.
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                           "Co_regime_pagam) VALUES ('12345678909', '01', '99999999999999', '001')"));
    CriaDeclaracao(Insc, QStringLiteral("200408"));
    // August's T030 field 5 is set to 42; after September is created, T029 holds 42 at positions 3
    // and 4, which is the carried balance checked at the end.
    Executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp5 = 42 WHERE Co_Operacao = 'T030'"));
    DefineHojeParaTestes(QDate(2004, 9, 15));

    auto &dialogo = RegistroJanelas::Janela<frmNovaDecl>();
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Nova Declaração"));
    dialogo.DefineInscricao(Insc);
    auto *referencia = dialogo.findChild<MaskEdBox *>(QStringLiteral("txtReferencia"));
    QCOMPARE(referencia->text(), QStringLiteral("__/____"));

    {
        RoteiroMsgBox caixas;
        // Each espera scripts the next expected box by text, title, button returned and style, in
        // the order they must appear.
        caixas.espera(Invalida, QStringLiteral("Pelmora"), vbOK, vbOKOnly);
        referencia->setText(QStringLiteral("0"));
        dialogo.cmdConfirma_Click();
        caixas.espera(Futura, QStringLiteral("Atenção"), vbOK, vbOKOnly);
        // The mask turns "102004" into 10/2004, one month after today, so the future-month box
        // follows.
        referencia->setText(QStringLiteral("102004"));
        dialogo.cmdConfirma_Click();
        QVERIFY(caixas.completo());
    }
    QCOMPARE(referencia->text(), QStringLiteral("10/2004")); // kept for correction
    // Only the August declaration exists, since both refusals wrote nothing.
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Declar")), 1);

    {
        // No box is scripted for a valid month.
        RoteiroMsgBox caixas;
        referencia->setText(QStringLiteral("092004"));
        dialogo.cmdConfirma_Click();
        QVERIFY(caixas.completo());
    }
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Declar WHERE Da_Declaracao = '200409'")), 1);
    // On success the dialog unloads itself.
    QVERIFY(!RegistroJanelas::EstaCarregada<frmNovaDecl>());
    // Created and totalled: the previous month's balance is carried.
    const auto linhas = LinhasDe(Insc, QStringLiteral("200409"));
    QCOMPARE(qint64(linhas.size()), LinhasFixas());
    QCOMPARE(linhas.at(QStringLiteral("T029"))[3], 42.0);
    QCOMPARE(linhas.at(QStringLiteral("T029"))[4], 42.0);
}

QTEST_MAIN(TstNovaDeclaracao)
#include "tst_novadeclaracao.moc"
