/*
 * Records print jobs for tests instead of printing them. The constructor drops any open job, then
 * installs a factory whose Dispositivo writes each drawn item into the recorder's
 * DocumentoImpresso list, plus an observer that appends report actions; the destructor drops the
 * job again and restores both. Dispositivo measures text with the fixed metrics defined here, so
 * label fitting in Impressora works the same on any machine. paginas and transcricao read only
 * jobs that were ended and not killed.
 */
#include "GravadorImpressao.h"

#include "ControleRelatorio.h"
#include "DispositivoQt.h"
#include "Erro.h"

#include <QPageSize>

namespace {
// Case-insensitive: "Courier New" and "DejaVu Sans Mono" count as fixed-pitch, "Arial" does not.
bool passoFixo(const QString &nome)
{
    const QString n = nome.toLower();
    return n.startsWith(QLatin1String("courier")) || n.contains(QLatin1String("mono")) ||
           n == QLatin1String("lucida console");
}

// Points to twips, 20 per point: 12 pt gives 240.
double em(const Fonte &f) { return f.tamanho * 20.0; }

// Rounds to whole twips without decimals, so 1234.6 prints as "1235" and transcripts stay stable.
QString numero(double v) { return QString::number(v, 'f', 0); }
}

double LarguraTextoFixa(const Fonte &fonte, const QString &texto)
{
    // Counts UTF-16 units: "ABC" in 12 pt Courier New is 3 × 240 × 0.6 = 432 twips, and in Arial
    // it is 360.
    return texto.size() * em(fonte) * (passoFixo(fonte.nome) ? 0.6 : 0.5);
}

// 12 pt Courier New gives 240 × 2320/2048 ≈ 271.9 twips, and 12 pt Arial gives 276.
double AlturaLinhaFixa(const Fonte &fonte) { return em(fonte) * (passoFixo(fonte.nome) ? 2320.0 / 2048.0 : 1.15); }

QString ItemImpresso::chave() const
{
    // Element 3 of "Label1" gives "Label1(3)".
    return indice < 0 ? nome : nome + QLatin1Char('(') + QString::number(indice) + QLatin1Char(')');
}

QMap<QString, QString> PaginaImpressa::textos() const
{
    QMap<QString, QString> mapa;
    // Unnamed labels are skipped; a later label with the same key replaces the earlier one's text.
    for (const ItemImpresso &i : itens)
        if (i.tipo == ItemImpresso::Tipo::Rotulo && !i.nome.isEmpty())
            mapa.insert(i.chave(), i.texto);
    return mapa;
}

QStringList PaginaImpressa::linhas() const
{
    QStringList l;
    for (const ItemImpresso &i : itens)
        if (i.tipo == ItemImpresso::Tipo::Texto)
            l << i.texto;
    return l;
}

class GravadorImpressao::Dispositivo : public DispositivoImpressao {
public:
    explicit Dispositivo(GravadorImpressao &g) : m_g(g) {}

    QSizeF area() const override { return m_g.m_area; }
    double larguraTexto(const Fonte &f, const QString &t) override { return LarguraTextoFixa(f, t); }
    double alturaLinha(const Fonte &f) override { return AlturaLinhaFixa(f); }

    void inicia() override
    {
        // The failure flag is cleared before throwing, so only one job fails.
        // Impressora::documento then discards this device.
        if (m_g.m_falhaInicio) {
            m_g.m_falhaInicio = false;
            throw Erro(NumeroErro::Impressora, QStringLiteral("Impressora desligada"), QStringLiteral("Impressora"));
        }
        // The job is kept by index rather than by reference, because appending later jobs may move
        // the list's elements.
        m_g.m_documentos.append(DocumentoImpresso{});
        m_doc = int(m_g.m_documentos.size()) - 1;
        // Every job starts with one page, so poe can always use last().
        doc().paginas.append(PaginaImpressa{});
    }
    void novaPagina() override { doc().paginas.append(PaginaImpressa{}); }
    void termina() override { doc().terminado = true; }
    void aborta() override { doc().abortado = true; }
    void defineEscala(double escala) override { m_escala = escala; }

