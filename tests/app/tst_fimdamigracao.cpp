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

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

const QString Concluida = QStringLiteral("Aviso: Instalação concluída, Tenha um bom Trabalho ");
const QString NomeNovo = QStringLiteral("NOME GRAVADO POR OUTRO PROGRAMA");

// The start-up window's load and, when it offers the installation, "Continuar a Instalação": the
// boxes shown ("title: text"), each answered with OK. The window is gone when this returns.
QStringList Abre(const std::function<void()> &exportado = {}, bool *principal = nullptr)
{
    QStringList caixas;
    const RespondedorNoEscopo<RespondedorMsgBox> responde(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
        caixas << p.titulo + QStringLiteral(": ") + p.texto;
        return vbOK;
    });
    frmAbertura abertura;
    QSignalSpy pronta(&abertura, &frmAbertura::prontaParaPrincipal);
    const frmAbertura::Resultado r = abertura.Form_Load();
    if (r == frmAbertura::Resultado::AguardaBotao) {
        const Continuador continua(exportado);
        abertura.cmdContinua->click();
    }
    if (principal)
        *principal = r == frmAbertura::Resultado::MostraPrincipal || pronta.count() > 0;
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

// The other program's write that commits when the start begins to wait for it.
EscritaImediata *g_escritaNaEspera = nullptr;
void confirmaNaEspera(bool esperando)
{
    if (esperando && g_escritaNaEspera)
        std::exchange(g_escritaNaEspera, nullptr)->continua();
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

// The data file moved to a shared folder, and a link to it in its place.
void PoeNaPastaCompartilhada(const QString &banco, const QString &alvo)
{
    QVERIFY(EscopoBanco::fechaConexoes());
    QVERIFY(QFile::rename(banco, alvo));
    QVERIFY(QFile::link(alvo, banco));
}

// The data file's version as PARAMETRO says it.
QString VersaoDe(const QString &arquivo)
{
    EscopoBanco b(arquivo, ModoBanco::Leitura);
    return b.consulta(QStringLiteral("SELECT db_versao FROM PARAMETRO")).texto(0);
}

// A whole folder copied with every file's mode and times, as a user's copy or backup tool does.
bool CopiaPasta(const QString &de, const QString &para)
{
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), de + QStringLiteral("/."), para}) == 0;
}

// The data file replaced by a copy of itself (a new inode), as another installation's compaction
// or restore, or the user's copy, leaves it.
void TrocaPorCopia(const QString &banco)
{
    const QString copia = banco + QStringLiteral(".copia");
    QVERIFY(QFile::copy(banco, copia));
    QVERIFY(QFile::remove(banco));
    QVERIFY(QFile::rename(copia, banco));
}

// The record a cut run of this build left, as the previous build would have left it: its marker
// held the end's text alone, and it removed the installation's empty file before its last rename.
void DeixaComoOBuildAnterior()
{
    const QString registro = CaminhoNoPrograma(NomePrograma::AvisoMigrado);
    QFile f(registro);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("texto")).toString();
    f.close();
    QVERIFY(!texto.isEmpty());
    QVERIFY(QFile::remove(registro));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
    f.close();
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
    void colocacaoPendenteDeArquivoAnterior_data();
    void colocacaoPendenteDeArquivoAnterior();
    void refeitaMortaEmCadaPasso();
    void registroQueSaiDaPasta_data();
    void registroQueSaiDaPasta();
    void falhaAoConcluirNaAbertura_data();
    void falhaAoConcluirNaAbertura();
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
    if (atalho)
        PoeNaPastaCompartilhada(banco, alvo);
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
    QTest::addColumn<bool>("grava");    // else it only reads
    QTest::addColumn<bool>("anterior"); // the previous build's leftovers over a file of the previous version
    for (const bool anterior : {false, true}) {
        const char *deQuem = anterior ? ", the previous build's leftovers" : "";
        QTest::addRow("another program holds a write and commits while the start waits%s", deQuem) << true << anterior;
        QTest::addRow("another program holds a read%s", deQuem) << false << anterior;
    }
}

