// The DARE confirmation dialog: its checks with their messages, the updated values it hands
// back, the key filter of its index boxes and the leave of its date box.

#include "JanelasDeTeste.h"
#include "frmConfirmaDare.h"
#include "frmImprDare.h"

#include "Datas.h"
#include "Foco.h"
#include "MaskEdBox.h"
#include "RegistroJanelas.h"
#include "RoteiroMsgBox.h"
#include "MensagemErro.h"

#include "FixtureBanco.h"
#include "PercursoTab.h"

#include <QPushButton>
#include <QTest>

namespace {

// Drives the DARE confirmation dialog the way its caller does and checks what it writes into the
// frmImprDare from RegistroJanelas: the confirmation flag, the updated date and amounts, and the
// months-ahead count in strIndRef. Each test loads the dialog through abre and may type a new due
// date, then leave the date box to fetch that month's index. It then clicks Confirmar under a
// RoteiroMsgBox that scripts the message boxes expected and their answers. init builds a fresh
// database folder with fixed monthly indices, and cleanup unloads the windows before dropping it.
// These strings are the exact texts the dialog must show.
const QString MsgSemNovaData = QStringLiteral("Nova Data de Vencimento ou Índice de Correção não informado.\n"
                                              "Será assumido a Data de Vencimento Original.\n"
                                              "Continua ?");
// Shown when the updated date is before the original one; the focus then returns to the date box.
const QString MsgDataAnterior = QStringLiteral("A Data de Vencimento Atualizada não pode ser\n"
                                               "anterior à Data de Vencimento Original.");
// Shown when a new date is given while the original due month has no index.
const QString MsgSemIndiceOriginal =
    QStringLiteral("Valor do Índice de Correção na Data de Vencimento Original não especificado.");
// Shown when the new due month is ten or more months ahead of the reference.
const QString MsgNoveMeses = QStringLiteral("Este sistema não imprime o DARE estando o mês/ano da data de\n"
                                            "vencimento 9 (nove) meses afrente do mês/ano de referência.\n"
                                            "Favor retirar segunda via na Agência de Rendas de sua região.");

// INDICE is keyed by the month as yyyymm text, with the correction index as its value.
void insereIndice(const QString &mes, double valor)
{
    Executa(QStringLiteral("INSERT INTO INDICE (da_indice, va_indice) VALUES (?, ?)"), {mes, valor});
}

// Finds a control by object name and stops the run with qFatal when it is missing, so a renamed
// control fails at once instead of being dereferenced as null.
template <class T> T *filho(QWidget *janela, const char *nome)
{
    T *w = janela->findChild<T *>(QString::fromLatin1(nome));
    if (!w)
        qFatal("no control %s", nome);
    return w;
}

}

class TstConfirmaDare : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void confirmaNoVencimentoOriginal();
    void semIndiceOriginalPerguntaEAssumeOriginal();
    void respostaNaoMantemDialogoAberto();
    void novaDataCalculaValores();
    void dataAnteriorRecusada();
    void novaDataSemIndiceOriginalRecusada();
    void limiteDeNoveMeses_data();
    void limiteDeNoveMeses();
    void dataOriginalRedigitadaAposRecusa();
    void indiceOriginalZero();
    void indiceQueNaoEhNumero();
    void regimeEspecialContaMeses_data();
    void regimeEspecialContaMeses();
    void filtroDeTeclasDosIndices();
    void saidaDaDataRodaAntesDoClique();
    void saidaComDataInvalidaEsvaziaACaixa();
    void cancelarNaoConfirma();
    void ordemDoTeclado();

private:
    // The caller's steps: load, set the reference, the original due date, the principal,
    // the receita and the regime, DuplicaValores; then the dialog is shown.
    frmConfirmaDare *abre(const QString &vencimento, const QString &principal, const QString &regime = "001",
                          const QString &ano = "2004", const QString &mes = "02");
    void digitaData(const QString &data);
    // A real mouse click, so a leave pending on the focused box runs before Confirmar's handler.
    void clicaConfirmar();
    // Moves to the updated index box, running the date box's leave.
    void saiDaData();

    // A fresh database folder per test, released in cleanup only after the windows are unloaded.
    std::unique_ptr<PastaComBanco> m_pasta;
    // Points into the window registry and is not owned; cleanup clears it.
    frmConfirmaDare *m_dlg = nullptr;
};

