// The import of all data and the migration: a whole data file exported and imported back,
// failures that must leave the data file as it was, the window's questions and outcome, and
// the migration run end to end as the start-up window runs it.

#include "ArquivoTexto.h"
#include "Banco.h"
#include "ArquivoDados.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "ConfereCaixa.h"
#include "Continuador.h"
#include "DadosTroca.h"
#include "Erro.h"
#include "ExportaTodos.h"
#include "FimDaMigracao.h"
#include "FixtureBanco.h"
#include "Globais.h"
#include "ImpExpFAC.h"
#include "ImportaTodos.h"
#include "LeituraNegada.h"
#include "Migracao.h"
#include "ProcessoFilho.h"
#include "ProximaAbertura.h"
#include "RoteiroMsgBox.h"
#include "SelecionaPasta.h"
#include "TrocaDeclaracao.h"
#include "Windows1252.h"
#include "frmAbertura.h"
#include "frmExpTodos.h"
#include "frmImpTodos.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <optional>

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

// The menu's run on the folder, each box's text kept (every box titled "Atenção").
ResultadoImportacaoTodos ImportaComoMenu(const QString &origem, QStringList &avisos)
{
    AcompanhamentoImportacao acompanha;
    acompanha.aviso = [&](const QString &texto, const QString &titulo) {
        avisos << texto;
        QCOMPARE(titulo, QStringLiteral("Atenção"));
    };
    OpcoesImportacaoTodos opcoes;
    opcoes.apagaAntes = true;
    return ImportaTodosDados(origem, opcoes, acompanha);
}

const QString PerguntaConfirma =
    QStringLiteral("Será feita a importação das FAC's e das DECLARAÇÕES, para o Pelmora.!\n"
                   "Esta operação vai apagar todos os dados lançados no pelmora.\n"
                   "Deseja continuar ?");

QString PerguntaOrigem(const PastaComBanco &pasta)
{
    return QStringLiteral("A pasta de origem dos arquivos é ") + pasta.pasta() +
           QStringLiteral("/Export .\nDeseja fazer a importação apartir desta pasta ?");
}

// A data file of six taxpayers with their declarations and 3,000 index rows, exported into a
// folder of its own; the data file then lacks the last taxpayer, which the files bring back.
// The rows as the import of all data must leave them.
DadosTroca::Retrato DadosExportados(const QTemporaryDir &origem)
{
    {
        EscopoBanco b;
        Gera(b, 6, 2, 4);
    }
    InsereIndices(CaminhoBanco(), 3000);
    const DadosTroca::Retrato original = RetratoAtual();
    [&] { QVERIFY(ExportaTodosDados().semFalhas()); }();
    CopiaPasta(PastaExport(), origem.path());
    for (const char *sql :
         {"DELETE FROM Declar WHERE Co_Inscricao = ?", "DELETE FROM DeclCamp WHERE Co_Inscricao = ?",
          "DELETE FROM Garantido WHERE Co_Inscricao = ?", "DELETE FROM CONTRIB WHERE Nu_inscricao_estadual = ?"})
        Executa(QLatin1String(sql), {Inscricao(5)});
    Executa(QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = '20000000005'"));
    return original;
}

// A second process rewrote every taxpayer's name and every index row with a small page cache
// and was killed: its pages are in the data file, its hot journal beside it.
void InterrompeReescrita(const QString &banco)
{
    QVERIFY(EscopoBanco::fechaConexoes());
    QVERIFY(InterrompeTransacao(banco, {QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'NÃO GRAVADO'"),
                                        QStringLiteral("UPDATE INDICE SET va_indice = -1")}));
}

// The data file whole, with none of the killed rewrite's pages, at this start and the next two.
void ConfereSemReescrita(const QString &banco)
{
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(!ConfereEstruturaDoArquivo(banco), qPrintable(ConfereEstruturaDoArquivo(banco).motivo));
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte = 'NÃO GRAVADO'"), {}, banco),
                 0);
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM INDICE WHERE va_indice > 0"), {}, banco), 3000);
        const AberturaSeguinte abertura = AbreDeNovo();
        QVERIFY2(abertura.semTropeco(), qPrintable(abertura.caixas.join(QLatin1Char('\n'))));
    }
    QVERIFY(!QFile::exists(banco + QStringLiteral("-journal")));
}

} // namespace

class TestImportaTodos : public QObject {
    Q_OBJECT

private slots:
    void idaEVoltaDeTodosOsDados();
    void recusadosFicamDeFora_data();
    void recusadosFicamDeFora();
    void nadaMudaQuandoFalha_data();
    void nadaMudaQuandoFalha();
    void jornalDeImportacaoMorta_data();
    void jornalDeImportacaoMorta();
    void janelaDoMenu();
    void facRepetidoSemCaixa();
    void sessentaRecusasNumaCaixa();
    void migracao();
    void migracaoInterrompida_data();
    void migracaoInterrompida();
    void migracaoComArquivoAbertoNadaMove();
    void importacaoComGravacaoInterrompida_data();
    void importacaoComGravacaoInterrompida();
    void importacaoComJornalIlegivel();
    void migracaoComGravacaoInterrompida_data();
    void migracaoComGravacaoInterrompida();
    void atividadeAntigaConvertida_data();
    void atividadeAntigaConvertida();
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
    QVERIFY(!QFile::exists(destino.caminho(NomePrograma::TempImportacao)));

