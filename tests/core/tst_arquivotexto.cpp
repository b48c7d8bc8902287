/*
 * Tests the program's text-file layer: Windows-1252 encoding and decoding, whole-file replacement
 * through a temporary file and a rename, and the error number and message that each real or
 * simulated failure yields. It also tests batches that hold back every rename until conclui(), the
 * bits and group new files and folders take from the data file and their folder, the removal of
 * temporary files left by a dead run, writing through typed paths with links, and a real path that
 * matches SQLite's. Each test row gets a fresh temporary folder from init(), and conteudo() reads
 * raw bytes back for comparison. Tests that call DefinePastaPrograma put the data file in that
 * folder and clear the setting with an empty path at their end, so later tests do not see it.
 */
#include "ArquivoTexto.h"
#include "BancoArquivos.h"
#include "ErroLancado.h"
#include "Globais.h"
#include "PastaComAtalhos.h"
#include "ProcessoFilho.h"
#include "Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <sys/stat.h>
#include <sys/time.h>

// Each private slot is a Qt Test case; a slot with a _data partner runs once per row that the
// partner adds.
class TstArquivoTexto : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void codifica_data();
    void codifica();
    void todoByteVoltaIgual();
    void gravaEmWindows1252();
    void substituiArquivoExistente();
    void semConcluirNadaMuda();
    void falhasSimuladas_data();
    void falhasSimuladas();
    void falhasReais_data();
    void falhasReais();
    void substituicaoGuardaPermissoes();
    void lote_data();
    void lote();
    void lotePastaListada();
    void loteGrupoEBitsDoLugar_data();
    void loteGrupoEBitsDoLugar();
    void leituraFalha_data();
    void leituraFalha();
    void sobrasDeExecucaoMorta();
    void temporarioDeOutroProgramaFica();
    void nadaMaisAbertoQueOBanco_data();
    void nadaMaisAbertoQueOBanco();
    void pastaNovaTomaOGrupoDoLugar_data();
    void pastaNovaTomaOGrupoDoLugar();
    void escritaPorCaminhoDigitado_data();
    void escritaPorCaminhoDigitado();
    void caminhoRealComoOMotor_data();
    void caminhoRealComoOMotor();

private:
    // Returns the marker "<missing>" when the file cannot be opened, and tests compare against
    // that marker for files that must not exist. Latin-1 maps each byte to the code point of the
    // same value, so the bytes on disk are compared one for one.
    QString conteudo(const QString &caminho);
    // Replaced in init() for every row; the old QTemporaryDir is destroyed and its folder removed,
    // so folder listings see only the current row's files.
    std::unique_ptr<QTemporaryDir> m_pasta;
};

// A mask that lets everyone read a new file: only the data file's bits keep the user's rows private.
void TstArquivoTexto::initTestCase() { ::umask(022); }

// A new folder per row keeps the entryList checks from seeing files written by earlier rows.
void TstArquivoTexto::init() { m_pasta = std::make_unique<QTemporaryDir>(); }

QString TstArquivoTexto::conteudo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromLatin1(f.readAll());
}

void TstArquivoTexto::codifica_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("bytes");
    // Each row pairs a text with the exact bytes codifica() must produce; ASCII and the CR LF pair
    // pass through unchanged.
    QTest::newRow("ascii") << "ABC 123\r\n" << QByteArray("ABC 123\r\n");
    QTest::newRow("latin") << QStringLiteral("é ç Ã ÿ") << QByteArray("\xE9 \xE7 \xC3 \xFF");
    QTest::newRow("no-break space") << QStringLiteral("\u00A0") << QByteArray("\xA0");
    QTest::newRow("0x80 range") << QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")
                                << QByteArray("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93"
                                              "\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F");
    QTest::newRow("undefined bytes") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D")
                                     << QByteArray("\x81\x8D\x8F\x90\x9D");
    // Each character without a one-byte form becomes one '?', so three characters give three
    // bytes.
    QTest::newRow("not held") << QStringLiteral("\u0080✓Ω") << QByteArray("???");
    // One byte per UTF-16 unit, so a padded record keeps its width.
    QTest::newRow("outside the BMP") << QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                          "b")
                                     << QByteArray("a??b");
    // A NUL is kept as a byte, so the text is not cut short at it.
    QTest::newRow("NUL") << QString(1, QChar(0)) << QByteArray(1, '\0');
}

void TstArquivoTexto::codifica()
{
    QFETCH(QString, texto);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Windows1252::codifica(texto), bytes);
}

// Decodes every byte value once; 256 characters back means no byte was dropped or merged, and
// encoding them again must give back the same 256 bytes.
void TstArquivoTexto::todoByteVoltaIgual()
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    const QString texto = Windows1252::decodifica(todos);
    QCOMPARE(texto.size(), 256);
    QCOMPARE(texto.at(0x80), QChar(0x20AC));
    QCOMPARE(texto.at(0xE9), QChar(0xE9));
    QCOMPARE(Windows1252::codifica(texto), todos);
}