void TstConfirmaDare::init()
{
    m_pasta = std::make_unique<PastaComBanco>();
    // 03 to 05/2004 carry 1 and 1,1, and 02/2005 carries 2. 10 and 11/2005 both carry 2,5, so the
    // nine-month test is decided by the limit alone. 01/2006 is 0 for the division test, and 06
    // and 07/2004 are not inserted.
    insereIndice(QStringLiteral("200403"), 1.0);
    insereIndice(QStringLiteral("200404"), 1.1);
    insereIndice(QStringLiteral("200405"), 1.1);
    insereIndice(QStringLiteral("200502"), 2.0);
    insereIndice(QStringLiteral("200510"), 2.5);
    insereIndice(QStringLiteral("200511"), 2.5);
    insereIndice(QStringLiteral("200601"), 0);
    // Cleared so that each test sees only its own confirmation.
    RegistroJanelas::Janela<frmImprDare>().booConfirmou = false;
}

void TstConfirmaDare::cleanup()
{
    DescarregaJanelas();
    m_dlg = nullptr;
    m_pasta.reset();
}

frmConfirmaDare *TstConfirmaDare::abre(const QString &vencimento, const QString &principal, const QString &regime,
                                       const QString &ano, const QString &mes)
{
    m_dlg = &RegistroJanelas::Janela<frmConfirmaDare>();
    m_dlg->StranoReferencia = ano;
    m_dlg->StrMesReferencia = mes;
    m_dlg->txtDataVencimentoOriginal()->setText(vencimento);
    m_dlg->strPrincOriginal = principal;
    m_dlg->strReceita = QStringLiteral("1658");
    m_dlg->strRegimePagto = regime;
    // DuplicaValores fills the boxes from the fields set above, so it must come after them.
    m_dlg->DuplicaValores();
    m_dlg->show();
    m_dlg->activateWindow();
    // Waits for activation so focus and key clicks reach the dialog; a failure only warns.
    if (!QTest::qWaitForWindowActive(m_dlg))
        qWarning("dialog not active");
    return m_dlg;
}

void TstConfirmaDare::digitaData(const QString &data)
{
    auto *caixa = filho<MaskEdBox>(m_dlg, "txtDataVencimentoAtualizada");
    caixa->setFocus();
    caixa->setText(data);
}

void TstConfirmaDare::saiDaData()
{
    filho<CaixaTexto>(m_dlg, "txtValorIndiceAtualizado")->setFocus();
    // Runs the date box's leave now, so the index it fetches is in its box before the next line.
    ControleSaida::instancia().executaPendente();
}

void TstConfirmaDare::clicaConfirmar() { QTest::mouseClick(filho<QPushButton>(m_dlg, "cmdConfirmar"), Qt::LeftButton); }

void TstConfirmaDare::confirmaNoVencimentoOriginal()
{
    abre(QStringLiteral("10/03/2004"), QStringLiteral("1234,5"));
    // The principal gets thousands grouping, both index boxes show 03/2004's index, and the
    // original date is copied as the new one.
    QCOMPARE(filho<CaixaTexto>(m_dlg, "txtValorPrincipalOriginal")->text(), QStringLiteral("1.234,50"));
    QCOMPARE(filho<CaixaTexto>(m_dlg, "txtReceita")->text(), QStringLiteral("1658"));
    QCOMPARE(filho<CaixaTexto>(m_dlg, "txtValorIndiceOriginal")->text(), QStringLiteral("1,000000"));
    QCOMPARE(filho<CaixaTexto>(m_dlg, "txtValorIndiceAtualizado")->text(), QStringLiteral("1,000000"));
    QCOMPARE(filho<MaskEdBox>(m_dlg, "txtDataVencimentoAtualizada")->text(), QStringLiteral("10/03/2004"));
    // No box is expected: confirming at the original date gives no penalty or interest and one
    // month ahead.
    RoteiroMsgBox caixas;
    clicaConfirmar();
    const frmImprDare &d = RegistroJanelas::Janela<frmImprDare>();
    QVERIFY(d.booConfirmou);
    QCOMPARE(d.strVenciAtu, QStringLiteral("10/03/2004"));
    QCOMPARE(d.strPrincAtu, QStringLiteral("1.234,50"));
    QCOMPARE(d.strMultaAtu, QStringLiteral("0,00"));
    QCOMPARE(d.strJurosAtu, QStringLiteral("0,00"));
    QCOMPARE(d.strAcresAtu, QStringLiteral("0,00"));
    QCOMPARE(d.strTotalAtu, QStringLiteral("1.234,50"));
    QCOMPARE(d.strIndRef, QStringLiteral("1"));
    // A confirmed dialog hides itself.
    QVERIFY(!m_dlg->isVisible());
}

