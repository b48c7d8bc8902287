// The installation's last steps, from the start-up window: a stop there (the disk, another
// program) says once that the installation stopped and where the data stands; the notice of what
// was left out is on the disk before the new data file takes the old one's place, so the start
// that finishes the job tells it; and another program's commit to the old file is never lost
// under the new one.

#include "ArquivoDados.h"
#include "ArquivoTexto.h"
#include "ConferenciaArquivo.h"
#include "Continuador.h"
#include "DadosTroca.h"
#include "FalhaDiscoBanco.h"
#include "FimDaMigracao.h"
#include "FixtureCadastro.h"
#include "InstalaTroca.h"
#include "MsgBox.h"
#include "ProcessoFilho.h"
#include "Respondedor.h"
#include "frmAbertura.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

const QString Concluida = QStringLiteral("Aviso: Instalação concluída, Tenha um bom Trabalho ");
const QString NomeNovo = QStringLiteral("NOME GRAVADO POR OUTRO PROGRAMA");

// The start-up window's load and, when it offers the installation, "Continuar a Instalação": the
// boxes shown ("title: text"), each answered with OK. The window is gone when this returns.
QStringList Abre(const std::function<void()> &exportado = {})
{
    QStringList caixas;
    const RespondedorNoEscopo<RespondedorMsgBox> responde(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
        caixas << p.titulo + QStringLiteral(": ") + p.texto;
        return vbOK;
    });
    frmAbertura abertura;
    if (abertura.Form_Load() == frmAbertura::Resultado::AguardaBotao) {
        const Continuador continua(exportado);
        abertura.cmdContinua->click();
    }
    return caixas;
}

// The notice of the two months left out, its whole text in the file it names.
QString ConfereAviso(const QString &caixa)
{
    const QString deFora =
        QStringLiteral("Aviso: Os dados abaixo não foram levados para a nova versão, como cada item diz:\n\n"
                       "- a declaração: não foi importada, pois nenhuma FAC tem a sua inscrição estadual, em 2 "
                       "declarações:\n"
                       "  Inscrição Estadual 10000000000002, referência 07/2002\n"
                       "  Inscrição Estadual 10000000000002, referência 08/2002\n\n"
                       "Eles continuam no arquivo de dados da versão anterior, guardado em ");
    if (!caixa.startsWith(deFora))
        return QStringLiteral("not the notice: ") + caixa;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\.\n\nO aviso completo, com todos os itens, foi gravado em (.+)\\.$"))
            .match(caixa);
    if (!m.hasMatch())
        return QStringLiteral("no file named: ") + caixa;
    const QString arquivo = m.captured(1);
    if (!arquivo.endsWith(QStringLiteral(".txt")) || !QFile::exists(arquivo))
        return QStringLiteral("no file at ") + arquivo;
    // For the user alone: UTF-8 with the system's line ends.
    const QString texto = QString::fromUtf8(ConteudoDe(arquivo));
    const QString esperado = caixa.mid(7, m.capturedStart() + 1 - 7) + QLatin1Char('\n');
    if (texto != esperado)
        return QStringLiteral("the file holds: ") + texto;
    return QString();
}

// Another program's write to the data file taking place while the migration reaches its
// placement: the child's wait ends well before the migration's lock goes.
QString g_banco;
QString g_migrado;
QString g_saidaOutro;
void gravaNaColocacao(EtapaArquivo etapa, const QString &destino)
{
    if (etapa != EtapaArquivo::Substituicao || destino != g_migrado || !g_saidaOutro.isNull())
        return;
    const FimDoFilho fim = RodaFilho({QStringLiteral("imediata"), g_banco, QStringLiteral("0"), QStringLiteral("300"),
                                      QStringLiteral("UPDATE CONTRIB SET No_contribuinte = '") + NomeNovo +
                                          QStringLiteral("' WHERE Nu_cpf_cgc_contrib = '20000000000'")});
    g_saidaOutro = fim.saida;
}

