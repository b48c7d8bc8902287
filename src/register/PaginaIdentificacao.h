#pragma once
// The identification tab of the taxpayer editor: its controls, laid out by its own form,
// its part of the FAC shown and read back, and its own handlers.

#include "ui_PaginaIdentificacao.h"

#include "PaginaEditor.h"

class PaginaIdentificacao : public PaginaComForma<Ui::PaginaIdentificacao> {
public:
    using PaginaComForma::PaginaComForma;
    // Shows the tab's part of a FAC, and reads what the tab shows.
    void Mostra(const DadosIdentificacao &d);
    DadosIdentificacao Mostrado() const;
    // The capital shown can be stored (one left as typed after a refusal cannot); otherwise says
    // so and takes the focus there.
    bool ConfereCapital();
    // Connects the tab's own handlers, which compare with what the window last saved (the key's,
    // whose rules reach the other tabs, are the frame's).
    void Liga(JanelaDasAbas &janela);

private:
    void txtInscricao_LostFocus();
    void txtJuntaComercial_LostFocus();
    void txtDataInicioAtv_LostFocus();
    void txtCapitalSocial_LostFocus();
};
