#pragma once
// The declarations of one taxpayer, by month: where a month is created, opened, deleted,
// written to its submission file, printed, paid, exported and imported. Its selection is
// the declaration the checks, the entry window and the outputs work on.

#include "ui_frmEscDec.h"

#include <QWidget>

#include <functional>

class frmEscDec : public QWidget {
    Q_OBJECT
public:
    explicit frmEscDec(QWidget *parent = nullptr);

    // The selected declaration.
    QString Inscricao() const { return ui.lblInsc->text(); } // 14 digits
    QString Nome() const { return ui.lblNome->text(); }      // at most 70 characters
    QString MesSelecionado() const;                          // "MM/AAAA", empty when none
    QString Referencia() const;                              // "AAAAMM", empty when none
    const CaixaLista &lstDecl() const { return *ui.lstDecl; }

    // Destination folder of the submission file, set by its destination dialog.
    QString strPathGeraDecl;
    // The generated mark of each listed month, in list order: "1" generated, "0" not.
    QString strGerado;

    // Reloads the months from the data file and the taxpayer from the picker.
    void frmRefresh();

    // The declaration checks on the selection; with no month selected they answer "stop".
    bool ReceitaPermitida();
    bool FacPreenchida();
    bool TotalHorizCorreta();
    bool DeclPreechCerta();
    bool RecDif_902_908();

    // What other parts of the program hang on the buttons; a button whose action is not
    // installed stays disabled.
    struct Acoes {
        std::function<bool(frmEscDec &)> abreDeclaracao; // the entry window; false when it did not open
        std::function<void(frmEscDec &)> gerar;          // the submission file
        std::function<void(const QString &inscricao, const QString &mes, const QString &ano, const QString &nome)> giam;
        std::function<void(const QString &inscricao, const QString &mes, const QString &ano)> dare;
        std::function<void(const QString &inscricao, const QString &referencia)> exportar;
        std::function<void()> importar; // refreshes the list itself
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
    void abreMes(bool verifica);
    void habilitaBotoes(bool mesSelecionado);

    Ui::frmEscDec ui;
};

// Installs the declaration road in the main window's menu and its windows' hand-overs.
void InstalaJanelasDeclaracao();
