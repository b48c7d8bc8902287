// The printed FAC: the display rules, the page sequence, the seven report forms filled from the
// data file, the template calls, and the command's refusals and errors.

#include "DadosDeTeste.h"
#include "FixtureImpressaoFac.h"
#include "RoteiroEscolhas.h"
#include "RoteiroMsgBox.h"

#include "ImpressaoFac.h"
#include "ImpressaoFacDados.h"
#include "ImpressaoFacModelos.h"
#include "ImpressaoFacTextos.h"
#include "relFac.h"
#include "relFacDesenho.h"

#include "Datas.h"
#include "Texto.h"
#include "frmAbreContribuinte.h"
#include "Erro.h"
#include "MensagemErro.h"
#include "GravadorImpressao.h"
#include "PalavrasPdf.h"
#include "Ponteiro.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace FixturesImpressaoFac;

namespace {
// Fixed day that init installs as the program's "today", so every date taken from the current day
// prints the same on each run; the expected local-and-date texts below are built from this
// constant.
const QDate Hoje_ = QDate(2026, 12, 12);

// Every page as label name → text.
QString transcricaoRotulos(const QList<PaginaImpressa> &paginas)
{
    // Builds the text kept as a golden recording for mode 1: a header per page, numbered from 1,
    // then one line per label with its text in quotes.
    QString t;
    for (int p = 0; p < paginas.size(); ++p) {
        t += QStringLiteral("== página %1\n").arg(p + 1);
        const QMap<QString, QString> textos = paginas[p].textos();
        // QMap iterates in key order, so the labels come out sorted by name and the transcription
        // does not depend on the order in which the form filled them.
        for (auto it = textos.cbegin(); it != textos.cend(); ++it)
            t += it.key() + QStringLiteral(" = \"") + it.value() + QStringLiteral("\"\n");
    }
    return t;
}

QString transcricaoChamadas(const QList<ChamadaModeloFac> &chamadas)
{
    // Builds the text kept as a golden recording for mode 2: per call, its control number and
    // template file, its selection, then each formula with its index, so a formula that moves to
    // another position changes the recording.
    QString t;
    for (const ChamadaModeloFac &c : chamadas) {
        t += QStringLiteral("== CrystalReport%1 %2\n").arg(c.controle).arg(c.arquivo);
        t += QStringLiteral("seleção \"") + c.selecao + QStringLiteral("\"\n");
        for (int i = 0; i < c.formulas.size(); ++i)
            t += QStringLiteral("fórmula %1 \"%2\"\n").arg(i).arg(c.formulas[i]);
    }
    return t;
}

QString chaveDe(const QString &fixture)
{
    // Maps a data row's fixture name to its key: "quatro" and "nenhum" have their own, and any
    // other name gives Sete.
    return fixture == QLatin1String("quatro") ? Quatro : fixture == QLatin1String("nenhum") ? Nenhum : Sete;
}
QString seqDe(const QString &fixture)
{
    // Only the "nenhum" fixture is stored under sequence "02"; the other two use "01", as the rows
    // in responsavel_data also show.
    return fixture == QLatin1String("nenhum") ? QStringLiteral("02") : QStringLiteral("01");
}

QString tipoTexto(TipoPaginaFac t)
{
    // Indexed by the enum's integer value, so the names have to stay in the order of
    // TipoPaginaFac's values for the sequence texts to read right.
    static const char *const nomes[] = {"Inicio",      "Socios", "SocioProdutor", "SocioFim",
                                        "ProdutorFim", "Fim",    "FimProdutor"};
    return QString::fromLatin1(nomes[int(t)]);
}

QString sequenciaTexto(const std::vector<PaginaFac> &paginas)
{
    // Each page becomes "number:type", and pages with a non-negative primeiro get their partner
    // range in 1-based form: primeiro 3 and ultimo 3 print "(4-4)".
    QStringList l;
    for (const PaginaFac &p : paginas)
        l << QStringLiteral("%1:%2").arg(p.numero).arg(tipoTexto(p.tipo)) +
                 (p.primeiro >= 0 ? QStringLiteral("(%1-%2)").arg(p.primeiro + 1).arg(p.ultimo + 1) : QString());
    // Single blanks between pages, matching the layout of the sequencia_data rows.
    return l.join(u' ');
}
}

class tst_ImpressaoFac : public QObject {
    Q_OBJECT

private slots:
    // QTest runs init before every test function and every data row, so each starts from a new
    // folder and database holding only the three fixtures; an UPDATE or DROP TABLE in one row
    // never reaches the next.
    void init()
    {
        // The folder with its database is made before the database scope below opens, and the
        // fixed day is set before any fixture is written.
        m_pasta = std::make_unique<PastaComBanco>();
        DefineHojeParaTestes(Hoje_);
        EscopoBanco banco;
        TransacaoBanco transacao(banco);
        // The three fixtures are written inside one transaction, ended by confirma before init
        // returns.
        GravaQuatro();
        GravaNenhum();
        GravaSete();
        transacao.confirma();
    }
    void cleanup()
    {
        // Undoes init: a null QDate takes the fixed day away, then the folder and its database are
        // released.
        DefineHojeParaTestes(QDate());
        m_pasta.reset();
    }

