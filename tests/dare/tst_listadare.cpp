// "DARE" on the declaration list: the slip of the selected month, with the list's own checks.

#include "JanelasDeTeste.h"
#include "InstalaDare.h"
#include "NovaDeclaracao.h"
#include "RegistroJanelas.h"
#include "RoteiroMsgBox.h"
#include "frmDecCont.h"
#include "frmEscDec.h"
#include "frmImprDare.h"

#include "FixtureBanco.h"

#include <memory>
#include <QPushButton>
#include <QTest>

namespace {

// Taxpayer and declaration share this inscrição; the picker selects it as its first entry.
const QString Inscricao = QStringLiteral("11111111111111");

// Only the state varies: SP for the substitution refusal, QX to reach the list's FAC check.
void insereContribuinte(const QString &uf)
{
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                           "No_contribuinte, Co_regime_pagam, Sg_tipo_logradouro, No_logradouro, Co_cep, "
                           "No_municipio, Sg_uf, Co_ativ_economica) "
                           "VALUES ('11111111111', '01', ?, 'Alfa', '001', 'RU', 'Rua A', '70000000', 'Cidade', ?, "
                           "'4711301')"),
            {Inscricao, uf});
}

// Opens the list of the taxpayer's declarations from the picker and selects its one month.
frmEscDec &abreLista()
{
    auto &picker = RegistroJanelas::Janela<frmDecCont>();
    RegistroJanelas::MostraFilha(&picker);
    // The picker's list is reached through a const reference; the cast lets the test select entry
    // 0, the one taxpayer.
    const_cast<CaixaLista &>(picker.lstContrib()).setListIndex(0);
    picker.cmdAlterar_Click();
    frmEscDec *lista = RegistroJanelas::SeCarregada<frmEscDec>();
    // Ends the run at once, since both tests need the list.
    if (!lista)
        qFatal("the list did not open");
    const_cast<CaixaLista &>(lista->lstDecl()).setListIndex(0);
    return *lista;
}

}

class TstListaDare : public QObject {
    Q_OBJECT

    std::unique_ptr<AreaMdiDeTeste> m_area;

private slots:
    void initTestCase()
    {
        // One MDI area for the whole case; declaration and DARE windows are installed once, and
        // cleanup unloads each test's windows.
        m_area = std::make_unique<AreaMdiDeTeste>();
        InstalaJanelasDeclaracao();
        InstalaDare();
    }
    void cleanupTestCase() { m_area.reset(); }
    void cleanup() { DescarregaJanelas(); }

    void botaoEmiteODareDoMesSelecionado();
    void verificacoesSaoAsDaLista();
};

void TstListaDare::botaoEmiteODareDoMesSelecionado()
{
    // Each test makes its own folder and database.
    PastaComBanco pasta;
    insereContribuinte(QStringLiteral("SP"));
    CriaDeclaracao(Inscricao, QStringLiteral("200403"));
    frmEscDec &lista = abreLista();
    auto *dare = lista.findChild<QPushButton *>(QStringLiteral("cmdDARE"));
    QVERIFY(dare->isEnabled());
    RoteiroMsgBox caixas;
    caixas.espera(QStringLiteral("Não pode ser emitido DARE para contribuintes de Substituição Tributária."),
                  QStringLiteral("Aviso"));
    dare->click();
    // After the refusal no frmImprDare is left loaded.
    QVERIFY(!RegistroJanelas::EstaCarregada<frmImprDare>());
}

void TstListaDare::verificacoesSaoAsDaLista()
{
    // A FAC without what a declaration needs: the list's own check refuses it, before the printer.
    PastaComBanco pasta;
    insereContribuinte(QStringLiteral("QX"));
    CriaDeclaracao(Inscricao, QStringLiteral("200403"));
    frmEscDec &lista = abreLista();
    QStringList caixas;
    const RespondedorMsgBox anterior = InstalaRespondedorMsgBox([&](const PedidoMsgBox &p) -> int {
        // Keeps the title and the first line of each box.
        caixas << p.titulo + QLatin1Char('|') + p.texto.section(u'\n', 0, 0);
        return vbOK;
    });
    lista.findChild<QPushButton *>(QStringLiteral("cmdDARE"))->click();
    InstalaRespondedorMsgBox(anterior);
    // Only the list's warning shows: nothing after it, no printer dialog and no DARE message.
    QCOMPARE(caixas, QStringList{QStringLiteral("Atenção|Antes de continuar com esta operação,")});
}

QTEST_MAIN(TstListaDare)
#include "tst_listadare.moc"
