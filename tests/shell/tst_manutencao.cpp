// Compaction, repair, safety copy and restore of the data file.

#include "PerguntasManutencao.h"
#include "ErroLancado.h"
#include "Manutencao.h"
#include "ArquivosDefeituosos.h"
#include "FalhaDiscoBanco.h"
#include "FixtureBanco.h"
#include "LeituraNegada.h"
#include "MigracaoPronta.h"
#include "PastaComAtalhos.h"
#include "ProcessoFilho.h"
#include "ProximaAbertura.h"
#include "Respondedor.h"
#include "RoteiroMsgBox.h"
#include "VigiaEsperas.h"

#include "ArquivoDados.h"
#include "ArquivoTexto.h"
#include "ConferenciaArquivo.h"
#include "Erro.h"
#include "FimDaMigracao.h"
#include "Ponteiro.h"
#include "SelecionaPasta.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace {
// Line break used to assemble the expected box texts below, which must match the program's wording
// character for character.
const QString LF = QStringLiteral("\n");
// Title the program gives its success notices: the end of a copy, a restore, a compaction or a
// repair.
const QString Aviso = QStringLiteral("Aviso");
// Title of the menu's refusals and error boxes, such as the compaction error and the refusal to
// copy into the program folder.
const QString Atencao = QStringLiteral("Atenção");
// Title of the restore's refusals for a copy of another version or a file that is not a data file.
const QString ErroBackup = QStringLiteral("Erro ao recuperar Backup");
// The safety copy's name in its folder.
const QString Copia = QStringLiteral("contribuinte.mdb");

// Second box of the safety copy. Yes takes PastaPrograma()/Backup, No opens the folder chooser,
// Cancel stops. The space before the full stop is absent from PastaOrigem, and each text must
// match exactly.
QString PastaDestino()
{
    return QStringLiteral("A pasta padrão é ") + PastaPrograma() + QStringLiteral("/Backup .") + LF +
           QStringLiteral("Deseja fazer a Cópia de Segurança para esta pasta ?");
}
// Second box of the restore, three lines; its answer picks Backup (Yes) or the folder chooser (No)
// as the copy's source.
QString PastaOrigem()
{
    return QStringLiteral("Agora você deve indicar onde encontra-se a Cópia de Segurança.") + LF +
           QStringLiteral("A pasta padrão é ") + PastaPrograma() + QStringLiteral("/Backup.") + LF +
           QStringLiteral("A Cópia de Segurança encontra-se nesta pasta ?");
}
// Success text of the copy. The folder sits between two blank lines, and callers pass it with its
// trailing slash, e.g. ".../Backup/".
QString CopiaFeita(const QString &pasta)
{
    return QStringLiteral("Cópia de contribuinte.mdb armazenada em ") + LF + LF + pasta + LF + LF +
           QStringLiteral("com sucesso !");
}
// Success text of the restore. Same layout as CopiaFeita, but "a partir de" has no trailing space
// where CopiaFeita's "em " has one.
QString Restaurada(const QString &pasta)
{
    return QStringLiteral("Cópia de contribuinte.mdb restaurada a partir de") + LF + LF + pasta + LF + LF +
           QStringLiteral("com sucesso !");
}
// Refusal of a copy whose version is not the current 47. Only the last line changes: the copy's
// version, or a sentence for a copy with no version to read.
QString VersaoIncorreta(const QString &ultimaLinha)
{
    return QStringLiteral("Versão incorreta do banco de dados ...") + LF + QStringLiteral("Versão Atual.: 47") + LF +
           ultimaLinha;
}
// The report TrataErro shows for a pending error.
QString Relatorio(int numero, const QString &descricao)
{
    // Fields are separated by carriage returns, not line breaks. The number fills %1 first, then
    // the description fills %2.
    return QStringLiteral("Erro       :  %1\rPrograma   : Pelmora\rDescrição  : %2\rHelpFile   : \rHelpContext: 0")
        .arg(numero)
        .arg(descricao);
}
QString LinhasDoErro(int numero, const QString &descricao)
{
    // The same error as two lines indented by two spaces, e.g. (58, "O arquivo já existe: /p/x")
    // gives "  numero    : 58\n  descrição : O arquivo já existe: /p/x". The compaction box puts
    // it after its heading; the repair box shows it alone.
    return QStringLiteral("  numero    : %1\n  descrição : %2").arg(numero).arg(descricao);
}
// The safety copy of the menu, answered to the end: into Backup (Sim) or the chooser's folder (Não).
void FazCopia(const QString &destino, int escolha)
{
    // Three boxes in the order the copy shows them, each with the answer given and the buttons it
    // must offer: OK on the question, escolha on the folder box, OK on the success notice.
    RoteiroMsgBox roteiro;
    roteiro.espera(PerguntaCopia, QStringLiteral("Fazer Cópia de Segurança"), vbOK, vbOKCancel)
        .espera(PastaDestino(), QStringLiteral("Pasta destino"), escolha, vbYesNoCancel)
        .espera(CopiaFeita(destino), Aviso, vbOK, vbOKOnly);
    // Every box the copy raises is answered from the script while it runs; any other text or title
    // goes against the script.
    FazerCopiaSeguranca();
    // QVERIFY leaves only this helper on failure, so the calling test carries on. A copy that
    // stops before its last box is caught here instead of passing.
    QVERIFY(roteiro.completo());
}

// The repair of the menu, answered to its end without a failure.
void CorrigePeloMenu()
{
    // Answers Yes to the repair question and OK to the closing notice, which recommends a
    // compaction afterwards.
    RoteiroMsgBox roteiro;
    roteiro.espera(PerguntaCorrigir, QStringLiteral("Corrigir Banco"), vbYes, vbYesNo)
        .espera(QStringLiteral("Correção concluída !\nRecomenda-se também, após a correção,\n"
                               "que se efetue a compactação do banco."),
                Aviso, vbOK, vbOKOnly);
    // Runs the menu's repair against whatever data file the fixture or the link leads to.
    CorrigirBancoDados();
    // Fails the helper if the repair stopped before its closing notice.
    QVERIFY(roteiro.completo());
}

// What the user reads of a data file whose hot journal the program cannot read.
QString JornalIlegivel(const QString &banco)
{
    // The engine's own sentence comes first, then the permission error naming the journal beside
    // the file. For banco "/t/Contribuinte.mdb" it ends "Permissão negada:
    // /t/Contribuinte.mdb-journal".
    return QStringLiteral("Uma gravação interrompida do arquivo não pôde ser desfeita: ") + banco +
           QStringLiteral("\nO arquivo que a desfaz não pode ser lido. Permissão negada: ") + banco +
           QStringLiteral("-journal");
}

// Answers the folder chooser for one test.
class RespostaPasta {
public:
    // The lambda copies pasta, so the answer outlives the constructor's argument. An empty pasta
    // makes the chooser return nothing, which copiaSemDestino treats as a cancelled choice.
    explicit RespostaPasta(const QString &pasta)
        : m_guarda(InstalaRespondedorSelecionaPasta, [pasta](int modo, const QString &padrao) -> QString {
              // Folder mode, with no file pattern.
              return modo == ModoPasta::Pasta && padrao.isEmpty() ? pasta : QStringLiteral("/pedido/inesperado/");
          })
    {}

private:
    // Built from the install function and the answer. Each test declares a RespostaPasta in the
    // scope whose chooser requests it is meant to answer.
    RespondedorNoEscopo<RespondedorSelecionaPasta> m_guarda;
};

// Inserts only the identifier with sequence '01'; the other CONTRIB columns take whatever the
// table gives them.
void InsereContribuinte(const QString &cpf)
{
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial) VALUES (?, '01')"), {cpf});
}
bool TemContribuinte(const QString &cpf)
{
    // Counts rather than fetches, so a repeated identifier still reads as present.
    return Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"), {cpf}) > 0;
}

