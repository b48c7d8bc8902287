#pragma once
// Where the declaration entry window shows each stored value of a month: its page and the caption
// beside its box. A message about a stored value names it so, as the user finds it to mend it.

#include <QString>

#include <vector>

struct CampoEntradaDeclaracao {
    const char *coluna;   // of Declar, as the data file spells it
    const char *pagina;   // the page's widget, or null above the pages
    const char *controle; // the label or frame whose caption names it
    const char16_t *rotulo;
};

// The Declar columns the window shows.
const std::vector<CampoEntradaDeclaracao> &CamposEntradaDeclaracao();

// The page's caption as the window shows it, without its access key; empty for an unknown page.
QString NomePaginaDeclaracao(const char *pagina);

// 'campo "Inventário Final em" da aba "C - Apuração"'; a column the window does not show is named
// as the data file does.
QString NomeCampoDeclaracao(const QString &coluna);

// A value of a declaration line (coluna 0 to 4): by the caption of its column on the page of its
// quadro (the line's Operacao type) where the window shows one, else by its place.
QString NomeValorLinhaDeclaracao(const QString &codigo, const QString &tipoOperacao, int coluna);

// The quadro E guide of that number and parcel, and one of its values by the caption of its column.
QString NomeGuiaDeclaracao(const QString &guia, const QString &parcela);
QString NomeCampoGuiaDeclaracao(const QString &coluna, const QString &guia, const QString &parcela);
