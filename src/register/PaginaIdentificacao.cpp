// The identification tab of the taxpayer editor: the key, the state registration, the names,
// the company's fields and the start of the activity; its saver creates a new FAC or changes
// the identification of a stored one, carrying partners and declarations along.

#include "PaginaIdentificacao.h"
#include "Foco.h"

#include "AjudantesEditor.h"
#include "CaixaTexto.h"
#include "GravacaoContribuinte.h"
#include "ListaContribuintes.h"
#include "MsgBox.h"
#include "RegistroJanelas.h"
#include "RegrasCadastro.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "Texto.h"
#include "TrataErro.h"

namespace {
// The capital can be stored with up to fifteen integer digits. The commercial-board number is
// zero-padded to eighteen characters.
constexpr int DigitosCapital = 15;
constexpr int TamanhoJunta = 18;

// Digits only, padded with zeros on the left to the width once something was typed.
QString completaZeros(const QString &texto, int largura)
{
    // For example "123" at width 18 becomes fifteen zeros followed by 123. An empty text stays
    // empty, and a text at or beyond the width is returned unchanged, never cut.
    return texto.isEmpty() || texto.size() >= largura ? texto : texto.rightJustified(largura, u'0');
}

}

void PaginaIdentificacao::Liga(JanelaDasAbas &janela)
{
    m_janela = &janela;
    ComparaAoSair(AbaEditor::Identificacao, ui.txtRazaoSocial,
                  [this] { return m_janela->FacSalva().identificacao.nome; });
    ComparaAoSair(AbaEditor::Identificacao, ui.txtNomeFantasia,
                  [this] { return m_janela->FacSalva().identificacao.fantasia; });
    // The first three fields' labels in dark blue, the others in the highlight colour.
    int ordem = 0;
    // The order matters: the colour is chosen by position, so the key, registration and
    // company-name labels take dark blue and the other four take the palette's highlight colour.
    for (QLabel *rotulo : {ui.lbl_txtCpfCgc, ui.lbl_txtInscricao, ui.lbl_txtRazaoSocial, ui.lbl_txtNomeFantasia,
                           ui.lbl_txtCapitalSocial, ui.lbl_txtJuntaComercial, ui.lbl_txtDataInicioAtv}) {
        QPalette p = rotulo->palette();
        // QColor(0, 0, 128) is the dark blue. The other labels reuse each label's own highlight
        // colour, so they follow the current palette.
        p.setColor(QPalette::WindowText, ordem++ < 3 ? QColor(0, 0, 128) : p.color(QPalette::Highlight));
        rotulo->setPalette(p);
    }
    // Both boxes take digits only, which the zero padding done when they are left also assumes.
    for (CaixaTexto *numerico : {ui.txtInscricao, ui.txtJuntaComercial})
        connect(numerico, &EntradaTexto::KeyPress, this,
                [numerico](int &KeyAscii) { FiltraTeclaNumerica(KeyAscii, numerico); });
    connect(ui.txtInscricao, &EntradaTexto::LostFocus, this, &PaginaIdentificacao::txtInscricao_LostFocus);
    connect(ui.txtJuntaComercial, &EntradaTexto::LostFocus, this, &PaginaIdentificacao::txtJuntaComercial_LostFocus);
    connect(ui.txtDataInicioAtv, &EntradaTexto::LostFocus, this, &PaginaIdentificacao::txtDataInicioAtv_LostFocus);
    connect(ui.txtCapitalSocial, &EntradaTexto::GotFocus, this, [this] { PreparaCampoDecimal(ui.txtCapitalSocial); });
    connect(ui.txtCapitalSocial, &EntradaTexto::KeyPress, this,
            [this](int &KeyAscii) { FiltraTeclaDecimal(KeyAscii, ui.txtCapitalSocial); });
    connect(ui.txtCapitalSocial, &EntradaTexto::LostFocus, this, &PaginaIdentificacao::txtCapitalSocial_LostFocus);
}

