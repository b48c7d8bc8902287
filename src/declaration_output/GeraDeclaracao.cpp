/*
 * Runs "Gerar" for one month of the declaration list. The list's checks run first, then the
 * destination folder is asked for, either by dialog or by an installed responder. Next come the
 * regime rules and the overwrite question. The whole file text is built before writing, and a
 * failed write may be retried at the user's choice; only a completed write marks the month as
 * generated. InstalaSaidasDeclaracao connects this and the GIAM print to the list's actions.
 */
#include "GeraDeclaracao.h"

#include "EntregaDeclaracao.h"
#include "ArquivoTexto.h"
#include "Banco.h"
#include "Erro.h"
#include "MsgBox.h"
#include "Ponteiro.h"
#include "Recusa.h"
#include "SelecionaPasta.h"
#include "SelecionadoSumido.h"
#include "TrataErro.h"
#include "frmEscDec.h"
#include "frmImprGiam.h"

#include <QFileInfo>

namespace {

RespondedorDestino &Respondedor()
{
    // A function-local static, created on first use and shared by InstalaRespondedorDestino and
    // SolicitaDestino.
    static RespondedorDestino r;
    return r;
}

enum class Reacao { Repetir, Encerrar };

// A failed write: the retry question for a missing or protected disk, otherwise the report.
Reacao ReageFalhaGravacao(const Erro &e)
{
    DefinePonteiro(Ponteiro::Padrao);
    const int n = e.numero();
    // These three errors, a missing drive, a bad name or a denied write, offer a retry. Yes
    // repeats the write.
    if (n == NumeroErro::DispositivoNaoPronto || n == NumeroErro::NomeArquivoInvalido ||
        n == NumeroErro::PermissaoNegada) {
        const QString &texto = n == NumeroErro::PermissaoNegada ? MsgDiscoProtegido : MsgSemDisco;
        return MsgBox(texto, vbYesNo, TituloGerarDisquete) == vbYes ? Reacao::Repetir : Reacao::Encerrar;
    }
    ErroPendente::define(e);
    // Other errors go to the error report, with "0061" for a full disk and "9999" for the rest,
    // and end the run.
    TrataErro(n == NumeroErro::DiscoCheio ? "0061" : "9999");
    return Reacao::Encerrar;
}

} // namespace

RespondedorDestino InstalaRespondedorDestino(RespondedorDestino respondedor)
{
    // Returns the previous responder so a test can put it back.
    return std::exchange(Respondedor(), std::move(respondedor));
}

QString SolicitaDestino()
{
    QString pasta;
    if (Respondedor()) {
        pasta = Respondedor()();
    } else {
        frmGeraDisq dialogo;
        dialogo.exec();
        pasta = dialogo.PastaConfirmada();
    }
    // The month may have gone while the user chose: then nothing is written.
    return pasta.isEmpty() || SelecionadoAindaPresente() ? pasta : QString();
}

std::optional<QString> GeraDeclaracao(const MesDeclaracao &mes)
{
    const QString &inscricao = mes.inscricao;
    const QString referencia = mes.referencia();
    // Any failing list check stops the run before the folder is asked for. RecDif_902_908 stops it
    // when it returns true.
    if (!frmEscDec::ReceitaPermitida(mes) || !frmEscDec::TotalHorizCorreta(mes) || frmEscDec::RecDif_902_908(mes) ||
        !frmEscDec::FacPreenchida(inscricao))
        return std::nullopt;
    const QString pasta = SolicitaDestino();
    if (pasta.isEmpty())
        return std::nullopt;

    try {
        PonteiroTemporario ampulheta(Ponteiro::Ampulheta);
        EscopoBanco banco;
        const ContribuinteDeclaracao contribuinte = LeContribuinteDeclaracao(banco, inscricao);
        if (contribuinte.regime.isEmpty()) {
            DefinePonteiro(Ponteiro::Padrao);
            MsgBox(MsgRegimeAusente, vbOKOnly, TituloAtencao);
            return std::nullopt;
        }
        if (RegimeEncerrado(contribuinte.regime, referencia)) {
            DefinePonteiro(Ponteiro::Padrao);
            MsgBox(MsgRegimeEncerrado(contribuinte.regime), vbOKOnly, TituloAtencao);
            return std::nullopt;
        }

        const QString caminho = CaminhoArquivoDeclaracao(pasta, inscricao, referencia);
        if (QFileInfo::exists(caminho)) {
            DefinePonteiro(Ponteiro::Padrao);
            if (MsgBox(QStringLiteral("Arquivo ") + caminho + QStringLiteral(" já existe. Sobrescrever ?"), vbYesNo,
                       TituloAtencao) != vbYes)
                return std::nullopt;
        }
        DefinePonteiro(Ponteiro::Ampulheta);
        // Built whole before anything is written: a value that does not fit stops here.
        const QString texto = MontaArquivoDeclaracao(contribuinte, LeCamposArquivo(banco),
                                                     LeDeclaracaoArquivo(banco, inscricao, referencia));

        // Repeats the write until it succeeds or the user declines a retry.
        for (;;) {
            try {
                GravaArquivoTexto(caminho, texto);
                break;
            } catch (const Erro &e) {
                if (ReageFalhaGravacao(e) == Reacao::Encerrar)
                    return std::nullopt;
                DefinePonteiro(Ponteiro::Ampulheta);
            }
        }

        // Reached only after a completed write, so an abandoned run leaves In_Gerado unchanged.
        banco.executa(QStringLiteral("UPDATE Declar SET In_Gerado = 1 WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                      {inscricao, referencia});
        return caminho;
    } catch (const std::exception &e) {
        DefinePonteiro(Ponteiro::Padrao);
        TrataErroPendente(e);
        return std::nullopt;
    }
}

void InstalaSaidasDeclaracao()
{
    // The list action learns only whether a file was written, not its path.
    frmEscDec::acoes().gerar = [](const MesDeclaracao &mes) { return GeraDeclaracao(mes).has_value(); };
    frmEscDec::acoes().giam = [](const MesDeclaracao &mes, const QString &nome) {
        frmImprGiam().ImprimeGiam(mes, nome);
    };
}
