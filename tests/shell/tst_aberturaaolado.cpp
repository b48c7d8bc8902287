// Two installations, each program folder's data file a link to one shared file. What one
// program's job keeps beside the shared file is its own: another program's start leaves it while
// the job runs (a real child process held at the step that puts its working file in place), and
// the job ends as it would alone. What a killed job left there (a copy beside the link's target)
// goes at the next start, in that folder as in the program's. Where the shared folder's file
// system has no flock, what a killed job left stays, told once, and never stands in a later job's
// way.

#include "ArquivoTexto.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "FixtureBanco.h"
#include "Manutencao.h"
#include "ProcessoFilho.h"
#include "ProximaAbertura.h"
#include "SemFlock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

// The shared file (with a row that tells it from a safety copy) and two program folders whose
// data file is a link to it.
class Compartilhado {
public:
    Compartilhado()
    {
        // Made as its own program folder would make it, then reached only through the links.
        m_banco = std::make_unique<PastaComBanco>();
        for (const QTemporaryDir *pasta : {&m_a, &m_b})
            if (!QFile::link(banco(), QDir(pasta->path()).filePath(NomePrograma::Banco)))
                throw std::runtime_error("link not made");
        Executa(QStringLiteral("INSERT INTO INDICE (da_indice, va_indice) VALUES ('199901', 1)"), {}, banco());
        DefinePastaPrograma(m_a.path());
    }
    QString compartilhada() const { return m_banco->pasta(); }
    QString banco() const { return m_banco->banco(); }
    QString a() const { return m_a.path(); }
    QString b() const { return m_b.path(); }
    // The writer's temporaries and the working files in the shared folder and the program's.
    QStringList sobras() const
    {
        QStringList achadas;
        for (const QString &pasta : {compartilhada(), a(), QDir(a()).filePath(NomePrograma::Backup)}) {
            const QDir dir(pasta);
            for (const QString &nome : dir.entryList(QDir::Files | QDir::Hidden))
                if (NomeTemporario(nome) || nome.startsWith(QLatin1String("Temp")))
                    achadas << dir.filePath(nome);
        }
        return achadas;
    }

private:
    std::unique_ptr<PastaComBanco> m_banco;
    QTemporaryDir m_a, m_b;
};

// A's safety copy, without the shared file's row.
void PoeCopiaDeSeguranca(const Compartilhado &c)
{
    const QString backup = QDir(c.a()).filePath(NomePrograma::Backup);
    QVERIFY(QDir().mkpath(backup));
    const QString copia = QDir(backup).filePath(QStringLiteral("contribuinte.mdb"));
    CopiaArquivoDeDados(c.banco(), copia);
    Executa(QStringLiteral("DELETE FROM INDICE"), {}, copia);
    EscopoBanco::fechaConexoes();
}

qint64 Indices(const QString &banco) { return Conta(QStringLiteral("SELECT count(*) FROM INDICE"), {}, banco); }

ino_t Inode(const QString &caminho)
{
    struct stat info {};
    return ::stat(QFile::encodeName(caminho).constData(), &info) == 0 ? info.st_ino : 0;
}

const QString ParaNoLugar = QStringLiteral("para:Substituicao:") + NomePrograma::Banco;

} // namespace

class TstAberturaAoLado : public QObject {
    Q_OBJECT

private slots:
    void trabalhoDeOutroFica_data();
    void trabalhoDeOutroFica();
    void trabalhoRemovidoPorOutro_data() { trabalhoDeOutroFica_data(); }
    void trabalhoRemovidoPorOutro();
    void copiaMortaRemovida_data();
    void copiaMortaRemovida();
    void sobraSemFlock_data();
    void sobraSemFlock();
};

void TstAberturaAoLado::trabalhoDeOutroFica_data()
{
    QTest::addColumn<QString>("tarefa");   // the child's job in A
    QTest::addColumn<QString>("trabalho"); // its working file beside the shared file
    QTest::addColumn<QString>("fim");      // what it says when it ended well
    QTest::addColumn<qint64>("indices");   // the shared file's INDICE rows afterwards
    QTest::newRow("compaction") << "compactar" << NomePrograma::TempComprimir << "caixa: Compactação concluída !"
                                << qint64(1);
    QTest::newRow("restore") << "restaurar" << NomePrograma::TempRestaurar
                             << "caixa: Cópia de contribuinte.mdb restaurada" << qint64(0);
    QTest::newRow("import of all data") << "importar" << NomePrograma::TempImportacao << "fim: 0 recusados: 0"
                                        << qint64(1);
}

namespace {
// The child's arguments for the job, held where its working file is about to take the data file's
// place; an import's source is an empty folder (every row deleted, INDICE kept).
QStringList Tarefa(const QString &tarefa, const Compartilhado &c, const QString &origem,
                   const QString &parada = ParaNoLugar)
{
    return tarefa == QLatin1String("importar") ? QStringList{QStringLiteral("importa-todos"), c.a(), origem, parada}
                                               : QStringList{QStringLiteral("manutencao"), c.a(), tarefa, parada};
}
} // namespace

