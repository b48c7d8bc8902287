// The printer object, its print sessions and report forms as page models, on the recorder
// and on real PDF files read back with poppler's tools.

#include "DispositivoQt.h"
#include "Erro.h"
#include "ErroLancado.h"
#include "Escolhas.h"
#include "GravadorImpressao.h"
#include "Impressora.h"
#include "ModeloPagina.h"
#include "RoteiroEscolhas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
const Fonte Courier12{QStringLiteral("Courier New"), 12, false, false};

// Words of a PDF with their boxes in points, from pdftotext -bbox.
struct PalavraPdf {
    QString texto;
    QRectF caixa;
    int pagina;
};

QList<PalavraPdf> palavrasPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<PalavraPdf> palavras;
    int pagina = 0;
    static const QRegularExpression re(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        palavras.append({m.captured(5),
                         QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                         pagina});
    }
    return palavras;
}

int paginasPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const auto m =
        QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

const PalavraPdf *acha(const QList<PalavraPdf> &palavras, const QString &texto)
{
    for (const PalavraPdf &p : palavras)
        if (p.texto == texto)
            return &p;
    return nullptr;
}

double twipsParaPontos(double twips) { return twips / 20.0; }

// Keeps a copy of a PDF for a look when PELMORA_GUARDA_PDF names a folder.
void guardaParaVer(const QString &pdf)
{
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
    m.adicionaRetangulo({QRectF(0, 0, tamanho.width(), tamanho.height())});
    m.adicionaRotulo({QString(), -1, QStringLiteral("GOVERNO"), QRectF(1440, 720, 6000, 400), titulo});
    m.adicionaRotulo({QStringLiteral("lblNome"), -1, QString(), QRectF(1440, 2880, 6000, 300), corpo});
    m.adicionaRotulo({QStringLiteral("lblValor"), 1, QStringLiteral("XXX"), QRectF(1440, 4320, 3000, 300), corpo,
                      Alinhamento::Direita});
    m.adicionaRotulo({QStringLiteral("lblOculto"), -1, QStringLiteral("NUNCA"), QRectF(1440, 5760, 3000, 300), corpo,
                      Alinhamento::Esquerda, false});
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
    void pdfDaPaginaLidoDeVolta();
    void pdfPaginaGrandeEmUmaPagina();
    void pdfMedidasDasFontes();
    void pdfInteiroOuNada();
};

void TstImpressora::fluxoDoTexto()
{
    GravadorImpressao g;
    Impressora &p = Printer();
    p.setFonte(Courier12);
    QCOMPARE(p.TextWidth(QStringLiteral("W")), 144.0);
    QCOMPARE(p.TextWidth(QStringLiteral("WWW")), 432.0);
    const double linha = p.TextHeight();
    QCOMPARE(linha, 240.0 * 2320.0 / 2048.0);

    p.setCurrentX(500);
    p.setCurrentY(0);
    p.Print(QStringLiteral("PRIMEIRA"));
    QCOMPARE(p.CurrentX(), 0.0);
    QCOMPARE(p.CurrentY(), linha);
    p.setCurrentY(p.CurrentY() + 1);
    p.PrintSemQuebra(QStringLiteral("AB"));
    QCOMPARE(p.CurrentX(), 288.0);
    p.setFontBold(true);
    p.setFontSize(7);
    p.Print(QStringLiteral("C"));
    QCOMPARE(p.CurrentY(), linha + 1 + 140.0 * 2320.0 / 2048.0);
    p.EndDoc();

    QCOMPARE(g.documentos().size(), 1);
    QVERIFY(g.documentos()[0].terminado);
    QCOMPARE(g.transcricao(), QStringLiteral("1 texto 500 0 Courier New 12 -- \"PRIMEIRA\"\n"
                                             "1 texto 0 273 Courier New 12 -- \"AB\"\n"
                                             "1 texto 288 273 Courier New 7 N- \"C\"\n"));
    // EndDoc puts the position back at the top left.
    QCOMPARE(p.CurrentX(), 0.0);
    QCOMPARE(p.CurrentY(), 0.0);
}

void TstImpressora::quebraDePaginaPelaAltura()
{
    GravadorImpressao g(QSizeF(11000, 4000));
    Impressora &p = Printer();
    p.setFonte(Courier12);
    QCOMPARE(p.ScaleWidth(), 11000.0);
    QCOMPARE(p.ScaleHeight(), 4000.0);
    // As the operations listing does: a new page once y passes the height less 1000.
    for (int i = 1; i <= 20; ++i) {
        p.Print(QStringLiteral("linha %1").arg(i));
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
        if (sessao)
            sessao->termina();
    }
    QCOMPARE(g.documentos().size(), trabalhos);
    const QList<PaginaImpressa> paginas = g.paginas();
    QCOMPARE(paginas.size(), 4);
    QCOMPARE(paginas[0].linhas(), QStringList{QStringLiteral("listagem 1")});
    QCOMPARE(paginas[1].linhas(), QStringList{QStringLiteral("listagem 2")});
    QCOMPARE(paginas[2].textos().value(QStringLiteral("lblNome")), QStringLiteral("GIAM"));
    QCOMPARE(paginas[3].textos().value(QStringLiteral("lblNome")), QStringLiteral("RECIBO"));
}

