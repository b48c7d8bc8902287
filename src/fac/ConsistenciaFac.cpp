/*
 * Runs the consistency rules of one FAC over its stored taxpayer row and partner rows and returns
 * the findings in the order the rules meet them, asking the user nothing. Regras walks the
 * sections from identification to partners, each adding findings through anota. ConsultasDaVez
 * sits between the rules and the caller's ConsultasFac and keeps each table answer for the rest of
 * the run. A value that must be read as a number and is not throws NaoNumerico, which ends the run
 * with one closing finding after those already noted. VerificaCampoObrigatorio and
 * ConfirmaCorrecao build the two common kinds of finding.
 */
#include "ConsistenciaFac.h"

#include "Identificadores.h"
#include "Recusa.h"
#include "Texto.h"
#include "TextosFac.h"

#include <map>
#include <utility>

using namespace TextosFac;

namespace {

// The answers of one run, asked once each: the check only reads, so a code's answer cannot
// change while it runs, and a FAC with many partners asks the same few codes again and again.
class ConsultasDaVez {
public:
    explicit ConsultasDaVez(ConsultasFac &consultas) : m_consultas(consultas) {}

    // Keyed by the kind of indicator and the code, so the same code asked for two kinds is stored
    // as two answers.
    bool indicador(IndicadorConsulta qual, const QString &codigo)
    {
        return lembra(m_indicadores, std::make_pair(int(qual), codigo),
                      [&] { return m_consultas.indicador(qual, codigo); });
    }

    bool cargoCompativel(const QString &natureza, const QString &cargo)
    {
        return lembra(m_cargos, std::make_pair(natureza, cargo),
                      [&] { return m_consultas.cargoCompativel(natureza, cargo); });
    }

    // Passed through uncached: the rules ask it at most once per run, in responsavel.
    bool contadorEhSocio(const QString &chave, const QString &sequencial, const QString &cpf)
    {
        return m_consultas.contadorEhSocio(chave, sequencial, cpf);
    }

private:
    // Answers from the map when the key was asked before; otherwise asks once and stores the
    // answer, false as well as true, so a negative answer is not asked again.
    template <class Chave, class Pergunta>
    static bool lembra(std::map<Chave, bool> &respostas, const Chave &chave, Pergunta pergunta)
    {
        const auto it = respostas.find(chave);
        if (it != respostas.end())
            return it->second;
        const bool sim = pergunta();
        respostas.emplace(chave, sim);
        return sim;
    }

    ConsultasFac &m_consultas;
    std::map<std::pair<int, QString>, bool> m_indicadores;
    std::map<std::pair<QString, QString>, bool> m_cargos;
};

// A finding put as a Yes/No/Cancel question that opens the editor at the destination on Yes.
AchadoFac pergunta(const QString &texto, const QString &titulo, DestinoEdicao destino)
{
    return AchadoFac{texto, titulo, true, std::move(destino)};
}

// Puts QuebraLinha between the parts: {"a", "b", "c"} gives "a", break, "b", break, "c"; no break
// comes before the first part.
QString linhas(std::initializer_list<QString> partes)
{
    QString texto;
    for (const QString &p : partes) {
        if (!texto.isEmpty())
            texto += QuebraLinha;
        texto += p;
    }
    return texto;
}

// A destination at a given control of a tab, within the partner whose code is given when there is
// one.
DestinoEdicao campo(AbaEditor aba, const QString &controle, const QString &socio = QString())
{
    return DestinoEdicao{aba, socio, true, controle};
}

// A destination that opens only the tab, with no control.
DestinoEdicao so(AbaEditor aba) { return DestinoEdicao{aba, QString(), false, QString()}; }

// A stored number as the rules compare it; no number never meets a comparison.
bool maior(const std::optional<double> &a, const std::optional<double> &b) { return a && b && *a > *b; }

// Holds the FAC, its taxpayer row, the cached lookups and the findings gathered so far. Each
// section reads columns through c() and adds findings through anota, so the order of the calls in
// executa is the order in which the user is asked.
class Regras {
public:
    Regras(const FacLida &fac, ConsultasFac &consultas) : m_fac(fac), m_c(fac.contrib), m_consultas(consultas) {}

