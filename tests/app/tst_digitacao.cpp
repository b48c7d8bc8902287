// What the user types is kept: amounts typed over a zero on page C and in quadros D and E, a
// receita code typed into quadro E, and a digits-only box whose old value is selected with
// Ctrl+A and typed over. Everything with real keys, in the program's main window.

#include "FixtureAbas.h"
#include "FixtureEntrada.h"
#include "JanelasDeTeste.h"
#include "PercursoTab.h"
#include "PrincipalAtiva.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QtTest>

#include <memory>

namespace {

QWidget *Focado() { return QApplication::focusWidget(); }

// From the tab strip, Tab until the named control holds the focus, as a user goes to it.
bool TabAte(frmDeclaracao &j, const QString &alvo)
{
    if (!FocoInicial(&j, QStringLiteral("mpgPaginas")))
        return false;
    for (int i = 0; i < 60 && NomeDoFoco() != alvo; ++i) {
        QTest::keyClick(Focado(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return NomeDoFoco() == alvo;
}

QString TextoDe(QWidget *janela, const QString &caixa) { return Filho<QLineEdit>(janela, caixa)->text(); }

} // namespace

class TstDigitacao : public QObject {
    Q_OBJECT

    std::unique_ptr<frmPrincipal> m_principal;
    std::unique_ptr<Ambiente> m_ambiente;

    frmDeclaracao &abreMaio2010()
    {
        m_ambiente = std::make_unique<Ambiente>();
        m_principal = std::make_unique<frmPrincipal>();
        if (!MostraAtiva(*m_principal))
            qFatal("main window not active");
        InsereContribuinte();
        CriaDeclaracao(Insc, QStringLiteral("201005"));
        return AbreDeclaracao(QStringLiteral("05/2010"));
    }

private slots:
    void cleanup()
    {
        DescarregaJanelas();
        m_ambiente.reset();
        m_principal.reset();
    }

    void zeroSubstituido_data();
    void zeroSubstituido();
    void celulaDoQuadroD();
    void guiaComReceitaDigitada_data();
    void guiaComReceitaDigitada();
    void selecionaTudoEmCaixaDeDigitos_data();
    void selecionaTudoEmCaixaDeDigitos();
};

// clang-format off
void TstDigitacao::zeroSubstituido_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<bool>("clique");
    QTest::addColumn<QString>("linha");  // a line of the apuração, empty for the inventory, "-" not stored
    QTest::addColumn<QString>("coluna"); // Va_CampN of the line, or the Declar column

    QTest::newRow("9296 by Tab") << int(frmDeclaracao::AbaC) << "txtTributadoInicial" << false << "" << "vl_tributado_inicial";
    QTest::newRow("9300 by Tab") << int(frmDeclaracao::AbaC) << "txtNaoTributadoInicial" << false << "" << "vl_ntributado_inicial";
    QTest::newRow("9318 by Tab") << int(frmDeclaracao::AbaC) << "txtTributadoFinal" << false << "" << "vl_tributado_final";
    QTest::newRow("9326 by click") << int(frmDeclaracao::AbaC) << "txtNaoTributadoFinal" << true << "" << "vl_ntributado_final";
    QTest::newRow("8915 by Tab") << int(frmDeclaracao::AbaC) << "txtDebiEsto" << false << "T029" << "3";
    QTest::newRow("8923 by Tab") << int(frmDeclaracao::AbaC) << "txtCredAnte" << false << "T029" << "4";
    QTest::newRow("8966 by click") << int(frmDeclaracao::AbaC) << "txtCredEsto" << true << "T030" << "3";
    QTest::newRow("9008 by Tab") << int(frmDeclaracao::AbaC) << "txtDeducoes" << false << "T031" << "2";
    QTest::newRow("9016 by Tab") << int(frmDeclaracao::AbaC) << "txtInceFisc" << false << "T031" << "3";
    QTest::newRow("A.1 value by click") << int(frmDeclaracao::AbaA1) << "txtVlrContabilA1" << true << "-" << "";
    QTest::newRow("B.1 value by Tab") << int(frmDeclaracao::AbaB1) << "txtBaseCalculoB1" << false << "-" << "";
}
// clang-format on

// A box showing "0,00" entered by Tab or by a click: "1500" typed replaces the zero, and leaving
// the box shows and stores one thousand five hundred.
void TstDigitacao::zeroSubstituido()
{
    QFETCH(int, pagina);
    QFETCH(QString, caixa);
    QFETCH(bool, clique);
    QFETCH(QString, linha);
    QFETCH(QString, coluna);

    frmDeclaracao &j = abreMaio2010();
    Filho<ControleAbas>(&j, QStringLiteral("mpgPaginas"))->setTab(pagina);
    auto *alvo = Filho<QLineEdit>(&j, caixa);
    QCOMPARE(alvo->text(), QStringLiteral("0,00"));
    if (clique) {
        QTest::mouseClick(alvo, Qt::LeftButton, {}, QPoint(alvo->width() / 2, alvo->height() / 2));
        QCoreApplication::processEvents();
        QTRY_COMPARE(Focado(), alvo);
    } else {
        QVERIFY(TabAte(j, caixa));
    }
    QTest::keyClicks(alvo, QStringLiteral("1500"));
    QTest::keyClick(alvo, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(alvo->text(), QStringLiteral("1.500,00"));
    if (linha == u"-")
        return;
    if (linha.isEmpty())
        QCOMPARE(CampoDeclar(QStringLiteral("201005"), coluna), QStringLiteral("150000"));
    else
        QCOMPARE(Valor(QStringLiteral("201005"), linha, coluna.toInt()), 1500.0);
}

// Quadro D: a cell showing "0,00", reached by Tab and the arrows, typed over.
void TstDigitacao::celulaDoQuadroD()
{
    frmDeclaracao &j = abreMaio2010();
    Filho<ControleAbas>(&j, QStringLiteral("mpgPaginas"))->setTab(frmDeclaracao::AbaD);
    auto *grade = Filho<GradeTabela>(&j, QStringLiteral("grdRecAnt"));
    QVERIFY(grade->RowCount() > 1);
    QVERIFY(TabAte(j, QStringLiteral("grdRecAnt")));
    const QString codigo = grade->CellText(0, 0);
    grade->setCurrentIndex(grade->model()->index(0, 3));
    QCOMPARE(grade->CellText(0, 3), QStringLiteral("0,00"));
    for (const QChar c : QStringLiteral("1500"))
        QTest::keyClick(Focado(), c.toLatin1());
    QTest::keyClick(Focado(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QTest::keyClick(grade, Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(grade->CellText(0, 3), QStringLiteral("1.500,00"));
    QCOMPARE(Valor(QStringLiteral("201005"), codigo, 1), 1500.0);
}

// clang-format off
void TstDigitacao::guiaComReceitaDigitada_data()
{
    QTest::addColumn<QString>("receita");
    QTest::addColumn<QString>("gravada"); // empty: refused

    QTest::newRow("code alone") << "1658" << "1658";
    QTest::newRow("code and more") << "5112 garantido" << "5112";
    QTest::newRow("code not in the list") << "1659" << "";
    QTest::newRow("part of a code") << "165" << "";
}
// clang-format on

// Quadro E filled from the keyboard: receita, document, parcel and value typed, the add button
// reached with Tab and pressed with Space. A typed code of the list is the item's; any other
// text is refused and nothing is stored.
void TstDigitacao::guiaComReceitaDigitada()
{
    QFETCH(QString, receita);
    QFETCH(QString, gravada);

    frmDeclaracao &j = abreMaio2010();
    Filho<ControleAbas>(&j, QStringLiteral("mpgPaginas"))->setTab(frmDeclaracao::AbaE);
    QVERIFY(TabAte(j, QStringLiteral("cmbReceitaE")));
    QTest::keyClicks(Focado(), receita);
    QTest::keyClick(Focado(), Qt::Key_Tab);
    QCOMPARE(NomeDoFoco(), QStringLiteral("txt_NuDocumento"));
    QTest::keyClicks(Focado(), QStringLiteral("12345678901234"));
    QTest::keyClick(Focado(), Qt::Key_Tab);
    QCOMPARE(NomeDoFoco(), QStringLiteral("txt_NuParcela"));
    QTest::keyClick(Focado(), Qt::Key_Tab);
    auto *valor = Filho<QLineEdit>(&j, QStringLiteral("txt_VlrDocumento"));
    QCOMPARE(Focado(), valor);
    QTest::keyClicks(valor, QStringLiteral("1500"));
    auto *adiciona = Filho<QWidget>(&j, QStringLiteral("cmdAdicionaE"));
    for (int i = 0; i < 5 && Focado() != adiciona; ++i)
        QTest::keyClick(Focado(), Qt::Key_Tab);
    QCOMPARE(Focado(), adiciona);
    QCOMPARE(valor->text(), QStringLiteral("1.500,00"));
    {
        RoteiroMsgBox roteiro;
        if (gravada.isEmpty())
            roteiro.espera(QStringLiteral("Escolha a receita na lista."), QStringLiteral("Atenção"));
        QTest::keyClick(adiciona, Qt::Key_Space);
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    EscopoBanco banco;
    const Registros r = banco.consulta(QStringLiteral("SELECT Co_Receita, Va_Principal FROM Garantido "
                                                      "WHERE Co_Inscricao = ? AND Da_Declaracao = '201005'"),
                                       {Insc});
    if (gravada.isEmpty()) {
        QVERIFY(r.eof());
        QCOMPARE(valor->text(), QStringLiteral("1.500,00"));
        return;
    }
    QVERIFY(!r.eof());
    QCOMPARE(r.texto(0), gravada);
    QCOMPARE(r.valor(1).toDouble(), 1500.0);
    QCOMPARE(TextoDe(&j, QStringLiteral("txt_VlrLancadoGar")), QStringLiteral("1.500,00"));
}

// clang-format off
void TstDigitacao::selecionaTudoEmCaixaDeDigitos_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mostrado");

    QTest::newRow("accountant's CPF") << 4 << "txtCpfCgcCont" << "52998224725" << "529.982.247-25";
    QTest::newRow("responsible person's CPF") << 7 << "txtCpfResponsavel" << "11144477735" << "111.444.777-35";
    QTest::newRow("accountant's CEP") << 4 << "txtCepCont" << "22222333" << "22222-333";
    QTest::newRow("accountant's DDD") << 4 << "txtDDDCont" << "0021" << "0021";
    QTest::newRow("state registration") << 0 << "txtInscricao" << "00000000000191" << "00000000000191";
}
// clang-format on

// Ctrl+A in a box that takes digits only selects its whole old value, and the digits typed then
// replace it.
void TstDigitacao::selecionaTudoEmCaixaDeDigitos()
{
    QFETCH(int, aba);
    QFETCH(QString, caixa);
    QFETCH(QString, digitado);
    QFETCH(QString, mostrado);

    PastaCadastro pasta;
    const QString cnpj = QStringLiteral("11222333000181");
    InsereEmpresaCompleta(cnpj, QStringLiteral("Loja Teste"));
    Executa("UPDATE CONTRIB SET Nu_cpf_cgc_contador = '11144477735', Co_cep_contador = '11111000', "
            "Nu_ddd_contador = '0011', Nu_inscricao_estadual = '12345678901234', "
            "nu_cpf_responsavel = '52998224725'");
    frmPrincipal principal;
    QVERIFY(MostraAtiva(principal));
    RoteiroMsgBox semCaixas;
    AbreListaContribuintes();
    frmAtualizaContribuinte &editor = AlteraFac(cnpj, QStringLiteral("01"));
    QCoreApplication::processEvents();
    MostraAba(editor, aba);
    auto *alvo = Controle<QLineEdit>(editor, caixa);
    QTest::mouseClick(alvo, Qt::LeftButton);
    QTRY_COMPARE(Focado(), alvo);
    QVERIFY(!alvo->text().isEmpty());
    QTest::keyClick(alvo, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(alvo->selectedText(), alvo->text());
    QTest::keyClicks(alvo, digitado);
    QTest::keyClick(alvo, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(alvo->text(), mostrado);
    QVERIFY2(semCaixas.completo(), qPrintable(semCaixas.falhas()));
}

QTEST_MAIN(TstDigitacao)
#include "tst_digitacao.moc"
