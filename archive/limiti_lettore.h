#pragma once

#include <QtGlobal>

// The most the Access reader is ever given, by the program or, run by hand, by itself: past a
// minute no real archive needs more (the largest known reads in one second), and 4 GB covers an
// Access file of the format's largest size.
namespace LimitiLettore {
inline constexpr int TempoMassimo = 60000;                   // milliseconds
inline constexpr qint64 MemoriaMassima = qint64(4) << 30;    // bytes of address space
} // namespace LimitiLettore
