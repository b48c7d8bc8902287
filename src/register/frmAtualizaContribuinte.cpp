#include "frmAtualizaContribuinte.h"

#include "AbasEditor.h"

#include "AjudantesEditor.h"
#include "Banco.h"
#include "BotoesJanela.h"
#include "CaixaTexto.h"
#include "CaixaVerificacao.h"
#include "FigurasBotoes.h"
#include "Foco.h"
#include "GravacaoContribuinte.h"
#include "ListaContribuintes.h"
#include "MsgBox.h"
#include "RegistroJanelas.h"
#include "RegrasCadastro.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "TrataErro.h"
#include "frmEscolheAtividade.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>


namespace {

// Left and top of the window in the main window: 100 twips.
constexpr int PosicaoJanela = 7;
constexpr int PrimeiroTique = 5000;
constexpr int DemaisTiques = 10000;

const QString MensagemNaoSalvos = QStringLiteral(" dados não salvos ... ");
const QString UfDoEstado = QStringLiteral("QX");

// The first control of each tab, which the Tab key on the tab strip reaches.
const std::array<const char *, QuantidadeAbasEditor> PrimeiroControle{
    "txtCpfCgc",     "cmbTpLogr",      "txtEnderecoCorresp", "cmbNatJur",
    "txtCpfCgcCont", "txtCpfCgcSocio", "txtAreaTotal",       "txtCpfResponsavel"};

// The close button of each tab.
const std::array<const char *, QuantidadeAbasEditor> BotaoFechar{
    "cmdFecharIdentificacao", "cmdFecharEndereco", "cmdFecharCorrespondencia", "cmdFecharQualificacao",
    "cmdFecharContador",      "cmdFecharSocio",    "cmdFecharProdutorRural",   "cmdFecharResponsavel"};

const std::array<QString, 8> CondicoesContribuinte{QStringLiteral("01 PROPRIETÁRIO / ÚNICO"),
                                                   QStringLiteral("02 ARRENDATÁRIO"),
                                                   QStringLiteral("03 CONDÔMINO"),
                                                   QStringLiteral("04 ESPÓLIO"),
                                                   QStringLiteral("05 USUFRUTUÁRIO"),
                                                   QStringLiteral("06 MEEIRO"),
                                                   QStringLiteral("07 PARCEIRO"),
                                                   QStringLiteral("08 OCUPANTE")};

// What the close question names of each tab.
const std::array<QString, QuantidadeAbasEditor> SecaoNaoSalva{
    QStringLiteral("Dados de Identificação não salvos."),
    QStringLiteral("Dados do endereço do contribuinte não salvos."),
    QStringLiteral("Dados do endereço de correspondência não salvos."),
    QStringLiteral("Dados de qualificação não salvos."),
    QStringLiteral("Dados do contador não salvos."),
    QStringLiteral("Dados de sócio não salvos."),
    QStringLiteral("Dados adicionais do produtor rural não salvos."),
    QStringLiteral("Dados do responsável não salvos.")};
// The order in which closing asks about the tabs.
constexpr std::array<AbaEditor, QuantidadeAbasEditor> OrdemPergunta{
    AbaEditor::Identificacao, AbaEditor::Endereco,      AbaEditor::Correspondencia, AbaEditor::Qualificacao,
    AbaEditor::Contador,      AbaEditor::ProdutorRural, AbaEditor::Responsavel,     AbaEditor::Socios};

// A lookup combo: its query (code, item) and the width of its codes.
struct ComboCodigo {
    const char *combo;
    QString sql;
    int largura;
};
const std::array<ComboCodigo, 6> &combosCodigo()
{
    auto sql = [](const char *codigo, const char *nome, const char *tabela) {
        return QStringLiteral("SELECT %1, %1 || ' - ' || %2 FROM %3 ORDER BY %2 COLLATE ")
                   .arg(QLatin1String(codigo), QLatin1String(nome), QLatin1String(tabela)) +
               ColacaoPtBr;
    };
    static const std::array<ComboCodigo, 6> c{{
        {"cmbNatJur", sql("Co_natureza_juridica", "No_natureza_juridica", "NATJUR"), 2},
        {"cmbRegFis", sql("Co_regiao_fiscal", "no_regiao_fiscal", "REGFISC"), 3},
        {"cmbTipEst", sql("Co_tipo_estabelecimento", "No_tipo_estabelecimento", "TIPESTAB"), 1},
        {"cmbRegPag", sql("Co_regime_pagamento", "No_regime_pagamento", "REGIMPAG"), 3},
        {"cmbRegEnq", sql("Co_regime_enquadramento", "no_regime_enquadramento", "REGIMENQ"), 1},
        {"cmbTipDoc", sql("co_documento", "no_documento", "DOCUMENTO"), 2},
    }};
    return c;
}

QWidget *NovaPagina(AbaEditor aba, QWidget *pai)
{
    switch (aba) {
    case AbaEditor::Identificacao: return new PaginaIdentificacao(pai);
    case AbaEditor::Endereco: return new PaginaEndereco(pai);
    case AbaEditor::Correspondencia: return new PaginaCorrespondencia(pai);
    case AbaEditor::Qualificacao: return new PaginaQualificacao(pai);
    case AbaEditor::Contador: return new PaginaContador(pai);
    case AbaEditor::Socios: return new PaginaSocios(pai);
    case AbaEditor::ProdutorRural: return new PaginaProdutorRural(pai);
    case AbaEditor::Responsavel: return new PaginaResponsavel(pai);
    }
    return nullptr;
}

// What a page holds until its tab is made: the sizes the tab's form asks for, so that the window
// opens as large, and shrinks as far, as with every tab made.
class ReservaAba : public QWidget {
public:
    ReservaAba(QSize dica, QSize minimo, QWidget *pai) : QWidget(pai), m_dica(dica), m_minimo(minimo) {}
    QSize sizeHint() const override { return m_dica; }
    QSize minimumSizeHint() const override { return m_minimo; }

private:
    QSize m_dica;
    QSize m_minimo;
};

struct TamanhoAba {
    QSize dica;
    QSize minimo;
};

// Measured once a run, on the tabs' forms made for it alone.
const std::array<TamanhoAba, QuantidadeAbasEditor> &tamanhosAbas()
{
    static const std::array<TamanhoAba, QuantidadeAbasEditor> tamanhos = [] {
        std::array<TamanhoAba, QuantidadeAbasEditor> t;
        for (int i = 0; i < QuantidadeAbasEditor; ++i) {
            // Inside a widget, as in its page: a window's form would have a window's margins.
            QWidget pai;
            const QWidget *forma = NovaPagina(static_cast<AbaEditor>(i), &pai);
            t.at(size_t(i)) = {forma->sizeHint(), forma->minimumSizeHint()};
        }
        return t;
    }();
    return tamanhos;
}

std::function<QDateTime()> &relogio()
{
    static std::function<QDateTime()> r;
    return r;
}

QDateTime agora() { return relogio() ? relogio()() : QDateTime::currentDateTime(); }

}

