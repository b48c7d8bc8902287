// On a real X display with a window manager, real keys and the real pointer: a field is left (a
// page C box by Tab, a cell of quadro A1 by Down, the editor's name by its Salvar) while another
// program (a real child process) holds the data file for 3 s or for 7 s, and a second later,
// during the wait, the user presses Esc, Fechar, the window's ✕ or Sair. The press waits its turn:
// it is taken once the write has returned, so the program lives, no engine text is shown, the
// write refused at the end of its wait says so once, and once the other program is done the
// value is stored (or asked about) and the window closes; an Esc on a grid row whose write was
// refused undoes the row instead, as that key does on any row not yet written.
// With PELMORA_CAPTURA naming a folder, the screen is saved there during the wait and after.

#include "AnaNaTela.h"
#include "CaixasDoUsuario.h"
#include "FixtureEditor.h"
#include "FixtureEntrada.h"
#include "MesesNaPrincipal.h"
#include "ProcessoFilho.h"
#include "TelaX.h"
#include "VigiaDespacho.h"

#include "ControleAbas.h"
#include "GradeTabela.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QString Mes = QStringLiteral("201006");
const QString PerguntaIdentificacao = QStringLiteral("Dados de Identificação não salvos.\nDeseja salvar ?");

QPoint CentroNaTela(const QWidget *w) { return w->mapToGlobal(w->rect().center()); }

// What one line of the month holds in a value column, as the file has it.
double ValorNoMes(const QString &linha, int coluna)
{
    const auto linhas = LinhasDe(InscAna, Mes);
    const auto it = linhas.find(linha);
    return it == linhas.end() ? -1 : it->second[size_t(coluna - 1)];
}

} // namespace

class XtstEsperaSemDespacho : public AnaNaTela {
    Q_OBJECT

private slots:
    void initTestCase() { instala(); }
    void init() { abre({QStringLiteral("1101"), QStringLiteral("1102")}); }
    void cleanup() { fecha(); }

    void teclaDuranteAEspera_data();
    void teclaDuranteAEspera();
};

void XtstEsperaSemDespacho::teclaDuranteAEspera_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("tecla");
    QTest::addColumn<int>("segura"); // ms the other program holds the file
    // Each field and each press meet both holds: 3 s ends within the wait, 7 s outlasts it.
    const QStringList campos{QStringLiteral("page C box"), QStringLiteral("quadro A1 cell"),
                             QStringLiteral("editor name")};
    const QStringList teclas{QStringLiteral("Esc"), QStringLiteral("Fechar"), QStringLiteral("X"),
                             QStringLiteral("Sair")};
    for (int c = 0; c < campos.size(); ++c)
        for (int t = 0; t < teclas.size(); ++t) {
            const int segura = (c + t) % 2 ? 7000 : 3000;
            QTest::addRow("%s left, %s during a %d s hold", qPrintable(campos[c]), qPrintable(teclas[t]), segura / 1000)
                << campos[c] << teclas[t] << segura;
        }
}