// An older data file of three FACs (two of one CPF), two months each, and two months whose
// taxpayer is gone: left out, and named.
void GeraDadosAntigos()
{
    EscopoBanco b;
    DadosTroca::Gera(b, 3, 1, 2);
    b.executa(QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = '20000000002'"));
    b.executa(QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '20000000002'"));
}

// The new version's empty data file beside the older one.
void PoeBancoNovo()
{
    CriaBancoDeTeste(PastaPrograma(), NomePrograma::BancoNovo);
    Executa(QStringLiteral("UPDATE PARAMETRO SET in_mostrardialogo = 'N'"), {}, CaminhoBancoNovo());
}

// The notice file a box names at its end; empty when it names none.
QString ArquivoDoAviso(const QString &caixa)
{
    return QRegularExpression(QStringLiteral("O aviso completo, com todos os itens, foi gravado em (.+)\\.$"))
        .match(caixa)
        .captured(1);
}

// What a migration keeps under a number.
const QStringList Guardados{QStringLiteral("contribuinte*.md_"), QStringLiteral("contribuinte*.txt")};

} // namespace

class TstFimDaMigracao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstalaTroca(); }
    void paradaNosUltimosPassos_data();
    void paradaNosUltimosPassos();
    void remocaoQueFalhaNaColocacao_data();
    void remocaoQueFalhaNaColocacao();
    void dadosAlteradosAntesDaColocacao();
    void colocacaoNaAberturaAoLadoDeOutro_data();
    void colocacaoNaAberturaAoLadoDeOutro();
    void avisoAnteriorGuardado();
    void avisoComoACaixaDiz();
};

void TstFimDaMigracao::paradaNosUltimosPassos_data()
{
    QTest::addColumn<QString>("caso");
    // The data file as the stop leaves it: the new one, to be put in place by the next start, or
    // the old one with the installation offered again.
    QTest::addColumn<bool>("novoNoLugar");
    QTest::newRow("the last rename fails (EIO)") << QStringLiteral("eio") << true;
    QTest::newRow("another program holds a write at the placement") << QStringLiteral("ocupado") << false;
    QTest::newRow("another program commits during the export") << QStringLiteral("exportacao") << false;
    QTest::newRow("a full disk for the compaction and the kept copy") << QStringLiteral("cheio") << false;
    // Not a stop: its write waits for the migration's lock and is refused after its wait.
    QTest::newRow("another program writes at the placement") << QStringLiteral("colocacao") << true;
}

