/*
 * Implements the DARE print window. ImprimeDARE reads the taxpayer and the regime for one
 * declaration month, applies the refusals and the list's checks, and sums the declaration's lines
 * by receita. It fills the slip's fixed parts once, then shows frmConfirmaDare modally for each
 * receita. The dialog writes the updated due date, amounts and index reference into this window's
 * fields and sets booConfirmou, and imprimeDare prints one slip from them. When tp_impressao is 2
 * the slip goes through template formulas on DARE, otherwise through labels on the relDARE report.
 * m_modoModelo holds that choice for both steps.
 */
#include "frmImprDare.h"

#include "Banco.h"
#include "CalculoDare.h"
#include "CodBarras.h"
#include "EmissaoDare.h"
#include "BancoArquivos.h"
#include "BancoRotinas.h"
#include "Erro.h"
#include "Globais.h"
#include "Escolhas.h"
#include "Impressora.h"
#include "MensagemErro.h"
#include "MsgBox.h"
#include "Ponteiro.h"
#include "RegistroJanelas.h"
#include "SelecionadoSumido.h"
#include "Texto.h"
#include "TrataErro.h"
#include "frmConfirmaDare.h"
#include "relDARE.h"

namespace {

// Whatever way the run ends, the user works on with the default pointer.
struct PonteiroPadraoAoSair {
    // This restores the default pointer on every return or exception out of ImprimeDARE, including
    // the early refusals.
    ~PonteiroPadraoAoSair() { DefinePonteiro(Ponteiro::Padrao); }
};

// A check left unset counts as seAusente, so with no list loaded all the checks pass.
bool passa(const std::function<bool()> &verificacao, bool seAusente) { return verificacao ? verificacao() : seAusente; }

const QString ModeloDare = QStringLiteral("KVdare.rpt");

// Formulas of the template, by slot.
enum Formula {
    fmlNomeRazao,
    fmlEndereco,
    fmlMunicipio,
    fmlCep,
    fmlCodMunic,
    fmlUf,
    fmlFone,
    fmlInscricao,
    fmlComplemento,
    fmlReferencia,
    fmlParcela,
    fmlVencimento,
    fmlValorPrincipal,
    fmlValorMulta,
    fmlValorJuros,
    fmlValorAcrescimos,
    fmlValorTotal,
    fmlReceita,
    fmlObs4,
    fmlNumCodBarras,
    frmVersao
};

QString formula(const QString &nome, const QString &valor)
{
    // This produces name= 'value' with the value placed inside single quotes as it is.
    return nome + QStringLiteral("= '") + valor + QLatin1Char('\'');
}

// A text that may hold quotes goes between the kind it does not hold (double quotes become
// single ones when it holds both).
QString formulaComAspas(const QString &nome, QString valor)
{
    if (TipoAspas(valor) == 2)
        return formula(nome, valor);
    return nome + QStringLiteral("= \"") + valor + QLatin1Char('"');
}

}

frmImprDare::frmImprDare(QWidget *parent) : QDialog(parent) { ui.setupUi(this); }

frmImprDare::~frmImprDare() = default;

void frmImprDare::DeterminaDia(QString &dia, int mes, int ano) { ::DeterminaDia(dia, mes, ano); }

bool frmImprDare::verificacoesPassam() const
{
    // RecDif_902_908 is inverted: printing goes on only when it reports false.
    return passa(verificacoes.FacPreenchida, true) && passa(verificacoes.ReceitaPermitida, true) &&
           !passa(verificacoes.RecDif_902_908, false) && passa(verificacoes.TotalHorizCorreta, true);
}