void XtstEsperaSemDespacho::teclaDuranteAEspera()
{
    QFETCH(QString, campo);
    QFETCH(QString, tecla);
    QFETCH(int, segura);

    // The field typed into, and the real steps that leave it.
    QPointer<QWidget> janela;
    QStringList sai;
    std::function<bool()> gravado;
    std::function<bool()> desfeito; // the grid's row undone, the file as it was
    if (campo == u"editor name") {
        AbreListaContribuintes();
        frmAtualizaContribuinte &editor = AlteraFac(Ana, QStringLiteral("01"));
        QCoreApplication::processEvents();
        janela = &editor;
        QVERIFY(ClicaEDigita(Controle<QLineEdit>(editor, QStringLiteral("txtRazaoSocial")), QStringLiteral(" MARIA")));
        sai = PassosDoClique(CentroNaTela(Controle(editor, QStringLiteral("cmdSalvar_0"))));
        gravado = [] {
            return LinhaFac(Ana, QStringLiteral("01")).value(QStringLiteral("No_contribuinte")).toString() ==
                   u"ANA MARIA";
        };
    } else {
        frmDeclaracao *entrada = AbreMes(*m_principal, InscAna, QStringLiteral("06/2010"));
        QVERIFY(entrada);
        janela = entrada;
        auto *abas = Filho<ControleAbas>(entrada, QStringLiteral("mpgPaginas"));
        if (campo == u"quadro A1 cell") {
            abas->setTab(frmDeclaracao::AbaA1);
            auto *grade = Filho<GradeTabela>(entrada, QStringLiteral("grdEntEst"));
            grade->setFocus(Qt::MouseFocusReason);
            const QString linha = grade->CellText(0, 0);
            DigitaCelula(grade, 0, 3, QStringLiteral("55"));
            sai = QStringList{QStringLiteral("key"), QStringLiteral("Down")};
            gravado = [linha] { return ValorNoMes(linha, 1) == 55.0; };
            desfeito = [grade, linha] { return grade->CellText(0, 3) == u"1,00" && ValorNoMes(linha, 1) == 1.0; };
        } else {
            abas->setTab(frmDeclaracao::AbaC);
            auto *caixa = Filho<QLineEdit>(entrada, QStringLiteral("txtDeducoes"));
            QTest::mouseClick(caixa, Qt::LeftButton, {}, caixa->rect().center());
            QTRY_VERIFY(caixa->hasFocus());
            QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(caixa, QStringLiteral("300"));
            sai = QStringList{QStringLiteral("key"), QStringLiteral("Tab")};
            gravado = [] { return ValorNoMes(QStringLiteral("T031"), 2) == 300.0; };
        }
    }
    QVERIFY(janela);
    auto *moldura = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    QVERIFY(moldura);
    QStringList aperta;
    if (tecla == u"Esc") {
        aperta = QStringList{QStringLiteral("key"), QStringLiteral("Escape")};
    } else if (tecla == u"Fechar") {
        auto *fechar = janela->findChild<QPushButton *>(QStringLiteral("cmd_Fechar"));
        if (!fechar || !fechar->isVisible())
            fechar = janela->findChild<QPushButton *>(QStringLiteral("cmdFecharIdentificacao"));
        QVERIFY(fechar && fechar->isVisible());
        aperta = PassosDoClique(CentroNaTela(fechar));
    } else if (tecla == u"X") {
        const QPoint x = PosicaoDoX(moldura);
        QVERIFY(!x.isNull());
        aperta = PassosDoClique(x);
    } else {
        QMenuBar *menu = m_principal->menuBar();
        aperta = PassosDoClique(menu->mapToGlobal(menu->actionGeometry(m_principal->mnuSair).center()));
    }
    const bool recusada = segura > EsperaArquivoOcupadoMs;
    // Esc on a grid row whose write was refused undoes the row, as on any row not yet written; the
    // window stays.
    const bool desfaz = recusada && tecla == u"Esc" && desfeito;
    const QString captura = QString(campo).replace(u' ', u'-') + u'-' + tecla + u'-' + QString::number(segura / 1000);

    Caixas caixas;
    const VigiaDespacho despacho;
    {
        EscopoBanco::fechaConexoes();
        GravacaoEmCurso outro(
            CaminhoBanco(),
            {QStringLiteral("CREATE TABLE outro_programa AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                            "FROM n WHERE i < 2000) SELECT i, randomblob(1000) AS b FROM n")},
            segura);
        QVERIFY(outro.pronto());
        // The screen while the program waits: taken by another program, this one being busy.
        std::unique_ptr<QProcess> foto;
        if (const QString pasta = qEnvironmentVariable("PELMORA_CAPTURA"); !pasta.isEmpty()) {
            foto = std::make_unique<QProcess>();
            foto->start(QStringLiteral("sh"),
                        {QStringLiteral("-c"), QStringLiteral("sleep 2.5; import -window root '%1'")
                                                   .arg(pasta + u'/' + captura + QStringLiteral("-durante.png"))});
        }
        {
            const XdotoolAoFundo maos(sai + QStringList{QStringLiteral("sleep"), QStringLiteral("1")} + aperta);
            QTRY_VERIFY_WITH_TIMEOUT(maos.terminou() && (desfaz ? caixas.emUso() && desfeito() : !janela), 30000);
        }
        QVERIFY(outro.confirmada());
        if (foto)
            foto->waitForFinished();
    }
    if (tecla == u"Sair")
        QTRY_VERIFY(!m_principal->isVisible());
    if (!qEnvironmentVariableIsEmpty("PELMORA_CAPTURA")) {
        QTest::qWait(300);
        Captura(captura + QStringLiteral("-depois"));
    }

    // Nothing ran inside the waits; the first write, refused after its whole wait, said so once;
    // no engine text; the press closed the window with the value stored, asking about it where
    // its tab is saved by the user.
    QCOMPARE(despacho.dentroDeChamada(), 0);
    const QString lista = caixas.lista();
    for (const char *motor : {"database", "locked", "3049"})
        QVERIFY2(!lista.contains(QLatin1String(motor)), qPrintable(lista));
    QVERIFY2(caixas.emUso() == (recusada ? 1 : 0), qPrintable(lista));
    const bool pergunta = recusada && campo == u"editor name";
    QVERIFY2(caixas.textos().contains(PerguntaIdentificacao) == pergunta, qPrintable(lista));
    const int saida = tecla == u"Sair" ? 3 : 0;
    QVERIFY2(caixas.textos().size() == caixas.emUso() + (pergunta ? 1 : 0) + saida, qPrintable(lista));
    if (!desfaz) {
        QVERIFY(gravado());
        return;
    }
    QVERIFY(janela && janela->isVisible());
    QTest::qWait(300);
    QVERIFY(desfeito());
    QVERIFY(ClicaNaTela(CentroNaTela(janela->findChild<QPushButton *>(QStringLiteral("cmd_Fechar")))));
    QTRY_VERIFY(!janela);
    QCOMPARE(caixas.textos().size(), 1);
}

QTEST_MAIN(XtstEsperaSemDespacho)
#include "xtst_esperasemdespacho.moc"
