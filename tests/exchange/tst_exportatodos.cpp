// The export of all data: the Export and ExportAnt folders, one file per FAC and per
// declaration through the single writers, the count, and failures returned to the caller.

#include "TrocaDeclaracao.h"
#include "Erro.h"
#include "TrocaFac.h"
#include "ArquivoTexto.h"
#include "Banco.h"
#include "ExportaTodos.h"
#include "FixtureBanco.h"
#include "ImpExpDec.h"
#include "ImpExpFAC.h"
#include "ImportaTodos.h"
#include "Windows1252.h"
#include "RoteiroMsgBox.h"
#include "frmExpTodos.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <tuple>

namespace {

// Adds a FAC with only document, sequence, inscrição and name, plus one partner under the same
// document and sequence.
void InsereFac(const QString &doc, const QString &seq, const QString &inscricao)
{
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                           "No_contribuinte) VALUES (?, ?, ?, 'Nome')"),
            {doc, seq, inscricao});
    Executa(QStringLiteral("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, No_socio) "
                           "VALUES (?, ?, '98765432100', 'Sócio')"),
            {doc, seq});
}

// Adds a declaration for the inscrição and a yyyymm reference with In_Retificadora 'N', and one
// T013 line holding the values 1 to 5. Later checks find its fifth value, 5, after an import.
void InsereDeclaracao(const QString &inscricao, const QString &ref)
{
    Executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao, In_Retificadora) VALUES (?, ?, 'N')"),
            {inscricao, ref});
    InsereLinha(inscricao, ref, QStringLiteral("T013"), {1, 2, 3, 4, 5});
}

// Writes conteudo, "x" unless given. A failed open ends only this helper, not the calling test,
// and the QFile closes when it goes out of scope.
void Cria(const QString &caminho, const QByteArray &conteudo = "x")
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Names of plain files only, sorted by name; subfolders such as Export/sub are left out of every
// comparison.
QStringList Arquivos(const QString &pasta) { return QDir(pasta).entryList(QDir::Files, QDir::Name); }

} // namespace

class TestExportaTodos : public QObject {
    Q_OBJECT

private slots:
    void semPastaExport();
    void arquivosAnterioresVaoParaExportAnt();
    void arquivoQueNaoSeMoveEhInformadoUmaVez();
    void umArquivoPorFacEDeclaracao();
    void nomesRepetidosSaoFalhas();
    void linhaSemOperacaoFicaDeFora();
    void sincroniaFinalFalhaSemArquivoPelaMetade();
    void falhaDeTodoArquivoUmaVez_data();
    void falhaDeTodoArquivoUmaVez();
    void janelaMostraContagemEFalhas();
    void textoQueOArquivoNaoComportaVaiComInterrogacao();
    void valorQueOArquivoNaoComportaVaiComoOLeitorAceita_data();
    void valorQueOArquivoNaoComportaVaiComoOLeitorAceita();
};

void TestExportaTodos::semPastaExport()
{
    PastaComBanco pasta;
    // With no rows and no Export folder, the export creates Export but no ExportAnt, and counts
    // zero.
    const ResultadoExportacaoTodos r = ExportaTodosDados();
    QVERIFY(r.semFalhas());
    QVERIFY(QFileInfo(pasta.caminho(QStringLiteral("Export"))).isDir());
    QVERIFY(!QFileInfo::exists(pasta.caminho(QStringLiteral("ExportAnt"))));
    QCOMPARE(r.contagem, 0);
}

void TestExportaTodos::arquivosAnterioresVaoParaExportAnt()
{
    PastaComBanco pasta;
    // Export holds a subfolder and two files; ExportAnt holds an older namesake of one of them and
    // a file of its own.
    QDir(pasta.pasta()).mkpath(QStringLiteral("Export/sub"));
    QDir(pasta.pasta()).mkpath(QStringLiteral("ExportAnt"));
    Cria(pasta.caminho(QStringLiteral("Export/F11222333000181.txt")), "novo");
    Cria(pasta.caminho(QStringLiteral("Export/outro.doc")));
    Cria(pasta.caminho(QStringLiteral("ExportAnt/F11222333000181.txt")), "velho");
    Cria(pasta.caminho(QStringLiteral("ExportAnt/antigo.txt")));
    const ResultadoExportacaoTodos r = ExportaTodosDados();
    QVERIFY2(r.semFalhas(), qPrintable(r.falhas.join(QLatin1Char('\n'))));
    // The empty data file writes nothing, so Export ends with no files while its subfolder stays.
    QCOMPARE(Arquivos(pasta.caminho(QStringLiteral("Export"))), QStringList());
    QVERIFY(QFileInfo(pasta.caminho(QStringLiteral("Export/sub"))).isDir());
    // ExportAnt keeps its own file and gains the two moved ones, the namesake being replaced.
    QCOMPARE(Arquivos(pasta.caminho(QStringLiteral("ExportAnt"))),
             (QStringList{QStringLiteral("F11222333000181.txt"), QStringLiteral("antigo.txt"),
                          QStringLiteral("outro.doc")}));
    // The moved copy "novo" replaced the older "velho".
    QCOMPARE(ConteudoDe(pasta.caminho(QStringLiteral("ExportAnt/F11222333000181.txt"))), QByteArray("novo"));
}

