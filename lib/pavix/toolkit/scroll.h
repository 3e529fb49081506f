// SCROLL: the scrolling list. A list of text lines shown in the active window, with a
// highlight bar moved by keys and mouse, sideways scrolling, letter search, marks, scroll
// bars, optional OK / CANCEL buttons, and the menu mode that the pull-down menus use for
// their drop-downs (caller context 2).
//
// Numbering: the list numbers its items from 1. In C++ the arrays are 0-based vectors:
//   item i      is items[i - 1]   (items.size() must be at least the count, else error 13)
//   help text i is help[i - 1]    (missing entries count as ""; a caller without help
//                                  texts passes an empty vector)
//   mark of item i is character i of the marks string, i.e. marks[i - 1]
//   item-colour byte of item i is ListMenuBar::itemColors[i - 1] (missing = 0)
// Positions returned by NEXTMARK are 1-based item numbers.
//
// Exit codes: the input engine's action codes (pavix::ActionCode in toolkit/inptwind.h) and
// the list's own (pavix::ListExitCode below); SCROLLBOX lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../export.h"
#include "inptwind.h"

PAVIX_API_BEGIN
namespace pavix {

// The list's exit codes beside the action codes it shares with the input engine.
enum ListExitCode : int {
    kListHome = 30,          // Home in edge mode (exit letter "X")
    kListEnd = 35,           // End in edge mode
    kListIns = 40,           // Ins with exit letter "I"
    kListDel = 45,           // Del with exit letter "D"
    kListMarkSet = 50,       // a mark set, in edge mode
    kListMarkCleared = 55,   // a mark cleared, in edge mode
    kListMenuOutside = 300,  // menu mode: a fresh press outside the drop-down and the bar
};

// LISTPREP's result when an item of a hot-letter list does not fit the window.
constexpr int kListItemTooWide = -4;

// Extra settings for the next SCROLLBOX call only (cleared by it on return):
//   exitLetters  letters of "1234567890ERDIXTMOAC" (see SCROLLBOX); "" = Esc and Enter
//   marks        initial marks, one character per item (ignored unless its length is the count)
//   markColor    foreground of the mark cell, 0 = as the text
//   keep         1 = the list's frame and first page are already on the screen
void SCROLLSET(const std::string& exitLetters, const std::string& marks, int markColor, int keep);

// Echo of the current item for the next SCROLLBOX call: prefix + item + suffix written with
// APRINT at (row, col) in attr, padded or cut to `width` (at least the list's width - 2).
// A column below 1 leaves the echo as it is.
void SCROLLECHO(const std::string& prefix, const std::string& suffix, int row, int col, int width, int attr);

// For the next SCROLLBOX call: the left-button click that has just ended, at the pointer's
// place (a click the list could not see, such as one on it that a field loop took and that
// moves the focus to it), was its first click. On one of its items, that item becomes the
// current one and, with exit letters "MC", a second click on it within the double-click
// time chooses it. (A press still held is not for this: the list sees that one itself.)
void SCROLLFIRSTCLICK();

// Runs the list in the active window (or, with buttons, in a box inside it).
//   items, help  see the numbering above
//   header       text of the window's title row (windows with a border code of 100 or more),
//                scrolled sideways with the items; "" shows nothing
//   count        number of items (1 or more)
//   options      letters of "AMSLVN":
//                A a hot letter selects at once; M multiple marks; S single mark "»";
//                L look mode (no bar, arrows scroll); V draw only and return 0;
//                N redraw the current row plainly on return.
//                With M, receives the marks string on return ("" when nothing is marked).
//   current      in: item to start on; out: the current item
//   row          in: preferred highlight row (1-based in the box); out: the highlight row
//   offset       in: first item character shown (column mode); out: the column offset
//   exitCode     in: -1 asks for the text cursor on the highlighted row; out: the exit code
//                1-10 F1-F10, 11 PgUp, 12 PgDn, 16 Up, 19 Down, 30 Home, 35 End (edge mode),
//                13 chosen / OK, 14 Shift+Tab or Left, 15 Tab or Right, 27 Esc / CANCEL,
//                40 Ins, 45 Del, 50 / 55 mark set / cleared (edge mode), 200 press outside
//                (or, in menu mode, press on another menu title), 300 menu mode: fresh
//                press outside menu and bar; 0 display only (option V)
//   hotColor     0 column mode; other: hot-letter mode, low 4 bits = hot letter colour
//   scrollBars   greater than 0 draws scroll bars
//   buttonCount  0 none, 1 OK, 2 OK and CANCEL
// Exit letters (SCROLLSET): 1-9,0 F-keys; E Esc; R Enter; D Del; I Ins; X edge mode (all
// items must fit); T Tab/Shift+Tab; M mouse click chooses; O press outside ends (or goes
// to the buttons); A Left/Right end when the list does not scroll sideways; C with M: double
// click needed.
void SCROLLBOX(const std::vector<std::string>& items, const std::vector<std::string>& help, const std::string& header,
               int count, std::string& options, int& current, int& row, int& offset, int& exitCode, int hotColor,
               int scrollBars, int buttonCount);
// The same for callers whose options are not written back (literal option letters).
void SCROLLBOX(const std::vector<std::string>& items, const std::vector<std::string>& help, const std::string& header,
               int count, const std::string& options, int& current, int& row, int& offset, int& exitCode, int hotColor,
               int scrollBars, int buttonCount);

// Walks the marked items of a marks string: returns the 1-based position of the first
// character 16 at or after `start` (0 when none) and sets start to that position + 1.
// A start of 0 returns 0. Start with 1 and stop at the first 0.
int NEXTMARK(const std::string& marks, int& start);

// The number (1-based) of the menu title under the mouse pointer, 0 when the pointer is
// not on the menu bar's row or the bar has no titles.
int MENUTITLEAT();

// The list's colours computed from a window attribute and a hot colour.
struct ListColors {
    int normal = 0;         // N: normal text (attribute masked)
    int highlight = 0;      // R: N with its nibbles exchanged
    int normalHot = 0;      // hot letter on a normal row
    int highlightHot = 0;   // hot letter on the highlighted row
    int markNormal = 0;     // mark cell on a normal row
    int markHighlight = 0;  // mark cell on the highlighted row
};

// The list's colours for window attribute `attr`, hot colour `hotColor` and mark colour
// `markColor` (0 = as the text). Follows the bright-background setting and the toolkit's
// monochrome flag. The menu bar uses the same rules for its titles.
pavix::ListColors LISTCOLORS(int attr, int hotColor, int markColor = 0);

// Steps of SCROLLBOX, working on the list in progress (they do nothing useful outside it).
// LISTPREP builds the hot letters, hot positions and marks, the colours and the start
// position; returns the longest item length or kListItemTooWide (-4) when a hot-letter item
// does not fit.
int LISTPREP(const std::vector<std::string>& items);
// Draws item `item` on list row `row`, highlighted when `highlight` is not 0.
void LISTROW(const std::vector<std::string>& items, int item, int row, int highlight);
// Draws ("VIEW") or runs the OK / CANCEL buttons of a list with buttons. A buttonCount value
// other than 2 is written back as 1. Returns 13 (OK), 27 (CANCEL) or another code from the
// button row, after which the focus is on the list again.
int LISTBUTTONS(int& buttonCount, const std::string& mode);

}  // namespace pavix
PAVIX_API_END
