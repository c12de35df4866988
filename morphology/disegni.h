#pragma once

#include <QPixmap>

// The lessons window's own artwork, in the program's botanical palette.
namespace DisegniMorfologia {

QPixmap sfondo();                  // 1024 x 715: the whole client area
QPixmap freccia(bool avanti);      // 24 x 24: the forward and back arrows

} // namespace DisegniMorfologia
