// Every operation that copies the data file or puts another file in its place, run as the user
// runs it: what it writes is no more open than the data file, a file another program is in the
// middle of writing is told as busy and left whole, and the rows another tool committed into a
// -wal are kept (or the operation refused), never mixed into a new file.

#include "ArquivoDados.h"
#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "ConferenciaArquivo.h"
#include "Continuador.h"
#include "DadosTroca.h"
#include "DoisUsuarios.h"
#include "Erro.h"
#include "ExportaTodos.h"
#include "FixtureBanco.h"
#include "Globais.h"
#include "ImportaTodos.h"
#include "Manutencao.h"
#include "Migracao.h"
#include "MsgBox.h"
#include "ProcessoFilho.h"
#include "ProximaAbertura.h"
#include "Respondedor.h"
#include "RoteiroEscolhas.h"
#include "SelecionaPasta.h"
#include "VigiaEsperas.h"
#include "frmAbertura.h"

#include <QDir>
#include <QDirIterator>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString LocalizarBanco = QStringLiteral("Localizar banco de Dados");

// The operations, by the names the rows give them.
const QString Copia = QStringLiteral("copia"), Restauracao = QStringLiteral("restauracao"),
              Compactacao = QStringLiteral("compactacao"), Importacao = QStringLiteral("importacao"),
              Migracao = QStringLiteral("migracao"), Cancelar = QStringLiteral("cancelar"),
              Localizar = QStringLiteral("localizar"), Abertura = QStringLiteral("abertura"),
              Saida = QStringLiteral("saida"), Correcao = QStringLiteral("correcao");

// What the user reads when another program is writing the data file.
QString EmUso(const QString &banco)
{
    return QStringLiteral("O arquivo ") + banco +
           QStringLiteral(" está sendo usado por outro programa.\nNada foi alterado. Tente novamente quando o "
                          "outro programa terminar.");
}

// The folder the copy is restored from, the file located at the start and the exchange files
// imported: all outside the program folder.
struct Fora {
    QTemporaryDir pasta;
    QString copia() const { return pasta.filePath(QStringLiteral("contribuinte.mdb")); }
    QString troca() const { return pasta.filePath(QStringLiteral("troca")) + QLatin1Char('/'); }
};

struct Fim {
    bool concluida = false; // ended as it ends when all goes well
    QStringList caixas;     // "title: text" of every box, the import's notices included
};

// Runs the operation as the user does, going on at every question: the safety copy into Backup,
// the restore from Backup (or from `fora` when `restauraDeFora`), the compaction, the import of
// all data without deleting first, the migration, the start with the data file missing answered
// Cancelar or Localizar (the file in `fora`), and a plain start.
Fim Roda(const QString &operacao, const Fora &fora, bool restauraDeFora = false)
{
    Fim fim;
    const RespondedorNoEscopo<RespondedorMsgBox> caixas(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
        fim.caixas << p.titulo + QStringLiteral(": ") + p.texto;
        if (p.titulo == LocalizarBanco && p.botoes() == vbOKCancel)
            return operacao == Localizar ? vbOK : vbCancel;
        if (p.titulo == QStringLiteral("Pasta origem") && restauraDeFora)
            return vbNo;
        switch (p.botoes()) {
        case vbYesNo:
        case vbYesNoCancel: return vbYes;
        default: return vbOK;
        }
    });
    const RespondedorNoEscopo<RespondedorSelecionaPasta> pasta(
        InstalaRespondedorSelecionaPasta, [&](int, const QString &) { return fora.pasta.path() + QLatin1Char('/'); });
    const auto ultima = [&](const QString &inicio) {
        return !fim.caixas.isEmpty() && fim.caixas.last().contains(inicio);
    };
    if (operacao == Copia) {
        FazerCopiaSeguranca();
        fim.concluida = ultima(QStringLiteral("Cópia de contribuinte.mdb armazenada em"));
    } else if (operacao == Restauracao) {
        RestaurarCopiaSeguranca();
        fim.concluida = ultima(QStringLiteral("Cópia de contribuinte.mdb restaurada a partir de"));
    } else if (operacao == Compactacao) {
        CompactarBancoDados();
        fim.concluida = ultima(QStringLiteral("Compactação concluída !"));
    } else if (operacao == Saida) {
        // The main window's close shows what it throws.
        try {
            CompactaNaSaida();
            fim.concluida = true;
        } catch (const Erro &e) {
            fim.caixas << QStringLiteral("Erro: ") + e.descricao();
        }
    } else if (operacao == Correcao) {
        CorrigirBancoDados();
        fim.concluida = ultima(QStringLiteral("Correção concluída !"));
    } else if (operacao == Importacao) {
        AcompanhamentoImportacao acompanha;
        acompanha.aviso = [&](const QString &texto, const QString &titulo) { fim.caixas << titulo + ": " + texto; };
        OpcoesImportacaoTodos opcoes;
        opcoes.apagaAntes = false;
        fim.concluida = ImportaTodosDados(fora.troca(), opcoes, acompanha).fim == FimImportacaoTodos::Concluida;
    } else if (operacao == Migracao) {
        frmAbertura abertura;
        const Continuador continua;
        fim.concluida = AtualizaBancoDados(abertura) == frmAbertura::FimAtualizacao::Concluida;
    } else {
        RoteiroEscolhas escolhas;
        if (operacao == Localizar)
            escolhas.esperaArquivo(QStringLiteral("Localiza Base de Dados"), fora.copia());
        frmAbertura abertura;
        const frmAbertura::Resultado r = abertura.Form_Load();
        fim.concluida = r == (operacao == Localizar ? frmAbertura::Resultado::AguardaBotao
                                                    : frmAbertura::Resultado::MostraPrincipal);
    }
    return fim;
}

