// The FAC exchange file: its bytes, its name, the check of the reader, and the export.

#include "ArquivoFac.h"
#include "Banco.h"
#include "CodigoControle.h"
#include "Erro.h"
#include "FixtureBanco.h"
#include "ImpExpFAC.h"
#include "RoteiroMsgBox.h"
#include "SelecionaPasta.h"
#include "TrataErro.h"
#include "Windows1252.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The CPF every test here uses; its eleven digits reappear in the F12345678909 file names checked
// below.
const QString Cpf = QStringLiteral("12345678909");

// The fixture FAC of the golden file: a CPF's second FAC with one partner.
void InsereFixture()
{
    // Writes the CONTRIB row of sequence '02' for Cpf. The three bound values fill the three ? in
    // order, and the name and street carry double quotes and accented letters, so the writer's
    // handling of both reaches the golden file.
    Executa(QStringLiteral(
                "INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, No_contribuinte, "
                "No_fantasia, Co_regiao_fiscal, Co_tipo_estab, Co_natureza_juridica, Va_capital_social, "
                "Co_ativ_economica, Sg_tipo_logradouro, No_logradouro, Ed_numero, Co_cep, No_municipio, sg_uf, "
                "da_inicio_ativ, In_livro_contador, In_contador_empregado, Flg_valid, Flg_gera, Flg_atveco_regenq, "
                "Flg_natjur_regenq, Flg_atveco_natjur, Flg_natjur_regpag, Flg_natjur_tipest, Flg_natjur_tippes, "
                "Co_regime_pagam, Co_regime_enquadram, Flg_atveco_regpag, Co_municipio, co_atv_secundaria) VALUES "
                "(?, '02', '10000000000019', ?, '', '001', '1', '2135', '1000000', '4711302', 'R', ?, '10', "
                "'70000000', 'Cidade Teste', 'QX', '20000101', 'N', 'N', 'S', 'S', 1, 0, 1, 1, 0, 1, '016', '1', 0, "
                "'0001', '4711302')"),
            {Cpf, QStringLiteral("Joana D\"Arc São João"), QStringLiteral("Rua \"Das Flores\"")});
    // One partner under the same CPF and sequence '02', with an apostrophe and double quotes in
    // its name; leituraDoGolden reads it back from item 74.
    Executa(QStringLiteral("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, Co_cargo_socio, "
                           "Sg_rg_orgao, Sg_rg_uf, No_socio, Pe_part_societaria, Da_inicio_part_societaria, "
                           "Flg_natjur_cargo) VALUES (?, '02', '98765432100', '05', 'SSP', 'QX', ?, '5000', "
                           "'20000101', 1)"),
            {Cpf, QStringLiteral("Pedro d'Ávila \"Pedrão\"")});
}

// Builds raw file bytes: each text between double quotes and ended by CRLF, with no escaping of
// quotes inside, then encoded to Windows-1252. Rows that need a malformed line splice raw bytes
// between two of its outputs.
QByteArray Quoted(const QStringList &textos)
{
    QString t;
    for (const QString &x : textos)
        t += QLatin1Char('"') + x + QStringLiteral("\"\r\n");
    return Windows1252::codifica(t);
}

// A small valid file: marker, items, control line.
QStringList TextosValidos()
{
    // The start marker, then item lines made of a three-digit item number followed by its text.
    QStringList t{MarcaInicialFac, QStringLiteral("001") + Cpf, QStringLiteral("003Nome, com vírgula"),
                  QStringLiteral("067") + Cpf, QStringLiteral("069") + QStringLiteral("98765432100")};
    // The control line is "000", two blanks and the check code of every earlier text joined with
    // nothing between them, so the quotes and CRLFs that Quoted adds are not covered by it.
    t << QStringLiteral("000  ") + CalculaCodigoControle(t.join(QString()));
    return t;
}

} // namespace

