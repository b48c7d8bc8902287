// A child the tests kill (SIGKILL) at a chosen point of a write, to leave behind exactly what a
// power cut or a forced close leaves. Modes:
//   transacao <data file> <ms> <statement>...  holds a write transaction open past a spill of
//                                          its pages, says "pronto" and waits to be killed; with
//                                          ms > 0 it commits that long after "pronto" and ends
//   transacao-na-memoria <data file> <ms> <statement>...  the same with its changes kept in its
//                                          own memory: the journal there, its header not yet sealed
//   wal <data file> <statement>...         another tool: switches the file to write-ahead mode,
//                                          commits the statements into the -wal, says "pronto"
//                                          and waits to be killed, the -wal left unwritten back
//   imediata <data file> <ms> <wait ms> <statement>...  another program's write through the engine
//                                          alone: its own busy wait, BEGIN IMMEDIATE, the statements,
//                                          "pronto", and its COMMIT that long after (or at a line
//                                          on its input, if one comes sooner); then says
//                                          "confirmada", or "recusada: " and the engine's text
//   trava <file> <ms>                      another program's write lock on any file, as the
//                                          engine takes it (its reserved byte), then "pronto";
//                                          with ms > 0 let go that long after, then "solta"
//   importa-declaracao <folder> <file> <n> the import of one declaration, killed at durable step n
//   migracao <folder> <n>                  the migration at installation, killed at durable step n
//   fecha <folder> <statement> <n>         the statement as the run's last change, the compaction
//                                          offered on leaving, then the mark of the clean close
//   gera-fac <folder> <key> <seq> <dest> <n>  "Gerar Arq" of that FAC into the folder dest, with
//                                          its exchange copy (an existing file is overwritten)
//   importa-todos <folder> <source> [salva] <n>  the menu's import of all data from the source
//                                          folder; with "salva", a taxpayer's name saved into the
//                                          data file just before the import takes its place, as the
//                                          editor closed then and answered Sim does
//   exporta-todos <folder> <n>             the export of all data into the folder's Export, by its
//                                          window, every box told
//   copia-seguranca <folder> [<chosen>] <n>  the safety copy of the menu into the folder's Backup,
//                                          or, "Pasta destino" answered Não, into the folder chosen,
//                                          as the chooser gives it
//   manutencao <folder> <item> <n>         the menu's "compactar", "corrigir" or "restaurar" (from
//                                          the folder's Backup), every question answered Sim
//   importa-menu <folder> <n>              the menu's import of all data, from the folder's Export
//   sai <folder> <n>                       the main window's exit dialogue: finish, compact and make
//                                          the safety copy answered Sim, the copy's folder Cancelar
//   abertura <folder> <n>                  the start-up window's load
//   localiza <folder> <file> <n>           the start-up window's load with no data file: the
//                                          previous version's file located at that path
//   limpeza <folder> <n>                   the bulk clean-ups and conversions, as the compaction
//                                          and the months list's import run them
//   aberta <folder> 0                      the start-up window's load, then "pronto", holding the
//                                          single-instance lock until it is killed
//   edita <folder> <key> <seq> <action>... <n>  the taxpayer editor opened on that FAC as the
//                                          list's "Alterar" opens it, then what a user does, an
//                                          action an argument: "aba=N" shows tab N, "salva=N"
//                                          presses that tab's save button, "clica=name" a button,
//                                          "name=text" types into a box and leaves it, picks a
//                                          combo's item by code or text, or clicks a list's row
//                                          holding the text. A FAC or an item not there ends
//                                          the actions, told as "ausente: ..."
//   substitui <folder> <new file> <n>      the new file put in place of the folder's data file
//                                          (SubstituiArquivo), as the migration puts its own
//   grava <folder> <file> <n>              the text "texto" written as the whole file
// A durable step is a sync, truncation or deletion of the engine's files, or a step of a file the
// program writes or removes (completion, rename, removal). With n = 0 the run completes, prints
// "passo <k>: <file>" at each step of a file and, at its end, its step count. With
// "para:<step>:<name>" instead of n (step Conclusao, Substituicao or Remocao), the run says
// "pronto" at the first such step of a file of that name and waits there for a line on its input,
// then goes on to its end: another program acts meanwhile.

