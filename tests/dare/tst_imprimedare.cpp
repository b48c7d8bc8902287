// Issue of a declaration's DAREs: the taxpayer and regime refusals, the checks, the printer
// choice, the sums per receita, the confirmation loop and the printed slip with its bars.

#include "DadosDeTeste.h"
#include "JanelasDeTeste.h"
#include "frmImprDare.h"

#include "BarrasIntercaladas.h"
#include "Globais.h"
#include "GravadorImpressao.h"
#include "Foco.h"
#include "LeitorBarras.h"
#include "MaskEdBox.h"
#include "MensagemErro.h"
#include "PalavrasPdf.h"
#include "Ponteiro.h"
#include "RegistroJanelas.h"
#include "RoteiroConfirmacao.h"
#include "RoteiroEscolhas.h"
#include "RoteiroMsgBox.h"
#include "relDARE.h"

#include "FixtureBanco.h"

#include <QDir>
#include <QProcess>
#include <QTest>

namespace {

// The inscrição as stored, fourteen digits with leading zeros; the printed lblInscricao drops them
// and shows 1234567.
const QString Inscricao = QStringLiteral("00000001234567");
const QString Atividade = QStringLiteral("4711302");
// Year and month of the declaration, matching the 2004 and 2 that emite passes, so the Declar and
// line rows are the ones the issue reads.
const QString Referencia = QStringLiteral("200402");
// Warning expected when no DARE comes out: after all-zero amounts and after a DARE whose barcode
// could not be stored.
const QString MsgNadaImpresso = QStringLiteral("Não há DARE a ser impresso.\nA impressão foi cancelada ou \n"
                                               "a declaração não apresenta débito.");

// Taxpayer fields a test may vary, filled in declaration order by brace initialisation: {"SP"}
// changes only the state, {"QX", "001", QString()} clears the area code, and a fourth value sets
// the street type.
struct Contribuinte {
    QString uf = QStringLiteral("QX");
    QString regime = QStringLiteral("001");
    QString ddd = QStringLiteral("061");
    QString tipoLogradouro = QStringLiteral("AV");
};

void insereContribuinte(const Contribuinte &c = {})
{
    // The name holds double quotes, so quoting into report formulas is exercised by default; CEP,
    // phone and address parts feed the printed labels checked later.
    Executa(QStringLiteral(
                "INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, No_contribuinte, "
                "Sg_tipo_logradouro, No_logradouro, Ed_numero, Ed_complemento, Co_cep, No_distrito, No_municipio, "
                "Sg_uf, Nu_ddd, Nu_tel, Co_regime_pagam, Co_municipio, Co_ativ_economica) "
                "VALUES ('12345678000195', '01', ?, 'COMERCIAL \"BOA VISTA\" LTDA', ?, 'das Palmeiras', '120', "
                "'Sala 3', '70123456', 'Vila Nova', 'Pedra Alta', ?, ?, '5551234', ?, '0012', ?)"),
            {Inscricao, c.tipoLogradouro, c.uf, c.ddd, c.regime, Atividade});
    // Ties the taxpayer's activity to receitas 1658, 5112 and 6307, the codes the tests treat as
    // allowed; OR IGNORE leaves a pair already present in place instead of failing the insert.
    for (const char *receita : {"1658", "5112", "6307"})
        Executa(QStringLiteral("INSERT OR IGNORE INTO RRecAE (Co_atividade_economica, Co_restricao_receita) "
                               "VALUES (?, ?)"),
                {Atividade, QString::fromLatin1(receita)});
}

// One Declar row per test; its Co_Receita is the receita that amounts without a code of their own,
// such as T031, are billed under: 0.03 joins 1658 in mesmaReceitaSomaNumSoDare and 30 makes a 6307
// DARE in cancelarOSegundoDeTresImprimeOsOutros.
void insereDeclaracao(const QString &receita = QStringLiteral("1658"))
{
    Executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao, Co_Receita) VALUES (?, ?, ?)"),
            {Inscricao, Referencia, receita});
}

// Line values: T031 carries its amount in column 4, T002, T004 and T015 in column 3 with the
// receita code in column 4.
void insereReceita(const QString &linha, double valor, double receita = 0)
{
    // The receita is a double only because InsereLinha takes numeric columns; for T031 it is
    // ignored.
    if (linha == QLatin1String("T031"))
        InsereLinha(Inscricao, Referencia, linha, {0, 0, 0, valor, 0});
    else
        InsereLinha(Inscricao, Referencia, linha, {0, 0, valor, receita, 0});
}

