// The export of all data holds every taxpayer's rows: whichever way it runs (the exit by the
// menu, the main window closed, the migration), nothing it writes or changes in the program
// folder (Export, ExportAnt, the safety copy, the new data file) is more open than the data file,
// whatever the mask lets a new file be; a folder lets list it only those who may read it.

#include "FixtureBanco.h"
#include "Continuador.h"
#include "DadosTroca.h"
#include "InstalaTroca.h"
#include "Migracao.h"
#include "MsgBox.h"
#include "Respondedor.h"
#include "frmAbertura.h"
#include "frmPrincipal.h"

#include <QAction>
#include <QDirIterator>
#include <QPointer>
#include <QtTest>

#include <map>
#include <sys/stat.h>

namespace {

// What identifies an entry's state: a change of its bytes, its entries or its bits changes it.
struct Estado {
    ino_t inode;
    qint64 mudanca;
    bool operator==(const Estado &) const = default;
};

// Every entry under the folder (itself left out), by path.
std::map<QString, Estado> Entradas(const QString &pasta)
{
    std::map<QString, Estado> entradas;
    for (QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString caminho = it.next();
        struct stat info {};
        if (::lstat(QFile::encodeName(caminho).constData(), &info) == 0)
            entradas[caminho] = {info.st_ino, qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
    }
    return entradas;
}

unsigned Modo(const QString &caminho)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(caminho).constData(), &info) == 0 ? info.st_mode : 0;
}

// Answers every box as the user who wants it all done: yes, OK, the default folder; no to the
// compaction.
int Responde(const PedidoMsgBox &p)
{
    if (p.texto.startsWith(QStringLiteral("Deseja que o sistema Compacte")))
        return vbNo;
    switch (p.botoes()) {
    case vbYesNo:
    case vbYesNoCancel: return vbYes;
    default: return vbOK;
    }
}

} // namespace

class TstExportacaoPrivada : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void nadaMaisAbertoQueOBanco_data();
    void nadaMaisAbertoQueOBanco();
};

void TstExportacaoPrivada::initTestCase()
{
    // The mask of a user whose new files everyone may read.
    ::umask(022);
    InstalaTroca();
}

void TstExportacaoPrivada::nadaMaisAbertoQueOBanco_data()
{
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<unsigned>("banco");
    for (const char *caminho : {"menu Sair", "janela principal fechada", "migração"}) {
        QTest::addRow("%s, 600", caminho) << QString::fromUtf8(caminho) << 0600u;
        // Shared with the group: its members read the export, no one else does.
        QTest::addRow("%s, 660", caminho) << QString::fromUtf8(caminho) << 0660u;
        QTest::addRow("%s, 640", caminho) << QString::fromUtf8(caminho) << 0640u;
    }
}

void TstExportacaoPrivada::nadaMaisAbertoQueOBanco()
{
    QFETCH(QString, caminho);
    QFETCH(unsigned, banco);
    PastaComBanco pasta;
    {
        EscopoBanco b;
        DadosTroca::Gera(b, 5, 1, 2);
    }
    // What an earlier version left: Export open to everyone, with a file in it.
    const QString exportacao = pasta.caminho(QStringLiteral("Export"));
    QVERIFY(QDir().mkdir(exportacao));
    QVERIFY(::chmod(QFile::encodeName(exportacao).constData(), 0755) == 0);
    {
        QFile antigo(exportacao + QStringLiteral("/F12345678909_01.txt"));
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    QVERIFY(::chmod(QFile::encodeName(exportacao + QStringLiteral("/F12345678909_01.txt")).constData(), 0644) == 0);
    QVERIFY(::chmod(QFile::encodeName(pasta.banco()).constData(), banco) == 0);
    if (caminho == QLatin1String("migração")) {
        CriaBancoDeTeste(pasta.pasta(), NomePrograma::BancoNovo);
    }
    const std::map<QString, Estado> antes = Entradas(pasta.pasta());
    QStringList caixas;

    {
        RespondedorNoEscopo<RespondedorMsgBox> responde(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
            caixas << p.titulo + QStringLiteral(": ") + p.texto;
            return Responde(p);
        });
        Continuador continua;
        if (caminho == QLatin1String("migração")) {
            frmAbertura abertura;
            QCOMPARE(int(AtualizaBancoDados(abertura)), int(frmAbertura::FimAtualizacao::Concluida));
        } else {
            auto *principal = new frmPrincipal;
            QPointer<frmPrincipal> vigia(principal);
            principal->show();
            if (caminho == QLatin1String("menu Sair"))
                principal->mnuSair->trigger();
            else
                principal->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(vigia.isNull());
        }
    }

    for (const QString &caixa : caixas)
        QVERIFY2(!caixa.startsWith(QStringLiteral("Erro")) && !caixa.startsWith(QStringLiteral("Atenção")),
                 qPrintable(caixa));
    // The export ran, and all of it is as private as the data file.
    QVERIFY(QDir(exportacao).entryList(QDir::Files).size() >= 10);
    QVERIFY(QFileInfo::exists(pasta.caminho(QStringLiteral("ExportAnt/F12345678909_01.txt"))));
    if (caminho != QLatin1String("migração"))
        QVERIFY(QFileInfo(pasta.caminho(QStringLiteral("Backup"))).isDir());
    const unsigned pastaLimite = banco | ((banco & 0444) >> 2);
    int vistos = 0;
    for (const auto &[entrada, estado] : Entradas(pasta.pasta())) {
        const auto anterior = antes.find(entrada);
        if (anterior != antes.end() && anterior->second == estado)
            continue;
        const unsigned modo = Modo(entrada);
        const unsigned limite = S_ISDIR(modo) ? pastaLimite : banco;
        QVERIFY2((modo & 0777 & ~limite) == 0,
                 qPrintable(QStringLiteral("%1: %2, limite %3")
                                .arg(entrada, QString::number(modo & 07777, 8), QString::number(limite, 8))));
        ++vistos;
    }
    QVERIFY(vistos >= 6); // Export, ExportAnt, their files
}

QTEST_MAIN(TstExportacaoPrivada)
#include "tst_exportacaoprivada.moc"