// The start that finishes a pending placement while another program uses the old data file. A
// write it waits for, and the new file, made before that commit, never goes over it: the start says
// so once and offers the installation again, which carries the rows. A read neither makes it wait
// nor refuses it: the new file is put in place and the end told.
void TstFimDaMigracao::colocacaoNaAberturaAoLadoDeOutro()
{
    QFETCH(bool, grava);
    QFETCH(bool, anterior);
    PastaCadastro pasta;
    GeraDadosAntigos();
    if (anterior)
        Executa(QStringLiteral("UPDATE PARAMETRO SET db_versao = 46"));
    PoeBancoNovo();
    const QString banco = pasta.banco();
    {
        const FalhaArquivoSimulada falha(EtapaArquivo::Substituicao, EIO, banco);
        QCOMPARE(Abre().size(), 1);
    }
    QCOMPARE(int(EstadoDaMigracao()), int(EstadoMigracao::Pronta));
    EscopoBanco::fechaConexoes();
    if (anterior) {
        DeixaComoOBuildAnterior();
        QVERIFY(QFile::remove(CaminhoBancoNovo()));
        QCOMPARE(int(EstadoDaMigracao()), int(EstadoMigracao::Pronta));
    }

    std::unique_ptr<EscritaImediata> escrita;
    std::unique_ptr<GravacaoEmCurso> leitura;
    if (grava) {
        // It commits once the start waits for it, however long a busy machine takes to get there,
        // and well within the start's wait.
        escrita = std::make_unique<EscritaImediata>(banco, InsercoesDaOutraInstalacao(), 600000);
        QVERIFY(escrita->pronto());
    } else {
        leitura = std::make_unique<GravacaoEmCurso>(banco, QStringList{QStringLiteral("SELECT count(*) FROM CONTRIB")});
        QVERIFY(leitura->pronto());
    }
    g_escritaNaEspera = escrita.get();
    const AvisoEsperaArquivo avisoAnterior = AvisoEsperaArquivoAtual();
    DefineAvisoEsperaArquivo(&confirmaNaEspera);
    const QStringList seguinte = Abre();
    DefineAvisoEsperaArquivo(avisoAnterior);
    g_escritaNaEspera = nullptr;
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
    QCOMPARE(VersaoDe(banco), QStringLiteral("47"));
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

void TstFimDaMigracao::colocacaoPendenteDeArquivoAnterior_data()
{
    QTest::addColumn<bool>("morte");   // the last rename killed (a real child), else failing (EIO)
    QTest::addColumn<QString>("depois"); // what happens before the next start
    QTest::addColumn<bool>("outro");   // another program committed three taxpayers meanwhile
    QTest::addColumn<int>("refeita");  // the start that says the installation is offered again; 0: none
    const struct {
        const char *nome;
        const char *depois;
        bool outro;
        int refeita;
    } casos[] = {
        {"another program's commit, then the file replaced by a copy of itself", "copia", true, 1},
        {"the program folder copied whole to where it was", "pasta", false, 0},
        {"the previous build's leftovers: its marker, no installation file", "anterior", false, 0},
    };
    for (const bool morte : {false, true})
        for (const auto &c : casos)
            QTest::addRow("%s, %s", morte ? "killed" : "EIO", c.nome)
                << morte << QString::fromLatin1(c.depois) << c.outro << c.refeita;
    QTest::newRow("EIO, the program folder moved elsewhere") << false << QStringLiteral("movida") << false << 0;
    QTest::newRow("EIO, the previous build's leftovers, then another program's commit")
        << false << QStringLiteral("anterior") << true << 1;
    QTest::newRow("EIO, the previous build's new file put in place, its end not yet told")
        << false << QStringLiteral("anteriorColocada") << false << 0;
    QTest::newRow("EIO, the previous build cut before its new file was complete")
        << false << QStringLiteral("anteriorPreparada") << false << 0;
}

// An older data file of the previous version (46), the installation stopped at its last rename,
// the new file complete beside it. Then the data file gets a new inode, with or without another
// program's commit, or the previous build's leftovers stand in for this build's. Three starts
// follow: the installation is never told complete over the older file, it completes (at once, or
// offered again and run), and the data file is of this version with every row of the older one
// and of the other program, one kept copy and one notice beside it.
void TstFimDaMigracao::colocacaoPendenteDeArquivoAnterior()
{
    QFETCH(bool, morte);
    QFETCH(QString, depois);
    QFETCH(bool, outro);
    QFETCH(int, refeita);
    auto pasta = std::make_unique<PastaCadastro>();
    GeraDadosAntigos();
    Executa(QStringLiteral("UPDATE PARAMETRO SET db_versao = 46"));
    PoeBancoNovo();
    EscopoBanco::fechaConexoes();

    if (morte) {
        // The step of the last rename, from a run to the end on a copy of the folder.
        QTemporaryDir ensaio;
        QVERIFY(CopiaPasta(pasta->pasta(), ensaio.path()));
        const FimDoFilho inteira = RodaFilho({QStringLiteral("migracao"), ensaio.path(), QStringLiteral("0")});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("passo (\\d+): ") + QRegularExpression::escape(ensaio.filePath(NomePrograma::Banco)) +
                               QStringLiteral("\n"))
                .match(inteira.saida);
        QVERIFY2(!inteira.morto && m.hasMatch(), qPrintable(inteira.saida));
        DefinePastaPrograma(pasta->pasta());
        const FimDoFilho fim = RodaFilho({QStringLiteral("migracao"), pasta->pasta(), m.captured(1)});
        QVERIFY2(fim.morto, qPrintable(fim.saida));
    } else {
        const FalhaArquivoSimulada falha(EtapaArquivo::Substituicao, EIO, pasta->banco());
        QCOMPARE(Abre().size(), 1);
    }
    EscopoBanco::fechaConexoes();
    QCOMPARE(VersaoDe(pasta->banco()), QStringLiteral("46"));
    QCOMPARE(int(EstadoDaMigracao()), int(EstadoMigracao::Pronta));

    if (outro)
        OutraInstalacaoGrava(pasta->banco());
    QTemporaryDir outraPasta;
    const QString migrado = pasta->caminho(NomePrograma::BancoMigrado);
    if (depois == QLatin1String("copia")) {
        TrocaPorCopia(pasta->banco());
    } else if (depois == QLatin1String("pasta")) {
        // Copied back while the files it was copied from still exist: each copy has an inode of its own.
        const QString guardada = pasta->pasta() + QStringLiteral(".guardada");
        QVERIFY(QDir().rename(pasta->pasta(), guardada));
        QVERIFY(QDir().mkpath(pasta->pasta()));
        QVERIFY(CopiaPasta(guardada, pasta->pasta()));
        QVERIFY(QDir(guardada).removeRecursively());
    } else if (depois == QLatin1String("movida")) {
        QVERIFY(CopiaPasta(pasta->pasta(), outraPasta.path()));
        QVERIFY(QDir(pasta->pasta()).removeRecursively());
        DefinePastaPrograma(outraPasta.path());
    } else {
        DeixaComoOBuildAnterior();
        if (depois == QLatin1String("anteriorPreparada")) {
            QVERIFY(QFile::remove(migrado));
        } else {
            QVERIFY(QFile::remove(CaminhoBancoNovo()));
            if (depois == QLatin1String("anteriorColocada"))
                QVERIFY(QFile::remove(pasta->banco()) && QFile::rename(migrado, pasta->banco()));
        }
        if (outro)
            TrocaPorCopia(pasta->banco());
    }

    QStringList vistas;
    bool principal = false;
    for (int inicio = 1; inicio <= 3; ++inicio) {
        const QStringList caixas = Abre({}, &principal);
        EscopoBanco::fechaConexoes();
        vistas << QStringLiteral("start %1:").arg(inicio) << caixas;
        const QString todas = vistas.join(QLatin1Char('\n'));
        if (caixas.contains(Concluida))
            QVERIFY2(VersaoDe(CaminhoBanco()) == QLatin1String("47"), qPrintable(todas));
        const bool disseRefeita = !caixas.isEmpty() && caixas.front().startsWith(QStringLiteral(
                                                            "Atenção: A instalação interrompida não foi concluída"));
        QVERIFY2(disseRefeita == (inicio == refeita), qPrintable(todas));
        if (inicio == 1) {
            // Told once, in the first start: the notice, naming the files where they are now, then the end.
            QVERIFY2(caixas.size() == (refeita ? 3 : 2) && caixas.back() == Concluida, qPrintable(todas));
            const QString aviso = caixas[caixas.size() - 2];
            // The notice file keeps the text as it was written, naming the folder of then.
            if (depois != QLatin1String("movida"))
                QVERIFY2(ConfereAviso(aviso).isEmpty(), qPrintable(ConfereAviso(aviso)));
            QCOMPARE(ArquivoDoAviso(aviso), CaminhoNoPrograma(NomePrograma::AvisoCopiaAntiga(1)));
            QVERIFY(QFileInfo(ArquivoDoAviso(aviso)).isFile());
            QVERIFY2(aviso.contains(QStringLiteral("guardado em ") + CaminhoNoPrograma(NomePrograma::CopiaAntiga(1)) +
                                    QLatin1Char('.')),
                     qPrintable(aviso));
        } else {
            QVERIFY2(caixas.isEmpty(), qPrintable(todas));
        }
    }
    QVERIFY(principal);
    QCOMPARE(VersaoDe(CaminhoBanco()), QStringLiteral("47"));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), outro ? 5 : 2);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte = ?"), {NomeDaOutraInstalacao}),
             outro ? 3 : 0);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 4);
    QCOMPARE(QDir(PastaPrograma()).entryList(Guardados, QDir::Files, QDir::Name),
             (QStringList{NomePrograma::CopiaAntiga(1), NomePrograma::AvisoCopiaAntiga(1)}));
    QCOMPARE(VersaoDe(CaminhoNoPrograma(NomePrograma::CopiaAntiga(1))), QStringLiteral("46"));
    for (const QString &nome : {NomePrograma::BancoMigrado, NomePrograma::BancoNovo, NomePrograma::AvisoMigrado,
                                NomePrograma::TempMigracao})
        QVERIFY2(!QFile::exists(CaminhoNoPrograma(nome)), qPrintable(nome));
    if (depois == QLatin1String("movida"))
        QVERIFY(!QFileInfo::exists(pasta->pasta()));
}

