/*
 * Keeps a page's drawable items in one list of variants, in the order they were added. Labels and
 * pictures are found there by name, ignoring case, so the print can fill them in, and the list is
 * then replayed onto the printer object. Every label setter and the const getter go through
 * rotuloExistente, so a missing name always ends in the same Erro. desenha saves the printer's
 * scale, font, line width and line style, draws each item at a scale that fits the printable area,
 * and then restores all four.
 */
#include "ModeloPagina.h"

#include "Erro.h"

#include <algorithm>

namespace {
// Overload set for std::visit: it inherits each lambda given and brings all their call operators
// into one scope, so desenha can pass one handler per item kind in a single visitor.
template <class... F> struct Visitante : F... {
    using F::operator()...;
};
// Deduction guide that lets Visitante{...} be written with lambdas and no template arguments.
template <class... F> Visitante(F...) -> Visitante<F...>;

// Key used by textos: the bare name for a label outside an array (indice -1), otherwise the name
// with its index in parentheses, so lblItem with indice 2 gives lblItem(2).
QString chaveRotulo(const RotuloModelo &r)
{
    return r.indice < 0 ? r.nome : r.nome + QLatin1Char('(') + QString::number(r.indice) + QLatin1Char(')');
}

// Shared failure for a label or picture the page lacks; the message shows the index only when it
// is not negative. Being noreturn lets rotuloExistente dereference right after calling it.
[[noreturn]] void semControle(const QString &nome, int indice)
{
    throw Erro(NumeroErro::CampoInexistente,
               QStringLiteral("A página não tem o rótulo %1")
                   .arg(indice < 0 ? nome : nome + QStringLiteral("(%1)").arg(indice)),
               QStringLiteral("Impressora"));
}
}

ModeloPagina::ModeloPagina(QSizeF tamanho) : m_tamanho(tamanho) {}

void ModeloPagina::adicionaRotulo(const RotuloModelo &rotulo) { m_itens.append(rotulo); }
void ModeloPagina::adicionaLinha(const LinhaModelo &linha) { m_itens.append(linha); }
void ModeloPagina::adicionaRetangulo(const RetanguloModelo &retangulo) { m_itens.append(retangulo); }
void ModeloPagina::adicionaFigura(const FiguraModelo &figura) { m_itens.append(figura); }

// Linear search in insertion order: the index must match exactly and the name ignores case, so
// with two labels of the same name and index the first one wins. The pointer points into m_itens
// and may be left dangling once an adiciona call grows the list.
RotuloModelo *ModeloPagina::rotulo(const QString &nome, int indice)
{
    for (Item &i : m_itens)
        if (auto *r = std::get_if<RotuloModelo>(&i))
            if (r->indice == indice && r->nome.compare(nome, Qt::CaseInsensitive) == 0)
                return r;
    return nullptr;
}

const RotuloModelo *ModeloPagina::rotulo(const QString &nome, int indice) const
{
    // The cast only shares the search; this overload returns a const pointer, so nothing is
    // written through it.
    return const_cast<ModeloPagina *>(this)->rotulo(nome, indice);
}

RotuloModelo &ModeloPagina::rotuloExistente(const QString &nome, int indice)
{
    // Unlike rotulo, never yields null: a missing label throws instead.
    RotuloModelo *r = rotulo(nome, indice);
    if (!r)
        semControle(nome, indice);
    return *r;
}

// The two-argument form addresses the label outside any array, index -1.
void ModeloPagina::defineTexto(const QString &nome, const QString &texto) { rotuloExistente(nome, -1).texto = texto; }

void ModeloPagina::defineTexto(const QString &nome, int indice, const QString &texto)
{
    rotuloExistente(nome, indice).texto = texto;
}

QString ModeloPagina::texto(const QString &nome, int indice) const
{
    // The cast reaches rotuloExistente so that a missing label throws instead of giving an empty
    // text; only the text is read.
    return const_cast<ModeloPagina *>(this)->rotuloExistente(nome, indice).texto;
}

