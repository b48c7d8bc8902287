/*
 * Lays out and fills the FAC's printed pages. Each form's constructor draws its fixed frame,
 * headings, boxes and named labels onto m_pagina through the DesenhoFac helpers. The Adiciona
 * methods then read the taxpayer's data and set those labels by name with defineTexto, and
 * Imprimir adds page number and version before printing. A label name given at layout time must
 * match the name the fill code uses for a value to reach its box. Partner labels also carry a slot
 * index, so one page can hold three partners, and relFacSocio empties them after each print so its
 * page model can take the next three.
 */
#include "relFac.h"

#include "ImpressaoFacDados.h"
#include "ImpressaoFacTextos.h"
#include "relFacDesenho.h"

#include "Datas.h"
#include "Identificadores.h"
#include "Texto.h"

#include <algorithm>
#include <initializer_list>

using namespace DesenhoFac;

namespace {
// Turns this file's UTF-8 literals into QString, so accented captions and column names keep their
// characters.
const QString L(const char *texto) { return QString::fromUtf8(texto); }

// The partner labels of block 7, in the order they are filled.
const char *const RotulosSocio[] = {"lblCpfCnpjSocio",  "lblCargoSocio",     "lblRGSocio",     "lblNomeSocio",
                                    "lblEnderecoSocio", "lblEnderecoSocio2", "lblBairroSocio", "lblCepSocio",
                                    "lblDistritoSocio", "lblMunicipioSocio", "lblUfSocio",     "lblDDDSocio",
                                    "lblFoneSocio",     "lblFaxSocio",       "lblEmailSocio",  "lblPercentParticipacao",
                                    "lblDataIniPart",   "lblDataFimPart"};

// The first page's blocks stacked from the top of the frame: a heading band, then its rows.
class Pilha {
public:
    // e and d are the frame's left and right x, and y is the running top, moved down by each
    // heading and row so the blocks stack without gaps. Example: from 1695, a heading ends at 1980
    // and a default row then ends at 2340.
    Pilha(ModeloPagina &p, double e, double d, double y) : m_p(p), m_e(e), m_d(d), m_y(y) {}
    void titulo(const QString &texto)
    {
        // The heading band is 285 tall, the same amount the cursor then moves.
        Titulo(m_p, m_e, m_d, m_y, 285, texto);
        m_y += 285;
    }
    // A row of 360 (or the height given) with its boxes as (x, caption, label).
    void linha(QList<Celula> celulas, double altura = 360, double direita = 0)
    {
        // A right x of 0 lets Linhas use the frame's right edge. A positive one stops the row's
        // rules there, as the accountant rows do at 7000.
        Linhas(m_p, m_e, m_d, {Linha{m_y, m_y + altura, std::move(celulas), direita}});
        m_y += altura;
    }
    // Bottom of the last block added, used to close the frame and to place what follows it.
    double y() const { return m_y; }

private:
    // Held by reference, so the Pilha must not outlive the form whose page it draws on.
    ModeloPagina &m_p;
    double m_e, m_d, m_y;
};

// Packs block 8's geometry. The frame is 10260 wide from e, the heading band sits 285 above the
// first row boundary, and the row boundaries and activity-line tops are copied in order.
// BlocoProdutor reads six and four of them, so the lists must hold that many. Example: fins
// starting at 5865 put the heading at 5580, where the partner block above ends.
GeometriaProdutor geometriaProdutor(double e, double deslocamento, std::initializer_list<double> fins,
                                    std::initializer_list<double> atividades, const QString &legendaAreaTotal)
{
    GeometriaProdutor g;
    g.xEsquerda = e;
    g.xDireita = e + 10260;
    g.deslocamento = deslocamento;
    g.yTitulo = *fins.begin() - 285;
    std::copy(fins.begin(), fins.end(), g.fimLinhas);
    std::copy(atividades.begin(), atividades.end(), g.yAtividades);
    g.legendaAreaTotal = legendaAreaTotal;
    return g;
}

// Width 0 makes Linhas size the value label from this cell to the next cell or the row's right
// edge. An empty label name gives a caption-only box.
Celula cel(double x, const char *legenda, const char *rotulo = "", Fonte fonte = FonteValor)
{
    return Celula{x, L(legenda), L(rotulo), 0, fonte};
}
}

