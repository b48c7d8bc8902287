// The FAC exchange file: its bytes, its name, the check of the reader, and the export.

#include "DadosDeTeste.h"
#include "TrocaFac.h"
#include "ArquivoTexto.h"
#include "MsgBox.h"
#include "Respondedor.h"
#include "Banco.h"
#include "CodigoControle.h"
#include "DadosTroca.h"
#include "Erro.h"
#include "FixtureBanco.h"
#include "ImpExpFAC.h"
#include "RoteiroMsgBox.h"
#include "SelecionaPasta.h"
#include "TrataErro.h"
#include "Windows1252.h"

#include <QDir>

#include <cerrno>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The document used by the fixture rows, by the golden file's name F12345678909_02.txt (this CPF
// plus sequence "02"), and by the checks that tell the fixtures apart.
const QString Cpf = QStringLiteral("12345678909");

// The fixture FAC of the golden file: a CPF's second FAC with one partner.
void InsereFixture()
{
    // Bound parameters carry the double quotes and accents into the row unchanged. bytesDoArquivo
    // compares the export byte for byte with the golden file, so changing any value here means
    // that file must change too. Flg_valid and Flg_gera start as 'S'.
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
    // The partner hangs on the same CPF and sequence '02'. Its name mixes an apostrophe with
    // double quotes, which leituraDoGolden expects to read back as apostrophes only.
    Executa(QStringLiteral("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, Co_cargo_socio, "
                           "Sg_rg_orgao, Sg_rg_uf, No_socio, Pe_part_societaria, Da_inicio_part_societaria, "
                           "Flg_natjur_cargo) VALUES (?, '02', '98765432100', '05', 'SSP', 'QX', ?, '5000', "
                           "'20000101', 1)"),
            {Cpf, QStringLiteral("Pedro d'Ávila \"Pedrão\"")});
}

// Builds raw file bytes as the reader receives them: each text is wrapped in double quotes, ended
// with CR LF and encoded with Windows1252::codifica. For example, {"abc"} gives "\"abc\"\r\n", and
// an empty list gives empty bytes. Inner quotes are not escaped, which the "aspas" rows of
// recusas_data rely on.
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
    // The first three characters of each item are its number, as the "número de item inválido" and
    // "item 110" rows show. recusas_data takes v.mid(0, 5) as exactly these five lines.
    QStringList t{MarcaInicialFac, QStringLiteral("001") + Cpf, QStringLiteral("003Nome, com vírgula"),
                  QStringLiteral("067") + Cpf, QStringLiteral("069") + QStringLiteral("98765432100")};
    // The code is computed before the control line is appended, so it covers only the joined texts
    // above, with no quotes or line breaks.
    t << QStringLiteral("000  ") + CalculaCodigoControle(t.join(QString()));
    return t;
}

// The rows of a table for one document, each as its columns by name.
QList<QVariantMap> LinhasDe(const char *tabela, const char *coluna, const QString &documento)
{
    // The database scope lives only for this query.
    EscopoBanco b;
    QList<QVariantMap> linhas;
    // ORDER BY rowid keeps rows in insertion order. That lets the exported and imported lists in
    // idaEVoltaDasFixtures be compared position by position.
    for (Registros r = b.consulta(QStringLiteral("SELECT * FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE ") +
                                      QLatin1String(coluna) + QStringLiteral(" = ? ORDER BY rowid"),
                                  {documento});
         !r.eof(); r.proximo()) {
        QVariantMap linha;
        // Each column is keyed by the name the result reports. The key case therefore follows the
        // schema, which is why ComoImportado searches codes case-insensitively.
        for (int c = 0; c < r.colunas(); ++c)
            linha[r.nomeColuna(c)] = r.valor(c);
        linhas << linha;
    }
    return linhas;
}

// The compatibility flags, recomputed by the import, are left out of the comparisons.
QVariantMap SemFlagsRecalculadas(QVariantMap linha)
{
    // erase returns the following iterator, so the loop only steps forward itself when it keeps a
    // key. For example, Flg_atveco_regenq is dropped while Flg_valid and Co_regiao_fiscal stay.
    // The match is case-sensitive.
    for (auto it = linha.begin(); it != linha.end();)
        it = it.key().startsWith(QLatin1String("Flg_")) && it.key() != QLatin1String("Flg_valid") &&
                     it.key() != QLatin1String("Flg_gera") && it.key() != QLatin1String("Flg_natjur_cargo")
                 ? linha.erase(it)
                 : std::next(it);
    return linha;
}

