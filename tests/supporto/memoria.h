#pragma once

// Peak resident memory of this process so far, in MB (the kernel's VmHWM), for the tests and
// benchmarks that bound or report what a road costs; azzeraPicco() starts it again from what the
// process holds now.

#include <QByteArray>
#include <QFile>

// A memory line of /proc/self/status ("VmHWM", "VmRSS"), in MB.
inline double statoMB(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray chiave = QByteArray(campo) + ':';
    for (const QByteArray &riga : f.readAll().split('\n'))
        if (riga.startsWith(chiave))
            return riga.mid(chiave.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

inline double piccoMB() { return statoMB("VmHWM"); }

// Resident memory of this process now, in MB (the kernel's VmRSS).
inline double residenteMB() { return statoMB("VmRSS"); }

inline void azzeraPicco()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