void FormularioFac::imprimePagina(int pagina)
{
    // Both labels are set just before the print, so each printed page carries its own number and
    // the version text.
    m_pagina.defineTexto(QStringLiteral("lblPagina"), TextoPaginaFac(pagina));
    m_pagina.defineTexto(QStringLiteral("lblVersao"), TextoVersaoFac());
    m_pagina.Imprimir();
}

void FormularioFac::preencheSocio(const Registros &rs, int indice)
{
    // Labels are set per slot index, so one page model can show three partners under the same
    // label names.
    const auto poe = [&](const char *rotulo, const QString &texto) { m_pagina.defineTexto(L(rotulo), indice, texto); };
    const auto col = [&](const char *coluna) { return rs.texto(L(coluna)); };
    // The stored address is split into two display lines, which go into the two address labels
    // below.
    const auto endereco = LinhasEnderecoSocio(col("No_endereco_socio"));
    poe("lblCpfCnpjSocio", FormataCpfCnpj(col("Cpf_cgc_socio")));
    poe("lblCargoSocio", TextoCargoFac(col("Co_cargo_socio"), col("no_cargo_socio")));
    poe("lblRGSocio", TextoRgFac(col("Nu_rg_socio"), col("Sg_rg_orgao"), col("Sg_rg_uf")));
    poe("lblNomeSocio", col("No_socio"));
    poe("lblEnderecoSocio", endereco[0]);
    poe("lblEnderecoSocio2", endereco[1]);
    poe("lblBairroSocio", col("No_bairro_socio"));
    poe("lblCepSocio", TextoCepFac(col("Co_cep_socio")));
    poe("lblDistritoSocio", col("No_distrito_socio"));
    poe("lblMunicipioSocio", col("No_municipio_socio"));
    poe("lblUfSocio", col("Sg_uf_socio"));
    poe("lblDDDSocio", col("Nu_ddd_socio"));
    poe("lblFoneSocio", col("Nu_tel_socio"));
    poe("lblFaxSocio", col("Nu_fax_socio"));
    poe("lblEmailSocio", col("Co_email_socio"));
    poe("lblPercentParticipacao", TextoParticipacaoFac(col("Pe_part_societaria")));
    poe("lblDataIniPart", DataArmazenadaParaTexto(col("Da_inicio_part_societaria")));
    poe("lblDataFimPart", DataArmazenadaParaTexto(col("Da_fim_part_societaria")));
}

void FormularioFac::preencheProdutor(const QString &cpf, const QString &seq)
{
    // Reads the taxpayer's row itself from cpf and seq instead of taking it from the caller.
    const Registros fac = LeContribFac(cpf, seq);
    const auto col = [&](const char *coluna) { return fac.texto(L(coluna)); };
    QString documento;
    {
        // The database scope is opened only for the document description and closes at the brace,
        // before the labels are set and the activity lookup runs.
        EscopoBanco banco;
        documento = DescricaoFac(banco, TabelaDescricaoFac::Documento, col("Co_doc_propriedade"));
    }
    const auto poe = [&](const char *rotulo, const QString &texto) { m_pagina.defineTexto(L(rotulo), texto); };
    poe("lblCondicaoContribuinte", TextoCondicaoFac(col("co_condicao_contribuinte")));
    poe("lblCpfProprietario", FormataCpfCnpj(col("nu_cpf_proprietario_rural")));
    poe("lblNomeProprietario", col("no_proprietario_rural"));
    poe("lblAreaTotal", TextoHectaresFac(col("nu_area_total")));
    poe("lblAreaOutroEstado", TextoHectaresFac(col("nu_area_outro_estado")));
    poe("lblAreaArrendada", TextoHectaresFac(col("nu_area_arrendada")));
    poe("lblAreaCultivo", TextoHectaresFac(col("nu_area_cultivo")));
    poe("lblAreaPasto", TextoHectaresFac(col("nu_area_pasto")));
    poe("lblTipDoc", documento);
    poe("lblNumeroDocumento", col("nu_doc_propriedade"));
    poe("lblTerminoContrato", DataArmazenadaParaTexto(col("da_final_contr_arrend")));
    // Only the first four formatted lines are shown, one for each activity label that
    // BlocoProdutor draws.
    const auto linhas = LinhasAtividadesFac(AtividadesSecundariasFac(cpf, seq));
    for (int i = 0; i < 4; ++i)
        m_pagina.defineTexto(QStringLiteral("lblAtvSecundariaProdutor%1").arg(i + 1), linhas[i]);
}

