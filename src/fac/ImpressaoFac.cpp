/*
 * Prints a FAC through one of two paths. SequenciaPaginasFac lays out the pages from the partner
 * count. ImprimePaginasFac then either drives the report-form classes directly in mode 1, one
 * partner page object gathering the partners of each partner page, or turns each page into a
 * ChamadaModeloFac (template file, selection and eight formula slots) handed to the callback or to
 * ImprimeModeloFac. cmdImprimir_Click refuses a FAC that is not consistent or whose key is not 11
 * characters, then opens the printer dialog, hourglass and print session, and sends errors to
 * silence, the sumiu callback or TrataErro.
 */
#include "ImpressaoFac.h"

#include "ImpressaoFacDados.h"
#include "ImpressaoFacModelos.h"
#include "ImpressaoFacTextos.h"
#include "relFac.h"

#include "frmAbreContribuinte.h"

#include "Banco.h"
#include "Erro.h"
#include "Escolhas.h"
#include "Globais.h"
#include "Impressora.h"
#include "MsgBox.h"
#include "Ponteiro.h"
#include "Recusa.h"
#include "Texto.h"
#include "TrataErro.h"

namespace {
// Every template call carries this many formula slots; unused ones stay empty strings.
constexpr int SlotsFormula = 8;

// A formula assignment for a template: formula("fmlPagina", "2") gives fmlPagina= '2'.
QString formula(const QString &nome, const QString &valor)
{
    return nome + QStringLiteral("= '") + valor + QLatin1Char('\'');
}

// Record selection on the FAC's CONTRIB key and sequence, in the templates' formula syntax.
QString selecaoFac(const QString &cpf, const QString &seq)
{
    return QStringLiteral("{CONTRIB.Nu_cpf_cgc_contrib}= '") + cpf +
           QStringLiteral("' and {CONTRIB.Nu_sequencial}= '") + seq + QLatin1Char('\'');
}

QString selecaoSocios(const QString &cpf, const QString &seq)
{
    return QStringLiteral("{SOCIO.cpf_cgc_contribuinte}= '") + cpf + QStringLiteral("' and {SOCIO.Nu_sequencial}= '") +
           seq + QLatin1Char('\'');
}

// Positions the partner rows on the partner of that index.
const Registros &socioNa(Registros &socios, int indice)
{
    // Walks from the first row each time, so a call costs indice steps, and returns the object it
    // moved so the caller reads the partner from it.
    socios.primeiro();
    for (int i = 0; i < indice; ++i)
        socios.proximo();
    return socios;
}

QString chaveSocio(const Registros &socios, int indice)
{
    // A local Registros made from socios is moved, since socios is const here.
    Registros rs = socios;
    return socioNa(rs, indice).texto(QStringLiteral("Cpf_cgc_socio"));
}

void poeResponsavel(QStringList &formulas, const QString &cpf, const QString &seq)
{
    // With no responsible person found, slots 2 and 3 stay empty.
    const ResponsavelFac r = LeResponsavelFac(cpf, seq);
    if (!r.encontrado)
        return;
    formulas[2] = formula(QStringLiteral("fmlNomeResponsavel"), r.nome);
    formulas[3] = formula(QStringLiteral("fmlCargoResponsavel"), r.cargo);
}

void poeAtividades(QStringList &formulas, int primeiro, const QString &cpf, const QString &seq)
{
    // Fills four slots from primeiro with the secondary activity lines, named 1 to 4: slots 2 to 5
    // on SocioProdutor, 4 to 7 on ProdutorFim after the responsible person's slots 2 and 3.
    const auto linhas = LinhasAtividadesFac(AtividadesSecundariasFac(cpf, seq));
    for (int i = 0; i < 4; ++i)
        formulas[primeiro + i] = formula(QStringLiteral("fmlAtvSecundariaProdutor%1").arg(i + 1), linhas[i]);
}

// The report forms: one page model a page, the partner page kept across its pages.
void imprimeFormularios(const QString &cpf, const QString &seq, const std::vector<PaginaFac> &paginas)
{
    Registros socios;
    // One partner page object serves every Socios page; each page adds its partners, numbered 1 to
    // 3 within the page, before Imprimir.
    relFacSocio paginaSocios;
    for (const PaginaFac &p : paginas) {
        // The partner rows are read once, at the first page that holds a partner; zero columns
        // marks them as not yet read.
        if (p.primeiro >= 0 && socios.colunas() == 0)
            socios = LeSociosFac(cpf, seq);
        switch (p.tipo) {
        case TipoPaginaFac::Inicio: {
            relFacInicio rel;
            rel.AdicionaContrib(cpf, seq);
            rel.Imprimir(p.numero);
            break;
        }
        case TipoPaginaFac::Socios:
            for (int i = p.primeiro; i <= p.ultimo; ++i)
                paginaSocios.AdicionaSocio(socioNa(socios, i), i - p.primeiro + 1);
            paginaSocios.Imprimir(p.numero);
            break;
        case TipoPaginaFac::SocioProdutor: {
            relFacSocioProdutor rel;
            rel.AdicionaSocio(socioNa(socios, p.primeiro));
            rel.AdicionaProdutor(cpf, seq);
            rel.Imprimir(p.numero);
            break;
        }
        case TipoPaginaFac::SocioFim: {
            relFacSocioFim rel;
            rel.AdicionaSocio(socioNa(socios, p.primeiro));
            rel.AdicionaResponsavel(cpf, seq);
            rel.Imprimir(p.numero);
            break;
        }
        case TipoPaginaFac::ProdutorFim: {
            relFacProdutorFim rel;
            rel.AdicionaProdutor(cpf, seq);
            rel.Imprimir(cpf, seq, p.numero);
            break;
        }
        case TipoPaginaFac::Fim: relFacFim().Imprimir(cpf, seq, p.numero); break;
        case TipoPaginaFac::FimProdutor: relFacFimProdutor().Imprimir(cpf, seq, p.numero); break;
        }
    }
}
}

