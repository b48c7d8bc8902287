/*
 * Lists every row of MUNICIPIO by name in a grid and lets the user take one; EscolheMunicipio
 * shows the window modally and returns the stored choice, or asks an installed responder instead.
 * The grid is filled by Form_Load from the constructor, so the list is ready before exec runs.
 */
#include "frmTabMunicipio.h"

#include "Banco.h"
#include "BotoesJanela.h"
#include "FigurasBotoes.h"
#include "MsgBox.h"
#include "Respondedor.h"
#include "TrataErro.h"

#include <QHeaderView>


namespace {

RespondedorMunicipio &respondedor()
{
    static RespondedorMunicipio r;
    return r;
}

}

std::optional<ItemEscolhido> EscolheMunicipio()
{
    if (respondedor())
        return respondedor()();
    frmTabMunicipio janela;
    janela.exec();
    return janela.escolhido;
}

RespondedorMunicipio InstalaRespondedorMunicipio(RespondedorMunicipio r)
{
    return TrocaRespondedor(respondedor(), std::move(r));
}

frmTabMunicipio::frmTabMunicipio(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    ui.cmd_Escolher->setIcon(IconeFigura(Figura::CaixaMarcada));
    ui.cmd_Fechar->setIcon(IconeFigura(Figura::PastaSetaVermelha));
    ui.grdTabMunicipio->horizontalHeader()->setStretchLastSection(true);
    DefineBotoesJanela(this, nullptr, ui.cmd_Fechar);
    connect(ui.grdTabMunicipio, &GradeConsulta::DblClick, this, &frmTabMunicipio::Escolhe);
    connect(ui.cmd_Escolher, &QPushButton::clicked, this, &frmTabMunicipio::Escolhe);
    connect(ui.cmd_Fechar, &QPushButton::clicked, this, &frmTabMunicipio::cmd_Fechar_Click);
    // Because loading runs in the constructor, an error or empty-table message appears before the
    // window itself is shown.
    Form_Load();
}

void frmTabMunicipio::Form_Load()
{
    try {
        // Names are sorted with the ColacaoPtBr collation rather than the column's default
        // ordering.
        ui.grdTabMunicipio->defineConsulta(QStringLiteral("SELECT Co_municipio, No_municipio FROM MUNICIPIO "
                                                          "ORDER BY No_municipio COLLATE ") +
                                           ColacaoPtBr);
        ui.grdTabMunicipio->defineTitulo(0, QStringLiteral("Código"));
        ui.grdTabMunicipio->defineTitulo(1, QStringLiteral("Município"));
        ui.grdTabMunicipio->Refresh();
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return;
    }
    if (ui.grdTabMunicipio->RowCount() == 0)
        MsgBox(QStringLiteral("Nenhum município cadastrado."), vbOKOnly, TituloAviso);
}

void frmTabMunicipio::Escolhe()
{
    // No current row leaves escolhido empty; accept still closes the dialog, so the caller gets no
    // choice.
    if (ui.grdTabMunicipio->Row() >= 0)
        escolhido = ItemEscolhido{ui.grdTabMunicipio->Text(0), ui.grdTabMunicipio->Text(1)};
    accept();
}

void frmTabMunicipio::cmd_Fechar_Click() { reject(); }
