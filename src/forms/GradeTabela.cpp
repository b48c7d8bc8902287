#include "GradeTabela.h"

#include "BotaoEsquerdo.h"
#include "ControleAbas.h"
#include "EntradaTexto.h"

#include "Erro.h"
#include "Foco.h"
#include "MsgBox.h"
#include "Recusa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

namespace {
const QString OrigemGrade = QStringLiteral("Grade");
}

namespace {
// Every event of the box being typed in, the keys that change its text included, holds the boxes
// that only tell until it has returned. It takes text as every text box does; but a cell is no
// field of its own: entering and leaving it belong to the grid.
class EditorCelula : public EntradaTexto {
public:
    using EntradaTexto::EntradaTexto;

protected:
    bool event(QEvent *evento) override
    {
        CaixasAposEvento aposEvento;
        return EntradaTexto::event(evento);
    }
    void focusInEvent(QFocusEvent *evento) override { QLineEdit::focusInEvent(evento); }
    void focusOutEvent(QFocusEvent *evento) override { QLineEdit::focusOutEvent(evento); }
};
}

DelegadoCelula::DelegadoCelula(GradeTabela *grade) : QStyledItemDelegate(grade), m_grade(grade) {}

QWidget *DelegadoCelula::createEditor(QWidget *pai, const QStyleOptionViewItem &opcao,
                                      const QModelIndex &indice) const
{
    auto *editor = new EditorCelula(pai);
    editor->setFrame(false);
    if (m_grade->m_modelo.formato(indice.column()) != ModeloGrade::Formato::Texto)
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Q_UNUSED(opcao);
    m_grade->m_editor = editor;
    QObject::connect(editor, &QLineEdit::textEdited, m_grade, [grade = m_grade] {
        CaixasAposEvento aposEvento;
        emit grade->Change();
    });
    return editor;
}

// Tab, Enter and Esc in the editor reach the grid through here, before the editor's own event.
bool DelegadoCelula::eventFilter(QObject *editor, QEvent *evento)
{
    CaixasAposEvento aposEvento;
    return QStyledItemDelegate::eventFilter(editor, evento);
}

GradeTabela::GradeTabela(QWidget *parent) : QTableView(parent)
{
    setModel(&m_modelo);
    setItemDelegate(new DelegadoCelula(this));
    m_modelo.defineEditavel(true, true);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    SoBotaoEsquerdoEscolhe(this);
}

void GradeTabela::defineTabela(const QString &tabela, const QStringList &chave, const QStringList &campos)
{
    m_tabela = tabela;
    m_chave = chave;
    m_campos = campos;
}

void GradeTabela::defineConsulta(const QString &sql, const QVariantList &valores)
{
    m_sql = sql;
    m_valores = valores;
}

void GradeTabela::permiteIncluir(bool sim)
{
    m_incluir = sim;
    m_modelo.defineEditavel(true, sim);
}

void GradeTabela::Refresh()
{
    QStringList todos = m_chave;
    for (const QString &c : m_campos)
        if (!todos.contains(c, Qt::CaseInsensitive))
            todos << c;
    const QString sql = !m_sql.isEmpty()
                            ? m_sql
                            : QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                  .arg(todos.join(QStringLiteral(", ")), m_tabela, m_chave.join(QStringLiteral(", ")));
    Registros resultado;
    {
        EscopoBanco banco;
        resultado = banco.consulta(sql, m_valores);
    }
    const int linha = Row();
    const int coluna = Col();
    const int rolagemV = verticalScrollBar()->value();
    const int rolagemH = horizontalScrollBar()->value();
    {
        // Rows reloaded are not rows the user left.
        const QScopedValueRollback guarda(m_removendo, true);
        m_modelo.carrega(std::move(resultado), m_campos);
        if (linha >= 0 && m_modelo.linhas() > 0)
            setCurrentIndex(m_modelo.index(qMin(linha, m_modelo.linhas() - 1), qMax(coluna, 0)));
    }
    verticalScrollBar()->setValue(rolagemV);
    horizontalScrollBar()->setValue(rolagemH);
}

int GradeTabela::Row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() && i.row() < m_modelo.linhas() ? i.row() : -1;
}

int GradeTabela::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

void GradeTabela::setRow(int linha)
{
    if (linha >= 0 && linha < m_modelo.rowCount())
        setCurrentIndex(m_modelo.index(linha, qMax(Col(), 0)));
}

void GradeTabela::setCol(int coluna)
{
    const int linha = Row();
    if (linha >= 0 && coluna >= 0 && coluna < m_modelo.columnCount())
        setCurrentIndex(m_modelo.index(linha, coluna));
}

