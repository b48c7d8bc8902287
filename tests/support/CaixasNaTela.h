#pragma once
// The program's real message boxes, answered as a user answers them: each box, once it is up, is
// read (title and text) and answered with Enter on its default button. A fault of a box shown
// from inside a control's event shows only with a real box: it takes the focus and runs an event
// loop of its own.

#include <QApplication>
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

class CaixasNaTela : public QObject {
public:
    // PELMORA_CAIXA_ESPERA (ms): each box stays up that long first, to be looked at.
    CaixasNaTela() : m_espera(qEnvironmentVariableIntValue("PELMORA_CAIXA_ESPERA"))
    {
        connect(&m_vigia, &QTimer::timeout, this, &CaixasNaTela::olha);
        m_vigia.start(10);
    }
    // Each box answered, as "title|text".
    const QStringList &vistas() const { return m_vistas; }
    // A box whose text starts so is answered with the button of this caption ("&Não") instead.
    CaixasNaTela &responde(const QString &texto, const QString &botao)
    {
        m_respostas.insert(texto, botao);
        return *this;
    }

private:
    void olha()
    {
        auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!caixa || !caixa->isVisible() || m_respondida == caixa)
            return;
        if (m_vista != caixa) {
            m_vista = caixa;
            m_desde.start();
        }
        if (m_desde.elapsed() < m_espera)
            return;
        m_respondida = caixa;
        m_vistas << caixa->windowTitle() + u'|' + caixa->text();
        for (auto r = m_respostas.cbegin(); r != m_respostas.cend(); ++r)
            if (caixa->text().startsWith(r.key()))
                for (QAbstractButton *b : caixa->buttons())
                    if (b->text() == r.value()) {
                        b->click();
                        return;
                    }
        QTest::keyClick(caixa->focusWidget() ? caixa->focusWidget() : caixa, Qt::Key_Return);
    }

    QTimer m_vigia;
    QStringList m_vistas;
    QHash<QString, QString> m_respostas;
    QPointer<QMessageBox> m_respondida;
    QPointer<QMessageBox> m_vista;
    QElapsedTimer m_desde;
    int m_espera;
};