// escreveLinha() adds CR LF and escreve() adds nothing. The raw bytes hold '?' for the character
// with no byte, and reading them back gives '?' too, not the original character.
void TstArquivoTexto::gravaEmWindows1252()
{
    const QString caminho = m_pasta->filePath("saida.txt");
    ArquivoTextoSaida arquivo(caminho);
    arquivo.escreveLinha(QStringLiteral("Ação"));
    arquivo.escreve(QStringLiteral("€✓"));
    arquivo.conclui();
    QCOMPARE(conteudo(caminho), QString::fromLatin1("A\xE7\xE3o\r\n\x80?"));
    QCOMPARE(LeArquivoTexto(caminho), QStringLiteral("Ação\r\n€?"));
}

void TstArquivoTexto::substituiArquivoExistente()
{
    // An existing file is replaced by a complete new one.
    const QString caminho = m_pasta->filePath("saida.txt");
    // The first call creates the file and the second replaces it; "novo" is shorter, so any byte
    // of the old text left at the end would show.
    GravaArquivoTexto(caminho, QStringLiteral("antigo antigo antigo"));
    GravaArquivoTexto(caminho, QStringLiteral("novo"));
    QCOMPARE(LeArquivoTexto(caminho), QStringLiteral("novo"));
    // Only the target is listed, so the temporary file used for the replacement is gone.
    QCOMPARE(QDir(m_pasta->path()).entryList(QDir::Files), QStringList{"saida.txt"});
}

void TstArquivoTexto::semConcluirNadaMuda()
{
    const QString caminho = m_pasta->filePath("saida.txt");
    GravaArquivoTexto(caminho, QStringLiteral("bom"));
    {
        // Destroyed without conclui(), the writer drops its work: the old content stays and no
        // temporary file remains.
        ArquivoTextoSaida arquivo(caminho);
        arquivo.escreve(QStringLiteral("pela metade"));
        // Left without conclui(), as when a later step throws.
    }
    QCOMPARE(conteudo(caminho), QStringLiteral("bom"));
    QCOMPARE(QDir(m_pasta->path()).entryList(QDir::Files), QStringList{"saida.txt"});
}

void TstArquivoTexto::falhasSimuladas_data()
{
    // Each row gives the step to fail, the errno the simulation reports, and the error number
    // expected. For example, EACCES and EROFS both give PermissaoNegada, ENOSPC gives DiscoCheio
    // at writing or at conclusion, and EXDEV, which has no row of its own, falls to
    // ErroAcessoArquivo.
    QTest::addColumn<int>("etapa");
    QTest::addColumn<int>("codigoSistema");
    QTest::addColumn<int>("numero");
    QTest::newRow("permission on open") << int(EtapaArquivo::Abertura) << EACCES << NumeroErro::PermissaoNegada;
    QTest::newRow("read-only medium") << int(EtapaArquivo::Abertura) << EROFS << NumeroErro::PermissaoNegada;
    QTest::newRow("no medium") << int(EtapaArquivo::Abertura) << ENOMEDIUM << NumeroErro::DispositivoNaoPronto;
    QTest::newRow("name too long") << int(EtapaArquivo::Abertura) << ENAMETOOLONG << NumeroErro::NomeArquivoInvalido;
    QTest::newRow("disk full writing") << int(EtapaArquivo::Gravacao) << ENOSPC << NumeroErro::DiscoCheio;
    QTest::newRow("disk full at the end") << int(EtapaArquivo::Conclusao) << ENOSPC << NumeroErro::DiscoCheio;
    QTest::newRow("device gone at the end") << int(EtapaArquivo::Conclusao) << EIO << NumeroErro::DispositivoNaoPronto;
    QTest::newRow("other failure") << int(EtapaArquivo::Conclusao) << EXDEV << NumeroErro::ErroAcessoArquivo;
    QTest::newRow("rename refused") << int(EtapaArquivo::Substituicao) << EACCES << NumeroErro::PermissaoNegada;
}

void TstArquivoTexto::falhasSimuladas()
{
    QFETCH(int, etapa);
    QFETCH(int, codigoSistema);
    QFETCH(int, numero);
    const QString caminho = m_pasta->filePath("saida.txt");
    GravaArquivoTexto(caminho, QStringLiteral("bom"));
    {
        // The simulation lives as long as this object; within this block every write fails at the
        // given step with the given code.
        FalhaArquivoSimulada falha(EtapaArquivo(etapa), codigoSistema);
        try {
            GravaArquivoTexto(caminho, QStringLiteral("novo"));
            QFAIL("no error");
        } catch (const Erro &e) {
            QCOMPARE(e.numero(), numero);
            // The error text must name the file, so the user can tell which write failed.
            QVERIFY(e.descricao().contains(caminho));
        }
    }
    // The good file stays, and no temporary file is left behind.
    QCOMPARE(conteudo(caminho), QStringLiteral("bom"));
    QCOMPARE(QDir(m_pasta->path()).entryList(QDir::Files), QStringList{"saida.txt"});
    // The simulation ends with its scope.
    GravaArquivoTexto(caminho, QStringLiteral("novo"));
    QCOMPARE(conteudo(caminho), QStringLiteral("novo"));
}

