#pragma once
// The layout of the data file as this program knows it: each table with its columns in their
// order, and the check that a data file has exactly that layout (migration and restore accept
// no other file).

#include <QStringList>

#include <span>

class EscopoBanco;

struct TabelaDoBanco {
    const char *nome;
    const char *colunas; // separated by ","
};

// Every table of the data file, each with its columns in order.
std::span<const TabelaDoBanco> TabelasDoBanco();
// The tables of the user's own rows, dependants first (declarations with their lines and guides,
// partners, taxpayers): the installation's empty file holds none of them.
std::span<const char *const> TabelasDosDados();
// The columns of one table in order (any case of the name); empty for an unknown table.
QStringList ColunasDaTabela(const QString &tabela);
// How a data file's layout differs from this program's (missing or further tables, columns
// missing or out of order, views or triggers); empty when they agree. Throws Erro when the
// file cannot be read.
QStringList DiferencasDeEsquema(const EscopoBanco &banco);
