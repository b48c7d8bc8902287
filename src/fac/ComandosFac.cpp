#include "ComandosFac.h"

#include "EntregaFac.h"
#include "Banco.h"
#include "ArquivoTexto.h"
#include "Erro.h"
#include "Globais.h"
#include "MsgBox.h"
#include "SelecionaPasta.h"
#include "SelecionadoSumido.h"
#include "TextosFac.h"
#include "TrataErro.h"

#include <QFileInfo>

using namespace TextosFac;

namespace {
const QString TituloGeracao = QStringLiteral("Gerar Disquete Contribuinte");
const QString TentarNovamente = QStringLiteral("Tentar novamente ?");

// The question that offers to try a failed file operation again; empty for an error that
// is reported instead.
QString perguntaNovaTentativa(int32_t numero)
{
    switch (numero) {
    case NumeroErro::DispositivoNaoPronto:
    case NumeroErro::NomeArquivoInvalido:
    // A folder that is gone (a medium taken out) is a missing disk to the user.
    case NumeroErro::CaminhoNaoEncontrado:
        return QStringLiteral("Não existe disco na unidade escolhida.") + QuebraLinha + TentarNovamente;
    case NumeroErro::PermissaoNegada:
        return QStringLiteral("O disco está protegido contra gravação.") + QuebraLinha + TentarNovamente;
    default: return QString();
    }
}

// Writes the records through a temporary file renamed into place only when complete; on a
// missing or protected disk the user may try again. False when the user gave up.
bool gravaArquivo(const QString &caminho, const QStringList &registros)
{
    for (;;) {
        try {
            ArquivoTextoSaida arquivo(caminho);
            for (const QString &registro : registros)
                arquivo.escreve(registro);
            arquivo.conclui();
            return true;
        } catch (const Erro &e) {
            const QString pergunta = perguntaNovaTentativa(e.numero());
            if (pergunta.isEmpty())
                throw;
            if (MsgBox(pergunta, vbYesNo, TituloGeracao) != vbYes)
                return false;
        }
    }
}
}

void ListaContribuintesFac::TrataFalha(const std::exception &erro) { TrataErroPendente(erro); }

bool PerguntaAchados(const std::vector<AchadoFac> &achados, const std::function<void(const DestinoEdicao &)> &abre)
{
    bool semErro = true;
    for (const AchadoFac &achado : achados) {
        semErro = false;
        if (!achado.pergunta) {
            MsgBox(achado.texto, vbOKOnly | (achado.encerra ? vbExclamation : 0), achado.titulo);
            if (achado.encerra)
                return false;
            continue;
        }
        switch (MsgBox(achado.texto, vbYesNoCancel | vbDefaultButton1, achado.titulo)) {
        case vbYes: abre(achado.destino); return false;
        case vbNo: break;
        default: return false;
        }
    }
    return semErro;
}

bool FacCompletaSemErro(ListaContribuintesFac &lista, ConsultasFac &consultas)
{
    try {
        std::vector<AchadoFac> achados;
        {
            // The FAC and the lookups read on one connection; none is kept while the user answers.
            EscopoBanco banco;
            achados = ConsisteFac(LeFac(lista.CpfCgcSelecionado(), lista.SequencialSelecionado()), consultas);
        }
        return PerguntaAchados(achados,
                               [&lista](const DestinoEdicao &destino) { lista.AbreEdicaoNoCampo(destino); });
    } catch (const std::exception &e) {
        lista.TrataFalha(e);
        return false;
    }
}

void cmdConsistir_Click(ListaContribuintesFac &lista, ConsultasFac &consultas)
{
    const int linha = lista.linhaSelecionada();
    if (linha < 0)
        return;
    if (!FacCompletaSemErro(lista, consultas))
        return;
    try {
        MarcaFacComoSim(lista.CpfCgcSelecionado(), lista.SequencialSelecionado(), MarcaFac::Consistida);
        lista.acendeConsistido();
        lista.InMatContrib(linha, 0, QStringLiteral("S"));
        MsgBox(QStringLiteral("FAC consistida com sucesso."), vbOKOnly);
    } catch (const std::exception &e) {
        lista.TrataFalha(e);
    }
}