void TstConfirmaDare::semIndiceOriginalPerguntaEAssumeOriginal()
{
    abre(QStringLiteral("10/07/2004"), QStringLiteral("500"), "001", "2004", "06");
    // 07/2004, the due month for reference 06/2004, has no index, so the original index box stays
    // empty.
    QCOMPARE(filho<CaixaTexto>(m_dlg, "txtValorIndiceOriginal")->text(), QString());
    RoteiroMsgBox caixas;
    // Answering Yes takes the original date and values.
    caixas.espera(MsgSemNovaData, QStringLiteral("Aviso"), vbYes, vbYesNo | vbQuestion);
    clicaConfirmar();
    const frmImprDare &d = RegistroJanelas::Janela<frmImprDare>();
    QVERIFY(d.booConfirmou);
    QCOMPARE(d.strVenciAtu, QStringLiteral("10/07/2004"));
    QCOMPARE(d.strTotalAtu, QStringLiteral("500,00"));
    QCOMPARE(d.strMultaAtu, QStringLiteral("0,00"));
    QCOMPARE(d.strIndRef, QStringLiteral("1"));
}

void TstConfirmaDare::respostaNaoMantemDialogoAberto()
{
    abre(QStringLiteral("10/03/2004"), QStringLiteral("500"));
    // An emptied date asks the same question; answering No leaves the dialog open and unconfirmed.
    digitaData(DataVazia);
    RoteiroMsgBox caixas;
    caixas.espera(MsgSemNovaData, QStringLiteral("Aviso"), vbNo);
    clicaConfirmar();
    QVERIFY(!RegistroJanelas::Janela<frmImprDare>().booConfirmou);
    QVERIFY(m_dlg->isVisible());
}

void TstConfirmaDare::novaDataCalculaValores()
{
    abre(QStringLiteral("10/03/2004"), QStringLiteral("1000"));
    digitaData(QStringLiteral("11/04/2004"));
    saiDaData(); // leaving the date box fetches 04/2004's index
    QCOMPARE(filho<CaixaTexto>(m_dlg, "txtValorIndiceAtualizado")->text(), QStringLiteral("1,100000"));
    RoteiroMsgBox caixas;
    clicaConfirmar();
    const frmImprDare &d = RegistroJanelas::Janela<frmImprDare>();
    QVERIFY(d.booConfirmou);
    QCOMPARE(d.strVenciAtu, QStringLiteral("11/04/2004"));
    QCOMPARE(d.strPrincAtu, QStringLiteral("1.100,00"));
    // These are the calculation test's figures for 10/03 to 11/04/2004: 32 days of penalty on
    // 1.100,00 and two months of interest.
    QCOMPARE(d.strMultaAtu, QStringLiteral("116,16"));
    QCOMPARE(d.strJurosAtu, QStringLiteral("22,00"));
    QCOMPARE(d.strAcresAtu, QStringLiteral("0,00"));
    QCOMPARE(d.strTotalAtu, QStringLiteral("1.238,16"));
    QCOMPARE(d.strIndRef, QStringLiteral("2"));
}

void TstConfirmaDare::dataAnteriorRecusada()
{
    abre(QStringLiteral("10/03/2004"), QStringLiteral("1000"));
    digitaData(QStringLiteral("09/03/2004"));
    RoteiroMsgBox caixas;
    caixas.espera(MsgDataAnterior, QStringLiteral("Atenção"), vbOK, vbOKOnly);
    clicaConfirmar();
    QVERIFY(!RegistroJanelas::Janela<frmImprDare>().booConfirmou);
    QVERIFY(m_dlg->isVisible());
    // After the refusal the focus is back in the date box.
    QCOMPARE(QApplication::focusWidget(), filho<MaskEdBox>(m_dlg, "txtDataVencimentoAtualizada"));
}

void TstConfirmaDare::novaDataSemIndiceOriginalRecusada()
{
    abre(QStringLiteral("10/07/2004"), QStringLiteral("1000"), "001", "2004", "06");
    digitaData(QStringLiteral("12/07/2004"));
    saiDaData();
    // An updated index is typed, but the original month still has none, so the check refuses.
    filho<CaixaTexto>(m_dlg, "txtValorIndiceAtualizado")->setText(QStringLiteral("1,2"));
    RoteiroMsgBox caixas;
    caixas.espera(MsgSemIndiceOriginal, QStringLiteral("Atenção"), vbOK, vbOKOnly);
    clicaConfirmar();
    QVERIFY(!RegistroJanelas::Janela<frmImprDare>().booConfirmou);
    QVERIFY(m_dlg->isVisible());
}