void TstAberturaAoLado::trabalhoDeOutroFica()
{
    QFETCH(QString, tarefa);
    QFETCH(QString, trabalho);
    QFETCH(QString, fim);
    QFETCH(qint64, indices);
    const Compartilhado c;
    PoeCopiaDeSeguranca(c);
    const QTemporaryDir origem;
    const QStringList argumentos = Tarefa(tarefa, c, origem.path());
    const QString aoLado = QDir(c.compartilhada()).filePath(trabalho);
    {
        FilhoPronto job(argumentos);
        QVERIFY(job.pronto());
        QVERIFY(QFileInfo(aoLado).isFile());
        // B starts while A's job holds its working file.
        const FimDoFilho inicio = RodaFilho({QStringLiteral("abertura"), c.b(), QStringLiteral("0")});
        QVERIFY2(!inicio.morto && inicio.saida.contains(QLatin1String("abertura:")), qPrintable(inicio.saida));
        QVERIFY(QFileInfo(aoLado).isFile());
        job.continua();
        QVERIFY(job.disse(fim.toUtf8().constData()));
    }
    EscopoBanco::fechaConexoes();
    QCOMPARE(Indices(c.banco()), indices);
    QCOMPARE(QFileInfo(QDir(c.a()).filePath(NomePrograma::Banco)).symLinkTarget(), c.banco());
    QCOMPARE(c.sobras(), QStringList());
}

// A program that does not hold back (an older version's start, a user) removes the working file
// under the job: the job says so, naming the file, and the shared file is as it was.
void TstAberturaAoLado::trabalhoRemovidoPorOutro()
{
    QFETCH(QString, tarefa);
    QFETCH(QString, trabalho);
    const Compartilhado c;
    PoeCopiaDeSeguranca(c);
    const QTemporaryDir origem;
    const QString aoLado = QDir(c.compartilhada()).filePath(trabalho);
    const QStringList antes = ConteudoDoBanco(c.banco());
    EscopoBanco::fechaConexoes();
    {
        FilhoPronto job(Tarefa(tarefa, c, origem.path()));
        QVERIFY(job.pronto());
        QVERIFY(QFile::remove(aoLado));
        job.continua();
        QVERIFY(job.disse(qPrintable(QStringLiteral("O arquivo de trabalho ") + aoLado +
                                     QStringLiteral(" foi removido por outro programa; nada foi alterado."))));
        QVERIFY(!job.disse("Caminho não encontrado"));
    }
    QCOMPARE(ConteudoDoBanco(c.banco()), antes);
    QCOMPARE(c.sobras(), QStringList());
}

void TstAberturaAoLado::copiaMortaRemovida_data()
{
    QTest::addColumn<bool>("restauracao"); // the restore's copy, else a new data file put in place from A
    QTest::newRow("new data file from the program folder") << false;
    QTest::newRow("restore") << true;
}

// Killed at each durable step of a copy beside the shared file, then started again: neither folder
// keeps a copy, and the data file is the old whole or the new whole.
void TstAberturaAoLado::copiaMortaRemovida()
{
    QFETCH(bool, restauracao);
    const auto argumentos = [&](const Compartilhado &c, int n) {
        return restauracao
                   ? QStringList{QStringLiteral("manutencao"), c.a(), QStringLiteral("restaurar"), QString::number(n)}
                   : QStringList{QStringLiteral("substitui"), c.a(), QDir(c.a()).filePath(NomePrograma::TempMigracao),
                                 QString::number(n)};
    };
    const auto prepara = [&](const Compartilhado &c) {
        if (restauracao) {
            PoeCopiaDeSeguranca(c);
            return;
        }
        const QString novo = QDir(c.a()).filePath(NomePrograma::TempMigracao);
        CopiaArquivoDeDados(c.banco(), novo);
        Executa(QStringLiteral("DELETE FROM INDICE"), {}, novo);
        EscopoBanco::fechaConexoes();
    };
    int passos = 0;
    {
        const Compartilhado c;
        prepara(c);
        const FimDoFilho inteiro = RodaFilho(argumentos(c, 0));
        passos = inteiro.passos();
        QVERIFY2(passos > 0 && !inteiro.saida.contains(QLatin1String("erro:")), qPrintable(inteiro.saida));
        QCOMPARE(Indices(c.banco()), qint64(0));
        QCOMPARE(c.sobras(), QStringList());
    }
    for (int n = 1; n <= passos; ++n) {
        const QString passo = QStringLiteral("step %1").arg(n);
        const Compartilhado c;
        prepara(c);
        const FimDoFilho morto = RodaFilho(argumentos(c, n));
        QVERIFY2(morto.morto, qPrintable(passo));
        DefinePastaPrograma(c.a());
        const AberturaSeguinte abertura = AbreDeNovo();
        QVERIFY2(abertura.semTropeco(), qPrintable(passo + QLatin1Char(' ') + abertura.caixas.join(QLatin1Char('\n'))));
        QVERIFY2(c.sobras().isEmpty(), qPrintable(passo + QLatin1Char(' ') + c.sobras().join(QLatin1Char(' '))));
        QVERIFY2(QStringList({QStringLiteral("0"), QStringLiteral("1")}).contains(QString::number(Indices(c.banco()))),
                 qPrintable(passo));
        QCOMPARE(QFileInfo(QDir(c.a()).filePath(NomePrograma::Banco)).symLinkTarget(), c.banco());
        EscopoBanco::fechaConexoes();
    }
}