    std::vector<AchadoFac> executa()
    {
        // A NaoNumerico from any section stops the sections after it. The findings already noted
        // stay, followed by the closing finding.
        try {
            identificacao();
            endereco();
            correspondencia();
            qualificacao();
            compatibilidade();
            contador();
            produtorRural();
            responsavel();
            socios();
        } catch (const NaoNumerico &n) {
            // The last field marks the finding as ending the check, so the user is told rather
            // than asked.
            anota(AchadoFac{linhas({QStringLiteral("O campo %1 não contém um número: \"%2\".").arg(n.rotulo, n.valor),
                                    QStringLiteral("A FAC não foi consistida.")}),
                            TituloTrataErro, false, DestinoEdicao{}, true});
        }
        return std::move(m_achados);
    }

private:
    // A value the rules must compare as a number and cannot: the check ends there.
    struct NaoNumerico {
        QString rotulo;
        QString valor;
    };
    // Throws with the label and the raw text so the closing message can name the field and what it
    // held.
    static double numero(const QString &texto, const QString &rotulo)
    {
        const std::optional<double> n = NumeroArmazenado(texto);
        if (!n)
            throw NaoNumerico{rotulo, texto};
        return *n;
    }

    QString c(const char *coluna) const { return m_c.texto(QString::fromLatin1(coluna)); }

    // A finding that may be absent: nothing is added when the helper returned none.
    void anota(std::optional<AchadoFac> achado)
    {
        if (achado)
            m_achados.push_back(std::move(*achado));
    }
    void anota(AchadoFac achado) { m_achados.push_back(std::move(achado)); }

    // A required taxpayer column adds a finding only when its stored text is empty.
    void obrigatorio(const QString &rotulo, const char *coluna, AbaEditor aba, const char *controle)
    {
        anota(VerificaCampoObrigatorio(rotulo, c(coluna), aba, QString::fromLatin1(controle)));
    }

    void identificacao()
    {
        const QString inscricao = c("Nu_inscricao_estadual");
        if (!inscricao.isEmpty() && !ValidaInscricaoEstadual(inscricao))
            anota(pergunta(linhas({QStringLiteral("Inscrição Estadual incorreta."), CorrigirAgora}), Atencao,
                           campo(AbaEditor::Identificacao, QStringLiteral("txtInscricao"))));
        obrigatorio(QStringLiteral("Nome/Razão Social"), "No_contribuinte", AbaEditor::Identificacao, "txtRazaoSocial");
        const QString natureza = c("Co_natureza_juridica");
        // Whether this legal nature needs a registry number comes from the lookups; an empty
        // nature is not asked.
        if (!natureza.isEmpty() && m_consultas.indicador(IndicadorConsulta::JuntaComercial, natureza))
            obrigatorio(QStringLiteral("Junta Comercial"), "Nu_junta_comercial", AbaEditor::Identificacao,
                        "txtJuntaComercial");
        // The CNPJ test trims blanks first, and a key of CNPJ length requires the share capital.
        if (AparaBrancos(c("Nu_cpf_cgc_contrib")).size() == TamanhoCNPJ)
            obrigatorio(QStringLiteral("Capital Social"), "Va_capital_social", AbaEditor::Identificacao,
                        "txtCapitalSocial");
        // Without a registration the start date must be left out. Passing the date as both values
        // with false yields a finding exactly when the date is filled in, since ConfirmaCorrecao
        // returns none on an empty value.
        if (!inscricao.isEmpty())
            obrigatorio(QStringLiteral("Data de Início da Atividade"), "da_inicio_ativ", AbaEditor::Identificacao,
                        "txtDataInicioAtv");
        else
            anota(ConfirmaCorrecao(c("da_inicio_ativ"), c("da_inicio_ativ"), false, AbaEditor::Identificacao,
                                   QStringLiteral("Se a Inscrição Estadual não for informada, omitir Data Início "
                                                  "Atividade.")));
    }