void TstConfirmaDare::limiteDeNoveMeses_data()
{
    QTest::addColumn<QString>("novaData");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<QString>("meses");
    // Reference 01/2005 falls due in 02/2005, so 10/2005 is 1 + 8 = 9 months and passes, while
    // 11/2005 is 10 and is refused.
    QTest::newRow("10/2005: 9 meses") << "10/10/2005" << true << "9";
    QTest::newRow("11/2005: 10 meses") << "10/11/2005" << false << "";
}

void TstConfirmaDare::limiteDeNoveMeses()
{
    QFETCH(QString, novaData);
    QFETCH(bool, aceito);
    // Reference 01/2005 under an ordinary regime: due in 02/2005.
    abre(QStringLiteral("10/02/2005"), QStringLiteral("100"), "001", "2005", "01");
    digitaData(novaData);
    saiDaData();
    RoteiroMsgBox caixas;
    if (!aceito)
        caixas.espera(MsgNoveMeses, QStringLiteral("Atenção"), vbOK, vbOKOnly);
    clicaConfirmar();
    const frmImprDare &d = RegistroJanelas::Janela<frmImprDare>();
    QCOMPARE(d.booConfirmou, aceito);
    QFETCH(QString, meses);
    if (aceito)
        QCOMPARE(d.strIndRef, meses);
}

void TstConfirmaDare::dataOriginalRedigitadaAposRecusa()
{
    abre(QStringLiteral("10/02/2005"), QStringLiteral("100"), "001", "2005", "01");
    digitaData(QStringLiteral("10/11/2005"));
    saiDaData();
    {
        RoteiroMsgBox caixas;
        caixas.espera(MsgNoveMeses, QStringLiteral("Atenção"));
        // The first attempt is refused at ten months; leaving the block ends that script before
        // the retry.
        clicaConfirmar();
    }
    // Retyping the original date must leave nothing of the refused attempt: one month ahead and
    // the plain 100,00.
    digitaData(QStringLiteral("10/02/2005"));
    saiDaData();
    RoteiroMsgBox caixas;
    clicaConfirmar();
    const frmImprDare &d = RegistroJanelas::Janela<frmImprDare>();
    QVERIFY(d.booConfirmou);
    QCOMPARE(d.strIndRef, QStringLiteral("1"));
    QCOMPARE(d.strTotalAtu, QStringLiteral("100,00"));
}

void TstConfirmaDare::indiceOriginalZero()
{
    // The original due month's index is 0: the correction divides by it.
    abre(QStringLiteral("10/01/2006"), QStringLiteral("100"), "001", "2005", "12");
    digitaData(QStringLiteral("11/01/2006"));
    saiDaData();
    // The updated index is set by hand, so the division by the original 0 is what fails.
    filho<CaixaTexto>(m_dlg, "txtValorIndiceAtualizado")->setText(QStringLiteral("1"));
    RoteiroMsgBox caixas;
    caixas.espera(QStringLiteral("Erro       :  11\rPrograma   : Pelmora\rDescrição  : Divisão por zero\r"
                                 "HelpFile   : \rHelpContext: 0"),
                  QStringLiteral("Erro!"));
    clicaConfirmar();
    QVERIFY(!RegistroJanelas::Janela<frmImprDare>().booConfirmou);
    QVERIFY(m_dlg->isVisible());
}

void TstConfirmaDare::indiceQueNaoEhNumero()
{
    abre(QStringLiteral("10/03/2004"), QStringLiteral("100"));
    digitaData(QStringLiteral("11/03/2004"));
    saiDaData();
    // A lone comma is not a number, which the dialog reports with the message for 0012.
    filho<CaixaTexto>(m_dlg, "txtValorIndiceAtualizado")->setText(QStringLiteral(","));
    RoteiroMsgBox caixas;
    caixas.espera(MensagemErro(QStringLiteral("0012")), QStringLiteral("Erro!"));
    clicaConfirmar();
    QVERIFY(!RegistroJanelas::Janela<frmImprDare>().booConfirmou);
}

// clang-format off
void TstConfirmaDare::regimeEspecialContaMeses_data()
{
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("mes");
    QTest::addColumn<QString>("meses");
    // These counts for regime 016 match the MesesAteVencimento rows of the calculation tests.
    QTest::newRow("01/2003") << "2003" << "01" << "4";
    QTest::newRow("05/2002") << "2002" << "05" << "1";
    QTest::newRow("09/2002") << "2002" << "09" << "4";
    QTest::newRow("06/2003") << "2003" << "06" << "2";
}
// clang-format on