void TstFimDaMigracao::paradaNosUltimosPassos()
{
    QFETCH(QString, caso);
    QFETCH(bool, novoNoLugar);
    PastaCadastro pasta;
    GeraDadosAntigos();
    PoeBancoNovo();
    const QString banco = pasta.banco();
    const QString copia = pasta.caminho(NomePrograma::CopiaAntiga(1));
    const QByteArray antes = ConteudoDe(banco);
    const QString parou = QStringLiteral("\n\nA instalação foi interrompida. Os dados da versão anterior continuam em ") +
                          banco + QStringLiteral(" e nenhum dado foi alterado.");

    QStringList esperadas;
    std::optional<FalhaArquivoSimulada> falha;
    std::optional<FalhaDiscoBanco> disco;
    std::unique_ptr<GravacaoEmCurso> outro;
    std::function<void()> exportado;
    ObservadorEtapas observador = nullptr;
    if (caso == QLatin1String("eio")) {
        falha.emplace(EtapaArquivo::Substituicao, EIO, banco);
        esperadas << QStringLiteral("Atenção: Disco não está pronto: ") + banco +
                         QStringLiteral("\n\nA instalação foi interrompida. Os dados já foram levados para a nova "
                                        "versão, e a instalação será concluída na próxima vez que o programa for "
                                        "aberto.");
    } else if (caso == QLatin1String("ocupado")) {
        // Its changes still in its own memory: the migration reads the file all along.
        exportado = [&] {
            if (!outro)
                outro = std::make_unique<GravacaoEmCurso>(
                    banco, QStringList{QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'X'")}, 0, true);
        };
        esperadas << QStringLiteral("Atenção: ") + ErroArquivoEmUso(banco).descricao() + parou;
    } else if (caso == QLatin1String("exportacao")) {
        exportado = [&] {
            if (outro)
                return;
            outro = std::make_unique<GravacaoEmCurso>(
                banco,
                QStringList{QStringLiteral("UPDATE CONTRIB SET No_contribuinte = '") + NomeNovo +
                            QStringLiteral("' WHERE Nu_cpf_cgc_contrib = '20000000000'")},
                1);
            QVERIFY(outro->confirmada());
        };
        esperadas << QStringLiteral("Atenção: Outro programa alterou os dados durante a instalação, que foi "
                                    "interrompida sem perder nada: os dados continuam em ") +
                         banco +
                         QStringLiteral(" e a instalação será oferecida de novo na próxima vez que o programa for "
                                        "aberto.");
    } else if (caso == QLatin1String("cheio")) {
        disco.emplace(FalhaDiscoBanco::DiscoCheio, "TempComprimir");
        falha.emplace(EtapaArquivo::Gravacao, ENOSPC, copia);
        esperadas << QStringLiteral("Atenção: Disco cheio: ") + copia + parou;
    } else {
        g_banco = banco;
        g_migrado = pasta.caminho(NomePrograma::BancoMigrado);
        g_saidaOutro = QString();
        observador = DefineObservadorEtapas(&gravaNaColocacao);
    }

    const QStringList caixas = Abre(exportado);
    falha.reset();
    disco.reset();
    outro.reset();
    if (caso == QLatin1String("colocacao")) {
        DefineObservadorEtapas(observador);
        QVERIFY2(g_saidaOutro.startsWith(QStringLiteral("erro: database is locked")), qPrintable(g_saidaOutro));
        QCOMPARE(caixas.size(), 2);
        QVERIFY2(ConfereAviso(caixas.front()).isEmpty(), qPrintable(ConfereAviso(caixas.front())));
        QCOMPARE(caixas.back(), Concluida);
    } else {
        QCOMPARE(caixas, esperadas);
    }
    // The installation's empty file goes once the new file has taken the data file's place.
    QCOMPARE(QFile::exists(CaminhoBancoNovo()), caso != QLatin1String("colocacao"));
    QCOMPARE(int(EstadoDaMigracao()), int(novoNoLugar && caso != QLatin1String("colocacao") ? EstadoMigracao::Pronta
                                                                                             : EstadoMigracao::Nenhuma));
    if (!novoNoLugar) {
        // The old file is the data file, as the other program left it; nothing of the migration's
        // is beside it.
        if (caso != QLatin1String("exportacao"))
            QCOMPARE(ConteudoDe(banco), antes);
        QVERIFY(!QFile::exists(copia));
        QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::AvisoCopiaAntiga(1))));
        QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::BancoMigrado)));
        QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::TempMigracao)));
    }

    // The next start finishes the job, or offers it again and runs it: the notice is told, once.
    const QStringList seguinte = caso == QLatin1String("colocacao") ? QStringList() : Abre();
    if (caso != QLatin1String("colocacao")) {
        QCOMPARE(seguinte.size(), 2);
        QVERIFY2(ConfereAviso(seguinte.front()).isEmpty(), qPrintable(ConfereAviso(seguinte.front())));
        QCOMPARE(seguinte.back(), Concluida);
    }
    QCOMPARE(Abre(), QStringList());
    QVERIFY(!QFile::exists(CaminhoBancoNovo()));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 2);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 4);
    // The committed name (of the two FACs of one CPF) is in the new data file and in the kept one;
    // the refused one is nowhere.
    const qint64 comONome = caso == QLatin1String("exportacao") ? 2 : 0;
    const QString sql = QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte = ?");
    QCOMPARE(Conta(sql, {NomeNovo}), comONome);
    QCOMPARE(Conta(sql, {NomeNovo}, copia), comONome);
}

void TstFimDaMigracao::remocaoQueFalhaNaColocacao_data()
{
    QTest::addColumn<bool>("atalho"); // the data file a link to the file on a shared folder
    QTest::newRow("through a link: the copy beside the shared file put in place, the new file not removed") << true;
    QTest::newRow("without a link: the installation's empty file not removed") << false;
}

