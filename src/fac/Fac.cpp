/*
 * Reads one FAC's CONTRIB row and its SOCIO rows into LinhaFac values, and offers the checks and
 * conversions the FAC code applies to stored text. LeFac builds one Nomes table per query from the
 * statement's column names, and every row of that query points at it. LinhaFac::posicao looks a
 * name up exactly, then in lower case, and valorEm turns a miss into Erro. ColunaFac keeps the
 * position it found together with the table it found it in, so reading the same column across rows
 * of one query needs one lookup. define copies the table before adding a column, so other rows
 * keep theirs.
 */
#include "Fac.h"

#include "Banco.h"
#include "Erro.h"

namespace {
// True only for a non-empty text made entirely of the ASCII digits 0 to 9; an empty text fails
// through the last check.
bool soDigitos(const QString &texto)
{
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return !texto.isEmpty();
}
}

// The spelling as given is tried first, so a name spelled as the data file spells it costs one
// hash lookup; only a miss pays for toLower and the second table. A row with no table,
// default-built with nothing defined, finds no column.
qsizetype LinhaFac::posicao(const QString &coluna) const
{
    if (!m_nomes)
        return -1;
    const auto exato = m_nomes->exatos.constFind(coluna);
    if (exato != m_nomes->exatos.cend())
        return *exato;
    return m_nomes->minusculos.value(coluna.toLower(), -1);
}

// Every reader passes the position from posicao here, so this is where a missing column (-1)
// becomes CampoInexistente naming the column.
const QVariant &LinhaFac::valorEm(qsizetype p, const QString &coluna) const
{
    if (p < 0)
        throw Erro(NumeroErro::CampoInexistente, QStringLiteral("Item não encontrado nesta coleção: ") + coluna);
    return m_valores.at(p);
}

namespace {
// A NULL value reads as a null QString.
QString comoTexto(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }
}

QString LinhaFac::texto(const QString &coluna) const { return comoTexto(valorEm(posicao(coluna), coluna)); }

// Any nonzero integer is yes; a NULL, or text that does not convert, gives 0 and so no.
bool LinhaFac::simNao(const QString &coluna) const { return valorEm(posicao(coluna), coluna).toLongLong() != 0; }

// An existing column is overwritten in place; a new one is appended at the next position and
// indexed under both spellings.
void LinhaFac::define(const QString &coluna, const QVariant &valor)
{
    const qsizetype p = posicao(coluna);
    if (p >= 0) {
        m_valores[p] = valor;
        return;
    }
    // The names are shared: a row that gains a column takes a copy of its own.
    auto nomes = m_nomes ? std::make_shared<Nomes>(*m_nomes) : std::make_shared<Nomes>();
    nomes->exatos.insert(coluna, m_valores.size());
    nomes->minusculos.insert(coluna.toLower(), m_valores.size());
    m_nomes = std::move(nomes);
    m_valores.append(valor);
}

bool LinhaFac::tem(const QString &coluna) const { return posicao(coluna) >= 0; }

// The cached position is valid only for the table it came from, so comparing the shared pointers
// decides whether to look again. A name the table lacks caches -1 and throws on each call.
QString ColunaFac::texto(const LinhaFac &linha) const
{
    if (linha.m_nomes != m_nomes) {
        m_nomes = linha.m_nomes;
        m_posicao = linha.posicao(m_nome);
    }
    return comoTexto(linha.valorEm(m_posicao, m_nome));
}

