#pragma once
// The correspondence tab of the taxpayer editor: its controls, laid out by its own form,
// its part of the FAC shown and read back, and its own handlers (the copy of the establishment's
// address, which reads another tab, is the frame's).

#include "ui_PaginaCorrespondencia.h"

#include "PaginaEditor.h"

class PaginaCorrespondencia : public PaginaComForma<Ui::PaginaCorrespondencia> {
public:
    using PaginaComForma::PaginaComForma;
    // Shows the tab's part of a FAC, and reads what the tab shows.
    void Mostra(const DadosCorrespondencia &d);
    DadosCorrespondencia Mostrado() const;
    // Connects the tab's own handlers, which compare with what the window last saved.
    void Liga(JanelaDasAbas &janela);

private:
    // The boxes of the tab's local part.
    CaixasLocal Local() const;
};