void GradeTabela::setText(int coluna, const QString &texto)
{
    const int linha = Row();
    if (linha >= 0)
        m_modelo.setData(m_modelo.index(linha, coluna), texto, Qt::EditRole);
}

QString GradeTabela::CellText(int linha, int coluna) const
{
    if (linha < 0 || linha >= m_modelo.linhas())
        return QString();
    return m_modelo.data(m_modelo.index(linha, coluna), Qt::DisplayRole).toString();
}

QString GradeTabela::EditText() const
{
    if (state() == QAbstractItemView::EditingState && m_editor)
        return m_editor->text();
    const QModelIndex i = currentIndex();
    return i.isValid() ? m_modelo.data(i, Qt::EditRole).toString() : QString();
}

void GradeTabela::setEditText(const QString &texto)
{
    if (state() == QAbstractItemView::EditingState && m_editor) {
        m_editor->setText(texto);
        return;
    }
    setText(Col(), texto);
}

QString GradeTabela::Text(int coluna) const
{
    const QModelIndex i = currentIndex();
    if (!i.isValid())
        return QString();
    return m_modelo.data(m_modelo.index(i.row(), coluna), Qt::DisplayRole).toString();
}

CamposValores GradeTabela::chaveDe(const QVariantList &valores) const
{
    CamposValores chave;
    for (const QString &k : m_chave)
        chave.push_back({k, valores.value(m_modelo.campoDe(k))});
    return chave;
}

bool GradeTabela::grava(int linha)
{
    if (linha < 0 || linha >= m_modelo.linhas() || !m_modelo.linha(linha).alterada)
        return true;
    const ModeloGrade::Linha l = m_modelo.linha(linha);
    const QStringList &campos = m_modelo.campos();
    CamposValores valores;
    for (int c = 0; c < campos.size(); ++c) {
        const bool escreve = l.nova() ? !l.valores.at(c).isNull() : l.valores.at(c) != l.originais.at(c);
        if (escreve)
            valores.push_back({campos.at(c), l.valores.at(c)});
    }
    if (!l.nova() && valores.empty()) {
        m_modelo.marcaGravada(linha);
        return true;
    }
    // A row stored under an empty key could never be found again to be changed.
    for (const QString &k : m_chave) {
        const QVariant v = l.valores.value(m_modelo.campoDe(k));
        if (v.isNull() || v.toString().trimmed().isEmpty()) {
            reporta(Erro(NumeroErroGrade::ChaveVazia,
                         QStringLiteral("O campo ") + legendaDe(k) + QStringLiteral(" deve ser preenchido."),
                         OrigemGrade));
            return false;
        }
    }
    try {
        EscopoBanco banco;
        if (l.nova()) {
            IncluiRegistro(banco, m_tabela, valores);
        } else {
            EdicaoRegistro edicao(banco, m_tabela, chaveDe(l.originais));
            if (edicao.semRegistro()) {
                // Told while the row still holds what was typed; then, since refusing would repeat
                // at every move and close, the row is shown as the file has it, that is, gone.
                const bool janelaVai = ControleSaida::instancia().registroSumido(JanelaDe(this), NomeLinha);
                {
                    const QScopedValueRollback guarda(m_removendo, true);
                    m_modelo.reverte(linha);
                }
                if (janelaVai)
                    return true;
                QTimer::singleShot(0, this, [this] {
                    try {
                        Refresh();
                    } catch (const std::exception &e) {
                        reporta(e);
                    }
                });
                return true;
            }
            for (const CampoValor &v : valores)
                edicao.define(v.campo, v.valor);
            edicao.grava();
        }
    } catch (const std::exception &e) {
        reporta(e);
        return false;
    }
    m_modelo.marcaGravada(linha);
    emit AfterUpdate();
    return true;
}