void FormularioFac::preencheResponsavel(const QString &cpf, const QString &seq)
{
    const ResponsavelFac r = LeResponsavelFac(cpf, seq);
    // Place and CPF are always written, and the place is composed with today's date.
    m_pagina.defineTexto(QStringLiteral("lblLocal"), TextoLocalFac(r.municipio, Hoje()));
    m_pagina.defineTexto(QStringLiteral("lblCpfResponsavel"), FormataCpfCnpj(r.cpf));
    // When no responsible person is found, the name and cargo labels are left as they were.
    if (r.encontrado) {
        m_pagina.defineTexto(QStringLiteral("lblNomeResponsavel"), r.nome);
        m_pagina.defineTexto(QStringLiteral("lblCargoResponsavel"), r.cargo);
    }
}

// ---- relFacInicio ----

relFacInicio::relFacInicio() : FormularioFac(TamanhoPrimeiraPagina)
{
    // The frame runs from x 480 to 10740, the same 10260 width the drawing helpers use. true puts
    // the fillable inscription label in the header, and only this page fills it.
    const double e = 480, d = 10740;
    Cabecalho(m_pagina, e, d, true);
    // Blocks stack from 1695, the top of the frame that is closed at the end.
    Pilha b(m_pagina, e, d, 1695);
    b.titulo(L("BLOCO 1 - SOLICITAÇÃO CADASTRAL"));
    // The reference date and FAC number boxes get no label name, so they print as empty captioned
    // boxes.
    b.linha(
        {cel(e, "NATUREZA DA SOLICITAÇÃO", "lblSolicitacao"), cel(4000, "DATA DE REFERÊNCIA"), cel(7400, "Nº DA FAC")});
    b.titulo(L("BLOCO 2 - IDENTIFICAÇÃO DO CONTRIBUINTE"));
    // The legal nature box gets its own 8.25 pt Times font. Its value is code plus description.
    b.linha({cel(e, "CPF / CNPJ", "lblCpfCnpjContrib"), cel(2600, "AGÊNCIA DE RENDAS", "lblRegiaoFiscal"),
             cel(4000, "Nº NA JUNTA COMERCIAL", "lblJuntaComercial"),
             cel(6000, "NATUREZA JURÍDICA", "lblNaturezaJuridica", Fonte{QStringLiteral("Times New Roman"), 8.25})});
    b.linha({cel(e, "NOME / RAZÃO SOCIAL", "lblRazaoSocial")});
    b.linha({cel(e, "NOME DE FANTASIA", "lblNomeFantasia")});
    b.titulo(L("BLOCO 3 - LOCALIZAÇÃO DO ESTABELECIMENTO"));
    b.linha({cel(e, "CÓD. LOGRADOURO"), cel(1700, "TIPO DO LOGRADOURO", "lblTipoLogradouro"),
             cel(3400, "NOME DO LOGRADOURO", "lblEndereco"), cel(9400, "NÚMERO", "lblNumero")});
    b.linha({cel(e, "COMPLEMENTO", "lblComplemento")});
    b.linha({cel(e, "CÓDIGO BAIRRO"), cel(1700, "BAIRRO", "lblBairro")});
    b.linha({cel(e, "CÓDIGO DISTRITO"), cel(1700, "DISTRITO / VILA", "lblDistrito")});
    b.linha({cel(e, "CÓDIGO MUNICÍPIO", "lblCodMunicipio"), cel(1700, "MUNICÍPIO", "lblMunicipio"),
             cel(10000, "UF", "lblUf")});
    b.linha({cel(e, "CEP", "lblCep"), cel(1700, "DDD", "lblDDD"), cel(2400, "FONE", "lblFone"),
             cel(3900, "FAX", "lblFax"), cel(5400, "CORREIO ELETRÔNICO", "lblEmail")});
    b.linha({cel(e, "QUALIFICAÇÃO DO PRÉDIO", "lblQualificacaoPredio"), cel(3000, "Nº DO ALVARÁ", "lblAlvara"),
             cel(6500, "ÁREA UTILIZADA", "lblAreaUtilizada")});
    b.titulo(L("BLOCO 4 - ENDEREÇO PARA CORRESPONDÊNCIA"));
    b.linha({cel(e, "ENDEREÇO", "lblEnderecoCorresp")});
    b.linha({cel(e, "BAIRRO", "lblBairroCorresp"), cel(5600, "DISTRITO", "lblDistritoCorresp")});
    b.linha({cel(e, "MUNICÍPIO", "lblMunicipioCorresp"), cel(10000, "UF", "lblUfCorresp")});
    b.linha({cel(e, "CEP", "lblCepCorresp"), cel(1700, "DDD", "lblDDDCorresp"), cel(2400, "FONE", "lblFoneCorresp"),
             cel(3900, "FAX", "lblFaxCorresp"), cel(5400, "CORREIO ELETRÔNICO", "lblEmailCorresp")});
    b.titulo(L("BLOCO 5 - QUALIFICAÇÃO"));
    b.linha(
        {cel(e, "TIPO DE ESTABELECIMENTO", "lblTipoEstabelecimento"), cel(6500, "CAPITAL SOCIAL", "lblCapitalSocial")});
    b.linha({cel(e, "REGIME DE PAGAMENTO", "lblRegimePagamento"),
             cel(6500, "DATA DE INÍCIO DE ATIVIDADE", "lblInicioAtividade")});
    b.linha({cel(e, "ATIVIDADE ECONÔMICA", "lblAtividadeEconomica")});
    b.titulo(L("BLOCO 6 - CONTADOR OU ORGANIZAÇÃO CONTÁBIL RESPONSÁVEL"));
    b.linha({cel(e, "CPF / CNPJ", "lblCpfCnpjContador"), cel(2600, "CRC Nº", "lblCRC"),
             cel(4600, "DATA DE INÍCIO DE ESCRITURAÇÃO", "lblInicioEscrituracao"),
             cel(7600, "DATA DO FIM DA ESCRITURAÇÃO", "lblFimEscrituracao")});
    b.linha({cel(e, "NOME / RAZÃO SOCIAL", "lblNomeContador")});
    b.linha({cel(e, "LIVROS FISCAIS NO ESCRITÓRIO DO CONTADOR", "lblLivrosNoEscritorio"),
             cel(3400, "ENDEREÇO", "lblEnderecoContador")});
    b.linha({cel(e, "CONTADOR EMPREGADO DO CONTRIBUINTE", "lblContadorEmpregado"),
             cel(3400, "DISTRITO / VILA", "lblDistritoContador"), cel(7000, "CEP", "lblCepContador"),
             cel(9600, "UF", "lblUfContador")});
    // Rows 5 to 8 keep the right part for the accountant's label.
    const double etiqueta = 7000, yEtiqueta = b.y();
    // These four rows stop at x 7000 and leave the area right of it, from yEtiqueta down, for the
    // label box. The last row is 720 tall, so the box is 360 × 3 + 720 = 1800 high.
    b.linha({cel(e, "BAIRRO", "lblBairroContador")}, 360, etiqueta);
    b.linha({cel(e, "MUNICÍPIO", "lblMunicipioContador")}, 360, etiqueta);
    b.linha({cel(e, "DDD", "lblDDDContador"), cel(1400, "FONE", "lblFoneContador"), cel(4200, "FAX", "lblFaxContador")},
            360, etiqueta);
    b.linha({cel(e, "CORREIO ELETRÔNICO", "lblEmailContador")}, 720, etiqueta);
    // The label box's left side runs from yEtiqueta to the frame's bottom.
    Traco(m_pagina, etiqueta, yEtiqueta, etiqueta, b.y());
    // The label box's top edge. The first shortened row's top rule stops at 7000, so it is drawn
    // across to d here.
    Traco(m_pagina, etiqueta, yEtiqueta, d, yEtiqueta);
    Texto(m_pagina, QRectF(etiqueta + 45, yEtiqueta + 10, d - etiqueta - 60, 160),
          L("ETIQUETA DHP (DECLARAÇÃO DE HABILITAÇÃO PROFISSIONAL)"));
    // Drawn last, once b.y() gives the bottom. Moldura draws the sides and bottom, and the top is
    // the first heading's upper rule at 1695.
    Moldura(m_pagina, e, d, 1695, b.y());

    // The footer sits 105 below the frame, so its position follows the stacked height.
    const double yRodape = b.y() + 105;
    Rodape(m_pagina, yRodape, 495, 1290, 2010, 4995);
    Traco(m_pagina, 7400, yRodape + 280, d, yRodape + 280);
    Texto(m_pagina, QRectF(7400, yRodape + 295, d - 7400, 160), L("ASSINATURA DO RESPONSÁVEL"));
}