void frmImprDare::ImprimeDARE(const MesDeclaracao &mesDeclaracao)
{
    PonteiroPadraoAoSair ponteiro;
    DefinePonteiro(Ponteiro::Ampulheta);
    const QString &inscricao = mesDeclaracao.inscricao;
    const QString referencia = mesDeclaracao.referencia();
    const QString mes = mesDeclaracao.textoMes();
    const QString ano = mesDeclaracao.textoAno();
    // codigoErro follows the current step. 0010 covers reading the taxpayer and the receita lines,
    // 9999 covers the rest, and the catch reports whichever was set last.
    QString codigoErro = QStringLiteral("0010");
    try {
        std::optional<SessaoImpressao> sessao;
        bool impresso = false;
        {
            // The database scope closes with this block, before the confirmation window is
            // unloaded and the job is ended.
            EscopoBanco banco;
            const ContribuinteDare contribuinte = LeContribuinteDare(banco, inscricao);
            codigoErro = QStringLiteral("9999");

            if (contribuinte.uf != UfDoEstado) {
                MsgBox(MsgForaDoEstado, vbOKOnly, TituloAviso);
                // Every early return in this block leaves before the print session exists.
                return;
            }
            const QString diaRegime = DiaVencimentoRegime(banco, contribuinte.regimePagamento);
            if (!DiaVencimentoValido(diaRegime)) {
                MsgBox(MsgDiaVencimento, vbOKOnly, TituloAtencao);
                return;
            }
            // A failing check ends the run without a message from this method.
            if (!verificacoesPassam())
                return;

            // If this throws ErroCancelamentoEscolha, the catch ends the run with no message.
            EscolheImpressoraOuErro();

            codigoErro = QStringLiteral("0010");
            const Registros linhas = LinhasReceita(banco, inscricao, referencia);
            codigoErro = QStringLiteral("9999");
            const ReceitasDeclaracao receitas = SomaPorReceita(
                banco, linhas, ReceitaDaDeclaracao(banco, inscricao, referencia), contribuinte.atividade);
            // Any refused line stops the run before a single DARE is offered.
            if (receitas.recusa) {
                MsgBox(receitas.recusa->texto, vbOKOnly, receitas.recusa->titulo);
                return;
            }

            strEndereco = EnderecoDare(contribuinte);
            strMuniDistrito = MunicipioDistritoDare(contribuinte);
            // These fields are computed once and read both by preparaImpressao and by each
            // imprimeDare call.
            strVencimento = VencimentoOriginal(contribuinte.regimePagamento, diaRegime, mes, ano);

            preparaImpressao(contribuinte, mesDeclaracao);
            DefinePonteiro(Ponteiro::Padrao);
            // Every DARE of the run goes to the printer as one job.
            sessao.emplace();

            // The same confirmation window serves every receita. Its fields and original date are
            // reset, and DuplicaValores recomputes the working values before it is shown.
            for (const ReceitaDare &receita : receitas.receitas) {
                // Cleared first, so closing the dialog in any way other than confirming counts as
                // not confirmed.
                booConfirmou = false;
                frmConfirmaDare &confirma = RegistroJanelas::Janela<frmConfirmaDare>();
                confirma.StranoReferencia = ano;
                confirma.StrMesReferencia = mes;
                confirma.txtDataVencimentoOriginal()->setText(strVencimento);
                // The summed double becomes the decimal text that the dialog's exact arithmetic
                // reads.
                confirma.strPrincOriginal = NumeroParaTexto(receita.valor);
                confirma.strReceita = receita.codigo;
                confirma.strRegimePagto = contribuinte.regimePagamento;
                confirma.DuplicaValores();
                RegistroJanelas::MostraModal(&confirma);
                // Its month gone, told once: the slips of the other receitas are not offered.
                if (SelecionadoSumiu())
                    break;
                if (!booConfirmou)
                    continue;
                // imprimeDare returns false only when the total cannot go into the barcode, and
                // that ends the run, later receitas included.
                if (!imprimeDare(inscricao, receita.codigo, impresso))
                    return;
            }
        }
        if (auto *confirma = RegistroJanelas::SeCarregada<frmConfirmaDare>())
            RegistroJanelas::Descarrega(confirma);
        m_relatorio.reset();
        sessao->termina();
        DefinePonteiro(Ponteiro::Padrao);
        // When the month has vanished it was already reported, so the nothing-printed notice is
        // skipped.
        if (!impresso && !SelecionadoSumiu())
            MsgBox(MsgNadaImpresso, vbOKOnly, TituloAviso);
    } catch (const Erro &e) {
        m_relatorio.reset();
        // A cancelled printer choice is not reported as an error.
        if (e.numero() == ErroCancelamentoEscolha)
            return;
        ErroPendente::define(e);
        TrataErro(codigoErro);
    } catch (const std::exception &e) {
        m_relatorio.reset();
        ErroPendente::define(e);
        TrataErro(codigoErro);
    }
}

