// Writes of several steps killed at each of their durable steps (a real child process killed
// there), and failing at each of them: what is left is the old whole or the new whole, and the
// next start or operation works on it.

#include "ArquivoTexto.h"
#include "ArquivoDados.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "Continuador.h"
#include "DadosTroca.h"
#include "FalhaDiscoBanco.h"
#include "FixtureBanco.h"
#include "ImpExpDec.h"
#include "Migracao.h"
#include "MsgBox.h"
#include "ProcessoFilho.h"
#include "Respondedor.h"
#include "frmAbertura.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace DadosTroca;

namespace {

// A declaration's rows as text, in a fixed order: empty when it is not stored.
QString RetratoDeclaracao(const QString &inscricao, const QString &referencia)
{
    EscopoBanco b;
    QStringList linhas;
    const QVariantList chave{inscricao, referencia};
    for (const char *sql : {"SELECT * FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?",
                            "SELECT * FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ? ORDER BY Co_Operacao",
                            "SELECT * FROM Garantido WHERE Co_Inscricao = ? AND Da_Declaracao = ? "
                            "ORDER BY Nu_Guia_Lancamento, Nu_Parcela"})
        for (Registros r = b.consulta(QLatin1String(sql), chave); !r.eof(); r.proximo()) {
            QStringList campos;
            for (int i = 0; i < r.colunas(); ++i)
                campos << r.texto(i);
            linhas << campos.join(QLatin1Char('|'));
        }
    return linhas.join(QLatin1Char('\n'));
}

// The durable step at which the in-process disk fault is armed.
int g_passo = 0;
int g_armarEm = 0;
FalhaDiscoBanco *g_disco = nullptr;
void contaPasso()
{
    if (++g_passo == g_armarEm)
        g_disco->arma();
}

// The program folder as an installation over the data file finds it, nothing else in it: the data
// file, or, given `alvo`, a link to it there (the file kept on a shared folder), and beside it the
// installation's empty file.
void PoeInstalacao(const QString &pasta, const QByteArray &dados, const QByteArray &novo, const QString &alvo = {})
{
    EscopoBanco::fechaConexoes();
    QDir dir(pasta);
    for (const QFileInfo &e : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        QVERIFY(e.isDir() && !e.isSymLink() ? QDir(e.filePath()).removeRecursively() : QFile::remove(e.filePath()));
    const QString banco = dir.filePath(NomePrograma::Banco);
    for (const auto &[arquivo, bytes] : {std::pair{alvo.isEmpty() ? banco : alvo, dados},
                                         std::pair{dir.filePath(NomePrograma::BancoNovo), novo}}) {
        QFile::remove(arquivo + SufixoMotor::Jornal);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    if (!alvo.isEmpty())
        QVERIFY(QFile::link(alvo, banco));
}

} // namespace

class TestGravacaoInterrompida : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void importacaoDeUmaDeclaracaoMorta();
    void importacaoDeUmaDeclaracaoComFalhaDeDisco();
    void migracaoMorta_data();
    void migracaoMorta();
    void colocacaoMortaEOutraInstalacao_data();
    void colocacaoMortaEOutraInstalacao();

private:
    // The data file with its taxpayer and the exchange file of one of its months, the month
    // itself removed: the import stores it back.
    std::unique_ptr<PastaComBanco> m_pasta;
    QString m_arquivo;
    QString m_referencia;
    QByteArray m_antes;   // the data file before the import
    QString m_importada;  // the month as a whole import stores and totals it
};

void TestGravacaoInterrompida::init()
{
    m_pasta = std::make_unique<PastaComBanco>();
    {
        EscopoBanco b;
        Gera(b, 1, 1, 7);
    }
    m_referencia = Referencia(6); // 01/2003
    {
        EscopoBanco b;
        m_arquivo = GravaArquivoDeclaracao(b, Inscricao(0), m_referencia, m_pasta->pasta(), {});
        for (const char *tabela : {"Declar", "DeclCamp", "Garantido"})
            b.executa(QStringLiteral("DELETE FROM ") + QLatin1String(tabela) +
                          QStringLiteral(" WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                      {Inscricao(0), m_referencia});
    }
    m_antes = ConteudoDe(m_pasta->banco());
    {
        const RespondedorNoEscopo<RespondedorMsgBox> caixas(InstalaRespondedorMsgBox,
                                                            [](const PedidoMsgBox &) { return vbOK; });
        ImportaDeclaracao(m_arquivo, false);
    }
    m_importada = RetratoDeclaracao(Inscricao(0), m_referencia);
    // The totalling filled lines the file does not carry.
    QVERIFY(Conta(QStringLiteral("SELECT count(*) FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ? AND "
                                 "Co_Operacao LIKE 'T%' AND Va_Camp1 + Va_Camp2 + Va_Camp3 + Va_Camp4 + Va_Camp5 <> 0"),
                  {Inscricao(0), m_referencia}) > 0);
    QFile f(m_pasta->banco());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(m_antes);
}

void TestGravacaoInterrompida::cleanup() { m_pasta.reset(); }

// Killed at each durable step, then started again: the month is not there at all, or there
// whole with its totals; never stored without them.
void TestGravacaoInterrompida::importacaoDeUmaDeclaracaoMorta()
{
    const FimDoFilho inteira = RodaFilho({QStringLiteral("importa-declaracao"), m_pasta->pasta(), m_arquivo, "0"});
    QVERIFY2(!inteira.morto && inteira.saida.contains(QStringLiteral("caixa: Arquivo importado com sucesso.")),
             qPrintable(inteira.saida));
    QCOMPARE(RetratoDeclaracao(Inscricao(0), m_referencia), m_importada);
    const int passos = inteira.passos();
    QVERIFY(passos > 0);
    for (int n = 1; n <= passos; ++n) {
        QFile f(m_pasta->banco());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m_antes);
        f.close();
        const FimDoFilho fim =
            RodaFilho({QStringLiteral("importa-declaracao"), m_pasta->pasta(), m_arquivo, QString::number(n)});
        QVERIFY2(fim.morto, qPrintable(fim.saida));
        QVERIFY2(!fim.saida.contains(QStringLiteral("caixa:")), qPrintable(fim.saida));
        // What the next start does to the data file.
        DesfazGravacaoInterrompida(m_pasta->banco());
        QVERIFY(!ConfereEstruturaDoArquivo(m_pasta->banco()));
        const QString retrato = RetratoDeclaracao(Inscricao(0), m_referencia);
        QVERIFY2(retrato.isEmpty() || retrato == m_importada, qPrintable(QStringLiteral("step %1").arg(n)));
    }
}

// A disk fault from each durable step on: the failure is shown, never followed by the success
// box, and the data file keeps no part of the import.
void TestGravacaoInterrompida::importacaoDeUmaDeclaracaoComFalhaDeDisco()
{
    for (g_armarEm = 1;; ++g_armarEm) {
        QFile f(m_pasta->banco());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m_antes);
        f.close();
        FalhaDiscoBanco disco(FalhaDiscoBanco::DiscoCheio, "Contribuinte", false);
        g_disco = &disco;
        g_passo = 0;
        disco.antesDeCadaPasso = &contaPasso;
        QStringList caixas;
        {
            const RespondedorNoEscopo<RespondedorMsgBox> responde(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
                caixas << p.titulo + QStringLiteral(": ") + p.texto;
                return vbOK;
            });
            ImportaDeclaracao(m_arquivo, true);
        }
        const bool falhou = disco.falhas() > 0;
        disco.arma(false);
        const QString retrato = RetratoDeclaracao(Inscricao(0), m_referencia);
        if (!falhou) {
            QCOMPARE(caixas, QStringList{QStringLiteral("Aviso: Arquivo importado com sucesso.")});
            QCOMPARE(retrato, m_importada);
            break;
        }
        QVERIFY2(caixas.size() == 1 && caixas.front().startsWith(QStringLiteral("Erro!: ")),
                 qPrintable(QStringLiteral("step %1: ").arg(g_armarEm) + caixas.join(QStringLiteral(" / "))));
        QVERIFY2(retrato.isEmpty(), qPrintable(QStringLiteral("step %1").arg(g_armarEm)));
        QVERIFY(!ConfereEstruturaDoArquivo(m_pasta->banco()));
    }
}

