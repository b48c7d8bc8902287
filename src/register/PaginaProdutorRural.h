#pragma once
// The rural producer tab of the taxpayer editor: its controls, laid out by its own form, and
// its own handlers.

#include "ui_PaginaProdutorRural.h"

#include "PaginaEditor.h"

#include <array>

class PaginaProdutorRural : public PaginaComForma<Ui::PaginaProdutorRural> {
public:
    using PaginaComForma::PaginaComForma;
    // Connects the tab's own handlers, which compare with what the window last saved (the
    // condition's copy of the taxpayer is the frame's).
    void Liga(JanelaDasAbas &janela);
    // The area boxes: total, other state, leased, cultivated, pasture.
    std::array<QLineEdit *, 5> CaixasArea() const;
    // The condition's code, and the owner's CPF as digits, as shown.
    QString CondicaoMostrada() const;
    QString CpfProprietarioMostrado() const;
    // Shows the tab's part of a FAC, and reads what the tab shows (the activities' list the frame fills).
    void Mostra(const DadosProdutorRural &d);
    DadosProdutorRural Mostrado() const;
    // Every area shown can be stored; otherwise says so and takes the focus to the first that cannot.
    bool ConfereAreas();

private:
    // Says so when the list has the activity already.
    bool AtividadeSecundariaExiste(const QString &codigo);
    void cmdIncluiAtvProdutor_Click();
    void cmdExcluiAtvProdutor_Click();
};
