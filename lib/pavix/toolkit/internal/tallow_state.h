// TALLOW: the module's internal state, shared by the toolkit's modules and the tests
// inside the tree. Not installed: application programs use tallow.h.
#pragma once

#include <cstdint>
#include <string>

#include "../tallow.h"

namespace pavix {

// The window manager's internal state. The toolkit's modules and its tests use it;
// application programs use the routines and queries of tallow.h.

// The window word of a reserved area (PLACEWIND): the area is saved but is no window.
constexpr int kReservedArea = 1000;

// One window record of the window table.
struct WindowRecord {
    int top = 0;  // outer rectangle (frame plus shadow); 0 = slot free
    int left = 0;
    int width = 0;
    int rows = 0;
    int attr = 0;
    int word = 0;    // kReservedArea marks a reserved area, otherwise the attribute
    int kind = 0;    // the MAKEWIND border code
    int shadow = 0;  // shadow kind 0-4
};

// The window manager's state and the toolkit settings other modules share.
struct Toolkit {
    int initialised = 0;
    int sound = 0;
    int shadowAttr = 0;
    int mono = 0;
    int bracket = 0;

    WindowRecord windows[kWindowSlots];
    std::string saved[kWindowSlots];  // saved backgrounds: char, attr per cell, row by row

    // Active window: number (-1 none) and working geometry.
    int active = -1;
    int top = 0, left = 0, width = 0, rows = 0, attr = 0, kind = 0;

    int callerContext = kProgramCall;  // a CallerContext
    int dialogContext = kNoDialog;     // a DialogContext
    int status = 0;                    // window status while a window is placed
    int lineKind = 0, shadowKind = 0;

    int mouseRowOffset = 0;  // left by MOUSEWIND: pointer offsets in the window
    int mouseColOffset = 0;

    int menuRow = 0, menuCol = 0, menuWidth = 0;  // the menu bar (window 24)

    int infoRow = 0, infoCol = 0, infoWidth = 0, infoAttr = 0;  // the information line (window 25)
    std::string infoPrefix;

    // The notice (showNotice): where it stands, what it covers, when it came.
    struct Notice {
        bool shown = false;
        int row = 0, col = 0, width = 0;
        std::string under;  // saveArea of the cells it covers
        int32_t since = 0;
        int attr = 112;  // its colours where there is no information line
    } notice;
};
Toolkit& toolkit();

// Resets the window manager's state, as at program start. resetToolkit() (toolkit/toolkit.h)
// resets every module; tests use that one between cases.
void resetWindowManager();

}  // namespace pavix