// A file whose namesake in ExportAnt cannot be replaced (a folder there): reported once, the
// other files moved, the export done, and the failure handed back.
void TestExportaTodos::arquivoQueNaoSeMoveEhInformadoUmaVez()
{
    PastaComBanco pasta;
    InsereFac(QStringLiteral("11222333000181"), QStringLiteral("01"), QStringLiteral("10000000000019"));
    QDir(pasta.pasta()).mkpath(QStringLiteral("Export"));
    // mkpath makes ExportAnt/preso.txt a folder, so the Export file of that name cannot be moved
    // onto it.
    QDir(pasta.pasta()).mkpath(QStringLiteral("ExportAnt/preso.txt"));
    Cria(pasta.caminho(QStringLiteral("Export/preso.txt")));
    Cria(pasta.caminho(QStringLiteral("Export/livre.txt")));
    int falhasMostradas = 0;
    // The options' second member is called with each failure as it is shown; the first, the count
    // callback, is left empty.
    const ResultadoExportacaoTodos r = ExportaTodosDados({{}, [&](const QString &) { ++falhasMostradas; }});
    // One failure for the stuck file, shown once, while the export goes on.
    QCOMPARE(r.falhas.size(), 1);
    QCOMPARE(falhasMostradas, 1);
    QVERIFY(
        r.falhas.front().startsWith(QStringLiteral("Ocorreu o seguinte erro durante\na recuperação dos dados.\n\n")));
    QVERIFY(r.falhas.front().endsWith(QStringLiteral("\n\nTodavia, a instalação continua.")));
    // Export ends with the new FAC file and the file that could not move; livre.txt went to
    // ExportAnt.
    QCOMPARE(Arquivos(pasta.caminho(QStringLiteral("Export"))),
             (QStringList{QStringLiteral("F11222333000181.txt"), QStringLiteral("preso.txt")}));
    QCOMPARE(r.facs, 1);
}

void TestExportaTodos::umArquivoPorFacEDeclaracao()
{
    PastaComBanco pasta;
    InsereFac(QStringLiteral("12345678909"), QStringLiteral("01"), QStringLiteral("10000000000019"));
    InsereFac(QStringLiteral("12345678909"), QStringLiteral("02"), QStringLiteral("10000000000027"));
    InsereFac(QStringLiteral("11222333000181"), QStringLiteral("01"), QStringLiteral("10000000000035"));
    // Twelve references, 200401 to 200412, the month zero-padded by arg.
    for (int mes = 1; mes <= 12; ++mes)
        InsereDeclaracao(QStringLiteral("10000000000019"), QStringLiteral("2004%1").arg(mes, 2, 10, QLatin1Char('0')));
    QList<int> contagens;
    // The count callback is recorded, and the check below finds it was never called in this run.
    const ResultadoExportacaoTodos r = ExportaTodosDados({[&](int c) { contagens << c; }, {}});
    QVERIFY(r.semFalhas());
    QCOMPARE(r.facs, 3);
    QCOMPARE(r.declaracoes, 12);
    // 3 FACs plus 12 declarations give a count of 15, one file each.
    QCOMPARE(r.contagem, 15);
    QCOMPARE(contagens, QList<int>{});
    const QString exp = pasta.caminho(QStringLiteral("Export"));
    QCOMPARE(Arquivos(exp).size(), 15);
    // The same bytes as the single FAC export; the declaration carries record 27.
    QTemporaryDir unica;
    // The single export writes into its own folder with no box, for a byte comparison with the
    // export of all data.
    ExportaFAC(QStringLiteral("12345678909"), QStringLiteral("02"), unica.path(), false);
    QCOMPARE(ConteudoDe(exp + QStringLiteral("/F12345678909_02.txt")),
             ConteudoDe(unica.filePath(QStringLiteral("F12345678909_02.txt"))));
    // The declaration file name reverses the reference: 200407 becomes _07_2004 after the
    // inscrição.
    QVERIFY(ConteudoDe(exp + QStringLiteral("/D10000000000019_07_2004.txt")).contains("{27"));
}

void TestExportaTodos::nomesRepetidosSaoFalhas()
{
    PastaComBanco pasta;
    InsereFac(QStringLiteral("12345678909"), QStringLiteral("01"), QStringLiteral("10000000000019"));
    // The trailing blank is dropped from the name, so both FACs map to F12345678909_01.txt. The
    // first is written and the second becomes a failure.
    InsereFac(QStringLiteral("12345678909 "), QStringLiteral("01"), QStringLiteral("10000000000027"));
    const ResultadoExportacaoTodos r = ExportaTodosDados();
    QCOMPARE(r.facs, 1);
    QCOMPARE(r.falhas.size(), 1);
    // The failure names the file that was already written.
    QVERIFY(r.falhas.front().contains(QStringLiteral("F12345678909_01.txt já foi gravado nesta exportação.")));
}