// QtTest runs these slots in declaration order, each name_data slot feeding the rows of the slot
// of the same name.
class TestArquivoFac : public QObject {
    Q_OBJECT

private slots:
    void bytesDoArquivo();
    void nomes_data();
    void nomes();
    void leituraDoGolden();
    void muitosSociosEForaDoCodigo();
    void recusas_data();
    void recusas();
    void exportaFAC();
    void importaFAC();
};

void TestArquivoFac::bytesDoArquivo()
{
    PastaComBanco pasta;
    InsereFixture();
    QTemporaryDir destino;
    QString caminho;
    {
        EscopoBanco b;
        // Reads FAC '02' of Cpf and writes it into the temporary folder; only the returned path
        // leaves the block that holds EscopoBanco b.
        caminho = GravaArquivoFac(LeFacDoBanco(b, Cpf, QStringLiteral("02")), destino.path(), {});
    }
    // The file name is F, the CPF, an underscore and the sequence, then .txt.
    QCOMPARE(QFileInfo(caminho).fileName(), QStringLiteral("F12345678909_02.txt"));
    // QFINDTESTDATA yields an empty string when the golden file cannot be found, so that case
    // fails here rather than as a byte mismatch.
    const QString esperado = QFINDTESTDATA("F12345678909_02.txt");
    QVERIFY(!esperado.isEmpty());
    // A byte-for-byte match covers the code page, the quoting and the CRLF endings at once.
    QCOMPARE(ConteudoDe(caminho), ConteudoDe(esperado));
    QCOMPARE(ConteudoDe(caminho).count("\r\n"), 104);
}

void TestArquivoFac::nomes_data()
{
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("sequencial");
    QTest::addColumn<QString>("nome");
    QTest::newRow("CPF") << Cpf << QStringLiteral("01") << QStringLiteral("F12345678909_01.txt");
    // Trailing blanks of the document are dropped: the CPF plus three blanks with sequence 03
    // still gives F12345678909_03.txt.
    QTest::newRow("CPF com brancos") << Cpf + QStringLiteral("   ") << QStringLiteral("03")
                                     << QStringLiteral("F12345678909_03.txt");
    // A 14-digit CNPJ gets no sequence suffix, even though "01" is passed.
    QTest::newRow("CNPJ") << QStringLiteral("11222333000181") << QStringLiteral("01")
                          << QStringLiteral("F11222333000181.txt");
    // An empty expected name means NomeArquivoFac must throw; a document holding path separators
    // is refused rather than turned into a path.
    QTest::newRow("caminho no documento") << QStringLiteral("../../etc/x") << QStringLiteral("01") << QString();
    // The same refusal when the sequence holds a slash and a dot.
    QTest::newRow("sequencial estranho") << Cpf << QStringLiteral("/.") << QString();
}

void TestArquivoFac::nomes()
{
    QFETCH(QString, documento);
    QFETCH(QString, sequencial);
    QFETCH(QString, nome);
    // Both outcomes are checked. A returned name must equal a non-empty expected name, and an Erro
    // is accepted only on rows that expect no name, and only with the NomeArquivoInvalido number.
    try {
        QCOMPARE(NomeArquivoFac(documento, sequencial), nome);
        QVERIFY(!nome.isEmpty());
    } catch (const Erro &e) {
        QVERIFY(nome.isEmpty());
        QCOMPARE(e.numero(), NumeroErro::NomeArquivoInvalido);
    }
}