// What the import makes of a stored row: double quotes become apostrophes, codes the lookup
// tables do not hold are blanked, the FAC takes the
// next free sequence and is marked neither checked nor generated, the responsible CPF is cleaned.
QVariantMap ComoImportado(QVariantMap linha, const QString &sequencial)
{
    // Only values typed as QString pass through TrocaAspas. Integer columns such as
    // Flg_natjur_cargo are left as stored.
    for (auto it = linha.begin(); it != linha.end(); ++it)
        if (it->typeId() == QMetaType::QString)
            *it = TrocaAspas(it->toString());
    // Each entry pairs a lowercase column name with a (table, column) lookup. The row's keys keep
    // their schema case, hence the lowercase comparison in the search.
    for (const auto &[minusculo, tabela] : DadosTroca::Codigos()) {
        const auto achado = std::find_if(linha.keyBegin(), linha.keyEnd(),
                                         [&](const QString &k) { return k.toLower() == minusculo; });
        // The column is not in this row (a SOCIO row lacks the CONTRIB codes, for instance), so
        // there is nothing to check.
        if (achado == linha.keyEnd())
            continue;
        const QString nome = *achado;
        // Only a non-empty code that matches no row of its lookup table is blanked. An empty value
        // stays as it is.
        if (linha.contains(nome) && !linha[nome].toString().isEmpty() &&
            Conta(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(tabela.first) + QStringLiteral(" WHERE ") +
                      QLatin1String(tabela.second) + QStringLiteral(" = ?"),
                  {linha[nome]}) == 0)
            linha[nome] = QString();
    }
    // The new sequence is set on both the contributor row and each partner row.
    linha[QStringLiteral("Nu_sequencial")] = sequencial;
    // Only rows that have a Flg_valid column are treated as the FAC row for the flag reset and the
    // CPF cleaning.
    if (linha.contains(QStringLiteral("Flg_valid"))) {
        linha[QStringLiteral("Flg_valid")] = linha[QStringLiteral("Flg_gera")] = QStringLiteral("N");
        QString cpf = linha[QStringLiteral("nu_cpf_responsavel")].toString();
        // For example, "123.456.789-09" becomes "12345678909", which is the value
        // idaEVoltaDasFixtures checks on the imported row.
        cpf.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
        linha[QStringLiteral("nu_cpf_responsavel")] = cpf;
    }
    // The expected row loses the recomputed flags just as the imported row does at the comparison.
    return SemFlagsRecalculadas(linha);
}

} // namespace

// A Qt Test class: each slot ending in _data supplies the rows for the slot of the same name
// without it.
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
    void exportaFACRecusaTexto_data();
    void exportaFACRecusaTexto();
    void importaFAC();
    void idaEVoltaDasFixtures_data();
    void idaEVoltaDasFixtures();
};

void TestArquivoFac::bytesDoArquivo()
{
    // Provides the data folder and database the test works in; InsereFixture needs it to exist
    // first.
    PastaComBanco pasta;
    InsereFixture();
    QTemporaryDir destino;
    QString caminho;
    {
        // The inner block ends the database scope before the written file is read back.
        EscopoBanco b;
        // Reads the fixture FAC for sequence "02" and writes it into the temporary folder with
        // default options, getting back the path it wrote.
        caminho = GravaArquivoFac(LeFacDoBanco(b, Cpf, QStringLiteral("02")), destino.path(), {});
    }
    // The name is "F", the document, "_", the sequence and ".txt".
    QCOMPARE(QFileInfo(caminho).fileName(), QStringLiteral("F12345678909_02.txt"));
    const QString esperado = DadoDeTeste(QStringLiteral("F12345678909_02.txt"));
    QVERIFY2(QFile::exists(esperado), qPrintable(esperado));
    QCOMPARE(ConteudoDe(caminho), ConteudoDe(esperado));
    // Every line ends in CR LF, so this pins the line count: adding or dropping an item in the
    // writer changes it.
    QCOMPARE(ConteudoDe(caminho).count("\r\n"), 104);
}

