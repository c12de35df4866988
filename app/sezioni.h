#pragma once

// Registers every window of the program with the window runtime, so the menu can open them by name.
void registraFinestre();