// A run answered by scripts: a recorder for the printer, the printer dialog, the message
// boxes and one confirmation per DARE.
struct EmissaoRoteirizada {
    // Sets the printer answer, then queues one confirm action per DARE expected; a test expecting
    // two DAREs passes 2.
    explicit EmissaoRoteirizada(int confirmados = 1, const QString &impressora = QStringLiteral("Impressora"))
    {
        escolhas.esperaImpressora(impressora);
        for (int i = 0; i < confirmados; ++i)
            confirmacoes.espera(RoteiroConfirmacao::confirma());
    }
    // Records what is printed, read back by the tests as documents (jobs), pages with their label
    // texts, report actions and a transcription for golden comparison.
    GravadorImpressao gravador;
    RoteiroEscolhas escolhas;
    RoteiroMsgBox caixas;
    // vistos collects the text each confirmation showed, amount then receita, for example
    // "1.234,56 1658".
    RoteiroConfirmacao confirmacoes;
};

}

class TstImprimeDare : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void umDareImpressoComAsDuasVias();
    void novaDataNaObservacaoEVencimentoOriginalNoCampo05();
    void mesmaReceitaSomaNumSoDare();
    void cancelarOSegundoDeTresImprimeOsOutros();
    void semValoresNaoHaDare();
    void foraDoEstadoRecusado();
    void diaDeVencimentoInvalido_data();
    void diaDeVencimentoInvalido();
    void verificacaoQueParaEncerraSemMensagem_data();
    void verificacaoQueParaEncerraSemMensagem();
    void cancelarImpressoraEncerraSemMensagem();
    void receitaNaoPermitida();
    void linhaSemReceita();
    void tipoDeLogradouroAusenteNaoImpedeEmissao();
    void falhaAoGuardarBarrasNaoImprimeEsseDare();
    void contribuinteInexistente();
    void pdfLidoPorOutroDecodificador_data();
    void pdfLidoPorOutroDecodificador();
    void pdfValoresMaisLargosInteiros_data();
    void pdfValoresMaisLargosInteiros();
    void modoModeloPreencheFormulas();
    void nomeComAspasNasFormulas_data();
    void nomeComAspasNasFormulas();

private:
    // Every test issues for the shared inscrição, year 2004, month 2, which matches Referencia
    // 200402.
    void emite(frmImprDare &dare) { dare.ImprimeDARE({Inscricao, 2004, 2}); }
    // One DARE confirmed and printed to a PDF file; its path.
    QString emiteEmPdf()
    {
        // The printer chosen is a path inside the test folder; the PDF tests then look for the
        // written file at that same path.
        const QString pdf = m_pasta->caminho(QStringLiteral("dare.pdf"));
        // These scripts are local and live until emite returns: no message box is expected, and
        // exactly one confirmation is queued.
        RoteiroEscolhas escolhas;
        escolhas.esperaImpressora(pdf);
        RoteiroMsgBox caixas;
        RoteiroConfirmacao confirmacoes;
        confirmacoes.espera(RoteiroConfirmacao::confirma());
        emite(RegistroJanelas::Janela<frmImprDare>());
        return pdf;
    }

    // Created afresh in init: a folder with its own database, where the report file and any PDF
    // output land.
    std::unique_ptr<PastaComBanco> m_pasta;
};

void TstImprimeDare::init()
{
    // Each test gets a new folder and database, so rows inserted by one test never reach another.
    m_pasta = std::make_unique<PastaComBanco>();
    // Form printing by default; tests of mode 2 set it themselves after init.
    Globais::tp_impressao = 1;
    // The report file is copied next to the database; modoModeloPreencheFormulas expects the
    // report action to name this copy.
    QVERIFY(
        QFile::copy(ArquivoDistribuido(QStringLiteral("KVdare.rpt")), m_pasta->caminho(QStringLiteral("KVdare.rpt"))));
    // Indices 1.0 for 200403 and 1.1 for 200405: novaDataNaObservacao expects its 1000 corrected
    // to 1.100,00, that is 1000 times 1.1.
    Executa(QStringLiteral("INSERT INTO INDICE (da_indice, va_indice) VALUES ('200403', 1.0), ('200405', 1.1)"));
}

void TstImprimeDare::cleanup()
{
    // Windows are unloaded first, while the folder and its database still exist.
    DescarregaJanelas();
    m_pasta.reset();
}