void frmImprDare::preparaImpressao(const ContribuinteDare &c, const MesDeclaracao &mes)
{
    // The registration is printed without zeros on the left.
    const QString inscricao = RetiraZerosEsquerda(mes.inscricao);
    const QString complemento = mes.textoAno() + QStringLiteral("1500000000");
    // The report is created in both modes because imprimeDare stores the barcode through it either
    // way.
    m_relatorio = std::make_unique<relDARE>();
    // The mode is fixed here for the whole run, and imprimeDare follows the same branch for every
    // receita.
    m_modoModelo = Globais::tp_impressao == 2;
    if (m_modoModelo) {
        DARE.setReportFileName(CaminhoNoPrograma(ModeloDare));
        DARE.setDestination(1);
        DARE.setFormulas(fmlNomeRazao, formulaComAspas(QStringLiteral("fmlNomeRazao"), c.nome));
        DARE.setFormulas(fmlEndereco, formulaComAspas(QStringLiteral("fmlEndereco"), strEndereco));
        DARE.setFormulas(fmlMunicipio, formulaComAspas(QStringLiteral("fmlMunicipio"), strMuniDistrito));
        DARE.setFormulas(fmlCep, formula(QStringLiteral("fmlCep"), CepDare(c.cep)));
        DARE.setFormulas(fmlCodMunic, formula(QStringLiteral("fmlCodMunic"), c.codigoMunicipio));
        DARE.setFormulas(fmlUf, formula(QStringLiteral("fmlUf"), c.uf));
        DARE.setFormulas(fmlFone, formula(QStringLiteral("fmlFone"), TelefoneDare(c.ddd, c.telefone)));
        DARE.setFormulas(fmlInscricao, formula(QStringLiteral("fmlInscricao"), inscricao));
        DARE.setFormulas(fmlComplemento, formula(QStringLiteral("fmlComplemento"), complemento));
        DARE.setFormulas(fmlReferencia, formula(QStringLiteral("fmlReferencia"), mes.mesAno()));
        DARE.setFormulas(fmlParcela, formula(QStringLiteral("fmlParcela"), QStringLiteral("00")));
        return;
    }
    relDARE &r = *m_relatorio;
    r.defineRotulo(QStringLiteral("lblNomeRazao"), c.nome);
    r.defineRotulo(QStringLiteral("lblEndereco"), strEndereco);
    r.defineRotulo(QStringLiteral("lblMunicipio"), strMuniDistrito);
    r.defineRotulo(QStringLiteral("lblCep"), CepDare(c.cep));
    r.defineRotulo(QStringLiteral("lblCodMunicipio"), c.codigoMunicipio);
    r.defineRotulo(QStringLiteral("lblUf"), c.uf);
    r.defineRotulo(QStringLiteral("lblFone"), TelefoneDare(c.ddd, c.telefone));
    r.defineRotulo(QStringLiteral("lblInscricao"), inscricao);
    r.defineRotulo(QStringLiteral("lblComplemento"), complemento);
    r.defineRotulo(QStringLiteral("lblReferencia"), mes.mesAno());
    r.defineRotulo(QStringLiteral("lblParcela"), QStringLiteral("00"));
}

