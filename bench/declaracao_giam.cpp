// Prints the GIAM of a 300-line declaration (listing and page) to PDF through the program,
// in each print mode, and paints the same recorded items straight on a QPdfWriter, written as QPdfWriter writes
// a file and as the program writes every file (atomic and synced to the disk); the three
// run in turn, round after round, so that the machine's load weighs on all alike. Then
// where the program's own time goes besides the drawing.
// Usage: bench_declaracao_giam [folder to keep the PDFs in]

#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "DispositivoQt.h"
#include "Escolhas.h"
#include "Globais.h"
#include "GravadorImpressao.h"
#include "ModeloRelatorio.h"
#include "VerificacoesDeclaracao.h"
#include "frmImprGiam.h"
#include "Medicao.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <cstdio>

namespace {

constexpr int Linhas = 300;
const QString Inscricao = QStringLiteral("12345678901234");

void Prepara()
{
    EscopoBanco b;
    TransacaoBanco t(b);
    b.executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                             "No_contribuinte, Nu_cpf_cgc_contador, Nu_crc_contador, No_contador) VALUES (?, '01', ?, "
                             "'Comércio de Teste', '12345678909', 'QX123456O1', 'Contador')"),
              {Inscricao, Inscricao});
    b.executa(
        QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao, In_Retificadora) VALUES (?, '200704', 'N')"),
        {Inscricao});
    // Every operation of type 9 gets a line of value 10 before the test lines are added.
    b.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1) "
                             "SELECT ?, '200704', Co_Operacao, 10 FROM Operacao WHERE Tp_Operacao = '9'"),
              {Inscricao});
    for (int i = 0; i < Linhas; ++i) {
        // A leading digit from 1 + i mod 6, skipping 4, then 100 + i: i = 3 gives 5103, i = 4
        // gives 6104; the type, i mod 6 + 1, runs through 1 to 6.
        const QString codigo = QStringLiteral("%1%2").arg(1 + (i % 6) + ((i % 6) >= 3 ? 1 : 0)).arg(100 + i);
        b.executa(QStringLiteral("INSERT OR REPLACE INTO Operacao VALUES (?, ?, ?)"),
                  {codigo, codigo + QStringLiteral(" - Operação de teste"), QString::number(i % 6 + 1)});
        // After the code come 1000.5 + i twice and 170.25, then two zeros.
        b.executa(QStringLiteral("INSERT INTO DeclCamp VALUES (?, '200704', ?, ?, ?, ?, 0, 0)"),
                  {Inscricao, codigo, 1000.5 + i, 1000.5 + i, 170.25});
    }
    t.confirma();
}

void PeloPrograma(const QString &pdf)
{
    // Every printer request is answered with the PDF's path; afterwards an empty responder is
    // installed in its place.
    InstalaRespondedorImpressora([pdf](const PedidoImpressora &) { return pdf; });
    // The period 2007, month 4, is the declaration stored as 200704.
    frmImprGiam().ImprimeGiam({Inscricao, 2007, 4}, QStringLiteral("Comércio"));
    InstalaRespondedorImpressora({});
}

QFont Fonte(const ItemImpresso &i, double porTwip)
{
    QFont f(i.fonte.nome);
    f.setPointSizeF(i.fonte.tamanho / porTwip);
    f.setBold(i.fonte.negrito);
    f.setItalic(i.fonte.italico);
    return f;
}

