// Another program holds the data file in the middle of a write (a real child process) while the
// user leaves a field that writes: a page C box, a cell of quadro D, a field of the taxpayer
// editor; or while he closes the window with the field still being typed. Each refusal shows one
// box, under the hourglass for its one wait, and what was typed stays in its field; once the other
// program is gone, every way of closing the window (Fechar, Esc, Ctrl+W, the program's exit, the
// compaction) stores it or asks about it. All through the real windows, inside the main window.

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
          Tab, true, [] { return QString::number(Valor(QStringLiteral("201005"), QStringLiteral("T031"), 2)); }, "300"}},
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
              return b
                  .consulta(QStringLiteral("SELECT Va_Camp1 FROM DeclCamp WHERE Da_Declaracao = '201005' AND "
                                           "Va_Camp1 <> 0"))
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

// Every box shown, answered as the user who wants his work kept: Sim to save, Sim to the
// compaction and to ending the program, Não to the exit's compaction and safety copy.
class Caixas {
public:
    Caixas()
        : m_guarda(InstalaRespondedorMsgBox, [this](const PedidoMsgBox &p) {
              m_textos << p.texto;
              if (p.texto.contains(QStringLiteral("Compacte as informações")) ||
                  p.texto.contains(QStringLiteral("Cópia de Segurança agora")))
                  return int(vbNo);
              return p.botoes() == vbOKOnly ? int(vbOK) : int(vbYes);
          })
    {}
    const QStringList &textos() const { return m_textos; }
    int emUso() const
    {
        int n = 0;
        for (const QString &t : m_textos)
            n += t.contains(QStringLiteral("3045")) ? 1 : 0;
        return n;
    }
    QString lista() const { return m_textos.join(QStringLiteral("\n---\n")); }

private:
    QStringList m_textos;
    RespondedorNoEscopo<RespondedorMsgBox> m_guarda;
};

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

    void saidaRecusadaDepoisFecha_data();
    void saidaRecusadaDepoisFecha();
    void fechaDuranteEscrita_data();
    void fechaDuranteEscrita();
};

void TstRecusaOcupado::saidaRecusadaDepoisFecha_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("fecho");
    for (const auto &[nome, campo] : Campos())
        for (const QString &fecho : Fechos)
            QTest::addRow("%s, then %s", qPrintable(nome), qPrintable(fecho)) << nome << fecho;
}

// The field left with Tab while the other program writes: one box for a write refused (none for a
// field stored by its tab), one wait under the hourglass, the value still in the field. The other
// program gone, the window closed: the value is in the file (the editor asks first).
void TstRecusaOcupado::saidaRecusadaDepoisFecha()
{
    QFETCH(QString, campo);
    QFETCH(QString, fecho);
    const Campo &c = Campos().at(campo);

    QPointer<QWidget> janela;
    QWidget *digitado = c.digita(janela);
    QVERIFY(janela);
    QVERIFY(qobject_cast<QMdiSubWindow *>(janela->parentWidget()));
    const QString antes = c.arquivo();
    {
        const std::unique_ptr<GravacaoEmCurso> outro = OutroPrograma();
        QVERIFY(outro->pronto());
        Caixas caixas;
        VigiaEsperas vigia;
        c.sai(janela);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const qint64 tempo = vigia.agora();
        QVERIFY2(caixas.textos().size() == (c.escreveAoSair ? 1 : 0), qPrintable(caixas.lista()));
        QCOMPARE(caixas.emUso(), c.escreveAoSair ? 1 : 0);
        if (c.escreveAoSair)
            QVERIFY2(caixas.textos().first().contains(QStringLiteral("Nada foi alterado. Tente novamente")),
                     qPrintable(caixas.lista()));
        // One wait at most, the hourglass over it; nothing waits again after the refusal.
        QCOMPARE(vigia.esperas().size(), c.escreveAoSair ? 1 : 0);
        QCOMPARE(vigia.semAmpulheta(), 0);
        QVERIFY2(tempo < EsperaArquivoOcupadoMs + 1500, qPrintable(QString::number(tempo)));
        QVERIFY(janela && janela->isVisible());
        QCOMPARE(c.arquivo(), antes);
    }
    if (auto *caixa = qobject_cast<QLineEdit *>(digitado))
        QVERIFY(caixa->text().contains(c.digitado.left(1)));

    // The other program has ended (killed, its write undone).
    Caixas caixas;
    Fecha(*m_principal, janela, fecho);
    QTRY_VERIFY(!janela);
    QCOMPARE(caixas.emUso(), 0);
    if (!c.escreveAoSair)
        QVERIFY2(caixas.textos().contains(PerguntaIdentificacao), qPrintable(caixas.lista()));
    QCOMPARE(c.arquivo(), c.digitado);
}

void TstRecusaOcupado::fechaDuranteEscrita_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("fecho");
    for (const auto &[nome, campo] : Campos())
        for (const QString &fecho : {QStringLiteral("Fechar"), QStringLiteral("Sair"), QStringLiteral("compaction")})
            QTest::addRow("%s, %s", qPrintable(nome), qPrintable(fecho)) << nome << fecho;
}

// The window closed, the field still being typed, while the other program writes: the write the
// close makes is refused with one box (whoever closed), the window stays with the value, and the
// tool that closed it stops there. Once the other program is gone, Fechar stores it.
void TstRecusaOcupado::fechaDuranteEscrita()
{
    QFETCH(QString, campo);
    QFETCH(QString, fecho);
    const Campo &c = Campos().at(campo);

    QPointer<QWidget> janela;
    QWidget *digitado = c.digita(janela);
    QVERIFY(janela);
    const QString antes = c.arquivo();
    {
        const std::unique_ptr<GravacaoEmCurso> outro = OutroPrograma();
        QVERIFY(outro->pronto());
        Caixas caixas;
        VigiaEsperas vigia;
        Fecha(*m_principal, janela, fecho);
        const qint64 tempo = vigia.agora();
        QCOMPARE(caixas.emUso(), 1);
        QVERIFY2(!caixas.lista().contains(QStringLiteral("Erro compactando")), qPrintable(caixas.lista()));
        QCOMPARE(vigia.esperas().size(), 1);
        QCOMPARE(vigia.semAmpulheta(), 0);
        QVERIFY2(tempo < EsperaArquivoOcupadoMs + 1500, qPrintable(QString::number(tempo)));
        QVERIFY(janela && janela->isVisible());
        QCOMPARE(c.arquivo(), antes);
    }
    if (auto *caixa = qobject_cast<QLineEdit *>(digitado))
        QVERIFY(caixa->text().contains(c.digitado.left(1)));

    Caixas caixas;
    Fecha(*m_principal, janela, QStringLiteral("Fechar"));
    QTRY_VERIFY(!janela);
    QCOMPARE(caixas.emUso(), 0);
    QCOMPARE(c.arquivo(), c.digitado);
}

QTEST_MAIN(TstRecusaOcupado)
#include "tst_recusaocupado.moc"