void TstImprimeDare::umDareImpressoComAsDuasVias()
{
    insereContribuinte();
    insereDeclaracao();
    insereReceita(QStringLiteral("T002"), 1234.56, 1658);
    // One printer answer and one confirmation: one DARE expected.
    EmissaoRoteirizada roteiro;
    const GravadorImpressao &gravador = roteiro.gravador;

    emite(RegistroJanelas::Janela<frmImprDare>());

    QCOMPARE(roteiro.confirmacoes.vistos, QStringList{QStringLiteral("1.234,56 1658")});
    QCOMPARE(gravador.documentos().size(), 1);
    const QList<PaginaImpressa> paginas = gravador.paginas();
    QCOMPARE(paginas.size(), 1);
    const QMap<QString, QString> t = paginas[0].textos();
    // Both copies, suffix (0) and (1), must carry the same header fields.
    for (const char *copia : {"(0)", "(1)"}) {
        const QString c = QString::fromLatin1(copia);
        QCOMPARE(t.value(QStringLiteral("lblNomeRazao") + c), QStringLiteral("COMERCIAL \"BOA VISTA\" LTDA"));
        // The 'AV' street type appears written out as Avenida, followed by street, a comma,
        // number, " - " and complement.
        QCOMPARE(t.value(QStringLiteral("lblEndereco") + c), QStringLiteral("Avenida das Palmeiras,120 - Sala 3"));
        QCOMPARE(t.value(QStringLiteral("lblMunicipio") + c), QStringLiteral("Pedra Alta / Vila Nova"));
        // The eight-digit CEP 70123456 prints with a hyphen after the fifth digit.
        QCOMPARE(t.value(QStringLiteral("lblCep") + c), QStringLiteral("70123-456"));
        QCOMPARE(t.value(QStringLiteral("lblFone") + c), QStringLiteral("(061)  5551234"));
        QCOMPARE(t.value(QStringLiteral("lblInscricao") + c), QStringLiteral("1234567"));
        QCOMPARE(t.value(QStringLiteral("lblComplemento") + c), QStringLiteral("20041500000000"));
        QCOMPARE(t.value(QStringLiteral("lblReferencia") + c), QStringLiteral("02/2004"));
        QCOMPARE(t.value(QStringLiteral("lblVencimento") + c), QStringLiteral("10/03/2004"));
        QCOMPARE(t.value(QStringLiteral("lblValorTotal") + c), QStringLiteral("1.234,56"));
        QCOMPARE(t.value(QStringLiteral("lblInformCompl4") + c),
                 QStringLiteral("DOCUMENTO VÁLIDO ATÉ A DATA DE VENCIMENTO."));
        // The label shows four groups of twelve digits, each followed by two spaces, while the
        // code stored in CodBarra below has 44 digits.
        QCOMPARE(t.value(QStringLiteral("lblRotuloCodBarras") + c),
                 QStringLiteral("856200000128  345600226046  070000000011  234567165811  "));
    }
    // The version label has no copy suffix: the two copies use lblVersao and lblVersao1.
    QCOMPARE(t.value(QStringLiteral("lblVersao")), QStringLiteral("0047B"));
    QCOMPARE(t.value(QStringLiteral("lblVersao1")), QStringLiteral("0047B"));
    // Issuing stores the barcode in CodBarra; exactly one row must hold it.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CodBarra WHERE Nu_codigo_barras = ?"),
                   {QStringLiteral("85620000012345600226040700000000123456716581")}),
             1);
    // The whole page is compared with a stored transcription, so any layout change shows up there.
    ComparaGolden(QStringLiteral("dare_modo1.txt"), gravador.transcricao());
    // The pointer state reported by PonteiroAtual must be back to Ponteiro::Padrao when the issue
    // ends.
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
}

