// The import of all data and the migration: a whole data file exported and imported back,
// failures that must leave the data file as it was, the window's questions and outcome, and
// the migration run end to end as the start-up window runs it.

#include "ArquivoTexto.h"
#include "Banco.h"
#include "ArquivoDados.h"
#include "BancoArquivos.h"
#include "DadosTroca.h"
#include "ExportaTodos.h"
#include "FixtureBanco.h"
#include "Globais.h"
#include "ImportaTodos.h"
#include "Migracao.h"
#include "RoteiroMsgBox.h"
#include "SelecionaPasta.h"
#include "frmAbertura.h"
#include "frmExpTodos.h"
#include "frmImpTodos.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>

namespace {

using namespace DadosTroca;

QString PastaExport() { return CaminhoNoPrograma(NomePrograma::Export) + QLatin1Char('/'); }

DadosTroca::Retrato RetratoAtual()
{
    EscopoBanco b;
    return RetratoDoBanco(b);
}

void CopiaPasta(const QString &de, const QString &para)
{
    QDir().mkpath(para);
    for (const QString &nome : QDir(de).entryList(QDir::Files))
        QVERIFY(QFile::copy(de + QLatin1Char('/') + nome, para + QLatin1Char('/') + nome));
}

void Cria(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Presses the button of each modal window the run shows, as the user would.
class Continuador {
public:
    Continuador()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto *exp = qobject_cast<frmExpTodos *>(QApplication::activeModalWidget()))
                exp->ui.cmd_Continua->click();
            else if (auto *imp = qobject_cast<frmImpTodos *>(QApplication::activeModalWidget()))
                imp->ui.cmd_Continua->click();
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

} // namespace

class TestImportaTodos : public QObject {
    Q_OBJECT

private slots:
    void idaEVoltaDeTodosOsDados();
    void nadaMudaQuandoFalha_data();
    void nadaMudaQuandoFalha();
    void janelaDoMenu();
    void migracao();
    void migracaoInterrompida_data();
    void migracaoInterrompida();
};

// Taxpayers with partners and two FACs of one CPF, declarations of 2002 (old CFOPs, a merged
// pair) and 2003 with guides and negative amounts: exported and imported into an empty data
// file, the same rows come back (old CFOPs under their new codes).
void TestImportaTodos::idaEVoltaDeTodosOsDados()
{
    QTemporaryDir troca;
    DadosTroca::Retrato original;
    {
        PastaComBanco origem;
        {
            EscopoBanco b;
            Gera(b, 30, 3, 8);
        }
        original = RetratoAtual();
        const ResultadoExportacaoTodos r = ExportaTodosDados();
        QVERIFY2(r.semFalhas(), qPrintable(r.falhas.join(u'\n')));
        QCOMPARE(r.facs, 30);
        QCOMPARE(r.declaracoes, 240);
        CopiaPasta(PastaExport(), troca.path());
    }
    PastaComBanco destino;
    const QByteArray vazio = ConteudoDe(destino.banco());
    QList<int> contagens;
    AcompanhamentoImportacao acompanha;
    acompanha.contagem = [&](int n) { contagens << n; };
    acompanha.aviso = [](const QString &texto, const QString &) { QFAIL(qPrintable(texto)); };
    const ResultadoImportacaoTodos r = ImportaTodosDados(troca.path() + QLatin1Char('/'), {}, acompanha);
    QCOMPARE(int(r.fim), int(FimImportacaoTodos::Concluida));
    QCOMPARE(r.facs, 30);
    QCOMPARE(r.declaracoes, 240);
    QCOMPARE(r.contagem, 270);
    QCOMPARE(contagens, (QList<int>{10, 20, 30, 50, 100, 150, 200, 250}));
    QVERIFY(ConteudoDe(destino.banco()) != vazio);
    QVERIFY(!QFile::exists(destino.caminho(NomeCopiaImportacao)));

    const DadosTroca::Retrato importado = RetratoAtual();
    QCOMPARE(importado.contrib, original.contrib);
    QCOMPARE(importado.socio, original.socio);
    QCOMPARE(importado.declar, original.declar);
    QCOMPARE(importado.garantido, original.garantido);
    QCOMPARE(importado.linhas, original.linhas);
    QCOMPARE(importado.contrib.size(), 30);
    QCOMPARE(importado.socio.size(), 90);
}

// Whatever stops the run, the data file keeps every byte and the outcome says why.
void TestImportaTodos::nadaMudaQuandoFalha_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("fim");
    QTest::addColumn<QStringList>("recusados");
    const int recusada = int(FimImportacaoTodos::Recusada);
    const int falhou = int(FimImportacaoTodos::Falhou);
    QTest::newRow("declaração quebrada") << QStringLiteral("quebrado") << recusada
                                         << QStringList{QStringLiteral("D10000000000002_01_2003.txt")};
    QTest::newRow("FAC vazio") << QStringLiteral("vazio") << recusada
                               << QStringList{QStringLiteral("F99999999999_01.txt")};
    // Its taxpayer refused, its declarations find no taxpayer.
    QTest::newRow("FAC alterado") << QStringLiteral("alterado") << recusada
                                  << QStringList{QStringLiteral("F20000000000_01.txt"),
                                                 QStringLiteral("D10000000000000_07_2002.txt"),
                                                 QStringLiteral("D10000000000000_08_2002.txt"),
                                                 QStringLiteral("D10000000000000_09_2002.txt")};
    // The same FAC twice: the second taxpayer row is refused, and its partners with it.
    QTest::newRow("FAC repetido") << QStringLiteral("repetido") << recusada
                                  << QStringList{QStringLiteral("F20000000000_01.txt")};
    QTest::newRow("disco cheio ao gravar") << QStringLiteral("gatilho") << falhou << QStringList();
    QTest::newRow("disco cheio na cópia") << QStringLiteral("copia") << falhou << QStringList();
    QTest::newRow("disco cheio na troca") << QStringLiteral("troca") << falhou << QStringList();
    QTest::newRow("pasta inexistente") << QStringLiteral("pasta") << falhou << QStringList();
}