// A data file with some volume, fragmented by deletions.
void Fragmenta()
{
    EscopoBanco b;
    // All the inserts and the deletion go in under one transaction, confirmed only at the end.
    TransacaoBanco t(b);
    // 3000 rows, forty operation codes per inscription. For i = 85: inscription "00000000000002"
    // (85/40 = 2, padded to 14 digits), operation "1106" (1101 + 85 % 40), Va_Camp1 = 1 + 85 ×
    // 1.25 = 107.25.
    for (int i = 0; i < 3000; ++i)
        b.executa(
            QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1) "
                           "VALUES (?, '200301', ?, ?)"),
            {QStringLiteral("%1").arg(i / 40, 14, 10, QLatin1Char('0')), QString::number(1101 + i % 40), 1 + i * 1.25});
    // Codes compare as text, and all have four digits, so '1121' to '1140' are deleted: 20 of 40
    // codes, 1500 of 3000 rows. The freed pages are what the size checks expect a compaction to
    // reclaim.
    b.executa(QStringLiteral("DELETE FROM DeclCamp WHERE Co_Operacao > '1120'"));
    // Until this confirmation, none of the rows above are committed.
    t.confirma();
}

// Same 14-digit width as Fragmenta's inscriptions, and equal to the one it gives i = 40…79.
// InsereLinha adds a row under it with another date and operation.
const QString Blank = QStringLiteral("00000000000001");

// How the program folder's data file leads to the file kept on a shared folder.
enum class Atalho { Absoluto, Relativo, EmCadeia };

// The fixture's data file moved to a folder of its own (a shared folder), the program folder's
// Contribuinte.mdb left as a link to it: by its absolute path, by a path relative to the program
// folder, or to a second link in the shared folder, relative itself.
class BancoNoCompartilhado {
public:
    // m_compartilhada is declared first, so the temporary folder exists before the body runs.
    // m_link starts as the program folder's data file path, where the link will stand.
    BancoNoCompartilhado(const PastaComBanco &pasta, Atalho atalho) : m_link(pasta.banco())
    {
        // The shared file keeps the program's data file name under a "dados" subfolder of the
        // temporary folder.
        m_alvo = m_compartilhada.filePath(QStringLiteral("dados/") + NomePrograma::Banco);
        // Any failure throws before a link is made. An invalid temporary folder, a folder that
        // cannot be made or a move that fails stops the test at construction.
        if (!m_compartilhada.isValid() || !QDir(m_compartilhada.path()).mkpath(QStringLiteral("dados")) ||
            !QFile::rename(m_link, m_alvo))
            throw std::runtime_error("shared data file not made");
        QString texto;
        switch (atalho) {
        case Atalho::Absoluto: texto = m_alvo; break;
        // Relative to the program folder, because a relative link's text is resolved from the
        // folder the link is in, e.g. "../<temp>/dados/Contribuinte.mdb".
        case Atalho::Relativo: texto = QDir(pasta.pasta()).relativeFilePath(m_alvo); break;
        case Atalho::EmCadeia:
            // The second link lives in the shared folder, so its relative text "dados/…" resolves
            // against the shared folder itself.
            liga(QStringLiteral("dados/") + NomePrograma::Banco, m_compartilhada.filePath(QStringLiteral("atalho.mdb")));
            // The program folder's link then holds the absolute path of that second link.
            // Following it takes two steps: program link, atalho.mdb, shared file.
            texto = m_compartilhada.filePath(QStringLiteral("atalho.mdb"));
            break;
        }
        // The rename above freed the original path, so the link can take the data file's place.
        liga(texto, m_link);
        // Recorded only after the link exists; linkIntacto compares the link's current text
        // against it.
        m_texto = texto;
    }
    // Path of the shared file itself, not of a link. The checks read and count rows there to see
    // where writes landed.
    QString alvo() const { return m_alvo; }
    // Root of the shared folder, not the program folder; atalhoSemDestinoRecusado moves the file
    // within it.
    QString pasta() const { return m_compartilhada.path(); }
    // The link as it was made, and still leading to the shared file.
    bool linkIntacto() const
    {
        // Three conditions. It must still be a link: a replacement that renamed a file over it
        // would leave a plain file. It must resolve to the same real file as the shared path. Its
        // text must be unchanged from m_texto.
        return QFileInfo(m_link).isSymLink() &&
               QFileInfo(m_link).canonicalFilePath() == QFileInfo(m_alvo).canonicalFilePath() &&
               QString::fromLocal8Bit(lerLink(m_link)) == m_texto;
    }
    // What the shared folder holds, links not followed.
    QStringList conteudo() const
    {
        QStringList entradas;
        // Hidden entries are included so a journal or temporary file left beside the shared file
        // shows up. Without FollowSymlinks, a link is listed as an entry and never descended into.
        QDirIterator i(m_compartilhada.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
        // Paths relative to the shared folder, e.g. "dados" and "dados/Contribuinte.mdb", so two
        // listings compare regardless of the temporary folder's name.
        while (i.hasNext())
            entradas << QDir(m_compartilhada.path()).relativeFilePath(i.next());
        // Sorted so that a comparison does not depend on the order the iterator visits entries.
        entradas.sort();
        return entradas;
    }

private:
    static void liga(const QString &texto, const QString &link)
    {
        // The text is stored as given; a relative one is resolved from the link's own folder each
        // time the link is followed. Failure throws, so a test never runs on a half-made layout.
        if (::symlink(QFile::encodeName(texto).constData(), QFile::encodeName(link).constData()) != 0)
            throw std::runtime_error("link not made");
    }
    static QByteArray lerLink(const QString &link)
    {
        // readlink writes no terminating zero, so only the first n bytes returned are used.
        char texto[4096];
        const ssize_t n = ::readlink(QFile::encodeName(link).constData(), texto, sizeof texto);
        // A failed read gives an empty array, which never equals m_texto and so makes linkIntacto
        // false.
        return n < 0 ? QByteArray() : QByteArray(texto, int(n));
    }
    // Removed with its contents when the object goes, taking the shared file and any links in it.
    QTemporaryDir m_compartilhada;
    // Program-folder path of the data file, where the link stands.
    QString m_link;
    // Real path of the shared data file that the link chain ends at.
    QString m_alvo;
    // Text written into the program folder's link, kept to check it was not rewritten.
    QString m_texto;
};

// Every way the program puts a new file in place of the data file.
enum class Substituicao { CompactacaoNaSaida, CompactacaoPeloMenu, Correcao, Restauracao, Migracao };
} // namespace

// Each slot is one case; a slot with a matching _data slot runs once per row that slot adds,
// reading the row with QFETCH.
class TstManutencao : public QObject {
    Q_OBJECT
private slots:
    void compactaNaSaidaMantemTudo();
    void compactarPeloMenu();
    void compactarRespostaNao();
    void sobraDeTempComprimir();
    void falhaAntesDaSubstituicao();
    void recusaComConexaoAberta();
    void corrigir();
    void copiaERestauracao_data();
    void copiaERestauracao();
    void copiaSemDestino();
    void copiaComFalha();
    void copiaPorCaminhoDigitado_data();
    void copiaPorCaminhoDigitado();
    void restauracaoRecusada_data();
    void restauracaoRecusada();
    void restauracaoComFalha();
    void restauracaoDeCopiaComGravacaoInterrompida();
    void copiaComGravacaoInterrompida();
    void jornalIlegivelRecusaASubstituicao_data();
    void jornalIlegivelRecusaASubstituicao();
    void restauracaoDeArquivoDefeituoso_data();
    void restauracaoDeArquivoDefeituoso();
    void compactacaoComDiscoCheioOuPastaSomenteLeitura_data();
    void compactacaoComDiscoCheioOuPastaSomenteLeitura();
    void nenhumaConexaoFicaNoArquivoAntigo_data();
    void nenhumaConexaoFicaNoArquivoAntigo();
    void bancoPorAtalhoFicaNoAlvo_data();
    void bancoPorAtalhoFicaNoAlvo();
    void atalhoSemDestinoRecusado_data();
    void atalhoSemDestinoRecusado();
};