#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoColacao.h"
#include "CaixaLista.h"
#include "ComandosFac.h"
#include "ConversaoAtividade.h"
#include "CorrecaoDeclaracao.h"
#include "ExportaTodos.h"
#include "ConferenciaArquivo.h"
#include "Continuador.h"
#include "Erro.h"
#include "FalhaDiscoBanco.h"
#include "FixtureAbas.h"
#include "Globais.h"
#include "ImpExpDec.h"
#include "ImpExpFAC.h"
#include "ImportaTodos.h"
#include "InstalaFac.h"
#include "Manutencao.h"
#include "Migracao.h"
#include "MsgBox.h"
#include "Escolhas.h"
#include "Respondedor.h"
#include "SelecionaPasta.h"
#include "frmAbertura.h"
#include "frmExpTodos.h"
#include "frmImpTodos.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace {
int g_passos = 0;
int g_morteEm = 0;

void passo()
{
    if (++g_passos == g_morteEm)
        ::raise(SIGKILL);
}

// Where the run waits for the parent, when it does.
struct Parada {
    EtapaArquivo etapa;
    QString nome;
};
std::optional<Parada> g_parada;

std::optional<Parada> paradaPedida(const QString &argumento)
{
    const QStringList partes = argumento.split(u':');
    if (partes.size() != 3 || partes[0] != QLatin1String("para"))
        return std::nullopt;
    for (const auto &[nome, etapa] :
         {std::pair{"Conclusao", EtapaArquivo::Conclusao}, std::pair{"Substituicao", EtapaArquivo::Substituicao},
          std::pair{"Remocao", EtapaArquivo::Remocao}})
        if (partes[1] == QLatin1String(nome))
            return Parada{etapa, partes[2]};
    return std::nullopt;
}

void passoDeArquivo(EtapaArquivo etapa, const QString &destino)
{
    if (g_parada && g_parada->etapa == etapa && QFileInfo(destino).fileName() == g_parada->nome) {
        g_parada.reset();
        std::puts("pronto");
        std::fflush(stdout);
        char c = 0;
        while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
        }
    }
    if (etapa == EtapaArquivo::Conclusao || etapa == EtapaArquivo::Substituicao || etapa == EtapaArquivo::Remocao) {
        passo();
        // A run to its end names the file of each such step: a test kills at the steps of one job's files.
        if (g_morteEm == 0)
            std::printf("passo %d: %s\n", g_passos, qPrintable(destino));
    }
}

// The taxpayer list with one FAC selected, its folder question answered with a fixed folder.
class ListaDoFilho : public ListaContribuintesFac {
public:
    ListaDoFilho(QString chave, QString sequencial, QString pasta)
        : m_chave(std::move(chave)), m_sequencial(std::move(sequencial)), m_pasta(std::move(pasta))
    {}
    int linhaSelecionada() const override { return 0; }
    QString CpfCgcSelecionado() const override { return m_chave; }
    QString SequencialSelecionado() const override { return m_sequencial; }
    void InMatContrib(int, int, const QString &) override {}
    void acendeConsistido() override {}
    void acendeDisqueteGerado() override {}
    void AbreEdicaoNoCampo(const DestinoEdicao &) override {}
    QString PerguntaPastaFac() override { return m_pasta; }

private:
    QString m_chave, m_sequencial, m_pasta;
};

int transacao(const QStringList &args, bool derrama)
{
    EscopoBanco banco(args.value(0));
    // A tiny cache spills changed pages into the file before the commit, as a large write does.
    if (derrama)
        banco.executa(QStringLiteral("PRAGMA cache_size = 1"));
    // A plain deferred transaction, as another program opens one: its reads hold only the read
    // lock, and it takes the write lock at its first change.
    banco.executa(QStringLiteral("BEGIN"));
    for (const QString &sql : args.mid(2))
        banco.executa(sql);
    std::puts("pronto");
    std::fflush(stdout);
    if (const int ms = args.value(1).toInt(); ms > 0) {
        ::usleep(useconds_t(ms) * 1000);
        banco.executa(QStringLiteral("COMMIT"));
        std::puts("confirmada");
        return 0;
    }
    for (;;)
        ::pause();
}

