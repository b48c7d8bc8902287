#pragma once
// The import of all data: every FAC exchange file of a folder, then every declaration
// exchange file, then the activity conversions. A refused file is left out, listed with its
// reason, and the run goes on with the others. The run works on a copy of the data file that
// takes the data file's place only when the run completes; a failure or an early end leave the
// data file exactly as it was.
// Plain code: the window frmImpTodos runs it and shows its progress and outcome.

#include "AvisoTroca.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class EscopoBanco;

// An exchange file the run did not take, and why.
struct ArquivoRecusado {
    QString arquivo; // file name, without the folder
    QString motivo;
};

enum class FimImportacaoTodos {
    Concluida, // the data file now holds every file that was not refused
    Falhou,    // the run could not go on (a disk or the data file failed): nothing changed
    Cancelada, // the user kept open a window that edits a record: nothing changed
};

struct ResultadoImportacaoTodos {
    FimImportacaoTodos fim = FimImportacaoTodos::Concluida;
    int facs = 0;                           // FAC files read and stored
    int declaracoes = 0;                    // declaration files read and stored
    int contagem = 0;                       // exchange files processed (those starting with their marker)
    std::vector<ArquivoRecusado> recusados; // in the order they were met
    // The installation's: files the new data file does not take, left out without a box (not
    // among the refused), and lines left out of the declarations taken; all named in `aviso`.
    int facsDeFora = 0;
    int declaracoesDeFora = 0;
    AvisoTroca aviso;
    QString erro; // what ended a failed run
    bool aplicada() const { return fim == FimImportacaoTodos::Concluida; }
};

struct OpcoesImportacaoTodos {
    bool apagaAntes = false; // taxpayers and declarations deleted before the files are read
    // The installation's: what the new data file does not take (a file its checks or its keys
    // refuse, a declaration's line of an operation it lacks) is left out and named, not refused;
    // a file that cannot be read whole is still refused.
    bool deixaDeFora = false;
    // Further work on the copy after every file was taken, inside the same all-or-nothing
    // run; throws Erro to stop it.
    std::function<void(const EscopoBanco &copia, const ResultadoImportacaoTodos &ate)> complemento;
};

struct AcompanhamentoImportacao {
    std::function<void(int contagem)> contagem; // at every 10th FAC file, then every 50th file
    // Each refusal or error box, in the order met, once the run has let the data file go: text
    // and title (a file without its marker is listed among the refusals but gets no box).
    std::function<void(const QString &texto, const QString &titulo)> aviso;
    // Before the data file's rows are read into the copy that will take its place (its records
    // in edit are closed then, so what they save is in the copy): false keeps the data file as it
    // is, and the run ends cancelled.
    std::function<bool()> antesDeSubstituir;
};

// The box text of an error while files are imported.
QString MensagemErroImportacaoTodos(const QString &detalhe);

// Why a FAC file whose taxpayer is stored already, under that sequence, is left out.
QString MensagemFacJaGravada(const QString &sequencial);

// Deletes every taxpayer, partner, declaration, declaration line and guide.
void ApagaTodosDados(const EscopoBanco &banco);

// Imports every exchange file of the folder into the data file as one whole. Never throws.
ResultadoImportacaoTodos ImportaTodosDados(const QString &pasta, const OpcoesImportacaoTodos &opcoes = {},
                                           const AcompanhamentoImportacao &acompanhamento = {});
