#pragma once
// The taxpayer editor: one FAC in eight tabs, each loaded, checked, saved and cancelled on its
// own. The frame (mode, key, the tabs' enabled state and unsaved flags, the clock, the save,
// cancel and close dispatch by the current tab, the generic change handlers) and the loading
// of every field with its stored copy live in frmAtualizaContribuinte.cpp; each tab's rules,
// saver and restore are members defined in the tab's own file.

#include "AbaEditor.h"
#include "Banco.h"
#include "frmAbreContribuinte.h"
#include "ui_frmAtualizaContribuinte.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

class CaixaTexto;
class QPushButton;
class Registros;
enum class AjustePercentual;
enum class CampoQualificacao;
struct PartesCrc;
struct SelecaoQualificacao;

class frmAtualizaContribuinte : public QWidget {
    Q_OBJECT
public:
    explicit frmAtualizaContribuinte(QWidget *parent = nullptr);
    ~frmAtualizaContribuinte() override;

    // The stored state registration (the stored copy of txtInscricao), and the picks of the pickers.
    QString strInscricao;
    QString strCodMunicipio;
    QString strCodAtividade;
    QString strNomeAtividade;

    // Mode (1 new, 2 alter) and key of the FAC to edit.
    void SinalizaAcao(int acao, const QString &cpfcgc, const QString &sequencial);
    void DesabilitaTabs();
    void HabilitaTabs();
    // Loads the FAC of the key into every field and fills the combos.
    void BuscaDadosContribuinte();
    void InicializaVars();
    void SetaCodigoSocio(const QString &cpfcgc);
    void MunicipioNoEstado();
    void CarregaMunicipios();
    void MunicipioOutroEstado();

    // Before the editor takes another FAC (or a new one): asks about every tab with unsaved data,
    // as closing does. False when the user cancelled or a save was refused; the editor then keeps
    // what it holds. Otherwise the tabs count as saved from here on.
    bool LiberaParaOutraFac();
    // Empties every field and stored copy, as a window just opened shows them ("Novo").
    void LimpaCampos();

    // Makes the tab current and gives the focus to the control of that name (none when empty).
    void MostraCampo(AbaEditor aba, const QString &controle);
    // The FAC held, when one is stored (alter mode).
    std::optional<ChaveFac> FacEmEdicao() const;
    int intAcao() const { return m_intAcao; }
    bool booAbaSalva(int aba) const { return m_booAbaSalva.at(size_t(aba)); }
    // A field's stored copy (a text, or a list index for a combo), by the control's name.
    QVariant CopiaArmazenada(const QString &controle) const { return m_copias.value(controle); }
    // A code read from the data file for a combo filled afterwards, by the combo's name.
    QString CodigoArmazenado(const QString &controle) const { return m_codigos.value(controle); }

    QString CodigoNaturezaJuridica() const;
    QString CodigoRegiaoFiscal() const;
    QString CodigoRegimeEnquadramento() const;
    QString CodigoTipoEstabelecimento() const;
    QString CodigoRegimePagamento() const;
    QString CodigoTipoDocumento() const;
    QString SiglaTipoLogradouro() const;

    // The time the clock shows (tests inject one; empty puts the system clock back).
    static void DefineRelogio(std::function<QDateTime()> relogio);
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void Form_Load();
    void CarregaDadosContribuinte();
    void mpgAtualizaContrib_Click(int anterior);
    void HabilitaBotoesAba(AbaEditor aba);
    void MostraHora(const QDateTime &agora);

    // Dispatch by the current tab, whichever element of the arrays was pressed.
    void cmdSalvar_Click();
    void cmdCancelar_Click();
    void cmdFechar_Click();
    // Runs the saver of a tab; whether the tab has no unsaved data afterwards.
    bool SalvaAba(AbaEditor aba);
    void RestauraAba(AbaEditor aba);
    // Asks about each tab with unsaved data; 0 none, 6/7 the last answer, 2 cancelled (also
    // when a save chosen with Yes was refused).
    int VerificaDadosNaoSalvos();
    // The CRC parts are all given when the accountant is; otherwise says so and refuses.
    bool CrcCompleto();
    void LigaHandlersGenericos();