void TstManutencao::compactaNaSaidaMantemTudo()
{
    PastaComBanco pasta;
    // The deletions leave free pages, so a successful compaction must shrink the file.
    Fragmenta();
    // At exit the blank line survives: the full contents compared after the compaction include it.
    InsereLinha(Blank, QStringLiteral("200212"), QStringLiteral("5102")); // the exit keeps blank lines
    // Snapshot of every row, compared whole after the compaction to show no row is lost or
    // changed.
    const QStringList antes = ConteudoDoBanco(pasta.banco());
    const qint64 tamanho = QFileInfo(pasta.banco()).size();
    // A cursor other than the default, to show the exit compaction puts back the cursor it found.
    DefinePonteiro(Ponteiro::Seta);
    // No box is expected, so a question or notice during the exit compaction goes against this
    // script.
    RoteiroMsgBox roteiro;
    CompactaNaSaida();
    QCOMPARE(ConteudoDoBanco(pasta.banco()), antes);
    QVERIFY(QFileInfo(pasta.banco()).size() < tamanho);
    // The working copy the compaction writes is gone once it has replaced the data file.
    QVERIFY(!ArquivoExiste(pasta.caminho(NomePrograma::TempComprimir)));
    QCOMPARE(PonteiroAtual(), Ponteiro::Seta);
    // The compaction leaves no connection open on the new file.
    QCOMPARE(EscopoBanco::conexoesAbertas(), 0);
    // Checks that the replaced file is a sound data file, not just the right size.
    VerificaArquivoDeDados(pasta.banco());
}

void TstManutencao::compactarPeloMenu()
{
    PastaComBanco pasta;
    Fragmenta();
    InsereLinha(Blank, QStringLiteral("200212"), QStringLiteral("5102"));
    // A conversion pair. The menu's compaction rewrites CONTRIB's two activity codes from
    // '9999901' to '9999902', as the count below expects.
    Executa(QStringLiteral("INSERT INTO Conversao_Atividade (De, para) VALUES ('9999901', '9999902')"));
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Co_ativ_economica, "
                           "co_atv_secundaria) VALUES ('11144477735', '01', '9999901', '9999901')"));
    // Counted after Fragmenta and the blank line, so the expected value is exactly one less.
    const qint64 linhas = Conta(QStringLiteral("SELECT count(*) FROM DeclCamp"));
    RoteiroMsgBox roteiro;
    roteiro.espera(PerguntaCompactar, QStringLiteral("Compactar Banco"), vbYes, vbYesNo)
        .espera(QStringLiteral("Compactação concluída !"), Aviso, vbOK, vbOKOnly);
    CompactarBancoDados();
    // Only the inserted blank line goes, unlike the exit compaction, which keeps it.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM DeclCamp")), linhas - 1);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Co_ativ_economica = '9999902' AND "
                                  "co_atv_secundaria = '9999902'")),
             1);
    QVERIFY(!ArquivoExiste(pasta.caminho(NomePrograma::TempComprimir)));
    // No cursor was set first, so the default is what must remain after the menu's compaction.
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
}

void TstManutencao::compactarRespostaNao()
{
    PastaComBanco pasta;
    // Byte copy of the file: a No answer must leave it identical, not merely equal in rows.
    const QByteArray antes = ConteudoDe(pasta.banco());
    DefinePonteiro(Ponteiro::Seta);
    RoteiroMsgBox roteiro;
    // Only the question is expected; answering No ends the operation with no further box.
    roteiro.espera(PerguntaCompactar, QStringLiteral("Compactar Banco"), vbNo);
    CompactarBancoDados();
    QCOMPARE(ConteudoDe(pasta.banco()), antes);
    QCOMPARE(PonteiroAtual(), Ponteiro::Seta);
    // Only the data file is in the folder, so nothing temporary was made before the refusal.
    QCOMPARE(QDir(pasta.pasta()).entryList(QDir::Files), QStringList{NomePrograma::Banco});
}

void TstManutencao::sobraDeTempComprimir()
{
    PastaComBanco pasta;
    const QString temp = pasta.caminho(NomePrograma::TempComprimir);
    // A leftover working file with text content stands in the compaction's way before it starts.
    GravaArquivoTexto(temp, QStringLiteral("sobra de uma compactação anterior"));
    const QByteArray sobra = ConteudoDe(temp);
    const QByteArray antes = ConteudoDe(pasta.banco());
    // The description names the leftover path, and both exits of the compaction must report it the
    // same way.
    const QString descricao = QStringLiteral("O arquivo já existe: ") + temp;

    // Leaving the program: the error goes back to the exit dialogue, nothing is touched.
    try {
        // At exit the error is thrown to the caller rather than shown, so the test catches it
        // directly.
        CompactaNaSaida();
        QFAIL("no error");
    } catch (const Erro &e) {
        // Checked by number as well as text, so a different error with a similar description still
        // fails.
        QCOMPARE(e.numero(), NumeroErroManutencao::ArquivoJaExiste);
        QCOMPARE(e.descricao(), descricao);
    }
    // Both the data file and the leftover keep their bytes; the leftover is neither deleted nor
    // overwritten.
    QCOMPARE(ConteudoDe(pasta.banco()), antes);
    QCOMPARE(ConteudoDe(temp), sobra);

    // The menu: the same refusal in its own box (after the conversions, which did run).
    {
        RoteiroMsgBox roteiro;
        // Answered Yes, then the error box under the compaction heading with the same description
        // in LinhasDoErro form.
        roteiro.espera(PerguntaCompactar, QStringLiteral("Compactar Banco"), vbYes)
            .espera(QStringLiteral("Erro compactando-se o banco de dados.\n\n") + LinhasDoErro(58, descricao), Atencao,
                    vbOK, vbOKOnly);
        CompactarBancoDados();
    }
    // The menu's refusal, too, leaves the leftover's bytes as they were.
    QCOMPARE(ConteudoDe(temp), sobra);
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
    VerificaArquivoDeDados(pasta.banco());
}

void TstManutencao::falhaAntesDaSubstituicao()
{
    PastaComBanco pasta;
    Fragmenta();
    const QByteArray antes = ConteudoDe(pasta.banco());
    {
        // Simulated disk-full error at the replacement step only. The scope ends the simulation
        // before the second compaction below.
        FalhaArquivoSimulada falha(EtapaArquivo::Substituicao, ENOSPC);
        // ErroLancado runs the lambda and gives back the number of the error it raised, compared
        // here with the disk-full number.
        QCOMPARE(ErroLancado([&] { CompactaNaSaida(); }), NumeroErro::DiscoCheio);
    }
    // The failure came before the swap, so the original bytes are untouched.
    QCOMPARE(ConteudoDe(pasta.banco()), antes);
    // The working file was removed on failure; otherwise the next compaction would hit the
    // leftover refusal of sobraDeTempComprimir.
    QVERIFY(!ArquivoExiste(pasta.caminho(NomePrograma::TempComprimir)));
    // Succeeds only if the failed run left nothing behind.
    CompactaNaSaida(); // and nothing is left in the way of the next one
}

void TstManutencao::recusaComConexaoAberta()
{
    PastaComBanco pasta;
    const QByteArray antes = ConteudoDe(pasta.banco());
    {
        EscopoBanco aberto; // a window that still holds the data file
        // The compaction refuses while a connection is open, reporting the file as in use rather
        // than replacing it under that connection.
        QCOMPARE(ErroLancado([&] { CompactaNaSaida(); }), NumeroErroManutencao::BancoEmUso);
        QCOMPARE(ConteudoDe(pasta.banco()), antes);
        // The refusal comes before any working file is written.
        QVERIFY(!ArquivoExiste(pasta.caminho(NomePrograma::TempComprimir)));
    }
    // With the connection closed at the end of the scope, the same call goes through.
    CompactaNaSaida();
}

void TstManutencao::corrigir()
{
    PastaComBanco pasta;
    Fragmenta();
    InsereLinha(Blank, QStringLiteral("200212"), QStringLiteral("5102"));
    const qint64 linhas = Conta(QStringLiteral("SELECT count(*) FROM DeclCamp"));
    // The repair drops the inserted blank line, as the count below shows.
    CorrigePeloMenu();
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM DeclCamp")), linhas - 1);
    // The repair uses the same working file name as the compaction and removes it afterwards.
    QVERIFY(!ArquivoExiste(pasta.caminho(NomePrograma::TempComprimir)));

    const QString temp = pasta.caminho(NomePrograma::TempComprimir);
    // A leftover working file makes the next repair refuse.
    GravaArquivoTexto(temp, QStringLiteral("sobra"));
    {
        RoteiroMsgBox roteiro;
        // No success notice follows: the refusal is the second and last box.
        roteiro.espera(PerguntaCorrigir, QStringLiteral("Corrigir Banco"), vbYes)
            .espera(LinhasDoErro(58, QStringLiteral("O arquivo já existe: ") + temp), Atencao, vbOK, vbOKOnly);
        // The refusal comes after the repair question is answered, with the leftover path in its
        // description.
        CorrigirBancoDados();
    }
    // The default cursor is restored after a refusal too.
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
}

