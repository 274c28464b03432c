#pragma once
// Starts the program: the application object, the toolkit's font
// substitutions and message-box sink, then the main window's load.

#include <functional>

namespace ui {

int RunKonwerter(int argc, char** argv);

// From here on messages are shown in boxes, where a screen shows them; on the
// offscreen and minimal platforms nobody could answer one, and they stay on
// standard error.
void InstallMessageBoxes();

// Runs the start and the event loop. An error that escapes them never aborts
// the process: it is shown in a critical message box, or on standard error
// when memory ran out, and the status is 1.
int RunGuarded(const std::function<int()>& run);

}  // namespace ui