// A replaced file keeps its permissions, and a text larger than the write buffer arrives whole.
void TstArquivoTexto::substituicaoGuardaPermissoes()
{
    const QString caminho = m_pasta->filePath("grande.txt");
    GravaArquivoTexto(caminho, QStringLiteral("x"));
    // Owner read and write plus group read, which differs from the 0644 that the umask gives new
    // files.
    QVERIFY(QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // Each line is 14 characters, so 20000 lines make 280000 bytes; the comparison below catches a
    // chunk lost at any buffer boundary. In Windows-1252, ç and ú have the same byte values as in
    // Latin-1, so conteudo() sees the same text.
    const QString texto = QStringLiteral("linha açúcar\r\n").repeated(20000);
    GravaArquivoTexto(caminho, texto);
    QCOMPARE(conteudo(caminho), texto);
    // The mask 0x7077 drops Qt's ReadUser, WriteUser and ExeUser flags, which follow the current
    // user rather than the file's bits, and keeps the owner, group and other flags.
    QCOMPARE(QFile::permissions(caminho) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(QDir(m_pasta->path()).entryList(QDir::Files), QStringList{"grande.txt"});
}

void TstArquivoTexto::lote_data()
{
    // conclui says whether the batch is concluded before it closes; the two conteudo columns give
    // the expected content of a.txt and b.txt after the batch.
    QTest::addColumn<bool>("conclui");
    QTest::addColumn<int>("etapa");    // -1: no failure
    QTest::addColumn<QString>("alvo"); // the file the failure strikes; the folder when empty
    QTest::addColumn<int>("codigoSistema");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("conteudoA");
    QTest::addColumn<QString>("conteudoB");
    QTest::newRow("completed") << true << -1 << QString() << 0 << 0 << "novo a"
                               << "novo b";
    // Without conclui() nothing is put in place: a.txt keeps its old content and b.txt is never
    // created.
    QTest::newRow("left without conclui()") << false << -1 << QString() << 0 << 0 << "antigo"
                                            << "<missing>";
    // Nothing may be put in place when the disk may not hold what was written.
    QTest::newRow("the sync fails") << true << int(EtapaArquivo::Conclusao) << "" << EIO
                                    << NumeroErro::DispositivoNaoPronto << "antigo"
                                    << "<missing>";
    // Only a.txt's rename fails: b.txt still arrives while a.txt keeps its old content, so one
    // refused rename does not stop the others.
    QTest::newRow("one rename refused") << true << int(EtapaArquivo::Substituicao) << "a.txt" << EACCES
                                        << NumeroErro::PermissaoNegada << "antigo"
                                        << "novo b";
}

// Files written in a batch reach their names only when it ends, each one whole.
void TstArquivoTexto::lote()
{
    QFETCH(bool, conclui);
    QFETCH(int, etapa);
    QFETCH(QString, alvo);
    QFETCH(int, codigoSistema);
    QFETCH(int, numero);
    QFETCH(QString, conteudoA);
    QFETCH(QString, conteudoB);
    const QString a = m_pasta->filePath("a.txt");
    const QString b = m_pasta->filePath("b.txt");
    // An empty target aims the failure at the folder itself, which is what the sync at conclusion
    // touches.
    const QString atingido = alvo.isEmpty() ? m_pasta->path() : m_pasta->filePath(alvo);
    GravaArquivoTexto(a, QStringLiteral("antigo"));
    {
        // Kept in an optional so that rows without a failure arm no simulation; the simulation is
        // built before the batch, so the batch is destroyed first when the block closes.
        std::optional<FalhaArquivoSimulada> falha;
        if (etapa >= 0)
            falha.emplace(EtapaArquivo(etapa), codigoSistema, atingido);
        LoteArquivos lote;
        GravaArquivoTexto(a, QStringLiteral("novo a"));
        GravaArquivoTexto(b, QStringLiteral("novo b"));
        // Inside the batch both writes are held back: a.txt still shows its old content and b.txt
        // does not exist yet.
        QCOMPARE(conteudo(a), QStringLiteral("antigo"));
        QCOMPARE(conteudo(b), QStringLiteral("<missing>"));
        if (conclui) {
            try {
                lote.conclui();
                // A row with no expected error must reach this point; a row that expects one fails
                // here if conclui() does not throw.
                QCOMPARE(numero, 0);
            } catch (const Erro &e) {
                QCOMPARE(e.numero(), numero);
                // The message holds the absolute path of the struck file or folder, even though
                // the row gave a relative name.
                QVERIFY(e.descricao().contains(QFileInfo(atingido).absoluteFilePath()));
            }
        }
    }
    // At this point the batch has closed, so every row shows its final state.
    QCOMPARE(conteudo(a), conteudoA);
    QCOMPARE(conteudo(b), conteudoB);
    QStringList esperados{QStringLiteral("a.txt")};
    if (conteudoB != QStringLiteral("<missing>"))
        esperados << QStringLiteral("b.txt");
    // Only real targets are listed, so no temporary file remains after success, after a failure,
    // or after a batch left without conclui().
    QCOMPARE(QDir(m_pasta->path()).entryList(QDir::Files), esperados);
    // Past the batch a file is in place as soon as it is written.
    GravaArquivoTexto(b, QStringLiteral("depois"));
    QCOMPARE(conteudo(b), QStringLiteral("depois"));
}

// A batch that lists its folder first looks only at the destinations the list names: a file
// there keeps its permissions, a folder is refused, a new file takes the mask's.
void TstArquivoTexto::lotePastaListada()
{
    const QString a = m_pasta->filePath("a.txt");
    const QString c = m_pasta->filePath("c.txt");
    GravaArquivoTexto(a, QStringLiteral("antigo"));
    const auto permissoesA = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(a, permissoesA));
    // A subfolder is used as one destination, to check that a folder in the listing is refused
    // rather than replaced.
    QVERIFY(QDir(m_pasta->path()).mkdir("pasta"));
    {
        LoteArquivos lote;
        // Lists the folder once; later writes in the batch decide from that listing whether each
        // destination exists and what it is.
        lote.listaPasta(m_pasta->path());
        GravaArquivoTexto(a, QStringLiteral("novo a"));
        // Inside the batch a folder destination is refused with ErroAcessoArquivo, and the batch
        // goes on with its other files.
        QCOMPARE(ErroLancado([&] { GravaArquivoTexto(m_pasta->filePath("pasta"), QStringLiteral("x")); }),
                 NumeroErro::ErroAcessoArquivo);
        GravaArquivoTexto(c, QStringLiteral("novo c"));
        lote.conclui();
    }
    QCOMPARE(conteudo(a), QStringLiteral("novo a"));
    QCOMPARE(conteudo(c), QStringLiteral("novo c"));
    QCOMPARE(QFile::permissions(a) & 0x7077, permissoesA);
    // umask() can only be read by setting it, so it is set to 0 and put back at once; with
    // initTestCase's 022 this reads 022.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(c).constData(), &info), 0);
    // With no data file set, a new file takes 0666 without the mask bits: 0666 & ~022 gives 0644.
    QCOMPARE(info.st_mode & 0777, 0666 & ~mascara);
    // The refused folder is still a folder, untouched by the batch.
    QVERIFY(QFileInfo(m_pasta->filePath("pasta")).isDir());
    QCOMPARE(QDir(m_pasta->path()).entryList(QDir::Files), (QStringList{"a.txt", "c.txt"}));
}

void TstArquivoTexto::loteGrupoEBitsDoLugar_data()
{
    // Rows differ only in whether the batch lists the folder first or looks at it once for each
    // file.
    QTest::addColumn<bool>("listada");
    QTest::newRow("folder looked at per file") << false;
    QTest::newRow("folder listed") << true;
}

// A batch looks at the folder and the data file once: every new file still takes the folder's
// group and the data file's bits, and a replaced one keeps its own.
void TstArquivoTexto::loteGrupoEBitsDoLugar()
{
    QFETCH(bool, listada);
    // Only root may give files a group it does not belong to, so other users skip the test.
    if (::geteuid() != 0)
        QSKIP("giving a group this user is not in needs root");
    // Two distinct group ids: one for the folder and one for a file already in it.
    constexpr gid_t Grupo = 4242, OutroGrupo = 4243;
    // Makes the test folder the program's folder, so CaminhoBanco() lies inside it and its bits
    // drive new files.
    DefinePastaPrograma(m_pasta->path());
    GravaArquivo(CaminhoBanco(), "dados");
    QVERIFY(::chmod(QFile::encodeName(CaminhoBanco()).constData(), 0640) == 0);
    const QString pasta = m_pasta->filePath(QStringLiteral("grupo"));
    QVERIFY(QDir().mkdir(pasta));
    // A uid_t of -1 leaves the owner unchanged and sets only the group.
    QVERIFY(::chown(QFile::encodeName(pasta).constData(), uid_t(-1), Grupo) == 0);
    const QString antigo = pasta + QStringLiteral("/antigo.txt");
    GravaArquivoTexto(antigo, QStringLiteral("antigo"));
    QVERIFY(::chown(QFile::encodeName(antigo).constData(), uid_t(-1), OutroGrupo) == 0);
    // The existing file gets a group and bits that differ from what a new file would take, so
    // keeping them can be seen.
    QVERIFY(::chmod(QFile::encodeName(antigo).constData(), 0600) == 0);
    {
        LoteArquivos lote;
        if (listada)
            lote.listaPasta(pasta);
        // Two new files around one replacement show that looking at the place once still serves
        // every file written after it.
        for (const char *nome : {"a.txt", "antigo.txt", "b.txt"})
            GravaArquivoTexto(pasta + QLatin1Char('/') + QLatin1String(nome), QStringLiteral("novo"));
        lote.conclui();
    }
    const auto dono = [&](const char *nome) {
        struct stat info {};
        if (::stat(QFile::encodeName(pasta + QLatin1Char('/') + QLatin1String(nome)).constData(), &info) != 0)
            return QString();
        // Formats the group id and the permission bits in octal; for example gid 4242 with mode
        // 0640 gives "4242 640".
        return QStringLiteral("%1 %2").arg(info.st_gid).arg(info.st_mode & 07777, 0, 8);
    };
    // A new file takes the folder's group and the data file's 0640, which the 022 mask leaves as
    // it is.
    QCOMPARE(dono("a.txt"), QStringLiteral("4242 640"));
    QCOMPARE(dono("b.txt"), QStringLiteral("4242 640"));
    // The replaced file keeps its own group and its 0600, even though the batch wrote new content
    // to it.
    QCOMPARE(dono("antigo.txt"), QStringLiteral("4243 600"));
    QCOMPARE(conteudo(antigo), QStringLiteral("novo"));
    // An empty path clears the program folder, so later tests do not inherit this data file.
    DefinePastaPrograma(QString());
}

void TstArquivoTexto::falhasReais_data()
{
    QTest::addColumn<QString>("relativo");
    QTest::addColumn<int>("numero");
    // A parent folder that does not exist gives CaminhoNaoEncontrado, not a generic access error.
    QTest::newRow("missing folder") << "nao/existe/saida.txt" << NumeroErro::CaminhoNaoEncontrado;
    QTest::newRow("a folder, not a file") << "pasta" << NumeroErro::ErroAcessoArquivo;
    // A trailing slash leaves no file name, which is reported as NomeArquivoInvalido even though
    // the folder exists.
    QTest::newRow("no file name") << "pasta/" << NumeroErro::NomeArquivoInvalido;
}

void TstArquivoTexto::falhasReais()
{
    QFETCH(QString, relativo);
    QFETCH(int, numero);
    // init() gives a new folder for each row, so this mkdir does not clash with an earlier row.
    QVERIFY(QDir(m_pasta->path()).mkdir("pasta"));
    QCOMPARE(ErroLancado([&] { GravaArquivoTexto(m_pasta->filePath(relativo), QStringLiteral("x")); }), numero);
    // A failed write leaves no temporary file inside the existing folder.
    QCOMPARE(QDir(m_pasta->filePath("pasta")).entryList(QDir::Files), QStringList{});
    // An empty path is refused as an invalid name before any file is touched.
    QCOMPARE(ErroLancado([] { GravaArquivoTexto(QString(), QStringLiteral("x")); }), NumeroErro::NomeArquivoInvalido);
}

void TstArquivoTexto::leituraFalha_data()
{
    QTest::addColumn<QString>("relativo");
    QTest::addColumn<int>("numero");
    // The two rows separate a missing file in an existing folder from a missing folder on the way.
    QTest::newRow("missing file") << "nada.txt" << NumeroErro::ArquivoNaoEncontrado;
    QTest::newRow("missing folder") << "nao/nada.txt" << NumeroErro::CaminhoNaoEncontrado;
}

void TstArquivoTexto::leituraFalha()
{
    QFETCH(QString, relativo);
    QFETCH(int, numero);
    QCOMPARE(ErroLancado([&] { LeArquivoTexto(m_pasta->filePath(relativo)); }), numero);
}

// A killed run left its temporary files in a folder (up to hundreds in Export): the first write
// of a later run there removes them, and nothing else.
void TstArquivoTexto::sobrasDeExecucaoMorta()
{
    QDir pasta(m_pasta->path());
    // Creates the entry directly, then sets both its access and modification times to now plus the
    // given number of seconds, so negative values make it older than this run.
    const auto cria = [&](const QString &nome, qint64 segundos) {
        const QString caminho = pasta.filePath(nome);
        // Names starting with "pasta" become folders, to check that a folder matching the pattern
        // is not removed.
        if (nome.startsWith(QLatin1String("pasta")))
            QVERIFY(pasta.mkdir(nome));
        else { // not through the writer, whose first write into the folder looks for leftovers
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("sobra");
        }
        // The clock is read for each entry, so an offset of seconds keeps the intended side of the
        // run's start.
        const timeval t{std::time(nullptr) + segundos, 0};
        const timeval tempos[2] = {t, t};
        QVERIFY(::utimes(QFile::encodeName(caminho).constData(), tempos) == 0);
    };
    cria(QStringLiteral("D10000000000019_12_2002.txt.pelmora-tmp.AbC123"), -3600); // the run that died
    cria(QStringLiteral("F12345678909_01.txt.pelmora-tmp.x9Y8z7"), -60);
    cria(QStringLiteral("outro.txt.pelmora-tmp.AbC123"), 3600); // a writer that runs now
    cria(QStringLiteral("nota.pelmora-tmp.txt"), -3600);       // not the writer's pattern
    cria(QStringLiteral("relatorio.txt"), -3600);
    cria(QStringLiteral("pasta.pelmora-tmp.QwErTy"), -3600);
    // This is the first write into the folder in this run, which starts the sweep. The two older
    // entries in the writer's pattern go; the future-dated one, the other pattern, the plain file
    // and the folder stay.
    GravaArquivoTexto(pasta.filePath(QStringLiteral("saida.txt")), QStringLiteral("novo"));
    QCOMPARE(pasta.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"nota.pelmora-tmp.txt", "outro.txt.pelmora-tmp.AbC123", "pasta.pelmora-tmp.QwErTy",
                          "relatorio.txt", "saida.txt"}));
}

