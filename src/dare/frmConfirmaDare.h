#pragma once
// The dialog that confirms each DARE before it is printed: it shows the original due date,
// principal and receita, takes a later due date with the indices of both months, and hands
// the values to pay back to the payment-slip window.

#include "CalculoDare.h"
#include "ui_frmConfirmaDare.h"

#include <QDialog>
#include <QString>

class frmConfirmaDare : public QDialog {
    Q_OBJECT
public:
    explicit frmConfirmaDare(QWidget *parent = nullptr);

    // Set by the caller before DuplicaValores.
    QString strPrincOriginal; // principal with a decimal comma and no grouping
    QString strReceita;
    QString strRegimePagto;
    QString StranoReferencia;
    QString StrMesReferencia;

    // The box the caller writes the original due date into.
    CaixaTexto *txtDataVencimentoOriginal() const { return ui.txtDataVencimentoOriginal; }

    // Sets the working values for the original due date.
    void DuplicaValores();

    void Form_Load();
    void Form_Activate();
    void txtDataVencimentoAtualizada_LostFocus();
    void txtValorIndiceOriginal_KeyPress(int &KeyAscii);
    void txtValorIndiceAtualizado_KeyPress(int &KeyAscii);
    void cmdConfirmar_Click();
    void cmdCancelar_Click();

protected:
    void showEvent(QShowEvent *evento) override;
    void changeEvent(QEvent *evento) override;

private:
    void CalculaValoresAtualizados();
    void CarregaIndiceOriginal();
    // Fills the index box from INDICE for the month of a dd/mm/aaaa date.
    static QString ChaveMes(const QString &data);
    int mesesAteVencimento() const;

    Ui::frmConfirmaDare ui;
    ValoresDare m_valores;
};
