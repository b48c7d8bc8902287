#pragma once
// The responsible person tab of the taxpayer editor: its controls, laid out by its own form,
// its part of the FAC shown and read back, and its own handlers.

#include "ui_PaginaResponsavel.h"

#include "PaginaEditor.h"

class PaginaResponsavel : public PaginaComForma<Ui::PaginaResponsavel> {
public:
    using PaginaComForma::PaginaComForma;
    // Shows the tab's part of a FAC, and reads what the tab shows.
    void Mostra(const DadosResponsavel &d);
    DadosResponsavel Mostrado() const;
    // Connects the tab's own handlers, which compare with what the window last saved.
    void Liga(JanelaDasAbas &janela);

private:
    void txtCpfResponsavel_LostFocus();
};
