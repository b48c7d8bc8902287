#pragma once
// Report templates: a page model described in a text file of our own, with values bound to
// columns of the data file and to named formulas. Nothing in a template is run: it names
// tables and columns, which the engine checks against the data file's schema, and every
// value compared is a bound parameter.
//
// The file is UTF-8 text, one statement a line; "#" starts a comment line. Positions and
// sizes are twips; texts are between double quotes ("" stands for one quote inside).
//
//     relatorio 1                              first line: the format
//     pagina 11595 14595                       page size
//     fonte "Times New Roman" 9 [negrito] [italico]    font of the items after it
//     texto X Y L A "caption" [esquerda|direita|centro]
//     rotulo NOME X Y L A VALOR... [esquerda|direita|centro] [oculto] [preserva N]
//                                              preserva: its last N characters are never cut
//     linha X1 Y1 X2 Y2 [espessura T] [pontilhada]
//     caixa X Y L A [espessura T] [pontilhada] [cheia #RRGGBB]
//     figura NOME X Y L A arquivo "emblema.png"     a picture of the program folder
//     figura NOME X Y L A {TABELA.Coluna}           a picture stored in a column
//     formula NOME "default"                   a formula the program may set
//     dados TABELA                             the rows the report reads
//     junta TABELA {TABELA.Coluna} = {OUTRA.Coluna} [and ...]  a table joined to them (left join)
//     filtro {T.C} = 'valor' and ...           fixed conditions, in the selection grammar
//     ordem {T.C} [{T.C} ...]                  order of the rows
//     omitezeros {T.C} [{T.C} ...]             rows whose fields named are all zero or empty
//                                              are left out
//     faixa Y ALTURA LINHAS                    detail band: the items up to "fim" repeat for
//     ...                                      each row, ALTURA apart, at most LINHAS rows a
//     fim                                      page (more rows continue on a new page)
//     grupo {T.C}[:formatador] [sempre "v" ...]   a group of the band's rows: a new one starts
//     cabecalho ALTURA [repete]                where the value changes; its header stands
//     ...                                      before its first row (repeated at the top of a
//     fim                                      page it continues on), its footer after its
//     rodape ALTURA                            last; a later grupo is nested in the one before.
//     ...                                      Positions inside are from the section's top.
//     fim                                      Rows come in the order "ordem" gives.
//                                              sempre (first group only): each value's header
//                                              and footer stand even when no row brings it,
//                                              before the first row of a greater value, with
//                                              the value for its field, zero sums and every
//                                              other field blank.
//
// A VALOR is one or more parts, joined: "literal", @formula (its value, or its default when
// the program did not set it), hoje (today, dd/mm/aaaa), {TABELA.Coluna} or
// {TABELA.Coluna}:formatador with the formatters
//     apara      the text without blanks at either end
//     cpfcnpj    CPF, CNPJ or CPE display form
//     cep        first five characters, "-", last three
//     data       aaaammdd as dd/mm/aaaa (empty stays empty)
//     valor      digit text with two implied decimals as money, 1.234,56 (empty stays empty)
//     numero     a stored number as money, 1.234,56
//     simnao     "SIM" for "S", else "NÃO"
//     semzeros   without leading zeros
//     soma       in a group's footer: the sum of the column over the group's rows, as money
// and those a part of the program registers for its own templates (RegistraFormatadorRelatorio).
// Items outside the band show the first row of their page; a label that shows a field is blank
// when there is no row (its literal parts too);
// a group's header and footer show its first and its last row.
//
// A template without data is also the page model of the matching report form: paginas() with
// no selection and no formulas gives the page with its design texts, which the form then fills
// label by label (ModeloPagina::defineTexto), so both print modes draw one layout.

#include "ModeloPagina.h"
#include "SelecaoRelatorio.h"

#include <QMap>
#include <QString>

#include <functional>
#include <memory>

// A formatter of stored text that templates name after a column; a name already registered is
// replaced. Registered before the templates that use it are read.
using FormatadorRelatorio = std::function<QString(const QString &)>;
void RegistraFormatadorRelatorio(const QString &nome, FormatadorRelatorio formatador);

class ModeloRelatorio {
public:
    // Reads a template file; throws Erro ModeloAusente or ModeloInvalido. A file read before
    // in this run, whose size and time of change (and its pictures') are still the same,
    // is not read again.
    static ModeloRelatorio carrega(const QString &caminho);
    // Reads a template from its text; `origem` names it in errors.
    static ModeloRelatorio le(const QString &texto, const QString &origem);

    ModeloRelatorio();
    ~ModeloRelatorio();
    ModeloRelatorio(const ModeloRelatorio &);
    ModeloRelatorio &operator=(const ModeloRelatorio &);
    ModeloRelatorio(ModeloRelatorio &&) noexcept;
    ModeloRelatorio &operator=(ModeloRelatorio &&) noexcept;

    // Names of the formulas the template declares, as written there.
    QStringList formulas() const;

    // The pages of the report for this selection and these formula values (by name, any
    // case; names the template lacks are ignored). Reads the data file read only; throws
    // Erro SelecaoInvalida for a selection that names what the template does not read.
    QList<ModeloPagina> paginas(const QString &selecao, const QMap<QString, QString> &formulas) const;
    // Prints those pages on the printer object as one document.
    void imprime(const QString &selecao, const QMap<QString, QString> &formulas) const;

    struct Dados; // what the file says, opaque

private:
    std::shared_ptr<Dados> d; // never changed once read, so copies share it
};
