// The printer object, its print sessions and report forms as page models, on the recorder
// and on real PDF files read back with poppler's tools.

#include "DispositivoQt.h"
#include "Erro.h"
#include "ErroLancado.h"
#include "Escolhas.h"
#include "GravadorImpressao.h"
#include "Impressora.h"
#include "ModeloPagina.h"
#include "PalavrasPdf.h"
#include "RoteiroEscolhas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Courier New at 12 pt, plain. The recorder and the PDF device both give its "W" 144 twips, which
// is 12 pt × 20 twips × 0.6 em, so the tests can count widths in characters.
const Fonte Courier12{QStringLiteral("Courier New"), 12, false, false};

// Reads the page count from the "Pages:" line of pdfinfo's output, waiting at most 30 s for it to
// finish.
int paginasPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const auto m =
        QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(QString::fromUtf8(p.readAllStandardOutput()));
    // Gives -1 when there is no such line, for example when the tool is absent or the file is
    // unreadable, so a compare against a real count fails instead of passing.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Finds the first word whose text is exactly `texto`, or gives nullptr; the tests use the null
// both to fail a lookup and to prove a word such as "NUNCA" was never printed.
const PalavraPdf *acha(const QList<PalavraPdf> &palavras, const QString &texto)
{
    for (const PalavraPdf &p : palavras)
        if (p.texto == texto)
            return &p;
    // The pointer points into `palavras`, so it is valid only while that list lives.
    return nullptr;
}

// There are 20 twips to a point, so 2880 twips is 144 pt.
double twipsParaPontos(double twips) { return twips / 20.0; }

// Keeps a copy of a PDF for a look when PELMORA_GUARDA_PDF names a folder.
void guardaParaVer(const QString &pdf)
{
    // An unset or empty variable copies nothing. QFile::copy also leaves an existing file of the
    // same name in the folder untouched.
    const QString pasta = qEnvironmentVariable("PELMORA_GUARDA_PDF");
    if (!pasta.isEmpty())
        QFile::copy(pdf, QDir(pasta).filePath(QFileInfo(pdf).fileName()));
}

// A small form: a title, two labels (one an element of an array), a hidden one, a frame.
ModeloPagina paginaExemplo(QSizeF tamanho)
{
    ModeloPagina m(tamanho);
    const Fonte titulo{QStringLiteral("Times New Roman"), 14.25, true, false};
    const Fonte corpo{QStringLiteral("Times New Roman"), 9, false, false};
    // The frame spans the whole page, so its size follows whatever `tamanho` the caller asks for.
    m.adicionaRetangulo({QRectF(0, 0, tamanho.width(), tamanho.height())});
    // An unnamed label with index -1 is printed with its fixed text but never reported by
    // textos(), as paginaPreenchidaPeloNome expects.
    m.adicionaRotulo({QString(), -1, QStringLiteral("GOVERNO"), QRectF(1440, 720, 6000, 400), titulo});
    // This label starts empty; the tests fill it by name through defineTexto.
    m.adicionaRotulo({QStringLiteral("lblNome"), -1, QString(), QRectF(1440, 2880, 6000, 300), corpo});
    // Index 1 makes this an array element, so its key is reported as "lblValor(1)" and it can only
    // be set with an index. It spans 1440 to 4440 twips, and the PDF test checks the right-aligned
    // "XXX" against that right edge.
    m.adicionaRotulo({QStringLiteral("lblValor"), 1, QStringLiteral("XXX"), QRectF(1440, 4320, 3000, 300), corpo,
                      Alinhamento::Direita});
    // The trailing false hides this label: it is left out of textos() and never drawn in the PDF.
    m.adicionaRotulo({QStringLiteral("lblOculto"), -1, QStringLiteral("NUNCA"), QRectF(1440, 5760, 3000, 300), corpo,
                      Alinhamento::Esquerda, false});
    // Two pixels thick, expressed in twips so the thickness does not depend on the device.
    m.adicionaLinha({QPointF(0, 2500), QPointF(tamanho.width(), 2500), 2 * TwipsPorPixel});
    m.adicionaLinha({QPointF(0, 2600), QPointF(tamanho.width(), 2600), TwipsPorPixel, EstiloTraco::Pontilhado});
    // The far corner, to see that a large page is not clipped.
    m.adicionaRotulo({QStringLiteral("lblCanto"), -1, QStringLiteral("CANTO"),
                      QRectF(tamanho.width() - 2000, tamanho.height() - 400, 1900, 300), corpo, Alinhamento::Direita});
    return m;
}
}