void TstAberturaAoLado::sobraSemFlock_data()
{
    QTest::addColumn<QString>("tarefa");
    QTest::addColumn<QString>("parada"); // where the job is killed
    QTest::addColumn<QString>("fim");    // what it says when it ended well
    QTest::newRow("compaction") << "compactar" << ParaNoLugar << "caixa: Compactação concluída !";
    QTest::newRow("restore") << "restaurar" << ParaNoLugar << "caixa: Cópia de contribuinte.mdb restaurada";
    QTest::newRow("restore, in its copy's temporary")
        << "restaurar" << QStringLiteral("para:Conclusao:") + NomePrograma::TempRestaurar
        << "caixa: Cópia de contribuinte.mdb restaurada";
    QTest::newRow("import of all data") << "importar" << ParaNoLugar << "fim: 0 recusados: 0";
}

// The shared folder's file system has no flock: a killed job's files there cannot be told from a
// running program's. Killed twice, each time started again: the start tells once of what stays.
// Then the job and the exit's compaction end well, beside what stays, and the safety copy is
// offered. A start where the lock can be taken removes all of it.
void TstAberturaAoLado::sobraSemFlock()
{
    QFETCH(QString, tarefa);
    QFETCH(QString, parada);
    QFETCH(QString, fim);
    const Compartilhado c;
    PoeCopiaDeSeguranca(c);
    const QTemporaryDir origem;
    QStringList deixadas;
    {
        const FilhosSemFlock semFlock(c.compartilhada());
        for (int morte = 1; morte <= 2; ++morte) {
            {
                FilhoPronto job(Tarefa(tarefa, c, origem.path(), parada));
                QVERIFY(job.pronto());
            }
            QStringList novas = c.sobras();
            for (const QString &deixada : std::as_const(deixadas))
                novas.removeOne(deixada);
            QVERIFY2(!novas.isEmpty(), qPrintable(c.sobras().join(QLatin1Char(' '))));
            deixadas << novas;
            const FimDoFilho inicio = RodaFilho({QStringLiteral("abertura"), c.a(), QStringLiteral("0")});
            QVERIFY2(inicio.saida.contains(QLatin1String("abertura: 1")), qPrintable(inicio.saida));
            QVERIFY2(inicio.saida.count(QLatin1String("caixa: ")) == 1 &&
                         inicio.saida.contains(QStringLiteral("caixa: ") + AvisoSobrasIncertas(novas)),
                     qPrintable(inicio.saida));
        }
        const FimDoFilho inicio = RodaFilho({QStringLiteral("abertura"), c.a(), QStringLiteral("0")});
        QVERIFY2(inicio.saida.contains(QLatin1String("abertura: 1")) &&
                     !inicio.saida.contains(QLatin1String("caixa: ")),
                 qPrintable(inicio.saida));

        const FimDoFilho job = RodaFilho(Tarefa(tarefa, c, origem.path(), QStringLiteral("0")));
        QVERIFY2(job.saida.contains(fim), qPrintable(job.saida));
        const ino_t arquivo = Inode(c.banco());
        const FimDoFilho saida = RodaFilho({QStringLiteral("sai"), c.a(), QStringLiteral("0")});
        QVERIFY2(saida.saida.contains(QStringLiteral("caixa: Deseja gerar a Cópia de Segurança agora ?")) &&
                     saida.saida.contains(QLatin1String("sai: 1")),
                 qPrintable(saida.saida.right(300)));
        // Compacted: another file has the name.
        QVERIFY(Inode(c.banco()) != arquivo);
        QCOMPARE(QFileInfo(QDir(c.a()).filePath(NomePrograma::Banco)).symLinkTarget(), c.banco());
        // Neither job left anything of its own.
        QStringList agora = c.sobras();
        agora.sort();
        deixadas.sort();
        QCOMPARE(agora, deixadas);
    }
    const AberturaSeguinte abertura = AbreDeNovo();
    QVERIFY2(abertura.semTropeco(), qPrintable(abertura.caixas.join(QLatin1Char('\n'))));
    EscopoBanco::fechaConexoes();
    QCOMPARE(c.sobras(), QStringList());
    QVERIFY(!QFile::exists(QDir(c.a()).filePath(NomePrograma::SobrasAvisadas)));
}

QTEST_MAIN(TstAberturaAoLado)
#include "tst_aberturaaolado.moc"