    // Unsaved-data flag of a tab, and the message it shows while current.
    void MarcaAbaAlterada(AbaEditor aba);
    void MarcaAbaSalva(AbaEditor aba);
    // A control's stored copy as text, as a list index (-1 when none), as a check box's value.
    QString CopiaTexto(const QString &controle) const { return m_copias.value(controle).toString(); }
    int CopiaIndice(const QString &controle) const { return m_copias.value(controle, -1).toInt(); }
    // Marks the tab when the text (or index) differs from the control's stored copy.
    void ComparaTexto(AbaEditor aba, const QString &controle, const QString &texto);
    void ComparaIndice(AbaEditor aba, const QString &controle, int indice);
    // Puts the stored copies back into the controls, in the order given.
    void RepoeCampos(std::initializer_list<const char *> controles);
    // Marks the FAC as neither consistent nor generated: the data-file part (inside the
    // caller's transaction), then the list window's part, and both with their error trap.
    void InvalidaNoBanco(const EscopoBanco &banco, const ChaveFac &chave) const;
    void InvalidaNaLista();
    void InvalidaContribuinte();
    // A tab's save of columns of this FAC's row: the columns and the invalidation in one
    // transaction; false (reported) when it failed and nothing was written.
    bool GravaColunasDaAba(const CamposValores &campos);
    // After a tab's successful save: the tab marked saved and the list told.
    void ConcluiGravacao(AbaEditor aba);

    // Each tab's own handlers are connected by its file.
    void LigaIdentificacao();
    void LigaEndereco();
    void LigaCorrespondencia();

    // Identification tab
    void txtCpfCgc_GotFocus();
    void txtCpfCgc_LostFocus();
    void txtInscricao_LostFocus();
    void txtJuntaComercial_LostFocus();
    void txtDataInicioAtv_LostFocus();
    void txtCapitalSocial_LostFocus();
    void HabilitaCamposEmpresa(bool cpf);
    // Neither "próprio" nor "alugado" chosen (a new FAC, or a CPF's disabled pair).
    void DesmarcaPredio();
    void SalvaIdentificacao();
    void RestauraIdentificacao();

    // Address tab
    void cmbUf_LostFocus();
    void cmdMunicipio_Click();
    void dbgMunicipio_KeyPress(int &KeyAscii);
    void EscolheMunicipio();
    void optProprio_Click();
    void optAlugado_Click();
    void txtEnderecoMaiusculas_LostFocus(CaixaTexto *caixa);
    void txtAlvara_LostFocus();
    void txtCep_LostFocus();
    void txtAreaUtilizada_GotFocus();
    void txtAreaUtilizada_LostFocus();
    void SalvaEndereco();
    void RestauraEndereco();

    // Correspondence tab
    void cmdCopiar_Click();
    void txtCepCorresp_GotFocus();
    void txtCepCorresp_LostFocus();
    void SalvaCorrespondencia();
    void RestauraCorrespondencia();

    // The other tabs (each in its own file).
    void SalvaQualificacao();
    void SalvaContador();
    void SalvaSocio();
    void SalvaProdutor();
    void SalvaResponsavel();
    void RestauraQualificacao();
    void RestauraContador();
    void RestauraSocio();
    void RestauraProdutor();
    void RestauraResponsavel();
    void CarregaListaSocios(const QString &codigo);

    // Qualification tab
    void LigaQualificacao();
    SelecaoQualificacao SelecaoAtual() const;
    void VerificaCampo(CampoQualificacao campo);
    void SaiComboRestrito(CaixaCombinacao *combo, int &anterior, CampoQualificacao campo);
    void cmbNatJur_LostFocus();
    void txtAtvEco_KeyPress(int &KeyAscii);
    void txtAtvEco_LostFocus();
    void cmdTabAtiv_Click();

    // Accountant tab
    void LigaContador();
    // Entering and leaving a key box (accountant, partner, owner).
    void EntraCampoIdentificacao(MaskEdBox *caixa);
    void SaiCampoIdentificacao(MaskEdBox *caixa, bool permiteCpe);
    void txtNuCRC_LostFocus();
    void txtTpSitCRC_LostFocus();
    void IndicadorContador_Click(CaixaVerificacao *marcada, CaixaVerificacao *outra);
    PartesCrc CrcDigitado() const;

