#pragma once
// The declarations of one taxpayer, by month: where a month is created, opened, deleted,
// written to its submission file, printed, paid, exported and imported. Its selection is
// the declaration the checks, the entry window and the outputs work on.

#include "MesDeclaracao.h"
#include "RegistroJanelas.h"
#include "SelecionadoSumido.h"
#include "ui_frmEscDec.h"

#include <QWidget>

#include <functional>
#include <optional>

class EscopoBanco;

class frmEscDec : public QWidget, public SegueArquivoDados {
    Q_OBJECT
public:
    explicit frmEscDec(QWidget *parent = nullptr);

    // The selected declaration.
    QString Inscricao() const { return ui.lblInsc->text(); } // 14 digits
    QString Nome() const { return ui.lblNome->text(); }      // at most 70 characters
    std::optional<MesDeclaracao> MesSelecionado() const;     // nothing when none
    const CaixaLista &lstDecl() const { return *ui.lstDecl; }
    // Selects the month when it is listed.
    void SelecionaMes(const MesDeclaracao &mes);

    // The generated mark of each listed month, in list order: "1" generated, "0" not.
    const QString &strGerado() const { return m_gerados; }

    // Reloads the months of its taxpayer from the data file.
    void frmRefresh();
    // Takes the taxpayer selected in the picker, and its months.
    void MostraContribuinteDoSeletor();
    // Its taxpayer's name and months (not their lines).
    ExibicaoDados exibe() const override
    {
        return {RegistroDados::contribuinte(Inscricao()), PartesDados(ParteDados::Contribuintes) | ParteDados::Declaracoes};
    }
    // The taxpayer and its months read again from the file, the month selected kept; the months
    // of a taxpayer the file no longer holds give way to the taxpayers.
    void dadosMudaram(const MudancaDados &mudanca) override;

    // The declaration checks on the selection; with no month selected they answer "stop".
    bool ReceitaPermitida();
    bool FacPreenchida();
    bool TotalHorizCorreta();
    bool DeclPreechCerta();
    bool RecDif_902_908();

    // The same checks on a month given, their findings shown here: a refusal stops, Yes to a
    // question goes on. RecDif_902_908 answers true for "stop".
    static bool ReceitaPermitida(const MesDeclaracao &mes);
    static bool ReceitaPermitida(const EscopoBanco &banco, const MesDeclaracao &mes);
    static bool FacPreenchida(const QString &inscricao);
    static bool TotalHorizCorreta(const MesDeclaracao &mes);
    static bool DeclPreechCerta(const MesDeclaracao &mes);
    static bool RecDif_902_908(const MesDeclaracao &mes);
    static bool RecDif_902_908(const EscopoBanco &banco, const MesDeclaracao &mes);

    // What other parts of the program hang on the buttons; a button whose action is not
    // installed stays disabled.
    struct Acoes {
        // The entry window; false when it did not open.
        std::function<bool(const MesDeclaracao &, const QString &nome)> abreDeclaracao;
        // The submission file; true when it was written and the month marked generated.
        std::function<bool(const MesDeclaracao &)> gerar;
        std::function<void(const MesDeclaracao &, const QString &nome)> giam;
        std::function<void(const MesDeclaracao &)> dare;
        std::function<void(const MesDeclaracao &)> exportar;
        // Refreshes the list itself; whether a declaration was stored.
        std::function<bool()> importar;
    };
    static Acoes &acoes();

    void Form_Load();
    void Form_Unload();
    void lstDecl_Click();
    void lstDecl_DblClick();
    void lstDecl_KeyPress(int &KeyAscii);
    void cmdIncluir_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdGerar_Click();
    void cmdGIAM_Click();
    void cmdDARE_Click();
    void cmdExportar_Click();
    void cmdImportar_Click();
    void cmdFechar_Click();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void carrega();
    void tomaContribuinteDoSeletor();
    void abreMes(bool verifica);
    // The selected month, once it is found still in the file; nothing when none is selected, or
    // when another program took it (the user told, the list read again).
    std::optional<MesDeclaracao> mesPresente();
    // A command on the month, its dialogs looking for it again as they are confirmed.
    ComandoNoSelecionado comandoNoMes(const MesDeclaracao &mes);
    void habilitaBotoes(bool mesSelecionado);

    Ui::frmEscDec ui;
    QString m_gerados;
};

// Installs the declaration road in the main window's menu and its windows' hand-overs.
void InstalaJanelasDeclaracao();