// The export of all data reads the operations once for every taxpayer; a line whose code is
// not an operation has no place in the file: the single export leaves it out, the files the same
// bytes, and the export of all data names it with its month and values.
void TestExportaTodos::linhaSemOperacaoFicaDeFora()
{
    PastaComBanco pasta;
    InsereFac(QStringLiteral("12345678909"), QStringLiteral("01"), QStringLiteral("10000000000019"));
    // The line from InsereDeclaracao is a known operation, T013.
    InsereDeclaracao(QStringLiteral("10000000000019"), QStringLiteral("200401"));
    // Z999 is not an operation code, so this line has no place in the file.
    InsereLinha(QStringLiteral("10000000000019"), QStringLiteral("200401"), QStringLiteral("Z999"), {7, 7, 7, 7, 7});
    // This inscrição has no FAC, yet its declaration is still exported, which makes two
    // declarations.
    InsereDeclaracao(QStringLiteral("10000000000027"), QStringLiteral("200402"));
    const ResultadoExportacaoTodos r = ExportaTodosDados();
    QVERIFY(r.semFalhas());
    QCOMPARE(r.declaracoes, 2);
    QCOMPARE(r.aviso.declaracoes.size(), size_t(1));
    QCOMPARE(r.aviso.declaracoes.front().referencia, QStringLiteral("200401"));
    // The notice describes the left-out line by its code, what became of it, and its five values
    // written with decimal commas.
    const std::vector<ValorTrocado> linhaDeFora{{QStringLiteral("operação \"Z999\""),
                                                 QStringLiteral("não foi exportada"),
                                                 QStringLiteral("valores 7,00; 7,00; 7,00; 7,00; 7,00"), true}};
    QVERIFY(r.aviso.declaracoes.front().trocas == linhaDeFora);
    QVERIFY(r.aviso.declaracoesDeFora.empty());
    // The installation's: the new data file will not have the line, so it is among what is left out.
    const ResultadoExportacaoTodos instalacao = ExportaTodosDados({{}, {}, true});
    QVERIFY(instalacao.semFalhas());
    QVERIFY(instalacao.aviso.declaracoes.empty());
    QCOMPARE(instalacao.aviso.declaracoesDeFora.size(), size_t(1));
    QCOMPARE(instalacao.aviso.declaracoesDeFora.front().referencia, QStringLiteral("200401"));
    QVERIFY(instalacao.aviso.declaracoesDeFora.front().trocas == linhaDeFora);
    QTemporaryDir unica;
    // Each declaration written alone with OpcoesEscritaDeclaracao{true} must match, byte for byte,
    // the file from the export of all data.
    for (const auto &[inscricao, ref, nome] :
         {std::tuple{"10000000000019", "200401", "D10000000000019_01_2004.txt"},
          std::tuple{"10000000000027", "200402", "D10000000000027_02_2004.txt"}}) {
        {
            EscopoBanco banco;
            GravaArquivoDeclaracao(banco, QString::fromLatin1(inscricao), QString::fromLatin1(ref), unica.path(),
                                   OpcoesEscritaDeclaracao{true});
        }
        const QByteArray todos = ConteudoDe(pasta.caminho(QStringLiteral("Export/") + QString::fromLatin1(nome)));
        QCOMPARE(todos, ConteudoDe(unica.filePath(QString::fromLatin1(nome))));
        QVERIFY(todos.contains("{27"));
    }
    // Read with the types given or by itself, the declaration has both lines, the one of no
    // operation without a type.
    EscopoBanco banco;
    const TiposOperacao tipos = LeTiposOperacao(banco);
    // Runs once with the types read above and once with nullptr, so the caller-given types and the
    // reader's own lookup must give the same lines.
    for (const TiposOperacao *dados : {&tipos, static_cast<const TiposOperacao *>(nullptr)}) {
        const std::vector<DeclaracaoTroca> d =
            LeDeclaracoesDoBanco(banco, QStringLiteral("10000000000019"), QString(), false, dados);
        QCOMPARE(d.size(), size_t(1));
        QCOMPARE(d.front().linhas.size(), size_t(2));
        QCOMPARE(d.front().linhas.front().codigo, QStringLiteral("T013"));
        // T013 takes its type and description from the operation types.
        QCOMPARE(d.front().linhas.front().tipoOperacao, QStringLiteral("9"));
        QCOMPARE(d.front().linhas.front().descricao, QStringLiteral("Complemento 7 da declaração"));
        QCOMPARE(d.front().linhas.back().codigo, QStringLiteral("Z999"));
        // Z999 stays in the declaration that is read, with an empty type.
        QCOMPARE(d.front().linhas.back().tipoOperacao, QString());
    }
}

// The files are synced together at the end: when that fails the export says so, and none
// of them is left in the folder as if it were whole.
void TestExportaTodos::sincroniaFinalFalhaSemArquivoPelaMetade()
{
    PastaComBanco pasta;
    InsereFac(QStringLiteral("12345678909"), QStringLiteral("01"), QStringLiteral("10000000000019"));
    InsereDeclaracao(QStringLiteral("10000000000019"), QStringLiteral("200401"));
    const QString exp = pasta.caminho(QStringLiteral("Export"));
    QVERIFY(QDir().mkpath(exp));
    ResultadoExportacaoTodos r;
    {
        // The final step fails with EIO for the Export folder until the block ends; the checks run
        // after the simulation is gone.
        FalhaArquivoSimulada falha(EtapaArquivo::Conclusao, EIO, exp);
        r = ExportaTodosDados();
    }
    QCOMPARE(r.falhas.size(), 1);
    // The message names the folder by its absolute path.
    QVERIFY2(r.falhas.front().contains(QStringLiteral("Disco não está pronto: ") + QFileInfo(exp).absoluteFilePath()),
             qPrintable(r.falhas.front()));
    // No file is left in Export, not even those written before the final step.
    QCOMPARE(Arquivos(exp), QStringList{});
}

