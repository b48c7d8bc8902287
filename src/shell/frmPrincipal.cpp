#include "frmPrincipal.h"

#include "Ajuda.h"
#include "Formulario.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "CorrecaoDeclaracao.h"
#include "Erro.h"
#include "Manutencao.h"
#include "MenuTeclado.h"
#include "Globais.h"
#include "MsgBox.h"
#include "Parametros.h"
#include "RegistroJanelas.h"
#include "TrataErro.h"
#include "frmIndice.h"
#include "frmParametro.h"
#include "frmSobre.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {
frmPrincipal *g_instancia = nullptr;
}

frmPrincipal::Acoes &frmPrincipal::acoes()
{
    static Acoes a;
    return a;
}

frmPrincipal *frmPrincipal::instancia() { return g_instancia; }

frmPrincipal::frmPrincipal(std::unique_ptr<TravaInstancia> trava, QWidget *parent)
    : QMainWindow(parent), mnuCadastro(MontaFormulario(ui, this).mnuCadastro), mnuDeclaracao(ui.mnuDeclaracao),
      mnuFerramentas(ui.mnuFerramentas->menuAction()), mnuGeral(ui.mnuGeral), mnuCorrigirBanco(ui.mnuCorrigirBanco),
      mnuCompactarBanco(ui.mnuCompactarBanco), mnuFazerCopiaSeguranca(ui.mnuFazerCopiaSeguranca),
      mnuRestaurarCopiaSeguranca(ui.mnuRestaurarCopiaSeguranca), mnuImportarTodos(ui.mnuImportarTodos),
      mnuIndices(ui.mnuIndices), mnuAdjuda(ui.mnuAdjuda->menuAction()), mnuConteudo(ui.mnuConteudo),
      mnuSobre(ui.mnuSobre), mnuSair(ui.mnuSair), m_trava(std::move(trava))
{
    g_instancia = this;
    setAttribute(Qt::WA_DeleteOnClose);

    DefineContextoAjuda(this, 1);
    ui.mdiArea->setBackground(palette().color(QPalette::ToolTipBase));
    RegistroJanelas::DefineAreaMdi(ui.mdiArea);
    // The child windows' access keys may hide the menu's (Alt+S, Alt+D, Alt+I in the entry window).
    MenuPeloTeclado(ui.menuBar);

    // The repair exists but the user cannot start it (switched off in the form).
    mnuCadastro->setEnabled(bool(acoes().abreCadastro));
    mnuDeclaracao->setEnabled(bool(acoes().abreDeclaracao));
    mnuImportarTodos->setEnabled(bool(acoes().importacaoTodos));

    connect(mnuCadastro, &QAction::triggered, this, &frmPrincipal::mnuCadastro_Click);
    connect(mnuDeclaracao, &QAction::triggered, this, &frmPrincipal::mnuDeclaracao_Click);
    connect(mnuGeral, &QAction::triggered, this, &frmPrincipal::mnuGeral_Click);
    connect(mnuCorrigirBanco, &QAction::triggered, this, &frmPrincipal::mnuCorrigirBanco_Click);
    connect(mnuCompactarBanco, &QAction::triggered, this, &frmPrincipal::mnuCompactarBanco_Click);
    connect(mnuFazerCopiaSeguranca, &QAction::triggered, this, &frmPrincipal::mnuFazerCopiaSeguranca_Click);
    connect(mnuRestaurarCopiaSeguranca, &QAction::triggered, this, &frmPrincipal::mnuRestaurarCopiaSeguranca_Click);
    connect(mnuImportarTodos, &QAction::triggered, this, &frmPrincipal::mnuImportarTodos_Click);
    connect(mnuIndices, &QAction::triggered, this, &frmPrincipal::mnuIndices_Click);
    connect(mnuConteudo, &QAction::triggered, this, &frmPrincipal::mnuConteudo_Click);
    connect(mnuSobre, &QAction::triggered, this, &frmPrincipal::mnuSobre_Click);
    connect(mnuSair, &QAction::triggered, this, &frmPrincipal::mnuSair_Click);
}

frmPrincipal::~frmPrincipal()
{
    if (g_instancia == this)
        g_instancia = nullptr;
    // The program's clean close: every operation has let the data file go, and the lock still
    // keeps any other instance away, so the file checked now is the one the next start finds
    // unless something changes it in between.
    if (m_trava && QFileInfo(CaminhoBanco()).isFile())
        MarcaArquivoConferido(CaminhoBanco());
}

void frmPrincipal::ajustaATela()
{
    if (m_carregado)
        return;
    m_carregado = true;
    // Big enough for the declaration entry window, the largest child, but never past the screen.
    if (const QScreen *tela = screen()) {
        resize(size().boundedTo(tela->availableGeometry().size()));
        move(tela->availableGeometry().center() - rect().center());
    }
}

void frmPrincipal::showEvent(QShowEvent *e)
{
    ajustaATela();
    QMainWindow::showEvent(e);
}

