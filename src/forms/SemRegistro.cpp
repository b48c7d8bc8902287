#include "SemRegistro.h"

#include "Banco.h"
#include "Erro.h"
#include "MarcaDigitado.h"
#include "MsgBox.h"
#include "Recusa.h"
#include "RegistroJanelas.h"

void SemRegistro::descarta(QWidget *janela)
{
    m_descartadas.removeIf([](const QPointer<QWidget> &w) { return !w; });
    if (!descartada(janela))
        m_descartadas.append(janela);
}

bool SemRegistro::descartada(const QWidget *janela) const
{
    for (const QPointer<QWidget> &w : m_descartadas)
        if (w == janela)
            return true;
    return false;
}

QString SemRegistro::nomeRegistroDe(const QWidget *janela)
{
    if (auto *segue = dynamic_cast<const SegueArquivoDados *>(janela))
        return segue->nomeRegistro();
    return SegueArquivoDados::NomeRegistroPadrao;
}

bool SemRegistro::semRegistroNoArquivo(QWidget *janela)
{
    auto *segue = dynamic_cast<SegueArquivoDados *>(janela);
    if (!segue)
        return false;
    try {
        // Not known while another program writes the file: the write that follows waits for it
        // and says so, and this answer would change nothing.
        const SemEsperaArquivoOcupado semEspera;
        return !segue->registroPresente();
    } catch (const std::exception &) {
        // Unknown: the window writes and reports as it would.
        return false;
    }
}

void SemRegistro::avisa(QWidget *janela, bool vaiSozinha)
{
    if (!janela || descartada(janela))
        return;
    const bool digitado = m_digitado.pendente(janela);
    descarta(janela);
    if (!digitado && !vaiSozinha)
        return;
    ++m_ditos;
    MsgBox(digitado ? MsgNaoGravadoSemRegistro(nomeRegistroDe(janela)) : MsgFechaSemRegistro(nomeRegistroDe(janela)),
           vbOKOnly | vbExclamation);
}

bool SemRegistro::sumido(QWidget *janela, const QString &registro)
{
    if (!janela || descartada(janela))
        return true;
    if (!semRegistroNoArquivo(janela)) {
        // Only the row: the rest of the window is still the file's.
        ++m_ditos;
        MsgBox(MsgNaoGravadoSemRegistro(registro), vbOKOnly | vbExclamation);
        return false;
    }
    // The window's whole record went: it closes once the work under way is over and no box is up.
    // Closed sooner (in the loop of a box the same event shows next), it would go from under the
    // control whose event is still running.
    avisa(janela, !m_fechando(janela));
    const QPointer<QWidget> guarda(janela);
    AposCaixas(janela, [guarda] { RegistroJanelas::FechaSemRegistro(guarda); });
    return true;
}

bool SemRegistroAtual(const std::exception &erro)
{
    const auto *e = dynamic_cast<const Erro *>(&erro);
    return e && e->numero() == NumeroErro::SemRegistroAtual;
}