// Another program, started long before this one, is still writing a file of the folder (a real
// child process held before its rename): this run's first write there leaves its temporary file,
// and the other program's file comes whole.
void TstArquivoTexto::temporarioDeOutroProgramaFica()
{
    // A separate folder, so the child process's files cannot mix with m_pasta's.
    const QTemporaryDir pasta;
    const QString saida = QDir(pasta.path()).filePath(QStringLiteral("saida.txt"));
    // The child process writes saida.txt and is held at the conclusion step; pronto() confirms it
    // got there before the test goes on.
    FilhoPronto outro({QStringLiteral("grava"), pasta.path(), saida, QStringLiteral("para:Conclusao:saida.txt")});
    QVERIFY(outro.pronto());
    const QStringList temporarios =
        QDir(pasta.path()).entryList({QStringLiteral("saida.txt") + SufixoTemporario + u'*'});
    QCOMPARE(temporarios.size(), 1);
    const QString temporario = QDir(pasta.path()).filePath(temporarios.first());
    // Last written before this run began.
    const timeval t{std::time(nullptr) - 3600, 0};
    const timeval tempos[2] = {t, t};
    QVERIFY(::utimes(QFile::encodeName(temporario).constData(), tempos) == 0);
    // A write into the same folder by this run triggers the sweep for leftovers.
    GravaArquivoTexto(QDir(pasta.path()).filePath(QStringLiteral("minha.txt")), QStringLiteral("minha"));
    QVERIFY(QFileInfo::exists(temporario));
    // Lets the child finish its rename; its report and the content then show its file arrived
    // whole.
    outro.continua();
    QVERIFY(outro.disse("passos:"));
    QCOMPARE(LeArquivoTexto(saida), QStringLiteral("texto"));
    // Hidden entries are listed too, so no temporary file may remain, hidden or not.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"minha.txt", "saida.txt"}));
}