void TstManutencao::copiaERestauracao_data()
{
    // Either the default Backup folder (Yes on the folder box) or a temporary folder chosen
    // through the chooser (No).
    QTest::addColumn<bool>("pastaPadrao");
    QTest::newRow("Backup") << true;
    QTest::newRow("pasta escolhida") << false;
}

void TstManutencao::copiaERestauracao()
{
    QFETCH(bool, pastaPadrao);
    PastaComBanco pasta;
    QTemporaryDir outra;
    // The folder the success notice must name, with its trailing slash, which differs by row.
    const QString destino =
        pastaPadrao ? pasta.caminho(NomePrograma::Backup) + QLatin1Char('/') : outra.path() + QLatin1Char('/');
    // Installed in both rows; only the "pasta escolhida" row reaches the chooser.
    RespostaPasta resposta(outra.path() + QLatin1Char('/'));
    const int escolha = pastaPadrao ? vbYes : vbNo;

    // The first copy is byte-identical to the data file.
    FazCopia(destino, escolha); // creates Backup when it is missing
    QCOMPARE(ConteudoDe(destino + QStringLiteral("contribuinte.mdb")), ConteudoDe(pasta.banco()));
    InsereContribuinte(QStringLiteral("11144477735"));
    // The second copy overwrites the first; no box asks about replacing.
    FazCopia(destino, escolha); // replaces the first copy without asking
    // Added after the last copy, so the restore must remove it.
    InsereContribuinte(QStringLiteral("11222333000181"));

    {
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaRestaurar, QStringLiteral("Restaurar Cópia de Segurança"), vbYes, vbYesNo)
            .espera(PastaOrigem(), QStringLiteral("Pasta origem"), escolha, vbYesNoCancel)
            .espera(Restaurada(destino), Aviso, vbOK, vbOKOnly);
        // The restore puts the second copy in place of the data file.
        RestaurarCopiaSeguranca();
    }
    // Trace: the first contributor went in before the second copy, so it is back; the second went
    // in afterwards, so it is gone.
    QVERIFY(TemContribuinte(QStringLiteral("11144477735")));
    QVERIFY(!TemContribuinte(QStringLiteral("11222333000181")));
    // The replacement leaves no working or old file in the program folder.
    QCOMPARE(QDir(pasta.pasta()).entryList(QDir::Files), QStringList{NomePrograma::Banco});
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
}

void TstManutencao::copiaSemDestino()
{
    PastaComBanco pasta;
    {
        RoteiroMsgBox roteiro;
        // First cancel: at the opening question.
        roteiro.espera(PerguntaCopia, QStringLiteral("Fazer Cópia de Segurança"), vbCancel);
        FazerCopiaSeguranca();
    }
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaCopia, QStringLiteral("Fazer Cópia de Segurança"), vbOK)
            .espera(PastaDestino(), QStringLiteral("Pasta destino"), vbCancel);
        FazerCopiaSeguranca();
    }
    {
        // Third: the chooser returns an empty path, and no further box is expected.
        RespostaPasta cancelada{QString()};
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaCopia, QStringLiteral("Fazer Cópia de Segurança"), vbOK)
            .espera(PastaDestino(), QStringLiteral("Pasta destino"), vbNo);
        FazerCopiaSeguranca();
    }
    const QByteArray antes = ConteudoDe(pasta.banco());
    {
        // The program folder itself: the copy would land on the data file.
        RespostaPasta propria(pasta.pasta() + QLatin1Char('/'));
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaCopia, QStringLiteral("Fazer Cópia de Segurança"), vbOK)
            .espera(PastaDestino(), QStringLiteral("Pasta destino"), vbNo)
            .espera(QStringLiteral("A Cópia de Segurança não pode ser feita na pasta do próprio programa.\n"
                                   "Escolha outra pasta."),
                    Atencao, vbOK, vbOKOnly);
        // Refused with a box of its own; no copy is attempted.
        FazerCopiaSeguranca();
    }
    QCOMPARE(ConteudoDe(pasta.banco()), antes);
    // Lists folders too: none of the four attempts made a Backup folder or anything else.
    QCOMPARE(QDir(pasta.pasta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{NomePrograma::Banco});
}

void TstManutencao::copiaComFalha()
{
    PastaComBanco pasta;
    // Two missing levels under the program folder.
    const QString destino = pasta.caminho(QStringLiteral("nao/existe/"));
    RespostaPasta resposta(destino);
    RoteiroMsgBox roteiro;
    roteiro.espera(PerguntaCopia, QStringLiteral("Fazer Cópia de Segurança"), vbOK)
        .espera(PastaDestino(), QStringLiteral("Pasta destino"), vbNo)
        .espera(Relatorio(NumeroErro::CaminhoNaoEncontrado, QStringLiteral("Caminho não encontrado: ") + destino),
                QStringLiteral("Erro!"));
    // Shown as the generic error report with title "Erro!", not as a menu refusal box.
    FazerCopiaSeguranca();
}

void TstManutencao::copiaPorCaminhoDigitado_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("pasta");
    QTest::addColumn<bool>("discoCheio");
    // One row per typed path; an empty pasta column marks a path expected to be refused.
    for (const CaminhoDigitado &c : CaminhosDigitados())
        QTest::newRow(c.nome) << c.digitado << c.pasta << false;
    // A path to a new folder with the disk made full: the pasta column is empty because the folder
    // must not survive.
    QTest::newRow("a new folder, and the disk full") << "Nova/" << "" << true;
}

// The copy lands in the folder made for it and is restored from there, wherever the typed path
// leads, and each box names that folder; a folder the system cannot reach, or a copy that fails,
// is one refusal and leaves no folder.
void TstManutencao::copiaPorCaminhoDigitado()
{
    QFETCH(QString, digitado);
    QFETCH(QString, pasta);
    QFETCH(bool, discoCheio);
    PastaComBanco programa;
    // Builds the links and folders the typed paths lead through, rooted at the program folder.
    const PastaComAtalhos atalhos(programa.pasta());
    // The string the chooser hands back, as if the user had typed it.
    const QString escolhida = atalhos.digitado(digitado);
    RespostaPasta resposta(escolhida);
    // Listing before the copy; refusals and failures must leave it exactly so.
    const QStringList antes = atalhos.conteudo();
    {
        // Only the disk-full row makes the simulated failure; it lasts until the end of this scope
        // and does not reach the restore.
        std::optional<FalhaArquivoSimulada> falha;
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaCopia, QStringLiteral("Fazer Cópia de Segurança"), vbOK)
            .espera(PastaDestino(), QStringLiteral("Pasta destino"), vbNo);
        // The write of the copy fails. The report names the chosen path followed directly by the
        // copy's file name.
        if (discoCheio) {
            falha.emplace(EtapaArquivo::Gravacao, ENOSPC);
            roteiro.espera(Relatorio(NumeroErro::DiscoCheio,
                                     QStringLiteral("Disco cheio: ") + escolhida + Copia),
                           QStringLiteral("Erro!"));
        } else if (pasta.isEmpty()) {
            roteiro.espera(Relatorio(NumeroErro::CaminhoNaoEncontrado, QStringLiteral("Caminho não encontrado: ") + escolhida),
                           QStringLiteral("Erro!"));
        } else {
            // The notice names the folder the path actually leads to, not the text typed.
            roteiro.espera(CopiaFeita(atalhos.onde(pasta) + QLatin1Char('/')), Aviso);
        }
        FazerCopiaSeguranca();
        // roteiro.falhas() says which box went wrong when the script is incomplete.
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    // A refused or failed copy leaves the listing exactly as it was: no folder made and none left
    // half-made.
    if (pasta.isEmpty()) {
        QCOMPARE(atalhos.conteudo(), antes);
        return;
    }
    // The copy lies in the folder the typed path resolved to.
    const QString copia = atalhos.onde(pasta) + QLatin1Char('/') + Copia;
    QCOMPARE(ConteudoDe(copia), ConteudoDe(programa.banco()));
    QStringList depois = antes;
    // The only additions: the new folder and the copy inside it.
    depois << atalhos.onde(pasta) << copia;
    depois.sort();
    QCOMPARE(atalhos.conteudo(), depois);

    // Added after the copy, so the restore below must drop it.
    InsereContribuinte(QStringLiteral("11144477735"));
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaRestaurar, QStringLiteral("Restaurar Cópia de Segurança"), vbYes)
            .espera(PastaOrigem(), QStringLiteral("Pasta origem"), vbNo)
            .espera(Restaurada(atalhos.onde(pasta) + QLatin1Char('/')), Aviso);
        RestaurarCopiaSeguranca();
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    // The restore came from the folder the copy went to.
    QVERIFY(!TemContribuinte(QStringLiteral("11144477735")));
}