void TstImprimeDare::novaDataNaObservacaoEVencimentoOriginalNoCampo05()
{
    // The empty third value clears the DDD, which then prints as "(   )".
    insereContribuinte({QStringLiteral("QX"), QStringLiteral("001"), QString()});
    insereDeclaracao();
    insereReceita(QStringLiteral("T002"), 1000, 1658);
    GravadorImpressao gravador;
    RoteiroEscolhas escolhas;
    escolhas.esperaImpressora(QStringLiteral("Impressora"));
    RoteiroMsgBox caixas;
    RoteiroConfirmacao confirmacoes;
    // The confirmation is driven by hand: a new due date is typed and focus moves to the index
    // field before confirming.
    confirmacoes.espera([](frmConfirmaDare &d) {
        auto *data = d.findChild<MaskEdBox *>(QStringLiteral("txtDataVencimentoAtualizada"));
        data->setFocus();
        data->setText(QStringLiteral("20/05/2004"));
        d.findChild<QLineEdit *>(QStringLiteral("txtValorIndiceAtualizado"))->setFocus();
        // Runs the exit handling queued by the focus change, so the typed date is processed before
        // confirm.
        ControleSaida::instancia().executaPendente();
        RoteiroConfirmacao::confirma()(d);
    });
    emite(RegistroJanelas::Janela<frmImprDare>());

    const QMap<QString, QString> t = gravador.paginas().value(0).textos();
    // The new date goes into the observation of copy (1), while copy (0) keeps the original due
    // date in its field.
    QCOMPARE(t.value(QStringLiteral("lblInformCompl4(1)")),
             QStringLiteral("CONSIDERE QUITADO SE PAGO ATÉ O DIA 20/05/2004 ."));
    QCOMPARE(t.value(QStringLiteral("lblVencimento(0)")), QStringLiteral("10/03/2004"));
    QCOMPARE(t.value(QStringLiteral("lblFone(0)")), QStringLiteral("(   )  5551234"));
    // 1100,00 corrected; 71 days: 20 %; 3 months begun: 3 %.
    QCOMPARE(t.value(QStringLiteral("lblValorPrincipal(0)")), QStringLiteral("1.100,00"));
    QCOMPARE(t.value(QStringLiteral("lblValorMulta(0)")), QStringLiteral("220,00"));
    QCOMPARE(t.value(QStringLiteral("lblValorJuros(0)")), QStringLiteral("33,00"));
    // 1.100,00 + 220,00 + 33,00 = 1.353,00.
    QCOMPARE(t.value(QStringLiteral("lblValorTotal(1)")), QStringLiteral("1.353,00"));
    // The barcode carries the new due date (day 141 of 2004) and 3 months.
    QVERIFY(t.value(QStringLiteral("lblRotuloCodBarras(0)")).contains(QStringLiteral("0226")));
    EscopoBanco b;
    const QString codigo = b.consulta(QStringLiteral("SELECT Nu_codigo_barras FROM CodBarra")).texto(0);
    // 20/05/2004 is day 31 + 29 + 31 + 30 + 20 = 141, since 2004 is a leap year; the last digit
    // checked below is the 3 months.
    QCOMPARE(codigo.mid(20, 5), QStringLiteral("04141"));
    QCOMPARE(codigo.right(1), QStringLiteral("3"));
}

void TstImprimeDare::mesmaReceitaSomaNumSoDare()
{
    insereContribuinte();
    insereDeclaracao(QStringLiteral("1658"));
    insereReceita(QStringLiteral("T002"), 100.10, 1658);
    insereReceita(QStringLiteral("T015"), 200.20, 1658);
    // T031 has no receita code, so its 0.03 joins the declaration's 1658: 100.10 + 200.20 + 0.03 =
    // 300,33.
    insereReceita(QStringLiteral("T031"), 0.03);
    insereReceita(QStringLiteral("T004"), 50, 5112);
    insereReceita(QStringLiteral("T001"), 999, 1658); // a receita line that makes no DARE
    // Two confirmations: one DARE for 1658 and one for 5112.
    EmissaoRoteirizada roteiro(2);
    const GravadorImpressao &gravador = roteiro.gravador;
    emite(RegistroJanelas::Janela<frmImprDare>());

    QStringList vistos = roteiro.confirmacoes.vistos;
    // Sorted, because the test fixes which DAREs appear and not their order.
    vistos.sort();
    QCOMPARE(vistos, (QStringList{QStringLiteral("300,33 1658"), QStringLiteral("50,00 5112")}));
    QCOMPARE(gravador.paginas().size(), 2);
    // Both pages go out in a single print job.
    QCOMPARE(gravador.documentos().size(), 1); // one job
}

void TstImprimeDare::cancelarOSegundoDeTresImprimeOsOutros()
{
    insereContribuinte();
    // Declaration receita 6307 takes the T031 amount, so three receitas give three DAREs.
    insereDeclaracao(QStringLiteral("6307"));
    insereReceita(QStringLiteral("T002"), 10, 1658);
    insereReceita(QStringLiteral("T004"), 20, 5112);
    insereReceita(QStringLiteral("T031"), 30);
    GravadorImpressao gravador;
    RoteiroEscolhas escolhas;
    escolhas.esperaImpressora(QStringLiteral("Impressora"));
    RoteiroMsgBox caixas;
    RoteiroConfirmacao confirmacoes;
    // Confirm, cancel, confirm: the cancel must drop only the DARE shown second.
    confirmacoes.espera(RoteiroConfirmacao::confirma())
        .espera(RoteiroConfirmacao::cancela())
        .espera(RoteiroConfirmacao::confirma());
    emite(RegistroJanelas::Janela<frmImprDare>());
    QCOMPARE(confirmacoes.mostradas(), 3);
    const QList<PaginaImpressa> paginas = gravador.paginas();
    QCOMPARE(paginas.size(), 2);
    QStringList receitas;
    for (const PaginaImpressa &p : paginas)
        receitas << p.textos().value(QStringLiteral("lblReceita(0)"));
    // Receita of the cancelled DARE, taken as the text after the first space of the second
    // confirmation seen; no printed page may carry it.
    const QString segunda = confirmacoes.vistos.value(1).section(u' ', 1);
    QVERIFY(!receitas.contains(segunda));
}

