// The menu's import of all data, from a folder holding a file it refuses, killed (a real child
// process) at each durable step: the next start takes the data file as it was or as the whole
// import left it, with no working copy or journal left, and the next import brings every row and
// lists the same refusal. Also with a name saved into the data file while the complete working
// copy waits to take its place (the editor closed before the file goes, answered Sim): the data
// file is then also found with that save whole. And over a data file holding the pages of a
// write another process was killed in (its hot journal beside it): the next start finds the rows
// committed before that write, or the import's, never that write's pages.

#include "ArquivoTexto.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "DadosTroca.h"
#include "ExportaTodos.h"
#include "FixtureBanco.h"
#include "ImportaTodos.h"
#include "ProcessoFilho.h"
#include "ProximaAbertura.h"

#include <QDir>
#include <QtTest>

using namespace DadosTroca;

namespace {

Retrato RetratoAtual()
{
    EscopoBanco b;
    return RetratoDoBanco(b);
}

// The program folder's entries, the lock of a running instance aside.
QStringList Entradas(const QString &pasta)
{
    QStringList e = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    e.removeAll(QStringLiteral(".pelmora.lock"));
    return e;
}

const QString Recusado = QStringLiteral("D10000000000002_01_2003.txt");

} // namespace

class TstImportacaoTodosInterrompida : public QObject {
    Q_OBJECT

private slots:
    void importacaoMorta_data();
    void importacaoMorta();
};

void TstImportacaoTodosInterrompida::importacaoMorta_data()
{
    QTest::addColumn<bool>("salvaAntesDaTroca");
    QTest::addColumn<bool>("jornalQuente");
    QTest::newRow("import alone") << false << false;
    QTest::newRow("a save while the copy waits") << true << false;
    QTest::newRow("a killed write's hot journal beside the data file") << false << true;
}

