#pragma once
// A message box as its user meets it, however long its text: whole inside the screen's available
// area with every button, its text scrolled by the keyboard down to the last line and back, and
// the long notices that try it. Each check returns what is wrong, empty when nothing is.

#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

inline QString DescreveRetangulo(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The box (by its frame as the caller sees it: the X server's, or the box's own) and each of its
// buttons inside the area.
inline QString ForaDaArea(QMessageBox *caixa, const QRect &quadro, const QRect &area)
{
    if (!area.contains(quadro))
        return QStringLiteral("box %1 on a screen area of %2").arg(DescreveRetangulo(quadro), DescreveRetangulo(area));
    for (QAbstractButton *botao : caixa->buttons()) {
        const QRect r(botao->mapToGlobal(QPoint(0, 0)), botao->size());
        if (!botao->isVisible() || !area.contains(r) || !quadro.contains(r))
            return QStringLiteral("button \"%1\" at %2 in a box of %3 on a screen area of %4")
                .arg(botao->text(), DescreveRetangulo(r), DescreveRetangulo(quadro), DescreveRetangulo(area));
    }
    return {};
}

// The text scrolls, and the keys a user scrolls with, pressed where the box has its focus, take it
// a page down, to its last line (Ctrl+End) and back to its first (Ctrl+Home).
inline QString RolaAteOFim(QMessageBox *caixa)
{
    auto *texto = caixa->findChild<QAbstractScrollArea *>(QStringLiteral("txtMensagem"));
    if (!texto || !texto->isVisible())
        return QStringLiteral("no text view");
    QScrollBar *barra = texto->verticalScrollBar();
    if (!barra->isVisible() || barra->maximum() <= 0)
        return QStringLiteral("no scroll bar (%1 to %2)").arg(barra->minimum()).arg(barra->maximum());
    QWidget *foco = caixa->focusWidget() ? caixa->focusWidget() : caixa;
    QTest::keyClick(foco, Qt::Key_PageDown);
    if (barra->value() == 0)
        return QStringLiteral("Page Down did not scroll");
    QTest::keyClick(foco, Qt::Key_End, Qt::ControlModifier);
    if (auto *simples = qobject_cast<QPlainTextEdit *>(texto)) {
        QTextCursor fim(simples->document());
        fim.movePosition(QTextCursor::End);
        const QRect linha = simples->cursorRect(fim);
        if (!simples->viewport()->rect().contains(linha))
            return QStringLiteral("last line at %1 in a view of %2 after Ctrl+End")
                .arg(DescreveRetangulo(linha), DescreveRetangulo(simples->viewport()->rect()));
    } else if (barra->value() != barra->maximum()) {
        return QStringLiteral("Ctrl+End scrolled to %1 of %2").arg(barra->value()).arg(barra->maximum());
    }
    QTest::keyClick(foco, Qt::Key_Home, Qt::ControlModifier);
    if (barra->value() != 0)
        return QStringLiteral("Ctrl+Home scrolled to %1").arg(barra->value());
    return {};
}

// The text view has laid out no more of the text than about its view shows: a notice of thousands
// of lines comes as soon as a short one, on any machine. Read from the view's own paragraphs, those
// whose lines exist; the view lays out a page ahead, and the paragraph cut at the bottom.
inline QString DispostoAlemDaVista(QMessageBox *caixa)
{
    auto *texto = caixa->findChild<QPlainTextEdit *>(QStringLiteral("txtMensagem"));
    if (!texto || !texto->isVisible())
        return QStringLiteral("no text view");
    int dispostos = 0;
    int paragrafos = 0;
    for (QTextBlock b = texto->document()->begin(); b.isValid(); b = b.next(), ++paragrafos)
        if (b.layout() && b.layout()->lineCount() > 0)
            ++dispostos;
    const int naVista = texto->viewport()->height() / texto->fontMetrics().lineSpacing() + 1;
    if (dispostos > 2 * naVista + 1)
        return QStringLiteral("%1 of %2 paragraphs laid out for a view of %3 lines")
            .arg(dispostos)
            .arg(paragrafos)
            .arg(naVista);
    return {};
}

// A notice of one paragraph per month, as the older notices were, of `paragrafos` paragraphs.
inline QString AvisoDeParagrafos(int paragrafos)
{
    QString texto = QStringLiteral("As declarações abaixo guardam valores que o arquivo de exportação não comporta. "
                                   "Eles foram exportados como cada item diz:");
    for (int i = 0; i < paragrafos; ++i)
        texto += QStringLiteral("\n\nInscrição Estadual %1, referência %2/%3:\n- Retificadora (página A), "
                                "vazio: exportado como \"N\"")
                     .arg(100000000000000 + i / 120)
                     .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                     .arg(2000 + i / 12 % 10);
    return texto + QStringLiteral("\n\nCorrija esses valores na digitação das declarações.");
}

// The same notice cut to exactly `caracteres` characters.
inline QString AvisoDeCaracteres(qsizetype caracteres)
{
    QString texto = AvisoDeParagrafos(int(caracteres / 100) + 1);
    texto.truncate(caracteres);
    return texto;
}