// The previous build's pending placement, then another program's commit to the older file: the
// start that makes the installation's empty file again and removes the stale new file is killed at
// each of its durable steps (a real child). The starts after it offer the installation, once run
// it holds every row and the other program's, and one kept copy and one notice stay.
void TstFimDaMigracao::refeitaMortaEmCadaPasso()
{
    PastaCadastro pasta;
    GeraDadosAntigos();
    Executa(QStringLiteral("UPDATE PARAMETRO SET db_versao = 46"));
    PoeBancoNovo();
    EscopoBanco::fechaConexoes();
    {
        const FalhaArquivoSimulada falha(EtapaArquivo::Substituicao, EIO, pasta.banco());
        QCOMPARE(Abre().size(), 1);
    }
    EscopoBanco::fechaConexoes();
    DeixaComoOBuildAnterior();
    QVERIFY(QFile::remove(CaminhoBancoNovo()));
    OutraInstalacaoGrava(pasta.banco());
    TrocaPorCopia(pasta.banco());
    QTemporaryDir guardada;
    QVERIFY(CopiaPasta(pasta.pasta(), guardada.path()));
    const auto repoe = [&] {
        EscopoBanco::fechaConexoes();
        QVERIFY(QDir(pasta.pasta()).removeRecursively() && QDir().mkpath(pasta.pasta()));
        QVERIFY(CopiaPasta(guardada.path(), pasta.pasta()));
    };

    const FimDoFilho inteira = RodaFilho({QStringLiteral("abertura"), pasta.pasta(), QStringLiteral("0")});
    QVERIFY2(!inteira.morto &&
                 inteira.saida.contains(QStringLiteral("caixa: A instalação interrompida não foi concluída")) &&
                 inteira.saida.contains(QStringLiteral("abertura: %1").arg(int(frmAbertura::Resultado::AguardaBotao))),
             qPrintable(inteira.saida));
    const int passos = inteira.passos();
    QVERIFY(passos > 0);
    for (int n = 1; n <= passos; ++n) {
        const QString passo = QStringLiteral("step %1 of %2\n").arg(n).arg(passos);
        repoe();
        const FimDoFilho fim = RodaFilho({QStringLiteral("abertura"), pasta.pasta(), QString::number(n)});
        QVERIFY2(fim.morto, qPrintable(passo + fim.saida));
        QStringList vistas;
        bool principal = false;
        for (int inicio = 0; inicio < 3 && !principal; ++inicio)
            vistas << Abre({}, &principal);
        EscopoBanco::fechaConexoes();
        const QString todas = passo + vistas.join(QLatin1Char('\n'));
        QVERIFY2(principal && vistas.count(Concluida) == 1, qPrintable(todas));
        QVERIFY2(VersaoDe(CaminhoBanco()) == QLatin1String("47"), qPrintable(todas));
        QVERIFY2(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte = ?"),
                       {NomeDaOutraInstalacao}) == 3 &&
                     Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")) == 5 &&
                     Conta(QStringLiteral("SELECT count(*) FROM Declar")) == 4,
                 qPrintable(todas));
        QVERIFY2(QDir(pasta.pasta()).entryList(Guardados, QDir::Files, QDir::Name) ==
                     (QStringList{NomePrograma::CopiaAntiga(1), NomePrograma::AvisoCopiaAntiga(1)}),
                 qPrintable(todas));
        for (const QString &nome : {NomePrograma::BancoMigrado, NomePrograma::BancoNovo, NomePrograma::AvisoMigrado,
                                    NomePrograma::TempMigracao})
            QVERIFY2(!QFile::exists(pasta.caminho(nome)), qPrintable(passo + nome));
        EscopoBanco::fechaConexoes();
        if (QTest::currentTestFailed())
            return;
    }
}

