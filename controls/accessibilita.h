#pragma once

// What assistive technologies (screen readers, through AT-SPI) are told of the program's own
// controls, which Qt would otherwise report as plain "filler" panes: a window is a window; an image
// box that takes the focus is a push button (pressing it clicks it), any other a picture; each
// named by its accessible name, or else by its tooltip. Installed once, by the first window.
namespace Accessibilita {

void installa();

} // namespace Accessibilita