// What the program writes beside the data file (a file, a copy, a folder, new or already there)
// is never more open than the data file, and never opened wider than it was.
void TstArquivoTexto::nadaMaisAbertoQueOBanco_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("banco");    // the data file's bits; -1 without a data file
    QTest::addColumn<int>("anterior"); // the bits of what is there (the copy's source); -1 when nothing is
    QTest::addColumn<int>("esperado");
    QTest::newRow("new file, data file 600") << "arquivo" << 0600 << -1 << 0600;
    QTest::newRow("new file, data file 640") << "arquivo" << 0640 << -1 << 0640;
    // Bits the mask removes are removed too: 0660 masked by 022 gives 0640.
    QTest::newRow("new file, data file 660, within the mask") << "arquivo" << 0660 << -1 << 0640;
    QTest::newRow("new file, no data file") << "arquivo" << -1 << -1 << 0644;
    QTest::newRow("replaced file 644, data file 600") << "arquivo" << 0600 << 0644 << 0600;
    // A replaced file takes the bits common to its own bits and the data file's: 0604 & 0640 gives
    // 0600.
    QTest::newRow("replaced file 604, data file 640") << "arquivo" << 0640 << 0604 << 0600;
    // A replaced file is never opened wider: its 0400 stays even though the data file allows 0600.
    QTest::newRow("replaced file 400, data file 600") << "arquivo" << 0600 << 0400 << 0400;
    QTest::newRow("copy of a file 644, data file 600") << "copia" << 0600 << 0644 << 0600;
    QTest::newRow("copy of a file 600, data file 644") << "copia" << 0644 << 0600 << 0600;
    // A folder adds search where the data file has read: 0600 gives 0700, and 0640 gives 0750.
    QTest::newRow("new folder, data file 600") << "pasta" << 0600 << -1 << 0700;
    QTest::newRow("new folder, data file 640") << "pasta" << 0640 << -1 << 0750;
    QTest::newRow("new folder, data file 660, within the mask") << "pasta" << 0660 << -1 << 0750;
    QTest::newRow("new folder, no data file") << "pasta" << -1 << -1 << 0755;
    QTest::newRow("folder 755, data file 600") << "pasta" << 0600 << 0755 << 0700;
    // An existing folder keeps its set-group-id bit and loses what the data file lacks: 02775 with
    // 0660 gives 02770, and the mask is not applied because the folder is not new.
    QTest::newRow("folder 2775 of a group, data file 660") << "pasta" << 0660 << 02775 << 02770;
    QTest::newRow("folder 700, data file 644") << "pasta" << 0644 << 0700 << 0700;
}