    // Partners tab
    void LigaSocios();
    QString CodigoCargoSocio() const;
    QString CpfCgcSocioSelecionado() const;
    void AplicaAjustePercentual(AjustePercentual ajuste);
    int CarregaCargoSocio(const QString &codigo);
    // Asks before the partner shown (with unsaved data) is left; false when it stays.
    bool LiberaSocioMostrado();
    void lstSocio_Click();
    void MostraSocioSelecionado();
    void MostraDadosSocio(const Registros &rs);
    void InicializaDadosSocio();
    void LimpaDadosSocio();
    void cmdNovoSocio_Click();
    void cmdExcluirSocio_Click();
    void txtCpfCgcSocio_LostFocus();
    QString TextoChaveSocio() const;
    void txtParticipacaoSocio_LostFocus();
    void cmbCargoSocio_LostFocus();

    // Rural producer tab
    void LigaProdutor();
    std::array<QLineEdit *, 5> CaixasArea() const;
    void cmbCondicaoContribuinte_LostFocus();
    bool AtividadeSecundariaExiste(const QString &codigo);
    void cmdIncluiAtvProdutor_Click();
    void cmdExcluiAtvProdutor_Click();

    // Responsible person tab
    void LigaResponsavel();
    QString TextoResponsavel() const;
    void txtCpfResponsavel_GotFocus();
    void txtCpfResponsavel_LostFocus();

    Ui::frmAtualizaContribuinte ui;
    int m_intAcao = 0;
    QString m_strCpfCgc;
    QString m_strSequencial;
    QString m_strCodigoSocio;
    bool m_booSociosCarregados = false;
    bool m_booRestricaoSocio = false;
    bool m_booMunicipiosCarregados = false;
    bool m_booGradeMunicipio = false;
    std::array<bool, QuantidadeAbasEditor> m_booAbaSalva{true, true, true, true, true, true, true, true};
    QHash<QString, QVariant> m_copias;
    QHash<QString, QString> m_codigos;
    // The masks the boxes have in the form, put back when the fields are emptied.
    QHash<QString, QString> m_mascarasProjeto;
    // Codes of the lookup combos' items, in list order, at their fixed widths.
    QHash<QString, QString> m_codigosCombo;
    // The seven compatibility results of the qualification tab: working and stored.
    QHash<QString, bool> m_flags;
    QHash<QString, bool> m_flagsArmazenados;
    int intNatJurAnterior = -1;
    int intRegEnqAnterior = -1;
    int intRegPagAnterior = -1;
    int intTipEstAnterior = -1;
    int intUfAnterior = -1;
    // The partners tab: mode (1 a new partner typed, 2 one shown), the row shown, the cargo
    // codes of the combo, the legal nature and cargo outcome (working and stored).
    int intAcaoSocio = 1;
    int intIndiceSocio = -1;
    int intCargoAnterior = -1;
    QString strCodigosCargo;
    bool booNatjurCargo = true;
    bool booNatjurCargoGravado = true;
    bool m_selecionandoSocio = false;
    QTimer Timer1;
    QString m_horaMostrada;
    std::array<QPushButton *, QuantidadeAbasEditor> cmdSalvar{};
    std::array<QPushButton *, QuantidadeAbasEditor> cmdCancelar{};
    std::array<QPushButton *, QuantidadeAbasEditor> cmdFechar{};
};

// Opens the editor from the taxpayer list: a new FAC, the selected one, or the selected one at
// a tab and field (the FAC check's jump). An editor already open first asks about its unsaved
// data; each answers false when the user cancelled there (nothing else happens then) or when
// no row is selected.
bool AbreEditorNovo(frmAbreContribuinte &lista);
bool AbreEditorAlterar(frmAbreContribuinte &lista);
bool AbreEdicaoNoCampo(frmAbreContribuinte &lista, AbaEditor aba, const QString &socio, bool foco, const QString &controle);