class TstImpressora : public QObject {
    Q_OBJECT
private slots:
    void fluxoDoTexto();
    void quebraDePaginaPelaAltura();
    void sessaoJuntaDocumentos_data();
    void sessaoJuntaDocumentos();
    void falhaDaImpressora();
    void caixasCheiasEFiguras();
    void paginaPreenchidaPeloNome();
    void paginaMaiorQueAreaCabe();
    void rotuloNaCaixa_data();
    void rotuloNaCaixa();
    void pdfDaPaginaLidoDeVolta();
    void pdfPaginaGrandeEmUmaPagina();
    void pdfMedidasDasFontes();
    void pdfInteiroOuNada();
    void pdfRotulosAjustadosNaCaixa();
};

void TstImpressora::fluxoDoTexto()
{
    GravadorImpressao g;
    Impressora &p = Printer();
    p.setFonte(Courier12);
    QCOMPARE(p.TextWidth(QStringLiteral("W")), 144.0);
    QCOMPARE(p.TextWidth(QStringLiteral("WWW")), 432.0);
    const double linha = p.TextHeight();
    // 240 twips (12 pt) × 2320 / 2048 = 271.875 twips a line, a figure the later steps and
    // quebraDePaginaPelaAltura build on.
    QCOMPARE(linha, 240.0 * 2320.0 / 2048.0);

    p.setCurrentX(500);
    p.setCurrentY(0);
    p.Print(QStringLiteral("PRIMEIRA"));
    // Print ends the line: X goes back to 0 even though the text started at 500, and Y moves down
    // one line.
    QCOMPARE(p.CurrentX(), 0.0);
    QCOMPARE(p.CurrentY(), linha);
    p.setCurrentY(p.CurrentY() + 1);
    p.PrintSemQuebra(QStringLiteral("AB"));
    // PrintSemQuebra leaves the position just after the text: 2 × 144 = 288, with Y unchanged.
    QCOMPARE(p.CurrentX(), 288.0);
    p.setFontBold(true);
    p.setFontSize(7);
    p.Print(QStringLiteral("C"));
    // A 7 pt line is 140 × 2320 / 2048 ≈ 158.6 twips. Adding it to 272.875 gives about 431.5.
    QCOMPARE(p.CurrentY(), linha + 1 + 140.0 * 2320.0 / 2048.0);
    p.EndDoc();

    QCOMPARE(g.documentos().size(), 1);
    QVERIFY(g.documentos()[0].terminado);
    // The recorder rounds positions, so Y 272.875 shows as 273. The flag pair turns from "--" to
    // "N-" once bold is set.
    QCOMPARE(g.transcricao(), QStringLiteral("1 texto 500 0 Courier New 12 -- \"PRIMEIRA\"\n"
                                             "1 texto 0 273 Courier New 12 -- \"AB\"\n"
                                             "1 texto 288 273 Courier New 7 N- \"C\"\n"));
    // EndDoc puts the position back at the top left.
    QCOMPARE(p.CurrentX(), 0.0);
    QCOMPARE(p.CurrentY(), 0.0);
}

