/*
 * Puts a Portuguese reader's text order into SQLite and Qt. Each UTF-16 code unit maps alone to a
 * primary unit: a Latin letter loses its accent through its canonical decomposition's first
 * character and is then case folded. compara orders texts by these units, then by length, then by
 * the raw units. TextoBasePtBr and the SQL function PTBR_BASE apply the same mapping. Each
 * connection needs RegistraColacaoPtBr before SQL that names the collation or PTBR_BASE.
 */
#include "BancoColacao.h"

#include "Banco.h"

#include <QChar>
#include <QString>

#include <array>
#include <string>

#include <sqlite3.h>

namespace {

// Latin letters with accents fold to their base letter; the table covers Latin-1 and
// Latin Extended, beyond it only case is folded.
constexpr char16_t FimTabela = 0x0250;

// Built once on first use. For example, 'Ã' (U+00C3) decomposes to 'A' plus a tilde, keeps 'A',
// and folds to 'a'.
const std::array<char16_t, FimTabela> &tabelaBase()
{
    static const std::array<char16_t, FimTabela> tabela = [] {
        std::array<char16_t, FimTabela> t{};
        for (char16_t c = 0; c < FimTabela; ++c) {
            QChar ch(c);
            // Only canonical decompositions are reduced; any other character keeps its form and is
            // only case folded.
            if (ch.decompositionTag() == QChar::Canonical)
                ch = ch.decomposition().at(0);
            t[c] = ch.toCaseFolded().unicode();
        }
        return t;
    }();
    return tabela;
}

inline char16_t primario(char16_t c)
{
    if (c < FimTabela)
        return tabelaBase()[c];
    // A fold that would leave 16 bits keeps the unit as it is, so surrogate halves pass through
    // unchanged.
    return QChar::toCaseFolded(char32_t(c)) <= 0xFFFF ? char16_t(QChar::toCaseFolded(char32_t(c))) : c;
}

int compara(const char16_t *a, qsizetype na, const char16_t *b, qsizetype nb)
{
    const qsizetype n = qMin(na, nb);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t pa = primario(a[i]);
        const char16_t pb = primario(b[i]);
        if (pa != pb)
            return pa < pb ? -1 : 1;
    }
    // When one text is a prefix of the other by primary units, the shorter sorts first: "casa"
    // comes before "Casamento".
    if (na != nb)
        return na < nb ? -1 : 1;
    // Equal to a reader: the exact text keeps the order total and stable.
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

int comparaNoMotor(void *, int bytesA, const void *a, int bytesB, const void *b)
{
    // The collation is registered as UTF-16, so SQLite passes byte counts; halving them gives code
    // units.
    return compara(static_cast<const char16_t *>(a), bytesA / 2, static_cast<const char16_t *>(b), bytesB / 2);
}

void baseNoMotor(sqlite3_context *contexto, int, sqlite3_value **argumentos)
{
    // A NULL argument gives a NULL result, not empty text.
    if (sqlite3_value_type(argumentos[0]) == SQLITE_NULL) {
        sqlite3_result_null(contexto);
        return;
    }
    const auto *texto = static_cast<const char16_t *>(sqlite3_value_text16(argumentos[0]));
    // The byte count is read after sqlite3_value_text16 has converted the value, so it measures
    // the UTF-16 form.
    const int bytes = sqlite3_value_bytes16(argumentos[0]);
    std::u16string base(size_t(bytes / 2), u'\0');
    for (size_t i = 0; i < base.size(); ++i)
        base[i] = primario(texto[i]);
    sqlite3_result_text16(contexto, base.data(), int(base.size() * 2), SQLITE_TRANSIENT);
}

} // namespace

QString TextoBasePtBr(QStringView texto)
{
    // The mapping is one unit for one unit, so the result is as long as the input.
    QString base(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i)
        base[i] = QChar(primario(texto.utf16()[i]));
    return base;
}

QString EscapaPadraoLike(const QString &texto)
{
    QString padrao;
    padrao.reserve(texto.size());
    for (QChar c : texto) {
        // Example: "50%_a" becomes "50\%\_a". The backslash is escaped as well, so it matches only
        // itself under ESCAPE '\'.
        if (c == u'\\' || c == u'%' || c == u'_')
            padrao += u'\\';
        padrao += c;
    }
    return padrao;
}

int ComparaTextoPtBr(QStringView a, QStringView b) { return compara(a.utf16(), a.size(), b.utf16(), b.size()); }

bool RegistraColacaoPtBr(sqlite3 *db)
{
    // The function is registered only when the collation succeeded. SQLITE_DETERMINISTIC lets the
    // engine use it in indexes and constraints.
    return sqlite3_create_collation_v2(db, ColacaoPtBr.toLatin1().constData(), SQLITE_UTF16, nullptr, comparaNoMotor,
                                       nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "PTBR_BASE", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, baseNoMotor, nullptr, nullptr, nullptr) == SQLITE_OK;
}
