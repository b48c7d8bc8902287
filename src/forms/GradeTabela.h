#pragma once
// The editable grid bound to a table of the data file. It loads every row at Refresh and
// keeps no statement open; a changed row is written by its key when the user leaves the row
// or the window closes. The last line adds a row; Delete removes the selected rows, all or
// none (one transaction); Escape undoes the
// changes of the current row not yet written. Tab from the last cell, Shift+Tab from the first
// and Ctrl+Tab leave the grid as from any other control. A row whose key is left empty is
// refused and stays in edit. A failed write or delete is reported through
// the Error event (Response 0 keeps the grid's own message from showing), never a crash,
// and the row keeps its changes: the move or the closing of the window does not happen. A row
// that is no longer in the file (another program took it) cannot be written: the user is told
// once, the row goes from the grid, and the move or the close goes on; in a window whose record
// is gone nothing is written at all.
// While a cell is edited, each change of its text made by the user raises Change; a change
// made by code raises nothing. Refresh keeps the current cell and the scrolling where they were.

#include "Banco.h"
#include "ModeloGrade.h"

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

namespace NumeroErroGrade {
constexpr int32_t ChaveVazia = 3058; // a key field left empty
}

class GradeTabela;

// The cell editor of every column of a grid: a line box aligned as its column, telling the grid
// of each typed change. A column's own delegate derives from it, so its cells edit the same way.
class DelegadoCelula : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DelegadoCelula(GradeTabela *grade);

    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;

protected:
    bool eventFilter(QObject *editor, QEvent *evento) override;

private:
    GradeTabela *m_grade;
};

class GradeTabela : public QTableView {
    Q_OBJECT
public:
    explicit GradeTabela(QWidget *parent = nullptr);

    // The table (a constant of the code), its key fields and the fields shown, in order.
    // The rows load ordered by the key, unless a query of the same fields is given.
    void defineTabela(const QString &tabela, const QStringList &chave, const QStringList &campos);
    void defineConsulta(const QString &sql, const QVariantList &valores = {});
    void permiteIncluir(bool sim);
    void permiteExcluir(bool sim) { m_excluir = sim; }
    void defineTitulo(int coluna, const QString &titulo) { m_modelo.defineTitulo(coluna, titulo); }
    void defineBloqueada(int coluna, bool bloqueada) { m_modelo.defineBloqueada(coluna, bloqueada); }
    void defineFormato(int coluna, ModeloGrade::Formato formato) { m_modelo.defineFormato(coluna, formato); }
    void defineVazioZero(int coluna, bool zero) { m_modelo.defineVazioZero(coluna, zero); }
    // Loads every row again; the current cell stays where it was (none at the first load).
    // Throws Erro on failure.
    void Refresh();

    int RowCount() const { return m_modelo.linhas(); }
    int Row() const;
    int Col() const;
    // Makes the cell current (the row only, keeping the column, for setRow).
    void setRow(int linha);
    void setCol(int coluna);
    QString Text(int coluna) const;
    // Sets the cell of the current row as if typed (no Change).
    void setText(int coluna, const QString &texto);
    // The shown text of any cell, "" outside the rows.
    QString CellText(int linha, int coluna) const;
    // The text of the cell being edited, or the current cell's as an editor would start.
    QString EditText() const;
    // Replaces the text of the cell being edited (no Change); the current cell's when none is.
    void setEditText(const QString &texto);
    QVariant valor(int linha, const QString &campo) const { return m_modelo.valor(linha, campo); }

    // Writes the current row when it has changes. False (error reported) when it failed.
    bool GravaLinha();
    // Whether a cell's editor or a row holds something typed and not written.
    bool temAlteracao() const;

    static constexpr int MostraMensagem = 1; // Response: the grid shows the error itself

    // A box a handler of these signals shows (a refusal, a write refused) runs an event loop of
    // its own; the cell editor whose key raised the signal would go in it, under its own event.
    // So every event of the grid and of its editor holds the boxes that only tell until it has
    // returned (CaixasAposEvento): each refusal of every grid shows once, and nothing dies under it.
signals:
    void Change();
    void Error(int numero, const QString &descricao, int &Response);
    void AfterUpdate();
    void AfterDelete();
    void RowColChange();
    void GotFocus();
    void LostFocus();

protected:
    bool event(QEvent *evento) override;
    bool viewportEvent(QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool focusNextPrevChild(bool proximo) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint dica) override;
    void currentChanged(const QModelIndex &atual, const QModelIndex &anterior) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    friend class DelegadoCelula;
    bool grava(int linha);
    void excluiSelecionadas();
    void reporta(const std::exception &e);
    QString legendaDe(const QString &campo) const;
    bool naBorda(bool proximo) const;
    bool saiDaGrade(bool proximo);
    void fechaEditor();
    // What the row holds and was not written is given up (its record went from the file).
    void descartaAlteracao();
    CamposValores chaveDe(const QVariantList &valores) const;

    ModeloGrade m_modelo;
    QString m_tabela;
    QStringList m_chave;
    QStringList m_campos;
    QString m_sql;
    QVariantList m_valores;
    bool m_incluir = true;
    bool m_excluir = true;
    bool m_voltando = false;
    bool m_removendo = false;
    QPointer<QWidget> m_janela;
    QPointer<QLineEdit> m_editor;
};
