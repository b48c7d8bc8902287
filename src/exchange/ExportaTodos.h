#pragma once
// The export of all data: every FAC and every declaration of the data file to its exchange
// file in the program's Export folder, after what that folder held is moved to ExportAnt.
// Plain code: the window frmExpTodos runs it and shows its progress and failures.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A FAC whose stored texts the export wrote with "?" for what its file cannot carry.
struct FacComTextoTrocado {
    QString cpfCnpj, sequencial, nome; // as stored
    QStringList campos;                // each as NomeCampoEditor names it
};

struct ResultadoExportacaoTodos {
    // Files written; they are put in place together at the end, and a failure of that last
    // step (reported with the others) leaves some or all of them out.
    int facs = 0;        // FAC files written
    int declaracoes = 0; // declaration files written
    int contagem = 0;    // rows handed to a writer, written or not
    // One message per failure, in order; a failure every later file met too (a folder this user
    // may not write, a full disk) once, with how many files it touched.
    QStringList falhas;
    std::vector<FacComTextoTrocado> trocados; // written, with "?" in some of their texts
    bool semFalhas() const { return falhas.isEmpty(); }
};

struct AcompanhamentoExportacao {
    std::function<void(int contagem)> contagem;         // at every 10th FAC and every 100th row after
    // Each message of falhas, once the export is over and the data file let go.
    std::function<void(const QString &mensagem)> falha;
};

// The box text of a failure of the export of all data.
QString MensagemFalhaExportacao(const QString &descricao);

// The one notice of the texts written with "?": which taxpayer, which field; empty when none.
QString MensagemTextosTrocados(const std::vector<FacComTextoTrocado> &trocados);

// Runs the whole export into <program folder>/Export; a failure ends only the step it hit
// (a file moved, a FAC, a declaration) and is reported and returned. Never throws.
ResultadoExportacaoTodos ExportaTodosDados(const AcompanhamentoExportacao &acompanhamento = {});