void TstImpressora::quebraDePaginaPelaAltura()
{
    // The page is 4000 twips high, so the loop's limit below is 3000.
    GravadorImpressao g(QSizeF(11000, 4000));
    Impressora &p = Printer();
    p.setFonte(Courier12);
    QCOMPARE(p.ScaleWidth(), 11000.0);
    QCOMPARE(p.ScaleHeight(), 4000.0);
    // As the operations listing does: a new page once y passes the height less 1000.
    for (int i = 1; i <= 20; ++i) {
        p.Print(QStringLiteral("linha %1").arg(i));
        // After i lines Y is 271.875 × i. After 11 lines it is 2990.6 and stays on the page; after
        // 12 it is 3262.5, which breaks. The remaining 8 lines reach only 2175, so there are 2
        // pages.
        if (p.CurrentY() > p.ScaleHeight() - 1000) {
            p.NewPage();
            QCOMPARE(p.CurrentY(), 0.0);
        }
    }
    p.EndDoc();
    const QList<PaginaImpressa> paginas = g.paginas();
    // 3000 / 271.875 → the 12th line passes the limit; 12 lines a page.
    QCOMPARE(paginas.size(), 2);
    QCOMPARE(paginas[0].linhas().size(), 12);
    QCOMPARE(paginas[0].linhas().last(), QStringLiteral("linha 12"));
    QCOMPARE(paginas[1].linhas().first(), QStringLiteral("linha 13"));
    // The page break puts the first item of page two back at the top.
    QCOMPARE(paginas[1].itens.first().retangulo.y(), 0.0);
}

void TstImpressora::sessaoJuntaDocumentos_data()
{
    QTest::addColumn<bool>("comSessao");
    QTest::addColumn<int>("trabalhos");
    QTest::newRow("session: one job") << true << 1;
    QTest::newRow("no session: a job per document") << false << 3;
}

void TstImpressora::sessaoJuntaDocumentos()
{
    QFETCH(bool, comSessao);
    QFETCH(int, trabalhos);
    GravadorImpressao g;
    {
        // With no session, each EndDoc and each Imprimir is its own job: one listing and two forms
        // give 3 documents. With a session they all join one.
        std::optional<SessaoImpressao> sessao;
        if (comSessao)
            sessao.emplace();
        Impressora &p = Printer();
        p.Print(QStringLiteral("listagem 1"));
        p.NewPage();
        p.Print(QStringLiteral("listagem 2"));
        p.EndDoc();
        ModeloPagina m = paginaExemplo(QSizeF(8000, 8000));
        m.defineTexto(QStringLiteral("lblNome"), QStringLiteral("GIAM"));
        m.Imprimir();
        m.defineTexto(QStringLiteral("lblNome"), QStringLiteral("RECIBO"));
        m.Imprimir();
        // The session is ended inside the block, before its destructor runs, so the recorder holds
        // the finished job when it is checked.
        if (sessao)
            sessao->termina();
    }
    QCOMPARE(g.documentos().size(), trabalhos);
    const QList<PaginaImpressa> paginas = g.paginas();
    // Either way there are 4 pages: two from the listing and one from each form.
    QCOMPARE(paginas.size(), 4);
    QCOMPARE(paginas[0].linhas(), QStringList{QStringLiteral("listagem 1")});
    QCOMPARE(paginas[1].linhas(), QStringList{QStringLiteral("listagem 2")});
    QCOMPARE(paginas[2].textos().value(QStringLiteral("lblNome")), QStringLiteral("GIAM"));
    QCOMPARE(paginas[3].textos().value(QStringLiteral("lblNome")), QStringLiteral("RECIBO"));
}

void TstImpressora::falhaDaImpressora()
{
    GravadorImpressao g;
    // Only the next start fails. Print opens a document on its own, so that is where the error
    // surfaces.
    g.falhaNoProximoInicio();
    QCOMPARE(ErroLancado([&] { Printer().Print(QStringLiteral("x")); }), NumeroErro::Impressora);
    // A failed start leaves no open document for the next Print to inherit.
    QVERIFY(!Printer().emDocumento());
    // The next job prints; a killed one prints nothing.
    Printer().Print(QStringLiteral("depois"));
    // KillDoc discards "depois", so the only page recorded holds "outra". The first recorded
    // document is the killed one, marked aborted.
    Printer().KillDoc();
    Printer().Print(QStringLiteral("outra"));
    Printer().EndDoc();
    QCOMPARE(g.paginas().size(), 1);
    QCOMPARE(g.paginas()[0].linhas(), QStringList{QStringLiteral("outra")});
    QVERIFY(g.documentos()[0].abortado);
}