    const DadosTroca::Retrato importado = RetratoAtual();
    QCOMPARE(importado.contrib, original.contrib);
    QCOMPARE(importado.socio, original.socio);
    QCOMPARE(importado.declar, original.declar);
    QCOMPARE(importado.garantido, original.garantido);
    QCOMPARE(importado.linhas, original.linhas);
    QCOMPARE(importado.contrib.size(), 30);
    QCOMPARE(importado.socio.size(), 90);
}

// A refused file is left out and named with its reason; the run stores every other file.
void TestImportaTodos::recusadosFicamDeFora_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("recusados");
    QTest::addColumn<QStringList>("motivos"); // a text each reason holds
    QTest::addColumn<int>("caixas");          // refusals shown in a box (a file without its marker gets none)
    QTest::addColumn<int>("contribuintes");
    QTest::addColumn<int>("declaracoes");
    const QString code7 = QStringLiteral(" não encontrado.\nFavor cadastrar");
    const QString code8 = QStringLiteral("Ja consta declaração para esta referência.");
    const QString semMarcaFac = QStringLiteral("Este arquivo não é de Importação e Exportação de FAC");
    const QString semMarcaDec = QStringLiteral("Este arquivo não é de Importação e Exportação de Declaração.");
    QTest::newRow("declaração quebrada") << QStringLiteral("quebrado")
                                         << QStringList{QStringLiteral("D10000000000002_01_2003.txt")}
                                         << QStringList{QStringLiteral("Registro com formato de dados invalido.")} << 1
                                         << 4 << 12;
    // Outside the migration a line of an operation the tables lack refuses its file, as the import
    // of one declaration does.
    QTest::newRow("operação desconhecida")
        << QStringLiteral("operacao") << QStringList{QStringLiteral("D10000000000000_07_2002.txt")}
        << QStringList{QStringLiteral("Operacao nao cadastrada.")} << 1 << 4 << 11;
    QTest::newRow("FAC vazio") << QStringLiteral("vazio") << QStringList{QStringLiteral("F99999999999_01.txt")}
                               << QStringList{QStringLiteral("F99999999999_01.txt - Arquivo vazio.")} << 1 << 4 << 12;
    // Its taxpayer refused, its declarations find no taxpayer.
    QTest::newRow("FAC alterado") << QStringLiteral("alterado")
                                  << QStringList{QStringLiteral("F20000000000_01.txt"),
                                                 QStringLiteral("D10000000000000_07_2002.txt"),
                                                 QStringLiteral("D10000000000000_08_2002.txt"),
                                                 QStringLiteral("D10000000000000_09_2002.txt")}
                                  << QStringList{QStringLiteral("foi alterado depois de gerado."), code7, code7, code7}
                                  << 4 << 3 << 9;
    // The same FAC twice: the second taxpayer row is left out without a box, and its partners
    // with it.
    QTest::newRow("FAC repetido") << QStringLiteral("repetido") << QStringList{QStringLiteral("F20000000000_01.txt")}
                                  << QStringList{QStringLiteral("F20000000000_01.txt\n") +
                                                 MensagemFacJaGravada(QStringLiteral("01"))}
                                  << 0 << 4 << 12;
    QTest::newRow("sem a marca") << QStringLiteral("semMarca")
                                 << QStringList{QStringLiteral("F30000000000_01.txt"),
                                                QStringLiteral("D30000000000000_01_2003.txt")}
                                 << QStringList{semMarcaFac, semMarcaDec} << 0 << 4 << 12;
    // Good files with a declaration given twice, one whose taxpayer is missing and a FAC
    // saved as UTF-16.
    QTest::newRow("misturados") << QStringLiteral("misturados")
                                << QStringList{QStringLiteral("F30000000000_01.txt"),
                                               QStringLiteral("D10000000000001_07_2002b.txt"),
                                               QStringLiteral("D10000000000099_07_2002.txt")}
                                << QStringList{semMarcaFac, code8, QStringLiteral("10000000000099") + code7} << 2 << 4
                                << 12;
}

