// A message box is read whole on the screen it shows on, a large one and a small one: the error
// report with the longest descriptions the program writes (a long sentence, a deep path, a
// folder name as long as a name can be) keeps its text inside the box and the box inside the
// screen, wrapping only what the screen cannot hold; a short text makes no wide box; the text
// can be selected, and a copy (Ctrl+C on the box, select all and Ctrl+C on the text, the text's
// menu) gives the message as the program wrote it, never the breaks a deep path was given.

#include "ConfereCaixa.h"
#include "Erro.h"
#include "MensagemErro.h"
#include "MsgBox.h"
#include "TrataErro.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

QString pastaFunda(const QString &pasta)
{
    QString caminho = QStringLiteral("/home/contabilidade");
    for (int i = 1; i <= 14; ++i)
        caminho += u'/' + pasta.arg(2000 + i);
    return caminho + QStringLiteral("/Contribuinte.mdb");
}

enum class Copia { DaCaixa, TeclasNoTexto, MenuDoTexto };

// The widget of the box that shows its message and lets it be selected.
QWidget *textoDa(QMessageBox *caixa)
{
    if (auto *t = caixa->findChild<QPlainTextEdit *>(); t && t->isVisible())
        return t;
    return caixa->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
}

// Picks an item of the text's own context menu, opened as the keyboard opens it.
void itemDoMenu(QWidget *texto, const QString &item)
{
    QContextMenuEvent evento(QContextMenuEvent::Keyboard, QPoint(2, 2), texto->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(texto, &evento);
    QMenu *menu = nullptr;
    if (!QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }))
        return;
    for (QAction *a : menu->actions())
        if (a->objectName() == item)
            a->trigger();
    menu->close();
}

// What the box shows, as seen once it is up; empty when it went wrong.
struct Vista {
    QRect caixa;
    QRect texto; // in global coordinates
    QRect tela;
    QString mensagem;
    int linhas = 0; // on the screen
    QString copiado;
    QString falha;
};

Vista olha(QMessageBox *caixa, Copia copia)
{
    Vista v;
    QWidget *texto = textoDa(caixa);
    if (!texto) {
        v.falha = QStringLiteral("no text");
        return v;
    }
    v.caixa = caixa->frameGeometry();
    v.texto = QRect(texto->mapToGlobal(QPoint(0, 0)), texto->size());
    v.tela = caixa->screen()->availableGeometry();
    v.mensagem = caixa->text();
    if (auto *t = qobject_cast<QPlainTextEdit *>(texto)) {
        for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next())
            v.linhas += b.layout()->lineCount();
        if (t->verticalScrollBar()->maximum() > 0 || t->horizontalScrollBar()->maximum() > 0)
            v.falha = QStringLiteral("text of %1 lines scrolls by %2 down and %3 across in a box of %4x%5")
                          .arg(v.linhas)
                          .arg(t->verticalScrollBar()->maximum())
                          .arg(t->horizontalScrollBar()->maximum())
                          .arg(t->viewport()->width())
                          .arg(t->viewport()->height());
    } else {
        auto *rotulo = static_cast<QLabel *>(texto);
        const QRect conteudo = rotulo->contentsRect();
        const QRect ocupado = rotulo->fontMetrics().boundingRect(
            QRect(0, 0, conteudo.width(), 100000),
            int(rotulo->alignment()) | (rotulo->wordWrap() ? Qt::TextWordWrap : 0), rotulo->text());
        v.linhas = ocupado.height() / rotulo->fontMetrics().lineSpacing();
        if (ocupado.width() > conteudo.width() || ocupado.height() > conteudo.height())
            v.falha = QStringLiteral("text of %1x%2 in a label of %3x%4")
                          .arg(ocupado.width())
                          .arg(ocupado.height())
                          .arg(conteudo.width())
                          .arg(conteudo.height());
    }
    QApplication::clipboard()->clear();
    switch (copia) {
    case Copia::DaCaixa: QTest::keyClick(caixa, Qt::Key_C, Qt::ControlModifier); break;
    case Copia::TeclasNoTexto:
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::keyClick(texto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(texto, Qt::Key_C, Qt::ControlModifier);
        break;
    case Copia::MenuDoTexto:
        itemDoMenu(texto, QStringLiteral("select-all"));
        itemDoMenu(texto, QStringLiteral("edit-copy"));
        break;
    }
    v.copiado = QApplication::clipboard()->text();
    return v;
}

} // namespace

class TstCaixaInteira : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void inteira_data();
    void inteira();
    void longa_data();
    void longa();

private:
    // The window the box comes from, shown on that screen and active.
    static void poeNaTela(QWidget &janela, QScreen *alvo);
};

void TstCaixaInteira::poeNaTela(QWidget &janela, QScreen *alvo)
{
    janela.setGeometry(QRect(alvo->geometry().topLeft() + QPoint(20, 20), QSize(300, 200)));
    janela.show();
    QApplication::setActiveWindow(&janela);
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    QCOMPARE(janela.screen(), alvo);
}

void TstCaixaInteira::initTestCase()
{
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        QVERIFY2(QGuiApplication::screens().size() == 2, "two screens configured");
}