void TstImpressora::caixasCheiasEFiguras()
{
    GravadorImpressao g;
    Impressora &p = Printer();
    QImage imagem(20, 10, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    // With no colour, a filled box is black with no outline thickness.
    p.CaixaCheia(QRectF(25, 80, 15, 620));
    p.CaixaCheia(QRectF(70, 85, 45, 595), Qt::red);
    // The figure records the image's own pixel size (20×10), not the 300×150 rectangle it is drawn
    // into.
    p.PaintPicture(imagem, QRectF(0, 1000, 300, 150), QStringLiteral("Barra"));
    p.setEstiloLinha(EstiloTraco::Pontilhado);
    // Items are recorded in call order, so this outline box is item 3. It takes the dotted style
    // set just before and has no fill.
    p.Caixa(QRectF(0, 0, 720, 375));
    p.EndDoc();
    const QList<ItemImpresso> itens = g.paginas().value(0).itens;
    QCOMPARE(itens.size(), 4);
    QCOMPARE(itens[0].preenchimento, QColor(Qt::black));
    QCOMPARE(itens[0].espessura, 0.0);
    QCOMPARE(itens[1].preenchimento, QColor(Qt::red));
    QCOMPARE(itens[2].tipo, ItemImpresso::Tipo::Figura);
    QCOMPARE(itens[2].tamanhoFigura, QSize(20, 10));
    QCOMPARE(itens[3].estilo, EstiloTraco::Pontilhado);
    QVERIFY(!itens[3].preenchimento.isValid());
}

void TstImpressora::paginaPreenchidaPeloNome()
{
    GravadorImpressao g;
    ModeloPagina m = paginaExemplo(QSizeF(8000, 8000));
    // An apostrophe, double quotes and accented letters must come through as set.
    m.defineTexto(QStringLiteral("lblNome"), QStringLiteral("D'ÁVILA \"ME\""));
    // The name matches regardless of case: "LBLVALOR" reaches lblValor.
    m.defineTexto(QStringLiteral("LBLVALOR"), 1, QStringLiteral("1.234,50"));
    // Setting an array element without its index raises CampoInexistente and leaves the label as
    // it was.
    QCOMPARE(ErroLancado([&] { m.defineTexto(QStringLiteral("lblValor"), QStringLiteral("sem índice")); }),
             NumeroErro::CampoInexistente);
    m.Imprimir();
    const QMap<QString, QString> esperado{{QStringLiteral("lblNome"), QStringLiteral("D'ÁVILA \"ME\"")},
                                          {QStringLiteral("lblValor(1)"), QStringLiteral("1.234,50")},
                                          {QStringLiteral("lblCanto"), QStringLiteral("CANTO")}};
    QCOMPARE(m.textos(), esperado);
    QCOMPARE(g.paginas().size(), 1);
    QCOMPARE(g.paginas()[0].textos(), esperado);
    // A page that fits is drawn as designed (the pages are held: the loop outlives the call).
    const auto paginas = g.paginas();
    for (const ItemImpresso &i : paginas[0].itens)
        QCOMPARE(i.escala, 1.0);
}

void TstImpressora::paginaMaiorQueAreaCabe()
{
    // The printable area is 11186 twips wide. The form is 11595 wide, so it is shrunk by 11186 /
    // 11595 ≈ 0.965. Its height of 14865 already fits within 16118.
    GravadorImpressao g(QSizeF(11186, 16118));
    ModeloPagina m = paginaExemplo(QSizeF(11595, 14865));
    QCOMPARE(m.escalaParaCaber(QSizeF(11186, 16118)), 11186.0 / 11595.0);
    m.Imprimir();
    // Text printed after the form lands on the second recorded page.
    Printer().Print(QStringLiteral("depois"));
    Printer().EndDoc();
    const QList<ItemImpresso> itens = g.paginas()[0].itens;
    for (const ItemImpresso &i : itens)
        QCOMPARE(i.escala, 11186.0 / 11595.0);
    // The printer object is back at its own scale afterwards.
    QCOMPARE(g.paginas()[1].itens[0].escala, 1.0);
}

void TstImpressora::rotuloNaCaixa_data()
{
    // The recorder's Times New Roman at 10 pt: 100 twips a character, lines 23 twips a point.
    QTest::addColumn<double>("altura");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("preservados");
    QTest::addColumn<double>("tamanho");
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QList<double>>("topos"); // of each line, from the box's top
    const QString vinte = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    const QString quarenta = QStringLiteral("0123456789").repeated(4);
    // The box is 1000 twips wide. Ten characters at 10 pt are 10 × 100 = 1000 and fit exactly.
    QTest::newRow("fits") << 230.0 << vinte.left(10) << 0 << 10.0 << QStringList{vinte.left(10)} << QList<double>{0};
    QTest::newRow("empty") << 230.0 << QString() << 0 << 10.0 << QStringList{QString()} << QList<double>{0};
    // Eleven characters at 9 pt are 11 × 90 = 990 and fit. A single line sits at the box's bottom:
    // 230 − 9 × 23 = 23.
    QTest::newRow("shrinks, on the same line")
        << 230.0 << vinte.left(11) << 0 << 9.0 << QStringList{vinte.left(11)} << QList<double>{230 - 9 * 23.0};
    // Fourteen characters at 7.1 pt are 14 × 71 = 994 and fit; at 7.2 they would be 1008.
    QTest::newRow("shrinks down to the floor")
        << 230.0 << vinte.left(14) << 0 << 7.1 << QStringList{vinte.left(14)} << QList<double>{230 - 7.1 * 23};
    // At 7 pt one line is 161 twips and two would be 322, more than 230. So the text stays on one
    // line of 14 × 70 = 980, and a 15th character would make 1050.
    QTest::newRow("cut at the floor") << 230.0 << vinte << 0 << 7.0 << QStringList{vinte.left(14)}
                                      << QList<double>{230 - 7 * 23.0};
    // At 8.6 pt two lines take 2 × 8.6 × 23 = 395.6 of the 400, and "AAAAA BBBBB" is 11 × 86 =
    // 946.
    QTest::newRow("wraps at a blank") << 400.0 << QStringLiteral("AAAAA BBBBB CCCCC") << 0 << 8.6
                                      << QStringList{QStringLiteral("AAAAA BBBBB"), QStringLiteral("CCCCC")}
                                      << QList<double>{0, 8.6 * 23};
    // With no blank in the text, the break comes after 11 characters: 11 × 86 = 946, and a 12th
    // would make 1032.
    QTest::newRow("wraps within a word") << 400.0 << vinte << 0 << 8.6 << QStringList{vinte.left(11), vinte.mid(11)}
                                         << QList<double>{0, 8.6 * 23};
    // At the 7 pt floor two lines of 14 characters fit in 400, so the other 12 digits are cut.
    QTest::newRow("cut on the second line")
        << 400.0 << quarenta << 0 << 7.0 << QStringList{quarenta.left(14), quarenta.mid(14, 14)}
        << QList<double>{0, 7 * 23.0};
    // A 10 pt line is 230 twips, too tall for a 220-high box. At 9 pt it is 207 and fits.
    QTest::newRow("shrinks in a box lower than its line")
        << 220.0 << vinte.left(11) << 0 << 9.0 << QStringList{vinte.left(11)} << QList<double>{220 - 9 * 23.0};
    // The last 12 characters, ", 13/12/2026", are kept whole. Of the 14 that fit at 7 pt, only 2
    // are left for the start of the text.
    QTest::newRow("the kept end stays whole")
        << 230.0 << QStringLiteral("LUGAR MUITO LONGO, 13/12/2026") << 12 << 7.0
        << QStringList{QStringLiteral("LU, 13/12/2026")} << QList<double>{230 - 7 * 23.0};
    QTest::newRow("the place gives way at a blank")
        << 230.0 << QStringLiteral("UM LUGAR, 13/12/2026") << 12 << 7.0 << QStringList{QStringLiteral("UM, 13/12/2026")}
        << QList<double>{230 - 7 * 23.0};
}

// The one rule for a label wider than its box, on the page model: a smaller size down to the
// floor, then two lines where the box holds them, then a cut at a whole character.
void TstImpressora::rotuloNaCaixa()
{
    QFETCH(double, altura);
    QFETCH(QString, texto);
    QFETCH(int, preservados);
    QFETCH(double, tamanho);
    QFETCH(QStringList, linhas);
    QFETCH(QList<double>, topos);
    GravadorImpressao g;
    ModeloPagina m(QSizeF(8000, 8000));
    // The box is 1000 twips wide, which is what every row's character counts are reckoned against.
    const QRectF caixa(500, 1000, 1000, altura);
    const Fonte times{QStringLiteral("Times New Roman"), 10};
    m.adicionaRotulo({QStringLiteral("lblValor"), -1, texto, caixa, times, Alinhamento::Direita, true, preservados});
    m.Imprimir();
    const ItemImpresso rotulo = g.paginas().value(0).itens.value(0);
    QCOMPARE(rotulo.retangulo, caixa);
    QCOMPARE(rotulo.fonte.nome, times.nome);
    // Sizes such as 7.1 come from arithmetic, so the size is compared within a tolerance rather
    // than exactly.
    QVERIFY2(qAbs(rotulo.fonte.tamanho - tamanho) < 1e-9, qPrintable(QString::number(rotulo.fonte.tamanho)));
    QCOMPARE(rotulo.alinhamento, Alinhamento::Direita);
    QCOMPARE(rotulo.texto, linhas.join(u'\n'));
    QCOMPARE(rotulo.linhas.size(), linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const QRectF &r = rotulo.linhas[i].retangulo;
        QCOMPARE(rotulo.linhas[i].texto, linhas[i]);
        QVERIFY2(qAbs(r.top() - caixa.top() - topos[i]) < 1e-6, qPrintable(QString::number(r.top())));
        // Across the whole box, never below it.
        QCOMPARE(r.left(), caixa.left());
        QCOMPARE(r.width(), caixa.width());
        // Each line's rectangle reaches down to the box's bottom; only its top marks where the
        // line starts.
        QCOMPARE(r.bottom(), caixa.bottom());
        // The width is measured again with the size actually chosen, so no kept line overflows the
        // box.
        QVERIFY(LarguraTextoFixa(rotulo.fonte, linhas[i]) <= caixa.width());
    }
}

void TstImpressora::pdfDaPaginaLidoDeVolta()
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("pagina.pdf"));
    {
        // The script lives only for this block: it answers the printer choice with the PDF path,
        // then goes away.
        RoteiroEscolhas roteiro;
        roteiro.esperaImpressora(pdf);
        EscolheImpressoraOuErro();
    }
    {
        SessaoImpressao sessao;
        Impressora &p = Printer();
        p.setFonte(Courier12);
        p.setCurrentX(2880);
        p.setCurrentY(1440);
        p.Print(QStringLiteral("LISTAGEM"));
        p.EndDoc();
        ModeloPagina m = paginaExemplo(QSizeF(8000, 8000));
        m.defineTexto(QStringLiteral("lblNome"), QStringLiteral("CONTRIBUINTE"));
        m.Imprimir();
        // Ending the session writes both documents into one file, hence the 2 pages checked below.
        sessao.termina();
    }
    guardaParaVer(pdf);
    QCOMPARE(paginasPdf(pdf), 2);
    const QList<PalavraPdf> palavras = PalavrasPdf(pdf);
    // The PDF is offset by a margin, so every expected position adds it, converted to points.
    const double margem = twipsParaPontos(MargemPdfTwips);

    const PalavraPdf *listagem = acha(palavras, QStringLiteral("LISTAGEM"));
    QVERIFY(listagem);
    QCOMPARE(listagem->pagina, 1);
    // The tolerance is 1 pt across but 3 pt down, because the top is compared against where the
    // word's box is read back.
    QVERIFY(qAbs(listagem->caixa.left() - (margem + twipsParaPontos(2880))) < 1.0);
    QVERIFY(qAbs(listagem->caixa.top() - (margem + twipsParaPontos(1440))) < 3.0);
    // 8 characters of Courier New 12 pt: 8 × 7.2 pt.
    QVERIFY(qAbs(listagem->caixa.width() - 57.6) < 0.5);

    const PalavraPdf *nome = acha(palavras, QStringLiteral("CONTRIBUINTE"));
    QVERIFY(nome);
    QCOMPARE(nome->pagina, 2);
    QVERIFY(qAbs(nome->caixa.left() - (margem + twipsParaPontos(1440))) < 1.0);
    QVERIFY(qAbs(nome->caixa.top() - (margem + twipsParaPontos(2880))) < 3.0);
    // Right-aligned in its label, which ends at 4440 twips.
    const PalavraPdf *valor = acha(palavras, QStringLiteral("XXX"));
    QVERIFY(valor);
    // The label runs from 1440 to 1440 + 3000 = 4440 twips.
    QVERIFY(qAbs(valor->caixa.right() - (margem + twipsParaPontos(4440))) < 1.0);
    QVERIFY(!acha(palavras, QStringLiteral("NUNCA")));
}

