// The partners tab: the list of the FAC's partners and proxies by name, one partner shown at a
// time, new, delete, and the rules of its fields and of its save.

#include "frmAtualizaContribuinte.h"

#include "AbasEditor.h"

#include "AjudantesEditor.h"
#include "Banco.h"
#include "Datas.h"
#include "DelegadoChaveNome.h"
#include "FigurasBotoes.h"
#include "GravacaoContribuinte.h"
#include "Identificadores.h"
#include "MsgBox.h"
#include "RegrasCadastro.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "Texto.h"
#include "TrataErro.h"

#include <QFontDatabase>

namespace {

// Width of each cargo code in strCodigosCargo, where the codes of the combo rows are stored end to
// end, so row i's code starts at i * 2.
constexpr int LarguraCargo = 2;
constexpr int TamanhoCep = 8;
// A new partner's list row carries at most this many characters of the name.
constexpr int NomeNaLinhaNova = 60;
const QString MascaraCep = QStringLiteral("#####-###");
const QString ParticipacaoZero = QStringLiteral("000,00");
const QString PerguntaSalvarSocio = QStringLiteral("Salvar dados do sócio ?");
// Sorted by name with the Portuguese collation, so the combo rows follow the names, not the codes.
const QString SqlCargos =
    QStringLiteral("SELECT Co_cargo_socio, no_cargo_socio FROM CARGOSOC ORDER BY no_cargo_socio COLLATE ") +
    ColacaoPtBr;

// Until the RAII guard ends, selections made by the code do not count as the user's.
class SemClique {
public:
    // Keeps the value it found and restores that value, not false, so a guard nested inside
    // another leaves the flag set for the outer one.
    explicit SemClique(bool &emCurso) : m_emCurso(emCurso), m_anterior(emCurso) { m_emCurso = true; }
    ~SemClique() { m_emCurso = m_anterior; }

private:
    bool &m_emCurso;
    bool m_anterior;
};

}

