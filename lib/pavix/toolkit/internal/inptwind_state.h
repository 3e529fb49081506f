// INPTWIND: the module's internal state, shared by the toolkit's modules and the tests
// inside the tree. Not installed: application programs use inptwind.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../inptwind.h"

namespace pavix {

// The input engine's internal state. The toolkit's modules and its tests use it;
// application programs use the routines and queries of inptwind.h.

// One field record.
struct InputField {
    int type = 0;  // base type, + 100 when protected
    int row = 0, col = 0, width = 0;
    int bcol = 0;     // normal attribute
    int word = 0;     // bits 0-9 restrict pool position (0 none); bit 11 auto advance;
                      // bit 12 auto exit (class 1); bit 13 class 2; bit 14 fixed choice
    int actcol = 0;   // active attribute
    int mactcol = 0;  // mouse-active attribute
    int hp = 0;       // hot position (fixed choice), + 100 with bracket colours
    int cp = 0;       // cursor position (fixed choice)
};

enum : int {
    kFieldAutoAdvance = 1 << 11,
    kFieldAutoExit = 1 << 12,
    kFieldClass2 = 1 << 13,
    kFieldFixedChoice = 1 << 14,
};

struct InputScreen {
    int length = 0;                  // 25, 43 or 50; 0 = not initialised
    std::vector<InputField> fields;  // field x is fields[x - 1]
    std::string hot;                 // go-to character of field x at hot[x - 1]
    std::string pool;                // restrict strings: length byte + characters each
    uint32_t options = 0;            // bit 1-10 F1-F10, 11 PgUp, 12 PgDn, 13 Esc ends the input
    bool stay = false;               // option "S"
    bool outside = false;            // option "O"
    int hotColor = 0;
    int openCount = 0;  // fields that are not protected
};

// The editing state of the current field (also used by NUMFORMAT and FIELDCHECK).
struct CurrentField {
    int screen = 0, number = 0;
    int type = 0;  // base type without the protected 100
    int width = 0;
    int length = 0;  // text length
    int cursor = 0;  // 0-based, at most the width
    bool insert = true;
    bool firstKey = false;
    int caseRule = 0;  // 0 none, 1 upper, 2 lower
    int numeric = 0;   // 0 text, 1 number, 2 date
    int decimals = 0;  // 30 for real numbers
    bool zeroPad = false;
    int autoAdvance = 0;  // 0 off, 1 armed, 2 fired
};

struct InputEngine {
    int dateFormat = 0;  // 1-6; 0 until INPTINIT
    char decimal = '.';
    int curStart = 0;
    int clears = 0;  // first-key clearing (the input dialog switches it off and back)
    int beep = 0;
    bool reasons = false;                        // refusals show their reason (setRefusalReasons)
    std::string unholdable;                      // setUnholdableNotice's text ("" none)
    InputScreen screens[kMessageBoxScreen + 1];  // 1-13 used
    int mouseField = 0;                          // the chosen mouse-select field
    CurrentField cur;
};
InputEngine& inputEngine();

// Resets the engine, as at program start. resetToolkit() (toolkit/toolkit.h) resets every
// module; tests use that one between cases.
void resetInputEngine();

}  // namespace pavix
