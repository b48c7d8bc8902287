#pragma once
// The taxpayer list: one row per FAC in name order, the two status bulbs of the selected
// row, and the buttons that create, open, delete, check, write, print, export and import a
// FAC. The FAC check, print and exchange parts of the program install what their buttons
// do; a button stays disabled until its operation is installed.

#include "AbaEditor.h"
#include "ChaveFac.h"
#include "ListaDoEditor.h"
#include "RegistroJanelas.h"
#include "ui_frmAbreContribuinte.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class frmAbreContribuinte : public QWidget, public ListaDoEditor, public SegueArquivoDados {
    Q_OBJECT
public:
    explicit frmAbreContribuinte(QWidget *parent = nullptr);
    ~frmAbreContribuinte() override;

    // What the FAC check, print and exchange parts hang on the buttons, for every list window;
    // installed at start-up. A button whose action is not installed stays disabled.
    using AcaoLista = std::function<void(frmAbreContribuinte &)>;
    struct Acoes {
        AcaoLista consistir;
        AcaoLista gerarDisquete;
        AcaoLista imprimir;
        AcaoLista exportar;
        AcaoLista importar;
        // The exchange copy "Gerar Arq" leaves beside a FAC's submission file (key, sequence,
        // folder, whether to tell of success), answering whether it was written; none: no copy.
        std::function<bool(const QString &, const QString &, const QString &, bool)> copiaTrocaFac;
        // The FAC being edited, so that it cannot be deleted; none: the editor's own.
        std::function<std::optional<ChaveFac>()> facEmEdicao;
    };
    static Acoes &acoes();

    // Row of the FAC open in the editor, -1 when none.
    int intIndLstContrib = -1;
    // Folder chosen for the FAC submission file (empty when cancelled).
    QString strPathGeraDisqFac;
    // Four characters per row: Flg_valid, Flg_gera and the sequence.
    const QString &strMatContrib() const { return m_matContrib; }

    // Reloads rows, status string and count; selects the FAC doc/seq when doc is not empty. The
    // row in edit is the editor's FAC, found by its key.
    void lstContribRefresh(const QString &doc, const QString &seq) override;
    // The taxpayers' rows: no declaration, no activity code.
    ExibicaoDados exibe() const override { return {RegistroDados::arquivo(), ParteDados::Contribuintes}; }
    // The rows read again, the selected FAC kept selected while it is there.
    void dadosMudaram(const MudancaDados &mudanca) override;
    // Writes a row's slot: column 0 Flg_valid, 1 Flg_gera, 2 the sequence.
    void InMatContrib(int indice, int coluna, const QString &valor) override;
    // Reads a row's slot (as InMatContrib); empty for a row that does not exist.
    QString OutMatContrib(int indice, int coluna);
    // The selected row's index (-1 none), sequence and key digits.
    int IndiceSelecionado() const override;
    QString SequencialSelecionado() const override;
    QString CpfCgcSelecionado() const override;
    bool FacSelecionadaPresente() override;
    void FacSelecionadaSumiu() override;
    int LinhaEmEdicao() const override { return intIndLstContrib; }
    void DefineLinhaEmEdicao(int indice) override { intIndLstContrib = indice; }

    // Opens the editor on the selected FAC at a tab, with the focus on the named control when foco
    // is set; the partner key, when given, is the partner to show first. False when nothing is
    // selected or the user cancelled the editor's question about its unsaved data.
    bool AbreEdicaoNoCampo(AbaEditor aba, const QString &socio, bool foco, const QString &controle);
    // Rewrites the text of a row (the editor, after a change of key or name); a row that does
    // not exist is left alone.
    void DefineTextoLinha(int indice, const QString &texto) override;

    // Shows a bulb lit (bulbon.bmp) or out (bulboff.bmp); throws Erro when the picture is missing.
    void AcendeLampada(Lampada lampada, bool acesa) override;

    void Form_Load();
    void lstContrib_Click();
    void lstContrib_DblClick();
    void cmdNovo_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    void cmdImprimir_Click();
    void cmdConsistir_Click();
    void cmdGerarDisquete_Click();
    void cmdExportar_Click();
    void cmdImportar_Click();
    void cmdFechar_Click();

private:
    // Enables or disables the buttons that act on a selected row.
    void HabilitaSelecao(bool habilita);
    // Runs a command on the selected FAC, once it is found still in the file.
    void Executa(const AcaoLista &acao);
    // The key of the FAC open in the editor, if any.
    std::optional<ChaveFac> facEmEdicao() const;

    Ui::frmAbreContribuinte ui;
    QString m_matContrib;
};

// Shows the taxpayer list as a child window of the main window (menu "&Cadastro").
void AbreListaContribuintes();

// The main window's "&Cadastro" opens the taxpayer list; called once at start-up.
void InstalaCadastro();
