// The accountant tab: key, the CRC typed in four parts, address, bookkeeping period and the two
// indicators that exclude each other.

#include "PaginaContador.h"

#include "AjudantesEditor.h"
#include "Banco.h"
#include "Datas.h"
#include "GravacaoContribuinte.h"
#include "MsgBox.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "TrataErro.h"
#include "Windows1252.h"

namespace {
// Six digit places; on leaving the box the number is zero-padded to TamanhoNumeroCrc.
const QString MascaraNumeroCrc = QStringLiteral("######");
const QString MascaraTipoCrc = QStringLiteral("?");
constexpr int TamanhoNumeroCrc = 6;
}

// The window is stored before any handler can run, because each handler compares with
// m_janela->FacSalva(). The saved FAC is read when focus leaves a box, not when Liga runs.
void PaginaContador::Liga(JanelaDasAbas &janela)
{
    m_janela = &janela;
    ComparaAoSair(AbaEditor::Contador, ui.txtNomeCont, [this] { return m_janela->FacSalva().contador.nome; });
    ComparaAoSair(AbaEditor::Contador, ui.txtEnderecoCont, [this] { return m_janela->FacSalva().contador.endereco; });
    // The last argument true makes the neighbourhood, district, municipality and UF boxes compared
    // too, not only the contact boxes.
    ComparaLocalAoSair(
        AbaEditor::Contador, Local(), [this]() -> const DadosLocal & { return m_janela->FacSalva().contador.local; },
        true);
    // The CRC's UF combo is compared alone, against the UF part of the saved CRC. The number and
    // type boxes compare the whole assembled CRC in their own handlers.
    ComparaAoSair(
        AbaEditor::Contador, ui.cmbUfCRC, [this] { return TextoDoCombo(ui.cmbUfCRC); },
        [this] { return PartesDoCrc(m_janela->FacSalva().contador.crc).uf; });
    connect(ui.txtCpfCgcCont, &EntradaTexto::GotFocus, this, [this] { EntraCampoIdentificacao(ui.txtCpfCgcCont); });
    connect(ui.txtCpfCgcCont, &EntradaTexto::LostFocus, this, [this] {
        SaiCampoIdentificacao(ui.txtCpfCgcCont, false);
        // The key is compared as bare digits after SaiCampoIdentificacao has formatted or emptied
        // the box; permiteCpe is false for this box.
        m_janela->Compara(AbaEditor::Contador, DesformataCampoCpfCnpj(ui.txtCpfCgcCont),
                          m_janela->FacSalva().contador.cpfCgc);
    });
    connect(ui.txtNuCRC, &EntradaTexto::LostFocus, this, &PaginaContador::txtNuCRC_LostFocus);
    connect(ui.txtTpSitCRC, &EntradaTexto::LostFocus, this, &PaginaContador::txtTpSitCRC_LostFocus);
    // The check digit alone changed must not be lost on closing.
    connect(ui.txtDvCRC, &EntradaTexto::LostFocus, this, [this] { ComparaCrc(); });
    connect(ui.txtDataInicioEscrituracao, &EntradaTexto::LostFocus, this, [this] {
        // The date is validated before the comparison, so the comparison sees the box as
        // ValidaData left it. Dates are compared as AAAAMMDD.
        ValidaData(ui.txtDataInicioEscrituracao, false);
        m_janela->Compara(AbaEditor::Contador, DataParaAAAAMMDD(ui.txtDataInicioEscrituracao->text()),
                          m_janela->FacSalva().contador.inicioEscrituracao);
    });
    connect(ui.txtDataFimEscrituracao, &EntradaTexto::LostFocus, this, [this] {
        // The end date is checked together with the start box's text as shown, then compared.
        ValidaPeriodo(ui.txtDataFimEscrituracao, ui.txtDataInicioEscrituracao->text(), false);
        m_janela->Compara(AbaEditor::Contador, DataParaAAAAMMDD(ui.txtDataFimEscrituracao->text()),
                          m_janela->FacSalva().contador.fimEscrituracao);
    });
    connect(ui.chkLivros, &CaixaVerificacao::Click, this,
            [this] { IndicadorContador_Click(ui.chkLivros, ui.chkContadorEmpregado); });
    connect(ui.chkContadorEmpregado, &CaixaVerificacao::Click, this,
            [this] { IndicadorContador_Click(ui.chkContadorEmpregado, ui.chkLivros); });
}