void frmPrincipal::PreparaCarga()
{
    try {
        m_parametrosLidos = LeParametros();
    } catch (const std::exception &) {
        // The load reads them again and reports what fails.
    }
    ajustaATela();
    // Fonts, glyphs and the menu bar's layout are ready once the window has been drawn; the
    // show after the splash then only draws it again.
    grab();
}

void frmPrincipal::MDIForm_Load()
{
    booFecha = false;
    try {
        const Parametros parametros =
            m_parametrosLidos ? *std::exchange(m_parametrosLidos, std::nullopt) : LeParametros();
        if (parametros.in_mostrardialogo == QLatin1String("S")) {
            frmBemVindo bemVindo(this);
            bemVindo.exec();
        }
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

void frmPrincipal::MDIForm_QueryUnload() { booFecha = true; }

bool frmPrincipal::MDIForm_Unload()
{
    try {
        if (MsgBox(QStringLiteral("Finalizar sistema ?"), vbYesNo) == vbNo)
            return false;
        // Nothing to compact, copy or export where there is no data file.
        if (BancoAusenteEm(CaminhoBanco()))
            return true;
        if (MsgBox(QStringLiteral("Deseja que o sistema Compacte as informações do banco de dados ?\r\n"
                                  "Este procedimento pode demorar alguns minutos !!!"),
                   vbYesNo) == vbYes &&
            PodeSubstituirBanco())
            CompactaNaSaida();
        if (MsgBox(QStringLiteral("Deseja gerar a Cópia de Segurança agora ?"), vbYesNo,
                   QStringLiteral("Cópia de Segurança")) == vbYes) {
            mnuFazerCopiaSeguranca_Click();
            if (acoes().exportacaoNaSaida)
                acoes().exportacaoNaSaida();
        }
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
    return true;
}

void frmPrincipal::closeEvent(QCloseEvent *e)
{
    MDIForm_QueryUnload();
    // A child window that keeps itself open (work it asks about) stops the exit there.
    for (QMdiSubWindow *filha : ui.mdiArea->subWindowList()) {
        if (!filha->close()) {
            e->ignore();
            return;
        }
    }
    if (!MDIForm_Unload()) {
        e->ignore();
        return;
    }
    // Top-level windows of ours (the About box) go with the main window.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isWindow())
            w->close();
    e->accept();
}

void frmPrincipal::mnuCorrigirBanco_Click() { CorrigirBancoDados(); }
void frmPrincipal::mnuCompactarBanco_Click() { CompactarBancoDados(); }
void frmPrincipal::mnuFazerCopiaSeguranca_Click() { FazerCopiaSeguranca(); }
void frmPrincipal::mnuRestaurarCopiaSeguranca_Click() { RestaurarCopiaSeguranca(); }
void frmPrincipal::mnuConteudo_Click() { MostraAjuda(0); }

void frmPrincipal::RemoveRegistroBranco() { ::RemoveRegistroBranco(); }
void frmPrincipal::SelecionaCfopIncorreto() { ::SelecionaCfopIncorreto(); }
void frmPrincipal::OrganizaCfopNovo(const QString &inscricao, const QString &referencia)
{
    ::OrganizaCfopNovo(inscricao, referencia);
}

void frmPrincipal::mnuCadastro_Click()
{
    if (acoes().abreCadastro)
        acoes().abreCadastro();
}
void frmPrincipal::mnuDeclaracao_Click()
{
    try {
        if (acoes().abreDeclaracao)
            acoes().abreDeclaracao();
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}
void frmPrincipal::mnuImportarTodos_Click()
{
    if (acoes().importacaoTodos)
        acoes().importacaoTodos();
}

void frmPrincipal::mnuGeral_Click()
{
    frmParametro janela(this);
    janela.exec();
}

void frmPrincipal::mnuIndices_Click()
{
    frmIndice janela(this);
    janela.exec();
}

void frmPrincipal::mnuSobre_Click()
{
    auto *sobre = findChild<frmSobre *>();
    if (!sobre) {
        sobre = new frmSobre(this);
        sobre->setWindowFlag(Qt::Dialog);
    }
    sobre->show();
    sobre->raise();
    sobre->activateWindow();
}

void frmPrincipal::mnuSair_Click() { close(); }

void frmPrincipal::ChamaKavimo()
{
    try {
        ExecutaKavimo();
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

void ExecutaKavimo()
{
    const QString programa = JuntaCaminho(PastaPrograma(), QStringLiteral("Kavimo.exe"));
    const QFileInfo info(programa);
    if (!info.exists() || !info.isFile()) {
        MsgBox(QStringLiteral("Atenção o programa de Geração do Kavimo não foi instalado !!\r\n"
                              "Obtenha o programa de instalação no sítio da Secretaria de Fazenda na internet\r\n"
                              "de instalação do Kavimo!"),
               vbExclamation | vbOKOnly, TituloAtencao);
        return;
    }
    // Started by its absolute path, with no shell in between.
    if (!QProcess::startDetached(info.absoluteFilePath(), {}, PastaPrograma()))
        throw Erro(NumeroErro::ArquivoNaoEncontrado, QStringLiteral("Não foi possível iniciar ") + programa);
}