// Only the frame is made here; each tab is made the first time it is shown or reached.
frmAtualizaContribuinte::frmAtualizaContribuinte(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < QuantidadeAbasEditor; ++i) {
        auto *layout = new QVBoxLayout(ui.mpgAtualizaContrib->widget(i));
        layout->setContentsMargins(0, 0, 0, 0);
        const TamanhoAba &tamanho = tamanhosAbas().at(size_t(i));
        layout->addWidget(new ReservaAba(tamanho.dica, tamanho.minimo, ui.mpgAtualizaContrib->widget(i)));
    }
    // Dark blue, by the palette: a style sheet would cost more than the rest of the frame.
    QPalette azul = ui.lblMensagem->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    ui.lblMensagem->setPalette(azul);
    // No default button; Esc presses the close button of the tab shown, so it asks about unsaved
    // data as the close does.
    DefineBotoesJanela(this, nullptr, [this] {
        Aba(AbaAtual());
        return cmdFechar[PosicaoAba(AbaAtual())];
    });
    connect(ui.mpgAtualizaContrib, &ControleAbas::Click, this, &frmAtualizaContribuinte::mpgAtualizaContrib_Click);
    // Tab alone on the strip goes into the tab; Ctrl+Tab goes on to change the tab.
    connect(ui.mpgAtualizaContrib, &ControleAbas::KeyDown, this, [this](int &codigo, int shift) {
        if (codigo != Qt::Key_Tab || shift != 0)
            return;
        Aba(AbaAtual());
        if (auto *primeiro = findChild<QWidget *>(QLatin1String(PrimeiroControle[PosicaoAba(AbaAtual())])))
            primeiro->setFocus(Qt::TabFocusReason);
        codigo = 0;
    });
    connect(&Timer1, &QTimer::timeout, this, &frmAtualizaContribuinte::Timer1_Timer);
    Form_Load();
}

frmAtualizaContribuinte::~frmAtualizaContribuinte() = default;

QWidget *frmAtualizaContribuinte::Aba(AbaEditor aba) const
{
    QWidget *&widget = m_abas.at(PosicaoAba(aba));
    if (widget)
        return widget;
    // Made inside its page, so that its form's Tab order is laid in the window's own; it takes
    // the place the page kept for it.
    QWidget *pagina = ui.mpgAtualizaContrib->widget(IndiceAba(aba));
    widget = NovaPagina(aba, pagina);
    delete pagina->findChild<ReservaAba *>(QString(), Qt::FindDirectChildrenOnly);
    pagina->layout()->addWidget(widget);
    // Shown now, as a tab made with the window would be, not when the events are next processed.
    widget->show();
    const_cast<frmAtualizaContribuinte *>(this)->PreparaAba(aba);
    return widget;
}

bool frmAtualizaContribuinte::Construida(AbaEditor aba) const { return m_abas.at(PosicaoAba(aba)) != nullptr; }

AbaEditor frmAtualizaContribuinte::AbaAtual() const { return static_cast<AbaEditor>(ui.mpgAtualizaContrib->Tab()); }

QWidget *frmAtualizaContribuinte::Campo(const QString &nome)
{
    for (int aba = 0;; ++aba) {
        if (auto *campo = findChild<QWidget *>(nome))
            return campo;
        if (aba == QuantidadeAbasEditor)
            return nullptr;
        Aba(static_cast<AbaEditor>(aba));
    }
}

