#pragma once

// The picture benchmarks' photographs.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSize>
#include <QString>

namespace Misure {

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