// A data file of six taxpayers with their declarations, the installation's empty file beside it
// when the operation needs one, the exchange files of the sixth taxpayer outside (the data file
// then lacks it), and a whole copy outside. No connection stays open on any of them.
void Prepara(const PastaComBanco &pasta, const Fora &fora, const QString &operacao)
{
    {
        EscopoBanco b;
        DadosTroca::Gera(b, 6, 2, 4);
    }
    InsereIndices(pasta.banco(), 3000);
    if (operacao == Importacao) {
        QVERIFY(ExportaTodosDados().semFalhas());
        QVERIFY(QDir().mkpath(fora.troca()));
        const QString exportada = CaminhoNoPrograma(NomePrograma::Export) + QLatin1Char('/');
        for (const QString &nome : QDir(exportada).entryList(QDir::Files))
            if (nome.contains(DadosTroca::Inscricao(5)) || nome.startsWith(QStringLiteral("F20000000005")))
                CopiaArquivo(exportada + nome, fora.troca() + nome);
        for (const char *sql :
             {"DELETE FROM Declar WHERE Co_Inscricao = ?", "DELETE FROM DeclCamp WHERE Co_Inscricao = ?",
              "DELETE FROM Garantido WHERE Co_Inscricao = ?", "DELETE FROM CONTRIB WHERE Nu_inscricao_estadual = ?"})
            Executa(QLatin1String(sql), {DadosTroca::Inscricao(5)});
        Executa(QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = '20000000005'"));
    }
    if (operacao == Migracao || operacao == Cancelar || operacao == Localizar) {
        CriaBancoDeTeste(pasta.pasta(), NomePrograma::BancoNovo);
        Executa(QStringLiteral("UPDATE PARAMETRO SET db_versao = 47, in_mostrardialogo = 'N'"), {}, CaminhoBancoNovo());
    }
    CopiaArquivoDeDados(pasta.banco(), fora.copia());
    QVERIFY(EscopoBanco::fechaConexoes());
}

// The files that hold the user's rows in the program folder and Backup, the working ones and
// the journals the engine keeps beside them included; the installation's empty file holds none.
QStringList ArquivosComOsDados(const QString &pasta)
{
    QStringList achados;
    for (const QString &dir : {pasta, pasta + QStringLiteral("/Backup")})
        for (const QString &nome : QDir(dir).entryList(QDir::Files | QDir::Hidden))
            if ((nome.contains(QStringLiteral(".mdb"), Qt::CaseInsensitive) ||
                 nome.contains(QStringLiteral(".md_"), Qt::CaseInsensitive)) &&
                !nome.startsWith(NomePrograma::BancoNovo, Qt::CaseInsensitive) && !nome.startsWith(u'.'))
                achados << dir + QLatin1Char('/') + nome;
    return achados;
}

mode_t Permissoes(const QString &arquivo)
{
    struct stat info {};
    return ::stat(QFile::encodeName(arquivo).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Every file holding the user's rows seen at any step of any file the operation wrote, with its
// bits wider than the data file's.
struct Vigia {
    static inline QString pasta;
    static inline mode_t limite = 0;
    static inline QStringList abertos;
    static void olha(EtapaArquivo, const QString &)
    {
        for (const QString &arquivo : ArquivosComOsDados(pasta))
            if (const mode_t m = Permissoes(arquivo); m & ~limite)
                abertos << QStringLiteral("%1 %2").arg(arquivo).arg(m, 3, 8);
    }
};

// The rows another tool's write committed, where the engine reads them: a raw copy of the file
// and its -wal, opened elsewhere, so the file itself is not touched.
qint64 RenomeadosComWal(const QString &banco)
{
    QTemporaryDir outra;
    const QString copia = outra.filePath(QStringLiteral("x.mdb"));
    QFile::copy(banco, copia);
    QFile::copy(banco + QStringLiteral("-wal"), copia + QStringLiteral("-wal"));
    return Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte LIKE 'RENOMEADO%'"), {}, copia);
}

qint64 Renomeados(const QString &arquivo)
{
    return Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte LIKE 'RENOMEADO%'"), {}, arquivo);
}

// Bytes 18 and 19 of the header: 1 in the program's own journal mode, 2 in write-ahead mode.
QByteArray ModoDoCabecalho(const QString &arquivo) { return ConteudoDe(arquivo).mid(18, 2); }
const QByteArray ModoDoPrograma("\x01\x01", 2);

// Three starts in a row, each as the user meets it: the window the file in place calls for, no box.
void TresAberturas(frmAbertura::Resultado esperado, const QStringList &conteudo)
{
    for (int i = 0; i < 3; ++i) {
        const AberturaSeguinte abertura = AbreDeNovo();
        QVERIFY2(abertura.caixas.isEmpty(), qPrintable(abertura.caixas.join(u'\n')));
        QCOMPARE(abertura.resultado, esperado);
        QCOMPARE(ConteudoDoBanco(), conteudo);
    }
}

} // namespace

class TstArquivoDeDados : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void nadaMaisAbertoQueOArquivoDeDados_data();
    void nadaMaisAbertoQueOArquivoDeDados();
    void arquivoEmUsoPorOutroPrograma_data();
    void arquivoEmUsoPorOutroPrograma();
    void registrosDeixadosNumWal_data();
    void registrosDeixadosNumWal();
    void nomeiaOQueImpede_data();
    void nomeiaOQueImpede();
    void pastaDeUmGrupo_data();
    void pastaDeUmGrupo();
    void grupoQueNaoSePodeManter();
    void walQueNaoPodeSerLido();
    void arquivoIlegivelEmUso_data();
    void arquivoIlegivelEmUso();
};

void TstArquivoDeDados::initTestCase()
{
    // As most systems set it: new files readable by everyone.
    ::umask(022);
}

void TstArquivoDeDados::nadaMaisAbertoQueOArquivoDeDados_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<int>("modo");
    for (const int modo : {0600, 0640})
        for (const QString &operacao : {Copia, Restauracao, Importacao, Migracao})
            QTest::addRow("%s, data file %o", qPrintable(operacao), modo) << operacao << modo;
}