void ModeloPagina::defineVisivel(const QString &nome, int indice, bool visivel)
{
    rotuloExistente(nome, indice).visivel = visivel;
}

// Only the first picture whose name matches, ignoring case, gets the image; a later picture of the
// same name keeps its own.
void ModeloPagina::defineFigura(const QString &nome, const QImage &imagem)
{
    for (Item &i : m_itens)
        if (auto *f = std::get_if<FiguraModelo>(&i); f && f->nome.compare(nome, Qt::CaseInsensitive) == 0) {
            f->imagem = imagem;
            return;
        }
    semControle(nome, -1);
}

// Hidden labels and nameless fixed captions are left out. QMap keeps the keys sorted, and when two
// labels give the same key the later one's text replaces the earlier.
QMap<QString, QString> ModeloPagina::textos() const
{
    QMap<QString, QString> mapa;
    for (const Item &i : m_itens)
        if (const auto *r = std::get_if<RotuloModelo>(&i); r && r->visivel && !r->nome.isEmpty())
            mapa.insert(chaveRotulo(*r), r->texto);
    return mapa;
}

double ModeloPagina::escalaParaCaber(QSizeF area) const
{
    // An empty page size or area means drawing at scale 1, which also keeps the divisions below
    // from dividing by zero.
    if (m_tamanho.isEmpty() || area.isEmpty())
        return 1.0;
    // Capped at 1, so a page is never enlarged. For example, a page 11595 wide on an area 11000
    // wide, with the height fitting, gives 11000/11595 ≈ 0.949.
    return std::min({1.0, area.width() / m_tamanho.width(), area.height() / m_tamanho.height()});
}

void ModeloPagina::desenha(Impressora &p) const
{
    // Saved so that the caller gets back the printer state it had; the items below change font,
    // width and style freely.
    const double escalaAnterior = p.escala();
    const Fonte fonteAnterior = p.fonte();
    const double larguraAnterior = p.LarguraTraco();
    const EstiloTraco estiloAnterior = p.EstiloLinha();
    // The printable area is read from ScaleWidth and ScaleHeight before the new scale is set.
    p.setEscala(escalaParaCaber(QSizeF(p.ScaleWidth(), p.ScaleHeight())));
    for (const Item &item : m_itens) {
        std::visit(Visitante{
                       [&](const RotuloModelo &r) {
                           if (!r.visivel)
                               return;
                           p.setFonte(r.fonte);
                           p.Rotulo(r.retangulo, r.texto, r.alinhamento, r.nome, r.indice, r.preservados);
                       },
                       [&](const LinhaModelo &l) {
                           p.setLarguraTraco(l.espessura);
                           p.setEstiloLinha(l.estilo);
                           p.Line(l.de.x(), l.de.y(), l.ate.x(), l.ate.y());
                       },
                       [&](const RetanguloModelo &r) {
                           // The fill is drawn before the outline so the outline stays on top of
                           // it.
                           if (r.preenchimento.isValid())
                               p.CaixaCheia(r.retangulo, r.preenchimento);
                           // A thickness of zero or less draws no outline and leaves the pen
                           // unchanged.
                           if (r.espessura > 0) {
                               p.setLarguraTraco(r.espessura);
                               p.setEstiloLinha(r.estilo);
                               p.Caixa(r.retangulo);
                           }
                       },
                       [&](const FiguraModelo &f) { p.PaintPicture(f.imagem, f.retangulo, f.nome); },
                   },
                   item);
    }
    p.setEscala(escalaAnterior);
    p.setFonte(fonteAnterior);
    p.setLarguraTraco(larguraAnterior);
    p.setEstiloLinha(estiloAnterior);
}

void ModeloPagina::Imprimir() const
{
    // Always the shared printer object; desenha runs between PaginaPropria and EndDoc.
    Impressora &p = Printer();
    p.PaginaPropria();
    desenha(p);
    p.EndDoc();
}
