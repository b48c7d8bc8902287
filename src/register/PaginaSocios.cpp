// The partners tab: the list of the FAC's partners and proxies by name, one partner shown at a
// time, new, delete, and the rules of its fields and of its save.

#include "PaginaSocios.h"
#include "Foco.h"

#include "AjudantesEditor.h"
#include "Banco.h"
#include "Datas.h"
#include "Erro.h"
#include "DelegadoChaveNome.h"
#include "FigurasBotoes.h"
#include "GravacaoContribuinte.h"
#include "Identificadores.h"
#include "MsgBox.h"
#include "PaginaQualificacao.h"
#include "RegrasCadastro.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "Texto.h"
#include "Windows1252.h"
#include "TrataErro.h"

#include <QFontDatabase>

namespace {

constexpr int LarguraCargo = 2;
// A new partner's row cuts its name to this many characters; a row rewritten after an edit keeps
// the whole name.
constexpr int NomeNaLinhaNova = 60;
const QString PerguntaSalvarSocio = QStringLiteral("Salvar dados do sócio ?");
const QString SqlCargos =
    QStringLiteral("SELECT Co_cargo_socio, no_cargo_socio FROM CARGOSOC ORDER BY no_cargo_socio COLLATE ") +
    ColacaoPtBr;

// Until the RAII guard ends, selections made by the code do not count as the user's.
class SemClique {
public:
    // Keeping the previous value lets guards nest: an inner guard ending restores true while an
    // outer one still lasts, and DescartaSocio relies on the flag coming back as it was.
    explicit SemClique(bool &emCurso) : m_emCurso(emCurso), m_anterior(emCurso) { m_emCurso = true; }
    ~SemClique() { m_emCurso = m_anterior; }

private:
    bool &m_emCurso;
    bool m_anterior;
};

}

PaginaSocios::PaginaSocios(QWidget *parent) : PaginaComForma(parent)
{
    ui.txtParticipacaoSocio->setText(PercentualZero);
    ui.cmdNovoSocio->setIcon(IconeFigura(Figura::PaginaEmBranco));
    ui.cmdExcluirSocio->setIcon(IconeFigura(Figura::CaixaComX));
    // Keys and names stand in two columns, as the row text lays them out; a CNPJ fills the
    // key's width, so the columns are drawn apart.
    ui.lstSocio->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Rows longer than LarguraChaveLinhaSocio are split at that width; shorter ones give the
    // delegate -1.
    ui.lstSocio->setItemDelegate(new DelegadoChaveNome(
        [](const QString &texto) { return texto.size() > LarguraChaveLinhaSocio ? LarguraChaveLinhaSocio : -1; },
        ui.lstSocio));
}

