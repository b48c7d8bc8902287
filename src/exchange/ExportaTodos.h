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

// A declaration the export wrote with values changed, or without a line or guide it could not
// place: which month, and one sentence per change.
struct DeclaracaoComValorTrocado {
    QString inscricao, referencia;
    QStringList trocas; // each naming the field as the entry window shows it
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
    std::vector<DeclaracaoComValorTrocado> declaracoesTrocadas; // written, with values changed
    bool semFalhas() const { return falhas.isEmpty(); }
};

struct AcompanhamentoExportacao {
    std::function<void(int contagem)> contagem;         // at every 10th FAC and every 100th row after
    // Each message of falhas, once the export is over and the data file let go.
    std::function<void(const QString &mensagem)> falha;
    bool instalacao = false; // the migration's, which a failure stops
};

// The box text of a failure of the export of all data; the migration's says that the installation
// will stop, never that it goes on.
QString MensagemFalhaExportacao(const QString &descricao, bool instalacao = false);

// The one notice of what the files carry otherwise than stored: the texts written with "?" (which
// taxpayer, which field) and the declarations' values changed or left out (which month, which
// field); empty when none.
QString MensagemTextosTrocados(const std::vector<FacComTextoTrocado> &trocados,
                               const std::vector<DeclaracaoComValorTrocado> &declaracoes = {});

// Runs the whole export into <program folder>/Export; a failure ends only the step it hit
// (a file moved, a FAC, a declaration) and is reported and returned. Never throws.
ResultadoExportacaoTodos ExportaTodosDados(const AcompanhamentoExportacao &acompanhamento = {});