void TstFimDaMigracao::registroQueSaiDaPasta_data()
{
    QTest::addColumn<QString>("copia");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<bool>("pronta");
    QTest::newRow("a folder up") << QStringLiteral("../fora/vitima.md_") << QStringLiteral("../fora/vitima.txt") << false;
    QTest::newRow("a folder up, its new file complete")
        << QStringLiteral("../fora/vitima.md_") << QStringLiteral("../fora/vitima.txt") << true;
    QTest::newRow("absolute paths") << QStringLiteral("@fora/vitima.md_") << QStringLiteral("@fora/vitima.txt") << false;
    QTest::newRow("the migration's own names a folder up")
        << QStringLiteral("../fora/contribuinte1.md_") << QStringLiteral("../fora/contribuinte1.txt") << false;
    QTest::newRow("a notice whose number is not the copy's")
        << QStringLiteral("contribuinte1.md_") << QStringLiteral("contribuinte2.txt") << false;
}

// A record that names files outside the program folder, or other files than the migration's own,
// as only a damaged or hand-made one does: the start follows none of its names.
void TstFimDaMigracao::registroQueSaiDaPasta()
{
    QFETCH(QString, copia);
    QFETCH(QString, aviso);
    QFETCH(bool, pronta);
    QTemporaryDir raiz;
    const QString programa = raiz.filePath(QStringLiteral("programa"));
    const QString fora = raiz.filePath(QStringLiteral("fora"));
    QVERIFY(QDir().mkpath(programa) && QDir().mkpath(fora));
    copia.replace(QLatin1Char('@'), raiz.path() + QLatin1Char('/'));
    aviso.replace(QLatin1Char('@'), raiz.path() + QLatin1Char('/'));
    PastaCadastro pasta;
    GeraDadosAntigos();
    PoeBancoNovo();
    EscopoBanco::fechaConexoes();
    // The program folder one below the folder of the files named.
    QVERIFY(CopiaPasta(pasta.pasta(), programa));
    DefinePastaPrograma(programa);
    QStringList vitimas;
    // The record's own kept copy is its to remove; nothing else it names.
    const QStringList nomeados = copia == NomePrograma::CopiaAntiga(1) ? QStringList{aviso} : QStringList{copia, aviso};
    for (const QString &nome : nomeados)
        for (const QString &sufixo : {QString(), SufixoMotor::Jornal, SufixoMotor::Wal, SufixoMotor::Shm}) {
            const QString arquivo = QDir(programa).absoluteFilePath(nome) + sufixo;
            if (QFileInfo(arquivo).isFile())
                continue;
            QFile f(arquivo);
            QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(arquivo));
            f.write("da vitima");
            vitimas << QDir::cleanPath(arquivo);
        }
    const QJsonObject registro{{QStringLiteral("copia"), copia},
                               {QStringLiteral("aviso"), aviso},
                               {QStringLiteral("texto"), QString()},
                               {QStringLiteral("dados"), QJsonObject{{QStringLiteral("resumo"), QStringLiteral("eA==")}}},
                               {QStringLiteral("pronta"), pronta}};
    {
        QFile f(CaminhoNoPrograma(NomePrograma::AvisoMigrado));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(registro).toJson());
    }
    const QStringList caixas = Abre();
    QCOMPARE(caixas.size(), 2);
    QCOMPARE(caixas.back(), Concluida);
    for (const QString &vitima : std::as_const(vitimas))
        QVERIFY2(ConteudoDe(vitima) == "da vitima", qPrintable(vitima));
}