// Worked cases: 5 partners give Inicio page 1, Socios page 2 with partners 0 to 2, Socios page 3
// with 3 and 4, then Fim or ProdutorFim page 4. 4 partners give page 2 with 0 to 2 and leave
// partner 3 alone: a producer gets SocioProdutor page 3 and FimProdutor page 4, anyone else
// SocioFim page 3. No partners go from Inicio straight to the final page 2.
std::vector<PaginaFac> SequenciaPaginasFac(bool produtor, int socios)
{
    std::vector<PaginaFac> paginas{{TipoPaginaFac::Inicio, 1}};
    int pagina = 2;
    int restantes = socios;
    int proximo = 0;
    // Whole pages while more than one partner is left; the last two go on one page.
    while (restantes >= 2) {
        const int nesta = restantes == 2 ? 2 : 3;
        paginas.push_back({TipoPaginaFac::Socios, pagina++, proximo, proximo + nesta - 1});
        proximo += nesta;
        restantes -= nesta;
        if (restantes < 0)
            restantes = 0;
    }
    if (restantes == 1) {
        if (produtor) {
            paginas.push_back({TipoPaginaFac::SocioProdutor, pagina++, proximo, proximo});
            // pagina was already advanced, so FimProdutor takes the next number; SocioFim carries
            // the closing blocks itself and needs no page after it.
            paginas.push_back({TipoPaginaFac::FimProdutor, pagina});
        } else {
            paginas.push_back({TipoPaginaFac::SocioFim, pagina, proximo, proximo});
        }
    } else {
        paginas.push_back({produtor ? TipoPaginaFac::ProdutorFim : TipoPaginaFac::Fim, pagina});
    }
    return paginas;
}

ChamadaModeloFac ChamadaModeloPaginaFac(const PaginaFac &p, const QString &cpf, const QString &seq,
                                        const Registros &socios)
{
    ChamadaModeloFac c;
    // Slots 0 and 1, page number and version, are filled on every page; later slots only where the
    // page fills them.
    QStringList formulas(SlotsFormula, QString());
    formulas[0] = formula(QStringLiteral("fmlPagina"), TextoPaginaFac(p.numero));
    formulas[1] = formula(QStringLiteral("fmlVersao"), TextoVersaoFac());
    // Selects the single partner on the page by the key at p.primeiro in socios; used by the two
    // pages that hold one last partner.
    const auto umSocio = [&] {
        return selecaoSocios(cpf, seq) + QStringLiteral(" and {SOCIO.cpf_cgc_socio}= '") +
               chaveSocio(socios, p.primeiro) + QLatin1Char('\'');
    };
    switch (p.tipo) {
    case TipoPaginaFac::Inicio:
        c.arquivo = QStringLiteral("FacInicio.rpt");
        c.selecao = QLatin1Char(' ') + selecaoFac(cpf, seq);
        break;
    case TipoPaginaFac::Socios:
        // controle picks the template control: 2 for partner pages, 3 for one-partner pages, the
        // default 1 for the rest.
        c.controle = 2;
        c.arquivo = QStringLiteral("FacSocio.rpt");
        // A key range from the page's first to its last partner, both read from socios in its key
        // order.
        c.selecao = selecaoSocios(cpf, seq) + QStringLiteral(" and {SOCIO.cpf_cgc_socio}>= '") +
                    chaveSocio(socios, p.primeiro) + QStringLiteral("' and {SOCIO.cpf_cgc_socio}<= '") +
                    chaveSocio(socios, p.ultimo) + QLatin1Char('\'');
        break;
    case TipoPaginaFac::SocioFim:
        c.controle = 3;
        c.arquivo = QStringLiteral("FacSocioFim.rpt");
        c.selecao = umSocio();
        poeResponsavel(formulas, cpf, seq);
        break;
    case TipoPaginaFac::SocioProdutor:
        c.controle = 3;
        c.arquivo = QStringLiteral("FacSocioProdutor.rpt");
        c.selecao = umSocio();
        poeAtividades(formulas, 2, cpf, seq);
        break;
    case TipoPaginaFac::ProdutorFim:
        c.arquivo = QStringLiteral("FacProdutorFim.rpt");
        c.selecao = selecaoFac(cpf, seq);
        poeResponsavel(formulas, cpf, seq);
        poeAtividades(formulas, 4, cpf, seq);
        break;
    case TipoPaginaFac::Fim:
        c.arquivo = QStringLiteral("FacFim.rpt");
        c.selecao = selecaoFac(cpf, seq);
        poeResponsavel(formulas, cpf, seq);
        break;
    case TipoPaginaFac::FimProdutor:
        c.arquivo = QStringLiteral("FacFimProdutor.rpt");
        c.selecao = selecaoFac(cpf, seq);
        poeResponsavel(formulas, cpf, seq);
        break;
    }
    c.formulas = formulas;
    return c;
}