    void endereco()
    {
        obrigatorio(QStringLiteral("Tipo de Logradouro"), "Sg_tipo_logradouro", AbaEditor::Endereco, "cmbTpLogr");
        obrigatorio(QStringLiteral("Nome do Logradouro"), "No_logradouro", AbaEditor::Endereco, "txtLogradouro");
        obrigatorio(QStringLiteral("Bairro"), "No_bairro", AbaEditor::Endereco, "txtBairro");
        if (c("Nu_cpf_cgc_contrib").size() == TamanhoCNPJ) {
            obrigatorio(QStringLiteral("Nº do Alvará"), "Nu_alvara", AbaEditor::Endereco, "txtAlvara");
            obrigatorio(QStringLiteral("Área Utilizada"), "Nu_area_utilizada", AbaEditor::Endereco, "txtAreaUtilizada");
        }
        const QString uf = c("sg_uf");
        const QString regime = c("Co_regime_pagam");
        // The address-state rule needs both the state and the payment regime, and restrito comes
        // from the regime. Example: a restricted regime with a state other than UfCadastradora
        // makes the pair incompatible and adds the finding; an unrestricted regime passes with any
        // state.
        if (!uf.isEmpty() && !regime.isEmpty()) {
            const bool restrito = m_consultas.indicador(IndicadorConsulta::RestricaoMesmoEstado, regime);
            anota(ConfirmaCorrecao(uf, regime, !(restrito && uf != UfCadastradora), AbaEditor::Endereco,
                                   QStringLiteral("Contribuinte deve possuir endereço no Estado cadastrador")));
        } else {
            // Reached when either value is empty; it adds a finding only when the state itself is
            // empty.
            obrigatorio(QStringLiteral("UF"), "sg_uf", AbaEditor::Endereco, "cmbUf");
        }
        // In the home state the municipality comes from its list, opened by the picker button.
        obrigatorio(QStringLiteral("Município"), "No_municipio", AbaEditor::Endereco,
                    uf == UfCadastradora ? "cmdMunicipio" : "txtMunicipio");
        obrigatorio(QStringLiteral("Cep"), "Co_cep", AbaEditor::Endereco, "txtCep");
    }

    void correspondencia()
    {
        obrigatorio(QStringLiteral("Endereço (correspondência)"), "No_endereco_corresp", AbaEditor::Correspondencia,
                    "txtEnderecoCorresp");
        obrigatorio(QStringLiteral("Bairro (correspondência)"), "No_bairro_corresp", AbaEditor::Correspondencia,
                    "txtBairroCorresp");
        obrigatorio(QStringLiteral("Município (correspondência)"), "No_municipio_corresp", AbaEditor::Correspondencia,
                    "txtMunicipioCorresp");
        obrigatorio(QStringLiteral("UF (correspondência)"), "Sg_uf_corresp", AbaEditor::Correspondencia,
                    "cmbUfCorresp");
        obrigatorio(QStringLiteral("Cep (correspondência)"), "Co_cep_corresp", AbaEditor::Correspondencia,
                    "txtCepCorresp");
    }

    void qualificacao()
    {
        constexpr AbaEditor aba = AbaEditor::Qualificacao;
        obrigatorio(QStringLiteral("Natureza Juridica"), "Co_natureza_juridica", aba, "cmbNatJur");
        obrigatorio(QStringLiteral("Região Fiscal"), "Co_regiao_fiscal", aba, "cmbRegFis");
        obrigatorio(QStringLiteral("Regime de Enquadramento"), "Co_regime_enquadram", aba, "cmbRegEnq");
        const QString tipo = c("Co_tipo_estab");
        const QString chave = c("Nu_cpf_cgc_contrib");
        if (!tipo.isEmpty() && chave.size() == TamanhoCNPJ) {
            // The order number of the CNPJ: "0001" is the head office.
            const bool matriz = chave.mid(8, 4) == QLatin1String("0001");
            const std::optional<double> numero = NumeroArmazenado(tipo);
            const QString mensagem =
                QStringLiteral("Tipo de Estabelecimento incompatível segundo raiz do CNPJ do contribuinte");
            // NumeroArmazenado gives none for a type that is not a number, and none equals neither
            // 1 nor 2, so such a type adds nothing. Type 1 at a branch or type 2 at the head
            // office always adds the finding, because both values are filled and the pair is
            // passed as incompatible.
            if (numero == 1.0 && !matriz)
                anota(ConfirmaCorrecao(tipo, chave, false, aba, mensagem));
            else if (numero == 2.0 && matriz)
                anota(ConfirmaCorrecao(tipo, chave, false, aba, mensagem));
        } else {
            // Also reached when the type is filled and the key is not of CNPJ length; nothing is
            // added then.
            obrigatorio(QStringLiteral("Tipo de Estabelecimento"), "Co_tipo_estab", aba, "cmbTipEst");
        }
        obrigatorio(QStringLiteral("Regime de Pagamento"), "Co_regime_pagam", aba, "cmbRegPag");
        obrigatorio(QStringLiteral("Atividade Econômica"), "Co_ativ_economica", aba, "txtAtvEco");
    }

