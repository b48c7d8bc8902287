#pragma once
// The operations listing of the GIAM (report-form mode): every line of quadros A.1 to B.3
// that holds a value, the quadro totals and the totals of entries and exits, printed as
// fixed-width columns in Courier New on the printer object.

#include "MesDeclaracao.h"

#include <QString>
#include <QVariant>

#include <array>
#include <vector>

class EscopoBanco;
class Impressora;

// The totals of the listing: line code and caption, T021 to T028.
struct TotalListagem {
    const char16_t *codigo;
    const char16_t *descricao;
};
extern const std::array<TotalListagem, 8> TotaisListagem;

inline const QString TituloGiam = QStringLiteral("GUIA DE INFORMAÇÃO E APURAÇÃO DO ICMS MENSAL");
inline const QString MarcaRetificadora = QStringLiteral("  (RETIFICADORA)");
inline const QString TituloEntradas = QStringLiteral("ENTRADAS DE MERCADORIAS E BENS E/OU AQUISIÇÃO DE SERVIÇOS");
inline const QString TituloSaidas = QStringLiteral("SAÍDAS DE MERCADORIAS E BENS E/OU PRESTAÇÃO DE SERVIÇOS");

// One column of a listing line: a number as money, right-aligned in the width (a wider one
// is printed whole); a text without blanks at its ends, cut to the width and blank-filled;
// nothing, or any other value, as blanks of the width, so later columns keep their place.
QString FormataColuna(const QVariant &valor, int largura);

struct LinhaListagem {
    QString descricao;
    std::array<QVariant, 5> valores;

    bool vazia() const;    // all five values zero or empty
    QString texto() const; // description (50), a blank, five values (16 each)
};

// What the listing prints, read before printing starts.
struct Listagem {
    MesDeclaracao mes;
    QString nome;
    bool retificadora = false;
    std::array<std::vector<LinhaListagem>, 6> linhas; // quadro types "1" to "6", by code
    std::array<LinhaListagem, 8> totais;              // T021 to T028; a missing line counts as zeros
};

// The line under the title that names whose declaration it is: inscrição, name, MM/AAAA.
QString ContribuinteListagem(const MesDeclaracao &mes, const QString &nome);
// Whether the declaration is a rectifying one (its mark follows the title); throws Erro.
bool ListagemRetificadora(const EscopoBanco &banco, const MesDeclaracao &mes);

// Reads the declaration's lines and totals; throws Erro.
Listagem LeListagem(const EscopoBanco &banco, const MesDeclaracao &mes, const QString &nome);

// The column header of quadros A ("Crédito") or B (" Débito").
QString CabecalhoListagem(bool saidas);

// Prints the listing as one document on the printer; throws Erro.
void ImprimeOperacoes(Impressora &impressora, const Listagem &listagem);

// The listing's texts for the template that prints it, from a quadro type ("1" to "6"):
// secao (section title), colunaicms ("Crédito ICMS" or "Débito ICMS"), totalquadro and
// totalsecao (the totals' captions); descricao (a line's description as the listing cuts it).
void RegistraFormatadoresListagem();
