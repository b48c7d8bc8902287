#pragma once
// The export of all data: every FAC and every declaration of the data file to its exchange
// file in the program's Export folder, after what that folder held is moved to ExportAnt.
// Plain code: the window frmExpTodos runs it and shows its progress and failures.

#include "AvisoTroca.h"

#include <QString>
#include <QStringList>

#include <functional>

struct ResultadoExportacaoTodos {
    // Files written; they are put in place together at the end, and a failure of that last
    // step (reported with the others) leaves some or all of them out.
    int facs = 0;        // FAC files written
    int declaracoes = 0; // declaration files written
    int contagem = 0;    // rows handed to a writer, written or not
    // One message per failure, in order; a failure every later file met too (a folder this user
    // may not write, a full disk) once, with how many files it touched.
    QStringList falhas;
    // Written with texts or values changed; and, in the migration's, what no file could carry
    // (a key that makes no file name), left out and named.
    AvisoTroca aviso;
    bool semFalhas() const { return falhas.isEmpty(); }
};

struct AcompanhamentoExportacao {
    std::function<void(int contagem)> contagem;         // at every 10th FAC and every 100th row after
    // Each message of falhas, once the export is over and the data file let go.
    std::function<void(const QString &mensagem)> falha;
    // The migration's: a failure stops it, and a record whose key makes no file name is left out
    // and named instead, kept in the old data file.
    bool instalacao = false;
};

// The box text of a failure of the export of all data; the migration's says that the installation
// will stop, never that it goes on.
QString MensagemFalhaExportacao(const QString &descricao, bool instalacao = false);

// Runs the whole export into <program folder>/Export; a failure ends only the step it hit
// (a file moved, a FAC, a declaration) and is reported and returned. Never throws.
ResultadoExportacaoTodos ExportaTodosDados(const AcompanhamentoExportacao &acompanhamento = {});