void TstManutencao::restauracaoRecusada_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("sem copia") << "sem copia";
    QTest::newRow("versao 46") << "versao 46";
    QTest::newRow("sem campo de versao") << "sem campo";
    QTest::newRow("sem PARAMETRO") << "sem tabela";
    QTest::newRow("arquivo de texto") << "texto";
    QTest::newRow("estrutura alterada") << "estrutura";
    QTest::newRow("pasta do programa") << "propria";
}

void TstManutencao::restauracaoRecusada()
{
    QFETCH(QString, caso);
    PastaComBanco pasta;
    QTemporaryDir origem;
    const QString copia = origem.filePath(QStringLiteral("contribuinte.mdb"));
    // "texto" writes a text file; every other case except "sem copia" starts from a true copy and
    // changes it below.
    if (caso == u"texto")
        GravaArquivoTexto(copia, QStringLiteral("não sou um banco de dados"));
    else if (caso != u"sem copia")
        QVERIFY(QFile::copy(pasta.banco(), copia));
    if (caso == u"versao 46")
        Executa(QStringLiteral("UPDATE PARAMETRO SET db_versao = 46"), {}, copia);
    else if (caso == u"sem campo")
        Executa(QStringLiteral("ALTER TABLE PARAMETRO DROP COLUMN db_versao"), {}, copia);
    else if (caso == u"sem tabela")
        Executa(QStringLiteral("DROP TABLE PARAMETRO"), {}, copia);
    else if (caso == u"estrutura")
        Executa(QStringLiteral("CREATE TRIGGER t AFTER INSERT ON CONTRIB BEGIN DELETE FROM DeclCamp; END"), {}, copia);
    // "propria" points the source at the program folder, where the data file itself lies.
    const QString pastaOrigem =
        caso == u"propria" ? pasta.pasta() + QLatin1Char('/') : origem.path() + QLatin1Char('/');
    QString naoEhDados;
    if (caso == u"texto" || caso == u"estrutura") {
        // Truthy means a defect was found; motivo holds the reason the refusal box repeats.
        const ConferenciaArquivo conferencia = ConfereEstruturaDoArquivo(copia);
        QVERIFY(conferencia);
        naoEhDados = QStringLiteral("O arquivo escolhido não é um arquivo de dados do Pelmora:\n") + copia +
                     QStringLiteral("\n\n") + conferencia.motivo;
    }
    // Each refusal must leave the data file's bytes as they were.
    const QByteArray antes = ConteudoDe(pasta.banco());

    RespostaPasta resposta(pastaOrigem);
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaRestaurar, QStringLiteral("Restaurar Cópia de Segurança"), vbYes)
            .espera(PastaOrigem(), QStringLiteral("Pasta origem"), vbNo);
        // One refusal box per case, after the question and the folder box.
        if (caso == u"sem copia")
            roteiro.espera(QStringLiteral("Arquivo contribuinte.mdb não encontrado.\nRestauração cancelada."), Atencao,
                           vbOK, vbOKOnly);
        else if (caso == u"versao 46")
            roteiro.espera(VersaoIncorreta(QStringLiteral("Versão que sendo Recuperada.: 46")), ErroBackup, vbOK,
                           vbOKOnly | vbExclamation);
        else if (caso == u"sem campo" || caso == u"sem tabela")
            roteiro.espera(VersaoIncorreta(QStringLiteral("Versão que sendo Recuperada é anterior a Atual ")),
                           ErroBackup, vbOK, vbOKOnly | vbExclamation);
        else if (caso == u"propria")
            roteiro.espera(QStringLiteral("A Cópia de Segurança não pode ser restaurada da pasta do próprio programa.\n"
                                          "Restauração cancelada."),
                           Atencao, vbOK, vbOKOnly);
        else
            roteiro.espera(naoEhDados, ErroBackup, vbOK, vbOKOnly | vbExclamation);
        RestaurarCopiaSeguranca();
    }
    QCOMPARE(ConteudoDe(pasta.banco()), antes);
    // No working file is left in the program folder by any refusal.
    QCOMPARE(QDir(pasta.pasta()).entryList(QDir::Files), QStringList{NomePrograma::Banco});
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
}

void TstManutencao::restauracaoComFalha()
{
    PastaComBanco pasta;
    QTemporaryDir origem;
    // Named with a capital C while the program looks for "contribuinte.mdb"; both reports below
    // come from later steps, so the lookup matched regardless of case.
    QVERIFY(QFile::copy(pasta.banco(), origem.filePath(QStringLiteral("Contribuinte.mdb")))); // any case
    // Inserted after the copy was taken, so a restore that went through would remove it.
    InsereContribuinte(QStringLiteral("11144477735"));
    const QByteArray antes = ConteudoDe(pasta.banco());
    RespostaPasta resposta(origem.path() + QLatin1Char('/'));
    // Each attempt answers the question and the folder box, then expects the given report in an
    // error box with an exclamation.
    auto restaura = [&](const QString &relatorio) {
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaRestaurar, QStringLiteral("Restaurar Cópia de Segurança"), vbYes)
            .espera(PastaOrigem(), QStringLiteral("Pasta origem"), vbNo)
            .espera(relatorio, QStringLiteral("Erro!"), vbOK, vbOKOnly | vbExclamation);
        RestaurarCopiaSeguranca();
    };
    {
        // Permission is denied only when the data file itself is replaced, so the failure comes at
        // the last step.
        FalhaArquivoSimulada falha(EtapaArquivo::Substituicao, EACCES, pasta.banco());
        restaura(Relatorio(NumeroErro::PermissaoNegada, QStringLiteral("Permissão negada: ") + pasta.banco()));
    }
    {
        // A connection open on the data file makes the restore refuse as in use.
        EscopoBanco aberto;
        restaura(Relatorio(NumeroErroManutencao::BancoEmUso,
                           QStringLiteral("O banco de dados está aberto em outra janela do programa. "
                                          "Feche todas as janelas e tente novamente.")));
    }
    // Neither failure changed the data file, and the contributor inserted after the copy is still
    // there.
    QCOMPARE(ConteudoDe(pasta.banco()), antes);
    QCOMPARE(QDir(pasta.pasta()).entryList(QDir::Files), QStringList{NomePrograma::Banco});
}

// A copy taken while a write to it was under way: its hot journal lies beside it. The restore
// takes the copy as it was before that write and changes neither file.
void TstManutencao::restauracaoDeCopiaComGravacaoInterrompida()
{
    PastaComBanco pasta;
    QTemporaryDir origem;
    const QString copia = origem.filePath(QStringLiteral("contribuinte.mdb"));
    QVERIFY(QFile::copy(pasta.banco(), copia));
    // 3000 index rows in the copy, so the interrupted deletion changes a good part of it.
    InsereIndices(copia, 3000);
    const QByteArray inteira = ConteudoDe(copia);
    // The interrupted write deletes every index row and sets version 46, which on its own would be
    // refused.
    QVERIFY(InterrompeTransacao(
        copia, {QStringLiteral("DELETE FROM INDICE"), QStringLiteral("UPDATE PARAMETRO SET db_versao = 46")}));
    const QByteArray copiaAntes = ConteudoDe(copia);
    const QByteArray jornalAntes = ConteudoDe(copia + QStringLiteral("-journal"));
    // Without this, the test would pass even if the interruption had never written to the copy.
    QVERIFY(copiaAntes != inteira); // the killed write reached the file itself

    RespostaPasta resposta(origem.path() + QLatin1Char('/'));
    RoteiroMsgBox roteiro;
    roteiro.espera(PerguntaRestaurar, QStringLiteral("Restaurar Cópia de Segurança"), vbYes)
        .espera(PastaOrigem(), QStringLiteral("Pasta origem"), vbNo)
        .espera(Restaurada(origem.path() + QLatin1Char('/')), Aviso);
    RestaurarCopiaSeguranca();
    QVERIFY(roteiro.completo());
    // Trace: the restored file has all 3000 rows and version 47, so the interrupted write was
    // undone in the file put in place.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM INDICE")), 3000);
    QCOMPARE(Conta(QStringLiteral("SELECT db_versao FROM PARAMETRO")), 47);
    // The source copy and its journal keep their bytes: the undo happened on the restored file,
    // not the source.
    QCOMPARE(ConteudoDe(copia), copiaAntes);
    QCOMPARE(ConteudoDe(copia + QStringLiteral("-journal")), jornalAntes);
    // The journal was not carried along into the program folder.
    QCOMPARE(QDir(pasta.pasta()).entryList(QDir::Files), QStringList{NomePrograma::Banco});
}

