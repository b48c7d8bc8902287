#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoColacao.h"
#include "BancoRotinas.h"
#include "ConferenciaArquivo.h"
#include "Erro.h"
#include "ErroLancado.h"
#include "FalhaDiscoBanco.h"
#include "Globais.h"
#include "LeituraNegada.h"
#include "ProcessoFilho.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>


namespace {

// A data file made directly with the engine, independent of the layer under test.
void criaArquivo(const QString &caminho, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr),
             SQLITE_OK);
    char *msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    const QString erro = QString::fromUtf8(msg ? msg : "");
    sqlite3_free(msg);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(erro));
}

const char *EsquemaTeste =
    "CREATE TABLE Linha (Co_Inscricao TEXT NOT NULL DEFAULT '', Co_Operacao TEXT NOT NULL DEFAULT '',"
    " Va_Camp1 REAL NOT NULL DEFAULT 0, Nome TEXT NOT NULL DEFAULT '',"
    " PRIMARY KEY (Co_Inscricao, Co_Operacao)) STRICT;"
    "CREATE TABLE REGFISC (Co_regiao_fiscal TEXT NOT NULL PRIMARY KEY, no_regiao_fiscal TEXT NOT NULL DEFAULT '') "
    "STRICT;"
    "INSERT INTO REGFISC VALUES ('001', 'Capital'), ('002', 'Litoral');"
    "CREATE VIEW Consulta1 AS SELECT * FROM REGFISC;";

// The program waits for the user: its event loop blocks until a timer ends the wait, after
// running `durante` (what another program does to the file meanwhile).
void esperaPeloUsuario(const std::function<void()> &durante = {})
{
    QEventLoop espera;
    QTimer::singleShot(10, &espera, [&] {
        if (durante)
            durante();
        espera.quit();
    });
    espera.exec();
}

// One value read from the file with the engine alone.
QString leDireto(const QString &caminho, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    QString valor;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        valor = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return valor;
}

// The whole file, empty when it is not there.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstBanco : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void arquivoAusenteEhErroENadaCria();
    void escoposAninhadosCompartilhamConexao();
    void conexaoDoArquivoFicaEntreEscopos();
    void conexaoNaoFicaNoArquivoSubstituido_data();
    void conexaoNaoFicaNoArquivoSubstituido();
    void substituicaoNaoDeixaJornalDoVelho_data();
    void substituicaoNaoDeixaJornalDoVelho();
    void copiaLevaSoOQueFoiGravado_data();
    void copiaLevaSoOQueFoiGravado();
    void copiaDanificadaNaoSubstituiAAntiga();
    void cadaThreadTemSuaConexao();
    void escopoLeOArquivoQueEstaNoCaminho();
    void esperaPeloUsuarioSoltaConexao_data();
    void esperaPeloUsuarioSoltaConexao();
    void esperaDentroDeUmEscopoGuardaConexao();
    void camposPorNomePosicaoEErros();
    void valoresComAspasVoltamIguais_data();
    void valoresComAspasVoltamIguais();
    void textosDeUmComandoVoltamInteiros();
    void percorreLeComoConsulta();
    void transacaoDesfazGravacaoQueFalha();
    void transacaoAninhadaDesfazSoASuaParte();
    void transacaoQueLeEGravaEsperaOutroPrograma_data();
    void transacaoQueLeEGravaEsperaOutroPrograma();
    void transacaoQueSoLeNaoEspera_data();
    void transacaoQueSoLeNaoEspera();
    void chamadaEmCursoEnquantoAlgoEstaPreso();
    void transacaoPerdidaNaoConfirmaNada_data();
    void transacaoPerdidaNaoConfirmaNada();
    void falhasDoDiscoComNumerosDosArquivos();
    void instantaneoPermiteGravarDuranteLeitura();
    void aspasDuplasNaoSaoTexto();
    void colacaoPtBrOrdenaComoLeitor();
    void edicaoPorChave();
    void modoDeJornalDelete();
    void quantidadeDeValoresConfere();

    void caminhoBancoEResolvedor();
    void tabelaExiste_data();
    void tabelaExiste();
    void existeRegistro();
    void existeRegistroLancaNoErro();
    void arquivoExiste();
    void moveArquivo();
    void tipoAspas_data();
    void tipoAspas();

private:
    // Rows enough that a write of them all spills out of a small cache.
    void preencheLinhas(int quantas)
    {
        EscopoBanco b;
        b.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao, Nome) WITH RECURSIVE n(i) AS (SELECT 1 "
                                 "UNION ALL SELECT i + 1 FROM n WHERE i < ?) SELECT i, 'A', 'gravado' FROM n"),
                  {quantas});
    }

    QTemporaryDir *m_pasta = nullptr;
    QString m_banco;
};

void TstBanco::init()
{
    m_pasta = new QTemporaryDir;
    QVERIFY(m_pasta->isValid());
    DefinePastaPrograma(m_pasta->path());
    m_banco = m_pasta->filePath(QStringLiteral("Contribuinte.mdb"));
    criaArquivo(m_banco, EsquemaTeste);
}

void TstBanco::cleanup()
{
    QCOMPARE(EscopoBanco::conexoesEmUso(), 0);
    QVERIFY(EscopoBanco::fechaConexoes());
    QCOMPARE(EscopoBanco::conexoesAbertas(), 0);
    delete m_pasta;
    m_pasta = nullptr;
}

void TstBanco::arquivoAusenteEhErroENadaCria()
{
    const QString ausente = m_pasta->filePath(QStringLiteral("nao_existe.mdb"));
    QCOMPARE(ErroLancado([&] { EscopoBanco b(ausente); }), NumeroErroBanco::ArquivoNaoEncontrado);
    QVERIFY(!QFile::exists(ausente));
    QCOMPARE(EscopoBanco::conexoesAbertas(), 0);

    // A file that is not a data file is refused when opened, not at the first query.
    const QString texto = m_pasta->filePath(QStringLiteral("texto.mdb"));
    QFile f(texto);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    QVERIFY(ErroLancado([&] { EscopoBanco b(texto); }) != 0);
    QCOMPARE(EscopoBanco::conexoesAbertas(), 0);
}

void TstBanco::escoposAninhadosCompartilhamConexao()
{
    {
        EscopoBanco externo;
        QCOMPARE(EscopoBanco::conexoesAbertas(), 1);
        QCOMPARE(EscopoBanco::conexoesAbertas(m_banco), 1);
        TransacaoBanco t(externo);
        externo.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('1', 'A')"));
        {
            // The inner scope sees the outer scope's uncommitted row: it is the same connection.
            EscopoBanco interno(m_banco);
            QCOMPARE(EscopoBanco::conexoesAbertas(), 1);
            QCOMPARE(interno.consulta(QStringLiteral("SELECT count(*) FROM Linha")).inteiro(0), 1);
        }
        QCOMPARE(EscopoBanco::conexoesAbertas(), 1);
        t.confirma();
    }
    QCOMPARE(EscopoBanco::conexoesEmUso(), 0);

    // Reading a file opens a connection of its own that refuses to write.
    {
        EscopoBanco gravacao;
        EscopoBanco leitura(m_banco, ModoBanco::Leitura);
        QCOMPARE(EscopoBanco::conexoesAbertas(m_banco), 2);
        QCOMPARE(leitura.consulta(QStringLiteral("SELECT count(*) FROM Linha")).inteiro(0), 1);
        QCOMPARE(ErroLancado([&] { leitura.executa(QStringLiteral("DELETE FROM Linha")); }),
                 NumeroErro::PermissaoNegada);
    }

    // Another file has its own connection.
    const QString outro = m_pasta->filePath(QStringLiteral("outro.mdb"));
    criaArquivo(outro, "CREATE TABLE x (a TEXT) STRICT;");
    EscopoBanco a;
    EscopoBanco b(outro);
    QCOMPARE(EscopoBanco::conexoesAbertas(), 2);
    QCOMPARE(EscopoBanco::conexoesAbertas(outro), 1);
}

