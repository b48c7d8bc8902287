// The correspondence tab of the taxpayer editor: the address the tax authority writes to,
// typed or copied from the establishment's address.

#include "PaginaCorrespondencia.h"

#include "AjudantesEditor.h"
#include "CaixaTexto.h"
#include "RotinasCampo.h"

// The address and every local field, names and UF included, are compared with the saved
// correspondence part as focus leaves each box.
void PaginaCorrespondencia::Liga(JanelaDasAbas &janela)
{
    m_janela = &janela;
    ComparaAoSair(AbaEditor::Correspondencia, ui.txtEnderecoCorresp,
                  [this] { return m_janela->FacSalva().correspondencia.endereco; });
    ComparaLocalAoSair(
        AbaEditor::Correspondencia, Local(),
        [this]() -> const DadosLocal & { return m_janela->FacSalva().correspondencia.local; }, true);
    // Entering the CEP box moves the selection start to its beginning.
    connect(ui.txtCepCorresp, &EntradaTexto::GotFocus, this, [this] { ui.txtCepCorresp->setSelStart(0); });
}

void PaginaCorrespondencia::Mostra(const DadosCorrespondencia &d)
{
    ui.txtEnderecoCorresp->setText(d.endereco);
    MostraLocal(Local(), d.local);
}

DadosCorrespondencia PaginaCorrespondencia::Mostrado() const
{
    return DadosCorrespondencia{ui.txtEnderecoCorresp->text(), LocalMostrado(Local())};
}

CaixasLocal PaginaCorrespondencia::Local() const
{
    // The boxes are listed in CaixasLocal's field order; Mostra and Mostrado both go through this
    // list.
    return CaixasLocal{ui.txtBairroCorresp, ui.txtDistritoCorresp, ui.txtMunicipioCorresp,
                       ui.cmbUfCorresp,     ui.txtCepCorresp,      ui.txtEmailCorresp,
                       ui.txtDDDCorresp,    ui.txtFoneCorresp,     ui.txtFaxCorresp};
}
