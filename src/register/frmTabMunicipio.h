#pragma once
// The municipality picker: the home state's municipalities in a modal window behind a service
// that tests answer without the window.

#include "frmEscolheAtividade.h"
#include "ui_frmTabMunicipio.h"

// Shows the municipality picker modally; nothing when it was closed without a choice.
std::optional<ItemEscolhido> EscolheMunicipio();
using RespondedorMunicipio = std::function<std::optional<ItemEscolhido>()>;
RespondedorMunicipio InstalaRespondedorMunicipio(RespondedorMunicipio respondedor);

class frmTabMunicipio : public QDialog {
    Q_OBJECT
public:
    explicit frmTabMunicipio(QWidget *parent = nullptr);

    std::optional<ItemEscolhido> escolhido;

    void Form_Load();
    void Escolhe();
    void cmd_Fechar_Click();

private:
    Ui::frmTabMunicipio ui;
};