void TstBanco::conexaoDoArquivoFicaEntreEscopos()
{
    {
        EscopoBanco banco;
        banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('1', 'A')"));
    }
    // Kept open for the next scope, held by none.
    QCOMPARE(EscopoBanco::conexoesAbertas(m_banco), 1);
    QCOMPARE(EscopoBanco::conexoesEmUso(), 0);

    // A transaction left open by a scope ends with the scope, undone; so does a read left
    // half-way (a failure inside percorre).
    {
        EscopoBanco banco;
        banco.executa(QStringLiteral("BEGIN"));
        banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('1', 'B')"));
        QVERIFY(ErroLancado([&] {
                    banco.percorre(QStringLiteral("SELECT * FROM Linha"), {},
                                   [](const LinhaConsulta &) { throw Erro(NumeroErro::ArgumentoInvalido, "x"); });
                }) != 0);
    }
    // Another program's connection writes: nothing of ours holds a lock or a transaction.
    sqlite3 *outro = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(m_banco).constData(), &outro, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_exec(outro, "INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('2', 'C')", nullptr, nullptr,
                          nullptr),
             SQLITE_OK);
    sqlite3_close(outro);
    {
        EscopoBanco banco;
        QCOMPARE(banco.consulta(QStringLiteral("SELECT group_concat(Co_Operacao, '') FROM Linha")).texto(0),
                 QStringLiteral("AC"));
    }
    QCOMPARE(EscopoBanco::conexoesAbertas(m_banco), 1);

    // Any other file, and a read of the data file itself, close with their last scope.
    const QString outroArquivo = m_pasta->filePath(QStringLiteral("outro.mdb"));
    criaArquivo(outroArquivo, "CREATE TABLE x (a TEXT) STRICT;");
    {
        EscopoBanco b(outroArquivo);
        EscopoBanco leitura(m_banco, ModoBanco::Leitura);
        QCOMPARE(EscopoBanco::conexoesAbertas(), 3);
    }
    QCOMPARE(EscopoBanco::conexoesAbertas(), 1);

    // A data file in another folder takes the place of the kept one.
    QTemporaryDir outraPasta;
    const QString outroBanco = outraPasta.filePath(QStringLiteral("Contribuinte.mdb"));
    criaArquivo(outroBanco, EsquemaTeste);
    DefinePastaPrograma(outraPasta.path());
    {
        EscopoBanco banco;
        QCOMPARE(banco.consulta(QStringLiteral("SELECT count(*) FROM Linha")).inteiro(0), 0);
    }
    QCOMPARE(EscopoBanco::conexoesAbertas(m_banco), 0);
    QCOMPARE(EscopoBanco::conexoesAbertas(outroBanco), 1);
    QVERIFY(EscopoBanco::fechaConexoes());
    QCOMPARE(EscopoBanco::conexoesAbertas(), 0);
    DefinePastaPrograma(m_pasta->path());
}

void TstBanco::conexaoNaoFicaNoArquivoSubstituido_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("SubstituiArquivo") << QStringLiteral("substitui");
    QTest::newRow("renamed by another program") << QStringLiteral("renomeia");
    QTest::newRow("removed and written again") << QStringLiteral("regrava");
}

void TstBanco::conexaoNaoFicaNoArquivoSubstituido()
{
    QFETCH(QString, como);
    {
        EscopoBanco banco;
        banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('velho', 'A')"));
    }
    QCOMPARE(EscopoBanco::conexoesAbertas(m_banco), 1);
    const QString novo = m_pasta->filePath(QStringLiteral("novo.mdb"));
    criaArquivo(
        novo,
        (QByteArray(EsquemaTeste) + "INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('novo', 'A');").constData());

    if (como == QLatin1String("substitui")) {
        // Refused while a scope works on the file: nothing moves.
        {
            EscopoBanco aberto;
            QCOMPARE(ErroLancado([&] { SubstituiArquivo(novo, m_banco); }), NumeroErro::ErroAcessoArquivo);
            QVERIFY(QFile::exists(novo));
        }
        SubstituiArquivo(novo, m_banco);
        QCOMPARE(EscopoBanco::conexoesAbertas(), 0);
    } else if (como == QLatin1String("renomeia")) {
        QVERIFY(::rename(QFile::encodeName(novo).constData(), QFile::encodeName(m_banco).constData()) == 0);
    } else {
        QVERIFY(QFile::remove(m_banco));
        QCOMPARE(ErroLancado([&] { EscopoBanco b; }), NumeroErroBanco::ArquivoNaoEncontrado);
        QVERIFY(!QFile::exists(m_banco));
        QVERIFY(QFile::copy(novo, m_banco));
    }

    // The next scope reads the new file, and its writes reach the file under the name.
    {
        EscopoBanco banco;
        QCOMPARE(banco.consulta(QStringLiteral("SELECT group_concat(Co_Inscricao) FROM Linha")).texto(0),
                 QStringLiteral("novo"));
        banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('depois', 'B')"));
    }
    QCOMPARE(EscopoBanco::conexoesAbertas(), 1);
    sqlite3 *direto = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(m_banco).constData(), &direto, SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(direto, "SELECT count(*) FROM Linha WHERE Co_Inscricao = 'depois'", -1, &stmt, nullptr);
    QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
    const int depois = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(direto);
    QCOMPARE(depois, 1);
}

void TstBanco::substituicaoNaoDeixaJornalDoVelho_data()
{
    QTest::addColumn<QString>("jornal");
    QTest::newRow("hot journal of a write killed after its pages went into the file") << QStringLiteral("quente");
    QTest::newRow("journal cut before its header was sealed") << QStringLiteral("frio");
    QTest::newRow("hot journal whose file is gone") << QStringLiteral("sem arquivo");
    QTest::newRow("hot journal that cannot be read") << QStringLiteral("ilegivel");
}

// The old file's journal never stays beside the file that takes its place, where the next open
// would take it for the new file's own and roll the old pages into it. One whose file is gone is
// kept aside; one that cannot be read refuses the replacement, which then changes nothing.
void TstBanco::substituicaoNaoDeixaJornalDoVelho()
{
    QFETCH(QString, jornal);
    QVERIFY(EscopoBanco::fechaConexoes());
    const QString arquivoJornal = m_banco + QStringLiteral("-journal");
    if (jornal == QLatin1String("frio")) {
        QFile f(arquivoJornal);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(512, '\0'));
    } else {
        preencheLinhas(2000);
        QVERIFY(InterrompeTransacao(
            m_banco, {QStringLiteral("UPDATE Linha SET Nome = 'não gravado'"), QStringLiteral("DELETE FROM REGFISC")}));
        QVERIFY(JornalPorDesfazer(m_banco));
    }
    const QByteArray bytesJornal = conteudo(arquivoJornal);
    if (jornal == QLatin1String("sem arquivo"))
        QVERIFY(QFile::remove(m_banco));
    const QByteArray bytesVelhos = conteudo(m_banco);
    const QString novo = m_pasta->filePath(QStringLiteral("novo.mdb"));
    criaArquivo(
        novo,
        (QByteArray(EsquemaTeste) + "INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('novo', 'A');").constData());
    const QByteArray bytesNovos = conteudo(novo);

    if (jornal == QLatin1String("ilegivel")) {
        {
            LeituraNegada negada(arquivoJornal);
            QVERIFY(negada.recusada());
            QCOMPARE(int(JornalDe(m_banco).jornal), int(Jornal::Ilegivel));
            QVERIFY(JornalPorDesfazer(m_banco));
            QCOMPARE(ErroLancado([&] { SubstituiArquivo(novo, m_banco); }), NumeroErro::PermissaoNegada);
        }
        QCOMPARE(conteudo(m_banco), bytesVelhos);
        QCOMPARE(conteudo(arquivoJornal), bytesJornal);
        QCOMPARE(conteudo(novo), bytesNovos);
        return;
    }
    SubstituiArquivo(novo, m_banco);
    QVERIFY(!QFile::exists(arquivoJornal));
    QVERIFY(!QFile::exists(novo));
    QCOMPARE(conteudo(m_banco), bytesNovos);
    if (jornal == QLatin1String("sem arquivo"))
        QCOMPARE(conteudo(CaminhoJornalAfastado(m_banco, 1)), bytesJornal);
    QVERIFY(!QFile::exists(CaminhoJornalAfastado(m_banco, jornal == QLatin1String("sem arquivo") ? 2 : 1)));
    EscopoBanco banco;
    QCOMPARE(banco.consulta(QStringLiteral("SELECT group_concat(Co_Inscricao) FROM Linha")).texto(0),
             QStringLiteral("novo"));
}

