#include "BotoesJanela.h"
#include "Formulario.h"
#include "frmAbertura.h"

#include "Ajuda.h"
#include "ArquivoDados.h"
#include "ArquivoTexto.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "Escolhas.h"
#include "Erro.h"
#include "FimDaMigracao.h"
#include "Globais.h"
#include "Manutencao.h"
#include "MsgBox.h"
#include "Parametros.h"
#include "Ponteiro.h"
#include "Recusa.h"
#include "TrataErro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>

namespace {
frmAbertura *g_instancia = nullptr;

const QString CRLF = QStringLiteral("\r\n");

QString textoVersaoIncorreta(int versao)
{
    return QStringLiteral("VERSÃO INCORRETA DO BANCO DE DADOS!") + CRLF +
           QStringLiteral("VERSÃO ATUAL DO BANCO DE DADOS ") + QString::number(versao) + CRLF +
           QStringLiteral("ATUALIZE O PELMORA PARA A VERSÃO ") + VersaoPrograma();
}

// The splash: the program's name drawn on a plain background.
class Splash : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient fundo(0, 0, 0, height());
        fundo.setColorAt(0, QColor(0, 0, 128));
        fundo.setColorAt(1, QColor(0, 64, 160));
        p.fillRect(rect(), fundo);
        p.setPen(Qt::white);
        QFont titulo(QStringLiteral("Arial"), 36, QFont::Bold);
        p.setFont(titulo);
        p.drawText(QRect(0, 40, width(), 70), Qt::AlignHCenter, QStringLiteral("Pelmora"));
        p.setFont(QFont(QStringLiteral("Arial"), 12));
        p.drawText(QRect(0, 110, width(), 30), Qt::AlignHCenter, QStringLiteral("KORVEX"));
        p.setFont(QFont(QStringLiteral("Arial"), 9));
        p.drawText(QRect(0, height() - 30, width() - 12, 24), Qt::AlignRight,
                   QStringLiteral("Versão ") + VersaoPrograma());
    }
};
}

std::unique_ptr<TravaInstancia> TravaInstanciaUnica(TravaInstancia::Falha *falha)
{
    return TravaInstancia::toma(JuntaCaminho(PastaPrograma(), QStringLiteral(".pelmora.lock")), falha);
}

frmAbertura *frmAbertura::instancia() { return g_instancia; }

