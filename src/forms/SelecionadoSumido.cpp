#include "SelecionadoSumido.h"

#include "Banco.h"
#include "Foco.h"
#include "MsgBox.h"
#include "Recusa.h"
#include "RegistroJanelas.h"
#include "TrataErro.h"

#include <QWidget>

void SelecionadoSumido(QWidget *lista, const QString &registro)
{
    MsgBox(MsgSelecionadoSemRegistro(registro), vbOKOnly | vbExclamation);
    // As after any write another window made: the list shows what the file holds, so the next
    // command does not find the same record gone again.
    if (auto *segue = dynamic_cast<SegueArquivoDados *>(lista))
        segue->dadosMudaram(MudancaDados{});
}

bool SelecionadoPresente(QWidget *lista, const QString &registro, const std::function<bool()> &presente)
{
    bool esta = true;
    try {
        // The command's own statements wait for a busy file and tell of it; this look must not.
        const SemEsperaArquivoOcupado semEspera;
        esta = presente();
    } catch (const std::exception &) {
        return true;
    }
    if (!esta)
        SelecionadoSumido(lista, registro);
    return esta;
}

void TrataFalhaComando(QWidget *lista, const std::exception &erro, const QString &registro)
{
    if (SemRegistroAtual(erro))
        SelecionadoSumido(lista, registro);
    else
        TrataErroPendente(erro);
}
