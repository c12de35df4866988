#pragma once

// What every benchmark shares: the median of repeated timings and a timer read in milliseconds.
// QtCore only, so the archive benchmark needs nothing more; the photograph writer is in foto_camera.h.

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace Misure {

inline double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

inline double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The median time of `giri` runs of f, each told its round (so a round can pick a size of its own).
inline double misura(const std::function<void(int)> &f, int giri)
{
    std::vector<double> tempi;
    for (int g = 0; g < giri; ++g) {
        QElapsedTimer t;
        t.start();
        f(g);
        tempi.push_back(ms(t));
    }
    return mediana(tempi);
}

// The median time of `giri` runs of f, each after `prima`, which is not timed (a cache emptied).
inline double misura(const std::function<void()> &f, int giri, const std::function<void()> &prima = {})
{
    std::vector<double> tempi;
    for (int g = 0; g < giri; ++g) {
        if (prima)
            prima();
        QElapsedTimer t;
        t.start();
        f();
        tempi.push_back(ms(t));
    }
    return mediana(tempi);
}

} // namespace Misure
