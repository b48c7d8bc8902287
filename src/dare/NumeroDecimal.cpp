/*
 * Implements exact signed decimals as a sign, a string of decimal digits and a count of decimal
 * places, using schoolbook arithmetic on the digit strings. Every result passes through the
 * private constructor, which normalizes it: leading zeros and trailing decimal zeros are dropped,
 * and zero is stored only as a positive, empty magnitude with scale 0. Addition and comparison
 * first align both numbers to the larger scale by appending zeros. Division and rounding reduce to
 * an integer division rounded half away from zero.
 */
#include "NumeroDecimal.h"

#include "Erro.h"

#include <algorithm>

namespace {

// Magnitudes are strings of decimal digits, most significant first, without leading zeros.

std::string semZerosAEsquerda(std::string m)
{
    // An empty or all-zero string becomes the empty string, which stands for zero.
    const auto primeiro = m.find_first_not_of('0');
    return primeiro == std::string::npos ? std::string() : m.substr(primeiro);
}

// Without leading zeros, the longer magnitude is the larger one. Only equal lengths fall back to a
// character compare, which then orders the digits numerically.
int comparaMagnitude(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string somaMagnitude(const std::string &a, const std::string &b)
{
    std::string r;
    int vai = 0;
    // The loop walks from the least significant end and takes one extra step while a carry
    // remains. For 95 + 7: 5+7=12 writes 2 and carries 1, 9+1=10 writes 0 and carries 1, the extra
    // step writes 1, and reversing gives 102.
    for (size_t i = 0; i < std::max(a.size(), b.size()) || vai; ++i) {
        int s = vai;
        if (i < a.size())
            s += a[a.size() - 1 - i] - '0';
        if (i < b.size())
            s += b[b.size() - 1 - i] - '0';
        r.push_back(char('0' + s % 10));
        vai = s / 10;
    }
    std::reverse(r.begin(), r.end());
    return semZerosAEsquerda(r);
}

// a - b, with a >= b.
std::string subtraiMagnitude(const std::string &a, const std::string &b)
{
    std::string r;
    int emprestimo = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int d = (a[a.size() - 1 - i] - '0') - emprestimo;
        if (i < b.size())
            d -= b[b.size() - 1 - i] - '0';
        // A negative digit borrows ten from the next place. Because a >= b, no borrow is left at
        // the end. For 100 - 1 the digits 9, 9, 0 reverse to 099, which trims to 99.
        emprestimo = d < 0 ? 1 : 0;
        r.push_back(char('0' + d + 10 * emprestimo));
    }
    std::reverse(r.begin(), r.end());
    return semZerosAEsquerda(r);
}

std::string multiplicaMagnitude(const std::string &a, const std::string &b)
{
    if (a.empty() || b.empty())
        return {};
    // An m-digit by n-digit product fits in m+n digits. Digit i of a times digit j of b lands at
    // index i+j+1, counted from the most significant end, and carries are settled afterwards.
    std::vector<int> r(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            r[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    // Carries move left one place at a time, from the right. The product fits in the vector, so
    // r[0] ends as a single digit.
    for (size_t k = r.size() - 1; k > 0; --k) {
        r[k - 1] += r[k] / 10;
        r[k] %= 10;
    }
    std::string s;
    for (int d : r)
        s.push_back(char('0' + d));
    return semZerosAEsquerda(s);
}

std::string vezesPotenciaDeDez(const std::string &a, int expoente)
{
    // Zero stays empty instead of becoming a run of zeros.
    return a.empty() ? a : a + std::string(size_t(expoente), '0');
}

// Schoolbook long division; the divisor is not zero.
void divideMagnitude(const std::string &a, const std::string &b, std::string &quociente, std::string &resto)
{
    quociente.clear();
    resto.clear();
    for (char c : a) {
        // This brings down the next digit. The remainder is kept free of leading zeros so
        // comparaMagnitude's length test stays valid. Each quotient digit is found by at most nine
        // subtractions.
        resto = semZerosAEsquerda(resto + c);
        int d = 0;
        while (comparaMagnitude(resto, b) >= 0) {
            resto = subtraiMagnitude(resto, b);
            ++d;
        }
        quociente.push_back(char('0' + d));
    }
    quociente = semZerosAEsquerda(quociente);
}

// n / d rounded half away from zero (magnitudes only).
std::string divideArredondando(const std::string &n, const std::string &d)
{
    std::string q, r;
    divideMagnitude(n, d, q, r);
    // The quotient rounds up when twice the remainder reaches the divisor, that is, when the
    // fraction is at least one half. For 25/10: q=2, r=5, and 10 >= 10 gives 3. Callers apply the
    // sign, which makes this half away from zero.
    if (comparaMagnitude(somaMagnitude(r, r), d) >= 0)
        q = somaMagnitude(q, "1");
    return q;
}

[[noreturn]] void naoEhNumero(const QString &texto)
{
    throw Erro(NumeroErroDare::TiposIncompativeis,
               QStringLiteral("Tipos incompatíveis: \"%1\" não é um número.").arg(texto));
}

}

NumeroDecimal::NumeroDecimal(bool negativo, std::string digitos, int escala)
    : m_negativo(negativo), m_digitos(std::move(digitos)), m_escala(escala)
{
    normaliza();
}

void NumeroDecimal::normaliza()
{
    m_digitos = semZerosAEsquerda(m_digitos);
    // Trailing decimal zeros carry nothing; dropping them keeps the magnitudes short.
    while (m_escala > 0 && !m_digitos.empty() && m_digitos.back() == '0') {
        m_digitos.pop_back();
        --m_escala;
    }
    if (m_digitos.empty()) {
        m_negativo = false;
        m_escala = 0;
    }
}

NumeroDecimal NumeroDecimal::deInteiro(long long valor)
{
    const bool negativo = valor < 0;
    // Erasing the minus sign from to_string yields the magnitude without negating valor, so the
    // smallest long long works too.
    std::string s = std::to_string(valor);
    if (negativo)
        s.erase(0, 1);
    return NumeroDecimal(negativo, s, 0);
}

NumeroDecimal NumeroDecimal::deTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && t.at(i) == u'-') {
        negativo = true;
        ++i;
    }
    std::string digitos;
    int escala = 0;
    bool virgula = false;
    bool algumDigito = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // A second comma, a period or any other character reaches the throwing branch. "-0012,50"
        // reads the digits 001250 at scale 2, which normalize to 125 at scale 1.
        if (c == u',' && !virgula) {
            virgula = true;
        } else if (c >= u'0' && c <= u'9') {
            digitos.push_back(char(c.unicode()));
            algumDigito = true;
            if (virgula)
                ++escala;
        } else {
            naoEhNumero(texto);
        }
    }
    // A lone "-" or "," holds no digit and is refused rather than read as zero.
    if (!algumDigito)
        naoEhNumero(texto);
    return NumeroDecimal(negativo, digitos, escala);
}