void TestImportaTodos::nadaMudaQuandoFalha()
{
    QFETCH(QString, caso);
    QFETCH(int, fim);
    QFETCH(QStringList, recusados);
    PastaComBanco pasta;
    {
        EscopoBanco b;
        Gera(b, 4, 1, 3);
    }
    QVERIFY(ExportaTodosDados().semFalhas());
    QString origem = PastaExport();
    std::unique_ptr<FalhaArquivoSimulada> falha;
    if (caso == QLatin1String("quebrado"))
        Cria(origem + QStringLiteral("D10000000000002_01_2003.txt"),
             "DECL_INI01\r\n{0110000000000002200301}\r\nDECL_FIM01\r\n");
    else if (caso == QLatin1String("vazio"))
        Cria(origem + QStringLiteral("F99999999999_01.txt"), QByteArray());
    else if (caso == QLatin1String("alterado")) {
        const QString nome = origem + QStringLiteral("F20000000000_01.txt");
        QByteArray bytes = ConteudoDe(nome);
        bytes.replace("Centro", "Centr0");
        Cria(nome, bytes);
    } else if (caso == QLatin1String("repetido"))
        QVERIFY(
            QFile::copy(origem + QStringLiteral("F20000000000_01.txt"), origem + QStringLiteral("F20000000000.txt")));
    else if (caso == QLatin1String("gatilho"))
        Executa(QStringLiteral("CREATE TRIGGER cheio BEFORE INSERT ON Garantido WHEN NEW.Nu_Guia_Lancamento = "
                               "'00000000001011' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    else if (caso == QLatin1String("copia"))
        falha = std::make_unique<FalhaArquivoSimulada>(EtapaArquivo::Gravacao, ENOSPC);
    else if (caso == QLatin1String("troca"))
        falha = std::make_unique<FalhaArquivoSimulada>(EtapaArquivo::Substituicao, ENOSPC, CaminhoBanco());
    else if (caso == QLatin1String("pasta"))
        origem = pasta.caminho(QStringLiteral("Nenhuma/"));
    const QByteArray antes = ConteudoDe(pasta.banco());

    QStringList avisos;
    AcompanhamentoImportacao acompanha;
    acompanha.aviso = [&](const QString &texto, const QString &titulo) {
        avisos << texto;
        QCOMPARE(titulo, QStringLiteral("Atenção"));
    };
    OpcoesImportacaoTodos opcoes;
    opcoes.apagaAntes = true;
    const ResultadoImportacaoTodos r = ImportaTodosDados(origem, opcoes, acompanha);
    falha.reset();
    QVERIFY2(int(r.fim) == fim,
             qPrintable(QStringLiteral("fim %1, %2 files, %3 FAC").arg(int(r.fim)).arg(r.contagem).arg(r.facs)));
    QVERIFY(ConteudoDe(pasta.banco()) == antes);
    QVERIFY(!QFile::exists(pasta.caminho(NomeCopiaImportacao)));
    QVERIFY(!r.aplicada());
    QStringList nomes, motivos;
    for (const ArquivoRecusado &a : r.recusados) {
        nomes << a.arquivo;
        motivos << a.motivo;
    }
    QCOMPARE(nomes, recusados);
    if (r.fim == FimImportacaoTodos::Recusada) {
        QCOMPARE(motivos, avisos);
    } else {
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(r.erro, avisos.front());
        QVERIFY2(
            r.erro.startsWith(QStringLiteral("Ocorreu um erro durante a importação dos dados cadastrados !!!\r\n")),
            qPrintable(r.erro));
    }
}

// The menu's run: its questions, a cancel at each of them, and an import that replaces the
// data the file held; the window states each outcome.
void TestImportaTodos::janelaDoMenu()
{
    PastaComBanco pasta;
    {
        EscopoBanco b;
        Gera(b, 3, 1, 2);
    }
    // Old activity codes are converted after the files.
    Executa(QStringLiteral("UPDATE CONTRIB SET co_atv_secundaria = '10911000111301' WHERE Nu_inscricao_estadual = ?"),
            {Inscricao(0)});
    QVERIFY(ExportaTodosDados().semFalhas());
    // A taxpayer that is not in the export: the menu run deletes it.
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte) "
                           "VALUES ('99999999999', '01', 'Apagado')"));
    const QByteArray antes = ConteudoDe(pasta.banco());
    const QString confirma = QStringLiteral("Será feita a importação das FAC's e das DECLARAÇÕES, para o Pelmora.!\n"
                                            "Esta operação vai apagar todos os dados lançados no pelmora.\n"
                                            "Deseja continuar ?");
    const QString origem = QStringLiteral("A pasta de origem dos arquivos é ") + pasta.pasta() +
                           QStringLiteral("/Export .\nDeseja fazer a importação apartir desta pasta ?");
    const auto anterior = InstalaRespondedorSelecionaPasta([](int, const QString &) { return QString(); });

    for (int cancela = 0; cancela < 3; ++cancela) {
        frmImpTodos janela;
        janela.strTipoImp = QStringLiteral("X");
        RoteiroMsgBox caixas;
        caixas.espera(confirma, QStringLiteral("Fazer importação de Dados"), cancela == 0 ? vbCancel : vbOK);
        if (cancela > 0)
            caixas.espera(origem, QStringLiteral("Pasta Origem"), cancela == 1 ? vbCancel : vbNo);
        janela.Form_Load();
        QVERIFY(caixas.completo());
        QVERIFY(janela.cancelada);
        QCOMPARE(janela.ui.Label1->text(), QStringLiteral("Importação cancelada. Nenhum dado foi alterado."));
        QVERIFY(ConteudoDe(pasta.banco()) == antes);
    }
    InstalaRespondedorSelecionaPasta(anterior);

    // A refused file: the reasons in the window, nothing changed.
    Cria(PastaExport() + QStringLiteral("F99999999999_01.txt"), QByteArray());
    {
        frmImpTodos janela;
        janela.strTipoImp = QStringLiteral("X");
        RoteiroMsgBox caixas;
        caixas.espera(confirma, QStringLiteral("Fazer importação de Dados"), vbOK);
        caixas.espera(origem, QStringLiteral("Pasta Origem"), vbYes);
        const QString vazio = QStringLiteral("Ocorreu um erro durante a importação dos dados cadastrados !!!\r\n"
                                             "F99999999999_01.txt - Arquivo vazio.");
        caixas.espera(vazio, QStringLiteral("Atenção"));
        janela.Form_Load();
        QVERIFY(caixas.completo());
        QCOMPARE(janela.ui.Label1->text(),
                 QStringLiteral("Importação não efetuada: 1 arquivo(s) recusado(s). Nenhum dado foi alterado."));
        QVERIFY(janela.ui.txtOcorrencias->toPlainText().contains(QString(vazio).replace(u'\r', QString())));
        QVERIFY(janela.ui.txtOcorrencias->toPlainText().endsWith(
            QStringLiteral("Arquivos lidos: 10 (FAC: 3, declarações: 6).")));
        QCOMPARE(janela.ui.txtTotalRegistros->text(), QStringLiteral("10"));
        QVERIFY(ConteudoDe(pasta.banco()) == antes);
    }
    QVERIFY(QFile::remove(PastaExport() + QStringLiteral("F99999999999_01.txt")));

    frmImpTodos janela;
    janela.strTipoImp = QStringLiteral("X");
    RoteiroMsgBox caixas;
    caixas.espera(confirma, QStringLiteral("Fazer importação de Dados"), vbOK);
    caixas.espera(origem, QStringLiteral("Pasta Origem"), vbYes);
    janela.Form_Load();
    QVERIFY(caixas.completo());
    QVERIFY(!janela.cancelada);
    QCOMPARE(janela.ui.Label1->text(), QStringLiteral("Dados Importados  com Sucesso !"));
    QCOMPARE(janela.ui.txtTotalRegistros->text(), QStringLiteral("9"));
    QVERIFY(janela.ui.txtOcorrencias->isHidden());
    QCOMPARE(janela.windowTitle(), QStringLiteral("Importação de Dados"));
    QCOMPARE(janela.ui.cmd_Continua->text(), QStringLiteral("Continuar a Instalação >>"));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 3);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 6);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE co_atv_secundaria = '10911010111301'")), 1);
}