void ImprimePaginasFac(const QString &cpf, const QString &seq, const std::vector<PaginaFac> &paginas, int modo,
                       const ImpressoraModelosFac &modelos)
{
    // Mode 1 goes to the report forms, which read the partners themselves; every other mode builds
    // template calls.
    if (modo == 1) {
        imprimeFormularios(cpf, seq, paginas);
        return;
    }
    // Partners are read only when some page names one, so a FAC without partner pages makes no
    // SOCIO query here.
    bool comSocios = false;
    for (const PaginaFac &p : paginas)
        comSocios = comSocios || p.primeiro >= 0;
    const Registros socios = comSocios ? LeSociosFac(cpf, seq) : Registros();
    for (const PaginaFac &p : paginas) {
        const ChamadaModeloFac chamada = ChamadaModeloPaginaFac(p, cpf, seq, socios);
        modelos ? modelos(chamada) : ImprimeModeloFac(chamada);
    }
}

void cmdImprimir_Click(int linhaSelecionada, const QString &cpf, const QString &seq,
                       const ImpressoraModelosFac &modelos, const std::function<void()> &sumiu)
{
    // A negative index means no row is selected, and the command does nothing.
    if (linhaSelecionada < 0)
        return;
    try {
        {
            // The database scope ends with the inner block, before the printer dialog opens.
            EscopoBanco banco;
            const Registros fac = banco.consulta(QStringLiteral("SELECT Flg_valid, Nu_cpf_cgc_contrib FROM CONTRIB "
                                                                "WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
                                                 {cpf, seq});
            if (fac.eof())
                throw Erro(NumeroErro::SemRegistroAtual, QStringLiteral("Nenhum registro atual."));
            // Only a FAC whose Flg_valid is exactly "S" prints.
            if (fac.texto(0) != QLatin1String("S")) {
                MsgBox(MsgFacNaoConsistida, vbOKOnly, TituloAtencao);
                return;
            }
            // After trimming blanks the key must have 11 characters, a CPF; any other length is
            // refused as not a rural producer's FAC.
            if (AparaBrancos(fac.texto(1)).size() != 11) {
                MsgBox(MsgFacSoProdutor, vbOKOnly, TituloAtencao);
                return;
            }
        }
        // Cancelling the printer choice throws ErroCancelamentoEscolha, which the handler below
        // ends silently.
        EscolheImpressoraOuErro();
        PonteiroTemporario ampulheta(Ponteiro::Ampulheta);
        if (Globais::tp_impressao == 2)
            PreparaControlesModeloFac();
        SessaoImpressao sessao;
        // The layout is always built as a producer's, since the checks above let only those
        // through.
        ImprimePaginasFac(cpf, seq, SequenciaPaginasFac(true, ContaSociosFac(cpf, seq)), Globais::tp_impressao,
                          modelos);
        // Reached only when every page printed; an exception skips it.
        sessao.termina();
    } catch (const Erro &e) {
        if (e.numero() == ErroCancelamentoEscolha)
            return;
        // The pointer is set back to normal before any message is shown.
        DefinePonteiro(Ponteiro::Padrao);
        // A FAC gone from the data file goes to sumiu when one is given; without one it falls
        // through to the general report.
        if (e.numero() == NumeroErro::SemRegistroAtual && sumiu) {
            sumiu();
            return;
        }
        ErroPendente::define(e);
        QString codigo = QString::number(e.numero());
        TrataErro(codigo);
    } catch (const std::exception &e) {
        DefinePonteiro(Ponteiro::Padrao);
        TrataErroPendente(e);
    }
}

void InstalaImpressaoFac()
{
    // sumiu holds the list by reference; it is called only within the command, while the list is
    // in use.
    frmAbreContribuinte::acoes().imprimir = [](frmAbreContribuinte &lista) {
        cmdImprimir_Click(lista.IndiceSelecionado(), lista.CpfCgcSelecionado(), lista.SequencialSelecionado(), {},
                          [&lista] { lista.FacSelecionadaSumiu(); });
    };
}
