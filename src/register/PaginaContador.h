#pragma once
// The accountant tab of the taxpayer editor: its controls, laid out by its own form,
// its part of the FAC shown and read back, and its own handlers.

#include "ui_PaginaContador.h"

#include "PaginaEditor.h"
#include "RegrasEditor.h"

class CaixaVerificacao;

class PaginaContador : public PaginaComForma<Ui::PaginaContador> {
public:
    using PaginaComForma::PaginaComForma;
    // Shows the tab's part of a FAC, and reads what the tab shows.
    void Mostra(const DadosContador &d);
    DadosContador Mostrado() const;
    // The CRC as typed in its four parts.
    PartesCrc CrcDigitado() const;
    // Connects the tab's own handlers, which compare with what the window last saved.
    void Liga(JanelaDasAbas &janela);

private:
    void txtNuCRC_LostFocus();
    void txtTpSitCRC_LostFocus();
    // Marks the tab when the CRC typed differs from the one saved.
    void ComparaCrc();
    // The two indicators exclude each other.
    void IndicadorContador_Click(CaixaVerificacao *marcada, CaixaVerificacao *outra);
    // The boxes of the tab's local part.
    CaixasLocal Local() const;
};