NumeroDecimal NumeroDecimal::operator+(const NumeroDecimal &outro) const
{
    const int escala = std::max(m_escala, outro.m_escala);
    const std::string a = vezesPotenciaDeDez(m_digitos, escala - m_escala);
    const std::string b = vezesPotenciaDeDez(outro.m_digitos, escala - outro.m_escala);
    // Equal signs add the magnitudes. Different signs subtract the smaller magnitude from the
    // larger and keep the larger one's sign. For 1,5 + -2, the aligned magnitudes 15 and 20 give
    // -5 at scale 1, that is -0,5.
    if (m_negativo == outro.m_negativo)
        return NumeroDecimal(m_negativo, somaMagnitude(a, b), escala);
    if (comparaMagnitude(a, b) >= 0)
        return NumeroDecimal(m_negativo, subtraiMagnitude(a, b), escala);
    return NumeroDecimal(outro.m_negativo, subtraiMagnitude(b, a), escala);
}

NumeroDecimal NumeroDecimal::operator*(const NumeroDecimal &outro) const
{
    // Scales add: 1,5 * 0,25 is 15 * 25 = 375 at scale 3, that is 0,375.
    return NumeroDecimal(m_negativo != outro.m_negativo, multiplicaMagnitude(m_digitos, outro.m_digitos),
                         m_escala + outro.m_escala);
}

NumeroDecimal NumeroDecimal::divide(const NumeroDecimal &divisor, int casas) const
{
    if (divisor.zero())
        throw Erro(NumeroErroDare::DivisaoPorZero, QStringLiteral("Divisão por zero"));
    // (a / 10^sa) / (b / 10^sb) at 10^casas is a * 10^(casas + sb) / (b * 10^sa).
    const std::string n = vezesPotenciaDeDez(m_digitos, casas + divisor.m_escala);
    const std::string d = vezesPotenciaDeDez(divisor.m_digitos, m_escala);
    // For 2 / 3 at 2 places: n = 200 and d = 3 give 66 remainder 2. Since 4 >= 3 the result rounds
    // up to 67, which is 0,67.
    return NumeroDecimal(m_negativo != divisor.m_negativo, divideArredondando(n, d), casas);
}

NumeroDecimal NumeroDecimal::arredonda(int casas) const
{
    if (m_escala <= casas)
        return *this;
    // For 1,245 at 2 places: 1245 divided by 10 is 124 remainder 5, which rounds to 125, giving
    // 1,25.
    const std::string divisor = "1" + std::string(size_t(m_escala - casas), '0');
    return NumeroDecimal(m_negativo, divideArredondando(m_digitos, divisor), casas);
}

int NumeroDecimal::compara(const NumeroDecimal &outro) const
{
    // Zero is never negative after normalization, so a sign difference alone decides the order.
    if (m_negativo != outro.m_negativo)
        return m_negativo ? -1 : 1;
    const int escala = std::max(m_escala, outro.m_escala);
    const int c = comparaMagnitude(vezesPotenciaDeDez(m_digitos, escala - m_escala),
                                   vezesPotenciaDeDez(outro.m_digitos, escala - outro.m_escala));
    return m_negativo ? -c : c;
}

QString NumeroDecimal::texto(int casas, int minimoInteiros) const
{
    const NumeroDecimal r = arredonda(casas);
    // This restores the decimal zeros that normalization dropped, then pads to the minimum integer
    // digits. For 0,5 with casas 2 and minimoInteiros 1: 5 at scale 1 becomes 50, then 050, then
    // 0,50.
    std::string d = vezesPotenciaDeDez(r.m_digitos, casas - r.m_escala);
    const size_t largura = size_t(casas + minimoInteiros);
    if (d.size() < largura)
        d.insert(0, largura - d.size(), '0');
    QString s = QString::fromLatin1(d.data(), qsizetype(d.size()));
    if (casas > 0)
        s.insert(s.size() - casas, u',');
    if (r.m_negativo)
        s.prepend(u'-');
    return s;
}
