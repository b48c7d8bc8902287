// The keyboard after a window of the program goes, on a real X display, with and without a window
// manager, and with another program on the same display: a window that had the keyboard gives it
// back to the main window's field it came from; one closed by the program while the user works in
// the other program leaves the keyboard there.

#include "FixtureCadastro.h"
#include "GerenteJanelas.h"
#include "JanelasDeTeste.h"

#include "CaixaLista.h"
#include "frmAbreContribuinte.h"
#include "frmPrincipal.h"
#include "frmSobre.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// What a program prints, trimmed; it is stopped after `espera` ms.
QString Roda(const QString &programa, const QStringList &argumentos, int espera = 20000)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(espera)) {
        p.kill();
        p.waitForFinished();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The X window that has the keyboard (the input focus), and the one the window manager calls
// active; 0 when none.
quint64 FocoX()
{
    return Roda(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("-f")}).toULongLong();
}
quint64 AtivaNoGerente() { return Roda(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).toULongLong(); }

// The user activates a window: through the window manager, or, with none, by giving it the input focus.
void AtivaX(quint64 janela, bool comGerente)
{
    Roda(QStringLiteral("xdotool"), {comGerente ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"),
                                     QStringLiteral("--sync"), QString::number(janela)});
}

// Another program on the display: an X client of its own, which the user can give the keyboard to.
class OutroPrograma {
public:
    OutroPrograma()
    {
        // A window mapped while the window manager is still starting may never be managed nor
        // shown: started again then.
        for (int vez = 0; vez < 3 && !m_id; ++vez) {
            para();
            m_processo.start(QStringLiteral("xlogo"), {QStringLiteral("-title"), Titulo, QStringLiteral("-geometry"),
                                                       QStringLiteral("300x300+900+600")});
            m_id = Roda(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--name"), QLatin1Char('^') + Titulo + QLatin1Char('$')},
                        5000)
                       .section(QLatin1Char('\n'), 0, 0)
                       .toULongLong();
        }
    }
    ~OutroPrograma() { para(); }
    OutroPrograma(const OutroPrograma &) = delete;
    OutroPrograma &operator=(const OutroPrograma &) = delete;

    quint64 id() const { return m_id; }

private:
    void para()
    {
        if (m_processo.state() == QProcess::NotRunning)
            return;
        m_processo.terminate();
        if (!m_processo.waitForFinished(5000))
            m_processo.kill();
        m_processo.waitForFinished();
    }

    static inline const QString Titulo = QStringLiteral("OutroPrograma");
    QProcess m_processo;
    quint64 m_id = 0;
};

// A key typed on the display's keyboard: it goes to the window that has the input focus.
void TeclaX(const QString &tecla) { Roda(QStringLiteral("xdotool"), {QStringLiteral("key"), tecla}); }

// The program's window of the row, up: About (not modal), Parâmetros (modal) and Compactar's question
// (a message box). `enquantoAberta` runs while it is up (inside its own loop, for a modal one);
// returns once it is closed.
void ComJanela(frmPrincipal &principal, const QString &qual, const std::function<void(QWidget *)> &enquantoAberta)
{
    const auto achaJanela = [&principal, &qual]() -> QWidget * {
        if (qual == QLatin1String("Sobre"))
            return principal.findChild<frmSobre *>();
        return QApplication::activeModalWidget();
    };
    const auto corpo = [&] {
        QTRY_VERIFY(achaJanela());
        QPointer<QWidget> janela = achaJanela();
        // A row that failed midway still closes the window, so that the test goes on.
        const auto fecha = qScopeGuard([janela] {
            if (janela && janela->isVisible()) {
                if (auto *caixa = qobject_cast<QMessageBox *>(janela.data()))
                    caixa->reject();
                else
                    janela->close();
            }
        });
        enquantoAberta(janela);
    };
    if (qual == QLatin1String("Sobre")) {
        principal.mnuSobre_Click();
        corpo();
        QTRY_VERIFY(!principal.findChild<frmSobre *>());
        return;
    }
    QTimer::singleShot(0, &principal, corpo);
    if (qual == QLatin1String("Parametros"))
        principal.mnuGeral_Click();
    else
        principal.mnuCompactarBanco_Click();
}

// The button by which the program closes the window, as its own code would.
QPushButton *BotaoQueFecha(QWidget *janela)
{
    for (const QString &nome : {QStringLiteral("cmdOK"), QStringLiteral("cmdFecharCorrespondencia")})
        if (auto *b = janela->findChild<QPushButton *>(nome))
            return b;
    for (QPushButton *b : janela->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("&Não"))
            return b;
    return nullptr;
}

} // namespace

