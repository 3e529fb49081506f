// Placeholder until the ncursesw backend lands.
#include "platform/terminal.h"

#include "platform/headless.h"

namespace pavix {

std::unique_ptr<Backend> makeTerminalBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace pavix
