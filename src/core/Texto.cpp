#include "Texto.h"

#include "Erro.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {
const QString Digitos = QStringLiteral("0123456789");
constexpr QChar Virgula = u',';
constexpr QChar Ponto = u'.';
constexpr QChar Menos = u'-';
constexpr int DigitosSignificativos = 15;

bool teclaPermitida(int tecla, const QString &permitidos)
{
    return tecla > 0 && tecla <= 0xFFFF && permitidos.contains(QChar(char16_t(tecla)));
}
}

QString AparaBrancos(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio) == u' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1) == u' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QString SubstituiTexto(QString texto, const QString &busca, const QString &troca)
{
    if (texto.isEmpty() || busca.isEmpty())
        return texto;
    // A replacement that holds the search text would make the restarting search endless;
    // replacing each occurrence once is the only sensible answer there.
    if (troca.contains(busca))
        return texto.replace(busca, troca);
    // Restarting at the beginning finds nothing before the last replacement but what it
    // could have joined, so the search may resume just before it.
    qsizetype pos = texto.indexOf(busca);
    while (pos >= 0) {
        texto.replace(pos, busca.size(), troca);
        pos = texto.indexOf(busca, qMax<qsizetype>(0, pos - busca.size() + 1));
    }
    return texto;
}

QString CompletaEspacosDireita(const QString &texto, int largura)
{
    if (texto.size() >= largura)
        return texto;
    return texto + QString(largura - texto.size(), u' ');
}

QString CompletaZerosEsquerda(const QString &texto, int largura)
{
    const QString aparado = AparaBrancos(texto);
    if (aparado.size() > largura)
        throw Erro(NumeroErro::ArgumentoInvalido,
                   QStringLiteral("Chamada de procedimento ou argumento inválido: \"%1\" não cabe em %2 posições.")
                       .arg(aparado)
                       .arg(largura));
    return QString(largura - aparado.size(), u'0') + aparado;
}

QString RetiraZerosEsquerda(const QString &texto)
{
    if (texto.isEmpty())
        return texto;
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == u'0')
        ++i;
    return i == texto.size() ? QStringLiteral("0") : texto.mid(i);
}

QString FormataValor(QString &valor)
{
    if (valor.isEmpty() || valor == u"0")
        return QStringLiteral("0,00");
    valor.remove(Ponto);

    const qsizetype virgula = valor.indexOf(Virgula); // -1 when none
    const QString inteiros = virgula < 0 ? valor : valor.left(virgula);

    QString resultado = virgula == 0 ? QStringLiteral("0") : QString();
    int tomados = 0;
    for (qsizetype i = inteiros.size() - 1; i >= 0; --i) {
        resultado.prepend(inteiros.at(i));
        ++tomados;
        const bool restamAlgarismos = i > 0 && !(i == 1 && inteiros.at(0) == Menos);
        if (tomados % 3 == 0 && restamAlgarismos)
            resultado.prepend(Ponto);
    }
    resultado += Virgula;

    const QString decimais = virgula < 0 ? QString() : valor.mid(virgula + 1);
    if (decimais.isEmpty())
        resultado += QStringLiteral("00");
    else if (decimais.size() == 1)
        resultado += decimais + u'0';
    else
        resultado += decimais.left(2);
    return resultado;
}

std::optional<double> TextoParaNumero(const QString &texto)
{
    QString t = texto.trimmed();
    t.remove(Ponto);
    t.replace(Virgula, Ponto);
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {

// A finite amount other than zero rounded to 15 significant digits: the digits, the first never
// "0", and where the decimal point goes.
struct Significativos {
    bool negativo = false;
    char algarismos[DigitosSignificativos];
    int expoente = 0; // the point goes after algarismos[expoente]; -1 puts it before them

    // The digit at a position counted as algarismos is: "0" on either side of them.
    char algarismo(int i) const { return i >= 0 && i < DigitosSignificativos ? algarismos[i] : '0'; }
};

Significativos significativos(double valor)
{
    if (!std::isfinite(valor))
        throw Erro(NumeroErro::ArgumentoInvalido,
                   QStringLiteral("Chamada de procedimento ou argumento inválido: valor não numérico."));
    // The scientific form rounds to 15 significant digits ("d.dddddddddddddde±x") without any
    // locale; the plain form is laid out from it by the callers, never with an exponent.
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, DigitosSignificativos - 1);
    if (r.ec != std::errc())
        throw Erro(NumeroErro::ArgumentoInvalido,
                   QStringLiteral("Chamada de procedimento ou argumento inválido: valor não convertido."));
    Significativos s;
    const char *p = buf;
    s.negativo = *p == '-';
    p += s.negativo;
    int n = 0;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.' && n < DigitosSignificativos)
            s.algarismos[n++] = *p;
    const bool expoenteNegativo = p + 1 < r.ptr && p[1] == '-';
    int expoente = 0;
    for (p += 2; p < r.ptr; ++p)
        expoente = expoente * 10 + (*p - '0');
    s.expoente = expoenteNegativo ? -expoente : expoente;
    return s;
}

} // namespace

