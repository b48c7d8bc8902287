// On a real X display with a window manager, the real pointer and the real boxes: a value typed in
// a page C box (9008 of line T031, 8966 of line T030) or in a cell of quadro A1, whose line another
// program (a real child process) took from the file; then a press on the entry window's Fechar
// with the left, the middle or the right button. Any press leaves the field; a page C box's leave
// says at once that what was typed could not be stored, and the release goes to that sentence. A
// left press then closes the window, as its click does. A middle or a right press clicks nothing,
// as on any push button: the window stays with nothing stored (page C showing what the file holds,
// a grid's row keeping its change until the row or the window is left), and a left press on
// Fechar closes it at once, the sentence said once in all.
// With PELMORA_CAPTURA naming a folder, the screen is saved there after the press.

#include "AnaNaTela.h"
#include "BotoesPonteiro.h"
#include "CaixasNaTela.h"
#include "FixtureBanco.h"
#include "FixtureEntrada.h"
#include "MesesNaPrincipal.h"
#include "ProcessoFilho.h"
#include "Recusa.h"
#include "TelaX.h"

#include "ControleAbas.h"
#include "GradeTabela.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
QPoint CentroNaTela(const QWidget *w) { return w->mapToGlobal(w->rect().center()); }
} // namespace

class XtstBotaoEsquerdo : public AnaNaTela {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Each box is answered at a person's pace, once the window manager has given it the
        // keyboard: answered sooner, the press would end before the box took its release.
        if (qEnvironmentVariableIsEmpty("PELMORA_CAIXA_ESPERA"))
            qputenv("PELMORA_CAIXA_ESPERA", "400");
        instala();
    }
    void init() { abre({QStringLiteral("1101"), QStringLiteral("1102")}); }
    void cleanup() { fecha(); }

    void soOEsquerdoClica_data();
    void soOEsquerdoClica();
};

void XtstBotaoEsquerdo::soOEsquerdoClica_data()
{
    QTest::addColumn<QString>("campo"); // a page C box by its name, or the quadro A1 grid
    QTest::addColumn<QString>("linha");
    QTest::addColumn<int>("botao");
    const std::tuple<const char *, const char *, const char *> campos[]{{"page C box 9008", "txtDeducoes", "T031"},
                                                                        {"page C box 8966", "txtCredEsto", "T030"},
                                                                        {"quadro A1 cell", "grdEntEst", "1102"}};
    for (const auto &[nome, campo, linha] : campos)
        for (const auto &[qual, botao] : BotoesPonteiro)
            QTest::addRow("%s, its line taken, %s press on Fechar", nome, qual)
                << QString::fromLatin1(campo) << QString::fromLatin1(linha) << int(botao);
}

void XtstBotaoEsquerdo::soOEsquerdoClica()
{
    QFETCH(QString, campo);
    QFETCH(QString, linha);
    QFETCH(int, botao);
    QPointer<frmDeclaracao> entrada = AbreMes(*m_principal, InscAna, QStringLiteral("06/2010"));
    QVERIFY(entrada);
    auto *abas = Filho<ControleAbas>(entrada, QStringLiteral("mpgPaginas"));
    const bool grade = campo == u"grdEntEst";
    std::function<QString()> mostrado;
    if (grade) {
        abas->setTab(frmDeclaracao::AbaA1);
        auto *g = Filho<GradeTabela>(entrada, campo);
        g->setFocus(Qt::MouseFocusReason);
        const int r = LinhaDe(g, linha);
        DigitaCelula(g, r, 3, QStringLiteral("55"));
        mostrado = [g, r] { return g->CellText(r, 3); };
    } else {
        abas->setTab(frmDeclaracao::AbaC);
        auto *caixa = Filho<QLineEdit>(entrada, campo);
        QTest::mouseClick(caixa, Qt::LeftButton, {}, caixa->rect().center());
        QTRY_VERIFY(caixa->hasFocus());
        QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(caixa, QStringLiteral("55"));
        mostrado = [caixa] { return caixa->text(); };
    }
    const int aba = abas->Tab();
    ApagaPorOutroPrograma(CaminhoBanco(), {QStringLiteral("DELETE FROM DeclCamp WHERE Co_Inscricao = '%1' AND "
                                                          "Da_Declaracao = '201006' AND Co_Operacao = '%2'")
                                               .arg(InscAna, linha)});
    const auto guardado = [] {
        return Conta(QStringLiteral("SELECT COUNT(*) FROM DeclCamp WHERE 55 IN (Va_Camp1, Va_Camp2, Va_Camp3)"));
    };

    auto *fechar = Filho<QPushButton>(entrada, QStringLiteral("cmd_Fechar"));
    const QPoint ponto = CentroNaTela(fechar);
    const QString sentenca = MsgNaoGravadoSemRegistro(NomeLinha);
    CaixasNaTela caixas;
    QVERIFY(Xdotool(PassosDoClique(ponto, Qt::MouseButton(botao))));
    if (botao == Qt::LeftButton) {
        QTRY_COMPARE(caixas.vistas().size(), 1);
        QTRY_VERIFY2(!entrada, "closed at the press");
    } else {
        // A grid's leave writes nothing: its sentence comes with the close.
        QTRY_COMPARE(caixas.vistas().size(), grade ? 0 : 1);
        // Time for a click the program would make of the press once the sentence is answered.
        QTest::qWait(500);
        Captura(QStringLiteral("botao-%1-").arg(botao) + campo);
        QVERIFY2(entrada && entrada->isVisible(), "a press of another button than the left one clicked");
        QCOMPARE(abas->Tab(), aba);
        // The field is as its leave left it: a grid's row keeps its change until the row or the
        // window is left; page C, once told its line is gone, shows what the file holds.
        QCOMPARE(mostrado(), grade ? QStringLiteral("55,00") : QStringLiteral("0,00"));
        QCOMPARE(guardado(), qint64(0));
        // Only the left button closes it, at its first press.
        QVERIFY(ClicaNaTela(ponto));
        QTRY_VERIFY2(!entrada, "closed at the left press");
    }
    QCOMPARE(caixas.vistas().size(), 1);
    QCOMPARE(caixas.vistas().first().section(u'|', 1), sentenca);
    QCOMPARE(guardado(), qint64(0));
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM DeclCamp WHERE Co_Operacao = ?"), {linha}), qint64(0));
}

QTEST_MAIN(XtstBotaoEsquerdo)
#include "xtst_botaoesquerdo.moc"