bool frmImprDare::imprimeDare(const QString &inscricao, const QString &receita, bool &impresso)
{
    relDARE &r = *m_relatorio;
    // The complementary line is picked from the original and the confirmed due dates.
    const QString observacao = ObservacaoDare(strVencimento, strVenciAtu);
    if (m_modoModelo) {
        DARE.setFormulas(fmlVencimento, formula(QStringLiteral("fmlVencimento"), strVencimento));
        DARE.setFormulas(fmlValorPrincipal, formula(QStringLiteral("fmlValorPrincipal"), strPrincAtu));
        DARE.setFormulas(fmlValorMulta, formula(QStringLiteral("fmlValorMulta"), strMultaAtu));
        DARE.setFormulas(fmlValorJuros, formula(QStringLiteral("fmlValorJuros"), strJurosAtu));
        DARE.setFormulas(fmlValorAcrescimos, formula(QStringLiteral("fmlValorAcrescimos"), strAcresAtu));
        DARE.setFormulas(fmlValorTotal, formula(QStringLiteral("fmlValorTotal"), strTotalAtu));
        DARE.setFormulas(fmlReceita, formula(QStringLiteral("fmlReceita"), receita));
        DARE.setFormulas(fmlObs4, formula(QStringLiteral("fmlObs4"), observacao));
    } else {
        r.defineRotulo(QStringLiteral("lblVencimento"), strVencimento);
        r.defineRotulo(QStringLiteral("lblValorPrincipal"), strPrincAtu);
        r.defineRotulo(QStringLiteral("lblValorMulta"), strMultaAtu);
        r.defineRotulo(QStringLiteral("lblValorJuros"), strJurosAtu);
        r.defineRotulo(QStringLiteral("lblValorAcrescimos"), strAcresAtu);
        r.defineRotulo(QStringLiteral("lblValorTotal"), strTotalAtu);
        r.defineRotulo(QStringLiteral("lblReceita"), receita);
        r.defineRotulo(QStringLiteral("lblInformCompl4"), observacao);
    }

    // The barcode's amount must be the total printed beside it.
    if (!TotalNoFormatoDoValor(strTotalAtu)) {
        MsgBox(MensagemErro(QStringLiteral("0012")), vbOKOnly, TituloAtencao);
        // Returning false abandons the remaining receitas.
        return false;
    }

    // The barcode takes the confirmed total, the updated due date and strIndRef, the months-ahead
    // count the dialog handed back.
    QString codigo = MontaCodigoBarras(strTotalAtu, strVenciAtu, inscricao, receita, strIndRef);
    const QString linhaDigitavel = CalculaCodigoBarras(codigo);
    try {
        r.GeraBarras(codigo, true);
    } catch (const std::exception &e) {
        // Its barcode could not be stored: this DARE is not printed, the others are.
        TrataErroPendente(e);
        return true;
    }
    if (m_modoModelo) {
        DARE.setFormulas(fmlNumCodBarras, formula(QStringLiteral("fmlNumCodBarras"), linhaDigitavel));
        DARE.setFormulas(frmVersao, QStringLiteral("frmVersao = '") + VersaoPrograma() + QLatin1Char('\''));
        // The action is issued before the per-receita slots are blanked. The next slip therefore
        // starts from empty slots, while the fixed ones set by preparaImpressao stay.
        DARE.setAction(1);
        for (int f = fmlVencimento; f <= fmlNumCodBarras; ++f)
            DARE.setFormulas(f, QString());
    } else {
        r.defineRotulo(QStringLiteral("lblRotuloCodBarras"), linhaDigitavel);
        // The label path prints straight away through the report.
        r.Imprimir();
    }
    // Set only once a slip has gone out, so the nothing-printed notice appears when every receita
    // was skipped or cancelled.
    impresso = true;
    return true;
}