// Durable: the PDF is made in memory and written as the program writes its files.
void Direto(const QList<PaginaImpressa> &paginas, const QString &pdf, bool duravel = false)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    // When durable, QPdfWriter writes into the buffer; otherwise it writes straight to the file
    // and the open buffer stays empty.
    const auto escritor = duravel ? std::make_unique<QPdfWriter>(&bytes) : std::make_unique<QPdfWriter>(pdf);
    QPdfWriter &w = *escritor;
    w.setResolution(1200);
    const double margem = MargemPdfTwips / 20.0;
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                QMarginsF(margem, margem, margem, margem), QPageLayout::Point));
    QPainter painter(&w);
    const double porTwip = 1200.0 / 1440.0;
    // The page's one picture, as the program draws it.
    static const QImage emblema(CaminhoNoPrograma(QStringLiteral("emblema.png")));
    bool primeira = true;
    for (const PaginaImpressa &p : paginas) {
        if (!primeira)
            w.newPage();
        primeira = false;
        for (const ItemImpresso &i : p.itens) {
            painter.save();
            // Each item brings its own scale on top of twips to device units; save and restore
            // keep one item's scale, pen and font from carrying to the next, and a width of 0 or
            // less draws with 15.
            painter.scale(porTwip * i.escala, porTwip * i.escala);
            painter.setPen(QPen(Qt::black, i.espessura > 0 ? i.espessura : 15));
            switch (i.tipo) {
            case ItemImpresso::Tipo::Texto: {
                painter.setFont(Fonte(i, porTwip));
                // Placed by its baseline: the top plus the font's ascent puts the top of the
                // glyphs at the rectangle's top, with no wrap or clip.
                painter.drawText(
                    QPointF(i.retangulo.left(), i.retangulo.top() + QFontMetricsF(painter.font()).ascent()), i.texto);
                break;
            }
            case ItemImpresso::Tipo::Rotulo:
                painter.setFont(Fonte(i, porTwip));
                // Laid out in the rectangle from the top: Direita right, Centro centred, anything
                // else left.
                painter.drawText(i.retangulo,
                                 (i.alinhamento == Alinhamento::Direita  ? Qt::AlignRight
                                  : i.alinhamento == Alinhamento::Centro ? Qt::AlignHCenter
                                                                         : Qt::AlignLeft) |
                                     Qt::AlignTop,
                                 i.texto);
                break;
            case ItemImpresso::Tipo::Linha: painter.drawLine(i.de, i.ate); break;
            case ItemImpresso::Tipo::Caixa: painter.drawRect(i.retangulo); break;
            // Every figure draws the one emblem, loaded once a run, stretched to the item's
            // rectangle.
            case ItemImpresso::Tipo::Figura: painter.drawImage(i.retangulo, emblema); break;
            }
            painter.restore();
        }
    }
    // Ending the painter finishes the PDF; only then does the buffer hold the whole file for
    // GravaArquivo.
    painter.end();
    if (duravel)
        GravaArquivo(pdf, bytes.data());
}