    void regras_data();
    void regras();
    void hectares_data();
    void hectares();
    void atividades();
    void sequencia_data();
    void sequencia();
    void golden_data();
    void golden();
    void responsavel_data();
    void responsavel();
    void paginaSociosEsvaziaDepoisDeImprimir();
    void semProdutorNaoEProdutor();
    void consultasComAspasSaoDados();
    void recusas_data();
    void recusas();
    void cancelarImpressoraNaoImprimeNada();
    void erroNumaPaginaParaTudo();
    void pdfTemOsValoresDeCadaBloco();
    void pdfValoresMaisLargosInteiros();
    void modelosSaoOsDosFormularios();
    void botaoImprimirDaLista();
    void modelosMostramOMesmoQueOsFormularios_data();
    void modelosMostramOMesmoQueOsFormularios();

private:
    // The templates and their emblem in the program folder, as the forms' pages write them.
    void gravaModelos()
    {
        // Writes every template file as the UTF-8 text TextoModeloFac gives for its type, plus the
        // emblem image, into the test folder; the tests that print through the templates call this
        // first.
        for (const ArquivoModeloFac &m : ArquivosModelosFac()) {
            QFile f(m_pasta->caminho(m.arquivo));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(TextoModeloFac(m.tipo).toUtf8());
        }
        // The emblem is saved under the file name the drawing code exposes, next to the templates.
        QVERIFY(DesenhoFac::EmblemaFac().save(m_pasta->caminho(DesenhoFac::ArquivoEmblemaFac)));
    }

    // Held by pointer so that init can build a new folder for each test and cleanup can drop it.
    std::unique_ptr<PastaComBanco> m_pasta;
};

void tst_ImpressaoFac::regras_data()
{
    // Each row holds the text a display rule gave while the data were built and the text it must
    // give; regras only compares them.
    QTest::addColumn<QString>("obtido");
    QTest::addColumn<QString>("esperado");
    // A blank request number prints as an inclusion, any filled one as an alteration.
    QTest::newRow("solicitação vazia") << TextoSolicitacaoFac(QStringLiteral("   ")) << QStringLiteral("INCLUSÃO");
    QTest::newRow("solicitação") << TextoSolicitacaoFac(QStringLiteral("12345678901231"))
                                 << QStringLiteral("ALTERAÇÃO");
    QTest::newRow("cep") << TextoCepFac(QStringLiteral("78000123")) << QStringLiteral("78000-123");
    QTest::newRow("cep vazio") << TextoCepFac(QString()) << QStringLiteral("-");
    QTest::newRow("prédio 1") << TextoPredioFac(QStringLiteral("1")) << QStringLiteral("PRÓPRIO");
    QTest::newRow("prédio 2") << TextoPredioFac(QStringLiteral("2")) << QStringLiteral("ALUGADO");
    QTest::newRow("prédio letra") << TextoPredioFac(QStringLiteral("x")) << QStringLiteral("ALUGADO");
    QTest::newRow("prédio vazio") << TextoPredioFac(QString()) << QString();
    // Stored money has its two last digits as cents: " 1234567 " gives 12.345,67, and "5" pads to
    // 0,05.
    QTest::newRow("valor") << ValorArmazenadoParaTexto(QStringLiteral(" 1234567 ")) << QStringLiteral("12.345,67");
    QTest::newRow("valor zero") << ValorArmazenadoParaTexto(QStringLiteral("000")) << QStringLiteral("0,00");
    QTest::newRow("valor um dígito") << ValorArmazenadoParaTexto(QStringLiteral("5")) << QStringLiteral("0,05");
    QTest::newRow("valor vazio") << ValorArmazenadoParaTexto(QString()) << QString();
    // A stored "20030201" prints as day/month/year; a blank date prints nothing.
    QTest::newRow("data") << DataArmazenadaParaTexto(QStringLiteral("20030201")) << QStringLiteral("01/02/2003");
    QTest::newRow("data vazia") << DataArmazenadaParaTexto(QStringLiteral(" ")) << QString();
    QTest::newRow("atividade") << TextoAtividadeFac(QStringLiteral("1234567"), QStringLiteral("D"))
                               << QStringLiteral("12.345/6-7  D");
    QTest::newRow("atividade vazia") << TextoAtividadeFac(QString(), QStringLiteral("D")) << QString();
    QTest::newRow("código e descrição") << TextoCodigoDescricao(QStringLiteral("99"), QString())
                                        << QStringLiteral("99  ");
    QTest::newRow("sim") << TextoSimNaoFac(QStringLiteral("S")) << QStringLiteral("SIM");
    // Only uppercase "S" is yes; lowercase "s" falls to NÃO.
    QTest::newRow("não minúsculo") << TextoSimNaoFac(QStringLiteral("s")) << QStringLiteral("NÃO");
    // Page numbers pad to three digits; 100 already has three and stays as it is.
    QTest::newRow("página 1") << TextoPaginaFac(1) << QStringLiteral("001");
    QTest::newRow("página 12") << TextoPaginaFac(12) << QStringLiteral("012");
    QTest::newRow("página 100") << TextoPaginaFac(100) << QStringLiteral("100");
    QTest::newRow("versão") << TextoVersaoFac() << QStringLiteral("004.7.B");
    QTest::newRow("participação") << TextoParticipacaoFac(QStringLiteral("10000")) << QStringLiteral("100,00  %");
    // An empty participation still prints the comma and the percent sign.
    QTest::newRow("participação vazia") << TextoParticipacaoFac(QString()) << QStringLiteral(",  %");
    QTest::newRow("rg") << TextoRgFac(QStringLiteral(" 12 "), QStringLiteral(" SSP "), QStringLiteral("QX"))
                        << QStringLiteral("12   SSP/QX");
    // An empty RG keeps its blanks and the slash before the state.
    QTest::newRow("rg vazio") << TextoRgFac(QString(), QString(), QString()) << QStringLiteral("   /");
    QTest::newRow("cargo sem nome") << TextoCargoFac(QStringLiteral("77"), QString()) << QStringLiteral("77  ");
    QTest::newRow("cargo sem código") << TextoCargoFac(QString(), QStringLiteral("Sócio")) << QStringLiteral("  Sócio");
    // A partner's address is split at 70 characters: exactly 70 leaves the second line empty, the
    // 71st character starts it, and the 30 after the first 70 all land there.
    QTest::newRow("endereço 70") << LinhasEnderecoSocio(QString(70, u'a'))[1] << QString();
    QTest::newRow("endereço 71") << LinhasEnderecoSocio(QString(70, u'a') + u'b')[1] << QStringLiteral("b");
    QTest::newRow("endereço 100") << LinhasEnderecoSocio(QString(70, u'a') + QString(30, u'b'))[1] << QString(30, u'b');
    QTest::newRow("condição 02") << TextoCondicaoFac(QStringLiteral("02")) << QStringLiteral("Arrendatário");
    QTest::newRow("condição 08") << TextoCondicaoFac(QStringLiteral("08")) << QStringLiteral("Ocupante");
    // Condition codes match as two-digit text: "09" has no name, and "2" without its leading zero
    // gives nothing either.
    QTest::newRow("condição 09") << TextoCondicaoFac(QStringLiteral("09")) << QString();
    QTest::newRow("condição 2") << TextoCondicaoFac(QStringLiteral("2")) << QString();
    QTest::newRow("local") << TextoLocalFac(QStringLiteral("Pelmora"), QDate(2003, 2, 1))
                           << QStringLiteral("Pelmora, 01/02/2003");
    // With no place, the line still starts with the comma before the date.
    QTest::newRow("local vazio") << TextoLocalFac(QString(), QDate(2003, 2, 1)) << QStringLiteral(", 01/02/2003");
}

