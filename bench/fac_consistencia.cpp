// The FAC check of a company with 200 partners, every question answered No, beside reading
// the FAC's rows once. The lookups run as bound queries on the data file, as the register's do.

#include "Banco.h"
#include "BancoTeste.h"
#include "ComandosFac.h"
#include "Globais.h"
#include "MsgBox.h"

#include "FixtureFac.h"
#include "Medicao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int Socios = 200;
constexpr int Rodadas = 15;

// Each answer a query of its own, as the register's lookups are.
class ConsultasBanco : public ConsultasFac {
public:
    bool indicador(IndicadorConsulta qual, const QString &codigo) override
    {
        static const char *const sql[] = {
            "SELECT in_junta_comercial FROM NATJUR WHERE Co_natureza_juridica = ?",
            "SELECT in_restricao_mesmo_estado FROM REGIMPAG WHERE co_regime_pagamento = ?",
            "SELECT in_contador FROM REGIMENQ WHERE co_regime_enquadramento = ?",
            "SELECT in_socio_pode_cgc FROM REGIMPAG WHERE co_regime_pagamento = ?",
            "SELECT in_restricao_socio FROM NATJUR WHERE Co_natureza_juridica = ?",
            "SELECT in_restricao_percentual FROM CARGOSOC WHERE co_cargo_socio = ?",
            "SELECT In_fecha_percentual FROM NATJUR WHERE Co_natureza_juridica = ?"};
        EscopoBanco b;
        const Registros r = b.consulta(QString::fromLatin1(sql[int(qual)]), {codigo});
        return !r.eof() && r.texto(0).toUpper() == QLatin1String("S");
    }
    bool cargoCompativel(const QString &natureza, const QString &cargo) override
    {
        EscopoBanco b;
        return b
            .consulta(QStringLiteral("SELECT * FROM RCargoNJ WHERE co_natureza_juridica = ? AND "
                                     "co_restricao_cargo = ?"),
                      {natureza, cargo})
            .eof();
    }
    bool contadorEhSocio(const QString &chave, const QString &sequencial, const QString &cpf) override
    {
        EscopoBanco b;
        if (b.consulta(QStringLiteral("SELECT Nu_cpf_cgc_contador FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND "
                                      "Nu_sequencial = ?"),
                       {chave, sequencial})
                .texto(0) == cpf)
            return true;
        return b.consulta(QStringLiteral("SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND "
                                         "Nu_sequencial = ? AND Cpf_cgc_socio = ?"),
                          {chave, sequencial, cpf})
                   .inteiro(0) != 0;
    }
};

class Lista : public ListaContribuintesFac {
public:
    QString chave, sequencial;
    int linhaSelecionada() const override { return 0; }
    QString CpfCgcSelecionado() const override { return chave; }
    QString SequencialSelecionado() const override { return sequencial; }
    void InMatContrib(int, int, const QString &) override {}
    void acendeConsistido() override {}
    void acendeDisqueteGerado() override {}
    void AbreEdicaoNoCampo(const DestinoEdicao &) override {}
    QString PerguntaPastaFac() override { return QString(); }
};

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    DefinePastaPrograma(pasta.path());
    CriaBancoDeTeste(pasta.path());

    FixtureFac f = FacCnpj();
    f.socios.clear();
    for (int i = 0; i < Socios; ++i) {
        // Each partner misses its district and its CEP: two questions apiece.
        QVariantMap s = SocioCompleto(QString::number(52998224000LL + i), "Sócio", CodigoFixture::CargoSocio, "00050");
        s["No_bairro_socio"] = "";
        s["Co_cep_socio"] = "";
        f.socios.append(s);
    }
    f.grava();

    int perguntas = 0;
    InstalaRespondedorMsgBox([&perguntas](const PedidoMsgBox &p) {
        ++perguntas;
        return p.botoes() == vbYesNoCancel ? vbNo : vbOK;
    });
    Lista lista;
    lista.chave = f.chave();
    lista.sequencial = f.sequencial();
    ConsultasBanco consultas;

    std::vector<double> leitura, verificacao;
    for (int r = 0; r < Rodadas; ++r) {
        QElapsedTimer t;
        t.start();
        const FacLida fac = LeFac(f.chave(), f.sequencial());
        leitura.push_back(t.nsecsElapsed() / 1e6);
        if (fac.socios.size() != Socios)
            return 1;
        perguntas = 0;
        t.restart();
        FacCompletaSemErro(lista, consultas);
        verificacao.push_back(t.nsecsElapsed() / 1e6);
    }
    const double l = mediana(leitura), v = mediana(verificacao);
    std::printf("FAC com %d sócios, %d perguntas respondidas Não (mediana de %d rodadas)\n", Socios, perguntas,
                Rodadas);
    std::printf("  leitura das linhas uma vez : %8.2f ms\n", l);
    std::printf("  verificação completa       : %8.2f ms\n", v);
    std::printf("  razão                      : %8.2f (meta: até 3)\n", v / l);
    return 0;
}