frmAbertura::frmAbertura(QWidget *parent)
    : QWidget(parent), Frame1(MontaFormulario(ui, this).Frame1), Label1(ui.Label1), cmdCancelar(ui.cmdCancelar),
      cmdContinua(ui.cmdContinua), tmrTimer(new QTimer(this))
{
    g_instancia = this;
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(size());
    DefineContextoAjuda(this, 1);

    auto *fundo = new Splash(this);
    fundo->setObjectName(QStringLiteral("fundo"));
    fundo->setGeometry(rect());
    fundo->lower();
    Frame1->hide();

    tmrTimer->setInterval(720);
    tmrTimer->setTimerType(Qt::PreciseTimer); // the splash lasts its full second
    connect(tmrTimer, &QTimer::timeout, this, &frmAbertura::tmrTimer_Timer);
    connect(cmdContinua, &QPushButton::clicked, this, &frmAbertura::cmdContinua_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmAbertura::cmdCancelar_Click);
    // Enter continues and Esc cancels while the installation notice is up.
    DefineBotoesJanela(this, cmdContinua, cmdCancelar);

    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

frmAbertura::~frmAbertura()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

QString frmAbertura::AvisoMigracao()
{
    return QStringList{
        QStringLiteral("ATENÇÃO USUARIO DO PELMORA"),
        QString(),
        QStringLiteral("O programa vai iniciar a atualização do banco de Dados ! "),
        QStringLiteral("Este processo poderá demorar alguns minutos, isso dependera "),
        QStringLiteral("da quantidade de dados armazenados no seu banco de dados!"),
        QStringLiteral("É RECOMENDAVEL QUE SEJA FEITA UMA COPIA DE SEGURANÇA ANTES DE CONTINUAR!"),
        QStringLiteral("Clique no botão continuar a instalação para prosseguir!"),
    }
        .join(CRLF);
}

void frmAbertura::mostraAviso()
{
    Label1->setText(AvisoMigracao());
    // Enter continues, as the notice asks: the default button holds the focus when the window
    // shows, not the first one created.
    cmdContinua->setFocus(Qt::OtherFocusReason);
    // The notice's lines are kept whole: the window grows to the longest one.
    Label1->ensurePolished();
    const QFontMetrics metrica(Label1->font());
    int largura = 0;
    for (const QString &linha : AvisoMigracao().split(CRLF))
        largura = qMax(largura, metrica.horizontalAdvance(linha));
    const QMargins margens = Frame1->layout()->contentsMargins();
    const int necessaria = largura + margens.left() + margens.right() + 2 * Frame1->frameWidth() + 24 + 8;
    if (necessaria > width()) {
        setFixedSize(necessaria, height());
        Frame1->setGeometry(12, 12, width() - 24, height() - 24);
        if (QWidget *fundo = findChild<QWidget *>(QStringLiteral("fundo")))
            fundo->setGeometry(rect());
        if (const QScreen *tela = QGuiApplication::primaryScreen())
            move(tela->availableGeometry().center() - rect().center());
    }
}

frmAbertura::Resultado frmAbertura::Form_Load()
{
    if (!tomaInstancia() || !confereNomeDoBanco())
        return Resultado::Encerrar;
    // A compaction or a copy cut short by a crash must not stand in the way of the next one.
    const SobrasDeixadas sobras = RemoveSobrasDeOperacoes();
    if (!sobras.aviso.isEmpty())
        MsgBox(sobras.aviso, vbInformation | vbOKOnly, TituloAviso);
    LembraSobrasAvisadas(sobras);
    if (!concluiMigracaoDeixada())
        return Resultado::Encerrar;
    bool aguardaBotao = false;
    if (!ofereceMigracao(aguardaBotao) || !confereVersao())
        return Resultado::Encerrar;
    tmrTimer->setInterval(1000);
    if (aguardaBotao)
        return Resultado::AguardaBotao;
    if (!tmrTimer->isActive())
        tmrTimer->start();
    // The system may end a sleep of a whole second up to a thousandth of it late (its allowance
    // for long sleeps); woken shortly before the tick, the wait for it is short and ends on time.
    QTimer::singleShot(tmrTimer->interval() - 20, Qt::PreciseTimer, this, [] {});
    return Resultado::MostraPrincipal;
}

bool frmAbertura::tomaInstancia()
{
    TravaInstancia::Falha falhaTrava = TravaInstancia::Falha::Nenhuma;
    m_trava = TravaInstanciaUnica(&falhaTrava);
    if (m_trava)
        return true;
    if (falhaTrava == TravaInstancia::Falha::EmUso)
        MsgBox(QStringLiteral("O sistema já está aberto!"), vbCritical | vbOKOnly, QStringLiteral("Atenção!!!"));
    else // the data file could not be written there either: say what is wrong, not "already open"
        MsgBox(QStringLiteral("Não é possível gravar na pasta do programa:\n") + PastaPrograma() +
                   (falhaTrava == TravaInstancia::Falha::SomenteLeitura
                        ? QStringLiteral("\n\nA pasta está num disco somente para leitura.")
                        : QStringLiteral("\n\nVerifique se a pasta existe e se você pode gravar nela.")),
               vbCritical | vbOKOnly, QStringLiteral("Atenção!!!"));
    return false;
}

bool frmAbertura::confereNomeDoBanco()
{
    // A data file name that leads to no file (a link to nothing, as a shared folder not connected
    // now leaves it, or to a folder) is told before any question: no answer could be used, and
    // nothing is made where the link leads nor put in its place. Nothing at all there is a new,
    // empty start.
    const std::optional<BancoAusente> ausente = BancoAusenteEm(CaminhoBanco());
    if (!ausente || ausente->nadaNoNome)
        return true;
    MsgBox(ausente->recusa.texto, vbCritical | vbOKOnly, ausente->recusa.titulo);
    return false;
}

bool frmAbertura::concluiMigracaoDeixada()
{
    // What a migration cut short or not yet told left: put in place, removed or told, once.
    FimMigracao migracao;
    try {
        migracao = ConcluiMigracao();
    } catch (const std::exception &e) {
        MsgBox(ParadaNoFimDaMigracao(e), vbExclamation | vbOKOnly, TituloAtencao);
        return false;
    }
    switch (migracao.desfecho) {
    case FimMigracao::Nada:
    case FimMigracao::Adiada: break;
    case FimMigracao::Refeita: MsgBox(migracao.aviso, vbExclamation | vbOKOnly, TituloAtencao); break;
    case FimMigracao::Concluida:
        // As the migration would have told it.
        if (!migracao.aviso.isEmpty())
            MsgBox(migracao.aviso, vbOKOnly | vbInformation, TituloAviso);
        MsgBox(frmAbertura::InstalacaoConcluida(), vbInformation | vbOKOnly, TituloAviso);
        EncerraMigracao();
        break;
    }
    return true;
}

bool frmAbertura::ofereceMigracao(bool &aguardaBotao)
{
    // A new installation left an empty data file beside (or instead of) the user's.
    if (!ArquivoExiste(CaminhoBancoNovo()))
        return true;
    try {
        tmrTimer->stop();
        Frame1->show();
        if (ArquivoExiste(CaminhoBanco())) {
            mostraAviso();
            aguardaBotao = true;
            return true;
        }
        QCoreApplication::processEvents();
        Label1->setText(QStringLiteral("Arquivo de Dados não encontrado em ") + PastaPrograma());
        int resposta = vbCancel;
        QString escolhido;
        // The chosen file is never changed: it is checked, and taken in, as a private copy.
        ArquivoDeTrabalho copia(CaminhoAoLadoDoBanco(NomePrograma::TempRestaurar));
        // A file that is not ours is refused before anything is copied; the user may then choose
        // another one or give up.
        for (;;) {
            resposta = MsgBox(QStringLiteral("Por Favor informe a localização do arquivo de Contribuinte.mdb\r"
                                             "Este arquivo refere-se ao dados da versao anterior do pelmora\r"
                                             "Caso não saiba onde esta o arquivo clique em cancelar!"),
                              vbOKCancel, QStringLiteral("Localizar banco de Dados"));
            escolhido.clear();
            if (resposta == vbOK)
                escolhido = EscolheArquivo({QStringLiteral("Localiza Base de Dados"),
                                            PastaPrograma(),
                                            QStringLiteral("Contribuinte.mdb"),
                                            {QStringLiteral("*.mdb")}});
            if (escolhido.isEmpty())
                break;
            // The file must be ours, whole, and of the program's own version.
            QString recusa;
            {
                const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
                CopiaParaConferencia(escolhido, copia);
                recusa = RecusaArquivoDeDados(copia.caminho(), escolhido, VersaoBancoEsperada);
            }
            if (recusa.isEmpty())
                break;
            MsgBox(recusa, vbCritical | vbOKOnly, QStringLiteral("Localizar banco de Dados"));
        }
        if (escolhido.isEmpty()) {
            if (resposta != vbOK)
                Frame1->hide();
            SubstituiArquivo(CaminhoBancoNovo(), CaminhoBanco());
            tmrTimer->start();
            return true;
        }
        {
            const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
            QCoreApplication::processEvents();
            Label1->setText(QStringLiteral("Iniciando a copia do arquivo de dados ... aguarde !!"));
            copia.confere();
            SubstituiArquivo(copia.caminho(), CaminhoBanco());
            copia.entregue();
        }
        QCoreApplication::processEvents();
        mostraAviso();
        aguardaBotao = true;
        return true;
    } catch (const std::exception &e) {
        // A failed copy or rename: report it and stop, leaving the files as they are.
        DefinePonteiro(Ponteiro::Padrao);
        TrataErroPendente(e);
        return false;
    }
}

bool frmAbertura::confereVersao()
{
    // Parameters and version, once the data file in place proved to be a whole database: an
    // empty, foreign or damaged file is named as such, not as a wrong version. Nothing reads it
    // before: a write a kill cut short in it is undone there first.
    if (QFileInfo(CaminhoBanco()).isFile()) {
        const QString recusa = RecusaArquivoNoLugar(CaminhoBanco());
        if (!recusa.isEmpty()) {
            MsgBox(recusa, vbCritical | vbOKOnly, QStringLiteral("Atenção!"));
            return false;
        }
    }
    const bool semMigracao = ArquivoExiste(CaminhoBanco()) && !ArquivoExiste(CaminhoBancoNovo());
    const LeituraParametros lidos = LeParametrosAbertura(semMigracao, Globais::db_versao);
    Globais::tp_impressao = lidos.tp_impressao;
    Globais::db_versao = lidos.db_versao;
    if (!lidos.versaoIncorreta)
        return true;
    MsgBox(textoVersaoIncorreta(Globais::db_versao), vbCritical | vbOKOnly, QStringLiteral("Atenção!"));
    return false;
}

void frmAbertura::tmrTimer_Timer()
{
    // A box of this window's own handler is open (its loop runs this tick): handing over now
    // would delete the window under that handler. The next tick tries again.
    if (m_emManipulador)
        return;
    tmrTimer->stop();
    emit prontaParaPrincipal();
}

frmAbertura::Acoes &frmAbertura::acoes()
{
    static Acoes a;
    return a;
}

void frmAbertura::cmdContinua_Click()
{
    const QScopedValueRollback emManipulador(m_emManipulador, true);
    if (acoes().atualizaBancoDados) {
        switch (acoes().atualizaBancoDados(*this)) {
        case FimAtualizacao::Aguarda: break;
        case FimAtualizacao::Concluida: emit prontaParaPrincipal(); break;
        case FimAtualizacao::Encerra: emit encerrar(); break;
        }
        return;
    }
    // Carrying the data of the previous version across needs the export and import of all data.
    MsgBox(QStringLiteral("A atualização dos dados da versão anterior ainda não está disponível nesta versão "
                          "do programa.\nNenhum arquivo foi alterado."),
           vbExclamation | vbOKOnly, TituloAtencao);
}

void frmAbertura::cmdCancelar_Click() { emit encerrar(); }

void frmAbertura::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The question waits for a key: the button Enter presses shows its focus frame before any
    // key is pressed (Qt draws it only after a keyboard move, and showing resets that).
    if (Frame1->isVisibleTo(this))
        setAttribute(Qt::WA_KeyboardFocusChange);
}

void frmAbertura::closeEvent(QCloseEvent *e)
{
    // Only the user closes this window (the main window hides it): with no other window
    // open, the program must not run on unseen.
    tmrTimer->stop();
    QWidget::closeEvent(e);
    emit encerrar();
}
