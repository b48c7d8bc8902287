#pragma once
// Where the declaration entry window shows each stored value of a month: its page and the caption
// beside its box, or the title of its grid's column. A message about a stored value names it so,
// as the user finds it to mend it; the window's grids take their titles from here.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct CampoEntradaDeclaracao {
    const char *coluna;   // of Declar, as the data file spells it
    const char *pagina;   // the page's widget, or null above the pages
    const char *controle; // the label or frame whose caption names it
    const char16_t *rotulo;
};

// The Declar columns the window shows.
const std::vector<CampoEntradaDeclaracao> &CamposEntradaDeclaracao();

// A box of page C that shows a value of a fixed line (the apuração).
struct CaixaApuracao {
    const char *linha;    // DeclCamp.Co_Operacao
    int coluna;           // 0 to 4: Va_Camp1 to Va_Camp5
    const char *controle; // the label beside its box
    const char16_t *rotulo;
};
const std::vector<CaixaApuracao> &CaixasApuracao();

// The titles of page D's grid over a line's values, Va_Camp1 to Va_Camp4 (the fifth is not shown).
const QStringList &TitulosValoresQuadroD();
// The guides' grid of page E: each column of Garantido it shows, with its title, in order.
const std::vector<std::pair<QString, QString>> &ColunasGuias();

// The page's caption as the window shows it, without its access key; empty for an unknown page.
QString NomePaginaDeclaracao(const char *pagina);

// 'campo "Inventário Final em" da aba "C - Apuração"'; a column the window does not show is named
// as the data file does.
QString NomeCampoDeclaracao(const QString &coluna);

// A value of a declaration line (coluna 0 to 4), where the window shows it: a CFOP line's by the
// caption of its column on the page of its quadro (the line's Operacao type); a fixed line's by
// the caption of its box on page C, or by the title of page D's column and the line's description
// (Operacao.De_Operacao) that its row shows; one the window does not show, by the description.
QString NomeValorLinhaDeclaracao(const QString &codigo, const QString &tipoOperacao, int coluna,
                                 const QString &descricao = QString());

// The guides of page E, as a whole and by one column's title; and one guide by number and parcel.
QString NomeGuiasDeclaracao();
QString NomeColunaGuias(const QString &coluna);
QString NomeGuiaDeclaracao(const QString &guia, const QString &parcela);