// Through the engine alone, as a tool that knows nothing of the program's ways; null when it
// cannot open the file.
sqlite3 *abreComoFerramenta(const QString &arquivo)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        RegistraColacaoPtBr(db))
        return db;
    sqlite3_close(db);
    return nullptr;
}

// The statements between the two texts in one go, then "pronto"; false, the engine's text said,
// when they fail.
bool rodaEDizPronto(sqlite3 *db, const QString &antes, const QStringList &comandos, const QString &depois)
{
    QString sql = antes;
    for (const QString &comando : comandos)
        sql += comando + QLatin1Char(';');
    sql += depois;
    char *erro = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK) {
        std::printf("erro: %s\n", erro);
        // Told even when the run then ends on a sanitizer's report, which skips the flush at exit.
        std::fflush(stdout);
        sqlite3_free(erro);
        return false;
    }
    std::puts("pronto");
    std::fflush(stdout);
    return true;
}

int wal(const QStringList &args)
{
    sqlite3 *db = abreComoFerramenta(args.value(0));
    if (!db)
        return 3;
    if (!rodaEDizPronto(db, QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; BEGIN;"), args.mid(1),
                        QStringLiteral("COMMIT;")))
        return 3;
    for (;;)
        ::pause();
}

// Another program that takes the write lock as it begins, with a busy wait of its own.
int imediata(const QStringList &args)
{
    sqlite3 *db = abreComoFerramenta(args.value(0));
    if (!db)
        return 3;
    sqlite3_busy_timeout(db, args.value(2).toInt());
    if (!rodaEDizPronto(db, QStringLiteral("BEGIN IMMEDIATE;"), args.mid(3), QString())) {
        sqlite3_close(db);
        return 3;
    }
    // A line from the parent ends the hold early: a commit that must come while the parent waits.
    pollfd entrada{STDIN_FILENO, POLLIN, 0};
    ::poll(&entrada, 1, args.value(1).toInt());
    char *erro = nullptr;
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, &erro) != SQLITE_OK) {
        std::printf("recusada: %s\n", erro);
        sqlite3_free(erro);
    } else
        std::puts("confirmada");
    std::fflush(stdout);
    sqlite3_close(db);
    return 0;
}