void TestGravacaoInterrompida::migracaoMorta_data()
{
    QTest::addColumn<QStringList>("antigo"); // what the old file holds besides three FACs of two months
    QTest::addColumn<int>("facs");           // in the new data file
    QTest::addColumn<QString>("deFora");     // a line of the notice; none when it has nothing to tell
    QTest::addColumn<int>("versao");         // the old file's
    QTest::newRow("nothing to tell") << QStringList() << 3 << QString() << 47;
    QTest::newRow("two months whose taxpayer is gone")
        << QStringList{QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = '20000000002'"),
                       QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '20000000002'")}
        << 2 << QStringLiteral("  Inscrição Estadual 10000000000002, referência 08/2002\n") << 47;
    QTest::newRow("two months whose taxpayer is gone, in a file of the previous version")
        << QStringList{QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = '20000000002'"),
                       QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '20000000002'"),
                       QStringLiteral("UPDATE PARAMETRO SET db_versao = 46")}
        << 2 << QStringLiteral("  Inscrição Estadual 10000000000002, referência 08/2002\n") << 46;
}

// The migration killed at each durable step, then the program started again: the old data is in
// place with the migration offered again (and then completed), or the migration is complete and
// its end is told, with what it left out; the user's rows are never hidden behind an empty file.
void TestGravacaoInterrompida::migracaoMorta()
{
    QFETCH(QStringList, antigo);
    QFETCH(int, facs);
    QFETCH(QString, deFora);
    QFETCH(int, versao);
    const QString pasta = m_pasta->pasta();
    {
        EscopoBanco b;
        b.executa(QStringLiteral("DELETE FROM Declar"));
        b.executa(QStringLiteral("DELETE FROM DeclCamp"));
        b.executa(QStringLiteral("DELETE FROM Garantido"));
        b.executa(QStringLiteral("DELETE FROM SOCIO"));
        b.executa(QStringLiteral("DELETE FROM CONTRIB"));
        Gera(b, 3, 1, 2);
        for (const QString &sql : antigo)
            b.executa(sql);
    }
    const QByteArray dados = ConteudoDe(m_pasta->banco());
    CriaBancoDeTeste(pasta, NomePrograma::BancoNovo);
    const QByteArray novo = ConteudoDe(CaminhoBancoNovo());
    const auto prepara = [&] { PoeInstalacao(pasta, dados, novo); };
    // The FACs and months in place: the old file's, or those the new one takes.
    const auto retrato = [] {
        return std::pair(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")),
                         Conta(QStringLiteral("SELECT count(*) FROM Declar")));
    };
    const auto antigos = retrato();
    const auto dadosNoLugar = [&](std::pair<qint64, qint64> esperado) { return retrato() == esperado; };
    const std::pair<qint64, qint64> novos(facs, 2 * facs);
    const QString concluida = QStringLiteral("Aviso: Instalação concluída, Tenha um bom Trabalho ");
    // The end of the migration as it is told: the notice, whose whole text is in the file it
    // names, then the last box.
    const auto fimContado = [&](const QStringList &caixas) {
        if (deFora.isEmpty())
            return caixas == QStringList{concluida};
        if (caixas.size() != 2 || caixas.back() != concluida || !caixas.front().startsWith(QStringLiteral("Aviso: ")) ||
            !caixas.front().contains(deFora))
            return false;
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\n\\nO aviso completo, com todos os itens, foi gravado em (.+)\\.$"))
                .match(caixas.front());
        return m.hasMatch() && QString::fromUtf8(ConteudoDe(m.captured(1))).contains(deFora);
    };

    prepara();
    const FimDoFilho inteira = RodaFilho({QStringLiteral("migracao"), pasta, "0"});
    QVERIFY2(!inteira.morto && inteira.saida.contains(QStringLiteral("fim: 1")), qPrintable(inteira.saida));
    QVERIFY(dadosNoLugar(novos));
    if (!deFora.isEmpty())
        QVERIFY2(inteira.saida.contains(deFora), qPrintable(inteira.saida));
    const int passos = inteira.passos();
    QVERIFY(passos > 0);
    for (int n = 1; n <= passos; ++n) {
        prepara();
        const FimDoFilho fim = RodaFilho({QStringLiteral("migracao"), pasta, QString::number(n)});
        QVERIFY2(fim.morto, qPrintable(fim.saida));
        const QString passo = QStringLiteral("step %1").arg(n);
        QStringList caixas;
        const RespondedorNoEscopo<RespondedorMsgBox> responde(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
            caixas << p.titulo + QStringLiteral(": ") + p.texto;
            return vbOK;
        });
        frmAbertura abertura;
        const frmAbertura::Resultado r = abertura.Form_Load();
        if (QFile::exists(CaminhoBancoNovo())) {
            QVERIFY2(caixas.isEmpty(), qPrintable(passo + caixas.join(QLatin1Char('\n'))));
            QVERIFY2(dadosNoLugar(antigos), qPrintable(passo));
            QVERIFY2(r == frmAbertura::Resultado::AguardaBotao, qPrintable(passo));
            QCOMPARE(ConteudoDe(m_pasta->banco()), dados);
            const Continuador continua;
            QVERIFY2(AtualizaBancoDados(abertura) == frmAbertura::FimAtualizacao::Concluida, qPrintable(passo));
            QVERIFY2(!QFile::exists(CaminhoBancoNovo()) && dadosNoLugar(novos), qPrintable(passo));
        } else {
            QVERIFY2(r == frmAbertura::Resultado::MostraPrincipal, qPrintable(passo));
            QVERIFY2(dadosNoLugar(novos), qPrintable(passo));
        }
        // Told at the end of the migration that ran to it, or by this start; once told, a cut may
        // still come before that is on the disk, and the start tells it again.
        const bool contado = fim.saida.contains(QStringLiteral("caixa: Instalação concluída"));
        QVERIFY2(fimContado(caixas) || (contado && caixas.isEmpty()),
                 qPrintable(passo + QLatin1Char('\n') + caixas.join(QLatin1Char('\n'))));
        QVERIFY(!ConfereEstruturaDoArquivo(m_pasta->banco()));
        QVERIFY2(ConteudoDe(m_pasta->caminho(NomePrograma::CopiaAntiga(1))) == dados, qPrintable(passo));
        // Told complete only over a file of this version; the next start reaches the main window.
        QVERIFY2(DaVersaoDoPrograma(m_pasta->banco()), qPrintable(passo));
        if (versao != VersaoBancoEsperada) {
            abertura.entregaTrava();
            frmAbertura seguinte;
            QVERIFY2(seguinte.Form_Load() == frmAbertura::Resultado::MostraPrincipal, qPrintable(passo));
        }
    }
}