void frmAtualizaContribuinte::LigaSocios()
{
    Socios().ui.cmdNovoSocio->setIcon(IconeFigura(Figura::PaginaEmBranco));
    Socios().ui.cmdExcluirSocio->setIcon(IconeFigura(Figura::CaixaComX));
    // Keys and names stand in two columns, as the row text lays them out; a CNPJ fills the
    // key's width, so the columns are drawn apart.
    Socios().ui.lstSocio->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Texts longer than LarguraChaveLinhaSocio give the delegate that width as the split position;
    // shorter texts give -1.
    Socios().ui.lstSocio->setItemDelegate(new DelegadoChaveNome(
        [](const QString &texto) { return texto.size() > LarguraChaveLinhaSocio ? LarguraChaveLinhaSocio : -1; },
        Socios().ui.lstSocio));
    connect(Socios().ui.lstSocio, &CaixaLista::Click, this, &frmAtualizaContribuinte::lstSocio_Click);
    connect(Socios().ui.cmdNovoSocio, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdNovoSocio_Click);
    connect(Socios().ui.cmdExcluirSocio, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdExcluirSocio_Click);
    connect(Socios().ui.txtCpfCgcSocio, &EntradaTexto::GotFocus, this,
            [this] { PaginaEditor::EntraCampoIdentificacao(Socios().ui.txtCpfCgcSocio); });
    connect(Socios().ui.txtCpfCgcSocio, &EntradaTexto::LostFocus, this,
            &frmAtualizaContribuinte::txtCpfCgcSocio_LostFocus);
    connect(Socios().ui.txtCepSocio, &EntradaTexto::LostFocus, this, [this] {
        // The CEP is checked against eight digits, with its message and mask, before it is
        // compared with the saved one.
        ValidaTamanhoCampo(Socios().ui.txtCepSocio, TamanhoCep, MsgCepIncompleto, MascaraCep);
        Compara(AbaEditor::Socios, Socios().ui.txtCepSocio->text(), m_socioSalvo.local.cep);
    });
    connect(Socios().ui.txtDataInicioPartSocio, &EntradaTexto::LostFocus, this, [this] {
        ValidaData(Socios().ui.txtDataInicioPartSocio, false);
        // Dates are compared in AAAAMMDD form, the form Mostrado stores them in, so a shown date
        // equal to the saved one compares equal.
        Compara(AbaEditor::Socios, DataParaAAAAMMDD(Socios().ui.txtDataInicioPartSocio->text()), m_socioSalvo.inicio);
    });
    connect(Socios().ui.txtDataFimPartSocio, &EntradaTexto::LostFocus, this, [this] {
        // The end date is checked as a period against whatever the start box holds at that moment.
        ValidaPeriodo(Socios().ui.txtDataFimPartSocio, Socios().ui.txtDataInicioPartSocio->text(), true);
        Compara(AbaEditor::Socios, DataParaAAAAMMDD(Socios().ui.txtDataFimPartSocio->text()), m_socioSalvo.fim);
    });
    connect(Socios().ui.txtParticipacaoSocio, &EntradaTexto::KeyPress, this,
            [this](int &KeyAscii) { FiltraTeclaDecimal(KeyAscii, Socios().ui.txtParticipacaoSocio); });
    connect(Socios().ui.txtParticipacaoSocio, &EntradaTexto::LostFocus, this,
            &frmAtualizaContribuinte::txtParticipacaoSocio_LostFocus);
    connect(Socios().ui.cmbCargoSocio, &CaixaCombinacao::LostFocus, this,
            &frmAtualizaContribuinte::cmbCargoSocio_LostFocus);
    connect(Socios().ui.txtRGSocio, &EntradaTexto::LostFocus, this, [this] {
        // Trimmed, compared, then upper-cased; the issuing body below is compared and upper-cased
        // but never trimmed.
        Socios().ui.txtRGSocio->setText(AparaBrancos(Socios().ui.txtRGSocio->text()));
        Compara(AbaEditor::Socios, Socios().ui.txtRGSocio->text(), m_socioSalvo.rg);
        Socios().ui.txtRGSocio->setText(Socios().ui.txtRGSocio->text().toUpper());
    });
    connect(Socios().ui.txtRGOrgao, &EntradaTexto::LostFocus, this, [this] {
        Compara(AbaEditor::Socios, Socios().ui.txtRGOrgao->text(), m_socioSalvo.rgOrgao);
        Socios().ui.txtRGOrgao->setText(Socios().ui.txtRGOrgao->text().toUpper());
    });
}

QString frmAtualizaContribuinte::CodigoCargoSocio() const
{
    // No selection gives an empty code; otherwise the code is the two characters at i * 2, so row
    // 3 reads characters 6 and 7.
    const int i = Socios().ui.cmbCargoSocio->ListIndex();
    return i < 0 ? QString() : strCodigosCargo.mid(i * LarguraCargo, LarguraCargo);
}

QString frmAtualizaContribuinte::CpfCgcSocioSelecionado() const
{
    const int i = Socios().ui.lstSocio->ListIndex();
    if (i < 0)
        return QString();
    // The first LarguraChaveLinhaSocio characters of the row, trimmed and stripped of punctuation,
    // give the key; the rest of the row is the name.
    return DesformataCpfCnpj(AparaBrancos(Socios().ui.lstSocio->List(i).left(LarguraChaveLinhaSocio)));
}

void frmAtualizaContribuinte::AplicaAjustePercentual(AjustePercentual ajuste)
{
    // Restringe forces the participation to PercentualZero and locks the box; Libera only unlocks
    // it and keeps the text; any other value leaves the box alone.
    if (ajuste == AjustePercentual::Restringe) {
        Socios().ui.txtParticipacaoSocio->setText(PercentualZero);
        Socios().ui.txtParticipacaoSocio->setEnabled(false);
    } else if (ajuste == AjustePercentual::Libera) {
        Socios().ui.txtParticipacaoSocio->setEnabled(true);
    }
}

int frmAtualizaContribuinte::CarregaCargoSocio(const QString &codigo)
{
    // Also refills strCodigosCargo, so the positions in it stay in step with the combo rows.
    return CarregaComboCodigo(Socios().ui.cmbCargoSocio, SqlCargos, codigo, strCodigosCargo);
}

