// The accountant tab: key, the CRC typed in four parts, address, bookkeeping period and the two
// indicators that exclude each other.

#include "frmAtualizaContribuinte.h"

#include "AbasEditor.h"

#include "AjudantesEditor.h"
#include "Banco.h"
#include "Datas.h"
#include "GravacaoContribuinte.h"
#include "MsgBox.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "TrataErro.h"

namespace {
// The edit mask for the CRC number: six digit places.
const QString MascaraNumeroCrc = QStringLiteral("######");
const QString MascaraTipoCrc = QStringLiteral("?");
const QString MascaraCep = QStringLiteral("#####-###");
// The CEP's digit count, checked against the eight digit places of MascaraCep.
constexpr int TamanhoCep = 8;
constexpr int TamanhoNumeroCrc = 6;
}

// Each LostFocus handler first puts its box in final form, then hands the shown and saved values
// to Compara for the accountant tab. The order matters because the comparison sees what the
// handler left in the box.
void frmAtualizaContribuinte::LigaContador()
{
    connect(Contador().ui.txtCpfCgcCont, &EntradaTexto::GotFocus, this,
            [this] { EntraCampoIdentificacao(Contador().ui.txtCpfCgcCont); });
    connect(Contador().ui.txtCpfCgcCont, &EntradaTexto::LostFocus, this, [this] {
        SaiCampoIdentificacao(Contador().ui.txtCpfCgcCont, false);
        // The key is compared as bare digits, the form it is kept in.
        Compara(AbaEditor::Contador, DesformataCampoCpfCnpj(Contador().ui.txtCpfCgcCont), m_salva.contador.cpfCgc);
    });
    connect(Contador().ui.txtNuCRC, &EntradaTexto::LostFocus, this, &frmAtualizaContribuinte::txtNuCRC_LostFocus);
    connect(Contador().ui.txtTpSitCRC, &EntradaTexto::LostFocus, this, &frmAtualizaContribuinte::txtTpSitCRC_LostFocus);
    // The check digit alone changed must not be lost on closing.
    connect(Contador().ui.txtDvCRC, &EntradaTexto::LostFocus, this, [this] { ComparaCrc(); });
    connect(Contador().ui.txtCepCont, &EntradaTexto::LostFocus, this, [this] {
        // Warns with MsgCepIncompleto when the box does not hold the CEP's 8 digits.
        ValidaTamanhoCampo(Contador().ui.txtCepCont, TamanhoCep, MsgCepIncompleto, MascaraCep);
        Compara(AbaEditor::Contador, Contador().ui.txtCepCont->text(), m_salva.contador.local.cep);
    });
    connect(Contador().ui.txtDataInicioEscrituracao, &EntradaTexto::LostFocus, this, [this] {
        ValidaData(Contador().ui.txtDataInicioEscrituracao, false);
        // Dates are compared in AAAAMMDD, the form kept in m_salva.
        Compara(AbaEditor::Contador, DataParaAAAAMMDD(Contador().ui.txtDataInicioEscrituracao->text()),
                m_salva.contador.inicioEscrituracao);
    });
    connect(Contador().ui.txtDataFimEscrituracao, &EntradaTexto::LostFocus, this, [this] {
        // The end date is validated as a period against the start date's text.
        ValidaPeriodo(Contador().ui.txtDataFimEscrituracao, Contador().ui.txtDataInicioEscrituracao->text(), false);
        Compara(AbaEditor::Contador, DataParaAAAAMMDD(Contador().ui.txtDataFimEscrituracao->text()),
                m_salva.contador.fimEscrituracao);
    });
    // Each box passes itself and its partner, so checking either one clears the other.
    connect(Contador().ui.chkLivros, &CaixaVerificacao::Click, this,
            [this] { IndicadorContador_Click(Contador().ui.chkLivros, Contador().ui.chkContadorEmpregado); });
    connect(Contador().ui.chkContadorEmpregado, &CaixaVerificacao::Click, this,
            [this] { IndicadorContador_Click(Contador().ui.chkContadorEmpregado, Contador().ui.chkLivros); });
}

// Entering a key box: the bare digits under the edit mask, also for an empty box, so that only
// digits can be typed.
void frmAtualizaContribuinte::EntraCampoIdentificacao(MaskEdBox *caixa) { PreparaCampoCpfCnpj(caixa); }

// Leaving a key box: a valid key in its display form, a refused one emptied; a box left without
// digits is empty and unmasked, as the load shows it, so leaving it changes nothing.
void frmAtualizaContribuinte::SaiCampoIdentificacao(MaskEdBox *caixa, bool permiteCpe)
{
    // A box holding only mask placeholders has no digits and goes back to empty and unmasked.
    if (DesformataCampoCpfCnpj(caixa).isEmpty()) {
        caixa->setMask(QString());
        caixa->clear();
        return;
    }
    // The accountant's key passes false for permiteCpe.
    ValidaCampoCpfCnpj(caixa, permiteCpe);
}

void frmAtualizaContribuinte::txtNuCRC_LostFocus()
{
    QString digitos = Contador().ui.txtNuCRC->text();
    // Underscores are the mask's empty places. Removing them leaves only what was typed.
    digitos.remove(u'_');
    if (!digitos.isEmpty()) {
        Contador().ui.txtNuCRC->setMask(QString());
        // "123" becomes "000123". The mask is cleared around setText and set again afterwards, as
        // Mostra does. An empty box is left as it is.
        Contador().ui.txtNuCRC->setText(digitos.rightJustified(TamanhoNumeroCrc, u'0'));
        Contador().ui.txtNuCRC->setMask(MascaraNumeroCrc);
    }
    // Runs after the padding, so the padded number is what gets compared.
    ComparaCrc();
}