// The migration as "Continuar a Instalação" runs it: the old file kept as contribuinte<N>.md_,
// the new one holding the data and the user's indices, the clean-ups done, the version read.
void TestImportaTodos::migracao()
{
    PastaComBanco pasta;
    {
        EscopoBanco b;
        Gera(b, 20, 2, 12);
        b.executa(QStringLiteral("INSERT INTO INDICE (da_indice, va_indice) VALUES ('200401', 1.25)"));
        // A blank CFOP line goes; fixed lines stay.
        b.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao) "
                                 "VALUES (?, '200301', '5405')"),
                  {Inscricao(0)});
    }
    const QByteArray antigo = ConteudoDe(pasta.banco());
    CriaBancoDeTeste(pasta.pasta(), NomePrograma::BancoNovo);
    Executa(QStringLiteral("UPDATE PARAMETRO SET db_versao = 47, tp_impressao = '1'"), {}, CaminhoBancoNovo());
    Cria(pasta.caminho(NomePrograma::CopiaAntiga(1)), "ocupado");
    Globais::db_versao = 46;
    Globais::tp_impressao = 1;

    frmAbertura abertura;
    Continuador continua;
    RoteiroMsgBox caixas;
    caixas.espera(QStringLiteral("Instalação concluída, Tenha um bom Trabalho "), QStringLiteral("Aviso"));
    QCOMPARE(int(AtualizaBancoDados(abertura)), int(frmAbertura::FimAtualizacao::Concluida));
    QVERIFY(caixas.completo());

    QCOMPARE(ConteudoDe(pasta.caminho(NomePrograma::CopiaAntiga(2))), antigo);
    QVERIFY(!QFile::exists(CaminhoBancoNovo()));
    QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::TempComprimir)));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 20);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM SOCIO")), 40);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 240);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Garantido")), 720);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM DeclCamp WHERE Co_Operacao = '5405'")), 0);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM DeclCamp WHERE length(Co_Operacao) = 3")), 0);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM INDICE WHERE da_indice = '200401' AND va_indice = 1.25")), 1);
    QCOMPARE(Globais::db_versao, 47);
    QCOMPARE(Globais::tp_impressao, 2);
    QCOMPARE(abertura.Label1->text(), QStringLiteral("Finalizando a instalação, aguarde!..."));
}

