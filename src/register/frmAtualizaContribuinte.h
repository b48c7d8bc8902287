#pragma once
// The taxpayer editor: one FAC in eight tabs, each loaded, checked, saved and cancelled on its
// own. The FAC is a value (ValorFac): the load reads it, each tab shows its part and reads it
// back, and the last saved value of every tab is what "changed" is measured against and what
// Cancel puts back. Each tab is a widget with its own form (Pagina…), made the first time it is
// shown or reached and then showing the FAC's last saved values, so a tab never shown has not
// changed. The frame (mode, key, the tabs' enabled state and unsaved flags, the clock, the save,
// cancel and close dispatch by the current tab) lives in frmAtualizaContribuinte.cpp; its part of
// each tab (what one tab's rule does to another, each tab's save and restore) in
// frmAtualizaContribuinteAbas.cpp; each tab's own handlers in the tab's file (PaginaX). The list
// window is reached only through ListaDoEditor.

#include "AbaEditor.h"
#include "ListaDoEditor.h"
#include "Banco.h"
#include "PaginaEditor.h"
#include "RegistroJanelas.h"
#include "ValorFac.h"
#include "ui_frmAtualizaContribuinte.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class PaginaIdentificacao;
class PaginaEndereco;
class PaginaCorrespondencia;
class PaginaQualificacao;
class PaginaContador;
class PaginaSocios;
class PaginaProdutorRural;
class PaginaResponsavel;
class CaixaCombinacao;
class CaixaTexto;
class CaixaVerificacao;
class MaskEdBox;
class QLineEdit;
class QPushButton;
class Registros;
struct PartesCrc;

class frmAtualizaContribuinte : public QWidget, public JanelaDasAbas, public SegueArquivoDados {
    Q_OBJECT
public:
    explicit frmAtualizaContribuinte(QWidget *parent = nullptr);
    ~frmAtualizaContribuinte() override;

    // One FAC being edited: closed, and asked about, before the data file is replaced.
    bool guardaRegistro() const override { return true; }
    // The stored FAC it holds: its taxpayer, by its saved state registration.
    std::optional<RegistroDados> registroEditado() const override;
    bool registroPresente() const override;
    // A tab typed into and not saved.
    bool alteracaoPendente() const override;
    QString nomeRegistro() const override { return QStringLiteral("este contribuinte"); }
    // Whether its FAC is still there: the taxpayers' rows.
    ExibicaoDados exibe() const override { return {RegistroDados::arquivo(), ParteDados::Contribuintes}; }
    void dadosMudaram(const MudancaDados &mudanca) override;

    // The municipality code chosen in the grid, and the picks of the pickers.
    QString strCodMunicipio;
    QString strCodAtividade;
    QString strNomeAtividade;

    // Mode (1 new, 2 alter) and key of the FAC to edit.
    void SinalizaAcao(int acao, const QString &cpfcgc, const QString &sequencial);
    void DesabilitaTabs();
    void HabilitaTabs();
    // Loads the FAC of the key into every field and fills the combos; lida: the FAC just read for
    // the key, when the caller read it before opening the window.
    void BuscaDadosContribuinte(std::optional<ValorFac> lida = std::nullopt);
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

    // The control of that name, its tab made first when it was not yet; null when none has it.
    QWidget *Campo(const QString &nome);
    // Makes the tab current and gives the focus to the control of that name (none when empty).
    void MostraCampo(AbaEditor aba, const QString &controle);
    // The FAC held, when one is stored (alter mode).
    std::optional<ChaveFac> FacEmEdicao() const;
    int intAcao() const { return m_intAcao; }
    bool booAbaSalva(int aba) const { return m_booAbaSalva.at(size_t(aba)); }
    // The FAC as each tab last saved it (or as loaded), and as the tabs show it now; the same
    // for the partner shown.
    const ValorFac &FacSalva() const override { return m_salva; }
    ValorFac FacMostrada() const;
    const DadosSocio &SocioSalvo() const;
    DadosSocio SocioMostrado() const;

    QString CodigoNaturezaJuridica() const;
    QString SiglaTipoLogradouro() const;

    // The time the clock shows (tests inject one; empty puts the system clock back).
    static void DefineRelogio(std::function<QDateTime()> relogio);
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void Form_Load();
    // Reads the FAC of the key; an empty FAC when it cannot be read (the failure reported).
    ValorFac CarregaDadosContribuinte();
    // Fills the tab's lookup combos, selecting the saved FAC's codes.
    void CarregaCombos(AbaEditor aba);
    // Shows a whole FAC as the last saved one, tab by tab.
    void MostraFac(const ValorFac &fac);
    void MostraAba(AbaEditor aba, const ValorFac &fac);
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

