#pragma once
// The user parameters kept in the one row of PARAMETRO.

#include <QString>

struct Parametros {
    QString tp_impressao;      // "1" report forms, "2" report templates
    QString in_mostrardialogo; // "S": welcome dialog at start-up
};

// Reads the first row of PARAMETRO; throws Erro.
Parametros LeParametros();
// Writes both parameters into the first row; throws Erro.
void GravaParametros(const Parametros &p);
// Writes the welcome-dialog flag alone; throws Erro.
void GravaMostrarDialogo(const QString &valor);

// What start-up reads from the data file. Each step that fails is skipped and the next
// one runs, as the original start-up did; a test that fails counts as passed.
struct LeituraParametros {
    int tp_impressao = 1;
    int db_versao = 0;
    bool versaoIncorreta = false; // the program must stop with the version message
};
// Reads PARAMETRO of the data file; db_versao starts from the value given (kept when it
// cannot be read). The version is checked only when asked.
LeituraParametros LeParametrosAbertura(bool verificaVersao, int versaoAtual);
