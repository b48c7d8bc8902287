#pragma once
// What a start-up run tells the benchmark that started it: each step's time on the monotonic
// clock parent and child share, then "pronto" once the main window has been shown and its first
// paint has reached the window. Header only: the bare window's program links nothing but Qt.

#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

// Milliseconds on the monotonic clock.
inline double agoraMonotonico()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline void marcaArranque(const char *nome)
{
    std::printf("marco %s %.4f\n", nome, agoraMonotonico());
    std::fflush(stdout);
}

// Installed on the application: marks the start-up window shown ("carga") and hidden
// ("splash"), the main window shown ("mostrada") and, after its first paint on screen (not one
// into a picture while hidden) and the flush that follows it, "pintada"; then prints the main
// window's size and ends the process.
class VigiaArranque : public QObject {
public:
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        if (!alvo->isWidgetType() || !static_cast<QWidget *>(alvo)->isWindow())
            return false;
        auto *janela = static_cast<QWidget *>(alvo);
        const QEvent::Type tipo = evento->type();
        if (alvo->inherits("frmAbertura") && (tipo == QEvent::Show || tipo == QEvent::Hide))
            marcaArranque(tipo == QEvent::Show ? "carga" : "splash");
        else if (qobject_cast<QMainWindow *>(alvo) && tipo == QEvent::Show)
            marcaArranque("mostrada");
        else if (qobject_cast<QMainWindow *>(alvo) && tipo == QEvent::Paint && janela->isVisible() && !m_pintando) {
            m_pintando = true;
            // Runs once the paint under way, and the flush of what it drew, are over.
            QTimer::singleShot(0, janela, [janela] {
                marcaArranque("pintada");
                std::printf("tamanho %d %d\npronto\n", janela->width(), janela->height());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_pintando = false;
};
