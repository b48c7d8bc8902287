#include "InsereTexto.h"

#include "MsgBox.h"

#include "Texto.h"
#include "Windows1252.h"

#include <QLineEdit>

namespace {
bool ehControle(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool carrega(char32_t c) { return !ehControle(c) && Windows1252::carrega(c); }

void recusa(const QList<char32_t> &caracteres)
{
    // Shown once the event that typed them is over: the box is not to lose the focus under it.
    CaixasAposEvento aposEvento;
    MostraRecusa(Windows1252::recusaCaracteres(caracteres));
}
}

void InsereNaLinha(QLineEdit *linha, const QString &texto, const EventoTecla &keyPress,
                   const std::function<void(QChar)> &poe)
{
    QString resto = Windows1252::compoe(EmUmaLinha(texto));
    if (!resto.isEmpty() && resto.at(0).isMark() && !linha->hasSelectedText() && linha->cursorPosition() > 0) {
        const int cursor = linha->cursorPosition();
        qsizetype marcas = 1;
        while (marcas < resto.size() && resto.at(marcas).isMark())
            ++marcas;
        const QString composto = Windows1252::compoe(linha->QLineEdit::text().mid(cursor - 1, 1) + resto.left(marcas));
        if (composto.size() == 1) {
            int codigo = composto.at(0).unicode();
            keyPress(codigo);
            if (carrega(char32_t(codigo))) {
                linha->setSelection(cursor - 1, 1);
                poe(QChar(char16_t(codigo)));
                resto = resto.mid(marcas);
            }
        }
    }
    QList<char32_t> recusados;
    for (qsizetype i = 0; i < resto.size(); ++i) {
        char32_t c = resto.at(i).unicode();
        if (resto.at(i).isHighSurrogate() && i + 1 < resto.size() && resto.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(resto.at(i), resto.at(i + 1));
            ++i;
        }
        // Beyond the 16-bit range no key code holds it, and the code page never does.
        if (c > 0xFFFF || QChar::isSurrogate(c) || ehControle(c)) {
            recusados << c;
            continue;
        }
        int codigo = int(c);
        keyPress(codigo);
        if (codigo < 0x20 || codigo > 0xFFFF)
            continue;
        if (!carrega(char32_t(codigo))) {
            recusados << char32_t(codigo);
            continue;
        }
        poe(QChar(char16_t(codigo)));
    }
    if (!recusados.isEmpty())
        recusa(recusados);
}

bool AdmiteTecla(int codigo)
{
    if (codigo < 0 || carrega(char32_t(codigo)))
        return true;
    recusa({char32_t(codigo)});
    return false;
}

bool TeclaComoTexto(const QString &textoTecla)
{
    if (textoTecla.isEmpty() || std::any_of(textoTecla.cbegin(), textoTecla.cend(), [](QChar c) {
            return c.unicode() < 0x20 || c.unicode() == 0x7F;
        }))
        return false;
    return textoTecla.size() > 1 || textoTecla.at(0).isMark();
}
