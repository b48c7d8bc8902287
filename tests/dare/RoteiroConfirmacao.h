#pragma once
// Answers the modal DARE confirmation dialog in tests: each time the dialog is shown, the
// next scripted action runs on it (type a date, confirm, cancel).

#include "frmConfirmaDare.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

class RoteiroConfirmacao {
public:
    using Acao = std::function<void(frmConfirmaDare &)>;

    RoteiroConfirmacao()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { verifica(); });
        m_timer.start();
    }

    RoteiroConfirmacao &espera(Acao acao)
    {
        m_acoes.append(std::move(acao));
        return *this;
    }
    int mostradas() const { return m_mostradas; }
    // What the dialog showed each time: principal and receita.
    QStringList vistos;

    static Acao confirma()
    {
        return [](frmConfirmaDare &d) { d.findChild<QPushButton *>(QStringLiteral("cmdConfirmar"))->click(); };
    }
    static Acao cancela()
    {
        return [](frmConfirmaDare &d) { d.findChild<QPushButton *>(QStringLiteral("cmdCancelar"))->click(); };
    }

private:
    void verifica()
    {
        // While shown modal the dialog is not in the window registry.
        auto *d = qobject_cast<frmConfirmaDare *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) {
            m_atual = nullptr;
            return;
        }
        if (m_atual == d)
            return;
        // Focus moves reach the fields only once the dialog is active, as when a person types.
        if (!d->isActiveWindow())
            return;
        m_atual = d;
        ++m_mostradas;
        vistos << d->findChild<QLineEdit *>(QStringLiteral("txtValorPrincipalOriginal"))->text() + QLatin1Char(' ') +
                      d->findChild<QLineEdit *>(QStringLiteral("txtReceita"))->text();
        const Acao acao = m_acoes.isEmpty() ? cancela() : m_acoes.takeFirst();
        acao(*d);
        if (!d->isVisible())
            m_atual = nullptr;
    }

    QTimer m_timer;
    QList<Acao> m_acoes;
    QPointer<frmConfirmaDare> m_atual;
    int m_mostradas = 0;
};
