// The toolkit as a whole.
#include "toolkit.h"
#include "tallow_state.h"
#include "inptwind_state.h"
#include "scroll_state.h"
#include "pulldown_state.h"
#include "tallow_dialogs_state.h"

namespace pavix {

void resetToolkit() {
    resetWindowManager();
    resetDialogs();
    resetInputEngine();
    resetScroll();
    resetPulldown();
}

}  // namespace pavix
