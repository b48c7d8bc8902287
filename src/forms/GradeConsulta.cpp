/*
 * Read-only grid over a query. defineConsulta only stores the SQL, its bound values and the
 * fields, so it must come before Refresh. Refresh runs the query and loads every row into
 * ModeloGrade at once. The current row comes from the view's current index, and key presses,
 * double clicks and cell changes become the signals the windows handle. Focus changes pass through
 * ControleSaida.
 */
#include "GradeConsulta.h"

#include "Banco.h"
#include "BotaoEsquerdo.h"
#include "EntradaTexto.h"
#include "Foco.h"

#include <QHeaderView>
#include <QKeyEvent>

GradeConsulta::GradeConsulta(QWidget *parent) : QTableView(parent)
{
    setModel(&m_modelo);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Nothing to edit from cell to cell: Tab goes on to the window's next control.
    setTabKeyNavigation(false);
    SoBotaoEsquerdoEscolhe(this);
}

void GradeConsulta::defineConsulta(const QString &sql, const QVariantList &valores, const QStringList &campos)
{
    m_sql = sql;
    m_valores = valores;
    m_campos = campos;
}

void GradeConsulta::Refresh()
{
    Registros resultado;
    {
        // The braces end the database scope as soon as the rows are read, before the model is
        // loaded and redrawn.
        EscopoBanco banco;
        resultado = banco.consulta(m_sql, m_valores);
    }
    m_modelo.carrega(std::move(resultado), m_campos);
}

int GradeConsulta::Row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void GradeConsulta::setRow(int linha)
{
    // Any row out of range, -1 included, leaves no row current and nothing selected.
    if (linha < 0 || linha >= RowCount()) {
        setCurrentIndex({});
        clearSelection();
        return;
    }
    // Keeps the current column; when there is none (-1), column 0 is used.
    setCurrentIndex(m_modelo.index(linha, qMax(0, currentIndex().column())));
}

QString GradeConsulta::Text(int coluna) const
{
    const int linha = Row();
    if (linha < 0 || coluna < 0 || coluna >= m_modelo.columnCount())
        return QString();
    return m_modelo.data(m_modelo.index(linha, coluna), Qt::DisplayRole).toString();
}

QVariant GradeConsulta::valor(const QString &campo) const { return m_modelo.valor(Row(), campo); }

void GradeConsulta::keyPressEvent(QKeyEvent *evento)
{
    // A key with a code reaches KeyPress first; if a handler sets the code to 0, the table never
    // sees the key, so a window can take Enter (13) or Escape (27). Keys with code 0 go straight
    // to the view.
    if (!EntradaTexto::TeclaDescartada(evento, [this](int &k) { emit KeyPress(k); }))
        QTableView::keyPressEvent(evento);
}

void GradeConsulta::mouseDoubleClickEvent(QMouseEvent *evento)
{
    QTableView::mouseDoubleClickEvent(evento);
    // Emitted only when the double click left a row current.
    if (Row() >= 0)
        emit DblClick();
}

void GradeConsulta::focusInEvent(QFocusEvent *evento)
{
    QTableView::focusInEvent(evento);
    // The view handles the focus first; GotFocus and LostFocus are then emitted when ControleSaida
    // runs them, which may be later.
    ControleSaida::instancia().entrou(this, evento, [this] { emit GotFocus(); });
}

void GradeConsulta::focusOutEvent(QFocusEvent *evento)
{
    QTableView::focusOutEvent(evento);
    ControleSaida::instancia().saiu(this, evento, [this] { emit LostFocus(); });
}

void GradeConsulta::currentChanged(const QModelIndex &atual, const QModelIndex &anterior)
{
    QTableView::currentChanged(atual, anterior);
    emit RowColChange();
}