void TstImprimeDare::semValoresNaoHaDare()
{
    insereContribuinte();
    insereDeclaracao();
    // With every amount zero there is no DARE and no confirmation, only the warning.
    insereReceita(QStringLiteral("T002"), 0, 1658);
    insereReceita(QStringLiteral("T031"), 0);
    GravadorImpressao gravador;
    RoteiroEscolhas escolhas;
    escolhas.esperaImpressora(QStringLiteral("Impressora"));
    RoteiroMsgBox caixas;
    caixas.espera(MsgNadaImpresso, QStringLiteral("Aviso"));
    RoteiroConfirmacao confirmacoes;
    emite(RegistroJanelas::Janela<frmImprDare>());
    QCOMPARE(confirmacoes.mostradas(), 0);
    QCOMPARE(gravador.paginas().size(), 0);
}

void TstImprimeDare::foraDoEstadoRecusado()
{
    // Only the state changes; SP brings the substitution warning and the printer is never asked.
    insereContribuinte({QStringLiteral("SP")});
    insereDeclaracao();
    RoteiroMsgBox caixas;
    caixas.espera(QStringLiteral("Não pode ser emitido DARE para contribuintes de Substituição Tributária."),
                  QStringLiteral("Aviso"));
    RoteiroEscolhas escolhas; // no printer asked
    emite(RegistroJanelas::Janela<frmImprDare>());
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
}

void TstImprimeDare::diaDeVencimentoInvalido_data()
{
    // Payment-limit days outside 1 to 31 for the regime.
    QTest::addColumn<int>("dia");
    QTest::newRow("0") << 0;
    QTest::newRow("32") << 32;
    QTest::newRow("99") << 99;
}

void TstImprimeDare::diaDeVencimentoInvalido()
{
    QFETCH(int, dia);
    // Regime 097 gets the tested day, and the taxpayer below is given that regime.
    Executa(QStringLiteral("INSERT INTO REGIMPAG (Co_regime_pagamento, di_limite_pagamento) VALUES ('097', ?)"), {dia});
    insereContribuinte({QStringLiteral("QX"), QStringLiteral("097")});
    insereDeclaracao();
    int verificacoes = 0;
    frmImprDare &dare = RegistroJanelas::Janela<frmImprDare>();
    // Counts calls; the lambda always returns true, so only whether it was called matters.
    dare.verificacoes.FacPreenchida = [&] { return ++verificacoes > 0; };
    RoteiroMsgBox caixas;
    caixas.espera(QStringLiteral("Dia de vencimento não definido para este Regime de Pagamento.\n"
                                 "DARE de ICMS não pode ser impresso."),
                  QStringLiteral("Atenção"));
    emite(dare);
    // The day is refused before the FAC check ever runs.
    QCOMPARE(verificacoes, 0);
}

void TstImprimeDare::verificacaoQueParaEncerraSemMensagem_data()
{
    // Index of the check made to stop, in the order the checks run.
    QTest::addColumn<int>("qual");
    QTest::newRow("FacPreenchida") << 0;
    QTest::newRow("ReceitaPermitida") << 1;
    QTest::newRow("RecDif_902_908") << 2;
    QTest::newRow("TotalHorizCorreta") << 3;
}

void TstImprimeDare::verificacaoQueParaEncerraSemMensagem()
{
    QFETCH(int, qual);
    insereContribuinte();
    insereDeclaracao();
    insereReceita(QStringLiteral("T002"), 10, 1658);
    QStringList chamadas;
    frmImprDare &dare = RegistroJanelas::Janela<frmImprDare>();
    // Builds check i: it records its name and stops the issue when i equals qual.
    const auto verificacao = [&](int i, const char *nome) {
        return [&, i, nome] {
            chamadas << QString::fromLatin1(nome);
            const bool para = i == qual;
            return i == 2 ? para : !para; // RecDif_902_908 answers true to stop
        };
    };
    // Replaces all four checks, in their run order.
    dare.verificacoes = {verificacao(0, "Fac"), verificacao(1, "Receita"), verificacao(2, "RecDif"),
                         verificacao(3, "Total")};
    RoteiroMsgBox caixas;
    RoteiroEscolhas escolhas; // the printer is never asked
    emite(dare);
    // Checks run in order and none after the one that stopped, so stopping at index qual means
    // qual + 1 calls.
    QCOMPARE(chamadas.size(), qual + 1);
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
}