void TstBanco::copiaLevaSoOQueFoiGravado_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("a write killed after its pages went into the file") << QStringLiteral("quente");
    QTest::newRow("the killed write's journal cannot be read") << QStringLiteral("ilegivel");
    QTest::newRow("an older copy with a killed write of its own") << QStringLiteral("copia com jornal");
}

// A data file's copy holds its committed rows whole, never the pages of a write cut short in
// it; when that write cannot be undone nothing is copied and the older copy stays.
void TstBanco::copiaLevaSoOQueFoiGravado()
{
    QFETCH(QString, caso);
    preencheLinhas(2000);
    QVERIFY(EscopoBanco::fechaConexoes());
    QVERIFY(QDir(m_pasta->path()).mkdir(QStringLiteral("Backup")));
    const QString destino = m_pasta->filePath(QStringLiteral("Backup/contribuinte.mdb"));
    criaArquivo(destino, (QByteArray(EsquemaTeste) +
                          "INSERT INTO Linha (Co_Inscricao, Co_Operacao, Nome) WITH RECURSIVE n(i) AS (SELECT 1 "
                          "UNION ALL SELECT i + 1 FROM n WHERE i < 2000) SELECT i, 'A', 'antiga' FROM n;")
                             .constData());
    const QStringList comando{QStringLiteral("UPDATE Linha SET Nome = 'não gravado'"),
                              QStringLiteral("DELETE FROM REGFISC")};
    QVERIFY(InterrompeTransacao(caso == QLatin1String("copia com jornal") ? destino : m_banco, comando));
    const QString jornal = m_banco + QStringLiteral("-journal");
    const QByteArray origem = conteudo(m_banco);
    const QByteArray jornalDaOrigem = conteudo(jornal);
    const QByteArray antiga = conteudo(destino);

    if (caso == QLatin1String("ilegivel")) {
        {
            LeituraNegada negada(jornal);
            QVERIFY(negada.recusada());
            QCOMPARE(ErroLancado([&] { CopiaArquivoDeDados(m_banco, destino); }), NumeroErro::PermissaoNegada);
        }
        QCOMPARE(conteudo(m_banco), origem);
        QCOMPARE(conteudo(jornal), jornalDaOrigem);
        QCOMPARE(conteudo(destino), antiga);
        QCOMPARE(QDir(m_pasta->filePath(QStringLiteral("Backup"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("contribuinte.mdb")});
        return;
    }
    CopiaArquivoDeDados(m_banco, destino);
    QCOMPARE(QDir(m_pasta->filePath(QStringLiteral("Backup"))).entryList(QDir::Files),
             QStringList{QStringLiteral("contribuinte.mdb")});
    QVERIFY(!QFile::exists(jornal));
    // The copy is the data file's committed bytes, which the engine reads as they were written.
    QCOMPARE(conteudo(destino), conteudo(m_banco));
    for (const QString &arquivo : {m_banco, destino}) {
        QCOMPARE(leDireto(arquivo, "PRAGMA integrity_check"), QStringLiteral("ok"));
        QCOMPARE(leDireto(arquivo, "SELECT group_concat(DISTINCT Nome) FROM Linha"), QStringLiteral("gravado"));
        QCOMPARE(leDireto(arquivo, "SELECT count(*) FROM Linha"), QStringLiteral("2000"));
        QCOMPARE(leDireto(arquivo, "SELECT count(*) FROM REGFISC"), QStringLiteral("2"));
    }
}

// A page of the data file went bad on the disk, where no read of the session reached it. Its copy
// carries the damage: the engine's check of what was written refuses it before it takes the
// place of the older, sound copy.
void TstBanco::copiaDanificadaNaoSubstituiAAntiga()
{
    preencheLinhas(2000);
    QVERIFY(EscopoBanco::fechaConexoes());
    QVERIFY(QDir(m_pasta->path()).mkdir(QStringLiteral("Backup")));
    const QString destino = m_pasta->filePath(QStringLiteral("Backup/contribuinte.mdb"));
    criaArquivo(destino, EsquemaTeste);
    const QByteArray antiga = conteudo(destino);
    const int raiz = leDireto(m_banco, "SELECT rootpage FROM sqlite_schema WHERE name = 'Linha'").toInt();
    QVERIFY(raiz > 1);
    {
        QFile f(m_banco);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QByteArray cabecalho = f.read(100);
        const int pagina = (uchar(cabecalho.at(16)) << 8) | uchar(cabecalho.at(17));
        // The kind of the table's first page, which names no kind the engine knows.
        QVERIFY(f.seek(qint64(raiz - 1) * pagina));
        QCOMPARE(f.write(QByteArray(1, '\x7f')), 1);
    }
    try {
        CopiaArquivoDeDados(m_banco, destino);
        QFAIL("a damaged copy was put in place");
    } catch (const Erro &e) {
        QCOMPARE(e.numero(), NumeroErro::ErroBancoDados);
        QCOMPARE(e.descricao(), QStringLiteral("A cópia de ") + m_banco +
                                    QStringLiteral(" não passou na verificação do banco de dados e não foi gravada; ") +
                                    destino + QStringLiteral(" ficou como estava."));
    }
    QCOMPARE(conteudo(destino), antiga);
    QCOMPARE(QDir(m_pasta->filePath(QStringLiteral("Backup"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("contribuinte.mdb")});
}

void TstBanco::cadaThreadTemSuaConexao()
{
    EscopoBanco banco;
    banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('1', 'A')"));
    int naThread = -1;
    qint64 lidas = -1;
    std::thread outra([&] {
        {
            EscopoBanco dela;
            lidas = dela.consulta(QStringLiteral("SELECT count(*) FROM Linha")).inteiro(0);
        }
        naThread = EscopoBanco::conexoesAbertas();
    });
    outra.join();
    // Its own connection, kept for it and gone with it; this thread's is untouched.
    QCOMPARE(lidas, qint64(1));
    QCOMPARE(naThread, 1);
    QCOMPARE(EscopoBanco::conexoesAbertas(), 1);
    QCOMPARE(EscopoBanco::conexoesEmUso(), 1);
}

void TstBanco::escopoLeOArquivoQueEstaNoCaminho()
{
    // Another program renames two files over the data file in turns while scopes open: each
    // scope reads the file that stood at the path when it opened, even when the rename falls
    // inside the opening of the connection, and a write once the renames stop is never
    // refused as a write to a file that moved.
    const QString marca = QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('%1', 'marca');");
    QByteArray origens[2];
    for (int i = 0; i < 2; ++i) {
        const QString nome = QStringLiteral("ab").mid(i, 1);
        const QString caminho = m_pasta->filePath(nome + QStringLiteral(".mdb"));
        criaArquivo(caminho, (QString::fromLatin1(EsquemaTeste) + marca.arg(nome)).toUtf8().constData());
        origens[i] = QFile::encodeName(caminho);
    }
    const QByteArray destino = QFile::encodeName(m_banco);
    const QByteArray temporario = QFile::encodeName(m_pasta->filePath(QStringLiteral("t.mdb")));
    // A new name for one of them, renamed over the data file.
    const auto poe = [&](int i) {
        return ::link(origens[i].constData(), temporario.constData()) == 0 &&
               ::rename(temporario.constData(), destino.constData()) == 0;
    };
    QVERIFY(poe(0));
    // Odd while a rename is under way; the file at the path while it is even.
    std::atomic<int> versao{0};
    std::atomic<int> posto{0};
    std::atomic<bool> falhou{false};
    const QString le = QStringLiteral("SELECT Co_Inscricao FROM Linha WHERE Co_Operacao = 'marca'");
    int lidasErradas = 0, lidas = 0;
    QStringList recusadas;
    std::mt19937 sorte(52);
    for (int rodada = 0; rodada < 150; ++rodada) {
        std::atomic<bool> fim{false};
        const unsigned semente = sorte();
        std::thread outro([&] {
            std::mt19937 s(semente);
            for (int k = 0; k < 12; ++k) {
                const int i = 1 - posto.load();
                versao.fetch_add(1);
                if (!poe(i))
                    falhou = true;
                posto = i;
                versao.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::microseconds(s() % 400));
            }
            fim = true;
        });
        while (!fim) {
            const int antes = versao.load();
            const QString esperado = QStringLiteral("ab").mid(posto.load(), 1);
            const QString lido = EscopoBanco().consulta(le).texto(0);
            if (antes % 2 == 0 && versao.load() == antes) {
                ++lidas;
                if (lido != esperado)
                    ++lidasErradas;
            }
        }
        outro.join();
        try {
            EscopoBanco banco;
            if (banco.consulta(le).texto(0) != QStringLiteral("ab").mid(posto.load(), 1))
                ++lidasErradas;
            banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('r', ?)"),
                          {QString::number(rodada)});
        } catch (const Erro &e) {
            recusadas << e.descricao();
        }
    }
    QVERIFY(!falhou);
    QVERIFY(lidas > 0);
    QCOMPARE(lidasErradas, 0);
    QCOMPARE(recusadas, QStringList());
}

void TstBanco::esperaPeloUsuarioSoltaConexao_data()
{
    QTest::addColumn<QString>("mudanca");
    QTest::newRow("a copy with the same header put in place") << QStringLiteral("copia");
    QTest::newRow("the file made read-only") << QStringLiteral("somenteLeitura");
}

void TstBanco::esperaPeloUsuarioSoltaConexao()
{
    // Between two of the user's commands nothing of the file is held: what another program
    // did to it while the program waited is what the next command meets.
    QFETCH(QString, mudanca);
    // Two files made by the same statements, rows of the same size: their headers (the change
    // counter the engine checks, the size in pages) are the same bytes.
    const auto cria = [](const QString &caminho, const char *quem) {
        criaArquivo(caminho, QByteArray(EsquemaTeste)
                                 .append("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                                         " INSERT INTO Linha SELECT 'QUEM', printf('%04d', i), i, printf('%0150d', i)"
                                         " FROM n;")
                                 .replace("QUEM", quem)
                                 .constData());
    };
    QVERIFY(QFile::remove(m_banco));
    cria(m_banco, "velho");
    const QString copia = m_pasta->filePath(QStringLiteral("copia.mdb"));
    cria(copia, "copia");
    const auto cabecalho = [](const QString &caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.read(100).mid(24, 16) : QByteArray();
    };
    QCOMPARE(cabecalho(copia), cabecalho(m_banco));
    // Read from the table's own pages, which the first command read.
    const QString todas = QStringLiteral("SELECT group_concat(DISTINCT Co_Inscricao) FROM Linha NOT INDEXED");
    const QString grava = QStringLiteral("UPDATE Linha SET Va_Camp1 = Va_Camp1 + 1 WHERE Co_Operacao = '0001'");

    if (mudanca == QLatin1String("copia")) {
        {
            EscopoBanco banco;
            QCOMPARE(banco.consulta(QStringLiteral("SELECT Co_Inscricao, Nome FROM Linha")).quantidade(), 300);
        }
        // cp over the open file: the same file, other bytes.
        esperaPeloUsuario([&] {
            QFile origem(copia), alvo(m_banco);
            QVERIFY(origem.open(QIODevice::ReadOnly) && alvo.open(QIODevice::ReadWrite));
            QCOMPARE(alvo.write(origem.readAll()), origem.size());
        });
        {
            EscopoBanco banco;
            QCOMPARE(banco.consulta(todas).texto(0), QStringLiteral("copia"));
            banco.executa(grava);
        }
        QCOMPARE(leDireto(m_banco, "SELECT group_concat(DISTINCT Co_Inscricao) FROM Linha NOT INDEXED"),
                 QStringLiteral("copia"));
        QCOMPARE(leDireto(m_banco, "PRAGMA integrity_check"), QStringLiteral("ok"));
    } else {
        FalhaDiscoBanco somenteLeitura(FalhaDiscoBanco::ArquivoSomenteLeitura, "Contribuinte.mdb", false);
        {
            EscopoBanco banco;
            banco.executa(grava);
        }
        esperaPeloUsuario([&] {
            QVERIFY(::chmod(QFile::encodeName(m_banco).constData(), 0444) == 0);
            somenteLeitura.arma();
        });
        try {
            EscopoBanco banco;
            QCOMPARE(banco.consulta(todas).texto(0), QStringLiteral("velho"));
            banco.executa(grava);
            QFAIL("written");
        } catch (const Erro &e) {
            QCOMPARE(e.numero(), NumeroErro::PermissaoNegada);
            QCOMPARE(e.descricao(), QStringLiteral("Permissão negada: o banco de dados não pode ser gravado."));
        }
        QCOMPARE(leDireto(m_banco, "SELECT Va_Camp1 FROM Linha WHERE Co_Operacao = '0001'").toDouble(), 2.0);
        ::chmod(QFile::encodeName(m_banco).constData(), 0644);
    }
}

void TstBanco::esperaDentroDeUmEscopoGuardaConexao()
{
    // A command that waits while a scope of it lives (a message box inside its work, its
    // transaction ended: none may be open then) keeps its connection; the connection goes at the
    // first wait after it ends.
    {
        EscopoBanco banco;
        {
            TransacaoBanco t(banco);
            banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('1', 'A')"));
            t.confirma();
        }
        esperaPeloUsuario([] { EscopoBanco().consulta(QStringLiteral("SELECT 1")); });
        QCOMPARE(EscopoBanco::conexoesAbertas(m_banco), 1);
        QCOMPARE(banco.consulta(QStringLiteral("SELECT count(*) FROM Linha")).inteiro(0), 1);
    }
    QCOMPARE(EscopoBanco::conexoesAbertas(m_banco), 1);
    esperaPeloUsuario();
    QCOMPARE(EscopoBanco::conexoesAbertas(), 0);
    QCOMPARE(leDireto(m_banco, "SELECT count(*) FROM Linha"), QStringLiteral("1"));

    // A thread's own wait lets its own connection go, not this thread's.
    EscopoBanco().consulta(QStringLiteral("SELECT 1"));
    int antes = -1, depois = -1;
    std::unique_ptr<QThread> outra(QThread::create([&] {
        EscopoBanco().consulta(QStringLiteral("SELECT 1"));
        antes = EscopoBanco::conexoesAbertas();
        esperaPeloUsuario();
        depois = EscopoBanco::conexoesAbertas();
    }));
    outra->start();
    QVERIFY(outra->wait(10000));
    QCOMPARE(antes, 1);
    QCOMPARE(depois, 0);
    QCOMPARE(EscopoBanco::conexoesAbertas(), 1);
}

void TstBanco::camposPorNomePosicaoEErros()
{
    EscopoBanco banco;
    QCOMPARE(banco.executa(QStringLiteral("INSERT INTO Linha VALUES (?, ?, ?, ?), (?, ?, ?, ?)"),
                           {"1", "5102", 10.5, QString(), "1", "T001", 0, "x"}),
             qint64(2));
    Registros rs = banco.consulta(QStringLiteral("SELECT * FROM Linha ORDER BY Co_Operacao"));
    QCOMPARE(rs.quantidade(), 2);
    QCOMPARE(rs.colunas(), 4);
    QCOMPARE(rs.nomeColuna(2), QStringLiteral("Va_Camp1"));
    QVERIFY(rs.temCampo(QStringLiteral("va_camp1")));
    QVERIFY(!rs.temCampo(QStringLiteral("Va_Camp2")));
    QCOMPARE(rs.texto(QStringLiteral("CO_OPERACAO")), QStringLiteral("5102"));
    QCOMPARE(rs.numero(QStringLiteral("va_camp1")), 10.5);
    QCOMPARE(rs.numero(2), 10.5);
    QCOMPARE(rs.texto(QStringLiteral("Nome")), QString());
    QVERIFY(!rs.texto(QStringLiteral("Nome")).isNull());
    QCOMPARE(rs.numero(QStringLiteral("Nome")), 0.0);
    QCOMPARE(rs.inteiro(QStringLiteral("Co_Inscricao")), qint64(1)); // digit text reads as its number
    QCOMPARE(rs.inteiro(QStringLiteral("Va_Camp1")), qint64(10));

    QCOMPARE(ErroLancado([&] { rs.valor(QStringLiteral("Va_Camp2")); }), NumeroErro::CampoInexistente);
    QCOMPARE(ErroLancado([&] { rs.valor(4); }), NumeroErro::CampoInexistente);
    rs.proximo();
    QCOMPARE(rs.texto(2), QStringLiteral("0"));
    rs.proximo();
    QVERIFY(rs.eof());
    QCOMPARE(ErroLancado([&] { rs.valor(0); }), NumeroErro::SemRegistroAtual);
    QCOMPARE(ErroLancado([&] { rs.proximo(); }), NumeroErro::SemRegistroAtual);
    rs.anterior();
    QCOMPARE(rs.texto(1), QStringLiteral("T001"));

    // An aggregate always has its one row; an empty query none.
    QCOMPARE(banco.consulta(QStringLiteral("SELECT max(Va_Camp1) AS m FROM Linha WHERE 0")).valor(0), QVariant());
    Registros vazio = banco.consulta(QStringLiteral("SELECT * FROM Linha WHERE Co_Operacao = ?"), {"9999"});
    QVERIFY(vazio.eof());
    QVERIFY(vazio.bof());
    QCOMPARE(ErroLancado([&] { vazio.texto(QStringLiteral("Nome")); }), NumeroErro::SemRegistroAtual);

    // A column the statement names but the table lacks is "item not found" as well.
    QCOMPARE(ErroLancado([&] { banco.consulta(QStringLiteral("SELECT db_versao FROM Linha")); }),
             NumeroErro::CampoInexistente);
    try {
        banco.consulta(QStringLiteral("SELECT * FROM Inexistente"));
        QFAIL("no error");
    } catch (const Erro &e) {
        QCOMPARE(e.descricao(), QStringLiteral("A tabela Inexistente não existe no banco de dados."));
    }
}

void TstBanco::valoresComAspasVoltamIguais_data()
{
    QTest::addColumn<QString>("valor");
    QTest::newRow("apostrophe") << QStringLiteral("D'Ávila Comércio");
    QTest::newRow("double quotes") << QStringLiteral("Loja \"Boa Vista\"");
    QTest::newRow("both") << QStringLiteral("a'b\"c");
    QTest::newRow("sql text") << QStringLiteral("x'); DELETE FROM Linha; --");
    QTest::newRow("percent and backslash") << QStringLiteral("100% \\ ok");
    QTest::newRow("line breaks") << QStringLiteral("um\r\ndois\nfim");
    QTest::newRow("outside the basic plane") << QStringLiteral("clave \U0001D11E fim");
    QTest::newRow("empty") << QString();
}

void TstBanco::valoresComAspasVoltamIguais()
{
    QFETCH(QString, valor);
    EscopoBanco banco;
    banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao, Nome) VALUES (?, ?, ?)"),
                  {valor, "1", valor});
    banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('outra', '1')"));
    Registros rs = banco.consulta(QStringLiteral("SELECT Nome FROM Linha WHERE Co_Inscricao = ?"), {valor});
    QCOMPARE(rs.quantidade(), 1);
    QCOMPARE(rs.texto(0), valor.isNull() ? QStringLiteral("") : valor);
    QCOMPARE(banco.consulta(QStringLiteral("SELECT count(*) FROM Linha")).inteiro(0), 2);
}

