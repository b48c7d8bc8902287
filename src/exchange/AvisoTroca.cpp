/*
 * Builds the notice text from an AvisoTroca. Each of its four lists becomes Registro entries
 * sorted by key (dasFacs, dasDeclaracoes). porTroca then groups those entries by the (oQue,
 * comoFoi) pair they share and writes one paragraph per group. MensagemTextosTrocados joins up to
 * three sections: FACs written with "?", declarations with changed values, and what was left out.
 * The `nomeados` limit caps how many records and details a group names before a count takes over.
 */
#include "AvisoTroca.h"

#include "Identificadores.h"
#include "Texto.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace {

// Records told one by one before "e mais": a person reads that many, the rest is a count.
constexpr int RegistrosNomeadosPorTroca = 5;

// One record as the notice names it, with what it tells of it.
struct Registro {
    QString quem;
    // Points into the FAC's or declaration's own vector, so a Registro list must not outlive the
    // AvisoTroca lists it was built from.
    const std::vector<ValorTrocado> *trocas;
};

// Singular and plural of one noun. de gives the singular only when n is 1, so 0 gives the plural
// ("0 itens").
struct Substantivo {
    const char16_t *um;
    const char16_t *varios;
    QString de(qsizetype n) const { return QString::fromUtf16(n == 1 ? um : varios); }
};
constexpr Substantivo Declaracoes{u"declaração", u"declarações"};
constexpr Substantivo Facs{u"FAC", u"FACs"};
constexpr Substantivo Itens{u"item", u"itens"};

// Brazilian grouping: 1234 prints as "1.234".
QString numero(qsizetype n) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n); }

// For example, eMais(3, Facs) gives "e mais 3 FACs".
QString eMais(qsizetype resto, const Substantivo &nome)
{
    return QStringLiteral("e mais ") + numero(resto) + QLatin1Char(' ') + nome.de(resto);
}

// The first ones, then how many more.
QString primeiros(const QStringList &todos, const QString &separador, const Substantivo &nome, qsizetype nomeados)
{
    // With 7 details and nomeados 5, the first five are joined and "; e mais 2 itens" is added.
    // With 5 or fewer, all are joined with no count.
    const qsizetype n = todos.size();
    if (n <= nomeados)
        return todos.join(separador);
    return todos.first(nomeados).join(separador) + separador + eMais(n - nomeados, nome);
}

// Each change (what and what became of it) once, in the order the records first show it, with
// the records that hold it: how many and the first of them, each with what it held.
QString porTroca(const std::vector<Registro> &registros, const Substantivo &nome, qsizetype nomeados)
{
    // troca is the first ValorTrocado met with this key; its oQue and comoFoi head the paragraph.
    // registros lists each record holding it, with the details gathered from that record.
    struct Grupo {
        const ValorTrocado *troca;
        std::vector<std::pair<const Registro *, QStringList>> registros;
    };
    std::vector<Grupo> grupos;
    // Maps (oQue, comoFoi) to the group's index, so groups keep first-seen order while lookup is
    // by key. detalhe is not in the key, so changes that differ only in detail share one group.
    std::map<std::pair<QString, QString>, size_t> indice;
    for (const Registro &r : registros)
        for (const ValorTrocado &t : *r.trocas) {
            // The index grupos.size() is stored only for a new key, and novo then appends the
            // group at exactly that index.
            const auto [it, novo] = indice.try_emplace({t.oQue, t.comoFoi}, grupos.size());
            if (novo)
                grupos.push_back({&t, {}});
            auto &doGrupo = grupos[it->second].registros;
            // All of one record's changes are visited before the next record's, so a record
            // already in this group is always at its back. A record with the same change twice is
            // listed once, with both details.
            if (doGrupo.empty() || doGrupo.back().first != &r)
                doGrupo.push_back({&r, {}});
            // Empty details are skipped, so a record can be listed with no ": …" after its name.
            if (!t.detalhe.isEmpty())
                doGrupo.back().second << t.detalhe;
        }
    QStringList paragrafos;
    for (const Grupo &g : grupos) {
        QString texto = QStringLiteral("- ") + g.troca->oQue;
        if (!g.troca->comoFoi.isEmpty())
            texto += QStringLiteral(": ") + g.troca->comoFoi;
        // n counts records, not changes. The count appears only above one record, e.g. "- X: Y, em
        // 3 FACs:".
        const qsizetype n = qsizetype(g.registros.size());
        if (n > 1)
            texto += QStringLiteral(", em ") + numero(n) + QLatin1Char(' ') + nome.de(n);
        texto += QLatin1Char(':');
        // At most nomeados records are named, and each one's details are cut by the same limit,
        // counted as itens.
        for (qsizetype i = 0; i < std::min<qsizetype>(n, nomeados); ++i) {
            const auto &[registro, detalhes] = g.registros[size_t(i)];
            texto += QStringLiteral("\n  ") + registro->quem;
            if (!detalhes.isEmpty())
                texto += QStringLiteral(": ") + primeiros(detalhes, QStringLiteral("; "), Itens, nomeados);
        }
        // With 8 records and nomeados 5, a last line "e mais 3 FACs" follows the five names.
        if (n > nomeados)
            texto += QStringLiteral("\n  ") + eMais(n - nomeados, nome);
        paragrafos << texto;
    }
    return paragrafos.join(QStringLiteral("\n\n"));
}

