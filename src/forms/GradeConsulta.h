#pragma once
// The read-only grid bound to a query on the data file: the rows are loaded at Refresh, all
// at once, and no statement stays open. The current row, a column's text in it, double click, and the
// key-press event (Enter 13, Escape 27) are what the windows use.

#include "ModeloGrade.h"

#include <QTableView>

class GradeConsulta : public QTableView {
    Q_OBJECT
public:
    explicit GradeConsulta(QWidget *parent = nullptr);

    // The query and its bound values; the fields shown (all when empty), in order.
    void defineConsulta(const QString &sql, const QVariantList &valores = {}, const QStringList &campos = {});
    void defineTitulo(int coluna, const QString &titulo) { m_modelo.defineTitulo(coluna, titulo); }
    // Runs the query again and shows its rows, none current. Throws Erro on failure.
    void Refresh();

    int RowCount() const { return m_modelo.linhas(); }
    int Row() const; // current row, -1 when none
    void setRow(int linha);
    QString Text(int coluna) const;             // the column's text in the current row, "" when none
    QVariant valor(const QString &campo) const; // a loaded field of the current row, shown or not

signals:
    void DblClick();
    void KeyPress(int &KeyAscii);
    void RowColChange();
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void mouseDoubleClickEvent(QMouseEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void currentChanged(const QModelIndex &atual, const QModelIndex &anterior) override;

private:
    ModeloGrade m_modelo;
    QString m_sql;
    QVariantList m_valores;
    QStringList m_campos;
};
