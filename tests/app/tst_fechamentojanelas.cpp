// Whatever closes a window, what was being typed in it is stored, asked about or refused with a
// message: every window of the program with a box the user types into is typed into and closed
// by its title bar, a close that comes from no button, inside the main window (a child window
// also by the program's exit); the data file is read after it. A child window of the main window
// is also minimised or shaded before it is closed, by its title bar, the exit and each tool that
// closes the windows editing a record. A second test holds the list against the program's forms,
// so that no window is left out.

#include "ExportaTodos.h"
#include "FerramentasNaPrincipal.h"
#include "FixtureAbas.h"
#include "InstalaTroca.h"
#include "FixtureEditor.h"
#include "FixtureEntrada.h"
#include "JanelasDeTeste.h"
#include "PrincipalAtiva.h"
#include "RoteiroMsgBox.h"

#include "GradeTabela.h"
#include "MaskEdBox.h"
#include "frmConfirmaDare.h"
#include "frmEscolheAtividade.h"
#include "frmImprDare.h"
#include "frmIndice.h"
#include "frmNovaDecl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

namespace {

const QString Cnpj = QStringLiteral("11222333000181");
const QString PerguntaIdentificacao = QStringLiteral("Dados de Identificação não salvos.\nDeseja salvar ?");

// The close the title bar's button sends: the window system's close of a top-level window, or the
// frame's close of a child window of the main window.
void FechaPelaBarra(QWidget *janela)
{
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(janela->parentWidget())) {
        moldura->close();
    } else {
        QCloseEvent fecha;
        QCoreApplication::sendEvent(janela->windowHandle(), &fecha);
    }
    QCoreApplication::processEvents();
}

// Clicks into a box, selects what it holds and types over it, leaving the focus there; a grid
// is typed into at its current cell.
void Digita(QWidget *caixa, const QString &texto)
{
    if (qobject_cast<GradeTabela *>(caixa)) {
        QTRY_VERIFY(caixa->hasFocus());
        QTest::keyClicks(caixa, texto);
        return;
    }
    QTest::mouseClick(caixa, Qt::LeftButton, {}, caixa->rect().center());
    QTRY_VERIFY(caixa->hasFocus());
    QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caixa, texto);
}

struct Caso {
    QString formulario; // the Designer form the window is built from
    // Opens the window as the user has it and returns the box to type into.
    std::function<QWidget *(QPointer<QWidget> &janela)> abre;
    QString digitado;
    // The boxes the close shows, answered.
    std::function<void(RoteiroMsgBox &)> caixas;
    // Whether the window stays open (a Cancel).
    bool fica = false;
    // What the data file holds after it, as a text.
    std::function<QString()> arquivo;
    QString esperado;
};

QString Consulta(const QString &sql)
{
    EscopoBanco banco;
    return banco.consulta(sql).texto(0);
}

frmAtualizaContribuinte &EditorDaLoja()
{
    AbreListaContribuintes();
    AlteraFac(Cnpj, QStringLiteral("01"));
    QCoreApplication::processEvents();
    return EditorAberto();
}

QWidget *NoEditor(QPointer<QWidget> &janela)
{
    frmAtualizaContribuinte &editor = EditorDaLoja();
    janela = &editor;
    return Controle(editor, QStringLiteral("txtRazaoSocial"));
}

QWidget *CaixaNaPagina(frmDeclaracao &j, int pagina, const QString &caixa)
{
    Filho<ControleAbas>(&j, QStringLiteral("mpgPaginas"))->setTab(pagina);
    return Filho<QLineEdit>(&j, caixa);
}

// The entry window of May 2010 at a page, and one of its boxes.
std::function<QWidget *(QPointer<QWidget> &)> NaEntrada(int pagina, const char *caixa)
{
    return [pagina, caixa](QPointer<QWidget> &janela) -> QWidget * {
        frmDeclaracao &j = AbreDeclaracao(QStringLiteral("05/2010"));
        janela = &j;
        return CaixaNaPagina(j, pagina, QString::fromLatin1(caixa));
    };
}

QWidget *Modal(QWidget *dialogo, QPointer<QWidget> &janela)
{
    janela = dialogo;
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->show();
    QApplication::setActiveWindow(dialogo);
    if (!QTest::qWaitForWindowActive(dialogo))
        qWarning("dialog not active");
    return dialogo;
}

