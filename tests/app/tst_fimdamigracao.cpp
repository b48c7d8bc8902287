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
#include "FixtureCadastro.h"
#include "InstalaTroca.h"
#include "MsgBox.h"
#include "ProcessoFilho.h"
#include "Respondedor.h"
#include "frmAbertura.h"

#include <QRegularExpression>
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
    const QString texto = LeArquivoTexto(arquivo);
    const QString esperado = caixa.mid(7, m.capturedStart() + 1 - 7).replace(QStringLiteral("\n"), FimDeLinha) +
                             FimDeLinha;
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

} // namespace

class TstFimDaMigracao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstalaTroca(); }
    void paradaNosUltimosPassos_data();
    void paradaNosUltimosPassos();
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
    {
        EscopoBanco b;
        DadosTroca::Gera(b, 3, 1, 2);
        // Two months whose taxpayer is gone: left out, and named.
        b.executa(QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = '20000000002'"));
        b.executa(QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '20000000002'"));
    }
    CriaBancoDeTeste(pasta.pasta(), NomePrograma::BancoNovo);
    Executa(QStringLiteral("UPDATE PARAMETRO SET in_mostrardialogo = 'N'"), {}, CaminhoBancoNovo());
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
    QCOMPARE(QFile::exists(CaminhoBancoNovo()), !novoNoLugar);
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

QTEST_MAIN(TstFimDaMigracao)
#include "tst_fimdamigracao.moc"
