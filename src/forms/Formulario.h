#pragma once
// A window's Designer form built and handed back, so that a constructor can name the form's
// controls in the initialisers of the members other windows read:
//
//     frmX::frmX(QWidget *pai) : QDialog(pai), cmdOK(MontaFormulario(ui, this).cmdOK) {}

template <class Ui, class Janela> Ui &MontaFormulario(Ui &ui, Janela *janela)
{
    ui.setupUi(janela);
    return ui;
}