void TstImpressora::falhaDaImpressora()
{
    GravadorImpressao g;
    g.falhaNoProximoInicio();
    QCOMPARE(ErroLancado([&] { Printer().Print(QStringLiteral("x")); }), NumeroErro::Impressora);
    QVERIFY(!Printer().emDocumento());
    // The next job prints; a killed one prints nothing.
    Printer().Print(QStringLiteral("depois"));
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
    p.CaixaCheia(QRectF(25, 80, 15, 620));
    p.CaixaCheia(QRectF(70, 85, 45, 595), Qt::red);
    p.PaintPicture(imagem, QRectF(0, 1000, 300, 150), QStringLiteral("Barra"));
    p.setEstiloLinha(EstiloTraco::Pontilhado);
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
    m.defineTexto(QStringLiteral("lblNome"), QStringLiteral("D'ÁVILA \"ME\""));
    m.defineTexto(QStringLiteral("LBLVALOR"), 1, QStringLiteral("1.234,50"));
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
    GravadorImpressao g(QSizeF(11186, 16118));
    ModeloPagina m = paginaExemplo(QSizeF(11595, 14865));
    QCOMPARE(m.escalaParaCaber(QSizeF(11186, 16118)), 11186.0 / 11595.0);
    m.Imprimir();
    Printer().Print(QStringLiteral("depois"));
    Printer().EndDoc();
    const QList<ItemImpresso> itens = g.paginas()[0].itens;
    for (const ItemImpresso &i : itens)
        QCOMPARE(i.escala, 11186.0 / 11595.0);
    // The printer object is back at its own scale afterwards.
    QCOMPARE(g.paginas()[1].itens[0].escala, 1.0);
}

void TstImpressora::pdfDaPaginaLidoDeVolta()
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("pagina.pdf"));
    {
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
        sessao.termina();
    }
    guardaParaVer(pdf);
    QCOMPARE(paginasPdf(pdf), 2);
    const QList<PalavraPdf> palavras = palavrasPdf(pdf);
    const double margem = twipsParaPontos(MargemPdfTwips);

    const PalavraPdf *listagem = acha(palavras, QStringLiteral("LISTAGEM"));
    QVERIFY(listagem);
    QCOMPARE(listagem->pagina, 1);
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
    const QList<PalavraPdf> palavras = palavrasPdf(pdf);
    const PalavraPdf *canto = acha(palavras, QStringLiteral("CANTO"));
    QVERIFY(canto);
    const double margem = twipsParaPontos(MargemPdfTwips);
    const double escala = 0.5;
    QVERIFY(qAbs(canto->caixa.right() - (margem + twipsParaPontos((2 * 11186 - 100) * escala))) < 1.0);
    QVERIFY(canto->caixa.bottom() < 842.0 - margem);
}

void TstImpressora::pdfMedidasDasFontes()
{
    // The fonts the code names come as their metric-compatible faces.
    QTemporaryDir pasta;
    auto d = DispositivoQt::paraPdf(pasta.filePath(QStringLiteral("medidas.pdf")));
    QVERIFY(qAbs(d->larguraTexto(Courier12, QStringLiteral("W")) - 144.0) < 0.5);
    QVERIFY(qAbs(d->larguraTexto(Courier12, QString(131, QLatin1Char('0'))) - 131 * 144.0) < 10.0);
    const Fonte times{QStringLiteral("Times New Roman"), 12, false, false};
    // Times New Roman's "W" is 0.944 em wide.
    QVERIFY(qAbs(d->larguraTexto(times, QStringLiteral("W")) - 0.944 * 240) < 2.0);
    QVERIFY(qAbs(d->area().width() - GravadorImpressao::areaPadrao().width()) < 2.0);
    QVERIFY(qAbs(d->area().height() - GravadorImpressao::areaPadrao().height()) < 2.0);
}

void TstImpressora::pdfInteiroOuNada()
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("trabalho.pdf"));
    const auto escolhe = [](const QString &caminho) {
        RoteiroEscolhas roteiro;
        roteiro.esperaImpressora(caminho);
        EscolheImpressoraOuErro();
    };
    // A killed job leaves nothing, and an existing file as it was.
    escolhe(pdf);
    Printer().Print(QStringLiteral("primeiro"));
    Printer().EndDoc();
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
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("trabalho.pdf")});

    // Text measured before the choice does not hold the job to the printer it was measured on.
    const QString outro = pasta.filePath(QStringLiteral("outro.pdf"));
    escolhe(pdf);
    Printer().setFonte(Courier12);
    QVERIFY(Printer().TextWidth(QStringLiteral("W")) > 0);
    escolhe(outro);
    Printer().Print(QStringLiteral("outro"));
    Printer().EndDoc();
    QVERIFY(acha(palavrasPdf(outro), QStringLiteral("outro")));

    // A folder that does not exist fails at the first item, with the file layer's error.
    escolhe(pasta.filePath(QStringLiteral("falta/trabalho.pdf")));
    QCOMPARE(ErroLancado([&] { Printer().Print(QStringLiteral("x")); }), NumeroErro::CaminhoNaoEncontrado);
    QVERIFY(!Printer().emDocumento());
}

QTEST_MAIN(TstImpressora)
#include "tst_impressora.moc"
