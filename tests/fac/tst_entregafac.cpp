// The FAC submission file: the records of three fixture FACs against files composed by hand
// from the layout, the refusal of a value wider than its field, and the file name.

#include "DadosDeTeste.h"
#include "EntregaFac.h"
#include "CodigoControle.h"
#include "Erro.h"
#include "ErroLancado.h"
#include "FixtureFac.h"
#include "Windows1252.h"

#include "FixtureBanco.h"

#include <QtTest>

namespace {
// Joins the records with no separator and encodes them with Windows1252, so the tests compare the
// bytes of the whole file rather than the QStrings.
QByteArray bytesDe(const ConteudoDisqueteFac &c) { return Windows1252::codifica(c.registros.join(QString())); }

// Returns an empty array when the file cannot be opened, and golden checks for that, so a missing
// reference file fails the test instead of matching an empty result.
QByteArray arquivoGolden(const QString &nome)
{
    QFile f(DadoDeTeste("golden/" + nome));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Where two files first differ, for a failure that can be read.
QString diferenca(const QByteArray &a, const QByteArray &b)
{
    // Walks both arrays in step until a byte differs or the shorter one ends, so i is the first
    // differing offset, or the shorter size when one is a prefix of the other.
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    // Record and position assume records of 248 bytes and count from one: offset 500 gives record
    // 500/248+1 = 3 and position 500%248+1 = 5.
    return QString("sizes %1/%2, first difference at byte %3 (record %4, position %5): '%6' / '%7'")
        .arg(a.size())
        .arg(b.size())
        .arg(i)
        .arg(i / 248 + 1)
        .arg(i % 248 + 1)
        .arg(QString::fromLatin1(a.mid(i, 20)), QString::fromLatin1(b.mid(i, 20)));
}
}

class TstDisqueteFac : public QObject {
    Q_OBJECT
private slots:
    // qual picks the fixture: 0 is FacCpf and anything else is FacCnpj. Row 2 also rewrites two
    // text fields of the CNPJ fixture.
    void golden_data()
    {
        QTest::addColumn<int>("qual");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("produtor rural com atividades secundárias") << 0 << "12345678909_01.fac";
        QTest::newRow("CNPJ com três sócios e contador") << 1 << "11222333000181.fac";
        QTest::newRow("textos com acentos, aspas, sinais do código e acento decomposto") << 2 << "11222333000181_textos.fac";
    }
    void golden()
    {
        QFETCH(int, qual);
        QFETCH(QString, arquivo);
        // Only this test and leituraSemLinha create a PastaComBanco, and they are the only ones
        // that use grava or LeFac rather than f.lida().
        PastaComBanco pasta;
        FixtureFac f = qual == 0 ? FacCpf() : FacCnpj();
        if (qual == 2) {
            // The name mixes accents, an apostrophe, double quotes, an em dash and the euro sign.
            // The next line adds Š, ž, ‰, Œ and an e followed by a combining acute, so the
            // reference file pins down the bytes written for each.
            f.contrib["No_contribuinte"] = QString::fromUtf8("Comércio D'Ávila \"Irmãos\" — Ação € Ltda");
            f.contrib["No_fantasia"] = QStringLiteral("Šódž ‰ Œ Jose\u0301");
        }
        f.grava();
        // The FAC is read back from what grava stored, by key and sequential, so this case builds
        // from the stored row.
        const FacLida fac = LeFac(f.chave(), f.sequencial());
        const ConteudoDisqueteFac conteudo = MontaDisqueteFac(fac);
        QVERIFY(conteudo.recusa.isEmpty());
        const QByteArray esperado = arquivoGolden(arquivo);
        QVERIFY(!esperado.isEmpty());
        const QByteArray obtido = bytesDe(conteudo);
        QVERIFY2(obtido == esperado, qPrintable(diferenca(obtido, esperado)));
        // QString::remove changes arquivo in place and returns it, so row 2 expects the same file
        // name as row 1.
        QCOMPARE(*NomeDisqueteFac(fac), arquivo.remove("_textos"));
    }

    // Shape of any file: records of 248 in their order, nothing between them.
    void registros_data()
    {
        QTest::addColumn<int>("socios");
        QTest::addColumn<QString>("tipos");
        // With no partners there are no 08 to 11 records. One partner adds 10 and 11 after 14.
        // Three partners add two 08 09 pairs before 10 11.
        QTest::newRow("sem sócios") << 0 << "01 02 03 04 05 06 07 13 14 12";
        QTest::newRow("um sócio") << 1 << "01 02 03 04 05 06 07 13 14 10 11 12";
        QTest::newRow("três sócios") << 3 << "01 02 03 04 05 06 07 13 14 08 09 08 09 10 11 12";
    }
    void registros()
    {
        QFETCH(int, socios);
        QFETCH(QString, tipos);
        FixtureFac f = FacCnpj();
        // mid keeps the first socios partners of the CNPJ fixture; the expected codes of the last
        // row rely on it having at least three.
        f.socios = f.socios.mid(0, socios);
        const ConteudoDisqueteFac c = MontaDisqueteFac(f.lida());
        QStringList obtidos;
        for (const QString &r : c.registros) {
            QCOMPARE(r.size(), 248);
            obtidos << r.left(2);
        }
        QCOMPARE(obtidos.join(' '), tipos);
        const QByteArray bytes = bytesDe(c);
        // No CR or LF anywhere in the bytes shows that the records sit back to back without line
        // breaks.
        QVERIFY(!bytes.contains('\r') && !bytes.contains('\n'));
        const QString controle = c.registros.last();
        // The control code is computed over every record but the last, joined, and must equal the
        // last record from position 3 with its padding trimmed.
        const QString codigo = CalculaCodigoControle(c.registros.mid(0, c.registros.size() - 1).join(QString()));
        QCOMPARE(controle.mid(2).trimmed(), codigo);
    }

