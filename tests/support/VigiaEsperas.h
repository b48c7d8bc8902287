#pragma once
// The waits of the data layer on a file another program holds, as the user lives them: when each
// began and ended, and whether the hourglass showed while it lasted. The program's own pointer
// (the forms layer's) still runs; this one only looks, after it.

#include "Banco.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QList>

class VigiaEsperas {
public:
    struct Espera {
        qint64 inicio = 0; // ms since the watch began
        qint64 fim = -1;   // -1 while it lasts
        bool ampulheta = false;
        qint64 duracao() const { return fim - inicio; }
    };

    VigiaEsperas() : m_anterior(AvisoEsperaArquivoAtual())
    {
        atual() = this;
        m_relogio.start();
        DefineAvisoEsperaArquivo(&aviso);
    }
    ~VigiaEsperas()
    {
        DefineAvisoEsperaArquivo(m_anterior);
        atual() = nullptr;
    }
    VigiaEsperas(const VigiaEsperas &) = delete;
    VigiaEsperas &operator=(const VigiaEsperas &) = delete;

    const QList<Espera> &esperas() const { return m_esperas; }
    void limpa() { m_esperas.clear(); }
    qint64 agora() const { return m_relogio.elapsed(); }
    // The waits that went without the hourglass, however short (how long a wait lasts is the
    // machine's), and those never ended.
    int semAmpulheta() const
    {
        int n = 0;
        for (const Espera &e : m_esperas)
            if (e.fim < 0 || !e.ampulheta)
                ++n;
        return n;
    }

private:
    static VigiaEsperas *&atual()
    {
        static VigiaEsperas *vigia = nullptr;
        return vigia;
    }
    static void aviso(bool esperando)
    {
        VigiaEsperas *v = atual();
        if (v->m_anterior)
            v->m_anterior(esperando);
        if (esperando) {
            // A program without windows has no pointer to show.
            const QCursor *cursor =
                qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::overrideCursor() : nullptr;
            v->m_esperas.append(Espera{v->agora(), -1, cursor && cursor->shape() == Qt::WaitCursor});
        } else if (!v->m_esperas.isEmpty() && v->m_esperas.last().fim < 0) {
            v->m_esperas.last().fim = v->agora();
        }
    }

    AvisoEsperaArquivo m_anterior;
    QElapsedTimer m_relogio;
    QList<Espera> m_esperas;
};