// The new file took the data file's place, and what the placement then removes fails once (EIO).
// Another installation then commits to the shared file; the next start never puts the new file in
// place again: the other's rows stay in the data file, the link stays a link, and the end of the
// installation is told once.
void TstFimDaMigracao::remocaoQueFalhaNaColocacao()
{
    QFETCH(bool, atalho);
    PastaCadastro pasta;
    GeraDadosAntigos();
    QTemporaryDir compartilhada;
    const QString banco = pasta.banco();
    const QString alvo = compartilhada.filePath(NomePrograma::Banco);
    if (atalho) {
        QVERIFY(EscopoBanco::fechaConexoes());
        QVERIFY(QFile::rename(banco, alvo));
        QVERIFY(QFile::link(alvo, banco));
    }
    PoeBancoNovo();
    const QString migrado = pasta.caminho(NomePrograma::BancoMigrado);

    QStringList caixas;
    {
        const FalhaArquivoSimulada falha(EtapaArquivo::Remocao, EIO, atalho ? migrado : CaminhoBancoNovo());
        caixas = Abre();
    }
    // Told now that it is concluded, or that the next start concludes it: never both.
    const qsizetype concluida = caixas.count(Concluida);
    QVERIFY2(caixas.size() == concluida + 1 && concluida <= 1, qPrintable(caixas.join(u'\n')));
    EscopoBanco::fechaConexoes();
    OutraInstalacaoGrava(banco);

    const QStringList seguinte = Abre();
    QCOMPARE(seguinte.count(Concluida), 1 - concluida);
    QCOMPARE(Abre(), QStringList());
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte = ?"), {NomeDaOutraInstalacao}), 3);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 4);
    if (atalho) {
        QVERIFY(QFileInfo(banco).isSymLink());
        QCOMPARE(QFileInfo(banco).symLinkTarget(), alvo);
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte = ?"), {NomeDaOutraInstalacao}, alvo), 3);
    }
    QVERIFY(!QFile::exists(migrado));
    QVERIFY(!QFile::exists(CaminhoBancoNovo()));
    QCOMPARE(int(EstadoDaMigracao()), int(EstadoMigracao::Nenhuma));
}

// The last rename fails (EIO), the new file complete and waiting for the next start; another
// installation then commits to the data file, still the old one. The next start does not put the
// new file in place over those rows: it says so once, removes what the stopped run wrote and offers
// the installation again, which carries them, and leaves one kept file and one notice.
void TstFimDaMigracao::dadosAlteradosAntesDaColocacao()
{
    PastaCadastro pasta;
    GeraDadosAntigos();
    PoeBancoNovo();
    const QString banco = pasta.banco();
    {
        const FalhaArquivoSimulada falha(EtapaArquivo::Substituicao, EIO, banco);
        QCOMPARE(Abre().size(), 1);
    }
    EscopoBanco::fechaConexoes();
    OutraInstalacaoGrava(banco);

    const QStringList seguinte = Abre();
    QCOMPARE(seguinte.size(), 3);
    QCOMPARE(seguinte.front(), QStringLiteral("Atenção: A instalação interrompida não foi concluída, pois outro "
                                              "programa alterou os dados depois dela. Nada foi perdido: os dados "
                                              "continuam em ") +
                                   banco + QStringLiteral(", e a instalação é oferecida de novo."));
    QVERIFY2(ConfereAviso(seguinte[1]).isEmpty(), qPrintable(ConfereAviso(seguinte[1])));
    QCOMPARE(seguinte.back(), Concluida);
    QCOMPARE(Abre(), QStringList());
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte = ?"), {NomeDaOutraInstalacao}), 3);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 4);
    QCOMPARE(QDir(pasta.pasta()).entryList(Guardados, QDir::Files, QDir::Name),
             (QStringList{NomePrograma::CopiaAntiga(1), NomePrograma::AvisoCopiaAntiga(1)}));
    QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::BancoMigrado)));
    QVERIFY(!QFile::exists(CaminhoBancoNovo()));
}

void TstFimDaMigracao::colocacaoNaAberturaAoLadoDeOutro_data()
{
    QTest::addColumn<bool>("grava"); // else it only reads
    QTest::newRow("another program holds a write and commits 3 s later") << true;
    QTest::newRow("another program holds a read") << false;
}

