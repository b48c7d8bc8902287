// Prints the GIAM of a 300-line declaration (listing and page) to PDF through the program,
// and paints the same recorded items straight on a QPdfWriter, and prints both times.
// Usage: bench_declaracao_giam [folder to keep the PDFs in]

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "DispositivoQt.h"
#include "Escolhas.h"
#include "Globais.h"
#include "GravadorImpressao.h"
#include "frmImprGiam.h"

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
    b.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1) "
                             "SELECT ?, '200704', Co_Operacao, 10 FROM Operacao WHERE Tp_Operacao = '9'"),
              {Inscricao});
    for (int i = 0; i < Linhas; ++i) {
        const QString codigo = QStringLiteral("%1%2").arg(1 + (i % 6) + ((i % 6) >= 3 ? 1 : 0)).arg(100 + i);
        b.executa(QStringLiteral("INSERT OR REPLACE INTO Operacao VALUES (?, ?, ?)"),
                  {codigo, codigo + QStringLiteral(" - Operação de teste"), QString::number(i % 6 + 1)});
        b.executa(QStringLiteral("INSERT INTO DeclCamp VALUES (?, '200704', ?, ?, ?, ?, 0, 0)"),
                  {Inscricao, codigo, 1000.5 + i, 1000.5 + i, 170.25});
    }
    t.confirma();
}

void PeloPrograma(const QString &pdf)
{
    InstalaRespondedorImpressora([pdf](const PedidoImpressora &) { return pdf; });
    frmImprGiam().ImprimeGiam(Inscricao, QStringLiteral("04"), QStringLiteral("2007"), QStringLiteral("Comércio"));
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

void Direto(const QList<PaginaImpressa> &paginas, const QString &pdf)
{
    QPdfWriter w(pdf);
    w.setResolution(1200);
    const double margem = MargemPdfTwips / 20.0;
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                QMarginsF(margem, margem, margem, margem), QPageLayout::Point));
    QPainter painter(&w);
    const double porTwip = 1200.0 / 1440.0;
    bool primeira = true;
    for (const PaginaImpressa &p : paginas) {
        if (!primeira)
            w.newPage();
        primeira = false;
        for (const ItemImpresso &i : p.itens) {
            painter.save();
            painter.scale(porTwip * i.escala, porTwip * i.escala);
            painter.setPen(QPen(Qt::black, i.espessura > 0 ? i.espessura : 15));
            switch (i.tipo) {
            case ItemImpresso::Tipo::Texto: {
                painter.setFont(Fonte(i, porTwip));
                painter.drawText(
                    QPointF(i.retangulo.left(), i.retangulo.top() + QFontMetricsF(painter.font()).ascent()), i.texto);
                break;
            }
            case ItemImpresso::Tipo::Rotulo:
                painter.setFont(Fonte(i, porTwip));
                painter.drawText(i.retangulo,
                                 (i.alinhamento == Alinhamento::Direita  ? Qt::AlignRight
                                  : i.alinhamento == Alinhamento::Centro ? Qt::AlignHCenter
                                                                         : Qt::AlignLeft) |
                                     Qt::AlignTop,
                                 i.texto);
                break;
            case ItemImpresso::Tipo::Linha: painter.drawLine(i.de, i.ate); break;
            case ItemImpresso::Tipo::Caixa: painter.drawRect(i.retangulo); break;
            case ItemImpresso::Tipo::Figura: painter.fillRect(i.retangulo, Qt::gray); break;
            }
            painter.restore();
        }
    }
}

template <class F> double MelhorDeTres(F f)
{
    double melhor = 1e9;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        melhor = std::min(melhor, t.nsecsElapsed() / 1e6);
    }
    return melhor;
}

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
    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
    for (const char *nome : {"Giam.rpt", "emblema.png"})
        QFile::copy(programa + QString::fromLatin1(nome), temporaria.filePath(QString::fromLatin1(nome)));
    Globais::tp_impressao = 1;
    Prepara();

    QList<PaginaImpressa> paginas;
    {
        GravadorImpressao g;
        InstalaRespondedorImpressora([](const PedidoImpressora &) { return QStringLiteral("Impressora"); });
        frmImprGiam().ImprimeGiam(Inscricao, QStringLiteral("04"), QStringLiteral("2007"), QStringLiteral("Comércio"));
        InstalaRespondedorImpressora({});
        paginas = g.paginas();
    }
    const QString viaPrograma = QDir(pasta).filePath(QStringLiteral("giam.pdf"));
    const QString viaDireto = QDir(pasta).filePath(QStringLiteral("direto.pdf"));
    PeloPrograma(viaPrograma);
    Direto(paginas, viaDireto);
    const double msPrograma = MelhorDeTres([&] { PeloPrograma(viaPrograma); });
    const double msDireto = MelhorDeTres([&] { Direto(paginas, viaDireto); });

    std::printf("GIAM of %d lines: %lld pages (best of 3)\n", Linhas, static_cast<long long>(paginas.size()));
    std::printf("print to PDF (queries included): %8.1f ms  %8lld bytes\n", msPrograma,
                static_cast<long long>(QFileInfo(viaPrograma).size()));
    std::printf("same items on QPdfWriter       : %8.1f ms  %8lld bytes\n", msDireto,
                static_cast<long long>(QFileInfo(viaDireto).size()));
    std::printf("ratio                          : %8.2f (target at most 1.50)\n", msPrograma / msDireto);
    return 0;
}