// The user made the data file private. Whatever the operation writes that holds its rows, at
// every step and at the end, is no more open than the data file; a safety copy made before with
// wider bits restores into a file as private as the data file it replaces.
void TstArquivoDeDados::nadaMaisAbertoQueOArquivoDeDados()
{
    QFETCH(QString, operacao);
    QFETCH(int, modo);
    PastaComBanco pasta;
    Fora fora;
    Prepara(pasta, fora, operacao);
    QVERIFY(QFile::setPermissions(fora.copia(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(::chmod(QFile::encodeName(pasta.banco()).constData(), mode_t(modo)) == 0);
    Vigia::pasta = pasta.pasta();
    Vigia::limite = mode_t(modo);
    Vigia::abertos.clear();
    const ObservadorEtapas anterior = DefineObservadorEtapas(&Vigia::olha);
    const Fim fim = Roda(operacao, fora, true);
    DefineObservadorEtapas(anterior);
    QVERIFY2(fim.concluida, qPrintable(fim.caixas.join(u'\n')));

    const QStringList arquivos = ArquivosComOsDados(pasta.pasta());
    QVERIFY(arquivos.contains(pasta.banco()));
    if (operacao == Copia)
        QVERIFY(arquivos.contains(pasta.caminho(QStringLiteral("Backup/contribuinte.mdb"))));
    if (operacao == Migracao)
        QVERIFY(arquivos.contains(pasta.caminho(NomePrograma::CopiaAntiga(1))));
    Vigia::olha(EtapaArquivo::Conclusao, QString());
    QVERIFY2(Vigia::abertos.isEmpty(), qPrintable(Vigia::abertos.join(u'\n')));
    // The data file keeps the bits the user gave it.
    QCOMPARE(Permissoes(pasta.banco()), mode_t(modo));
}

void TstArquivoDeDados::arquivoEmUsoPorOutroPrograma_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("escritor");
    QTest::addColumn<bool>("naMemoria");
    for (const QString &operacao :
         {Copia, Restauracao, Compactacao, Saida, Correcao, Importacao, Migracao, Abertura}) {
        // Its changes spilt into the file (a hot journal), or still in its memory: the journal
        // beside the file then looks like one with nothing to undo, yet it is a live write.
        for (const bool naMemoria : {false, true}) {
            // A copy of the committed rows is whole beside a write still in another's memory.
            if (naMemoria && operacao == Copia)
                continue;
            const char *onde = naMemoria ? "in its memory" : "spilt";
            // Refused once the engine's wait is over: the other program still writes.
            QTest::addRow("%s, the other program still writing, %s", qPrintable(operacao), onde)
                << operacao << "escrevendo" << naMemoria;
            // It commits within the wait: the operation goes on with its rows.
            QTest::addRow("%s, the other program commits in time, %s", qPrintable(operacao), onde)
                << operacao << "confirma" << naMemoria;
        }
        // Killed before: its hot journal is undone as before.
        QTest::addRow("%s, the other program killed", qPrintable(operacao)) << operacao << "morto" << false;
    }
}

// Another program holds the data file in the middle of a write, its pages spilt into the file.
// The operation (or the start) refuses with one plain box saying so (never that a write was
// interrupted), or goes on once the writer committed, and the data file keeps every committed row.
void TstArquivoDeDados::arquivoEmUsoPorOutroPrograma()
{
    QFETCH(QString, operacao);
    QFETCH(QString, escritor);
    QFETCH(bool, naMemoria);
    PastaComBanco pasta;
    Fora fora;
    Prepara(pasta, fora, operacao);
    const QString backup = pasta.caminho(QStringLiteral("Backup/contribuinte.mdb"));
    QVERIFY(QDir(pasta.pasta()).mkdir(QStringLiteral("Backup")));
    CopiaArquivoDeDados(pasta.banco(), backup);
    const QStringList copiaAntiga = ConteudoDoBanco(backup);
    Executa(QStringLiteral("UPDATE INDICE SET tx_indice = 1"));
    const QStringList gravado = ConteudoDoBanco();
    QVERIFY(EscopoBanco::fechaConexoes());
    const QStringList escrita{QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'DO OUTRO PROGRAMA'"),
                              QStringLiteral("UPDATE INDICE SET va_indice = -1")};

    Fim fim;
    std::optional<GravacaoEmCurso> outro;
    if (escritor == QLatin1String("morto")) {
        QVERIFY(InterrompeTransacao(pasta.banco(), escrita));
    } else {
        outro.emplace(pasta.banco(), escrita, escritor == QLatin1String("confirma") ? 1500 : 0, naMemoria);
        QVERIFY(outro->pronto());
        // A live write whose journal's header is not sealed yet: its bytes say nothing to undo.
        if (naMemoria)
            QCOMPARE(JornalDe(pasta.banco()).jornal, Jornal::Frio);
    }
    VigiaEsperas vigia;
    fim = Roda(operacao, fora);
    // Every wait on the other program's write under the hourglass; refused once, nothing waits again.
    QCOMPARE(vigia.semAmpulheta(), 0);
    if (escritor == QLatin1String("escrevendo"))
        QCOMPARE(vigia.esperas().size(), 1);
    const bool confirmou = escritor == QLatin1String("confirma") && outro->confirmada();
    outro.reset(); // a writer still at work is killed now, its hot journal left behind
    QCOMPARE(confirmou, escritor == QLatin1String("confirma"));

    const QString texto = fim.caixas.join(u'\n');
    QVERIFY2(!texto.contains(QStringLiteral("não pôde ser desfeita")), qPrintable(texto));
    if (escritor == QLatin1String("escrevendo")) {
        QVERIFY2(!fim.concluida, qPrintable(texto));
        const QString ultima = fim.caixas.last();
        // The questions, then one box.
        if (operacao == Abertura || operacao == Compactacao || operacao == Copia || operacao == Restauracao)
            QCOMPARE(fim.caixas.size(), operacao == Abertura ? 1 : operacao == Compactacao ? 2 : 3);
        if (operacao == Abertura)
            QCOMPARE(ultima, QStringLiteral("Atenção!: O arquivo de dados não pode ser usado:\n") + pasta.banco() +
                                 QStringLiteral("\n\n") + EmUso(pasta.banco()));
        else if (operacao == Compactacao)
            QCOMPARE(ultima, QStringLiteral("Atenção: Erro compactando-se o banco de dados.\n\n  numero    : 3045\n"
                                            "  descrição : ") +
                                 EmUso(pasta.banco()));
        else if (operacao == Copia || operacao == Restauracao)
            QVERIFY2(ultima.startsWith(QStringLiteral("Erro!: Erro       :  3045\r")) &&
                         ultima.contains(QStringLiteral("Descrição  : ") + EmUso(pasta.banco()) + u'\r'),
                     qPrintable(ultima));
        else // told in the operation's own box
            QVERIFY2(ultima.contains(EmUso(pasta.banco())), qPrintable(texto));
        QCOMPARE(ConteudoDoBanco(backup), copiaAntiga);
    } else {
        QVERIFY2(fim.concluida, qPrintable(texto));
    }

    // What the data file holds from now on: the committed rows, the writer's once it committed;
    // the restore's are the copy's, and the import and the migration write rows of their own.
    QStringList esperado = gravado;
    if (operacao == Restauracao && fim.concluida)
        esperado = copiaAntiga;
    else if (confirmou || ((operacao == Importacao || operacao == Migracao) && fim.concluida))
        esperado = ConteudoDoBanco();
    if (operacao == Copia && fim.concluida)
        QCOMPARE(ConteudoDoBanco(backup), esperado);
    QVERIFY(EscopoBanco::fechaConexoes());
    // A migration refused is offered again at the next start; the killed writer's journal is
    // undone as a start undoes it.
    if (operacao == Migracao && !fim.concluida) {
        AssentaArquivoDeDados(pasta.banco());
        QCOMPARE(ConteudoDoBanco(), esperado);
    } else
        TresAberturas(frmAbertura::Resultado::MostraPrincipal, esperado);
    // Every taxpayer the file held when the other program wrote carries its name; the import's
    // sixth came after.
    const qint64 doOutro =
        Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte = 'DO OUTRO PROGRAMA'"));
    if (confirmou && operacao != Restauracao)
        QCOMPARE(doOutro, operacao == Importacao ? 5 : 6);
    else if (!confirmou)
        QCOMPARE(doOutro, 0);
}

void TstArquivoDeDados::registrosDeixadosNumWal_data()
{
    QTest::addColumn<QString>("operacao");
    for (const QString &operacao :
         {Copia, Importacao, Restauracao, Compactacao, Migracao, Cancelar, Localizar, Abertura})
        QTest::newRow(qPrintable(operacao)) << operacao;
}

// Another tool switched the data file to write-ahead mode, renamed half the taxpayers and was
// killed: the committed rows are in the -wal beside the file, not in the file. Each operation
// keeps those rows in what it writes, in one self-contained file; the restore and a start with
// the data file gone take nothing of the old -wal into the file that takes its place (it is set
// aside whole). The next three starts work.
void TstArquivoDeDados::registrosDeixadosNumWal()
{
    QFETCH(QString, operacao);
    PastaComBanco pasta;
    Fora fora;
    Prepara(pasta, fora, operacao);
    const QString banco = pasta.banco(), wal = banco + QStringLiteral("-wal");
    const QString backup = pasta.caminho(QStringLiteral("Backup/contribuinte.mdb"));
    QVERIFY(QDir(pasta.pasta()).mkdir(QStringLiteral("Backup")));
    CopiaArquivoDeDados(banco, backup);
    const QStringList copiaAntiga = ConteudoDoBanco(backup);
    const qint64 metade = Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE rowid % 2 = 0"));
    QVERIFY(metade > 0);
    QVERIFY(EscopoBanco::fechaConexoes());
    QVERIFY(DeixaWalComRegistros(
        banco, {QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'RENOMEADO ' || rowid WHERE rowid % 2 = 0")}));
    QCOMPARE(RenomeadosComWal(banco), metade);
    QCOMPARE(ModoDoCabecalho(banco), QByteArray("\x02\x02", 2));
    const QByteArray bytesWal = ConteudoDe(wal);
    QStringList instalacao;
    if (operacao == Cancelar || operacao == Localizar) {
        // The data file is taken away; its -wal stays.
        QVERIFY(QFile::remove(banco));
        instalacao = ConteudoDoBanco(CaminhoBancoNovo());
        QVERIFY(EscopoBanco::fechaConexoes());
    }

    const Fim fim = Roda(operacao, fora);
    QVERIFY2(fim.concluida, qPrintable(fim.caixas.join(u'\n')));
    QVERIFY(EscopoBanco::fechaConexoes());

    // Nothing of the engine's stays beside the data file, which is one self-contained file.
    for (const QString &sufixo : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QVERIFY2(!QFileInfo::exists(banco + sufixo), qPrintable(sufixo));
    QCOMPARE(ModoDoCabecalho(banco), ModoDoPrograma);
    QVERIFY(!ConfereEstruturaDoArquivo(banco));
    qint64 renomeados = metade;
    QStringList conteudo;
    auto resultado = frmAbertura::Resultado::MostraPrincipal;
    if (operacao == Restauracao) {
        renomeados = 0;
        QCOMPARE(ConteudoDoBanco(), copiaAntiga);
    } else if (operacao == Cancelar || operacao == Localizar) {
        // The old -wal kept aside, whole, and none of it read with the new file.
        renomeados = 0;
        QCOMPARE(ConteudoDe(CaminhoJornalAfastado(banco, 1, QStringLiteral("-wal"))), bytesWal);
        QCOMPARE(ConteudoDoBanco(), operacao == Cancelar ? instalacao : copiaAntiga);
        if (operacao == Localizar)
            resultado = frmAbertura::Resultado::AguardaBotao;
    }
    QCOMPARE(Renomeados(banco), renomeados);
    if (operacao == Copia) {
        QCOMPARE(Renomeados(backup), metade);
        QCOMPARE(ModoDoCabecalho(backup), ModoDoPrograma);
        QVERIFY(!ConfereEstruturaDoArquivo(backup));
        QCOMPARE(QDir(pasta.caminho(NomePrograma::Backup)).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("contribuinte.mdb")});
    } else if (operacao == Importacao) {
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_inscricao_estadual = ?"),
                       {DadosTroca::Inscricao(5)}),
                 1);
    } else if (operacao == Migracao) {
        const QString antigo = pasta.caminho(NomePrograma::CopiaAntiga(1));
        QCOMPARE(Renomeados(antigo), metade);
        QCOMPARE(ModoDoCabecalho(antigo), ModoDoPrograma);
    }
    QVERIFY(EscopoBanco::fechaConexoes());
    conteudo = ConteudoDoBanco();
    QVERIFY(EscopoBanco::fechaConexoes());
    TresAberturas(resultado, conteudo);
}

void TstArquivoDeDados::nomeiaOQueImpede_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("impedimento");
    QTest::newRow("start, a folder where the journal goes") << Abertura << "-journal";
    QTest::newRow("start, a folder where the -wal goes") << Abertura << "-wal";
    QTest::newRow("safety copy, a folder where the journal goes") << Copia << "-journal";
    QTest::newRow("compaction, a folder where the -wal goes") << Compactacao << "-wal";
    QTest::newRow("migration, a folder where the journal goes") << Migracao << "-journal";
    QTest::newRow("migration, a trigger in the data file") << Migracao << "gatilho";
}

// What stands in the way is named: a folder under a journal's name is no damaged file, and the
// data file in place is no file the user chose. Nothing changes.
void TstArquivoDeDados::nomeiaOQueImpede()
{
    QFETCH(QString, operacao);
    QFETCH(QString, impedimento);
    PastaComBanco pasta;
    Fora fora;
    Prepara(pasta, fora, operacao);
    const QString banco = pasta.banco();
    QString motivo;
    if (impedimento == QLatin1String("gatilho")) {
        Executa(QStringLiteral("CREATE TRIGGER t AFTER INSERT ON CONTRIB BEGIN DELETE FROM DeclCamp; END"));
        motivo = QStringLiteral("O arquivo de dados não pode ser usado:\n") + banco +
                 QStringLiteral("\n\nO arquivo contém visões ou gatilhos, que um arquivo de dados do Pelmora não tem.");
    } else {
        QVERIFY(QDir().mkdir(banco + impedimento));
        motivo = QStringLiteral("Há uma pasta no lugar do arquivo ") + banco + impedimento +
                 QStringLiteral(", que o banco de dados usa ao gravar. Remova ou renomeie essa pasta.");
        if (operacao == Abertura)
            motivo =
                QStringLiteral("O arquivo de dados não pode ser usado:\n") + banco + QStringLiteral("\n\n") + motivo;
    }
    QVERIFY(EscopoBanco::fechaConexoes());
    const QByteArray antes = ConteudoDe(banco);

    const Fim fim = Roda(operacao, fora);
    QVERIFY(!fim.concluida);
    const QString texto = fim.caixas.join(u'\n');
    QVERIFY2(texto.contains(motivo), qPrintable(texto));
    QVERIFY2(!texto.contains(QStringLiteral("escolhido")), qPrintable(texto));
    QVERIFY2(!texto.contains(QStringLiteral("danificada")), qPrintable(texto));
    QCOMPARE(ConteudoDe(banco), antes);
}

void TstArquivoDeDados::pastaDeUmGrupo_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::newRow("menu compaction") << QStringList{QStringLiteral("manutencao"), QStringLiteral("compactar")};
    QTest::newRow("repair") << QStringList{QStringLiteral("manutencao"), QStringLiteral("corrigir")};
    QTest::newRow("restore") << QStringList{QStringLiteral("manutencao"), QStringLiteral("restaurar")};
    QTest::newRow("compaction on leaving")
        << QStringList{QStringLiteral("fecha"), QStringLiteral("UPDATE INDICE SET tx_indice = 2")};
    QTest::newRow("import of all data") << QStringList{QStringLiteral("importa-todos")};
}

// A folder that two users share through their group (not setgid: a new file gets its maker's own
// group), the data file readable and writable by the group. Whatever replaces the data file when
// one of them runs it keeps the file the group's, and the other then starts and compacts.
void TstArquivoDeDados::pastaDeUmGrupo()
{
    QFETCH(QStringList, argumentos);
    PastaComBanco pasta;
    Fora fora;
    Prepara(pasta, fora, argumentos.first() == QLatin1String("importa-todos") ? Importacao : Copia);
    const QString backup = pasta.caminho(QStringLiteral("Backup"));
    QVERIFY(QDir(pasta.pasta()).mkdir(QStringLiteral("Backup")));
    CopiaArquivoDeDados(pasta.banco(), backup + QStringLiteral("/contribuinte.mdb"));
    QVERIFY(EscopoBanco::fechaConexoes());
    DaAoGrupo(pasta.pasta(), 0770);
    DaAoGrupo(backup, 0770);
    DaAoGrupo(backup + QStringLiteral("/contribuinte.mdb"), 0660);
    DaAoGrupo(pasta.banco(), 0660, UsuarioB);
    // The exchange files are read by the one who imports.
    for (QDirIterator it(fora.pasta.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString entrada = it.next();
        DaAoGrupo(entrada, QFileInfo(entrada).isDir() ? 0750 : 0640);
    }
    DaAoGrupo(fora.pasta.path(), 0750);
    if (argumentos.first() == QLatin1String("importa-todos"))
        argumentos << fora.troca();

    const FimDoFilho porA = RodaFilho(QStringList{argumentos.first(), pasta.pasta()} + argumentos.mid(1) +
                                          QStringList{QStringLiteral("0")},
                                      Como(UsuarioA));
    QVERIFY2(!porA.morto && porA.passos() >= 0, qPrintable(porA.saida));
    QVERIFY2(!porA.saida.contains(QStringLiteral("Erro")) && !porA.saida.contains(QStringLiteral("negada")),
             qPrintable(porA.saida));
    // Replaced: A's own now, yet the group's, with its bits.
    QCOMPARE(DonoDe(pasta.banco()), (Dono{UsuarioA, GrupoComum, 0660}));

    const FimDoFilho abertura = RodaFilho({QStringLiteral("abertura"), pasta.pasta(), QStringLiteral("0")}, Como(UsuarioB));
    QVERIFY2(abertura.saida.contains(
                 QStringLiteral("abertura: %1\n").arg(int(frmAbertura::Resultado::MostraPrincipal))) &&
                 !abertura.saida.contains(QStringLiteral("caixa:")),
             qPrintable(abertura.saida));
    const FimDoFilho compactacao = RodaFilho(
        {QStringLiteral("manutencao"), pasta.pasta(), QStringLiteral("compactar"), QStringLiteral("0")}, Como(UsuarioB));
    QVERIFY2(compactacao.saida.contains(QStringLiteral("caixa: Compactação concluída !")), qPrintable(compactacao.saida));
    QCOMPARE(DonoDe(pasta.banco()), (Dono{UsuarioB, GrupoComum, 0660}));
}

// A user outside the file's group, who owns it and may replace it in an open folder, would take
// from the group what it could do with the file: refused, saying so, and nothing changes.
void TstArquivoDeDados::grupoQueNaoSePodeManter()
{
    PastaComBanco pasta;
    const QString backup = pasta.caminho(QStringLiteral("Backup"));
    QVERIFY(QDir(pasta.pasta()).mkdir(QStringLiteral("Backup")));
    CopiaArquivoDeDados(pasta.banco(), backup + QStringLiteral("/contribuinte.mdb"));
    QVERIFY(EscopoBanco::fechaConexoes());
    DaAoGrupo(pasta.pasta(), 0777);
    DaAoGrupo(backup, 0755);
    DaAoGrupo(backup + QStringLiteral("/contribuinte.mdb"), 0644);
    DaAoGrupo(pasta.banco(), 0664, UsuarioDeFora);
    const QByteArray antes = ConteudoDe(pasta.banco());

    const FimDoFilho fim =
        RodaFilho({QStringLiteral("manutencao"), pasta.pasta(), QStringLiteral("restaurar"), QStringLiteral("0")},
                  Como(UsuarioDeFora));
    QVERIFY2(fim.saida.contains(QStringLiteral("O arquivo ") + pasta.banco() +
                                QStringLiteral(" pertence ao grupo 4242, do qual este usuário não faz parte")),
             qPrintable(fim.saida));
    QVERIFY2(!fim.saida.contains(QStringLiteral("sucesso")), qPrintable(fim.saida));
    QCOMPARE(DonoDe(pasta.banco()), (Dono{UsuarioDeFora, GrupoComum, 0664}));
    QCOMPARE(ConteudoDe(pasta.banco()), antes);
}

// Another tool left the data file in write-ahead mode, its committed rows in a -wal that this user
// cannot read: the start names that file, not a mode the program does not use.
void TstArquivoDeDados::walQueNaoPodeSerLido()
{
    PastaComBanco pasta;
    const QString banco = pasta.banco();
    InsereIndices(banco, 10);
    QVERIFY(EscopoBanco::fechaConexoes());
    DaAoGrupo(pasta.pasta(), 0770);
    DaAoGrupo(banco, 0660);
    QVERIFY(DeixaWalComRegistros(banco, {QStringLiteral("UPDATE INDICE SET tx_indice = 3")}));
    QVERIFY(::chmod(QFile::encodeName(banco + SufixoMotor::Wal).constData(), 0600) == 0);

    const FimDoFilho abertura = RodaFilho({QStringLiteral("abertura"), pasta.pasta(), QStringLiteral("0")}, Como(UsuarioB));
    const QString esperado = QStringLiteral("caixa: O arquivo de dados não pode ser usado:\n") + banco +
                             QStringLiteral("\n\nO arquivo ") + banco +
                             QStringLiteral("-wal, que guarda as últimas gravações deste arquivo, não pode ser lido.\n");
    QVERIFY2(abertura.saida.contains(esperado), qPrintable(abertura.saida));
    QVERIFY2(!abertura.saida.contains(QStringLiteral("WAL")), qPrintable(abertura.saida));
}

void TstArquivoDeDados::arquivoIlegivelEmUso_data()
{
    QTest::addColumn<int>("soltaEmMs");
    QTest::newRow("the other program keeps its lock") << 0;
    QTest::newRow("it lets go within the wait") << 1500;
}

// A file the engine cannot read (a damaged data file, put back from a copy) while another program
// holds its write lock: the lock is taken through the file's own locks, waited for as a handle
// waits, told to the hourglass while it lasts, and refused as in use when it does not come.
void TstArquivoDeDados::arquivoIlegivelEmUso()
{
    QFETCH(int, soltaEmMs);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Contribuinte.mdb"));
    {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    FilhoPronto outro({QStringLiteral("trava"), arquivo, QString::number(soltaEmMs)});
    QVERIFY(outro.pronto());
    const int recusas = RecusasArquivoOcupado();
    VigiaEsperas vigia;
    std::optional<Erro> erro;
    try {
        TravaGravacao trava(arquivo);
    } catch (const Erro &e) {
        erro = e;
    }
    QCOMPARE(vigia.esperas().size(), 1);
    QVERIFY(vigia.esperas().first().fim >= 0);
    if (soltaEmMs > 0) {
        QVERIFY2(!erro, erro ? qPrintable(erro->descricao()) : "");
        QCOMPARE(RecusasArquivoOcupado(), recusas);
    } else {
        QVERIFY(erro);
        QCOMPARE(erro->numero(), NumeroErroBanco::ArquivoEmUso);
        QCOMPARE(erro->descricao(), EmUso(arquivo));
        QCOMPARE(RecusasArquivoOcupado(), recusas + 1);
        QVERIFY(vigia.esperas().first().duracao() >= EsperaArquivoOcupadoMs - 100);
    }
}

QTEST_MAIN(TstArquivoDeDados)
#include "tst_arquivodedados.moc"
