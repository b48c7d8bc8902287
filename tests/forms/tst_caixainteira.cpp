// A message box is read whole on the screen it shows on, a large one and a small one: the error
// report with the longest descriptions the program writes (a long sentence, a deep path, a
// folder name as long as a name can be) keeps its text inside the box and the box inside the
// screen, wrapping only what the screen cannot hold; a short text makes no wide box; the text
// can be selected, and Ctrl+C copies it.

#include "Erro.h"
#include "MsgBox.h"
#include "TrataErro.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QString pastaFunda(const QString &pasta)
{
    QString caminho = QStringLiteral("/home/contabilidade");
    for (int i = 1; i <= 14; ++i)
        caminho += u'/' + pasta.arg(2000 + i);
    return caminho + QStringLiteral("/Contribuinte.mdb");
}

// What the box shows, as seen once it is up; empty when it went wrong.
struct Vista {
    QRect caixa;
    QRect rotulo; // in global coordinates
    QRect tela;
    QString texto;
    bool quebra = false;
    bool selecionavel = false;
    QString copiado;
    QString falha;
};

Vista olha(QMessageBox *caixa)
{
    Vista v;
    auto *rotulo = caixa->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!rotulo) {
        v.falha = QStringLiteral("no label");
        return v;
    }
    v.caixa = caixa->frameGeometry();
    v.rotulo = QRect(rotulo->mapToGlobal(QPoint(0, 0)), rotulo->size());
    v.tela = caixa->screen()->availableGeometry();
    // Without the breaks a word wider than the screen gets, which copying leaves out.
    v.texto = rotulo->text().remove(QChar(0x200B));
    v.quebra = rotulo->wordWrap();
    v.selecionavel = rotulo->textInteractionFlags() & Qt::TextSelectableByMouse;
    // The room the text takes at the label's width, as the label lays it out.
    const QRect conteudo = rotulo->contentsRect();
    const QRect ocupado =
        rotulo->fontMetrics().boundingRect(QRect(0, 0, conteudo.width(), 100000),
                                           int(rotulo->alignment()) | (v.quebra ? Qt::TextWordWrap : 0), rotulo->text());
    if (ocupado.width() > conteudo.width() || ocupado.height() > conteudo.height())
        v.falha = QStringLiteral("text of %1x%2 in a label of %3x%4")
                      .arg(ocupado.width())
                      .arg(ocupado.height())
                      .arg(conteudo.width())
                      .arg(conteudo.height());
    QApplication::clipboard()->clear();
    QTest::keyClick(caixa, Qt::Key_C, Qt::ControlModifier);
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
};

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
    for (int tela = 0; tela < telas.size(); ++tela)
        for (auto it = descricoes.cbegin(); it != descricoes.cend(); ++it)
            QTest::addRow("%dx%d screen, %s", telas[tela]->geometry().width(), telas[tela]->geometry().height(),
                          qPrintable(it.key()))
                << tela << it.value() << (it.key() != QStringLiteral("short"));
}

void TstCaixaInteira::inteira()
{
    QFETCH(int, tela);
    QFETCH(QString, descricao);
    QFETCH(bool, larga);

    // The window the box comes from, on the screen to try.
    QScreen *alvo = QGuiApplication::screens().at(tela);
    QWidget janela;
    janela.setGeometry(QRect(alvo->geometry().topLeft() + QPoint(20, 20), QSize(300, 200)));
    janela.show();
    QApplication::setActiveWindow(&janela);
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    QCOMPARE(janela.screen(), alvo);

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
        vista = olha(caixa);
        caixa->accept();
    });
    vigia.start(10);
    ErroPendente::define(Erro(3044, descricao, QStringLiteral("Pelmora")));
    TrataErro("9999");
    QVERIFY(vista_);

    QVERIFY2(vista.falha.isEmpty(), qPrintable(vista.falha));
    QVERIFY(vista.texto.contains(descricao));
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
    QVERIFY2(vista.caixa.contains(vista.rotulo), qPrintable(dentro(vista.rotulo, vista.caixa)));
    // A short text makes no wide box.
    if (!larga)
        QVERIFY2(vista.caixa.width() < 400,
                 qPrintable(dentro(vista.caixa, vista.tela)));
    QVERIFY(vista.selecionavel);
    QCOMPARE(vista.copiado, vista.texto);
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