// A row with an empty expected name must raise the invalid-name error. Trailing blanks on a CPF
// still give the plain name, a 14-digit CNPJ gets no sequence suffix, and path characters in
// either argument are refused.
void TestArquivoFac::nomes_data()
{
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("sequencial");
    QTest::addColumn<QString>("nome");
    QTest::newRow("CPF") << Cpf << QStringLiteral("01") << QStringLiteral("F12345678909_01.txt");
    QTest::newRow("CPF com brancos") << Cpf + QStringLiteral("   ") << QStringLiteral("03")
                                     << QStringLiteral("F12345678909_03.txt");
    QTest::newRow("CNPJ") << QStringLiteral("11222333000181") << QStringLiteral("01")
                          << QStringLiteral("F11222333000181.txt");
    QTest::newRow("caminho no documento") << QStringLiteral("../../etc/x") << QStringLiteral("01") << QString();
    QTest::newRow("sequencial estranho") << Cpf << QStringLiteral("/.") << QString();
}

void TestArquivoFac::nomes()
{
    QFETCH(QString, documento);
    QFETCH(QString, sequencial);
    QFETCH(QString, nome);
    // When a name comes back it must match and the row must expect one. The catch accepts only
    // NomeArquivoInvalido, and only on rows that expect no name.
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
    // Fields are indexed by item number: item 1 is the CPF and item 3 the name, whose double quote
    // reads back as an apostrophe.
    const LeituraFac l = LeArquivoFac(ConteudoDe(DadoDeTeste(QStringLiteral("F12345678909_02.txt"))));
    QCOMPARE(int(l.situacao), int(SituacaoLeituraFac::Aceito));
    QCOMPARE(l.contribuinte[1], Cpf);
    QCOMPARE(l.contribuinte[3], QStringLiteral("Joana D'Arc São João"));
    // Empty, like the fixture's No_fantasia.
    QCOMPARE(l.contribuinte[4], QString());
    QCOMPARE(l.contribuinte[57], QStringLiteral("S"));
    QCOMPARE(l.contribuinte[67], QString());
    // size_t so QCOMPARE compares values of the same type as the vector's size.
    QCOMPARE(l.socios.size(), size_t(1));
    QCOMPARE(l.socios[0][74], QStringLiteral("Pedro d'Ávila 'Pedrão'"));
    QCOMPARE(l.socios[0][88], QStringLiteral("S"));
}

