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

}  // namespace pavix
PAVIX_API_END