FacLida LeFac(const QString &chave, const QString &sequencial)
{
    // Each row is built straight from the statement, its names read once per read and shared
    // by every row of it.
    const auto nomes = [](const LinhaConsulta &l) {
        auto n = std::make_shared<LinhaFac::Nomes>();
        for (int c = 0; c < l.colunas(); ++c) {
            const QString nome = l.nomeColuna(c);
            n->exatos.insert(nome, c);
            n->minusculos.insert(nome.toLower(), c);
        }
        return std::shared_ptr<const LinhaFac::Nomes>(std::move(n));
    };
    const auto linhaDe = [](const LinhaConsulta &l, const std::shared_ptr<const LinhaFac::Nomes> &n) {
        LinhaFac linha;
        linha.m_nomes = n;
        linha.m_valores.reserve(l.colunas());
        for (int c = 0; c < l.colunas(); ++c)
            linha.m_valores.append(l.valor(c));
        return linha;
    };
    EscopoBanco banco;
    FacLida fac;
    bool achada = false;
    banco.percorre(QStringLiteral("SELECT * FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
                   {chave, sequencial}, [&](const LinhaConsulta &l) {
                       // Only the first matching CONTRIB row is kept; later matches just leave
                       // achada true.
                       if (!achada)
                           fac.contrib = linhaDe(l, nomes(l));
                       achada = true;
                   });
    // With no CONTRIB row the SOCIO table is never queried.
    if (!achada)
        throw Erro(NumeroErro::SemRegistroAtual, QStringLiteral("Nenhum registro atual."));
    std::shared_ptr<const LinhaFac::Nomes> nomesSocio;
    banco.percorre(QStringLiteral("SELECT * FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND "
                                  "Nu_sequencial = ? ORDER BY Cpf_cgc_socio COLLATE BINARY"),
                   {chave, sequencial}, [&](const LinhaConsulta &l) {
                       // The partner table is built from the first partner row and reused; with no
                       // partners, socios stays empty.
                       if (!nomesSocio)
                           nomesSocio = nomes(l);
                       fac.socios.push_back(linhaDe(l, nomesSocio));
                   });
    return fac;
}

bool ChaveFacValida(const QString &chave) { return (chave.size() == 11 || chave.size() == 14) && soDigitos(chave); }

bool SequencialFacValido(const QString &sequencial) { return sequencial.size() == 2 && soDigitos(sequencial); }

std::optional<double> NumeroArmazenado(const QString &texto)
{
    // Digits alone, the common case, are read exactly without building a text to convert.
    if (texto.size() <= 15 && soDigitos(texto)) {
        qint64 n = 0;
        for (const QChar c : texto)
            n = n * 10 + (c.unicode() - u'0');
        return double(n);
    }
    // Otherwise blanks are trimmed and at most one comma is allowed: " 12,5 " gives 12.5, ",5"
    // gives 0.5 and "3," gives 3, while "," alone, "1.5", "-2" or "1,2,3" give nothing.
    const QString t = texto.trimmed();
    if (t.count(u',') > 1)
        return std::nullopt;
    const qsizetype virgula = t.indexOf(u',');
    const QString inteiros = virgula < 0 ? t : t.left(virgula);
    const QString decimais = virgula < 0 ? QString() : t.mid(virgula + 1);
    if ((inteiros.isEmpty() && decimais.isEmpty()) || (!inteiros.isEmpty() && !soDigitos(inteiros)) ||
        (!decimais.isEmpty() && !soDigitos(decimais)))
        return std::nullopt;
    const QString numero = (inteiros.isEmpty() ? QStringLiteral("0") : inteiros) + QLatin1Char('.') +
                           (decimais.isEmpty() ? QStringLiteral("0") : decimais);
    bool ok = false;
    const double valor = numero.toDouble(&ok);
    return ok ? std::optional<double>(valor) : std::nullopt;
}

// Any character other than underscore or blank keeps the text unchanged; "___ __" or an empty text
// give an empty string.
QString CrcArmazenado(const QString &crc)
{
    for (const QChar ch : crc)
        if (ch != u'_' && ch != u' ')
            return crc;
    return QString();
}

void MarcaFacComoSim(const QString &chave, const QString &sequencial, MarcaFac marca)
{
    EscopoBanco banco;
    // The two statements differ only in the flag column: Flg_valid for Consistida, Flg_gera
    // otherwise.
    const QString sql =
        marca == MarcaFac::Consistida
            ? QStringLiteral("UPDATE CONTRIB SET Flg_valid = 'S' WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?")
            : QStringLiteral("UPDATE CONTRIB SET Flg_gera = 'S' WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?");
    // A FAC taken from the file meanwhile is marked nowhere, and the command must not tell of success.
    if (banco.executa(sql, {chave, sequencial}) == 0)
        throw ErroSemRegistroAtual();
}