void tst_ImpressaoFac::regras()
{
    QFETCH(QString, obtido);
    QFETCH(QString, esperado);
    QCOMPARE(obtido, esperado);
}

// clang-format off
void tst_ImpressaoFac::hectares_data()
{
    QTest::addColumn<QString>("armazenado");
    QTest::addColumn<QString>("impresso");
    // Stored hectares are hundredths, printed with a sign position that is blank for positives:
    // "150" gives " 1.5", trailing zeros dropped, "800" gives " 8", and values under one lose the
    // leading zero (" .05").
    QTest::newRow("150") << "150" << " 1.5";
    QTest::newRow("800") << "800" << " 8";
    QTest::newRow("345") << "345" << " 3.45";
    QTest::newRow("5") << "5" << " .05";
    QTest::newRow("0") << "0" << " 0";
    QTest::newRow("mil hectares") << "100000" << " 1000";
    QTest::newRow("zeros à esquerda") << "000150" << " 1.5";
    // A negative value puts its minus in the sign position.
    QTest::newRow("negativo") << "-5" << "-.05";
    QTest::newRow("vírgula") << "1,5" << " .015";
    // Empty or non-numeric stored text prints nothing.
    QTest::newRow("vazio") << "" << "";
    QTest::newRow("texto") << "abc" << "";
}
// clang-format on

void tst_ImpressaoFac::hectares()
{
    QFETCH(QString, armazenado);
    QFETCH(QString, impresso);
    QCOMPARE(TextoHectaresFac(armazenado), impresso);
}

void tst_ImpressaoFac::atividades()
{
    const auto linhas = LinhasAtividadesFac(QString(95, u'a') + QString(5, u'b'));
    QCOMPARE(linhas[0], QString(95, u'a'));
    QCOMPARE(linhas[1], QString(5, u'b'));
    QVERIFY(linhas[2].isEmpty() && linhas[3].isEmpty());
    const auto longas = LinhasAtividadesFac(QString(380, u'x') + QString(20, u'y'));
    QCOMPARE(longas[3], QString(95, u'x'));
    // The fixture's list: unknown codes skipped, names cut to 40 characters, in the column's order.
    const QString texto = AtividadesSecundariasFac(Quatro, QStringLiteral("01"));
    QVERIFY2(texto.startsWith(QStringLiteral("0111301 Cultivo de arroz; 1091102 Fabricação de produtos de padaria e "
                                             "conf; 0151202 ")),
             qPrintable(texto));
    // Unknown activity codes in the fixture's list are left out.
    QVERIFY(!texto.contains(QStringLiteral("9999999")));
    QVERIFY(texto.endsWith(QStringLiteral("; ")));
    // A FAC with no secondary activities gives an empty text.
    QCOMPARE(AtividadesSecundariasFac(Nenhum, QStringLiteral("02")), QString());
}

void tst_ImpressaoFac::sequencia_data()
{
    QTest::addColumn<bool>("produtor");
    QTest::addColumn<int>("socios");
    QTest::addColumn<QString>("paginas");
    // Partners go three to a Socios page. For a producer, when one partner is left over, it shares
    // the SocioProdutor page and FimProdutor closes; otherwise ProdutorFim closes. With no
    // partners, producer 0 goes from Inicio to ProdutorFim.
    QTest::newRow("produtor 0") << true << 0 << "1:Inicio 2:ProdutorFim";
    QTest::newRow("produtor 1") << true << 1 << "1:Inicio 2:SocioProdutor(1-1) 3:FimProdutor";
    QTest::newRow("produtor 2") << true << 2 << "1:Inicio 2:Socios(1-2) 3:ProdutorFim";
    QTest::newRow("produtor 3") << true << 3 << "1:Inicio 2:Socios(1-3) 3:ProdutorFim";
    QTest::newRow("produtor 4") << true << 4 << "1:Inicio 2:Socios(1-3) 3:SocioProdutor(4-4) 4:FimProdutor";
    QTest::newRow("produtor 5") << true << 5 << "1:Inicio 2:Socios(1-3) 3:Socios(4-5) 4:ProdutorFim";
    QTest::newRow("produtor 7") << true << 7
                                << "1:Inicio 2:Socios(1-3) 3:Socios(4-6) 4:SocioProdutor(7-7) 5:FimProdutor";
    // The same split for a FAC that is not a producer's: one partner left over goes on SocioFim,
    // which closes the run; otherwise Fim closes it, as for 0 and 6 partners.
    QTest::newRow("outro 0") << false << 0 << "1:Inicio 2:Fim";
    QTest::newRow("outro 1") << false << 1 << "1:Inicio 2:SocioFim(1-1)";
    QTest::newRow("outro 4") << false << 4 << "1:Inicio 2:Socios(1-3) 3:SocioFim(4-4)";
    QTest::newRow("outro 6") << false << 6 << "1:Inicio 2:Socios(1-3) 3:Socios(4-6) 4:Fim";
    QTest::newRow("outro 7") << false << 7 << "1:Inicio 2:Socios(1-3) 3:Socios(4-6) 4:SocioFim(7-7)";
}