    void compatibilidade()
    {
        constexpr AbaEditor aba = AbaEditor::Qualificacao;
        const QString natureza = c("Co_natureza_juridica");
        const QString chave = c("Nu_cpf_cgc_contrib");
        const QString atividade = c("Co_ativ_economica");
        const QString enquadramento = c("Co_regime_enquadram");
        const QString pagamento = c("Co_regime_pagam");
        const QString tipo = c("Co_tipo_estab");
        // The compatibility flags are stored on the row itself. Each pair below adds a finding
        // only when both of its values are filled and its flag reads no.
        const auto flag = [this](const char *coluna) { return m_c.simNao(QString::fromLatin1(coluna)); };
        anota(ConfirmaCorrecao(natureza, chave, flag("Flg_natjur_tippes"), aba,
                               chave.size() == TamanhoCPF
                                   ? QStringLiteral("Pessoa Física (CPF) não pode ter esta Natureza Jurídica.")
                                   : QStringLiteral("Pessoa Jurídica (CNPJ) não pode ter esta Natureza Jurídica.")));
        anota(ConfirmaCorrecao(atividade, enquadramento, flag("Flg_atveco_regenq"), aba,
                               QStringLiteral("Atividade Econômica e Regime de Enquadramento incompatíveis")));
        anota(ConfirmaCorrecao(atividade, pagamento, flag("Flg_atveco_regpag"), aba,
                               QStringLiteral("Atividade Econômica e Regime de Pagamento incompatíveis")));
        anota(ConfirmaCorrecao(natureza, enquadramento, flag("Flg_natjur_regenq"), aba,
                               QStringLiteral("Natureza Jurídica e Regime de Enquadramento incompatíveis")));
        anota(ConfirmaCorrecao(natureza, atividade, flag("Flg_atveco_natjur"), aba,
                               QStringLiteral("Natureza Jurídica e Atividade Econômica incompatíveis")));
        anota(ConfirmaCorrecao(natureza, pagamento, flag("Flg_natjur_regpag"), aba,
                               QStringLiteral("Natureza Jurídica e Regime de Pagamento incompatíveis")));
        anota(ConfirmaCorrecao(natureza, tipo, flag("Flg_natjur_tipest"), aba,
                               QStringLiteral("Natureza Jurídica e Tipo de Estabelecimento incompatíveis")));
    }

    void contador()
    {
        const QString enquadramento = c("Co_regime_enquadram");
        // The accountant block applies only to regimes the lookups flag for it; an empty regime
        // skips the block.
        if (enquadramento.isEmpty() || !m_consultas.indicador(IndicadorConsulta::Contador, enquadramento))
            return;
        constexpr AbaEditor aba = AbaEditor::Contador;
        obrigatorio(QStringLiteral("Cpf/CNPJ do Contador"), "Nu_cpf_cgc_contador", aba, "txtCpfCgcCont");
        // A CRC left in its input mask was stored as underscores: that is no CRC.
        anota(VerificaCampoObrigatorio(QStringLiteral("Crc do Contador"), CrcArmazenado(c("Nu_crc_contador")), aba,
                                       QStringLiteral("txtNuCRC")));
        obrigatorio(QStringLiteral("Nome do Contador"), "No_contador", aba, "txtNomeCont");
        obrigatorio(QStringLiteral("Endereço (contador)"), "No_endereco_contador", aba, "txtEnderecoCont");
        obrigatorio(QStringLiteral("Bairro (contador)"), "No_bairro_contador", aba, "txtBairroCont");
        obrigatorio(QStringLiteral("Município (contador)"), "No_municipio_contador", aba, "txtMunicipioCont");
        obrigatorio(QStringLiteral("UF (contador)"), "Sg_uf_contador", aba, "cmbUfCont");
        obrigatorio(QStringLiteral("Cep (contador)"), "Co_cep_contador", aba, "txtCepCont");
        if (!c("Nu_inscricao_estadual").isEmpty())
            obrigatorio(QStringLiteral("Data de Início de Escrituração"), "da_inicio_escrituracao", aba,
                        "txtDataInicioEscrituracao");
        else
            anota(ConfirmaCorrecao(c("da_inicio_escrituracao"), c("da_inicio_escrituracao"), false, aba,
                                   QStringLiteral("Se a Inscrição Estadual não for informada, omitir Data Início "
                                                  "Escrituração.")));
    }