// Seventy partners (beyond the old 32,767-character limit of the check code), with characters
// of the code page's upper range and one stored decomposed; a text the code page cannot hold
// refuses the FAC, naming its field as the editor shows it, or, for the export of all data, is
// written with "?" and its field listed.
void TestArquivoFac::muitosSociosEForaDoCodigo()
{
    // A CNPJ contributor. No_fantasia holds its accents as combining marks after the base letters,
    // and the read-back check expects them composed.
    RegistroFac contribuinte{{QStringLiteral("nu_cpf_cgc_contrib"), QStringLiteral("11222333000181")},
                             {QStringLiteral("no_contribuinte"), QStringLiteral("Šódž ‰ Ltda")},
                             {QStringLiteral("no_fantasia"), QStringLiteral("JOSE\u0301 DA CONCEIC\u0327A\u0303O")}};
    std::vector<RegistroFac> socios;
    // Partner CPFs are zero-padded to 11 digits, so i = 69 gives "00000000069", shown in the
    // refusal as 000.000.000-69. Each name is repeated eight times so the whole text passes 32,767
    // characters.
    for (int i = 0; i < 70; ++i)
        socios.push_back({{QStringLiteral("cpf_cgc_socio"), QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0'))},
                          {QStringLiteral("no_socio"),
                           QStringLiteral("Sócio número %1 com um nome bem comprido, ").arg(i).repeated(8)}});
    // With default options the text contains only code page characters here, so no refusal is
    // thrown.
    const QString texto = TextoArquivoFac(contribuinte, socios, {});
    QVERIFY(texto.size() > 32767);
    const OpcoesEscritaFac trocando{true, ForaDoArquivoFac::Troca};
    // Each pair is a partner-name suffix and what it reads back as once substituted. Out-of-page
    // characters become one "?" each, the emoji included. Any run of line breaks, with a space
    // before it, becomes a single space, and trailing ones are dropped.
    for (const auto &[fora, trocado] :
         {std::pair{QStringLiteral("Łódź"), QStringLiteral("?ód?")},
          std::pair{QStringLiteral("→"), QStringLiteral("?")}, std::pair{QStringLiteral("a😀b"), QStringLiteral("a?b")},
          // Lines made one as a paste makes them.
          std::pair{QStringLiteral("a\r\nb"), QStringLiteral("a b")},
          std::pair{QStringLiteral("a\r\n\r\nb\n"), QStringLiteral("a b")},
          std::pair{QStringLiteral("a \nb\u2028c"), QStringLiteral("a b c")}}) {
        // The last partner (i = 69) is used so the refusal names sócio 000.000.000-69. Only two
        // partners are written, which keeps each round short.
        RegistroFac socio = socios.back();
        socio[QStringLiteral("no_socio")] = QStringLiteral("Sócio ") + fora;
        try {
            // Default options must throw FacRecusada; reaching QFAIL means the text was accepted.
            TextoArquivoFac(contribuinte, {socios.front(), socio}, {});
            QFAIL(qPrintable(fora));
        } catch (const FacRecusada &e) {
            QVERIFY2(e.recusa.texto.contains(QStringLiteral(
                         "O campo \"Nome / Razão Social do Sócio\" da aba \"Sócios\" (sócio 000.000.000-69) contém ")),
                     qPrintable(e.recusa.texto));
            QCOMPARE(e.recusa.titulo, QStringLiteral("Atenção"));
        }
        // Collects each substituted field once, with the partner's formatted document as its
        // detail and an empty middle member.
        std::vector<ValorTrocado> trocados;
        // The substituted text, encoded and read back, must still pass the check code and keep the
        // replaced name.
        const LeituraFac l = LeArquivoFac(
            Windows1252::codifica(TextoArquivoFac(contribuinte, {socios.front(), socio}, trocando, &trocados)));
        QCOMPARE(int(l.situacao), int(SituacaoLeituraFac::Aceito));
        QCOMPARE(l.socios.back()[74], QStringLiteral("Sócio ") + trocado);
        // The field once, whose it is as its detail.
        const std::vector<ValorTrocado> esperado{
            {QStringLiteral("campo \"Nome / Razão Social do Sócio\" da aba \"Sócios\""), QString(),
             QStringLiteral("sócio 000.000.000-69")}};
        QVERIFY(trocados == esperado);
    }
    // The full 70-partner text must read back with a matching check code, even though it is longer
    // than 32,767 characters.
    const LeituraFac l = LeArquivoFac(Windows1252::codifica(texto));
    QCOMPARE(int(l.situacao), int(SituacaoLeituraFac::Aceito));
    QCOMPARE(l.contribuinte[3], QStringLiteral("Šódž ‰ Ltda"));
    // Composed, every letter of it is in the code page.
    QCOMPARE(l.contribuinte[4], QStringLiteral("JOSÉ DA CONCEIÇÃO"));
    QCOMPARE(l.socios.size(), size_t(70));
    // Item 69 of a partner holds its document, as in TextosValidos.
    QCOMPARE(l.socios[69][69], QStringLiteral("00000000069"));
    QCOMPARE(l.socios[0][74], QStringLiteral("Sócio número 0 com um nome bem comprido, ").repeated(8));
}

void TestArquivoFac::recusas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("situacao");
    // Each row pairs raw file bytes with the situation LeArquivoFac must report. NaoEhArquivo is
    // for no marker or another marker, Alterado for content the control code does not match, and
    // LinhaInvalida for a malformed line.
    const QStringList v = TextosValidos();
    const int alterado = int(SituacaoLeituraFac::Alterado), invalida = int(SituacaoLeituraFac::LinhaInvalida);
    QTest::newRow("válido") << Quoted(v) << int(SituacaoLeituraFac::Aceito);
    QTest::newRow("vazio") << QByteArray() << int(SituacaoLeituraFac::NaoEhArquivo);
    QTest::newRow("outra marca") << Quoted(
                                        QStringList(v).replaceInStrings(MarcaInicialFac, QStringLiteral("FAC_EXP_02")))
                                 << int(SituacaoLeituraFac::NaoEhArquivo);
    QStringList item = v;
    // Only the accent is dropped, so the line stays well formed but the code no longer matches.
    item[2] = QStringLiteral("003Nome, com virgula");
    QTest::newRow("item alterado") << Quoted(item) << alterado;
    QStringList codigo = v;
    // The right code plus one; the code is numeric text, so toInt and number round-trip it.
    codigo.back() =
        QStringLiteral("000  ") + QString::number(CalculaCodigoControle(v.mid(0, 5).join(QString())).toInt() + 1);
    QTest::newRow("código alterado") << Quoted(codigo) << alterado;
    // A missing control line counts as altered, not as an invalid line.
    QTest::newRow("sem linha de controle") << Quoted(v.mid(0, 5)) << alterado;
    QTest::newRow("linha depois do controle") << Quoted(v + QStringList{QStringLiteral("004x")}) << alterado;
    // The raw line lacks its surrounding quotes, which makes the line itself invalid rather than
    // the file altered.
    QTest::newRow("linha sem aspas") << Quoted(v.mid(0, 2)) + "003Nome\r\n" + Quoted(v.mid(3)) << invalida;
    // A quote inside is part of the text: here one the check code did not cover.
    QTest::newRow("aspas no meio") << Quoted(v.mid(0, 2)) + "\"003No\"me\"\r\n" + Quoted(v.mid(3)) << alterado;
    // The item is added before the code is computed, so the inner quotes and apostrophe are
    // covered and the file is accepted.
    QStringList guardado = v.mid(0, 5);
    guardado << QStringLiteral("107José \"Zé\" d'Ávila\"");
    guardado << QStringLiteral("000  ") + CalculaCodigoControle(guardado.join(QString()));
    QTest::newRow("aspas num item guardado") << Quoted(guardado) << int(SituacaoLeituraFac::Aceito);
    QStringList numero = v.mid(0, 5);
    // A non-digit in the item number is refused even though the control code matches.
    numero[2] = QStringLiteral("0a3Nome");
    numero << QStringLiteral("000  ") + CalculaCodigoControle(numero.join(QString()));
    QTest::newRow("número de item inválido") << Quoted(numero) << invalida;
    QStringList grande = v.mid(0, 5);
    // Item 107 is accepted above while 110 is refused here, again with a matching code.
    grande[2] = QStringLiteral("110Nome");
    grande << QStringLiteral("000  ") + CalculaCodigoControle(grande.join(QString()));
    QTest::newRow("item 110") << Quoted(grande) << invalida;
}

