// The menu's export of all data over an Export folder an earlier export filled, killed (a real
// child process) at each durable step: every file left in Export and ExportAnt is the earlier
// export's whole file or the new one's, never a part or a working copy under a final name; the
// data file is untouched, and the next export fills Export exactly as a run never killed does
// and keeps no working file of the killed run in ExportAnt.

#include "ArquivoTexto.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "DadosTroca.h"
#include "ExportaTodos.h"
#include "FixtureBanco.h"
#include "ProcessoFilho.h"

#include <QDir>
#include <QtTest>

#include <map>

using namespace DadosTroca;

namespace {

using Arquivos = std::map<QString, QByteArray>;

Arquivos ArquivosDe(const QString &pasta)
{
    Arquivos a;
    for (const QString &nome : QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        a[nome] = ConteudoDe(pasta + QLatin1Char('/') + nome);
    return a;
}

bool Recria(const QString &pasta, const Arquivos &arquivos)
{
    if (!QDir(pasta).removeRecursively() || !QDir().mkpath(pasta))
        return false;
    for (const auto &[nome, bytes] : arquivos) {
        QFile f(pasta + QLatin1Char('/') + nome);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

// What is wrong with a folder whose every file must be absent, whole as in one of the two exports,
// or (if allowed) a working file under its working name; empty when nothing is.
QString Confere(const QString &pasta, const Arquivos &antigos, const Arquivos &novos, bool comTemporarios)
{
    QStringList erros;
    for (const auto &[nome, bytes] : ArquivosDe(pasta)) {
        const auto antigo = antigos.find(nome);
        const auto novo = novos.find(nome);
        if (antigo == antigos.end() && novo == novos.end()) {
            if (!comTemporarios || !nome.contains(SufixoTemporario))
                erros << QStringLiteral("unknown file ") + nome;
        } else if (!(antigo != antigos.end() && antigo->second == bytes) &&
                   !(novo != novos.end() && novo->second == bytes)) {
            erros << QStringLiteral("partial or mixed file ") + nome;
        }
    }
    return erros.join(QLatin1Char(' '));
}

} // namespace

class TstExportacaoTodosInterrompida : public QObject {
    Q_OBJECT

private slots:
    void exportacaoMorta();
};

void TstExportacaoTodosInterrompida::exportacaoMorta()
{
    PastaComBanco pasta;
    {
        EscopoBanco b;
        Gera(b, 3, 1, 2);
    }
    const QString export_ = pasta.caminho(NomePrograma::Export);
    const QString anterior = pasta.caminho(NomePrograma::ExportAnt);
    QVERIFY(ExportaTodosDados().semFalhas());
    const Arquivos antigos = ArquivosDe(export_);
    QVERIFY(!antigos.empty());
    QVERIFY(QDir(anterior).removeRecursively());

    // Since the earlier export: a FAC changed, a taxpayer's declarations gone (its files stay in
    // the earlier export only).
    Executa(QStringLiteral("UPDATE CONTRIB SET No_fantasia = 'Outra Fantasia' WHERE Nu_inscricao_estadual = ?"),
            {Inscricao(0)});
    for (const QString &tabela : {QStringLiteral("Declar"), QStringLiteral("DeclCamp"), QStringLiteral("Garantido")})
        Executa(QStringLiteral("DELETE FROM %1 WHERE Co_Inscricao = ?").arg(tabela), {Inscricao(2)});
    const QByteArray dados = ConteudoDe(pasta.banco());
    const QStringList argumentos{QStringLiteral("exporta-todos"), pasta.pasta()};

    const FimDoFilho inteira = RodaFilho(argumentos + QStringList{QStringLiteral("0")});
    QVERIFY2(!inteira.morto && inteira.saida.contains(QStringLiteral("fim: 3 4 falhas: 0")), qPrintable(inteira.saida));
    QVERIFY(inteira.passos() > 0);
    const Arquivos novos = ArquivosDe(export_);
    QCOMPARE(ArquivosDe(anterior), antigos);
    QVERIFY(novos != antigos);
    QCOMPARE(ConteudoDe(pasta.banco()), dados);

    for (int n = 1; n <= inteira.passos(); ++n) {
        const QString passo = QStringLiteral("step %1: ").arg(n);
        QVERIFY(Recria(export_, antigos));
        QVERIFY(QDir(anterior).removeRecursively());
        const FimDoFilho fim = RodaFilho(argumentos + QStringList{QString::number(n)});
        QVERIFY2(fim.morto && !fim.saida.contains(QStringLiteral("fim: ")), qPrintable(passo + fim.saida));

        const QString emExport = Confere(export_, antigos, novos, true);
        QVERIFY2(emExport.isEmpty(), qPrintable(passo + emExport));
        const QString emAnterior = Confere(anterior, antigos, Arquivos(), true);
        QVERIFY2(emAnterior.isEmpty(), qPrintable(passo + emAnterior));
        QVERIFY2(ConteudoDe(pasta.banco()) == dados, qPrintable(passo));
        QVERIFY2(!ConfereEstruturaDoArquivo(pasta.banco()), qPrintable(passo));

        // The next export, not killed: Export exactly as the run never killed left it.
        const FimDoFilho seguinte = RodaFilho(argumentos + QStringList{QStringLiteral("0")});
        QVERIFY2(!seguinte.morto && seguinte.saida.contains(QStringLiteral("fim: 3 4 falhas: 0")),
                 qPrintable(passo + seguinte.saida));
        QVERIFY2(ArquivosDe(export_) == novos, qPrintable(passo));
        // What the killed run left moves aside whole; its working files are not kept.
        const QString depois = Confere(anterior, antigos, novos, false);
        QVERIFY2(depois.isEmpty(), qPrintable(passo + depois));
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TstExportacaoTodosInterrompida)
#include "tst_exportacaotodosinterrompida.moc"