    void produtorRural()
    {
        // The rural-producer block applies only to a taxpayer whose key has CPF length.
        if (c("Nu_cpf_cgc_contrib").size() != TamanhoCPF)
            return;
        constexpr AbaEditor aba = AbaEditor::ProdutorRural;
        obrigatorio(QStringLiteral("Condição do Contribuinte"), "co_condicao_contribuinte", aba,
                    "cmbCondicaoContribuinte");
        obrigatorio(QStringLiteral("Documento de propriedade"), "Co_doc_propriedade", aba, "cmbTipDoc");
        // A property document code "01" also requires the end date of the contract.
        if (c("Co_doc_propriedade") == QLatin1String("01"))
            obrigatorio(QStringLiteral("Data término contrato"), "da_final_contr_arrend", aba, "txtTerminoContrato");
        obrigatorio(QStringLiteral("Área total da propriedade"), "nu_area_total", aba, "txtAreaTotal");
        obrigatorio(QStringLiteral("Área em outro Estado"), "nu_area_outro_estado", aba, "txtAreaOutroEstado");
        obrigatorio(QStringLiteral("Área arrendada"), "nu_area_arrendada", aba, "txtAreaArrendada");
        obrigatorio(QStringLiteral("Área de cultivo"), "nu_area_cultivo", aba, "txtAreaCultivo");
        obrigatorio(QStringLiteral("Área de pasto"), "nu_area_pasto", aba, "txtAreaPasto");
        areas();
        const QString condicao = c("co_condicao_contribuinte");
        // Condition "08" and an empty condition need no owner. Any other condition requires the
        // owner's CPF and name, and "02" also rejects an owner CPF equal to the taxpayer's key.
        if (!condicao.isEmpty() && condicao != QLatin1String("08")) {
            obrigatorio(QStringLiteral("CPF do proprietário"), "nu_cpf_proprietario_rural", aba, "txtCpfProprietario");
            obrigatorio(QStringLiteral("Nome do proprietário"), "no_proprietario_rural", aba, "txtNomeProprietario");
            if (condicao == QLatin1String("02") && c("nu_cpf_proprietario_rural") == c("Nu_cpf_cgc_contrib"))
                anota(
                    pergunta(linhas({QStringLiteral("Para Arrendamento, CPF do proprietário não pode ser"),
                                     QStringLiteral("igual ao CPF do titular da inscrição estadual."), CorrigirAgora}),
                             Aviso, campo(aba, QStringLiteral("txtCpfProprietario"))));
        }
    }

    // Every part of the property against its total: one message, naming the last comparison
    // that failed.
    void areas()
    {
        const QString textoTotal = c("nu_area_total");
        // Without a total nothing is compared. A total that is not a number ends the check through
        // numero.
        if (textoTotal.isEmpty())
            return;
        // An empty part is none and never meets a comparison; a filled part that is not a number
        // ends the check.
        const auto area = [this](const char *coluna, const QString &rotulo) -> std::optional<double> {
            const QString t = c(coluna);
            return t.isEmpty() ? std::nullopt : std::optional<double>(numero(t, rotulo));
        };
        const std::optional<double> total = numero(textoTotal, QStringLiteral("Área total da propriedade"));
        const std::optional<double> arrendada = area("nu_area_arrendada", QStringLiteral("Área arrendada"));
        const std::optional<double> cultivo = area("nu_area_cultivo", QStringLiteral("Área de cultivo"));
        const std::optional<double> pasto = area("nu_area_pasto", QStringLiteral("Área de pasto"));
        const std::optional<double> outroEstado = area("nu_area_outro_estado", QStringLiteral("Área em outro Estado"));
        const QString superior = linhas(
            {QStringLiteral(" não pode ser"), QStringLiteral("superior à área total da propriedade."), CorrigirAgora});
        QString rotulo;
        QString cauda = superior;
        // Each failing comparison overwrites the label, so the message names the last failure in
        // this order. Example: with total 100, cultivation 60 and pasture 50 each pass alone, but
        // their sum of 110 exceeds 100, so the sum is named.
        if (maior(arrendada, total))
            rotulo = QStringLiteral("Área arrendada");
        if (maior(cultivo, total))
            rotulo = QStringLiteral("Área de cultivo");
        if (maior(pasto, total))
            rotulo = QStringLiteral("Área de pasto");
        if (cultivo && pasto && maior(std::optional<double>(*cultivo + *pasto), total))
            rotulo = QStringLiteral("Área de cultivo mais a área de pasto");
        // Area in another state fails already at equality and brings its own ending. Example:
        // total 100 and other-state 100 name it even when cultivation also exceeded the total.
        if (outroEstado && total && *outroEstado >= *total) {
            rotulo = QStringLiteral("Área em outro Estado");
            cauda = linhas({QStringLiteral(" não pode compreender"), QStringLiteral("toda a área da propriedade."),
                            CorrigirAgora});
        }
        // At most one finding covers all the areas, and it always opens at the total area control.
        if (!rotulo.isEmpty())
            anota(pergunta(rotulo + cauda, Aviso, campo(AbaEditor::ProdutorRural, QStringLiteral("txtAreaTotal"))));
    }