// A migration that cannot complete stops with both data files as they were.
void TestImportaTodos::migracaoInterrompida_data()
{
    QTest::addColumn<bool>("naExportacao");
    QTest::newRow("arquivo que não sai de Export") << true;
    QTest::newRow("falha ao gravar no arquivo novo") << false;
}

void TestImportaTodos::migracaoInterrompida()
{
    QFETCH(bool, naExportacao);
    PastaComBanco pasta;
    {
        EscopoBanco b;
        Gera(b, 3, 1, 2);
    }
    CriaBancoDeTeste(pasta.pasta(), NomePrograma::BancoNovo);
    QString motivo;
    if (naExportacao) {
        // A declaration whose file cannot be named is not exported.
        Executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao) VALUES (?, '20041A')"),
                {Inscricao(0)});
        motivo = QStringLiteral("A exportação dos dados teve 1 falha(s).");
    } else {
        Executa(QStringLiteral("CREATE TRIGGER cheio BEFORE INSERT ON SOCIO BEGIN "
                               "SELECT RAISE(ABORT, 'database or disk is full'); END"),
                {}, CaminhoBancoNovo());
        motivo = QStringLiteral("A importação dos dados não foi concluída.");
    }
    const QByteArray antigo = ConteudoDe(CaminhoBanco());
    const QByteArray novo = ConteudoDe(CaminhoBancoNovo());

    QList<PedidoMsgBox> caixas;
    RespondedorNoEscopo<RespondedorMsgBox> responde(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
        caixas << p;
        return vbOK;
    });
    frmAbertura abertura;
    Continuador continua;
    QCOMPARE(int(AtualizaBancoDados(abertura)), int(frmAbertura::FimAtualizacao::Encerra));
    QCOMPARE(caixas.size(), 2);
    QCOMPARE(caixas.front().titulo, naExportacao ? QStringLiteral("Erro") : QStringLiteral("Atenção"));
    QCOMPARE(caixas.back().texto, motivo +
                                      QStringLiteral("\n\nA instalação foi interrompida. Os dados da versão "
                                                     "anterior continuam em ") +
                                      CaminhoBanco() + QStringLiteral(" e nenhum dado foi alterado."));
    QCOMPARE(caixas.back().titulo, QStringLiteral("Atenção"));
    QCOMPARE(ConteudoDe(CaminhoBanco()), antigo);
    QCOMPARE(ConteudoDe(CaminhoBancoNovo()), novo);
    QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::CopiaAntiga(1))));
    QVERIFY(!QFile::exists(pasta.caminho(NomeCopiaImportacao)));
}

QTEST_MAIN(TestImportaTodos)
#include "tst_importatodos.moc"
