#include "GeraDeclaracao.h"

#include "EntregaDeclaracao.h"
#include "ArquivoTexto.h"
#include "Banco.h"
#include "Erro.h"
#include "MsgBox.h"
#include "Ponteiro.h"
#include "Recusa.h"
#include "SelecionaPasta.h"
#include "TrataErro.h"
#include "frmEscDec.h"
#include "frmImprGiam.h"

#include <QFileInfo>

namespace {

RespondedorDestino &Respondedor()
{
    static RespondedorDestino r;
    return r;
}

enum class Reacao { Repetir, Encerrar };

// A failed write: the retry question for a missing or protected disk, otherwise the report.
Reacao ReageFalhaGravacao(const Erro &e)
{
    DefinePonteiro(Ponteiro::Padrao);
    const int n = e.numero();
    if (n == NumeroErro::DispositivoNaoPronto || n == NumeroErro::NomeArquivoInvalido ||
        n == NumeroErro::PermissaoNegada) {
        const QString &texto = n == NumeroErro::PermissaoNegada ? MsgDiscoProtegido : MsgSemDisco;
        return MsgBox(texto, vbYesNo, TituloGerarDisquete) == vbYes ? Reacao::Repetir : Reacao::Encerrar;
    }
    ErroPendente::define(e);
    TrataErro(n == NumeroErro::DiscoCheio ? "0061" : "9999");
    return Reacao::Encerrar;
}

} // namespace

RespondedorDestino InstalaRespondedorDestino(RespondedorDestino respondedor)
{
    return std::exchange(Respondedor(), std::move(respondedor));
}

QString SolicitaDestino()
{
    DestinoGeracao::strPathGeraDecl.clear();
    if (Respondedor())
        return Respondedor()();
    frmGeraDisq dialogo;
    dialogo.exec();
    return DestinoGeracao::strPathGeraDecl;
}

void GeraDeclaracao(frmEscDec &lista)
{
    if (!lista.ReceitaPermitida() || !lista.TotalHorizCorreta() || lista.RecDif_902_908() || !lista.FacPreenchida())
        return;
    lista.strPathGeraDecl = SolicitaDestino();
    if (lista.strPathGeraDecl.isEmpty())
        return;

    const QString inscricao = lista.Inscricao();
    const QString mes = lista.MesSelecionado();
    const QString referencia = lista.Referencia();
    const int item = lista.lstDecl().ListIndex();
    if (referencia.isEmpty())
        return;
    try {
        PonteiroTemporario ampulheta(Ponteiro::Ampulheta);
        EscopoBanco banco;
        const ContribuinteDeclaracao contribuinte = LeContribuinteDeclaracao(banco, inscricao);
        if (contribuinte.regime.isEmpty()) {
            DefinePonteiro(Ponteiro::Padrao);
            MsgBox(MsgRegimeAusente, vbOKOnly, TituloAtencao);
            return;
        }
        if (RegimeEncerrado(contribuinte.regime, referencia)) {
            DefinePonteiro(Ponteiro::Padrao);
            MsgBox(MsgRegimeEncerrado(contribuinte.regime), vbOKOnly, TituloAtencao);
            return;
        }

        const QString caminho = CaminhoArquivoDeclaracao(lista.strPathGeraDecl, inscricao, referencia);
        if (QFileInfo::exists(caminho)) {
            DefinePonteiro(Ponteiro::Padrao);
            if (MsgBox(QStringLiteral("Arquivo ") + caminho + QStringLiteral(" já existe. Sobrescrever ?"), vbYesNo,
                       TituloAtencao) != vbYes)
                return;
        }
        DefinePonteiro(Ponteiro::Ampulheta);
        // Built whole before anything is written: a value that does not fit stops here.
        const QString texto = MontaArquivoDeclaracao(contribuinte, LeDeclaracaoArquivo(banco, inscricao, referencia));

        for (;;) {
            try {
                GravaArquivoTexto(caminho, texto);
                break;
            } catch (const Erro &e) {
                if (ReageFalhaGravacao(e) == Reacao::Encerrar)
                    return;
                DefinePonteiro(Ponteiro::Ampulheta);
            }
        }

        banco.executa(QStringLiteral("UPDATE Declar SET In_Gerado = 1 WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                      {inscricao, referencia});
        if (item >= 0 && item < lista.strGerado.size()) {
            lista.strGerado[item] = u'1';
            lista.lstDecl_Click();
        }
        DefinePonteiro(Ponteiro::Padrao);
        MsgBox(QStringLiteral("Declaração ") + mes + QStringLiteral(" gerada com sucesso!\n"), vbInformation,
               TituloAviso);
    } catch (const std::exception &e) {
        DefinePonteiro(Ponteiro::Padrao);
        TrataErroPendente(e);
    }
}

void InstalaSaidasDeclaracao()
{
    frmEscDec::acoes().gerar = [](frmEscDec &lista) { GeraDeclaracao(lista); };
    frmEscDec::acoes().giam = [](const QString &inscricao, const QString &mes, const QString &ano,
                                 const QString &nome) { frmImprGiam().ImprimeGiam(inscricao, mes, ano, nome); };
}