void TstBanco::textosDeUmComandoVoltamInteiros()
{
    // One statement run again with texts far longer than before, so its room for them grows
    // between the first text and the last; ASCII, accents after ASCII, and a pair of
    // surrogates each come back byte for byte. A typed null is NULL; a null text is the empty one.
    const QString sql =
        QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao, Va_Camp1, Nome) VALUES (?, ?, ?, ?)");
    EscopoBanco banco;
    banco.executa(sql, {"a", "1", 1.0, "b"});
    const QString longo = QString(5000, QLatin1Char('x')) + QStringLiteral("ção");
    const QString acentos = QStringLiteral("CONSTRUÇÕES ÁGUA ÊNIO ÑANDU ") + QString(3000, QChar(0x00E9));
    const QString fora = QStringLiteral("abc \U0001D11E") + QString(2000, QChar(0x4E2D)) + QStringLiteral("fim");
    const QVariantList construida = {acentos, "3", 3.25, fora};
    banco.executa(sql, {"k", "2", 2.5, longo});
    banco.executa(sql, construida);
    Registros rs =
        banco.consulta(QStringLiteral("SELECT Co_Inscricao, Nome, Va_Camp1 FROM Linha ORDER BY Co_Operacao"));
    const QList<QStringList> esperados = {{"a", "b"}, {"k", longo}, {acentos, fora}};
    QCOMPARE(rs.quantidade(), esperados.size());
    for (int i = 0; i < esperados.size(); ++i, rs.proximo()) {
        QCOMPARE(rs.texto(0), esperados[i][0]);
        QCOMPARE(rs.texto(1), esperados[i][1]);
        QCOMPARE(rs.numero(2), QList<double>({1.0, 2.5, 3.25})[i]);
    }
    rs = banco.consulta(QStringLiteral("SELECT ? IS NULL, ? IS NULL, ?"),
                        {QVariant(QMetaType::fromType<QString>()), QString(), QStringLiteral("fim")});
    QCOMPARE(rs.inteiro(0), 1);
    QCOMPARE(rs.inteiro(1), 0);
    QCOMPARE(rs.texto(2), QStringLiteral("fim"));
    static_assert(!std::is_constructible_v<ValoresComando, std::initializer_list<QVariantList>>,
                  "a list in braces must not travel as one value");
}