void TestArquivoFac::leituraDoGolden()
{
    // Reads the golden bytes with no data file involved; contribuinte and socios are indexed by
    // item number.
    const LeituraFac l = LeArquivoFac(ConteudoDe(QFINDTESTDATA("F12345678909_02.txt")));
    QCOMPARE(int(l.situacao), int(SituacaoLeituraFac::Aceito));
    QCOMPARE(l.contribuinte[1], Cpf);
    // The double quote stored in the name comes back as an apostrophe, and the accented letters
    // survive the Windows-1252 round trip.
    QCOMPARE(l.contribuinte[3], QStringLiteral("Joana D'Arc São João"));
    // The fixture's empty No_fantasia reads as an empty item 4.
    QCOMPARE(l.contribuinte[4], QString());
    QCOMPARE(l.contribuinte[57], QStringLiteral("S"));
    QCOMPARE(l.contribuinte[67], QString());
    QCOMPARE(l.socios.size(), size_t(1));
    // The partner's apostrophe stays, and its double quotes become apostrophes as in item 3.
    QCOMPARE(l.socios[0][74], QStringLiteral("Pedro d'Ávila 'Pedrão'"));
    QCOMPARE(l.socios[0][88], QStringLiteral("S"));
}

// Seventy partners (beyond the old 32,767-character limit of the check code), and a text the
// code page cannot hold, which is written and checked as "?".
void TestArquivoFac::muitosSociosEForaDoCodigo()
{
    // A record keyed by lower-case column names. The name mixes Ł, ź and an arrow, none of them in
    // Windows-1252, with ó, which is.
    RegistroFac contribuinte{{QStringLiteral("nu_cpf_cgc_contrib"), QStringLiteral("11222333000181")},
                             {QStringLiteral("no_contribuinte"), QStringLiteral("Łódź → Ltda")}};
    std::vector<RegistroFac> socios;
    // Each partner gets an 11-digit zero-padded number (69 becomes 00000000069) and a sentence of
    // about forty characters repeated eight times, which pushes the text past 32,767 characters.
    for (int i = 0; i < 70; ++i)
        socios.push_back({{QStringLiteral("cpf_cgc_socio"), QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0'))},
                          {QStringLiteral("no_socio"), QStringLiteral("Sócio número %1 com um nome bem comprido, ").arg(i).repeated(8)}});
    const QString texto = TextoArquivoFac(contribuinte, socios, {});
    QVERIFY(texto.size() > 32767);
    // Characters outside the code page are encoded as ?, and the reader still finds the check code
    // matching, as the Aceito result shows.
    const LeituraFac l = LeArquivoFac(Windows1252::codifica(texto));
    QCOMPARE(int(l.situacao), int(SituacaoLeituraFac::Aceito));
    // Traced: Ł becomes ?, ó and d stay, ź becomes ?, the blank stays, the arrow becomes ?, giving
    // "?ód? ? Ltda".
    QCOMPARE(l.contribuinte[3], QStringLiteral("?ód? ? Ltda"));
    QCOMPARE(l.socios.size(), size_t(70));
    // The last of the 70 partners holds its padded number in item 69.
    QCOMPARE(l.socios[69][69], QStringLiteral("00000000069"));
    QCOMPARE(l.socios[0][74], QStringLiteral("Sócio número 0 com um nome bem comprido, ").repeated(8));
}

void TestArquivoFac::recusas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("situacao");
    // Every row except the empty one starts from this valid file and changes one thing in it.
    const QStringList v = TextosValidos();
    const int alterado = int(SituacaoLeituraFac::Alterado), invalida = int(SituacaoLeituraFac::LinhaInvalida);
    QTest::newRow("válido") << Quoted(v) << int(SituacaoLeituraFac::Aceito);
    // Empty bytes are NaoEhArquivo, not LinhaInvalida.
    QTest::newRow("vazio") << QByteArray() << int(SituacaoLeituraFac::NaoEhArquivo);
    // Only the marker changes, so the check code is also stale, yet the result is NaoEhArquivo:
    // the marker decides before the code does.
    QTest::newRow("outra marca") << Quoted(QStringList(v).replaceInStrings(MarcaInicialFac, QStringLiteral("FAC_EXP_02")))
                                 << int(SituacaoLeituraFac::NaoEhArquivo);
    QStringList item = v;
    // Dropping one accent keeps the line well formed but no longer matches the check code.
    item[2] = QStringLiteral("003Nome, com virgula");
    QTest::newRow("item alterado") << Quoted(item) << alterado;
    QStringList codigo = v;
    // The correct code plus one; v.mid(0, 5) holds exactly the five texts that TextosValidos
    // hashed.
    codigo.back() = QStringLiteral("000  ") + QString::number(CalculaCodigoControle(v.mid(0, 5).join(QString())).toInt() + 1);
    QTest::newRow("código alterado") << Quoted(codigo) << alterado;
    // A file cut before its control line counts as altered, not as something other than a FAC
    // file.
    QTest::newRow("sem linha de controle") << Quoted(v.mid(0, 5)) << alterado;
    // Any line after the control line makes the file altered.
    QTest::newRow("linha depois do controle") << Quoted(v + QStringList{QStringLiteral("004x")}) << alterado;
    // The third line becomes raw bytes without quotes. The check code would also fail, yet the
    // result is LinhaInvalida, so the line's form is judged first.
    QTest::newRow("linha sem aspas") << Quoted(v.mid(0, 2)) + "003Nome\r\n" + Quoted(v.mid(3)) << invalida;
    // A quote inside the text, as in "003No"me", is likewise a malformed line.
    QTest::newRow("aspas no meio") << Quoted(v.mid(0, 2)) + "\"003No\"me\"\r\n" + Quoted(v.mid(3)) << invalida;
    QStringList numero = v.mid(0, 5);
    numero[2] = QStringLiteral("0a3Nome");
    // The check code is recomputed over the changed texts, so only the letter in the item number
    // can cause the refusal.
    numero << QStringLiteral("000  ") + CalculaCodigoControle(numero.join(QString()));
    QTest::newRow("número de item inválido") << Quoted(numero) << invalida;
    QStringList grande = v.mid(0, 5);
    // Item number 110 is refused as an invalid line even though its check code matches.
    grande[2] = QStringLiteral("110Nome");
    grande << QStringLiteral("000  ") + CalculaCodigoControle(grande.join(QString()));
    QTest::newRow("item 110") << Quoted(grande) << invalida;
}

