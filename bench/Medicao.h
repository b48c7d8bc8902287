#pragma once
// How every benchmark turns runs into the figures it prints, so two benchmarks' medians mean the same.

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

// Milliseconds since the timer started.
inline double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The middle run (the upper one of an even count); 0 when nothing ran.
inline double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds of one call.
template <class F> double tempoDe(F &&trabalho)
{
    QElapsedTimer t;
    t.start();
    trabalho();
    return ms(t);
}

// Median milliseconds of `rodadas` calls.
template <class F> double medianaDe(int rodadas, F &&trabalho)
{
    std::vector<double> tempos;
    for (int r = 0; r < rodadas; ++r)
        tempos.push_back(tempoDe(trabalho));
    return mediana(std::move(tempos));
}

// Fastest of `rodadas` calls, in milliseconds.
template <class F> double melhorDe(int rodadas, F &&trabalho)
{
    double melhor = 1e9;
    for (int r = 0; r < rodadas; ++r)
        melhor = std::min(melhor, tempoDe(trabalho));
    return melhor;
}