void TstArquivoTexto::nadaMaisAbertoQueOBanco()
{
    QFETCH(QString, tipo);
    QFETCH(int, banco);
    QFETCH(int, anterior);
    QFETCH(int, esperado);
    const QString programa = m_pasta->path();
    // Puts the data file's place in the test folder; rows with a negative data-file value create
    // no data file there.
    DefinePastaPrograma(programa);
    if (banco >= 0) {
        GravaArquivo(CaminhoBanco(), "dados");
        QVERIFY(::chmod(QFile::encodeName(CaminhoBanco()).constData(), mode_t(banco)) == 0);
    }
    // One destination name, used as a file, a copy target or a folder according to the row.
    const QString destino = m_pasta->filePath(QStringLiteral("Export"));
    const QString origem = m_pasta->filePath(QStringLiteral("origem.txt"));
    const auto poeModo = [](const QString &caminho, int modo) {
        return ::chmod(QFile::encodeName(caminho).constData(), mode_t(modo)) == 0;
    };
    if (tipo == QLatin1String("pasta")) {
        // A folder that already exists is created and given its bits first, so CriaPastaProtegida
        // meets an existing folder.
        if (anterior >= 0) {
            QVERIFY(QDir().mkdir(destino));
            QVERIFY(poeModo(destino, anterior));
        }
        CriaPastaProtegida(destino);
    } else if (tipo == QLatin1String("copia")) {
        QVERIFY(QFile(origem).open(QIODevice::WriteOnly));
        // The source's bits are what the copy starts from; every copy row gives them.
        QVERIFY(poeModo(origem, anterior));
        CopiaArquivo(origem, destino);
    } else {
        if (anterior >= 0) {
            QVERIFY(QFile(destino).open(QIODevice::WriteOnly));
            QVERIFY(poeModo(destino, anterior));
        }
        // A row with existing bits replaces that file; a row without them creates it.
        GravaArquivoTexto(destino, QStringLiteral("linha"));
        QCOMPARE(conteudo(destino), QStringLiteral("linha"));
    }
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(destino).constData(), &info) == 0);
    // Compared as octal strings, so a failure prints modes such as 640 instead of decimal numbers.
    QCOMPARE(QString::number(info.st_mode & 07777, 8), QString::number(esperado, 8));
    // Clears the program folder so the next row starts without a data file.
    DefinePastaPrograma(QString());
}