void relFacInicio::AdicionaContrib(const QString &cpf, const QString &seq)
{
    // Every label of blocks 1 to 6 is filled from this one row: tal copies a column as it is, and
    // poe writes a formatted value.
    const Registros fac = LeContribFac(cpf, seq);
    const auto col = [&](const char *coluna) { return fac.texto(L(coluna)); };
    // Kept open for the whole method, because descricao captures it by reference and is called in
    // several blocks.
    EscopoBanco banco;
    const auto descricao = [&](TabelaDescricaoFac tabela, const char *coluna) {
        return DescricaoFac(banco, tabela, col(coluna));
    };
    const auto poe = [&](const char *rotulo, const QString &texto) { m_pagina.defineTexto(L(rotulo), texto); };
    const auto tal = [&](const char *rotulo, const char *coluna) { poe(rotulo, col(coluna)); };

    // Shown in the header's inscription box, which only relFacInicio creates as a label.
    tal("lblInscricaoEstadual", "Nu_inscricao_estadual");
    // The request's nature is derived from the inscription number, not read from a column of its
    // own.
    poe("lblSolicitacao", TextoSolicitacaoFac(col("Nu_inscricao_estadual")));
    poe("lblCpfCnpjContrib", FormataCpfCnpj(col("Nu_cpf_cgc_contrib")));
    tal("lblRegiaoFiscal", "Co_regiao_fiscal");
    tal("lblJuntaComercial", "Nu_junta_comercial");
    poe("lblNaturezaJuridica",
        TextoCodigoDescricao(col("Co_natureza_juridica"),
                             descricao(TabelaDescricaoFac::NaturezaJuridica, "Co_natureza_juridica")));
    tal("lblRazaoSocial", "No_contribuinte");
    tal("lblNomeFantasia", "No_fantasia");

    poe("lblTipoLogradouro", descricao(TabelaDescricaoFac::TipoLogradouro, "Sg_tipo_logradouro"));
    tal("lblEndereco", "No_logradouro");
    tal("lblNumero", "Ed_numero");
    tal("lblComplemento", "Ed_complemento");
    tal("lblBairro", "No_bairro");
    tal("lblDistrito", "No_distrito");
    tal("lblCodMunicipio", "Co_municipio");
    tal("lblMunicipio", "No_municipio");
    tal("lblUf", "sg_uf");
    poe("lblCep", TextoCepFac(col("Co_cep")));
    tal("lblDDD", "Nu_ddd");
    tal("lblFone", "Nu_tel");
    tal("lblFax", "Nu_fax");
    tal("lblEmail", "Co_email");
    poe("lblQualificacaoPredio", TextoPredioFac(col("Co_qualificacao_predio")));
    tal("lblAlvara", "Nu_alvara");
    poe("lblAreaUtilizada", ValorArmazenadoParaTexto(col("Nu_area_utilizada")));

    tal("lblEnderecoCorresp", "No_endereco_corresp");
    tal("lblBairroCorresp", "No_bairro_corresp");
    tal("lblDistritoCorresp", "No_distrito_corresp");
    tal("lblMunicipioCorresp", "No_municipio_corresp");
    tal("lblUfCorresp", "Sg_uf_corresp");
    poe("lblCepCorresp", TextoCepFac(col("Co_cep_corresp")));
    tal("lblDDDCorresp", "Nu_ddd_corresp");
    tal("lblFoneCorresp", "Nu_tel_corresp");
    tal("lblFaxCorresp", "Nu_fax_corresp");
    tal("lblEmailCorresp", "Co_email_corresp");

    poe("lblTipoEstabelecimento",
        TextoCodigoDescricao(col("Co_tipo_estab"),
                             descricao(TabelaDescricaoFac::TipoEstabelecimento, "Co_tipo_estab")));
    poe("lblCapitalSocial", ValorArmazenadoParaTexto(col("Va_capital_social")));
    poe("lblRegimePagamento", TextoCodigoDescricao(col("Co_regime_pagam"),
                                                   descricao(TabelaDescricaoFac::RegimePagamento, "Co_regime_pagam")));
    poe("lblInicioAtividade", DataArmazenadaParaTexto(col("da_inicio_ativ")));
    poe("lblAtividadeEconomica",
        TextoAtividadeFac(col("Co_ativ_economica"), descricao(TabelaDescricaoFac::Atividade, "Co_ativ_economica")));

    poe("lblCpfCnpjContador", FormataCpfCnpj(col("Nu_cpf_cgc_contador")));
    tal("lblCRC", "Nu_crc_contador");
    poe("lblInicioEscrituracao", DataArmazenadaParaTexto(col("da_inicio_escrituracao")));
    poe("lblFimEscrituracao", DataArmazenadaParaTexto(col("Da_fim_escrituracao")));
    tal("lblNomeContador", "No_contador");
    // Yes/no flag columns are turned into display text by TextoSimNaoFac.
    poe("lblLivrosNoEscritorio", TextoSimNaoFac(col("In_livro_contador")));
    tal("lblEnderecoContador", "No_endereco_contador");
    poe("lblContadorEmpregado", TextoSimNaoFac(col("In_contador_empregado")));
    tal("lblDistritoContador", "No_distrito_contador");
    poe("lblCepContador", TextoCepFac(col("Co_cep_contador")));
    tal("lblUfContador", "Sg_uf_contador");
    tal("lblBairroContador", "No_bairro_contador");
    tal("lblMunicipioContador", "No_municipio_contador");
    tal("lblDDDContador", "Nu_ddd_contador");
    tal("lblFoneContador", "Nu_tel_contador");
    tal("lblFaxContador", "Nu_fax_contador");
    tal("lblEmailContador", "Co_email_contador");
}

