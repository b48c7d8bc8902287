#include "frmAtualizaContribuinte.h"

#include "AjudantesEditor.h"
#include "Banco.h"
#include "BotoesJanela.h"
#include "CaixaTexto.h"
#include "CaixaVerificacao.h"
#include "FigurasBotoes.h"
#include "GravacaoContribuinte.h"
#include "MsgBox.h"
#include "RegistroJanelas.h"
#include "RegrasCadastro.h"
#include "RotinasCampo.h"
#include "TrataErro.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// Left and top of the window in the main window: 100 twips.
constexpr int PosicaoJanela = 7;
constexpr int PrimeiroTique = 5000;
constexpr int DemaisTiques = 10000;

const QString MensagemNaoSalvos = QStringLiteral(" dados não salvos ... ");
const QString UfDoEstado = QStringLiteral("QX");

// The first control of each tab, which the Tab key on the tab strip reaches.
const std::array<const char *, QuantidadeAbasEditor> PrimeiroControle{"txtCpfCgc",    "cmbTpLogr",        "txtEnderecoCorresp",
                                                      "cmbNatJur",    "txtCpfCgcCont",    "txtCpfCgcSocio",
                                                      "txtAreaTotal", "txtCpfResponsavel"};

// What the close question names of each tab.
const std::array<QString, QuantidadeAbasEditor> SecaoNaoSalva{QStringLiteral("Dados de Identificação não salvos."),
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

// Fields whose leave only compares them with their stored copy, by tab: text boxes (trimmed
// first), masked boxes read as typed digits, combos by list index.
struct CampoGenerico {
    const char *controle;
    AbaEditor aba;
};
constexpr CampoGenerico TextosGenericos[] = {
    {"txtRazaoSocial", AbaEditor::Identificacao},     {"txtNomeFantasia", AbaEditor::Identificacao},  {"txtComplemento", AbaEditor::Endereco},     {"txtEmail", AbaEditor::Endereco},
    {"txtEnderecoCorresp", AbaEditor::Correspondencia}, {"txtBairroCorresp", AbaEditor::Correspondencia}, {"txtDistritoCorresp", AbaEditor::Correspondencia}, {"txtMunicipioCorresp", AbaEditor::Correspondencia},
    {"txtEmailCorresp", AbaEditor::Correspondencia},    {"txtNomeCont", AbaEditor::Contador},      {"txtEnderecoCont", AbaEditor::Contador},    {"txtBairroCont", AbaEditor::Contador},
    {"txtDistritoCont", AbaEditor::Contador},    {"txtMunicipioCont", AbaEditor::Contador}, {"txtEmailCont", AbaEditor::Contador},       {"txtNomeSocio", AbaEditor::Socios},
    {"txtEnderecoSocio", AbaEditor::Socios},   {"txtBairroSocio", AbaEditor::Socios},   {"txtDistritoSocio", AbaEditor::Socios},   {"txtMunicipioSocio", AbaEditor::Socios},
    {"txtEmailSocio", AbaEditor::Socios}};
constexpr CampoGenerico MascaradosGenericos[] = {
    {"txtNumero", AbaEditor::Endereco},      {"txtDDD", AbaEditor::Endereco},        {"txtFone", AbaEditor::Endereco},    {"txtFax", AbaEditor::Endereco},      {"txtDDDCorresp", AbaEditor::Correspondencia},
    {"txtFoneCorresp", AbaEditor::Correspondencia}, {"txtFaxCorresp", AbaEditor::Correspondencia}, {"txtDDDCont", AbaEditor::Contador}, {"txtFoneCont", AbaEditor::Contador}, {"txtFaxCont", AbaEditor::Contador},
    {"txtDDDSocio", AbaEditor::Socios},    {"txtFoneSocio", AbaEditor::Socios},  {"txtFaxSocio", AbaEditor::Socios}};
constexpr CampoGenerico CombosGenericos[] = {{"cmbTpLogr", AbaEditor::Endereco}, {"cmbUfCorresp", AbaEditor::Correspondencia}, {"cmbRegFis", AbaEditor::Qualificacao}, {"cmbUfCRC", AbaEditor::Contador},
                                             {"cmbUfCont", AbaEditor::Contador}, {"cmbUfSocio", AbaEditor::Socios},   {"cmbRGUf", AbaEditor::Socios},   {"cmbTipDoc", AbaEditor::ProdutorRural}};

// The seven compatibility results of the qualification tab, in the order the load reads them.
const std::array<const char *, 7> FlagsCompatibilidade{"Flg_atveco_regenq", "Flg_natjur_regenq", "Flg_atveco_natjur",
                                                       "Flg_natjur_regpag", "Flg_natjur_tipest", "Flg_natjur_tippes",
                                                       "Flg_atveco_regpag"};

// A lookup combo: its query (code, item) and the width of its codes.
struct ComboCodigo {
    const char *combo;
    const char *coluna;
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
        {"cmbNatJur", "Co_natureza_juridica", sql("Co_natureza_juridica", "No_natureza_juridica", "NATJUR"), 2},
        {"cmbRegFis", "Co_regiao_fiscal", sql("Co_regiao_fiscal", "no_regiao_fiscal", "REGFISC"), 3},
        {"cmbTipEst", "Co_tipo_estab", sql("Co_tipo_estabelecimento", "No_tipo_estabelecimento", "TIPESTAB"), 1},
        {"cmbRegPag", "Co_regime_pagam", sql("Co_regime_pagamento", "No_regime_pagamento", "REGIMPAG"), 3},
        {"cmbRegEnq", "Co_regime_enquadram", sql("Co_regime_enquadramento", "no_regime_enquadramento", "REGIMENQ"), 1},
        {"cmbTipDoc", "Co_doc_propriedade", sql("co_documento", "no_documento", "DOCUMENTO"), 2},
    }};
    return c;
}

