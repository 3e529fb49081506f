// The terminal backend: the cell screen and input over a terminal described by terminfo.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "../export.h"
#include "backend.h"
#include "options.h"

PAVIX_API_BEGIN
namespace pavix {

// What makeTerminalBackend throws when no terminal can be used (none to open, or one whose
// TERM cannot place the cursor or clear the screen); what() says why.
struct TerminalUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The terminal of standard input and output when both are terminals; otherwise (one of
// them redirected, as in `app > out`) the controlling terminal /dev/tty.
std::unique_ptr<Backend> makeTerminalBackend();
std::unique_ptr<Backend> makeTerminalBackend(const TerminalOptions& options);
// The terminal open on descriptor fd, read and written through it; the caller keeps the
// descriptor (it is not closed).
std::unique_ptr<Backend> makeTerminalBackend(int fd, const TerminalOptions& options = {});
// The terminal device at path (e.g. "/dev/tty" or "/dev/pts/3"), opened for reading and
// writing and closed when the backend goes.
std::unique_ptr<Backend> makeTerminalBackend(const std::string& path, const TerminalOptions& options = {});
// installBackend(makeTerminalBackend(options), options): the terminal of standard input and
// output (or /dev/tty) with the options for the terminal and the toolkit.
void installTerminal(const TerminalOptions& options = {});

// The screen's rows: `asked` when it is 25, 43 or 50; else PAVIX_ROWS (env) when set (25, 43
// or 50; anything else throws TerminalUnavailable); else 50 for a terminal of at least 50
// lines, 43 for at least 43, otherwise 25.
int chooseScreenRows(int asked, const char* env, int terminalLines);

}  // namespace pavix
PAVIX_API_END