void TestImportaTodos::recusadosFicamDeFora()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, recusados);
    QFETCH(QStringList, motivos);
    QFETCH(int, caixas);
    QFETCH(int, contribuintes);
    QFETCH(int, declaracoes);
    PastaComBanco pasta;
    {
        EscopoBanco b;
        Gera(b, 4, 1, 3);
    }
    QVERIFY(ExportaTodosDados().semFalhas());
    const QString origem = PastaExport();
    const auto utf16 = [&](const QString &de, const QString &para) {
        const QString texto = Windows1252::decodifica(ConteudoDe(origem + de));
        QByteArray bytes("\xff\xfe");
        bytes.append(reinterpret_cast<const char *>(texto.utf16()), texto.size() * 2);
        Cria(origem + para, bytes);
    };
    if (caso == QLatin1String("quebrado"))
        Cria(origem + QStringLiteral("D10000000000002_01_2003.txt"),
             "DECL_INI01\r\n{0110000000000002200301}\r\nDECL_FIM01\r\n");
    else if (caso == QLatin1String("operacao")) {
        const QString nome = origem + QStringLiteral("D10000000000000_07_2002.txt");
        QByteArray bytes = ConteudoDe(nome);
        QVERIFY(bytes.contains("{03512"));
        Cria(nome, bytes.replace("{03512", "{03999"));
    } else if (caso == QLatin1String("vazio"))
        Cria(origem + QStringLiteral("F99999999999_01.txt"), QByteArray());
    else if (caso == QLatin1String("alterado")) {
        const QString nome = origem + QStringLiteral("F20000000000_01.txt");
        QByteArray bytes = ConteudoDe(nome);
        bytes.replace("Centro", "Centr0");
        Cria(nome, bytes);
    } else if (caso == QLatin1String("repetido"))
        QVERIFY(
            QFile::copy(origem + QStringLiteral("F20000000000_01.txt"), origem + QStringLiteral("F20000000000.txt")));
    else if (caso == QLatin1String("semMarca")) {
        utf16(QStringLiteral("F20000000000_01.txt"), QStringLiteral("F30000000000_01.txt"));
        Cria(origem + QStringLiteral("D30000000000000_01_2003.txt"), QByteArray("\x00\x01\xff\xfe\r\n\x7f", 7));
    } else if (caso == QLatin1String("misturados")) {
        utf16(QStringLiteral("F20000000000_01.txt"), QStringLiteral("F30000000000_01.txt"));
        QVERIFY(QFile::copy(origem + QStringLiteral("D10000000000001_07_2002.txt"),
                            origem + QStringLiteral("D10000000000001_07_2002b.txt")));
        QByteArray semContribuinte = ConteudoDe(origem + QStringLiteral("D10000000000001_07_2002.txt"));
        semContribuinte.replace("{0110000000000001", "{0110000000000099");
        Cria(origem + QStringLiteral("D10000000000099_07_2002.txt"), semContribuinte);
    }

    QStringList avisos;
    const ResultadoImportacaoTodos r = ImportaComoMenu(origem, avisos);
    QCOMPARE(int(r.fim), int(FimImportacaoTodos::Concluida));
    QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::TempImportacao)));
    QStringList nomes;
    for (const ArquivoRecusado &a : r.recusados)
        nomes << a.arquivo;
    QCOMPARE(nomes, recusados);
    for (qsizetype i = 0; i < motivos.size(); ++i)
        QVERIFY2(r.recusados[size_t(i)].motivo.contains(motivos[i]), qPrintable(r.recusados[size_t(i)].motivo));
    QCOMPARE(avisos.size(), caixas);
    for (const QString &aviso : avisos)
        QVERIFY(std::any_of(r.recusados.begin(), r.recusados.end(),
                            [&](const ArquivoRecusado &a) { return a.motivo == aviso; }));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), contribuintes);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM SOCIO")), contribuintes);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), declaracoes);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Garantido")), 3 * declaracoes);
    QCOMPARE(r.facs, contribuintes);
    QCOMPARE(r.declaracoes, declaracoes);
}

// A failure of the disk or of the data file: the data file keeps every byte and the outcome
// says why.
void TestImportaTodos::nadaMudaQuandoFalha_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("disco cheio ao gravar") << QStringLiteral("gatilho");
    QTest::newRow("disco cheio na cópia") << QStringLiteral("copia");
    QTest::newRow("disco cheio na troca") << QStringLiteral("troca");
    QTest::newRow("pasta inexistente") << QStringLiteral("pasta");
}

void TestImportaTodos::nadaMudaQuandoFalha()
{
    QFETCH(QString, caso);
    PastaComBanco pasta;
    {
        EscopoBanco b;
        Gera(b, 4, 1, 3);
    }
    QVERIFY(ExportaTodosDados().semFalhas());
    QString origem = PastaExport();
    // A refused file on the way does not turn the failure into a success.
    Cria(origem + QStringLiteral("F99999999999_01.txt"), QByteArray());
    std::unique_ptr<FalhaArquivoSimulada> falha;
    if (caso == QLatin1String("gatilho"))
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
    const ResultadoImportacaoTodos r = ImportaComoMenu(origem, avisos);
    falha.reset();
    QCOMPARE(int(r.fim), int(FimImportacaoTodos::Falhou));
    QVERIFY(!r.aplicada());
    QVERIFY(ConteudoDe(pasta.banco()) == antes);
    QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::TempImportacao)));
    QVERIFY(!avisos.isEmpty());
    QCOMPARE(r.erro, avisos.back());
    QVERIFY2(r.erro.startsWith(QStringLiteral("Ocorreu um erro durante a importação dos dados cadastrados !!!\r\n")),
             qPrintable(r.erro));
}

