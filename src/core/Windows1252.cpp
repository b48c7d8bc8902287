/*
 * Encodes and decodes Windows-1252 by its own table: bytes below 0x80 and from 0xA0 up are their
 * Latin-1 code points, and only 0x80..0x9F go through faixa80. The encoder and the checks (byteDe,
 * carrega, primeiroNaoCarregado, PrimeiroForaDaLinha) share one rule: a character fits when
 * MesmoCodigo holds or faixa80 holds it. The other text helpers prepare input before it is
 * encoded. compoe joins accents to their letters, maiusculas capitalizes without leaving the code
 * page, and descreve and recusaCaracteres name the characters that do not fit in a message.
 */
#include "Windows1252.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {
// 0x80..0x9F. The five bytes the code page leaves undefined map to the control characters of
// the same value, as Windows itself decodes them, so that every byte survives a round trip.
constexpr std::array<char16_t, 32> faixa80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The inverse of byteDe for one byte: 0x80 gives U+20AC, while 0xE9 gives U+00E9 unchanged.
constexpr char16_t caractereDe(unsigned char b) { return (b >= 0x80 && b <= 0x9F) ? faixa80[b - 0x80] : char16_t(b); }

constexpr char Substituto = '?';
}

namespace Windows1252 {

int byteDe(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // A linear search of the 32 entries, where the index plus 0x80 is the byte; U+20AC at index 0
    // gives 0x80. A surrogate half is in no entry and gives -1.
    for (int i = 0; i < int(faixa80.size()); ++i)
        if (faixa80[i] == u)
            return 0x80 + i;
    return -1;
}

QByteArray codifica(const QString &texto)
{
    QByteArray bytes;
    // Sized once to the unit count, so each unit writes exactly one byte and a surrogate pair
    // becomes two substitutes.
    bytes.resize(texto.size());
    char *saida = bytes.data();
    for (QChar c : texto) {
        // The common case skips the table search.
        if (MesmoCodigo(c)) {
            *saida++ = char(c.unicode());
            continue;
        }
        const int b = byteDe(c);
        *saida++ = b < 0 ? Substituto : char(b);
    }
    return bytes;
}

QString decodifica(const QByteArray &bytes)
{
    // One unit per byte, filled in place, since caractereDe never yields a surrogate.
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar *saida = texto.data();
    for (char b : bytes)
        *saida++ = QChar(caractereDe(static_cast<unsigned char>(b)));
    return texto;
}


// Anything above 0xFFFF fails before the QChar cast, which would otherwise cut it down to a
// different unit.
bool carrega(char32_t c) { return c <= 0xFFFF && byteDe(QChar(char16_t(c))) >= 0; }

qsizetype primeiroNaoCarregado(QStringView texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (!MesmoCodigo(texto.at(i)) && byteDe(texto.at(i)) < 0)
            return i;
    return -1;
}

qsizetype PrimeiroForaDaLinha(QStringView texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // CR and LF pass MesmoCodigo, so only that branch needs to test for them.
        if (MesmoCodigo(c) ? c == u'\r' || c == u'\n' : byteDe(c) < 0)
            return i;
    }
    return -1;
}

QStringView CaractereEm(QStringView texto, qsizetype posicao)
{
    // posicao must lie inside texto. A high surrogate at the end, or one not followed by a low
    // half, gives one unit.
    const bool par = texto[posicao].isHighSurrogate() && posicao + 1 < texto.size() &&
                     texto[posicao + 1].isLowSurrogate();
    return texto.mid(posicao, par ? 2 : 1);
}

QString compoe(const QString &texto)
{
    // Nearly every text is already so; normalizing would copy it for nothing.
    if (std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x300; }))
        return texto;
    return texto.normalized(QString::NormalizationForm_C);
}

QString maiusculas(const QString &texto)
{
    // The simple mapping, unit by unit: one character in, one out, so a box's text keeps its
    // length ("ß" would become "SS"). A capital beyond the basic plane is never carried, so a
    // surrogate half may stay as it is.
    QString resultado = texto;
    for (QChar &c : resultado) {
        // For example, 'ÿ' (U+00FF) becomes 'Ÿ' (U+0178), which is carried at 0x9F. 'µ' maps to
        // U+039C, which is not carried, so it stays.
        const char32_t maiuscula = QChar::toUpper(char32_t(c.unicode()));
        if (maiuscula != c.unicode() && carrega(maiuscula))
            c = QChar(char16_t(maiuscula));
    }
    return resultado;
}

QString descreve(char32_t c)
{
    // toUpper also applies to the hex digits, so 0xe9 gives "U+00E9". A code above 0xFFFF simply
    // takes more digits.
    const QString codigo = QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    // These categories draw nothing readable on their own, so only the code is shown.
    case QChar::Other_NotAssigned: return codigo;
    default: return QLatin1Char('"') + QString::fromUcs4(&c, 1) + QStringLiteral("\" (") + codigo + QLatin1Char(')');
    }
}

Recusa recusaCaracteres(const QList<char32_t> &caracteres)
{
    QStringList nomes;
    QList<char32_t> vistos;
    for (const char32_t c : caracteres)
        if (!vistos.contains(c)) {
            vistos << c;
            nomes << descreve(c);
        }
    // One name takes the singular sentence. Otherwise the names are joined with commas, and the
    // last with " e ".
    if (nomes.size() == 1)
        return {QStringLiteral("O caractere ") + nomes.front() +
                    QStringLiteral(" não pode ser gravado nos arquivos do programa e foi recusado."),
                TituloAtencao};
    const QString ultimo = nomes.takeLast();
    return {QStringLiteral("Os caracteres ") + nomes.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo +
                QStringLiteral(" não podem ser gravados nos arquivos do programa e foram recusados."),
            TituloAtencao};
}

}

