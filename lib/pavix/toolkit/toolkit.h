// The whole toolkit for application programs: the window manager and its dialogs, the
// input-field engine, the scrolling list and the menu bar, each with its own header, and
// the helpers they share. Each module header also stands alone.
#pragma once

#include "../export.h"
#include "common.h"
#include "inptwind.h"
#include "pulldown.h"
#include "scroll.h"
#include "tallow.h"
#include "tallow_dialogs.h"

PAVIX_API_BEGIN
namespace pavix {

// Resets the state of every toolkit module (window manager, dialogs, input engine,
// scrolling list, menu bar) as at program start: no window table, no input screens, no
// menu bar, INITWIND and INPTINIT not yet called. The screen is not touched. Tests call it
// between cases.
void resetToolkit();

}  // namespace pavix
PAVIX_API_END
