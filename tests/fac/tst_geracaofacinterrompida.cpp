// "Gerar Arq" killed (a real child process) at each durable step: the submission file and its
// exchange copy are each the old whole or the new whole, success is never told, the generated
// mark never claims a file that is not on the disk, and the next run writes both again.

#include "ArquivoTexto.h"
#include "FixtureBanco.h"
#include "FixtureFac.h"
#include "ProcessoFilho.h"
#include "ProximaAbertura.h"

#include <QDir>
#include <QtTest>

#include <map>

namespace {

using Arquivos = std::map<QString, QByteArray>; // file name, bytes

// The files of the folder; the temporary files a killed writer leaves are not files of the
// program (the next write into the folder removes them).
Arquivos ArquivosDe(const QString &pasta)
{
    Arquivos a;
    const QDir dir(pasta);
    for (const QString &nome : dir.entryList(QDir::Files | QDir::Hidden))
        if (!nome.contains(SufixoTemporario))
            a[nome] = ConteudoDe(dir.filePath(nome));
    return a;
}

void Repoe(const QString &pasta, const Arquivos &arquivos)
{
    const QDir dir(pasta);
    for (const QString &nome : dir.entryList(QDir::Files | QDir::Hidden))
        QVERIFY(QFile::remove(dir.filePath(nome)));
    for (const auto &[nome, bytes] : arquivos) {
        QFile f(dir.filePath(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
}

const QString Sucesso = QStringLiteral("caixa: Disquete gerado com sucesso!");

} // namespace

class TstGeracaoFacInterrompida : public QObject {
    Q_OBJECT

private slots:
    void geracaoMorta_data();
    void geracaoMorta();
};

void TstGeracaoFacInterrompida::geracaoMorta_data()
{
    QTest::addColumn<bool>("jaGerada");
    QTest::newRow("primeira vez") << false;
    // Generated before, then the FAC changed (which takes its marks away): both files replaced.
    QTest::newRow("sobre os arquivos de antes") << true;
}

void TstGeracaoFacInterrompida::geracaoMorta()
{
    QFETCH(bool, jaGerada);
    PastaComBanco pasta;
    QTemporaryDir destino;
    const FixtureFac f = FacCnpj();
    f.grava();
    // Already consistent: the check does not run, and its lookups play no part.
    Executa(QStringLiteral("UPDATE CONTRIB SET Flg_valid = 'S', Flg_gera = 'N'"));
    const QStringList argumentos{QStringLiteral("gera-fac"), pasta.pasta(), f.chave(), f.sequencial(),
                                 destino.path() + QLatin1Char('/')};
    const auto gera = [&](int n) { return RodaFilho(argumentos + QStringList{QString::number(n)}); };
    const auto gerada = [] { return Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Flg_gera = 'S'")) == 1; };

    if (jaGerada) {
        QVERIFY2(gera(0).saida.contains(Sucesso), "the first generation");
        Executa(QStringLiteral("UPDATE CONTRIB SET No_fantasia = 'Exemplo Novo', Flg_gera = 'N'"));
    }
    const Arquivos antes = ArquivosDe(destino.path());
    const QByteArray dados = ConteudoDe(pasta.banco());

    const FimDoFilho inteira = gera(0);
    QVERIFY2(!inteira.morto && inteira.saida.contains(Sucesso), qPrintable(inteira.saida));
    QVERIFY(gerada());
    const Arquivos novos = ArquivosDe(destino.path());
    QCOMPARE(novos.size(), size_t(2));
    for (const auto &[nome, bytes] : novos)
        QVERIFY2(!antes.count(nome) || antes.at(nome) != bytes, qPrintable(nome));
    const QString fac = f.chave() + QStringLiteral(".fac");
    QVERIFY(novos.count(fac));
    QVERIFY(inteira.passos() > 0);

    for (int n = 1; n <= inteira.passos(); ++n) {
        const QString passo = QStringLiteral("step %1").arg(n);
        Repoe(destino.path(), antes);
        {
            QFile banco(pasta.banco());
            QVERIFY(banco.open(QIODevice::WriteOnly));
            banco.write(dados);
        }
        const FimDoFilho fim = gera(n);
        QVERIFY2(fim.morto && !fim.saida.contains(Sucesso), qPrintable(passo + fim.saida));
        const AberturaSeguinte abertura = AbreDeNovo();
        QVERIFY2(abertura.semTropeco(), qPrintable(passo + abertura.caixas.join(QLatin1Char('\n'))));
        const Arquivos agora = ArquivosDe(destino.path());
        for (const auto &[nome, bytes] : agora) {
            const bool velho = antes.count(nome) && antes.at(nome) == bytes;
            QVERIFY2(velho || (novos.count(nome) && novos.at(nome) == bytes), qPrintable(passo + QLatin1Char(' ') + nome));
        }
        for (const auto &[nome, bytes] : antes)
            QVERIFY2(agora.count(nome), qPrintable(passo + QLatin1Char(' ') + nome));
        QVERIFY2(!gerada() || (agora.count(fac) && agora.at(fac) == novos.at(fac)), qPrintable(passo));

        // The next run writes both files whole, marks the FAC and removes what the kill left.
        const FimDoFilho outra = gera(0);
        QVERIFY2(!outra.morto && outra.saida.contains(Sucesso), qPrintable(passo + outra.saida));
        QVERIFY2(ArquivosDe(destino.path()) == novos && gerada(), qPrintable(passo));
        const QStringList todos = QDir(destino.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(todos.size() == 2, qPrintable(passo + QLatin1Char(' ') + todos.join(QLatin1Char(' '))));
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TstGeracaoFacInterrompida)
#include "tst_geracaofacinterrompida.moc"
