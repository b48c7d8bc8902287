#pragma once
// What the user waits for when a window opens: from the click until the window has been
// painted once. Both sides of a window's benchmark stop at the same mark.
//
//     EsperaPintura pintura([](QObject *o) { return dynamic_cast<frmX *>(o) != nullptr; });
//     pintura.arma();          // before the click
//     clique();
//     pintura.espera();        // the events run until frmX has been painted

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

#include <cstdio>
#include <cstdlib>
#include <functional>

class EsperaPintura : public QObject {
public:
    explicit EsperaPintura(std::function<bool(QObject *)> ehAlvo) : m_ehAlvo(std::move(ehAlvo)) {}

    void arma()
    {
        m_pintado = false;
        QCoreApplication::instance()->installEventFilter(this);
    }

    // The paint of a window draws its children in the same pass: its first paint is the first
    // whole picture. A window painted while the click still ran (a handler that lets the events
    // run) is not yet shown whole: what the handler changed after is painted once the events run
    // again, and that paint is the mark; when nothing was left to paint, the handler's end was.
    void espera()
    {
        const bool pintadoNoClique = m_pintado;
        m_pintado = false;
        QElapsedTimer limite;
        limite.start();
        for (int volta = 0; !m_pintado; ++volta) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (pintadoNoClique && volta >= 1 && !m_pintado)
                break;
            if (limite.elapsed() > 20000) {
                std::fprintf(stderr, "the window was never painted\n");
                std::exit(1);
            }
        }
        QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint && !m_pintado && m_ehAlvo(objeto))
            m_pintado = true;
        return false;
    }

private:
    std::function<bool(QObject *)> m_ehAlvo;
    bool m_pintado = false;
};