QString MensagemCopiaTrocaFalhou(const QString &caminho)
{
    return QStringLiteral("O arquivo da FAC foi gravado em") + QuebraLinha + caminho + QuebraLinha + QuebraLinha +
           QStringLiteral("mas a cópia da FAC para importação (arquivo de intercâmbio) não foi gravada.") +
           QuebraLinha + QStringLiteral("Gere o arquivo novamente ou exporte a FAC.");
}

void cmdGerarDisquete_Click(ListaContribuintesFac &lista, ConsultasFac &consultas, const ExportacaoFac &copiaTroca)
{
    const int linha = lista.linhaSelecionada();
    if (linha < 0)
        return;
    try {
        // One connection from the read to the exchange copy: the reads, the marks and the copy
        // share it. No transaction: each mark stands on its own, as the steps require.
        EscopoBanco banco;
        const QString chave = lista.CpfCgcSelecionado();
        const QString sequencial = lista.SequencialSelecionado();
        const FacLida fac = LeFac(chave, sequencial);

        if (fac.contrib.texto(QStringLiteral("Flg_valid")) != QLatin1String("S") &&
            !FacCompletaSemErro(lista, consultas)) {
            MsgBox(QStringLiteral("A FAC não pode ser gerada") + QuebraLinha +
                       QStringLiteral("enquanto não for consistida com sucesso."),
                   vbOKOnly, Atencao);
            return;
        }
        MarcaFacComoSim(chave, sequencial, MarcaFac::Consistida);
        lista.acendeConsistido();
        lista.InMatContrib(linha, 0, QStringLiteral("S"));

        // Whatever the file could not hold is refused before the user is asked anything more.
        const std::optional<QString> nome = NomeDisqueteFac(fac);
        if (!nome) {
            MsgBox(QStringLiteral("O CPF/CNPJ ou o sequencial desta FAC não forma um nome de arquivo válido.") +
                       QuebraLinha + QStringLiteral("O arquivo não foi gerado."),
                   vbOKOnly, Atencao);
            return;
        }
        const ConteudoDisqueteFac conteudo = MontaDisqueteFac(fac);
        if (!conteudo.recusa.isEmpty()) {
            MsgBox(conteudo.recusa, vbOKOnly, Atencao);
            return;
        }

        const QString pasta = lista.PerguntaPastaFac();
        if (pasta.isEmpty())
            return;
        const QString caminho = JuntaCaminho(pasta, *nome);
        if (QFileInfo::exists(caminho) &&
            MsgBox(QStringLiteral("Arquivo ") + caminho + QStringLiteral(" já existe. Sobrescrever ?"),
                   vbYesNo | vbDefaultButton2, Atencao) != vbYes)
            return;
        if (!gravaArquivo(caminho, conteudo.registros))
            return;

        MarcaFacComoSim(chave, sequencial, MarcaFac::Gerada);
        lista.acendeDisqueteGerado();
        lista.InMatContrib(linha, 1, QStringLiteral("S"));
        // The copy has shown its own error: the user learns what was written, never "success".
        if (copiaTroca && !copiaTroca(chave, sequencial, pasta, false)) {
            MsgBox(MensagemCopiaTrocaFalhou(caminho), vbOKOnly | vbExclamation, Atencao);
            return;
        }
        MsgBox(QStringLiteral("Disquete gerado com sucesso!"), vbOKOnly, Aviso);
    } catch (const std::exception &e) {
        lista.TrataFalha(e);
    }
}

QString PerguntaPastaFac(QWidget *pai)
{
    frmConfirmPathFac dialogo(pai);
    dialogo.exec();
    // The FAC may have gone while the user chose: then nothing is written.
    const QString pasta = dialogo.PastaConfirmada();
    return pasta.isEmpty() || SelecionadoAindaPresente() ? pasta : QString();
}
