#include "Impressora.h"

#include "DispositivoQt.h"
#include "Escolhas.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
Impressora::FabricaDispositivo &fabrica()
{
    static Impressora::FabricaDispositivo f;
    return f;
}

// Sizes a label's text may take are whole tenths of a point, so that fonts can be kept per size.
double decimos(double pontos) { return std::floor(pontos * 10 + 1e-6) / 10; }

// How many characters from the start of the text fit the width, with `fim` after them.
qsizetype inicioQueCabe(DispositivoImpressao &d, const Fonte &f, const QString &texto, double largura,
                        const QString &fim = QString())
{
    qsizetype cabe = 0, naoCabe = texto.size() + 1;
    while (naoCabe - cabe > 1) {
        const qsizetype meio = (cabe + naoCabe) / 2;
        (d.larguraTexto(f, texto.left(meio) + fim) <= largura ? cabe : naoCabe) = meio;
    }
    // A whole character: never half of a surrogate pair.
    if (cabe > 0 && cabe < texto.size() && texto.at(cabe - 1).isHighSurrogate())
        --cabe;
    return cabe;
}

QString semBrancosNoFim(QString t)
{
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

// The text cut at a whole character to the width; its last `preservados` characters stay
// whole while they fit by themselves, and what stands before them gives way.
QString corta(DispositivoImpressao &d, const Fonte &f, const QString &texto, double largura, int preservados)
{
    const qsizetype n = std::clamp<qsizetype>(preservados, 0, texto.size());
    const QString fim = texto.right(n);
    if (n > 0 && d.larguraTexto(f, fim) <= largura) {
        const QString inicio = texto.left(texto.size() - n);
        return semBrancosNoFim(inicio.left(inicioQueCabe(d, f, inicio, largura, fim))) + fim;
    }
    return texto.left(inicioQueCabe(d, f, texto, largura));
}

// The text on two lines: the first broken at its last blank that fits the width (at its last
// whole character that does when it has none), never within the last `preservados`.
std::pair<QString, QString> quebra(DispositivoImpressao &d, const Fonte &f, const QString &texto, double largura,
                                   int preservados)
{
    const qsizetype n =
        std::min(inicioQueCabe(d, f, texto, largura), std::max<qsizetype>(0, texto.size() - preservados));
    const qsizetype branco = texto.lastIndexOf(u' ', n);
    if (branco > 0)
        return {semBrancosNoFim(texto.left(branco)), texto.mid(branco + 1).trimmed()};
    return {texto.left(n), texto.mid(n)};
}

// The one rule for a label's text in its box (Impressora::Rotulo); the font comes back in
// the size the lines are drawn in.
QList<LinhaRotulo> ajustaRotulo(DispositivoImpressao &d, const QRectF &caixa, Fonte &fonte, const QString &texto,
                                int preservados)
{
    const double largura = caixa.width();
    if (texto.isEmpty() || d.cabe(fonte, texto, largura))
        return {{caixa, texto}};
    const double tamanho = fonte.tamanho;
    const double menor = std::ceil(tamanho * MenorTamanhoRotulo * 10 - 1e-6) / 10;
    const double alturaInteira = d.alturaLinha(fonte);
    const auto noTamanho = [&](double s) {
        fonte.tamanho = s;
        return d.alturaLinha(fonte);
    };
    // A smaller size keeps the line: its bottom where the whole size's would be, inside the box.
    const auto umaLinha = [&](const QString &t) {
        const double h = d.alturaLinha(fonte);
        const double desce = std::clamp(alturaInteira - h, 0.0, std::max(0.0, caixa.height() - h));
        return QList<LinhaRotulo>{{caixa.adjusted(0, desce, 0, 0), t}};
    };
    const auto duasLinhas = [&](const std::pair<QString, QString> &l) {
        const double h = d.alturaLinha(fonte);
        return QList<LinhaRotulo>{{caixa, l.first}, {caixa.adjusted(0, h, 0, 0), l.second}};
    };

    // The width goes with the size: start at the size that should fit, and step down from it.
    for (double s = decimos(tamanho * largura / d.larguraTexto(fonte, texto)); s >= menor; s = decimos(s - 0.1)) {
        noTamanho(s);
        if (d.larguraTexto(fonte, texto) <= largura)
            return umaLinha(texto);
    }
    for (double s = std::min(tamanho, decimos(tamanho * caixa.height() / (2 * alturaInteira))); s >= menor;
         s = decimos(s - 0.1)) {
        if (2 * noTamanho(s) > caixa.height())
            continue;
        const auto linhas = quebra(d, fonte, texto, largura, preservados);
        if (d.larguraTexto(fonte, linhas.second) <= largura)
            return duasLinhas(linhas);
    }
    if (2 * noTamanho(menor) <= caixa.height()) {
        const auto linhas = quebra(d, fonte, texto, largura, preservados);
        return duasLinhas({linhas.first, corta(d, fonte, linhas.second, largura, preservados)});
    }
    return umaLinha(corta(d, fonte, texto, largura, preservados));
}
}

Impressora::Impressora() = default;
Impressora::~Impressora()
{
    if (m_dispositivo && m_emDocumento)
        m_dispositivo->aborta();
}

Impressora &Printer()
{
    static Impressora impressora;
    static const bool liberaNoFim = [] {
        // Fonts and paint devices must go before the application does; a job still open then
        // is dropped.
        qAddPostRoutine([] { Printer().KillDoc(); });
        return true;
    }();
    Q_UNUSED(liberaNoFim);
    return impressora;
}

