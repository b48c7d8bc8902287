#pragma once
// Every pass of the event loop (processEvents, sync, a nested exec) that this thread begins inside
// a statement of the data file or its wait on a busy file, while the object lives. There must be
// none: what such a pass dispatched (a key, a click, a close, a timer) would run inside the write.
// Every test program also stops at the first one (sempre/DespachoVigiado.cpp).

#include "Banco.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>

#include <array>
#include <functional>

class VigiaDespacho {
public:
    VigiaDespacho()
        : m_conexoes(conecta([this] {
              if (ChamadaDeDadosEmCurso())
                  ++m_dentro;
          }))
    {}
    ~VigiaDespacho()
    {
        for (const QMetaObject::Connection &c : m_conexoes)
            QObject::disconnect(c);
    }
    VigiaDespacho(const VigiaDespacho &) = delete;
    VigiaDespacho &operator=(const VigiaDespacho &) = delete;

    // Passes of the loop begun inside a data call.
    int dentroDeChamada() const { return m_dentro; }

    // Runs `aoPassar` as each pass of this thread's event loop begins.
    static std::array<QMetaObject::Connection, 2> conecta(const std::function<void()> &aoPassar)
    {
        QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
        if (!d)
            return {};
        return {QObject::connect(d, &QAbstractEventDispatcher::awake, d, aoPassar, Qt::DirectConnection),
                QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, aoPassar, Qt::DirectConnection)};
    }

private:
    int m_dentro = 0;
    std::array<QMetaObject::Connection, 2> m_conexoes;
};
