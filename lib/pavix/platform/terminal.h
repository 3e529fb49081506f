// The terminal backend: the cell screen and input over ncursesw.
#pragma once

#include <memory>

#include "backend.h"

namespace pavix {

std::unique_ptr<Backend> makeTerminalBackend();

}  // namespace pavix
