#pragma once
// Checks and copies of whole data files (start-up, migration, restore).

#include <QString>
#include <cstdint>

// The error a file that is not a data file of this program raises.
constexpr int32_t ErroNaoEhArquivoDeDados = 30002;

// Path of the empty data file a new installation lays down.
QString CaminhoBancoNovo();

// Throws Erro(ErroNaoEhArquivoDeDados) with a message for the user unless the file is a data
// file of this program with an intact structure. Opens it read-only and runs none of its code.
void VerificaArquivoDeDados(const QString &caminho);

// Whether two paths name the same folder or file (after resolving links and "..").
bool MesmoCaminho(const QString &a, const QString &b);