void TstBanco::percorreLeComoConsulta()
{
    EscopoBanco banco;
    banco.executa(QStringLiteral("INSERT INTO Linha VALUES (?, ?, ?, ?), (?, ?, ?, ?), (?, ?, ?, ?)"),
                  {"1", "5102", 10.5, QStringLiteral("Ação"), "2", "T001", 0.29, " 47 ", "x", "9", -3, ""});
    const QString sql = QStringLiteral("SELECT Co_Inscricao, Co_Operacao, Va_Camp1, Nome, NULL, x'4142', 7 "
                                       "FROM Linha WHERE Co_Operacao <> ? ORDER BY Co_Inscricao");
    const QVariantList valores = {"-"};
    Registros rs = banco.consulta(sql, valores);
    int linhas = 0;
    banco.percorre(sql, valores, [&](const LinhaConsulta &l) {
        QCOMPARE(l.colunas(), rs.colunas());
        for (int c = 0; c < rs.colunas(); ++c) {
            QCOMPARE(l.nomeColuna(c), rs.nomeColuna(c));
            QCOMPARE(l.valor(c), rs.valor(c));
            QCOMPARE(l.texto(c), rs.texto(c));
            QCOMPARE(l.numero(c), rs.numero(c));
            QCOMPARE(l.inteiro(c), rs.inteiro(c));
        }
        QCOMPARE(ErroLancado([&] { l.valor(rs.colunas()); }), NumeroErro::CampoInexistente);
        QCOMPARE(ErroLancado([&] { l.nomeColuna(-1); }), NumeroErro::CampoInexistente);
        rs.proximo();
        ++linhas;
    });
    QCOMPARE(linhas, 3);
    QVERIFY(rs.eof());

    // The same statement asked for again while its rows are handed over runs apart.
    linhas = 0;
    banco.percorre(sql, valores, [&](const LinhaConsulta &l) {
        QCOMPARE(banco.consulta(sql, {l.texto(1)}).quantidade(), 2);
        ++linhas;
    });
    QCOMPARE(linhas, 3);

    // A failure inside the call stops the reading; the statement is free for the next one.
    linhas = 0;
    QCOMPARE(ErroLancado([&] {
                 banco.percorre(sql, valores, [&](const LinhaConsulta &) {
                     if (++linhas == 2)
                         throw Erro(NumeroErro::ArgumentoInvalido, QStringLiteral("parou"));
                 });
             }),
             NumeroErro::ArgumentoInvalido);
    QCOMPARE(linhas, 2);
    QCOMPARE(banco.consulta(sql, valores).quantidade(), 3);
}

void TstBanco::transacaoDesfazGravacaoQueFalha()
{
    EscopoBanco banco;
    banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('1', 'B')"));
    const QString insere = QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao, Va_Camp1) VALUES (?, ?, ?)");
    int numero = 0;
    try {
        TransacaoBanco t(banco);
        banco.executa(insere, {"1", "A", 1.0});
        banco.executa(QStringLiteral("UPDATE Linha SET Va_Camp1 = 7 WHERE Co_Operacao = 'B'"));
        banco.executa(insere, {"1", "B", 2.0}); // repeats a key
        t.confirma();
    } catch (const Erro &e) {
        numero = e.numero();
    }
    QCOMPARE(numero, NumeroErroBanco::ChaveDuplicada);
    Registros rs = banco.consulta(QStringLiteral("SELECT Co_Operacao, Va_Camp1 FROM Linha"));
    QCOMPARE(rs.quantidade(), 1);
    QCOMPARE(rs.numero(1), 0.0);

    // A value the column cannot hold is refused, not stored as text.
    QCOMPARE(ErroLancado([&] { banco.executa(insere, {"1", "C", "15,5"}); }), NumeroErro::ErroBancoDados);
}

