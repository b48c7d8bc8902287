/*
 * Modal folder and file chooser, and two destination dialogs built on it. SelecionaPasta clears
 * Globais::CaminhoSelecionado, then either asks an installed responder or runs frmPath, whose
 * confirm button fills that global. It drops the result when the selected record has gone,
 * resolves it, and keeps folder-mode results as the folder PastaPadraoDestino proposes. In
 * frmPath, m_pasta is the state shared by the folder tree and the file list: definePasta sets it,
 * shows it in the tree and points the file list at it. Background loading of the tree re-shows it
 * until the user picks a folder.
 */
#include "BotaoEsquerdo.h"
#include "BotoesJanela.h"
#include "DelegadoLinha.h"
#include "Formulario.h"
#include "SelecionaPasta.h"

#include "Globais.h"
#include "MsgBox.h"
#include "Respondedor.h"
#include "SelecionadoSumido.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

namespace {
// One function object for the whole program, made on first use; when empty, SelecionaPasta shows
// the window.
RespondedorSelecionaPasta &respondedor()
{
    static RespondedorSelecionaPasta r;
    return r;
}

// Empty until a folder-mode choice succeeds in this run.
QString &ultimaPasta()
{
    static QString p;
    return p;
}

// Window widths of the two modes, from twips at 15 twips a pixel.
constexpr int LarguraArquivo = 7005 / 15;
// Integer division gives 467 pixels for file mode and 241 for folder mode.
constexpr int LarguraPasta = 3615 / 15;
constexpr int Altura = 300;

struct TipoArquivo {
    const char *legenda;
    const char *padrao;
};
// The order is relied on: Form_Activate picks entries 0, 1 and 2 by position. "*" lists every
// file.
constexpr TipoArquivo Tipos[] = {
    {"Arquivos de texto (*.txt)", "*.txt"},
    {"Arquivo de banco de dados (*.mdb)", "*.mdb"},
    {"Todos os arquivos (*.*)", "*"},
};

// For example "/a" becomes "/a/", and "/a/" is kept as it is.
QString comBarra(const QString &pasta) { return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/'); }

// A chosen path as the system follows it: every part of the program that makes, writes or looks
// for it then reaches the same folder. A folder, or a file path ending in its folder, keeps its "/".
QString resolvido(const QString &caminho)
{
    const QString r = CaminhoResolvido(caminho);
    return caminho.endsWith(QLatin1Char('/')) ? comBarra(r) : r;
}

// The volume holding the folder, or the system root when QStorageInfo cannot tell. Used both to
// pick the drive entry and as the tree's root.
QString raizDe(const QString &pasta)
{
    const QStorageInfo volume(pasta);
    return volume.isValid() ? volume.rootPath() : QDir::rootPath();
}
}

QString SelecionaPasta(int modo, const QString &padrao)
{
    // Cleared first because cancelling the window never writes the global, so a cancel returns
    // empty.
    Globais::CaminhoSelecionado.clear();
    UsuarioVaiDecidir(bool(respondedor()), padrao);
    if (respondedor()) {
        Globais::CaminhoSelecionado = respondedor()(modo, padrao);
    } else {
        frmPath janela;
        janela.intFormato = modo;
        janela.strTipo = padrao;
        janela.exec();
    }
    // The record a list's command chose this for may have gone while the user chose.
    if (!Globais::CaminhoSelecionado.isEmpty() && !SelecionadoAindaPresente())
        Globais::CaminhoSelecionado.clear();
    Globais::CaminhoSelecionado = resolvido(Globais::CaminhoSelecionado);
    // File choices never change the folder proposed by the destination dialogs.
    if (modo != ModoPasta::Arquivo && !Globais::CaminhoSelecionado.isEmpty())
        ultimaPasta() = Globais::CaminhoSelecionado;
    return Globais::CaminhoSelecionado;
}

RespondedorSelecionaPasta InstalaRespondedorSelecionaPasta(RespondedorSelecionaPasta r)
{
    return TrocaRespondedor(respondedor(), std::move(r));
}

QString PastaPadraoDestino() { return ultimaPasta().isEmpty() ? comBarra(QDir::homePath()) : ultimaPasta(); }

frmPath::frmPath(QWidget *parent)
    : QDialog(parent), drvDrive(MontaFormulario(ui, this).drvDrive), dirDiretorio(ui.dirDiretorio),
      filArquivos(ui.filArquivos), cmbTipoArquivo(ui.cmbTipoArquivo), cmdConfirma(ui.cmdConfirma),
      cmdCancelar(ui.cmdCancelar)
{
    // Folders only, rooted at the system root so that the index of any folder can be found. Only
    // the name column is shown.
    m_pastas = new QFileSystemModel(this);
    m_pastas->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_pastas->setRootPath(QDir::rootPath());
    dirDiretorio->setModel(m_pastas);
    for (int c = 1; c < m_pastas->columnCount(); ++c)
        dirDiretorio->hideColumn(c);

    m_arquivos = new QFileSystemModel(this);
    m_arquivos->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    // With disabling off, files that fail the filter are hidden instead of greyed.
    m_arquivos->setNameFilterDisables(false);
    filArquivos->setModel(m_arquivos);
    // Rows tall enough for accented names, as in the program's other lists.
    dirDiretorio->setItemDelegate(new DelegadoLinha(dirDiretorio));
    filArquivos->setItemDelegate(new DelegadoLinha(filArquivos));
    for (QAbstractItemView *vista : std::initializer_list<QAbstractItemView *>{
             dirDiretorio, filArquivos, drvDrive->view(), cmbTipoArquivo->view()})
        SoBotaoEsquerdoEscolhe(vista);
    // Kept until Form_Activate applies the type chosen from strTipo.
    m_arquivos->setNameFilters({QStringLiteral("*.txt")});

    cmdConfirma->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    // Only valid, ready volumes are listed. Each entry's data is its root path, which
    // drvDrive_Change reads back.
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (v.isValid() && v.isReady())
            drvDrive->addItem(v.rootPath(), v.rootPath());
    }