const std::map<QString, Caso> &Casos()
{
    static const std::map<QString, Caso> casos{
        {"editor, name typed, Sim",
         {"frmAtualizaContribuinte", NoEditor, "LOJA RENOVADA",
          [](RoteiroMsgBox &r) { r.espera(PerguntaIdentificacao, QStringLiteral("Aviso"), vbYes, vbYesNoCancel); },
          false, [] { return Consulta(QStringLiteral("SELECT No_contribuinte FROM CONTRIB")); }, "LOJA RENOVADA"}},
        {"editor, name typed, Cancelar",
         {"frmAtualizaContribuinte", NoEditor, "LOJA RENOVADA",
          [](RoteiroMsgBox &r) { r.espera(PerguntaIdentificacao, QStringLiteral("Aviso"), vbCancel, vbYesNoCancel); },
          true, [] { return Consulta(QStringLiteral("SELECT No_contribuinte FROM CONTRIB")); }, "Loja Teste"}},
        {"entry window, page C 9008",
         {"frmDeclaracao", NaEntrada(frmDeclaracao::AbaC, "txtDeducoes"), "300", nullptr, false,
          [] { return QString::number(Valor(QStringLiteral("201005"), QStringLiteral("T031"), 2)); }, "300"}},
        {"entry window, page C 8966",
         {"frmDeclaracao", NaEntrada(frmDeclaracao::AbaC, "txtCredEsto"), "41,5", nullptr, false,
          [] { return QString::number(Valor(QStringLiteral("201005"), QStringLiteral("T030"), 3)); }, "41.5"}},
        {"entry window, inventory",
         {"frmDeclaracao", NaEntrada(frmDeclaracao::AbaC, "txtTributadoFinal"), "1500", nullptr, false,
          [] { return CampoDeclar(QStringLiteral("201005"), QStringLiteral("vl_tributado_final")); }, "150000"}},
        // The close skips the date's check, as the close button does: no message, no date stored.
        {"entry window, inventory date not a date",
         {"frmDeclaracao", NaEntrada(frmDeclaracao::AbaC, "mskDtInventarioFinal"), "31022010", nullptr, false,
          [] { return CampoDeclar(QStringLiteral("201005"), QStringLiteral("dt_inventario_final")); }, ""}},
        {"index table, a new row's value",
         {"frmIndice",
          [](QPointer<QWidget> &janela) -> QWidget * {
              auto *dialogo = new frmIndice;
              Modal(dialogo, janela);
              auto *grade = Filho<GradeTabela>(dialogo, QStringLiteral("grdIndice"));
              grade->setFocus(Qt::TabFocusReason);
              // The new row's month, typed and its cell left; then the value's cell opened.
              const int nova = grade->model()->rowCount() - 1;
              grade->setCurrentIndex(grade->model()->index(nova, 0));
              QTest::keyClick(grade, Qt::Key_F2);
              QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("201003"));
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
              grade->setCurrentIndex(grade->model()->index(nova, 1));
              QTest::keyClick(grade, Qt::Key_F2);
              return QApplication::focusWidget();
          },
          "4,125", nullptr, false,
          [] { return Consulta(QStringLiteral("SELECT va_indice FROM INDICE WHERE da_indice = '201003'")); }, "4.125"}},
        // A dialog's close is its Cancel: nothing is created, and nothing is asked.
        {"new declaration, month typed",
         {"frmNovaDecl",
          [](QPointer<QWidget> &janela) -> QWidget * {
              auto *dialogo = new frmNovaDecl;
              Modal(dialogo, janela);
              return Filho<MaskEdBox>(dialogo, QStringLiteral("txtReferencia"));
          },
          "062010", nullptr, false, [] { return Consulta(QStringLiteral("SELECT COUNT(*) FROM Declar")); }, "1"}},
        {"activity picker, code typed",
         {"frmEscolheAtividade",
          [](QPointer<QWidget> &janela) -> QWidget * {
              auto *dialogo = new frmEscolheAtividade;
              Modal(dialogo, janela);
              return Filho<QLineEdit>(dialogo, QStringLiteral("txtCodigo"));
          },
          "4711", nullptr, false, [] { return Consulta(QStringLiteral("SELECT Co_ativ_economica FROM CONTRIB")); },
          "4711301"}},
        {"DARE confirmation, date typed",
         {"frmConfirmaDare",
          [](QPointer<QWidget> &janela) -> QWidget * {
              RegistroJanelas::Janela<frmImprDare>().booConfirmou = false;
              auto &dialogo = RegistroJanelas::Janela<frmConfirmaDare>();
              dialogo.StranoReferencia = QStringLiteral("2010");
              dialogo.StrMesReferencia = QStringLiteral("05");
              dialogo.txtDataVencimentoOriginal()->setText(QStringLiteral("10/06/2010"));
              dialogo.strPrincOriginal = QStringLiteral("100,00");
              dialogo.strReceita = QStringLiteral("1658");
              dialogo.strRegimePagto = QStringLiteral("001");
              dialogo.DuplicaValores();
              Modal(&dialogo, janela);
              return Filho<CaixaTexto>(&dialogo, QStringLiteral("txtValorIndiceAtualizado"));
          },
          "2", nullptr, false, [] { return QString::number(RegistroJanelas::Janela<frmImprDare>().booConfirmou); },
          "0"}},
    };
    return casos;
}