void TstImpressora::pdfPaginaGrandeEmUmaPagina()
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("grande.pdf"));
    {
        RoteiroEscolhas roteiro;
        roteiro.esperaImpressora(pdf);
        EscolheImpressoraOuErro();
    }
    // Twice an A4 page each way: drawn at half size, the far corner still on the page.
    ModeloPagina m = paginaExemplo(QSizeF(2 * 11186, 2 * 16118));
    m.Imprimir();
    guardaParaVer(pdf);
    QCOMPARE(paginasPdf(pdf), 1);
    const QList<PalavraPdf> palavras = PalavrasPdf(pdf);
    const PalavraPdf *canto = acha(palavras, QStringLiteral("CANTO"));
    QVERIFY(canto);
    const double margem = twipsParaPontos(MargemPdfTwips);
    const double escala = 0.5;
    // "CANTO" ends 100 twips short of the page's right edge (width − 2000 + 1900). At half scale,
    // that is (2 × 11186 − 100) × 0.5 twips.
    QVERIFY(qAbs(canto->caixa.right() - (margem + twipsParaPontos((2 * 11186 - 100) * escala))) < 1.0);
    // 842 pt is the height of an A4 page. The bottom has to stay above it less the margin, so the
    // corner is not clipped.
    QVERIFY(canto->caixa.bottom() < 842.0 - margem);
}