// A write of the data file was killed after its pages went into the file; an older safety copy
// lies in Backup. The new copy holds the rows committed before that write, whole, and the data
// file is taken as it was before it, at this start and the next ones.
void TstManutencao::copiaComGravacaoInterrompida()
{
    PastaComBanco pasta;
    // Two contributors whose names are set from their identifiers, e.g. "NOME 11144477735".
    for (const QString &cpf : {QStringLiteral("11144477735"), QStringLiteral("52998224725")})
        InsereContribuinte(cpf);
    Executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'NOME ' || Nu_cpf_cgc_contrib"));
    // 3000 index rows; the first copy holds all of them.
    InsereIndices(pasta.banco(), 3000);
    const QString destino = pasta.caminho(NomePrograma::Backup) + QLatin1Char('/');
    const QString copia = destino + QStringLiteral("contribuinte.mdb");
    FazCopia(destino, vbYes);
    // Leaves 2500 rows (rowid 1 to 2500), committed, so the data file now differs from the first
    // copy.
    Executa(QStringLiteral("DELETE FROM INDICE WHERE rowid > 2500"));
    const QStringList gravado = ConteudoDoBanco(pasta.banco());
    QVERIFY(ConteudoDoBanco(copia) != gravado);
    // The interrupted write renames every contributor and sets each index value to -1; none of it
    // may reach the new copy.
    QVERIFY(InterrompeTransacao(pasta.banco(), {QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'NÃO GRAVADO'"),
                                                QStringLiteral("UPDATE INDICE SET va_indice = -1")}));

    // The second copy overwrites the first in Backup with the data file as committed.
    FazCopia(destino, vbYes);
    // A falsy result means no defect was found.
    QVERIFY(!ConfereEstruturaDoArquivo(copia));
    QCOMPARE(ConteudoDoBanco(copia), gravado);
    // Hidden entries are listed too: no journal went along with the copy.
    QCOMPARE(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("contribuinte.mdb")});
    for (int i = 0; i < 3; ++i) {
        // Each of three restarts opens the file without a box or hitch and still finds only the
        // committed rows.
        const AberturaSeguinte abertura = AbreDeNovo();
        QVERIFY2(abertura.semTropeco(), qPrintable(abertura.caixas.join(QLatin1Char('\n'))));
        QCOMPARE(ConteudoDoBanco(pasta.banco()), gravado);
    }
}

void TstManutencao::jornalIlegivelRecusaASubstituicao_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::newRow("restauração") << QStringLiteral("restauracao");
    QTest::newRow("compactação") << QStringLiteral("compactacao");
}

// The data file's hot journal cannot be read (the program runs as a user without the right to
// read it): the engine takes it for a write to undo and will not read the file. The operation
// that would replace the file refuses with a message; the file and the journal stay as they were.
void TstManutencao::jornalIlegivelRecusaASubstituicao()
{
    QFETCH(QString, operacao);
    PastaComBanco pasta;
    const QString banco = pasta.banco();
    InsereIndices(banco, 3000);
    QTemporaryDir origem;
    // A sound copy taken before the interruption, so the restore would succeed if it got past the
    // journal.
    CopiaArquivoDeDados(banco, origem.filePath(QStringLiteral("contribuinte.mdb")));
    // Every connection must be closed before the write is interrupted; otherwise the file would be
    // left locked.
    QVERIFY(EscopoBanco::fechaConexoes());
    // Leaves a journal beside the data file that the engine would use to undo the write.
    QVERIFY(InterrompeTransacao(banco, {QStringLiteral("UPDATE INDICE SET va_indice = -1")}));
    const QString jornal = banco + QStringLiteral("-journal");
    const QByteArray bytes = ConteudoDe(banco);
    const QByteArray bytesJornal = ConteudoDe(jornal);

    QList<PedidoMsgBox> caixas;
    {
        // Read permission is taken from the journal for this scope only. recusada() checks that
        // reading really fails, which root could otherwise bypass.
        LeituraNegada negada(jornal);
        QVERIFY(negada.recusada());
        RespostaPasta resposta(origem.path() + QLatin1Char('/'));
        // Records every box. The folder box (Yes/No/Cancel) gets No so the chooser supplies
        // origem; OK-only boxes get OK; all others get Yes.
        RespondedorNoEscopo<RespondedorMsgBox> responde(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
            caixas << p;
            return p.botoes() == vbYesNoCancel ? vbNo : p.botoes() == vbOKOnly ? vbOK : vbYes;
        });
        if (operacao == QLatin1String("restauracao"))
            RestaurarCopiaSeguranca();
        else
            CompactarBancoDados();
    }
    // At least the question and one refusal were shown in either case.
    QVERIFY(caixas.size() >= 2);
    if (operacao == QLatin1String("restauracao")) {
        // Restore: question, folder box, then the error report; the replacement is the step that
        // refuses.
        QCOMPARE(caixas.size(), 3);
        QCOMPARE(caixas.back().texto, Relatorio(NumeroErro::PermissaoNegada, JornalIlegivel(banco)));
        QCOMPARE(caixas.back().titulo, QStringLiteral("Erro!"));
    } else {
        // The compaction was asked before anything else.
        QCOMPARE(caixas.front().texto, PerguntaCompactar);
        // One refusal, one box: the clean-ups before the compaction never start.
        QCOMPARE(caixas.size(), 2);
        QCOMPARE(caixas.back().texto, QStringLiteral("Erro compactando-se o banco de dados.\n\n") +
                                          LinhasDoErro(NumeroErro::PermissaoNegada, JornalIlegivel(banco)));
        QCOMPARE(caixas.back().titulo, Atencao);
    }
    // Neither the data file nor its journal changed: nothing was undone and nothing was replaced.
    QCOMPARE(ConteudoDe(banco), bytes);
    QCOMPARE(ConteudoDe(jornal), bytesJornal);
    // Exactly these two files: no working file, and the journal kept in place.
    QCOMPARE(QDir(pasta.pasta()).entryList(QDir::Files),
             (QStringList{NomePrograma::Banco, NomePrograma::Banco + QStringLiteral("-journal")}));
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
}

void TstManutencao::restauracaoDeArquivoDefeituoso_data()
{
    QTest::addColumn<QString>("tipo");
    // One row per kind of damaged file, each named by its type.
    for (const QString &t : defeituosos::tipos())
        QTest::newRow(qPrintable(t)) << t;
}

void TstManutencao::restauracaoDeArquivoDefeituoso()
{
    QFETCH(QString, tipo);
    PastaComBanco pasta;
    QTemporaryDir origem;
    const QString copia = origem.filePath(QStringLiteral("contribuinte.mdb"));
    // Builds a copy damaged in the way the row names.
    defeituosos::cria(copia, tipo);
    const QByteArray antes = ConteudoDe(pasta.banco());
    RespostaPasta resposta(origem.path() + QLatin1Char('/'));
    // Records waits on the file from here until the checks below.
    const VigiaEsperas vigia;
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaRestaurar, QStringLiteral("Restaurar Cópia de Segurança"), vbYes)
            .espera(PastaOrigem(), QStringLiteral("Pasta origem"), vbNo)
            .espera(QStringLiteral("O arquivo escolhido não é um arquivo de dados do Pelmora:\n") + copia +
                        QStringLiteral("\n\n") + defeituosos::motivo(tipo),
                    ErroBackup, vbOK, vbOKOnly | vbExclamation);
        RestaurarCopiaSeguranca();
    }
    // Refused for what the file is, without waiting on it.
    QCOMPARE(vigia.esperas().size(), 0);
    // The refused file never reached the data file, and nothing else was left in the folder.
    QCOMPARE(ConteudoDe(pasta.banco()), antes);
    QCOMPARE(QDir(pasta.pasta()).entryList(QDir::Files), QStringList{NomePrograma::Banco});
}