void PaginaIdentificacao::Mostra(const DadosIdentificacao &d)
{
    // The mask is cleared first, so the key is shown exactly as PadraoChave returns it and not
    // under a mask left from the previous key.
    ui.txtCpfCgc->setMask(QString());
    ui.txtCpfCgc->setText(PadraoChave(d.cpfCgc));
    ui.txtInscricao->setText(d.inscricao);
    ui.txtRazaoSocial->setText(d.nome);
    ui.txtNomeFantasia->setText(d.fantasia);
    ui.txtJuntaComercial->setText(d.juntaComercial);
    FormataCampoValor(ui.txtCapitalSocial, d.capital);
    FormataCampoData(ui.txtDataInicioAtv, d.inicioAtividade);
}

// The key is read without its punctuation, the capital in its stored form (or as typed when it
// cannot be converted), and the date as AAAAMMDD, the form the saved FAC keeps.
DadosIdentificacao PaginaIdentificacao::Mostrado() const
{
    const QString capital = ui.txtCapitalSocial->text();
    return DadosIdentificacao{DesformataCampoCpfCnpj(ui.txtCpfCgc),
                              ui.txtInscricao->text(),
                              ui.txtRazaoSocial->text(),
                              ui.txtNomeFantasia->text(),
                              ui.txtJuntaComercial->text(),
                              ValorDecimalArmazenado(capital, DigitosCapital).value_or(capital),
                              DataParaAAAAMMDD(ui.txtDataInicioAtv->text())};
}

void PaginaIdentificacao::txtInscricao_LostFocus()
{
    if (!ui.txtInscricao->text().isEmpty()) {
        // The registration is padded to its full width before validation, so a number typed
        // without leading zeros is checked as the stored one would be.
        ui.txtInscricao->setText(completaZeros(ui.txtInscricao->text(), TamanhoInscricaoEstadual));
        if (!ValidaInscricaoEstadual(ui.txtInscricao->text())) {
            MsgBox(MensagemInscricaoIncorreta(ui.txtInscricao->text()), vbOKOnly, TituloAtencao);
            // On a refusal the box is emptied and refocused. The comparison below still runs, so a
            // saved registration now shown as empty marks the tab.
            ui.txtInscricao->clear();
            EntraNoCampo(ui.txtInscricao);
        }
    }
    m_janela->Compara(AbaEditor::Identificacao, ui.txtInscricao->text(), m_janela->FacSalva().identificacao.inscricao);
}

void PaginaIdentificacao::txtJuntaComercial_LostFocus()
{
    // This box has no validation, only the padding. An empty box stays empty because completaZeros
    // leaves empty text alone.
    ui.txtJuntaComercial->setText(completaZeros(ui.txtJuntaComercial->text(), TamanhoJunta));
    m_janela->Compara(AbaEditor::Identificacao, ui.txtJuntaComercial->text(),
                      m_janela->FacSalva().identificacao.juntaComercial);
}

void PaginaIdentificacao::txtDataInicioAtv_LostFocus()
{
    ValidaData(ui.txtDataInicioAtv, false);
    // The date is compared as AAAAMMDD because that is how the saved start date is kept. The
    // display text would never match it.
    m_janela->Compara(AbaEditor::Identificacao, DataParaAAAAMMDD(ui.txtDataInicioAtv->text()),
                      m_janela->FacSalva().identificacao.inicioAtividade);
}

void PaginaIdentificacao::txtCapitalSocial_LostFocus()
{
    ValidaCampoDecimal(ui.txtCapitalSocial, DigitosCapital);
    // ValidaCampoDecimal has already formatted or cleared the box, so the shown text is compared
    // with the saved value in display form.
    m_janela->Compara(AbaEditor::Identificacao, ui.txtCapitalSocial->text(),
                      TextoValorArmazenado(m_janela->FacSalva().identificacao.capital));
}

// An amount the box could not format (left as typed after a refusal) is never stored at another
// scale.
bool PaginaIdentificacao::ConfereCapital()
{
    // The fifteen-digit limit is the one the leave handler validates with.
    return ConfereDecimal(ui.txtCapitalSocial, DigitosCapital, MsgValorMuitoGrande);
}