// An import killed in the middle of its transaction leaves the working copy's hot journal. A
// FAC imported afterwards, then the next import: that journal never reaches the new copy, so the
// FAC and every other row stay.
void TestImportaTodos::jornalDeImportacaoMorta_data()
{
    QTest::addColumn<bool>("copiaRemovida");
    QTest::newRow("cópia como a morte a deixou") << false;
    // What a start that removed the copy without its journal left.
    QTest::newRow("só o jornal") << true;
}

void TestImportaTodos::jornalDeImportacaoMorta()
{
    QFETCH(bool, copiaRemovida);
    PastaComBanco pasta;
    {
        EscopoBanco b;
        Gera(b, 4, 1, 2);
    }
    const DadosTroca::Retrato original = RetratoAtual();
    QVERIFY(ExportaTodosDados().semFalhas());
    // The last taxpayer comes back in two steps: its FAC alone, then its declarations, which
    // the import refuses without the FAC.
    QTemporaryDir fac;
    QTemporaryDir declaracoes;
    const QStringList facs = QDir(PastaExport()).entryList({QStringLiteral("F20000000003*.txt")});
    const QStringList decs =
        QDir(PastaExport()).entryList({QStringLiteral("D") + Inscricao(3) + QStringLiteral("_*.txt")});
    QCOMPARE(facs.size(), 1);
    QCOMPARE(decs.size(), 2);
    QVERIFY(QFile::copy(PastaExport() + facs.front(), fac.filePath(facs.front())));
    for (const QString &d : decs)
        QVERIFY(QFile::copy(PastaExport() + d, declaracoes.filePath(d)));
    for (const char *sql : {"DELETE FROM Declar WHERE Co_Inscricao = ?", "DELETE FROM DeclCamp WHERE Co_Inscricao = ?",
                            "DELETE FROM Garantido WHERE Co_Inscricao = ?"})
        Executa(QLatin1String(sql), {Inscricao(3)});
    Executa(QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = '20000000003'"));
    Executa(QStringLiteral("DELETE FROM CONTRIB WHERE Nu_inscricao_estadual = ?"), {Inscricao(3)});

    // The import that replaces all data, killed before its commit.
    const QString copia = pasta.caminho(NomePrograma::TempImportacao);
    const QString jornal = copia + QStringLiteral("-journal");
    QVERIFY(QFile::copy(pasta.banco(), copia));
    QVERIFY(InterrompeTransacao(copia, {QStringLiteral("DELETE FROM SOCIO"), QStringLiteral("DELETE FROM CONTRIB")}));
    if (copiaRemovida)
        QVERIFY(QFile::remove(copia));

    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo importado com sucesso"), QStringLiteral("Aviso"));
        ImportaFAC(fac.filePath(facs.front()), true);
    }
    const DadosTroca::Retrato comFac = RetratoAtual();
    QCOMPARE(comFac.contrib.size(), 4);

    AcompanhamentoImportacao acompanha;
    acompanha.aviso = [](const QString &texto, const QString &) { QFAIL(qPrintable(texto)); };
    const ResultadoImportacaoTodos r = ImportaTodosDados(declaracoes.path() + QLatin1Char('/'), {}, acompanha);
    QCOMPARE(int(r.fim), int(FimImportacaoTodos::Concluida));
    QCOMPARE(r.declaracoes, 2);
    // The FAC as its import stored it, the declarations as they were at first.
    DadosTroca::Retrato esperado = original;
    esperado.contrib = comFac.contrib;
    esperado.socio = comFac.socio;
    QVERIFY(RetratoAtual() == esperado);
    {
        EscopoBanco b;
        QCOMPARE(b.consulta(QStringLiteral("PRAGMA integrity_check")).texto(0), QStringLiteral("ok"));
    }
    QVERIFY(!QFile::exists(copia));
    QVERIFY(!QFile::exists(jornal));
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
    const QString origem = PerguntaOrigem(pasta);
    const auto anterior = InstalaRespondedorSelecionaPasta([](int, const QString &) { return QString(); });

    for (int cancela = 0; cancela < 3; ++cancela) {
        frmImpTodos janela;
        janela.strTipoImp = QStringLiteral("X");
        RoteiroMsgBox caixas;
        caixas.espera(PerguntaConfirma, QStringLiteral("Fazer importação de Dados"), cancela == 0 ? vbCancel : vbOK);
        if (cancela > 0)
            caixas.espera(origem, QStringLiteral("Pasta Origem"), cancela == 1 ? vbCancel : vbNo);
        janela.Form_Load();
        QVERIFY(caixas.completo());
        QVERIFY(janela.cancelada);
        QCOMPARE(janela.ui.Label1->text(), QStringLiteral("Importação cancelada. Nenhum dado foi alterado."));
        QVERIFY(ConteudoDe(pasta.banco()) == antes);
    }
    InstalaRespondedorSelecionaPasta(anterior);

    // Two refused files: the others stored, the reasons in the window and, once the import has
    // let the data file go, in one box.
    Cria(PastaExport() + QStringLiteral("F99999999999_01.txt"), QByteArray());
    Cria(PastaExport() + QStringLiteral("D99999999999999_01_2004.txt"), QByteArray());
    {
        frmImpTodos janela;
        janela.strTipoImp = QStringLiteral("X");
        RoteiroMsgBox caixas;
        caixas.espera(PerguntaConfirma, QStringLiteral("Fazer importação de Dados"), vbOK);
        caixas.espera(origem, QStringLiteral("Pasta Origem"), vbYes);
        const QString vazio = QStringLiteral("Ocorreu um erro durante a importação dos dados cadastrados !!!\r\n"
                                             "F99999999999_01.txt - Arquivo vazio.");
        const QString vazioD = QStringLiteral("Ocorreu um erro durante a importação dos dados cadastrados !!!\r\n"
                                              "D99999999999999_01_2004.txt - Arquivo vazio.");
        caixas.espera(vazio + QStringLiteral("\r\n\r\n") + vazioD, QStringLiteral("Atenção"));
        janela.Form_Load();
        QVERIFY(caixas.completo());
        QCOMPARE(janela.ui.Label1->text(), QStringLiteral("Dados importados, exceto 2 arquivo(s) recusado(s)."));
        QVERIFY(janela.ui.txtOcorrencias->toPlainText().contains(QString(vazio).replace(u'\r', QString())));
        QVERIFY(janela.ui.txtOcorrencias->toPlainText().contains(QString(vazioD).replace(u'\r', QString())));
        QVERIFY(janela.ui.txtOcorrencias->toPlainText().endsWith(
            QStringLiteral("Arquivos lidos: 11 (FAC: 3, declarações: 6).")));
        QCOMPARE(janela.ui.txtTotalRegistros->text(), QStringLiteral("11"));
        QVERIFY(janela.resultado.aplicada());
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 3);
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 6);
    }
    QVERIFY(QFile::remove(PastaExport() + QStringLiteral("F99999999999_01.txt")));
    QVERIFY(QFile::remove(PastaExport() + QStringLiteral("D99999999999999_01_2004.txt")));

    frmImpTodos janela;
    janela.strTipoImp = QStringLiteral("X");
    RoteiroMsgBox caixas;
    caixas.espera(PerguntaConfirma, QStringLiteral("Fazer importação de Dados"), vbOK);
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

