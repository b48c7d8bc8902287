#pragma once
// "Importação de Dados": runs the import of all data while it loads (the menu run asks first),
// then states how it ended until its button closes it.

#include "ImportaTodos.h"
#include "ui_frmImpTodos.h"

#include <QDialog>

class frmImpTodos : public QDialog {
    Q_OBJECT
public:
    explicit frmImpTodos(QWidget *parent = nullptr);

    // The kind of run: "I" the migration (no question, the Export folder, nothing deleted);
    // anything else the menu run.
    QString strTipoImp;
    // What the caller adds to the run (the migration's checks and carried rows).
    OpcoesImportacaoTodos opcoes;

    // The whole run: the menu run's questions, the import, the outcome in the window.
    void Form_Load();
    void cmd_Continua_Click();

    // How the run ended, for the caller (the migration goes on only after an applied import).
    bool cancelada = false;
    ResultadoImportacaoTodos resultado;

    Ui::frmImpTodos ui;

private:
    void mostraDesfecho();
};

// The menu's run: the window loaded with "X" and shown modally.
void ImportaTodosPeloMenu();