void TstImportacaoTodosInterrompida::importacaoMorta()
{
    QFETCH(bool, salvaAntesDaTroca);
    QFETCH(bool, jornalQuente);
    PastaComBanco pasta;
    {
        EscopoBanco b;
        Gera(b, 4, 1, 3);
    }
    InsereIndices(pasta.banco(), 3000);
    QVERIFY(ExportaTodosDados().semFalhas());
    // The source: every file of the data file, and one declaration the import refuses.
    QTemporaryDir origem;
    const QString export_ = pasta.caminho(NomePrograma::Export);
    for (const QString &nome : QDir(export_).entryList(QDir::Files))
        QVERIFY(QFile::copy(export_ + QLatin1Char('/') + nome, origem.filePath(nome)));
    {
        QFile f(origem.filePath(Recusado));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("DECL_INI01\r\n{0110000000000002200301}\r\nDECL_FIM01\r\n");
    }
    QVERIFY(QDir(export_).removeRecursively());
    // The data file the import replaces differs from what it brings: a taxpayer without its
    // declarations, another that no file holds.
    Executa(QStringLiteral("DELETE FROM Declar WHERE Co_Inscricao = ?"), {Inscricao(1)});
    Executa(QStringLiteral("DELETE FROM DeclCamp WHERE Co_Inscricao = ?"), {Inscricao(1)});
    Executa(QStringLiteral("DELETE FROM Garantido WHERE Co_Inscricao = ?"), {Inscricao(1)});
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual) "
                           "VALUES ('11144477735', '01', '10000000000099')"));
    const Retrato antes = RetratoAtual();
    const QByteArray dados = ConteudoDe(pasta.banco());
    // The data file as the save alone leaves it.
    Executa(
        QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'NOME SALVO' WHERE Nu_cpf_cgc_contrib = '11144477735'"));
    const Retrato salvo = RetratoAtual();
    // The data file as the import finds it: its committed bytes, and the killed write's pages
    // with its journal when asked.
    const auto poeDados = [&] {
        QFile f(pasta.banco());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dados);
        f.close();
        if (jornalQuente)
            QVERIFY(InterrompeTransacao(pasta.banco(), {QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'X'"),
                                                        QStringLiteral("UPDATE INDICE SET va_indice = -1")}));
    };
    poeDados();
    const QStringList entradas = Entradas(pasta.pasta());
    // What is left once the journal's write was undone.
    QStringList esperadas = entradas;
    esperadas.removeAll(NomePrograma::Banco + QStringLiteral("-journal"));
    QStringList argumentos{QStringLiteral("importa-todos"), pasta.pasta(), origem.path() + QLatin1Char('/')};
    if (salvaAntesDaTroca)
        argumentos << QStringLiteral("salva");
    const QString fimConcluido = QStringLiteral("fim: %1 recusados: 1").arg(int(FimImportacaoTodos::Concluida));

    const FimDoFilho inteira = RodaFilho(argumentos + QStringList{QStringLiteral("0")});
    QVERIFY2(!inteira.morto && inteira.saida.contains(fimConcluido) &&
                 inteira.saida.count(QStringLiteral("caixa: ")) == 1 &&
                 inteira.saida.contains(QStringLiteral("Registro com formato de dados invalido.")),
             qPrintable(inteira.saida));
    const Retrato importado = RetratoAtual();
    QVERIFY(importado != antes);
    QCOMPARE(importado.declar.size(), 12);
    QCOMPARE(Entradas(pasta.pasta()), esperadas);
    QVERIFY(inteira.passos() > 0);

    for (int n = 1; n <= inteira.passos(); ++n) {
        const QString passo = QStringLiteral("step %1").arg(n);
        for (const QString &nome : Entradas(pasta.pasta()))
            if (!entradas.contains(nome) || nome.endsWith(QStringLiteral("-journal")))
                QVERIFY(QFile::remove(pasta.caminho(nome)));
        poeDados();
        const FimDoFilho fim = RodaFilho(argumentos + QStringList{QString::number(n)});
        QVERIFY2(fim.morto && !fim.saida.contains(QStringLiteral("fim: ")), qPrintable(passo + fim.saida));

        // The next start: the main window, no box, the data file whole and nothing left over.
        const AberturaSeguinte abertura = AbreDeNovo();
        QVERIFY2(abertura.semTropeco(), qPrintable(passo + abertura.caixas.join(QLatin1Char('\n'))));
        QVERIFY2(!ConfereEstruturaDoArquivo(pasta.banco()), qPrintable(passo));
        QVERIFY2(Conta(QStringLiteral("SELECT count(*) FROM INDICE WHERE va_indice > 0")) == 3000, qPrintable(passo));
        const Retrato depois = RetratoAtual();
        QVERIFY2(depois == antes || depois == importado || (salvaAntesDaTroca && depois == salvo), qPrintable(passo));
        // A save killed before its journal was sealed leaves one the engine ignores, nothing to undo.
        QVERIFY2(!JornalPorDesfazer(pasta.banco()), qPrintable(passo));
        QStringList deixadas = Entradas(pasta.pasta());
        deixadas.removeAll(NomePrograma::Banco + QStringLiteral("-journal"));
        QVERIFY2(deixadas == esperadas,
                 qPrintable(passo + QLatin1Char(' ') + Entradas(pasta.pasta()).join(QLatin1Char(' '))));

        // The next import: every row, and the same refusal.
        QStringList avisos;
        AcompanhamentoImportacao acompanha;
        acompanha.aviso = [&](const QString &texto, const QString &) { avisos << texto; };
        OpcoesImportacaoTodos opcoes;
        opcoes.apagaAntes = true;
        const ResultadoImportacaoTodos r = ImportaTodosDados(origem.path() + QLatin1Char('/'), opcoes, acompanha);
        QVERIFY2(r.fim == FimImportacaoTodos::Concluida && r.recusados.size() == 1 &&
                     r.recusados.front().arquivo == Recusado && avisos.size() == 1,
                 qPrintable(passo + r.erro + avisos.join(QLatin1Char('\n'))));
        QVERIFY2(RetratoAtual() == importado, qPrintable(passo));
        QVERIFY2(Entradas(pasta.pasta()) == esperadas, qPrintable(passo));
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TstImportacaoTodosInterrompida)
#include "tst_importacaotodosinterrompida.moc"
