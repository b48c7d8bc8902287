#include "ImpressaoFacModelos.h"

#include "ImpressaoFacTextos.h"
#include "relFac.h"
#include "relFacDesenho.h"

#include "BancoArquivos.h"
#include "ControleRelatorio.h"
#include "ModeloRelatorio.h"

#include <QHash>

#include <variant>
#include <vector>

namespace {
QString n(double v) { return QString::number(v, 'g', 10); }
QString aspas(const QString &t)
{
    return QLatin1Char('"') + QString(t).replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

// What each value label shows, in the template's words.
const QHash<QString, QString> &valores()
{
    static const QHash<QString, QString> v = [] {
        QHash<QString, QString> m;
        const auto c = [&m](const char *rotulo, const char *valor) {
            m.insert(QString::fromUtf8(rotulo), QString::fromUtf8(valor));
        };
        c("lblPagina", "@fmlPagina");
        c("lblVersao", "@fmlVersao");
        // Page 1.
        c("lblInscricaoEstadual", "{CONTRIB.Nu_inscricao_estadual}");
        c("lblSolicitacao", "{CONTRIB.Nu_inscricao_estadual}:solicitacao");
        c("lblCpfCnpjContrib", "{CONTRIB.Nu_cpf_cgc_contrib}:cpfcnpj");
        c("lblRegiaoFiscal", "{CONTRIB.Co_regiao_fiscal}");
        c("lblJuntaComercial", "{CONTRIB.Nu_junta_comercial}");
        c("lblNaturezaJuridica", "{CONTRIB.Co_natureza_juridica} \"  \" {NATJUR.No_natureza_juridica}");
        c("lblRazaoSocial", "{CONTRIB.No_contribuinte}");
        c("lblNomeFantasia", "{CONTRIB.No_fantasia}");
        c("lblTipoLogradouro", "{TIPLOGR.No_tipo_logradouro}");
        c("lblEndereco", "{CONTRIB.No_logradouro}");
        c("lblNumero", "{CONTRIB.Ed_numero}");
        c("lblComplemento", "{CONTRIB.Ed_complemento}");
        c("lblBairro", "{CONTRIB.No_bairro}");
        c("lblDistrito", "{CONTRIB.No_distrito}");
        c("lblCodMunicipio", "{CONTRIB.Co_municipio}");
        c("lblMunicipio", "{CONTRIB.No_municipio}");
        c("lblUf", "{CONTRIB.sg_uf}");
        c("lblCep", "{CONTRIB.Co_cep}:cep");
        c("lblDDD", "{CONTRIB.Nu_ddd}");
        c("lblFone", "{CONTRIB.Nu_tel}");
        c("lblFax", "{CONTRIB.Nu_fax}");
        c("lblEmail", "{CONTRIB.Co_email}");
        c("lblQualificacaoPredio", "{CONTRIB.Co_qualificacao_predio}:predio");
        c("lblAlvara", "{CONTRIB.Nu_alvara}");
        c("lblAreaUtilizada", "{CONTRIB.Nu_area_utilizada}:valor");
        c("lblEnderecoCorresp", "{CONTRIB.No_endereco_corresp}");
        c("lblBairroCorresp", "{CONTRIB.No_bairro_corresp}");
        c("lblDistritoCorresp", "{CONTRIB.No_distrito_corresp}");
        c("lblMunicipioCorresp", "{CONTRIB.No_municipio_corresp}");
        c("lblUfCorresp", "{CONTRIB.Sg_uf_corresp}");
        c("lblCepCorresp", "{CONTRIB.Co_cep_corresp}:cep");
        c("lblDDDCorresp", "{CONTRIB.Nu_ddd_corresp}");
        c("lblFoneCorresp", "{CONTRIB.Nu_tel_corresp}");
        c("lblFaxCorresp", "{CONTRIB.Nu_fax_corresp}");
        c("lblEmailCorresp", "{CONTRIB.Co_email_corresp}");
        c("lblTipoEstabelecimento", "{CONTRIB.Co_tipo_estab} \"  \" {TIPESTAB.No_tipo_estabelecimento}");
        c("lblCapitalSocial", "{CONTRIB.Va_capital_social}:valor");
        c("lblRegimePagamento", "{CONTRIB.Co_regime_pagam} \"  \" {REGIMPAG.No_regime_pagamento}");
        c("lblInicioAtividade", "{CONTRIB.da_inicio_ativ}:data");
        c("lblAtividadeEconomica", "{CONTRIB.Co_ativ_economica}:atividade {ATIVECON.No_atividade_economica}");
        c("lblCpfCnpjContador", "{CONTRIB.Nu_cpf_cgc_contador}:cpfcnpj");
        c("lblCRC", "{CONTRIB.Nu_crc_contador}");
        c("lblInicioEscrituracao", "{CONTRIB.da_inicio_escrituracao}:data");
        c("lblFimEscrituracao", "{CONTRIB.Da_fim_escrituracao}:data");
        c("lblNomeContador", "{CONTRIB.No_contador}");
        c("lblLivrosNoEscritorio", "{CONTRIB.In_livro_contador}:simnao");
        c("lblEnderecoContador", "{CONTRIB.No_endereco_contador}");
        c("lblContadorEmpregado", "{CONTRIB.In_contador_empregado}:simnao");
        c("lblDistritoContador", "{CONTRIB.No_distrito_contador}");
        c("lblCepContador", "{CONTRIB.Co_cep_contador}:cep");
        c("lblUfContador", "{CONTRIB.Sg_uf_contador}");
        c("lblBairroContador", "{CONTRIB.No_bairro_contador}");
        c("lblMunicipioContador", "{CONTRIB.No_municipio_contador}");
        c("lblDDDContador", "{CONTRIB.Nu_ddd_contador}");
        c("lblFoneContador", "{CONTRIB.Nu_tel_contador}");
        c("lblFaxContador", "{CONTRIB.Nu_fax_contador}");
        c("lblEmailContador", "{CONTRIB.Co_email_contador}");
        // Block 7.
        c("lblCpfCnpjSocio", "{SOCIO.Cpf_cgc_socio}:cpfcnpj");
        c("lblCargoSocio", "{SOCIO.Co_cargo_socio} \"  \" {CARGOSOC.no_cargo_socio}");
        c("lblRGSocio", "{SOCIO.Nu_rg_socio}:apara \"   \" {SOCIO.Sg_rg_orgao}:apara \"/\" {SOCIO.Sg_rg_uf}");
        c("lblNomeSocio", "{SOCIO.No_socio}");
        c("lblEnderecoSocio", "{SOCIO.No_endereco_socio}:endereco1");
        c("lblEnderecoSocio2", "{SOCIO.No_endereco_socio}:endereco2");
        c("lblBairroSocio", "{SOCIO.No_bairro_socio}");
        c("lblCepSocio", "{SOCIO.Co_cep_socio}:cep");
        c("lblDistritoSocio", "{SOCIO.No_distrito_socio}");
        c("lblMunicipioSocio", "{SOCIO.No_municipio_socio}");
        c("lblUfSocio", "{SOCIO.Sg_uf_socio}");
        c("lblDDDSocio", "{SOCIO.Nu_ddd_socio}");
        c("lblFoneSocio", "{SOCIO.Nu_tel_socio}");
        c("lblFaxSocio", "{SOCIO.Nu_fax_socio}");
        c("lblEmailSocio", "{SOCIO.Co_email_socio}");
        c("lblPercentParticipacao", "{SOCIO.Pe_part_societaria}:participacao");
        c("lblDataIniPart", "{SOCIO.Da_inicio_part_societaria}:data");
        c("lblDataFimPart", "{SOCIO.Da_fim_part_societaria}:data");
        // Block 8.
        c("lblCondicaoContribuinte", "{CONTRIB.co_condicao_contribuinte}:condicao");
        c("lblCpfProprietario", "{CONTRIB.nu_cpf_proprietario_rural}:cpfcnpj");
        c("lblNomeProprietario", "{CONTRIB.no_proprietario_rural}");
        c("lblAreaTotal", "{CONTRIB.nu_area_total}:hectares");
        c("lblAreaOutroEstado", "{CONTRIB.nu_area_outro_estado}:hectares");
        c("lblAreaArrendada", "{CONTRIB.nu_area_arrendada}:hectares");
        c("lblAreaCultivo", "{CONTRIB.nu_area_cultivo}:hectares");
        c("lblAreaPasto", "{CONTRIB.nu_area_pasto}:hectares");
        c("lblTipDoc", "{DOCUMENTO.no_documento}");
        c("lblNumeroDocumento", "{CONTRIB.nu_doc_propriedade}");
        c("lblTerminoContrato", "{CONTRIB.da_final_contr_arrend}:data");
        for (int i = 1; i <= 4; ++i)
            m.insert(QStringLiteral("lblAtvSecundariaProdutor%1").arg(i),
                     QStringLiteral("@fmlAtvSecundariaProdutor%1").arg(i));
        // Declaration.
        c("lblNomeResponsavel", "@fmlNomeResponsavel");
        c("lblCargoResponsavel", "@fmlCargoResponsavel");
        c("lblCpfResponsavel", "{CONTRIB.nu_cpf_responsavel}:cpfcnpj");
        c("lblLocal", "{CONTRIB.no_local_responsavel} \", \" hoje");
        return m;
    }();
    return v;
}

const QString JuntaCargo = QStringLiteral("junta CARGOSOC {CARGOSOC.Co_cargo_socio} = {SOCIO.Co_cargo_socio}\n");
const QString JuntaContribDoSocio = QStringLiteral(
    "junta CONTRIB {CONTRIB.Nu_cpf_cgc_contrib} = {SOCIO.Cpf_cgc_contribuinte} and {CONTRIB.Nu_sequencial} = "
    "{SOCIO.Nu_sequencial}\n");
const QString JuntaDocumento =
    QStringLiteral("junta DOCUMENTO {DOCUMENTO.co_documento} = {CONTRIB.Co_doc_propriedade}\n");

QString formulas(std::initializer_list<const char *> nomes)
{
    QString t;
    for (const char *nome : nomes)
        t += QStringLiteral("formula ") + QString::fromLatin1(nome) + QLatin1Char('\n');
    return t;
}
const char *const Atividades[] = {"fmlAtvSecundariaProdutor1", "fmlAtvSecundariaProdutor2", "fmlAtvSecundariaProdutor3",
                                  "fmlAtvSecundariaProdutor4"};

// The form's items as template lines; labels of the first partner slot repeat in a band.
QString itens(const ModeloPagina &p, double faixaY, double faixaAltura)
{
    QString t, faixa;
    Fonte atual{QString(), 0};
    const auto fonte = [&](QString &destino, const Fonte &f) {
        if (f == atual)
            return;
        atual = f;
        destino += QStringLiteral("fonte ") + aspas(f.nome) + QLatin1Char(' ') + n(f.tamanho) +
                   (f.negrito ? QStringLiteral(" negrito") : QString()) +
                   (f.italico ? QStringLiteral(" italico") : QString()) + QLatin1Char('\n');
    };
    for (const ModeloPagina::Item &item : p.itens()) {
        if (const auto *rotulo = std::get_if<RotuloModelo>(&item)) {
            const RotuloModelo &r = *rotulo;
            const QRectF &g = r.retangulo;
            if (r.nome.isEmpty()) {
                fonte(t, r.fonte);
                t += QStringLiteral("texto %1 %2 %3 %4 ").arg(n(g.x()), n(g.y()), n(g.width()), n(g.height())) +
                     aspas(r.texto) + QLatin1Char('\n');
                continue;
            }
            if (r.indice > 0)
                continue;
            const bool naFaixa = r.indice == 0;
            QString &destino = naFaixa ? faixa : t;
            fonte(destino, r.fonte);
            destino += QStringLiteral("rotulo %1 %2 %3 %4 %5 ")
                           .arg(r.nome, n(g.x()), n(naFaixa ? g.y() - faixaY : g.y()), n(g.width()), n(g.height())) +
                       valores().value(r.nome, QStringLiteral("\"\"")) +
                       (r.preservados > 0 ? QStringLiteral(" preserva %1").arg(r.preservados) : QString()) +
                       QLatin1Char('\n');
        } else if (const auto *linha = std::get_if<LinhaModelo>(&item)) {
            const LinhaModelo &l = *linha;
            t += QStringLiteral("linha %1 %2 %3 %4 espessura %5")
                     .arg(n(l.de.x()), n(l.de.y()), n(l.ate.x()), n(l.ate.y()), n(l.espessura)) +
                 (l.estilo == EstiloTraco::Pontilhado ? QStringLiteral(" pontilhada") : QString()) + QLatin1Char('\n');
        } else if (const auto *caixa = std::get_if<RetanguloModelo>(&item)) {
            const RetanguloModelo &r = *caixa;
            const QRectF &g = r.retangulo;
            t += QStringLiteral("caixa %1 %2 %3 %4 espessura %5")
                     .arg(n(g.x()), n(g.y()), n(g.width()), n(g.height()), n(r.espessura)) +
                 (r.estilo == EstiloTraco::Pontilhado ? QStringLiteral(" pontilhada") : QString()) + QLatin1Char('\n');
        } else if (const auto *figura = std::get_if<FiguraModelo>(&item)) {
            const FiguraModelo &f = *figura;
            const QRectF &g = f.retangulo;
            t += QStringLiteral("figura %1 %2 %3 %4 %5 arquivo ")
                     .arg(f.nome, n(g.x()), n(g.y()), n(g.width()), n(g.height())) +
                 aspas(DesenhoFac::ArquivoEmblemaFac) + QLatin1Char('\n');
        }
    }
    if (!faixa.isEmpty())
        t += QStringLiteral("faixa %1 %2 3\n").arg(n(faixaY), n(faixaAltura)) + faixa + QStringLiteral("fim\n");
    return t;
}

QString cabecalho(const QString &descricao, const ModeloPagina &p)
{
    return QStringLiteral("relatorio 1\n# ") + descricao +
           QStringLiteral("\n# Written from the report form's page; "
                          "regenerate it, do not edit it by hand.\n") +
           QStringLiteral("pagina %1 %2\n").arg(n(p.tamanho().width()), n(p.tamanho().height()));
}

ControleRelatorio &controle(int numero)
{
    static ControleRelatorio controles[3];
    return controles[numero - 1];
}
}

const std::vector<ArquivoModeloFac> &ArquivosModelosFac()
{
    static const std::vector<ArquivoModeloFac> a{
        {TipoPaginaFac::Inicio, QStringLiteral("FacInicio.rpt")},
        {TipoPaginaFac::Socios, QStringLiteral("FacSocio.rpt")},
        {TipoPaginaFac::SocioFim, QStringLiteral("FacSocioFim.rpt")},
        {TipoPaginaFac::SocioProdutor, QStringLiteral("FacSocioProdutor.rpt")},
        {TipoPaginaFac::ProdutorFim, QStringLiteral("FacProdutorFim.rpt")},
        {TipoPaginaFac::Fim, QStringLiteral("FacFim.rpt")},
        {TipoPaginaFac::FimProdutor, QStringLiteral("FacFimProdutor.rpt")},
    };
    return a;
}

QString TextoModeloFac(TipoPaginaFac tipo)
{
    switch (tipo) {
    case TipoPaginaFac::Inicio: {
        const relFacInicio rel;
        return cabecalho(QStringLiteral("FAC, page 1: blocks 1 to 6."), rel.pagina()) +
               QStringLiteral("dados CONTRIB\n"
                              "junta TIPESTAB {TIPESTAB.Co_tipo_estabelecimento} = {CONTRIB.Co_tipo_estab}\n"
                              "junta NATJUR {NATJUR.Co_natureza_juridica} = {CONTRIB.Co_natureza_juridica}\n"
                              "junta ATIVECON {ATIVECON.Co_atividade_economica} = {CONTRIB.Co_ativ_economica}\n"
                              "junta TIPLOGR {TIPLOGR.Sg_tipo_logradouro} = {CONTRIB.Sg_tipo_logradouro}\n"
                              "junta REGIMPAG {REGIMPAG.Co_regime_pagamento} = {CONTRIB.Co_regime_pagam}\n") +
               formulas({"fmlPagina", "fmlVersao"}) + itens(rel.pagina(), 0, 0);
    }
    case TipoPaginaFac::Socios: {
        const relFacSocio rel;
        return cabecalho(QStringLiteral("FAC, partner page: three partners of block 7."), rel.pagina()) +
               QStringLiteral("dados SOCIO\n") + JuntaCargo + QStringLiteral("ordem {SOCIO.Cpf_cgc_socio}\n") +
               formulas({"fmlPagina", "fmlVersao"}) + itens(rel.pagina(), 1695, 3780);
    }
    case TipoPaginaFac::SocioProdutor: {
        const relFacSocioProdutor rel;
        return cabecalho(QStringLiteral("FAC, a rural producer's last partner with block 8."), rel.pagina()) +
               QStringLiteral("dados SOCIO\n") + JuntaCargo + JuntaContribDoSocio + JuntaDocumento +
               formulas({"fmlPagina", "fmlVersao", Atividades[0], Atividades[1], Atividades[2], Atividades[3]}) +
               itens(rel.pagina(), 0, 0);
    }
    case TipoPaginaFac::SocioFim: {
        const relFacSocioFim rel;
        return cabecalho(QStringLiteral("FAC, the last partner with blocks 8 to 10."), rel.pagina()) +
               QStringLiteral("dados SOCIO\n") + JuntaCargo + JuntaContribDoSocio +
               formulas({"fmlPagina", "fmlVersao", "fmlNomeResponsavel", "fmlCargoResponsavel"}) +
               itens(rel.pagina(), 0, 0);
    }
    case TipoPaginaFac::ProdutorFim: {
        const relFacProdutorFim rel;
        return cabecalho(QStringLiteral("FAC, a rural producer's closing page: blocks 8 to 11."), rel.pagina()) +
               QStringLiteral("dados CONTRIB\n") + JuntaDocumento +
               formulas({"fmlPagina", "fmlVersao", "fmlNomeResponsavel", "fmlCargoResponsavel", Atividades[0],
                         Atividades[1], Atividades[2], Atividades[3]}) +
               itens(rel.pagina(), 0, 0);
    }
    case TipoPaginaFac::Fim: {
        const relFacFim rel;
        return cabecalho(QStringLiteral("FAC, closing page: blocks 8 to 10."), rel.pagina()) +
               QStringLiteral("dados CONTRIB\n") +
               formulas({"fmlPagina", "fmlVersao", "fmlNomeResponsavel", "fmlCargoResponsavel"}) +
               itens(rel.pagina(), 0, 0);
    }
    case TipoPaginaFac::FimProdutor: {
        const relFacFimProdutor rel;
        return cabecalho(QStringLiteral("FAC, a rural producer's closing page: blocks 9 to 11."), rel.pagina()) +
               QStringLiteral("dados CONTRIB\n") +
               formulas({"fmlPagina", "fmlVersao", "fmlNomeResponsavel", "fmlCargoResponsavel"}) +
               itens(rel.pagina(), 0, 0);
    }
    }
    return QString();
}

void RegistraFormatadoresFac()
{
    RegistraFormatadorRelatorio(QStringLiteral("solicitacao"), TextoSolicitacaoFac);
    RegistraFormatadorRelatorio(QStringLiteral("predio"), TextoPredioFac);
    RegistraFormatadorRelatorio(QStringLiteral("atividade"),
                                [](const QString &codigo) { return TextoAtividadeFac(codigo, QString()); });
    RegistraFormatadorRelatorio(QStringLiteral("participacao"), TextoParticipacaoFac);
    RegistraFormatadorRelatorio(QStringLiteral("endereco1"),
                                [](const QString &e) { return LinhasEnderecoSocio(e)[0]; });
    RegistraFormatadorRelatorio(QStringLiteral("endereco2"),
                                [](const QString &e) { return LinhasEnderecoSocio(e)[1]; });
    RegistraFormatadorRelatorio(QStringLiteral("hectares"), TextoHectaresFac);
    RegistraFormatadorRelatorio(QStringLiteral("condicao"), TextoCondicaoFac);
}

void PreparaControlesModeloFac()
{
    for (int i = 1; i <= 3; ++i)
        controle(i).setDestination(1);
}

void ImprimeModeloFac(const ChamadaModeloFac &chamada)
{
    RegistraFormatadoresFac();
    ControleRelatorio &c = controle(chamada.controle);
    c.setSelectionFormula(QString());
    for (int i = 0; i < chamada.formulas.size(); ++i)
        c.setFormulas(i, QString());
    c.setReportFileName(CaminhoNoPrograma(chamada.arquivo));
    c.setSelectionFormula(chamada.selecao);
    for (int i = 0; i < chamada.formulas.size(); ++i)
        c.setFormulas(i, chamada.formulas[i]);
    c.setAction(1);
}
