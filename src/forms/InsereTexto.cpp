#include "InsereTexto.h"

#include "MsgBox.h"

#include "Texto.h"
#include "Windows1252.h"

#include <QLineEdit>

#include <algorithm>

namespace {
bool ehControle(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool carrega(char32_t c) { return !ehControle(c) && Windows1252::carrega(c); }

void conta(const Veredito &recusa)
{
    // Shown once the event that typed them is over: the box is not to lose the focus under it.
    CaixasAposEvento aposEvento;
    MostraRecusa(recusa);
}
}

void InsereNaLinha(QLineEdit *linha, const QString &texto, const EventoTecla &keyPress, const PoeTexto &poe)
{
    const quint64 caixasAntes = CaixasPedidas();
    QString resto = Windows1252::compoe(EmUmaLinha(texto));
    if (!resto.isEmpty() && resto.at(0).isMark() && !linha->hasSelectedText() && linha->cursorPosition() > 0) {
        const int cursor = linha->cursorPosition();
        qsizetype marcas = 1;
        while (marcas < resto.size() && resto.at(marcas).isMark())
            ++marcas;
        const QString composto = Windows1252::compoe(linha->QLineEdit::text().mid(cursor - 1, 1) + resto.left(marcas));
        if (composto.size() == 1) {
            int codigo = composto.at(0).unicode();
            if (keyPress)
                keyPress(codigo);
            if (carrega(char32_t(codigo))) {
                linha->setSelection(cursor - 1, 1);
                poe(QString(QChar(char16_t(codigo))));
                resto = resto.mid(marcas);
            }
        }
    }
    // A key-press event may read the box as each key leaves it (a second comma refused): then each
    // character goes in before the next is judged. Without one, what passes goes in at once, so a
    // long text is laid out once and the box changes once.
    QString aceitos;
    QList<qsizetype> origens; // where each character of aceitos stood in the text
    QList<std::pair<qsizetype, char32_t>> recusados;
    qsizetype limite = -1;  // where the box's room ran out
    qsizetype fimPosto = 0; // just past the last character the box took
    bool cortado = false;
    if (!keyPress)
        aceitos.reserve(resto.size());
    for (qsizetype i = 0; i < resto.size(); ++i) {
        const qsizetype inicio = i;
        char32_t c = resto.at(i).unicode();
        if (resto.at(i).isHighSurrogate() && i + 1 < resto.size() && resto.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(resto.at(i), resto.at(i + 1));
            ++i;
        }
        // Beyond the 16-bit range no key code holds it, and the code page never does.
        if (!(c > 0xFFFF || QChar::isSurrogate(c) || ehControle(c))) {
            int codigo = int(c);
            if (keyPress)
                keyPress(codigo);
            if (codigo < 0x20 || codigo > 0xFFFF)
                continue;
            c = char32_t(codigo);
        }
        if (!carrega(c)) {
            recusados.append({inicio, c});
            continue;
        }
        const QChar aceito{char16_t(c)};
        if (!keyPress) {
            aceitos += aceito;
            origens << inicio;
            continue;
        }
        if (limite < 0) {
            const Colocados colocado = poe(QString(aceito));
            if (colocado.postos > 0) {
                fimPosto = i + 1;
                if (colocado.cheio)
                    limite = fimPosto;
                continue;
            }
            limite = fimPosto;
        }
        if (!aceito.isSpace()) {
            cortado = true;
            break;
        }
    }
    if (!aceitos.isEmpty()) {
        const Colocados colocado = poe(aceitos);
        const qsizetype postos = std::clamp<qsizetype>(colocado.postos, 0, aceitos.size());
        if (postos < aceitos.size() || colocado.cheio)
            limite = postos > 0 ? origens.at(postos - 1) + 1 : 0;
        cortado = std::any_of(aceitos.cbegin() + postos, aceitos.cend(), [](QChar c) { return !c.isSpace(); });
    }
    // What lay past the box's room is not named: it is the text cut. Blanks lost there are no
    // loss, as leaving the field trims them.
    QList<char32_t> nomeados;
    for (const auto &[onde, c] : std::as_const(recusados)) {
        if (limite < 0 || onde < limite)
            nomeados << c;
        else if (!QChar::isSpace(c))
            cortado = true;
    }
    // The box's own rule told the user of what went in, and dealt with it (an amount cell refuses
    // the whole text): one box for one paste.
    if (CaixasPedidas() != caixasAntes)
        return;
    conta(RecusaInsercao(nomeados, cortado));
}

Colocados InsereAteOLimite(QLineEdit *linha, const QString &texto)
{
    const qsizetype ocupado = linha->QLineEdit::text().size() - linha->selectedText().size();
    const qsizetype cabe = std::clamp<qsizetype>(linha->maxLength() - ocupado, 0, texto.size());
    if (cabe > 0)
        linha->insert(cabe == texto.size() ? texto : texto.left(cabe));
    return {cabe, ocupado + cabe >= linha->maxLength()};
}

Veredito RecusaInsercao(const QList<char32_t> &recusados, bool cortado)
{
    if (recusados.isEmpty() && !cortado)
        return std::nullopt;
    if (recusados.isEmpty())
        return Recusa{MsgTextoCortado, TituloAtencao};
    Recusa recusa = Windows1252::recusaCaracteres(recusados);
    if (cortado)
        recusa.texto = MsgTextoCortado + u'\n' + recusa.texto;
    return recusa;
}

bool AdmiteTecla(int codigo)
{
    if (codigo < 0 || carrega(char32_t(codigo)))
        return true;
    conta(Windows1252::recusaCaracteres({char32_t(codigo)}));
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