void TestGravacaoInterrompida::colocacaoMortaEOutraInstalacao_data()
{
    QTest::addColumn<bool>("atalho"); // the data file a link to the file on a shared folder
    QTest::addColumn<int>("versao");  // the old file's
    QTest::newRow("through a link") << true << 47;
    QTest::newRow("without a link") << false << 47;
    QTest::newRow("through a link, a file of the previous version") << true << 46;
    QTest::newRow("without a link, a file of the previous version") << false << 46;
}

// The migration killed at each durable step from the first write of its last steps on; then
// another installation that shares the data file commits three taxpayers to it; then this one
// starts again, and runs the installation when it is offered again. Whatever the step, the other
// installation's rows are in the data file, the link stays a link, and the one installation leaves
// one kept data file and one notice, the one its box names.
void TestGravacaoInterrompida::colocacaoMortaEOutraInstalacao()
{
    QFETCH(bool, atalho);
    QFETCH(int, versao);
    const QString pasta = m_pasta->pasta();
    const QString banco = m_pasta->banco();
    {
        EscopoBanco b;
        for (const char *tabela : {"Declar", "DeclCamp", "Garantido", "SOCIO", "CONTRIB"})
            b.executa(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        b.executa(QStringLiteral("UPDATE PARAMETRO SET db_versao = ?"), {versao});
        Gera(b, 3, 1, 2);
        // Two months whose taxpayer is gone: a notice to keep.
        b.executa(QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = '20000000002'"));
        b.executa(QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '20000000002'"));
    }
    EscopoBanco::fechaConexoes();
    const QByteArray dados = ConteudoDe(banco);
    CriaBancoDeTeste(pasta, NomePrograma::BancoNovo);
    const QByteArray novo = ConteudoDe(CaminhoBancoNovo());
    QTemporaryDir compartilhada;
    const QString alvo = atalho ? compartilhada.filePath(NomePrograma::Banco) : QString();

    PoeInstalacao(pasta, dados, novo, alvo);
    const FimDoFilho inteira = RodaFilho({QStringLiteral("migracao"), pasta, "0"});
    QVERIFY2(!inteira.morto && inteira.saida.contains(QStringLiteral("fim: 1")), qPrintable(inteira.saida));
    const int inicio = inteira.primeiroPassoEm(NomePrograma::AvisoMigrado);
    const int passos = inteira.passos();
    QVERIFY2(inicio > 0 && passos >= inicio, qPrintable(inteira.saida));
    const QStringList guardados{NomePrograma::CopiaAntiga(1), NomePrograma::AvisoCopiaAntiga(1)};
    for (int n = inicio; n <= passos; ++n) {
        const QString passo = QStringLiteral("step %1 (the last steps are %2 to %3)\n").arg(n).arg(inicio).arg(passos);
        PoeInstalacao(pasta, dados, novo, alvo);
        const FimDoFilho fim = RodaFilho({QStringLiteral("migracao"), pasta, QString::number(n)});
        QVERIFY2(fim.morto, qPrintable(passo + fim.saida));
        OutraInstalacaoGrava(banco);
        QVERIFY2(!QTest::currentTestFailed(), qPrintable(passo));

        QStringList caixas;
        {
            const RespondedorNoEscopo<RespondedorMsgBox> responde(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
                caixas << p.texto;
                return vbOK;
            });
            frmAbertura abertura;
            if (abertura.Form_Load() == frmAbertura::Resultado::AguardaBotao) {
                const Continuador continua;
                QVERIFY2(AtualizaBancoDados(abertura) == frmAbertura::FimAtualizacao::Concluida, qPrintable(passo));
            }
        }
        const QString vistas = passo + caixas.join(QLatin1Char('\n'));
        // Its end told, by this start or by the run it offered again.
        QVERIFY2(caixas.endsWith(frmAbertura::InstalacaoConcluida()), qPrintable(vistas));
        QVERIFY2(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte = ?"), {NomeDaOutraInstalacao}) == 3,
                 qPrintable(vistas));
        if (atalho)
            QVERIFY2(QFileInfo(banco).isSymLink() && QFileInfo(banco).symLinkTarget() == alvo, qPrintable(passo));
        QVERIFY2(QDir(pasta).entryList({QStringLiteral("contribuinte*.md_"), QStringLiteral("contribuinte*.txt")},
                                       QDir::Files, QDir::Name) == guardados,
                 qPrintable(vistas));
        for (const QString &caixa : std::as_const(caixas))
            if (caixa.contains(QStringLiteral("O aviso completo")))
                QVERIFY2(caixa.endsWith(m_pasta->caminho(NomePrograma::AvisoCopiaAntiga(1)) + QLatin1Char('.')),
                         qPrintable(vistas));
        for (const QString &nome : {NomePrograma::BancoMigrado, NomePrograma::BancoNovo, NomePrograma::AvisoMigrado})
            QVERIFY2(!QFile::exists(m_pasta->caminho(nome)), qPrintable(passo + nome));
        QVERIFY2(DaVersaoDoPrograma(banco), qPrintable(vistas));
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TestGravacaoInterrompida)
#include "tst_gravacaointerrompida.moc"
