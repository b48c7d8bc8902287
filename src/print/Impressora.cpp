#include "Impressora.h"

#include "DispositivoQt.h"
#include "Escolhas.h"

#include <QCoreApplication>

namespace {
Impressora::FabricaDispositivo &fabrica()
{
    static Impressora::FabricaDispositivo f;
    return f;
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

void Impressora::Rotulo(const QRectF &r, const QString &texto, Alinhamento alinhamento, const QString &nome, int indice)
{
    pagina().rotulo(r, m_fonte, texto, alinhamento, nome, indice);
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
