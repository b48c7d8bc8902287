#pragma once
// The main window: the menus that open every function, the area of the child windows,
// and the exit dialogue.

#include "Parametros.h"
#include "TravaInstancia.h"
#include "ui_frmPrincipal.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class frmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    // The single-instance lock, when given, is held for as long as this window lives.
    explicit frmPrincipal(std::unique_ptr<TravaInstancia> trava = nullptr, QWidget *parent = nullptr);
    ~frmPrincipal() override;

    // The one instance of the run (null before it is created and after it is gone).
    static frmPrincipal *instancia();
    // What later parts of the program hang on the menus and the exit; installed at start-up.
    struct Acoes {
        // What "&Cadastro" opens; none: the item stays disabled.
        std::function<void()> abreCadastro;
        // What "&Declaração" opens (the taxpayer picker of the declaration road); none: disabled.
        std::function<void()> abreDeclaracao;
        // What "&Importar Dados de Arquivo Texto" runs (the import of all data); none: disabled.
        std::function<void()> importacaoTodos;
        // The export of all data that the exit runs after the safety copy; none: the exit exports nothing.
        std::function<void()> exportacaoNaSaida;
    };
    static Acoes &acoes();

    // True from the first request to close the main window, for the rest of the run.
    bool booFecha = false;

    // Declaration fix-ups other windows call on the main window.
    void RemoveRegistroBranco();
    void SelecionaCfopIncorreto();
    void OrganizaCfopNovo(const QString &inscricao, const QString &referencia);

    QMdiArea *mdiArea() const { return ui.mdiArea; }

private:
    Ui::frmPrincipal ui;

public:
    // The menu items, as the other windows and the program's start reach them.
    QAction *const mnuCadastro;
    QAction *const mnuDeclaracao;
    QAction *const mnuFerramentas;
    QAction *const mnuGeral;
    QAction *const mnuCorrigirBanco;
    QAction *const mnuCompactarBanco;
    QAction *const mnuFazerCopiaSeguranca;
    QAction *const mnuRestaurarCopiaSeguranca;
    QAction *const mnuImportarTodos;
    QAction *const mnuIndices;
    QAction *const mnuAdjuda;
    QAction *const mnuConteudo;
    QAction *const mnuSobre;
    QAction *const mnuSair;

    // Work of the load and of the first show done ahead, while the splash is up: the
    // parameters the load reads, the size on this screen, and one unseen drawing of the
    // window. Only while nothing can write the data file before the load.
    void PreparaCarga();
    void MDIForm_Load();
    void MDIForm_QueryUnload();
    // The exit questions; false when the user refuses to end the program.
    bool MDIForm_Unload();

    void mnuCadastro_Click();
    void mnuDeclaracao_Click();
    void mnuGeral_Click();
    void mnuCorrigirBanco_Click();
    void mnuCompactarBanco_Click();
    void mnuFazerCopiaSeguranca_Click();
    void mnuRestaurarCopiaSeguranca_Click();
    void mnuImportarTodos_Click();
    void mnuIndices_Click();
    void mnuConteudo_Click();
    void mnuSobre_Click();
    void mnuSair_Click();

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void ChamaKavimo();
    void ajustaATela();

    bool m_carregado = false;
    std::optional<Parametros> m_parametrosLidos; // read by PreparaCarga, taken by the load
    // The program runs as one instance for as long as this window lives.
    std::unique_ptr<TravaInstancia> m_trava;
};

// Starts Kavimo.exe from the program folder, or says that it is not installed.
void ExecutaKavimo();