void TstImpressora::pdfMedidasDasFontes()
{
    // The fonts the code names come as their metric-compatible faces.
    QTemporaryDir pasta;
    auto d = DispositivoQt::paraPdf(pasta.filePath(QStringLiteral("medidas.pdf")));
    QVERIFY(qAbs(d->larguraTexto(Courier12, QStringLiteral("W")) - 144.0) < 0.5);
    // For 131 characters the total is allowed to drift 10 twips, a little under 0.08 twips per
    // character.
    QVERIFY(qAbs(d->larguraTexto(Courier12, QString(131, QLatin1Char('0'))) - 131 * 144.0) < 10.0);
    const Fonte times{QStringLiteral("Times New Roman"), 12, false, false};
    // Times New Roman's "W" is 0.944 em wide.
    QVERIFY(qAbs(d->larguraTexto(times, QStringLiteral("W")) - 0.944 * 240) < 2.0);
    // The PDF device's area matches the recorder's default area within 2 twips, so tests on either
    // device get the same page.
    QVERIFY(qAbs(d->area().width() - GravadorImpressao::areaPadrao().width()) < 2.0);
    QVERIFY(qAbs(d->area().height() - GravadorImpressao::areaPadrao().height()) < 2.0);
}

void TstImpressora::pdfInteiroOuNada()
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("trabalho.pdf"));
    // The script is scoped to the lambda, so each choice runs with a fresh one.
    const auto escolhe = [](const QString &caminho) {
        RoteiroEscolhas roteiro;
        roteiro.esperaImpressora(caminho);
        EscolheImpressoraOuErro();
    };
    // A killed job leaves nothing, and an existing file as it was.
    escolhe(pdf);
    Printer().Print(QStringLiteral("primeiro"));
    Printer().EndDoc();
    // The file's bytes are taken right after the first job, so they can be compared once the
    // second job is killed.
    const QByteArray antes = [&] {
        QFile f(pdf);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QVERIFY(antes.startsWith("%PDF"));
    Printer().Print(QStringLiteral("segundo"));
    Printer().KillDoc();
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), antes);
    // Only the one file remains in the folder, so the killed job left no partial file beside it.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("trabalho.pdf")});

    // Text measured before the choice does not hold the job to the printer it was measured on.
    const QString outro = pasta.filePath(QStringLiteral("outro.pdf"));
    // Measuring with this printer chosen must not tie the later job to it: after choosing outro,
    // the text lands in outro.pdf.
    escolhe(pdf);
    Printer().setFonte(Courier12);
    QVERIFY(Printer().TextWidth(QStringLiteral("W")) > 0);
    escolhe(outro);
    Printer().Print(QStringLiteral("outro"));
    Printer().EndDoc();
    QVERIFY(acha(PalavrasPdf(outro), QStringLiteral("outro")));

    // A folder that does not exist fails at the first item, with the file layer's error.
    escolhe(pasta.filePath(QStringLiteral("falta/trabalho.pdf")));
    QCOMPARE(ErroLancado([&] { Printer().Print(QStringLiteral("x")); }), NumeroErro::CaminhoNaoEncontrado);
    // A failure at the first item leaves no open document, as with the recorder's failing start.
    QVERIFY(!Printer().emDocumento());
}