void TstImprimeDare::cancelarImpressoraEncerraSemMensagem()
{
    insereContribuinte();
    insereDeclaracao();
    insereReceita(QStringLiteral("T002"), 10, 1658);
    RoteiroMsgBox caixas;
    RoteiroEscolhas escolhas;
    escolhas.esperaImpressora(QString());
    RoteiroConfirmacao confirmacoes;
    emite(RegistroJanelas::Janela<frmImprDare>());
    // Cancelling the printer choice ends the issue with no confirmation and no scripted message
    // box.
    QCOMPARE(confirmacoes.mostradas(), 0);
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
}

void TstImprimeDare::receitaNaoPermitida()
{
    insereContribuinte();
    insereDeclaracao();
    // 9999 is not among the receitas tied to the activity, so the line is refused under its title.
    insereReceita(QStringLiteral("T004"), 10, 9999);
    RoteiroEscolhas escolhas;
    escolhas.esperaImpressora(QStringLiteral("Impressora"));
    RoteiroMsgBox caixas;
    caixas.espera(QStringLiteral("Código de receita inválido em ALÍQUOTA ATIVO FIXO (Deb)"), QStringLiteral("Atenção"));
    emite(RegistroJanelas::Janela<frmImprDare>());
}

void TstImprimeDare::linhaSemReceita()
{
    insereContribuinte();
    // The declaration has no receita and T031 carries none of its own, so there is no code to bill
    // and the user is told to fill them in.
    insereDeclaracao(QString());
    insereReceita(QStringLiteral("T031"), 10);
    RoteiroEscolhas escolhas;
    escolhas.esperaImpressora(QStringLiteral("Impressora"));
    RoteiroMsgBox caixas;
    caixas.espera(QStringLiteral("Informe o(s) Código(s) de Receita na Declaração\nantes de imprimir o(s) DARE(s)"),
                  QStringLiteral("Atenção"));
    emite(RegistroJanelas::Janela<frmImprDare>());
}

void TstImprimeDare::tipoDeLogradouroAusenteNaoImpedeEmissao()
{
    // Street type ZZ with the other defaults.
    insereContribuinte({QStringLiteral("QX"), QStringLiteral("001"), QStringLiteral("061"), QStringLiteral("ZZ")});
    insereDeclaracao();
    insereReceita(QStringLiteral("T002"), 10, 1658);
    bool facVerificada = false;
    frmImprDare &dare = RegistroJanelas::Janela<frmImprDare>();
    // Stopping here ends the issue; the test only needs to know the checks were reached despite
    // the street type.
    dare.verificacoes.FacPreenchida = [&] {
        facVerificada = true;
        return false; // the FAC check names the missing street type
    };
    RoteiroMsgBox caixas;
    emite(dare);
    QVERIFY(facVerificada);
}

void TstImprimeDare::falhaAoGuardarBarrasNaoImprimeEsseDare()
{
    insereContribuinte();
    insereDeclaracao();
    insereReceita(QStringLiteral("T002"), 10, 1658);
    // Every insert into CodBarra aborts, so storing the barcode fails.
    Executa(
        QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON CodBarra BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    GravadorImpressao gravador;
    RoteiroEscolhas escolhas;
    escolhas.esperaImpressora(QStringLiteral("Impressora"));
    RoteiroConfirmacao confirmacoes;
    confirmacoes.espera(RoteiroConfirmacao::confirma());
    QStringList caixas;
    {
        // Answers every box with OK and notes it: error boxes by title only, the others by text.
        RespondedorMsgBox anterior = InstalaRespondedorMsgBox([&](const PedidoMsgBox &p) -> int {
            caixas << (p.titulo == QLatin1String("Erro!") ? QStringLiteral("Erro!") : p.texto);
            return vbOK;
        });
        emite(RegistroJanelas::Janela<frmImprDare>());
        // Restores the previous responder, so later code sees the usual one.
        InstalaRespondedorMsgBox(anterior);
    }
    // The storage error, then the nothing-printed warning: the DARE whose barcode failed is not
    // printed.
    QCOMPARE(caixas, (QStringList{QStringLiteral("Erro!"), MsgNadaImpresso}));
    QCOMPARE(gravador.paginas().size(), 0);
}

void TstImprimeDare::contribuinteInexistente()
{
    RoteiroMsgBox caixas;
    // No taxpayer row was inserted, so the error for code 0010 is expected.
    caixas.espera(MensagemErro(QStringLiteral("0010")), QStringLiteral("Erro!"));
    emite(RegistroJanelas::Janela<frmImprDare>());
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
}

void TstImprimeDare::pdfLidoPorOutroDecodificador_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("formulário") << 1;
    QTest::newRow("modelo") << 2;
}

