// PULLDOWN: the module's internal state, shared by the toolkit's modules and the tests
// inside the tree. Not installed: application programs use pulldown.h.
#pragma once

#include <string>
#include <vector>

#include "../pulldown.h"

namespace pavix {

// The menu bar's internal state. The toolkit's modules and its tests use it; application
// programs use the routines and queries of pulldown.h.

// The bar tables and the run state.
struct PullDown {
    int count = 0;  // number of menus; 0 until MAKEMENU
    int row = 0, col = 0, width = 0;
    std::string barText;             // exactly `width` characters
    std::string hotLetters;          // menu k's hot letter is hotLetters[k - 1]
    std::vector<int> slotCol;        // menu k's title slot begins at column slotCol[k - 1]
    std::vector<int> dropWidth;      // width of menu k's drop-down window
    std::vector<int> itemCount;      // number of items of menu k
    std::vector<int> titlePos;       // menu k's title is lines[titlePos[k - 1] - 1]
    std::vector<std::string> lines;  // every description line before "ENDPULL", trimmed
    std::string states;              // one byte per entry of `lines`: 0 available, else attribute

    int dropOpen = 0;                // 1 while the drop-down of the last choice is on the screen
    int lastMenu = 0, lastItem = 0;  // what the last run returned
    int endedAtBar = 0;              // 1 when the last run ended at the bar level (no drop-down)
};
PullDown& pulldown();
// Resets the bar tables and the run state, as at program start (resetToolkit() resets every
// module).
void resetPulldown();

}  // namespace pavix
