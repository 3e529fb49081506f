// The toolkit as a whole.
#include "toolkit.h"
#include "internal/inptwind_state.h"
#include "internal/pulldown_state.h"
#include "internal/scroll_state.h"
#include "internal/tallow_dialogs_state.h"
#include "internal/tallow_state.h"

namespace pavix {

// Hands the work to five module resets in turn, from the window manager to the menu bar, and keeps
// no state itself.
void resetToolkit() {
    resetWindowManager();
    resetDialogs();
    resetInputEngine();
    resetScroll();
    resetPulldown();
}

}  // namespace pavix