// The start that finishes a pending placement while another program uses the old data file. A
// write it waits for, and the new file, made before that commit, never goes over it: the start says
// so once and offers the installation again, which carries the rows. A read neither makes it wait
// nor refuses it: the new file is put in place and the end told.
void TstFimDaMigracao::colocacaoNaAberturaAoLadoDeOutro()
{
    QFETCH(bool, grava);
    PastaCadastro pasta;
    GeraDadosAntigos();
    PoeBancoNovo();
    const QString banco = pasta.banco();
    {
        const FalhaArquivoSimulada falha(EtapaArquivo::Substituicao, EIO, banco);
        QCOMPARE(Abre().size(), 1);
    }
    QCOMPARE(int(EstadoDaMigracao()), int(EstadoMigracao::Pronta));
    EscopoBanco::fechaConexoes();

    std::unique_ptr<EscritaImediata> escrita;
    std::unique_ptr<GravacaoEmCurso> leitura;
    if (grava) {
        escrita = std::make_unique<EscritaImediata>(banco, InsercoesDaOutraInstalacao(), 3000);
        QVERIFY(escrita->pronto());
    } else {
        leitura = std::make_unique<GravacaoEmCurso>(banco, QStringList{QStringLiteral("SELECT count(*) FROM CONTRIB")});
        QVERIFY(leitura->pronto());
    }
    const QStringList seguinte = Abre();
    if (grava) {
        QVERIFY(escrita->confirmada());
        QCOMPARE(seguinte.size(), 3);
        QVERIFY2(seguinte.front().startsWith(QStringLiteral("Atenção: A instalação interrompida não foi concluída")),
                 qPrintable(seguinte.join(u'\n')));
        QVERIFY2(ConfereAviso(seguinte[1]).isEmpty(), qPrintable(ConfereAviso(seguinte[1])));
    } else {
        QCOMPARE(seguinte.size(), 2);
        QVERIFY2(ConfereAviso(seguinte.front()).isEmpty(), qPrintable(ConfereAviso(seguinte.front())));
        leitura.reset();
    }
    QCOMPARE(seguinte.back(), Concluida);
    QCOMPARE(Abre(), QStringList());
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte = ?"), {NomeDaOutraInstalacao}),
             grava ? 3 : 0);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 4);
    QCOMPARE(QDir(pasta.pasta()).entryList(Guardados, QDir::Files, QDir::Name),
             (QStringList{NomePrograma::CopiaAntiga(1), NomePrograma::AvisoCopiaAntiga(1)}));
    QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::BancoMigrado)));
    QVERIFY(!QFile::exists(CaminhoBancoNovo()));
}