// ---- block 7 pages ----

relFacSocio::relFacSocio() : FormularioFac(TamanhoPagina)
{
    // Three partner slots start at 1695, 5460 and 9255, and each ends where the next starts, the
    // last at 13095. Slot i gets label index i. The last slot's signature line sits 3630 below its
    // top instead of 3510.
    Cabecalho(m_pagina, 480, 10740, false);
    const double origens[] = {1695, 5460, 9255, 13095};
    for (int i = 0; i < 3; ++i)
        BlocoSocio(m_pagina, 480, origens[i], origens[i + 1], L("DATA DE INÍCIO DE PARTICIPAÇÃO"), i == 2 ? 3630 : 3510,
                   i);
    // The page's own signature line, below the third slot's area.
    Traco(m_pagina, 7245, 12405, 10230, 12405);
    Texto(m_pagina, QRectF(7245, 12420, 2985, 160), L("ASSINATURA DO RESPONSÁVEL"));
    Moldura(m_pagina, 480, 10740, 1695, 13080);
    Rodape(m_pagina, 13185, 495, 1290, 2010, 4995);
}

// Callers number slots 1 to 3; on the page they are indices 0 to 2.
void relFacSocio::AdicionaSocio(const Registros &rs, int slot) { preencheSocio(rs, slot - 1); }