void TestArquivoFac::recusas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, situacao);
    // Only the reported situation is compared.
    QCOMPARE(int(LeArquivoFac(bytes).situacao), situacao);
}

void TestArquivoFac::exportaFAC()
{
    PastaComBanco pasta;
    InsereFixture();
    QTemporaryDir destino;
    const QString escolhida = destino.path() + QLatin1Char('/');
    QString resposta;
    int perguntas = 0;
    // The folder chooser answers with resposta and counts each question. The previous responder is
    // reinstalled at the end. An empty answer stands for a cancelled choice.
    const auto anterior = InstalaRespondedorSelecionaPasta([&](int, const QString &) {
        ++perguntas;
        return resposta;
    });
    {
        // No box is scripted: a cancelled choice shows nothing and writes nothing.
        RoteiroMsgBox caixas;
        // With no folder given and the last argument true, the export asks for a folder.
        ExportaFAC(Cpf, QStringLiteral("02"), QString(), true);
    }
    QVERIFY(QDir(destino.path()).isEmpty());
    resposta = escolhida;
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo exportado com sucesso : \n\n") + escolhida +
                          QStringLiteral("F12345678909_02.txt"),
                      QStringLiteral("Aviso"));
        // The interactive export asks once more and shows the success box. The following call
        // passes the folder and false, so it neither asks nor shows a box, which keeps the
        // question count at 2.
        QVERIFY(ExportaFAC(Cpf, QStringLiteral("02"), QString(), true));
        QVERIFY(ExportaFAC(Cpf, QStringLiteral("02"), escolhida, false)); // the silent copy
    }
    QCOMPARE(perguntas, 2);
    QCOMPARE(ConteudoDe(escolhida + QStringLiteral("F12345678909_02.txt")),
             ConteudoDe(DadoDeTeste(QStringLiteral("F12345678909_02.txt"))));
    {
        RoteiroMsgBox caixas;
        // The fixture has only sequence "02", so asking for "01" shows error 0010 and returns
        // false.
        caixas.espera(MensagemErro(QStringLiteral("0010")), QStringLiteral("Erro!"));
        QVERIFY(!ExportaFAC(Cpf, QStringLiteral("01"), escolhida, true));
    }
    {
        // A full disk: the silent copy shows its error and answers that nothing was written.
        const FalhaArquivoSimulada falha(EtapaArquivo::Gravacao, ENOSPC);
        QList<PedidoMsgBox> caixas;
        // Every box is recorded and answered with OK, so the test can check that exactly one box
        // appeared and its title.
        const RespondedorNoEscopo<RespondedorMsgBox> responde(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
            caixas << p;
            return vbOK;
        });
        QVERIFY(!ExportaFAC(Cpf, QStringLiteral("02"), escolhida, false));
        QCOMPARE(caixas.size(), 1);
        QCOMPARE(caixas.front().titulo, QStringLiteral("Erro!"));
    }
    // After the failed write, the folder still holds only the one exported file.
    QCOMPARE(QDir(destino.path()).entryList(QDir::Files).size(), 1);
    InstalaRespondedorSelecionaPasta(anterior);
}