std::function<QDateTime()> &relogio()
{
    static std::function<QDateTime()> r;
    return r;
}

QDateTime agora() { return relogio() ? relogio()() : QDateTime::currentDateTime(); }

}

frmAtualizaContribuinte::frmAtualizaContribuinte(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);

    for (int i = 0; i < QuantidadeAbasEditor; ++i) {
        cmdSalvar[size_t(i)] = findChild<QPushButton *>(QStringLiteral("cmdSalvar_%1").arg(i));
        cmdCancelar[size_t(i)] = findChild<QPushButton *>(QStringLiteral("cmdCancelar_%1").arg(i));
        cmdSalvar[size_t(i)]->setIcon(IconeFigura(Figura::Disquete));
        cmdCancelar[size_t(i)]->setIcon(IconeFigura(Figura::CaixaComX));
    }
    for (QPushButton *salvar : cmdSalvar)
        connect(salvar, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdSalvar_Click);
    for (QPushButton *cancelar : cmdCancelar)
        connect(cancelar, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdCancelar_Click);
    cmdFechar = {ui.cmdFecharIdentificacao, ui.cmdFecharEndereco, ui.cmdFecharCorrespondencia, ui.cmdFecharQualificacao,
                 ui.cmdFecharContador,      ui.cmdFecharSocio,    ui.cmdFecharProdutorRural,   ui.cmdFecharResponsavel};
    for (QPushButton *fechar : cmdFechar) {
        fechar->setIcon(IconeFigura(Figura::PastaSetaVermelha));
        connect(fechar, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdFechar_Click);
    }
    for (MaskEdBox *caixa : findChildren<MaskEdBox *>())
        m_mascarasProjeto.insert(caixa->objectName(), caixa->Mask());
    // The window names no default and no cancel button.
    DefineBotoesJanela(this);

    const std::array<QString, 8> condicoes{QStringLiteral("01 PROPRIETÁRIO / ÚNICO"),
                                           QStringLiteral("02 ARRENDATÁRIO"),
                                           QStringLiteral("03 CONDÔMINO"),
                                           QStringLiteral("04 ESPÓLIO"),
                                           QStringLiteral("05 USUFRUTUÁRIO"),
                                           QStringLiteral("06 MEEIRO"),
                                           QStringLiteral("07 PARCEIRO"),
                                           QStringLiteral("08 OCUPANTE")};
    for (const QString &c : condicoes)
        ui.cmbCondicaoContribuinte->AddItem(c);
    ui.cmbCondicaoContribuinte->setListIndex(-1);
    ui.txtParticipacaoSocio->setText(QStringLiteral("000,00"));
    QPalette fundo = ui.txtNoAtividade->palette();
    fundo.setColor(QPalette::Base, FundoDesabilitado);
    ui.txtNoAtividade->setPalette(fundo);

    connect(ui.mpgAtualizaContrib, &ControleAbas::Click, this, &frmAtualizaContribuinte::mpgAtualizaContrib_Click);
    connect(ui.mpgAtualizaContrib, &ControleAbas::KeyDown, this, [this](int &codigo, int) {
        if (codigo != Qt::Key_Tab)
            return;
        if (auto *primeiro =
                findChild<QWidget *>(QLatin1String(PrimeiroControle[size_t(ui.mpgAtualizaContrib->Tab())])))
            primeiro->setFocus(Qt::TabFocusReason);
        codigo = 0;
    });
    connect(&Timer1, &QTimer::timeout, this, &frmAtualizaContribuinte::Timer1_Timer);
    LigaHandlersGenericos();
    LigaIdentificacao();
    LigaEndereco();
    LigaCorrespondencia();
    LigaQualificacao();
    LigaContador();
    LigaSocios();
    LigaProdutor();
    LigaResponsavel();

    Form_Load();
}

frmAtualizaContribuinte::~frmAtualizaContribuinte() = default;