class XTstTecladoDevolvido : public QObject {
    Q_OBJECT

    std::unique_ptr<GerenteJanelas> m_gerente;
    std::unique_ptr<PastaCadastro> m_pasta;
    std::unique_ptr<frmPrincipal> m_principal;
    std::unique_ptr<OutroPrograma> m_outro;

private slots:
    void initTestCase() { InstalaCadastro(); }
    void cleanup()
    {
        DescarregaJanelas();
        m_principal.reset();
        m_outro.reset();
        m_gerente.reset();
        m_pasta.reset();
    }

    void tecladoAoFechar_data();
    void tecladoAoFechar();
    void respondidaAntesDaAtivacao_data();
    void respondidaAntesDaAtivacao();

private:
    void preparaPrincipal(bool comGerente);
    CaixaLista *m_lista = nullptr;
};

// The taxpayer list open in the main window, its list holding the keyboard, on a display with a
// window manager or without, with another program up.
void XTstTecladoDevolvido::preparaPrincipal(bool comGerente)
{
    if (comGerente) {
        m_gerente = std::make_unique<GerenteJanelas>();
        QVERIFY(m_gerente->gerindo());
    }
    m_pasta = std::make_unique<PastaCadastro>();
    InsereFac({QStringLiteral("12345678909"), "01", "ANA", "S", "S"});
    m_outro = std::make_unique<OutroPrograma>();
    QVERIFY(m_outro->id());
    m_principal = std::make_unique<frmPrincipal>();
    m_principal->setAttribute(Qt::WA_DeleteOnClose, false);
    m_principal->setGeometry(40, 40, 800, 600);
    m_principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_principal.get()));
    const quint64 principal = m_principal->winId();
    // A window mapped while the window manager was still taking the display over may be left
    // unmanaged: mapped again then.
    bool ativa = false;
    for (int vez = 0; vez < 3 && !ativa; ++vez) {
        if (vez > 0) {
            m_principal->hide();
            m_principal->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_principal.get()));
        }
        AtivaX(principal, comGerente);
        ativa = QTest::qWaitForWindowActive(m_principal.get(), 3000);
    }
    QVERIFY(ativa);
    m_principal->mnuCadastro_Click();
    m_lista =
        RegistroJanelas::SeCarregada<frmAbreContribuinte>()->findChild<CaixaLista *>(QStringLiteral("lstContrib"));
    m_lista->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), m_lista);
    // A window manager still starting may take the focus back to none once: activated again then.
    for (int vez = 0; vez < 3 && FocoX() != principal; ++vez) {
        AtivaX(principal, comGerente);
        if (QTest::qWaitFor([principal] { return FocoX() == principal; }, 2000))
            break;
    }
    QCOMPARE(FocoX(), principal);
}

void XTstTecladoDevolvido::tecladoAoFechar_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<bool>("comGerente"); // openbox manages the display
    QTest::addColumn<bool>("doOutro");    // the other program has the keyboard when the window goes
    for (const QString &janela : {QStringLiteral("Sobre"), QStringLiteral("Parametros"), QStringLiteral("Caixa")})
        for (bool comGerente : {true, false})
            for (bool doOutro : {true, false})
                QTest::addRow("%s, %s, %s", qPrintable(janela), comGerente ? "window manager" : "bare display",
                              doOutro ? "other program active, closed by the program" : "ours, Esc")
                    << janela << comGerente << doOutro;
}

// The taxpayer list open in the main window with its list holding the keyboard; the row's window
// opened from the menu. Either the user types Esc into it, and the keyboard comes back to the list;
// or the user activates the other program, the program closes the window, and the keyboard stays
// with the other program (for the display and for the window manager alike).
void XTstTecladoDevolvido::tecladoAoFechar()
{
    QFETCH(QString, janela);
    QFETCH(bool, comGerente);
    QFETCH(bool, doOutro);
    preparaPrincipal(comGerente);
    if (QTest::currentTestFailed())
        return;
    const quint64 principal = m_principal->winId();
    CaixaLista *lista = m_lista;

    ComJanela(*m_principal, janela, [&](QWidget *aberta) {
        QTRY_VERIFY(aberta->isActiveWindow());
        QTRY_COMPARE(FocoX(), quint64(aberta->winId()));
        if (!doOutro) {
            TeclaX(QStringLiteral("Escape"));
            return;
        }
        // Under load a window manager may leave the request for later, or drop it: asked again then.
        for (int vez = 0; vez < 3; ++vez) {
            AtivaX(m_outro->id(), comGerente);
            if (QTest::qWaitFor([] { return !QGuiApplication::focusWindow(); }, 3000))
                break;
        }
        QTRY_COMPARE(QGuiApplication::focusWindow(), nullptr);
        QTRY_COMPARE(FocoX(), m_outro->id());
        BotaoQueFecha(aberta)->click();
    });
    QTRY_VERIFY(!QApplication::activeModalWidget());

    if (doOutro) {
        // Time enough for a return that should not come.
        QTest::qWait(1000);
        QCOMPARE(FocoX(), m_outro->id());
        if (comGerente)
            QCOMPARE(AtivaNoGerente(), m_outro->id());
        QCOMPARE(QGuiApplication::focusWindow(), nullptr);
        return;
    }
    QTRY_COMPARE(FocoX(), principal);
    if (comGerente)
        QTRY_COMPARE(AtivaNoGerente(), principal);
    QTRY_COMPARE(QGuiApplication::focusWindow(), m_principal->windowHandle());
    QTRY_COMPARE(QApplication::focusWidget(), lista);
}