Impressora::FabricaDispositivo Impressora::InstalaFabrica(FabricaDispositivo nova)
{
    FabricaDispositivo anterior = std::move(fabrica());
    fabrica() = std::move(nova);
    return anterior;
}

DispositivoImpressao &Impressora::dispositivo()
{
    // A device made only to measure text follows a printer chosen since.
    if (m_dispositivo && !m_emDocumento && !fabrica() && m_escolha != ImpressoraEscolhida())
        m_dispositivo.reset();
    if (!m_dispositivo) {
        if (fabrica()) {
            m_dispositivo = fabrica()();
        } else {
            m_escolha = ImpressoraEscolhida();
            m_dispositivo = DispositivoQt::paraEscolha(m_escolha);
        }
    }
    return *m_dispositivo;
}

DispositivoImpressao &Impressora::documento()
{
    DispositivoImpressao &d = dispositivo();
    if (!m_emDocumento) {
        try {
            d.inicia();
        } catch (...) {
            m_dispositivo.reset();
            throw;
        }
        m_emDocumento = true;
        m_paginaPendente = false;
        m_paginaUsada = false;
        d.defineEscala(m_escala);
    }
    return d;
}

DispositivoImpressao &Impressora::pagina()
{
    DispositivoImpressao &d = documento();
    if (m_paginaPendente) {
        m_paginaPendente = false;
        d.novaPagina();
    }
    m_paginaUsada = true;
    return d;
}

void Impressora::PaginaPropria()
{
    if (m_emDocumento && m_paginaUsada)
        m_paginaPendente = true;
}

void Impressora::setEscala(double escala)
{
    m_escala = escala > 0 ? escala : 1.0;
    if (m_emDocumento)
        m_dispositivo->defineEscala(m_escala);
}

void Impressora::PrintSemQuebra(const QString &texto)
{
    pagina().texto(QPointF(m_x, m_y), m_fonte, texto, m_cor);
    m_x += TextWidth(texto);
}

void Impressora::Print(const QString &texto)
{
    const double altura = TextHeight(texto);
    pagina().texto(QPointF(m_x, m_y), m_fonte, texto, m_cor);
    m_x = 0;
    m_y += altura;
}

double Impressora::TextWidth(const QString &texto) { return dispositivo().larguraTexto(m_fonte, texto); }
double Impressora::TextHeight(const QString &) { return dispositivo().alturaLinha(m_fonte); }
double Impressora::ScaleWidth() { return dispositivo().area().width(); }
double Impressora::ScaleHeight() { return dispositivo().area().height(); }

void Impressora::Line(double x1, double y1, double x2, double y2)
{
    pagina().linha(QPointF(x1, y1), QPointF(x2, y2), m_largura, m_estilo, m_cor);
    m_x = x2;
    m_y = y2;
}

void Impressora::Caixa(const QRectF &r) { pagina().retangulo(r, m_largura, m_estilo, m_cor, QColor()); }

void Impressora::CaixaCheia(const QRectF &r, const QColor &cor)
{
    pagina().retangulo(r, 0, EstiloTraco::Solido, QColor(), cor.isValid() ? cor : QColor(Qt::black));
}

void Impressora::PaintPicture(const QImage &imagem, const QRectF &destino, const QString &nome)
{
    pagina().figura(destino, imagem, nome);
}

double Impressora::Rotulo(const QRectF &r, const QString &texto, Alinhamento alinhamento, const QString &nome,
                          int indice, int preservados)
{
    DispositivoImpressao &d = pagina();
    Fonte fonte = m_fonte;
    const QList<LinhaRotulo> linhas = ajustaRotulo(d, r, fonte, texto, preservados);
    d.rotulo(r, fonte, linhas, alinhamento, nome, indice);
    return linhas.last().retangulo.top() + d.alturaLinha(fonte);
}

void Impressora::NewPage()
{
    DispositivoImpressao &d = documento();
    m_paginaPendente = false;
    m_paginaUsada = false;
    d.novaPagina();
    m_x = 0;
    m_y = 0;
}

void Impressora::terminaTrabalho()
{
    std::unique_ptr<DispositivoImpressao> d = std::move(m_dispositivo);
    const bool emDocumento = m_emDocumento;
    m_emDocumento = false;
    m_paginaPendente = false;
    if (d && emDocumento)
        d->termina();
}

void Impressora::EndDoc()
{
    m_x = 0;
    m_y = 0;
    if (m_sessoes > 0) {
        PaginaPropria();
        return;
    }
    terminaTrabalho();
}

void Impressora::KillDoc()
{
    std::unique_ptr<DispositivoImpressao> d = std::move(m_dispositivo);
    if (d && m_emDocumento)
        d->aborta();
    m_emDocumento = false;
    m_paginaPendente = false;
    m_x = 0;
    m_y = 0;
}

SessaoImpressao::SessaoImpressao() { ++Printer().m_sessoes; }

SessaoImpressao::~SessaoImpressao()
{
    if (!m_ativa)
        return;
    try {
        termina();
    } catch (...) {
        // The run already ends by its own error; the pages drawn stay printed.
    }
}

void SessaoImpressao::termina()
{
    if (!m_ativa)
        return;
    m_ativa = false;
    Impressora &p = Printer();
    if (--p.m_sessoes == 0)
        p.terminaTrabalho();
}
