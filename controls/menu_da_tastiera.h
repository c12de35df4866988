#pragma once

// Every context menu of the program's windows opens from the keyboard as from the mouse: the Menu
// key and Shift+F10 ask the control with the focus for its menu (at its current entry, or its
// middle), whatever menu that control has, Qt's own or the program's. When the menu closes, by a
// choice or by Esc, the focus is where it was and shows as given by a key. Installed once, by the
// first window.
namespace MenuDaTastiera {

void installa();

} // namespace MenuDaTastiera
