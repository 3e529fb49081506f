// TALLOW: the window manager, toolkit initialisation, the toolkit error routine and the
// window list. Application programs include this header to make and use windows (or
// toolkit/toolkit.h for every toolkit module at once). The toolkit's ready-made dialogs
// are in toolkit/tallow_dialogs.h.
#pragma once

#include <cstdint>
#include <string>

#include "../export.h"
#include "../platform/kb.h"
#include "../platform/mouse.h"
#include "../platform/options.h"
#include "../platform/screen.h"
#include "../platform/stop.h"

PAVIX_API_BEGIN
namespace pavix {

// Window numbers. Programs use 1-20; 0 is the base window (the whole screen); the toolkit
// keeps 21-25 for its own windows.
enum WindowNumber : int {
    kBaseWindow = 0,
    kFirstProgramWindow = 1,
    kLastProgramWindow = 20,
    kInputDialogWindow = 21,
    kMessageBoxWindow = 22,
    kDropDownWindow = 23,  // the drop-down of the menu bar
    kMenuBarWindow = 24,
    kInfoLineWindow = 25,
    kWindowSlots = 26,  // size of the window table
};

// A row or a column of 100 centres a window (MAKEWIND, PLACEWIND); a column of 100 centres
// a text (WPRINT, PRINTWHOT).
constexpr int kCentred = 100;

// Windows. Window numbers: 0 the base window (made again at any time; its background is
// never saved), 1-20 program windows, 21-25 the toolkit's own (pavix::WindowNumber above).
// Border codes (window kinds): title flag * 100 + shadow kind * 10 + line kind, with line
// kind 0 blank, 1 single, 2 double; shadow kind 0 none, 1 lower right, 2 lower left,
// 3 upper left, 4 upper right; a title flag of 1 adds a title line and a divider below it.
// MAKEWIND and PLACEWIND take absolute rows and columns of the frame (a shadow lies outside
// it). The printing routines count from the active window's working area: row 0 is the top
// frame line (for a titled window the divider; the title line is row -1), column 0 the left
// frame line, columns 1 .. width - 2 the inside.
// The window number check (errors 2 before INITWIND, 3 out of range): a program's MAKEWIND
// and USEWIND accept 0-20; REMOVEWIND, FREEWIND, SNAPWIND and PLACEWIND accept 1-20.

// Makes window w: saves the screen under it (not for window 0), draws the frame and the
// shadow in attribute fcol with the title in the top frame line, or on the title line of a
// titled window (a leading "@" centres it), and makes w the active window. tr or lc 100
// centres the window. Errors: 5 bad border, or a titled window of fewer than 5 rows; 8 the
// slot is in use (not for window 0); 4 the window (or its shadow) leaves the screen.
void MAKEWIND(int w, const std::string& title, int tr, int lc, int wide, int rows, int fcol, int border);
// Saves the screen under the rectangle and records w as a reserved area: no window, it
// cannot become active; REMOVEWIND puts the screen back. Errors 8 and 4 as for MAKEWIND.
void PLACEWIND(int w, int tr, int lc, int wide, int rows);
// Makes w the active window. Error 6 for a free slot or a reserved area.
void USEWIND(int w);
// Puts back the screen saved under w (for 24 and 25, under the menu bar or the information
// line); erase other than 0 also frees w (FREEWIND). The active window changes only when it
// is freed: the caller makes the window below active again with USEWIND.
void REMOVEWIND(int w, int erase);
// Frees w's saved background and clears its record without touching the screen; when w was
// the active window there is none afterwards.
void FREEWIND(int w);
// 1 when w is 0-25 and its slot is free, else 0.
int WINDFREE(int w);
// Prints text in the active window at relative (row, col) in the window's attribute; col 100
// centres it. The text must lie inside the frame (row 0 .. rows - 1, columns 1 .. width - 2):
// otherwise ROW% is corrected to 1000 in the caller's variable, nothing is printed and the
// error is 11. Error 1 with no active window. An empty text prints nothing.
void WPRINT(const std::string& text, int& row, int col);
void WPRINT(const std::string& text, const int& row, int col);
// Prints text like WPRINT with character hotPos (1-based) in the hot colour: hcol's low four
// bits on the window's background, or, with the monochrome flag of INITWIND, the window
// attribute with foreground and background exchanged. A hotPos outside the text prints
// nothing at all.
void PRINTWHOT(const std::string& text, int row, int col, int hotPos, int hcol);
// Fills the inside of the active window (for a titled window, below the divider) with spaces
// in its attribute. Error 1 with no active window.
void WCLEAR();
// Sets the active window's attribute (kept in its record); nothing is repainted. Error 1.
void WCOLOR(int attr);
// Draws a box of width x rows cells in the active window from relative (row, col): kind 0
// blank, 2 double, anything else single (written back as 1). A box cannot be centred: a row
// or column of 100 writes row back as 99, so that the box fails with error 11. A width or
// rows of 1 or less draws nothing. Errors: 1, 11 the box leaves the window.
void WBOX(int& row, int col, int width, int rows, int& kind);
void WBOX(const int& row, int col, int width, int rows, const int& kind);
// Draws a divider across the active window at relative row (1 .. rows - 2, else error 11),
// joined to the frame: style 0 blank, 2 double, anything else single (written back as 1).
void WLINE(int row, int& style);
void WLINE(int row, const int& style);
// Where the mouse pointer is relative to window w's working area: 0 outside, 1 on its top
// row, 3 its bottom row, 4 its left column, 2 its right column, 5 inside. For w 24 (the
// menu bar): 5 on the bar, else 0. A free slot or a number outside 0-24 gives 0. Inside, the
// pointer's offsets from the working top-left are kept for mouseWindowOffset() (below).
int MOUSEWIND(int w);
// Places the information line (window 25) at (row, col), width cells, and saves the screen
// under it, when the line is off (error 12 for a row or column below 1 or col + width above
// 81; the prefix is emptied). In every case sets its attribute.
void INFOSET(int row, int col, int width, int attr);
// The text INFOPRINT puts in front of every text.
void INFOPREFIX(const std::string& text);
// Shows prefix + text, cut or padded to the line's width, when the information line is on.
// Error 12 when the screen has fewer rows than the line's row.
void INFOPRINT(const std::string& text);
// Puts back the screen under the information line; flag other than 0 also frees the saved
// copy, flag above 0 switches the line off (INFOSET can then place it anew).
void INFOOFF(int flag);
// Saves the screen under the active window again, replacing its saved background.
void SNAPWIND();

// A short notice (why a key or a value was refused) over the information line, or over the
// last screen row the terminal shows (lastShownRow) when there is none, cut to fit. What it
// covers comes back after about three seconds (noticeRound, which the input engine calls
// while it waits for a key), when endNotice is called, or not at all when INFOPRINT writes
// the line meanwhile. A notice over another takes its place.
void showNotice(const std::string& text);
// Takes the notice away once its time is up; reads the clock only while one shows.
void noticeRound();
void endNotice();
bool noticeShown();
// The notice's colours where there is no information line (default 112).
void setNoticeColour(int attr);
// How long a notice stands, in clock ticks.
inline constexpr int kNoticeTicks = 55;

// Initialisation, errors and the window list.

// Sets the toolkit up; the first call also clears the window table, leaves no active window
// and no information line. snow: the snow guard flag; sound: 1 short tone, 2 longer tone,
// anything else silent; shadow: the attribute of the cells under a shadow; mono 1 or more:
// hot characters are shown by exchanging foreground and background; bracket: foreground
// 0-15 of the first and last cell of an active bracketed button (0 none). Later calls
// change the options only.
void INITWIND(int snow, int sound, int shadow, int mono, int bracket);
// Sounds the bell, shows "ERROR n:text" boxed on row 12, waits for a key and stops the
// program (throws pavix::ProgramStop with status 1 and error n). Never returns. With the
// option throwErrors (TerminalOptions) it throws ToolkitError at once instead: no bell, no
// box, no wait.
[[noreturn]] void TOOLERR(int n);
// A toolkit error thrown at once (option throwErrors): error is the number, what() the
// text as the box would show it ("ERROR 4:BAD ROW"). A ProgramStop with status 1, so that a
// program's handler of stops handles it too.
struct ToolkitError : ProgramStop {
    ToolkitError(int error_, const std::string& text) : ProgramStop(1, error_, text) {}
};
// Lists windows 0-20 and the window memory used by 1-20, waits for a key and stops the
// program.
[[noreturn]] void WINDLIST();
// A set of bits: a character of text (upper-cased) at position p (0-based) of alphabet sets
// bit p; a character not in the alphabet sets bit 0.
uint32_t LETTERBITS(const std::string& text, const std::string& alphabet);

// Who calls the window routines: a program, or one of the toolkit's own dialogs. While a
// dialog runs, its windows (21-25) are accepted without the checks that apply to programs.
enum CallerContext : int {
    kProgramCall = 0,
    kMenuCall = 2,         // the menu bar's drop-down (the list runs in its menu mode)
    kInputDialogCall = 3,  // the input dialog, and INPTCLOSE
    kPromptBoxCall = 4,
    kMessageBoxCall = 5,
};

// Which toolkit dialog runs an input screen: its screen is 10 + this number (see
// toolkit/inptwind.h).
enum DialogContext : int {
    kNoDialog = 0,
    kListButtonsDialog = 1,  // the OK / CANCEL buttons of a list
    kInputDialog = 2,
    kMessageBox = 3,
};

// Queries for application programs.

// A rectangle of screen cells: top row, left column, width and number of rows.
struct WindowArea {
    int top = 0, left = 0, width = 0, rows = 0;
    friend bool operator==(const WindowArea&, const WindowArea&) = default;
};

// Whether window w (0-25) is in use: made with MAKEWIND or reserved with PLACEWIND and not
// freed since. False for numbers outside the table.
bool windowOpen(int w);
// The cells window w covers, frame and shadow included (all 0 when it is not open).
WindowArea windowArea(int w);
// The active window's number, -1 when there is none.
int activeWindow();
// The active window's working area: the window without its shadow and, when it is titled,
// without the title line (its top row is then the divider under the title). WPRINT's row r,
// column c is the cell (top + r, left + c), so row 0 and column 0 are the frame. All 0 when
// no window is active.
WindowArea activeArea();

// The information line as INFOSET set it up; row 0 when there is none.
struct InformationLine {
    int row = 0, col = 0, width = 0, attr = 0;
    std::string prefix;  // the INFOPREFIX text
};
InformationLine informationLine();

// The pointer's offsets from the working top-left of the window that the last MOUSEWIND
// found it inside (rows and columns from 0).
struct WindowOffset {
    int row = 0, col = 0;
    friend bool operator==(const WindowOffset&, const WindowOffset&) = default;
};
WindowOffset mouseWindowOffset();

// Gives the caller's window back after a routine that made windows of its own: makes
// window w active again when it is still a made window (not freed, not a reserved area);
// otherwise leaves no active window (unless w itself is active). Windows 21-25 are taken
// back only while a toolkit dialog runs (caller context other than kProgramCall).
void reactivateWindow(int w);

// Whether a MAKEWIND border code is valid: title flag 0-1, shadow kind 0-4, line kind 0-2.
bool validBorder(int border);
// The text of error n as TOOLERR shows it, e.g. "ERROR 5:BAD BORDER".
std::string errorMessage(int n);
// Saves the screen cells of a rectangle into a byte string (character, attribute, cell by
// cell, row by row) and writes such a string back. restoreArea does nothing when the
// string is too short for the rectangle.
std::string saveArea(int top, int left, int width, int rows);
void restoreArea(const std::string& data, int top, int left, int width, int rows);

}  // namespace pavix
PAVIX_API_END