std::vector<Registro> dasFacs(const std::vector<FacComTextoTrocado> &facs)
{
    // By key, as the register lists them, whatever order the data file gave.
    std::vector<const FacComTextoTrocado *> ordem;
    for (const FacComTextoTrocado &fac : facs)
        ordem.push_back(&fac);
    // Sorts by AparaBrancos of the CPF/CNPJ, then by sequencial, both as strings, so "10" sorts
    // before "9". The stable sort keeps the input order among equal keys.
    std::stable_sort(ordem.begin(), ordem.end(), [](const FacComTextoTrocado *a, const FacComTextoTrocado *b) {
        return std::pair(AparaBrancos(a->cpfCnpj), a->sequencial) < std::pair(AparaBrancos(b->cpfCnpj), b->sequencial);
    });
    std::vector<Registro> registros;
    // The label reads "CPF/CNPJ …, sequencial …", with " - name" added only when the name is
    // known.
    for (const FacComTextoTrocado *fac : ordem)
        registros.push_back({QStringLiteral("CPF/CNPJ ") + NomeCpfCnpj(fac->cpfCnpj) + QStringLiteral(", sequencial ") +
                                 fac->sequencial +
                                 (fac->nome.isEmpty() ? QString() : QStringLiteral(" - ") + fac->nome),
                             &fac->campos});
    return registros;
}

std::vector<Registro> dasDeclaracoes(const std::vector<DeclaracaoComValorTrocado> &declaracoes)
{
    // By taxpayer and month, as the declaration list shows them.
    std::vector<const DeclaracaoComValorTrocado *> ordem;
    for (const DeclaracaoComValorTrocado &d : declaracoes)
        ordem.push_back(&d);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const DeclaracaoComValorTrocado *a, const DeclaracaoComValorTrocado *b) {
                         // Sorts as strings. A six-digit reference stored as year then month sorts
                         // chronologically.
                         return std::pair(a->inscricao, a->referencia) < std::pair(b->inscricao, b->referencia);
                     });
    std::vector<Registro> registros;
    for (const DeclaracaoComValorTrocado *d : ordem)
        registros.push_back({NomeDeclaracaoNoAviso(d->inscricao, d->referencia), &d->trocas});
    return registros;
}

} // namespace

// Appends without merging, so a record present in both notices becomes two Registro entries and is
// named twice in a group.
void AvisoTroca::acrescenta(const AvisoTroca &outro)
{
    facs.insert(facs.end(), outro.facs.begin(), outro.facs.end());
    declaracoes.insert(declaracoes.end(), outro.declaracoes.begin(), outro.declaracoes.end());
    facsDeFora.insert(facsDeFora.end(), outro.facsDeFora.begin(), outro.facsDeFora.end());
    declaracoesDeFora.insert(declaracoesDeFora.end(), outro.declaracoesDeFora.begin(), outro.declaracoesDeFora.end());
}

QString NomeDeclaracaoNoAviso(const QString &inscricao, const QString &referencia)
{
    // Only exactly six digits count as a month: "200210" becomes "10/2002", while "2002-10" is
    // quoted as stored.
    bool mes = referencia.size() == 6;
    for (QChar c : referencia)
        mes = mes && c.isDigit();
    return QStringLiteral("Inscrição Estadual ") + inscricao + QStringLiteral(", referência ") +
           (mes ? referencia.mid(4, 2) + QLatin1Char('/') + referencia.left(4)
                : QLatin1Char('"') + referencia + QLatin1Char('"'));
}

QString MensagemTextosTrocados(const AvisoTroca &aviso, const QString &arquivoAnterior, bool completa)
{
    // With completa, the limit is the largest qsizetype, so every record and item is named and no
    // "e mais" appears.
    const qsizetype nomeados = completa ? std::numeric_limits<qsizetype>::max() : RegistrosNomeadosPorTroca;
    QStringList partes;
    if (!aviso.facs.empty())
        partes << QStringLiteral("Os campos abaixo têm caracteres que o arquivo de exportação não comporta. Eles "
                                 "foram exportados com \"?\" no lugar de cada um desses caracteres (e com um "
                                 "espaço no lugar de uma quebra de linha):\n\n") +
                      porTroca(dasFacs(aviso.facs), Facs, nomeados) + QStringLiteral("\n\nCorrija esses campos no cadastro.");
    if (!aviso.declaracoes.empty())
        partes << QStringLiteral("As declarações abaixo guardam valores que o arquivo de exportação não comporta. "
                                 "Eles foram exportados como cada item diz:\n\n") +
                      porTroca(dasDeclaracoes(aviso.declaracoes), Declaracoes, nomeados) +
                      QStringLiteral("\n\nCorrija esses valores na digitação das declarações.");
    // FACs and declarations left out share one section, FACs first. The kept-file sentence is
    // added only when a path is given.
    if (!aviso.facsDeFora.empty() || !aviso.declaracoesDeFora.empty()) {
        QStringList deFora;
        if (!aviso.facsDeFora.empty())
            deFora << porTroca(dasFacs(aviso.facsDeFora), Facs, nomeados);
        if (!aviso.declaracoesDeFora.empty())
            deFora << porTroca(dasDeclaracoes(aviso.declaracoesDeFora), Declaracoes, nomeados);
        QString texto =
            QStringLiteral("Os dados abaixo não foram levados para a nova versão, como cada item diz:\n\n") +
            deFora.join(QStringLiteral("\n\n"));
        if (!arquivoAnterior.isEmpty())
            texto += QStringLiteral("\n\nEles continuam no arquivo de dados da versão anterior, guardado em ") +
                     arquivoAnterior + QLatin1Char('.');
        partes << texto;
    }
    // When all four lists are empty, no part is added and the result is empty.
    return partes.join(QStringLiteral("\n\n"));
}
