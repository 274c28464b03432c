#pragma once
// Starting another program, and this one's end.

#include <string>

namespace platform {

// Starts program (a path) in folder, on its own and not waited for: in a
// session of its own, with no signal blocked and every signal at its default
// action, whatever this program blocks or ignores for itself (it blocks the
// exit signals for the thread that closes its ports, and ignores SIGXFSZ).
// False when no process could be made; a program that cannot be run simply
// ends at once.
bool StartDetached(const std::string& program, const std::string& folder);

// Set where the user's close of the program is accepted (its main window
// unloaded): from then on no message box shows and no exchange with the
// converter starts, while what is running winds down. Tests set it back.
void SetProgramEnding(bool ending);
bool ProgramEnding();

}  // namespace platform
