#pragma once
// Clean-up and CFOP conversion of the stored declaration lines. Each routine opens the data file for its own work, shows its own failure
// and never passes one to its caller. A declaration open in an editing window is left out (it
// is cleaned the next time), and the windows are told once, when the run has committed.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class EscopoBanco;

// A Conversao_CFOP group that is not a list of quoted codes.
namespace NumeroErroCorrecao {
constexpr int32_t GrupoCfopInvalido = 3075;
}

// Deletes every CFOP line (code below "8999") whose five values are all zero.
void RemoveRegistroBranco();

// Converts, with OrganizaCfopNovo, every declaration up to 12/2002 that still uses a CFOP
// code of the table replaced in 01/2003.
void SelecionaCfopIncorreto();

// Replaces, group by group of Conversao_CFOP, the declaration's lines of the group's old
// codes by one line under the group's new code holding their sums (added into that line
// when the declaration already has it). One declaration is converted whole or not at all.
void OrganizaCfopNovo(const QString &inscricao, const QString &referencia);

// The codes of a Conversao_CFOP group ("'5109', '5110'"); throws Erro(GrupoCfopInvalido)
// for anything but a list of quoted codes of 3 or 4 digits.
QStringList CodigosDoGrupoCfop(const QString &grupo);

// Adds the values into the declaration's line of the code, inserting the line with them
// when the declaration does not have it yet.
void SomaNaLinhaDeclaracao(const EscopoBanco &banco, const QString &inscricao, const QString &referencia,
                           const QString &codigo, const std::array<double, 5> &valores);
