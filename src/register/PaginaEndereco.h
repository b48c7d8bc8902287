#pragma once
// The address tab of the taxpayer editor: its controls, laid out by its own form,
// its part of the FAC shown and read back, and its own handlers (the municipality's grid, code
// and mode, and the premises closed for a CPF, are the frame's).

#include "ui_PaginaEndereco.h"

#include "PaginaEditor.h"

class PaginaEndereco : public PaginaComForma<Ui::PaginaEndereco> {
public:
    using PaginaComForma::PaginaComForma;
    // The UF whose municipality is chosen in the grid.
    static inline const QString UfDoEstado = QStringLiteral("QX");
    // Shows the tab's part of a FAC, and reads what the tab shows (the municipality's code is the frame's).
    void Mostra(const DadosEndereco &d);
    DadosEndereco Mostrado() const;
    // The licence, the area in use and the premises, shown only while the key is not a CPF's.
    void MostraPredio(const DadosEndereco &d);
    QString SiglaTipoLogradouro() const;
    // The area in use shown can be stored; otherwise says so and takes the focus there.
    bool ConfereArea();
    // Connects the tab's own handlers, which compare with what the window last saved (the
    // municipality's grid, code and mode are the frame's).
    void Liga(JanelaDasAbas &janela);

private:
    void optProprio_Click();
    void optAlugado_Click();
    void txtEnderecoMaiusculas_LostFocus(CaixaTexto *caixa, const QString &salvo);
    void txtAlvara_LostFocus();
    void txtAreaUtilizada_GotFocus();
    void txtAreaUtilizada_LostFocus();
    // The boxes of the tab's local part.
    CaixasLocal Local() const;
};