    // Start at the current folder, as the original lists did.
    const QString inicio = QDir::currentPath();
    // findData gives -1 when the start folder's root is not listed, and qMax then falls back to
    // the first entry.
    drvDrive->setCurrentIndex(qMax(0, drvDrive->findData(raizDe(inicio))));
    m_unidade = drvDrive->currentIndex();
    definePasta(inicio);

    // The folders are read in the background and sorted after: show the current one once its
    // branch is there and again once it is sorted, until the user picks a folder.
    connect(m_pastas, &QFileSystemModel::directoryLoaded, this, [this](const QString &carregada) {
        // For example, loading "/home/u" matters to m_pasta "/home/u/docs". The call is deferred
        // to a later event so that it runs after the model's own handling of the load.
        if (m_pasta.startsWith(carregada))
            QTimer::singleShot(0, this, [this] { mostraPastaAtual(); });
    });
    connect(m_pastas, &QAbstractItemModel::layoutChanged, this, [this] {
        if (!m_escolhida)
            mostraPastaAtual();
    });
    connect(drvDrive, &QComboBox::activated, this, &frmPath::drvDrive_Change);
    connect(dirDiretorio->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual) {
                // Only a user's change reaches here: mostraPastaAtual blocks this selection
                // model's signals while it moves the current folder.
                if (atual.isValid()) {
                    m_escolhida = true;
                    m_pasta = m_pastas->filePath(atual);
                    dirDiretorio_Change();
                }
            });
    connect(cmbTipoArquivo, &QComboBox::activated, this, &frmPath::cmbTipoArquivo_Click);
    connect(cmdConfirma, &QPushButton::clicked, this, &frmPath::cmdConfirma_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmPath::cmdCancelar_Click);
    connect(filArquivos, &QListView::doubleClicked, this, &frmPath::cmdConfirma_Click);
    DefineBotoesJanela(this, cmdConfirma, cmdCancelar);
}

QString frmPath::pastaAtual() const { return m_pasta; }

void frmPath::definePasta(const QString &pasta)
{
    m_pasta = CaminhoResolvido(pasta);
    if (m_pasta.isEmpty()) {
        dirDiretorio->setRootIndex(m_pastas->index(QStringLiteral("/nonexistent-folder-list")));
        dirDiretorio_Change();
        return;
    }
    dirDiretorio->setRootIndex(m_pastas->index(raizDe(m_pasta)));
    mostraPastaAtual();
    dirDiretorio_Change();
}

