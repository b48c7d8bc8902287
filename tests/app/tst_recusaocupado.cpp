// Another program holds the data file in the middle of a write (a real child process) while the
// user leaves a field that writes (a page C box, a cell of quadro D, a field of the taxpayer editor)
// or closes its window, the field still being typed, by Fechar, the program's exit or the
// compaction. Each refusal shows one box, under the hourglass for its one wait, and what was typed
// stays in its field; once the other program is gone, every way of closing the window (Fechar,
// Esc, Ctrl+W, the exit, the compaction) stores it or asks about it. All through the real
// windows, inside the main window.

#include "CaixasDoUsuario.h"
#include "FixtureAbas.h"
#include "FixtureEditor.h"
#include "FixtureEntrada.h"
#include "InstalaTroca.h"
#include "JanelasDeTeste.h"
#include "PerguntasManutencao.h"
#include "PrincipalAtiva.h"
#include "ProcessoFilho.h"
#include "VigiaEsperas.h"

#include "ControleAbas.h"
#include "GradeTabela.h"
#include "NovaDeclaracao.h"
#include "frmAbreContribuinte.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

const QString Cnpj = QStringLiteral("11222333000181");
const QString PerguntaIdentificacao = QStringLiteral("Dados de Identificação não salvos.\nDeseja salvar ?");

QWidget *Focado() { return QApplication::focusWidget(); }

// A field as the user has it: its window opened, the field clicked into and typed over.
struct Campo {
    std::function<QWidget *(QPointer<QWidget> &janela)> digita;
    // Leaves it as the user does: Tab, or a click on another page's tab.
    std::function<void(QWidget *janela)> sai;
    // Whether leaving it writes to the file (the editor's fields are saved by their tab).
    bool escreveAoSair;
    // What the data file holds of it.
    std::function<QString()> arquivo;
    QString digitado;
};

void DigitaNaCaixa(QWidget *caixa, const QString &texto)
{
    QTest::mouseClick(caixa, Qt::LeftButton, {}, caixa->rect().center());
    QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caixa, texto);
}

void Tab(QWidget *) { QTest::keyClick(Focado(), Qt::Key_Tab); }

const std::map<QString, Campo> &Campos()
{
    static const std::map<QString, Campo> campos{
        {"page C box 9008",
         {[](QPointer<QWidget> &janela) -> QWidget * {
              frmDeclaracao &j = AbreDeclaracao(QStringLiteral("05/2010"));
              janela = &j;
              Filho<ControleAbas>(&j, QStringLiteral("mpgPaginas"))->setTab(frmDeclaracao::AbaC);
              auto *caixa = Filho<QLineEdit>(&j, QStringLiteral("txtDeducoes"));
              DigitaNaCaixa(caixa, QStringLiteral("300"));
              return caixa;
          },
          Tab, true, [] { return QString::number(Valor(QStringLiteral("201005"), QStringLiteral("T031"), 2)); },
          "300"}},
        {"quadro D cell",
         {[](QPointer<QWidget> &janela) -> QWidget * {
              frmDeclaracao &j = AbreDeclaracao(QStringLiteral("05/2010"));
              janela = &j;
              Filho<ControleAbas>(&j, QStringLiteral("mpgPaginas"))->setTab(frmDeclaracao::AbaD);
              auto *grade = Filho<GradeTabela>(&j, QStringLiteral("grdRecAnt"));
              grade->setFocus(Qt::TabFocusReason);
              grade->setCurrentIndex(grade->model()->index(0, 3));
              for (const QChar c : QStringLiteral("1500"))
                  QTest::keyClick(Focado(), c.toLatin1());
              QTest::keyClick(Focado(), Qt::Key_Return);
              return grade;
          },
          [](QWidget *janela) {
              auto *barra = Filho<ControleAbas>(janela, QStringLiteral("mpgPaginas"))->findChild<QTabBar *>();
              QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(frmDeclaracao::AbaC).center());
          },
          true,
          [] {
              EscopoBanco b;
              return b.consulta(QStringLiteral("SELECT MAX(Va_Camp1) FROM DeclCamp WHERE Da_Declaracao = '201005'"))
                  .texto(0);
          },
          "1500"}},
        {"editor name",
         {[](QPointer<QWidget> &janela) -> QWidget * {
              AbreListaContribuintes();
              frmAtualizaContribuinte &editor = AlteraFac(Cnpj, QStringLiteral("01"));
              QCoreApplication::processEvents();
              janela = &editor;
              auto *caixa = Controle(editor, QStringLiteral("txtRazaoSocial"));
              DigitaNaCaixa(caixa, QStringLiteral("LOJA RENOVADA"));
              return caixa;
          },
          Tab, false,
          [] {
              EscopoBanco b;
              return b.consulta(QStringLiteral("SELECT No_contribuinte FROM CONTRIB")).texto(0);
          },
          "LOJA RENOVADA"}},
    };
    return campos;
}