void TstBanco::transacaoAninhadaDesfazSoASuaParte()
{
    EscopoBanco banco;
    {
        TransacaoBanco externa(banco);
        banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('1', 'A')"));
        {
            EscopoBanco interno;
            TransacaoBanco aninhada(interno);
            interno.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('1', 'B')"));
        } // not confirmed
        {
            TransacaoBanco aninhada(banco);
            banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('1', 'C')"));
            aninhada.confirma();
        }
        externa.confirma();
    }
    Registros rs = banco.consulta(QStringLiteral("SELECT group_concat(Co_Operacao, '') FROM Linha"));
    QCOMPARE(rs.texto(0), QStringLiteral("AC"));
}

namespace {
// Waits on a busy file told to the program's notice (the hourglass), counted.
int g_esperasAvisadas = 0;
void contaEspera(bool esperando)
{
    if (esperando)
        ++g_esperasAvisadas;
}

class EsperasContadas {
public:
    EsperasContadas() : m_anterior(AvisoEsperaArquivoAtual())
    {
        g_esperasAvisadas = 0;
        DefineAvisoEsperaArquivo(&contaEspera);
    }
    ~EsperasContadas() { DefineAvisoEsperaArquivo(m_anterior); }
    EsperasContadas(const EsperasContadas &) = delete;
    EsperasContadas &operator=(const EsperasContadas &) = delete;
    int quantas() const { return g_esperasAvisadas; }

private:
    AvisoEsperaArquivo m_anterior;
};

const QString LinhasDeDois = QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao, Nome) VALUES "
                                            "('1', 'A', 'antes'), ('2', 'A', 'antes')");
} // namespace

// Another program holds a write of another row (its changes in its own memory, as a short write
// keeps them) and commits after a while: a transaction of ours that reads and then writes waits
// for it under the hourglass instead of being refused at its first write, or is refused only
// once the wait is over, holding nothing, so the other program's commit still lands.
void TstBanco::transacaoQueLeEGravaEsperaOutroPrograma_data()
{
    QTest::addColumn<int>("confirmaEmMs");
    QTest::addColumn<int>("erro");
    QTest::newRow("commits within the wait") << 1500 << 0;
    QTest::newRow("holds past the wait") << EsperaArquivoOcupadoMs + 2000 << int(NumeroErroBanco::ArquivoEmUso);
}

void TstBanco::transacaoQueLeEGravaEsperaOutroPrograma()
{
    QFETCH(int, confirmaEmMs);
    QFETCH(int, erro);
    EscopoBanco(m_banco).executa(LinhasDeDois);
    QVERIFY(EscopoBanco::fechaConexoes());
    const EsperasContadas esperas;
    GravacaoEmCurso outro(m_banco, {QStringLiteral("UPDATE Linha SET Nome = 'outro' WHERE Co_Inscricao = '2'")},
                          confirmaEmMs, true);
    QVERIFY(outro.pronto());
    QElapsedTimer relogio;
    relogio.start();
    const int numero = ErroLancado([] {
        EscopoBanco banco;
        TransacaoBanco t(banco);
        const QString nome = banco.consulta(QStringLiteral("SELECT Nome FROM Linha WHERE Co_Inscricao = '1'")).texto(0);
        banco.executa(QStringLiteral("UPDATE Linha SET Nome = ? WHERE Co_Inscricao = '1'"), {nome + " e depois"});
        t.confirma();
    });
    const qint64 levou = relogio.elapsed();
    QCOMPARE(numero, erro);
    QVERIFY(!ChamadaDeDadosEmCurso());
    QCOMPARE(EscopoBanco::conexoesEmUso(), 0);
    QVERIFY(esperas.quantas() >= 1);
    // Refused only after the whole wait, never at once. (A commit that came within it says, by
    // landing, that it was waited for; when it came is the machine's.)
    if (erro)
        QVERIFY2(levou >= EsperaArquivoOcupadoMs, qPrintable(QString::number(levou)));
    QVERIFY(outro.confirmada());
    QCOMPARE(leDireto(m_banco, "SELECT Nome FROM Linha WHERE Co_Inscricao = '2'"), QStringLiteral("outro"));
    QCOMPARE(leDireto(m_banco, "SELECT Nome FROM Linha WHERE Co_Inscricao = '1'"),
             erro ? QStringLiteral("antes") : QStringLiteral("antes e depois"));
}

// A transaction that only reads takes no lock another program's read or write keeps it from: it
// neither waits for it nor, at its end, waits for the readers as a commit would.
void TstBanco::transacaoQueSoLeNaoEspera_data()
{
    QTest::addColumn<bool>("somenteLeitura");
    QTest::addColumn<QString>("outro");
    const QString le = QStringLiteral("SELECT count(*) FROM Linha");
    const QString grava = QStringLiteral("UPDATE Linha SET Nome = 'outro' WHERE Co_Inscricao = '2'");
    QTest::newRow("read-only scope beside a reader") << true << le;
    QTest::newRow("read-only scope beside a writer") << true << grava;
    QTest::newRow("read-write scope beside a reader") << false << le;
}

void TstBanco::transacaoQueSoLeNaoEspera()
{
    QFETCH(bool, somenteLeitura);
    QFETCH(QString, outro);
    EscopoBanco(m_banco).executa(LinhasDeDois);
    QVERIFY(EscopoBanco::fechaConexoes());
    const EsperasContadas esperas;
    const GravacaoEmCurso aoLado(m_banco, {outro}, 0, true);
    QVERIFY(aoLado.pronto());
    QString nome;
    {
        EscopoBanco banco(m_banco, somenteLeitura ? ModoBanco::Leitura : ModoBanco::Gravacao);
        TransacaoBanco t(banco);
        nome = banco.consulta(QStringLiteral("SELECT Nome FROM Linha WHERE Co_Inscricao = '2'")).texto(0);
        t.confirma();
        QVERIFY(!ChamadaDeDadosEmCurso());
    }
    QCOMPARE(nome, QStringLiteral("antes"));
    QCOMPARE(esperas.quantas(), 0);
}

// What the watch of the event loop and of the boxes asks: whether anything of a file is held.
void TstBanco::chamadaEmCursoEnquantoAlgoEstaPreso()
{
    EscopoBanco(m_banco).executa(LinhasDeDois);
    QVERIFY(!ChamadaDeDadosEmCurso());
    {
        EscopoBanco banco;
        QVERIFY(!ChamadaDeDadosEmCurso()); // a scope holds no lock between its statements
        {
            TransacaoBanco t(banco);
            QVERIFY(ChamadaDeDadosEmCurso());
            {
                TransacaoBanco dentro(banco);
                QVERIFY(ChamadaDeDadosEmCurso());
                dentro.confirma();
            }
            QVERIFY(ChamadaDeDadosEmCurso());
            t.confirma();
        }
        QVERIFY(!ChamadaDeDadosEmCurso());
        {
            TransacaoBanco t(banco);
        } // rolled back
        QVERIFY(!ChamadaDeDadosEmCurso());
        // A transaction begun by a statement of its own, not through TransacaoBanco.
        banco.executa(QStringLiteral("BEGIN"));
        banco.consulta(QStringLiteral("SELECT count(*) FROM Linha"));
        QVERIFY(ChamadaDeDadosEmCurso());
        banco.executa(QStringLiteral("COMMIT"));
        QVERIFY(!ChamadaDeDadosEmCurso());
        bool duranteLinha = false;
        banco.percorre(QStringLiteral("SELECT Nome FROM Linha"), {},
                       [&](const LinhaConsulta &) { duranteLinha = ChamadaDeDadosEmCurso(); });
        QVERIFY(duranteLinha);
        QVERIFY(!ChamadaDeDadosEmCurso());
    }
    {
        const TravaGravacao trava(m_banco);
        QVERIFY(ChamadaDeDadosEmCurso());
    }
    QVERIFY(!ChamadaDeDadosEmCurso());
}

void TstBanco::transacaoPerdidaNaoConfirmaNada_data()
{
    QTest::addColumn<bool>("discoCheio");
    // The engine drops the whole transaction on a full disk met while spilling its cache, and
    // on a statement that asks for it; in both the savepoints are gone.
    QTest::newRow("disk full") << true;
    QTest::newRow("rolled back by the engine") << false;
}