// A notice file of an earlier migration whose kept data file the user removed: a run that fails at
// its kept copy (disk full) and then the one that completes write their own under another number,
// and the earlier one stays as it was, byte for byte.
void TstFimDaMigracao::avisoAnteriorGuardado()
{
    PastaCadastro pasta;
    GeraDadosAntigos();
    PoeBancoNovo();
    const QString anterior = pasta.caminho(NomePrograma::AvisoCopiaAntiga(1));
    const QByteArray bytes("Aviso da instala\xe7\xe3o de 2019\r\n");
    {
        QFile f(anterior);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QString copia = pasta.caminho(NomePrograma::CopiaAntiga(2));
    QStringList caixas;
    {
        const FalhaArquivoSimulada falha(EtapaArquivo::Gravacao, ENOSPC, copia);
        caixas = Abre();
    }
    QCOMPARE(caixas, QStringList{QStringLiteral("Atenção: Disco cheio: ") + copia +
                                 QStringLiteral("\n\nA instalação foi interrompida. Os dados da versão anterior "
                                                "continuam em ") +
                                 pasta.banco() + QStringLiteral(" e nenhum dado foi alterado.")});
    QCOMPARE(ConteudoDe(anterior), bytes);
    QCOMPARE(QDir(pasta.pasta()).entryList(Guardados, QDir::Files, QDir::Name),
             QStringList{NomePrograma::AvisoCopiaAntiga(1)});

    caixas = Abre();
    QCOMPARE(caixas.size(), 2);
    QVERIFY2(ConfereAviso(caixas.front()).isEmpty(), qPrintable(ConfereAviso(caixas.front())));
    QCOMPARE(ArquivoDoAviso(caixas.front()), pasta.caminho(NomePrograma::AvisoCopiaAntiga(2)));
    QCOMPARE(caixas.back(), Concluida);
    QCOMPARE(ConteudoDe(anterior), bytes);
    QCOMPARE(QDir(pasta.pasta()).entryList(Guardados, QDir::Files, QDir::Name),
             (QStringList{NomePrograma::AvisoCopiaAntiga(1), NomePrograma::CopiaAntiga(2),
                          NomePrograma::AvisoCopiaAntiga(2)}));
}

// An older file holds a FAC named with letters of no code page the exchange files know and an
// operation whose code holds one, in more months than a box names. The notice file, for the user
// alone, is UTF-8 text with the system's line ends and holds the box's text, every character as
// stored, and every month the box only counts.
void TstFimDaMigracao::avisoComoACaixaDiz()
{
    PastaCadastro pasta;
    const QString nome = QStringLiteral("ŁUKASZ 😀 COMÉRCIO");
    const QString codigo = QStringLiteral("51Ł");
    qint64 meses = 0;
    {
        EscopoBanco b;
        DadosTroca::Gera(b, 3, 1, 3);
        b.executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = ? WHERE Nu_cpf_cgc_contrib = '20000000000' AND "
                                 "Nu_sequencial = '01'"),
                  {nome});
        b.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1) SELECT "
                                 "Co_Inscricao, Da_Declaracao, ?, 1 FROM Declar"),
                  {codigo});
        meses = b.consulta(QStringLiteral("SELECT count(*) FROM Declar")).inteiro(0);
    }
    PoeBancoNovo();
    const QStringList caixas = Abre();
    QCOMPARE(caixas.size(), 2);
    QCOMPARE(caixas.back(), Concluida);
    const QString caixa = caixas.front().mid(QStringLiteral("Aviso: ").size());
    const QString arquivo = ArquivoDoAviso(caixa);
    QVERIFY2(!arquivo.isEmpty(), qPrintable(caixa));
    const QString nomeado = QStringLiteral("sequencial 01 - ") + nome;
    const QString operacao = QStringLiteral("operação \"") + codigo + QLatin1Char('"');
    QVERIFY2(caixa.contains(nomeado) && caixa.contains(operacao), qPrintable(caixa));

    const QByteArray bytes = ConteudoDe(arquivo);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString texto = utf8(bytes);
    QVERIFY2(!utf8.hasError(), bytes.constData());
    QVERIFY(!bytes.contains('\r'));
    QVERIFY(texto.endsWith(QLatin1Char('\n')));
    QVERIFY2(texto.contains(nomeado) && texto.contains(operacao), qPrintable(texto));

    // The box's lines, but for the count of what it does not name and the file's name, in order;
    // the file's other lines are the months counted, each once.
    QStringList linhasCaixa = caixa.left(caixa.lastIndexOf(QStringLiteral("\n\nO aviso completo"))).split(u'\n');
    const QRegularExpression eMais(QStringLiteral("^  e mais (\\d+) declarações$"));
    qint64 contadas = 0;
    for (const QString &linha : std::as_const(linhasCaixa))
        if (const QRegularExpressionMatch m = eMais.match(linha); m.hasMatch())
            contadas += m.captured(1).toLongLong();
    linhasCaixa.removeIf([&](const QString &linha) { return eMais.match(linha).hasMatch(); });
    QCOMPARE(contadas, meses - 5);
    QStringList linhasArquivo = texto.chopped(1).split(u'\n');
    QStringList aMais;
    for (qsizetype i = 0, j = 0; i < linhasArquivo.size(); ++i) {
        if (j < linhasCaixa.size() && linhasArquivo[i] == linhasCaixa[j])
            ++j;
        else
            aMais << linhasArquivo[i];
        if (i == linhasArquivo.size() - 1)
            QCOMPARE(j, linhasCaixa.size());
    }
    QCOMPARE(aMais.size(), contadas);
    QCOMPARE(QSet<QString>(aMais.begin(), aMais.end()).size(), contadas);
    for (const QString &linha : std::as_const(aMais))
        QVERIFY2(linha.startsWith(QStringLiteral("  Inscrição Estadual ")) && !caixa.contains(linha), qPrintable(linha));
}

QTEST_MAIN(TstFimDaMigracao)
#include "tst_fimdamigracao.moc"