void tst_ImpressaoFac::sequencia()
{
    QFETCH(bool, produtor);
    QFETCH(int, socios);
    QFETCH(QString, paginas);
    // Trace of the rule below: 4 partners give (4 − 1) / 3 + 3 = 4 pages, 7 give 6 / 3 + 3 = 5,
    // and 1 or 2 give 3, matching the rows above.
    QCOMPARE(sequenciaTexto(SequenciaPaginasFac(produtor, socios)), paginas);
    // A producer with P ≥ 1 partners gets ⌊(P − 1) / 3⌋ + 3 pages.
    for (int p = 1; p <= 100; ++p)
        QCOMPARE(int(SequenciaPaginasFac(true, p).size()), (p - 1) / 3 + 3);
}

void tst_ImpressaoFac::golden_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("modo");
    // Six rows: each fixture printed in each of the two modes.
    for (const char *f : {"quatro", "nenhum", "sete"})
        for (int modo : {1, 2})
            QTest::addRow("%s modo %d", f, modo) << QString::fromLatin1(f) << modo;
}

// Both print modes give the same pages; the forms' labels and the templates' calls are kept
// as golden recordings.
void tst_ImpressaoFac::golden()
{
    QFETCH(QString, fixture);
    QFETCH(int, modo);
    const QString cpf = chaveDe(fixture), seq = seqDe(fixture);
    // The global print mode picks the path: mode 1 prints the forms into the recorder, mode 2
    // hands each page's template call to the callback.
    Globais::tp_impressao = modo;
    RoteiroEscolhas escolhas;
    // The printer choice is answered with a printer name; cancelarImpressoraNaoImprimeNada answers
    // with an empty name instead.
    escolhas.esperaImpressora(QStringLiteral("Impressora do escritório"));
    GravadorImpressao gravador;
    QList<ChamadaModeloFac> chamadas;
    // Row 0 is the selected row of the list; recusas passes -1 for no selection.
    cmdImprimir_Click(0, cpf, seq, [&](const ChamadaModeloFac &c) { chamadas.append(c); });
    // The mouse pointer changed for the run is back to the default when the command returns.
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
    // The expected page count treats each fixture as a producer's FAC with its partners counted
    // from the database.
    const int paginas = int(SequenciaPaginasFac(true, ContaSociosFac(cpf, seq)).size());
    if (modo == 1) {
        // Mode 1 sends every page of the run as one print job.
        QCOMPARE(gravador.documentos().size(), 1); // one job for the whole run
        QCOMPARE(gravador.paginas().size(), paginas);
        ComparaGolden(QStringLiteral("impressaofac_%1_formularios.txt").arg(fixture),
                      transcricaoRotulos(gravador.paginas()));
    } else {
        QCOMPARE(chamadas.size(), paginas);
        ComparaGolden(QStringLiteral("impressaofac_%1_modelos.txt").arg(fixture), transcricaoChamadas(chamadas));
    }
}

// clang-format off
void tst_ImpressaoFac::responsavel_data()
{
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QString>("seq");
    QTest::addColumn<QString>("responsavel");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cargo");
    // The accountant wins even when the same CPF is a partner of the FAC.
    QTest::newRow("contador") << Quatro << "01" << "" << "Maria Contábil" << "Contador";
    QTest::newRow("sócio") << Sete << "01" << "" << "Sócio 5" << "Sócio-Gerente";
    QTest::newRow("ninguém") << Nenhum << "02" << "" << "" << "";
    // A responsible CPF with no matching row leaves name and position empty; "-" stores a null CPF
    // instead.
    QTest::newRow("cargo sem linha") << Quatro << "01" << "12345678" << "" << "";
    QTest::newRow("vazios") << Nenhum << "02" << "-" << "" << "";
}
// clang-format on

void tst_ImpressaoFac::responsavel()
{
    QFETCH(QString, cpf);
    QFETCH(QString, seq);
    QFETCH(QString, responsavel);
    QFETCH(QString, nome);
    QFETCH(QString, cargo);
    // The responsible CPF is changed only for rows that give one; "-" becomes a null QString.
    if (!responsavel.isEmpty())
        Executa(QStringLiteral("UPDATE CONTRIB SET nu_cpf_responsavel = ? WHERE Nu_cpf_cgc_contrib = ?"),
                {responsavel == QLatin1String("-") ? QString() : responsavel, cpf});
    relFacFim rel;
    GravadorImpressao gravador;
    // The page number is passed in, so the form must show it padded as "007".
    rel.Imprimir(cpf, seq, 7);
    const QMap<QString, QString> textos = gravador.paginas().value(0).textos();
    QCOMPARE(textos.value(QStringLiteral("lblNomeResponsavel")), nome);
    QCOMPARE(textos.value(QStringLiteral("lblCargoResponsavel")), cargo);
    QCOMPARE(textos.value(QStringLiteral("lblPagina")), QStringLiteral("007"));
    // The place line ends with the fixed day from init.
    QVERIFY(textos.value(QStringLiteral("lblLocal")).endsWith(QStringLiteral(", 12/12/2026")));
    // The template of the same page gets the same person, or no formula at all.
    const ChamadaModeloFac c = ChamadaModeloPaginaFac({TipoPaginaFac::Fim, 7}, cpf, seq, Registros());
    QCOMPARE(c.formulas.value(2), nome.isEmpty() ? QString() : QStringLiteral("fmlNomeResponsavel= '%1'").arg(nome));
    QCOMPARE(c.formulas.value(3), cargo.isEmpty() ? QString() : QStringLiteral("fmlCargoResponsavel= '%1'").arg(cargo));
}

