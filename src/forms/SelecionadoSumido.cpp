#include "SelecionadoSumido.h"

#include "Banco.h"
#include "Foco.h"
#include "MsgBox.h"
#include "Recusa.h"
#include "RegistroJanelas.h"
#include "TrataErro.h"

#include <QWidget>

namespace {
ComandoNoSelecionado *&comandoAtual()
{
    static ComandoNoSelecionado *atual = nullptr;
    return atual;
}
}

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

ComandoNoSelecionado::ComandoNoSelecionado(QWidget *lista, QString registro, std::function<bool()> presente)
    : m_lista(lista), m_registro(std::move(registro)), m_procura(std::move(presente)), m_anterior(comandoAtual())
{
    m_presente = SelecionadoPresente(lista, m_registro, m_procura);
    comandoAtual() = this;
}

ComandoNoSelecionado::~ComandoNoSelecionado() { comandoAtual() = m_anterior; }

bool SelecionadoAindaPresente()
{
    ComandoNoSelecionado *comando = comandoAtual();
    if (!comando)
        return true;
    // Told once: the command stops at the first dialog that finds it gone.
    if (!comando->m_presente)
        return false;
    comando->m_presente = SelecionadoPresente(comando->m_lista, comando->m_registro, comando->m_procura);
    return comando->m_presente;
}

bool SelecionadoSumiu() { return comandoAtual() && !comandoAtual()->m_presente; }
