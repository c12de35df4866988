#pragma once

// What every benchmark shares: the median of repeated timings, a timer read in milliseconds, and
// photograph-like JPEGs to time against.

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

namespace Misure {

inline double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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

// A photograph-like JPEG: `tratti` random strokes over a colour picked by `i`, because flat colours
// decode faster than real pictures.
inline bool scriviFoto(const QString &file, int i, QSize s, int tratti)
{
    QImage img(s, QImage::Format_RGB32);
    QPainter p(&img);
    QRandomGenerator rng(quint32(i + 1));
    p.fillRect(img.rect(), QColor::fromHsv(i * 37 % 360, 120, 200));
    for (int k = 0; k < tratti; ++k) {
        p.setPen(QColor::fromHsv(int(rng.bounded(360)), 150, int(rng.bounded(256))));
        p.drawLine(int(rng.bounded(s.width())), int(rng.bounded(s.height())), int(rng.bounded(s.width())),
                   int(rng.bounded(s.height())));
    }
    p.end();
    return img.save(file, "JPEG", 85);
}

} // namespace Misure