// A tab made late is what it would have been if made with the window: its buttons, its
// handlers, its lookup lists once the FAC's are read, and the FAC's last saved values once a
// FAC is loaded (a tab never shown has not changed).
void frmAtualizaContribuinte::PreparaAba(AbaEditor aba)
{
    QWidget *pagina = m_abas.at(PosicaoAba(aba));
    for (int i = 0; i < QuantidadeAbasEditor; ++i) {
        if (auto *salvar = pagina->findChild<QPushButton *>(QStringLiteral("cmdSalvar_%1").arg(i))) {
            cmdSalvar[size_t(i)] = salvar;
            salvar->setIcon(IconeFigura(Figura::Disquete));
            connect(salvar, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdSalvar_Click);
        }
        if (auto *cancelar = pagina->findChild<QPushButton *>(QStringLiteral("cmdCancelar_%1").arg(i))) {
            cmdCancelar[size_t(i)] = cancelar;
            cancelar->setIcon(IconeFigura(Figura::CaixaComX));
            connect(cancelar, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdCancelar_Click);
        }
    }
    QPushButton *fechar = pagina->findChild<QPushButton *>(QLatin1String(BotaoFechar[PosicaoAba(aba)]));
    cmdFechar[PosicaoAba(aba)] = fechar;
    fechar->setIcon(IconeFigura(Figura::PastaSetaVermelha));
    connect(fechar, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdFechar_Click);
    switch (aba) {
    case AbaEditor::Identificacao:
        Identificacao().Liga(*this);
        LigaIdentificacao();
        break;
    case AbaEditor::Endereco:
        Endereco().Liga(*this);
        LigaEndereco();
        break;
    case AbaEditor::Correspondencia:
        Correspondencia().Liga(*this);
        LigaCorrespondencia();
        break;
    case AbaEditor::Qualificacao: Qualificacao().Liga(*this); break;
    case AbaEditor::Contador: Contador().Liga(*this); break;
    case AbaEditor::Socios: Socios().Liga(*this); break;
    case AbaEditor::ProdutorRural:
        for (const QString &c : CondicoesContribuinte)
            ProdutorRural().ui.cmbCondicaoContribuinte->AddItem(c);
        ProdutorRural().ui.cmbCondicaoContribuinte->setListIndex(-1);
        ProdutorRural().Liga(*this);
        LigaProdutor();
        break;
    case AbaEditor::Responsavel: Responsavel().Liga(*this); break;
    }
    HabilitaBotoesAba(AbaAtual());
    if ((aba == AbaEditor::Identificacao || aba == AbaEditor::Endereco) && m_camposEmpresaFechados)
        HabilitaCamposEmpresa(true);
    if (m_combosCarregados)
        CarregaCombos(aba);
    if (m_facCarregada)
        MostraAba(aba, m_salva);
}

PaginaIdentificacao &frmAtualizaContribuinte::Identificacao() const
{
    return *static_cast<PaginaIdentificacao *>(Aba(AbaEditor::Identificacao));
}
PaginaEndereco &frmAtualizaContribuinte::Endereco() const
{
    return *static_cast<PaginaEndereco *>(Aba(AbaEditor::Endereco));
}
PaginaCorrespondencia &frmAtualizaContribuinte::Correspondencia() const
{
    return *static_cast<PaginaCorrespondencia *>(Aba(AbaEditor::Correspondencia));
}
PaginaQualificacao &frmAtualizaContribuinte::Qualificacao() const
{
    return *static_cast<PaginaQualificacao *>(Aba(AbaEditor::Qualificacao));
}
PaginaContador &frmAtualizaContribuinte::Contador() const
{
    return *static_cast<PaginaContador *>(Aba(AbaEditor::Contador));
}
PaginaSocios &frmAtualizaContribuinte::Socios() const { return *static_cast<PaginaSocios *>(Aba(AbaEditor::Socios)); }
PaginaProdutorRural &frmAtualizaContribuinte::ProdutorRural() const
{
    return *static_cast<PaginaProdutorRural *>(Aba(AbaEditor::ProdutorRural));
}
PaginaResponsavel &frmAtualizaContribuinte::Responsavel() const
{
    return *static_cast<PaginaResponsavel *>(Aba(AbaEditor::Responsavel));
}


void frmAtualizaContribuinte::DefineRelogio(std::function<QDateTime()> r) { relogio() = std::move(r); }

void frmAtualizaContribuinte::Form_Load()
{
    m_strCodigoSocio.clear();
    MostraHora(agora());
    Timer1.setInterval(PrimeiroTique);
    Timer1.start();
    ui.lblMensagem->clear();
    m_booAbaSalva.fill(true);
    m_booMunicipiosCarregados = false;
}

void frmAtualizaContribuinte::MostraHora(const QDateTime &momento)
{
    m_horaMostrada = momento.toString(QStringLiteral("HH:mm"));
    ui.lblHora->setText(m_horaMostrada);
    ui.lblDia->setText(momento.toString(QStringLiteral("dd/MM/yyyy")));
}

// Shown whenever hours or minutes differ, so the clock goes on past midnight; the date follows.
void frmAtualizaContribuinte::Timer1_Timer()
{
    const QDateTime momento = agora();
    if (momento.toString(QStringLiteral("HH:mm")) != m_horaMostrada ||
        momento.toString(QStringLiteral("dd/MM/yyyy")) != ui.lblDia->text())
        MostraHora(momento);
    Timer1.setInterval(DemaisTiques);
}