void tst_ImpressaoFac::paginaSociosEsvaziaDepoisDeImprimir()
{
    // Sete's partners are read once and the cursor advances after each slot is filled, so each
    // page takes the partners that follow the previous page's.
    Registros socios = LeSociosFac(Sete, QStringLiteral("01"));
    relFacSocio rel;
    GravadorImpressao gravador;
    // The session groups the prints into one job and is ended by termina before the recorded pages
    // are read.
    SessaoImpressao sessao;
    for (int slot = 1; slot <= 3; ++slot, socios.proximo())
        rel.AdicionaSocio(socios, slot);
    rel.Imprimir(2);
    rel.AdicionaSocio(socios, 1);
    socios.proximo();
    rel.AdicionaSocio(socios, 2);
    rel.Imprimir(3);
    // Page 4 is printed with nothing added after page 3: if the form kept its slots, old partner
    // names would show on it.
    rel.Imprimir(4);
    sessao.termina();
    const auto paginas = gravador.paginas();
    QCOMPARE(paginas.size(), 3);
    QCOMPARE(paginas[0].textos().value(QStringLiteral("lblNomeSocio(2)")), QStringLiteral("Sócio 3"));
    QCOMPARE(paginas[1].textos().value(QStringLiteral("lblNomeSocio(1)")), QStringLiteral("Sócio 5"));
    QCOMPARE(paginas[1].textos().value(QStringLiteral("lblNomeSocio(2)")), QString());
    // On the empty page only the page number "004", the version or empty texts may appear.
    for (const QString &texto : paginas[2].textos().values().mid(0))
        QVERIFY(texto.isEmpty() || texto == QLatin1String("004") || texto == QLatin1String("004.7.B"));
}

// The branch for a FAC that is no producer's: the last partner with blocks 8 to 10, or the
// closing page after the partners.
void tst_ImpressaoFac::semProdutorNaoEProdutor()
{
    for (int modo : {1, 2}) {
        GravadorImpressao gravador;
        QList<ChamadaModeloFac> chamadas;
        // Not a producer, four partners: Inicio, Socios(1-3), SocioFim(4-4), so three pages, the
        // last carrying partner 4 with the closing blocks.
        const auto paginas = SequenciaPaginasFac(false, 4);
        {
            // The inner scope ends the session before the recorded pages are read.
            SessaoImpressao sessao;
            ImprimePaginasFac(Quatro, QStringLiteral("01"), paginas, modo,
                              [&](const ChamadaModeloFac &c) { chamadas.append(c); });
        }
        if (modo == 1) {
            const auto impressas = gravador.paginas();
            QCOMPARE(impressas.size(), 3);
            const auto ultima = impressas[2].textos();
            QCOMPARE(ultima.value(QStringLiteral("lblNomeSocio")), QStringLiteral("Maria Contábil"));
            QCOMPARE(ultima.value(QStringLiteral("lblCargoResponsavel")), QStringLiteral("Contador"));
            QCOMPARE(ultima.value(QStringLiteral("lblCpfResponsavel")), QStringLiteral("529.982.247-25"));
            QCOMPARE(ultima.value(QStringLiteral("lblPagina")), QStringLiteral("003"));
        } else {
            QCOMPARE(chamadas.size(), 3);
            // The third call goes to the SocioFim template, its selection narrowed to the FAC and
            // to the one partner it shows.
            QCOMPARE(chamadas[2].controle, 3);
            QCOMPARE(chamadas[2].arquivo, QStringLiteral("FacSocioFim.rpt"));
            QCOMPARE(chamadas[2].selecao,
                     QStringLiteral("{SOCIO.cpf_cgc_contribuinte}= '12345678909' and {SOCIO.Nu_sequencial}= '01' and "
                                    "{SOCIO.cpf_cgc_socio}= '52998224725'"));
        }
    }
    GravadorImpressao gravador;
    // The closing form alone prints a single page.
    relFacFim().Imprimir(Quatro, QStringLiteral("01"), 4);
    QCOMPARE(gravador.paginas().size(), 1);
}

// Stored texts with quotes reach the boxes as they are and never change a query.
void tst_ImpressaoFac::consultasComAspasSaoDados()
{
    // The values are bound as parameters, so the quotes stay data in the stored row.
    Executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = ?, Sg_tipo_logradouro = ?, No_contador = ? "
                           "WHERE Nu_cpf_cgc_contrib = ?"),
            {QStringLiteral("D'Ávila \"Fazendas\""), QStringLiteral("' OR '1'='1"), QStringLiteral("O'Hara"), Quatro});
    relFacInicio rel;
    rel.AdicionaContrib(Quatro, QStringLiteral("01"));
    // The name reaches its label with both quote kinds unchanged.
    QCOMPARE(rel.pagina().texto(QStringLiteral("lblRazaoSocial")), QStringLiteral("D'Ávila \"Fazendas\""));
    QCOMPARE(rel.pagina().texto(QStringLiteral("lblTipoLogradouro")), QString());
    const ChamadaModeloFac c =
        ChamadaModeloPaginaFac({TipoPaginaFac::Fim, 3}, Quatro, QStringLiteral("01"), Registros());
    // The stored name goes into the formula as it is, inner quote included.
    QCOMPARE(c.formulas[2], QStringLiteral("fmlNomeResponsavel= 'O'Hara'"));
}