// A FAC file whose taxpayer a file before it stored already (same key and sequence): left out
// and listed with its reason, with no box; the run goes on.
void TestImportaTodos::facRepetidoSemCaixa()
{
    PastaComBanco pasta;
    {
        EscopoBanco b;
        Gera(b, 3, 1, 2);
    }
    QVERIFY(ExportaTodosDados().semFalhas());
    QVERIFY(QFile::copy(PastaExport() + QStringLiteral("F20000000000_01.txt"),
                        PastaExport() + QStringLiteral("F20000000000.txt")));
    frmImpTodos janela;
    janela.strTipoImp = QStringLiteral("X");
    RoteiroMsgBox caixas;
    caixas.espera(PerguntaConfirma, QStringLiteral("Fazer importação de Dados"), vbOK);
    caixas.espera(PerguntaOrigem(pasta), QStringLiteral("Pasta Origem"), vbYes);
    janela.Form_Load();
    QVERIFY(caixas.completo());
    QVERIFY(janela.resultado.aplicada());
    QCOMPARE(janela.ui.Label1->text(), QStringLiteral("Dados importados, exceto 1 arquivo(s) recusado(s)."));
    const QString ocorrencias = janela.ui.txtOcorrencias->toPlainText();
    QVERIFY2(ocorrencias.contains(QStringLiteral("F20000000000_01.txt:\nF20000000000_01.txt\n") +
                                  MensagemFacJaGravada(QStringLiteral("01"))),
             qPrintable(ocorrencias));
    QVERIFY(!ocorrencias.contains(QStringLiteral("3022")));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 3);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM SOCIO")), 3);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 6);
}

