// The toolkit's ready-made dialogs: a row of push buttons, the message box (window 22)
// and the one-field input dialog (window 21). Application programs include this header
// (or toolkit/toolkit.h). They report how they ended with the input engine's action codes
// (pavix::ActionCode in toolkit/inptwind.h).
//
// Arrays are 0-based vectors: labels[0] is button 1, textLines[0] is message line 1. An empty
// `textLines` vector is a message box without text lines.
#pragma once

#include <string>
#include <vector>

#include "../export.h"
#include "inptwind.h"
#include "tallow.h"

PAVIX_API_BEGIN
namespace pavix {

// Defines and runs a row of 1-10 buttons across `width` columns from absolute (row, col),
// spaced evenly, in attribute `attr`; with `hotcol` 2 or more each label's first letter is
// its hot letter in that colour. `options`: the letters of SCREENINIT, plus "T".
// Returns the chosen button (1 = first) for Enter, Space, its hot letter or a click; 27 for
// Esc with "E" in `options`; 200 for a click outside with "O"; -1..-12 for F1-F10, PgUp and
// PgDn when enabled; 14 or 15 with "T" for Shift+Tab on the first or Tab on the last button.
// With `options` "VIEW" the buttons are only shown (result 1). The cursor is put back.
// Errors: 12 the row is off the screen or the buttons do not fit; 14 fewer than 1 or more
// than 10 labels.
int BUTTONROW(const std::vector<std::string>& labels, int row, int col, int width, int attr, int hotcol,
              const std::string& options);

// Shows `textLines` above a button row in window 22 and returns what the button row returned.
// The box is made at (tr, lc) (100 centres it) in attribute `wcol` with border `border`,
// wide enough for the title, the lines and the buttons; `hotcol` is the buttons' hot colour
// as for BUTTONROW. A line "-" is a divider, a line starting with "@" is centred. The
// warning tone sounds. Esc answers 27 only when `esc` is 1 or more. A `border` of 0 is
// written back as 2000 (kBorderlessMessageBox, which is not a window kind). The window is
// removed on return and the caller's active window given back.
int MSGBOX(const std::string& title, const std::vector<std::string>& textLines, const std::vector<std::string>& labels,
           int tr, int lc, int wcol, int hotcol, int esc, int& border);
int MSGBOX(const std::string& title, const std::vector<std::string>& textLines, const std::vector<std::string>& labels,
           int tr, int lc, int wcol, int hotcol, int esc, const int& border);

// Option letters (those of SCREENINIT, plus "T") and the restrict string for the next
// INPTDIALOG only.
void INPTDIALOGSET(const std::string& options, const std::string& restrict);

// Asks for one value in window 21. `type`: "A" text, "U" upper case, "L" lower case, "D"
// date, "0"-"6" a number with that many decimals, "R" a real number; with "P" as well
// (e.g. "2P", "RP") the number is padded with zeros. `buttonCount` 1 gives an OK button, 2 OK
// and CANCEL, anything else none (written back as 0). `value` and `code` are written back:
// 13 Enter or OK, 27 Esc or CANCEL, 200 a click outside (option "O"), 1-12 enabled function
// keys, 14 and 15 Shift+Tab and Tab with option "T". Window 21 stays open (a further call
// reuses it) until INPTCLOSE.
void INPTDIALOG(const std::string& title, const std::string& type, int tr, int lc, int width, int wcol, int fcol,
                std::string& value, int& code, int& buttonCount, int border);
void INPTDIALOG(const std::string& title, const std::string& type, int tr, int lc, int width, int wcol, int fcol,
                std::string& value, int& code, const int& buttonCount, int border);

// The MSGBOX border written back for a border of 0 (no window kind: making the window fails
// with error 5).
constexpr int kBorderlessMessageBox = 2000;

// "< " + label + " >"
std::string buttonText(const std::string& label);
// The colour of a button while the mouse button is held over it: `attr` with its
// foreground and background colours (bits 0-2 and 4-6) exchanged, or `attr` when that is 0.
int buttonMouseColour(int attr);
// The field code of an input-dialog type letter set (without the auto-exit part), or -1.
int dialogFieldType(const std::string& type);

}  // namespace pavix
PAVIX_API_END
