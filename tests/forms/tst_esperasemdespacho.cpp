// A write that waits for the data file while another program (a real child process) holds it runs
// nothing of the program in the meantime: a timer, a key, a close and a deferred delete queued
// before it run once the write has returned, whether the lock came or the wait gave up. The
// hourglass shows meanwhile.

#include "FixtureBanco.h"
#include "ProcessoFilho.h"
#include "VigiaDespacho.h"
#include "VigiaEsperas.h"

#include "Erro.h"
#include "Ponteiro.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

// What ran of the queued work, each marked with whether the write had returned by then.
class Ocorrencias : public QObject {
public:
    void registra(const QString &nome)
    {
        m_lista << nome + (m_retornou ? QStringLiteral(" depois") : QStringLiteral(" durante"));
    }
    void retornou() { m_retornou = true; }
    QStringList lista() const
    {
        QStringList l = m_lista;
        l.sort();
        return l;
    }

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        if (evento->type() == QEvent::Close)
            registra(QStringLiteral("close"));
        return QObject::eventFilter(alvo, evento);
    }

private:
    QStringList m_lista;
    bool m_retornou = false;
};

} // namespace

class TstEsperaSemDespacho : public QObject {
    Q_OBJECT

private slots:
    void nadaCorreNaEspera_data();
    void nadaCorreNaEspera();
};

void TstEsperaSemDespacho::nadaCorreNaEspera_data()
{
    QTest::addColumn<int>("confirmaEmMs"); // 0: the other program never lets go
    QTest::newRow("the lock comes after 1.5 s") << 1500;
    QTest::newRow("the wait gives up") << 0;
}

void TstEsperaSemDespacho::nadaCorreNaEspera()
{
    QFETCH(int, confirmaEmMs);
    const PastaComBanco pasta;
    Ocorrencias ocorrencias;

    QWidget janela;
    auto *caixa = new QLineEdit(&janela);
    janela.installEventFilter(&ocorrencias);
    QObject::connect(caixa, &QLineEdit::textChanged, &ocorrencias,
                     [&] { ocorrencias.registra(QStringLiteral("key")); });
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));

    // An object some event deleted from inside a loop run deeper than this one (a box that
    // closed its window): its deferred delete is due at the first pass of any loop from here on.
    QPointer<QObject> lixo = new QObject;
    QObject::connect(lixo, &QObject::destroyed, &ocorrencias, [&] { ocorrencias.registra(QStringLiteral("delete")); });
    {
        QEventLoop interno;
        QTimer::singleShot(0, &interno, [&] {
            lixo->deleteLater();
            interno.quit();
        });
        interno.exec();
    }
    QVERIFY(lixo);

    QTimer::singleShot(0, &ocorrencias, [&] { ocorrencias.registra(QStringLiteral("timer")); });
    QCoreApplication::postEvent(caixa, new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
    QMetaObject::invokeMethod(&janela, &QWidget::close, Qt::QueuedConnection);

    std::optional<int> erro;
    {
        EscopoBanco::fechaConexoes();
        GravacaoEmCurso outro(pasta.banco(),
                              {QStringLiteral("CREATE TABLE outro_programa AS WITH RECURSIVE n(i) AS "
                                              "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                              "SELECT i, randomblob(1000) AS b FROM n")},
                              confirmaEmMs);
        QVERIFY(outro.pronto());
        const VigiaDespacho despacho;
        const VigiaEsperas esperas;
        try {
            Executa(QStringLiteral("UPDATE PARAMETRO SET in_mostrardialogo = 'S'"));
        } catch (const Erro &e) {
            erro = e.numero();
        }
        ocorrencias.retornou();
        QCOMPARE(ocorrencias.lista(), QStringList());
        QCOMPARE(despacho.dentroDeChamada(), 0);
        QCOMPARE(esperas.esperas().size(), 1);
        QCOMPARE(esperas.semAmpulheta(), 0);
        QVERIFY(!EsperandoArquivo());
        if (confirmaEmMs)
            QVERIFY(outro.confirmada());
    }
    QCOMPARE(erro, confirmaEmMs ? std::optional<int>() : std::optional<int>(NumeroErroBanco::ArquivoEmUso));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM PARAMETRO WHERE in_mostrardialogo = 'S'")),
             confirmaEmMs ? 1 : 0);

    // All of it runs once the program is back in its loop, the key into its box.
    QTRY_COMPARE(ocorrencias.lista(), (QStringList{QStringLiteral("close depois"), QStringLiteral("delete depois"),
                                                   QStringLiteral("key depois"), QStringLiteral("timer depois")}));
    QVERIFY(!lixo);
    QCOMPARE(caixa->text(), QStringLiteral("7"));
    QVERIFY(!janela.isVisible());
}

QTEST_MAIN(TstEsperaSemDespacho)
#include "tst_esperasemdespacho.moc"