// After the close: a window that stays goes on with the edit where it was (the box keeps the focus
// and what was typed); one that goes is gone; the data file holds what the case expects.
void ConfereDesfecho(const Caso &c, const QPointer<QWidget> &janela, QWidget *caixa, QWidget *digitada)
{
    if (c.fica) {
        QVERIFY(janela && janela->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), digitada);
        QVERIFY(qobject_cast<QLineEdit *>(caixa)->text().contains(c.digitado));
    } else {
        QTRY_VERIFY(!janela || !janela->isVisible());
    }
    QCOMPARE(c.arquivo(), c.esperado);
}

// The forms shown as child windows of the main window; every other window is a dialog.
const QStringList JanelasFilhas{QStringLiteral("frmAtualizaContribuinte"), QStringLiteral("frmDeclaracao")};

// Folds the child window in the main window, as its frame's menu does.
void Dobra(QWidget *janela, const QString &dobra)
{
    auto *moldura = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    if (dobra == u"minimised")
        moldura->showMinimized();
    else
        moldura->showShaded();
    QCoreApplication::processEvents();
}

// Forms whose windows have no box to type into (lists, outcomes, choices, pictures), and the tab
// pages, which are the editor's boxes.
bool SemCaixaOuPagina(const QString &formulario) { return formulario.startsWith(u"Pagina"); }

} // namespace

class TstFechamentoJanelas : public QObject {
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

    void fechaPelaBarra_data();
    void fechaPelaBarra();
    void fechaDobrada_data();
    void fechaDobrada();
    void todasAsJanelasComCaixa();
};

void TstFechamentoJanelas::fechaPelaBarra_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("saida");
    for (const auto &[nome, caso] : Casos()) {
        QTest::newRow(qPrintable(nome)) << nome << false;
        // A child window of the main window also closes with the program's exit (answered Não).
        if (caso.formulario == u"frmAtualizaContribuinte" || caso.formulario == u"frmDeclaracao")
            QTest::newRow(qPrintable(nome + QStringLiteral(", by the main window's exit"))) << nome << true;
    }
}

void TstFechamentoJanelas::fechaPelaBarra()
{
    QFETCH(QString, caso);
    QFETCH(bool, saida);
    const Caso &c = Casos().at(caso);

    QPointer<QWidget> janela;
    QWidget *caixa = c.abre(janela);
    QVERIFY(janela);
    QVERIFY(caixa);
    // A window opened as a child of the main window is walked folded too.
    QCOMPARE(qobject_cast<QMdiSubWindow *>(janela->parentWidget()) != nullptr, JanelasFilhas.contains(c.formulario));
    Digita(caixa, c.digitado);
    QWidget *digitada = QApplication::focusWidget();
    {
        RoteiroMsgBox roteiro;
        if (c.caixas)
            c.caixas(roteiro);
        if (saida && !c.fica)
            roteiro.espera(QStringLiteral("Finalizar sistema ?"), TituloAplicacao(), vbNo);
        if (saida) {
            m_principal->close();
            QCoreApplication::processEvents();
        } else {
            FechaPelaBarra(janela);
        }
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    ConfereDesfecho(c, janela, caixa, digitada);
}

void TstFechamentoJanelas::fechaDobrada_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("dobra");
    QTest::addColumn<QString>("fecho");
    for (const auto &[nome, caso] : Casos()) {
        if (!JanelasFilhas.contains(caso.formulario))
            continue;
        for (const char *dobra : {"minimised", "shaded"}) {
            QStringList fechos{QStringLiteral("title bar"), QStringLiteral("exit"), QStringLiteral("compaction")};
            // The tools that replace the file are stopped by a Cancel, the window kept as it was.
            if (caso.fica)
                fechos << QStringLiteral("restore") << QStringLiteral("import of all data");
            for (const QString &fecho : fechos)
                QTest::newRow(qPrintable((QStringList{nome, QLatin1String(dobra), fecho}.join(QStringLiteral(", ")))))
                    << nome << QString::fromLatin1(dobra) << fecho;
        }
    }
}