// Compared before it is turned to upper case: a lower-case letter over the same stored one counts
// as a change.
void frmAtualizaContribuinte::txtTpSitCRC_LostFocus()
{
    ComparaCrc();
    const QString tipo = Contador().ui.txtTpSitCRC->text().toUpper();
    Contador().ui.txtTpSitCRC->setMask(QString());
    Contador().ui.txtTpSitCRC->setText(tipo);
    Contador().ui.txtTpSitCRC->setMask(MascaraTipoCrc);
}

void frmAtualizaContribuinte::IndicadorContador_Click(CaixaVerificacao *marcada, CaixaVerificacao *outra)
{
    // Checking a box clears its partner. Unchecking it leaves the partner as it is.
    if (marcada->Value())
        outra->setValue(0);
    // Only the clicked box is compared, so the partner cleared above does not count by itself.
    // Example: saved livros true, user checks empregado. livros goes to 0, empregado is 1 against
    // a saved 0, and the tab is marked changed.
    const bool salvo = marcada == Contador().ui.chkLivros ? m_salva.contador.livros : m_salva.contador.empregado;
    if (marcada->Value() != (salvo ? 1 : 0))
        MarcaAbaAlterada(AbaEditor::Contador);
}

PartesCrc PaginaContador::CrcDigitado() const
{
    // With no UF item selected (ListIndex below 0) the UF part is empty rather than the combo's
    // text.
    return PartesCrc{ui.cmbUfCRC->ListIndex() < 0 ? QString() : ui.cmbUfCRC->Text(), ui.txtNuCRC->text(),
                     ui.txtTpSitCRC->text(), ui.txtDvCRC->text()};
}

void frmAtualizaContribuinte::ComparaCrc()
{
    // Compares the four parts assembled with MontaCrc, so a change in any single part is noticed.
    Compara(AbaEditor::Contador, MontaCrc(Contador().CrcDigitado()), m_salva.contador.crc);
}

void PaginaContador::Mostra(const DadosContador &d)
{
    // The key is shown in display form without a mask. Entering the box puts the bare digits under
    // the mask.
    ui.txtCpfCgcCont->setMask(QString());
    ui.txtCpfCgcCont->setText(PadraoChave(d.cpfCgc));
    // The stored CRC is split back into the four parts the boxes hold.
    const PartesCrc crc = PartesDoCrc(d.crc);
    SelecionaItem(ui.cmbUfCRC, crc.uf, 0);
    PaginaEditor::MostraMascarado(ui.txtNuCRC, crc.numero);
    PaginaEditor::MostraMascarado(ui.txtTpSitCRC, crc.tipo);
    PaginaEditor::MostraMascarado(ui.txtDvCRC, crc.digito);
    ui.txtNomeCont->setText(d.nome);
    ui.txtEnderecoCont->setText(d.endereco);
    PaginaEditor::MostraLocal(CaixasLocal{ui.txtBairroCont, ui.txtDistritoCont, ui.txtMunicipioCont, ui.cmbUfCont,
                                          ui.txtCepCont, ui.txtEmailCont, ui.txtDDDCont, ui.txtFoneCont, ui.txtFaxCont},
                              d.local);
    FormataCampoData(ui.txtDataInicioEscrituracao, d.inicioEscrituracao);
    FormataCampoData(ui.txtDataFimEscrituracao, d.fimEscrituracao);
    ui.chkLivros->setValue(d.livros ? 1 : 0);
    ui.chkContadorEmpregado->setValue(d.empregado ? 1 : 0);
}

DadosContador PaginaContador::Mostrado() const
{
    DadosContador d;
    d.cpfCgc = DesformataCampoCpfCnpj(ui.txtCpfCgcCont);
    d.crc = MontaCrc(CrcDigitado());
    d.nome = ui.txtNomeCont->text();
    d.endereco = ui.txtEnderecoCont->text();
    d.local = PaginaEditor::LocalMostrado(CaixasLocal{ui.txtBairroCont, ui.txtDistritoCont, ui.txtMunicipioCont,
                                                      ui.cmbUfCont, ui.txtCepCont, ui.txtEmailCont, ui.txtDDDCont,
                                                      ui.txtFoneCont, ui.txtFaxCont});
    d.inicioEscrituracao = DataParaAAAAMMDD(ui.txtDataInicioEscrituracao->text());
    d.fimEscrituracao = DataParaAAAAMMDD(ui.txtDataFimEscrituracao->text());
    // Only the value 1 reads as true.
    d.livros = ui.chkLivros->Value() == 1;
    d.empregado = ui.chkContadorEmpregado->Value() == 1;
    return d;
}

void frmAtualizaContribuinte::SalvaContador()
{
    // The typed CRC parts are checked before anything is read or written. A refusal shown by
    // MostraRecusa stops the save.
    if (!MostraRecusa(RecusaCrc(Contador().CrcDigitado())))
        return;
    const DadosContador dados = Contador().Mostrado();
    // When the write fails, m_salva keeps the last stored values and the tab stays unsaved.
    if (!GravaColunasDaAba(ColunasDe(dados)))
        return;
    m_salva.contador = dados;
    ConcluiGravacao(AbaEditor::Contador);
}

void frmAtualizaContribuinte::RestauraContador()
{
    // The saved copy is shown again and the tab marked saved, dropping every unsaved edit.
    Contador().Mostra(m_salva.contador);
    MarcaAbaSalva(AbaEditor::Contador);
}
