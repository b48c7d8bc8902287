#pragma once
// One FAC as the data file holds it: its CONTRIB row and its SOCIO rows, read once, so the
// check and the submission file work on a plain value and never on an open statement.

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

struct FacLida;

// One row, its columns by name without regard to case. The rows of one read share one table
// of names, so no row builds its own and a name written as the data file spells it is found
// without folding its case.
class LinhaFac {
public:
    // The column's text as stored; throws Erro 3265 for a column the row does not have.
    QString texto(const QString &coluna) const;
    // A yes/no column; throws Erro 3265 as texto.
    bool simNao(const QString &coluna) const;
    void define(const QString &coluna, const QVariant &valor);
    bool tem(const QString &coluna) const;

private:
    friend FacLida LeFac(const QString &chave, const QString &sequencial);
    friend class ColunaFac;
    struct Nomes {
        QHash<QString, qsizetype> exatos;     // as the data file spells them
        QHash<QString, qsizetype> minusculos; // the same in lower case
    };
    qsizetype posicao(const QString &coluna) const; // -1 when the row has no such column
    const QVariant &valorEm(qsizetype posicao, const QString &coluna) const;

    std::shared_ptr<const Nomes> m_nomes; // shared by the rows of one read
    QVariantList m_valores;
};

// A column of many rows, its name looked up once for all the rows that share their names.
class ColunaFac {
public:
    explicit ColunaFac(QString nome) : m_nome(std::move(nome)) {}
    // The column's text in the row; throws Erro 3265 as LinhaFac::texto.
    QString texto(const LinhaFac &linha) const;

private:
    QString m_nome;
    // The names m_posicao was found in, held: another read's table can't take its address.
    mutable std::shared_ptr<const LinhaFac::Nomes> m_nomes;
    mutable qsizetype m_posicao = -1;
};

struct FacLida {
    LinhaFac contrib;
    std::vector<LinhaFac> socios; // in the order of their keys (as text)
};

// The FAC of a key and sequence; throws Erro 3021 when the data file has no such row.
FacLida LeFac(const QString &chave, const QString &sequencial);

// Whether the key is a CPF or CNPJ of digits only, and the sequence two digits: only such
// values may name a file.
bool ChaveFacValida(const QString &chave);
bool SequencialFacValido(const QString &sequencial);

// A stored number (area, participation, code compared as a number): blanks around it are
// ignored and a decimal comma is allowed; anything else is no number.
std::optional<double> NumeroArmazenado(const QString &texto);

// The accountant's CRC as the FAC means it: one left in its input mask was stored as
// underscores (and blanks), which is no CRC at all.
QString CrcArmazenado(const QString &crc);

// Writes "S" into one of the FAC's marks; throws Erro 3021 when the FAC is not stored.
enum class MarcaFac { Consistida, Gerada };
void MarcaFacComoSim(const QString &chave, const QString &sequencial, MarcaFac marca);