void TstFechamentoJanelas::fechaDobrada()
{
    QFETCH(QString, caso);
    QFETCH(QString, dobra);
    QFETCH(QString, fecho);
    const Caso &c = Casos().at(caso);
    if (fecho == u"restore")
        FazCopia();
    if (fecho == u"import of all data")
        QVERIFY(ExportaTodosDados().semFalhas());

    QPointer<QWidget> janela;
    QWidget *caixa = c.abre(janela);
    QVERIFY(janela && caixa);
    Digita(caixa, c.digitado);
    QWidget *digitada = QApplication::focusWidget();
    Dobra(janela, dobra);
    QVERIFY(!janela->isVisible());
    QString desfecho;
    {
        RoteiroMsgBox roteiro;
        if (fecho == u"compaction")
            roteiro.espera(PerguntaCompactar, QStringLiteral("Compactar Banco"), vbYes);
        else if (fecho == u"restore")
            EsperaRestauracao(roteiro);
        else if (fecho == u"import of all data")
            EsperaImportacao(roteiro);
        if (c.caixas)
            c.caixas(roteiro);
        if (fecho == u"exit" && !c.fica)
            roteiro.espera(QStringLiteral("Finalizar sistema ?"), TituloAplicacao(), vbNo);
        if (fecho == u"compaction" && !c.fica)
            roteiro.espera(QStringLiteral("Compactação concluída !"), QStringLiteral("Aviso"));
        if (fecho == u"title bar") {
            FechaPelaBarra(janela);
        } else if (fecho == u"exit") {
            m_principal->close();
        } else if (fecho == u"compaction") {
            m_principal->mnuCompactarBanco_Click();
        } else if (fecho == u"restore") {
            m_principal->mnuRestaurarCopiaSeguranca_Click();
        } else {
            LeDesfecho(desfecho);
            m_principal->mnuImportarTodos_Click();
            QTRY_VERIFY(!desfecho.isEmpty());
        }
        QCoreApplication::processEvents();
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    if (fecho == u"import of all data")
        QCOMPARE(desfecho, QStringLiteral("Importação cancelada. Nenhum dado foi alterado."));
    ConfereDesfecho(c, janela, caixa, digitada);
}

// Every form of the program whose window has a box the user types into is closed above.
void TstFechamentoJanelas::todasAsJanelasComCaixa()
{
    QStringList cobertos;
    for (const auto &[nome, caso] : Casos())
        cobertos << caso.formulario;
    static const QRegularExpression caixa(QStringLiteral(
        R"re(class="(QLineEdit|CaixaTexto|MaskEdBox|EntradaTexto|GradeTabela|QTextEdit|QPlainTextEdit|QSpinBox)" name="(\w+)")re"));
    static const QRegularExpression somenteLeitura(QStringLiteral(R"re(<property name="readOnly">\s*<bool>true)re"));
    QStringList faltam;
    int formularios = 0;
    for (QDirIterator it(QStringLiteral(PELMORA_FONTES), {QStringLiteral("*.ui")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString arquivo = it.next();
        ++formularios;
        const QString formulario = QFileInfo(arquivo).completeBaseName();
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        // A box counts unless its own properties make it read-only.
        bool temCaixa = false;
        for (auto m = caixa.globalMatch(texto); m.hasNext() && !temCaixa;) {
            const auto achado = m.next();
            const qsizetype fim = texto.indexOf(QStringLiteral("</widget>"), achado.capturedEnd());
            const qsizetype proximo = texto.indexOf(QStringLiteral("<widget "), achado.capturedEnd());
            const QString propriedades =
                texto.mid(achado.capturedEnd(), (proximo >= 0 && proximo < fim ? proximo : fim) - achado.capturedEnd());
            temCaixa = !somenteLeitura.match(propriedades).hasMatch();
        }
        const QString janela = SemCaixaOuPagina(formulario) ? QStringLiteral("frmAtualizaContribuinte") : formulario;
        if (temCaixa && !cobertos.contains(janela))
            faltam << formulario;
    }
    QVERIFY(formularios > 20);
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(u", ")));
}

QTEST_MAIN(TstFechamentoJanelas)
#include "tst_fechamentojanelas.moc"
