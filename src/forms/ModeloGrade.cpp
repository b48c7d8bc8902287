/*
 * Holds every row of a query result in memory as a table model for the grids. `carrega` fixes the
 * field names, which of them are numeric and which are shown, and copies each row twice: once as
 * it is shown and edited, once as the data file last held it. The `define…` calls set per-column
 * options by shown column, and those options survive a later `carrega`. `setData` edits `valores`
 * and marks the row altered. `marcaGravada` and `reverte` then settle that edit, either keeping it
 * or throwing it away.
 */
#include "ModeloGrade.h"

#include "Banco.h"
#include "Texto.h"

ModeloGrade::ModeloGrade(QObject *parent) : QAbstractTableModel(parent) {}

void ModeloGrade::carrega(Registros resultado, const QStringList &visiveis)
{
    beginResetModel();
    m_campos.clear();
    m_numericos.clear();
    for (int i = 0; i < resultado.colunas(); ++i) {
        m_campos << resultado.nomeColuna(i);
        m_numericos << resultado.colunaNumerica(i);
    }
    m_visiveis.clear();
    if (visiveis.isEmpty()) {
        for (int i = 0; i < m_campos.size(); ++i)
            m_visiveis << i;
    } else {
        for (const QString &v : visiveis)
            m_visiveis << campoDe(v);
        // A name the query lacks maps to -1 and is dropped, so asking for "A", "X", "B" when "X"
        // is absent gives two columns, not three.
        m_visiveis.removeAll(-1);
    }
    // These lists only grow, so titles and locks set before a reload still apply to the same shown
    // column afterwards.
    if (m_titulos.size() < m_visiveis.size())
        m_titulos.resize(m_visiveis.size());
    if (m_bloqueadas.size() < m_visiveis.size())
        m_bloqueadas.resize(m_visiveis.size());
    m_linhas.clear();
    for (resultado.primeiro(); !resultado.eof(); resultado.proximo()) {
        QVariantList valores;
        valores.reserve(resultado.colunas());
        for (int i = 0; i < resultado.colunas(); ++i)
            valores << resultado.valor(i);
        // Both copies start equal and the row unaltered, so `nova()` is false for every loaded
        // row.
        m_linhas.append(Linha{valores, valores, false});
    }
    endResetModel();
}

void ModeloGrade::defineEditavel(bool editavel, bool linhaNova)
{
    beginResetModel();
    m_editavel = editavel;
    // A new-row line exists only while the grid is editable.
    m_linhaNova = editavel && linhaNova;
    endResetModel();
}

void ModeloGrade::defineTitulo(int coluna, const QString &titulo)
{
    if (m_titulos.size() <= coluna)
        m_titulos.resize(coluna + 1);
    m_titulos[coluna] = titulo;
    emit headerDataChanged(Qt::Horizontal, coluna, coluna);
}

void ModeloGrade::defineBloqueada(int coluna, bool bloqueada)
{
    if (m_bloqueadas.size() <= coluna)
        m_bloqueadas.resize(coluna + 1);
    m_bloqueadas[coluna] = bloqueada;
}

void ModeloGrade::defineFormato(int coluna, Formato formato)
{
    if (m_formatos.size() <= coluna)
        m_formatos.resize(coluna + 1, Formato::Texto);
    m_formatos[coluna] = formato;
    // Only the column's existing rows are repainted, because its format changes how they read.
    if (!m_linhas.isEmpty())
        emit dataChanged(index(0, coluna), index(rowCount() - 1, coluna));
}

void ModeloGrade::defineVazioZero(int coluna, bool zero)
{
    if (m_vazioZero.size() <= coluna)
        m_vazioZero.resize(coluna + 1);
    m_vazioZero[coluna] = zero;
}

// The new-row line adds one row to the view, which is why `linhas()` and `rowCount()` differ by
// one while it is on.
int ModeloGrade::rowCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : linhas() + (m_linhaNova ? 1 : 0); }

int ModeloGrade::columnCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : int(m_visiveis.size()); }