// A stored text the file cannot carry: the FAC is refused by its field and the character, one
// no one sees named by its code; nothing is written.
void TestArquivoFac::exportaFACRecusaTexto_data()
{
    QTest::addColumn<QString>("complemento");
    QTest::addColumn<QString>("caractere");
    // A visible character is quoted along with its code. Zero-width ones, and a combining acute
    // after a space that can compose into no code page letter, are named by code only.
    QTest::newRow("seta") << QStringLiteral("SALA 12 → FUNDOS") << QStringLiteral("\"→\" (U+2192)");
    QTest::newRow("espaço de largura zero") << QStringLiteral("SALA\u200B12") << QStringLiteral("U+200B");
    QTest::newRow("marca de ordem de bytes") << QStringLiteral("SALA\uFEFF12") << QStringLiteral("U+FEFF");
    QTest::newRow("acento sozinho") << QStringLiteral("SALA \u0301FUNDOS") << QStringLiteral("U+0301");
}

void TestArquivoFac::exportaFACRecusaTexto()
{
    QFETCH(QString, complemento);
    QFETCH(QString, caractere);
    PastaComBanco pasta;
    InsereFixture();
    // The offending text goes into the fixture row's address complement.
    Executa(QStringLiteral("UPDATE CONTRIB SET Ed_complemento = ? WHERE Nu_cpf_cgc_contrib = ?"), {complemento, Cpf});
    QTemporaryDir outra;
    RoteiroMsgBox caixas;
    caixas.espera(QStringLiteral("A FAC não pode ser gravada em arquivo.\nO campo \"Complemento\" da aba "
                                 "\"Endereço\" contém o caractere ") +
                      caractere + QStringLiteral(", que o arquivo não comporta.\nCorrija o campo e tente de novo."),
                  QStringLiteral("Atenção"));
    // The interactive export shows the scripted refusal and returns false, and the fresh folder
    // stays empty.
    QVERIFY(!ExportaFAC(Cpf, QStringLiteral("02"), outra.path() + QLatin1Char('/'), true));
    QVERIFY(QDir(outra.path()).isEmpty());
}

