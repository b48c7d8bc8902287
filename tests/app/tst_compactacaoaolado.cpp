// The compaction, from the menu and on leaving the program, beside another program (a real child
// process) that holds the data file. Beside one that only reads it: with nothing to clean, no
// wait and no box but the compaction's own, the file compacted; with something to clean, the
// first clean-up waits once and says so once, and the compaction ends there, nothing replaced.
// Beside one that writes: one wait, one box, nothing replaced.

#include "FixtureCadastro.h"
#include "MesesNaPrincipal.h"
#include "PerguntasManutencao.h"
#include "PrincipalAtiva.h"
#include "ProcessoFilho.h"
#include "VigiaEsperas.h"

#include "ConferenciaArquivo.h"
#include "Erro.h"
#include "MensagemErro.h"
#include "NovaDeclaracao.h"
#include "frmPrincipal.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

const QString Insc = QStringLiteral("00000000000191");
const QString PerguntaSaida = QStringLiteral("Deseja que o sistema Compacte as informações do banco de dados ?\r\n"
                                             "Este procedimento pode demorar alguns minutos !!!");

ino_t Inode(const QString &caminho)
{
    struct stat info {};
    return ::stat(QFile::encodeName(caminho).constData(), &info) == 0 ? info.st_ino : 0;
}

// Another program that holds a read of the data file (a transaction open on a count), or a write
// still in its own memory (the engine's write lock taken, readers let in).
// It opens the file by the name it knows it by.
std::unique_ptr<GravacaoEmCurso> OutroPrograma(bool grava, const QString &arquivo)
{
    EscopoBanco::fechaConexoes();
    if (grava)
        return std::make_unique<GravacaoEmCurso>(
            arquivo, QStringList{QStringLiteral("INSERT INTO INDICE (da_indice, va_indice) VALUES ('199901', 1)")}, 0,
            true);
    return std::make_unique<GravacaoEmCurso>(arquivo, QStringList{QStringLiteral("SELECT count(*) FROM CONTRIB")});
}

QString DescricaoEmUso() { return ErroArquivoEmUso(CaminhoBanco()).descricao(); }

// The error report of the refusal on leaving.
QString RelatorioEmUso()
{
    ErroPendente::define(ErroArquivoEmUso(CaminhoBanco()));
    return MensagemErro(QStringLiteral("3045"));
}

} // namespace

class TstCompactacaoAoLado : public QObject {
    Q_OBJECT

private slots:
    void compactacao_data();
    void compactacao();
};

void TstCompactacaoAoLado::compactacao_data()
{
    QTest::addColumn<bool>("saida");   // the compaction offered on leaving, else the menu's
    QTest::addColumn<bool>("grava");   // the other program writes, else it only reads
    QTest::addColumn<bool>("limpeza"); // a main activity to convert and a blank line to remove
    // The data file kept on a shared folder, the program folder's name a link to it; the other
    // program opens the shared file.
    QTest::addColumn<bool>("atalho");
    for (const bool saida : {false, true})
        for (const bool grava : {false, true})
            for (const bool limpeza : {false, true})
                for (const bool atalho : {false, true}) {
                    // The compaction on leaving cleans nothing.
                    if ((saida && limpeza) || (atalho && limpeza))
                        continue;
                    QTest::addRow("%s, another program %s%s%s", saida ? "on leaving" : "menu",
                                  grava ? "writing" : "reading", limpeza ? ", something to clean" : "",
                                  atalho ? ", data file through a link" : "")
                        << saida << grava << limpeza << atalho;
                }
}

