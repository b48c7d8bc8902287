// The FAC print to PDF: a rural producer with 100 partners (36 pages) through the report forms,
// beside drawing the same items straight to a QPdfWriter, and the memory the print takes.

#include "ImpressaoFac.h"
#include "ImpressaoFacDados.h"

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "GravadorImpressao.h"
#include "DispositivoQt.h"
#include "Impressora.h"
#include "Medicao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The taxpayer key used by every row this benchmark writes and reads; the sequence number below
// completes it.
const QString Cpf = QStringLiteral("12345678909");
const QString Seq = QStringLiteral("01");

// Returns the number on the line of /proc/self/status that starts with campo, e.g. "VmRSS:   51234
// kB" gives 51234: the field name is cut off, spaces trimmed and the first space-separated word
// parsed. Returns -1 if the file cannot be opened or no line matches; a word that is not a number
// gives 0.
long memoriaKb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith(campo))
            return linha.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Writes one CONTRIB row under Cpf/Seq and, under the same key, socios SOCIO rows whose partner
// CPFs are i + 1 padded to 11 digits, e.g. i = 0 gives "00000000001" and the name "Sócio número
// 1".
void preparaFac(int socios)
{
    EscopoBanco b;
    b.executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, "
                             "Co_tipo_estab, Co_natureza_juridica, Co_ativ_economica, Sg_tipo_logradouro, "
                             "Co_regime_pagam, Co_doc_propriedade, co_condicao_contribuinte, nu_area_total, "
                             "co_atv_secundaria, nu_cpf_responsavel, no_local_responsavel, Flg_valid) "
                             "VALUES (?, ?, 'Produtor de Teste', '1', '11', '0151201', 'ES', '001', '02', '02', "
                             "'150000', '011130101156001091102', '52998224725', 'Pelmora', 'S')"),
              {Cpf, Seq});
    for (int i = 0; i < socios; ++i)
        b.executa(QStringLiteral("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, No_socio, "
                                 "Co_cargo_socio, Nu_rg_socio, No_endereco_socio, Co_cep_socio, Pe_part_societaria, "
                                 "Da_inicio_part_societaria) VALUES (?, ?, ?, ?, '01', '1234567', "
                                 "'Rua das Flores, 10 - Centro', '78000000', '00100', '20200101')"),
                  {Cpf, Seq, QStringLiteral("%1").arg(i + 1, 11, 10, QLatin1Char('0')),
                   QStringLiteral("Sócio número %1").arg(i + 1)});
}

// Copies name, fractional point size, bold and italic from the recorded font into a QFont.
QFont fonteQt(const Fonte &f)
{
    QFont q(f.nome);
    q.setPointSizeF(f.tamanho);
    q.setBold(f.negrito);
    q.setItalic(f.italico);
    return q;
}