    // Unsaved-data flag of a tab, and the message it shows while current.
    void MarcaAbaAlterada(AbaEditor aba) override;
    void MarcaAbaSalva(AbaEditor aba) override;
    bool AbaSalva(AbaEditor aba) const override { return m_booAbaSalva.at(PosicaoAba(aba)); }
    // Marks the tab when what a field shows differs from its last saved value.
    void Compara(AbaEditor aba, const QString &mostrado, const QString &salvo) override;
    ChaveFac ChaveEmEdicao() const override;
    QString ChaveMostrada() const override;
    ItemEscolhido PedeAtividade() override;
    const PaginaQualificacao &QualificacaoAtual() const override { return Qualificacao(); }
    void NaturezaJuridicaMudou(const QString &natureza) override;
    bool RestricaoSocio() const override { return m_booRestricaoSocio; }
    bool SociosCarregados() const override { return m_booSociosCarregados; }
    // Whether the key box holds a CPF (the company's fields are closed then).
    bool ChaveMostradaCpf() const;
    // Marks the FAC as neither consistent nor generated: the data-file part (inside the
    // caller's transaction), then the list window's part, and both with their error trap.
    void InvalidaNoBanco(const EscopoBanco &banco, const ChaveFac &chave) const override;
    void InvalidaNaLista() override;
    void InvalidaContribuinte();
    // A tab's save of columns of this FAC's row: the columns and, unless told otherwise, the
    // invalidation in one transaction; false (reported, the FAC gone told as such) when it failed
    // and nothing was written.
    bool GravaColunasDaAba(const CamposValores &campos, bool invalida = true);
    // After a tab's successful save: the tab marked saved and the list told.
    void ConcluiGravacao(AbaEditor aba);

    // The frame's handlers of a tab, connected when the tab is made.
    void LigaIdentificacao();
    void LigaEndereco();
    void LigaCorrespondencia();

    // Identification tab
    void txtCpfCgc_GotFocus();
    void txtCpfCgc_LostFocus();
    void HabilitaCamposEmpresa(bool cpf);
    // Neither "próprio" nor "alugado" chosen (a new FAC, or a CPF's disabled pair).
    void DesmarcaPredio();
    void SalvaIdentificacao();
    void RestauraIdentificacao();
    void TrocaChaveGravada(bool naturezaCompativel);
    void MostraIdentificacao(const DadosIdentificacao &d);

    // Address tab
    void cmbUf_LostFocus();
    void cmdMunicipio_Click();
    void dbgMunicipio_KeyPress(int &KeyAscii);
    void EscolheMunicipio();
    void SalvaEndereco();
    void RestauraEndereco();
    void MostraEndereco(const DadosEndereco &d);
    // The licence, area and premises, shown only while the key is not a CPF's.
    void MostraCamposEmpresa(const DadosEndereco &d);
    void MostraModoMunicipio();
    DadosEndereco EnderecoMostrado() const;

    // Correspondence tab
    void cmdCopiar_Click();
    void SalvaCorrespondencia();
    void RestauraCorrespondencia();

    // The other tabs' saves and restores.
    void SalvaQualificacao();
    void SalvaContador();
    void SalvaProdutor();
    void SalvaResponsavel();
    void RestauraQualificacao();
    void RestauraContador();
    void RestauraProdutor();
    void RestauraResponsavel();
    void MostraProdutor(const DadosProdutorRural &d);

    // Rural producer tab
    void LigaProdutor();
    void cmbCondicaoContribuinte_LostFocus();

    // The tab's widget, made and put in its page the first time it is reached.
    QWidget *Aba(AbaEditor aba) const;
    bool Construida(AbaEditor aba) const;
    void PreparaAba(AbaEditor aba);
    AbaEditor AbaAtual() const;
    PaginaIdentificacao &Identificacao() const;
    PaginaEndereco &Endereco() const;
    PaginaCorrespondencia &Correspondencia() const;
    PaginaQualificacao &Qualificacao() const;
    PaginaContador &Contador() const;
    PaginaSocios &Socios() const;
    PaginaProdutorRural &ProdutorRural() const;
    PaginaResponsavel &Responsavel() const;

    Ui::frmAtualizaContribuinte ui;
    mutable std::array<QWidget *, QuantidadeAbasEditor> m_abas{};
    // Whether the lookup combos and a FAC were read: a tab made later shows them then.
    bool m_combosCarregados = false;
    bool m_facCarregada = false;
    // The company's fields are closed (the key shown is a CPF's).
    bool m_camposEmpresaFechados = false;
    // The secondary activities' lines read by the load for the rural producer's tab not made yet.
    std::optional<std::pair<QString, QStringList>> m_atividadesLidas;
    int m_intAcao = 0;
    QString m_strCpfCgc;
    QString m_strSequencial;
    QString m_strCodigoSocio;
    bool m_booSociosCarregados = false;
    bool m_booRestricaoSocio = false;
    bool m_booMunicipiosCarregados = false;
    bool m_booGradeMunicipio = false;
    std::array<bool, QuantidadeAbasEditor> m_booAbaSalva{true, true, true, true, true, true, true, true};
    ValorFac m_salva;
    int intUfAnterior = -1;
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
bool AbreEditorNovo(ListaDoEditor &lista);
bool AbreEditorAlterar(ListaDoEditor &lista);
bool AbreEdicaoNoCampo(ListaDoEditor &lista, AbaEditor aba, const QString &socio, bool foco, const QString &controle);