// Sixty refused files through the menu's run, every box a real one answered with Enter: the
// refusals come in one box, whole on the screen with its button, that lists them all and scrolls
// to the last one.
void TestImportaTodos::sessentaRecusasNumaCaixa()
{
    PastaComBanco pasta;
    {
        EscopoBanco b;
        Gera(b, 3, 1, 2);
    }
    QVERIFY(ExportaTodosDados().semFalhas());
    QStringList recusados;
    for (int i = 0; i < 60; ++i) {
        recusados << QStringLiteral("F999999999%1_01.txt").arg(i, 2, 10, QLatin1Char('0'));
        Cria(PastaExport() + recusados.constLast(), QByteArray());
    }
    QStringList titulos;
    QString lista;
    QString falha;
    QTimer vigia;
    QPointer<QMessageBox> vista;
    connect(&vigia, &QTimer::timeout, &vigia, [&] {
        auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!caixa || !caixa->isVisible() || caixa == vista)
            return;
        vista = caixa;
        titulos << caixa->windowTitle();
        if (caixa->windowTitle() == QStringLiteral("Atenção")) {
            lista = caixa->text();
            falha = ForaDaArea(caixa, caixa->frameGeometry(), caixa->screen()->availableGeometry());
            if (falha.isEmpty())
                falha = RolaAteOFim(caixa);
        }
        QTest::keyClick(caixa->focusWidget() ? caixa->focusWidget() : caixa, Qt::Key_Return);
    });
    vigia.start(10);
    frmImpTodos janela;
    janela.strTipoImp = QStringLiteral("X");
    janela.Form_Load();
    QCOMPARE(titulos, (QStringList{QStringLiteral("Fazer importação de Dados"), QStringLiteral("Pasta Origem"),
                                   QStringLiteral("Atenção")}));
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
    for (const QString &nome : recusados)
        QVERIFY2(lista.contains(nome + QStringLiteral(" - Arquivo vazio.")), qPrintable(nome));
    QCOMPARE(janela.ui.Label1->text(), QStringLiteral("Dados importados, exceto 60 arquivo(s) recusado(s)."));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 3);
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

// A migration the disk or the engine does not let complete stops with both data files as they were.
void TestImportaTodos::migracaoInterrompida_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("titulos"); // of the boxes before the last one
    const QString erro = QStringLiteral("Erro"), atencao = QStringLiteral("Atenção");
    QTest::newRow("disco que falha na exportação") << QStringLiteral("exportacao") << QStringList{erro};
    QTest::newRow("falha ao gravar no arquivo novo") << QStringLiteral("gravacao") << QStringList{atencao};
    // A file of the export that comes back empty (the disk lost it) is refused on the way back: the
    // counts differ, so nothing is taken. The refusal and the failure come in one box, once the
    // import has let the file go.
    QTest::newRow("arquivo que volta vazio") << QStringLiteral("recusa") << QStringList{atencao};
}

void TestImportaTodos::migracaoInterrompida()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, titulos);
    PastaComBanco pasta;
    {
        EscopoBanco b;
        Gera(b, 3, 1, 2);
    }
    CriaBancoDeTeste(pasta.pasta(), NomePrograma::BancoNovo);
    QString motivo = QStringLiteral("A importação dos dados não foi concluída.");
    std::optional<FalhaArquivoSimulada> disco;
    std::function<void()> exportado;
    if (caso == QLatin1String("exportacao")) {
        // The files of Export synced at the end of the export: the disk is gone.
        QDir().mkpath(CaminhoNoPrograma(NomePrograma::Export));
        disco.emplace(EtapaArquivo::Conclusao, EIO, CaminhoNoPrograma(NomePrograma::Export));
        motivo = QStringLiteral("A exportação dos dados teve 1 falha(s).");
    } else if (caso == QLatin1String("gravacao")) {
        Executa(QStringLiteral("CREATE TRIGGER cheio BEFORE INSERT ON SOCIO BEGIN "
                               "SELECT RAISE(ABORT, 'database or disk is full'); END"),
                {}, CaminhoBancoNovo());
    } else {
        exportado = [] { QFile(PastaExport() + NomeArquivoDeclaracao(Inscricao(0), Referencia(0))).resize(0); };
    }
    const QByteArray antigo = ConteudoDe(CaminhoBanco());
    const QByteArray novo = ConteudoDe(CaminhoBancoNovo());

    QList<PedidoMsgBox> caixas;
    RespondedorNoEscopo<RespondedorMsgBox> responde(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
        caixas << p;
        return vbOK;
    });
    frmAbertura abertura;
    Continuador continua(exportado);
    QCOMPARE(int(AtualizaBancoDados(abertura)), int(frmAbertura::FimAtualizacao::Encerra));
    disco.reset();
    QCOMPARE(caixas.size(), titulos.size() + 1);
    for (qsizetype i = 0; i < titulos.size(); ++i) {
        QCOMPARE(caixas[i].titulo, titulos[i]);
        // No box says that the installation goes on before the one that stops it.
        QVERIFY2(!caixas[i].texto.contains(QStringLiteral("instalação continua")), qPrintable(caixas[i].texto));
    }
    QCOMPARE(caixas.back().texto, motivo +
                                      QStringLiteral("\n\nA instalação foi interrompida. Os dados da versão "
                                                     "anterior continuam em ") +
                                      CaminhoBanco() + QStringLiteral(" e nenhum dado foi alterado."));
    QCOMPARE(caixas.back().titulo, QStringLiteral("Atenção"));
    QCOMPARE(ConteudoDe(CaminhoBanco()), antigo);
    QCOMPARE(ConteudoDe(CaminhoBancoNovo()), novo);
    QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::CopiaAntiga(1))));
    QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::TempImportacao)));
}

