#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// Fonts by the names the layouts use ("Arial", "MS Sans Serif", "Comic Sans MS"), mapped to the
// closest families the set-up installs: Liberation Sans has Arial's metrics; DejaVu Sans stands in
// for MS Sans Serif; Comic Neue for Comic Sans MS. Sizes are points at 96 dots per inch, the
// display the twips layouts were drawn for, so they are set in pixels.
namespace Caratteri {
QFont font(const QString &nome, double punti, bool grassetto = false);
QString famiglia(const QString &nome);
}

// Colours are written as the layouts give them: &H00BBGGRR, or RGB(r, g, b).
inline QColor coloreBGR(unsigned int bbggrr)
{
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}