void frmAtualizaContribuinte::DefineRelogio(std::function<QDateTime()> r) { relogio() = std::move(r); }

void frmAtualizaContribuinte::Form_Load()
{
    m_strCodigoSocio.clear();
    m_copias.insert(QStringLiteral("txtDataInicioAtv"), DataVazia);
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

void frmAtualizaContribuinte::closeEvent(QCloseEvent *evento)
{
    Timer1.stop();
    if (auto *lista = RegistroJanelas::SeCarregada<frmAbreContribuinte>())
        lista->intIndLstContrib = -1;
    QWidget::closeEvent(evento);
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

std::optional<ChaveFac> frmAtualizaContribuinte::FacEmEdicao() const
{
    if (m_intAcao != 2)
        return std::nullopt;
    return ChaveFac{m_strCpfCgc, m_strSequencial};
}

void frmAtualizaContribuinte::MostraCampo(AbaEditor aba, const QString &controle)
{
    ui.mpgAtualizaContrib->setTab(IndiceAba(aba));
    if (controle.isEmpty())
        return;
    if (auto *campo = findChild<QWidget *>(controle))
        campo->setFocus(Qt::OtherFocusReason);
}

void frmAtualizaContribuinte::mpgAtualizaContrib_Click(int)
{
    const auto aba = static_cast<AbaEditor>(ui.mpgAtualizaContrib->Tab());
    if (aba == AbaEditor::Socios && !m_booSociosCarregados) {
        CarregaListaSocios(m_strCodigoSocio);
        m_booSociosCarregados = true;
    }
    ui.lblMensagem->setText(m_booAbaSalva.at(PosicaoAba(aba)) ? QString() : MensagemNaoSalvos);
    HabilitaBotoesAba(aba);
}

void frmAtualizaContribuinte::HabilitaBotoesAba(AbaEditor aba)
{
    // Elements 6 and 7 and their close buttons are never switched.
    for (int i = 0; i <= 5; ++i) {
        cmdSalvar[size_t(i)]->setEnabled(i == IndiceAba(aba));
        cmdCancelar[size_t(i)]->setEnabled(i == IndiceAba(aba));
        cmdFechar[size_t(i)]->setEnabled(i == IndiceAba(aba));
    }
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

void frmAtualizaContribuinte::ComparaTexto(AbaEditor aba, const QString &controle, const QString &texto)
{
    if (texto != CopiaTexto(controle))
        MarcaAbaAlterada(aba);
}

void frmAtualizaContribuinte::ComparaIndice(AbaEditor aba, const QString &controle, int indice)
{
    if (indice != CopiaIndice(controle))
        MarcaAbaAlterada(aba);
}

void frmAtualizaContribuinte::LigaHandlersGenericos()
{
    for (const CampoGenerico &c : TextosGenericos) {
        auto *caixa = findChild<CaixaTexto *>(QLatin1String(c.controle));
        connect(caixa, &EntradaTexto::LostFocus, this, [this, caixa, aba = c.aba] {
            caixa->setText(caixa->text().trimmed());
            ComparaTexto(aba, caixa->objectName(), caixa->text());
        });
    }
    for (const CampoGenerico &c : MascaradosGenericos) {
        auto *caixa = findChild<MaskEdBox *>(QLatin1String(c.controle));
        connect(caixa, &EntradaTexto::LostFocus, this,
                [this, caixa, aba = c.aba] { ComparaTexto(aba, caixa->objectName(), caixa->text()); });
    }
    for (const CampoGenerico &c : CombosGenericos) {
        auto *combo = findChild<CaixaCombinacao *>(QLatin1String(c.controle));
        connect(combo, &CaixaCombinacao::LostFocus, this,
                [this, combo, aba = c.aba] { ComparaIndice(aba, combo->objectName(), combo->ListIndex()); });
    }
}

void frmAtualizaContribuinte::RepoeCampos(std::initializer_list<const char *> controles)
{
    for (const char *nome : controles) {
        const QString controle = QLatin1String(nome);
        QWidget *campo = findChild<QWidget *>(controle);
        if (auto *mascarado = qobject_cast<MaskEdBox *>(campo))
            mascarado->setText(CopiaTexto(controle));
        else if (auto *caixa = qobject_cast<QLineEdit *>(campo))
            caixa->setText(CopiaTexto(controle));
        else if (auto *combo = qobject_cast<CaixaCombinacao *>(campo))
            combo->setListIndex(CopiaIndice(controle));
        else if (auto *marca = qobject_cast<CaixaVerificacao *>(campo))
            marca->setValue(m_copias.value(controle).toBool() ? 1 : 0);
    }
}

bool frmAtualizaContribuinte::SalvaAba(AbaEditor aba)
{
    switch (aba) {
    case AbaEditor::Identificacao: SalvaIdentificacao(); break;
    case AbaEditor::Endereco: SalvaEndereco(); break;
    case AbaEditor::Correspondencia: SalvaCorrespondencia(); break;
    case AbaEditor::Qualificacao: SalvaQualificacao(); break;
    case AbaEditor::Contador: SalvaContador(); break;
    case AbaEditor::Socios: SalvaSocio(); break;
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
    case AbaEditor::Socios: RestauraSocio(); break;
    case AbaEditor::ProdutorRural: RestauraProdutor(); break;
    case AbaEditor::Responsavel: RestauraResponsavel(); break;
    }
}

void frmAtualizaContribuinte::cmdSalvar_Click()
{
    const auto aba = static_cast<AbaEditor>(ui.mpgAtualizaContrib->Tab());
    if (aba == AbaEditor::Contador && !CrcCompleto())
        return;
    SalvaAba(aba);
    // The partner and rural producer tabs keep the focus where their save left it.
    if (aba != AbaEditor::Socios && aba != AbaEditor::ProdutorRural)
        if (auto *primeiro = findChild<QWidget *>(QLatin1String(PrimeiroControle[PosicaoAba(aba)])))
            primeiro->setFocus(Qt::OtherFocusReason);
}

void frmAtualizaContribuinte::cmdCancelar_Click()
{
    const auto aba = static_cast<AbaEditor>(ui.mpgAtualizaContrib->Tab());
    try {
        RestauraAba(aba);
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return;
    }
    if (auto *primeiro = findChild<QWidget *>(QLatin1String(PrimeiroControle[PosicaoAba(aba)])))
        primeiro->setFocus(Qt::OtherFocusReason);
}

void frmAtualizaContribuinte::cmdFechar_Click()
{
    if (VerificaDadosNaoSalvos() != vbCancel)
        close();
}

// An accountant is given when his key has digits; a box left with its prompts alone is none.
bool frmAtualizaContribuinte::CrcCompleto()
{
    if (DesformataCampoCpfCnpj(ui.txtCpfCgcCont).isEmpty())
        return true;
    if (ui.txtNuCRC->text() == QStringLiteral("______") || ui.txtTpSitCRC->text() == QStringLiteral("_") ||
        ui.txtDvCRC->text() == QStringLiteral("_") || ui.cmbUfCRC->Text().isEmpty()) {
        MsgBox(QStringLiteral("Os dados do CRC são obrigatórios !!"), vbOKOnly | vbExclamation, TituloAviso);
        ui.txtNuCRC->setFocus(Qt::OtherFocusReason);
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
    if (VerificaDadosNaoSalvos() == vbCancel)
        return false;
    // Answered: what was not saved is given up, and no question about it comes back later.
    m_booAbaSalva.fill(true);
    ui.lblMensagem->clear();
    return true;
}

void frmAtualizaContribuinte::LimpaCampos()
{
    for (MaskEdBox *caixa : findChildren<MaskEdBox *>()) {
        caixa->setMask(QString());
        caixa->clear();
        caixa->setMask(m_mascarasProjeto.value(caixa->objectName()));
    }
    for (CaixaTexto *caixa : findChildren<CaixaTexto *>())
        caixa->clear();
    ui.txtParticipacaoSocio->setText(QStringLiteral("000,00"));
    for (CaixaCombinacao *combo : findChildren<CaixaCombinacao *>())
        combo->setListIndex(-1);
    for (CaixaVerificacao *marca : findChildren<CaixaVerificacao *>())
        marca->setValue(0);
    ui.lstSocio->Clear();
    ui.lstAtvSecundariaProdutor->Clear();
    DesmarcaPredio();
    HabilitaCamposEmpresa(false);
    m_copias.clear();
    m_codigos.clear();
    m_copias.insert(QStringLiteral("txtDataInicioAtv"), DataVazia);
    strInscricao.clear();
    strCodMunicipio.clear();
    m_booAbaSalva.fill(true);
    ui.lblMensagem->clear();
}

void frmAtualizaContribuinte::DesmarcaPredio()
{
    for (QRadioButton *opcao :
         {static_cast<QRadioButton *>(ui.optProprio), static_cast<QRadioButton *>(ui.optAlugado)}) {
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
    auto *lista = RegistroJanelas::SeCarregada<frmAbreContribuinte>();
    if (!lista)
        return;
    try {
        const int linha = lista->intIndLstContrib;
        lista->AcendeLampada(frmAbreContribuinte::Lampada::Consistido, false);
        if (linha >= 0)
            lista->InMatContrib(linha, 0, QStringLiteral("N"));
        lista->AcendeLampada(frmAbreContribuinte::Lampada::DisqueteGerado, false);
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

bool frmAtualizaContribuinte::GravaColunasDaAba(const CamposValores &campos)
{
    try {
        EscopoBanco banco;
        TransacaoBanco transacao(banco);
        const ChaveFac chave{m_strCpfCgc, m_strSequencial};
        GravaColunasContribuinte(banco, chave, campos);
        InvalidaNoBanco(banco, chave);
        transacao.confirma();
        return true;
    } catch (const std::exception &e) {
        TrataErroPendente(e);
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
    ui.cmdMunicipio->setEnabled(true);
    ui.cmdMunicipio->setVisible(true);
    ui.txtMunicipio->setEnabled(false);
    if (!m_booMunicipiosCarregados) {
        CarregaMunicipios();
        m_booMunicipiosCarregados = true;
    }
}

void frmAtualizaContribuinte::CarregaMunicipios()
{
    ui.dbgMunicipio->defineConsulta(QStringLiteral("SELECT Co_municipio, No_municipio FROM MUNICIPIO ORDER BY "
                                                   "No_municipio COLLATE ") +
                                    ColacaoPtBr);
    ui.dbgMunicipio->defineTitulo(0, QStringLiteral("Código"));
    ui.dbgMunicipio->defineTitulo(1, QStringLiteral("Município"));
    ui.dbgMunicipio->Refresh();
}

void frmAtualizaContribuinte::MunicipioOutroEstado()
{
    ui.cmdMunicipio->setEnabled(false);
    ui.cmdMunicipio->setVisible(false);
    ui.txtMunicipio->setEnabled(true);
}

void frmAtualizaContribuinte::BuscaDadosContribuinte()
{
    // One connection for the whole load: every step below opens its scope inside this one.
    std::optional<EscopoBanco> conexao;
    try {
        conexao.emplace();
    } catch (const std::exception &) {
        // Each step reports its own failure.
    }
    CarregaDadosContribuinte();
    const bool alterar = m_intAcao == 2;
    auto codigo = [&](const char *combo) { return alterar ? m_codigos.value(QLatin1String(combo)) : QString(); };
    try {
        m_copias.insert(QStringLiteral("cmbTpLogr"), CarregaTipoLogradouro(ui.cmbTpLogr, codigo("cmbTpLogr")));
        for (CaixaCombinacao *uf : {ui.cmbUf, ui.cmbUfCorresp, ui.cmbUfCont, ui.cmbUfCRC})
            m_copias.insert(uf->objectName(), CarregaUf(uf, codigo(uf->objectName().toLatin1().constData())));
        intUfAnterior = m_copias.value(QStringLiteral("cmbUf")).toInt();
        if (m_codigos.value(QStringLiteral("cmbUf")) == UfDoEstado)
            MunicipioNoEstado();
        else
            MunicipioOutroEstado();
        for (const ComboCodigo &c : combosCodigo()) {
            auto *combo = findChild<CaixaCombinacao *>(QLatin1String(c.combo));
            QString codigos;
            const int indice = CarregaComboCodigo(combo, c.sql, codigo(c.combo), codigos);
            m_codigosCombo.insert(QLatin1String(c.combo), codigos);
            m_copias.insert(QLatin1String(c.combo), indice);
        }
        intNatJurAnterior = m_copias.value(QStringLiteral("cmbNatJur")).toInt();
        intTipEstAnterior = m_copias.value(QStringLiteral("cmbTipEst")).toInt();
        intRegPagAnterior = m_copias.value(QStringLiteral("cmbRegPag")).toInt();
        intRegEnqAnterior = m_copias.value(QStringLiteral("cmbRegEnq")).toInt();
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

void frmAtualizaContribuinte::CarregaDadosContribuinte()
{
    try {
        EscopoBanco banco;
        const Registros rs =
            banco.consulta(QStringLiteral("SELECT * FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
                           {m_strCpfCgc, m_strSequencial});
        // A key with no row is the original's "no current row".
        const QString chave = rs.texto(QStringLiteral("Nu_cpf_cgc_contrib"));
        const bool cpf = chave.trimmed().size() == 11;
        auto col = [&](const char *coluna) { return rs.texto(QLatin1String(coluna)); };
        auto texto = [&](QLineEdit *caixa, const char *coluna) {
            caixa->setText(col(coluna));
            m_copias.insert(caixa->objectName(), caixa->text());
        };
        auto mascarado = [&](MaskEdBox *caixa, const char *coluna, const QString &mascara) {
            caixa->setMask(QString());
            caixa->setText(col(coluna));
            caixa->setMask(mascara);
            m_copias.insert(caixa->objectName(), caixa->text());
        };
        auto valor = [&](QLineEdit *caixa, const char *coluna) {
            m_copias.insert(caixa->objectName(), FormataCampoValor(caixa, col(coluna)));
        };
        auto data = [&](MaskEdBox *caixa, const char *coluna) {
            m_copias.insert(caixa->objectName(), FormataCampoData(caixa, col(coluna)));
        };
        auto codigo = [&](const char *combo, const char *coluna) {
            m_codigos.insert(QLatin1String(combo), col(coluna));
        };
        auto pessoa = [&](MaskEdBox *caixa, const char *coluna) {
            caixa->setMask(QString());
            if (col(coluna).isEmpty()) {
                // Empty, not the person of a FAC shown before, which a save would then store.
                caixa->clear();
                caixa->setMask(QStringLiteral("###########"));
                m_copias.insert(caixa->objectName(), QString());
                return false;
            }
            caixa->setText(PadraoPessoa(col(coluna)));
            m_copias.insert(caixa->objectName(), caixa->text());
            return true;
        };
        // For a CPF the company's fields are empty and closed, so that nothing of another FAC
        // shown before stays in them to be saved.
        HabilitaCamposEmpresa(cpf);
        auto daEmpresa = [&](QLineEdit *caixa, const std::function<void()> &carrega) {
            if (cpf)
                m_copias.insert(caixa->objectName(), QString());
            else
                carrega();
        };

        // Identification
        ui.txtCpfCgc->setMask(QString());
        ui.txtCpfCgc->setText(PadraoChave(chave));
        m_copias.insert(QStringLiteral("txtCpfCgc"), ui.txtCpfCgc->text());
        texto(ui.txtInscricao, "Nu_inscricao_estadual");
        strInscricao = ui.txtInscricao->text();
        texto(ui.txtRazaoSocial, "No_contribuinte");
        texto(ui.txtNomeFantasia, "No_fantasia");
        daEmpresa(ui.txtJuntaComercial, [&] { texto(ui.txtJuntaComercial, "Nu_junta_comercial"); });
        daEmpresa(ui.txtCapitalSocial, [&] { valor(ui.txtCapitalSocial, "Va_capital_social"); });
        data(ui.txtDataInicioAtv, "da_inicio_ativ");

        // Address
        codigo("cmbTpLogr", "Sg_tipo_logradouro");
        texto(ui.txtLogradouro, "No_logradouro");
        mascarado(ui.txtNumero, "Ed_numero", QStringLiteral("######"));
        texto(ui.txtBairro, "No_bairro");
        texto(ui.txtComplemento, "Ed_complemento");
        texto(ui.txtDistrito, "No_distrito");
        texto(ui.txtMunicipio, "No_municipio");
        codigo("cmbUf", "sg_uf");
        mascarado(ui.txtCep, "Co_cep", QStringLiteral("#####-###"));
        texto(ui.txtEmail, "Co_email");
        mascarado(ui.txtDDD, "Nu_ddd", QStringLiteral("####"));
        mascarado(ui.txtFone, "Nu_tel", QStringLiteral("########"));
        mascarado(ui.txtFax, "Nu_fax", QStringLiteral("########"));
        daEmpresa(ui.txtAlvara, [&] { texto(ui.txtAlvara, "Nu_alvara"); });
        daEmpresa(ui.txtAreaUtilizada, [&] { valor(ui.txtAreaUtilizada, "Nu_area_utilizada"); });
        if (cpf) {
            // No choice of another FAC shown before is saved into this one.
            m_codigos.insert(QStringLiteral("optAlugado"), QString());
            DesmarcaPredio();
        } else {
            // Stored before the option is chosen: its click then compares with this FAC's own
            // code, not with that of a FAC shown before, and marks nothing.
            const QString predio = col("Co_qualificacao_predio");
            m_codigos.insert(QStringLiteral("optAlugado"), predio);
            (predio == QLatin1String("2") ? ui.optAlugado : ui.optProprio)->setChecked(true);
        }
        strCodMunicipio = col("Co_municipio");
        m_codigos.insert(QStringLiteral("Co_municipio"), strCodMunicipio);

        // Correspondence
        texto(ui.txtEnderecoCorresp, "No_endereco_corresp");
        texto(ui.txtBairroCorresp, "No_bairro_corresp");
        texto(ui.txtDistritoCorresp, "No_distrito_corresp");
        texto(ui.txtMunicipioCorresp, "No_municipio_corresp");
        codigo("cmbUfCorresp", "Sg_uf_corresp");
        mascarado(ui.txtCepCorresp, "Co_cep_corresp", QStringLiteral("#####-###"));
        texto(ui.txtEmailCorresp, "Co_email_corresp");
        mascarado(ui.txtDDDCorresp, "Nu_ddd_corresp", QStringLiteral("####"));
        mascarado(ui.txtFoneCorresp, "Nu_tel_corresp", QStringLiteral("########"));
        mascarado(ui.txtFaxCorresp, "Nu_fax_corresp", QStringLiteral("########"));

        // Qualification
        ui.txtAtvEco->setText(col("Co_ativ_economica"));
        m_codigos.insert(QStringLiteral("txtAtvEco"), col("Co_ativ_economica"));
        for (const ComboCodigo &c : combosCodigo())
            if (QLatin1String(c.combo) != QLatin1String("cmbTipDoc"))
                codigo(c.combo, c.coluna);

        const QString natureza = col("Co_natureza_juridica");
        ui.mpgAtualizaContrib->setTabEnabled(IndiceAba(AbaEditor::Socios), !natureza.isEmpty());
        if (!natureza.isEmpty())
            m_booRestricaoSocio = LeIndicadorSimNao(QStringLiteral("NATJUR"), QStringLiteral("in_restricao_socio"),
                                                    QStringLiteral("Co_natureza_juridica"), natureza);
        ui.mpgAtualizaContrib->setTabEnabled(IndiceAba(AbaEditor::ProdutorRural), cpf);

        // Accountant
        const QString contador = col("Nu_cpf_cgc_contador");
        ui.txtCpfCgcCont->setMask(QString());
        ui.txtCpfCgcCont->setText(PadraoChave(contador));
        m_copias.insert(QStringLiteral("txtCpfCgcCont"), ui.txtCpfCgcCont->text());
        const QString crc = col("Nu_crc_contador");
        m_codigos.insert(QStringLiteral("cmbUfCRC"), crc.left(2));
        const std::array<std::pair<MaskEdBox *, QString>, 3> partesCrc{{{ui.txtNuCRC, QStringLiteral("######")},
                                                                        {ui.txtTpSitCRC, QStringLiteral("?")},
                                                                        {ui.txtDvCRC, QStringLiteral("#")}}};
        const std::array<QString, 3> textosCrc{crc.mid(2, 6), crc.mid(8, 1), crc.mid(9, 1)};
        for (size_t i = 0; i < partesCrc.size(); ++i) {
            partesCrc[i].first->setMask(QString());
            partesCrc[i].first->setText(textosCrc[i]);
            partesCrc[i].first->setMask(partesCrc[i].second);
        }
        for (const auto &parte : partesCrc)
            m_copias.insert(parte.first->objectName(), parte.first->text());
        texto(ui.txtNomeCont, "No_contador");
        texto(ui.txtEnderecoCont, "No_endereco_contador");
        texto(ui.txtBairroCont, "No_bairro_contador");
        texto(ui.txtDistritoCont, "No_distrito_contador");
        texto(ui.txtMunicipioCont, "No_municipio_contador");
        codigo("cmbUfCont", "Sg_uf_contador");
        mascarado(ui.txtCepCont, "Co_cep_contador", QStringLiteral("#####-###"));
        texto(ui.txtEmailCont, "Co_email_contador");
        mascarado(ui.txtDDDCont, "Nu_ddd_contador", QStringLiteral("####"));
        mascarado(ui.txtFoneCont, "Nu_tel_contador", QStringLiteral("########"));
        mascarado(ui.txtFaxCont, "Nu_fax_contador", QStringLiteral("########"));
        data(ui.txtDataInicioEscrituracao, "da_inicio_escrituracao");
        data(ui.txtDataFimEscrituracao, "Da_fim_escrituracao");
        const bool livros = col("In_livro_contador") == QLatin1String("S");
        const bool empregado = col("In_contador_empregado") == QLatin1String("S");
        m_copias.insert(QStringLiteral("chkLivros"), livros);
        m_copias.insert(QStringLiteral("chkContadorEmpregado"), empregado);
        ui.chkLivros->setChecked(livros);
        ui.chkContadorEmpregado->setChecked(empregado);

        for (const char *flag : FlagsCompatibilidade) {
            const bool v = rs.inteiro(QLatin1String(flag)) != 0;
            m_flags.insert(QLatin1String(flag), v);
            m_flagsArmazenados.insert(QLatin1String(flag), v);
        }

        // Responsible person
        if (!pessoa(ui.txtCpfResponsavel, "nu_cpf_responsavel"))
            m_copias.insert(QStringLiteral("txtCpfResponsavel"), QString());
        texto(ui.txtLocalResponsavel, "no_local_responsavel");

        // Rural producer
        valor(ui.txtAreaTotal, "nu_area_total");
        valor(ui.txtAreaOutroEstado, "nu_area_outro_estado");
        valor(ui.txtAreaArrendada, "nu_area_arrendada");
        valor(ui.txtAreaCultivo, "nu_area_cultivo");
        valor(ui.txtAreaPasto, "nu_area_pasto");
        data(ui.txtTerminoContrato, "da_final_contr_arrend");
        pessoa(ui.txtCpfProprietario, "nu_cpf_proprietario_rural");
        texto(ui.txtNomeProprietario, "no_proprietario_rural");
        texto(ui.txtNumeroDocumento, "nu_doc_propriedade");
        const QString condicao = col("co_condicao_contribuinte");
        int selecao = -1;
        if (!condicao.isEmpty()) {
            for (int i = 0; i < ui.cmbCondicaoContribuinte->ListCount(); ++i)
                if (ui.cmbCondicaoContribuinte->List(i).left(2) == condicao)
                    selecao = i;
            ui.cmbCondicaoContribuinte->setListIndex(selecao);
        }
        m_copias.insert(QStringLiteral("cmbCondicaoContribuinte"), selecao);
        // The list shows this FAC's activities only, never those of one shown before.
        ui.lstAtvSecundariaProdutor->Clear();
        const QString atividades = col("co_atv_secundaria");
        m_codigos.insert(QStringLiteral("lstAtvSecundariaProdutor"), atividades);
        if (!atividades.isEmpty())
            CarregaAtividadesSecundarias(ui.lstAtvSecundariaProdutor, atividades);
        codigo("cmbTipDoc", "Co_doc_propriedade");

        const Registros atividade = banco.consulta(
            QStringLiteral("SELECT No_atividade_economica FROM ATIVECON WHERE Co_atividade_economica = ?"),
            {col("Co_ativ_economica")});
        // No name rather than the name of another FAC's activity.
        ui.txtNoAtividade->setText(atividade.eof() ? QString() : atividade.texto(0));
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

namespace {
QString codigoDe(const CaixaCombinacao *combo, const QString &codigos, int largura)
{
    const int i = combo->ListIndex();
    return i < 0 ? QString() : codigos.mid(i * largura, largura);
}
}

QString frmAtualizaContribuinte::CodigoNaturezaJuridica() const
{
    return codigoDe(ui.cmbNatJur, m_codigosCombo.value(QStringLiteral("cmbNatJur")), 2);
}
QString frmAtualizaContribuinte::CodigoRegiaoFiscal() const
{
    return codigoDe(ui.cmbRegFis, m_codigosCombo.value(QStringLiteral("cmbRegFis")), 3);
}
QString frmAtualizaContribuinte::CodigoRegimeEnquadramento() const
{
    return codigoDe(ui.cmbRegEnq, m_codigosCombo.value(QStringLiteral("cmbRegEnq")), 1);
}
QString frmAtualizaContribuinte::CodigoTipoEstabelecimento() const
{
    return codigoDe(ui.cmbTipEst, m_codigosCombo.value(QStringLiteral("cmbTipEst")), 1);
}
QString frmAtualizaContribuinte::CodigoRegimePagamento() const
{
    return codigoDe(ui.cmbRegPag, m_codigosCombo.value(QStringLiteral("cmbRegPag")), 3);
}
QString frmAtualizaContribuinte::CodigoTipoDocumento() const
{
    return codigoDe(ui.cmbTipDoc, m_codigosCombo.value(QStringLiteral("cmbTipDoc")), 2);
}
QString frmAtualizaContribuinte::SiglaTipoLogradouro() const
{
    return ui.cmbTpLogr->ListIndex() < 0 ? QString() : ui.cmbTpLogr->Text().left(2);
}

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

bool AbreEditorNovo(frmAbreContribuinte &lista)
{
    auto *aberto = RegistroJanelas::SeCarregada<frmAtualizaContribuinte>();
    if (aberto && !aberto->LiberaParaOutraFac())
        return false;
    auto &editor = RegistroJanelas::Janela<frmAtualizaContribuinte>();
    // A new FAC starts from empty fields, never from those of the FAC shown before.
    if (aberto)
        editor.LimpaCampos();
    editor.SinalizaAcao(1, QString(), QString());
    lista.intIndLstContrib = -1;
    editor.strInscricao.clear();
    editor.DesabilitaTabs();
    editor.InicializaVars();
    mostra(editor);
    editor.MostraCampo(AbaEditor::Identificacao, QStringLiteral("txtCpfCgc"));
    return true;
}

bool AbreEditorAlterar(frmAbreContribuinte &lista)
{
    return AbreEdicaoNoCampo(lista, AbaEditor::Identificacao, QString(), true, QStringLiteral("txtCpfCgc"));
}

bool AbreEdicaoNoCampo(frmAbreContribuinte &lista, AbaEditor aba, const QString &socio, bool foco, const QString &controle)
{
    const int indice = lista.IndiceSelecionado();
    if (indice < 0)
        return false;
    if (auto *aberto = RegistroJanelas::SeCarregada<frmAtualizaContribuinte>())
        if (!aberto->LiberaParaOutraFac())
            return false;
    auto &editor = RegistroJanelas::Janela<frmAtualizaContribuinte>();
    editor.SinalizaAcao(2, lista.CpfCgcSelecionado(), lista.SequencialSelecionado());
    lista.intIndLstContrib = indice;
    editor.HabilitaTabs();
    editor.InicializaVars();
    // Loaded before it is shown and focused, so no field handler sees the previous FAC.
    editor.BuscaDadosContribuinte();
    if (!socio.isEmpty())
        editor.SetaCodigoSocio(socio);
    mostra(editor);
    editor.MostraCampo(aba, foco ? controle : QString());
    return true;
}
