// The dialogs: internal state of the toolkit module, shared by the toolkit's modules and the tests
// inside the tree. Not installed: application programs use tallow_dialogs.h.
#pragma once

#include <string>

#include "../tallow_dialogs.h"

namespace pavix {

// The dialogs' internal state. The toolkit's modules and its tests use it.

// State of the dialogs between calls.
struct DialogState {
    std::string options;  // from INPTDIALOGSET, for one input dialog
    std::string restrict;
    int openButtons = 0;  // buttons of the input dialog whose window 21 is still open
};
DialogState& dialogs();
// Resets the dialogs' state, as at program start (resetToolkit() resets every module).
void resetDialogs();

}  // namespace pavix