void TestExportaTodos::falhaDeTodoArquivoUmaVez_data()
{
    QTest::addColumn<int>("etapa");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("descricao");
    // Each row gives the failing step, the errno it fails with, and the text that follows the
    // common opening of the message.
    QTest::newRow("folder this user may not write") << int(EtapaArquivo::Abertura) << EACCES << "Permissão negada: ";
    QTest::newRow("disk full") << int(EtapaArquivo::Gravacao) << ENOSPC << "Disco cheio: ";
    QTest::newRow("disk gone") << int(EtapaArquivo::Gravacao) << EIO << "Disco não está pronto: ";
}

// A failure every file meets (each move and each write) is told once, after the export, with the
// files it touched: a file moved and written again under one name is one. A declaration whose
// key makes no file name is still told on its own.
void TestExportaTodos::falhaDeTodoArquivoUmaVez()
{
    QFETCH(int, etapa);
    QFETCH(int, codigo);
    QFETCH(QString, descricao);
    PastaComBanco pasta;
    InsereFac(QStringLiteral("12345678909"), QStringLiteral("01"), QStringLiteral("10000000000019"));
    InsereFac(QStringLiteral("11222333000181"), QStringLiteral("01"), QStringLiteral("10000000000027"));
    InsereDeclaracao(QStringLiteral("10000000000019"), QStringLiteral("200401"));
    // Reference 20041A cannot make a file name; its failure is reported apart from the shared one.
    Executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao) VALUES ('10000000000019', '20041A')"));
    const QString exp = pasta.caminho(QStringLiteral("Export"));
    QVERIFY(QDir().mkpath(exp));
    // An earlier file under the first FAC's name, so that name is both moved and written.
    Cria(exp + QStringLiteral("/F12345678909_01.txt"), "anterior");
    Cria(exp + QStringLiteral("/outro.doc"));

    QStringList mostradas;
    QList<int> conexoes;
    ResultadoExportacaoTodos r;
    {
        // With no folder given, every file meets the failure at the chosen step.
        FalhaArquivoSimulada falha(EtapaArquivo(etapa), codigo);
        r = ExportaTodosDados({{}, [&](const QString &mensagem) {
                                   mostradas << mensagem;
                                   // Records the connections in use at the moment each message is
                                   // shown.
                                   conexoes << EscopoBanco::conexoesEmUso();
                               }});
    }
    // Every failure in the result was shown, in the same order.
    QCOMPARE(mostradas, r.falhas);
    // Nothing of the data file is held while the user reads them.
    QCOMPARE(conexoes, QList<int>(mostradas.size(), 0));
    // Two messages: the shared failure and the one for 20041A.
    QCOMPARE(r.falhas.size(), 2);
    // The first file met, the files moved and written, and the two others written.
    const QString primeira = r.falhas.front();
    // The four files are F12345678909_01.txt (moved and written, counted once), outro.doc (moved),
    // F11222333000181.txt and D10000000000019_01_2004.txt (written).
    QVERIFY2(primeira.startsWith(QStringLiteral("Ocorreu o seguinte erro durante\na recuperação dos dados.\n\n") +
                                 descricao) &&
                 primeira.endsWith(QStringLiteral("\n\nO mesmo erro ocorreu em 4 arquivos ao todo.\n\n"
                                                  "Todavia, a instalação continua.")),
             qPrintable(primeira));
    // The 20041A message is the standard export-failure wrapping of the file-name error.
    QCOMPARE(r.falhas.back(), MensagemFalhaExportacao(QStringLiteral(
                                  "Inscrição ou referência inválida para o nome do arquivo: 10000000000019 20041A")));
    // Nothing is counted as written, and the earlier file keeps its bytes.
    QCOMPARE(r.facs + r.declaracoes, 0);
    QCOMPARE(ConteudoDe(exp + QStringLiteral("/F12345678909_01.txt")), QByteArray("anterior"));
}

void TestExportaTodos::janelaMostraContagemEFalhas()
{
    PastaComBanco pasta;
    // Documents 12345678900 to 12345678909 with inscrições 10000000000000 to 10000000000009.
    for (int i = 0; i < 10; ++i)
        InsereFac(QStringLiteral("123456789%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("01"),
                  QStringLiteral("100000000000%1").arg(i, 2, 10, QLatin1Char('0')));
    // This row cannot make a file name, so its failure comes in an "Erro" box; the 200401
    // declaration below is still exported.
    Executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao) VALUES ('10000000000000', '20041A')"));
    InsereDeclaracao(QStringLiteral("10000000000000"), QStringLiteral("200401"));
    frmExpTodos janela;
    RoteiroMsgBox caixas;
    caixas.espera(MensagemFalhaExportacao(
                      QStringLiteral("Inscrição ou referência inválida para o nome do arquivo: 10000000000000 20041A")),
                  QStringLiteral("Erro"));
    janela.Form_Load();
    // The total shown, 12, is one more than the 11 files written (10 FACs and 1 declaration).
    QCOMPARE(janela.ui.txtTotalRegistros->text(), QStringLiteral("12"));
    // The continue button is shown even when a failure occurred.
    QVERIFY(!janela.ui.cmd_Continua->isHidden());
    QCOMPARE(janela.resultado.falhas.size(), 1);
    QCOMPARE(janela.resultado.declaracoes, 1);
}