void TstFimDaMigracao::falhaAoConcluirNaAbertura_data()
{
    QTest::addColumn<bool>("atalho");     // the data file a link to the file on a shared folder
    QTest::addColumn<int>("etapa");       // of the file layer, failing with EIO
    QTest::addColumn<QString>("falhando"); // the file that fails: "banco", "alvo" or any ("")
    QTest::addColumn<QString>("nomeado"); // the file the reason names: "banco" or "alvo"
    QTest::newRow("without a link, the rename") << false << int(EtapaArquivo::Substituicao) << "banco" << "banco";
    QTest::newRow("through a link, the rename onto the shared file")
        << true << int(EtapaArquivo::Substituicao) << "alvo" << "alvo";
    // The system names the copy's temporary; the user is told the data file.
    QTest::newRow("through a link, the copy beside the shared file") << true << int(EtapaArquivo::Gravacao) << ""
                                                                     << "banco";
}

// The start that finishes a pending placement fails at it (EIO): one box says why, naming a file
// the user knows, that nothing changed and that the next start finishes it; the next start does.
void TstFimDaMigracao::falhaAoConcluirNaAbertura()
{
    QFETCH(bool, atalho);
    QFETCH(int, etapa);
    QFETCH(QString, falhando);
    QFETCH(QString, nomeado);
    PastaCadastro pasta;
    GeraDadosAntigos();
    QTemporaryDir compartilhada;
    const QString banco = pasta.banco();
    const QString alvo = compartilhada.filePath(NomePrograma::Banco);
    if (atalho)
        PoeNaPastaCompartilhada(banco, alvo);
    PoeBancoNovo();
    {
        const FalhaArquivoSimulada falha(EtapaArquivo::Substituicao, EIO, atalho ? alvo : banco);
        QCOMPARE(Abre().size(), 1);
    }
    EscopoBanco::fechaConexoes();
    const QByteArray antes = ConteudoDe(banco);
    QStringList caixas;
    {
        const FalhaArquivoSimulada falha(EtapaArquivo(etapa), EIO,
                                         falhando.isEmpty() ? QString() : falhando == QLatin1String("alvo") ? alvo : banco);
        caixas = Abre();
    }
    QCOMPARE(caixas, QStringList{QStringLiteral("Atenção: Disco não está pronto: ") +
                                 (nomeado == QLatin1String("alvo") ? alvo : banco) +
                                 QStringLiteral("\n\nA instalação interrompida não pôde ser concluída agora, e nenhum "
                                                "dado foi alterado: os dados continuam em ") +
                                 banco + QStringLiteral(". Ela será concluída na próxima vez que o programa for aberto.")});
    QCOMPARE(ConteudoDe(banco), antes);
    QCOMPARE(int(EstadoDaMigracao()), int(EstadoMigracao::Pronta));
    caixas = Abre();
    QCOMPARE(caixas.size(), 2);
    QCOMPARE(caixas.back(), Concluida);
    QCOMPARE(Abre(), QStringList());
    if (atalho)
        QVERIFY(QFileInfo(banco).isSymLink());
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 4);
    QCOMPARE(QDir(compartilhada.path()).entryList(QDir::Files | QDir::Hidden), atalho ? QStringList{NomePrograma::Banco} : QStringList());
}

QTEST_MAIN(TstFimDaMigracao)
#include "tst_fimdamigracao.moc"
