// What a program asks of the terminal and the toolkit beyond the classic behaviour. Every
// member's default is the classic one; a program sets what it wants and passes the options
// to installTerminal (terminal.h) or installBackend (platform.h).
#pragma once

#include <vector>

#include "../export.h"

PAVIX_API_BEGIN
namespace pavix {

struct TerminalOptions {
    // Signals. The terminal backend always takes the signals a terminal needs: the window
    // size (SIGWINCH), stop and continue (SIGTSTP, SIGCONT), hang-up, interrupt, terminate and
    // quit (SIGHUP, SIGINT, SIGTERM, SIGQUIT; each ends the program with status 128 + the
    // signal, the terminal restored). The fault signals (SIGSEGV, SIGABRT, ...) it takes only
    // where the program left their default action: the terminal is restored and the fault
    // takes its course. Every other signal stays as the program set it, unless named here:
    // allSignals takes every signal whose default ends a program (SIGPIPE, SIGUSR1, SIGUSR2,
    // SIGALRM, SIGPROF, the real-time signals, ...) and every fault signal; `signals` names
    // single ones. A signal taken ends the program as SIGTERM does. At release every
    // handler is again the one the program had before.
    bool allSignals = false;
    std::vector<int> signals{};  // {} so that designated initializers may leave it out

    // Toolkit errors: false (classic) shows the error box, waits for a key and then throws
    // ProgramStop; true throws ToolkitError (tallow.h) at once, nothing shown and no wait.
    bool throwErrors = false;

    // Keys typed ahead: false (classic) empties the keyboard whenever a field is entered;
    // true keeps them, so that "Tab Tab x" sent at once reaches the third field.
    bool keepTypeAhead = false;

    // Screen rows of the terminal backend: 0 chooses from PAVIX_ROWS (25, 43 or 50) or else
    // from the terminal's size (50 when it has at least 50 lines, 43 when at least 43,
    // otherwise 25); 25, 43 or 50 chooses that size. Fixed for the run. (A headless backend
    // has the rows it was made with.)
    int rows = 0;
};

// The options of the backend installed last (the defaults when none was given).
const TerminalOptions& terminalOptions();

// Whether the NO_COLOR environment variable's value (nullptr when it is not set) asks for no
// colour: set and not empty.
bool noColorSet(const char* value);

}  // namespace pavix
PAVIX_API_END
