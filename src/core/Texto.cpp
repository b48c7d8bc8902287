#include "Texto.h"

#include "Erro.h"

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

QString NumeroParaTexto(double valor)
{
    if (!std::isfinite(valor))
        throw Erro(NumeroErro::ArgumentoInvalido,
                   QStringLiteral("Chamada de procedimento ou argumento inválido: valor não numérico."));
    if (valor == 0)
        return QStringLiteral("0"); // also for -0

    // Scientific form rounded to 15 significant digits ("d.dddddddddddddde±x"), then laid out
    // in plain notation ourselves: never an exponent, and no locale involved.
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, DigitosSignificativos - 1);
    if (r.ec != std::errc())
        throw Erro(NumeroErro::ArgumentoInvalido,
                   QStringLiteral("Chamada de procedimento ou argumento inválido: valor não convertido."));
    const QString cientifico = QString::fromLatin1(buf, r.ptr - buf);
    const qsizetype e = cientifico.indexOf(u'e');
    const bool negativo = cientifico.startsWith(Menos);
    QString algarismos = cientifico.left(e);
    algarismos.remove(Ponto);
    algarismos.remove(Menos);
    const int expoente = cientifico.mid(e + 1).toInt();

    // The decimal point goes after algarismos[expoente].
    QString inteiros, decimais;
    if (expoente < 0) {
        inteiros = QStringLiteral("0");
        decimais = QString(-expoente - 1, u'0') + algarismos;
    } else if (expoente + 1 >= algarismos.size()) {
        inteiros = algarismos + QString(expoente + 1 - algarismos.size(), u'0');
    } else {
        inteiros = algarismos.left(expoente + 1);
        decimais = algarismos.mid(expoente + 1);
    }
    while (decimais.endsWith(u'0'))
        decimais.chop(1);

    QString texto = negativo ? QStringLiteral("-") : QString();
    texto += inteiros;
    if (!decimais.isEmpty())
        texto += Virgula + decimais;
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

QString FormataValorArquivo(double valor, int largura)
{
    // Most amounts of a file are zero: "000" padded, without formatting it.
    if (valor == 0 && largura >= 3)
        return QString(largura, u'0');
    QString texto = NumeroParaTexto(valor);
    QString centavos = FormataValor(texto);
    centavos.remove(Ponto);
    centavos.remove(Virgula);
    // A negative amount that cuts to zero hundredths is zero: no "-000" in a file.
    if (centavos.startsWith(Menos) && centavos.count(u'0') == centavos.size() - 1)
        centavos.remove(0, 1);
    return CompletaZerosEsquerda(centavos, largura);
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