void frmAtualizaContribuinte::CarregaListaSocios(const QString &codigo)
{
    try {
        Registros rs;
        {
            // The query runs in its own block, so the EscopoBanco ends before the list and the
            // combo are refilled.
            EscopoBanco banco;
            rs = banco.consulta(
                QStringLiteral("SELECT No_socio, Cpf_cgc_socio FROM SOCIO WHERE Cpf_cgc_contribuinte = ? "
                               "AND Nu_sequencial = ? ORDER BY No_socio COLLATE ") +
                    ColacaoPtBr,
                {m_strCpfCgc, m_strSequencial});
        }
        {
            SemClique semClique(m_selecionandoSocio);
            // Cleared under the guard, so the emptied selection is not taken as a click.
            Socios().ui.lstSocio->Clear();
        }
        CarregaCargoSocio(QString());
        intIndiceSocio = -1;
        // With no partners the tab opens on a blank new partner (intAcaoSocio 1), and New and
        // Delete are disabled.
        if (rs.eof()) {
            intCargoAnterior = -1;
            InicializaDadosSocio();
            LimpaDadosSocio();
            intAcaoSocio = 1;
            Socios().ui.cmdNovoSocio->setEnabled(false);
            Socios().ui.cmdExcluirSocio->setEnabled(false);
            return;
        }
        int escolhida = 0;
        {
            SemClique semClique(m_selecionandoSocio);
            for (; !rs.eof(); rs.proximo()) {
                // ListCount before AddItem is the index the row is about to get. With no match the
                // first row is chosen; with duplicate keys, the last one.
                if (rs.texto(1) == codigo)
                    escolhida = Socios().ui.lstSocio->ListCount();
                Socios().ui.lstSocio->AddItem(LinhaSocio(rs.texto(1), rs.texto(0)));
            }
        }
        intAcaoSocio = 2;
        Socios().ui.cmdNovoSocio->setEnabled(true);
        Socios().ui.cmdExcluirSocio->setEnabled(true);
        // Set outside the guards, so this selection goes through lstSocio_Click like the user's.
        // intIndiceSocio was reset to -1, so this row is never taken as the one already shown.
        Socios().ui.lstSocio->setListIndex(escolhida);
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

// Moving away from a partner with unsaved data asks first (also when it was reached by a click
// or is a new partner being typed); Cancel, or a save that was refused, keeps it shown.
bool frmAtualizaContribuinte::LiberaSocioMostrado()
{
    // A saved tab has nothing to lose.
    if (m_booAbaSalva.at(PosicaoAba(AbaEditor::Socios)))
        return true;
    const int resposta = MsgBox(PerguntaSalvarSocio, vbYesNoCancel | vbDefaultButton1, TituloAtencao);
    if (resposta == vbCancel)
        return false;
    if (resposta == vbYes) {
        SalvaSocio();
        if (!m_booAbaSalva.at(PosicaoAba(AbaEditor::Socios)))
            return false;
    }
    // Answering No marks the tab saved without writing, which drops the edits.
    MarcaAbaSalva(AbaEditor::Socios);
    return true;
}

void frmAtualizaContribuinte::lstSocio_Click()
{
    // A selection made by the code under a SemClique guard.
    if (m_selecionandoSocio)
        return;
    const int linha = Socios().ui.lstSocio->ListIndex();
    // An empty selection, or the row already shown, needs nothing.
    if (linha < 0 || linha == intIndiceSocio)
        return;
    {
        SemClique semClique(m_selecionandoSocio);
        // The list shows the partner being left until the question is answered.
        Socios().ui.lstSocio->setListIndex(intIndiceSocio);
        if (!LiberaSocioMostrado())
            return;
        // Once answered, the new row is put back under the guard and the partner is read outside
        // it; Cancel or a refused save leaves the old row selected.
        Socios().ui.lstSocio->setListIndex(linha);
    }
    MostraSocioSelecionado();
}

void frmAtualizaContribuinte::MostraSocioSelecionado()
{
    const int linha = Socios().ui.lstSocio->ListIndex();
    try {
        // A failed read skips everything below, so the index, the mode and the fields stay those
        // of the partner shown before.
        DadosSocio socio;
        {
            EscopoBanco banco;
            // The key comes from the selected row, not from the key box, so it is the key as
            // stored.
            socio = LeDadosSocio(banco, ChaveFac{m_strCpfCgc, m_strSequencial}, CpfCgcSocioSelecionado());
        }
        // A partner shown is an existing one: saving it updates its row.
        intIndiceSocio = linha;
        intAcaoSocio = 2;
        Socios().ui.cmdNovoSocio->setEnabled(true);
        Socios().ui.cmdExcluirSocio->setEnabled(true);
        MostraDadosSocio(socio);
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

// A partner read from the data file becomes the one saved; a cargo that allows no
// participation closes that box.
void frmAtualizaContribuinte::MostraDadosSocio(const DadosSocio &d)
{
    m_socioSalvo = d;
    MostraSocio(d);
    // Unlocked first, so a restriction from the partner shown before does not carry over; it is
    // locked again only when this cargo is flagged in CARGOSOC.
    Socios().ui.txtParticipacaoSocio->setEnabled(true);
    if (!d.cargo.isEmpty() && LeIndicadorSimNao(QStringLiteral("CARGOSOC"), QStringLiteral("in_restricao_percentual"),
                                                QStringLiteral("Co_cargo_socio"), d.cargo))
        Socios().ui.txtParticipacaoSocio->setEnabled(false);
}

void PaginaSocios::Mostra(const DadosSocio &d)
{
    ui.txtCpfCgcSocio->setMask(QString());
    ui.txtCpfCgcSocio->setText(FormataCpfCnpj(d.cpfCgc));
    // The tab brought by the keyboard gives the key box the focus before the list loads: the
    // key is then shown as entering the box shows it, or leaving would refuse its punctuation.
    if (ui.txtCpfCgcSocio->hasFocus())
        EntraCampoIdentificacao(ui.txtCpfCgcSocio);
    ui.txtRGSocio->setText(d.rg);
    ui.txtRGOrgao->setText(d.rgOrgao);
    // A width of 0 compares the whole item text with the UF.
    SelecionaItem(ui.cmbRGUf, d.rgUf, 0);
    ui.txtNomeSocio->setText(d.nome);
    ui.txtEnderecoSocio->setText(d.endereco);
    MostraLocal(CaixasLocal{ui.txtBairroSocio, ui.txtDistritoSocio, ui.txtMunicipioSocio, ui.cmbUfSocio, ui.txtCepSocio,
                            ui.txtEmailSocio, ui.txtDDDSocio, ui.txtFoneSocio, ui.txtFaxSocio},
                d.local);
    ui.txtParticipacaoSocio->setText(ParticipacaoExibida(d.participacao));
    FormataCampoData(ui.txtDataInicioPartSocio, d.inicio);
    FormataCampoData(ui.txtDataFimPartSocio, d.fim);
}

// The cargo is chosen among the codes the frame read for the legal nature.
void frmAtualizaContribuinte::MostraSocio(const DadosSocio &d)
{
    Socios().Mostra(d);
    SelecionaCargo(d.cargo);
    // The shown cargo becomes the starting point, so leaving the combo without a change does not
    // check the rule again.
    intCargoAnterior = Socios().ui.cmbCargoSocio->ListIndex();
    booNatjurCargo = d.natjurCargo;
}

void frmAtualizaContribuinte::SelecionaCargo(const QString &codigo)
{
    int cargo = -1;
    // Every two-character slice is scanned and the last match wins; for example, codes "0105" with
    // "05" give row 1. An empty code selects nothing.
    if (!codigo.isEmpty())
        for (int i = 0; qsizetype(i) * LarguraCargo < strCodigosCargo.size(); ++i)
            if (strCodigosCargo.mid(qsizetype(i) * LarguraCargo, LarguraCargo) == codigo)
                cargo = i;
    Socios().ui.cmbCargoSocio->setListIndex(cargo);
}

DadosSocio PaginaSocios::Mostrado() const
{
    // With no UF selected the value is empty, rather than whatever text the combo holds.
    auto uf = [](const CaixaCombinacao *combo) { return combo->ListIndex() < 0 ? QString() : combo->Text(); };
    DadosSocio d;
    d.cpfCgc = DesformataCampoCpfCnpj(ui.txtCpfCgcSocio);
    d.rg = ui.txtRGSocio->text();
    d.rgOrgao = ui.txtRGOrgao->text();
    d.rgUf = uf(ui.cmbRGUf);
    d.nome = ui.txtNomeSocio->text();
    d.endereco = ui.txtEnderecoSocio->text();
    d.local =
        LocalMostrado(CaixasLocal{ui.txtBairroSocio, ui.txtDistritoSocio, ui.txtMunicipioSocio, ui.cmbUfSocio,
                                  ui.txtCepSocio, ui.txtEmailSocio, ui.txtDDDSocio, ui.txtFoneSocio, ui.txtFaxSocio});
    // The shown percentage goes back to the stored form through ParticipacaoArmazenada, reversing
    // what Mostra did with ParticipacaoExibida.
    d.participacao = ParticipacaoArmazenada(ui.txtParticipacaoSocio->text());
    d.inicio = DataParaAAAAMMDD(ui.txtDataInicioPartSocio->text());
    d.fim = DataParaAAAAMMDD(ui.txtDataFimPartSocio->text());
    return d;
}

DadosSocio frmAtualizaContribuinte::SocioMostrado() const
{
    DadosSocio d = Socios().Mostrado();
    // The cargo and the legal-nature flag are kept by the frame, not by the page, so they are
    // added here.
    d.cargo = CodigoCargoSocio();
    d.natjurCargo = booNatjurCargo;
    return d;
}

// A new partner: nothing saved yet, and nothing of the partner shown before.
void frmAtualizaContribuinte::InicializaDadosSocio() { m_socioSalvo = DadosSocio{}; }

void frmAtualizaContribuinte::LimpaDadosSocio()
{
    InicializaDadosSocio();
    // Shows the empty record, which also clears the cargo and resets intCargoAnterior through
    // MostraSocio.
    MostraSocio(m_socioSalvo);
    Socios().ui.txtParticipacaoSocio->setEnabled(true);
}

void frmAtualizaContribuinte::cmdNovoSocio_Click()
{
    // A refusal leaves the partner being edited in place.
    if (!LiberaSocioMostrado())
        return;
    LimpaDadosSocio();
    // Mode 1 makes leaving the key box look for duplicates and makes a save insert a row.
    intAcaoSocio = 1;
    Socios().ui.cmdNovoSocio->setEnabled(false);
    Socios().ui.cmdExcluirSocio->setEnabled(false);
    {
        SemClique semClique(m_selecionandoSocio);
        Socios().ui.lstSocio->setListIndex(-1);
    }
    // With no row shown, any row clicked later counts as a different row.
    intIndiceSocio = -1;
    Socios().ui.txtCpfCgcSocio->setFocus(Qt::OtherFocusReason);
}

// A deletion changes what the FAC says, so it is no longer consistent nor generated, as after
// a partner's save; the deleted partner's unsaved edits go with it.
void frmAtualizaContribuinte::cmdExcluirSocio_Click()
{
    const int linha = Socios().ui.lstSocio->ListIndex();
    if (linha < 0)
        return;
    if (MsgBox(QStringLiteral("Confirma Exclusão de Sócio ?"), vbYesNo | vbQuestion, TituloAviso) != vbYes)
        return;
    const ChaveFac chave{m_strCpfCgc, m_strSequencial};
    try {
        EscopoBanco banco;
        TransacaoBanco transacao(banco);
        // The key comes from the selected row, and InvalidaNoBanco runs before the same confirm.
        ExcluiRegistro(banco, QStringLiteral("SOCIO"),
                       {{QStringLiteral("Cpf_cgc_contribuinte"), m_strCpfCgc},
                        {QStringLiteral("Nu_sequencial"), m_strSequencial},
                        {QStringLiteral("Cpf_cgc_socio"), CpfCgcSocioSelecionado()}});
        InvalidaNoBanco(banco, chave);
        transacao.confirma();
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return;
    }
    InvalidaNaLista();
    // Marked saved before the row below is selected, so LiberaSocioMostrado, reached through
    // lstSocio_Click, returns without a question.
    MarcaAbaSalva(AbaEditor::Socios);
    intIndiceSocio = -1;
    {
        SemClique semClique(m_selecionandoSocio);
        // Removed and deselected under the guard; intIndiceSocio is already -1.
        Socios().ui.lstSocio->RemoveItem(linha);
        Socios().ui.lstSocio->setListIndex(-1);
    }
    if (Socios().ui.lstSocio->ListCount() > 0) {
        // Outside the guard, so the first row is shown through lstSocio_Click.
        Socios().ui.lstSocio->setListIndex(0);
        return;
    }
    // The last partner is gone, so the tab goes back to a blank new partner with both buttons off,
    // as when the list loads empty.
    InicializaDadosSocio();
    LimpaDadosSocio();
    Socios().ui.cmdExcluirSocio->setEnabled(false);
    Socios().ui.cmdNovoSocio->setEnabled(false);
    intAcaoSocio = 1;
}

void frmAtualizaContribuinte::txtCpfCgcSocio_LostFocus()
{
    MaskEdBox *caixa = Socios().ui.txtCpfCgcSocio;
    // Clears the box, puts back the underscore prompt and the CPF/CNPJ mask, and returns the
    // focus, so a refused key is not kept.
    auto esvazia = [caixa] {
        caixa->setMask(QString());
        caixa->clear();
        caixa->setPromptChar(QStringLiteral("_"));
        caixa->setMask(MascaraCpfCnpj);
        caixa->setFocus(Qt::OtherFocusReason);
    };
    PaginaEditor::SaiCampoIdentificacao(caixa, true);
    const QString digitos = DesformataCampoCpfCnpj(caixa);
    // The regime's in_socio_pode_cgc flag is read only when a payment regime is chosen and the key
    // has TamanhoCNPJ digits.
    if (Qualificacao().ui.cmbRegPag->ListIndex() >= 0 && digitos.size() == TamanhoCNPJ &&
        !LeIndicadorSimNao(QStringLiteral("REGIMPAG"), QStringLiteral("in_socio_pode_cgc"),
                           QStringLiteral("Co_regime_pagamento"), CodigoRegimePagamento())) {
        MsgBox(QStringLiteral("Regime de Pagamento fornecido não\npermite sócio Pessoa Jurídica (CNPJ)."), vbOKOnly,
               TituloAviso);
        esvazia();
    } else if (!digitos.isEmpty() && intAcaoSocio == 1) {
        // Duplicates are looked up only for a new partner (mode 1); an existing partner is not
        // checked against the rows.
        bool existe = false;
        try {
            EscopoBanco banco;
            existe = banco
                         .consulta(QStringLiteral("SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ? "
                                                  "AND Nu_sequencial = ? AND Cpf_cgc_socio = ?"),
                                   {m_strCpfCgc, m_strSequencial, digitos})
                         .inteiro(0) != 0;
        } catch (const std::exception &e) {
            TrataErroPendente(e);
            // A failed count returns before the comparison, so the key is neither refused nor
            // compared.
            return;
        }
        if (existe) {
            MsgBox(QStringLiteral("Sócio já cadastrado."), vbOKOnly, TituloAviso);
            esvazia();
        }
    }
    // Compares what the box holds after any clearing above.
    Compara(AbaEditor::Socios, DesformataCampoCpfCnpj(caixa), m_socioSalvo.cpfCgc);
}

void frmAtualizaContribuinte::txtParticipacaoSocio_LostFocus()
{
    const ParticipacaoLida lida = NormalizaParticipacao(Socios().ui.txtParticipacaoSocio->text());
    // The normalized text is kept even above one hundred; the message and the returned focus ask
    // for a change.
    Socios().ui.txtParticipacaoSocio->setText(lida.texto);
    if (lida.acimaDeCem) {
        MsgBox(MsgParticipacaoAcimaDeCem, vbOKOnly, TituloAtencao);
        Socios().ui.txtParticipacaoSocio->setFocus(Qt::OtherFocusReason);
    }
    // The saved value is turned into the shown form, so both sides of the comparison are alike.
    Compara(AbaEditor::Socios, Socios().ui.txtParticipacaoSocio->text(),
            ParticipacaoExibida(m_socioSalvo.participacao));
}

// Unlike the qualification's pairs, a cargo the legal nature forbids is put back.
void frmAtualizaContribuinte::cmbCargoSocio_LostFocus()
{
    const int selecao = Socios().ui.cmbCargoSocio->ListIndex();
    // With no cargo selected, the handler leaves without checking or comparing.
    if (selecao < 0)
        return;
    // Only a selection that differs from intCargoAnterior is checked; otherwise the earlier
    // outcome in booNatjurCargo is reused.
    if (selecao != intCargoAnterior) {
        const RespostaRegra r = CombinacaoPermitida(
            selecao, Qualificacao().ui.cmbNatJur->ListIndex(), CodigoCargoSocio(), CodigoNaturezaJuridica(),
            QStringLiteral("RCargoNJ"), QStringLiteral("Co_restricao_cargo"), QStringLiteral("Co_natureza_juridica"),
            QStringLiteral("Natureza Jurídica e\nCargo do Sócio\nincompatíveis."));
        // The cargo is allowed only when MostraRecusa returns true and the rule answers yes.
        booNatjurCargo = MostraRecusa(r.recusa) && r.sim;
    }
    intCargoAnterior = selecao;
    if (booNatjurCargo) {
        // AjustaPercentualSocio decides from the cargo and m_booSociosCarregados whether the
        // participation box is restricted, freed or left alone.
        AplicaAjustePercentual(AjustaPercentualSocio(CodigoCargoSocio(), m_booSociosCarregados));
    } else {
        // A forbidden cargo is replaced by the saved one, and the focus stays on the combo.
        SelecionaCargo(m_socioSalvo.cargo);
        Socios().ui.cmbCargoSocio->setFocus(Qt::OtherFocusReason);
    }
    Compara(AbaEditor::Socios, CodigoCargoSocio(), m_socioSalvo.cargo);
}

void frmAtualizaContribuinte::SalvaSocio()
{
    // The checks run in order (key, cargo, single-partner rule, proxy rules), and each refusal
    // returns with the focus on the box to fix, before anything is written.
    QString digitos = DesformataCampoCpfCnpj(Socios().ui.txtCpfCgcSocio);
    if (!ValidaCpfCnpjCpe(digitos)) {
        MsgBox(QStringLiteral("CPF/CNPJ do Sócio inválido.\nNão pode gravar sócio com CPF/CNPJ inválido."), vbOKOnly,
               TituloAviso);
        Socios().ui.txtCpfCgcSocio->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString cargo = CodigoCargoSocio();
    if (cargo.isEmpty()) {
        MsgBox(QStringLiteral("Antes de salvar os dados, \né necessário que se informe o campo Cargo !"), vbOKOnly,
               TituloAtencao);
        Socios().ui.cmbCargoSocio->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The key the partner was saved with, empty for a new one; it finds the row to update and is
    // passed to the single-partner check.
    const QString chaveAnterior = m_socioSalvo.cpfCgc;
    try {
        if (m_booRestricaoSocio && ExcedeSocioUnico(m_strCpfCgc, m_strSequencial, chaveAnterior, cargo)) {
            MsgBox(QStringLiteral("Para esta Natureza Jurídica é permitido apenas um sócio e,\n"
                                  "se for o caso, um procurador. O procurador deverá ter Participação\n"
                                  "igual a 0,00%, com data de Início Participação igual à data de\n"
                                  "início da procuração. Havendo data de término da procuração, \n"
                                  "informe-a no campo Fim Participação.\n\nOperação cancelada!"),
                   vbOKOnly, TituloAtencao);
            Socios().ui.cmbCargoSocio->setFocus(Qt::OtherFocusReason);
            return;
        }
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return;
    }
    const QString inicio = DataParaAAAAMMDD(Socios().ui.txtDataInicioPartSocio->text());
    const QString fim = DataParaAAAAMMDD(Socios().ui.txtDataFimPartSocio->text());
    if (cargo == CargoProcurador) {
        // A CargoProcurador cargo must have zero participation and a start date.
        if (ValorParticipacao(Socios().ui.txtParticipacaoSocio->text()) > 0) {
            MsgBox(QStringLiteral("O procurador não deve ter participação societária.\n"
                                  "Logo, informar 0,00 % como participação.\n\nOperação cancelada!"),
                   vbOKOnly, TituloAtencao);
            Socios().ui.txtParticipacaoSocio->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (inicio.isEmpty()) {
            MsgBox(QStringLiteral("Informar data de Início Participação igual à data de\n"
                                  "início da procuração. Havendo data de término da procuração, \n"
                                  "informe-a no campo Fim Participação.\n\nOperação cancelada!"),
                   vbOKOnly, TituloAtencao);
            Socios().ui.txtDataInicioPartSocio->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    const DadosSocio dados = SocioMostrado();
    const QString nome = dados.nome;
    CamposValores campos = ColunasDe(dados);
    // Read before the transaction, so the list handling after the commit follows the same mode as
    // the write.
    const bool novo = intAcaoSocio == 1;
    try {
        EscopoBanco banco;
        TransacaoBanco transacao(banco);
        if (novo) {
            // The contributor's key columns go first, then the partner's own columns.
            campos.insert(campos.begin(), {{QStringLiteral("Cpf_cgc_contribuinte"), m_strCpfCgc},
                                           {QStringLiteral("Nu_sequencial"), m_strSequencial}});
            IncluiRegistro(banco, QStringLiteral("SOCIO"), campos);
        } else {
            // Found by the key it was shown with, so a changed key is written into the same row.
            EdicaoRegistro edicao(banco, QStringLiteral("SOCIO"),
                                  {{QStringLiteral("Cpf_cgc_contribuinte"), m_strCpfCgc},
                                   {QStringLiteral("Nu_sequencial"), m_strSequencial},
                                   {QStringLiteral("Cpf_cgc_socio"), chaveAnterior}});
            for (const CampoValor &c : campos)
                edicao.define(c.campo, c.valor);
            edicao.grava();
        }
        // The FAC is invalidated inside the same transaction as the partner's row.
        InvalidaNoBanco(banco, ChaveFac{m_strCpfCgc, m_strSequencial});
        transacao.confirma();
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return;
    }
    // Marked saved before the new row is selected, so LiberaSocioMostrado, if lstSocio_Click
    // reaches it, asks nothing.
    MarcaAbaSalva(AbaEditor::Socios);
    if (novo) {
        // A new row gets the name cut to NomeNaLinhaNova characters and is then selected.
        Socios().ui.lstSocio->AddItem(LinhaSocio(digitos, nome.left(NomeNaLinhaNova)));
        Socios().ui.lstSocio->setListIndex(Socios().ui.lstSocio->ListCount() - 1);
    } else if (nome != m_socioSalvo.nome || digitos != chaveAnterior) {
        // Rewritten only when the name or the key changed, judged against m_socioSalvo before it
        // is replaced below.
        Socios().ui.lstSocio->setList(Socios().ui.lstSocio->ListIndex(), LinhaSocio(digitos, nome));
    }
    // The typed values become the saved ones, and the key just written becomes the one later
    // updates look for.
    m_socioSalvo = dados;
    intCargoAnterior = Socios().ui.cmbCargoSocio->ListIndex();
    // Now an existing partner, so a second save updates the row instead of inserting it again.
    intAcaoSocio = 2;
    Socios().ui.cmdExcluirSocio->setEnabled(true);
    Socios().ui.cmdNovoSocio->setEnabled(true);
    InvalidaNaLista();
    Socios().ui.txtCpfCgcSocio->setFocus(Qt::OtherFocusReason);
}

void frmAtualizaContribuinte::RestauraSocio()
{
    MostraSocio(m_socioSalvo);
    MarcaAbaSalva(AbaEditor::Socios);
    // Restoring a new partner while partners exist goes back to the first of them; intIndiceSocio
    // -1 and the saved mark let lstSocio_Click show it without a question.
    if (Socios().ui.lstSocio->ListCount() > 0 && intAcaoSocio == 1) {
        Socios().ui.cmdExcluirSocio->setEnabled(true);
        Socios().ui.cmdNovoSocio->setEnabled(true);
        intAcaoSocio = 2;
        intIndiceSocio = -1;
        Socios().ui.lstSocio->setListIndex(0);
    }
}