void TstCompactacaoAoLado::compactacao()
{
    QFETCH(bool, saida);
    QFETCH(bool, grava);
    QFETCH(bool, limpeza);
    QFETCH(bool, atalho);
    const PastaCadastro pasta;
    InsereFac({QStringLiteral("12345678909"), "01", "ANA", "S", "S", Insc});
    CriaDeclaracao(Insc, QStringLiteral("201005"));
    const QTemporaryDir compartilhada;
    QString arquivoDoOutro = CaminhoBanco();
    if (atalho) {
        EscopoBanco::fechaConexoes();
        arquivoDoOutro = compartilhada.filePath(NomePrograma::Banco);
        QVERIFY(QFile::rename(CaminhoBanco(), arquivoDoOutro));
        QVERIFY(QFile::link(arquivoDoOutro, CaminhoBanco()));
    }
    frmPrincipal principal;
    QVERIFY(MostraAtiva(principal));
    const QString atividade =
        Coluna(QStringLiteral("SELECT De FROM Conversao_Atividade WHERE De <> para ORDER BY rowid LIMIT 1")).value(0);
    if (limpeza) {
        Executa(QStringLiteral("UPDATE CONTRIB SET Co_ativ_economica = ?"), {atividade});
        InsereLinha(Insc, QStringLiteral("201005"), QStringLiteral("5102"));
    }
    const QStringList antes = ConteudoDoBanco();
    const ino_t arquivo = Inode(CaminhoBanco());
    // The compaction ends only when it replaced the file, or the refused step's box said why.
    const bool compacta = !grava && !limpeza;

    RoteiroMsgBox roteiro;
    if (saida) {
        roteiro.espera(QStringLiteral("Finalizar sistema ?"), TituloAplicacao(), vbYes)
            .espera(PerguntaSaida, TituloAplicacao(), vbYes);
        // A refusal goes to the shared error report, and the program ends.
        if (compacta)
            roteiro.espera(QStringLiteral("Deseja gerar a Cópia de Segurança agora ?"),
                           QStringLiteral("Cópia de Segurança"), vbNo);
        else
            roteiro.espera(RelatorioEmUso(), QStringLiteral("Erro!"));
    } else {
        roteiro.espera(PerguntaCompactar, QStringLiteral("Compactar Banco"), vbYes);
        if (compacta)
            roteiro.espera(QStringLiteral("Compactação concluída !"), QStringLiteral("Aviso"));
        else if (!grava)
            roteiro.espera(QStringLiteral("3045\r") + DescricaoEmUso(), QStringLiteral("Erro ConverteAtividadePrincipal"));
        else
            roteiro.espera(QStringLiteral("Erro compactando-se o banco de dados.\n\n  numero    : 3045\n  descrição : ") +
                               DescricaoEmUso(),
                           TituloAtencao);
    }
    qint64 tempo = 0;
    {
        const std::unique_ptr<GravacaoEmCurso> outro = OutroPrograma(grava, arquivoDoOutro);
        QVERIFY(outro->pronto());
        VigiaEsperas vigia;
        QElapsedTimer relogio;
        relogio.start();
        if (saida)
            QVERIFY(principal.close());
        else
            principal.mnuCompactarBanco_Click();
        tempo = relogio.elapsed();
        QCOMPARE(vigia.esperas().size(), compacta ? 0 : 1);
        QCOMPARE(vigia.semAmpulheta(), 0);
    }
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    if (saida)
        QVERIFY(!principal.isVisible());
    if (compacta) {
        QVERIFY(Inode(CaminhoBanco()) != arquivo);
    } else {
        // The one wait was the whole wait: refused at its end, never at once.
        QVERIFY2(tempo >= EsperaArquivoOcupadoMs, qPrintable(QString::number(tempo)));
        QCOMPARE(Inode(CaminhoBanco()), arquivo);
    }
    // The other program has ended: whatever it held is undone, and the file holds what it held.
    QCOMPARE(ConteudoDoBanco(), antes);
    QVERIFY(!QFile::exists(CaminhoNoPrograma(NomePrograma::TempComprimir)));
    if (atalho) {
        // The link stays, and nothing of the compaction is left beside the shared file (the journal
        // the other program's end left is its own).
        QCOMPARE(QFile::symLinkTarget(CaminhoBanco()), arquivoDoOutro);
        QStringList aoLado = QDir(compartilhada.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        aoLado.removeAll(NomePrograma::Banco + SufixoMotor::Jornal);
        QCOMPARE(aoLado, QStringList{NomePrograma::Banco});
    }
}

QTEST_MAIN(TstCompactacaoAoLado)
#include "tst_compactacaoaolado.moc"
