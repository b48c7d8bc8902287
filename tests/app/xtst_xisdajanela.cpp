// The close button (✕) of a child window's own title bar, pressed with the real pointer on a real
// X display, and the window manager's Alt+F4, after another program took the window's record (or
// only the line typed into) while something typed in it was not stored: the press on the frame
// keeps the window's "typed", so the user is told once that it could not be stored, the window
// goes and the exit completes.

#include "AnaNaTela.h"
#include "FixtureEditor.h"
#include "FixtureEntrada.h"
#include "MesesNaPrincipal.h"
#include "ProcessoFilho.h"
#include "Recusa.h"
#include "RoteiroMsgBox.h"
#include "TelaX.h"

#include "ControleAbas.h"
#include "GradeTabela.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QtTest>

class XtstXisDaJanela : public AnaNaTela {
    Q_OBJECT

private slots:
    void initTestCase() { instala(); }
    void init() { abre(); }
    void cleanup() { fecha(); }

    void xisAposExclusao_data();
    void xisAposExclusao();
};

void XtstXisDaJanela::xisAposExclusao_data()
{
    QTest::addColumn<QString>("campo");
    // What the other program takes: the record, or only the line typed into.
    QTest::addColumn<bool>("soALinha");
    // The ✕ of the child window's title bar, or the window manager's Alt+F4 on the main window.
    QTest::addColumn<bool>("altF4");
    for (const bool altF4 : {false, true})
        for (const char *campo : {"a box of page C", "a cell of quadro A1", "the editor's name"})
            for (const bool linha : {false, true})
                if (!linha || QLatin1String(campo) != "the editor's name")
                    QTest::addRow("%s,%s %s", campo, linha ? " its line taken," : "",
                                  altF4 ? "Alt+F4" : "its title bar's close button")
                        << QString::fromLatin1(campo) << linha << altF4;
}

void XtstXisDaJanela::xisAposExclusao()
{
    QFETCH(QString, campo);
    QFETCH(bool, soALinha);
    QFETCH(bool, altF4);
    QPointer<QWidget> aberta;
    QString registro = soALinha ? QStringLiteral("a linha") : QStringLiteral("esta declaração");
    QStringList exclusao;
    const QString doMes = QStringLiteral("DELETE FROM %1 WHERE Co_Inscricao = '%2' AND Da_Declaracao = '201006'");
    if (campo == u"the editor's name") {
        AbreListaContribuintes();
        frmAtualizaContribuinte &editor = AlteraFac(Ana, QStringLiteral("01"));
        QCoreApplication::processEvents();
        QVERIFY(ClicaEDigita(Controle<QLineEdit>(editor, QStringLiteral("txtRazaoSocial")), QStringLiteral(" MARIA")));
        aberta = &editor;
        registro = editor.nomeRegistro();
        exclusao << QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '%1'").arg(Ana);
    } else {
        InsereLinha(InscAna, QStringLiteral("201006"), QStringLiteral("1102"), {1, 0, 0, 0, 0});
        frmDeclaracao *entrada = AbreMes(*m_principal, InscAna, QStringLiteral("06/2010"));
        QVERIFY(entrada);
        aberta = entrada;
        auto *abas = Filho<ControleAbas>(entrada, QStringLiteral("mpgPaginas"));
        QString linha = QStringLiteral("T031");
        if (campo == u"a cell of quadro A1") {
            abas->setTab(frmDeclaracao::AbaA1);
            auto *grade = Filho<GradeTabela>(entrada, QStringLiteral("grdEntEst"));
            grade->setFocus(Qt::MouseFocusReason);
            DigitaCelula(grade, LinhaDe(grade, QStringLiteral("1102")), 3, QStringLiteral("55"));
            linha = QStringLiteral("1102");
        } else {
            abas->setTab(frmDeclaracao::AbaC);
            auto *caixa = Filho<QLineEdit>(entrada, QStringLiteral("txtDeducoes"));
            QTest::mouseClick(caixa, Qt::LeftButton, {}, caixa->rect().center());
            QTRY_VERIFY(caixa->hasFocus());
            QTest::keyClicks(caixa, QStringLiteral("300"));
        }
        if (soALinha)
            exclusao << doMes.arg(QStringLiteral("DeclCamp"), InscAna) +
                            QStringLiteral(" AND Co_Operacao = '%1'").arg(linha);
        else
            for (const char *tabela : {"DeclCamp", "Garantido", "Declar"})
                exclusao << doMes.arg(QLatin1String(tabela), InscAna);
    }

    // Another program deletes and commits.
    GravacaoEmCurso outro(CaminhoBanco(), exclusao, 1);
    QVERIFY(outro.confirmada());

    auto *moldura = qobject_cast<QMdiSubWindow *>(aberta->parentWidget());
    QVERIFY(moldura);
    const QPoint x = PosicaoDoX(moldura);
    QVERIFY(!x.isNull());
    const QString captura = QString(campo).replace(u' ', u'-') + (soALinha ? QStringLiteral("-linha") : QString());
    Captura(captura + QStringLiteral("-antes"));
    RoteiroMsgBox roteiro;
    roteiro.espera(MsgNaoGravadoSemRegistro(registro), TituloAplicacao());
    if (altF4) {
        EsperaSaida(roteiro);
        QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")}));
        QTRY_VERIFY(!m_principal->isVisible());
    } else {
        QVERIFY(ClicaNaTela(x));
    }
    QTRY_VERIFY(!aberta);
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    Captura(captura + QStringLiteral("-depois"));
    if (altF4)
        return;

    // The exit completes: nothing is left to ask about.
    RoteiroMsgBox saida;
    EsperaSaida(saida);
    QVERIFY(m_principal->close());
    QCoreApplication::processEvents();
    QVERIFY2(saida.completo(), qPrintable(saida.falhas()));
}

QTEST_MAIN(XtstXisDaJanela)
#include "xtst_xisdajanela.moc"
