#include "InstalaFac.h"

#include "ComandosFac.h"
#include "RegrasCadastro.h"
#include "frmAbreContribuinte.h"

namespace {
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
        m_janela.strPathGeraDisqFac = ::PerguntaPastaFac(&m_janela);
        return m_janela.strPathGeraDisqFac;
    }

private:
    frmAbreContribuinte &m_janela;
};
}

bool ConsultasCadastro::indicador(IndicadorConsulta qual, const QString &codigo)
{
    const Indicador &i = Indicadores[int(qual)];
    return LeIndicadorSimNao(QString::fromLatin1(i.tabela), QString::fromLatin1(i.coluna),
                             QString::fromLatin1(i.colunaChave), codigo);
}

bool ConsultasCadastro::cargoCompativel(const QString &natureza, const QString &cargo)
{
    return Compativel(QStringLiteral("RCargoNJ"), QStringLiteral("co_natureza_juridica"),
                      QStringLiteral("co_restricao_cargo"), natureza, cargo);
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
        cmdGerarDisquete_Click(lista, consultas, frmAbreContribuinte::acoes().copiaTrocaFac);
    };
}
