/*
 * Lets the user find an economic activity by the first digits of its code or by part of its name,
 * then pick one row from a grid. ConsultaDeAtividades builds the parameterised query,
 * cmdConsultar_Click runs it in the grid, and Escolhe stores the current row in escolhida before
 * closing. EscolheAtividade opens the window modally and reads escolhida afterwards, unless a
 * responder is installed, in which case the responder answers and no window is created.
 */
#include "frmEscolheAtividade.h"
#include "Foco.h"

#include "BancoColacao.h"
#include "BotoesJanela.h"
#include "PosicaoTela.h"
#include "FigurasBotoes.h"
#include "MsgBox.h"
#include "Respondedor.h"
#include "Texto.h"
#include "TrataErro.h"

#include <QHeaderView>

namespace {

// One responder per process, held in a function-local static; while it is empty the real window is
// shown.
RespondedorAtividade &respondedor()
{
    static RespondedorAtividade r;
    return r;
}

}

ConsultaAtividades ConsultaDeAtividades(const QString &codigo, const QString &nome)
{
    const QString inicio = QStringLiteral("SELECT Co_atividade_economica, No_atividade_economica FROM ATIVECON WHERE ");
    // The ESCAPE clause makes backslash the escape character of the bound pattern, so a typed "%"
    // or "_" matches itself.
    const QString ordem = QStringLiteral(" ESCAPE '\\' ORDER BY Co_atividade_economica");
    // A non-empty code wins and the name is ignored; for the code "011" the parameter is "011%",
    // matching codes that start with 011.
    if (!codigo.isEmpty())
        return {inicio + QStringLiteral("Co_atividade_economica LIKE ?") + ordem, {EscapaPadraoLike(codigo) + u'%'}};
    // Both sides folded, so "feijao" finds "Feijão" and "ARROZ" finds "arroz".
    return {inicio + QStringLiteral("PTBR_BASE(No_atividade_economica) LIKE ?") + ordem,
            {u'%' + EscapaPadraoLike(TextoBasePtBr(nome)) + u'%'}};
}

std::optional<ItemEscolhido> EscolheAtividade()
{
    if (respondedor())
        return respondedor()();
    frmEscolheAtividade janela;
    janela.exec();
    return janela.escolhida;
}

RespondedorAtividade InstalaRespondedorAtividade(RespondedorAtividade r)
{
    return TrocaRespondedor(respondedor(), std::move(r));
}

frmEscolheAtividade::frmEscolheAtividade(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    ui.cmdConsultar->setIcon(IconeFigura(Figura::Lupa));
    ui.cmd_Escolher->setIcon(IconeFigura(Figura::CaixaMarcada));
    ui.cmd_Fechar->setIcon(IconeFigura(Figura::PastaSetaVermelha));
    ui.grdAtividade->horizontalHeader()->setStretchLastSection(true);
    DefineBotoesJanela(this, nullptr, ui.cmd_Fechar);
    PosicionaNaTela(this, 100, 100);

    connect(ui.txtCodigo, &CaixaTexto::GotFocus, this, &frmEscolheAtividade::txtCodigo_GotFocus);
    connect(ui.txtNome, &CaixaTexto::Change, this, &frmEscolheAtividade::txtNome_Change);
    connect(ui.txtCodigo, &CaixaTexto::KeyPress, this, &frmEscolheAtividade::txtCodigo_KeyPress);
    connect(ui.txtNome, &CaixaTexto::KeyPress, this, &frmEscolheAtividade::txtNome_KeyPress);
    connect(ui.cmdConsultar, &QPushButton::clicked, this, &frmEscolheAtividade::cmdConsultar_Click);
    connect(ui.grdAtividade, &GradeConsulta::DblClick, this, &frmEscolheAtividade::Escolhe);
    connect(ui.cmd_Escolher, &QPushButton::clicked, this, &frmEscolheAtividade::Escolhe);
    connect(ui.cmd_Fechar, &QPushButton::clicked, this, &frmEscolheAtividade::cmd_Fechar_Click);
}

// At most one of the two fields holds text when a search starts.
void frmEscolheAtividade::txtCodigo_GotFocus() { ui.txtNome->clear(); }

void frmEscolheAtividade::txtNome_Change() { ui.txtCodigo->clear(); }

void frmEscolheAtividade::txtCodigo_KeyPress(int &KeyAscii)
{
    if (KeyAscii == EntradaTexto::TeclaEnter) {
        KeyAscii = 0;
        cmdConsultar_Click();
        return;
    }
    // Enter runs the search instead of reaching the field; every other key passes through
    // FiltraTeclaNumericaTexto, which may replace it.
    KeyAscii = FiltraTeclaNumericaTexto(KeyAscii);
}

// Unlike the code field, the name field accepts every key; only Enter is taken over to start the
// search.
void frmEscolheAtividade::txtNome_KeyPress(int &KeyAscii)
{
    if (KeyAscii == EntradaTexto::TeclaEnter) {
        KeyAscii = 0;
        cmdConsultar_Click();
    }
}

void frmEscolheAtividade::cmdConsultar_Click()
{
    const QString codigo = ui.txtCodigo->text();
    const QString nome = ui.txtNome->text();
    // With neither field filled, the user is told and put back in the code field, and the grid
    // keeps what it showed.
    if (codigo.isEmpty() && nome.isEmpty()) {
        MsgBox(QStringLiteral("Informe um dos campos de pesquisa"), vbOKOnly, TituloAviso);
        EntraNoCampo(ui.txtCodigo);
        return;
    }
    const ConsultaAtividades consulta = ConsultaDeAtividades(codigo, nome);
    try {
        ui.grdAtividade->defineConsulta(consulta.sql, consulta.valores);
        ui.grdAtividade->defineTitulo(0, QStringLiteral("Código"));
        ui.grdAtividade->defineTitulo(1, QStringLiteral("Nome da Atividade Econômica"));
        ui.grdAtividade->Refresh();
    } catch (const std::exception &e) {
        // A failed query is handed to TrataErroPendente and the method returns, so the no-rows
        // message is not shown after an error.
        TrataErroPendente(e);
        return;
    }
    if (ui.grdAtividade->RowCount() == 0) {
        MsgBox(QStringLiteral("Nenhuma atividade encontrada."), vbOKOnly, TituloAviso);
        // Focus goes back to the field that was searched; the cast gives both branches of the
        // conditional the same pointer type.
        EntraNoCampo(codigo.isEmpty() ? static_cast<QWidget *>(ui.txtNome) : ui.txtCodigo);
    }
}

void frmEscolheAtividade::Escolhe()
{
    // With no current row escolhida stays empty, yet the dialog still closes with accept, so the
    // caller sees no choice.
    if (ui.grdAtividade->Row() >= 0)
        escolhida = ItemEscolhido{ui.grdAtividade->Text(0), ui.grdAtividade->Text(1)};
    accept();
}

void frmEscolheAtividade::cmd_Fechar_Click() { reject(); }
