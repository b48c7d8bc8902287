#pragma once
// The qualification tab of the taxpayer editor: its controls, laid out by its own form, its part
// of the FAC shown and read back, and its own handlers: the pairs of codes that may not stand
// together (warned and recorded, never refused), the legal nature the key allows, the main
// activity and its picker.

#include "ui_PaginaQualificacao.h"

#include "PaginaEditor.h"

#include <array>

enum class CampoQualificacao;
struct SelecaoQualificacao;

class PaginaQualificacao : public PaginaComForma<Ui::PaginaQualificacao> {
public:
    explicit PaginaQualificacao(QWidget *parent = nullptr);
    // Shows the tab's part of a FAC as the last saved one: each combo's previous choice is the
    // one shown, the compatibility outcomes the saved ones.
    void Mostra(const DadosQualificacao &d);
    // What the tab shows, with the compatibility outcomes as worked out since.
    DadosQualificacao Mostrado() const;
    QString CodigoNaturezaJuridica() const { return CodigoDoCombo(ui.cmbNatJur); }
    QString CodigoRegiaoFiscal() const { return CodigoDoCombo(ui.cmbRegFis); }
    QString CodigoRegimeEnquadramento() const { return CodigoDoCombo(ui.cmbRegEnq); }
    QString CodigoTipoEstabelecimento() const { return CodigoDoCombo(ui.cmbTipEst); }
    QString CodigoRegimePagamento() const { return CodigoDoCombo(ui.cmbRegPag); }
    // A compatibility outcome worked out elsewhere (the key's change decides the person type's).
    void DefineCompatibilidade(std::size_t indice, bool valor) { m_compatibilidade.at(indice) = valor; }
    // Connects the tab's own handlers, which compare with what the window last saved.
    void Liga(JanelaDasAbas &janela);

private:
    SelecaoQualificacao SelecaoAtual() const;
    void VerificaCampo(CampoQualificacao campo);
    void SaiComboRestrito(CaixaCombinacao *combo, int &anterior, CampoQualificacao campo,
                          QString DadosQualificacao::*salvo);
    void cmbNatJur_LostFocus();
    void txtAtvEco_LostFocus();
    void cmdTabAtiv_Click();

    // The seven outcomes as worked out (the saved ones are the window's).
    std::array<bool, 7> m_compatibilidade{};
    int intNatJurAnterior = -1;
    int intRegEnqAnterior = -1;
    int intRegPagAnterior = -1;
    int intTipEstAnterior = -1;
};