void GradeTabela::fechaEditor()
{
    // A cell being edited counts as typed into the row.
    if (state() == QAbstractItemView::EditingState) {
        // The editor may not hold the focus (a box of another window, or none at all).
        QWidget *editor = m_editor ? static_cast<QWidget *>(m_editor) : QApplication::focusWidget();
        if (editor && editor->parentWidget() == viewport()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

bool GradeTabela::GravaLinha()
{
    fechaEditor();
    return grava(Row());
}

bool GradeTabela::temAlteracao() const
{
    if (state() == QAbstractItemView::EditingState && m_editor && m_editor->isModified())
        return true;
    // Any row: while the row left is being written, the current one is already the next.
    for (int linha = 0; linha < m_modelo.linhas(); ++linha)
        if (m_modelo.linha(linha).alterada)
            return true;
    return false;
}

void GradeTabela::descartaAlteracao()
{
    if (state() == QAbstractItemView::EditingState) {
        QWidget *editor = m_editor ? static_cast<QWidget *>(m_editor) : QApplication::focusWidget();
        if (editor && editor->parentWidget() == viewport())
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    const int linha = Row();
    if (linha >= 0 && (m_modelo.linha(linha).alterada || m_modelo.linha(linha).nova())) {
        const QScopedValueRollback guarda(m_removendo, true);
        m_modelo.reverte(linha);
    }
}

void GradeTabela::excluiSelecionadas()
{
    QList<int> linhas;
    for (const QModelIndex &i : selectionModel()->selectedIndexes())
        if (!linhas.contains(i.row()))
            linhas << i.row();
    if (linhas.isEmpty() && currentIndex().isValid())
        linhas << currentIndex().row();
    std::sort(linhas.begin(), linhas.end(), std::greater<int>());
    linhas.removeIf([this](int linha) { return linha >= m_modelo.linhas(); });
    if (linhas.isEmpty())
        return;
    try {
        EscopoBanco banco;
        TransacaoBanco transacao(banco);
        for (int linha : std::as_const(linhas)) {
            const ModeloGrade::Linha &l = m_modelo.linha(linha);
            if (!l.nova())
                ExcluiRegistro(banco, m_tabela, chaveDe(l.originais));
        }
        transacao.confirma();
    } catch (const std::exception &e) {
        reporta(e);
        return;
    }
    {
        const QScopedValueRollback guarda(m_removendo, true);
        for (int linha : std::as_const(linhas))
            m_modelo.remove(linha);
    }
    emit AfterDelete();
}

QString GradeTabela::legendaDe(const QString &campo) const
{
    const int indice = m_modelo.campoDe(campo);
    for (int c = 0; c < m_modelo.columnCount(); ++c)
        if (m_modelo.campoDaColuna(c) == indice)
            return m_modelo.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return campo;
}

void GradeTabela::reporta(const std::exception &e)
{
    ErroInfo info;
    if (auto *erro = dynamic_cast<const Erro *>(&e))
        info = erro->info();
    else
        info = ErroInfo{NumeroErro::ErroInterno, OrigemGrade, QString::fromLocal8Bit(e.what()), QString(), 0};
    // The user knows a field by its column's caption, not by its name in the data file.
    for (const QString &campo : m_modelo.campos()) {
        const QString legenda = legendaDe(campo);
        if (legenda != campo)
            info.descricao.replace(
                QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(campo) + QStringLiteral("\\b"),
                                   QRegularExpression::CaseInsensitiveOption),
                legenda);
    }
    int resposta = MostraMensagem;
    emit Error(info.numero, info.descricao, resposta);
    if (resposta != 0)
        MsgBox(info.descricao, vbOKOnly | vbExclamation);
}

bool GradeTabela::naBorda(bool proximo) const
{
    const QModelIndex atual = currentIndex();
    if (!atual.isValid())
        return true;
    // The first or last cell the cursor can reach: a hidden column or row is never current, so
    // Tab would wrap round from the cell beside it.
    const auto extremo = [proximo](const QHeaderView *cabecalho) {
        const int n = cabecalho->count();
        for (int i = 0; i < n; ++i) {
            const int logico = cabecalho->logicalIndex(proximo ? n - 1 - i : i);
            if (!cabecalho->isSectionHidden(logico))
                return logico;
        }
        return -1;
    };
    return atual.row() == extremo(verticalHeader()) && atual.column() == extremo(horizontalHeader());
}

bool GradeTabela::saiDaGrade(bool proximo)
{
    // The next control of the window, as Tab from any other control would reach.
    return QWidget::focusNextPrevChild(proximo);
}

bool GradeTabela::focusNextPrevChild(bool proximo)
{
    if (!naBorda(proximo))
        return QTableView::focusNextPrevChild(proximo);
    return saiDaGrade(proximo);
}

void GradeTabela::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint dica)
{
    // Tab out of the last cell's editor would wrap round to the first cell; Ctrl+Tab leaves.
    const bool controle = QApplication::keyboardModifiers() & Qt::ControlModifier;
    const bool sai = (dica == QAbstractItemDelegate::EditNextItem && (controle || naBorda(true))) ||
                     (dica == QAbstractItemDelegate::EditPreviousItem && (controle || naBorda(false)));
    QTableView::closeEditor(editor, sai ? QAbstractItemDelegate::NoHint : dica);
    if (!sai)
        return;
    const bool proximo = dica == QAbstractItemDelegate::EditNextItem;
    if (QTabWidget *abas = controle ? AbasDe(this) : nullptr) {
        QKeyEvent tecla(QEvent::KeyPress, proximo ? Qt::Key_Tab : Qt::Key_Backtab,
                        proximo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::sendEvent(abas, &tecla);
        return;
    }
    saiDaGrade(proximo);
}

bool GradeTabela::event(QEvent *evento)
{
    CaixasAposEvento aposEvento;
    return QTableView::event(evento);
}

bool GradeTabela::viewportEvent(QEvent *evento)
{
    CaixasAposEvento aposEvento;
    return QTableView::viewportEvent(evento);
}

void GradeTabela::keyPressEvent(QKeyEvent *evento)
{
    // Ctrl+Tab leaves a grid whatever its current cell, as in any grid; on a page of a tab
    // control it changes the page, as from any other control of the page.
    if ((evento->key() == Qt::Key_Tab || evento->key() == Qt::Key_Backtab) &&
        (evento->modifiers() & Qt::ControlModifier)) {
        fechaEditor();
        if (AbasDe(this)) {
            evento->ignore();
            return;
        }
        saiDaGrade(evento->key() == Qt::Key_Tab && !(evento->modifiers() & Qt::ShiftModifier));
        return;
    }
    if (state() != QAbstractItemView::EditingState && evento->modifiers() == Qt::NoModifier) {
        if (evento->key() == Qt::Key_Delete && m_excluir) {
            excluiSelecionadas();
            return;
        }
        if (evento->key() == Qt::Key_Escape) {
            // A row with nothing to undo leaves the key to the window, whose cancel button it presses.
            const int linha = Row();
            if (linha < 0 || linha >= m_modelo.linhas() ||
                !(m_modelo.linha(linha).alterada || m_modelo.linha(linha).nova())) {
                evento->ignore();
                return;
            }
            const QModelIndex atual = currentIndex();
            {
                const QScopedValueRollback guarda(m_removendo, true);
                m_modelo.reverte(Row());
            }
            if (atual.isValid())
                setCurrentIndex(m_modelo.index(qMin(atual.row(), m_modelo.rowCount() - 1), atual.column()));
            return;
        }
    }
    QTableView::keyPressEvent(evento);
}

void GradeTabela::currentChanged(const QModelIndex &atual, const QModelIndex &anterior)
{
    QTableView::currentChanged(atual, anterior);
    // A row leaving because it is removed or undone is not written.
    if (!m_voltando && !m_removendo && anterior.isValid() && anterior.row() != atual.row() && !grava(anterior.row())) {
        // The row that failed stays current with its changes.
        m_voltando = true;
        const QPersistentModelIndex volta(m_modelo.index(anterior.row(), anterior.column()));
        QTimer::singleShot(0, this, [this, volta] {
            if (volta.isValid())
                setCurrentIndex(volta);
            m_voltando = false;
        });
    }
    emit RowColChange();
}

void GradeTabela::focusInEvent(QFocusEvent *evento)
{
    QTableView::focusInEvent(evento);
    ControleSaida::instancia().entrou(this, evento, [this] { emit GotFocus(); });
}

void GradeTabela::focusOutEvent(QFocusEvent *evento)
{
    QTableView::focusOutEvent(evento);
    // Focus going into the grid's own cell editor is not leaving the grid.
    QWidget *foco = QApplication::focusWidget();
    if (foco && isAncestorOf(foco))
        return;
    ControleSaida::instancia().saiu(this, evento, [this] { emit LostFocus(); });
}

void GradeTabela::showEvent(QShowEvent *evento)
{
    QTableView::showEvent(evento);
    // A child window of the MDI area gets the close its frame passes on.
    QWidget *janela = JanelaDe(this);
    if (m_janela != janela) {
        if (m_janela)
            m_janela->removeEventFilter(this);
        m_janela = janela;
        if (m_janela != this)
            m_janela->installEventFilter(this);
    }
}

bool GradeTabela::eventFilter(QObject *alvo, QEvent *evento)
{
    if (alvo == m_janela) {
        // A window whose record went from the file writes nothing.
        if ((evento->type() == QEvent::Close || evento->type() == QEvent::Hide) &&
            ControleSaida::instancia().descartada(m_janela)) {
            descartaAlteracao();
            return QTableView::eventFilter(alvo, evento);
        }
        // The pending row is written before the window's own close handler runs.
        if (evento->type() == QEvent::Close && !GravaLinha()) {
            evento->ignore();
            return true;
        }
        // A dialog closed by accept, reject or its Escape key is only hidden: the row is
        // written all the same (a failure is reported; the hiding cannot be refused).
        if (evento->type() == QEvent::Hide && !evento->spontaneous())
            GravaLinha();
    }
    return QTableView::eventFilter(alvo, evento);
}