// The other program: a write in course on the data file, its pages spilt into it, until it is killed.
std::unique_ptr<GravacaoEmCurso> OutroPrograma()
{
    EscopoBanco::fechaConexoes();
    // Large enough to spill: readers are kept out too.
    return std::make_unique<GravacaoEmCurso>(
        CaminhoBanco(), QStringList{QStringLiteral("CREATE TABLE outro_programa AS WITH RECURSIVE n(i) AS (SELECT 1 "
                                                   "UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                                   "SELECT i, randomblob(1000) AS b FROM n")});
}

void Fecha(frmPrincipal &principal, QWidget *janela, const QString &fecho)
{
    if (fecho == u"Fechar") {
        QPushButton *botao = janela->findChild<QPushButton *>(QStringLiteral("cmd_Fechar"));
        if (!botao || !botao->isVisible())
            botao = janela->findChild<QPushButton *>(QStringLiteral("cmdFecharIdentificacao"));
        QTest::mouseClick(botao, Qt::LeftButton);
    } else if (fecho == u"Esc") {
        QTest::keyClick(Focado(), Qt::Key_Escape);
    } else if (fecho == u"Ctrl+W") {
        QTest::keyClick(Focado(), Qt::Key_W, Qt::ControlModifier);
    } else if (fecho == u"Sair") {
        principal.mnuSair->trigger();
    } else {
        principal.mnuCompactarBanco_Click();
    }
    QCoreApplication::processEvents();
}

const QStringList Fechos{QStringLiteral("Fechar"), QStringLiteral("Esc"), QStringLiteral("Ctrl+W"),
                         QStringLiteral("Sair"), QStringLiteral("compaction")};

} // namespace

class TstRecusaOcupado : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaCadastro> m_pasta;
    std::unique_ptr<frmPrincipal> m_principal;

private slots:
    void init()
    {
        m_pasta = std::make_unique<PastaCadastro>();
        m_principal = std::make_unique<frmPrincipal>();
        QVERIFY(MostraAtiva(*m_principal));
        InsereContribuinte();
        Executa("UPDATE CONTRIB SET Co_natureza_juridica = '01'");
        CriaDeclaracao(Insc, QStringLiteral("201005"));
        InstalaCadastro();
        InstalaTroca();
    }
    void cleanup()
    {
        DescarregaJanelas();
        m_principal.reset();
        m_pasta.reset();
    }

    void recusadaDepoisFecha_data();
    void recusadaDepoisFecha();
};

void TstRecusaOcupado::recusadaDepoisFecha_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("durante"); // what the user does while the other program writes
    QTest::addColumn<QString>("fecho");   // how he closes the window once it is gone
    for (const auto &[nome, campo] : Campos()) {
        for (const QString &fecho : Fechos)
            QTest::addRow("%s left, then %s", qPrintable(nome), qPrintable(fecho)) << nome << "sai" << fecho;
        // The close makes the field's write itself; it stops at the refusal, and so does the tool.
        for (const QString &durante : {QStringLiteral("Fechar"), QStringLiteral("Sair"), QStringLiteral("compaction")})
            QTest::addRow("%s being typed, %s", qPrintable(nome), qPrintable(durante)) << nome << durante << "Fechar";
    }
}

// While the other program writes, the field is left (Tab, a click elsewhere) or its window closed:
// one box for the write refused (none for a field its tab stores, left), one wait under the
// hourglass and nothing waits again, the window still open with the value in the field, the file
// unchanged. The other program gone, the window closed: the value is in the file (the editor asks).
void TstRecusaOcupado::recusadaDepoisFecha()
{
    QFETCH(QString, campo);
    QFETCH(QString, durante);
    QFETCH(QString, fecho);
    const Campo &c = Campos().at(campo);

    QPointer<QWidget> janela;
    QWidget *digitado = c.digita(janela);
    QVERIFY(janela);
    QVERIFY(qobject_cast<QMdiSubWindow *>(janela->parentWidget()));
    const QString antes = c.arquivo();
    const int recusas = durante == u"sai" && !c.escreveAoSair ? 0 : 1;
    {
        const std::unique_ptr<GravacaoEmCurso> outro = OutroPrograma();
        QVERIFY(outro->pronto());
        Caixas caixas;
        VigiaEsperas vigia;
        if (durante == u"sai")
            c.sai(janela);
        else
            Fecha(*m_principal, janela, durante);
        QCoreApplication::processEvents();
        QVERIFY2(caixas.emUso() == recusas, qPrintable(caixas.lista()));
        if (recusas)
            QVERIFY2(caixas.lista().contains(QStringLiteral("Nada foi alterado. Tente novamente")),
                     qPrintable(caixas.lista()));
        QVERIFY2(!caixas.lista().contains(QStringLiteral("Erro compactando")), qPrintable(caixas.lista()));
        QCOMPARE(vigia.esperas().size(), recusas);
        QCOMPARE(vigia.semAmpulheta(), 0);
        QVERIFY(janela && janela->isVisible());
    }
    // The other program has ended (killed, its write undone).
    QCOMPARE(c.arquivo(), antes);
    if (auto *caixa = qobject_cast<QLineEdit *>(digitado))
        QVERIFY(caixa->text().contains(c.digitado.left(1)));

    Caixas caixas;
    Fecha(*m_principal, janela, fecho);
    QTRY_VERIFY(!janela);
    QCOMPARE(caixas.emUso(), 0);
    if (!c.escreveAoSair)
        QVERIFY2(caixas.textos().contains(PerguntaIdentificacao), qPrintable(caixas.lista()));
    QCOMPARE(c.arquivo(), c.digitado);
}

QTEST_MAIN(TstRecusaOcupado)
#include "tst_recusaocupado.moc"