    void texto(QPointF origem, const Fonte &f, const QString &t, const QColor &cor) override
    {
        // Each item carries the scale in force when it was drawn.
        ItemImpresso i = novo(ItemImpresso::Tipo::Texto);
        i.retangulo = QRectF(origem, QSizeF(LarguraTextoFixa(f, t), AlturaLinhaFixa(f)));
        i.fonte = f;
        i.texto = t;
        i.cor = cor;
        poe(i);
    }
    void rotulo(const QRectF &r, const Fonte &f, const QList<LinhaRotulo> &linhas, Alinhamento a, const QString &nome,
                int indice) override
    {
        ItemImpresso i = novo(ItemImpresso::Tipo::Rotulo);
        i.retangulo = r;
        i.fonte = f;
        QStringList textos;
        for (const LinhaRotulo &l : linhas)
            textos << l.texto;
        i.texto = textos.join(QLatin1Char('\n'));
        i.linhas = linhas;
        i.alinhamento = a;
        i.nome = nome;
        i.indice = indice;
        poe(i);
    }
    void linha(QPointF de, QPointF ate, double espessura, EstiloTraco estilo, const QColor &cor) override
    {
        ItemImpresso i = novo(ItemImpresso::Tipo::Linha);
        i.de = de;
        i.ate = ate;
        i.espessura = espessura;
        i.estilo = estilo;
        i.cor = cor;
        poe(i);
    }
    void retangulo(const QRectF &r, double espessura, EstiloTraco estilo, const QColor &borda,
                   const QColor &preenchimento) override
    {
        ItemImpresso i = novo(ItemImpresso::Tipo::Caixa);
        i.retangulo = r;
        i.espessura = espessura;
        i.estilo = estilo;
        i.cor = borda;
        i.preenchimento = preenchimento;
        poe(i);
    }
    void figura(const QRectF &destino, const QImage &imagem, const QString &nome) override
    {
        ItemImpresso i = novo(ItemImpresso::Tipo::Figura);
        i.retangulo = destino;
        i.nome = nome;
        // Only the picture's pixel size is kept, not its pixels.
        i.tamanhoFigura = imagem.size();
        poe(i);
    }

private:
    DocumentoImpresso &doc() { return m_g.m_documentos[m_doc]; }
    ItemImpresso novo(ItemImpresso::Tipo t) const
    {
        ItemImpresso i;
        i.tipo = t;
        i.escala = m_escala;
        return i;
    }
    void poe(const ItemImpresso &i) { doc().paginas.last().itens.append(i); }

    GravadorImpressao &m_g;
    int m_doc = -1;
    double m_escala = 1.0;
};

QSizeF GravadorImpressao::areaPadrao()
{
    // The PDF's page: A4 in whole points, less the margins on each side.
    const QSizeF a4 = QSizeF(QPageSize(QPageSize::A4).sizePoints()) * (TwipsPorPolegada / 72.0);
    // A4 is 595 × 842 points, which is 11900 × 16840 twips; less 720 on each axis it becomes 11180
    // × 16120.
    return a4 - QSizeF(2 * MargemPdfTwips, 2 * MargemPdfTwips);
}

GravadorImpressao::GravadorImpressao(QSizeF area) : m_area(area)
{
    // KillDoc destroys any open device, so no job from before the recorder lands in it.
    Printer().KillDoc();
    // The previous factory and observer are kept so the destructor can put them back.
    m_fabricaAnterior = Impressora::InstalaFabrica([this] { return std::make_unique<Dispositivo>(*this); });
    m_observadorAnterior =
        ControleRelatorio::InstalaObservador([this](const AcaoRelatorio &a) { m_relatorios.append(a); });
}

GravadorImpressao::~GravadorImpressao()
{
    // Run before the factory is restored, so no device still referring to this recorder outlives
    // it.
    Printer().KillDoc();
    Impressora::InstalaFabrica(std::move(m_fabricaAnterior));
    ControleRelatorio::InstalaObservador(std::move(m_observadorAnterior));
}

QList<PaginaImpressa> GravadorImpressao::paginas() const
{
    QList<PaginaImpressa> todas;
    for (const DocumentoImpresso &d : m_documentos)
        if (d.terminado && !d.abortado)
            todas += d.paginas;
    return todas;
}

QString GravadorImpressao::transcricao() const
{
    QString t;
    const QList<PaginaImpressa> ps = paginas();
    // Page numbers run from 1 across all finished jobs, not per job.
    for (int p = 0; p < ps.size(); ++p) {
        for (const ItemImpresso &i : ps[p].itens) {
            QStringList campos{QString::number(p + 1)};
            // Appends name, size and a bold/italic pair; 10 pt bold Arial gives "Arial 10 N-".
            const auto fonte = [&] {
                campos << i.fonte.nome << QString::number(i.fonte.tamanho)
                       << (QString(i.fonte.negrito ? QStringLiteral("N") : QStringLiteral("-")) +
                           (i.fonte.italico ? QStringLiteral("I") : QStringLiteral("-")));
            };
            switch (i.tipo) {
            case ItemImpresso::Tipo::Texto:
                campos << QStringLiteral("texto") << numero(i.retangulo.x()) << numero(i.retangulo.y());
                fonte();
                campos << QLatin1Char('"') + i.texto + QLatin1Char('"');
                break;
            case ItemImpresso::Tipo::Rotulo:
                campos << QStringLiteral("rotulo") << i.chave() << numero(i.retangulo.x()) << numero(i.retangulo.y());
                fonte();
                for (const LinhaRotulo &l : i.linhas)
                    campos << QLatin1Char('"') + l.texto + QLatin1Char('"');
                break;
            case ItemImpresso::Tipo::Linha:
                campos << QStringLiteral("linha") << numero(i.de.x()) << numero(i.de.y()) << numero(i.ate.x())
                       << numero(i.ate.y());
                break;
            case ItemImpresso::Tipo::Caixa:
                campos << QStringLiteral("caixa") << numero(i.retangulo.x()) << numero(i.retangulo.y())
                       << numero(i.retangulo.width()) << numero(i.retangulo.height());
                break;
            case ItemImpresso::Tipo::Figura:
                campos << QStringLiteral("figura") << i.nome << numero(i.retangulo.x()) << numero(i.retangulo.y());
                break;
            }
            // For example, "1 texto 0 240 Arial 10 -- "Total"".
            t += campos.join(QLatin1Char(' ')) + QLatin1Char('\n');
        }
    }
    return t;
}