    // clang-format off
    void campos_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("registro"); // index in the file
        QTest::addColumn<int>("posicao");  // 1-based, as the layout counts
        QTest::addColumn<QString>("esperado");
        // The blanks around the digits are dropped, and the digits are zero-filled to 17 places at
        // record 0, position 161.
        QTest::newRow("capital com brancos") << "Va_capital_social" << " 1234567 " << 0 << 161
                                             << "00000000001234567";
        QTest::newRow("capital vazio") << "Va_capital_social" << "" << 0 << 161 << "00000000000000000";
        QTest::newRow("área utilizada vazia") << "Nu_area_utilizada" << "" << 2 << 89 << "00000000";
        // Text keeps its leading blanks and is padded with blanks on the right.
        QTest::newRow("texto mantém brancos à esquerda") << "No_fantasia" << "  X" << 0 << 112 << "  X   ";
        // A CRC made only of underscores, or an empty one, becomes ten blanks. One that mixes
        // underscores with letters and digits is kept and padded.
        QTest::newRow("CRC de dez sublinhados") << "Nu_crc_contador" << "__________" << 5 << 88 << "          ";
        QTest::newRow("CRC de oito sublinhados") << "Nu_crc_contador" << "________" << 5 << 88 << "          ";
        QTest::newRow("CRC vazio") << "Nu_crc_contador" << "" << 5 << 88 << "          ";
        QTest::newRow("CRC com sublinhado e algarismos") << "Nu_crc_contador" << "QX_12345" << 5 << 88
                                                         << "QX_12345  ";
        QTest::newRow("sem contador") << "Nu_cpf_cgc_contador" << "" << 5 << 3 << "2              C";
        QTest::newRow("contador CNPJ") << "Nu_cpf_cgc_contador" << "11222333000181" << 5 << 3 << "211222333000181";
        // 245 characters fill positions 3 to 247 of record 8, so position 248 stays blank.
        QTest::newRow("245 atividades cheias") << "co_atv_secundaria" << QString(245, 'A') << 8 << 247 << "A ";
        // Accented letters count as one character each, since the records are QStrings until
        // bytesDe encodes them.
        QTest::newRow("AÇÃO") << "No_contribuinte" << "AÇÃO" << 0 << 42 << "AÇÃO ";
    }
    // clang-format on
    void campos()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        QFETCH(int, registro);
        QFETCH(int, posicao);
        QFETCH(QString, esperado);
        FixtureFac f = FacCnpj();
        f.contrib[coluna] = valor;
        const ConteudoDisqueteFac c = MontaDisqueteFac(f.lida());
        QVERIFY(c.recusa.isEmpty());
        // posicao counts from one, hence posicao - 1. Taking esperado.size() characters also
        // checks the padding after the value.
        QCOMPARE(c.registros[registro].mid(posicao - 1, esperado.size()), esperado);
    }

    // clang-format off
    void pessoaDoSocio_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("digito");
        QTest::newRow("CPE") << "12345678" << "3";
        QTest::newRow("CPF") << "52998224725" << "1";
        QTest::newRow("CNPJ") << "11444777000161" << "2";
    }
    // clang-format on
    void pessoaDoSocio()
    {
        QFETCH(QString, chave);
        QFETCH(QString, digito);
        FixtureFac f = FacCnpj();
        // A single partner makes record 9 the type 10 record. Its third character follows the
        // key's length in these rows: 8, 11 and 14 digits give 3, 1 and 2.
        f.socios = {SocioCompleto(chave, "Sócio", CodigoFixture::CargoSocio, "10000")};
        const ConteudoDisqueteFac c = MontaDisqueteFac(f.lida());
        QCOMPARE(c.registros[9].left(3), "10" + digito);
    }

    // A value the file cannot carry (wider than its place, or holding a character the code page
    // lacks) is refused by its tab and label, and nothing is built.
    // clang-format off
    void larguraRecusada_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("recusa");
        // Messages name the field by its label and tab, not by the column name, and give the
        // actual and the allowed width.
        QTest::newRow("CPF do proprietário com 14 algarismos")
            << "nu_cpf_proprietario_rural" << "11222333000181"
            << "O campo \"CPF\" da aba \"Produtor Rural\" tem 14 caracteres, e o arquivo da FAC só comporta 11.\n"
               "Corrija-o antes de gerar o arquivo.";
        QTest::newRow("capital largo demais")
            << "Va_capital_social" << "123456789012345678"
            << "O campo \"Valor do Capital Social\" da aba \"Identificação\" tem 18 caracteres, e o arquivo da FAC só comporta 17.\n"
               "Corrija-o antes de gerar o arquivo.";
        // The refusal names only Ł, with its code point, although ☃ is also in the value.
        QTest::newRow("fora da página de código")
            << "No_fantasia" << "Łódź ☃"
            << "A FAC não pode ser gravada em arquivo.\nO campo \"Nome de Fantasia\" da aba \"Identificação\" "
               "contém o caractere \"Ł\" (U+0141), que o arquivo não comporta.\nCorrija o campo e tente de novo.";
        // 252 characters exceed the 245 that campos fills exactly.
        QTest::newRow("atividades além de 35")
            << "co_atv_secundaria" << QString(252, '1')
            << "O campo \"Atividades Secundárias\" da aba \"Produtor Rural\" tem 252 caracteres, e o arquivo da FAC só comporta 245.\n"
               "Corrija-o antes de gerar o arquivo.";
    }
    // clang-format on
    void larguraRecusada()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        QFETCH(QString, recusa);
        FixtureFac f = FacCpf();
        f.contrib[coluna] = valor;
        const ConteudoDisqueteFac c = MontaDisqueteFac(f.lida());
        QCOMPARE(c.recusa, recusa);
        // A refusal leaves registros empty, so no partial file can be written.
        QVERIFY(c.registros.isEmpty());
    }

    void larguraRecusadaNoSocio()
    {
        FixtureFac f = FacCpf();
        // The partner is found by key. Its 8-character issuer exceeds the 6 allowed, and the
        // message shows the key with dots and a dash.
        f.socio("12345678909")["Sg_rg_orgao"] = "SSP-QX-1";
        const ConteudoDisqueteFac c = MontaDisqueteFac(f.lida());
        QCOMPARE(c.recusa, QString("O campo \"Órg. Exp.\" da aba \"Sócios\" (sócio 123.456.789-09) tem 8 caracteres, "
                                   "e o arquivo da FAC só comporta 6.\nCorrija-o antes de gerar o arquivo."));
    }

    // Seventy partners: a control text far beyond what a 16-bit position could walk.
    void setentaSocios()
    {
        FixtureFac f = FacCnpj();
        f.socios.clear();
        for (int i = 0; i < 70; ++i)
            f.socios.append(
                SocioCompleto(QString::number(52998224700LL + i), "Sócio", CodigoFixture::CargoSocio, "00100"));
        const ConteudoDisqueteFac c = MontaDisqueteFac(f.lida());
        // Ten fixed records plus two for each of the 70 partners gives 150.
        QCOMPARE(c.registros.size(), 10 + 2 * 70);
        const QString antes = c.registros.mid(0, c.registros.size() - 1).join(QString());
        // 149 records of 248 make 36952 characters, past the 32767 that a signed 16-bit index
        // reaches.
        QVERIFY(antes.size() > 32767);
        QCOMPARE(c.registros.last().mid(2).trimmed(), CalculaCodigoControle(antes));
    }

    // clang-format off
    void nome_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("sequencial");
        QTest::addColumn<QString>("nome");
        QTest::newRow("CPF") << "12345678909" << "02" << "12345678909_02.fac";
        // For a 14-digit key the name leaves out the sequential, while an 11-digit key gets _ and
        // the sequential.
        QTest::newRow("CNPJ") << "11222333000181" << "01" << "11222333000181.fac";
        // In these rows, a key that is not 11 or 14 digits, or a sequential that is not two
        // digits, yields no name, and value_or turns that into an empty string.
        QTest::newRow("chave com barra") << "1234567/../9" << "01" << "";
        QTest::newRow("chave de 12") << "123456789012" << "01" << "";
        QTest::newRow("chave com letra") << "1234567890A" << "01" << "";
        QTest::newRow("sequencial de um") << "12345678909" << "1" << "";
        QTest::newRow("sequencial com ponto") << "12345678909" << ".." << "";
    }
    // clang-format on
    void nome()
    {
        QFETCH(QString, chave);
        QFETCH(QString, sequencial);
        QFETCH(QString, nome);
        FixtureFac f = FacCpf();
        f.contrib["Nu_cpf_cgc_contrib"] = chave;
        f.contrib["Nu_sequencial"] = sequencial;
        QCOMPARE(NomeDisqueteFac(f.lida()).value_or(QString()), nome);
    }

    void leituraSemLinha()
    {
        PastaComBanco pasta;
        // Nothing is written before LeFac, so the test expects it to throw SemRegistroAtual.
        QCOMPARE(ErroLancado([&] { LeFac("12345678909", "01"); }), NumeroErro::SemRegistroAtual);
    }
};

// QTEST_GUILESS_MAIN runs the private slots without a GUI. The .moc include is needed because this
// .cpp declares a Q_OBJECT class.
QTEST_GUILESS_MAIN(TstDisqueteFac)
#include "tst_entregafac.moc"
