#pragma once
// What the printed FAC reads of the data file: its CONTRIB row, the descriptions of its codes
// (one lookup per code, so a code without its row prints with an empty description), its
// partners in key order with their cargo names, its responsible person and its secondary
// activities. Each opens the data file for itself, only reads, and throws Erro (3021 when the
// FAC is not there).

#include "Banco.h"

#include <QString>

// The FAC's CONTRIB row.
Registros LeContribFac(const QString &cpf, const QString &seq);

// The lookup tables whose descriptions the FAC prints.
enum class TabelaDescricaoFac {
    TipoEstabelecimento,
    NaturezaJuridica,
    Atividade,
    TipoLogradouro,
    RegimePagamento,
    Documento
};
// The description of a code; empty when the table has no row for it.
QString DescricaoFac(const EscopoBanco &banco, TabelaDescricaoFac tabela, const QString &codigo);

// The FAC's partners, every SOCIO column and no_cargo_socio (empty when the cargo has no
// row), in ascending order of their keys as text.
Registros LeSociosFac(const QString &cpf, const QString &seq);
// How many partners the FAC has.
int ContaSociosFac(const QString &cpf, const QString &seq);

// Who signs the FAC: the accountant when his CPF/CNPJ is the responsible CPF, else the
// partner of that CPF whose cargo has a CARGOSOC row; neither found leaves name and cargo empty.
struct ResponsavelFac {
    bool encontrado = false;
    QString nome;
    QString cargo;
    QString cpf;       // as stored
    QString municipio; // where the declarant signs
};
inline const QString CargoContador = QStringLiteral("Contador");
ResponsavelFac LeResponsavelFac(const QString &cpf, const QString &seq);

// The FAC's secondary activities, each "code name; " (see DescreveAtividades).
QString AtividadesSecundariasFac(const QString &cpf, const QString &seq);