// The recorded items drawn by hand, at the same scale and positions as the printer object.
void desenhaDireto(const QList<PaginaImpressa> &paginas, const QString &arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Converts the margin from twips to points at 20 twips to the point, so the page area matches
    // the printer object's PDF.
    pdf.setPageMargins(QMarginsF(MargemPdfTwips / 20, MargemPdfTwips / 20, MargemPdfTwips / 20, MargemPdfTwips / 20),
                       QPageLayout::Point);
    pdf.setResolution(1200);
    QPainter g(&pdf);
    // Device units per twip at 1200 dpi; with 1440 twips to the inch this is about 0.833.
    const double porTwip = 1200.0 / TwipsPorPolegada;
    for (int p = 0; p < paginas.size(); ++p) {
        // A new page is started only between pages, so no blank page follows the last one.
        if (p > 0)
            pdf.newPage();
        for (const ItemImpresso &i : paginas[p].itens) {
            // The item's own scale multiplies the base factor, e.g. escala 2 gives about 1.667
            // device units per twip.
            const double k = porTwip * i.escala;
            switch (i.tipo) {
            case ItemImpresso::Tipo::Rotulo:
            case ItemImpresso::Tipo::Texto: {
                g.setFont(fonteQt(i.fonte));
                const QRectF r(i.retangulo.x() * k, i.retangulo.y() * k, i.retangulo.width() * k,
                               i.retangulo.height() * k);
                // The clip cuts text that overflows its rectangle; save/restore keeps that clip
                // from applying to later items.
                g.save();
                g.setClipRect(r);
                g.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, i.texto);
                g.restore();
                break;
            }
            case ItemImpresso::Tipo::Linha:
                // Pen width is scaled like the coordinates; a dotted style maps to Qt::DotLine and
                // any other to a solid line.
                g.setPen(QPen(Qt::black, i.espessura * k,
                              i.estilo == EstiloTraco::Pontilhado ? Qt::DotLine : Qt::SolidLine));
                g.drawLine(i.de * k, i.ate * k);
                break;
            case ItemImpresso::Tipo::Caixa:
                g.setPen(QPen(Qt::black, i.espessura * k,
                              i.estilo == EstiloTraco::Pontilhado ? Qt::DotLine : Qt::SolidLine));
                g.drawRect(QRectF(i.retangulo.topLeft() * k, i.retangulo.size() * k));
                break;
            case ItemImpresso::Tipo::Figura: {
                // A white image of the recorded pixel size is scaled into the item's rectangle, so
                // the PDF carries an image of the same size.
                QImage img(i.tamanhoFigura, QImage::Format_RGB32);
                img.fill(Qt::white);
                g.drawImage(QRectF(i.retangulo.topLeft() * k, i.retangulo.size() * k), img);
                break;
            }
            }
        }
    }
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    // The program folder and its test database live in the temporary folder, removed when pasta is
    // destroyed at the end of main.
    DefinePastaPrograma(pasta.path());
    CriaBancoDeTeste(pasta.path());
    preparaFac(100);
    // The page list depends on the number of partners read back from the database, 100 here.
    const auto paginas = SequenciaPaginasFac(true, ContaSociosFac(Cpf, Seq));

    QList<PaginaImpressa> gravadas;
    {
        GravadorImpressao gravador;
        SessaoImpressao sessao;
        ImprimePaginasFac(Cpf, Seq, paginas, 1, {});
        sessao.termina();
        gravadas = gravador.paginas();
    }

    const QString saida = pasta.filePath(QStringLiteral("fac.pdf"));
    const QString direta = pasta.filePath(QStringLiteral("direto.pdf"));
    std::vector<double> programa, direto;
    // Eight slots for seven rounds, zero-filled; the unused eighth stays 0 and the printing loop
    // below skips zeros.
    long memoria[8] = {};
    for (int volta = 0; volta < 7; ++volta) {
        QElapsedTimer t;
        t.start();
        {
            // The PDF factory is installed only for this print; the earlier one, returned here, is
            // put back before the block ends.
            const auto anterior = Impressora::InstalaFabrica([&] { return DispositivoQt::paraPdf(saida); });
            SessaoImpressao sessao;
            ImprimePaginasFac(Cpf, Seq, paginas, 1, {});
            sessao.termina();
            Impressora::InstalaFabrica(anterior);
        }
        programa.push_back(t.nsecsElapsed() / 1e6);
        // Resident memory after each round, to see whether it grows from round to round.
        memoria[volta] = memoriaKb("VmRSS:");
        t.restart();
        // Each round overwrites the same direct PDF, so only drawing time is compared.
        desenhaDireto(gravadas, direta);
        direto.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("FAC de 100 sócios: %d páginas (%d gravadas)\n", int(paginas.size()), int(gravadas.size()));
    std::printf("formulários -> PDF (ler, preencher, desenhar): mediana %.1f ms\n", mediana(programa));
    std::printf("mesmos itens direto no QPdfWriter:            mediana %.1f ms\n", mediana(direto));
    std::printf("razão: %.2fx\n", mediana(programa) / mediana(direto));
    std::printf("memória residente após cada volta (kB):");
    for (long m : memoria)
        if (m)
            std::printf(" %ld", m);
    // VmHWM is the process's peak resident memory; the PDF size is that of the last round's form
    // print.
    std::printf("\npico (VmHWM): %ld kB; PDF %lld bytes\n", memoriaKb("VmHWM:"), QFile(saida).size());
    return 0;
}
