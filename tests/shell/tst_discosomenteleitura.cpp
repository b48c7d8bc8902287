// A disk that may only be read (a tmpfs remounted read-only, in a mount namespace of the child's
// own) under the program's folder, the safety copy's folder or the export's: the program says
// the disk is read-only, never that the user lacks a permission, in the start-up, the replace
// check, the copy and the export alike. Needs root and a mount namespace; skipped without them.

#include "FixtureBanco.h"
#include "ProcessoFilho.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Copies what the folder holds onto a tmpfs mounted over it, remounts that read-only and runs
// the command: all of it in a mount namespace that goes with the child.
const char *const MontaSomenteLeitura = R"(set -e
alvo=$1; copia=$2; shift 2
cp -a "$alvo"/. "$copia"/
mount -t tmpfs -o size=64m tmpfs "$alvo"
cp -a "$copia"/. "$alvo"/
mount -o remount,ro "$alvo"
exec "$@"
)";

QString rodaSobreDiscoSomenteLeitura(const QString &alvo, const QStringList &argumentos)
{
    QTemporaryDir copia;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("unshare"),
            QStringList{QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                        QStringLiteral("sh"), QStringLiteral("-c"), QString::fromLatin1(MontaSomenteLeitura),
                        QStringLiteral("sh"), alvo, copia.path(), QStringLiteral(PELMORA_FILHO)} +
                argumentos);
    p.waitForFinished(300000);
    return QString::fromLocal8Bit(p.readAll());
}

} // namespace

class TstDiscoSomenteLeitura : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ditoSomenteLeitura_data();
    void ditoSomenteLeitura();
};

void TstDiscoSomenteLeitura::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("a read-only disk can only be mounted as root");
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                      QStringLiteral("mount -t tmpfs tmpfs /mnt")}) != 0)
        QSKIP("no mount namespace may be made here");
}

void TstDiscoSomenteLeitura::ditoSomenteLeitura_data()
{
    QTest::addColumn<QString>("subpasta"); // of the program's folder, on the read-only disk
    QTest::addColumn<QStringList>("filho");
    QTest::addColumn<QString>("dito"); // %1 is the program's folder

    QTest::newRow("program folder, start")
        << QString() << QStringList{QStringLiteral("abertura")}
        << QStringLiteral("caixa: Não é possível gravar na pasta do programa:\n%1\n\n"
                          "A pasta está num disco somente para leitura.");
    QTest::newRow("program folder, compaction's replace check")
        << QString() << QStringList{QStringLiteral("manutencao"), QStringLiteral("compactar")}
        << QStringLiteral("caixa: O arquivo %1/Contribuinte.mdb não pode ser substituído: o disco em que ele está é "
                          "somente para leitura.\nNada foi alterado.");
    QTest::newRow("safety copy's folder") << QStringLiteral("Backup") << QStringList{QStringLiteral("copia-seguranca")}
                                          << QStringLiteral("Disco somente para leitura: %1/Backup/");
    QTest::newRow("export folder") << QStringLiteral("Export") << QStringList{QStringLiteral("exporta-todos")}
                                   << QStringLiteral("Disco somente para leitura: %1/Export/");
}

void TstDiscoSomenteLeitura::ditoSomenteLeitura()
{
    QFETCH(QString, subpasta);
    QFETCH(QStringList, filho);
    QFETCH(QString, dito);
    PastaComBanco pasta;
    // A taxpayer, for the export to have a file to write.
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte) VALUES (?, ?, ?)"),
            {QStringLiteral("11144477735"), QStringLiteral("01"), QStringLiteral("ANA")});
    EscopoBanco::fechaConexoes();
    const QString alvo = subpasta.isEmpty() ? pasta.pasta() : pasta.caminho(subpasta);
    QVERIFY(QDir().mkpath(alvo));
    const QString saida = rodaSobreDiscoSomenteLeitura(alvo, QStringList{filho.first(), pasta.pasta()} + filho.mid(1) +
                                                                 QStringList{QStringLiteral("0")});
    QVERIFY2(saida.contains(dito.arg(pasta.pasta())), qPrintable(saida));
    QVERIFY2(!saida.contains(QLatin1String("ermissão")), qPrintable(saida));
}

QTEST_GUILESS_MAIN(TstDiscoSomenteLeitura)
#include "tst_discosomenteleitura.moc"