void TstManutencao::compactacaoComDiscoCheioOuPastaSomenteLeitura_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("descricao");
    // Each row pairs a simulated fault with the error number and the description's opening words.
    QTest::newRow("disk full") << int(FalhaDiscoBanco::DiscoCheio) << int(NumeroErro::DiscoCheio)
                               << QStringLiteral("Disco cheio: ");
    QTest::newRow("read-only folder") << int(FalhaDiscoBanco::PastaSomenteLeitura) << int(NumeroErro::PermissaoNegada)
                                      << QStringLiteral("Permissão negada: ");
}

void TstManutencao::compactacaoComDiscoCheioOuPastaSomenteLeitura()
{
    QFETCH(int, tipo);
    QFETCH(int, numero);
    QFETCH(QString, descricao);
    PastaComBanco pasta;
    Fragmenta();
    const QByteArray antes = ConteudoDe(pasta.banco());
    const QString temp = pasta.caminho(NomePrograma::TempComprimir);
    // The fault is set on the working file's name, so only writes to it fail and the data file
    // stays writable.
    FalhaDiscoBanco falha(FalhaDiscoBanco::Tipo(tipo), NomePrograma::TempComprimir.toUtf8());
    {
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaCompactar, QStringLiteral("Compactar Banco"), vbYes)
            .espera(QStringLiteral("Erro compactando-se o banco de dados.\n\n") +
                        LinhasDoErro(numero, descricao + temp),
                    Atencao, vbOK, vbOKOnly);
        CompactarBancoDados();
    }
    // The fault must actually have fired; otherwise the box could come from another cause.
    QVERIFY(falha.falhas() > 0);
    QCOMPARE(ConteudoDe(pasta.banco()), antes);
    // The half-written working file was removed after the failure.
    QVERIFY(!ArquivoExiste(temp));
    QCOMPARE(QDir(pasta.pasta()).entryList(QDir::Files), QStringList{NomePrograma::Banco});
}

void TstManutencao::nenhumaConexaoFicaNoArquivoAntigo_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::newRow("restauração") << QStringLiteral("restauracao");
    QTest::newRow("compactação") << QStringLiteral("compactacao");
    QTest::newRow("migração concluída") << QStringLiteral("migracao");
}

// The data file's connection stays open between operations; one that replaces the file closes
// it, and the next read and write are the new file's.
void TstManutencao::nenhumaConexaoFicaNoArquivoAntigo()
{
    QFETCH(QString, operacao);
    PastaComBanco pasta;
    // noNovo will be in the restored or migrated file; soNoAntigo goes in only afterwards, so only
    // the old file has it.
    const QString noNovo = QStringLiteral("11144477735"), soNoAntigo = QStringLiteral("11222333000181");
    InsereContribuinte(noNovo);
    const QString backup = pasta.caminho(NomePrograma::Backup);
    if (operacao == QLatin1String("restauracao")) {
        QVERIFY(QDir(pasta.pasta()).mkdir(NomePrograma::Backup));
        // The safety copy in Backup, taken before soNoAntigo exists.
        CopiaArquivo(pasta.banco(), backup + QStringLiteral("/contribuinte.mdb"));
    } else if (operacao == QLatin1String("migracao")) {
        // The migration's working file, also taken before soNoAntigo.
        CopiaArquivo(pasta.banco(), pasta.caminho(NomePrograma::TempMigracao));
    }
    InsereContribuinte(soNoAntigo);
    if (operacao == QLatin1String("migracao")) {
        // Made from the file as it is now; read once more, which leaves the connection open.
        DeixaMigracaoPronta(pasta.caminho(NomePrograma::TempMigracao));
        QVERIFY(TemContribuinte(soNoAntigo));
    }
    // One connection stays open on the data file between operations.
    QCOMPARE(EscopoBanco::conexoesAbertas(pasta.banco()), 1);

    if (operacao == QLatin1String("restauracao")) {
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaRestaurar, QStringLiteral("Restaurar Cópia de Segurança"), vbYes, vbYesNo)
            .espera(PastaOrigem(), QStringLiteral("Pasta origem"), vbYes, vbYesNoCancel)
            .espera(Restaurada(backup + QLatin1Char('/')), Aviso, vbOK, vbOKOnly);
        RestaurarCopiaSeguranca();
    } else if (operacao == QLatin1String("compactacao")) {
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaCompactar, QStringLiteral("Compactar Banco"), vbYes, vbYesNo)
            .espera(QStringLiteral("Compactação concluída !"), Aviso, vbOK, vbOKOnly);
        CompactarBancoDados();
    } else {
        // The migration puts the prepared file in place of the data file.
        QCOMPARE(int(ConcluiMigracao().desfecho), int(FimMigracao::Concluida));
    }
    // The replacement closed the old file's connection.
    QCOMPARE(EscopoBanco::conexoesAbertas(pasta.banco()), 0);

    QVERIFY(TemContribuinte(noNovo));
    // Trace: compaction keeps the same rows, so soNoAntigo stays; restore and migration bring in
    // files made before it, so it goes.
    QCOMPARE(TemContribuinte(soNoAntigo), operacao == QLatin1String("compactacao"));
    const QString depois = QStringLiteral("52998224725");
    InsereContribuinte(depois);
    // Read by a connection of its own: the row is in the file under the name.
    EscopoBanco leitura(pasta.banco(), ModoBanco::Leitura);
    QCOMPARE(leitura.consulta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"), {depois})
                 .inteiro(0),
             1);
}

// The two slots defined after this line are declared in the class above, so the main function and
// the moc output include them.
QTEST_MAIN(TstManutencao)
#include "tst_manutencao.moc"

void TstManutencao::bancoPorAtalhoFicaNoAlvo_data()
{
    QTest::addColumn<Substituicao>("substituicao");
    QTest::addColumn<Atalho>("atalho");
    // Five replacements by three kinds of link: fifteen rows.
    const std::pair<const char *, Substituicao> substituicoes[] = {
        {"compaction at exit", Substituicao::CompactacaoNaSaida},
        {"compaction from the menu", Substituicao::CompactacaoPeloMenu},
        {"repair", Substituicao::Correcao},
        {"restore", Substituicao::Restauracao},
        {"migration's new file", Substituicao::Migracao},
    };
    const std::pair<const char *, Atalho> atalhos[] = {
        {"absolute link", Atalho::Absoluto}, {"relative link", Atalho::Relativo}, {"chain of links", Atalho::EmCadeia}};
    for (const auto &[nomeS, s] : substituicoes)
        for (const auto &[nomeA, a] : atalhos)
            QTest::addRow("%s, %s", nomeS, nomeA) << s << a;
}