// Texts an older data file holds that the code page lacks never leave a taxpayer out: they go with
// "?", the user is told once which taxpayer and which field, and the taxpayer's declarations come
// back with it. A text stored decomposed goes composed, and is no change.
void TestExportaTodos::textoQueOArquivoNaoComportaVaiComInterrogacao()
{
    PastaComBanco pasta;
    InsereFac(QStringLiteral("12345678909"), QStringLiteral("01"), QStringLiteral("10000000000019"));
    InsereFac(QStringLiteral("11222333000181"), QStringLiteral("01"), QStringLiteral("10000000000027"));
    InsereFac(QStringLiteral("52998224725"), QStringLiteral("01"), QStringLiteral("10000000000035"));
    // Ł, ✓ and → lie outside Windows-1252; É does not.
    Executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'ŁUKASZ COMÉRCIO', No_fantasia = 'LOJA ✓', "
                           "Ed_complemento = 'SALA 12 → FUNDOS' WHERE Nu_cpf_cgc_contrib = '12345678909'"));
    // An emoji spans two UTF-16 units, yet it becomes a single ?, as the check of item 074 shows.
    Executa(QStringLiteral("UPDATE SOCIO SET No_socio = 'LOJA 😀' WHERE Cpf_cgc_contribuinte = '12345678909'"));
    // The hyphen here is not the ASCII one and lies outside the code page.
    Executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'AUTO‑PEÇAS' WHERE Nu_cpf_cgc_contrib = ?"),
            {QStringLiteral("11222333000181")});
    // Letters followed by combining marks compose to É, Ç and Ã, all in the code page, so this FAC
    // is absent from the notice.
    Executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = ? WHERE Nu_cpf_cgc_contrib = '52998224725'"),
            {QStringLiteral("JOSE\u0301 DA CONCEIC\u0327A\u0303O")});
    for (const char *ref : {"200401", "200402", "200403"})
        InsereDeclaracao(QStringLiteral("10000000000019"), QLatin1String(ref));

    frmExpTodos janela;
    {
        RoteiroMsgBox caixas;
        // One notice for all FACs, grouped by field. Each FAC is named by formatted document,
        // sequence and name, and the partner by its formatted CPF.
        caixas.espera(
            QStringLiteral("Os campos abaixo têm caracteres que o arquivo de exportação não comporta. Eles foram "
                           "exportados com \"?\" no lugar de cada um desses caracteres (e com um espaço no lugar de "
                           "uma quebra de linha):\n\n"
                           "- campo \"Nome / Razão Social\" da aba \"Identificação\", em 2 FACs:\n"
                           "  CPF/CNPJ 11.222.333/0001-81, sequencial 01 - AUTO‑PEÇAS\n"
                           "  CPF/CNPJ 123.456.789-09, sequencial 01 - ŁUKASZ COMÉRCIO\n\n"
                           "- campo \"Nome de Fantasia\" da aba \"Identificação\":\n"
                           "  CPF/CNPJ 123.456.789-09, sequencial 01 - ŁUKASZ COMÉRCIO\n\n"
                           "- campo \"Complemento\" da aba \"Endereço\":\n"
                           "  CPF/CNPJ 123.456.789-09, sequencial 01 - ŁUKASZ COMÉRCIO\n\n"
                           "- campo \"Nome / Razão Social do Sócio\" da aba \"Sócios\":\n"
                           "  CPF/CNPJ 123.456.789-09, sequencial 01 - ŁUKASZ COMÉRCIO: sócio 987.654.321-00\n\n"
                           "Corrija esses campos no cadastro."),
            QStringLiteral("Aviso"), vbOK, vbOKOnly | vbInformation);
        janela.Form_Load();
        QVERIFY2(caixas.completo(), qPrintable(caixas.falhas()));
    }
    QVERIFY(janela.resultado.semFalhas());
    QCOMPARE(janela.resultado.facs, 3);
    QCOMPARE(janela.resultado.declaracoes, 3);
    const QString exp = CaminhoNoPrograma(NomePrograma::Export) + QLatin1Char('/');
    const QString f = Windows1252::decodifica(ConteudoDe(exp + QStringLiteral("F12345678909_01.txt")));
    // Items 003, 004, 014 and 074 carry the name, fantasy name, complement and partner name, with
    // ? in place of each outside character.
    for (const char *linha : {"\"003?UKASZ COMÉRCIO\"", "\"004LOJA ?\"", "\"014SALA 12 ? FUNDOS\"", "\"074LOJA ?\""})
        QVERIFY2(f.contains(QString::fromUtf8(linha)), linha);
    QVERIFY(Windows1252::decodifica(ConteudoDe(exp + QStringLiteral("F11222333000181.txt")))
                .contains(QStringLiteral("\"003AUTO?PEÇAS\"")));
    // The decomposed name is written composed.
    QVERIFY(Windows1252::decodifica(ConteudoDe(exp + QStringLiteral("F52998224725_01.txt")))
                .contains(QStringLiteral("\"003JOSÉ DA CONCEIÇÃO\"")));

    // Read back: every taxpayer and every declaration, nothing refused.
    OpcoesImportacaoTodos opcoes;
    opcoes.apagaAntes = true;
    // Reads Export back with apagaAntes set; nothing may be refused.
    const ResultadoImportacaoTodos r = ImportaTodosDados(exp, opcoes);
    QVERIFY(r.aplicada());
    QVERIFY2(r.recusados.empty(), qPrintable(r.recusados.empty() ? QString() : r.recusados.front().motivo));
    // The stored names now hold the ? the files carried.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte IN "
                                  "('?UKASZ COMÉRCIO', 'AUTO?PEÇAS', 'JOSÉ DA CONCEIÇÃO')")),
             3);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM SOCIO WHERE No_socio = 'LOJA ?'")), 1);
    // The three declarations came back with their taxpayer.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar WHERE Co_Inscricao = '10000000000019'")), 3);
}