void TstCaixaInteira::inteira_data()
{
    QTest::addColumn<int>("tela");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<bool>("larga"); // more than a short line
    QTest::addColumn<int>("copia");

    const QString nome = QStringLiteral("COMERCIO DE FERRAGENS, FERRAMENTAS E MATERIAIS DE CONSTRUCAO BOA VISTA LTDA");
    const QMap<QString, QString> descricoes{
        {QStringLiteral("sentence"),
         QStringLiteral("A FAC 11222333000181/01 não pode ser exportada: o campo No_contribuinte (item 003), \"%1\", "
                        "contém o caractere \"Ł\", que o arquivo de exportação não comporta. Corrija o campo e "
                        "exporte de novo.")
             .arg(nome)},
        {QStringLiteral("deep path"),
         QStringLiteral("O arquivo de dados está aberto e não pode ser substituído: ") +
             pastaFunda(QStringLiteral("Clientes de %1 - Pelmora"))},
        {QStringLiteral("deep path without blanks"),
         QStringLiteral("O arquivo de dados está aberto e não pode ser substituído: ") +
             pastaFunda(QStringLiteral("Clientes_de_%1_Pelmora"))},
        {QStringLiteral("longest folder name"),
         QStringLiteral("Não foi possível abrir o arquivo de dados: /home/") + QString(255, u'P') +
             QStringLiteral("/Contribuinte.mdb")},
        {QStringLiteral("short"), QStringLiteral("Disco cheio")},
    };
    const QList<QScreen *> telas = QGuiApplication::screens();
    const QList<QPair<const char *, Copia>> copias{{"Ctrl+C on the box", Copia::DaCaixa},
                                                   {"Ctrl+A and Ctrl+C on the text", Copia::TeclasNoTexto},
                                                   {"the text's menu", Copia::MenuDoTexto}};
    for (int tela = 0; tela < telas.size(); ++tela)
        for (auto it = descricoes.cbegin(); it != descricoes.cend(); ++it)
            for (const auto &[nomeCopia, copia] : copias)
                QTest::addRow("%dx%d screen, %s, %s", telas[tela]->geometry().width(), telas[tela]->geometry().height(),
                              qPrintable(it.key()), nomeCopia)
                    << tela << it.value() << (it.key() != QStringLiteral("short")) << int(copia);
}

void TstCaixaInteira::inteira()
{
    QFETCH(int, tela);
    QFETCH(QString, descricao);
    QFETCH(bool, larga);
    QFETCH(int, copia);

    // The window the box comes from, on the screen to try.
    QScreen *alvo = QGuiApplication::screens().at(tela);
    QWidget janela;
    poeNaTela(janela, alvo);
    if (QTest::currentTestFailed())
        return;

    Vista vista;
    bool vista_ = false;
    QTimer vigia;
    QElapsedTimer desde;
    // PELMORA_CAIXA_ESPERA (ms): each box stays up that long first, to be looked at.
    const int espera = qEnvironmentVariableIntValue("PELMORA_CAIXA_ESPERA");
    connect(&vigia, &QTimer::timeout, &vigia, [&] {
        auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!caixa || !caixa->isVisible() || vista_)
            return;
        if (!desde.isValid())
            desde.start();
        if (desde.elapsed() < espera)
            return;
        vista_ = true;
        vista = olha(caixa, Copia(copia));
        caixa->accept();
    });
    vigia.start(10);
    ErroPendente::define(Erro(3044, descricao, QStringLiteral("Pelmora")));
    const QString mensagem = TextoParaExibicao(MensagemErro(QStringLiteral("3044")));
    TrataErro("9999");
    QVERIFY(vista_);

    QVERIFY2(vista.falha.isEmpty(), qPrintable(vista.falha));
    QCOMPARE(vista.mensagem, mensagem);
    const auto dentro = [](const QRect &r, const QRect &em) {
        return QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8")
                              .arg(r.x())
                              .arg(r.y())
                              .arg(r.width())
                              .arg(r.height())
                              .arg(em.x())
                              .arg(em.y())
                              .arg(em.width())
                              .arg(em.height());
    };
    QVERIFY2(vista.tela.contains(vista.caixa), qPrintable(dentro(vista.caixa, vista.tela)));
    QVERIFY2(vista.caixa.contains(vista.texto), qPrintable(dentro(vista.texto, vista.caixa)));
    // A line wider than the screen still wraps on it.
    const QStringList linhas = mensagem.split(u'\n');
    const QFontMetrics metrica(QApplication::font());
    const auto largura = [&metrica](const QString &linha) { return metrica.horizontalAdvance(linha); };
    if (largura(*std::max_element(linhas.cbegin(), linhas.cend(), [&](const QString &a, const QString &b) {
            return largura(a) < largura(b);
        })) > vista.tela.width())
        QVERIFY2(vista.linhas > linhas.size(), qPrintable(QString::number(vista.linhas)));
    // A short text makes no wide box.
    if (!larga)
        QVERIFY2(vista.caixa.width() < 400,
                 qPrintable(dentro(vista.caixa, vista.tela)));
    // The message as the program wrote it, whatever the screen was given to break it.
    QCOMPARE(vista.copiado, mensagem);
}