// Stores the window used by every handler; the field handlers compare with m_socioSalvo, the
// partner last read or saved, through lambdas read at each exit, so they follow it as other
// partners are shown.
void PaginaSocios::Liga(JanelaDasAbas &janela)
{
    m_janela = &janela;
    ComparaAoSair(AbaEditor::Socios, ui.txtNomeSocio, [this] { return m_socioSalvo.nome; });
    ComparaAoSair(AbaEditor::Socios, ui.txtEnderecoSocio, [this] { return m_socioSalvo.endereco; });
    ComparaLocalAoSair(
        AbaEditor::Socios, Local(), [this]() -> const DadosLocal & { return m_socioSalvo.local; }, true);
    ComparaAoSair(
        AbaEditor::Socios, ui.cmbRGUf, [this] { return TextoDoCombo(ui.cmbRGUf); },
        [this] { return m_socioSalvo.rgUf; });
    connect(ui.lstSocio, &CaixaLista::Click, this, &PaginaSocios::lstSocio_Click);
    connect(ui.cmdNovoSocio, &QPushButton::clicked, this, &PaginaSocios::cmdNovoSocio_Click);
    connect(ui.cmdExcluirSocio, &QPushButton::clicked, this, &PaginaSocios::cmdExcluirSocio_Click);
    connect(ui.txtCpfCgcSocio, &EntradaTexto::GotFocus, this, [this] { EntraCampoIdentificacao(ui.txtCpfCgcSocio); });
    connect(ui.txtCpfCgcSocio, &EntradaTexto::LostFocus, this, &PaginaSocios::txtCpfCgcSocio_LostFocus);
    connect(ui.txtDataInicioPartSocio, &EntradaTexto::LostFocus, this, [this] {
        ValidaData(ui.txtDataInicioPartSocio, false);
        // Dates are compared in AAAAMMDD form, the form in which Mostrado, and so the saved
        // partner, holds them.
        Compara(DataParaAAAAMMDD(ui.txtDataInicioPartSocio->text()), m_socioSalvo.inicio);
    });
    connect(ui.txtDataFimPartSocio, &EntradaTexto::LostFocus, this, [this] {
        // The end is validated against the start as it stands now, not as saved.
        ValidaPeriodo(ui.txtDataFimPartSocio, ui.txtDataInicioPartSocio->text(), true);
        Compara(DataParaAAAAMMDD(ui.txtDataFimPartSocio->text()), m_socioSalvo.fim);
    });
    connect(ui.txtParticipacaoSocio, &EntradaTexto::KeyPress, this,
            [this](int &KeyAscii) { FiltraTeclaDecimal(KeyAscii, ui.txtParticipacaoSocio); });
    connect(ui.txtParticipacaoSocio, &EntradaTexto::LostFocus, this, &PaginaSocios::txtParticipacaoSocio_LostFocus);
    connect(ui.cmbCargoSocio, &CaixaCombinacao::LostFocus, this, &PaginaSocios::cmbCargoSocio_LostFocus);
    connect(ui.txtRGSocio, &EntradaTexto::LostFocus, this, [this] {
        // Trimmed before the comparison and upper-cased after it, so the comparison sees the case
        // as typed.
        ui.txtRGSocio->setText(AparaBrancos(ui.txtRGSocio->text()));
        Compara(ui.txtRGSocio->text(), m_socioSalvo.rg);
        ui.txtRGSocio->setText(Windows1252::maiusculas(ui.txtRGSocio->text()));
    });
    connect(ui.txtRGOrgao, &EntradaTexto::LostFocus, this, [this] {
        Compara(ui.txtRGOrgao->text(), m_socioSalvo.rgOrgao);
        ui.txtRGOrgao->setText(Windows1252::maiusculas(ui.txtRGOrgao->text()));
    });
}

void PaginaSocios::Compara(const QString &mostrado, const QString &salvo)
{
    m_janela->Compara(AbaEditor::Socios, mostrado, salvo);
}

void PaginaSocios::AjustaPercentual()
{
    // Adjusts the participation box from the cargo shown and the partners the window has loaded.
    AplicaAjuste(AjustaPercentualSocio(CodigoCargo(), m_janela->SociosCarregados()));
}

QString PaginaSocios::CpfCgcSelecionado() const
{
    // The key is read back from the left LarguraChaveLinhaSocio characters of the selected row,
    // trimmed and unpunctuated, so reading and deleting a partner depend on LinhaSocio keeping the
    // key in that column; with no selection the key is empty.
    const int i = ui.lstSocio->ListIndex();
    if (i < 0)
        return QString();
    return DesformataCpfCnpj(AparaBrancos(ui.lstSocio->List(i).left(LarguraChaveLinhaSocio)));
}

// Restringe zeroes and locks the box, Libera only unlocks it and keeps the text; any other outcome
// leaves the box as it is.
void PaginaSocios::AplicaAjuste(AjustePercentual ajuste)
{
    if (ajuste == AjustePercentual::Restringe) {
        ui.txtParticipacaoSocio->setText(PercentualZero);
        ui.txtParticipacaoSocio->setEnabled(false);
    } else if (ajuste == AjustePercentual::Libera) {
        ui.txtParticipacaoSocio->setEnabled(true);
    }
}

