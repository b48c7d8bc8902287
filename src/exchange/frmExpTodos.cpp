#include "frmExpTodos.h"

#include "BotoesJanela.h"
#include "MsgBox.h"
#include "Ponteiro.h"

frmExpTodos::frmExpTodos(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    // The outcome's one button is also the way out by Esc.
    DefineBotoesJanela(this, ui.cmd_Continua, ui.cmd_Continua);
    connect(ui.cmd_Continua, &QPushButton::clicked, this, &frmExpTodos::cmd_Continua_Click);
}

void frmExpTodos::Form_Load()
{
    DefinePonteiro(Ponteiro::Ampulheta);
    ui.cmd_Continua->hide();
    AcompanhamentoExportacao acompanha;
    acompanha.instalacao = instalacao;
    acompanha.contagem = [this](int contagem) {
        ui.txtTotalRegistros->setText(QString::number(contagem));
        repaint();
    };
    acompanha.falha = [](const QString &mensagem) {
        DefinePonteiro(Ponteiro::Seta);
        MsgBox(mensagem, vbOKOnly, QStringLiteral("Erro"));
        DefinePonteiro(Ponteiro::Ampulheta);
    };
    resultado = ExportaTodosDados(acompanha);
    // The migration tells it with what the import left out, once the installation is done.
    if (const QString trocados = MensagemTextosTrocados(resultado.aviso); !instalacao && !trocados.isEmpty()) {
        DefinePonteiro(Ponteiro::Seta);
        MsgBox(trocados, vbOKOnly | vbInformation, TituloAviso);
    }
    ui.txtTotalRegistros->setText(QString::number(resultado.contagem));
    ui.cmd_Continua->show();
    DefinePonteiro(Ponteiro::Padrao);
}

void frmExpTodos::cmd_Continua_Click() { accept(); }
