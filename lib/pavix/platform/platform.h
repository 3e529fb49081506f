// Choosing the backend behind the platform layer, and the program's start and stop.
#pragma once

#include <memory>

#include "../export.h"
#include "backend.h"
#include "options.h"

PAVIX_API_BEGIN
namespace pavix {

// Installs a backend and resets every platform state (screen, keys, mouse, settings). The
// screen has the backend's rows (screenRows); the options' toolkit choices apply from now.
void installBackend(std::unique_ptr<Backend> backend, const TerminalOptions& options = {});
Backend& backend();
bool hasBackend();
// Drops the backend (the terminal backend restores the terminal when it goes).
void releaseBackend();
// The same as the program ends: the signals the terminal's keys send (SIGINT, SIGQUIT,
// SIGTSTP) are held from before the terminal is given back until the process exits, so that
// a Ctrl+C still on its way to the program, or typed meanwhile, cannot change how it ends.
// For the last release before the program exits with its status.
void releaseBackendAtExit();

}  // namespace pavix
PAVIX_API_END