void TstConfirmaDare::regimeEspecialContaMeses()
{
    QFETCH(QString, ano);
    QFETCH(QString, mes);
    // With no new date typed, confirming at once puts the regime's month count in strIndRef.
    abre(QStringLiteral("10/03/2004"), QStringLiteral("100"), "016", ano, mes);
    RoteiroMsgBox caixas;
    clicaConfirmar();
    QFETCH(QString, meses);
    QCOMPARE(RegistroJanelas::Janela<frmImprDare>().strIndRef, meses);
}

void TstConfirmaDare::filtroDeTeclasDosIndices()
{
    abre(QStringLiteral("10/03/2004"), QStringLiteral("100"));
    for (const char *nome : {"txtValorIndiceOriginal", "txtValorIndiceAtualizado"}) {
        auto *caixa = filho<CaixaTexto>(m_dlg, nome);
        caixa->setFocus();
        caixa->clear();
        // Letters, the dot, the minus and the second comma are dropped, leaving 1,23; Backspace
        // still edits.
        QTest::keyClicks(caixa, QStringLiteral("1a,2,3.x-"));
        QCOMPARE(caixa->text(), QStringLiteral("1,23"));
        QTest::keyClick(caixa, Qt::Key_Backspace);
        QCOMPARE(caixa->text(), QStringLiteral("1,2"));
    }
}

void TstConfirmaDare::saidaDaDataRodaAntesDoClique()
{
    // The date is typed and Confirmar clicked at once: the leave fetches 04/2004's index first.
    abre(QStringLiteral("10/03/2004"), QStringLiteral("1000"));
    auto *caixa = filho<MaskEdBox>(m_dlg, "txtDataVencimentoAtualizada");
    caixa->setFocus();
    caixa->selectAll();
    // The keys replace the selected mask text, and the test runs no leave of its own before the
    // click.
    QTest::keyClicks(caixa, QStringLiteral("10042004"));
    RoteiroMsgBox caixas;
    clicaConfirmar();
    const frmImprDare &d = RegistroJanelas::Janela<frmImprDare>();
    QVERIFY(d.booConfirmou);
    QCOMPARE(d.strVenciAtu, QStringLiteral("10/04/2004"));
    QCOMPARE(d.strPrincAtu, QStringLiteral("1.100,00"));
    // 11,00 is one month of interest on 1.100,00, and 1.100,00 shows that 04/2004's index of 1,1
    // was already in place.
    QCOMPARE(d.strJurosAtu, QStringLiteral("11,00"));
}

void TstConfirmaDare::saidaComDataInvalidaEsvaziaACaixa()
{
    abre(QStringLiteral("10/03/2004"), QStringLiteral("1000"));
    auto *caixa = filho<MaskEdBox>(m_dlg, "txtDataVencimentoAtualizada");
    caixa->setFocus();
    caixa->setText(QStringLiteral("31/04/2004"));
    RoteiroMsgBox caixas;
    caixas.espera(QStringLiteral("Data inválida."), QStringLiteral("Atenção"));
    clicaConfirmar(); // the refusing leave keeps the focus and cancels the click
    // The refusing leave empties the box back to DataVazia.
    QCOMPARE(caixa->text(), DataVazia);
    QVERIFY(m_dlg->isVisible());
    QVERIFY(!RegistroJanelas::Janela<frmImprDare>().booConfirmou);
}

void TstConfirmaDare::cancelarNaoConfirma()
{
    abre(QStringLiteral("10/03/2004"), QStringLiteral("1000"));
    // Set first, so the test shows that Cancelar clears it.
    RegistroJanelas::Janela<frmImprDare>().booConfirmou = true;
    QTest::mouseClick(filho<QPushButton>(m_dlg, "cmdCancelar"), Qt::LeftButton);
    QVERIFY(!RegistroJanelas::Janela<frmImprDare>().booConfirmou);
    QVERIFY(!m_dlg->isVisible());
}

// The updated values first, the original index, then cancel before confirm.
void TstConfirmaDare::ordemDoTeclado()
{
    abre(QStringLiteral("15/03/2004"), QStringLiteral("100,00"));
    const QStringList esperada = AlcancaveisPorTab(m_dlg, {"txtValorIndiceAtualizado", "txtDataVencimentoAtualizada",
                                                           "txtValorIndiceOriginal", "cmdCancelar", "cmdConfirmar"});
    // PercorreTab walks Tab from the first expected control for as many steps as the list is long,
    // and must give back the same list in order.
    QCOMPARE(PercorreTab(m_dlg, esperada.first(), esperada.size()), esperada);
}

QTEST_MAIN(TstConfirmaDare)
#include "tst_confirmadare.moc"