// However the window is closed, the field being typed in has been left first (the one close
// path); unsaved data is asked about, and a Cancel keeps the window, the edit going on where it was.
void frmAtualizaContribuinte::closeEvent(QCloseEvent *evento)
{
    // A FAC no longer in the file has nothing left to save.
    if (!ControleSaida::instancia().descartada(this) && VerificaDadosNaoSalvos() == vbCancel)
        return evento->ignore();
    Timer1.stop();
    if (auto *lista = ListaDoEditor::Aberta())
        lista->DefineLinhaEmEdicao(-1);
    QWidget::closeEvent(evento);
}

std::optional<RegistroDados> frmAtualizaContribuinte::registroEditado() const
{
    const QString inscricao = m_salva.identificacao.inscricao;
    if (m_intAcao != 2 || inscricao.isEmpty())
        return std::nullopt;
    return RegistroDados::contribuinte(inscricao);
}

bool frmAtualizaContribuinte::alteracaoPendente() const
{
    return std::find(m_booAbaSalva.cbegin(), m_booAbaSalva.cend(), false) != m_booAbaSalva.cend();
}

bool frmAtualizaContribuinte::registroPresente() const
{
    return m_intAcao != 2 || FacGravada(ChaveFac{m_strCpfCgc, m_strSequencial});
}