void XTstTecladoDevolvido::respondidaAntesDaAtivacao_data()
{
    QTest::addColumn<bool>("comGerente");
    QTest::newRow("window manager") << true;
    QTest::newRow("bare display") << false;
}

// A box answered before the system has given it the activation it asked for (a click on a busy
// machine): here closed by the program as it is first exposed. The system gives it the keyboard
// once it is gone, and without a window manager the keyboard then falls to nobody; it still comes
// back to the list, and a key typed goes there. The pointer is away from the window, where keys
// given to nobody would not reach it.
void XTstTecladoDevolvido::respondidaAntesDaAtivacao()
{
    QFETCH(bool, comGerente);
    preparaPrincipal(comGerente);
    if (QTest::currentTestFailed())
        return;
    const quint64 principal = m_principal->winId();
    Roda(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("1200"), QStringLiteral("1000")});

    struct FechaAoExpor : QObject {
        bool eventFilter(QObject *alvo, QEvent *evento) override
        {
            if (evento->type() == QEvent::Expose)
                if (auto *janela = qobject_cast<QWindow *>(alvo))
                    if (auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                        caixa && caixa->windowHandle() == janela && !respondida.contains(caixa)) {
                        respondida.insert(caixa);
                        QMetaObject::invokeMethod(caixa, "reject", Qt::QueuedConnection);
                    }
            return false;
        }
        QSet<QObject *> respondida;
    } fechaAoExpor;
    qApp->installEventFilter(&fechaAoExpor);
    const auto tira = qScopeGuard([&fechaAoExpor] { qApp->removeEventFilter(&fechaAoExpor); });
    for (int vez = 1; vez <= 4; ++vez) {
        fechaAoExpor.respondida.clear();
        MsgBox(QStringLiteral("Deseja continuar ?"), vbYesNo);
        QTRY_COMPARE(FocoX(), principal);
        QTRY_COMPARE(QApplication::focusWidget(), m_lista);
        // And it stays there, also once the watch for a late loss has ended.
        QTest::qWait(vez == 4 ? 3500 : 300);
        QCOMPARE(FocoX(), principal);
        QCOMPARE(QApplication::focusWidget(), m_lista);
    }
    struct ContaTeclas : QObject {
        bool eventFilter(QObject *, QEvent *evento) override
        {
            vezes += evento->type() == QEvent::KeyPress;
            return false;
        }
        int vezes = 0;
    } teclas;
    m_lista->installEventFilter(&teclas);
    TeclaX(QStringLiteral("End"));
    QTRY_COMPARE(teclas.vezes, 1);
    m_lista->removeEventFilter(&teclas);

    // The keyboard back, the user goes to the other program while the watch for a late loss lasts:
    // the keyboard stays there.
    fechaAoExpor.respondida.clear();
    MsgBox(QStringLiteral("Deseja continuar ?"), vbYesNo);
    QTRY_COMPARE(FocoX(), principal);
    QTRY_COMPARE(QApplication::focusWidget(), m_lista);
    for (int vez = 0; vez < 3; ++vez) {
        AtivaX(m_outro->id(), comGerente);
        if (QTest::qWaitFor([] { return !QGuiApplication::focusWindow(); }, 2000))
            break;
    }
    QTest::qWait(3500);
    QCOMPARE(FocoX(), m_outro->id());
    QCOMPARE(QGuiApplication::focusWindow(), nullptr);
}

QTEST_MAIN(XTstTecladoDevolvido)
#include "xtst_tecladodevolvido.moc"