void TstArquivoTexto::pastaNovaTomaOGrupoDoLugar_data()
{
    QTest::addColumn<QString>("caminho"); // as given, under the test's folder
    QTest::addColumn<QString>("feita");   // the folder the system makes
    QTest::newRow("plain") << "grupo/Nova"
                           << "grupo/Nova";
    QTest::newRow("final slash") << "grupo/Nova/"
                                 << "grupo/Nova";
    // Repeated slashes, "." and a ".." after a real folder all reduce to grupo/Nova.
    QTest::newRow("double slashes") << "grupo//Nova//"
                                    << "grupo/Nova";
    QTest::newRow("dot") << "grupo/./Nova/"
                         << "grupo/Nova";
    QTest::newRow("dot-dot") << "grupo/sub/../Nova/"
                             << "grupo/Nova";
    // The link is in the test's folder and goes into the group's: ".." after it is the group's
    // folder, where the system makes the new one.
    QTest::newRow("dot-dot after a link") << "atalho/../Nova"
                                          << "grupo/sub/Nova";
}

// A folder made in the group's folder (not one that sets the group itself) takes its group,
// whatever form the path was given in; the same folder as the system finds it.
void TstArquivoTexto::pastaNovaTomaOGrupoDoLugar()
{
    QFETCH(QString, caminho);
    QFETCH(QString, feita);
    if (::geteuid() != 0)
        QSKIP("giving a group this user is not in needs root");
    constexpr gid_t Grupo = 4242;
    const QDir base(m_pasta->path());
    // Builds grupo/sub/neta, so the link below and the ".." after it have real folders to go
    // through.
    QVERIFY(base.mkpath(QStringLiteral("grupo/sub/neta")));
    // Both grupo and grupo/sub get the group, so whichever parent the path reaches, the new folder
    // should take that group.
    for (const char *pasta : {"grupo", "grupo/sub"})
        QVERIFY(::chown(QFile::encodeName(base.filePath(QLatin1String(pasta))).constData(), uid_t(-1), Grupo) == 0);
    // The link sits in the test's folder and points to grupo/sub/neta, so the system reads
    // "atalho/.." as grupo/sub.
    QVERIFY(QFile::link(base.filePath(QStringLiteral("grupo/sub/neta")), base.filePath(QStringLiteral("atalho"))));
    // The path is passed exactly as the row gives it, with its slashes, dots and link.
    CriaPastaProtegida(base.filePath(caminho));
    struct stat info {};
    // Looks up the folder where the system made it, not where the text of the path would put it.
    QVERIFY(::stat(QFile::encodeName(base.filePath(feita)).constData(), &info) == 0);
    QCOMPARE(info.st_gid, Grupo);
}

void TstArquivoTexto::escritaPorCaminhoDigitado_data()
{
    QTest::addColumn<QString>("escrita");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("pasta");
    // Runs every writer (text file, batch, copy) against every typed path that CaminhosDigitados()
    // gives. Each path has a name, the form typed, and the real folder, which is empty when the
    // system cannot reach it.
    for (const char *escrita : {"text file", "batch", "copy"})
        for (const CaminhoDigitado &c : CaminhosDigitados())
            QTest::addRow("%s, %s", escrita, c.nome) << QString::fromLatin1(escrita) << c.digitado << c.pasta;
}

