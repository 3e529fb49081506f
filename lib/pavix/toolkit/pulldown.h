// PULLDOWN: the pull-down menu bar. A one-line bar of menu titles built from menu
// description lines, with a drop-down item list per menu (shown and run by the scrolling
// list in its menu mode), greyed (disabled) items, and a run that reports the chosen menu
// and item. Application programs include this header.
//
// Menu description lines, in bar order, for each menu:
//   a title line      leading blanks removed, trailing blanks widen its slot on the bar;
//                     the first character, upper-cased, is the menu's hot letter
//   a title help line shown on the information line while the title is current
//   one line per item blanks removed at both ends; "Ex@it" makes "x" the hot letter;
//                     "-" alone (not first or last) is a separator
//   "***"             ends the menu
// and after the last menu one line "ENDPULL". At most 10 menus.
//
// Numbering: menus and items count from 1. Item help texts are one vector numbered across
// all menus in bar order: item i of menu m is help[(items of menus 1..m-1) + i - 1]; a
// missing entry shows as a single blank.
#pragma once

#include <string>
#include <vector>

#include "../export.h"
#include "inptwind.h"

PAVIX_API_BEGIN
namespace pavix {

// Builds the bar tables from the description lines: the bar at `row`, starting at column
// `col`, at least `minWidth` wide (never past column 80). Nothing is drawn; a bar or
// drop-down of an earlier build still on the screen is taken off first. All items are
// made available. A position off the screen is toolkit error 12; more than 10 menus, or a
// menu without items, is toolkit error 14.
void MAKEMENU(const std::vector<std::string>& menuLines, int row, int col, int minWidth);

// Sets the state of item `item` of menu `menu`: 0 available, any other value the attribute
// in which the disabled item is drawn (taken modulo 128, or 256 with bright backgrounds).
// Item -1 means every item of the menu. Numbers outside the tables change nothing.
void MENUSTATE(int menu, int item, int attr);

// Runs the menu once.
//   help      item help texts (numbered as above)
//   menu      in: above 0 opens the bar with File current; 0 or below is the polling use
//             (opens only when Alt is held, else returns an allowed function key);
//             out: the chosen menu, 0 when nothing was chosen
//   item      out: the chosen item, 0 when nothing was chosen
//   exits     letters of "1234567890EO": "E" Esc at the bar ends the run; "O" a mouse
//             press outside the bar and the drop-down ends it; digit d: Fd (0 = F10) ends
//             it. Case does not matter; other characters are ignored.
//   lastKey   out (action codes): 13 an item was chosen, 27 Esc, 200 a press outside
//             (with "O"), 1-10 that function key, 0 no choice otherwise
//   barColor  colour of the bar, its titles and the drop-down window
//   hotColor  low four bits: foreground of the hot letters
//   border    border code of the drop-down window (11: single line with a shadow)
// After a choice the drop-down and the bar stay on the screen until CLOSEMENU; a run
// entered while that drop-down is still open resumes it with the chosen item highlighted.
// The active window and the caller context are restored on return.
void PULLMENU(const std::vector<std::string>& help, int& menu, int& item, const std::string& exits, int& lastKey,
              int barColor, int hotColor, int border);

// Draws the bar with every title plain (saving the screen under it the first time): the bar
// between runs, or again after item states changed. Does nothing before MAKEMENU.
void MENUDRAW(int barColor, int hotColor);

// Restores the screen under the drop-down (window 23) and, when `flag` is above 0, under
// the bar (window 24), and frees their save slots.
void CLOSEMENU(int flag);

// Whether the last PULLMENU ended at the bar level, with no drop-down open: by Esc (exit
// letter "E"), an exit function key or a press outside (exit letter "O") while only the bar
// was current. An Esc inside a drop-down also ends the run, but not at the bar.
bool menuEndedAtBar();

// Menu k's title (trailing blanks kept), its help line, and item i's text ("" when the
// numbers are out of range).
std::string menuTitle(int menu);
std::string menuTitleHelp(int menu);
std::string menuItem(int menu, int item);
// The state byte of an item (0 available), 0 when out of range.
int menuItemState(int menu, int item);
// The menu whose title slot holds screen cell (row, col), 0 when none.
int menuTitleAt(int row, int col);

}  // namespace pavix
PAVIX_API_END