void frmPath::mostraPastaAtual()
{
    // Invalid while the folder's branch is not yet loaded; directoryLoaded calls again later.
    const QModelIndex indice = m_pastas->index(m_pasta);
    if (!indice.isValid())
        return;
    QSignalBlocker bloqueio(dirDiretorio->selectionModel());
    // Every ancestor is expanded, or the current folder would stay hidden inside a collapsed
    // branch.
    for (QModelIndex acima = indice.parent(); acima.isValid(); acima = acima.parent())
        dirDiretorio->expand(acima);
    dirDiretorio->setCurrentIndex(indice);
    dirDiretorio->scrollTo(indice, QAbstractItemView::PositionAtCenter);
}

QString frmPath::arquivoSelecionado() const
{
    const QModelIndex i = filArquivos->currentIndex();
    // A current row that is not selected does not count, for example after dirDiretorio_Change
    // cleared the selection.
    if (!i.isValid() || !filArquivos->selectionModel()->isSelected(i))
        return QString();
    return m_arquivos->fileName(i);
}

void frmPath::selecionaArquivo(const QString &nome)
{
    const QModelIndex i = m_arquivos->index(JuntaCaminho(m_pasta, nome));
    filArquivos->setCurrentIndex(i);
}

QStringList frmPath::arquivosVisiveis() const
{
    // Read the folder directly: the view's model fills itself in the background.
    QDir pasta(m_pasta);
    // Uses the view's filters and sorts by name, so it lists what the view will show once it is
    // filled.
    return pasta.entryList(m_arquivos->nameFilters(), QDir::Files, QDir::Name);
}

void frmPath::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Form_Activate runs only on the first show, even if the dialog is shown again.
    if (!m_ativado) {
        m_ativado = true;
        Form_Activate();
        // Laid out only now: the scroll made before used the view's size before it was shown.
        QTimer::singleShot(0, this, [this] { mostraPastaAtual(); });
    }
}

void frmPath::Form_Activate()
{
    cmbTipoArquivo->clear();
    for (const TipoArquivo &t : Tipos)
        cmbTipoArquivo->addItem(QString::fromUtf8(t.legenda), QString::fromLatin1(t.padrao));
    // "*.mdb" gives entry 1, "" or "*.txt" gives 0, and any other text gives all files.
    // cmbTipoArquivo_Click is called directly because setCurrentIndex does not emit activated.
    int escolhido = 2;
    if (strTipo.isEmpty() || strTipo == QLatin1String("*.txt"))
        escolhido = 0;
    else if (strTipo == QLatin1String("*.mdb"))
        escolhido = 1;
    cmbTipoArquivo->setCurrentIndex(escolhido);
    cmbTipoArquivo_Click();

    // Read at the first show, so intFormato must be set before exec; later changes do not change
    // the title or the size.
    const bool modoArquivo = intFormato == ModoPasta::Arquivo;
    setWindowTitle(modoArquivo ? QStringLiteral("Obter de") : QStringLiteral("Gerar em"));
    setFixedSize(modoArquivo ? LarguraArquivo : LarguraPasta, Altura);
    drvDrive->setFocus();
}

void frmPath::cmbTipoArquivo_Click()
{
    const QString padrao = cmbTipoArquivo->currentData().toString();
    m_arquivos->setNameFilters({padrao.isEmpty() ? QStringLiteral("*") : padrao});
}

void frmPath::drvDrive_Change()
{
    const QString raiz = drvDrive->currentData().toString();
    const QFileInfo info(raiz);
    // A drive that is not a readable folder keeps m_unidade at the last drive that worked;
    // m_unidade is updated only after this check passes.
    if (!info.isDir() || !info.isReadable()) {
        MsgBox(QStringLiteral("Problemas na leitura do disquete ou na unidade escolhida. Verifique!"),
               vbCritical | vbOKOnly, QStringLiteral("Erro ao tentar ler o disquete"));
        // The folder list empties; the drive list goes back to the drive that worked.
        drvDrive->setCurrentIndex(m_unidade);
        definePasta(QString());
        return;
    }
    m_unidade = drvDrive->currentIndex();
    definePasta(raiz);
}