void TstImprimeDare::pdfLidoPorOutroDecodificador()
{
    QFETCH(int, modo);
    // Mode from the data row: 1 for formulário, 2 for modelo.
    Globais::tp_impressao = modo;
    insereContribuinte();
    insereDeclaracao();
    // The largest amount, printed to PDF with the default taxpayer.
    insereReceita(QStringLiteral("T002"), 99999999.99, 1658);
    const QString pdf = emiteEmPdf();
    QVERIFY(QFile::exists(pdf));

    QProcess pdftoppm;
    // Renders the PDF at 300 dpi into one PNG; with -singlefile the prefix dare becomes dare.png.
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                    pdf, m_pasta->caminho(QStringLiteral("dare"))});
    // Waits up to 60 seconds for the render.
    QVERIFY(pdftoppm.waitForFinished(60000));
    QCOMPARE(pdftoppm.exitCode(), 0);
    const QString codigo = QStringLiteral("85630999999999900226040700000000123456716581");
    // A separate reader must find exactly this one code in the image.
    QCOMPARE(LeBarrasIntercaladas(m_pasta->caminho(QStringLiteral("dare.png"))), QStringList{codigo});
    // Setting PELMORA_GUARDA_PDF keeps a copy in the temp folder, named by mode.
    if (qEnvironmentVariableIsSet("PELMORA_GUARDA_PDF"))
        QFile::copy(pdf, QDir::temp().filePath(QStringLiteral("dare%1.pdf").arg(modo)));
}

// The same two modes as the barcode test.
void TstImprimeDare::pdfValoresMaisLargosInteiros_data() { pdfLidoPorOutroDecodificador_data(); }

// The widest name, address and municipality the editor lets in, printed to PDF: whole inside
// their labels in both copies.
void TstImprimeDare::pdfValoresMaisLargosInteiros()
{
    QFETCH(int, modo);
    Globais::tp_impressao = modo;
    insereContribuinte();
    const QString nome = QStringLiteral("COMERCIAL DE MERCADORIAS E MATERIAIS DE CONSTRUÇÃO MONTE MORIÁ LTDA ME");
    const QString logradouro = QStringLiteral("Desembargador Washington Magalhães Moura");
    const QString complemento = QStringLiteral("Edifício Empresarial Monte Moriá, Bloco B, Sala 12");
    const QString municipio = QStringLiteral("Município de São Wenceslau do Monte Magalhães Wanderley Mendonça Norte");
    const QString distrito = QStringLiteral("Distrito de Wanderley Magalhães Montemor");
    // Guards the test data: any change to these texts must keep these lengths.
    QCOMPARE(nome.size(), 70);
    QCOMPARE(logradouro.size(), 40);
    QCOMPARE(complemento.size(), 50);
    QCOMPARE(municipio.size(), 70);
    QCOMPARE(distrito.size(), 40);
    // No WHERE clause: the single taxpayer row takes the wide values, street type TV and number
    // 123456.
    Executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = ?, Sg_tipo_logradouro = 'TV', No_logradouro = ?, "
                           "Ed_numero = '123456', Ed_complemento = ?, No_municipio = ?, No_distrito = ?"),
            {nome, logradouro, complemento, municipio, distrito});
    insereDeclaracao();
    insereReceita(QStringLiteral("T002"), 1234.56, 1658);
    const QString pdf = emiteEmPdf();
    if (qEnvironmentVariableIsSet("PELMORA_GUARDA_PDF"))
        QFile::copy(
            pdf,
            QDir(qEnvironmentVariable("PELMORA_GUARDA_PDF")).filePath(QStringLiteral("dare_largos%1.pdf").arg(modo)));

    // Words of the PDF with their positions.
    const QList<PalavraPdf> palavras = PalavrasPdf(pdf);
    // the form hands out its page by value: keep it, the labels point into it
    const ModeloPagina pagina = relDARE().pagina();
    // The page is scaled to fit the recorder's default area; label boxes are scaled by the same
    // factor before being compared with the PDF words.
    const double escala = pagina.escalaParaCaber(GravadorImpressao::areaPadrao());
    // Expected texts as printed: TV written out as Travessa, number after a comma, complement
    // after " - ", municipality and district joined by " / ".
    const QList<std::pair<QString, QString>> valores = {
        {QStringLiteral("lblNomeRazao"), nome},
        {QStringLiteral("lblEndereco"),
         QStringLiteral("Travessa ") + logradouro + QStringLiteral(",123456 - ") + complemento},
        {QStringLiteral("lblMunicipio"), municipio + QStringLiteral(" / ") + distrito},
    };
    for (const auto &[rotulo, valor] : valores)
        for (int copia : {0, 1}) {
            const RotuloModelo *r = pagina.rotulo(rotulo, copia);
            QVERIFY(r);
            // ForaDaCaixa returns the part of the value lying outside the label's box on page 1;
            // empty means the whole text fits.
            const QString fora = ForaDaCaixa(palavras, 1, valor, CaixaNoPdf(r->retangulo, escala));
            QVERIFY2(fora.isEmpty(), qPrintable(QStringLiteral("%1(%2): ").arg(rotulo).arg(copia) + fora));
        }
}