// A file written through a typed folder lands where the system finds that folder, its temporary
// file beside it, and a file not there is told as missing from a folder that is there; a folder
// the system cannot reach is refused as a path not found, with nothing left anywhere.
void TstArquivoTexto::escritaPorCaminhoDigitado()
{
    QFETCH(QString, escrita);
    QFETCH(QString, digitado);
    QFETCH(QString, pasta);
    // Builds, under base, the folders and links that the typed paths go through.
    const PastaComAtalhos atalhos(m_pasta->filePath(QStringLiteral("base")));
    const QString origem = m_pasta->filePath(QStringLiteral("origem.txt"));
    // The source for the copy rows, written before the first snapshot.
    GravaArquivoTexto(origem, QStringLiteral("escrito"));
    // The real folder exists only when the row expects the path to reach one.
    if (!pasta.isEmpty())
        QVERIFY(QDir().mkpath(atalhos.onde(pasta)));
    // Snapshot of the tree, so any leftover or misplaced file shows in the later comparison.
    const QStringList antes = atalhos.conteudo();
    const QString arquivo = atalhos.digitado(digitado) + QStringLiteral("f.txt");
    // ErroLancado gives the number of the error the call throws, and 0 when nothing is thrown.
    const int numero = ErroLancado([&] {
        if (escrita == QLatin1String("copy")) {
            CopiaArquivo(origem, arquivo);
        } else if (escrita == QLatin1String("batch")) {
            LoteArquivos lote;
            // The batch lists the folder through the same typed form used to write the file.
            lote.listaPasta(atalhos.digitado(digitado));
            GravaArquivoTexto(arquivo, QStringLiteral("escrito"));
            lote.conclui();
        } else {
            GravaArquivoTexto(arquivo, QStringLiteral("escrito"));
        }
    });
    // Reading a file that does not exist through the same typed folder.
    const int ausente =
        ErroLancado([&] { LeArquivoTexto(atalhos.digitado(digitado) + QStringLiteral("nenhum.txt")); });
    // When no folder is reachable, the write and the read both report CaminhoNaoEncontrado, and
    // the tree is left as it was.
    if (pasta.isEmpty()) {
        QCOMPARE(numero, NumeroErro::CaminhoNaoEncontrado);
        QCOMPARE(ausente, NumeroErro::CaminhoNaoEncontrado);
        QCOMPARE(atalhos.conteudo(), antes);
        return;
    }
    QCOMPARE(numero, 0);
    // With the folder reachable, the missing file is reported as ArquivoNaoEncontrado, not as a
    // missing path.
    QCOMPARE(ausente, NumeroErro::ArquivoNaoEncontrado);
    // The file lands in the folder where the system resolves the typed path.
    const QString feito = atalhos.onde(pasta) + QStringLiteral("/f.txt");
    QCOMPARE(conteudo(feito), QStringLiteral("escrito"));
    QCOMPARE(LeArquivoTexto(arquivo), QStringLiteral("escrito"));
    QStringList depois = antes;
    depois << feito;
    depois.sort();
    // The tree gains exactly the new file and nothing else, so the temporary file stayed beside it
    // only until its rename.
    QCOMPARE(atalhos.conteudo(), depois);
}

// Where a file reached through links lies is where the engine puts its journals: the program looks
// for them, undoes and removes them there.
void TstArquivoTexto::caminhoRealComoOMotor_data()
{
    QTest::addColumn<QString>("aberto");
    QTest::addColumn<QString>("real");
    QTest::newRow("plain file") << "dados/banco.mdb" << "dados/banco.mdb";
    QTest::newRow("absolute link") << "absoluto.mdb" << "dados/banco.mdb";
    QTest::newRow("relative link") << "relativo.mdb" << "dados/banco.mdb";
    QTest::newRow("chain of links") << "cadeia.mdb" << "dados/banco.mdb";
    QTest::newRow("link to a folder on the way") << "pasta/banco.mdb" << "dados/banco.mdb";
    QTest::newRow("relative link through a linked folder") << "pasta/outro.mdb" << "dados/banco.mdb";
    QTest::newRow("dot-dot after a linked folder") << "pasta/../fora/rel.mdb" << "dados/banco.mdb";
}

void TstArquivoTexto::caminhoRealComoOMotor()
{
    QFETCH(QString, aberto);
    QFETCH(QString, real);
    const QDir base(m_pasta->path());
    // dados holds the data file, and fora holds a link that leads back into it.
    QVERIFY(base.mkpath(QStringLiteral("dados")) && base.mkpath(QStringLiteral("fora")));
    // An empty file opens in SQLite as an empty database, which is enough to learn the path the
    // engine uses.
    GravaArquivo(base.filePath(QStringLiteral("dados/banco.mdb")), QByteArray());
    const auto liga = [&](const char *alvo, const char *nome) {
        QVERIFY(::symlink(alvo, QFile::encodeName(base.filePath(QString::fromUtf8(nome))).constData()) == 0);
    };
    liga(qPrintable(base.filePath(QStringLiteral("dados/banco.mdb"))), "absoluto.mdb");
    // Relative link targets are resolved from the folder that holds the link, which here is base.
    liga("dados/banco.mdb", "relativo.mdb");
    // A link to a link, so more than one hop must be followed.
    liga("relativo.mdb", "cadeia.mdb");
    liga("dados", "pasta");
    // Lives inside dados, so its target is read relative to dados.
    liga("banco.mdb", "dados/outro.mdb");
    // Seen from fora, ".." is base, so this reaches dados/banco.mdb.
    liga("../dados/banco.mdb", "fora/rel.mdb");

    // canonicalFilePath() follows every link and ".." as the system does.
    const QString esperado = QFileInfo(base.filePath(real)).canonicalFilePath();
    QCOMPARE(CaminhoReal(base.filePath(aberto)), esperado);
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE the open fails if the path does not lead to the existing file.
    const int rc = sqlite3_open_v2(QFile::encodeName(base.filePath(aberto)).constData(), &db, SQLITE_OPEN_READWRITE,
                                   nullptr);
    // The name SQLite reports for the main database, which is where it places its journal files.
    const QString doMotor = QFile::decodeName(sqlite3_db_filename(db, "main"));
    // Closed before the checks, so a failed QCOMPARE, which returns from the test, leaves no open
    // handle behind.
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
    QCOMPARE(doMotor, esperado);
    // A name not there stays, in the folder the system finds.
    QCOMPARE(CaminhoReal(base.filePath(QStringLiteral("pasta/novo.mdb"))), QFileInfo(esperado).path() + QStringLiteral("/novo.mdb"));
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstArquivoTexto)
#include "tst_arquivotexto.moc"