void frmAtualizaContribuinte::dadosMudaram(const MudancaDados &)
{
    try {
        if (!registroPresente())
            RegistroJanelas::FechaSemRegistro(this);
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

void frmAtualizaContribuinte::SinalizaAcao(int acao, const QString &cpfcgc, const QString &sequencial)
{
    m_intAcao = acao;
    m_strCpfCgc = cpfcgc;
    m_strSequencial = sequencial;
}

void frmAtualizaContribuinte::DesabilitaTabs()
{
    for (int aba = 1; aba < QuantidadeAbasEditor; ++aba)
        ui.mpgAtualizaContrib->setTabEnabled(aba, false);
}

void frmAtualizaContribuinte::HabilitaTabs()
{
    for (AbaEditor aba : {AbaEditor::Endereco, AbaEditor::Correspondencia, AbaEditor::Qualificacao, AbaEditor::Contador,
                          AbaEditor::Responsavel})
        ui.mpgAtualizaContrib->setTabEnabled(IndiceAba(aba), true);
}

void frmAtualizaContribuinte::InicializaVars()
{
    ui.mpgAtualizaContrib->setTab(0);
    m_booSociosCarregados = false;
}

void frmAtualizaContribuinte::SetaCodigoSocio(const QString &cpfcgc) { m_strCodigoSocio = cpfcgc; }

ChaveFac frmAtualizaContribuinte::ChaveEmEdicao() const { return ChaveFac{m_strCpfCgc, m_strSequencial}; }

QString frmAtualizaContribuinte::ChaveMostrada() const { return DesformataCampoCpfCnpj(Identificacao().ui.txtCpfCgc); }

ItemEscolhido frmAtualizaContribuinte::PedeAtividade()
{
    strCodAtividade.clear();
    strNomeAtividade.clear();
    if (const std::optional<ItemEscolhido> escolhida = EscolheAtividade()) {
        strCodAtividade = escolhida->codigo;
        strNomeAtividade = escolhida->nome;
    }
    return ItemEscolhido{strCodAtividade, strNomeAtividade};
}

void frmAtualizaContribuinte::NaturezaJuridicaMudou(const QString &natureza)
{
    m_booRestricaoSocio = LeIndicadorSimNao(QStringLiteral("NATJUR"), QStringLiteral("in_restricao_socio"),
                                            QStringLiteral("Co_natureza_juridica"), natureza);
    // The percentage follows the cargo only once the partners are listed, which makes their tab.
    if (Construida(AbaEditor::Socios))
        Socios().AjustaPercentual();
}

std::optional<ChaveFac> frmAtualizaContribuinte::FacEmEdicao() const
{
    if (m_intAcao != 2)
        return std::nullopt;
    return ChaveFac{m_strCpfCgc, m_strSequencial};
}

void frmAtualizaContribuinte::MostraCampo(AbaEditor aba, const QString &controle)
{
    Aba(aba);
    ui.mpgAtualizaContrib->setTab(IndiceAba(aba));
    if (controle.isEmpty())
        return;
    if (auto *campo = findChild<QWidget *>(controle))
        EntraNoCampo(campo);
}

void frmAtualizaContribuinte::mpgAtualizaContrib_Click(int)
{
    const AbaEditor aba = AbaAtual();
    Aba(aba);
    if (aba == AbaEditor::Socios && !m_booSociosCarregados) {
        Socios().CarregaLista(m_strCodigoSocio);
        m_booSociosCarregados = true;
    }
    ui.lblMensagem->setText(m_booAbaSalva.at(PosicaoAba(aba)) ? QString() : MensagemNaoSalvos);
    HabilitaBotoesAba(aba);
}

void frmAtualizaContribuinte::HabilitaBotoesAba(AbaEditor aba)
{
    // Elements 6 and 7 and their close buttons are never switched.
    for (int i = 0; i <= 5; ++i)
        for (QPushButton *botao : {cmdSalvar[size_t(i)], cmdCancelar[size_t(i)], cmdFechar[size_t(i)]})
            if (botao)
                botao->setEnabled(i == IndiceAba(aba));
}

void frmAtualizaContribuinte::MarcaAbaAlterada(AbaEditor aba)
{
    m_booAbaSalva.at(PosicaoAba(aba)) = false;
    ui.lblMensagem->setText(MensagemNaoSalvos);
}

void frmAtualizaContribuinte::MarcaAbaSalva(AbaEditor aba)
{
    ui.lblMensagem->clear();
    m_booAbaSalva.at(PosicaoAba(aba)) = true;
}

void frmAtualizaContribuinte::Compara(AbaEditor aba, const QString &mostrado, const QString &salvo)
{
    if (mostrado != salvo)
        MarcaAbaAlterada(aba);
}


bool frmAtualizaContribuinte::ChaveMostradaCpf() const
{
    const QString chave = Construida(AbaEditor::Identificacao) ? DesformataCampoCpfCnpj(Identificacao().ui.txtCpfCgc)
                                                               : m_salva.identificacao.cpfCgc;
    return chave.trimmed().size() == TamanhoCPF;
}

bool frmAtualizaContribuinte::SalvaAba(AbaEditor aba)
{
    // What other windows show of the taxpayer follows a save that stored it.
    const QString inscricao = m_salva.identificacao.inscricao;
    const int acao = m_intAcao;
    const auto avisa = qScopeGuard([&] {
        if (m_booAbaSalva.at(PosicaoAba(aba)) && m_intAcao == 2) {
            const QString nova = m_salva.identificacao.inscricao;
            RegistroJanelas::AvisaMudanca({RegistroDados::contribuinte(acao == 2 ? inscricao : nova),
                                           nova != inscricao ? nova : QString(), this});
        }
    });
    switch (aba) {
    case AbaEditor::Identificacao: SalvaIdentificacao(); break;
    case AbaEditor::Endereco: SalvaEndereco(); break;
    case AbaEditor::Correspondencia: SalvaCorrespondencia(); break;
    case AbaEditor::Qualificacao: SalvaQualificacao(); break;
    case AbaEditor::Contador: SalvaContador(); break;
    case AbaEditor::Socios: Socios().Salva(); break;
    case AbaEditor::ProdutorRural: SalvaProdutor(); break;
    case AbaEditor::Responsavel: SalvaResponsavel(); break;
    }
    return m_booAbaSalva.at(PosicaoAba(aba));
}

void frmAtualizaContribuinte::RestauraAba(AbaEditor aba)
{
    switch (aba) {
    case AbaEditor::Identificacao: RestauraIdentificacao(); break;
    case AbaEditor::Endereco: RestauraEndereco(); break;
    case AbaEditor::Correspondencia: RestauraCorrespondencia(); break;
    case AbaEditor::Qualificacao: RestauraQualificacao(); break;
    case AbaEditor::Contador: RestauraContador(); break;
    case AbaEditor::Socios: Socios().Restaura(); break;
    case AbaEditor::ProdutorRural: RestauraProdutor(); break;
    case AbaEditor::Responsavel: RestauraResponsavel(); break;
    }
}

void frmAtualizaContribuinte::cmdSalvar_Click()
{
    const AbaEditor aba = AbaAtual();
    if (aba == AbaEditor::Contador && !CrcCompleto())
        return;
    SalvaAba(aba);
    // The partner and rural producer tabs keep the focus where their save left it.
    if (aba != AbaEditor::Socios && aba != AbaEditor::ProdutorRural)
        if (auto *primeiro = findChild<QWidget *>(QLatin1String(PrimeiroControle[PosicaoAba(aba)])))
            EntraNoCampo(primeiro);
}

void frmAtualizaContribuinte::cmdCancelar_Click()
{
    const AbaEditor aba = AbaAtual();
    try {
        RestauraAba(aba);
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return;
    }
    if (auto *primeiro = findChild<QWidget *>(QLatin1String(PrimeiroControle[PosicaoAba(aba)])))
        EntraNoCampo(primeiro);
}

void frmAtualizaContribuinte::cmdFechar_Click() { close(); }

// An accountant is given when his key has digits; a box left with its prompts alone is none.
bool frmAtualizaContribuinte::CrcCompleto()
{
    if (DesformataCampoCpfCnpj(Contador().ui.txtCpfCgcCont).isEmpty())
        return true;
    if (Contador().ui.txtNuCRC->text() == QStringLiteral("______") ||
        Contador().ui.txtTpSitCRC->text() == QStringLiteral("_") ||
        Contador().ui.txtDvCRC->text() == QStringLiteral("_") || Contador().ui.cmbUfCRC->Text().isEmpty()) {
        MsgBox(QStringLiteral("Os dados do CRC são obrigatórios !!"), vbOKOnly | vbExclamation, TituloAviso);
        EntraNoCampo(Contador().ui.txtNuCRC);
        return false;
    }
    return true;
}

// A save chosen with Yes that leaves its tab unsaved was refused: closing stops there, as a
// Cancel does, so that nothing typed is lost without the user knowing.
int frmAtualizaContribuinte::VerificaDadosNaoSalvos()
{
    int resposta = 0;
    for (AbaEditor aba : OrdemPergunta) {
        if (m_booAbaSalva.at(PosicaoAba(aba)))
            continue;
        resposta = MsgBox(SecaoNaoSalva.at(PosicaoAba(aba)) + QStringLiteral("\nDeseja salvar ?"),
                          vbYesNoCancel | vbDefaultButton1, TituloAviso);
        if (resposta == vbCancel)
            return vbCancel;
        if (resposta == vbYes && !SalvaAba(aba))
            return vbCancel;
    }
    return resposta;
}

bool frmAtualizaContribuinte::LiberaParaOutraFac()
{
    // What is being typed belongs to the FAC shown: it is left (checked, marked) before another
    // FAC is shown, never against that one.
    const QPointer<QWidget> campo = ControleSaida::instancia().campoDe(this);
    if (!ControleSaida::instancia().assentaCampo(this))
        return false;
    if (VerificaDadosNaoSalvos() == vbCancel) {
        // The edit goes on in the field it was in, not on the list's button that asked.
        ControleSaida::devolveCampo(campo);
        return false;
    }
    // Answered: what was not saved is given up, and no question about it comes back later.
    m_booAbaSalva.fill(true);
    ui.lblMensagem->clear();
    return true;
}

void frmAtualizaContribuinte::LimpaCampos()
{
    // Emptied first, so that the click rules of the boxes below compare with an empty FAC.
    m_salva = ValorFac{};
    if (Construida(AbaEditor::Socios))
        Socios().Esvazia();
    if (Construida(AbaEditor::Qualificacao))
        Qualificacao().Mostra(m_salva.qualificacao);
    for (MaskEdBox *caixa : findChildren<MaskEdBox *>()) {
        caixa->setMask(QString());
        caixa->clear();
        caixa->setMask(PaginaEditor::MascaraProjeto(caixa));
    }
    for (CaixaTexto *caixa : findChildren<CaixaTexto *>())
        caixa->clear();
    if (Construida(AbaEditor::Socios))
        Socios().ui.txtParticipacaoSocio->setText(PercentualZero);
    for (CaixaCombinacao *combo : findChildren<CaixaCombinacao *>())
        combo->setListIndex(-1);
    for (CaixaVerificacao *marca : findChildren<CaixaVerificacao *>())
        marca->setValue(0);
    if (Construida(AbaEditor::Socios))
        Socios().ui.lstSocio->Clear();
    if (Construida(AbaEditor::ProdutorRural))
        ProdutorRural().ui.lstAtvSecundariaProdutor->Clear();
    if (Construida(AbaEditor::Endereco))
        DesmarcaPredio();
    HabilitaCamposEmpresa(false);
    m_facCarregada = false;
    strCodMunicipio.clear();
    m_booAbaSalva.fill(true);
    ui.lblMensagem->clear();
}

void frmAtualizaContribuinte::DesmarcaPredio()
{
    for (QRadioButton *opcao : {static_cast<QRadioButton *>(Endereco().ui.optProprio),
                                static_cast<QRadioButton *>(Endereco().ui.optAlugado)}) {
        opcao->setAutoExclusive(false);
        opcao->setChecked(false);
        opcao->setAutoExclusive(true);
    }
}

void frmAtualizaContribuinte::InvalidaNoBanco(const EscopoBanco &banco, const ChaveFac &chave) const
{
    const QVariantList valores{QStringLiteral("N"), chave.cpfCgc, chave.sequencial};
    banco.executa(QStringLiteral("UPDATE CONTRIB SET Flg_valid = ? WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
                  valores);
    banco.executa(QStringLiteral("UPDATE CONTRIB SET Flg_gera = ? WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
                  valores);
}

void frmAtualizaContribuinte::InvalidaNaLista()
{
    auto *lista = ListaDoEditor::Aberta();
    if (!lista)
        return;
    try {
        const int linha = lista->LinhaEmEdicao();
        lista->AcendeLampada(ListaDoEditor::Lampada::Consistido, false);
        if (linha >= 0)
            lista->InMatContrib(linha, 0, QStringLiteral("N"));
        lista->AcendeLampada(ListaDoEditor::Lampada::DisqueteGerado, false);
        if (linha >= 0)
            lista->InMatContrib(linha, 1, QStringLiteral("N"));
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

void frmAtualizaContribuinte::InvalidaContribuinte()
{
    try {
        EscopoBanco banco;
        TransacaoBanco transacao(banco);
        InvalidaNoBanco(banco, ChaveFac{m_strCpfCgc, m_strSequencial});
        transacao.confirma();
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return;
    }
    InvalidaNaLista();
}

bool frmAtualizaContribuinte::GravaColunasDaAba(const CamposValores &campos, bool invalida)
{
    try {
        EscopoBanco banco;
        TransacaoBanco transacao(banco);
        const ChaveFac chave{m_strCpfCgc, m_strSequencial};
        GravaColunasContribuinte(banco, chave, campos);
        if (invalida)
            InvalidaNoBanco(banco, chave);
        transacao.confirma();
        return true;
    } catch (const std::exception &e) {
        TrataFalhaGravacao(this, e, nomeRegistro());
        return false;
    }
}

void frmAtualizaContribuinte::ConcluiGravacao(AbaEditor aba)
{
    MarcaAbaSalva(aba);
    InvalidaNaLista();
}

void frmAtualizaContribuinte::MunicipioNoEstado()
{
    Endereco().ui.cmdMunicipio->setEnabled(true);
    Endereco().ui.cmdMunicipio->setVisible(true);
    Endereco().ui.txtMunicipio->setEnabled(false);
    if (!m_booMunicipiosCarregados) {
        CarregaMunicipios();
        m_booMunicipiosCarregados = true;
    }
}

void frmAtualizaContribuinte::CarregaMunicipios()
{
    Endereco().ui.dbgMunicipio->defineConsulta(
        QStringLiteral("SELECT Co_municipio, No_municipio FROM MUNICIPIO ORDER BY "
                       "No_municipio COLLATE ") +
        ColacaoPtBr);
    Endereco().ui.dbgMunicipio->defineTitulo(0, QStringLiteral("Código"));
    Endereco().ui.dbgMunicipio->defineTitulo(1, QStringLiteral("Município"));
    Endereco().ui.dbgMunicipio->Refresh();
}

void frmAtualizaContribuinte::MunicipioOutroEstado()
{
    Endereco().ui.cmdMunicipio->setEnabled(false);
    Endereco().ui.cmdMunicipio->setVisible(false);
    Endereco().ui.txtMunicipio->setEnabled(true);
}

void frmAtualizaContribuinte::BuscaDadosContribuinte(std::optional<ValorFac> lida)
{
    // One connection for the whole load: every step below opens its scope inside this one.
    std::optional<EscopoBanco> conexao;
    try {
        conexao.emplace();
    } catch (const std::exception &) {
        // Each step reports its own failure.
    }
    ValorFac fac = lida ? std::move(*lida) : CarregaDadosContribuinte();
    // For a CPF the company's fields are empty, so that nothing of another FAC (or of a
    // company's row turned CPF) stays in them to be saved.
    if (fac.identificacao.cpfCgc.trimmed().size() == TamanhoCPF) {
        fac.identificacao.juntaComercial.clear();
        fac.identificacao.capital.clear();
        fac.endereco.alvara.clear();
        fac.endereco.areaUtilizada.clear();
    }
    MostraFac(fac);

    const QString natureza = fac.qualificacao.naturezaJuridica;
    ui.mpgAtualizaContrib->setTabEnabled(IndiceAba(AbaEditor::Socios), !natureza.isEmpty());
    if (!natureza.isEmpty())
        try {
            m_booRestricaoSocio = LeIndicadorSimNao(QStringLiteral("NATJUR"), QStringLiteral("in_restricao_socio"),
                                                    QStringLiteral("Co_natureza_juridica"), natureza);
        } catch (const std::exception &e) {
            TrataErroPendente(e);
        }
    ui.mpgAtualizaContrib->setTabEnabled(IndiceAba(AbaEditor::ProdutorRural),
                                         fac.identificacao.cpfCgc.trimmed().size() == TamanhoCPF);
}

ValorFac frmAtualizaContribuinte::CarregaDadosContribuinte()
{
    if (m_intAcao != 2)
        return ValorFac{};
    try {
        EscopoBanco banco;
        return LeDadosFac(banco, ChaveFac{m_strCpfCgc, m_strSequencial});
    } catch (const std::exception &e) {
        // Nothing of the FAC shown before survives a load that failed.
        TrataErroPendente(e);
        return ValorFac{};
    }
}

void frmAtualizaContribuinte::CarregaCombos(AbaEditor aba)
{
    QWidget *pagina = Aba(aba);
    try {
        switch (aba) {
        case AbaEditor::Endereco:
            CarregaTipoLogradouro(Endereco().ui.cmbTpLogr, m_salva.endereco.tipoLogradouro);
            CarregaUfs({Endereco().ui.cmbUf});
            break;
        case AbaEditor::Correspondencia: CarregaUfs({Correspondencia().ui.cmbUfCorresp}); break;
        case AbaEditor::Contador: CarregaUfs({Contador().ui.cmbUfCont, Contador().ui.cmbUfCRC}); break;
        case AbaEditor::Socios: CarregaUfs({Socios().ui.cmbUfSocio, Socios().ui.cmbRGUf}); break;
        default: break;
        }
        for (const ComboCodigo &c : combosCodigo()) {
            auto *combo = pagina->findChild<CaixaCombinacao *>(QLatin1String(c.combo));
            if (combo)
                PaginaEditor::CarregaCodigos(combo, c.sql, c.largura);
        }
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

void frmAtualizaContribuinte::MostraFac(const ValorFac &fac)
{
    // Saved before anything is shown: the click rules that showing fires compare with this
    // FAC's own values, not with those of a FAC shown before, and mark nothing. The tabs not
    // made yet show them when they are made.
    m_salva = fac;
    m_combosCarregados = true;
    m_facCarregada = true;
    // The secondary activities are looked up with the load, which reports an unknown code.
    m_atividadesLidas.reset();
    if (!Construida(AbaEditor::ProdutorRural) && !fac.produtor.atividades.isEmpty())
        m_atividadesLidas.emplace(fac.produtor.atividades, ItensAtividadesSecundarias(fac.produtor.atividades));
    for (int i = 0; i < QuantidadeAbasEditor; ++i) {
        const auto aba = static_cast<AbaEditor>(i);
        if (!Construida(aba))
            continue;
        CarregaCombos(aba);
        MostraAba(aba, fac);
    }
}

void frmAtualizaContribuinte::MostraAba(AbaEditor aba, const ValorFac &fac)
{
    switch (aba) {
    case AbaEditor::Identificacao: MostraIdentificacao(fac.identificacao); break;
    case AbaEditor::Endereco: MostraEndereco(fac.endereco); break;
    case AbaEditor::Correspondencia: Correspondencia().Mostra(fac.correspondencia); break;
    case AbaEditor::Qualificacao: Qualificacao().Mostra(fac.qualificacao); break;
    case AbaEditor::Contador: Contador().Mostra(fac.contador); break;
    case AbaEditor::Socios: break;
    case AbaEditor::ProdutorRural: MostraProdutor(fac.produtor); break;
    case AbaEditor::Responsavel: Responsavel().Mostra(fac.responsavel); break;
    }
}

// Every tab is made to be read: one not shown yet shows its last saved values.
ValorFac frmAtualizaContribuinte::FacMostrada() const
{
    return ValorFac{Identificacao().Mostrado(), EnderecoMostrado(),    Correspondencia().Mostrado(),
                    Qualificacao().Mostrado(),  Contador().Mostrado(), ProdutorRural().Mostrado(),
                    Responsavel().Mostrado()};
}


QString frmAtualizaContribuinte::CodigoNaturezaJuridica() const { return Qualificacao().CodigoNaturezaJuridica(); }
const DadosSocio &frmAtualizaContribuinte::SocioSalvo() const { return Socios().Salvo(); }
DadosSocio frmAtualizaContribuinte::SocioMostrado() const { return Socios().Mostrado(); }
QString frmAtualizaContribuinte::SiglaTipoLogradouro() const { return Endereco().SiglaTipoLogradouro(); }

namespace {
// Shows the editor as a child of the main window at its place, and makes it the active one.
void mostra(frmAtualizaContribuinte &editor)
{
    const bool nova = !editor.isVisible();
    RegistroJanelas::MostraFilha(&editor);
    if (nova)
        if (auto *moldura = qobject_cast<QMdiSubWindow *>(editor.parentWidget()))
            moldura->move(PosicaoJanela, PosicaoJanela);
}
}

bool AbreEditorNovo(ListaDoEditor &lista)
{
    auto *aberto = RegistroJanelas::SeCarregada<frmAtualizaContribuinte>();
    if (aberto && !aberto->LiberaParaOutraFac())
        return false;
    auto &editor = RegistroJanelas::Janela<frmAtualizaContribuinte>();
    // A new FAC starts from empty fields, never from those of the FAC shown before.
    if (aberto)
        editor.LimpaCampos();
    editor.SinalizaAcao(1, QString(), QString());
    lista.DefineLinhaEmEdicao(-1);
    editor.DesabilitaTabs();
    editor.InicializaVars();
    mostra(editor);
    editor.MostraCampo(AbaEditor::Identificacao, QStringLiteral("txtCpfCgc"));
    return true;
}

bool AbreEditorAlterar(ListaDoEditor &lista)
{
    return AbreEdicaoNoCampo(lista, AbaEditor::Identificacao, QString(), true, QStringLiteral("txtCpfCgc"));
}

bool AbreEdicaoNoCampo(ListaDoEditor &lista, AbaEditor aba, const QString &socio, bool foco, const QString &controle)
{
    const int indice = lista.IndiceSelecionado();
    if (indice < 0)
        return false;
    const ChaveFac chave{lista.CpfCgcSelecionado(), lista.SequencialSelecionado()};
    // A FAC another program took asks nothing of the FAC in the editor and opens nothing.
    if (!lista.FacSelecionadaPresente())
        return false;
    if (auto *aberto = RegistroJanelas::SeCarregada<frmAtualizaContribuinte>())
        if (!aberto->LiberaParaOutraFac())
            return false;
    // One connection for the whole opening, shown tabs included: each step's scope shares it.
    std::optional<EscopoBanco> conexao;
    try {
        conexao.emplace();
    } catch (const std::exception &) {
        // Each step reports its own failure.
    }
    // Read once the editor's own FAC is settled (its answer may have saved this one), and before
    // the editor changes: gone meanwhile, it leaves the editor as it was.
    std::optional<ValorFac> lida;
    try {
        EscopoBanco banco;
        lida = LeDadosFac(banco, chave);
    } catch (const std::exception &e) {
        if (SemRegistroAtual(e)) {
            lista.FacSelecionadaSumiu();
            return false;
        }
        // Any other failure is the load's, which reports it.
    }
    auto &editor = RegistroJanelas::Janela<frmAtualizaContribuinte>();
    editor.SinalizaAcao(2, chave.cpfCgc, chave.sequencial);
    lista.DefineLinhaEmEdicao(indice);
    editor.HabilitaTabs();
    editor.InicializaVars();
    // Loaded before it is shown and focused, so no field handler sees the previous FAC.
    editor.BuscaDadosContribuinte(std::move(lida));
    if (!socio.isEmpty())
        editor.SetaCodigoSocio(socio);
    mostra(editor);
    editor.MostraCampo(aba, foco ? controle : QString());
    return true;
}