void relFacSocio::LimpaCampos()
{
    // Writes empty text to all 18 partner labels of each slot, so RotulosSocio must list every
    // label that preencheSocio fills.
    for (int i = 0; i < 3; ++i)
        for (const char *rotulo : RotulosSocio)
            m_pagina.defineTexto(L(rotulo), i, QString());
}

void relFacSocio::Imprimir(int pagina)
{
    // Clearing after the print lets the same page model take the next three partners. A last page
    // with fewer partners then shows empty slots instead of earlier ones.
    imprimePagina(pagina);
    LimpaCampos();
}

relFacSocioProdutor::relFacSocioProdutor() : FormularioFac(TamanhoPagina)
{
    // The frame is shifted to 540–10800. The partner block ends at 5580, where block 8's heading
    // begins (5865 − 285), and block 8's inner cells are moved 120 right by the deslocamento.
    Cabecalho(m_pagina, 540, 10800, false);
    BlocoSocio(m_pagina, 540, 1755, 5580, L("DATA DE INÍCIO DA PARTICIPAÇÃO"), 3630);
    BlocoProdutor(m_pagina, geometriaProdutor(540, 120, {5865, 6225, 6585, 6945, 8130, 8505}, {7110, 7365, 7620, 7860},
                                              L("ÁREA DA PROPRIEDADE (Ha.)")));
    // The frame closes at block 8's last row boundary, 8505, while the footer stays near the page
    // bottom.
    Moldura(m_pagina, 540, 10800, 1755, 8505);
    Rodape(m_pagina, 12525, 495, 1290, 2010, 4980);
}

