#pragma once
// Words of a PDF with their boxes, read back with poppler's pdftotext -bbox, and whether a
// value stands whole inside the box of its label. A text cut by a clip is still whole in the
// file's text, so only its box tells that it ran past its label's edge.

#include "DispositivoQt.h"

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>

struct PalavraPdf {
    QString texto;
    QRectF caixa; // points, from the page's top left
    int pagina;   // from 1
};

inline QList<PalavraPdf> PalavrasPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<PalavraPdf> palavras;
    int pagina = 0;
    static const QRegularExpression re(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        QString texto = m.captured(5);
        texto.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"));
        palavras.append({texto,
                         QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                         pagina});
    }
    return palavras;
}

// A rectangle of a page model drawn at that scale on a PDF page, in the page's points.
inline QRectF CaixaNoPdf(const QRectF &twips, double escala)
{
    const double margem = MargemPdfTwips / 20.0;
    return QRectF(margem + twips.x() * escala / 20.0, margem + twips.y() * escala / 20.0, twips.width() * escala / 20.0,
                  twips.height() * escala / 20.0);
}

// Empty when the value's words stand in a row on the page inside the box (half a point of slack
// across, each word's middle within the box's height); else what went wrong. A value found in
// several places passes when one of them is inside.
inline QString ForaDaCaixa(const QList<PalavraPdf> &palavras, int pagina, const QString &valor, const QRectF &caixa)
{
    const QStringList procuradas = valor.split(u' ', Qt::SkipEmptyParts);
    QList<PalavraPdf> daPagina;
    for (const PalavraPdf &p : palavras)
        if (p.pagina == pagina)
            daPagina << p;
    const auto dentro = [&caixa](const QRectF &c) {
        return c.left() >= caixa.left() - 0.5 && c.right() <= caixa.right() + 0.5 && c.center().y() >= caixa.top() &&
               c.center().y() <= caixa.bottom();
    };
    QString erro = QStringLiteral("\"%1\" not found whole on page %2").arg(valor).arg(pagina);
    for (qsizetype i = 0; i + procuradas.size() <= daPagina.size(); ++i) {
        bool emFila = true;
        for (qsizetype k = 0; k < procuradas.size() && emFila; ++k)
            emFila = daPagina[i + k].texto == procuradas[k];
        if (!emFila)
            continue;
        qsizetype k = 0;
        while (k < procuradas.size() && dentro(daPagina[i + k].caixa))
            ++k;
        if (k == procuradas.size())
            return QString();
        const QRectF &c = daPagina[i + k].caixa;
        erro = QStringLiteral("\"%1\" at %2..%3 × %4..%5, outside %6..%7 × %8..%9")
                   .arg(daPagina[i + k].texto)
                   .arg(c.left())
                   .arg(c.right())
                   .arg(c.top())
                   .arg(c.bottom())
                   .arg(caixa.left())
                   .arg(caixa.right())
                   .arg(caixa.top())
                   .arg(caixa.bottom());
    }
    return erro;
}
