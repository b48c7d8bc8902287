#pragma once
// What the taxpayer list shows and deletes, without its window: the text of a row, the
// key read back from it, the rows in name order and the deletion of a FAC with everything
// stored under it.

#include "ChaveFac.h"

#include <QString>

#include <vector>

// Characters of a row's text that hold its key in display form (and the blanks after it).
constexpr int LarguraChaveLinha = 18;

// A row's text: a CPF as 123.456.789-01 and ten blanks, a CNPJ as 12.345.678/0001-90 and two
// blanks, a key of any other length unchanged; the name right after it.
QString TextoLinhaContribuinte(const QString &cpfCgc, const QString &nome);
// The key digits of a row's text (its first 18 characters, trimmed, without punctuation).
QString CpfCgcDaLinha(const QString &texto);
// Where the name starts in a row's text, or -1 when the row has no display-form key.
int InicioNomeLinha(const QString &texto);

// One FAC as the list shows it.
struct LinhaContribuinte {
    QString cpfCgc;
    QString sequencial;
    QString nome;
    QString flgValid;
    QString flgGera;
};

// Every FAC, in name order as a Portuguese reader sorts names, and the number of FACs.
struct ContribuintesLidos {
    qint64 quantidade = 0;
    std::vector<LinhaContribuinte> linhas;
};
ContribuintesLidos LeContribuintes();

// Whether the FAC is stored.
bool FacGravada(const ChaveFac &chave);
// The state registration of a FAC; empty when it has none or the FAC is not stored.
QString InscricaoDoFac(const ChaveFac &chave);

// Deletes a FAC in one transaction: the declarations, their lines and guides stored under its
// state registration, its partners and its own row. Throws Erro, leaving everything in place.
void ExcluiContribuinte(const QString &cpfCgc, const QString &sequencial);
