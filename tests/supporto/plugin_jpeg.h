#pragma once

// Whether Qt's JPEG image plugin was ever loaded into this process: the program decodes every JPEG
// file through its own bounded reader, and a plugin in the process means some path went round it.
#include <QFile>

inline bool pluginJpegCaricato()
{
    QFile f(QStringLiteral("/proc/self/maps"));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("libqjpeg");
}