void TstImprimeDare::modoModeloPreencheFormulas()
{
    // Template mode: the report file is driven by formulas.
    Globais::tp_impressao = 2;
    insereContribuinte();
    insereDeclaracao();
    insereReceita(QStringLiteral("T002"), 1234.56, 1658);
    EmissaoRoteirizada roteiro;
    const GravadorImpressao &gravador = roteiro.gravador;
    frmImprDare &dare = RegistroJanelas::Janela<frmImprDare>();
    emite(dare);

    QCOMPARE(gravador.relatorios().size(), 1);
    const AcaoRelatorio &acao = gravador.relatorios().first();
    // The action names the copy made in init.
    QCOMPARE(acao.arquivo, m_pasta->caminho(QStringLiteral("KVdare.rpt")));
    // The formulas, one per line, compared with the stored file.
    ComparaGolden(QStringLiteral("dare_modo2_formulas.txt"), acao.formulas.join(u'\n') + u'\n');
    // After the print the per-DARE formulas are emptied; the version stays.
    for (int i = 11; i <= 19; ++i)
        QCOMPARE(dare.DARE.Formulas(i), QString());
    QCOMPARE(dare.DARE.Formulas(20), QStringLiteral("frmVersao = '0047B'"));
    // Formula 0 wraps the name in single quotes, because the name holds double quotes.
    QCOMPARE(dare.DARE.Formulas(0), QStringLiteral("fmlNomeRazao= 'COMERCIAL \"BOA VISTA\" LTDA'"));

    QCOMPARE(gravador.paginas().size(), 1);
    ComparaGolden(QStringLiteral("dare_modo2.txt"), gravador.transcricao());
}

// clang-format off
void TstImprimeDare::nomeComAspasNasFormulas_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("formula");
    // With only double quotes the name goes in single quotes; otherwise in double quotes, with any
    // inner double quote turned into an apostrophe.
    QTest::newRow("só aspas duplas") << "A \"B\" C" << "fmlNomeRazao= 'A \"B\" C'";
    QTest::newRow("as duas") << "D'A \"B\"" << "fmlNomeRazao= \"D'A 'B'\"";
    QTest::newRow("só apóstrofo") << "D'AVILA" << "fmlNomeRazao= \"D'AVILA\"";
    QTest::newRow("nenhuma") << "ALFA" << "fmlNomeRazao= \"ALFA\"";
}
// clang-format on

void TstImprimeDare::nomeComAspasNasFormulas()
{
    QFETCH(QString, nome);
    QFETCH(QString, formula);
    Globais::tp_impressao = 2;
    insereContribuinte();
    Executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = ?"), {nome});
    insereDeclaracao();
    insereReceita(QStringLiteral("T002"), 10, 1658);
    EmissaoRoteirizada roteiro;
    const GravadorImpressao &gravador = roteiro.gravador;
    frmImprDare &dare = RegistroJanelas::Janela<frmImprDare>();
    emite(dare);
    QCOMPARE(dare.DARE.Formulas(0), formula);
    // The template shows the name as the formula carried it.
    const QString mostrado = gravador.paginas().value(0).textos().value(QStringLiteral("lblNomeRazao"));
    // mid(15, size - 16) drops "fmlNomeRazao= " and the opening quote, then the closing quote: for
    // "fmlNomeRazao= \"ALFA\"", size 20, mid(15, 4) gives ALFA.
    QCOMPARE(mostrado, formula.mid(15, formula.size() - 16));
}

QTEST_MAIN(TstImprimeDare)
#include "tst_imprimedare.moc"