// One figure per round in milliseconds: the median of all rounds and the fastest, 0 if there are
// none.
struct Tempos {
    QList<double> ms;
    double mediana() const { return ::mediana(std::vector<double>(ms.begin(), ms.end())); }
    double melhor() const { return ms.isEmpty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temporaria;
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporaria.path();
    QDir().mkpath(pasta);
    DefinePastaPrograma(temporaria.path());
    CriaBancoDeTeste(temporaria.path());
    // The report forms and the emblem are copied from bin into the temporary program folder, where
    // CaminhoNoPrograma finds the emblem Direto draws and the Giam.rpt loaded in the last timings.
    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
    for (const char *nome : {"Giam.rpt", "Giam1.rpt", "emblema.png"})
        QFile::copy(programa + QString::fromLatin1(nome), temporaria.filePath(QString::fromLatin1(nome)));
    Prepara();

    const auto linha = [](const char *nome, const Tempos &t) {
        std::printf("%-44s %8.1f ms  (best %6.1f)\n", nome, t.mediana(), t.melhor());
    };
    constexpr int Rodadas = 15;
    // Declared outside the loop, so afterwards it names mode 2's PDF, whose bytes the last timings
    // write.
    QString viaPrograma;
    // Report forms (the listing drawn line by line), then templates (Giam1.rpt's groups).
    for (const int modo : {1, 2}) {
        // Set before both the recording and the timed prints of this mode.
        Globais::tp_impressao = modo;
        QList<PaginaImpressa> paginas;
        {
            // While g lives it records what is printed to the name Impressora; the pages are taken
            // inside the scope, once per mode, outside any timing.
            GravadorImpressao g;
            InstalaRespondedorImpressora([](const PedidoImpressora &) { return QStringLiteral("Impressora"); });
            frmImprGiam().ImprimeGiam({Inscricao, 2007, 4}, QStringLiteral("Comércio"));
            InstalaRespondedorImpressora({});
            paginas = g.paginas();
        }
        viaPrograma = QDir(pasta).filePath(QStringLiteral("giam_%1.pdf").arg(modo));
        const QString viaDireto = QDir(pasta).filePath(QStringLiteral("direto_%1.pdf").arg(modo));
        const QString viaDuravel = QDir(pasta).filePath(QStringLiteral("direto_duravel_%1.pdf").arg(modo));
        // One untimed run of each first, so every timed run writes over a file that already
        // exists.
        PeloPrograma(viaPrograma);
        Direto(paginas, viaDireto);
        Direto(paginas, viaDuravel, true);

        Tempos viaProgramaMs, diretoMs, duravelMs;
        // The three sides run one after another in each round, so a change in the machine's load
        // falls on all of them.
        for (int i = 0; i < Rodadas; ++i) {
            viaProgramaMs.ms << tempoDe([&] { PeloPrograma(viaPrograma); });
            diretoMs.ms << tempoDe([&] { Direto(paginas, viaDireto); });
            duravelMs.ms << tempoDe([&] { Direto(paginas, viaDuravel, true); });
        }
        std::printf("GIAM of %d lines, print mode %d: %lld pages; median of %d rounds, each side in turn\n", Linhas,
                    modo, static_cast<long long>(paginas.size()), Rodadas);
        linha("print to PDF (queries included)", viaProgramaMs);
        linha("same items on QPdfWriter", diretoMs);
        linha("same items, written atomic and synced", duravelMs);
        // Both ratios divide medians; the first, against QPdfWriter writing its own file, is the
        // one held to the target.
        std::printf("ratio to QPdfWriter's own write             %8.2f (target at most 1.50)\n",
                    viaProgramaMs.mediana() / diretoMs.mediana());
        std::printf("ratio to the same durable write             %8.2f\n",
                    viaProgramaMs.mediana() / duravelMs.mediana());
        std::printf("PDF sizes: %lld, %lld bytes\n", static_cast<long long>(QFileInfo(viaPrograma).size()),
                    static_cast<long long>(QFileInfo(viaDireto).size()));
    }

    // The program's steps that the direct painting does not take, each on its own.
    QByteArray bytesPdf;
    {
        // The bytes of mode 2's PDF, as the program wrote it, are what both write timings store.
        QFile f(viaPrograma);
        f.open(QIODevice::ReadOnly);
        bytesPdf = f.readAll();
    }
    const QString copia = QDir(pasta).filePath(QStringLiteral("copia.pdf"));
    Tempos abre, verificacoes, modelo, gravaSimples, gravaDuravel;
    for (int i = 0; i < Rodadas; ++i) {
        // Times only the opening and closing of the data file; the next line opens it again
        // outside the timing, so the checks time their queries alone.
        abre.ms << tempoDe([] { EscopoBanco banco; });
        const EscopoBanco banco;
        verificacoes.ms << tempoDe([&] {
            VerificacoesDeclaracao::ReceitaPermitida(banco, {Inscricao, 2007, 4});
            VerificacoesDeclaracao::RecDif_902_908(banco, {Inscricao, 2007, 4});
        });
        // Loaded on every round, so that one load is timed on its own.
        modelo.ms << tempoDe([] { ModeloRelatorio::carrega(CaminhoNoPrograma(QStringLiteral("Giam.rpt"))); });
        // The plain write and GravaArquivo store the same bytes at the same path, so their
        // difference is the cost of the atomic, synced write.
        gravaSimples.ms << tempoDe([&] {
            QFile f(copia);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(bytesPdf);
        });
        gravaDuravel.ms << tempoDe([&] { GravaArquivo(copia, bytesPdf); });
    }

    std::printf("steps of the program (median):\n");
    linha("  open the data file", abre);
    linha("  the two receita checks, on an open file", verificacoes);
    linha("  load Giam.rpt (read once a run)", modelo);
    linha("  write the PDF's bytes, plain", gravaSimples);
    linha("  write the PDF's bytes, atomic and synced", gravaDuravel);
    return 0;
}
