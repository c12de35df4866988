#pragma once

#include <QPixmap>

// The glossary's background: an open ring-bound notebook on a dark cover, two cream pages with
// faint ruling, the rings along the spine. Drawn at the window's client size, 1024 x 720.
namespace Quaderno {

// Centre of the spine, in pixels from the left: the rings lie on it.
inline constexpr double xAnelli = 410;

QPixmap sfondo();

} // namespace Quaderno