// The engine's reserved lock is a write lock on the byte after its pending byte (2^30).
int trava(const QStringList &args)
{
    const int fd = ::open(QFile::encodeName(args.value(0)).constData(), O_RDWR);
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    f.l_start = 0x40000001;
    f.l_len = 1;
    if (fd < 0 || ::fcntl(fd, F_SETLK, &f) != 0)
        return 3;
    std::puts("pronto");
    std::fflush(stdout);
    if (const int ms = args.value(1).toInt(); ms > 0) {
        ::usleep(useconds_t(ms) * 1000);
        f.l_type = F_UNLCK;
        ::fcntl(fd, F_SETLK, &f);
        std::puts("solta");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    for (;;)
        ::pause();
}

// What was not there, or nothing when every action was done.
QString edita(const QString &chave, const QString &sequencial, const QStringList &acoes)
{
    frmAbreContribuinte &lista = ListaAberta();
    lista.lstContribRefresh(chave, sequencial);
    if (lista.CpfCgcSelecionado() != chave || lista.SequencialSelecionado() != sequencial)
        return chave + u' ' + sequencial;
    frmAtualizaContribuinte &editor = AlteraFac(chave, sequencial);
    for (const QString &acao : acoes) {
        const QString nome = acao.section(u'=', 0, 0);
        const QString valor = acao.section(u'=', 1);
        if (nome == QLatin1String("aba")) {
            MostraAba(editor, valor.toInt());
        } else if (nome == QLatin1String("salva")) {
            SalvaAba(editor, valor.toInt());
        } else if (nome == QLatin1String("clica")) {
            Clica(editor, valor);
        } else if (auto *combo = qobject_cast<CaixaCombinacao *>(editor.Campo(nome))) {
            if (EscolheCodigo(combo, valor) < 0)
                return acao;
            Sai(combo);
        } else if (auto *itens = qobject_cast<CaixaLista *>(editor.Campo(nome))) {
            const QList<QListWidgetItem *> achados = itens->findItems(valor, Qt::MatchContains);
            if (achados.isEmpty())
                return acao;
            itens->setListIndex(itens->row(achados.first()));
        } else {
            Digita(editor, nome, valor);
        }
    }
    return QString();
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString modo = args.value(0);
    if (modo == QLatin1String("transacao") || modo == QLatin1String("transacao-na-memoria"))
        return transacao(args.mid(1), modo == QLatin1String("transacao"));
    if (modo == QLatin1String("wal"))
        return wal(args.mid(1));
    if (modo == QLatin1String("imediata"))
        return imediata(args.mid(1));
    if (modo == QLatin1String("trava"))
        return trava(args.mid(1));

    DefinePastaPrograma(args.value(1));
    g_morteEm = args.last().toInt();
    g_parada = paradaPedida(args.last());
    FalhaDiscoBanco disco(FalhaDiscoBanco::DiscoCheio, QByteArray(), false);
    disco.antesDeCadaPasso = &passo;
    DefineObservadorEtapas(&passoDeArquivo);
    // Every box is answered and told, so the parent sees what the user would: OK, and yes to
    // the overwrite question of "Gerar Arq".
    const RespondedorNoEscopo<RespondedorMsgBox> caixas(InstalaRespondedorMsgBox, [](const PedidoMsgBox &p) {
        std::printf("caixa: %s\n", qPrintable(p.texto));
        return p.botoes() == vbYesNo ? vbYes : vbOK;
    });
    if (modo == QLatin1String("importa-declaracao")) {
        ImportaDeclaracao(args.value(2), true);
    } else if (modo == QLatin1String("migracao")) {
        const Continuador continua;
        frmAbertura abertura;
        std::printf("fim: %d\n", int(AtualizaBancoDados(abertura)));
    } else if (modo == QLatin1String("fecha")) {
        // As the main window's close: the lock held, every operation over.
        const auto trava = TravaInstanciaUnica();
        {
            EscopoBanco banco;
            banco.executa(args.value(2));
        }
        CompactaNaSaida();
        std::printf("marca: %d\n", int(MarcaArquivoConferido(CaminhoBanco())));
    } else if (modo == QLatin1String("gera-fac")) {
        ListaDoFilho lista(args.value(2), args.value(3), args.value(4));
        ConsultasCadastro consultas;
        cmdGerarDisquete_Click(lista, consultas, ExportaFAC);
    } else if (modo == QLatin1String("importa-todos")) {
        OpcoesImportacaoTodos opcoes;
        opcoes.apagaAntes = true;
        AcompanhamentoImportacao acompanha;
        acompanha.aviso = [](const QString &texto, const QString &) { std::printf("caixa: %s\n", qPrintable(texto)); };
        if (args.value(3) == QLatin1String("salva"))
            acompanha.antesDeSubstituir = [] {
                EscopoBanco banco;
                TransacaoBanco transacao(banco);
                banco.executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = ? WHERE Nu_cpf_cgc_contrib = ?"),
                              {QStringLiteral("NOME SALVO"), QStringLiteral("11144477735")});
                transacao.confirma();
                return true;
            };
        const ResultadoImportacaoTodos r = ImportaTodosDados(args.value(2), opcoes, acompanha);
        std::printf("fim: %d recusados: %d\n", int(r.fim), int(r.recusados.size()));
    } else if (modo == QLatin1String("importa-menu")) {
        frmImpTodos janela;
        janela.strTipoImp = QStringLiteral("X");
        janela.Form_Load();
        std::printf("fim: %d cancelada: %d\n", int(janela.resultado.fim), int(janela.cancelada));
    } else if (modo == QLatin1String("sai")) {
        Globais::db_versao = VersaoBancoEsperada;
        // Without the lock: no mark of a clean close is written when it goes.
        frmPrincipal principal;
        std::printf("sai: %d\n", int(principal.MDIForm_Unload()));
    } else if (modo == QLatin1String("exporta-todos")) {
        frmExpTodos janela;
        janela.Form_Load();
        const ResultadoExportacaoTodos &r = janela.resultado;
        std::printf("fim: %d %d falhas: %d\n", r.facs, r.declaracoes, int(r.falhas.size()));
        for (const QString &f : r.falhas)
            std::printf("falha: %s\n", qPrintable(f));
    } else if (modo == QLatin1String("copia-seguranca")) {
        const QString escolhida = args.size() > 3 ? args.value(2) : QString();
        const RespondedorNoEscopo<RespondedorSelecionaPasta> escolhe(InstalaRespondedorSelecionaPasta,
                                                                     [&](int, const QString &) { return escolhida; });
        const RespondedorNoEscopo<RespondedorMsgBox> pasta(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
            std::printf("caixa: %s\n", qPrintable(p.texto));
            if (p.botoes() == vbYesNoCancel)
                return escolhida.isEmpty() ? vbYes : vbNo;
            return vbOK;
        });
        FazerCopiaSeguranca();
    } else if (modo == QLatin1String("manutencao")) {
        const RespondedorNoEscopo<RespondedorMsgBox> sim(InstalaRespondedorMsgBox, [](const PedidoMsgBox &p) {
            std::printf("caixa: %s\n", qPrintable(p.texto));
            return p.botoes() == vbYesNoCancel || p.botoes() == vbYesNo ? vbYes : vbOK;
        });
        // As the start leaves it for the menu.
        Globais::db_versao = VersaoBancoEsperada;
        const QString item = args.value(2);
        if (item == QLatin1String("compactar"))
            CompactarBancoDados();
        else if (item == QLatin1String("corrigir"))
            CorrigirBancoDados();
        else if (item == QLatin1String("restaurar"))
            RestaurarCopiaSeguranca();
        else
            return 2;
    } else if (modo == QLatin1String("substitui") || modo == QLatin1String("grava")) {
        try {
            if (modo == QLatin1String("substitui"))
                SubstituiArquivo(args.value(2), CaminhoBanco());
            else
                GravaArquivoTexto(args.value(2), QStringLiteral("texto"));
        } catch (const Erro &e) {
            std::printf("erro: %d %s\n", e.numero(), qPrintable(e.descricao()));
        }
    } else if (modo == QLatin1String("limpeza")) {
        ConverteAtividadePrincipal();
        ConverteAtividadeSecundaria();
        RemoveRegistroBranco();
        SelecionaCfopIncorreto();
    } else if (modo == QLatin1String("abertura")) {
        frmAbertura abertura;
        std::printf("abertura: %d\n", int(abertura.Form_Load()));
    } else if (modo == QLatin1String("localiza")) {
        const QString arquivo = args.value(2);
        const RespondedorNoEscopo<RespondedorArquivo> escolhe(InstalaRespondedorArquivo,
                                                               [&](const PedidoArquivo &) { return arquivo; });
        frmAbertura abertura;
        std::printf("abertura: %d\n", int(abertura.Form_Load()));
    } else if (modo == QLatin1String("aberta")) {
        frmAbertura abertura;
        std::printf("abertura: %d\npronto\n", int(abertura.Form_Load()));
        std::fflush(stdout);
        for (;;)
            ::pause();
    } else if (modo == QLatin1String("edita")) {
        const QString ausente = edita(args.value(2), args.value(3), args.mid(4, args.size() - 5));
        if (!ausente.isEmpty())
            std::printf("ausente: %s\n", qPrintable(ausente));
    } else {
        return 2;
    }
    std::printf("passos: %d\n", g_passos);
    return 0;
}
