#pragma once
// The rows behind the grids: every row a query gives, read at once through the data layer,
// so no statement stays open while the grid is shown. Numbers are shown and typed with the
// decimal comma, as every number text of the program.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantList>

class Registros;

class ModeloGrade : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Linha {
        QVariantList valores;
        QVariantList originais; // as loaded or last written; empty for a row not yet written
        bool alterada = false;
        bool nova() const { return originais.isEmpty(); }
    };

    // How a column shows its numbers: as stored (decimal comma), as money with thousands
    // grouping and two decimals, or as a plain number without decimals shown.
    enum class Formato { Texto, Padrao, NumeroGeral };

    explicit ModeloGrade(QObject *parent = nullptr);

    // Replaces every row. The fields shown are `visiveis` (all when empty), in that order.
    void carrega(Registros resultado, const QStringList &visiveis);
    // With a new-row line at the end, editing it adds a row.
    void defineEditavel(bool editavel, bool linhaNova);
    void defineTitulo(int coluna, const QString &titulo);
    void defineBloqueada(int coluna, bool bloqueada);
    void defineFormato(int coluna, Formato formato);
    Formato formato(int coluna) const { return m_formatos.value(coluna, Formato::Texto); }
    // A cell of the column left blank takes 0.
    void defineVazioZero(int coluna, bool zero);

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int papel) override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;

    int linhas() const { return int(m_linhas.size()); } // rows, the new-row line not counted
    bool ehLinhaNova(int linha) const { return m_linhaNova && linha == linhas(); }
    const QStringList &campos() const { return m_campos; }
    int campoDe(const QString &nome) const; // -1 when the query has no such field
    int campoDaColuna(int coluna) const { return m_visiveis.value(coluna, -1); }
    const Linha &linha(int i) const { return m_linhas.at(i); }
    QVariant valor(int linha, const QString &campo) const;

    void marcaGravada(int linha); // the row now is what the data file holds
    void reverte(int linha);      // back to the written values; an unwritten row goes
    void remove(int linha);

private:
    bool ehNumero(int campo) const;

    QStringList m_campos;
    QList<bool> m_numericos;
    QList<int> m_visiveis;
    QStringList m_titulos;
    QList<bool> m_bloqueadas;
    QList<Formato> m_formatos;
    QList<bool> m_vazioZero;
    QList<Linha> m_linhas;
    bool m_editavel = false;
    bool m_linhaNova = false;
};