// A scope still on the data file when the new file is put in place refuses the migration
// before any file moved: no copy of the old file, the empty new file still there.
void TestImportaTodos::migracaoComArquivoAbertoNadaMove()
{
    PastaComBanco pasta;
    CriaBancoDeTeste(pasta.pasta(), NomePrograma::BancoNovo);
    ArquivoDeTrabalho trabalho(CriaBancoDeTeste(pasta.pasta(), NomePrograma::TempMigracao));
    const QByteArray antigo = ConteudoDe(CaminhoBanco());
    {
        EscopoBanco aberto;
        try {
            PoeMigracaoNoLugar(trabalho, CaminhoBanco());
            QFAIL("put in place under an open scope");
        } catch (const Erro &e) {
            QCOMPARE(e.numero(), NumeroErro::ErroAcessoArquivo);
        }
    }
    QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::CopiaAntiga(1))));
    QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::BancoMigrado)));
    QVERIFY(QFile::exists(CaminhoBancoNovo()));
    QVERIFY(QFile::exists(trabalho.caminho()));
    QCOMPARE(ConteudoDe(CaminhoBanco()), antigo);
}

void TestImportaTodos::importacaoComGravacaoInterrompida_data()
{
    QTest::addColumn<bool>("apagaAntes");
    QTest::newRow("the menu's run, all data deleted first") << true;
    QTest::newRow("the files added to the data") << false;
}

// The import of all data over a data file holding a killed write's pages: its working copy holds
// the rows committed before that write, never the write's pages, and the outcome is whole.
void TestImportaTodos::importacaoComGravacaoInterrompida()
{
    QFETCH(bool, apagaAntes);
    PastaComBanco pasta;
    QTemporaryDir origem;
    const DadosTroca::Retrato original = DadosExportados(origem);
    InterrompeReescrita(pasta.banco());

    QStringList avisos;
    AcompanhamentoImportacao acompanha;
    acompanha.aviso = [&](const QString &texto, const QString &) { avisos << texto; };
    OpcoesImportacaoTodos opcoes;
    opcoes.apagaAntes = apagaAntes;
    const ResultadoImportacaoTodos r = ImportaTodosDados(origem.path() + QLatin1Char('/'), opcoes, acompanha);
    QCOMPARE(int(r.fim), int(FimImportacaoTodos::Concluida));
    // Added to the data, the files already there are refused; deleted first, none.
    QCOMPARE(avisos.isEmpty(), apagaAntes);
    QVERIFY(RetratoAtual() == original);
    QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::TempImportacao)));
    ConfereSemReescrita(pasta.banco());
    QVERIFY(RetratoAtual() == original);
}

