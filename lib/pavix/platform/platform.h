// Choosing the backend behind the platform layer, and the program's start and stop.
#pragma once

#include <memory>

#include "backend.h"

namespace pavix {

// Installs a backend and resets every platform state (screen, keys, mouse, settings).
void installBackend(std::unique_ptr<Backend> backend);
Backend& backend();
bool hasBackend();
// Drops the backend (the terminal backend restores the terminal when it goes).
void releaseBackend();

}  // namespace pavix
