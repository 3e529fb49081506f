// The program stop: raised by the toolkit error routine, the window list and outside signals.
// The real program catches it at the top, restores the terminal and exits with `status`;
// tests catch it to check what stopped the program.
#pragma once

#include <stdexcept>
#include <string>

#include "../export.h"

PAVIX_API_BEGIN
namespace pavix {

struct ProgramStop : std::runtime_error {
    int status;      // exit status of the process
    int error;       // toolkit error number, 0 when the stop is not a toolkit error
    ProgramStop(int status_, int error_, const std::string& why)
        : std::runtime_error(why), status(status_), error(error_) {}
};

// Thrown by the headless backend when its script has run out while the program still
// waits for input: a test that forgot a key fails with this message instead of hanging.
struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace pavix
PAVIX_API_END