void TestExportaTodos::valorQueOArquivoNaoComportaVaiComoOLeitorAceita_data()
{
    QTest::addColumn<QString>("sql");      // what the older data file holds, on the month 07/2002
    QTest::addColumn<QString>("oQue");     // the notice's change: what
    QTest::addColumn<QString>("comoFoi");  // what became of it
    QTest::addColumn<QString>("detalhe");  // what the month held
    QTest::addColumn<QString>("confere");  // a count of 1 in the data file the files were read into
    QTest::addColumn<bool>("unicaRecusa"); // the export of that one month refuses it
    const QString abaE = QStringLiteral("da aba \"E - Crédito Fiscal Antecipado\"");
    const QString guia = QStringLiteral("guia \"00000000000777\", parcela \"01\"");
    // The two outcomes a Declar row can name: a blank value, or "N" for the amending flag.
    const char *emBranco = "foi exportado em branco";
    const char *n = "foi exportado como \"N\" (Não)";
    // Declar values the file cannot carry: dates with a letter or slashes, amounts with a comma,
    // with 18 digits, with no digits or an inner blank, a five-digit revenue code, and an empty or
    // X amending flag.
    for (const auto &[nome, coluna, valor, campo, comoFoi] : {
             std::tuple{"data final com letra fora do código", "dt_inventario_final", "2002123Ł",
                        "campo \"Inventário Final em\" da aba \"C - Apuração\"", emBranco},
             std::tuple{"data final com letra", "dt_inventario_final", "2002123X",
                        "campo \"Inventário Final em\" da aba \"C - Apuração\"", emBranco},
             std::tuple{"data inicial com barras", "dt_inventario_inicial", "31/12/2001",
                        "campo \"Inventário Inicial em\" da aba \"C - Apuração\"", emBranco},
             std::tuple{"tributado final com vírgula", "vl_tributado_final", "1.234,56",
                        "campo \"9318 A Tributar(conta gráfica)\" da aba \"C - Apuração\"", emBranco},
             std::tuple{"não tributado final de 18 algarismos", "vl_ntributado_final", "123456789012345678",
                        "campo \"9326 Outras / Isentas\" da aba \"C - Apuração\"", emBranco},
             std::tuple{"tributado inicial sem algarismos", "vl_tributado_inicial", "abc",
                        "campo \"9296 A Tributar(conta gráfica)\" da aba \"C - Apuração\"", emBranco},
             std::tuple{"não tributado inicial com branco no meio", "vl_ntributado_inicial", "12 34",
                        "campo \"9300 Outras / Isentas\" da aba \"C - Apuração\"", emBranco},
             std::tuple{"receita de cinco algarismos", "Co_Receita", "16580",
                        "campo \"Receitas permitidas (segundo a Atividade Econômica principal)\" da aba \"C - "
                        "Apuração\"",
                        emBranco},
             std::tuple{"retificadora vazia", "In_Retificadora", "", "campo \"Declaração é Retificadora ?\"", n},
             std::tuple{"retificadora X", "In_Retificadora", "X", "campo \"Declaração é Retificadora ?\"", n},
         }) {
        // The value goes into the SQL between single quotes. confere counts rows holding "N" for
        // the flag rows and an empty text otherwise; for example, "retificadora X" expects one row
        // with In_Retificadora = 'N'.
        QTest::newRow(nome)
            << QStringLiteral("UPDATE Declar SET %1 = '%2'").arg(QLatin1String(coluna), QString::fromUtf8(valor))
            << QString::fromUtf8(campo) << QString::fromUtf8(comoFoi)
            << QStringLiteral("guardava \"") + QString::fromUtf8(valor) + QLatin1Char('"')
            << QStringLiteral("SELECT count(*) FROM Declar WHERE %1 = '%2'")
                   .arg(QLatin1String(coluna), comoFoi == n ? QStringLiteral("N") : QString())
            << true;
    }
    // Guide rows: the whole guide is left out and named by number, parcel, revenue, type and
    // value.
    const QString guiaDeFora = QStringLiteral("guia ") + abaE;
    // "count(*) = 0" yields 1 exactly when no guide is left, so confere can still expect 1.
    QTest::newRow("número da guia com letras")
        << QStringLiteral("UPDATE Garantido SET Nu_Guia_Lancamento = '777AB'") << guiaDeFora
        << QStringLiteral("não foi exportada")
        << QStringLiteral("guia \"777AB\", parcela \"01\" (Receita \"1658\", Tipo Giam \"N\", Vlr.Documento 12,34)")
        << QStringLiteral("SELECT count(*) = 0 FROM Garantido") << true;
    // A parcel of "001" cannot be carried either, and the guide is left out.
    QTest::newRow("parcela de três algarismos")
        << QStringLiteral("UPDATE Garantido SET Nu_Parcela = '001'") << guiaDeFora
        << QStringLiteral("não foi exportada")
        << QStringLiteral("guia \"00000000000777\", parcela \"001\" (Receita \"1658\", Tipo Giam \"N\", Vlr.Documento "
                          "12,34)")
        << QStringLiteral("SELECT count(*) = 0 FROM Garantido") << true;
    // A copy of the guide with parcel '1' and value 5 beside the original '01'. The '1' copy is
    // left out, and the original with 12.34 comes back.
    QTest::newRow("duas parcelas escritas igual")
        << QStringLiteral("INSERT INTO Garantido SELECT Co_Inscricao, Da_Declaracao, Nu_Guia_Lancamento, '1', "
                          "Co_Receita, Co_TipoGiam, 5 FROM Garantido")
        << guiaDeFora << QStringLiteral("não foi exportada")
        << QStringLiteral("guia \"00000000000777\", parcela \"1\" (Receita \"1658\", Tipo Giam \"N\", Vlr.Documento "
                          "5,00)")
        << QStringLiteral("SELECT count(*) FROM Garantido WHERE Nu_Parcela = '01' AND Va_Principal = 12.34") << true;
    // A revenue with a letter outside the code page goes as 0000 and comes back as '0000'.
    QTest::newRow("receita da guia") << QStringLiteral("UPDATE Garantido SET Co_Receita = '16Ł8'")
                                     << QStringLiteral("coluna \"Receita\" das guias ") + abaE
                                     << QStringLiteral("foi exportado como 0000")
                                     << guia + QStringLiteral(": guardava \"16Ł8\"")
                                     << QStringLiteral("SELECT count(*) FROM Garantido WHERE Co_Receita = '0000' AND "
                                                       "Va_Principal = 12.34")
                                     << true;
    // An empty type goes blank and comes back as one space.
    QTest::newRow("tipo da guia vazio") << QStringLiteral("UPDATE Garantido SET Co_TipoGiam = ''")
                                        << QStringLiteral("coluna \"Tipo Giam\" das guias ") + abaE
                                        << QStringLiteral("foi exportado em branco")
                                        << guia + QStringLiteral(": guardava \"\"")
                                        << QStringLiteral("SELECT count(*) FROM Garantido WHERE Co_TipoGiam = ' '")
                                        << true;
    // 1e16 does not fit and goes as 0,00, while the detail prints the stored value as
    // 10000000000000000.
    QTest::newRow("valor principal grande demais")
        << QStringLiteral("UPDATE Garantido SET Va_Principal = 1e16")
        << QStringLiteral("coluna \"Vlr.Documento\" das guias ") + abaE << QStringLiteral("foi exportado como 0,00")
        << guia + QStringLiteral(": guardava \"10000000000000000\"")
        << QStringLiteral("SELECT count(*) FROM Garantido WHERE Va_Principal = 0") << true;
    // A 5102 line with 1e16 in Va_Camp1 and 5 in Va_Camp2: only the value that does not fit
    // becomes 0, and the other stays 5.
    QTest::newRow("valor de linha grande demais")
        << QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, Va_Camp2) "
                          "SELECT Co_Inscricao, Da_Declaracao, '5102', 1e16, 5 FROM Declar")
        << QStringLiteral("coluna \"Vlr.Contábil\" da operação \"5102\" da aba \"B.1 - Saídas para o estado\"")
        << QStringLiteral("foi exportado como 0,00") << QStringLiteral("guardava \"10000000000000000\"")
        << QStringLiteral("SELECT count(*) FROM DeclCamp WHERE Co_Operacao = '5102' AND Va_Camp1 = 0 AND Va_Camp2 = 5")
        << true;
    // A fixed line's value by where the window shows it, never by its code.
    for (const auto &[nome, codigo, coluna, campo] : {
             // Each fixed line is named by its place in the window; T021's value 2 has no place
             // there, and the notice says so.
             std::tuple{"créditos do período", "T029", "Va_Camp1",
                        "campo \"8893 Créditos do Período\" da aba \"C - Apuração\""},
             std::tuple{"saldo a recolher", "T031", "Va_Camp4",
                        "campo \"9024 Saldo a recolher\" da aba \"C - Apuração\""},
             std::tuple{"substituição na entrada", "T001", "Va_Camp1",
                        "coluna \"Valor Total\" da linha \"SUBSTITUIÇÃO - ENTRADA\" da aba \"D - Informações "
                        "Complementares\""},
             std::tuple{"total das entradas do estado", "T021", "Va_Camp2",
                        "valor 2 da linha \"Total de Entradas do Estado\", que a janela de digitação não mostra"},
         })
        QTest::newRow(nome) << QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, %1) "
                                              "SELECT Co_Inscricao, Da_Declaracao, '%2', 1e16 FROM Declar")
                                   .arg(QLatin1String(coluna), QLatin1String(codigo))
                            << QString::fromUtf8(campo) << QStringLiteral("foi exportado como 0,00")
                            << QStringLiteral("guardava \"10000000000000000\"")
                            << QStringLiteral("SELECT count(*) FROM DeclCamp WHERE Co_Operacao = '%1' AND %2 = 0")
                                   .arg(QLatin1String(codigo), QLatin1String(coluna))
                            << true;
    // Operation codes with a letter: the line is left out and named with its five values, unset
    // ones as 0,00. The single export does not refuse it, hence false.
    for (const char *codigo : {"51X", "51Ł"})
        QTest::newRow(codigo) << QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, "
                                                "Va_Camp1, Va_Camp5) SELECT Co_Inscricao, Da_Declaracao, '%1', 100, "
                                                "-1 FROM Declar")
                                     .arg(QString::fromUtf8(codigo))
                              << QStringLiteral("operação \"%1\"").arg(QString::fromUtf8(codigo))
                              << QStringLiteral("não foi exportada")
                              << QStringLiteral("valores 100,00; 0,00; 0,00; 0,00; -1,00")
                              << QStringLiteral("SELECT count(*) = 0 FROM DeclCamp WHERE Va_Camp1 = 100") << false;
}

