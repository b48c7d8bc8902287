/*
 * Checks each message box against the queue espera fills, in order, while the constructor's
 * responder is in place; the destructor fails the test with every mismatch gathered plus each
 * expected box never shown.
 */
#include "RoteiroMsgBox.h"

#include <QTest>

// For example, a CR followed by LF becomes "<CR><LF>".
QString Visivel(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\r'), QStringLiteral("<CR>"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<LF>"));
    return t;
}

RoteiroMsgBox::RoteiroMsgBox()
    : m_guarda(InstalaRespondedorMsgBox, [this](const PedidoMsgBox &p) { return responde(p); })
{}

RoteiroMsgBox::~RoteiroMsgBox()
{
    for (const Caixa &c : m_esperadas)
        m_falhas << QStringLiteral("box not shown: [%1] \"%2\"").arg(c.titulo, Visivel(c.texto));
    if (!m_falhas.isEmpty())
        QTest::qFail(qPrintable(falhas()), __FILE__, __LINE__);
}

RoteiroMsgBox &RoteiroMsgBox::espera(const QString &texto, const QString &titulo, int resposta, int estilo)
{
    m_esperadas.append(Caixa{texto, titulo, resposta, estilo});
    return *this;
}

int RoteiroMsgBox::responde(const PedidoMsgBox &p)
{
    m_mostradas.append(p);
    if (m_esperadas.isEmpty()) {
        const QString f = QStringLiteral("unexpected box: [%1] \"%2\"").arg(p.titulo, Visivel(p.texto));
        m_falhas << f;
        QTest::qFail(qPrintable(f), __FILE__, __LINE__);
        // With no box expected, a box with only OK is answered OK and any other box Cancel.
        return (p.botoes() == vbOKOnly) ? vbOK : vbCancel;
    }
    const Caixa c = m_esperadas.takeFirst();
    // Text and title must match exactly, and a style of -1 skips the style check; a differing box
    // still uses up its expectation and gets its answer.
    if (c.texto != p.texto || c.titulo != p.titulo || (c.estilo >= 0 && c.estilo != p.estilo)) {
        const QString f =
            QStringLiteral("box differs:\n  expected [%1] \"%2\" style %3\n  shown    [%4] \"%5\" style %6")
                .arg(c.titulo, Visivel(c.texto))
                .arg(c.estilo)
                .arg(p.titulo, Visivel(p.texto))
                .arg(p.estilo);
        m_falhas << f;
        QTest::qFail(qPrintable(f), __FILE__, __LINE__);
    }
    return c.resposta;
}