// Strips the mask's underscores, then pads with leading zeros to six: "123" becomes "000123". The
// mask is lifted while the text is set and restored after. An empty box is left untouched but is
// still compared.
void PaginaContador::txtNuCRC_LostFocus()
{
    QString digitos = ui.txtNuCRC->text();
    digitos.remove(u'_');
    if (!digitos.isEmpty()) {
        ui.txtNuCRC->setMask(QString());
        ui.txtNuCRC->setText(digitos.rightJustified(TamanhoNumeroCrc, u'0'));
        ui.txtNuCRC->setMask(MascaraNumeroCrc);
    }
    ComparaCrc();
}

// Compared before it is turned to upper case: a lower-case letter over the same stored one counts
// as a change.
void PaginaContador::txtTpSitCRC_LostFocus()
{
    ComparaCrc();
    // Upper case by Windows1252's rules; the mask is lifted while the new text goes in.
    const QString tipo = Windows1252::maiusculas(ui.txtTpSitCRC->text());
    ui.txtTpSitCRC->setMask(QString());
    ui.txtTpSitCRC->setText(tipo);
    ui.txtTpSitCRC->setMask(MascaraTipoCrc);
}

// Checking one box clears the other; unchecking leaves the other as it is. Only the clicked box is
// compared with its saved indicator, both as 0 or 1.
void PaginaContador::IndicadorContador_Click(CaixaVerificacao *marcada, CaixaVerificacao *outra)
{
    if (marcada->Value())
        outra->setValue(0);
    const bool salvo =
        marcada == ui.chkLivros ? m_janela->FacSalva().contador.livros : m_janela->FacSalva().contador.empregado;
    m_janela->Compara(AbaEditor::Contador, QString::number(marcada->Value()), QString::number(salvo ? 1 : 0));
}

PartesCrc PaginaContador::CrcDigitado() const
{
    // The UF part is empty when no combo item is selected.
    return PartesCrc{TextoDoCombo(ui.cmbUfCRC), ui.txtNuCRC->text(), ui.txtTpSitCRC->text(), ui.txtDvCRC->text()};
}

void PaginaContador::ComparaCrc()
{
    m_janela->Compara(AbaEditor::Contador, MontaCrc(CrcDigitado()), m_janela->FacSalva().contador.crc);
}

// The key box is left unmasked, showing PadraoChave's form of the stored key. The CRC is split
// into four parts, and each masked box gets its designed mask back after its text is set.
void PaginaContador::Mostra(const DadosContador &d)
{
    ui.txtCpfCgcCont->setMask(QString());
    ui.txtCpfCgcCont->setText(PadraoChave(d.cpfCgc));
    const PartesCrc crc = PartesDoCrc(d.crc);
    SelecionaItem(ui.cmbUfCRC, crc.uf, 0);
    PaginaEditor::MostraMascarado(ui.txtNuCRC, crc.numero);
    PaginaEditor::MostraMascarado(ui.txtTpSitCRC, crc.tipo);
    PaginaEditor::MostraMascarado(ui.txtDvCRC, crc.digito);
    ui.txtNomeCont->setText(d.nome);
    ui.txtEnderecoCont->setText(d.endereco);
    MostraLocal(Local(), d.local);
    FormataCampoData(ui.txtDataInicioEscrituracao, d.inicioEscrituracao);
    FormataCampoData(ui.txtDataFimEscrituracao, d.fimEscrituracao);
    ui.chkLivros->setValue(d.livros ? 1 : 0);
    ui.chkContadorEmpregado->setValue(d.empregado ? 1 : 0);
}

DadosContador PaginaContador::Mostrado() const
{
    DadosContador d;
    d.cpfCgc = DesformataCampoCpfCnpj(ui.txtCpfCgcCont);
    // Reassembled from the same four parts that ComparaCrc uses.
    d.crc = MontaCrc(CrcDigitado());
    d.nome = ui.txtNomeCont->text();
    d.endereco = ui.txtEnderecoCont->text();
    d.local = LocalMostrado(Local());
    d.inicioEscrituracao = DataParaAAAAMMDD(ui.txtDataInicioEscrituracao->text());
    d.fimEscrituracao = DataParaAAAAMMDD(ui.txtDataFimEscrituracao->text());
    // A box counts as checked only at value 1.
    d.livros = ui.chkLivros->Value() == 1;
    d.empregado = ui.chkContadorEmpregado->Value() == 1;
    return d;
}

CaixasLocal PaginaContador::Local() const
{
    // The boxes are listed in CaixasLocal's field order, since the struct is built by aggregate
    // initialisation.
    return CaixasLocal{ui.txtBairroCont, ui.txtDistritoCont, ui.txtMunicipioCont, ui.cmbUfCont, ui.txtCepCont,
                       ui.txtEmailCont,  ui.txtDDDCont,      ui.txtFoneCont,      ui.txtFaxCont};
}