    void responsavel()
    {
        constexpr AbaEditor aba = AbaEditor::Responsavel;
        const QString cpf = c("nu_cpf_responsavel");
        const QString chave = c("Nu_cpf_cgc_contrib");
        // With a responsible CPF, the lookups must find it as the accountant or a partner of this
        // FAC; the finding also needs a filled key. Without a CPF, the required-field finding is
        // added.
        if (!cpf.isEmpty())
            anota(ConfirmaCorrecao(chave, cpf, m_consultas.contadorEhSocio(chave, c("Nu_sequencial"), cpf), aba,
                                   QStringLiteral("O responsável deve ser cadastrado como contador ou dentre os "
                                                  "sócios")));
        else
            obrigatorio(QStringLiteral("Cpf do Responsável"), "nu_cpf_responsavel", aba, "txtCpfResponsavel");
        obrigatorio(QStringLiteral("Município onde se encontra o declarante (responsável)"), "no_local_responsavel",
                    aba, "txtLocalResponsavel");
    }

    void socios()
    {
        constexpr AbaEditor aba = AbaEditor::Socios;
        const QString chave = AparaBrancos(c("Nu_cpf_cgc_contrib"));
        const QString natureza = c("Co_natureza_juridica");
        const QString pagamento = c("Co_regime_pagam");
        const QString inscricao = c("Nu_inscricao_estadual");

        // A FAC with no partners gets a question that opens only the partners tab. The checks
        // after the loop still run on zero counts, so a CPF taxpayer also gets the missing-holder
        // finding.
        if (m_fac.socios.empty())
            anota(pergunta(
                linhas({QStringLiteral("Quadro de sócios não informado."), QStringLiteral("Preencher agora ?")}), Aviso,
                so(aba)));

        // Procurators are counted apart; every other partner counts in socios, and a dependent
        // counts in both socios and dependentes.
        int procuradores = 0;
        int socios = 0;
        int dependentes = 0;
        bool titular = false;
        double totalParticipacao = 0;
        // Each column's name looked up once for all the partners.
        const ColunaFac colCodigo(QStringLiteral("Cpf_cgc_socio")), colCargo(QStringLiteral("Co_cargo_socio")),
            colParticipacao(QStringLiteral("Pe_part_societaria")), colNome(QStringLiteral("No_socio")),
            colRg(QStringLiteral("Nu_rg_socio")), colRgOrgao(QStringLiteral("Sg_rg_orgao")),
            colRgUf(QStringLiteral("Sg_rg_uf")), colEndereco(QStringLiteral("No_endereco_socio")),
            colBairro(QStringLiteral("No_bairro_socio")), colMunicipio(QStringLiteral("No_municipio_socio")),
            colUf(QStringLiteral("Sg_uf_socio")), colCep(QStringLiteral("Co_cep_socio")),
            colInicio(QStringLiteral("Da_inicio_part_societaria")), colFim(QStringLiteral("Da_fim_part_societaria"));
        for (const LinhaFac &s : m_fac.socios) {
            const auto t = [&s](const ColunaFac &coluna) { return coluna.texto(s); };
            const QString codigo = t(colCodigo);
            const qsizetype tamanho = AparaBrancos(codigo).size();
            const QString cargo = t(colCargo);
            const QString participacao = t(colParticipacao);
            // Read where a rule needs it, so the findings before it are asked first.
            const auto percentual = [&] {
                // An empty participation counts as zero; any other text that is not a number ends
                // the check, naming the partner's code.
                const QString texto = participacao.isEmpty() ? QStringLiteral("0") : participacao;
                if (const std::optional<double> n = NumeroArmazenado(texto))
                    return *n;
                throw NaoNumerico{QStringLiteral("Participação Societária (sócio %1)").arg(codigo), texto};
            };
            // Required partner fields carry the partner's code, so Yes opens the editor on that
            // partner.
            const auto obrigatorioSocio = [&](const QString &rotulo, const ColunaFac &coluna, const char *controle) {
                const QString valor = t(coluna);
                if (valor.isEmpty())
                    anota(VerificaCampoObrigatorio(rotulo, valor, aba, QString::fromLatin1(controle), codigo));
            };

            if (cargo == CargoProcurador) {
                ++procuradores;
            } else {
                ++socios;
                if (cargo == CargoDependente)
                    ++dependentes;
            }

            if (tamanho == TamanhoCNPJ && !pagamento.isEmpty())
                anota(ConfirmaCorrecao(pagamento, codigo,
                                       m_consultas.indicador(IndicadorConsulta::SocioPodeCgc, pagamento), aba,
                                       QStringLiteral("Regime de Pagamento não permite sócio Pessoa Jurídica "
                                                      "(CNPJ)")));
            obrigatorioSocio(QStringLiteral("Nome do Sócio"), colNome, "txtNomeSocio");

            // Short-circuiting reads the participation only after the other tests pass, so a
            // non-numeric value can throw here only for a CPF partner of a CPF taxpayer. The
            // holder needs the stored participation divided by 100 to equal 100 and the partner
            // code to equal the trimmed key.
            if (tamanho == TamanhoCPF && chave.size() == TamanhoCPF && percentual() / 100 == 100 && codigo == chave)
                titular = true;

            // RG, its issuer and its state are required for CPF partners other than dependents.
            if (tamanho == TamanhoCPF && cargo != CargoDependente) {
                obrigatorioSocio(QStringLiteral("RG do Sócio"), colRg, "txtRGSocio");
                obrigatorioSocio(QStringLiteral("Órgão Expedidor do RG do Sócio"), colRgOrgao, "txtRGOrgao");
                obrigatorioSocio(QStringLiteral("Uf do RG do Sócio)"), colRgUf, "cmbRGUf");
            }
            obrigatorioSocio(QStringLiteral("Cargo do Sócio"), colCargo, "cmbCargoSocio");
            obrigatorioSocio(QStringLiteral("Endereço (sócio)"), colEndereco, "txtEnderecoSocio");
            obrigatorioSocio(QStringLiteral("Bairro (sócio)"), colBairro, "txtBairroSocio");
            obrigatorioSocio(QStringLiteral("Município (sócio)"), colMunicipio, "txtMunicipioSocio");
            // A partner whose trimmed code has the length TamanhoCPE is not asked for state and
            // postal code.
            if (tamanho != TamanhoCPE) {
                obrigatorioSocio(QStringLiteral("Uf (sócio)"), colUf, "cmbUfSocio");
                obrigatorioSocio(QStringLiteral("Cep (sócio)"), colCep, "txtCepSocio");
            }
            const QString inicio = t(colInicio);
            // With a registration the partner's start date is required. Without one, a start date
            // on any partner but a procurator adds a question.
            if (!inscricao.isEmpty())
                obrigatorioSocio(QStringLiteral("Data de Início da Paticipação Societária (sócio)"),
                                 colInicio, "txtDataInicioPartSocio");
            else if (!inicio.isEmpty() && cargo != CargoProcurador)
                anota(pergunta(QStringLiteral("Se a Inscrição Estadual não for informada, omitir Início "
                                              "Participação do sócio."),
                               Atencao, campo(aba, QStringLiteral("txtDataInicioPartSocio"), codigo)));
            // The role checks, the percentage rule and the total apply only to a partner with a
            // role.
            if (!cargo.isEmpty()) {
                if (!m_consultas.cargoCompativel(natureza, cargo))
                    anota(pergunta(
                        linhas({QStringLiteral("Natureza Jurídica e Cargo de Sócio incompatíveis"), CorrigirAgora}),
                        Aviso, campo(aba, QStringLiteral("cmbCargoSocio"), codigo)));
                const double valor = percentual();
                // A role the lookups flag here may not carry a percentage above zero; the answer
                // is cached per role for the run.
                const bool semPercentual = m_consultas.indicador(IndicadorConsulta::RestricaoPercentual, cargo);
                if (semPercentual && valor > 0)
                    anota(pergunta(linhas({QStringLiteral("Cargo de Sócio não permite percentual de participação"),
                                           CorrigirAgora}),
                                   Aviso, campo(aba, QStringLiteral("cmbCargoSocio"), codigo)));
                // Only partners with no end date add to the total, each at its value divided by
                // 100. Example: stored 5000 and 5000 add 50 and 50, a total of 100.
                if (t(colFim).isEmpty())
                    totalParticipacao += valor / 100;
            }
        }

        // For natures flagged for it, the total must read "100" as NumeroParaTexto writes it; the
        // text form is compared, not the double.
        if (m_consultas.indicador(IndicadorConsulta::FechaPercentual, natureza) &&
            NumeroParaTexto(totalParticipacao) != QLatin1String("100"))
            anota(pergunta(linhas({QStringLiteral("Somatório dos percentuais de participação dos sócios deve "
                                                  "perfazer 100%"),
                                   CorrigirAgora}),
                           Aviso, campo(aba, QStringLiteral("txtParticipacaoSocio"))));

        // For a CPF taxpayer, a missing holder takes precedence in the message. Otherwise, more
        // than one non-dependent partner or more than one procurator adds the one-partner message.
        // Example: a holder and two dependents pass, since socios 3 minus dependentes 2 is 1.
        if (chave.size() == TamanhoCPF && (!titular || socios - dependentes > 1 || procuradores > 1)) {
            const QString texto =
                !titular
                    ? linhas({QStringLiteral("O titular da inscrição deve estar cadastrado"),
                              QStringLiteral("entre os sócios, com participação de 100 %."), CorrigirAgora})
                    : linhas({QStringLiteral("Para esta Natureza Jurídica é permitido apenas um"),
                              QStringLiteral("sócio e dependentes e, se for o caso, um procurador."), CorrigirAgora});
            anota(pergunta(texto, Atencao, campo(aba, QStringLiteral("lstSocio"))));
        }
        // This rule counts dependents among the partners. Its finding is only shown: it is not a
        // question and has no destination.
        if ((socios > 1 || procuradores > 1) && m_consultas.indicador(IndicadorConsulta::RestricaoSocio, natureza))
            anota(AchadoFac{linhas({QStringLiteral("Para esta Natureza Jurídica é permitido apenas"),
                                    QStringLiteral("um sócio e, se for o caso, um procurador.")}),
                            Atencao, false, DestinoEdicao{}});
    }

