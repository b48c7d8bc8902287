#pragma once
// The number of the Erro a call throws, 0 when it throws none.

#include "Erro.h"

#include <cstdint>

template <class F> int32_t ErroLancado(F &&chamada)
{
    try {
        chamada();
    } catch (const Erro &e) {
        return e.numero();
    }
    return 0;
}
