#pragma once

// What assistive technologies (screen readers, through AT-SPI) are told of the program's own
// controls, which Qt would otherwise report as plain "filler" panes: a window is a window; an image
// box that takes the focus is a push button (pressing it clicks it), any other a picture; each
// named by its accessible name, or else by its tooltip. Installed once, by the first window.
class QString;
class QWidget;

namespace Accessibilita {

void installa();

// Tells screen readers what a control now says while its name stays what it is (a page arrow, a
// search box, a status line named after its role): its description becomes the text, and the
// change is announced even when the text is the same as before (the same count after a new
// search). Qt 6 has no announcement of its own; a screen reader speaks the description change of
// the control that has the focus.
void annuncia(QWidget *controllo, const QString &testo);

} // namespace Accessibilita