// The golden FAC into an empty data file: the same row under the next sequence, the flags
// recomputed, the partner under the new FAC; a second import of a CPF asks, of a CNPJ refuses;
// a tampered file writes nothing.
void TestArquivoFac::importaFAC()
{
    PastaComBanco pasta;
    const QString golden = DadoDeTeste(QStringLiteral("F12345678909_02.txt"));
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo importado com sucesso"), QStringLiteral("Aviso"));
        // The database is empty, so the FAC from sequence "02" lands under '01', with Flg_valid
        // reset to 'N' and the name's double quote turned into an apostrophe.
        ImportaFAC(golden, true);
    }
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = '01' "
                                  "AND No_contribuinte = ? AND Flg_valid = 'N'"),
                   {Cpf, QStringLiteral("Joana D'Arc São João")}),
             1);
    // The partner follows under the new sequence '01' and keeps Flg_natjur_cargo = 1.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND Nu_sequencial = '01' "
                                  "AND Flg_natjur_cargo = 1"),
                   {Cpf}),
             1);
    {
        RoteiroMsgBox caixas;
        // Answering No leaves the single row.
        caixas.espera(QStringLiteral("Já existe FAC com este CPF.\nIncluir outra FAC ?"), QStringLiteral("Atenção"),
                      vbNo);
        ImportaFAC(golden, true);
    }
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 1);
    {
        RoteiroMsgBox caixas;
        // Answering Yes imports under the next free sequence, '02'.
        caixas.espera(QStringLiteral("Já existe FAC com este CPF.\nIncluir outra FAC ?"), QStringLiteral("Atenção"),
                      vbYes);
        caixas.espera(QStringLiteral("Arquivo importado com sucesso"), QStringLiteral("Aviso"));
        ImportaFAC(golden, true);
    }
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_sequencial = '02'")), 1);

    QByteArray alterado = ConteudoDe(golden);
    // Both strings have the same length, so the file stays well formed but the control line no
    // longer matches; nothing is added.
    alterado.replace("Cidade Teste", "Cidade Tosta");
    const QString arquivo = pasta.caminho(QStringLiteral("F.txt"));
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(alterado);
    f.close();
    {
        RoteiroMsgBox caixas;
        caixas.espera(
            QStringLiteral("Arquivo não é de Importação e Exportação de FAC\nou foi alterado depois de gerado."),
            QStringLiteral("Atenção"));
        ImportaFAC(arquivo, true);
    }
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 2);

    // A CNPJ holds one FAC: the second import is refused and writes nothing.
    const QString cnpj = pasta.caminho(QStringLiteral("F11222333000181.txt"));
    QFile c(cnpj);
    QVERIFY(c.open(QIODevice::WriteOnly));
    // A CNPJ file with only the document set. The first import succeeds and the second is refused,
    // in the order the boxes are scripted, which brings the total to three.
    c.write(Windows1252::codifica(
        TextoArquivoFac({{QStringLiteral("nu_cpf_cgc_contrib"), QStringLiteral("11222333000181")}}, {}, {})));
    c.close();
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo importado com sucesso"), QStringLiteral("Aviso"));
        caixas.espera(QStringLiteral("Contribuinte Pessoa Jurídica (CNPJ) já cadastrado.\nImportação cancelada."),
                      QStringLiteral("Atenção"));
        ImportaFAC(cnpj, true);
        ImportaFAC(cnpj, true);
    }
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 3);
}

void TestArquivoFac::idaEVoltaDasFixtures_data()
{
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("sequencial");
    // The first row uses InsereFixture. The CNPJ row gets 70 partners and a quoted name. The last
    // CPF gets two partners and code page upper-range text.
    QTest::newRow("aspas e acentos") << Cpf << QStringLiteral("02");
    QTest::newRow("setenta sócios") << QStringLiteral("11222333000181") << QStringLiteral("01");
    QTest::newRow("fora da página de código") << QStringLiteral("11144477735") << QStringLiteral("03");
}

