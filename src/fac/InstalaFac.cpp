/*
 * Connects the consist and disk-generation actions of frmAbreContribuinte to the FAC command
 * functions, giving them the window through the ListaJanela adapter. It also provides
 * ConsultasCadastro's lookups on the data file. The indicator and cargo-restriction lookups read
 * their table on first use and keep it in the ConsultasCadastro object. Each click builds a new
 * ConsultasCadastro, so a command run reads each table at most once and never sees rows cached by
 * an earlier run.
 */
#include "InstalaFac.h"

#include "Banco.h"
#include "ComandosFac.h"
#include "Recusa.h"
#include "RegrasCadastro.h"
#include "SelecionadoSumido.h"
#include "frmAbreContribuinte.h"

namespace {
// An indicator: its table, its yes/no column and the key column whose codes it marks. Indicadores
// is indexed by int(IndicadorConsulta), so both lists must keep the same order.
struct Indicador {
    const char *tabela;
    const char *coluna;
    const char *colunaChave;
};
// In the order of IndicadorConsulta.
constexpr Indicador Indicadores[] = {
    {"NATJUR", "in_junta_comercial", "Co_natureza_juridica"},
    {"REGIMPAG", "in_restricao_mesmo_estado", "Co_regime_pagamento"},
    {"REGIMENQ", "in_contador", "Co_regime_enquadramento"},
    {"REGIMPAG", "in_socio_pode_cgc", "Co_regime_pagamento"},
    {"NATJUR", "in_restricao_socio", "Co_natureza_juridica"},
    {"CARGOSOC", "in_restricao_percentual", "Co_cargo_socio"},
    {"NATJUR", "In_fecha_percentual", "Co_natureza_juridica"},
};

// The list window as the commands see it.
class ListaJanela : public ListaContribuintesFac {
public:
    explicit ListaJanela(frmAbreContribuinte &janela) : m_janela(janela) {}
    int linhaSelecionada() const override { return m_janela.IndiceSelecionado(); }
    QString CpfCgcSelecionado() const override { return m_janela.CpfCgcSelecionado(); }
    QString SequencialSelecionado() const override { return m_janela.SequencialSelecionado(); }
    void InMatContrib(int linha, int coluna, const QString &valor) override
    {
        m_janela.InMatContrib(linha, coluna, valor);
    }
    void acendeConsistido() override { m_janela.AcendeLampada(frmAbreContribuinte::Lampada::Consistido, true); }
    void acendeDisqueteGerado() override { m_janela.AcendeLampada(frmAbreContribuinte::Lampada::DisqueteGerado, true); }
    void AbreEdicaoNoCampo(const DestinoEdicao &d) override
    {
        m_janela.AbreEdicaoNoCampo(d.aba, d.socio, d.foco, d.controle);
    }
    QString PerguntaPastaFac() override
    {
        // The chosen folder is also kept on the window, in strPathGeraDisqFac.
        m_janela.strPathGeraDisqFac = ::PerguntaPastaFac(&m_janela);
        return m_janela.strPathGeraDisqFac;
    }
    void TrataFalha(const std::exception &erro) override
    {
        TrataFalhaComando(&m_janela, erro, NomeContribuinteSelecionado);
    }

private:
    frmAbreContribuinte &m_janela;
};
}

bool ConsultasCadastro::indicador(IndicadorConsulta qual, const QString &codigo)
{
    // m_sim maps an indicator's index to the set of codes whose indicator reads yes.
    auto lido = m_sim.find(int(qual));
    if (lido == m_sim.end()) {
        // Every indicator of the table at once: the check asks most of them.
        const Indicador &i = Indicadores[int(qual)];
        QStringList colunas;
        std::vector<int> quais;
        // All indicators of the same table share one SELECT. Asking for in_junta_comercial, for
        // example, also reads in_restricao_socio and In_fecha_percentual from NATJUR.
        for (int q = 0; q < int(std::size(Indicadores)); ++q)
            if (qstrcmp(Indicadores[q].tabela, i.tabela) == 0) {
                colunas << QString::fromLatin1(Indicadores[q].coluna);
                quais.push_back(q);
                // Creates an empty set even when no row says yes. That marks the indicator as
                // read, so it is not queried again, and the find after the query always succeeds.
                m_sim[q];
            }
        EscopoBanco banco;
        banco.percorre(QStringLiteral("SELECT %1, %2 FROM %3")
                           .arg(QString::fromLatin1(i.colunaChave), colunas.join(QStringLiteral(", ")),
                                QString::fromLatin1(i.tabela)),
                       {}, [&](const LinhaConsulta &linha) {
                           // Column 0 is the key, and column c + 1 belongs to the indicator
                           // quais[c].
                           for (size_t c = 0; c < quais.size(); ++c)
                               if (IndicadorSim(linha.texto(int(c) + 1)))
                                   m_sim[quais[c]].insert(linha.texto(0));
                       });
        lido = m_sim.find(int(qual));
    }
    // Codes match as exact text, with no trimming.
    return lido->second.contains(codigo);
}

bool ConsultasCadastro::cargoCompativel(const QString &natureza, const QString &cargo)
{
    // Loaded once per object: each RCargoNJ row is a forbidden pair of nature and cargo. Any pair
    // not listed is compatible.
    if (!m_proibidos) {
        m_proibidos.emplace();
        EscopoBanco banco;
        banco.percorre(QStringLiteral("SELECT Co_natureza_juridica, Co_restricao_cargo FROM RCargoNJ"), {},
                       [&](const LinhaConsulta &linha) { m_proibidos->insert({linha.texto(0), linha.texto(1)}); });
    }
    return !m_proibidos->contains({natureza, cargo});
}

bool ConsultasCadastro::contadorEhSocio(const QString &chave, const QString &sequencial, const QString &cpf)
{
    return ContadorEhSocio(chave, sequencial, cpf);
}

void InstalaComandosFac()
{
    frmAbreContribuinte::acoes().consistir = [](frmAbreContribuinte &j) {
        ListaJanela lista(j);
        ConsultasCadastro consultas;
        cmdConsistir_Click(lista, consultas);
    };
    frmAbreContribuinte::acoes().gerarDisquete = [](frmAbreContribuinte &j) {
        ListaJanela lista(j);
        ConsultasCadastro consultas;
        // copiaTrocaFac is read each time the action runs, not when InstalaComandosFac installs
        // it.
        cmdGerarDisquete_Click(lista, consultas, frmAbreContribuinte::acoes().copiaTrocaFac);
    };
}
