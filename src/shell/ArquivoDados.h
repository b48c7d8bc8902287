#pragma once
// Checks and copies of whole data files (start-up, migration, restore).

#include <QString>
#include <cstdint>

// The error a file that is not a data file of this program raises.
constexpr int32_t ErroNaoEhArquivoDeDados = 30002;

// Path of the empty data file a new installation lays down.
QString CaminhoBancoNovo();

// What a data file's PARAMETRO says of its version.
struct VersaoDoArquivo {
    enum Estado { Lida, SemCampo, Ilegivel } estado;
    QString valor;
};
// Read only once the file's structure passed its check (ConfereEstruturaDoArquivo).
VersaoDoArquivo LeVersaoDoArquivo(const QString &caminho);
// Whether a version read from PARAMETRO is `versao`: the one rule of every check of a version.
bool VersaoEh(const QString &valor, int versao);
// Whether the data file at the path is of the program's own version; false when it cannot be read.
bool DaVersaoDoPrograma(const QString &caminho);
// The refusal of a data file of another version than the program's.
QString TextoVersaoIncorretaArquivo(int atual, const VersaoDoArquivo &versao);

// A file offered from outside (a safety copy, the file chosen at start-up) checked in an order
// that reads nothing of it before its structure passed: the structure, the version rule (the
// file's version must be `versaoAtual`), then the whole layout. The text of the refusal, naming
// the file as `mostrado`; empty when the file may be taken in.
QString RecusaArquivoDeDados(const QString &caminho, const QString &mostrado, int versaoAtual);

// The data file found in place at start-up, which is the program's own: a write a kill cut short
// in it is undone and the rows another tool left in a -wal taken into it (AssentaArquivoDeDados),
// then it is checked. The text of the refusal when another program is writing it, or it is
// empty, not a database or damaged; empty when it may be opened.
QString RecusaArquivoNoLugar(const QString &caminho);

// Throws Erro(ErroNaoEhArquivoDeDados) with a message for the user unless the file is a data
// file of this program with an intact structure and the program's layout.
void VerificaArquivoDeDados(const QString &caminho);

// Whether two paths name the same folder or file (after resolving links and "..").
bool MesmoCaminho(const QString &a, const QString &b);