void TestArquivoFac::recusas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, situacao);
    QCOMPARE(int(LeArquivoFac(bytes).situacao), situacao);
}

void TestArquivoFac::exportaFAC()
{
    PastaComBanco pasta;
    InsereFixture();
    QTemporaryDir destino;
    // The trailing slash matters: the success message below joins the chosen folder and the file
    // name with no separator of its own.
    const QString escolhida = destino.path() + QLatin1Char('/');
    QString resposta;
    int perguntas = 0;
    // Stands in for the folder dialog. It counts each question and answers with resposta, which is
    // empty at first; the previous responder is kept so it can be put back.
    const auto anterior = InstalaRespondedorSelecionaPasta([&](int, const QString &) {
        ++perguntas;
        return resposta;
    });
    {
        RoteiroMsgBox caixas;
        // With an empty answer the interactive export stops and writes nothing.
        ExportaFAC(Cpf, QStringLiteral("02"), QString(), true);
    }
    QVERIFY(QDir(destino.path()).isEmpty());
    resposta = escolhida;
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo exportado com sucesso : \n\n") + escolhida
                          + QStringLiteral("F12345678909_02.txt"),
                      QStringLiteral("Aviso"));
        // The interactive export asks again, gets the folder and shows the scripted success box.
        ExportaFAC(Cpf, QStringLiteral("02"), QString(), true);
        // A folder is given and the last argument is false, so there is no question and no box,
        // and the same file name is written again.
        ExportaFAC(Cpf, QStringLiteral("02"), escolhida, false); // the silent copy
    }
    // Two questions come from the two interactive calls; the silent call adds none.
    QCOMPARE(perguntas, 2);
    QCOMPARE(ConteudoDe(escolhida + QStringLiteral("F12345678909_02.txt")), ConteudoDe(QFINDTESTDATA("F12345678909_02.txt")));
    {
        RoteiroMsgBox caixas;
        // This CPF has no sequence 01, so the export shows error 0010 and the folder keeps its
        // single file.
        caixas.espera(MensagemErro(QStringLiteral("0010")), QStringLiteral("Erro!"));
        ExportaFAC(Cpf, QStringLiteral("01"), escolhida, true);
    }
    QCOMPARE(QDir(destino.path()).entryList(QDir::Files).size(), 1);
    // Restores the earlier responder so no later test calls a lambda that refers to this
    // function's locals.
    InstalaRespondedorSelecionaPasta(anterior);
}