// The data file kept on a shared folder and reached through a link: every replacement puts the
// new file where the link leads, the link stays, and the program's later writes reach that file.
void TstManutencao::bancoPorAtalhoFicaNoAlvo()
{
    QFETCH(Substituicao, substituicao);
    QFETCH(Atalho, atalho);
    PastaComBanco pasta;
    // Fragmented before the move, so every compaction or repair must shrink the shared file.
    Fragmenta();
    const BancoNoCompartilhado compartilhado(pasta, atalho);
    const QString restaurado = QStringLiteral("11144477735"), depois = QStringLiteral("11222333000181"),
                  novo = QStringLiteral("52998224725");
    // The shared folder's listing before the replacement; afterwards it must be the same.
    const QStringList compartilhadoAntes = compartilhado.conteudo();
    // Size before the replacement, to show a compaction or repair was applied to the shared file
    // itself.
    const qint64 tamanho = QFileInfo(compartilhado.alvo()).size();

    switch (substituicao) {
    case Substituicao::CompactacaoNaSaida: {
        const QStringList antes = ConteudoDoBanco(compartilhado.alvo());
        // The exit compaction expects no box.
        RoteiroMsgBox roteiro;
        CompactaNaSaida();
        QCOMPARE(ConteudoDoBanco(compartilhado.alvo()), antes);
        QVERIFY(QFileInfo(compartilhado.alvo()).size() < tamanho);
        break;
    }
    case Substituicao::CompactacaoPeloMenu: {
        const QStringList antes = ConteudoDoBanco(compartilhado.alvo());
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaCompactar, QStringLiteral("Compactar Banco"), vbYes, vbYesNo)
            .espera(QStringLiteral("Compactação concluída !"), Aviso, vbOK, vbOKOnly);
        CompactarBancoDados();
        QVERIFY(roteiro.completo());
        QCOMPARE(ConteudoDoBanco(compartilhado.alvo()), antes);
        QVERIFY(QFileInfo(compartilhado.alvo()).size() < tamanho);
        break;
    }
    case Substituicao::Correcao: {
        CorrigePeloMenu();
        // The repair's row count is not checked here, only that the shared file shrank.
        QVERIFY(QFileInfo(compartilhado.alvo()).size() < tamanho);
        break;
    }
    case Substituicao::Restauracao: {
        // The safety copy is taken of the shared file's rows.
        InsereContribuinte(restaurado);
        // The copy is taken through the link into the program's Backup folder.
        FazCopia(pasta.caminho(NomePrograma::Backup) + QLatin1Char('/'), vbYes);
        QCOMPARE(ConteudoDoBanco(pasta.caminho(NomePrograma::Backup + QLatin1Char('/') + Copia)),
                 ConteudoDoBanco(compartilhado.alvo()));
        // Empties CONTRIB in the shared file, so the contributor can only return through the
        // restore.
        Executa(QStringLiteral("DELETE FROM CONTRIB"));
        RoteiroMsgBox roteiro;
        roteiro.espera(PerguntaRestaurar, QStringLiteral("Restaurar Cópia de Segurança"), vbYes, vbYesNo)
            .espera(PastaOrigem(), QStringLiteral("Pasta origem"), vbYes, vbYesNoCancel)
            .espera(Restaurada(pasta.caminho(NomePrograma::Backup) + QLatin1Char('/')), Aviso, vbOK, vbOKOnly);
        RestaurarCopiaSeguranca();
        QVERIFY(roteiro.completo());
        QVERIFY(TemContribuinte(restaurado));
        // Counted in the shared file itself: the restored rows landed where the link leads.
        QVERIFY(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"), {restaurado},
                      compartilhado.alvo()) > 0);
        break;
    }
    case Substituicao::Migracao: {
        // A migration's complete new file in the program folder, put in place by the next start.
        const QString trabalho = pasta.caminho(NomePrograma::TempMigracao);
        // The working file copies the file the program currently uses, reached through the link.
        CopiaArquivoDeDados(CaminhoBanco(), trabalho);
        // Goes into the old file only; the migrated file must not have it.
        InsereContribuinte(restaurado);
        // The fourth argument writes into the working file, so only the new file has this
        // contributor.
        Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial) VALUES (?, '01')"), {novo},
                trabalho);
        DeixaMigracaoPronta(trabalho);
        // The migration completes, putting the new file in place.
        QCOMPARE(int(ConcluiMigracao().desfecho), int(FimMigracao::Concluida));
        EncerraMigracao();
        // No migrated file is left beside the data file.
        QVERIFY(!ArquivoExiste(pasta.caminho(NomePrograma::BancoMigrado)));
        QVERIFY(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"), {novo},
                      compartilhado.alvo()) > 0);
        // The program now reads the new file, which lacks the row added to the old one.
        QVERIFY(!TemContribuinte(restaurado));
        break;
    }
    }
    // The link survived with its original text, and still leads to the shared file.
    QVERIFY(compartilhado.linkIntacto());
    // Nothing of the job is left on either side: no working file, no journal, no temporary file.
    QCOMPARE(compartilhado.conteudo(), compartilhadoAntes);
    QStringList programa = QDir(pasta.pasta()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Backup is set aside: the restore row makes it on purpose.
    programa.removeAll(NomePrograma::Backup);
    // The migration keeps the old file, as the user will look for it.
    if (substituicao == Substituicao::Migracao)
        programa.removeAll(NomePrograma::CopiaAntiga(1));
    // Apart from those, the program folder holds only the link under the data file's name.
    QCOMPARE(programa, QStringList{NomePrograma::Banco});
    // The file at the end of the link is a sound data file.
    VerificaArquivoDeDados(compartilhado.alvo());

    // A later write of the program reaches the shared file.
    InsereContribuinte(depois);
    // Counted in the shared file: later writes go through the link to it.
    QVERIFY(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"), {depois},
                  compartilhado.alvo()) > 0);
}

void TstManutencao::atalhoSemDestinoRecusado_data()
{
    QTest::addColumn<Substituicao>("substituicao");
    // Repair has no row here; the four rows are the replacements this refusal covers.
    QTest::newRow("compaction at exit") << Substituicao::CompactacaoNaSaida;
    QTest::newRow("compaction from the menu") << Substituicao::CompactacaoPeloMenu;
    QTest::newRow("restore") << Substituicao::Restauracao;
    QTest::newRow("migration's new file") << Substituicao::Migracao;
}

// A link that leads to no file (the shared file moved away) is refused in one sentence, and
// nothing is made where it leads or in the program folder.
void TstManutencao::atalhoSemDestinoRecusado()
{
    QFETCH(Substituicao, substituicao);
    PastaComBanco pasta;
    const BancoNoCompartilhado compartilhado(pasta, Atalho::Absoluto);
    // A safety copy to restore, and a migration's new file, taken while the shared file was there.
    FazCopia(pasta.caminho(NomePrograma::Backup) + QLatin1Char('/'), vbYes);
    const QString trabalho = pasta.caminho(NomePrograma::TempMigracao);
    CopiaArquivoDeDados(CaminhoBanco(), trabalho);
    // The migration's new file is ready before the link breaks.
    DeixaMigracaoPronta(trabalho);
    const QString longe = compartilhado.pasta() + QStringLiteral("/movido.mdb");
    // Moved within the shared folder: the link now leads nowhere.
    QVERIFY(QFile::rename(compartilhado.alvo(), longe));
    const QStringList compartilhadoAntes = compartilhado.conteudo();
    const QStringList programaAntes = QDir(pasta.pasta()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Text of the refusal, naming both the link and where it leads.
    const QString recusa = QStringLiteral("O arquivo ") + pasta.banco() +
                           QStringLiteral(" não pode ser substituído: é um atalho para ") + compartilhado.alvo() +
                           QStringLiteral(", que não existe.");

    switch (substituicao) {
    case Substituicao::CompactacaoNaSaida: {
        RoteiroMsgBox roteiro;
        try {
            // At exit the refusal is thrown, and the description must add "Nada foi alterado."
            CompactaNaSaida();
            QFAIL("no error");
        } catch (const Erro &e) {
            QCOMPARE(e.descricao(), recusa + QStringLiteral("\nNada foi alterado."));
        }
        break;
    }
    case Substituicao::CompactacaoPeloMenu:
    case Substituicao::Restauracao: {
        // Told as the start tells it, with what to change.
        RoteiroMsgBox roteiro;
        // One box tells where the link leads, then which folder to check or that the link should
        // be corrected.
        roteiro.espera(QStringLiteral("O arquivo de dados ") + pasta.banco() + QStringLiteral(" é um atalho para ") +
                           compartilhado.alvo() + QStringLiteral(", que não existe.") + LF +
                           QStringLiteral("Verifique se a pasta ") + QFileInfo(compartilhado.alvo()).path() +
                           QStringLiteral(" está disponível neste computador, ou corrija o atalho."),
                       Atencao, vbOK, vbOKOnly | vbExclamation);
        if (substituicao == Substituicao::Restauracao)
            RestaurarCopiaSeguranca();
        else
            CompactarBancoDados();
        QVERIFY(roteiro.completo());
        break;
    }
    // The migration is put off rather than completed, so its new file stays for a later start.
    case Substituicao::Migracao: QCOMPARE(int(ConcluiMigracao().desfecho), int(FimMigracao::Adiada)); break;
    // A row added to the data slot without a case here fails at once.
    default: QFAIL("row without a case");
    }
    // The link was not replaced by a file.
    QVERIFY(QFileInfo(pasta.banco()).isSymLink());
    // Nothing was made where the link leads.
    QVERIFY(!QFileInfo::exists(compartilhado.alvo()));
    QCOMPARE(compartilhado.conteudo(), compartilhadoAntes);
    // The program folder keeps exactly the entries it had before the refusal.
    QCOMPARE(QDir(pasta.pasta()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), programaAntes);
}