QString NumeroParaTexto(double valor)
{
    if (valor == 0)
        return QStringLiteral("0"); // also for -0
    const Significativos s = significativos(valor);
    // The integer digits (one "0" when the amount is below one), then the decimals without the
    // zeros that end them.
    const int inteiros = std::max(s.expoente + 1, 1);
    int fim = DigitosSignificativos;
    while (fim > 0 && s.algarismos[fim - 1] == '0')
        --fim;
    const int decimais = std::max(fim - 1 - s.expoente, 0);
    QString texto;
    texto.reserve(1 + inteiros + 1 + decimais);
    if (s.negativo)
        texto += Menos;
    const int primeiro = s.expoente + 1 - inteiros;
    for (int i = 0; i < inteiros; ++i)
        texto += QLatin1Char(s.algarismo(primeiro + i));
    if (decimais > 0) {
        texto += Virgula;
        for (int i = 0; i < decimais; ++i)
            texto += QLatin1Char(s.algarismo(s.expoente + 1 + i));
    }
    return texto;
}

QString ValorArmazenadoParaTexto(const QString &armazenado, ZerosValor zeros)
{
    QString digitos = AparaBrancos(armazenado);
    if (digitos.isEmpty())
        return QString();
    if (zeros == ZerosValor::Retirados)
        digitos = RetiraZerosEsquerda(digitos);
    // Something before the comma even for an amount of centavos only.
    digitos = digitos.rightJustified(3, u'0');
    QString valor = digitos.left(digitos.size() - 2) + Virgula + digitos.right(2);
    return FormataValor(valor);
}

void AcrescentaValorArquivo(QString &texto, double valor, int largura)
{
    // Most amounts of a file are zero: "000" padded, without formatting it.
    if (valor == 0 && largura >= 3) {
        texto.resize(texto.size() + largura, u'0');
        return;
    }
    // The integer digits and the first two decimals of the plain form with 15 significant
    // digits: the money text of the amount without its points and comma ("0" below one).
    char centavos[DigitosSignificativos + 330];
    int n = 0;
    bool negativo = false;
    // Nearly every stored amount is whole centavos c, at most 15 digits: then the double
    // nearest to c/100 has c/100 as its 15-digit form, and the centavos are c, uncut.
    const double inteiros = std::round(valor * 100);
    if (std::abs(inteiros) < 1e15 && inteiros / 100 == valor) {
        negativo = inteiros < 0;
        auto c = static_cast<qint64>(std::abs(inteiros));
        char invertidos[16];
        int k = 0;
        do {
            invertidos[k++] = char('0' + c % 10);
            c /= 10;
        } while (c > 0);
        for (; k < 3; ++k)
            invertidos[k] = '0';
        while (k > 0)
            centavos[n++] = invertidos[--k];
    } else {
        const Significativos s = significativos(valor);
        negativo = s.negativo;
        for (int i = std::min(s.expoente, 0); i <= s.expoente + 2; ++i)
            centavos[n++] = s.algarismo(i);
    }
    // A negative amount that cuts to zero hundredths keeps its sign ("-000"), as the form has it.
    const int tamanho = n + negativo;
    if (tamanho > largura) {
        // The shared padding refuses it with its own message.
        CompletaZerosEsquerda(QString(negativo ? QStringLiteral("-") : QString()) + QLatin1String(centavos, n),
                              largura);
        return;
    }
    const qsizetype inicio = texto.size();
    texto.resize(inicio + largura, u'0');
    QChar *saida = texto.data() + inicio + (largura - tamanho);
    if (negativo)
        *saida++ = Menos;
    for (int i = 0; i < n; ++i)
        *saida++ = QLatin1Char(centavos[i]);
}

QString FormataValorArquivo(double valor, int largura)
{
    QString texto;
    AcrescentaValorArquivo(texto, valor, largura);
    return texto;
}

int FiltraTeclaDecimalTexto(int tecla, const QString &textoAtual)
{
    if (tecla == TeclaBackspace)
        return tecla;
    const QString permitidos = textoAtual.contains(Virgula) ? Digitos : Digitos + Virgula;
    return teclaPermitida(tecla, permitidos) ? tecla : 0;
}

int FiltraTeclaNumericaTexto(int tecla)
{
    if (tecla == TeclaBackspace)
        return tecla;
    return teclaPermitida(tecla, Digitos) ? tecla : 0;
}

namespace {

bool quebraDeLinha(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028) ||
           c == QChar(0x2029);
}

} // namespace

QString LinhasEmUma(const QString &texto)
{
    if (std::none_of(texto.cbegin(), texto.cend(), quebraDeLinha))
        return texto;
    QString linha;
    linha.reserve(texto.size());
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && quebraDeLinha(texto.at(inicio)))
        ++inicio;
    while (fim > inicio && quebraDeLinha(texto.at(fim - 1)))
        --fim;
    for (qsizetype i = inicio; i < fim; ++i) {
        const QChar c = texto.at(i);
        if (!quebraDeLinha(c)) {
            linha += c;
        } else if (!linha.endsWith(u' ')) {
            // One blank between the lines, none beside one already there.
            while (i + 1 < fim && quebraDeLinha(texto.at(i + 1)))
                ++i;
            if (i + 1 < fim && texto.at(i + 1) != u' ')
                linha += u' ';
        }
    }
    return linha;
}

QString EmUmaLinha(const QString &texto)
{
    if (!texto.contains(u'\t'))
        return LinhasEmUma(texto);
    QString semTab = texto;
    return LinhasEmUma(semTab.replace(u'\t', u' '));
}
