// The terminal backend: the cell screen and input over a terminal described by terminfo.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "backend.h"

namespace pavix {

// What makeTerminalBackend throws when no terminal can be used (none to open, or one whose
// TERM cannot place the cursor or clear the screen); what() says why.
struct TerminalUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The terminal of standard input and output when both are terminals; otherwise (one of
// them redirected, as in `app > out`) the controlling terminal /dev/tty.
std::unique_ptr<Backend> makeTerminalBackend();
// The terminal open on descriptor fd, read and written through it; the caller keeps the
// descriptor (it is not closed).
std::unique_ptr<Backend> makeTerminalBackend(int fd);
// The terminal device at path (e.g. "/dev/tty" or "/dev/pts/3"), opened for reading and
// writing and closed when the backend goes.
std::unique_ptr<Backend> makeTerminalBackend(const std::string& path);

}  // namespace pavix