// The same rule on a PDF: a value that shrinks and one that wraps lie whole inside their boxes;
// a cut one keeps whole characters inside its box.
void TstImpressora::pdfRotulosAjustadosNaCaixa()
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("rotulos.pdf"));
    {
        RoteiroEscolhas roteiro;
        roteiro.esperaImpressora(pdf);
        EscolheImpressoraOuErro();
    }
    const Fonte times{QStringLiteral("Times New Roman"), 9};
    const QString longo = QStringLiteral("COMÉRCIO VAREJISTA DE MERCADORIAS EM GERAL");
    struct Caso {
        const char *nome;
        QRectF caixa;
        QString texto;
    };
    // At 9 pt, the first text cannot fit 4000 twips on one line. The second has a 500-twip box,
    // room for two lines. The third has 20 wide letters in a one-line box of 1500.
    const Caso casos[] = {
        {"lblEncolhe", QRectF(1000, 1000, 4000, 222), longo},
        {"lblQuebra", QRectF(1000, 2000, 2500, 500), QStringLiteral("DISTRIBUIDORA DE ALIMENTOS DO VALE VERDE")},
        {"lblCorta", QRectF(1000, 3000, 1500, 222), QStringLiteral("MMMMMMMMMMMMMMMMMMMM")},
    };
    ModeloPagina m(QSizeF(8000, 8000));
    for (const Caso &c : casos)
        m.adicionaRotulo({QString::fromLatin1(c.nome), -1, c.texto, c.caixa, times});
    m.Imprimir();
    guardaParaVer(pdf);
    const QList<PalavraPdf> palavras = PalavrasPdf(pdf);
    // Only the shrunk and wrapped cases are checked whole. The cut one is checked below against
    // the word actually printed.
    for (const Caso &c : {casos[0], casos[1]}) {
        const QString fora = ForaDaCaixa(palavras, 1, c.texto, CaixaNoPdf(c.caixa, 1.0));
        QVERIFY2(fora.isEmpty(), qPrintable(QString::fromLatin1(c.nome) + QStringLiteral(": ") + fora));
    }
    // Two lines: the second under the first.
    const PalavraPdf *primeira = acha(palavras, QStringLiteral("DISTRIBUIDORA"));
    const PalavraPdf *ultima = acha(palavras, QStringLiteral("VERDE"));
    QVERIFY(primeira && ultima);
    // The 1 pt slack lets the lines touch, but the last word must not start above the first word's
    // bottom.
    QVERIFY(ultima->caixa.top() > primeira->caixa.bottom() - 1);
    const PalavraPdf *cortado = nullptr;
    // This keeps the last word made only of M's, which is the printed remainder of the cut label.
    for (const PalavraPdf &p : palavras)
        if (p.texto.startsWith(u'M') && p.texto.count(u'M') == p.texto.size())
            cortado = &p;
    QVERIFY(cortado);
    // Fewer than 20 letters proves the label was cut rather than shrunk into the box.
    QVERIFY(cortado->texto.size() < 20);
    QVERIFY(ForaDaCaixa(palavras, 1, cortado->texto, CaixaNoPdf(casos[2].caixa, 1.0)).isEmpty());
}

QTEST_MAIN(TstImpressora)
#include "tst_impressora.moc"