// Each fixture FAC exported and imported into an empty data file comes back with the same
// rows, but for the changes the import makes on purpose.
void TestArquivoFac::idaEVoltaDasFixtures()
{
    QFETCH(QString, documento);
    QFETCH(QString, sequencial);
    QTemporaryDir troca;
    QList<QVariantMap> contribuinte, socios;
    QString arquivo;
    {
        PastaComBanco origem;
        if (documento == Cpf) {
            InsereFixture();
        } else {
            // The responsible CPF is stored with punctuation, and Flg_valid and Flg_gera start as
            // 'S', so the import's cleaning and reset both show in the comparison.
            Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                                   "No_contribuinte, No_logradouro, Co_regiao_fiscal, Co_natureza_juridica, "
                                   "Co_ativ_economica, Co_municipio, nu_cpf_responsavel, no_local_responsavel, "
                                   "co_atv_secundaria, Flg_valid, Flg_gera, Flg_natjur_regpag) "
                                   "VALUES (?, ?, '10000000000027', ?, ?, '001', '01', '4711302', '9900108', ?, ?, "
                                   "'47113020111301', 'S', 'S', 1)"),
                    {documento, sequencial,
                     documento.size() == 14 ? QStringLiteral("Ateliê \"Três Irmãs\" d'Oeste")
                                            : QStringLiteral("Šódž ‰ Ltda œ €"),
                     QStringLiteral("Avenida Ÿsaka, nº 10"), QStringLiteral("123.456.789-09"),
                     QStringLiteral("Zoë Ñandú ƒmega")});
            const int quantos = documento.size() == 14 ? 70 : 2;
            for (int i = 0; i < quantos; ++i)
                Executa(QStringLiteral("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, "
                                       "Co_cargo_socio, No_socio, No_endereco_socio, Pe_part_societaria, "
                                       "Flg_natjur_cargo) VALUES (?, ?, ?, ?, ?, ?, '0100', ?)"),
                        {documento, sequencial, QStringLiteral("%1").arg(30000000000LL + i),
                         i % 3 ? QStringLiteral("01") : QStringLiteral("77"),
                         QStringLiteral("Sócio %1 d'Ávila \"Júnior\" Œssel ").arg(i).repeated(3),
                         QStringLiteral("Rua š %1").arg(i), i % 2});
        }
        // The rows are captured from the source database before it is replaced by the empty
        // destination.
        contribuinte = LinhasDe("CONTRIB", "Nu_cpf_cgc_contrib", documento);
        socios = LinhasDe("SOCIO", "Cpf_cgc_contribuinte", documento);
        // Silent export; the file name is rebuilt with NomeArquivoFac to find it.
        ExportaFAC(documento, sequencial, troca.path() + QLatin1Char('/'), false);
        arquivo = troca.filePath(NomeArquivoFac(documento, sequencial));
        QVERIFY(QFile::exists(arquivo));
    }
    // An empty database, so the import takes sequence '01'.
    PastaComBanco destino;
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo importado com sucesso"), QStringLiteral("Aviso"));
        ImportaFAC(arquivo, true);
    }
    QCOMPARE(contribuinte.size(), 1);
    // The expected row is the source row transformed as the import should transform it, under
    // '01'.
    const QVariantMap esperado = ComoImportado(contribuinte.front(), QStringLiteral("01"));
    const QList<QVariantMap> importado = LinhasDe("CONTRIB", "Nu_cpf_cgc_contrib", documento);
    QCOMPARE(importado.size(), 1);
    QCOMPARE(SemFlagsRecalculadas(importado.front()), esperado);
    QList<QVariantMap> sociosEsperados, sociosImportados;
    for (const QVariantMap &s : std::as_const(socios))
        sociosEsperados << ComoImportado(s, QStringLiteral("01"));
    for (const QVariantMap &s : LinhasDe("SOCIO", "Cpf_cgc_contribuinte", documento))
        sociosImportados << SemFlagsRecalculadas(s);
    QCOMPARE(sociosImportados.size(), socios.size());
    // Order matters here: both lists follow rowid order.
    QCOMPARE(sociosImportados, sociosEsperados);
    // The changes show: no double quote survives; the code page's upper range comes back as it was.
    const QString nome = importado.front()[QStringLiteral("No_contribuinte")].toString();
    QVERIFY(!nome.contains(QLatin1Char('"')));
    // Only the third fixture stores upper-range text and a punctuated responsible CPF, so only it
    // checks both.
    if (documento == QLatin1String("11144477735")) {
        QCOMPARE(nome, QStringLiteral("Šódž ‰ Ltda œ €"));
        QCOMPARE(importado.front()[QStringLiteral("nu_cpf_responsavel")].toString(), QStringLiteral("12345678909"));
    }
}

// Runs every private slot in declaration order. The .moc include is needed because the Q_OBJECT
// class lives in this .cpp.
QTEST_MAIN(TestArquivoFac)
#include "tst_trocafac.moc"
