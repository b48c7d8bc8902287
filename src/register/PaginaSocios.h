#pragma once
// The partners tab of the taxpayer editor: its controls, laid out by its own form, the list of
// the FAC's partners and proxies by name, one partner shown at a time and read back, new,
// delete, the rules of its fields and its save.

#include "ui_PaginaSocios.h"

#include "PaginaEditor.h"

enum class AjustePercentual;

class PaginaSocios : public PaginaComForma<Ui::PaginaSocios> {
public:
    explicit PaginaSocios(QWidget *parent = nullptr);
    // Connects the tab's own handlers, which read the window's FAC and qualification tab.
    void Liga(JanelaDasAbas &janela);
    // Fills the list with the FAC's partners and shows the one of that key (the first when none
    // has it; an empty new partner when the FAC has none).
    void CarregaLista(const QString &codigo);
    // The partner as last saved (or as read), and as shown now.
    const DadosSocio &Salvo() const { return m_socioSalvo; }
    DadosSocio Mostrado() const;
    // Checks the partner shown and writes it, new or over its row; the tab stays unsaved when
    // refused or failed.
    void Salva();
    // Puts the partner last saved back (a new one given up shows the first of the list).
    void Restaura();
    // Nothing of the partner shown before is kept as saved ("Novo").
    void Esvazia();
    // The percentage rule for the cargo shown, after the legal nature changed.
    void AjustaPercentual();

private:
    // Shows a partner, and one read from the data file as the saved one.
    void MostraCampos(const DadosSocio &d);
    void MostraDados(const DadosSocio &d);
    QString CodigoCargo() const { return CodigoDoCombo(ui.cmbCargoSocio); }
    QString CpfCgcSelecionado() const;
    void AplicaAjuste(AjustePercentual ajuste);
    // Asks before the partner shown (with unsaved data) is left; false when it stays.
    bool LiberaSocioMostrado();
    void lstSocio_Click();
    void MostraSelecionado();
    void LimpaDados();
    void cmdNovoSocio_Click();
    void cmdExcluirSocio_Click();
    // The partner another program took from the file, once told, is given up for the file's list.
    void DescartaSocio();
    void txtCpfCgcSocio_LostFocus();
    void txtParticipacaoSocio_LostFocus();
    void cmbCargoSocio_LostFocus();
    void Compara(const QString &mostrado, const QString &salvo);

    DadosSocio m_socioSalvo;
    // Mode (1 a new partner typed, 2 one shown), the row shown, the cargo's previous choice,
    // and the legal nature and cargo outcome as worked out.
    int intAcaoSocio = 1;
    int intIndiceSocio = -1;
    int intCargoAnterior = -1;
    bool booNatjurCargo = true;
    // Selections made by the code do not count as the user's.
    bool m_selecionandoSocio = false;
    // The partner shown was given up because another program took its row.
    bool m_socioDescartado = false;
    // The boxes of the tab's local part.
    CaixasLocal Local() const;
};