// The data file's hot journal cannot be read (the program runs as a user without the right to
// read it): the import refuses before it copies anything, and the file and the journal stay.
void TestImportaTodos::importacaoComJornalIlegivel()
{
    PastaComBanco pasta;
    QTemporaryDir origem;
    DadosExportados(origem);
    InterrompeReescrita(pasta.banco());
    const QString jornal = pasta.banco() + QStringLiteral("-journal");
    const QByteArray bytes = ConteudoDe(pasta.banco());
    const QByteArray bytesJornal = ConteudoDe(jornal);
    const QStringList entradas = QDir(pasta.pasta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QStringList avisos;
    ResultadoImportacaoTodos r;
    {
        LeituraNegada negada(jornal);
        QVERIFY(negada.recusada());
        r = ImportaComoMenu(origem.path() + QLatin1Char('/'), avisos);
    }
    QCOMPARE(int(r.fim), int(FimImportacaoTodos::Falhou));
    QCOMPARE(r.erro,
             MensagemErroImportacaoTodos(
                 QStringLiteral("70 - Uma gravação interrompida do arquivo não pôde ser desfeita: ") + pasta.banco() +
                 QStringLiteral("\nO arquivo que a desfaz não pode ser lido. Permissão negada: ") + jornal));
    QCOMPARE(avisos, QStringList{r.erro});
    QCOMPARE(ConteudoDe(pasta.banco()), bytes);
    QCOMPARE(ConteudoDe(jornal), bytesJornal);
    QCOMPARE(QDir(pasta.pasta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entradas);
}

void TestImportaTodos::migracaoComGravacaoInterrompida_data()
{
    QTest::addColumn<bool>("inteira");
    QTest::newRow("the whole migration") << true;
    QTest::newRow("the old file kept, the new one put in place") << false;
}

// The migration over a data file holding a killed write's pages: the old file kept under its
// numbered name holds the rows committed before that write, whole, and so does the new one.
void TestImportaTodos::migracaoComGravacaoInterrompida()
{
    QFETCH(bool, inteira);
    PastaComBanco pasta;
    {
        EscopoBanco b;
        Gera(b, 6, 2, 4);
    }
    InsereIndices(pasta.banco(), 3000);
    const QStringList gravado = ConteudoDoBanco();
    CriaBancoDeTeste(pasta.pasta(), NomePrograma::BancoNovo);
    InterrompeReescrita(pasta.banco());
    const QString antigo = pasta.caminho(NomePrograma::CopiaAntiga(1));

    if (inteira) {
        frmAbertura abertura;
        Continuador continua;
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Instalação concluída, Tenha um bom Trabalho "), QStringLiteral("Aviso"));
        QCOMPARE(int(AtualizaBancoDados(abertura)), int(frmAbertura::FimAtualizacao::Concluida));
        QVERIFY(caixas.completo());
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 6);
    } else {
        ArquivoDeTrabalho trabalho(CriaBancoDeTeste(pasta.pasta(), NomePrograma::TempMigracao));
        InsereIndices(trabalho.caminho(), 3000);
        const QStringList novo = ConteudoDoBanco(trabalho.caminho());
        PoeMigracaoNoLugar(trabalho, pasta.banco());
        // As the end of the migration, once it told the user.
        EncerraMigracao();
        QCOMPARE(ConteudoDoBanco(), novo);
    }
    QVERIFY(!ConfereEstruturaDoArquivo(antigo));
    QCOMPARE(ConteudoDoBanco(antigo), gravado);
    QVERIFY(!QFile::exists(antigo + QStringLiteral("-journal")));
    QVERIFY(!QFile::exists(CaminhoBancoNovo()));
    ConfereSemReescrita(pasta.banco());
}

// A taxpayer of an older installation whose activities are an old code of the shipped
// conversion table comes out of the import of all data, and of the migration, with the new code;
// a code that neither table knows is still blanked.
void TestImportaTodos::atividadeAntigaConvertida_data()
{
    QTest::addColumn<bool>("migra");
    QTest::newRow("import of all data") << false;
    QTest::newRow("migration") << true;
}

void TestImportaTodos::atividadeAntigaConvertida()
{
    QFETCH(bool, migra);
    const QString antigo = QStringLiteral("1091100"), novo = QStringLiteral("1091101");
    const QString outra = QStringLiteral("0111301"), desconhecido = QStringLiteral("9999999");
    PastaComBanco pasta;
    QCOMPARE(Coluna(QStringLiteral("SELECT para FROM Conversao_Atividade WHERE De = ?"), {antigo}),
             QStringList{novo});
    {
        EscopoBanco b;
        Gera(b, 3, 1, 1);
        const QString sql = QStringLiteral("UPDATE CONTRIB SET Co_ativ_economica = ?, co_atv_secundaria = ? "
                                           "WHERE Nu_inscricao_estadual = ?");
        b.executa(sql, {antigo, antigo + outra + antigo, Inscricao(0)});
        b.executa(sql, {desconhecido, outra, Inscricao(1)});
        b.executa(sql, {novo, QString(), Inscricao(2)});
        // The older installation's table may lack the code: what counts is the new file's.
        if (migra)
            b.executa(QStringLiteral("DELETE FROM ATIVECON WHERE Co_atividade_economica = ?"), {antigo});
    }
    if (migra) {
        CriaBancoDeTeste(pasta.pasta(), NomePrograma::BancoNovo);
        Executa(QStringLiteral("UPDATE PARAMETRO SET db_versao = 47"), {}, CaminhoBancoNovo());
        frmAbertura abertura;
        Continuador continua;
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Instalação concluída, Tenha um bom Trabalho "), QStringLiteral("Aviso"));
        QCOMPARE(int(AtualizaBancoDados(abertura)), int(frmAbertura::FimAtualizacao::Concluida));
        QVERIFY2(caixas.completo(), qPrintable(caixas.falhas()));
    } else {
        QVERIFY(ExportaTodosDados().semFalhas());
        QStringList avisos;
        QVERIFY(ImportaComoMenu(PastaExport(), avisos).aplicada());
        QCOMPARE(avisos, QStringList());
    }
    const auto atividades = [](int i) {
        return Coluna(QStringLiteral("SELECT Co_ativ_economica || '/' || co_atv_secundaria FROM CONTRIB "
                                     "WHERE Nu_inscricao_estadual = ?"),
                      {Inscricao(i)});
    };
    QCOMPARE(atividades(0), QStringList{novo + u'/' + novo + outra + novo});
    QCOMPARE(atividades(1), QStringList{u'/' + outra});
    QCOMPARE(atividades(2), QStringList{novo + u'/'});
}

QTEST_MAIN(TestImportaTodos)
#include "tst_importatodos.moc"