void TstBanco::transacaoPerdidaNaoConfirmaNada()
{
    QFETCH(bool, discoCheio);
    FalhaDiscoBanco falha(FalhaDiscoBanco::DiscoCheio, "Contribuinte.mdb", false);
    EscopoBanco banco;
    banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('0', 'antes')"));
    banco.executa(QStringLiteral("PRAGMA cache_size = 1"));
    {
        TransacaoBanco externa(banco);
        banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('1', 'A')"));
        {
            TransacaoBanco aninhada(banco);
            if (discoCheio) {
                falha.arma();
                const int numero = ErroLancado([&] {
                    for (int i = 0; i < 2000; ++i)
                        banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao, Nome) "
                                                     "VALUES ('2', ?, ?)"),
                                      {QString::number(i), QString(200, QLatin1Char('x'))});
                });
                QCOMPARE(numero, NumeroErro::DiscoCheio);
                QVERIFY(falha.falhas() > 0);
                falha.arma(false);
            } else {
                QCOMPARE(ErroLancado([&] {
                             banco.executa(QStringLiteral("INSERT OR ROLLBACK INTO Linha (Co_Inscricao, Co_Operacao) "
                                                          "VALUES ('1', 'A')"));
                         }),
                         NumeroErroBanco::ChaveDuplicada);
            }
            QVERIFY(aninhada.perdida());
        } // its savepoint no longer exists
        QVERIFY(externa.perdida());
        // Nothing after the loss commits on its own, and the enclosing work cannot commit.
        QVERIFY(ErroLancado([&] {
                    banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('3', 'B')"));
                }) != 0);
        QVERIFY(ErroLancado([&] { TransacaoBanco outra(banco); }) != 0);
        QVERIFY(ErroLancado([&] { externa.confirma(); }) != 0);
    }
    // The whole transaction is gone, the connection works again, and what came before stays.
    QCOMPARE(banco.consulta(QStringLiteral("SELECT group_concat(Co_Operacao, ',') FROM Linha")).texto(0),
             QStringLiteral("antes"));
    TransacaoBanco nova(banco);
    banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('4', 'C')"));
    nova.confirma();
    QCOMPARE(banco.consulta(QStringLiteral("SELECT count(*) FROM Linha")).inteiro(0), 2);
}

void TstBanco::falhasDoDiscoComNumerosDosArquivos()
{
    // A full disk and a refused write carry the numbers and words of every writer of the program.
    FalhaDiscoBanco cheio(FalhaDiscoBanco::DiscoCheio, "Contribuinte.mdb");
    EscopoBanco banco;
    {
        try {
            banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao) VALUES ('1', 'A')"));
            QFAIL("no error");
        } catch (const Erro &e) {
            QCOMPARE(e.numero(), NumeroErro::DiscoCheio);
            QCOMPARE(e.descricao(), QStringLiteral("Disco cheio: não há espaço para gravar o banco de dados."));
        }
    }
    cheio.arma(false);
    const QString destino = m_pasta->filePath(QStringLiteral("copia.mdb"));
    FalhaDiscoBanco falha(FalhaDiscoBanco::PastaSomenteLeitura, "copia.mdb");
    try {
        banco.executa(QStringLiteral("VACUUM INTO ?"), {destino});
        QFAIL("no error");
    } catch (const Erro &e) {
        QCOMPARE(e.numero(), NumeroErro::PermissaoNegada);
        QCOMPARE(e.descricao(), QStringLiteral("Permissão negada: o banco de dados não pode ser gravado."));
    }
    QVERIFY(!QFile::exists(destino));
}

void TstBanco::instantaneoPermiteGravarDuranteLeitura()
{
    EscopoBanco banco;
    for (int i = 0; i < 5; ++i)
        banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao, Va_Camp1) VALUES ('1', ?, ?)"),
                      {QString::number(i), i});
    int vistas = 0;
    for (Registros rs = banco.consulta(QStringLiteral("SELECT * FROM Linha")); !rs.eof(); rs.proximo()) {
        banco.executa(QStringLiteral("DELETE FROM Linha WHERE Co_Operacao = ?"), {rs.texto(1)});
        banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao, Va_Camp1) VALUES ('2', ?, ?)"),
                      {rs.texto(1), rs.numero(2) * 10});
        ++vistas;
    }
    QCOMPARE(vistas, 5);
    QCOMPARE(banco.consulta(QStringLiteral("SELECT sum(Va_Camp1) FROM Linha WHERE Co_Inscricao = '2'")).numero(0),
             100.0);
}

void TstBanco::aspasDuplasNaoSaoTexto()
{
    EscopoBanco banco;
    QCOMPARE(ErroLancado([&] { banco.consulta(QStringLiteral("SELECT * FROM Linha WHERE Nome = \"x\"")); }),
             NumeroErro::CampoInexistente);
    // Quoted names still work.
    QCOMPARE(banco.consulta(QStringLiteral("SELECT count(*) FROM \"Linha\"")).inteiro(0), 0);
}

void TstBanco::colacaoPtBrOrdenaComoLeitor()
{
    const QStringList nomes = {QStringLiteral("Zélia"),   QStringLiteral("avião"), QStringLiteral("Ávila"),
                               QStringLiteral("Avenida"), QStringLiteral("ÉDEN"),  QStringLiteral("eco"),
                               QStringLiteral("Órgão"),   QStringLiteral("orla"),  QStringLiteral("Çedilha"),
                               QStringLiteral("casa")};
    const QStringList esperado = {QStringLiteral("Avenida"), QStringLiteral("avião"),   QStringLiteral("Ávila"),
                                  QStringLiteral("casa"),    QStringLiteral("Çedilha"), QStringLiteral("eco"),
                                  QStringLiteral("ÉDEN"),    QStringLiteral("Órgão"),   QStringLiteral("orla"),
                                  QStringLiteral("Zélia")};
    EscopoBanco banco;
    for (const QString &n : nomes)
        banco.executa(QStringLiteral("INSERT INTO Linha (Co_Inscricao, Co_Operacao, Nome) VALUES ('1', ?, ?)"), {n, n});
    QStringList lidos;
    for (Registros rs = banco.consulta(QStringLiteral("SELECT Nome FROM Linha ORDER BY Nome COLLATE PTBR")); !rs.eof();
         rs.proximo())
        lidos << rs.texto(0);
    QCOMPARE(lidos, esperado);
    QVERIFY(ComparaTextoPtBr(u"ação", u"Acao") != 0);
    QVERIFY(ComparaTextoPtBr(u"ação", u"acaz") < 0);
    QCOMPARE(ComparaTextoPtBr(u"São", u"São"), 0);
}

void TstBanco::edicaoPorChave()
{
    EscopoBanco banco;
    banco.executa(QStringLiteral("INSERT INTO Linha VALUES ('1', 'A', 1, 'antes'), ('1', 'B', 2, 'outra')"));

    EdicaoRegistro ausente(banco, QStringLiteral("linha"),
                           {{QStringLiteral("co_inscricao"), "1"}, {QStringLiteral("Co_Operacao"), "Z"}});
    QVERIFY(ausente.semRegistro());
    QCOMPARE(ErroLancado([&] { ausente.define(QStringLiteral("Nome"), "x"); }), NumeroErro::SemRegistroAtual);
    QCOMPARE(ErroLancado([&] { ausente.grava(); }), NumeroErro::SemRegistroAtual);

    EdicaoRegistro ed(banco, QStringLiteral("Linha"),
                      {{QStringLiteral("Co_Inscricao"), "1"}, {QStringLiteral("Co_Operacao"), "A"}});
    QVERIFY(!ed.semRegistro());
    QCOMPARE(ed.valor(QStringLiteral("NOME")).toString(), QStringLiteral("antes"));
    ed.define(QStringLiteral("nome"), QStringLiteral("O'Hara \"depois\""));
    ed.define(QStringLiteral("Va_Camp1"), 3.25);
    QCOMPARE(ErroLancado([&] { ed.define(QStringLiteral("Va_Camp9"), 1); }), NumeroErro::CampoInexistente);
    ed.grava();
    Registros rs = banco.consulta(QStringLiteral("SELECT Nome, Va_Camp1 FROM Linha ORDER BY Co_Operacao"));
    QCOMPARE(rs.texto(0), QStringLiteral("O'Hara \"depois\""));
    QCOMPARE(rs.numero(1), 3.25);
    rs.proximo();
    QCOMPARE(rs.texto(0), QStringLiteral("outra"));

    QCOMPARE(ErroLancado([&] {
                 EdicaoRegistro x(banco, QStringLiteral("Linha"), {{QStringLiteral("Inexistente"), "1"}});
             }),
             NumeroErro::CampoInexistente);
    QVERIFY(ErroLancado([&] {
                EdicaoRegistro x(banco, QStringLiteral("Linha; DROP TABLE Linha"), {{QStringLiteral("Nome"), "1"}});
            }) != 0);
    QCOMPARE(banco.consulta(QStringLiteral("SELECT count(*) FROM Linha")).inteiro(0), 2);
}

