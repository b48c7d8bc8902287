#pragma once
// "Exportação de Dados": runs the export of all data while it loads, then stays as the notice
// that the export is done until its button closes it.

#include "ExportaTodos.h"
#include "ui_frmExpTodos.h"

#include <QDialog>

class frmExpTodos : public QDialog {
    Q_OBJECT
public:
    explicit frmExpTodos(QWidget *parent = nullptr);

    // The whole export: count box at the set multiples, a box per failure, the final count.
    void Form_Load();
    void cmd_Continua_Click();

    // Set by the migration before the load: its failures stop the installation, and their boxes say
    // so; the notice of what the files carry otherwise is the migration's to show.
    bool instalacao = false;
    // What the export did, for the caller (the migration stops on failures).
    ResultadoExportacaoTodos resultado;

    Ui::frmExpTodos ui;
};