// clang-format off
void tst_ImpressaoFac::recusas_data()
{
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QString>("valida");
    QTest::addColumn<QString>("mensagem");
    // An empty validity mark is refused like "N"; a CNPJ with "S" is refused as not a producer,
    // and a CNPJ with "N" gets the validity message, so the mark is checked first.
    QTest::newRow("não consistida") << Quatro << "N" << MsgFacNaoConsistida;
    QTest::newRow("marca vazia") << Quatro << "" << MsgFacNaoConsistida;
    QTest::newRow("cnpj") << "11222333000181" << "S" << MsgFacSoProdutor;
    // The mark is asked first.
    QTest::newRow("cnpj não consistido") << "11222333000181" << "N" << MsgFacNaoConsistida;
}
// clang-format on

void tst_ImpressaoFac::recusas()
{
    QFETCH(QString, cpf);
    QFETCH(QString, valida);
    QFETCH(QString, mensagem);
    // Quatro already has its row; any other key gets a minimal CONTRIB row first.
    if (cpf != Quatro)
        InsereLinhaFac(QStringLiteral("CONTRIB"), {{"Nu_cpf_cgc_contrib", cpf}, {"Nu_sequencial", "01"}});
    Executa(QStringLiteral("UPDATE CONTRIB SET Flg_valid = ? WHERE Nu_cpf_cgc_contrib = ?"), {valida, cpf});
    RoteiroMsgBox caixas;
    // The run must show exactly this box, with its title and OK-only button, answered with OK;
    // completo reports whether it came.
    caixas.espera(mensagem, QStringLiteral("Atenção"), vbOK, vbOKOnly);
    GravadorImpressao gravador;
    int chamadas = 0;
    // A refused run prints no job and makes no template call.
    cmdImprimir_Click(0, cpf, QStringLiteral("01"), [&](const ChamadaModeloFac &) { ++chamadas; });
    QVERIFY2(caixas.completo(), qPrintable(caixas.falhas()));
    QVERIFY(gravador.documentos().isEmpty());
    QCOMPARE(chamadas, 0);
    // No selected row: nothing at all.
    cmdImprimir_Click(-1, cpf, QStringLiteral("01"), [&](const ChamadaModeloFac &) { ++chamadas; });
}

void tst_ImpressaoFac::cancelarImpressoraNaoImprimeNada()
{
    for (int modo : {1, 2}) {
        Globais::tp_impressao = modo;
        RoteiroMsgBox caixas;
        RoteiroEscolhas escolhas;
        // An empty printer name is a cancelled choice: in both modes no job, no call, and the
        // pointer back to default.
        escolhas.esperaImpressora(QString());
        GravadorImpressao gravador;
        int chamadas = 0;
        cmdImprimir_Click(0, Quatro, QStringLiteral("01"), [&](const ChamadaModeloFac &) { ++chamadas; });
        QVERIFY(gravador.documentos().isEmpty());
        QCOMPARE(chamadas, 0);
        QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
    }
}

// A page that fails ends the run in both modes: the pages before stay printed, the error is
// reported once with its own number, and the pointer is back.
void tst_ImpressaoFac::erroNumaPaginaParaTudo()
{
    // Mode 2 runs first because init runs once for this function and the table dropped for mode 1
    // would still be missing in a later mode 2 pass.
    for (int modo : {2, 1}) { // the table dropped for mode 1 stays dropped
        Globais::tp_impressao = modo;
        RoteiroEscolhas escolhas;
        escolhas.esperaImpressora(QStringLiteral("Impressora"));
        GravadorImpressao gravador;
        QStringList impressos;
        QList<PedidoMsgBox> caixas;
        // Every box is recorded and answered with OK; nothing between here and the restore can
        // stop the test, so the previous responder is always put back.
        const RespondedorMsgBox anterior = InstalaRespondedorMsgBox([&](const PedidoMsgBox &p) {
            caixas << p;
            return vbOK;
        });
        // Dropping the table lets page 1 print but makes reading the partners fail.
        if (modo == 1) // the partners cannot be read once page 1 is out
            Executa(QStringLiteral("DROP TABLE CARGOSOC"));
        cmdImprimir_Click(0, Quatro, QStringLiteral("01"), [&](const ChamadaModeloFac &c) {
            // In mode 2 the callback throws for control 2, so only the first template is reached.
            if (c.controle == 2)
                throw Erro(NumeroErro::Impressora, QStringLiteral("Impressora desligada"));
            impressos << c.arquivo;
        });
        InstalaRespondedorMsgBox(anterior);
        QCOMPARE(caixas.size(), 1);
        QCOMPARE(caixas[0].titulo, QStringLiteral("Erro!"));
        if (modo == 1) {
            QCOMPARE(gravador.paginas().size(), 1);
            // Mode 1 reports the pending error's own number, and its text names the missing table.
            QCOMPARE(caixas[0].texto, MensagemErro(QString::number(ErroPendente::atual().numero)));
            QVERIFY2(caixas[0].texto.contains(QStringLiteral("CARGOSOC"), Qt::CaseInsensitive),
                     qPrintable(caixas[0].texto));
        } else {
            // Mode 2 reports the number carried by the thrown error, and the first page stays
            // printed.
            QCOMPARE(caixas[0].texto, MensagemErro(QStringLiteral("20545")));
            QCOMPARE(impressos, QStringList{QStringLiteral("FacInicio.rpt")});
        }
        QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
    }
}