// A value an older data file holds that the declaration file cannot carry never leaves its month
// out: it goes as the reader takes it back (a line or guide the file has no place for is named
// with its values), the one notice says which month and which field, and the import of the files
// gives the month back. The export of that one month still refuses before writing.
void TestExportaTodos::valorQueOArquivoNaoComportaVaiComoOLeitorAceita()
{
    QFETCH(QString, sql);
    QFETCH(QString, oQue);
    QFETCH(QString, comoFoi);
    QFETCH(QString, detalhe);
    QFETCH(QString, confere);
    QFETCH(bool, unicaRecusa);
    PastaComBanco pasta;
    const QString ins = QStringLiteral("10000000000019");
    InsereFac(QStringLiteral("12345678909"), QStringLiteral("01"), ins);
    InsereDeclaracao(ins, QStringLiteral("200207"));
    // The month 07/2002 gets one guide of 12.34 before the row's SQL spoils one value.
    Executa(QStringLiteral("INSERT INTO Garantido VALUES (?, '200207', '00000000000777', '01', '1658', 'N', 12.34)"),
            {ins});
    Executa(sql);

    frmExpTodos janela;
    {
        RoteiroMsgBox caixas;
        // The expected notice is built from the row's what, what became of it, the month and what
        // it held.
        caixas.espera(QStringLiteral("As declarações abaixo guardam valores que o arquivo de exportação não comporta. "
                                     "Eles foram exportados como cada item diz:\n\n- ") +
                          oQue + QStringLiteral(": ") + comoFoi +
                          QStringLiteral(":\n  Inscrição Estadual 10000000000019, referência 07/2002: ") + detalhe +
                          QStringLiteral("\n\nCorrija esses valores na digitação das declarações."),
                      QStringLiteral("Aviso"), vbOK, vbOKOnly | vbInformation);
        janela.Form_Load();
        QVERIFY2(caixas.completo(), qPrintable(caixas.falhas()));
    }
    QVERIFY(janela.resultado.semFalhas());
    // The month is exported despite the value that does not fit.
    QCOMPARE(janela.resultado.declaracoes, 1);

    QTemporaryDir unica;
    {
        EscopoBanco banco;
        try {
            // Rows marked unicaRecusa expect this call to throw, so the check after it runs only
            // for the others.
            GravaArquivoDeclaracao(banco, ins, QStringLiteral("200207"), unica.path(), {});
            QVERIFY(!unicaRecusa);
        } catch (const Erro &e) {
            QVERIFY2(unicaRecusa, qPrintable(e.descricao()));
            // The refusal names the inscrição and the month as 07/2002.
            QVERIFY2(e.descricao().startsWith(QStringLiteral("A declaração da inscrição 10000000000019, referência "
                                                             "07/2002, não pode ser exportada: o campo ")),
                     qPrintable(e.descricao()));
        }
    }

    OpcoesImportacaoTodos opcoes;
    opcoes.apagaAntes = true;
    // Reads Export back; no file may be refused.
    const ResultadoImportacaoTodos r = ImportaTodosDados(CaminhoNoPrograma(NomePrograma::Export), opcoes);
    QVERIFY(r.aplicada());
    QVERIFY2(r.recusados.empty(), qPrintable(r.recusados.empty() ? QString() : r.recusados.front().motivo));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar WHERE Da_Declaracao = '200207'")), 1);
    // The T013 line from InsereDeclaracao came back with its fifth value.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM DeclCamp WHERE Co_Operacao = 'T013' AND Va_Camp5 = 5")), 1);
    // The spoiled value came back in the form confere looks for.
    QCOMPARE(Conta(confere), 1);
}

QTEST_MAIN(TestExportaTodos)
#include "tst_exportatodos.moc"
