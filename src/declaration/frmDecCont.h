#pragma once
// The first window of the declaration road: the taxpayers that have a state registration,
// by name. Choosing one shows the list of its declarations, which reads the choice from here.

#include "RegistroJanelas.h"
#include "ui_frmDecCont.h"

#include <QWidget>

#include <functional>

class frmDecCont : public QWidget, public SegueArquivoDados {
    Q_OBJECT
public:
    explicit frmDecCont(QWidget *parent = nullptr);

    // The list the declaration windows read: selected index and item text, whose first 14
    // characters are the registration and whose name starts at the 18th.
    const CaixaLista &lstContrib() const { return *ui.lstContrib; }

    // What the declaration list's side hangs on this window; installed at start-up.
    struct Acoes {
        // Shows the declaration list of the selected taxpayer.
        std::function<void()> abreListaDeclaracoes;
    };
    static Acoes &acoes();

    void Form_Load();
    // Reads the taxpayers again, the one selected kept selected while it is listed (under its
    // new registration when the change gave it one).
    void Atualiza(const MudancaDados &mudanca = {});
    // The taxpayers' registrations and names.
    ExibicaoDados exibe() const override { return {RegistroDados::arquivo(), ParteDados::Contribuintes}; }
    void dadosMudaram(const MudancaDados &mudanca) override { Atualiza(mudanca); }
    void lstContrib_DblClick();
    void lstContrib_KeyPress(int &KeyAscii);
    void cmdAlterar_Click();
    void cmdFechar_Click();

private:
    void abreLista();

    Ui::frmDecCont ui;
};

// The registration and the name an item of the picker carries.
QString InscricaoDoItem(const QString &item);
QString NomeDoItem(const QString &item);