void frmPath::dirDiretorio_Change()
{
    // A file chosen in the folder shown before is not a file of this one.
    filArquivos->selectionModel()->clear();
    if (m_pasta.isEmpty()) {
        filArquivos->setRootIndex(m_arquivos->index(QStringLiteral("/nonexistent-folder-list")));
        return;
    }
    // setRootPath starts the background read and returns the index the list is rooted at.
    filArquivos->setRootIndex(m_arquivos->setRootPath(m_pasta));
}

void frmPath::cmdConfirma_Click()
{
    if (m_pasta.isEmpty())
        return; // nothing to confirm after a failed drive change
    // For example, folder "/docs" with "a.txt" selected gives "/docs/a.txt". With no file
    // selected, file mode returns "/docs/".
    if (intFormato == ModoPasta::Arquivo)
        Globais::CaminhoSelecionado = comBarra(m_pasta) + arquivoSelecionado();
    else
        Globais::CaminhoSelecionado = comBarra(m_pasta);
    accept();
}

void frmPath::cmdCancelar_Click() { reject(); }

frmDestinoGeracao::frmDestinoGeracao(const Textos &textos, QWidget *parent)
    : QDialog(parent), cmdConfirma(MontaFormulario(ui, this).cmdConfirma), cmdAlteraPath(ui.cmdAlteraPath),
      cmdCancela(ui.cmdCancela), lblPath(ui.lblPath)
{
    // Each subclass passes its own texts. nomeCancela becomes the cancel button's object name.
    setWindowTitle(textos.titulo);
    ui.lblExplicacao->setText(textos.explicacao);
    cmdConfirma->setToolTip(textos.dicaConfirma);
    cmdAlteraPath->setToolTip(textos.dicaAltera);
    cmdCancela->setObjectName(textos.nomeCancela);
    cmdConfirma->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdAlteraPath->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdCancela->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Fixed at the size the dialog has after its texts are set.
    setFixedSize(size());
    DefineBotoesJanela(this, nullptr, cmdCancela);

    connect(cmdConfirma, &QPushButton::clicked, this, &frmDestinoGeracao::cmdConfirma_Click);
    connect(cmdAlteraPath, &QPushButton::clicked, this, &frmDestinoGeracao::cmdAlteraPath_Click);
    connect(cmdCancela, &QPushButton::clicked, this, &frmDestinoGeracao::cmdCancela_Click);
    // Called in the constructor, so the label is filled before the dialog is shown.
    Form_Load();
}

void frmDestinoGeracao::Form_Load()
{
    // The original proposed a diskette or drive root; here, the last folder chosen.
    lblPath->setText(PastaPadraoDestino());
    // Left empty unless the user confirms, so a cancel makes PastaConfirmada empty.
    m_resultado.clear();
}

void frmDestinoGeracao::cmdAlteraPath_Click()
{
    // A cancel returns empty and keeps the label. A successful choice also becomes the folder the
    // next destination dialog proposes.
    const QString escolhida = SelecionaPasta(ModoPasta::Pasta, QString());
    if (!escolhida.isEmpty())
        lblPath->setText(escolhida);
}

void frmDestinoGeracao::cmdConfirma_Click()
{
    m_resultado = lblPath->text();
    accept();
}

void frmDestinoGeracao::cmdCancela_Click() { reject(); }

// Differs from frmGeraDisq only in its texts and object names.
frmConfirmPathFac::frmConfirmPathFac(QWidget *parent)
    : frmDestinoGeracao({QStringLiteral("Gera Disquete FAC"),
                         QStringLiteral("Os dados do contribuinte serão gravados na seguinte pasta :"),
                         QStringLiteral("Confirma o local para a geração da FAC"),
                         QStringLiteral("Escolhe um local para a geração da FAC"), QStringLiteral("cmdCancela")},
                        parent)
{
    setObjectName(QStringLiteral("frmConfirmPathFac"));
}

frmGeraDisq::frmGeraDisq(QWidget *parent)
    : frmDestinoGeracao({QStringLiteral("Gera Disquete Declaração"),
                         QStringLiteral("Os dados da declaração serão gravados no seguinte diretório :"),
                         QStringLiteral("Confirma o local para a geração da declaração"),
                         QStringLiteral("Escolhe um local para gerar a declaração"), QStringLiteral("cmdCancelar")},
                        parent)
{
    setObjectName(QStringLiteral("frmGeraDisq"));
}