// The producer with four partners printed to a PDF file in both modes: each block's values are
// found in the file's text. PELMORA_PDF_FAC names a folder where the file is kept to be looked at.
void tst_ImpressaoFac::pdfTemOsValoresDeCadaBloco()
{
    // Skipped where pdftotext cannot be found on the path.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    // The PDF goes to the folder named by the environment variable, or else into the test's own
    // folder.
    const QString pasta = qEnvironmentVariable("PELMORA_PDF_FAC", m_pasta->pasta());
    gravaModelos();
    for (int modo : {1, 2}) {
        const QString pdf = QDir(pasta).filePath(QStringLiteral("fac_quatro_modo%1.pdf").arg(modo));
        Globais::tp_impressao = modo;
        RoteiroEscolhas escolhas;
        // The printer name is the PDF path, so the run writes its output into that file.
        escolhas.esperaImpressora(pdf);
        cmdImprimir_Click(0, Quatro, QStringLiteral("01"));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished());
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        // pdftotext ends each page with a form feed, so four feeds mean four pages; splitting
        // gives those four plus an empty tail.
        QCOMPARE(texto.count(u'\f'), 4);
        const QStringList paginas = texto.split(u'\f');
        const QList<QStringList> esperados = {
            {"BLOCO 1 - SOLICITAÇÃO CADASTRAL",
             "ALTERAÇÃO",
             "123.456.789-09",
             "11 Produtor Rural Pessoa Física",
             "Estrada do Capão",
             "78000-000",
             "PRÓPRIO",
             "500,00",
             "Rua Principal, 100",
             "78000-100",
             "1 Matriz",
             "12.345,67",
             "01/03/2019",
             "01.512/0-1 Criação de bovinos para corte",
             "529.982.247-25",
             "Maria Contábil",
             "SIM",
             "NÃO",
             "12345678901231",
             "PÁGINA :",
             "001",
             "004.7.B"},
            {"BLOCO 7 - PRINCIPAIS RESPONSÁVEIS", "11.222.333/0001-81", "1234567-8", "390.533.447-05",
             "Agropecuária Parceira Ltda", "025,00 %", "31/12/2024", "77", "002"},
            {"Maria Contábil", "100,00 %", "BLOCO 8 - DADOS ADICIONAIS DO PRODUTOR RURAL", "Arrendatário", "01/02/2003",
             "Contrato de Arrendamento", "CA-2003/17", "1.5", "3.45", ".05", "0111301 Cultivo de arroz;", "003"},
            {"BLOCO 9 - CROQUIS", "Propriedade", "Via de Acesso", "BLOCO 10 - DECLARAÇÃO DO RESPONSÁVEL",
             "Pelmora, 12/12/2026", "Contador", "BLOCO 11 - PARA USO DA REPARTIÇÃO FAZENDÁRIA", "DEFERIMENTO", "004"},
        };
        for (int i = 0; i < esperados.size(); ++i) {
            // pdftotext keeps runs of blanks only as layout: compare with single blanks.
            const QString pagina = paginas[i].simplified();
            for (const QString &valor : esperados[i])
                QVERIFY2(pagina.contains(valor),
                         qPrintable(QStringLiteral("modo %1, página %2 sem \"%3\"").arg(modo).arg(i + 1).arg(valor)));
        }
    }
}

// A producer's FAC with the widest values its fields take, printed to PDF in both modes: each
// value lies whole inside its label's box, the place's date too.
void tst_ImpressaoFac::pdfValoresMaisLargosInteiros()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    // This CPF is not one of init's fixtures, so the row built below does not clash with them.
    const QString cpf = QStringLiteral("86288366757");
    const QString atividade =
        QStringLiteral("Comércio varejista de mercadorias em geral, com predominância de produtos "
                       "alimentícios - minimercados, mercearias e armazéns");
    struct Valor {
        int pagina;
        const char *rotulo;
        const char *coluna;
        QString valor;
        int tamanho; // the editor's limit, or the shipped text's length
    };
    const Valor valores[] = {
        {1, "lblAtividadeEconomica", "Co_ativ_economica", atividade, 124},
        {1, "lblEnderecoCorresp", "No_endereco_corresp",
         QStringLiteral("Avenida Presidente Juscelino Kubitschek de Oliveira, 15000, Bloco B, Sala 1204, "
                        "Edifício Empresarial"),
         100},
        {1, "lblEnderecoContador", "No_endereco_contador",
         QStringLiteral(
             "Rua Marechal Deodoro da Fonseca Wanderley Magalhães, 2345, Conjunto Comercial Morumbi, Loja 17 "
             "Fundo"),
         100},
        {1, "lblMunicipioContador", "No_municipio_contador",
         QStringLiteral("MUNICÍPIO DE SÃO WENCESLAU DO MONTE MAGALHÃES WANDERLEY MENDONÇA NORTE"), 70},
        {1, "lblDistritoContador", "No_distrito_contador", QStringLiteral("DISTRITO DE WANDERLEY MAGALHÃES MONTEMOR"),
         40},
        {2, "lblNomeProprietario", "no_proprietario_rural",
         QStringLiteral("WANDERLEY MAGALHÃES MONTENEGRO DE MENDONÇA WASHINGTON MOURÃO DAS NEVES"), 70},
        {2, "lblLocal", "no_local_responsavel", QStringLiteral("SÃO WENCESLAU DOS MONTES MAGALHÃES WANDERLEY MELLO"),
         50},
    };
    {
        QVariantMap c = ContribProdutor(cpf, QStringLiteral("01"));
        for (const Valor &v : valores) {
            // Each value must have exactly its stated length, so editing one to a shorter text
            // fails here.
            QCOMPARE(v.valor.size(), v.tamanho);
            c[QString::fromLatin1(v.coluna)] = v.valor;
        }
        // The loop stored the long description in the activity column; this puts the code back,
        // after the loop, and the description is still what lblAtividadeEconomica must show.
        c[QStringLiteral("Co_ativ_economica")] = QStringLiteral("4712100");
        EscopoBanco banco;
        TransacaoBanco transacao(banco);
        InsereLinhaFac(QStringLiteral("CONTRIB"), c);
        transacao.confirma();
    }
    gravaModelos();
    // The two forms are built only to read their label rectangles and page scale.
    const relFacInicio inicio;
    const relFacProdutorFim fim;
    const QString pasta = qEnvironmentVariable("PELMORA_PDF_FAC", m_pasta->pasta());
    for (int modo : {1, 2}) {
        const QString pdf = QDir(pasta).filePath(QStringLiteral("fac_largos_modo%1.pdf").arg(modo));
        Globais::tp_impressao = modo;
        RoteiroEscolhas escolhas;
        escolhas.esperaImpressora(pdf);
        cmdImprimir_Click(0, cpf, QStringLiteral("01"));
        const QList<PalavraPdf> palavras = PalavrasPdf(pdf);
        for (const Valor &v : valores) {
            const ModeloPagina &pagina = v.pagina == 1 ? inicio.pagina() : fim.pagina();
            const RotuloModelo *r = pagina.rotulo(QString::fromLatin1(v.rotulo));
            QVERIFY(r);
            // lblLocal prints the place followed by the fixed day, so the expected text is built
            // the same way.
            const QString texto = v.rotulo == QByteArrayView("lblLocal") ? TextoLocalFac(v.valor, Hoje_) : v.valor;
            const QString fora =
                ForaDaCaixa(palavras, v.pagina, texto,
                            CaixaNoPdf(r->retangulo, pagina.escalaParaCaber(GravadorImpressao::areaPadrao())));
            QVERIFY2(fora.isEmpty(), qPrintable(QStringLiteral("modo %1, %2: ").arg(modo).arg(v.rotulo) + fora));
        }
    }
}