void PaginaSocios::CarregaLista(const QString &codigo)
{
    const ChaveFac chave = m_janela->ChaveEmEdicao();
    try {
        Registros rs;
        {
            // The database scope closes before any widget changes.
            EscopoBanco banco;
            rs = banco.consulta(
                QStringLiteral("SELECT No_socio, Cpf_cgc_socio FROM SOCIO WHERE Cpf_cgc_contribuinte = ? "
                               "AND Nu_sequencial = ? ORDER BY No_socio COLLATE ") +
                    ColacaoPtBr,
                {chave.cpfCgc, chave.sequencial});
        }
        {
            // Cleared, and filled below, under a guard so lstSocio_Click ignores the selection
            // changes these cause.
            SemClique semClique(m_selecionandoSocio);
            ui.lstSocio->Clear();
        }
        CarregaCodigos(ui.cmbCargoSocio, SqlCargos, LarguraCargo);
        // With no row marked as shown, the row selected below always differs from intIndiceSocio,
        // so the click handler does not skip it.
        intIndiceSocio = -1;
        // No partners: the tab waits for a new one, with New and Delete disabled, as after
        // deleting the last partner.
        if (rs.eof()) {
            intCargoAnterior = -1;
            Esvazia();
            LimpaDados();
            intAcaoSocio = 1;
            ui.cmdNovoSocio->setEnabled(false);
            ui.cmdExcluirSocio->setEnabled(false);
            return;
        }
        // Row 0 unless the key given is found; DescartaSocio passes an empty key, so the first
        // partner by name is shown.
        int escolhida = 0;
        {
            SemClique semClique(m_selecionandoSocio);
            for (; !rs.eof(); rs.proximo()) {
                // Tested before the row is added, so ListCount is the index the matching row is
                // about to get, e.g. the third row read gives 2.
                if (rs.texto(1) == codigo)
                    escolhida = ui.lstSocio->ListCount();
                ui.lstSocio->AddItem(LinhaSocio(rs.texto(1), rs.texto(0)));
            }
        }
        intAcaoSocio = 2;
        ui.cmdNovoSocio->setEnabled(true);
        ui.cmdExcluirSocio->setEnabled(true);
        // Set outside a guard, unlike the changes above, so lstSocio_Click is not suppressed for
        // this selection.
        ui.lstSocio->setListIndex(escolhida);
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

// Moving away from a partner with unsaved data asks first (also when it was reached by a click
// or is a new partner being typed); Cancel, or a save that was refused, keeps it shown.
bool PaginaSocios::LiberaSocioMostrado()
{
    // Nothing unsaved on the tab: leaving needs no question.
    if (m_janela->AbaSalva(AbaEditor::Socios))
        return true;
    const int resposta = MsgBox(PerguntaSalvarSocio, vbYesNoCancel | vbDefaultButton1, TituloAtencao);
    if (resposta == vbCancel)
        return false;
    if (resposta == vbYes) {
        Salva();
        // Salva returns without marking the tab saved when one of its checks refuses, so the
        // partner stays shown.
        if (!m_janela->AbaSalva(AbaEditor::Socios))
            return false;
    }
    // After No, marking the tab saved drops the edits: the caller then shows another partner over
    // them.
    m_janela->MarcaAbaSalva(AbaEditor::Socios);
    return true;
}

void PaginaSocios::lstSocio_Click()
{
    if (m_selecionandoSocio)
        return;
    const int linha = ui.lstSocio->ListIndex();
    // Clicking the row already shown does nothing.
    if (linha < 0 || linha == intIndiceSocio)
        return;
    {
        SemClique semClique(m_selecionandoSocio);
        // The list shows the partner being left until the question is answered; a partner given up
        // meanwhile leaves the list as the file has it.
        ui.lstSocio->setListIndex(intIndiceSocio);
        // Reset before asking: a Yes whose save finds the partner gone runs DescartaSocio, which
        // reloads and selects the list and sets this, and the click must then stop rather than
        // select the clicked row in the new list.
        m_socioDescartado = false;
        if (!LiberaSocioMostrado() || m_socioDescartado)
            return;
        ui.lstSocio->setListIndex(linha);
    }
    // Reached only after the guard ends, with the clicked row selected again.
    MostraSelecionado();
}

void PaginaSocios::MostraSelecionado()
{
    const ChaveFac chave = m_janela->ChaveEmEdicao();
    const int linha = ui.lstSocio->ListIndex();
    try {
        DadosSocio socio;
        {
            EscopoBanco banco;
            // The partner is read by the key in the row just selected; intIndiceSocio and the
            // fields change only once the read succeeds, so a failure leaves them as they were.
            socio = LeDadosSocio(banco, chave, CpfCgcSelecionado());
        }
        // A partner shown is an existing one: saving it updates its row.
        intIndiceSocio = linha;
        intAcaoSocio = 2;
        ui.cmdNovoSocio->setEnabled(true);
        ui.cmdExcluirSocio->setEnabled(true);
        MostraDados(socio);
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

// A partner read from the data file becomes the one saved; a cargo that allows no
// participation closes that box.
void PaginaSocios::MostraDados(const DadosSocio &d)
{
    // m_socioSalvo is replaced before the fields, so every later exit compares with this partner.
    m_socioSalvo = d;
    MostraCampos(d);
    // Unlocked first, then locked again only when the cargo's in_restricao_percentual says so; an
    // empty cargo is never looked up.
    ui.txtParticipacaoSocio->setEnabled(true);
    if (!d.cargo.isEmpty() && LeIndicadorSimNao(QStringLiteral("CARGOSOC"), QStringLiteral("in_restricao_percentual"),
                                                QStringLiteral("Co_cargo_socio"), d.cargo))
        ui.txtParticipacaoSocio->setEnabled(false);
}

// The cargo is chosen among the codes read for the legal nature.
void PaginaSocios::MostraCampos(const DadosSocio &d)
{
    // The mask is dropped so the punctuated key is shown as plain text whether it is a CPF or a
    // CNPJ.
    ui.txtCpfCgcSocio->setMask(QString());
    ui.txtCpfCgcSocio->setText(FormataCpfCnpj(d.cpfCgc));
    // The tab brought by the keyboard gives the key box the focus before the list loads: the
    // key is then shown as entering the box shows it, or leaving would refuse its punctuation.
    if (ui.txtCpfCgcSocio->hasFocus())
        EntraCampoIdentificacao(ui.txtCpfCgcSocio);
    ui.txtRGSocio->setText(d.rg);
    ui.txtRGOrgao->setText(d.rgOrgao);
    SelecionaItem(ui.cmbRGUf, d.rgUf, 0);
    ui.txtNomeSocio->setText(d.nome);
    ui.txtEnderecoSocio->setText(d.endereco);
    MostraLocal(Local(), d.local);
    ui.txtParticipacaoSocio->setText(ParticipacaoExibida(d.participacao));
    FormataCampoData(ui.txtDataInicioPartSocio, d.inicio);
    FormataCampoData(ui.txtDataFimPartSocio, d.fim);
    SelecionaCodigo(ui.cmbCargoSocio, d.cargo);
    // Records the cargo shown, so cmbCargoSocio_LostFocus checks only a cargo the user changed.
    intCargoAnterior = ui.cmbCargoSocio->ListIndex();
    // The stored compatibility outcome is kept as read, and Mostrado writes it back unless a cargo
    // change works it out again.
    booNatjurCargo = d.natjurCargo;
}

DadosSocio PaginaSocios::Mostrado() const
{
    DadosSocio d;
    d.cpfCgc = DesformataCampoCpfCnpj(ui.txtCpfCgcSocio);
    d.rg = ui.txtRGSocio->text();
    d.rgOrgao = ui.txtRGOrgao->text();
    d.rgUf = TextoDoCombo(ui.cmbRGUf);
    d.nome = ui.txtNomeSocio->text();
    d.endereco = ui.txtEnderecoSocio->text();
    d.local = LocalMostrado(Local());
    // Converted back from the shown form; MostraCampos shows it through ParticipacaoExibida.
    d.participacao = ParticipacaoArmazenada(ui.txtParticipacaoSocio->text());
    d.inicio = DataParaAAAAMMDD(ui.txtDataInicioPartSocio->text());
    d.fim = DataParaAAAAMMDD(ui.txtDataFimPartSocio->text());
    d.cargo = CodigoCargo();
    d.natjurCargo = booNatjurCargo;
    return d;
}

// A new partner: nothing saved yet, and nothing of the partner shown before.
void PaginaSocios::Esvazia() { m_socioSalvo = DadosSocio{}; }

void PaginaSocios::LimpaDados()
{
    Esvazia();
    MostraCampos(m_socioSalvo);
    // MostraCampos leaves the participation box's enabled state alone, so it is unlocked here for
    // the empty partner.
    ui.txtParticipacaoSocio->setEnabled(true);
}

void PaginaSocios::cmdNovoSocio_Click()
{
    if (!LiberaSocioMostrado())
        return;
    LimpaDados();
    // A new partner is inserted on save; New and Delete stay off until then.
    intAcaoSocio = 1;
    ui.cmdNovoSocio->setEnabled(false);
    ui.cmdExcluirSocio->setEnabled(false);
    {
        SemClique semClique(m_selecionandoSocio);
        ui.lstSocio->setListIndex(-1);
    }
    // No row counts as shown, so clicking any row, even the one last shown, leaves the new partner
    // through the question.
    intIndiceSocio = -1;
    EntraNoCampo(ui.txtCpfCgcSocio);
}

// A deletion changes what the FAC says, so it is no longer consistent nor generated, as after
// a partner's save; the deleted partner's unsaved edits go with it.
void PaginaSocios::cmdExcluirSocio_Click()
{
    const int linha = ui.lstSocio->ListIndex();
    if (linha < 0)
        return;
    if (MsgBox(QStringLiteral("Confirma Exclusão de Sócio ?"), vbYesNo | vbQuestion, TituloAviso) != vbYes)
        return;
    const ChaveFac chave = m_janela->ChaveEmEdicao();
    try {
        EscopoBanco banco;
        TransacaoBanco transacao(banco);
        // No row deleted is raised as ErroSemRegistroAtual, so it takes the same path as a partner
        // already gone.
        if (ExcluiRegistro(banco, QStringLiteral("SOCIO"),
                           {{QStringLiteral("Cpf_cgc_contribuinte"), chave.cpfCgc},
                            {QStringLiteral("Nu_sequencial"), chave.sequencial},
                            {QStringLiteral("Cpf_cgc_socio"), CpfCgcSelecionado()}}) == 0)
            throw ErroSemRegistroAtual();
        // The FAC's invalidation runs inside the same transaction, so it and the deletion are
        // committed together or not at all.
        m_janela->InvalidaNoBanco(banco, chave);
        transacao.confirma();
    } catch (const std::exception &e) {
        QWidget *janela = JanelaDe(this);
        // Any other error is reported, and the list and fields stay as they were.
        if (!SemRegistroAtual(e))
            return TrataErroPendente(e);
        // Another program took the partner first: what the user asked for is what the file holds,
        // and the list shows it. With the whole FAC gone, the window is told gone and closes.
        if (ControleSaida::instancia().semRegistroNoArquivo(janela))
            ControleSaida::instancia().registroSumido(janela, QStringLiteral("este sócio"));
        else
            DescartaSocio();
        return;
    }
    m_janela->InvalidaNaLista();
    // The deleted partner's unsaved edits are dropped with it.
    m_janela->MarcaAbaSalva(AbaEditor::Socios);
    intIndiceSocio = -1;
    {
        SemClique semClique(m_selecionandoSocio);
        // Removed and deselected under a guard; selecting row 0 afterwards, outside it, shows the
        // first remaining partner.
        ui.lstSocio->RemoveItem(linha);
        ui.lstSocio->setListIndex(-1);
    }
    if (ui.lstSocio->ListCount() > 0) {
        ui.lstSocio->setListIndex(0);
        return;
    }
    // The last partner is gone: the tab goes back to waiting for a new one, as when the list loads
    // empty.
    Esvazia();
    LimpaDados();
    ui.cmdExcluirSocio->setEnabled(false);
    ui.cmdNovoSocio->setEnabled(false);
    intAcaoSocio = 1;
}

void PaginaSocios::txtCpfCgcSocio_LostFocus()
{
    MaskEdBox *caixa = ui.txtCpfCgcSocio;
    // Puts back an empty masked box with its prompt and gives it the focus.
    auto esvazia = [caixa] {
        caixa->setMask(QString());
        caixa->clear();
        caixa->setPromptChar(QStringLiteral("_"));
        caixa->setMask(MascaraCpfCnpj);
        EntraNoCampo(caixa);
    };
    SaiCampoIdentificacao(caixa, true);
    const QString digitos = DesformataCampoCpfCnpj(caixa);
    const PaginaQualificacao &qualificacao = m_janela->QualificacaoAtual();
    // Checked only when a payment regime is chosen and the key has a CNPJ's length; the regime's
    // in_socio_pode_cgc flag decides.
    if (qualificacao.ui.cmbRegPag->ListIndex() >= 0 && digitos.size() == TamanhoCNPJ &&
        !LeIndicadorSimNao(QStringLiteral("REGIMPAG"), QStringLiteral("in_socio_pode_cgc"),
                           QStringLiteral("Co_regime_pagamento"), qualificacao.CodigoRegimePagamento())) {
        MsgBox(QStringLiteral("Regime de Pagamento fornecido não\npermite sócio Pessoa Jurídica (CNPJ)."), vbOKOnly,
               TituloAviso);
        esvazia();
    } else if (!digitos.isEmpty() && intAcaoSocio == 1) {
        const ChaveFac chave = m_janela->ChaveEmEdicao();
        bool existe = false;
        try {
            EscopoBanco banco;
            existe = banco
                         .consulta(QStringLiteral("SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ? "
                                                  "AND Nu_sequencial = ? AND Cpf_cgc_socio = ?"),
                                   {chave.cpfCgc, chave.sequencial, digitos})
                         .inteiro(0) != 0;
        } catch (const std::exception &e) {
            TrataErroPendente(e);
            // A failed lookup returns before the comparison, so no comparison is made on this
            // exit.
            return;
        }
        if (existe) {
            MsgBox(QStringLiteral("Sócio já cadastrado."), vbOKOnly, TituloAviso);
            esvazia();
        }
    }
    // Compared after any emptying above, so a refused key counts as a change from the saved one.
    Compara(DesformataCampoCpfCnpj(caixa), m_socioSalvo.cpfCgc);
}

void PaginaSocios::txtParticipacaoSocio_LostFocus()
{
    const ParticipacaoLida lida = NormalizaParticipacao(ui.txtParticipacaoSocio->text());
    // The normalised text is shown even above 100, and the focus returns so it can be corrected.
    ui.txtParticipacaoSocio->setText(lida.texto);
    if (lida.acimaDeCem) {
        MsgBox(MsgParticipacaoAcimaDeCem, vbOKOnly, TituloAtencao);
        EntraNoCampo(ui.txtParticipacaoSocio);
    }
    // The saved value is turned into its shown form, so both sides of the comparison are in the
    // same form.
    Compara(ui.txtParticipacaoSocio->text(), ParticipacaoExibida(m_socioSalvo.participacao));
}

// Unlike the qualification's pairs, a cargo the legal nature forbids is put back.
void PaginaSocios::cmbCargoSocio_LostFocus()
{
    const int selecao = ui.cmbCargoSocio->ListIndex();
    // With no cargo selected, nothing is checked or compared.
    if (selecao < 0)
        return;
    // Only a changed choice is checked; keeping it keeps booNatjurCargo as it was.
    if (selecao != intCargoAnterior) {
        const PaginaQualificacao &qualificacao = m_janela->QualificacaoAtual();
        const RespostaRegra r = CombinacaoPermitida(
            selecao, qualificacao.ui.cmbNatJur->ListIndex(), CodigoCargo(), qualificacao.CodigoNaturezaJuridica(),
            QStringLiteral("RCargoNJ"), QStringLiteral("Co_restricao_cargo"), QStringLiteral("Co_natureza_juridica"),
            QStringLiteral("Natureza Jurídica e\nCargo do Sócio\nincompatíveis."));
        // The outcome is kept in booNatjurCargo, which Mostrado writes as natjurCargo when the
        // partner is saved.
        booNatjurCargo = MostraRecusa(r.recusa) && r.sim;
    }
    // Recorded even when refused: after the saved cargo is put back below, the next exit sees a
    // different index and checks it again.
    intCargoAnterior = selecao;
    if (booNatjurCargo) {
        AplicaAjuste(AjustaPercentualSocio(CodigoCargo(), m_janela->SociosCarregados()));
    } else {
        // Refused: the saved cargo comes back and the focus returns to the combo.
        SelecionaCodigo(ui.cmbCargoSocio, m_socioSalvo.cargo);
        EntraNoCampo(ui.cmbCargoSocio);
    }
    Compara(CodigoCargo(), m_socioSalvo.cargo);
}

void PaginaSocios::Salva()
{
    // Checks run in order: a valid key, a cargo, the one-partner rule, then the proxy's rules; the
    // first refusal returns with the focus on its field and leaves the tab unsaved.
    QString digitos = DesformataCampoCpfCnpj(ui.txtCpfCgcSocio);
    if (!ValidaCpfCnpjCpe(digitos)) {
        MsgBox(QStringLiteral("CPF/CNPJ do Sócio inválido.\nNão pode gravar sócio com CPF/CNPJ inválido."), vbOKOnly,
               TituloAviso);
        EntraNoCampo(ui.txtCpfCgcSocio);
        return;
    }
    const QString cargo = CodigoCargo();
    if (cargo.isEmpty()) {
        MsgBox(QStringLiteral("Antes de salvar os dados, \né necessário que se informe o campo Cargo !"), vbOKOnly,
               TituloAtencao);
        EntraNoCampo(ui.cmbCargoSocio);
        return;
    }
    const ChaveFac chave = m_janela->ChaveEmEdicao();
    // The key as last read or saved; empty for a new partner, since Esvazia cleared m_socioSalvo.
    const QString chaveAnterior = m_socioSalvo.cpfCgc;
    try {
        // Asked only when the window reports the restriction; a database error cancels the save.
        if (m_janela->RestricaoSocio() && ExcedeSocioUnico(chave.cpfCgc, chave.sequencial, chaveAnterior, cargo)) {
            MsgBox(QStringLiteral("Para esta Natureza Jurídica é permitido apenas um sócio e,\n"
                                  "se for o caso, um procurador. O procurador deverá ter Participação\n"
                                  "igual a 0,00%, com data de Início Participação igual à data de\n"
                                  "início da procuração. Havendo data de término da procuração, \n"
                                  "informe-a no campo Fim Participação.\n\nOperação cancelada!"),
                   vbOKOnly, TituloAtencao);
            EntraNoCampo(ui.cmbCargoSocio);
            return;
        }
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return;
    }
    const QString inicio = DataParaAAAAMMDD(ui.txtDataInicioPartSocio->text());
    const QString fim = DataParaAAAAMMDD(ui.txtDataFimPartSocio->text());
    // A proxy must have zero participation and a start date.
    if (cargo == CargoProcurador) {
        if (ValorParticipacao(ui.txtParticipacaoSocio->text()) > 0) {
            MsgBox(QStringLiteral("O procurador não deve ter participação societária.\n"
                                  "Logo, informar 0,00 % como participação.\n\nOperação cancelada!"),
                   vbOKOnly, TituloAtencao);
            EntraNoCampo(ui.txtParticipacaoSocio);
            return;
        }
        if (inicio.isEmpty()) {
            MsgBox(QStringLiteral("Informar data de Início Participação igual à data de\n"
                                  "início da procuração. Havendo data de término da procuração, \n"
                                  "informe-a no campo Fim Participação.\n\nOperação cancelada!"),
                   vbOKOnly, TituloAtencao);
            EntraNoCampo(ui.txtDataInicioPartSocio);
            return;
        }
    }
    // Read once, so what is written and what becomes m_socioSalvo afterwards are the same values.
    const DadosSocio dados = Mostrado();
    const QString nome = dados.nome;
    CamposValores campos = ColunasDe(dados);
    // Decided before writing, as intAcaoSocio changes only after a successful save.
    const bool novo = intAcaoSocio == 1;
    try {
        EscopoBanco banco;
        TransacaoBanco transacao(banco);
        if (novo) {
            // A new row also gets the taxpayer's key columns in front of the partner's.
            campos.insert(campos.begin(), {{QStringLiteral("Cpf_cgc_contribuinte"), chave.cpfCgc},
                                           {QStringLiteral("Nu_sequencial"), chave.sequencial}});
            IncluiRegistro(banco, QStringLiteral("SOCIO"), campos);
        } else {
            // Found by the key it was shown with, so a changed key is written into the same row.
            EdicaoRegistro edicao(banco, QStringLiteral("SOCIO"),
                                  {{QStringLiteral("Cpf_cgc_contribuinte"), chave.cpfCgc},
                                   {QStringLiteral("Nu_sequencial"), chave.sequencial},
                                   {QStringLiteral("Cpf_cgc_socio"), chaveAnterior}});
            for (const CampoValor &c : campos)
                edicao.define(c.campo, c.valor);
            edicao.grava();
        }
        // The FAC's invalidation is committed together with the write.
        m_janela->InvalidaNoBanco(banco, chave);
        transacao.confirma();
    } catch (const std::exception &e) {
        // The partner (or the whole FAC) another program deleted meanwhile is told, not reported.
        TrataFalhaGravacao(JanelaDe(this), e, QStringLiteral("este sócio"));
        // Unless the whole FAC is gone and its window discarded, the partner is given up and the
        // list reloaded.
        if (SemRegistroAtual(e) && !ControleSaida::instancia().descartada(JanelaDe(this)))
            DescartaSocio();
        return;
    }
    m_janela->MarcaAbaSalva(AbaEditor::Socios);
    if (novo) {
        // Appended at the end, not in name order; the next CarregaLista sorts it.
        ui.lstSocio->AddItem(LinhaSocio(digitos, nome.left(NomeNaLinhaNova)));
        ui.lstSocio->setListIndex(ui.lstSocio->ListCount() - 1);
    } else if (nome != m_socioSalvo.nome || digitos != chaveAnterior) {
        ui.lstSocio->setList(ui.lstSocio->ListIndex(), LinhaSocio(digitos, nome));
    }
    m_socioSalvo = dados;
    // The saved cargo is now the one shown, so leaving the combo unchanged checks nothing.
    intCargoAnterior = ui.cmbCargoSocio->ListIndex();
    intAcaoSocio = 2;
    ui.cmdExcluirSocio->setEnabled(true);
    ui.cmdNovoSocio->setEnabled(true);
    m_janela->InvalidaNaLista();
    EntraNoCampo(ui.txtCpfCgcSocio);
}

// Told once, the partner that cannot be stored is given up, never asked about again: the tab shows
// the partners the file holds.
void PaginaSocios::DescartaSocio()
{
    // Marked saved first, so the selection CarregaLista makes does not ask about the partner given
    // up.
    m_janela->MarcaAbaSalva(AbaEditor::Socios);
    m_socioDescartado = true;
    // Shown at once, also from inside the move to another partner that asked for the save.
    const bool selecionando = std::exchange(m_selecionandoSocio, false);
    CarregaLista(QString());
    m_selecionandoSocio = selecionando;
}

// Shows the saved partner again and marks the tab saved; a new partner being typed while partners
// exist gives way to the first of them.
void PaginaSocios::Restaura()
{
    MostraCampos(m_socioSalvo);
    m_janela->MarcaAbaSalva(AbaEditor::Socios);
    if (ui.lstSocio->ListCount() > 0 && intAcaoSocio == 1) {
        ui.cmdExcluirSocio->setEnabled(true);
        ui.cmdNovoSocio->setEnabled(true);
        intAcaoSocio = 2;
        intIndiceSocio = -1;
        ui.lstSocio->setListIndex(0);
    }
}

CaixasLocal PaginaSocios::Local() const
{
    // The same group of boxes is used to show, read and compare the partner's place.
    return CaixasLocal{ui.txtBairroSocio, ui.txtDistritoSocio, ui.txtMunicipioSocio, ui.cmbUfSocio, ui.txtCepSocio,
                       ui.txtEmailSocio,  ui.txtDDDSocio,      ui.txtFoneSocio,      ui.txtFaxSocio};
}