relFacSocioFim::relFacSocioFim() : FormularioFac(TamanhoPagina)
{
    // The frame is 420–10680. The closing blocks start at 5580, where the partner block ends, and
    // are numbered as for a non-producer.
    Cabecalho(m_pagina, 420, 10680, false);
    BlocoSocio(m_pagina, 420, 1755, 5580, L("DATA DE INÍCIO DA PARTICIPAÇÃO"), 3510);
    BlocosFinais(m_pagina, {420, 10680, 5580, 7740, 9435, 13005, false, 5520});
    Moldura(m_pagina, 420, 10680, 1755, 13005);
    Rodape(m_pagina, 13125, 435, 1230, 1950, 4935);
}

// ---- closing pages ----

relFacProdutorFim::relFacProdutorFim() : FormularioFac(TamanhoPagina)
{
    // Block 8 heads the body. Its heading starts at 2070 − 285 = 1785, the frame's top, and the
    // closing blocks start at 4725, block 8's last row boundary.
    Cabecalho(m_pagina, 420, 10680, false);
    BlocoProdutor(m_pagina, geometriaProdutor(420, 0, {2070, 2430, 2790, 3150, 4335, 4725}, {3300, 3585, 3825, 4065},
                                              L("ÁREA TOTAL DA PROPRIEDADE (Ha.)")));
    BlocosFinais(m_pagina, {420, 10680, 4725, 7170, 8865, 12915, true, 0});
    Moldura(m_pagina, 420, 10680, 1785, 12915);
    Rodape(m_pagina, 13065, 495, 1290, 2010, 4995);
}

void FormularioFac::imprimeComResponsavel(const QString &cpf, const QString &seq, int pagina)
{
    // The responsible person's labels are set before the page number and the print, so the
    // declaration block prints filled.
    preencheResponsavel(cpf, seq);
    imprimePagina(pagina);
}

namespace {
// The closing page alone: header, croquis, declaration, office use, footer.
void paginaDeFechamento(ModeloPagina &p, bool produtor, double yRodape)
{
    // Serves both relFacFim and relFacFimProdutor, which differ only in block numbering, croquis
    // kind and footer height. The 5580 croquis divide matters only for the address croquis,
    // because the property croquis takes no divide.
    Cabecalho(p, 480, 10740, false);
    BlocosFinais(p, {480, 10740, 2175, 4755, 6450, 10440, produtor, produtor ? 0.0 : 5580.0});
    Moldura(p, 480, 10740, 2175, 10440);
    Rodape(p, yRodape, 495, 1290, 2010, 4995);
}
}

// Non-producer closing page, with its footer at 12645.
relFacFim::relFacFim() : FormularioFac(TamanhoPagina) { paginaDeFechamento(m_pagina, false, 12645); }

relFacFimProdutor::relFacFimProdutor() : FormularioFac(TamanhoPagina) { paginaDeFechamento(m_pagina, true, 12525); }