int ModeloGrade::campoDe(const QString &nome) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ModeloGrade::valor(int linha, const QString &campo) const
{
    const int c = campoDe(campo);
    if (c < 0 || linha < 0 || linha >= linhas())
        return {};
    return m_linhas.at(linha).valores.value(c);
}

QVariant ModeloGrade::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid())
        return {};
    const Formato f = formato(indice.column());
    if (papel == Qt::TextAlignmentRole && f != Formato::Texto)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (papel != Qt::DisplayRole && papel != Qt::EditRole)
        return {};
    // The new-row line has no stored values, so it reads as blank.
    if (indice.row() >= linhas())
        return QString();
    const int campo = m_visiveis.at(indice.column());
    const QVariant v = m_linhas.at(indice.row()).valores.value(campo);
    if (v.isNull())
        return QString();
    // Never through the machine's locale.
    if (ehNumero(campo) && v.typeId() == QMetaType::Double) {
        QString texto = NumeroParaTexto(v.toDouble());
        // Only the shown text gets money formatting; the edit role keeps the plain number text, so
        // editing a cell does not start from grouped digits.
        if (f == Formato::Padrao && papel == Qt::DisplayRole)
            return FormataValor(texto);
        return texto;
    }
    return v.toString();
}

bool ModeloGrade::ehNumero(int campo) const { return m_numericos.value(campo); }

bool ModeloGrade::setData(const QModelIndex &indice, const QVariant &valor, int papel)
{
    if (!indice.isValid() || papel != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable))
        return false;
    int linha = indice.row();
    if (ehLinhaNova(linha)) {
        // Blank input on the new-row line adds nothing; the line stays as it is.
        if (valor.toString().isEmpty())
            return false;
        beginInsertRows({}, linhas() + 1, linhas() + 1);
        // Every value of the new row starts null and its `originais` stays empty, so it counts as
        // new until `marcaGravada` writes it.
        m_linhas.append(Linha{QVariantList(m_campos.size()), {}, true});
        endInsertRows();
    }
    Linha &l = m_linhas[linha];
    const int campo = m_visiveis.at(indice.column());
    QVariant novo = valor.toString();
    // Blank-to-zero is keyed by shown column, like the other column options, not by field.
    if (m_vazioZero.value(indice.column()) && novo.toString().trimmed().isEmpty())
        novo = QStringLiteral("0");
    if (ehNumero(campo)) {
        // A text that is no number is kept as typed, for the data file to refuse.
        if (const std::optional<double> numero = TextoParaNumero(novo.toString()))
            novo = *numero;
    }
    // An unchanged value does not mark the row altered and emits nothing.
    if (l.valores.at(campo) == novo && !l.valores.at(campo).isNull())
        return true;
    l.valores[campo] = novo;
    l.alterada = true;
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    return true;
}

QVariant ModeloGrade::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel != Qt::DisplayRole)
        return {};
    if (orientacao == Qt::Vertical)
        return ehLinhaNova(secao) ? QStringLiteral("*") : QString();
    const QString titulo = m_titulos.value(secao);
    if (!titulo.isEmpty())
        return titulo;
    // With no title set, the field name is used; a column past the shown ones yields -1 and so an
    // empty name.
    return m_campos.value(m_visiveis.value(secao, -1));
}

Qt::ItemFlags ModeloGrade::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    // Editability is granted per cell from the model-wide switch plus the column lock; `setData`
    // checks these same flags.
    if (m_editavel && indice.isValid() && !m_bloqueadas.value(indice.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

void ModeloGrade::marcaGravada(int linha)
{
    Linha &l = m_linhas[linha];
    // Once `originais` is filled, `nova()` becomes false, so a later `reverte` restores this state
    // instead of removing the row.
    l.originais = l.valores;
    l.alterada = false;
}

void ModeloGrade::reverte(int linha)
{
    if (linha < 0 || linha >= linhas())
        return;
    if (m_linhas.at(linha).nova()) {
        remove(linha);
        return;
    }
    Linha &l = m_linhas[linha];
    l.valores = l.originais;
    l.alterada = false;
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

void ModeloGrade::remove(int linha)
{
    beginRemoveRows({}, linha, linha);
    m_linhas.removeAt(linha);
    endRemoveRows();
}