// The golden FAC into an empty data file: the same row under the next sequence, the flags
// recomputed, the partner under the new FAC; a second import of a CPF asks, of a CNPJ refuses;
// a tampered file writes nothing.
void TestArquivoFac::importaFAC()
{
    PastaComBanco pasta;
    const QString golden = QFINDTESTDATA("F12345678909_02.txt");
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo importado com sucesso"), QStringLiteral("Aviso"));
        // The golden file holds sequence 02, and the data file starts empty.
        ImportaFAC(golden, true);
    }
    // In an empty data file the imported FAC takes sequence 01, and the name keeps the apostrophe
    // the file carried.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = '01' "
                                  "AND No_contribuinte = ? AND Flg_valid = 'N'"),
                   {Cpf, QStringLiteral("Joana D'Arc São João")}),
             1);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND Nu_sequencial = '01' "
                                  "AND Flg_natjur_cargo = 1"),
                   {Cpf}),
             1);
    {
        RoteiroMsgBox caixas;
        // Answering No leaves the data file as it was.
        caixas.espera(QStringLiteral("Já existe FAC com este CPF.\nIncluir outra FAC ?"), QStringLiteral("Atenção"),
                      vbNo);
        ImportaFAC(golden, true);
    }
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 1);
    {
        RoteiroMsgBox caixas;
        // Yes is queued first, then the success box, in the order the import shows them.
        caixas.espera(QStringLiteral("Já existe FAC com este CPF.\nIncluir outra FAC ?"), QStringLiteral("Atenção"),
                      vbYes);
        caixas.espera(QStringLiteral("Arquivo importado com sucesso"), QStringLiteral("Aviso"));
        ImportaFAC(golden, true);
    }
    // The second copy of the same CPF takes sequence 02.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_sequencial = '02'")), 1);

    QByteArray alterado = ConteudoDe(golden);
    // The replacement has the same length, so only the check code can reveal the change.
    alterado.replace("Cidade Teste", "Cidade Tosta");
    const QString arquivo = pasta.caminho(QStringLiteral("F.txt"));
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(alterado);
    f.close();
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo não é de Importação e Exportação de FAC\nou foi alterado depois de gerado."),
                      QStringLiteral("Atenção"));
        ImportaFAC(arquivo, true);
    }
    // Still only the two rows of the earlier imports.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 2);

    // A CNPJ holds one FAC: the second import is refused and writes nothing.
    const QString cnpj = pasta.caminho(QStringLiteral("F11222333000181.txt"));
    QFile c(cnpj);
    QVERIFY(c.open(QIODevice::WriteOnly));
    // A file holding only the CNPJ; TextoArquivoFac adds the marker and control line, so the first
    // import accepts it.
    c.write(Windows1252::codifica(TextoArquivoFac({{QStringLiteral("nu_cpf_cgc_contrib"), QStringLiteral("11222333000181")}},
                                                  {}, {})));
    c.close();
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo importado com sucesso"), QStringLiteral("Aviso"));
        // Queued in call order: success for the first import, refusal for the second.
        caixas.espera(QStringLiteral("Contribuinte Pessoa Jurídica (CNPJ) já cadastrado.\nImportação cancelada."),
                      QStringLiteral("Atenção"));
        ImportaFAC(cnpj, true);
        ImportaFAC(cnpj, true);
    }
    // Two FACs of the CPF plus one of the CNPJ.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 3);
}

QTEST_MAIN(TestArquivoFac)
#include "tst_arquivofac.moc"