void TstBanco::modoDeJornalDelete()
{
    EscopoBanco banco;
    QCOMPARE(banco.consulta(QStringLiteral("PRAGMA journal_mode")).texto(0), QStringLiteral("delete"));
}

void TstBanco::quantidadeDeValoresConfere()
{
    EscopoBanco banco;
    QCOMPARE(ErroLancado([&] { banco.consulta(QStringLiteral("SELECT ? + ?"), {1}); }), NumeroErro::ArgumentoInvalido);
    QCOMPARE(ErroLancado([&] { banco.executa(QStringLiteral("DELETE FROM Linha; DELETE FROM REGFISC")); }),
             NumeroErro::ErroBancoDados);
    QCOMPARE(banco.consulta(QStringLiteral("SELECT count(*) FROM REGFISC")).inteiro(0), 2);
}

void TstBanco::caminhoBancoEResolvedor()
{
    QCOMPARE(CaminhoBanco(), m_pasta->path() + QStringLiteral("/Contribuinte.mdb"));

    // A folder reported with its separator keeps it: the name follows a doubled one.
    DefinePastaPrograma(m_pasta->path() + QLatin1Char('/'));
    QCOMPARE(CaminhoBanco(), m_pasta->path() + QStringLiteral("//Contribuinte.mdb"));
    DefinePastaPrograma(m_pasta->path());

    // An entry written in another case is found; a missing one gets the canonical name.
    QVERIFY(QFile::rename(m_banco, m_pasta->filePath(QStringLiteral("contribuinte.MDB"))));
    QCOMPARE(CaminhoBanco(), m_pasta->path() + QStringLiteral("/contribuinte.MDB"));
    QVERIFY(QDir(m_pasta->path()).mkdir(QStringLiteral("EXPORT")));
    QCOMPARE(CaminhoNoPrograma(NomePrograma::Export), m_pasta->path() + QStringLiteral("/EXPORT"));
    QCOMPARE(CaminhoNoPrograma(NomePrograma::ExportAnt), m_pasta->path() + QStringLiteral("/ExportAnt"));
    QCOMPARE(CaminhoNoPrograma(NomePrograma::CopiaAntiga(3)), m_pasta->path() + QStringLiteral("/contribuinte3.md_"));
    {
        EscopoBanco banco; // opens the file under its own spelling
        QCOMPARE(banco.consulta(QStringLiteral("SELECT count(*) FROM REGFISC")).inteiro(0), 2);
    }
}

void TstBanco::tabelaExiste_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<bool>("existe");
    QTest::newRow("table") << "REGFISC" << true;
    QTest::newRow("other case") << "regfisc" << true;
    QTest::newRow("view") << "Consulta1" << true;
    QTest::newRow("missing") << "Naoha" << false;
    QTest::newRow("statement text") << "REGFISC; DROP TABLE REGFISC" << false;
    QTest::newRow("empty") << "" << false;
}

void TstBanco::tabelaExiste()
{
    QFETCH(QString, tabela);
    QFETCH(bool, existe);
    QCOMPARE(TabelaExiste(tabela), existe);
    // A missing data file answers no, shows nothing and creates nothing.
    DefinePastaPrograma(m_pasta->filePath(QStringLiteral("vazia")));
    QVERIFY(!TabelaExiste(QStringLiteral("REGFISC")));
    QVERIFY(!QFile::exists(m_pasta->filePath(QStringLiteral("vazia/Contribuinte.mdb"))));
}

void TstBanco::existeRegistro()
{
    QVERIFY(ExisteRegistro(QStringLiteral("001"), QStringLiteral("REGFISC"), QStringLiteral("Co_regiao_fiscal")));
    QVERIFY(ExisteRegistro(QStringLiteral("002"), QStringLiteral("regfisc"), QStringLiteral("CO_REGIAO_FISCAL")));
    QVERIFY(!ExisteRegistro(QStringLiteral("003"), QStringLiteral("REGFISC"), QStringLiteral("Co_regiao_fiscal")));
    QVERIFY(!ExisteRegistro(QStringLiteral("001' OR '1'='1"), QStringLiteral("REGFISC"),
                            QStringLiteral("Co_regiao_fiscal")));
}

void TstBanco::existeRegistroLancaNoErro()
{
    // The table is one of the lookup tables but the data file lacks it.
    QCOMPARE(ErroLancado([] {
                 ExisteRegistro(QStringLiteral("01"), QStringLiteral("NATJUR"), QStringLiteral("Co_natureza_juridica"));
             }),
             NumeroErro::ErroBancoDados);
    // A pair outside the lookup list never reaches the engine.
    QCOMPARE(ErroLancado([] { ExisteRegistro(QStringLiteral("1"), QStringLiteral("Linha"), QStringLiteral("Nome")); }),
             NumeroErro::ArgumentoInvalido);
    DefinePastaPrograma(m_pasta->filePath(QStringLiteral("vazia")));
    QCOMPARE(ErroLancado([] {
                 ExisteRegistro(QStringLiteral("001"), QStringLiteral("REGFISC"), QStringLiteral("Co_regiao_fiscal"));
             }),
             3024);
}

void TstBanco::arquivoExiste()
{
    QVERIFY(ArquivoExiste(m_banco));
    QVERIFY(ArquivoExiste(m_pasta->path()));
    QVERIFY(!ArquivoExiste(m_pasta->filePath(QStringLiteral("nada.txt"))));
    QVERIFY(!ArquivoExiste(QString()));
}

void TstBanco::moveArquivo()
{
    const QString origem = m_pasta->filePath(QStringLiteral("a.txt"));
    const QString destino = m_pasta->filePath(QStringLiteral("b.txt"));
    auto escreve = [](const QString &caminho, const QByteArray &conteudo) {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    escreve(origem, "novo");
    escreve(destino, "antigo e maior");
    MoveArquivo(origem, destino);
    QVERIFY(!QFile::exists(origem));
    QFile lido(destino);
    QVERIFY(lido.open(QIODevice::ReadOnly));
    QCOMPARE(lido.readAll(), QByteArray("novo"));
    QCOMPARE(QDir(m_pasta->path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary left

    QCOMPARE(ErroLancado([&] { MoveArquivo(origem, destino); }), NumeroErro::ArquivoNaoEncontrado);
    QCOMPARE(ErroLancado([&] { MoveArquivo(destino, m_pasta->filePath(QStringLiteral("x/y.txt"))); }),
             NumeroErro::CaminhoNaoEncontrado);
    // Onto itself: refused, and the file stays.
    QVERIFY(ErroLancado([&] { MoveArquivo(destino, m_pasta->path() + QStringLiteral("/./b.txt")); }) != 0);
    QVERIFY(QFile::exists(destino));
}

void TstBanco::tipoAspas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("depois");
    QTest::newRow("none") << "Loja Central" << 0 << "Loja Central";
    QTest::newRow("apostrophes") << "D'Ávila d'Oeste" << 1 << "D'Ávila d'Oeste";
    QTest::newRow("double quotes") << "Loja \"A\"" << 2 << "Loja \"A\"";
    QTest::newRow("both") << "D'Ávila \"A\"" << 1 << "D'Ávila 'A'";
    QTest::newRow("empty") << "" << 0 << "";
}

void TstBanco::tipoAspas()
{
    QFETCH(QString, texto);
    QFETCH(int, tipo);
    QFETCH(QString, depois);
    QCOMPARE(TipoAspas(texto), tipo);
    QCOMPARE(texto, depois);
}

QTEST_GUILESS_MAIN(TstBanco)
#include "tst_banco.moc"
