#pragma once
// "Imprimir" of the taxpayer list: the FAC of a consistent rural producer printed page by page,
// the partners three to a page, through the report forms (print mode 1) or the report
// templates (any other mode), as one print job.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Registros;

// The refusals of the print, titled "Atenção".
inline const QString MsgFacNaoConsistida = QStringLiteral("FAC só pode ser impressa depois de consistida.");
inline const QString MsgFacSoProdutor = QStringLiteral("A FAC só pode ser impressa para Produtor Rural.");

// The kinds of FAC page, each a report form and a template.
enum class TipoPaginaFac {
    Inicio,        // blocks 1 to 6
    Socios,        // block 7, two or three partners
    SocioProdutor, // a producer's last partner with block 8
    SocioFim,      // the last partner with blocks 8 to 10
    ProdutorFim,   // blocks 8 to 11
    Fim,           // blocks 8 to 10
    FimProdutor,   // blocks 9 to 11
};

struct PaginaFac {
    TipoPaginaFac tipo = TipoPaginaFac::Inicio;
    int numero = 0;
    int primeiro = -1, ultimo = -1; // the partners on the page, from 0 in key order
    bool operator==(const PaginaFac &) const = default;
};

// The pages of a FAC with this many partners, in the order printed: partners fill pages of
// three; a last partner left alone shares its page with the next block.
std::vector<PaginaFac> SequenciaPaginasFac(bool produtor, int socios);

// One print action of a template control: which control (1 to 3), the template, the selection
// and the eight formula slots (empty ones included).
struct ChamadaModeloFac {
    int controle = 1;
    QString arquivo;
    QString selecao;
    QStringList formulas;
};
// What the templates of a page are given; reads the responsible person and the secondary
// activities where the page shows them. `socios` are the FAC's partners in key order.
ChamadaModeloFac ChamadaModeloPaginaFac(const PaginaFac &pagina, const QString &cpf, const QString &seq,
                                        const Registros &socios);

// Prints these pages of the FAC in the print mode; throws Erro at the first page that fails.
// `modelos` prints one template page; empty, the template controls of the list window do.
using ImpressoraModelosFac = std::function<void(const ChamadaModeloFac &)>;
void ImprimePaginasFac(const QString &cpf, const QString &seq, const std::vector<PaginaFac> &paginas, int modo,
                       const ImpressoraModelosFac &modelos);

// The whole command on the FAC of the selected row (nothing without one): the two refusals, the
// printer dialog (cancel ends silently), the hourglass and the pages; reports its own errors, the
// FAC found gone through `sumiu` when given.
void cmdImprimir_Click(int linhaSelecionada, const QString &cpf, const QString &seq,
                       const ImpressoraModelosFac &modelos = {}, const std::function<void()> &sumiu = {});

// Hangs the print on the taxpayer list's "Imprimir"; called once at start-up.
void InstalaImpressaoFac();
