// The toolkit as a whole.
#include "toolkit.h"

namespace pavix {

void resetToolkit() {
    resetWindowManager();
    resetDialogs();
    resetInputEngine();
    resetScroll();
    resetPulldown();
}

}  // namespace pavix
