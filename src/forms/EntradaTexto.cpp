#include "EntradaTexto.h"

#include "TextoInteiro.h"

#include "Foco.h"
#include "InsereTexto.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>

#include <utility>

EntradaTexto::EntradaTexto(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_semChange)
            emit Change();
    });
}

int EntradaTexto::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void EntradaTexto::setSelStart(int inicio) { setCursorPosition(qBound(0, inicio, text().size())); }

int EntradaTexto::SelLength() const { return hasSelectedText() ? selectedText().size() : 0; }

void EntradaTexto::setSelLength(int tamanho)
{
    const int inicio = SelStart();
    setSelection(inicio, qBound(0, tamanho, text().size() - inicio));
}

int EntradaTexto::CodigoTecla(const QKeyEvent *evento)
{
    const int tecla = evento->key();
    if (tecla == Qt::Key_Backspace)
        return TeclaBackspace;
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
        return TeclaEnter;
    if (tecla == Qt::Key_Escape)
        return TeclaEscape;
    if ((evento->modifiers() & Qt::ControlModifier) && tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
        return tecla - Qt::Key_A + 1;
    const QString texto = evento->text();
    if (texto.size() == 1 && texto.at(0).unicode() >= 0x20 && texto.at(0).unicode() != 0x7F)
        return texto.at(0).unicode();
    return 0;
}

void EntradaTexto::insereComoDigitado(const QString &texto)
{
    EventoTecla keyPress;
    if (isSignalConnected(QMetaMethod::fromSignal(&EntradaTexto::KeyPress)))
        keyPress = [this](int &codigo) { emit KeyPress(codigo); };
    InsereNaLinha(this, texto, keyPress, [this](const QString &t) { return poeTexto(t); });
}

Colocados EntradaTexto::poeTexto(const QString &texto) { return InsereAteOLimite(this, texto); }

bool EntradaTexto::editaSemDigitar(QKeyEvent *) { return false; }

void EntradaTexto::colaFiltrado()
{
    if (!isReadOnly())
        insereComoDigitado(QApplication::clipboard()->text());
}

void EntradaTexto::keyPressEvent(QKeyEvent *evento)
{
    // Selecting all or copying types nothing, so no key filter stands in its way: a digits-only
    // box would drop their control codes and the old value could not be selected to replace it.
    if (evento->matches(QKeySequence::SelectAll) || evento->matches(QKeySequence::Copy)) {
        QLineEdit::keyPressEvent(evento);
        return;
    }
    if (TeclaComoTexto(evento->text())) {
        if (!isReadOnly())
            insereComoDigitado(evento->text());
        return;
    }
    int codigo = CodigoTecla(evento);
    if (codigo == 0) {
        // Shift+Insert pastes without a key code: it goes through the filter all the same.
        if (evento->matches(QKeySequence::Paste)) {
            colaFiltrado();
            return;
        }
        if (!editaSemDigitar(evento))
            QLineEdit::keyPressEvent(evento);
        return;
    }
    const int original = codigo;
    emit KeyPress(codigo);
    if (codigo == 0) {
        // Esc types nothing: a filter that drops it leaves it to the window's cancel button.
        if (original == TeclaEscape)
            evento->ignore();
        return;
    }
    if (codigo == TeclaColar) {
        colaFiltrado();
        return;
    }
    if (codigo >= 0x20) {
        if (!isReadOnly() && AdmiteTecla(codigo))
            poeTexto(QString(QChar(codigo)));
        return;
    }
    if (codigo == original && !editaSemDigitar(evento))
        QLineEdit::keyPressEvent(evento);
}

void EntradaTexto::inputMethodEvent(QInputMethodEvent *evento)
{
    const QString confirmado = evento->commitString();
    if (confirmado.isEmpty()) {
        QLineEdit::inputMethodEvent(evento);
        return;
    }
    QInputMethodEvent semTexto(evento->preeditString(), evento->attributes());
    QLineEdit::inputMethodEvent(&semTexto);
    insereComoDigitado(confirmado);
}

void EntradaTexto::contextMenuEvent(QContextMenuEvent *evento)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString textoColar = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction *acao : menu->actions()) {
        if (acao->text().section(QLatin1Char('\t'), 0, 0) != textoColar)
            continue;
        acao->setObjectName(QStringLiteral("edit-paste"));
        disconnect(acao, &QAction::triggered, nullptr, nullptr);
        connect(acao, &QAction::triggered, this, &EntradaTexto::colaFiltrado);
    }
    menu->popup(evento->globalPos());
}

void EntradaTexto::dropEvent(QDropEvent *evento)
{
    if (evento->source() == this || !evento->mimeData()->hasText() || isReadOnly()) {
        QLineEdit::dropEvent(evento);
        return;
    }
    setCursorPosition(cursorPositionAt(evento->position().toPoint()));
    insereComoDigitado(evento->mimeData()->text());
    evento->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void EntradaTexto::mousePressEvent(QMouseEvent *evento)
{
    // A box that selects its whole text on entry keeps it selected when the entry came with
    // this click: the press would put the caret where it fell, after the value typing must replace.
    const bool entrou = std::exchange(m_entrouPeloClique, false);
    if (entrou && evento->button() == Qt::LeftButton && evento->modifiers() == Qt::NoModifier && !text().isEmpty() &&
        selectedText() == text()) {
        evento->accept();
        return;
    }
    QLineEdit::mousePressEvent(evento);
}

void EntradaTexto::mouseReleaseEvent(QMouseEvent *evento)
{
    // The middle button pastes the selection on X11: same filter.
    QClipboard *area = QApplication::clipboard();
    if (evento->button() == Qt::MiddleButton && area->supportsSelection()) {
        if (!isReadOnly()) {
            setCursorPosition(cursorPositionAt(evento->position().toPoint()));
            insereComoDigitado(area->text(QClipboard::Selection));
        }
        evento->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(evento);
}

void EntradaTexto::focusInEvent(QFocusEvent *evento)
{
    m_entrouPeloClique = evento->reason() == Qt::MouseFocusReason;
    QLineEdit::focusInEvent(evento);
    ControleSaida::instancia().entrou(this, evento, [this] {
        // Entered with its whole text selected (Tab, or the program sending the user here): the
        // entry rule may show the text otherwise (an amount without its points), and what is
        // typed next must still replace it.
        const bool tudo = !text().isEmpty() && selectedText() == text();
        emit GotFocus();
        if (tudo && hasFocus() && selectedText() != text())
            selectAll();
    });
}

void EntradaTexto::focusOutEvent(QFocusEvent *evento)
{
    QLineEdit::focusOutEvent(evento);
    ControleSaida::instancia().saiu(this, evento, [this] { emit LostFocus(); });
}

bool EntradaTexto::event(QEvent *evento)
{
    if (evento->type() == QEvent::ToolTip && echoMode() == QLineEdit::Normal) {
        QStyleOptionFrame opcao;
        initStyleOption(&opcao);
        const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &opcao, this) - textMargins();
        // Qt leaves a margin of two pixels on each side of the text.
        if (MostraTextoInteiro(this, static_cast<QHelpEvent *>(evento), displayText(), area.width() - 4))
            return true;
    }
    return QLineEdit::event(evento);
}