// The shipped templates are the forms' pages with their bindings; PELMORA_REGRAVA_GOLDEN=1
// writes them again (with the emblem) into data/relatorios.
void tst_ImpressaoFac::modelosSaoOsDosFormularios()
{
    // The shipped templates sit in data/relatorios, found relative to the test data folder.
    const QDir pasta(DadoDeTeste(QStringLiteral("../../data/relatorios")));
    const bool regrava = RegravaGolden();
    // When RegravaGolden is set, the emblem and every template are written from the code and the
    // comparison is skipped.
    if (regrava)
        QVERIFY(DesenhoFac::EmblemaFac().save(pasta.filePath(DesenhoFac::ArquivoEmblemaFac)));
    QVERIFY(QFile::exists(pasta.filePath(DesenhoFac::ArquivoEmblemaFac)));
    for (const ArquivoModeloFac &m : ArquivosModelosFac()) {
        QFile f(pasta.filePath(m.arquivo));
        if (regrava) {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(TextoModeloFac(m.tipo).toUtf8());
            continue;
        }
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(m.arquivo));
        // Each shipped template must equal, byte for byte once decoded, the text generated for its
        // type.
        QVERIFY2(QString::fromUtf8(f.readAll()) == TextoModeloFac(m.tipo), qPrintable(m.arquivo + " differs"));
    }
}

void tst_ImpressaoFac::modelosMostramOMesmoQueOsFormularios_data()
{
    QTest::addColumn<QString>("fixture");
    for (const char *f : {"quatro", "nenhum", "sete"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

// Through the engine, every template page shows what its report form shows, label by label.
void tst_ImpressaoFac::modelosMostramOMesmoQueOsFormularios()
{
    QFETCH(QString, fixture);
    const QString cpf = chaveDe(fixture), seq = seqDe(fixture);
    gravaModelos();
    // One list of pages per mode, indexed by mode − 1.
    QList<QMap<QString, QString>> textos[2];
    QList<AcaoRelatorio> acoes;
    for (int modo : {1, 2}) {
        Globais::tp_impressao = modo;
        RoteiroEscolhas escolhas;
        escolhas.esperaImpressora(QStringLiteral("Impressora"));
        GravadorImpressao gravador;
        cmdImprimir_Click(0, cpf, seq);
        for (const PaginaImpressa &p : gravador.paginas())
            textos[modo - 1] << p.textos();
        // Only the mode 2 run records the engine's report actions.
        if (modo == 2)
            acoes = gravador.relatorios();
    }
    QCOMPARE(textos[1].size(), textos[0].size());
    // Every label the form fills must show the same text through the template; template fields
    // with no form label are not checked.
    for (int p = 0; p < textos[0].size(); ++p)
        for (auto it = textos[0][p].cbegin(); it != textos[0][p].cend(); ++it)
            QVERIFY2(textos[1][p].value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("página %1, %2: formulário \"%3\", modelo \"%4\"")
                                    .arg(p + 1)
                                    .arg(it.key(), it.value(), textos[1][p].value(it.key()))));
    // The engine saw the same calls the golden recording holds.
    QCOMPARE(acoes.size(), textos[0].size());
    QVERIFY(acoes[0].arquivo.endsWith(QStringLiteral("/FacInicio.rpt")));
    QCOMPARE(acoes[0].formulas.value(1), QStringLiteral("fmlVersao= '004.7.B'"));
}

// "Imprimir" of the taxpayer list is the FAC print.
void tst_ImpressaoFac::botaoImprimirDaLista()
{
    // Installing the FAC print must set the list form's print action.
    InstalaImpressaoFac();
    QVERIFY(frmAbreContribuinte::acoes().imprimir);
}

QTEST_MAIN(tst_ImpressaoFac)
#include "tst_impressaofac.moc"