    // These are references: the FacLida given to the constructor must outlive the Regras, and
    // ConsisteFac keeps both within one call.
    const FacLida &m_fac;
    const LinhaFac &m_c;
    // The cache lives as long as this Regras, so answers are reused only within one check.
    ConsultasDaVez m_consultas;
    std::vector<AchadoFac> m_achados;
};

}

// Each call builds fresh rules and a fresh cache, so table answers are never carried from one
// check to the next.
std::vector<AchadoFac> ConsisteFac(const FacLida &fac, ConsultasFac &consultas)
{
    return Regras(fac, consultas).executa();
}

// Gives none for any non-empty value, blanks included. An empty value gives a question that opens
// the editor at the control, within the partner when socio is given.
std::optional<AchadoFac> VerificaCampoObrigatorio(const QString &rotulo, const QString &valor, AbaEditor aba,
                                                  const QString &controle, const QString &socio)
{
    if (!valor.isEmpty())
        return std::nullopt;
    return pergunta(QStringLiteral("Campo obrigatório não preenchido : ") + rotulo + QStringLiteral(".") + QuebraLinha +
                        QStringLiteral("Preencher este campo agora ?"),
                    Aviso, DestinoEdicao{aba, socio, true, controle});
}

// Gives none when either value is empty or the pair is compatible, so a rule on an unfilled field
// stays silent. Otherwise it gives a question that opens only the tab.
std::optional<AchadoFac> ConfirmaCorrecao(const QString &a, const QString &b, bool compativel, AbaEditor aba,
                                          const QString &mensagem)
{
    if (a.isEmpty() || b.isEmpty() || compativel)
        return std::nullopt;
    return pergunta(mensagem + QuebraLinha + CorrigirAgora, Aviso, so(aba));
}
