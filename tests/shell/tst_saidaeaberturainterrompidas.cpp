// The program's clean close, its safety copy, its start and its bulk clean-ups, each killed (a
// real child process) at every durable step: the data file is the old whole or the new whole,
// the mark of the clean close never vouches for bytes other than those it was written for, a
// safety copy is the older copy or a whole new one, a clean-up loses no value and the next run
// of it ends where an uninterrupted one does, and the next start works, with every working file
// gone and nothing else touched.

#include "ArquivoTexto.h"
#include "ArquivosDefeituosos.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "FixtureBanco.h"
#include "ProcessoFilho.h"
#include "ProximaAbertura.h"

#include <QDir>
#include <QDirIterator>
#include <QtTest>

#include <map>

namespace {

using Arquivos = std::map<QString, QByteArray>; // path under the folder, bytes

// Every file under the folder, by its path there.
Arquivos ArquivosDe(const QString &pasta)
{
    Arquivos a;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        a[QDir(pasta).relativeFilePath(caminho)] = ConteudoDe(caminho);
    }
    return a;
}

// Leaves exactly these files in the folder.
void Repoe(const QString &pasta, const Arquivos &arquivos)
{
    QDir dir(pasta);
    for (const QFileInfo &e : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        QVERIFY(e.isDir() ? QDir(e.filePath()).removeRecursively() : QFile::remove(e.filePath()));
    for (const auto &[nome, bytes] : arquivos) {
        QVERIFY(dir.mkpath(QFileInfo(dir.filePath(nome)).path()));
        QFile f(dir.filePath(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
}

// The next start as the user meets it: the main window is reached and no box is shown.
void AbreComoUsuario(const QString &passo)
{
    const AberturaSeguinte abertura = AbreDeNovo();
    QVERIFY2(abertura.semTropeco(), qPrintable(passo + QLatin1Char(' ') + abertura.caixas.join(QLatin1Char('\n'))));
}

QString Passo(int n) { return QStringLiteral("step %1").arg(n); }

} // namespace

class TstSaidaEAberturaInterrompidas : public QObject {
    Q_OBJECT

private slots:
    void saidaLimpaMorta();
    void aberturaMorta();
    void copiaDeSegurancaMorta();
    void limpezaMorta();
};

// The run's last change, the compaction offered on leaving and the mark, killed at each step.
// A start afterwards takes the file; the mark lets it skip the full check only for the very
// bytes it was written for, so a file changed or damaged after the kill is checked whole.
void TstSaidaEAberturaInterrompidas::saidaLimpaMorta()
{
    PastaComBanco pasta;
    const QString banco = pasta.banco();
    const QString marca = CaminhoMarcaConferencia(banco);
    InsereIndices(banco, 3000);
    QVERIFY(MarcaArquivoConferido(banco));
    const Arquivos inicio = ArquivosDe(pasta.pasta());
    // Frees most pages, so the compaction gives other bytes than the change alone.
    const QString ultimaMudanca = QStringLiteral("DELETE FROM INDICE WHERE rowid % 3 <> 0");
    const auto linhas = [] { return Conta(QStringLiteral("SELECT count(*) FROM INDICE")); };

    const FimDoFilho inteira = RodaFilho({QStringLiteral("fecha"), pasta.pasta(), ultimaMudanca, QStringLiteral("0")});
    QVERIFY2(!inteira.morto && inteira.saida.contains(QStringLiteral("marca: 1")), qPrintable(inteira.saida));
    QVERIFY(inteira.passos() > 0);
    QVERIFY(ConfereArquivoNoLugar(banco).pelaMarca);
    QCOMPARE(linhas(), 1000);
    // The bytes each mark vouches for.
    const std::map<QByteArray, QByteArray> marcados{
        {inicio.at(QFileInfo(marca).fileName()), inicio.at(QFileInfo(banco).fileName())},
        {ConteudoDe(marca), ConteudoDe(banco)}};

    for (int n = 1; n <= inteira.passos(); ++n) {
        const QString passo = Passo(n);
        Repoe(pasta.pasta(), inicio);
        const FimDoFilho fim = RodaFilho({QStringLiteral("fecha"), pasta.pasta(), ultimaMudanca, QString::number(n)});
        QVERIFY2(fim.morto, qPrintable(passo + fim.saida));
        AbreComoUsuario(passo);
        if (QTest::currentTestFailed())
            return;
        // The mark's temporary file goes with the other leftovers.
        const QStringList sobras =
            QDir(pasta.pasta())
                .entryList({QLatin1Char('*') + SufixoTemporario + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden);
        QVERIFY2(sobras.isEmpty(), qPrintable(passo + QLatin1Char(' ') + sobras.join(QLatin1Char(' '))));
        QVERIFY2(linhas() == 3000 || linhas() == 1000, qPrintable(passo));

        // As the kill left it: taken, by the mark only when the mark is of these bytes.
        const ConferenciaArquivo c = ConfereArquivoNoLugar(banco);
        QVERIFY2(!c, qPrintable(passo + c.motivo));
        if (c.pelaMarca) {
            const auto v = marcados.find(ConteudoDe(marca));
            QVERIFY2(v != marcados.end() && v->second == ConteudoDe(banco), qPrintable(passo));
        }
        const QByteArray deixado = ConteudoDe(banco);

        // Changed afterwards: checked whole, and taken.
        Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial) VALUES ('11144477737', '01')"));
        const ConferenciaArquivo mudado = ConfereArquivoNoLugar(banco);
        QVERIFY2(!mudado && !mudado.pelaMarca, qPrintable(passo));

        // Damaged afterwards: checked whole, and refused.
        {
            QFile f(banco);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(deixado);
        }
        defeituosos::danificaIndice(banco);
        const ConferenciaArquivo danificado = ConfereArquivoNoLugar(banco);
        QVERIFY2(danificado.defeito == DefeitoArquivo::Danificado && !danificado.pelaMarca, qPrintable(passo));
    }
}

// A start finds what killed runs left: a write of the data file cut short (its hot journal),
// the working files of the compaction, the restore, the import of all data and the migration
// with their journals, and a copy's temporary files. Killed at each step of its clean-up and of
// the undoing of that write, then started again: the data file holds the rows of before the
// cut write, every leftover is gone, and the safety copy, the old data file kept by a
// migration, the export files and a file of the user's are as they were.
void TstSaidaEAberturaInterrompidas::aberturaMorta()
{
    PastaComBanco pasta;
    const QString banco = pasta.banco();
    InsereIndices(banco, 3000);
    const QByteArray dados = ConteudoDe(banco);
    const Arquivos guardados{
        {NomePrograma::Backup + QStringLiteral("/contribuinte.mdb"), dados},
        {NomePrograma::CopiaAntiga(1), dados},
        {NomePrograma::Export + QStringLiteral("/F20000000000_01.txt"), QByteArray("FAC_EXP_01\r\n")},
        {QStringLiteral("notas.txt"), QByteArray("do usuário")},
    };
    Repoe(pasta.pasta(), guardados);
    {
        QFile f(banco);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
    // Working files as a kill in the middle of their transaction leaves them, hot journal beside.
    for (const QString &nome : {NomePrograma::TempImportacao, NomePrograma::TempComprimir}) {
        QVERIFY(QFile::copy(banco, pasta.caminho(nome)));
        QVERIFY(InterrompeTransacao(pasta.caminho(nome), {QStringLiteral("DELETE FROM INDICE")}));
    }
    const QStringList outrasSobras{
        NomePrograma::TempRestaurar,
        NomePrograma::TempRestaurar + QStringLiteral("-journal"),
        NomePrograma::TempMigracao,
        NomePrograma::TempMigracao + QStringLiteral("-wal"),
        NomePrograma::TempMigracao + QStringLiteral("-shm"),
        NomePrograma::Banco + SufixoTemporario + QStringLiteral("a1B2c3"),
        QFileInfo(CaminhoMarcaConferencia(banco)).fileName() + SufixoTemporario + QStringLiteral("q1W2e3"),
        NomePrograma::Backup + QStringLiteral("/contribuinte.mdb") + SufixoTemporario + QStringLiteral("x9Y8z7"),
    };
    for (const QString &nome : outrasSobras) {
        QFile f(pasta.caminho(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("sobra");
    }
    QVERIFY(InterrompeTransacao(
        banco, {QStringLiteral("DELETE FROM INDICE"), QStringLiteral("UPDATE PARAMETRO SET db_versao = 46")}));
    const Arquivos deixados = ArquivosDe(pasta.pasta());

    // What every start must end with: the data file of before the cut write and the files kept.
    const auto confere = [&](const QString &passo) {
        QVERIFY2(!ConfereEstruturaDoArquivo(banco), qPrintable(passo));
        QVERIFY2(Conta(QStringLiteral("SELECT count(*) FROM INDICE")) == 3000, qPrintable(passo));
        QVERIFY2(Conta(QStringLiteral("SELECT db_versao FROM PARAMETRO")) == VersaoBancoEsperada, qPrintable(passo));
        Arquivos agora = ArquivosDe(pasta.pasta());
        QVERIFY2(agora.erase(NomePrograma::Banco) == 1, qPrintable(passo));
        agora.erase(QStringLiteral(".pelmora.lock")); // the single-instance lock's file stays
        QStringList nomes;
        for (const auto &[nome, bytes] : agora)
            nomes << nome;
        QVERIFY2(agora == guardados, qPrintable(passo + QLatin1Char(' ') + nomes.join(QLatin1Char(' '))));
    };

    const FimDoFilho inteira = RodaFilho({QStringLiteral("abertura"), pasta.pasta(), QStringLiteral("0")});
    QVERIFY2(!inteira.morto && inteira.saida.contains(QStringLiteral("abertura: 1")) &&
                 !inteira.saida.contains(QStringLiteral("caixa:")),
             qPrintable(inteira.saida));
    confere(QStringLiteral("whole start"));
    QVERIFY(inteira.passos() > outrasSobras.size());

    for (int n = 1; n <= inteira.passos(); ++n) {
        const QString passo = Passo(n);
        Repoe(pasta.pasta(), deixados);
        const FimDoFilho fim = RodaFilho({QStringLiteral("abertura"), pasta.pasta(), QString::number(n)});
        QVERIFY2(fim.morto && !fim.saida.contains(QStringLiteral("caixa:")), qPrintable(passo + fim.saida));
        AbreComoUsuario(passo);
        confere(passo);
        if (QTest::currentTestFailed())
            return;
    }
}

// The safety copy of the menu into Backup, where an older copy lies, while a write another
// process was killed in left its pages in the data file and its hot journal beside it; killed at
// each step. The next start takes the data file as it was before that write, and Backup holds
// the older copy or a whole copy of the same rows, nothing else.
void TstSaidaEAberturaInterrompidas::copiaDeSegurancaMorta()
{
    PastaComBanco pasta;
    const QString banco = pasta.banco();
    InsereIndices(banco, 3000);
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte) "
                           "VALUES ('11144477735', '01', 'GRAVADO')"));
    const QString copia = pasta.caminho(NomePrograma::Backup + QStringLiteral("/contribuinte.mdb"));
    QVERIFY(QDir(pasta.pasta()).mkdir(NomePrograma::Backup));
    QVERIFY(QFile::copy(banco, copia));
    Executa(QStringLiteral("DELETE FROM INDICE WHERE rowid > 2500"));
    const QStringList gravado = ConteudoDoBanco(banco);
    const QStringList antiga = ConteudoDoBanco(copia);
    QVERIFY(EscopoBanco::fechaConexoes());
    QVERIFY(InterrompeTransacao(banco, {QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'NÃO GRAVADO'"),
                                        QStringLiteral("UPDATE INDICE SET va_indice = -1")}));
    const Arquivos deixados = ArquivosDe(pasta.pasta());
    const QString argumento = QStringLiteral("copia-seguranca");

    const auto confere = [&](const QString &passo) {
        QVERIFY2(!ConfereEstruturaDoArquivo(banco), qPrintable(passo));
        QVERIFY2(ConteudoDoBanco(banco) == gravado, qPrintable(passo));
        QVERIFY2(!ConfereEstruturaDoArquivo(copia), qPrintable(passo));
        const QStringList naCopia = ConteudoDoBanco(copia);
        QVERIFY2(naCopia == gravado || naCopia == antiga, qPrintable(passo));
        Arquivos agora = ArquivosDe(pasta.pasta());
        agora.erase(QStringLiteral(".pelmora.lock"));
        QStringList nomes;
        for (const auto &[nome, bytes] : agora)
            nomes << nome;
        QVERIFY2(nomes ==
                     (QStringList{NomePrograma::Backup + QStringLiteral("/contribuinte.mdb"), NomePrograma::Banco}),
                 qPrintable(passo + QLatin1Char(' ') + nomes.join(QLatin1Char(' '))));
    };

    const FimDoFilho inteira = RodaFilho({argumento, pasta.pasta(), QStringLiteral("0")});
    QVERIFY2(!inteira.morto && inteira.saida.contains(QStringLiteral("com sucesso !")), qPrintable(inteira.saida));
    QVERIFY(inteira.passos() > 0);
    confere(QStringLiteral("whole copy"));
    QCOMPARE(ConteudoDoBanco(copia), gravado);

    for (int n = 1; n <= inteira.passos(); ++n) {
        const QString passo = Passo(n);
        Repoe(pasta.pasta(), deixados);
        const FimDoFilho fim = RodaFilho({argumento, pasta.pasta(), QString::number(n)});
        QVERIFY2(fim.morto && !fim.saida.contains(QStringLiteral("com sucesso !")), qPrintable(passo + fim.saida));
        AbreComoUsuario(passo);
        confere(passo);
        if (QTest::currentTestFailed())
            return;
    }
}

// The clean-up of blank lines, the regrouping of old CFOP codes and the activity conversions,
// killed at each step over many declarations and taxpayers: no value is lost, the next start
// works, and running them again gives what a run never killed gives.
void TstSaidaEAberturaInterrompidas::limpezaMorta()
{
    PastaComBanco pasta;
    const QStringList conversao =
        Coluna(QStringLiteral("SELECT De || ',' || para FROM Conversao_Atividade ORDER BY rowid LIMIT 1"))
            .value(0)
            .split(QLatin1Char(','));
    QCOMPARE(conversao.size(), 2);
    for (int i = 0; i < 40; ++i) {
        const QString inscricao = QStringLiteral("%1").arg(i, 14, 10, QLatin1Char('0'));
        Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                               "Co_ativ_economica, Co_atv_secundaria) VALUES (?, '01', ?, ?, ?)"),
                {QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0')), inscricao, conversao.at(0),
                 conversao.at(0) + conversao.at(0)});
        for (const char *mes : {"200211", "200212", "201005"}) {
            Executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao) VALUES (?, ?)"),
                    {inscricao, QLatin1String(mes)});
            InsereLinha(inscricao, QLatin1String(mes), QStringLiteral("1102"), {1, 0, 0, 0, 0});
            InsereLinha(inscricao, QLatin1String(mes), QStringLiteral("1113"), {10, 2, 0, 0, 0});
            InsereLinha(inscricao, QLatin1String(mes), QStringLiteral("5102"), {});
        }
    }
    const Arquivos inicio = ArquivosDe(pasta.pasta());
    // What no step may lose, and what a whole run leaves.
    const auto soma = [] {
        return Coluna(QStringLiteral("SELECT total(Va_Camp1 + Va_Camp2 + Va_Camp3 + Va_Camp4 + Va_Camp5) "
                                     "FROM DeclCamp"))
            .value(0);
    };
    const auto estado = [] {
        return Coluna(QStringLiteral("SELECT Co_Inscricao || Da_Declaracao || Co_Operacao || ':' || Va_Camp1 || ',' "
                                     "|| Va_Camp2 FROM DeclCamp ORDER BY 1")) +
               Coluna(QStringLiteral("SELECT Co_ativ_economica || '/' || Co_atv_secundaria FROM CONTRIB "
                                     "ORDER BY Nu_cpf_cgc_contrib"));
    };
    const QString somaInicial = soma();

    const FimDoFilho inteira = RodaFilho({QStringLiteral("limpeza"), pasta.pasta(), QStringLiteral("0")});
    QVERIFY2(!inteira.morto && !inteira.saida.contains(QStringLiteral("caixa:")), qPrintable(inteira.saida));
    QVERIFY(inteira.passos() > 0);
    const QStringList final = estado();
    QVERIFY(final.contains(QStringLiteral("00000000000000200212") + CfopNovoDe(QStringLiteral("1113")) + ":11.0,2.0"));
    QVERIFY(!final.join(QLatin1Char(' ')).contains(QStringLiteral("5102:")));

    for (int n = 1; n <= inteira.passos(); ++n) {
        const QString passo = Passo(n);
        Repoe(pasta.pasta(), inicio);
        const FimDoFilho fim = RodaFilho({QStringLiteral("limpeza"), pasta.pasta(), QString::number(n)});
        QVERIFY2(fim.morto, qPrintable(passo + fim.saida));
        AbreComoUsuario(passo);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(soma() == somaInicial, qPrintable(passo));
        const FimDoFilho denovo = RodaFilho({QStringLiteral("limpeza"), pasta.pasta(), QStringLiteral("0")});
        QVERIFY2(!denovo.morto && !denovo.saida.contains(QStringLiteral("caixa:")), qPrintable(passo + denovo.saida));
        QVERIFY2(estado() == final, qPrintable(passo));
    }
}

QTEST_MAIN(TstSaidaEAberturaInterrompidas)
#include "tst_saidaeaberturainterrompidas.moc"