// A notice longer than any screen: the box comes with only the lines in view laid out, whole on the
// screen of the window it belongs to with its buttons, its text scrolled by the keyboard to the
// last line; Ctrl+C
// copies the whole message, Tab reaches the text and Enter, there too, answers the default button.
void TstCaixaInteira::longa_data()
{
    QTest::addColumn<int>("tela");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("estilo");
    QTest::addColumn<int>("resposta"); // of Enter
    const QList<QScreen *> telas = QGuiApplication::screens();
    for (int tela = 0; tela < telas.size(); ++tela) {
        const QSize tamanho = telas[tela]->geometry().size();
        QTest::addRow("%dx%d screen, 60 paragraphs", tamanho.width(), tamanho.height())
            << tela << AvisoDeParagrafos(60) << int(vbOKOnly | vbExclamation) << int(vbOK);
        QTest::addRow("%dx%d screen, 600 paragraphs", tamanho.width(), tamanho.height())
            << tela << AvisoDeParagrafos(600) << int(vbOKOnly) << int(vbOK);
        QTest::addRow("%dx%d screen, 942,192 characters", tamanho.width(), tamanho.height())
            << tela << AvisoDeCaracteres(942192) << int(vbOKOnly | vbInformation) << int(vbOK);
        QTest::addRow("%dx%d screen, a question of 600 paragraphs", tamanho.width(), tamanho.height())
            << tela << AvisoDeParagrafos(600) + QStringLiteral("\nDeseja continuar ?")
            << int(vbYesNoCancel | vbQuestion | vbDefaultButton2) << int(vbNo);
    }
}

void TstCaixaInteira::longa()
{
    QFETCH(int, tela);
    QFETCH(QString, mensagem);
    QFETCH(int, estilo);
    QFETCH(int, resposta);

    QScreen *alvo = QGuiApplication::screens().at(tela);
    QWidget janela;
    poeNaTela(janela, alvo);
    if (QTest::currentTestFailed())
        return;

    bool exposta = false;
    QString falha;
    bool mesmaMensagem = false;
    QString copiado;
    QTimer vigia;
    connect(&vigia, &QTimer::timeout, &vigia, [&] {
        auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!caixa || !caixa->isVisible() || !caixa->windowHandle()->isExposed() || exposta)
            return;
        exposta = true;
        if (caixa->screen() != alvo)
            falha = QStringLiteral("box on the screen %1").arg(caixa->screen()->name());
        if (falha.isEmpty())
            falha = ForaDaArea(caixa, caixa->frameGeometry(), alvo->availableGeometry());
        if (falha.isEmpty())
            falha = DispostoAlemDaVista(caixa);
        if (falha.isEmpty())
            falha = RolaAteOFim(caixa);
        mesmaMensagem = caixa->text() == TextoParaExibicao(mensagem);
        QApplication::clipboard()->clear();
        QTest::keyClick(caixa->focusWidget() ? caixa->focusWidget() : caixa, Qt::Key_C, Qt::ControlModifier);
        copiado = QApplication::clipboard()->text();
        // Tab reaches the text, for the keyboard to scroll it, and Enter there still answers.
        QWidget *texto = caixa->findChild<QWidget *>(QStringLiteral("txtMensagem"));
        for (int vez = 0; vez < 4 && caixa->focusWidget() != texto; ++vez)
            QTest::keyClick(caixa->focusWidget() ? caixa->focusWidget() : caixa, Qt::Key_Tab);
        if (falha.isEmpty() && caixa->focusWidget() != texto)
            falha = QStringLiteral("Tab does not reach the text");
        QTest::keyClick(caixa->focusWidget() ? caixa->focusWidget() : caixa, Qt::Key_Return);
    });
    vigia.start(5);
    const int respondido = MsgBox(mensagem, estilo, QStringLiteral("Aviso"));
    QVERIFY(exposta);
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
    QVERIFY(mesmaMensagem);
    QVERIFY2(copiado == TextoParaExibicao(mensagem),
             qPrintable(QStringLiteral("%1 characters copied of %2").arg(copiado.size()).arg(mensagem.size())));
    QCOMPARE(respondido, resposta);
}

// Two screens side by side, a large one and a small one, on the offscreen platform; on a real
// display (run by hand, to look at the boxes) its own screens.
int main(int argc, char **argv)
{
    QTemporaryDir pasta;
    const bool foraDaTela = qgetenv("QT_QPA_PLATFORM") == "offscreen";
    const QString config = pasta.filePath(QStringLiteral("telas.json"));
    QFile arquivo(config);
    if (!arquivo.open(QIODevice::WriteOnly))
        return 1;
    arquivo.write(R"({"screens": [
        {"name": "grande", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96},
        {"name": "pequena", "x": 1280, "y": 0, "width": 800, "height": 600, "logicalDpi": 96}]})");
    arquivo.close();
    if (foraDaTela)
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TstCaixaInteira teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_caixainteira.moc"
